#include "RecordedMessageBoxes.h"
#include "AtomicFile.h"
#include "QuotedMessage.h"
#include "SmallTmpfs.h"
#include "TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString WriteBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The names in a folder, hidden ones included.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(TextFile, LinesEndAtCrLfCrOrLfAndAFinalBreakMakesNoLine)
{
    const struct {
        const char* Text;
        QStringList Lines;
    } kCases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"", {}},
        {"a\n\r", {"a", ""}},
        // Breaks of one kind behind several of the other, each kind searched
        // for apart from the other.
        {"a\nb\nc\r\rd\r\n\ne", {"a", "b", "c", "", "d", "", "e"}},
        {"\rx\r\n\n\r", {"", "x", "", ""}},
        {"x\r\r\r\ny\nz", {"x", "", "", "y", "z"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(SplitTextLines(QString::fromUtf8(c.Text)), c.Lines);
        // The same bytes read as a file: split before they are decoded.
        EXPECT_EQ(DecodeTextFile(QByteArray(c.Text)).Lines, c.Lines);
    }
}

// Records what DecodeTextLines hands over: "=" for a repeated line.
class TRecordingSink : public TTextLineSink {
public:
    QStringList Calls;
    void Line(const QString& line) override { Calls.append(line); }
    void RepeatedLine() override { Calls.append(QStringLiteral("=")); }
};

