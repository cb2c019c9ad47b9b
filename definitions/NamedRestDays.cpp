#include "NamedRestDays.h"

#include "DiscardedDiagnostics.h"
#include "HolidayLineParser.h"
#include "RestDayQueries.h"
#include "YearComputation.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace {

// For each day of [first, last]: the name that labels it, as the index of the
// line in names that gives it (a name of several lines is given by its first
// active line), or -1.
struct TDayNames {
    const TNamePack* Names = nullptr;
    std::vector<std::int32_t> Index;

    QStringView Of(TDate first, TDate d) const
    {
        if (!Names)
            return {};
        const std::int32_t line = Index[static_cast<std::size_t>(d - first)];
        return line < 0 ? QStringView() : Names->At(line);
    }
};

// Line i of lines alone, parsed afresh (the model's own absolute entries go
// inactive once laid).
THolidayEntry ParsedEntry(const QStringList& lines, qsizetype i)
{
    std::vector<THolidayEntry> entry(1);
    TDiscardedDiagnostics unreported;
    ParseHolidayLines(QStringList{lines.at(i)}, entry, unreported);
    return entry.front();
}

// Which named line labels each day. A name labels the days that its lines
// make rest days, laid by the model's own computation alone in a model that
// ignores the national list (so they mark rest days and nothing else); where
// the lines of several names lay a day, the name whose first active line comes
// first in the file labels it.
//
// What a line lays depends on its text alone (marks are only ever set, and
// no special line reads a cell), so every distinct line text is laid once,
// for the first name that has it, however many names share it: a hundred
// thousand names on 365 distinct dates lay 365 lines. Each is laid over its
// own years only, and only the cells it marked are read and cleared. Besides
// the days, a few integers per named line are kept.
TDayNames NamesOfDays(const TCalendarModel& model, const QStringList& lines, const TNamePack& names, int firstYear,
                      int lastYear, TDate first, TDate last)
{
    TDayNames result;
    result.Index.assign(static_cast<std::size_t>(last - first + 1), -1);
    if (names.IsEmpty())
        return result;
    result.Names = &names;
    // The years the whole model would lay for the span.
    const int fromYear = std::max(FirstYear, firstYear - 1);
    const int toYear = std::min(LastYear, lastYear + 1);
    // The active named lines in file order, and whether each reaches those years.
    struct TNamed {
        std::uint32_t Line;
        bool Laid;
    };
    std::vector<TNamed> named;
    const qsizetype count = std::min(lines.size(), names.Size());
    for (qsizetype i = 0; i < count; ++i) {
        if (names.At(i).isEmpty())
            continue;
        const THolidayEntry e = ParsedEntry(lines, i);
        if (!e.IsActive)
            continue;
        named.push_back({static_cast<std::uint32_t>(i), e.SYear <= toYear && e.EYear + 1 >= fromYear});
    }
    // Each name's rank: its first active line. Grouped by name with each
    // group in file order, the first of a group is that line.
    std::vector<std::uint32_t> byName(named.size());
    for (std::size_t j = 0; j < named.size(); ++j)
        byName[j] = static_cast<std::uint32_t>(j);
    std::stable_sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
        return names.At(named[a].Line) < names.At(named[b].Line);
    });
    std::vector<std::uint32_t> rankOf(named.size()); // per named line: the first active line of its name
    for (std::size_t k = 0; k < byName.size(); ++k) {
        const bool isFirst = k == 0 || names.At(named[byName[k]].Line) != names.At(named[byName[k - 1]].Line);
        rankOf[byName[k]] = isFirst ? named[byName[k]].Line : rankOf[byName[k - 1]];
    }
    // Each distinct text of a line that is laid, with the best rank among the
    // names that have it.
    std::unordered_map<QStringView, std::uint32_t> bestRank;
    for (std::size_t j = 0; j < named.size(); ++j) {
        if (!named[j].Laid)
            continue;
        const auto [it, isNew] = bestRank.try_emplace(QStringView(lines.at(named[j].Line)), rankOf[j]);
        if (!isNew)
            it->second = std::min(it->second, rankOf[j]);
    }
    // Laid best rank first: a day takes the label of the first text that marks it.
    struct TText {
        std::uint32_t Rank;
        QStringView Text;
    };
    std::vector<TText> texts;
    texts.reserve(bestRank.size());
    for (const auto& [text, rank] : bestRank)
        texts.push_back({rank, text});
    std::sort(texts.begin(), texts.end(), [](const TText& a, const TText& b) {
        return a.Rank != b.Rank ? a.Rank < b.Rank : a.Text < b.Text;
    });
    // One scratch model for every text: only the cells a text marked are
    // cleared after it, and only the years laid are marked not computed.
    auto scratch = std::make_unique<TCalendarModel>();
    scratch->ResetForLoad();
    scratch->VernalDay = model.VernalDay;
    scratch->AutumnalDay = model.AutumnalDay;
    scratch->IgnoreNational = true;
    const int firstIndex = TCalendarModel::DayIndex(first);
    const int lastIndex = TCalendarModel::DayIndex(last);
    for (const TText& text : texts) {
        scratch->SpecialEntries.clear();
        std::vector<THolidayEntry> entry(1);
        TDiscardedDiagnostics unreported;
        ParseHolidayLines(QStringList{text.Text.toString()}, entry, unreported);
        const THolidayEntry& e = entry.front();
        // An entry lays its days in the years an occurrence starts and the
        // year after (a range over the year end); computing the others lays
        // nothing of it, and an earlier year computed first lays no tail.
        const int lo = std::max<int>(fromYear, e.SYear);
        const int hi = std::min<int>(toYear, e.EYear + 1);
        if (lo > hi)
            continue;
        scratch->SpecialEntries = std::move(entry);
        ComputeYears(*scratch, lo, hi);
        const int from = std::max(firstIndex, scratch->FirstMarked());
        const int to = std::min(lastIndex, scratch->LastMarked());
        for (int i = from; i <= to; ++i) {
            std::int32_t& index = result.Index[static_cast<std::size_t>(i - firstIndex)];
            if (index < 0 && scratch->Cell(i).IsHoliday)
                index = static_cast<std::int32_t>(text.Rank);
        }
        scratch->ResetDayTable();
        for (int y = lo; y <= hi; ++y)
            scratch->YearComputed[y] = false;
    }
    return result;
}

