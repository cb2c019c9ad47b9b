#pragma once

#include "CalendarModel.h"

#include <array>
#include <cstdint>

// The figures of a workplace's year (年間カレンダー): per month the days, working
// days (平日) and rest days (休日); for the twelve months together the rest days
// (年間休日), the working days (所定労働日数), the longest run of working days
// (連続勤務) and, given the scheduled minutes of a working day, the scheduled
// working time of the year (年間所定労働時間) and its monthly average
// (1か月平均所定労働時間). A day is a rest day exactly when IsRestDay says so,
// so every month's figures equal CountRestDays over that month with both ends
// counted.

// Twelve months from a start month: the calendar year (startMonth 1) or a
// 年度 (fiscal year; 4 = April, as Japanese workplaces and the state count it).
struct TYearSpan {
    int Year = 0;       // the year the span starts in; a 年度 is named by it (2027年度 = 2027/4 .. 2028/3)
    int StartMonth = 1; // 1..12
};

// The first and last day of the span, both inclusive.
TDate SpanFirstDay(TYearSpan span);
TDate SpanLastDay(TYearSpan span);

// True when the span is a real one (StartMonth 1..12) lying wholly inside
// FirstDate .. LastDate: for StartMonth > 1 the year 2999 runs past the end.
bool IsSpanInRange(TYearSpan span);

struct TMonthFigures {
    int Year = 0;
    int Month = 0;      // 1..12
    int Days = 0;       // 28..31
    int WorkingDays = 0;
    int RestDays = 0;   // Days - WorkingDays
};

// A run of consecutive working days; Days 0 when the span has no working day
// (First and Last are then 0).
struct TWorkingRun {
    int Days = 0;
    TDate First{}; // inclusive
    TDate Last{};  // inclusive
};

// No scheduled time given (the window's field left empty, the CLI without --hours).
inline constexpr int NoWorkdayMinutes = -1;

// The longest scheduled day accepted: 24:00.
inline constexpr int MaxWorkdayMinutes = 24 * 60;

struct TYearFigures {
    TYearSpan Span;
    TDate First{}; // first day of the span
    TDate Last{};  // last day of the span, inclusive
    std::array<TMonthFigures, 12> Months{}; // in the span's order, from its start month
    int Days = 0;        // 365 or 366
    int RestDays = 0;    // 年間休日
    int WorkingDays = 0; // 所定労働日数
    TWorkingRun LongestRun; // 連続勤務
    // The scheduled time, only when WorkdayMinutes is not NoWorkdayMinutes.
    int WorkdayMinutes = NoWorkdayMinutes;
    std::int64_t YearMinutes = 0;         // WorkingDays * WorkdayMinutes (年間所定労働時間)
    std::int64_t MonthlyAverageMinutes = 0; // YearMinutes / 12, rounded down (1か月平均所定労働時間)

    bool HasWorkingTime() const { return WorkdayMinutes != NoWorkdayMinutes; }
};

// The figures of span, which must be in range (IsSpanInRange); workdayMinutes
// is 0..MaxWorkdayMinutes or NoWorkdayMinutes. Computes the years the span
// touches as a walk of IsRestDay over its days would.
//
// The longest run of working days counts only the span's own days: a run that
// reaches over the first or the last day of the span is cut there, as the
// printed year shows it (the days of the year before or after belong to that
// year's calendar). Of two runs of the same length the earlier is given.
//
// The monthly average is rounded down to the whole minute: a smaller average
// never gives a lower hourly rate for overtime derived from it, so the rounding
// never works against the employee; the year's minutes are exact.
TYearFigures ComputeYearFigures(TCalendarModel& model, TYearSpan span, int workdayMinutes = NoWorkdayMinutes);
