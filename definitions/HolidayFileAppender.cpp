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

// A character that may not stand raw in a line of a rule file: a control
// character (a line break among them: the reader ends a line at CR and LF,
// editors also at U+0085, U+2028 and U+2029) or a bidirectional control, which
// would show the line's text in another order than it is read.
bool MustEscape(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
           c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString THolidayFileAppender::EscapedText(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (MustEscape(c))
            escaped += (c < 0x100 ? QStringLiteral("\\x") : QStringLiteral("\\u")) +
                       QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(c < 0x100 ? 2 : 4, u'0');
        else
            escaped += QString::fromUcs4(&c, 1);
    }
    return escaped;
}

QString THolidayFileAppender::RuleLine(const THolidayListDay& day)
{
    const TYmd ymd = YmdFromSerial(day.Date);
    QString rule = QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
    if (day.Name == QStringLiteral("休日"))
        rule += QStringLiteral("-%1/%2").arg(ymd.Month).arg(ymd.Day);
    // Padding to 18 characters plus one blank puts the "#" at column 19: "2027/3/22" gets nine
    // blanks, then " # ". Longer text is not cut.
    return rule.leftJustified(kCommentColumn - 1) + QStringLiteral(" # ") + day.Name;
}

QString THolidayFileAppender::CommentLine(QDate today, const QString& listPath)
{
    return QStringLiteral("# %1/%2/%3 祝日一覧 \"%4\" から追加")
        .arg(today.year())
        .arg(today.month())
        .arg(today.day())
        .arg(EscapedText(QDir::toNativeSeparators(listPath)));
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
    // The file's own lines keep their bytes (a stray byte of a CP932 file included).
    const QByteArray bytes = EncodeTextLinesKeeping(rewrite.Bytes(), content.Lines).Bytes;
    // The file is replaced only once its backup is safely written.
    addition.BackupPath = TNumberedBackup::Write(holidayPath);
    rewrite.Replace(bytes);
    addition.AddedCount = static_cast<int>(days.size());
    return addition;
}
