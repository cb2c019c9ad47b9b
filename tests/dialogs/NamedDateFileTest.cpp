#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "NamedDateFile.h"
#include "QtPrinters.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <vector>

namespace {

const QStringList kEntries = {"誕生日,1990/4/1", "A#b,*/7/7"};

} // namespace

TEST(NamedDateFile, TheAnchorKeepsTheHeaderAboveItAndEveryEntryIsWrittenOnce)
{
    const struct {
        const char* Case;
        QStringList File;
        QStringList Written;
    } kCases[] = {
        {"header comments and blank lines stay, the anchor's comment goes",
         {"# 名前を付けた日付", "", "  # 字下げした注釈", "今日,Today # 消さないで", "古い日,2000/1/1", "# 後の注釈"},
         {"# 名前を付けた日付", "", "  # 字下げした注釈", "今日,Today", "# 後の注釈", "誕生日,1990/4/1", "A#b,*/7/7"}},
        {"the last anchor counts",
         {"今日,Today", "# 間の注釈", "今日,Today2", "古い日,2000/1/1"},
         {"# 間の注釈", "今日,Today", "誕生日,1990/4/1", "A#b,*/7/7"}},
        // Entries above the anchor are in the grid already: kept, they would
        // stand twice and the copy that sorts first would hide the grid's.
        {"entries above the anchor are written from the grid only",
         {"# 見出し", "誕生日,1980/1/1 # 古い", "", "今日,Today"},
         {"# 見出し", "", "今日,Today", "誕生日,1990/4/1", "A#b,*/7/7"}},
        {"without an anchor the comments above the first entry stay",
         {"# 手書きの一覧", "", "誕生日,1980/1/1", "# 途中の注釈", "年度末,@/3/31"},
         {"# 手書きの一覧", "", "今日,Today", "誕生日,1990/4/1", "# 途中の注釈", "A#b,*/7/7"}},
        {"a file of comments only keeps them all",
         {"# 注釈だけ", ""},
         {"# 注釈だけ", "", "今日,Today", "誕生日,1990/4/1", "A#b,*/7/7"}},
        {"an empty file", {}, {"今日,Today", "誕生日,1990/4/1", "A#b,*/7/7"}},
        {"an anchor must begin the line exactly",
         {" 今日,Today", "今日,today", "x,1/1/1"},
         {"今日,Today", "誕生日,1990/4/1", "A#b,*/7/7"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(NamedDateFile::ComposeDayFile(c.File, kEntries), c.Written);
    }
}

TEST(NamedDateFile, CommentsStayWithTheirEntriesInTheFilesOrderAndNewEntriesComeLast)
{
    // We used to write the entries re-sorted below the anchor and lose every
    // comment and blank line among them.
    const QStringList file = {"# 見出し", "今日,Today", "", "# 例: 誕生日", "誕生日,1990/4/1 # 見本",
                              "次の誕生日,@/4/1", "", "# 年度", "年度末,@/3/31", "次の年度初め,@/4/1", "# 終わり"};
    const struct {
        const char* Case;
        QStringList Entries; // as the grid gives them
        QStringList Written;
    } kCases[] = {
        {"nothing changed, the grid sorted otherwise",
         {"年度末,@/3/31", "次の年度初め,@/4/1", "次の誕生日,@/4/1", "誕生日,1990/4/1"},
         file},
        {"a date edited keeps its place and the comment behind it",
         {"誕生日,1985/6/7", "次の誕生日,@/6/7", "年度末,@/3/31", "次の年度初め,@/4/1"},
         {"# 見出し", "今日,Today", "", "# 例: 誕生日", "誕生日,1985/6/7 # 見本", "次の誕生日,@/6/7", "", "# 年度",
          "年度末,@/3/31", "次の年度初め,@/4/1", "# 終わり"}},
        {"a name edited keeps its place",
         {"生まれた日,1990/4/1", "次の誕生日,@/4/1", "年度末,@/3/31", "次の年度初め,@/4/1"},
         {"# 見出し", "今日,Today", "", "# 例: 誕生日", "生まれた日,1990/4/1 # 見本", "次の誕生日,@/4/1", "", "# 年度",
          "年度末,@/3/31", "次の年度初め,@/4/1", "# 終わり"}},
        {"deleted entries go, their comments stay, new entries come last",
         {"入社日,2020/4/1", "次の誕生日,@/4/1", "次の年度初め,@/4/1", "退職日,2040/3/31"},
         {"# 見出し", "今日,Today", "", "# 例: 誕生日", "次の誕生日,@/4/1", "", "# 年度", "次の年度初め,@/4/1",
          "# 終わり", "入社日,2020/4/1", "退職日,2040/3/31"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(NamedDateFile::ComposeDayFile(file, c.Entries), c.Written);
    }
}

TEST(NamedDateFile, TheShippedFilesFirstSaveKeepsEveryLine)
{
    // Its guidance stood below "今日,Today" among the entries, and the first save removed it.
    const QStringList shipped = ReadTextFile(QStringLiteral(RESOURCES_DIR "/Day.TXT")).Lines;
    const qsizetype anchor = shipped.indexOf(QStringLiteral("今日,Today"));
    ASSERT_GT(anchor, 0);
    QStringList entries;
    for (const QString& line : shipped.mid(anchor + 1)) {
        EXPECT_FALSE(line.contains(u'#')) << "guidance below the anchor: " << line.toStdString();
        if (!line.isEmpty())
            entries.append(line);
    }
    ASSERT_FALSE(entries.isEmpty());
    std::sort(entries.begin(), entries.end()); // whatever order the grid gives them
    EXPECT_EQ(NamedDateFile::ComposeDayFile(shipped, entries), shipped);
    entries.append(QStringLiteral("入社日,2020/4/1"));
    EXPECT_EQ(NamedDateFile::ComposeDayFile(shipped, entries), shipped + QStringList{QStringLiteral("入社日,2020/4/1")});
}

TEST(NamedDateFile, SaveKeepsTheEncodingAndEndsEveryLineWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Day.TXT"));
    const struct {
        const char* Case;
        QByteArray Before;
        QByteArray After;
    } kCases[] = {
        {"UTF-8 with its byte-order mark, LF and a last line without a break",
         "\xEF\xBB\xBF# \xE6\xB3\xA8\n\xE4\xBB\x8A\xE6\x97\xA5,Today\nx,1/1/1",
         "\xEF\xBB\xBF# \xE6\xB3\xA8\r\n\xE4\xBB\x8A\xE6\x97\xA5,Today\r\n"
         "\xE8\xAA\x95\xE7\x94\x9F\xE6\x97\xA5,1990/4/1\r\nA#b,*/7/7\r\n"},
        {"UTF-16LE with its byte-order mark",
         QByteArray("\xFF\xFE#\0\r\0\n\0\xCA\x4E\xE5\x65,\0T\0o\0d\0a\0y\0", 24),
         QByteArray("\xFF\xFE#\0\r\0\n\0\xCA\x4E\xE5\x65,\0T\0o\0d\0a\0y\0\r\0\n\0"
                    "\x95\x8A\x1F\x75\xE5\x65,\0" "1\0" "9\0" "9\0" "0\0/\0" "4\0/\0" "1\0\r\0\n\0"
                    "A\0#\0b\0,\0*\0/\0" "7\0/\0" "7\0\r\0\n\0",
                    78)},
        {"CP932 from Japanese Windows, written back as CP932",
         "# \x92\x8D\r\n\x8D\xA1\x93\xFA,Today\r\n",
         "# \x92\x8D\r\n\x8D\xA1\x93\xFA,Today\r\n\x92"
         "a\x90\xB6\x93\xFA,1990/4/1\r\nA#b,*/7/7\r\n"},
        {"no byte-order mark and valid UTF-8: UTF-8",
         "\xE4\xBB\x8A\xE6\x97\xA5,Today\r\n",
         "\xE4\xBB\x8A\xE6\x97\xA5,Today\r\n\xE8\xAA\x95\xE7\x94\x9F\xE6\x97\xA5,1990/4/1\r\nA#b,*/7/7\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Case);
        WriteBytes(path, c.Before);
        const QStringList written = NamedDateFile::Save(path, kEntries).value();
        EXPECT_EQ(ReadBytes(path), c.After);
        EXPECT_EQ(written, ReadTextFile(path).Lines);
    }
}

TEST(NamedDateFile, AMissingFileIsCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Day.TXT"));
    NamedDateFile::Save(path, {QStringLiteral("x,*/1/1")});
    EXPECT_EQ(ReadBytes(path), QByteArray("\xE4\xBB\x8A\xE6\x97\xA5,Today\r\nx,*/1/1\r\n"));
}

TEST(NamedDateFile, AFailedWriteLeavesTheFileAsItWasAndNamesPathAndReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Day.TXT"));
    const QByteArray before = "# \xE6\xB3\xA8\r\n\xE4\xBB\x8A\xE6\x97\xA5,Today\r\nx,1/1/1\r\n";
    WriteBytes(path, before);
    try {
        const TFileSizeLimit limit(16);
        NamedDateFile::Save(path, kEntries);
        FAIL() << "the write succeeded";
    } catch (const TFileError& e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.what();
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Day.TXT"}); // no leftovers
}

TEST(NamedDateFile, AReadOnlyFileIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Day.TXT"));
    const QByteArray before = "\xE4\xBB\x8A\xE6\x97\xA5,Today\r\n";
    WriteBytes(path, before);
    if (geteuid() == 0)
        GTEST_SKIP() << "no file permission stops root; the size limit above stops every user";
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_THROW(NamedDateFile::Save(path, kEntries), TFileError);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(NamedDateFile, LinesTheUserDidNotEditKeepTheirBytes)
{
    // A CP932 file with a byte CP932 does not define (0xFD) in a comment and
    // in an entry: we used to write such lines back with the byte replaced
    // (and the whole file in UTF-8), so that a save changed lines no one edited.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Day.TXT"));
    const QByteArray comment = "# \x92\x8D \xFD";      // # 注 and the odd byte
    const QByteArray entry = "\x8E\xE8\xFD,1990/4/1"; // 手 and the odd byte
    WriteBytes(path, comment + "\r\n\x8D\xA1\x93\xFA,Today\n" + entry + "\r\n");
    const QStringList read = ReadTextFile(path).Lines;
    ASSERT_EQ(read.size(), 3);
    // The user added an entry below the one they left alone.
    int asked = 0;
    const auto written = NamedDateFile::Save(path, {read[2], QStringLiteral("誕生日,1990/4/1")}, [&](const auto&) {
        ++asked;
        return true;
    });
    ASSERT_TRUE(written);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ReadBytes(path), comment + "\r\n\x8D\xA1\x93\xFA,Today\r\n" + entry +
                                   "\r\n\x92\x61\x90\xB6\x93\xFA,1990/4/1\r\n");
    EXPECT_EQ(*written, ReadTextFile(path).Lines);
}

TEST(NamedDateFile, WhereTheOldLinesCannotKeepTheirBytesTheUserIsAskedFirst)
{
    // An added entry that CP932 cannot hold makes the whole file UTF-8: the
    // odd byte of the comment cannot stay.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Day.TXT"));
    const QByteArray before = "# \xFD\r\n\x8D\xA1\x93\xFA,Today\r\n";
    const QStringList entries{QStringLiteral("\U0001F382,1990/4/1")}; // a birthday cake
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        WriteBytes(path, before);
        int asked = 0;
        const auto written = NamedDateFile::Save(path, entries, [&](const NamedDateFile::TDayFileRewrite& rewrite) {
            EXPECT_EQ(rewrite.OldEncoding, TTextEncoding::Cp932);
            EXPECT_EQ(rewrite.NewEncoding, TTextEncoding::Utf8Bom);
            EXPECT_FALSE(rewrite.KeepsOldLines);
            ++asked;
            return answer;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(written.has_value(), answer);
        if (answer)
            EXPECT_EQ(ReadTextFile(path).Encoding, TTextEncoding::Utf8Bom);
        else
            EXPECT_EQ(ReadBytes(path), before);
    }
    // A file in UTF-8 holds every character: its old lines stay, unasked.
    WriteBytes(path, "# plain\r\n");
    bool asked = false;
    ASSERT_TRUE(NamedDateFile::Save(path, entries, [&](const auto&) {
        asked = true;
        return false;
    }));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(ReadBytes(path).startsWith("# plain\r\n\xE4\xBB\x8A\xE6\x97\xA5,Today\r\n"));
}

TEST(NamedDateFile, AFileThatWouldLeaveCp932IsNeverRewrittenUnasked)
{
    // Every old line goes (the one entry was renamed to a cake): no old line
    // loses its bytes, yet the file becomes UTF-8. We used to write it so
    // without a word, and tools that read only Shift_JIS could not read it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Day.TXT"));
    const QByteArray before = "\x8E\xE8,1990/4/1\r\n"; // 手,1990/4/1 in CP932
    const QStringList entries{QStringLiteral("\U0001F382,1990/4/1")};
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        WriteBytes(path, before);
        QList<NamedDateFile::TDayFileRewrite> asked;
        const auto written = NamedDateFile::Save(path, entries, [&](const NamedDateFile::TDayFileRewrite& rewrite) {
            asked.append(rewrite);
            return answer;
        });
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].OldEncoding, TTextEncoding::Cp932);
        EXPECT_EQ(asked[0].NewEncoding, TTextEncoding::Utf8Bom);
        EXPECT_TRUE(asked[0].KeepsOldLines);
        EXPECT_EQ(written.has_value(), answer);
        EXPECT_EQ(ReadBytes(path), answer ? QStringLiteral("\uFEFF今日,Today\r\n\U0001F382,1990/4/1\r\n").toUtf8() : before);
    }
}

// Two windows editing the named dates: the second to save finds the file
// changed since its editing began and is asked before it replaces the
// other's entries; いいえ leaves the file as the other saved it.
TEST(NamedDateFile, AFileSavedElsewhereDuringTheEditingIsNotOverwrittenUnasked)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Day.TXT"));
    WriteBytes(path, "今日,Today\r\n誕生日,1990/4/1\r\n");
    const TFileVersion editedFrom = ReadFileVersion(path);
    ASSERT_TRUE(NamedDateFile::Save(path, {"記念日,2000/1/1"})); // the other window
    const QByteArray theirs = ReadBytes(path);

    std::vector<NamedDateFile::TDayFileRewrite> asked;
    const auto answer = [&](bool yes) {
        return [&asked, yes](const NamedDateFile::TDayFileRewrite& r) {
            asked.push_back(r);
            return yes;
        };
    };
    EXPECT_FALSE(NamedDateFile::Save(path, kEntries, answer(false), editedFrom));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].ChangedElsewhere);
    EXPECT_TRUE(NamedDateFile::RewriteQuestion(path, asked[0]).contains(path));
    EXPECT_EQ(ReadBytes(path), theirs);

    EXPECT_TRUE(NamedDateFile::Save(path, kEntries, answer(true), editedFrom));
    EXPECT_EQ(ReadTextFile(path).Lines, QStringList({"今日,Today", "誕生日,1990/4/1", "A#b,*/7/7"}));
    // Unchanged since the editing began: written without a question.
    asked.clear();
    EXPECT_TRUE(NamedDateFile::Save(path, kEntries, answer(false), ReadFileVersion(path)));
    EXPECT_TRUE(asked.empty());
}
