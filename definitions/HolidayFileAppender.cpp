#include "HolidayFileAppender.h"
#include "FileRewrite.h"
#include "SystemErrorText.h"

#include "NumberedBackup.h"
#include "TextFile.h"

#include <QDir>

#include <cerrno>

namespace {

// Rule lines of the standard Holiday.TXT have their "#" in this column (0-based).
constexpr qsizetype kCommentColumn = 19;

} // namespace

QString THolidayFileAppender::RuleLine(const THolidayListDay& day)
{
    const TYmd ymd = YmdFromSerial(day.Date);
    QString rule = QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
    if (day.Name == QStringLiteral("休日"))
        rule += QStringLiteral("-%1/%2").arg(ymd.Month).arg(ymd.Day);
    return rule.leftJustified(kCommentColumn - 1) + QStringLiteral(" # ") + day.Name;
}

QString THolidayFileAppender::CommentLine(QDate today, const QString& listPath)
{
    return QStringLiteral("# %1/%2/%3 祝日一覧 \"%4\" から追加")
        .arg(today.year())
        .arg(today.month())
        .arg(today.day())
        .arg(QDir::toNativeSeparators(listPath));
}

THolidayFileAddition THolidayFileAppender::Append(const QString& holidayPath,
                                                  const std::vector<THolidayListDay>& days, const QString& listPath,
                                                  QDate today)
{
    THolidayFileAddition addition;
    if (days.empty())
        return addition;
    // Locked from the reading to the writing: a second addition at the same
    // moment (another window, the command-line tool) adds after this one
    // instead of writing over it.
    TFileRewrite rewrite(holidayPath);
    if (!rewrite.Exists())
        throw TFileError(QStringLiteral("ファイル \"%1\" を開けません。%2").arg(holidayPath, SystemErrorText(ENOENT)));
    TTextFileContent content = DecodeTextFile(rewrite.Bytes());
    if (!content.Lines.isEmpty() && !content.Lines.last().trimmed().isEmpty())
        content.Lines.append(QString());
    content.Lines.append(CommentLine(today, listPath));
    for (const THolidayListDay& day : days)
        content.Lines.append(RuleLine(day));
    const QByteArray bytes = EncodeTextLines(content.Lines, content.Encoding);
    // The file is replaced only once its backup is safely written.
    addition.BackupPath = TNumberedBackup::Write(holidayPath);
    rewrite.Replace(bytes);
    addition.AddedCount = static_cast<int>(days.size());
    return addition;
}
