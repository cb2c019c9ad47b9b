// Holiday rule lines with the engine. The input's first four bytes choose a
// period (start year, length up to about three years), whether the start day
// counts and whether national holidays are ignored; the rest is a
// Specialday.TXT whose cleaned lines are also read as Holiday.TXT. Properties:
// the fast count equals a day-by-day walk of IsRestDay on a second model that
// computes its years lazily, also for a second, shorter period counted from
// the totals already built; and a line without a message gives an active entry.

#include "SpecialdayLines.h"
#include "DefinitionLoader.h"
#include "FuzzSupport.h"
#include "HolidayLineParser.h"
#include "RestDayQueries.h"
#include "TextFile.h"
#include "WeeklyRestParser.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct TModels {
    std::unique_ptr<TCalendarModel> Fast = std::make_unique<TCalendarModel>();
    std::unique_ptr<TCalendarModel> Walk = std::make_unique<TCalendarModel>();
    QCollator Collator = DefinitionCollator();
};

// Rest days among the examined days of a period (the first day only with
// includeStartDay), asked day by day in ascending order. The answers are kept
// in rest (indexed from the first examined day) for a later span of the same days.
int WalkCount(TCalendarModel& model, TDate from, TDate to, bool includeStartDay,
              std::vector<std::uint8_t>* rest = nullptr)
{
    int count = 0;
    if (rest)
        rest->clear();
    for (TDate d = includeStartDay ? from : from + 1; d <= to; ++d) {
        const bool isRest = IsRestDay(model, d);
        count += isRest ? 1 : 0;
        if (rest)
            rest->push_back(isRest ? 1 : 0);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    static TModels models; // reset per run: only the cells marked by the last run are cleared
    TCalendarModel& fast = *models.Fast;
    TCalendarModel& walk = *models.Walk;

    const int fromYear = FirstYear + (data[0] | data[1] << 8) % YearCount;
    const TDate from = SerialFromYmd(fromYear, 1, 1) + data[2] % 200;
    const TDate to = std::min(LastDate, from + data[2] * 4 + (data[3] >> 2));
    const bool includeStartDay = (data[3] & 1) != 0;
    const bool ignoreNational = (data[3] & 2) != 0;

    TSpecialdayLines lines;
    lines.SpecialdayLines = SplitTextLines(TextOf(data + 4, size - 4));
    CleanLines(lines.SpecialdayLines);
    SplitSpecialdaySections(lines);

    TCountingDiagnostics boxes;
    fast.ResetForLoad();
    fast.IgnoreNational = ignoreNational;
    fast.NationalEntries.assign(static_cast<std::size_t>(lines.SpecialdayLines.size()), THolidayEntry{});
    ParseHolidayLines(lines.SpecialdayLines, fast.NationalEntries, boxes);
    // One line, one outcome: a message, or an active entry of one of the kinds
    // within the supported years.
    int inactive = 0;
    for (const THolidayEntry& e : fast.NationalEntries) {
        inactive += e.IsActive ? 0 : 1;
        FuzzCheck(!e.IsActive || e.Kind <= TRuleKind::AbsolutePattern);
        FuzzCheck(!e.IsActive || (e.SYear >= FirstYear && e.SYear <= e.EYear && e.EYear <= LastYear));
    }
    FuzzCheck(boxes.Count == inactive);
    ParseWeeklyRestLines(lines.WeeklyRestLines, fast, boxes, models.Collator);
    fast.SpecialEntries.assign(static_cast<std::size_t>(lines.SpecialdayLines.size()), THolidayEntry{});
    ParseHolidayLines(lines.SpecialHolidayLines, fast.SpecialEntries, boxes);
    fast.WorkingEntries.assign(static_cast<std::size_t>(lines.SpecialdayLines.size()), THolidayEntry{});
    ParseHolidayLines(lines.WorkingHolidayLines, fast.WorkingEntries, boxes);

    walk.ResetForLoad();
    walk.IgnoreNational = ignoreNational;
    walk.NationalEntries = fast.NationalEntries;
    walk.SpecialEntries = fast.SpecialEntries;
    walk.WorkingEntries = fast.WorkingEntries;
    walk.WeeklyEntries = fast.WeeklyEntries;
    walk.WeeklyEntryCount = fast.WeeklyEntryCount;
    walk.WeekdayHeads = fast.WeekdayHeads;

    static std::vector<std::uint8_t> rest; // kept across runs: no allocation per run
    const int count = CountRestDays(fast, from, to, includeStartDay);
    const int walked = WalkCount(walk, from, to, includeStartDay, &rest);
    if (count != walked)
        std::fprintf(stderr, "fast count %d, walk %d\n", count, walked);
    FuzzCheck(count == walked);

    // A shorter period, counted from the totals the first count built. Its
    // days were all asked already, so a second walk would give the recorded
    // answers (asking a day of a computed year changes nothing); only when it
    // starts before the first examined day is that day's year still to come,
    // and the walk is asked again.
    const TDate innerFrom = from + (to - from) / 3;
    const TDate innerTo = to - (to - from) / 4;
    const TDate walkedFirst = includeStartDay ? from : from + 1;
    const TDate innerFirst = !includeStartDay ? innerFrom : innerFrom + 1;
    int innerWalked = 0;
    if (innerFirst < walkedFirst) {
        innerWalked = WalkCount(walk, innerFrom, innerTo, !includeStartDay);
    } else {
        for (TDate d = innerFirst; d <= innerTo; ++d)
            innerWalked += rest[static_cast<std::size_t>(d - walkedFirst)];
    }
    FuzzCheck(CountRestDays(fast, innerFrom, innerTo, !includeStartDay) == innerWalked);
    return 0;
}
