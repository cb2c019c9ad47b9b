#pragma once

#include "YearMonths.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The paper a year page is laid out on.
enum class TPaperSize {
    A4, // 210 × 297 mm
    A3, // 297 × 420 mm
};

struct TPageSetup {
    TPaperSize Paper = TPaperSize::A4;
    bool Portrait = false; // landscape by default: four months a row
};

// Everything a year page shows, as texts and counts: made once from the
// session's rules (YearPageBuilder) and drawn by the page (yearpage/), which
// computes nothing. Qt Core types only, so that the command-line tool can
// make it and hand it to the drawing module it loads.
struct TYearPageContent {
    QString Title;       // 「2027年 年間カレンダー（令和9年）」, 「2027年度 年間カレンダー（令和9年度）」
    QString Workplace;   // the workplace's name; empty when none is set
    std::array<TYearMonth, 12> Months; // from the first month of the year or 年度 (BuildYearMonths)
    QStringList Figures; // 「年間休日 120日」, 「所定労働日数 245日」, 「連続勤務 …」, the hours when set
    TDate FirstDate{0}; // the first and last day of the year or 年度
    TDate LastDate{0};
};