TEST(TextFile, LinesDecodedOneByOneEqualThoseOfTheWholeText)
{
    // Each file is decoded line by line; the lines must be those of decoding
    // the whole body at once and splitting it, in every encoding.
    const struct {
        const char* Name;
        QByteArray Bytes;
        TTextEncoding Encoding;
        const char* WholeCodec; // decodes the body after the mark
        int MarkSize;
    } kCases[] = {
        {"utf8, every break", "a\r\nb\rc\nd\n\r\n\xE6\x97\xA5", TTextEncoding::System, "UTF-8", 0},
        {"utf8, CR only", "1/1\r1/1\r5/5\r", TTextEncoding::System, "UTF-8", 0},
        {"utf8 mark, bad bytes before breaks", "\xEF\xBB\xBF" "a\xE6\x97\r\nb\xC3\n\xFF\r", TTextEncoding::Utf8Bom,
         "UTF-8", 3},
        {"utf8 mark, U+FEFF after it", "\xEF\xBB\xBF\xEF\xBB\xBFx\n", TTextEncoding::Utf8Bom, "UTF-8", 3},
        {"cp932, lead bytes before breaks and #", "\x93\xFA\x96\x7B\r\n\x81\r\n\x81#c\n\xE0\n\xA0 \r",
         TTextEncoding::Cp932, "windows-31j", 0},
        {"utf16le", QByteArray("\xFF\xFE" "a\0\r\0\n\0a\0\r\0b\0", 14), TTextEncoding::Utf16LE, "UTF-16LE", 2},
        {"utf16be", QByteArray("\xFE\xFF\0a\0\n\0a\0\n", 10), TTextEncoding::Utf16BE, "UTF-16BE", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        QStringDecoder whole(c.WholeCodec, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QStringList expected = SplitTextLines(whole(QByteArrayView(c.Bytes).sliced(c.MarkSize)));
        const TTextFileContent content = DecodeTextFile(c.Bytes);
        EXPECT_EQ(content.Encoding, c.Encoding);
        EXPECT_EQ(content.Lines, expected);
    }
}

TEST(TextFile, AFileReadInBlocksGivesTheLinesOfTheWholeText)
{
    // Files larger than the blocks the reader reads them in, with a character,
    // a CR LF and a line cut by a block's end, and a byte that decides the
    // encoding only far behind the first block.
    const qsizetype block = 256 * 1024;
    const QByteArray kana("\xE3\x81\x82"); // あ
    const struct {
        const char* Name;
        QByteArray Bytes;
        TTextEncoding Encoding;
        const char* WholeCodec;
        int MarkSize;
    } kCases[] = {
        {"utf8, CR LF across blocks", QByteArray(block - 1, 'x') + "\r\n" + kana + "\n1/1\n1/1", TTextEncoding::System,
         "UTF-8", 0},
        {"utf8, character across blocks", QByteArray(block - 1, 'x') + kana + "\r\n", TTextEncoding::System, "UTF-8", 0},
        {"cp932 only behind the first block", QByteArray(block + 5000, 'a') + "\n\x93\xFA\r\n\x81", TTextEncoding::Cp932,
         "windows-31j", 0},
        {"a line longer than three blocks", "1/1\n" + QByteArray(3 * block + 7, 'y') + "\n" + QByteArray(3 * block + 7, 'y'),
         TTextEncoding::System, "UTF-8", 0},
        {"utf8 mark", "\xEF\xBB\xBF" + QByteArray(block, 'z') + "\n" + kana, TTextEncoding::Utf8Bom, "UTF-8", 3},
        {"utf16le", "\xFF\xFE" + QByteArray("a\0\n\0", 4).repeated(block / 2), TTextEncoding::Utf16LE, "UTF-16LE", 2},
        {"exactly one block", QByteArray(block - 1, 'q') + "\n", TTextEncoding::System, "UTF-8", 0},
    };
    QTemporaryDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QString path = WriteBytes(dir, QStringLiteral("big.txt"), c.Bytes);
        QStringDecoder whole(c.WholeCodec, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QStringList expected = SplitTextLines(whole(QByteArrayView(c.Bytes).sliced(c.MarkSize)));
        if (c.Encoding == TTextEncoding::Cp932)
            expected.append(QStringLiteral("\x1A")); // the cut-off lead byte, as inside the file
        QStringList lines;
        class TCollect : public TTextLineSink {
        public:
            explicit TCollect(QStringList& lines) : m_lines(lines) {}
            void Line(const QString& line) override { m_lines.append(line); }
            void RepeatedLine() override { m_lines.append(m_lines.constLast()); }

        private:
            QStringList& m_lines;
        } collect(lines);
        EXPECT_EQ(ReadTextFileLines(path, collect), c.Encoding);
        EXPECT_EQ(lines.size(), expected.size());
        EXPECT_TRUE(lines == expected);
        EXPECT_TRUE(ReadTextFile(path).Lines == expected);
    }
}

TEST(TextFile, ARepeatedLineIsReportedWithoutBeingDecodedAgain)
{
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Calls;
    } kCases[] = {
        {"equal lines", "1/1\r\n1/1\n1/1\r2/2\r\n1/1", {"1/1", "=", "=", "2/2", "1/1"}},
        {"equal empty lines", "\n\n\nx", {"", "=", "=", "x"}},
        {"cp932", "\x93\xFA\n\x93\xFA\n\x81", {"日", "=", "\x1A"}},
        {"utf16", QByteArray("\xFF\xFE" "a\0\n\0a\0\n\0", 10), {"a", "="}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        TRecordingSink sink;
        DecodeTextLines(c.Bytes, sink);
        EXPECT_EQ(sink.Calls, c.Calls);
    }
}

TEST(TextFile, ACp932LeadByteCutOffByTheEndOfTheFileIsNotDropped)
{
    // We used to lose the last byte without a trace; inside the file such a
    // byte reads as U+001A, and so it does at the end now, so that rewriting
    // the file keeps a byte in its place.
    EXPECT_EQ(DecodeTextFile("\x93\xFA\r\n\x93\xFA\x81").Lines, (QStringList{"日", "日\x1A"}));
    EXPECT_EQ(DecodeTextFile("\x93\xFA\x81\r\n").Lines, (QStringList{"日\x1A"}));
}

TEST(TextFile, ByteOrderMarkSelectsTheEncoding)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("今日,Today\r\n誕生日,1990/4/1\r\n");
    const QStringList lines{QStringLiteral("今日,Today"), QStringLiteral("誕生日,1990/4/1")};
    const struct {
        const char* Name;
        TTextEncoding Encoding;
    } kCases[] = {{"utf8bom", TTextEncoding::Utf8Bom},
                  {"utf16le", TTextEncoding::Utf16LE},
                  {"utf16be", TTextEncoding::Utf16BE},
                  {"system", TTextEncoding::System}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QString path = WriteBytes(dir, QString::fromUtf8(c.Name), EncodeTextLines(lines, c.Encoding));
        const TTextFileContent content = ReadTextFile(path);
        EXPECT_EQ(content.Encoding, c.Encoding);
        EXPECT_EQ(content.Lines, lines);
    }
    // The written form: CR LF after every line, a byte-order mark where the encoding has one.
    EXPECT_EQ(EncodeTextLines(lines, TTextEncoding::Utf8Bom), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    EXPECT_TRUE(EncodeTextLines(lines, TTextEncoding::Utf16LE).startsWith("\xFF\xFE"));
    EXPECT_TRUE(EncodeTextLines(lines, TTextEncoding::Utf16BE).startsWith("\xFE\xFF"));
}

TEST(TextFile, MissingFileErrorCarriesPathAndReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Holiday.TXT"));
    try {
        ReadTextFile(path);
        FAIL() << "no error";
    } catch (const TFileError& e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("開けません"))) << e.what();
        EXPECT_GT(e.Message().size(), path.size() + 12) << "no reason given: " << e.what();
    }
}

