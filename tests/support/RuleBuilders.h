#pragma once

// Builders for rule records in memory, for tests and benchmarks that need
// rules without going through the definition files.

#include "CalendarModel.h"
#include "DaySerial.h"

#include <initializer_list>
#include <vector>

namespace rules {

inline THolidayEntry Active(int sYear, int eYear)
{
    THolidayEntry e;
    e.SYear = static_cast<std::uint16_t>(sYear);
    e.EYear = static_cast<std::uint16_t>(eYear);
    e.IsActive = true;
    return e;
}

// m/d every year of sYear..eYear.
inline THolidayEntry Day(int m, int d, int sYear = FirstYear, int eYear = LastYear)
{
    THolidayEntry e = Active(sYear, eYear);
    e.SDate = SerialFromYmd(sYear, m, d);
    e.Kind = TRuleKind::YearlyDay;
    return e;
}

// m1/d1-m2/d2 every year; runs over the year end when the end sorts before the start.
inline THolidayEntry Range(int m1, int d1, int m2, int d2, int sYear = FirstYear, int eYear = LastYear)
{
    THolidayEntry e = Active(sYear, eYear);
    e.SDate = SerialFromYmd(sYear, m1, d1);
    e.CrossesYearEnd = m2 * 100 + d2 < m1 * 100 + d1;
    e.EDate = SerialFromYmd(e.CrossesYearEnd ? sYear + 1 : sYear, m2, d2);
    e.Kind = TRuleKind::YearlyRange;
    return e;
}

// The nth weekday (1 = Sunday .. 7 = Saturday) of month m.
inline THolidayEntry NthWeekday(int m, int n, int weekday, int sYear = FirstYear, int eYear = LastYear)
{
    THolidayEntry e = Active(sYear, eYear);
    e.SDate = SerialFromYmd(1601, m, 1);
    e.NinMonth = static_cast<std::uint8_t>(n);
    e.DayWeek = WeekdayFromNumber(weekday);
    e.Kind = TRuleKind::NthWeekday;
    return e;
}

// The seven days from the nth Sunday of month m.
inline THolidayEntry NthWeek(int m, int n, int sYear = FirstYear, int eYear = LastYear)
{
    THolidayEntry e = Active(sYear, eYear);
    e.SDate = SerialFromYmd(1601, m, 1);
    e.NinMonth = static_cast<std::uint8_t>(n);
    e.Kind = TRuleKind::NthWeek;
    e.CrossesYearEnd = m == 12 && n == 4;
    return e;
}

inline THolidayEntry Vernal(int sYear = FirstYear, int eYear = LastYear)
{
    THolidayEntry e = Active(sYear, eYear);
    e.Kind = TRuleKind::VernalEquinox;
    return e;
}

inline THolidayEntry Autumnal(int sYear = FirstYear, int eYear = LastYear)
{
    THolidayEntry e = Active(sYear, eYear);
    e.Kind = TRuleKind::AutumnalEquinox;
    return e;
}

// y1/m1/d1-y2/m2/d2, laid once.
inline THolidayEntry Absolute(int y1, int m1, int d1, int y2, int m2, int d2)
{
    THolidayEntry e = Active(y1, y2);
    e.SDate = SerialFromYmd(y1, m1, d1);
    e.EDate = SerialFromYmd(y2, m2, d2);
    e.Kind = TRuleKind::AbsoluteRange;
    return e;
}

// Turns a range or absolute range into a work pattern entry.
inline THolidayEntry WithPattern(THolidayEntry e, std::initializer_list<int> counts)
{
    e.Kind = e.Kind == TRuleKind::AbsoluteRange ? TRuleKind::AbsolutePattern : TRuleKind::YearlyPattern;
    e.Pattern.fill(0);
    std::size_t i = 0;
    for (int c : counts)
        e.Pattern[i++] = static_cast<std::int8_t>(c);
    return e;
}

// Appends a weekly rule to the chain of a weekday (1..7); growing the array as needed.
inline void AddWeekly(TCalendarModel& model, int weekday, int nInMonth = 0, TDate from = FirstDate,
                      TDate to = LastDate)
{
    if (nInMonth == 0 && from == FirstDate && to == LastDate) {
        model.WeekdayHeads[static_cast<std::size_t>(weekday)] = 0;
        return;
    }
    const int index = model.WeeklyEntryCount++;
    if (static_cast<std::size_t>(model.WeeklyEntryCount) >= model.WeeklyEntries.size())
        model.WeeklyEntries.resize(model.WeeklyEntries.size() + 10);
    auto& entry = model.WeeklyEntries[static_cast<std::size_t>(index)];
    entry = TDayofWeekEntry{from, to, static_cast<std::uint8_t>(nInMonth), -1};
    auto& head = model.WeekdayHeads[static_cast<std::size_t>(weekday)];
    if (head < 1) {
        head = index;
        return;
    }
    int i = head;
    while (model.WeeklyEntries[static_cast<std::size_t>(i)].Next != -1)
        i = model.WeeklyEntries[static_cast<std::size_t>(i)].Next;
    model.WeeklyEntries[static_cast<std::size_t>(i)].Next = index;
}

// The national holidays of Japan from 1948 as rule records (equinox days from
// the model's VernalDay/AutumnalDay), a Sunday plus second and fourth Saturday
// week, the year-end holidays 12/29-1/3 and one work pattern: a realistic load
// for benchmarks and consistency tests.
inline void LoadRealisticRules(TCalendarModel& model)
{
    model.ResetForLoad();
    model.NationalEntries = {
        Day(1, 1, 1949), Day(1, 15, 1949, 1999), NthWeekday(1, 2, 2, 2000),
        Day(2, 11, 1967), Day(2, 23, 2020), Vernal(1949), Day(4, 29, 1949),
        Day(5, 3, 1949), Day(5, 4, 2007), Day(5, 5, 1949), Day(7, 20, 1996, 2002),
        NthWeekday(7, 3, 2, 2003, 2019), NthWeekday(7, 3, 2, 2022), Day(8, 11, 2016, 2019),
        Day(8, 11, 2022), Day(9, 15, 1966, 2002), NthWeekday(9, 3, 2, 2003), Autumnal(1948),
        Day(10, 10, 1966, 1999), NthWeekday(10, 2, 2, 2000, 2019), NthWeekday(10, 2, 2, 2022),
        Day(11, 3, 1948), Day(11, 23, 1948), Day(12, 23, 1989, 2018),
    };
    model.SpecialEntries = {Range(12, 29, 1, 3)};
    model.WorkingEntries = {WithPattern(Range(8, 1, 8, 31, 2000, 2010), {1, -2})};
    for (int y = FirstYear; y <= LastYear; ++y) {
        // A plain approximation; the benchmarks only need realistic day numbers.
        model.VernalDay[y] = static_cast<std::uint8_t>(y % 4 == 0 ? 20 : 21);
        model.AutumnalDay[y] = static_cast<std::uint8_t>(y % 4 == 0 ? 22 : 23);
    }
    AddWeekly(model, 1);
    AddWeekly(model, 7, 2);
    AddWeekly(model, 7, 4);
}

} // namespace rules
