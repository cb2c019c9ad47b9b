/*
 * Marks days as rest days or working days in Specialday.TXT, with undo, and finds the line that
 * makes a day what it is. Plan edits the document in memory and tests it on models loaded for that
 * purpose; Rewrite alone replaces the file and then asks the session for a reload. MarkSpans and
 * Step both pass through Rewrite, handing it a function that turns the present bytes into the next
 * ones, and move m_done, the number of history steps now applied. PlanMarks runs the same plan
 * without writing. Origin tries lines one at a time in a scratch model.
 */
#include "SpecialdayEditing.h"

#include "AtomicFile.h"
#include "CleanLineRuns.h"
#include "DefinitionLoader.h"
#include "DiscardedDiagnostics.h"
#include "FileRewrite.h"
#include "HolidayLineParser.h"
#include "NamedRestDays.h"
#include "NumberedBackup.h"
#include "RestDayQueries.h"
#include "Session.h"
#include "SpecialdayDocument.h"
#include "TextFile.h"
#include "WeeklyRestParser.h"
#include "YearComputation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

QString Quoted(const QString& path)
{
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

QString DateText(TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    return QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
}

QString SpanText(TDate first, TDate last)
{
    // A single day reads 2024/6/7, a longer span 2024/6/7-2024/6/10.
    return first == last ? DateText(first) : DateText(first) + u'-' + DateText(last);
}

// The rules of the session's files with Specialday.TXT as specialday says,
// loaded into a model of their own; problems in the files are not reported
// again. Throws TFileError when one of the other files cannot be read.
std::unique_ptr<TCalendarModel> ModelWith(const TDefinitionPaths& sessionPaths, bool ignoreNational,
                                          const QByteArray& specialday)
{
    // The loader takes paths, so the bytes have to pass through a file. The folder is removed when
    // this object goes out of scope, by which time the rules are in the model.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw TFileError(QStringLiteral("一時フォルダーを作れません: %1").arg(folder.errorString()));
    TDefinitionPaths paths = sessionPaths;
    paths[DefinitionFile::Specialday] = folder.filePath(QStringLiteral("Specialday.TXT"));
    WriteFileAtomically(paths[DefinitionFile::Specialday], specialday);
    auto model = std::make_unique<TCalendarModel>();
    // Has to match the session's model, or the plan would judge national holidays differently from
    // the calendar the user sees.
    model->IgnoreNational = ignoreNational;
    TDefinitionLines lines;
    TDiscardedDiagnostics unreported;
    LoadDefinitionFiles(*model, lines, paths, unreported, DefinitionCollator());
    return model;
}

// A scratch model that holds one rule line at a time, to find which line
// lays a day: the equinox days of the real model, nothing else.
class TLineProbe {
public:
    explicit TLineProbe(const TCalendarModel& model)
        : m_scratch(std::make_unique<TCalendarModel>())
    {
        m_scratch->ResetForLoad();
        m_scratch->VernalDay = model.VernalDay;
        m_scratch->AutumnalDay = model.AutumnalDay;
    }

    // Whether the holiday-form rule alone lays date as a working day
    // (asWorking) or a rest day.
    bool Lays(const QString& rule, TDate date, bool asWorking, bool asNational)
    {
        std::vector<THolidayEntry> entry(1);
        TDiscardedDiagnostics unreported;
        ParseHolidayLines(QStringList{rule}, entry, unreported);
        // A rule that gives no active entry lays no day, so no years are computed for it.
        if (!entry.front().IsActive)
            return false;
        Reset();
        // A national rule is probed with national holidays counted, whatever the real model is set
        // to, since it would otherwise be ignored; the other two kinds are probed without them.
        m_scratch->IgnoreNational = !asNational;
        (asWorking ? m_scratch->WorkingEntries : asNational ? m_scratch->NationalEntries : m_scratch->SpecialEntries) =
            std::move(entry);
        Compute(date);
        const TDayCell& cell = m_scratch->CellOf(date);
        return asWorking ? cell.IsWorkday : cell.IsHoliday;
    }

    // Whether the weekly rule alone makes date a rest day.
    bool LaysWeekly(const QString& rule, TDate date)
    {
        Reset();
        QStringList lines{rule};
        TDiscardedDiagnostics unreported;
        ParseWeeklyRestLines(lines, *m_scratch, unreported, DefinitionCollator());
        return IsWeeklyRestDay(*m_scratch, date);
    }

private:
    // Removes what the previous rule left behind. A day still in the table, or a year still marked
    // as computed, would answer for the wrong line.
    void Reset()
    {
        m_scratch->ResetDayTable();
        m_scratch->NationalEntries.clear();
        m_scratch->SpecialEntries.clear();
        m_scratch->WorkingEntries.clear();
        m_scratch->WeekdayHeads.fill(-1);
        m_scratch->WeeklyEntryCount = 1;
        for (int y = FirstYear; y <= LastYear; ++y)
            m_scratch->YearComputed[y] = false;
    }
    void Compute(TDate date)
    {
        // The neighbouring years are included for rules that reach across New Year, cut off at the
        // ends of the range: a date in LastYear computes LastYear - 1 and LastYear.
        const int year = YearOf(date);
        ComputeYears(*m_scratch, std::max(FirstYear, year - 1), std::min(LastYear, year + 1));
    }

    std::unique_ptr<TCalendarModel> m_scratch;
};

// The first line of the lines of one section of doc (section 0, 1 or 2 as
// TSpecialdayDocument::SectionOf numbers them) for which lays says yes.
bool FindInSection(const TSpecialdayDocument& doc, int section, const std::function<bool(const QString&)>& lays,
                   TDayOrigin& origin)
{
    for (qsizetype i = 0; i < doc.LineCount(); ++i) {
        if (doc.SectionOf(i) != section)
            continue;
        QStringView rule;
        QStringView name;
        // The cheap test comes first: lays may compute up to three years for each line it is
        // given.
        if (!CleanRuleLine(doc.LineText(i), rule, name) || !lays(rule.toString()))
            continue;
        origin.LineNumber = static_cast<int>(i) + 1;
        origin.LineText = doc.LineText(i);
        TDayLine day;
        // A line is own by its form, not by who wrote it: a hand-typed line that TDayLine can
        // parse counts too. Weekly lines do not, as the editing adds lines only to the other two
        // sections.
        origin.IsOwnLine = section != 0 && TDayLine::Parse(doc.LineText(i), day);
        return true;
    }
    return false;
}

// Which line of Specialday.TXT (doc) or Holiday.TXT makes date what model says it is.
TDayOrigin FindOrigin(TCalendarModel& model, const TSpecialdayDocument& doc, const QString& specialdayPath,
                      const QString& holidayPath, TDate date)
{
    // Several lines can make the same day a rest day, and the order of the checks picks the one
    // reported. A Saturday that is also a national holiday is answered with the weekly line if a
    // weekly rule covers it. When no check matches, origin goes back with its default source.
    TDayOrigin origin;
    const bool rest = IsRestDay(model, date); // computes the year
    // Looked up after IsRestDay, because the cell is not reliable until the year is computed.
    const TDayCell& cell = model.CellOf(date);
    TLineProbe probe(model);
    const auto inSpecialday = [&](int section, TDayOrigin::TSource source, auto lays) {
        if (!FindInSection(doc, section, lays, origin))
            return false;
        origin.Source = source;
        origin.Path = specialdayPath;
        return true;
    };
    if (cell.IsWorkday) {
        // The result is not needed: nothing but a working line can explain such a day, so the
        // search ends here even when no line is found.
        inSpecialday(2, TDayOrigin::TSource::WorkingLine,
                     [&](const QString& rule) { return probe.Lays(rule, date, true, false); });
        return origin;
    }
    if (!rest)
        return origin;
    if (IsWeeklyRestDay(model, date) &&
        inSpecialday(0, TDayOrigin::TSource::WeeklyLine,
                     [&](const QString& rule) { return probe.LaysWeekly(rule, date); }))
        return origin;
    const auto inHolidayFile = [&](bool asNational) {
        QStringList lines;
        try {
            lines = ReadTextFile(holidayPath).Lines;
        } catch (const TFileError&) {
            // An unreadable Holiday.TXT counts as having no matching line, so the checks after it
            // still get their turn.
            return false;
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QStringView rule;
            QStringView name;
            if (CleanRuleLine(lines[i], rule, name) && probe.Lays(rule.toString(), date, false, asNational)) {
                origin.Source = TDayOrigin::TSource::HolidayLine;
                origin.Path = holidayPath;
                origin.LineNumber = static_cast<int>(i) + 1;
                origin.LineText = lines[i];
                return true;
            }
        }
        return false;
    };
    if (cell.IsNational && inHolidayFile(true))
        return origin;
    // Substitute and in-between days follow from national holidays, so neither can be the reason
    // while those are ignored.
    if (!model.IgnoreNational && IsSubstituteDay(model, date)) {
        origin.Source = TDayOrigin::TSource::Substitute;
        return origin;
    }
    if (!model.IgnoreNational && IsInBetweenDay(model, date)) {
        origin.Source = TDayOrigin::TSource::InBetween;
        return origin;
    }
    if (inSpecialday(1, TDayOrigin::TSource::SpecialLine,
                     [&](const QString& rule) { return probe.Lays(rule, date, false, false); }))
        return origin;
    // Second pass over Holiday.TXT, its lines now probed as plain rest days instead of national
    // holidays.
    if (!model.IgnoreNational)
        inHolidayFile(false);
    return origin;
}

} // namespace