TEST(TextFile, AtomicWriteReplacesTheFileOrLeavesItWhole)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, QStringLiteral("Day.TXT"), "old\r\n");
    WriteFileAtomically(path, "new\r\n");
    EXPECT_EQ(ReadTextFile(path).Lines, QStringList{QStringLiteral("new")});
    // A folder that does not exist: an error, and nothing is created.
    EXPECT_THROW(WriteFileAtomically(dir.filePath(QStringLiteral("missing/Day.TXT")), "x"), TFileError);
}

TEST(QuotedMessage, LeadBlankQuotedBlankTail)
{
    EXPECT_EQ(QuotedMessage(QStringLiteral("開始日"), QStringLiteral("2020/2/30"), QStringLiteral("が無効です。")),
              QStringLiteral("開始日 \"2020/2/30\" が無効です。"));
    EXPECT_EQ(QuotedMessage(QString(), QStringLiteral("x"), QStringLiteral("に誤りがあります。")),
              QStringLiteral("\"x\" に誤りがあります。"));
}

// Day.TXT as a Japanese Windows editor saves it in its "ANSI" code page,
// CP932, without a byte-order mark: NEC special characters (①, ㈱), IBM
// extension kanji (纊, 鍈, 髙), the wave dash that CP932 maps to U+FF5E, and
// trail bytes 0x5C (ソ, 表).
TEST(TextFile, Cp932WithoutAMarkIsDecodedAndWrittenBackByteForByte)
{
    const QString path = QStringLiteral(TEST_DATA_DIR "/encodings/Day-cp932.TXT");
    const TTextFileContent content = ReadTextFile(path);
    EXPECT_EQ(content.Encoding, TTextEncoding::Cp932);
    EXPECT_EQ(content.Lines, (QStringList{
                                 QStringLiteral("# 名前付きの日付 (Windows のメモ帳で ANSI として保存)"),
                                 QStringLiteral("今日,Today"),
                                 QStringLiteral("誕生日,1990/4/1"),
                                 QStringLiteral("①創立記念日,2001/4/1"),
                                 QStringLiteral("㈱髙橋ソフト表彰日,2010/10/10"),
                                 QStringLiteral("夏休み\uFF5E初日,*/8/1"),
                                 QStringLiteral("纊鍈の日,@/2/2"),
                             }));
    EXPECT_EQ(EncodeTextLines(content.Lines, content.Encoding), ReadBytes(path));
}

TEST(TextFile, Cp932ReadsTheNecSelectedRowsAsTheSameCharacters)
{
    // 纊 鍈 髙 in the NEC-selected rows (ED 40, ED 42, EE E0) as some older
    // editors save them; written back they take the IBM rows, as Windows does.
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, QStringLiteral("Day.TXT"), "\xED\x40\xED\x42\xEE\xE0,1/1\r\n");
    const TTextFileContent content = ReadTextFile(path);
    EXPECT_EQ(content.Encoding, TTextEncoding::Cp932);
    EXPECT_EQ(content.Lines, QStringList{QStringLiteral("纊鍈髙,1/1")});
    EXPECT_EQ(EncodeTextLines(content.Lines, TTextEncoding::Cp932), QByteArray("\xFA\x5C\xFA\x5E\xFB\xFC,1/1\r\n"));
}

