// Named dates: the input is a Day.TXT; its lines are loaded as the program
// loads them, and each line is also evaluated as a bare expression.
// Properties: entry 0 is "今日,Today" with today's date; there is one resolved
// date per entry; no two neighbours share a name; every resolved date lies in
// the supported range; an expression resolves exactly when it reports nothing.

#include "Clock.h"
#include "DefinitionLoader.h"
#include "FixedClock.h"
#include "FuzzSupport.h"
#include "NamedDates.h"
#include "QDateSerial.h"
#include "TextFile.h"

namespace {

// TNamedDates::NameOf without a copy.
QStringView NameView(const QString& line)
{
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QStringView() : QStringView(line).left(comma);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFixedClock clock{QDate(2026, 12, 16)};
    static const QCollator collator = DefinitionCollator();
    TNamedDates dates(clock, collator);
    const QStringList lines = SplitTextLines(TextOf(data, size));

    for (const QString& line : lines) {
        TCountingDiagnostics boxes;
        const auto date = dates.EvaluateDateSpec(line, line, boxes);
        FuzzCheck(date.has_value() == (boxes.Count == 0));
        FuzzCheck(boxes.Count <= 1);
        FuzzCheck(!date || (*date >= FirstDate && *date <= LastDate));
    }

    TCountingDiagnostics boxes;
    dates.NamedDateList = lines;
    dates.LoadNamedDates(boxes);
    const QStringList& list = dates.NamedDateList;
    FuzzCheck(!list.isEmpty() && list.first() == TNamedDates::TodayLine());
    FuzzCheck(dates.ResolvedDates.size() == static_cast<std::size_t>(list.size()));
    FuzzCheck(dates.ResolvedDates[0] == SerialFromQDate(clock.Today()));
    for (qsizetype i = 0; i + 1 < list.size(); ++i)
        FuzzCheck(NameView(list[i]) != NameView(list[i + 1]));
    for (std::size_t i = 1; i < dates.ResolvedDates.size(); ++i) {
        const auto& date = dates.ResolvedDates[i];
        FuzzCheck(!date || (*date >= FirstDate && *date <= LastDate));
        FuzzCheck(!date || !NameView(list[static_cast<qsizetype>(i)]).isEmpty());
    }
    return 0;
}
