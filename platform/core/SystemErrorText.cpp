#include "SystemErrorText.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int error)
{
    // Worded as the glibc Japanese messages, without a closing full stop:
    // the text follows "…を開けません。" and ends the message.
    switch (error) {
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダーがありません");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが拒否されました");
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の制限を超えました");
    case EROFS:
        return QStringLiteral("読み取り専用のファイルシステムです");
    case EISDIR:
        return QStringLiteral("フォルダーです");
    case ENOTDIR:
        return QStringLiteral("パスの途中がフォルダーではありません");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが多すぎます");
    case EMLINK:
        return QStringLiteral("リンクが多すぎます");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}
