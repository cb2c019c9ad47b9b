/*
 * Exports the named rest days of a span of years as an iCalendar stream on the context's output.
 * The years are checked first, then the rules are loaded, and the newest rule file's time is
 * handed to TIcsWriter as the revision of all events. VisitNamedRestDays then drives the output:
 * its callback appends one event per visited day to a buffer that is written out whenever it grows
 * large. Write failures are remembered in one flag and reported at the end.
 */
#include "Commands.h"

#include "CommandContext.h"
#include "DefinitionFiles.h"
#include "FileStamp.h"
#include "IcsWriter.h"
#include "NamedRestDays.h"
#include "Session.h"
#include "SystemErrorText.h"
#include "WrittenDate.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_map>
#include <vector>

int RunIcsCommand(TCommandContext& context, const TCommandOptions& options)
{
    int years[2] = {0, 0};
    for (qsizetype i = 0; i < 2; ++i) {
        // With a single argument the index is held at 0, so both ends of the span are the same
        // year: "2026" gives 2026 to 2026. At least one argument is required, or the index would
        // be -1.
        const QString& text = options.Arguments[std::min<qsizetype>(i, options.Arguments.size() - 1)];
        const WrittenDate::TYearResult parsed = WrittenDate::ParseYear(text);
        if (parsed.Status != WrittenDate::TStatus::Date)
            return context.Fail(parsed.Reason);
        years[i] = parsed.Year;
    }
    if (years[1] < years[0])
        return context.Fail(QStringLiteral("TO_YEAR (%1) が FROM_YEAR (%2) より前です。").arg(years[1]).arg(years[0]));
    if (!context.LoadRules())
        return 2;
    TNamedRestDayOptions dayOptions;
    dayOptions.IncludeWeekly = options.IncludeWeekly;
    dayOptions.IncludeWorking = options.WorkingDays;
    // The four rule files decide every day's kind and name (a substitute or
    // in-between day follows from the holidays of both Holiday.TXT and the
    // equinox files): the newest of them dates every event's revision.
    QDateTime rulesModified;
    // A file that does not exist is passed over. If none exists, rulesModified stays invalid and
    // the writer uses the export time instead.
    for (const DefinitionFile file : kRuleFilesInLoadOrder) {
        const TFileStamp stamp = ReadFileStamp(context.Session().Paths()[file]);
        if (!stamp.Exists)
            continue;
        // Nanoseconds are cut to whole milliseconds: 1999999 becomes 1.
        const QDateTime modified = QDateTime::fromMSecsSinceEpoch(stamp.ModifiedNs / 1000000, Qt::UTC);
        if (!rulesModified.isValid() || modified > rulesModified)
            rulesModified = modified;
    }
    const TIcsWriter writer(QDateTime::currentDateTimeUtc(), rulesModified, QStringLiteral(QUORVANE_VERSION));
    QByteArray text = writer.Begin();
    bool written = true;
    // Each day's event written as it comes, a mebibyte at a time.
    std::unordered_map<const QChar*, QByteArray> summaries;
    VisitNamedRestDays(context.Session().Model(), context.Session().Lines(), years[0], years[1], dayOptions,
                       [&](const TNamedRestDayView& day) {
                           // A name's characters lie at one place for the whole run.
                           auto [summary, isNew] = summaries.try_emplace(day.Name.data());
                           // SummaryLine escapes and folds the name, so it runs only the first
                           // time a name's address is seen; later days reuse the bytes.
                           if (isNew)
                               summary->second = TIcsWriter::SummaryLine(day.Name);
                           writer.AppendEvent(text, day.Date, day.Kind, summary->second);
                           // Checked after the append, so a piece may pass 1048576 bytes by part
                           // of an event. The buffer is emptied even after a failed write, which
                           // keeps memory bounded while the visit runs on.
                           if (text.size() >= (1 << 20)) {
                               written = written &&
                                         std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()),
                                                     context.Out()) == static_cast<std::size_t>(text.size());
                               text.clear();
                           }
                       });
    text += writer.End();
    // Writes the remainder and flushes, because an error may surface only when stdio empties its
    // own buffer.
    written = written &&
              std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), context.Out()) ==
                  static_cast<std::size_t>(text.size()) &&
              std::fflush(context.Out()) == 0;
    if (!written)
        return context.Fail(QStringLiteral("出力を書けません: %1").arg(SystemErrorText(errno)));
    return 0;
}