TEST(TextFile, ValidUtf8WithoutAMarkStaysUtf8)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, QStringLiteral("Day.TXT"), QStringLiteral("今日,Today\n①,1/1\n").toUtf8());
    const TTextFileContent content = ReadTextFile(path);
    EXPECT_EQ(content.Encoding, TTextEncoding::System);
    EXPECT_EQ(content.Lines, (QStringList{QStringLiteral("今日,Today"), QStringLiteral("①,1/1")}));
}

TEST(TextFile, ACharacterCp932CannotHoldIsKeptInUtf8)
{
    // U+2212 (minus sign) and an emoji have no CP932 code: writing them as "?"
    // would lose them, so the file changes to UTF-8 with a byte-order mark.
    const QStringList lines{QStringLiteral("今日,Today"), QStringLiteral("−5℃の日 😀,1/5")};
    const QByteArray bytes = EncodeTextLines(lines, TTextEncoding::Cp932);
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + QStringLiteral("今日,Today\r\n−5℃の日 😀,1/5\r\n").toUtf8());
    const TTextFileContent back = DecodeTextFile(bytes);
    EXPECT_EQ(back.Encoding, TTextEncoding::Utf8Bom);
    EXPECT_EQ(back.Lines, lines);
}

TEST(TextFile, Cp932TextThatWouldReadBackAsOtherUtf8IsKeptInUtf8)
{
    // Found by fuzzing: bytes CP932 cannot decode read as U+001A, which CP932
    // writes as 0x7F; the written bytes were then valid UTF-8 and read back as
    // U+007F. Such text is now written in UTF-8 with a mark.
    const TTextFileContent content = DecodeTextFile(QByteArray("\xFF\xFF" "1/1\r\n", 7));
    ASSERT_EQ(content.Encoding, TTextEncoding::Cp932);
    const QByteArray bytes = EncodeTextLines(content.Lines, content.Encoding);
    const TTextFileContent back = DecodeTextFile(bytes);
    EXPECT_EQ(back.Lines, content.Lines);
    EXPECT_EQ(back.Encoding, TTextEncoding::Utf8Bom);
}

TEST(TextFile, AZeroWidthNoBreakSpaceAfterTheMarkSurvivesEveryCycle)
{
    // We used to drop a U+FEFF that follows the byte-order mark at each read,
    // and to write one that begins a file without a mark, so that the next
    // read took it for one (System and CP932 then give way to UTF-8 with a mark).
    const QStringList lines{QStringLiteral("\uFEFF今日,Today"), QStringLiteral("x")};
    const struct {
        TTextEncoding Written;
        TTextEncoding ReadBack;
    } kCases[] = {{TTextEncoding::Utf8Bom, TTextEncoding::Utf8Bom},
                  {TTextEncoding::Utf16LE, TTextEncoding::Utf16LE},
                  {TTextEncoding::Utf16BE, TTextEncoding::Utf16BE},
                  {TTextEncoding::System, TTextEncoding::Utf8Bom},
                  {TTextEncoding::Cp932, TTextEncoding::Utf8Bom}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.Written));
        QByteArray bytes = EncodeTextLines(lines, c.Written);
        for (int cycle = 0; cycle < 3; ++cycle) {
            const TTextFileContent content = DecodeTextFile(bytes);
            EXPECT_EQ(content.Encoding, c.ReadBack);
            EXPECT_EQ(content.Lines, lines);
            bytes = EncodeTextLines(content.Lines, content.Encoding);
        }
    }
}

