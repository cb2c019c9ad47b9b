#include "YearListingFile.h"

#include "TerminalCommand.h"
#include "AtomicFile.h"

#include "CalendarModel.h"
#include "PrivateFolders.h"
#include "SystemErrorText.h"
#include "TextFile.h"
#include "YearListing.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace YearListingFile {

QString FileName(int year)
{
    return QStringLiteral("Quorvane%1.txt").arg(year, 4, 10, QLatin1Char('0'));
}

QString OpenFailedMessage(int year, const QString& path, const QString& terminalProgram)
{
    return QStringLiteral("%1年の一覧を表示できませんでした。\r\r一覧のファイル \"%2\" を開くプログラムを起動できません。")
               .arg(year)
               .arg(path) +
           (terminalProgram.isEmpty() ? QStringLiteral("拡張子\".txt\"の関連付けを見直して下さい。")
                                      : NoTerminalMessage(terminalProgram));
}

QString Write(TCalendarModel& model, int year, const QString& dateSeparator, const QString& heading)
{
    QByteArray bytes;
    if (!heading.isEmpty())
        bytes += heading.toUtf8() + "\r\n";
    for (const std::string& line : YearListingLines(model, year, dateSeparator.toStdString()))
        bytes += QByteArray::fromStdString(line) + "\r\n";

    const QString path = PrivateFolders::Ensure() + u'/' + FileName(year);
    // The atomic writer replaces the file a link names; a link here is not
    // ours to follow, so it goes first. The folder is this user's alone, so
    // nobody else can put one back before the write.
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode) && ::unlink(native.constData()) != 0) {
        const int error = errno;
        throw TFileError(QStringLiteral("ファイル \"%1\" を作成できません。%2")
                             .arg(path, SystemErrorText(error)));
    }
    // The lines are UTF-8 already, written without a byte-order mark: what the
    // desktop's text viewers read by default.
    WriteFileAtomically(path, bytes);
    return path;
}

} // namespace YearListingFile
