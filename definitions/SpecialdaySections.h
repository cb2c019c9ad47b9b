#pragma once

#include "CleanLineRuns.h"
#include "LinePack.h"

#include <QString>

// The three sections of Specialday.TXT, read straight from the file line by
// line and cleaned as CleanLines cleans. A line beginning with "[" names the
// section of the lines after it; lines before the first header or under an
// unknown header are dropped; the header must match exactly.
struct TSpecialdaySections {
    TLinePack WeeklyRest;       // [Holiday of Week]
    TCleanLineRuns SpecialHoliday; // [Special Holiday], with the names of its lines
    TCleanLineRuns WorkingHoliday; // [Working Holiday]
};

// Throws TFileError as ReadTextFile does.
TSpecialdaySections ReadSpecialdaySections(const QString& path);