TEST(TextFile, SpecialFilesAreRefusedWithoutBlocking)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("Holiday.TXT"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroLink = dir.filePath(QStringLiteral("Syunbun.TXT"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));
    const QString folder = dir.filePath(QStringLiteral("Day.TXT"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString Path;
        const char* Reason;
    } kCases[] = {
        {fifo, "通常のファイルではありません。"},
        {zeroLink, "通常のファイルではありません。"},
        {QStringLiteral("/dev/urandom"), "通常のファイルではありません。"},
        {folder, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Path.toStdString());
        QElapsedTimer timer;
        timer.start();
        try {
            ReadTextFile(c.Path);
            ADD_FAILURE() << "read";
        } catch (const TFileError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("ファイル \"%1\" を開けません。").arg(c.Path))) << e.what();
            if (c.Reason) {
                EXPECT_TRUE(e.Message().endsWith(QString::fromUtf8(c.Reason))) << e.what();
            }
        }
        EXPECT_LT(timer.elapsed(), 2000);
    }
}

TEST(TextFile, AFileLargerThan256MegabytesIsRefusedUnread)
{
    // A sparse 8 GB file: nothing is read, the message names the path and the limit.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Holiday.TXT"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64{8} * 1024 * 1024 * 1024));
    }
    try {
        ReadTextFile(path);
        FAIL() << "read";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ファイル \"%1\" を開けません。ファイルが大きすぎます (上限 256 MB)。").arg(path));
    }
    // One byte over the limit is too large, the limit itself is read.
    {
        QFile f(path);
        ASSERT_TRUE(f.resize(MaxTextFileSize + 1));
    }
    EXPECT_THROW(ReadTextFile(path), TFileError);
}

TEST(TextFile, AtomicWriteKeepsPermissionsFollowsLinksAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, QStringLiteral("Day.TXT"), "old\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = dir.filePath(QStringLiteral("link.TXT"));
    ASSERT_TRUE(QFile::link(path, link));
    WriteFileAtomically(link, "new\r\n");
    EXPECT_EQ(ReadBytes(path), QByteArray("new\r\n"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(Entries(dir.path()), (QStringList{"Day.TXT", "link.TXT"}));
}

TEST(TextFile, AtomicWriteUnderAnOpenUmaskMakesFilesOfTheUserAlone)
{
    // Under umask 000 a new file used to be 0666.
    QTemporaryDir dir;
    const mode_t previous = ::umask(0);
    const QString fresh = dir.filePath(QStringLiteral("Quorvane.INI"));
    WriteFileAtomically(fresh, "[Form]\r\n");
    const QString shared = WriteBytes(dir, QStringLiteral("Shared.TXT"), "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0664), 0);
    WriteFileAtomically(shared, "new\r\n");
    ::umask(previous);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u); // an existing file keeps its mode
}

TEST(TextFile, AtomicWriteRefusesALinkThatAnotherUserCouldHavePlanted)
{
    // A folder that everyone may write (as an umask of 000 used to make the
    // data folder): a link there may be another user's trap, pointing at a
    // file of the victim's. We used to write through it.
    QTemporaryDir dir;
    const QString victim = WriteBytes(dir, QStringLiteral("victim.txt"), "secret\n");
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    const struct {
        const char* Name;
        mode_t FolderMode;
        bool Followed;
    } kCases[] = {
        {"others may write", 0777, false},
        {"the group may write", 0770, false},
        {"sticky, as /tmp", 01777, true},
        {"the user's alone", 0700, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QString link = open + QStringLiteral("/Quorvane.INI");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(victim, link));
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), c.FolderMode), 0);
        try {
            WriteFileAtomically(link, "[Form]\r\n");
            EXPECT_TRUE(c.Followed);
            EXPECT_EQ(ReadBytes(victim), QByteArray("[Form]\r\n"));
        } catch (const TFileError& e) {
            EXPECT_FALSE(c.Followed);
            EXPECT_EQ(e.Message(), QStringLiteral("ファイル \"%1\" に書き込めません。"
                                                  "ほかのユーザーも書き込めるフォルダーにあるリンクです。").arg(link));
            EXPECT_EQ(ReadBytes(victim), QByteArray("secret\n"));
        }
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0700), 0);
        WriteBytes(dir, QStringLiteral("victim.txt"), "secret\n");
    }
}

