#include "CommaText.h"
#include "FileBytes.h"
#include "IniFile.h"
#include "RecordedMessageBoxes.h"
#include "TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// Each row is checked in both directions, so the text must be exactly what the writer produces and
// must also read back to the same items. A list with one empty item is written as a pair of
// quotes, because the empty text already stands for the empty list; between other items an empty
// one needs no quotes. A quote inside an item is doubled.
TEST(CommaText, QuotesOnlyWhereNeededAndReadsBack)
{
    const struct {
        QStringList Items;
        const char* Text;
    } kCases[] = {
        {{"今日", "誕生日", "今年の元旦"}, "今日,誕生日,今年の元旦"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"say \"hi\"", "x,y"}, "\"say \"\"hi\"\"\",\"x,y\""},
        {{""}, "\"\""},
        {{}, ""},
        {{"a", "", "b"}, "a,,b"},
        {{"tab\there"}, "\"tab\there\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(CommaTextFromList(c.Items), QString::fromUtf8(c.Text));
        EXPECT_EQ(ListFromCommaText(QString::fromUtf8(c.Text)), c.Items);
    }
}

// The reader accepts more than the writer produces: runs of blanks around a comma count as one
// separator, a comma at the end adds an empty item, and an unclosed quote runs to the end of the
// text.
TEST(CommaText, BlanksOutsideQuotesSeparateItems)
{
    // U+0000 separates like every other control character (it used to stop the
    // reader for good: no progress, memory without end).
    EXPECT_EQ(ListFromCommaText(QString(QChar(0))), QStringList{});
    EXPECT_EQ(ListFromCommaText(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), (QStringList{"a", "b"}));
    // Inside quotes U+0000 is ordinary content and stays in the item.
    EXPECT_EQ(ListFromCommaText(QStringLiteral("\"a") + QChar(0) + QStringLiteral("b\"")),
              QStringList{QStringLiteral("a") + QChar(0) + QStringLiteral("b")});
    EXPECT_EQ(ListFromCommaText(QStringLiteral("a b,c")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(ListFromCommaText(QStringLiteral("  a , b ")), (QStringList{"a", "b"}));
    EXPECT_EQ(ListFromCommaText(QStringLiteral("a,")), (QStringList{"a", ""}));
    EXPECT_EQ(ListFromCommaText(QStringLiteral("\"unclosed")), (QStringList{"unclosed"}));
}

TEST(IniFile, ReadsKeysWithoutRegardToCaseAndDefaultsWhatIsMissing)
{
    TIniFile ini;
    // The blanks around "=" in "left = -5" belong to neither key nor value, and the last line is
    // split at its first "=" only, so "=x" stays in the path.
    ini.Parse({QStringLiteral("[Form]"), QStringLiteral("Top=12"), QStringLiteral("left = -5"),
               QStringLiteral("Width=abc"), QStringLiteral("[option]"), QStringLiteral("ShowHint=0"),
               QStringLiteral("CountDayFrom=7"), QStringLiteral("[File]"),
               QStringLiteral("Day=/home/u/データ/Day.TXT=x")});
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Top"), 0), 12);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("form"), QStringLiteral("Left"), 0), -5);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Width"), 334), 334); // not an integer
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Height"), 302), 302); // missing
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Option"), QStringLiteral("ShowHint"), true));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Option"), QStringLiteral("CountDayFrom"), false)); // any non-zero
    EXPECT_EQ(ini.ReadString(QStringLiteral("File"), QStringLiteral("Day"), QString()),
              QStringLiteral("/home/u/データ/Day.TXT=x"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nope"), QStringLiteral("Day"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(IniFile, ErasedSectionsAreRewrittenAndUnknownOnesKept)
{
    TIniFile ini;
    ini.Parse({QStringLiteral("[Form]"), QStringLiteral("Top=1"), QStringLiteral("Extra=keep?"),
               QStringLiteral("[Mine]"), QStringLiteral("Note=日本語"), QStringLiteral("; a comment")});
    ini.EraseSection(QStringLiteral("Form"));
    ini.WriteString(QStringLiteral("Form"), QStringLiteral("Top"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("Option"), QStringLiteral("ShowHint"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Option"), QStringLiteral("ShowHint"), QStringLiteral("0"));
    EXPECT_EQ(QString::fromUtf8(ini.ToBytes()),
              QStringLiteral("[Mine]\r\nNote=日本語\r\n; a comment\r\n[Form]\r\nTop=2\r\n[Option]\r\nShowHint=0\r\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorvane.INI"));
    ini.Save(path);
    TIniFile back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.ReadString(QStringLiteral("Mine"), QStringLiteral("Note"), QString()), QStringLiteral("日本語"));
    EXPECT_FALSE(TIniFile().Load(dir.filePath(QStringLiteral("missing.INI"))));
    EXPECT_THROW(ini.Save(dir.filePath(QStringLiteral("no/such/folder/Quorvane.INI"))), TFileError);
}

TEST(IniFile, AValueWithALineBreakIsNotWritten)
{
    // Written, the text after the break would read back as lines of their own.
    const struct {
        const char* Name;
        QString Value;
    } kCases[] = {{"LF", QStringLiteral("/a\n[Option]\nIgnoreHoliday=1")},
                  {"CR", QStringLiteral("/a\rb")},
                  {"CR LF", QStringLiteral("/a\r\nb")}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        TIniFile ini;
        ini.Parse({QStringLiteral("[File]"), QStringLiteral("Holiday=/old")});
        // The first refused write is to a key that exists, the second to one that does not. The
        // old value must remain, and no empty Day entry may be left behind.
        EXPECT_FALSE(ini.WriteString(QStringLiteral("File"), QStringLiteral("Holiday"), c.Value));
        EXPECT_FALSE(ini.WriteString(QStringLiteral("File"), QStringLiteral("Day"), c.Value));
        EXPECT_EQ(QString::fromUtf8(ini.ToBytes()), QStringLiteral("[File]\r\nHoliday=/old\r\n"));
        EXPECT_TRUE(ini.HasValue(QStringLiteral("file"), QStringLiteral("HOLIDAY")));
        EXPECT_FALSE(ini.HasValue(QStringLiteral("File"), QStringLiteral("Day")));
    }
    TIniFile ini;
    // A tab is a control character too, but it does not end a line, so the value is accepted.
    EXPECT_TRUE(ini.WriteString(QStringLiteral("File"), QStringLiteral("Day"), QStringLiteral("/a\tb")));
}

TEST(IniFile, AShiftJisFileKeepsItsUnknownSectionsAndItsEncoding)
{
    // Carried over from Windows: CP932 without a byte-order mark.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorvane.INI"));
    // "[メモ]" / "覚え=①表示" / "[Form]" / "Top=1" in CP932.
    const QByteArray cp932 = "[\x83\x81\x83\x82]\r\n\x8A\x6F\x82\xA6=\x87\x40\x95\x5C\x8E\xA6\r\n[Form]\r\nTop=1\r\n";
    WriteBytes(path, cp932);
    TIniFile ini;
    ASSERT_TRUE(ini.Load(path));
    EXPECT_EQ(ini.ReadString(QStringLiteral("メモ"), QStringLiteral("覚え"), QString()), QStringLiteral("①表示"));
    ini.Save(path);
    EXPECT_EQ(ReadBytes(path), cp932);
    ini.WriteString(QStringLiteral("Form"), QStringLiteral("Top"), QStringLiteral("2"));
    ini.Save(path);
    EXPECT_EQ(ReadBytes(path), QByteArray("[\x83\x81\x83\x82]\r\n\x8A\x6F\x82\xA6=\x87\x40\x95\x5C\x8E\xA6\r\n[Form]\r\nTop=2\r\n"));
}

TEST(IniFile, AFileThatExistsButCannotBeReadIsAnError)
{
    // A missing file is no error; one that is there but cannot be read is,
    // so that the caller leaves it alone.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.INI"));
    // A FIFO exists as a path, but opening one for reading normally blocks until a writer comes,
    // so Load has to turn it down without waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QStringList unreadable{fifo};
    if (::geteuid() != 0) { // root reads a file of mode 0200 all the same
        const QString writeOnly = dir.filePath(QStringLiteral("Quorvane.INI"));
        WriteBytes(writeOnly, "[Mine]\r\nKeep=1\r\n");
        // Only the owner's write bit is left, so the file is there but opening it for reading
        // fails.
        ASSERT_TRUE(QFile::setPermissions(writeOnly, QFile::WriteOwner));
        unreadable.append(writeOnly);
    }
    for (const QString& path : unreadable) {
        SCOPED_TRACE(path.toStdString());
        TIniFile ini;
        try {
            ini.Load(path);
            // Reached only when Load returns, with either result; a plain false would wrongly tell
            // the caller that the file is missing.
            ADD_FAILURE() << "loaded";
        } catch (const TFileError& e) {
            // Only the start of the message is compared, so text after it may differ between the
            // FIFO and the write-only file.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("ファイル \"%1\" を開けません。").arg(path))) << e.what();
        }
    }
}

// Two windows writing their settings at once (here two processes, each
// setting its own key many times): neither loses the other's key. A file
// that nothing changes is not written at all.
TEST(IniFile, UpdatesFromTwoProcessesAtOnceLoseNothing)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorvane.INI"));
    constexpr int kSteps = 80;
    std::vector<pid_t> children;
    for (int k = 0; k < 2; ++k) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                for (int i = 0; i < kSteps; ++i)
                    TIniFile::Update(path, [&](TIniFile& ini) {
                        ini.WriteString(QStringLiteral("Window%1").arg(k), QStringLiteral("Step%1").arg(i), QString::number(i));
                    });
            } catch (const TFileError&) {
                status = 3;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    TIniFile ini;
    ASSERT_TRUE(ini.Load(path));
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < kSteps; ++i)
            EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window%1").arg(k), QStringLiteral("Step%1").arg(i), -1), i);

    // Stray bytes of a CP932 file survive an update that changes nothing.
    const QByteArray stray("[Other]\r\nName=\x82\xA0\x81\r\n[Form]\r\nTop=1\r\n");
    WriteBytes(path, stray);
    TIniFile::Update(path, [](TIniFile& file) { file.WriteString(QStringLiteral("Form"), QStringLiteral("Top"), QStringLiteral("1")); });
    EXPECT_EQ(ReadBytes(path), stray);
}

// A byte that CP932 cannot read (a stray 0x80 or 0xFD, read as U+001A) stays
// as it was in every line the program does not change, also when it writes
// a key of another section; it used to come back as 0x7F at every exit.
TEST(IniFile, StrayBytesOfACp932FileAreWrittenBackAsTheyWereRead)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorvane.INI"));
    const QByteArray other("[Other]\r\nName=\x96\xbc\x91\x4f\x80\r\nMore=\xfd" "x\r\n");
    WriteBytes(path, other + "[Form]\r\nTop=1\r\n");
    TIniFile::Update(path, [](TIniFile& ini) { ini.WriteString(QStringLiteral("Form"), QStringLiteral("Top"), QStringLiteral("2")); });
    EXPECT_EQ(ReadBytes(path), other + "[Form]\r\nTop=2\r\n");
    // Load and Save keep them as well.
    TIniFile ini;
    ASSERT_TRUE(ini.Load(path));
    ini.WriteString(QStringLiteral("Form"), QStringLiteral("Top"), QStringLiteral("3"));
    ini.Save(path);
    EXPECT_EQ(ReadBytes(path), other + "[Form]\r\nTop=3\r\n");
}
