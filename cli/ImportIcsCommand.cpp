/*
 * Turns the events of an iCalendar file into day marks for the special-day definitions. The input
 * is read and parsed before the rules are loaded, so a bad file ends the run early. Events become
 * spans in marks, which go either to MarkSpans, which writes, or to PlanMarks, which only works
 * out the lines. Both ways fill the same plan, from which skipped spans, notes and added lines are
 * printed.
 */
#include "Commands.h"

#include "CalendarFileImport.h"
#include "CommandContext.h"
#include "CommandText.h"
#include "ICalendarReader.h"
#include "NumberedBackup.h"
#include "Session.h"
#include "SpecialdayEditing.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>

namespace {

// A one-day event shows a single date, a longer one its first and last date joined by a hyphen.
QString SpanText(TDate first, TDate last)
{
    return first == last ? DateText(first) : DateText(first) + u'-' + DateText(last);
}

// Turns TFileError into a false result with the message in problem, so the caller needs no
// exception handling. On failure bytes may already hold part of the input.
bool ReadInput(const QString& path, QByteArray& bytes, QString& problem)
{
    try {
        if (path == QStringLiteral("-")) { // standard input, as GNU tools read it
            QFile in;
            if (!in.open(stdin, QIODevice::ReadOnly))
                throw TFileError(QStringLiteral("標準入力を読めません。"));
            // Up to one byte more than the reader takes, which it then refuses as too large.
            for (;;) {
                // Asks only for what is left up to one byte over the limit. With a limit of 10 and
                // 8 bytes held it asks for 3; receiving all 3 makes 11 and ends the loop, so
                // endless input cannot fill memory.
                const QByteArray piece = in.read(MaxICalendarSize + 1 - bytes.size());
                if (piece.isEmpty())
                    break;
                bytes += piece;
                if (bytes.size() > MaxICalendarSize)
                    break;
            }
        } else {
            bytes = ReadAllBytes(path);
        }
    } catch (const TFileError& e) {
        problem = e.Message();
        return false;
    }
    return true;
}

} // namespace

int RunImportIcsCommand(TCommandContext& context, const TCommandOptions& options)
{
    const QString path = options.Arguments[0];
    const QString shownPath = path == QStringLiteral("-") ? QStringLiteral("標準入力") : QDir::toNativeSeparators(path);
    QByteArray bytes;
    QString problem;
    if (!ReadInput(path, bytes, problem))
        return context.Fail(problem);
    TICalendarContent calendar;
    if (!ReadICalendar(bytes, calendar, problem))
        return context.Fail(shownPath + QStringLiteral(": ") + problem);
    for (const QString& note : calendar.Notes)
        WriteLine(context.Err(), QStringLiteral("quorvane-count: ") + shownPath + QStringLiteral(": ") + note);
    if (!context.LoadRules())
        return 2;
    TSpecialdayEditing& editing = context.Session().SpecialdayEditing();
    // Fetched in a dry run too, where it does not stop the command but replaces the closing offer
    // to write.
    const QString refusal = editing.Refusal(TSpecialdayEditing::TAskedBy::CommandLine);
    if (options.Write && !refusal.isEmpty())
        return context.Fail(refusal);

    std::vector<TDaySpanMark> marks;
    std::vector<const TICalendarEvent*> markedEvents;
    for (const TICalendarEvent& event : calendar.Events) {
        const bool working = IsWorkingDayEvent(event);
        // Working-day events count only with --working-days. Without it each is named on the error
        // stream, with its line and span, and the run goes on.
        if (working && !options.WorkingDays) {
            WriteLine(context.Err(), QStringLiteral("quorvane-count: ") + shownPath +
                                         QStringLiteral(": %1 行目の予定「%2」（%3）は出勤日の予定です。--working-days "
                                                        "がないので読み飛ばしました。")
                                             .arg(event.Line)
                                             .arg(event.Summary, SpanText(event.First, event.Last)));
            continue;
        }
        // The third value is true for a rest day and false for a working day. The order of marks
        // matters: the plan refers back to entries by index.
        marks.push_back({event.First, event.Last, !working, event.Summary});
        markedEvents.push_back(&event);
    }

    TSpecialdayPlan plan;
    TSpecialdayChange change;
    if (options.Write) {
        // Plans and writes in one call, filling plan through the pointer, so the report below
        // describes the lines of this very change.
        change = editing.MarkSpans(marks, QDir::toNativeSeparators(path) + QStringLiteral(" の取り込み"), &plan);
        if (!change.Problem.isEmpty())
            return context.Fail(change.Problem);
    } else {
        // The dry run has its own Problem to check, since change stays untouched on this path.
        plan = editing.PlanMarks(marks);
        if (!plan.Problem.isEmpty())
            return context.Fail(plan.Problem);
    }
    for (const TSpecialdayPlan::TSkipped& skipped : plan.Skipped) {
        // Mark is an index into marks, so that vector must not be reordered or shortened before
        // this loop. First and Last come from the skipped entry, not from the mark.
        context.Print(SkippedSpanNote(marks[static_cast<std::size_t>(skipped.Mark)], skipped.First, skipped.Last));
    }
    for (const QString& note : plan.Notes)
        context.Print(note);
    const QString specialday = QDir::toNativeSeparators(context.Session().Paths()[DefinitionFile::Specialday]);
    // The dry run ends inside this block with 0, even when a refusal was shown, because nothing
    // was asked to be written.
    if (!options.Write) {
        for (const QString& line : plan.Added)
            context.Print(QStringLiteral("追加する行: ") + line);
        if (plan.Added.isEmpty())
            context.Print(QStringLiteral("追加する行はありません。"));
        else if (refusal.isEmpty())
            context.Print(QStringLiteral("%1 行を \"%2\" に追加します（--write で書き込みます）。")
                              .arg(plan.Added.size())
                              .arg(specialday));
        else // the lines a --write would be refused for: said now, not promised
            WriteLine(context.Err(), QStringLiteral("quorvane-count: ") + refusal);
        return 0;
    }
    for (const QString& line : plan.Added)
        context.Print(QStringLiteral("追加した行: ") + line);
    // An empty BackupPath means there is no backup to report.
    if (!change.BackupPath.isEmpty())
        context.Print(TNumberedBackup::Message(specialday, change.BackupPath));
    // Decided by change.Written rather than by the number of planned lines, so the message claims
    // an addition only when a write took place.
    context.Print(change.Written ? QStringLiteral("%1 行を \"%2\" に追加しました。").arg(plan.Added.size()).arg(specialday)
                                 : QStringLiteral("追加する行はありません。"));
    return 0;
}