// Full disks: the write fails, the message names the file and the system's
// reason, the old file is whole and nothing else is left in the folder.
TEST(TextFileFaults, AFullDiskLeavesTheOldFileWhole)
{
    TSmallTmpfs disk(64 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Why();
    const QString path = disk.FilePath(QStringLiteral("Quorvane.INI"));
    const QByteArray old = "[Form]\r\nTop=1\r\n[Mine]\r\nKeep=this\r\n";
    WriteFileAtomically(path, old);
    const struct {
        const char* Name;
        qsizetype Size; // bytes to write
        bool Fill;      // whether the disk is full before the write
    } kCases[] = {
        {"one byte on a full disk", 1, true},
        {"a small file on a full disk", 300, true},
        {"more than the disk holds", 128 * 1024, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        if (c.Fill) {
            ASSERT_GT(disk.Fill(), 0);
        }
        try {
            WriteFileAtomically(path, QByteArray(c.Size, 'x'));
            ADD_FAILURE() << "written";
        } catch (const TFileError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("ファイル \"%1\" に書き込めません。%2").arg(path, QStringLiteral("ディスクの空き容量が足りません")));
        }
        EXPECT_EQ(ReadBytes(path), old);
        disk.Drain();
        EXPECT_EQ(Entries(disk.Path()), QStringList{"Quorvane.INI"});
    }
    // With room again the same write goes through.
    WriteFileAtomically(path, "new\r\n");
    EXPECT_EQ(ReadBytes(path), QByteArray("new\r\n"));
}

TEST(TextFileFaults, AReadOnlyFolderKeepsTheFileAndSaysWhy)
{
    TSmallTmpfs disk(64 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Why();
    const QString path = disk.FilePath(QStringLiteral("Day.TXT"));
    WriteFileAtomically(path, "old\r\n");
    // Read-only for root too: the file system itself.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.Path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    try {
        WriteFileAtomically(path, "new\r\n");
        FAIL() << "written";
    } catch (const TFileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ファイル \"%1\" を作成できません。%2").arg(path, QStringLiteral("読み取り専用のファイルシステムです")));
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
}

// kill -9 at random moments of a stream of saves: the file is always the old
// or the new content, never a mix or a part, and no temporary file stays.
TEST(TextFileFaults, KilledWhileSavingTheFileIsOldOrNewNeverPartial)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Day.TXT"));
    const QByteArray a(200 * 1024, 'a');
    const QByteArray b(300 * 1024, 'b');
    WriteFileAtomically(path, a);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                WriteFileAtomically(path, i % 2 ? a : b);
        }
        ::usleep(static_cast<useconds_t>(500 + (round * 7919) % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const QByteArray now = ReadBytes(path);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
    // A leftover from a kill between naming and renaming is swept by the next save.
    WriteFileAtomically(path, a);
    EXPECT_EQ(Entries(dir.path()), QStringList{"Day.TXT"});
}

// Reading refuses the same links as writing: a link in a folder that others
// may write (a data folder left at mode 0777) may be another user's, planted
// to make the program read rules of that user's choosing. We used to read
// through it.
TEST(TextFile, ReadingRefusesALinkThatAnotherUserCouldHavePlanted)
{
    QTemporaryDir dir;
    const QString theirs = WriteBytes(dir, QStringLiteral("theirs.txt"), "2027/6/7\n");
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    const QString link = open + QStringLiteral("/Holiday.TXT");
    ASSERT_TRUE(QFile::link(theirs, link));
    for (const mode_t mode : {mode_t{0777}, mode_t{0770}}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), mode), 0);
        try {
            ReadTextFile(link);
            ADD_FAILURE() << "read through a planted link";
        } catch (const TFileError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("ファイル \"%1\" を開けません。"
                                                  "ほかのユーザーも書き込めるフォルダーにあるリンクです。").arg(link));
        }
    }
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0700), 0);
    EXPECT_EQ(ReadTextFile(link).Lines, QStringList{QStringLiteral("2027/6/7")});
}
