#pragma once

#include "NamedRestDays.h"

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

// One month of a year page: what the year grid (yearcalendar/TYearGrid)
// draws of it, handed to the grid as its TYearGridMonth by the page (the
// session lies below the drawing and does not include its headers).
struct TYearPageMonth {
    int Year = 0;
    int Month = 0; // 1..12
    // The days of the month that are not ordinary working days (rest days of
    // every kind, weekly ones included, and forced working days), in date order.
    std::vector<TNamedRestDay> Days;
    int WorkingDays = 0; // 平日
    int RestDays = 0;    // 休日
};

// Everything a year page shows, as texts and counts: made once from the
// session's rules (YearPageBuilder) and drawn by the page (yearpage/), which
// computes nothing. Qt Core types only, so that the command-line tool can
// make it and hand it to the drawing module it loads.
struct TYearPageContent {
    QString Title;       // 「2027年 年間カレンダー（令和9年）」, 「2027年度 年間カレンダー（令和9年度）」
    QString Workplace;   // the workplace's name; empty when none is set
    std::array<TYearPageMonth, 12> Months; // from the first month of the year or 年度
    QStringList Figures; // 「年間休日 120日」, 「所定労働日数 245日」, 「連続勤務 …」, the hours when set
    TDate FirstDate{0}; // the first and last day of the year or 年度
    TDate LastDate{0};
};
