// The reasons that follow a path in the program's file messages.

#include "SystemErrorText.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// Checks how errno values become the reason text shown to the user. Ten common codes must give
// fixed Japanese wording, and three others must pass through as the system's own text. The last
// test follows real failures through ReadTextFile and expects the same wording after the path in
// the TFileError message.
TEST(SystemErrorText, CommonReasonsAreJapaneseWhateverTheSystemSays)
{
    // The test runs without the system's Japanese messages (the ja_JP locale
    // is not even generated here): these used to read "No such file or
    // directory" and so on.
    const struct {
        int Error;
        const char16_t* Text;
    } kCases[] = {
        {ENOENT, u"ファイルまたはフォルダーがありません"},
        {EACCES, u"アクセスが拒否されました"},
        {EPERM, u"アクセスが拒否されました"},
        {ENOSPC, u"ディスクの空き容量が足りません"},
        {EDQUOT, u"ディスクの使用量の制限を超えました"},
        {EROFS, u"読み取り専用のファイルシステムです"},
        {EISDIR, u"フォルダーです"},
        {ENOTDIR, u"パスの途中がフォルダーではありません"},
        {ELOOP, u"シンボリックリンクが多すぎます"},
        {EMLINK, u"リンクが多すぎます"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::strerror(c.Error));
        EXPECT_EQ(SystemErrorText(c.Error), QString::fromUtf16(c.Text));
    }
}

TEST(SystemErrorText, OtherReasonsAreNamedNeverInTheLocalesWords)
{
    // We used to give strerror's text here: English under LANG=C.UTF-8,
    // German under de_DE, within a Japanese message.
    EXPECT_EQ(SystemErrorText(EIO), QStringLiteral("入出力エラーです"));
    EXPECT_EQ(SystemErrorText(EPIPE), QStringLiteral("読み手が閉じたパイプです"));
    EXPECT_EQ(SystemErrorText(EXDEV), QStringLiteral("システムのエラー EXDEV（%1）").arg(EXDEV));
    EXPECT_EQ(SystemErrorText(99999), QStringLiteral("システムのエラー（99999）"));
    for (const int error : {EIO, EBUSY, ETXTBSY, EXDEV, ENOSPC}) {
        SCOPED_TRACE(error);
        EXPECT_NE(SystemErrorText(error), QString::fromLocal8Bit(std::strerror(error)));
    }
}

TEST(SystemErrorText, FileMessagesCarryTheJapaneseReason)
{
    QTemporaryDir dir;
    const struct {
        const char* Name;
        QString Path;
        const char16_t* Reason;
    } kCases[] = {
        {"missing file", dir.filePath(QStringLiteral("none.TXT")), u"ファイルまたはフォルダーがありません"},
        {"a folder", dir.path(), u"フォルダーです"},
        {"a file as a folder", dir.filePath(QStringLiteral("file.TXT/Day.TXT")), u"パスの途中がフォルダーではありません"},
    };
    QFile file(dir.filePath(QStringLiteral("file.TXT")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        try {
            (void)ReadTextFile(c.Path);
            ADD_FAILURE() << "read";
        } catch (const TFileError& e) {
            // The two-argument arg() fills both places in one pass, so a "%2" inside the path
            // would stay as it is.
            EXPECT_EQ(e.Message(),
                      QStringLiteral("ファイル \"%1\" を開けません。%2").arg(c.Path, QString::fromUtf16(c.Reason)));
        }
    }
}