TSpecialdayEditing::TSpecialdayEditing(TSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

QString TSpecialdayEditing::Path() const
{
    return m_session.Paths()[DefinitionFile::Specialday];
}

// Returns the reason the file cannot be changed, or an empty string when it can be tried. The
// result holds only for this moment; errors during the write itself are caught in Rewrite.
QString TSpecialdayEditing::Refusal(TAskedBy askedBy) const
{
    const QString path = Path();
    const QFileInfo file(path);
    const QString shipped = m_session.Folders().StandardFilesFolder;
    // Canonical paths make a link, or a path written another way, count as the same folder.
    // canonicalPath is empty for a missing file, hence the exists() test before it.
    if (!shipped.isEmpty() && file.exists() &&
        QFileInfo(file.canonicalPath()) == QFileInfo(QFileInfo(shipped).canonicalFilePath()))
        return Quoted(path) +
            (askedBy == TAskedBy::Window
                 ? QStringLiteral(" はプログラムに付属の標準ファイルのため、ここでは変更できません。"
                                  "オプションでデータフォルダーの Specialday.TXT を選んで下さい。")
                 : QStringLiteral(" はプログラムに付属の標準ファイルのため、変更できません。"
                                  "--data か --specialday で書き込むファイルを指定して下さい。"));
    if (!file.exists())
        return Quoted(path) + QStringLiteral(" が見つからないため、変更できません。");
    if (!file.isFile())
        return Quoted(path) + QStringLiteral(" は普通のファイルではないため、変更できません。");
    if (!file.isWritable())
        return Quoted(path) + QStringLiteral(" は書き込みが禁止されているため、変更できません。");
    // The atomic replace writes a new file beside it.
    if (!QFileInfo(file.absolutePath()).isWritable())
        return Quoted(path) + QStringLiteral(" のフォルダー ") + Quoted(file.absolutePath()) +
               QStringLiteral(" に書き込めないため、変更できません。");
    return QString();
}

TSpecialdayChange TSpecialdayEditing::Rewrite(const TChange& change, QByteArray* before, QByteArray* after)
{
    TSpecialdayChange outcome;
    outcome.Problem = Refusal();
    if (!outcome.Problem.isEmpty())
        return outcome;
    const QString path = Path();
    // Read, change, check, write under the writers' lock: another writer
    // (a second window, quorvane-count) waits, and a file changed by one that
    // takes no lock (an editor saving it meanwhile) is not overwritten.
    try {
        TFileRewrite rewrite(path);
        const QByteArray now = rewrite.Bytes(); // a copy: Replace moves on to the bytes written
        QByteArray next;
        // Two ways to stop without writing: change has refused and put its reason in outcome, or
        // there is nothing to change. Both come before the backup, so a change without effect
        // leaves no backup file.
        if (!change(now, next, outcome) || next == now)
            return outcome;
        // One backup for the life of this object, taken before its first write. The flag is set
        // after the copy, so if Write throws, the file stays unchanged and the next change tries
        // the backup again.
        if (!m_backedUp) {
            outcome.BackupPath = TNumberedBackup::Write(path);
            m_backedUp = true;
        }
        rewrite.Replace(next);
        if (before)
            *before = now;
        if (after)
            *after = next;
    } catch (const TFileError& e) { // TFileChangedError included: path and reason
        outcome.Problem = e.Message();
        // The notes tell of a change that did not happen. BackupPath is left, since the copy may
        // already have been made.
        outcome.Notes.clear();
        return outcome;
    }
    outcome.Written = true;
    // Asked for once rewrite has gone out of scope, so neither the reload nor its listeners run
    // while the writers' lock is held.
    m_session.RequestReload();
    return outcome;
}

// Takes the days out of opposite own lines, loads the rules that leaves, adds lines for days still
// wrong, then loads the result and checks each day. It appends to plan, which must come in fresh.
// After false, plan.Next may already be filled and must not be written.
bool TSpecialdayEditing::Plan(const QByteArray& now, const std::vector<TDaySpanMark>& marks, TSpecialdayPlan& plan)
{
    const TDefinitionPaths paths = m_session.Paths();
    const bool ignoreNational = m_session.Model().IgnoreNational;
    const QString path = Path();
    // All spans are checked before the document is touched, so one bad span refuses the whole
    // change.
    for (const TDaySpanMark& mark : marks) {
        if (mark.First > mark.Last || mark.First < FirstDate || mark.Last > LastDate) {
            plan.Problem = QStringLiteral("%1 から %2 は 1601/1/1 から 2999/12/31 の中の期間ではありません。")
                               .arg(DateText(mark.First), DateText(mark.Last));
            return false;
        }
    }
    TSpecialdayDocument doc = TSpecialdayDocument::FromBytes(now);
    // First every day of every span out of the editing's own lines of the
    // opposite section, then one look at what the rules make of the days.
    for (const TDaySpanMark& mark : marks)
        doc.RemoveDays(mark.ToRest ? TSpecialdaySection::WorkingHoliday : TSpecialdaySection::SpecialHoliday,
                       mark.First, mark.Last);
    // Loaded after the removals because they may be enough. If an own line made Saturday 2024/6/8
    // a working day and the weekly rule covers Saturdays, marking it as rest only removes that
    // line and adds none.
    const std::unique_ptr<TCalendarModel> taken = ModelWith(paths, ignoreNational, doc.ToBytes());
    std::vector<TDate> forced;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const TDaySpanMark& mark = marks[i];
        const TSpecialdaySection own =
            mark.ToRest ? TSpecialdaySection::SpecialHoliday : TSpecialdaySection::WorkingHoliday;
        // An unnamed working day gets a standard name; an unnamed rest day keeps its empty one.
        const QString lineName =
            CleanDayLineName(mark.Name.isEmpty() && !mark.ToRest ? QStringLiteral("出勤日") : mark.Name);
        // The days that are still not what was asked, in runs, each run one
        // line. A run bridges the days between that are already what was
        // asked (a summer break over a weekend is one line, as people write
        // it); a day that cannot change ends it. Days already so before the
        // first or after the last run are passed over (Skipped).
        TDate runStart{};
        TDate runEnd{};
        bool inRun = false;
        bool anyRun = false;
        TDate firstRun{};
        TDate lastRun{};
        const auto closeRun = [&] {
            // Also called with no run open, after a blocked day or at the end of a span, and then
            // adds nothing.
            if (inRun) {
                const TDayLine line{runStart, runEnd, lineName};
                doc.AddLine(own, line);
                plan.Added.append(SpecialdaySectionHeader(own) + u' ' + line.Text());
                if (!anyRun)
                    firstRun = runStart;
                lastRun = runEnd;
                anyRun = true;
            }
            inRun = false;
        };
        // Marking Friday 2024/6/7 to Monday 2024/6/10 as rest, with weekends free: Friday opens
        // the run, Saturday and Sunday are passed over, Monday moves runEnd, and one line covers
        // all four days. Without Monday the run would end on Friday, as runEnd moves only on days
        // that need changing.
        for (TDate d = mark.First; d <= mark.Last; ++d) {
            if (IsRestDay(*taken, d) == mark.ToRest)
                continue;
            if (mark.ToRest && taken->CellOf(d).IsWorkday) { // a hand-written [Working Holiday] line wins
                closeRun();
                forced.push_back(d);
                continue;
            }
            if (!inRun)
                runStart = d;
            runEnd = d;
            inRun = true;
        }
        closeRun();
        // Gathers neighbouring days that were already right into one entry. Marking Saturday
        // 2024/6/8 to Monday 2024/6/10 as rest, with weekends free, opens a run on Monday alone,
        // and the weekend is recorded as 2024/6/8 to 2024/6/9.
        const auto skip = [&](TDate first, TDate last) {
            for (TDate d = first; d <= last; ++d)
                if (IsRestDay(*taken, d) == mark.ToRest) { // the forced days are noted below
                    TDate end = d;
                    while (end < last && IsRestDay(*taken, end + 1) == mark.ToRest)
                        ++end;
                    plan.Skipped.push_back({static_cast<int>(i), d, end});
                    // Resumes after the stretch just recorded; otherwise each of its days would
                    // start another entry.
                    d = end;
                }
        };
        if (!anyRun) {
            skip(mark.First, mark.Last);
        } else {
            if (mark.First < firstRun)
                skip(mark.First, firstRun - 1);
            if (lastRun < mark.Last)
                skip(lastRun + 1, mark.Last);
        }
    }
    for (const TDate d : forced) {
        // Searched in doc with the new lines already in it, so the number in the note fits the
        // file as it will be after the write.
        const TDayOrigin origin = FindOrigin(*taken, doc, path, paths[DefinitionFile::Holiday], d);
        plan.Notes.append(QStringLiteral("%1 は [Working Holiday] の行 \"%2\"（%3 行目）で出勤日のため、"
                                         "休日にできません。")
                              .arg(DateText(d), origin.LineText)
                              .arg(origin.LineNumber));
    }
    plan.Next = doc.ToBytes();
    // Still a success: Rewrite sees equal bytes and writes nothing, while the notes and skipped
    // days reach the caller.
    if (plan.Next == now)
        return true;
    // The new rules must give what was asked before anything is written.
    const std::unique_ptr<TCalendarModel> result = ModelWith(paths, ignoreNational, plan.Next);
    for (const TDaySpanMark& mark : marks) {
        for (TDate d = mark.First; d <= mark.Last; ++d) {
            // Blocked days are expected to differ and already have their note, so they do not fail
            // the check.
            if (IsRestDay(*result, d) == mark.ToRest || std::find(forced.begin(), forced.end(), d) != forced.end())
                continue;
            // A later span of the same change asked the opposite: its answer stands.
            const bool opposed = std::any_of(marks.begin(), marks.end(), [&](const TDaySpanMark& m) {
                return m.ToRest != mark.ToRest && m.First <= d && d <= m.Last;
            });
            if (opposed)
                continue;
            plan.Problem = QStringLiteral("%1 を%2にする行を %3 に書けませんでした。")
                               .arg(DateText(d), mark.ToRest ? QStringLiteral("休日") : QStringLiteral("出勤日"),
                                    Quoted(path));
            return false;
        }
    }
    return true;
}

