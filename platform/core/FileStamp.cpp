/*
 * Turns a single stat call into a stamp, so its time and size belong together; an empty path, a
 * folder or a failed stat reads as absent.
 */
#include "FileStamp.h"

#include <QFile>

#include <sys/stat.h>

TFileStamp ReadFileStamp(const QString& path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return {};
    TFileStamp stamp;
    stamp.Exists = true;
    stamp.ModifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp.Size = static_cast<qint64>(st.st_size);
    return stamp;
}
