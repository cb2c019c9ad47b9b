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
    case EPIPE:
        return QStringLiteral("読み手が閉じたパイプです");
    case EIO:
        return QStringLiteral("入出力エラーです");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます");
    case EEXIST:
        return QStringLiteral("ファイルがすでにあります");
    case EBUSY:
        return QStringLiteral("使用中です");
    case ETXTBSY:
        return QStringLiteral("実行中のファイルです");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("デバイスがありません");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case EAGAIN:
        return QStringLiteral("一時的に使えません");
    case EINVAL:
        return QStringLiteral("引数が無効です");
    case EBADF:
        return QStringLiteral("ファイル記述子が無効です");
    case ESTALE:
        return QStringLiteral("ネットワークのファイルが古くなりました");
    case ETIMEDOUT:
        return QStringLiteral("時間切れです");
    case ECONNREFUSED:
        return QStringLiteral("接続を拒否されました");
    default:
        // Any other: its symbolic name and number, never the C library's
        // text, which follows the locale (English under C.UTF-8).
        if (const char* name = strerrorname_np(error))
            return QStringLiteral("システムのエラー %1（%2）").arg(QString::fromLatin1(name)).arg(error);
        return QStringLiteral("システムのエラー（%1）").arg(error);
    }
}