TSpecialdayPlan TSpecialdayEditing::PlanMarks(const std::vector<TDaySpanMark>& marks)
{
    TSpecialdayPlan plan;
    try {
        // Read without the writers' lock, so this is a forecast: the file may change before the
        // marks are made.
        const QByteArray now = ReadAllBytes(Path());
        if (Plan(now, marks, plan))
            plan.Changes = plan.Next != now;
    } catch (const TFileError& e) {
        plan.Problem = e.Message();
    }
    // The planned bytes are not handed out. MarkSpans plans again from the file as it is then, so
    // an old forecast cannot overwrite newer edits.
    plan.Next.clear();
    return plan;
}

TSpecialdayChange TSpecialdayEditing::MarkDays(TDate first, TDate last, bool toRest, const QString& name)
{
    return MarkSpans({{first, last, toRest, name}},
                     SpanText(first, last) + (toRest ? QStringLiteral(" を休日に") : QStringLiteral(" を出勤日に")));
}

TSpecialdayChange TSpecialdayEditing::MarkSpans(const std::vector<TDaySpanMark>& marks, const QString& text,
                                                TSpecialdayPlan* done)
{
    TSpecialdayPlan plan;
    // Called by Rewrite with the bytes it has just read under the lock. next is filled even when
    // the plan failed; the false returned is what keeps it from being written.
    const auto change = [&](const QByteArray& now, QByteArray& next, TSpecialdayChange& outcome) {
        const bool planned = Plan(now, marks, plan);
        outcome.Notes = plan.Notes;
        outcome.Problem = plan.Problem;
        next = plan.Next;
        return planned;
    };
    TStep step;
    TSpecialdayChange outcome = Rewrite(change, &step.Before, &step.After);
    if (outcome.Written) {
        step.Text = text;
        // A new change drops the undone steps, which no longer fit the file. With three steps and
        // two undone, m_done is 1: the history is cut to one step, the new one becomes the second
        // and m_done 2.
        m_history.resize(static_cast<std::size_t>(m_done));
        m_history.push_back(std::move(step));
        ++m_done;
        emit HistoryChanged();
    }
    if (done) {
        plan.Next.clear();
        // Reports what was done rather than planned: a plan with changes whose write failed gives
        // false.
        plan.Changes = outcome.Written;
        *done = std::move(plan);
    }
    return outcome;
}

