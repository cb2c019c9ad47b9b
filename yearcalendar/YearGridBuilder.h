#pragma once

#include "YearGridContent.h"

class TSession;
struct TYearFigures;

// The grid's content for the span of figures by the session's rules as
// loaded: each month's non-ordinary days with their kinds and names
// (NamedRestDays, weekly rest days and forced working days included) and its
// 平日 and 休日 from the same figures the window shows for the year.
TYearGridContent BuildYearGridContent(TSession& session, const TYearFigures& figures);
