// Weekly rest-day lines ([Holiday of Week]). The first two input bytes choose
// a period of about three years; the rest are the section's lines.
// Properties: every chain holds entries of one weekday in non-increasing
// period length, each entry once and within the supported range; a head of 0
// reaches nothing; the fast count (per-year bits laid entry by entry) equals a
// day-by-day walk of IsWeeklyRestDay.

#include "DefinitionLoader.h"
#include "FuzzSupport.h"
#include "RestDayQueries.h"
#include "TextFile.h"
#include "WeeklyRestParser.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const auto model = std::make_unique<TCalendarModel>();
    static const QCollator collator = DefinitionCollator();
    model->ResetForLoad();
    model->IgnoreNational = true; // no built-in rules: the weekly rules alone decide

    QStringList lines = SplitTextLines(TextOf(data + 2, size - 2));
    CleanLines(lines);
    TCountingDiagnostics boxes;
    ParseWeeklyRestLines(lines, *model, boxes, collator);

    std::vector<bool> seen(static_cast<std::size_t>(model->WeeklyEntryCount), false);
    for (std::size_t w = 1; w <= 7; ++w) {
        const int head = model->WeekdayHeads[w];
        FuzzCheck(head >= -1 && head < model->WeeklyEntryCount);
        int previousLength = LastDate - FirstDate;
        for (int i = head > 0 ? head : -1; i != -1; i = model->WeeklyEntries[static_cast<std::size_t>(i)].Next) {
            FuzzCheck(i >= 1 && i < model->WeeklyEntryCount && !seen[static_cast<std::size_t>(i)]);
            seen[static_cast<std::size_t>(i)] = true;
            const TDayofWeekEntry& e = model->WeeklyEntries[static_cast<std::size_t>(i)];
            FuzzCheck(e.SDate >= FirstDate && e.SDate <= e.EDate && e.EDate <= LastDate && e.NinMonth <= 4);
            FuzzCheck(e.EDate - e.SDate <= previousLength);
            previousLength = e.EDate - e.SDate;
        }
    }

    const TDate from = SerialFromYmd(FirstYear + (data[0] | data[1] << 8) % YearCount, 1, 1);
    const TDate to = std::min(LastDate, from + 1100);
    int walked = 0;
    for (TDate d = from; d <= to; ++d)
        walked += IsWeeklyRestDay(*model, d) ? 1 : 0;
    FuzzCheck(CountRestDays(*model, from, to, true) == walked);
    return 0;
}