QString TSpecialdayEditing::UndoText() const
{
    // m_done splits the history: steps below it are applied, the one at it is next to redo. With
    // m_done 2, undo takes index 1 and redo index 2.
    return CanUndo() ? m_history[static_cast<std::size_t>(m_done - 1)].Text : QString();
}

QString TSpecialdayEditing::RedoText() const
{
    return CanRedo() ? m_history[static_cast<std::size_t>(m_done)].Text : QString();
}

TSpecialdayChange TSpecialdayEditing::Undo()
{
    return Step(true);
}

TSpecialdayChange TSpecialdayEditing::Redo()
{
    return Step(false);
}

TSpecialdayChange TSpecialdayEditing::Step(bool undo)
{
    if (undo ? !CanUndo() : !CanRedo())
        return {};
    const TStep& step = m_history[static_cast<std::size_t>(undo ? m_done - 1 : m_done)];
    const QByteArray& expected = undo ? step.After : step.Before;
    const QByteArray& wanted = undo ? step.Before : step.After;
    TSpecialdayChange outcome = Rewrite([&](const QByteArray& now, QByteArray& next, TSpecialdayChange& o) {
        // The whole file is compared, so an edit made elsewhere, even in an unrelated line, stops
        // the step instead of being lost. m_done stays put, and the step works again once the file
        // holds the expected bytes.
        if (now != expected) {
            o.Problem = Quoted(Path()) + (undo ? QStringLiteral(" はこの変更の後にほかで変更されたため、元に戻せません。")
                                                : QStringLiteral(" は取り消しの後にほかで変更されたため、やり直せません。"));
            return false;
        }
        next = wanted;
        return true;
    });
    // The position moves only after a successful write, which keeps m_done in step with what is on
    // disk.
    if (outcome.Written) {
        m_done += undo ? -1 : 1;
        emit HistoryChanged();
    }
    return outcome;
}

TDayOrigin TSpecialdayEditing::Origin(TDate date)
{
    // Stays without lines when the file cannot be read; days that come from Holiday.TXT or are
    // substitute days can still be explained. The lines are read now but the model is from the
    // last load, so an edit not yet reloaded can leave a day without a matching line.
    TSpecialdayDocument doc;
    try {
        doc = TSpecialdayDocument::FromBytes(ReadAllBytes(Path()));
    } catch (const TFileError&) {
    }
    return FindOrigin(m_session.Model(), doc, Path(), m_session.Paths()[DefinitionFile::Holiday], date);
}

QStringList TSpecialdayEditing::UsedNames() const
{
    try {
        return TSpecialdayDocument::FromBytes(ReadAllBytes(Path())).UsedNames();
    } catch (const TFileError&) {
        // An unreadable file and one without names look the same to the caller.
        return {};
    }
}
