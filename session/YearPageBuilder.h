#pragma once

#include "YearFigures.h"
#include "YearPageContent.h"

#include <QString>

class TSession;

// Which year page to make.
struct TYearPageRequest {
    int Year = 0;          // the calendar year, or the year a 年度 begins in
    bool Fiscal = false;   // a 年度: twelve months from StartMonth of Year
    int StartMonth = 4;    // 1..12; only with Fiscal
    int WorkMinutes = NoWorkdayMinutes; // scheduled minutes of a working day (8:00 = 480), or not set
    QString Workplace;     // the workplace's name, empty for none
};

// The page's title: 「2027年 年間カレンダー（令和9年）」 (「2019年 年間カレンダー（平成31年・令和元年）」),
// 「2027年度 年間カレンダー（令和9年度）」 (a 年度 by the era year of its first day,
// startMonth 1..12); without the parenthesis before 1873, which has no era years.
QString YearPageTitle(int year, bool fiscal, int startMonth = 4);

// The page of request from the session's rules, which must be loaded. The
// twelve months must lie within the supported range (a 年度 of 2999 that
// reaches into 3000 does not): false then, with the reason in problem.
bool BuildYearPageContent(TSession& session, const TYearPageRequest& request, TYearPageContent& content,
                          QString& problem);
