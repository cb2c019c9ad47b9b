#include "RecordedMessageBoxes.h"
#include "TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString WriteBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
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
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(SplitTextLines(QString::fromUtf8(c.Text)), c.Lines);
    }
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