// The names of the built-in rules and of days no named line names.
constexpr QStringView SubstituteName = u"振替休日";
constexpr QStringView InBetweenName = u"国民の休日";
constexpr QStringView RestName = u"休日";
constexpr QStringView WorkingName = u"出勤日";

} // namespace

// The substitute rule gives the first day after a national holiday on a Sunday
// (from SubstituteHolidayStart) that is not itself a national holiday: so a
// day is one of its days when the national holidays right before it run back
// to such a Sunday.
bool IsSubstituteDay(const TCalendarModel& model, TDate date)
{
    if (model.CellOf(date).IsNational)
        return false;
    for (TDate d = date - 1; d >= FirstDate && d >= SubstituteHolidayStart && model.CellOf(d).IsNational; --d)
        if (WeekdayOf(d) == TWeekday::Sunday)
            return true;
    return false;
}

// 21 or 22 September between two national holidays (from 1986), and 4 May
// when not a Sunday (1986 to 2006).
bool IsInBetweenDay(const TCalendarModel& model, TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    if (ymd.Year < 1986 || model.CellOf(date).IsNational)
        return false;
    if (ymd.Month == 9 && (ymd.Day == 21 || ymd.Day == 22))
        return model.CellOf(date - 1).IsNational && model.CellOf(date + 1).IsNational;
    return ymd.Month == 5 && ymd.Day == 4 && ymd.Year <= 2006 && WeekdayOf(date) != TWeekday::Sunday;
}

void VisitNamedRestDays(TCalendarModel& model, const TDefinitionLines& lines, int firstYear, int lastYear,
                        const TNamedRestDayOptions& options,
                        const std::function<void(const TNamedRestDayView& day)>& visit)
{
    const TDate first = SerialFromYmd(firstYear, 1, 1);
    const TDate last = SerialFromYmd(lastYear, 12, 31);
    // The years on either side hold the national holidays that the substitute
    // and in-between tests look at, and lay ranges that reach into the span.
    ComputeYears(model, std::max(FirstYear, firstYear - 1), std::min(LastYear, lastYear + 1));

    const bool builtInRules = !model.IgnoreNational;
    const TDayNames national =
        builtInRules ? NamesOfDays(model, lines.HolidayLines, lines.HolidayNames, firstYear, lastYear, first, last)
                     : TDayNames{};
    const TDayNames special =
        NamesOfDays(model, lines.SpecialHolidayLines, lines.SpecialHolidayNames, firstYear, lastYear, first, last);

    for (TDate d = first; d <= last; ++d) {
        const TDayCell& cell = model.CellOf(d);
        if (cell.IsWorkday) {
            if (options.IncludeWorking)
                visit({d, TRestDayKind::Working, WorkingName});
            continue;
        }
        if (!cell.IsHoliday) {
            if (options.IncludeWeekly && IsWeeklyRestDay(model, d))
                visit({d, TRestDayKind::Weekly, RestName});
            continue;
        }
        TNamedRestDayView day{d, TRestDayKind::Rest, national.Of(first, d)};
        if (cell.IsNational)
            day.Kind = TRestDayKind::National;
        else if (builtInRules && IsSubstituteDay(model, d))
            day.Kind = TRestDayKind::Substitute;
        else if (builtInRules && IsInBetweenDay(model, d))
            day.Kind = TRestDayKind::InBetween;
        if (day.Name.isEmpty()) {
            if (day.Kind == TRestDayKind::Substitute)
                day.Name = SubstituteName;
            else if (day.Kind == TRestDayKind::InBetween)
                day.Name = InBetweenName;
            else
                day.Name = special.Of(first, d);
        }
        if (day.Name.isEmpty())
            day.Name = RestName;
        visit(day);
    }
}

std::vector<TNamedRestDay> NamedRestDays(TCalendarModel& model, const TDefinitionLines& lines, int firstYear,
                                         int lastYear, const TNamedRestDayOptions& options)
{
    std::vector<TNamedRestDay> days;
    VisitNamedRestDays(model, lines, firstYear, lastYear, options, [&days](const TNamedRestDayView& day) {
        days.push_back({day.Date, day.Kind, day.Name.toString()});
    });
    return days;
}
