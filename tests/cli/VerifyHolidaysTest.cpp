// quorvane-count verify-holidays, run as a process with a temporary home: the
// published holiday list (fixtures of tests/data/holidaylist/) against the
// rules, its exit statuses, and --write adding the missing days.

#include "FileBytes.h"
#include "QtPrinters.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct TResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Tests also use this path as the expected value in the program's output, such as the "list" of
// the JSON form, so both sides have to come from the same cleaned spelling.
QString Fixture(const char* name)
{
    return QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/holidaylist/") + QString::fromUtf8(name));
}

// A test works on its own copy of the rule files, which it may overwrite or let --write change.
// RunOnData points the program to that copy, while Run leaves the choice of files to the
// arguments.
class VerifyHolidaysTest : public testing::Test {
protected:
    QTemporaryDir m_home;
    // This is built from m_home, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    QString m_data = m_home.filePath(QStringLiteral("rules"));

    // A folder of the standard rule files; holiday, when given, as its Holiday.TXT.
    void SetUp() override
    {
        QDir().mkpath(m_data);
        // The files are copied as bytes, so their encoding and line ends stay those of the
        // standard files.
        for (const char* name : {"Day.TXT", "Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT"})
            WriteBytes(Data(name), ReadBytes(QStringLiteral(RESOURCES_DIR "/") + QString::fromLatin1(name)));
    }

    QString Data(const char* name) const { return QDir(m_data).filePath(QString::fromUtf8(name)); }

    // The subcommand is put in front here, so an empty argument list means verify-holidays without
    // a list.
    TResult Run(const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        // With this variable set, the program could find rule files of the real user in place of
        // the temporary home.
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORVANE_COUNT), QStringList{QStringLiteral("verify-holidays")} + arguments);
        // A value is returned below, so an ASSERT could not be used here.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    TResult RunOnData(const QString& list, const QStringList& options = {})
    {
        return Run(QStringList{list, QStringLiteral("--data"), m_data} + options);
    }
};

} // namespace

TEST_F(VerifyHolidaysTest, AgreementIsOneLineAndExitZero)
{
    // The years compared are those the list covers, first and last included: 2019 to 2021 are 3
    // years, and a list of 2026 alone is 1.
    const struct {
        const char* List;
        const char* Out;
    } kCases[] = {
        {"syukujitsu-2019-2021.csv", "祝日一覧と規則は一致しています（2019年～2021年の3年分）。\n"},
        {"syukujitsu-2026-utf8.csv", "祝日一覧と規則は一致しています（2026年の1年分）。\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.List);
        const TResult r = RunOnData(Fixture(c.List));
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_EQ(r.Out, QString::fromUtf8(c.Out));
        EXPECT_EQ(r.Err, QString());
    }
}

TEST_F(VerifyHolidaysTest, EveryDifferenceOnALineOfItsOwnInDateOrder)
{
    // Rules from before the Olympic moves of 2020 and 2021, given by --holiday.
    const TResult r = RunOnData(Fixture("syukujitsu-2019-2021.csv"),
                                {QStringLiteral("--holiday"), Fixture("Holiday-2019.TXT")});
    // Status 1 means that the comparison ran and found differences; 2 is kept for errors.
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, QStringLiteral(
                         "2020/7/20 \"2003-*/7/3Mon # 海の日\" の休日は一覧にありません。\n"
                         "2020/7/23 \"海の日\" は一覧にありますが、規則では休日になりません。\n"
                         "2020/7/24 \"スポーツの日\" は一覧にありますが、規則では休日になりません。\n"
                         "2020/8/10 \"山の日\" は一覧にありますが、規則では休日になりません。\n"
                         "2020/8/11 \"2016-*/8/11 # 山の日\" の休日は一覧にありません。\n"
                         "2020/10/12 \"2000-*/10/2Mon # 体育の日\" の休日は一覧にありません。\n"
                         "2021/7/19 \"2003-*/7/3Mon # 海の日\" の休日は一覧にありません。\n"
                         "2021/7/22 \"海の日\" は一覧にありますが、規則では休日になりません。\n"
                         "2021/7/23 \"スポーツの日\" は一覧にありますが、規則では休日になりません。\n"
                         "2021/8/8 \"山の日\" は一覧にありますが、規則では休日になりません。\n"
                         "2021/8/9 \"休日\" は一覧にありますが、規則では休日になりません。\n"
                         "2021/8/11 \"2016-*/8/11 # 山の日\" の休日は一覧にありません。\n"
                         "2021/10/11 \"2000-*/10/2Mon # 体育の日\" の休日は一覧にありません。\n"
                         "祝日一覧と規則に 13 件の違いがあります（規則にない 7 件、一覧にない 6 件。"
                         "2019年～2021年の3年分）。\n"));
    // Differences are a result and not an error, so they go to standard output and nothing goes
    // here.
    EXPECT_EQ(r.Err, QString());

    // With the names: the list's "休日" and "休日（祝日扱い）" agree with
    // whatever the rules call the day (they used to be 4 differences).
    const TResult names = RunOnData(Fixture("syukujitsu-2019-2021.csv"), {QStringLiteral("--names")});
    EXPECT_EQ(names.ExitCode, 0) << names.Out.toStdString();
    EXPECT_EQ(names.Out, QStringLiteral("祝日一覧と規則は一致しています（2019年～2021年の3年分）。\n"));
}

TEST_F(VerifyHolidaysTest, TheWholePublishedListAgreesWithTheStandardFilesByName)
{
    // 1955-2027 in the Cabinet Office's form (CP932, CR LF): its dates, which
    // agree with the rules, and its names: "休日" for substitute and
    // in-between days, "休日（祝日扱い）" for 2019/5/1 and 10/22,
    // "体育の日（スポーツの日）" for 2019/10/14, 結婚の儀 and 大喪の礼 for the
    // one-off days. The standard files used to give 8 differences here.
    const TResult r = RunOnData(Fixture("syukujitsu-1955-2027.csv"), {QStringLiteral("--names")});
    EXPECT_EQ(r.ExitCode, 0) << r.Out.toStdString();
    // Both end years count: 2027 - 1955 + 1 = 73.
    EXPECT_EQ(r.Out, QStringLiteral("祝日一覧と規則は一致しています（1955年～2027年の73年分）。\n"));
    EXPECT_EQ(r.Err, QString());
    // A name of its own still differs.
    const QString renamed = m_home.filePath(QStringLiteral("renamed.csv"));
    // The list holds three days of 2019, so the year's other holidays are reported as missing from
    // it. That is why the checks below look for single lines and do not compare the whole output.
    WriteBytes(renamed, "2019/10/14,体育の日（スポーツの日）\n2019/11/3,文化祭\n2019/11/23,勤労感謝の日\n");
    const TResult other = RunOnData(renamed, {QStringLiteral("--names")});
    // The line break in front makes sure that the message begins a line of its own. There is a
    // line before it, because earlier holidays of 2019 are not in this list.
    EXPECT_TRUE(other.Out.contains(QStringLiteral(
        "\n2019/11/3 \"文化祭\" と規則 \"1948-*/11/3 # 文化の日\" の名前が違います。\n")))
        << other.Out.toStdString();
    EXPECT_FALSE(other.Out.contains(QStringLiteral("2019/10/14"))) << "the name in brackets names the day too";
    // This day has the same name on both sides and is the counterpart to the renamed one.
    EXPECT_FALSE(other.Out.contains(QStringLiteral("2019/11/23")));
}

TEST_F(VerifyHolidaysTest, EmptyRowsAndNamelessDaysAreReadAndWriteNeedsTheWholeList)
{
    // A spreadsheet's empty rows are passed over; a day without a name is a
    // "休日" of the list. Both used to be refused as lines of no list.
    const QString rows = m_home.filePath(QStringLiteral("rows.csv"));
    // The rows with nothing but commas have neither date nor name. The last row has a date and no
    // name, and 2026/6/1 is no holiday of the rules, so it has to show up as a difference.
    WriteBytes(rows, "国民の祝日・休日月日,国民の祝日・休日名称\r\n2026/1/1,元日\r\n,,\r\n,\r\n2026/6/1,\r\n");
    const TResult read = RunOnData(rows);
    // A row that cannot be read is reported on standard error, so the empty output shows that the
    // comma rows were passed over.
    EXPECT_EQ(read.Err, QString());
    EXPECT_TRUE(read.Out.contains(QStringLiteral("2026/6/1 \"休日\" は一覧にありますが、規則では休日になりません。\n")))
        << read.Out.toStdString();
    // Had a row been counted as unreadable, the status would be 2.
    EXPECT_EQ(read.ExitCode, 1);

    // --write from a list with a skipped line writes nothing (it used to
    // write, then exit 2): the skipped line may be a day the rules lack.
    const QString bad = m_home.filePath(QStringLiteral("bad.csv"));
    // June has 30 days, so the second line cannot be read. The first is a good day the rules lack,
    // which gives --write something to add if it did not hold back.
    WriteBytes(bad, "2026/6/1,記念日\n2026/6/31,無効\n");
    const QByteArray before = ReadBytes(Data("Holiday.TXT"));
    const TResult write = RunOnData(bad, {QStringLiteral("--write")});
    EXPECT_EQ(write.ExitCode, 2);
    // The position in the message counts lines from 1. The whole text is compared, so the reason
    // for not writing has to follow the message about the line.
    EXPECT_EQ(write.Err, QStringLiteral("quorvane-count: %1:2: \"2026/6/31,無効\" の日付が無効です。\n"
                                        "quorvane-count: 祝日一覧に読めない行が 1 行あるため、Holiday.TXT には書き込みません。"
                                        "一覧の行を直してから、もう一度実行して下さい。\n")
                             .arg(bad));
    EXPECT_EQ(ReadBytes(Data("Holiday.TXT")), before);
    // The refusal comes before the backup is made, so no copy is left behind either.
    EXPECT_FALSE(QFile::exists(Data("Holiday_1.TXT")));
}

TEST_F(VerifyHolidaysTest, JsonGivesTheSameAsData)
{
    const TResult r = RunOnData(Fixture("syukujitsu-2019-2021.csv"),
                                {QStringLiteral("--holiday"), Fixture("Holiday-2019.TXT"), QStringLiteral("--json")});
    EXPECT_EQ(r.ExitCode, 1);
    // The whole object is on one line, closed by the single line break.
    ASSERT_EQ(r.Out.count(u'\n'), 1);
    const QJsonObject o = QJsonDocument::fromJson(r.Out.toUtf8()).object();
    // The path comes back as it was given on the command line.
    EXPECT_EQ(o[QStringLiteral("list")].toString(), Fixture("syukujitsu-2019-2021.csv"));
    EXPECT_EQ(o[QStringLiteral("first_year")].toInt(), 2019);
    EXPECT_EQ(o[QStringLiteral("last_year")].toInt(), 2021);
    EXPECT_EQ(o[QStringLiteral("years")].toInt(), 3);
    EXPECT_FALSE(o[QStringLiteral("agree")].toBool());
    const QJsonObject counts = o[QStringLiteral("counts")].toObject();
    EXPECT_EQ(counts[QStringLiteral("not_in_rules")].toInt(), 7);
    EXPECT_EQ(counts[QStringLiteral("not_in_list")].toInt(), 6);
    EXPECT_EQ(counts[QStringLiteral("name_differs")].toInt(), 0);
    const QJsonArray differences = o[QStringLiteral("differences")].toArray();
    // The size is the sum of the three counts, 7 + 6 + 0. It is asserted because elements 0 and 1
    // are taken below.
    ASSERT_EQ(differences.size(), 13);
    // The array keeps the date order of the text form, so its first two elements are that output's
    // first two lines.
    const QJsonObject notInList = differences[0].toObject();
    EXPECT_EQ(notInList[QStringLiteral("date")].toString(), QStringLiteral("2020-07-20"));
    EXPECT_EQ(notInList[QStringLiteral("kind")].toString(), QStringLiteral("not_in_list"));
    // The side that has nothing for the day is present as null; for an absent key isNull would be
    // false.
    EXPECT_TRUE(notInList[QStringLiteral("list_name")].isNull());
    // The name is the part of the rule line after the number sign.
    EXPECT_EQ(notInList[QStringLiteral("rule_name")].toString(), QStringLiteral("海の日"));
    EXPECT_EQ(notInList[QStringLiteral("rule_line")].toString(), QStringLiteral("2003-*/7/3Mon # 海の日"));
    const QJsonObject notInRules = differences[1].toObject();
    EXPECT_EQ(notInRules[QStringLiteral("date")].toString(), QStringLiteral("2020-07-23"));
    EXPECT_EQ(notInRules[QStringLiteral("kind")].toString(), QStringLiteral("not_in_rules"));
    EXPECT_EQ(notInRules[QStringLiteral("list_name")].toString(), QStringLiteral("海の日"));
    // This is the day's line in the fixture, so adding or removing lines above it changes the
    // number.
    EXPECT_EQ(notInRules[QStringLiteral("list_line")].toInt(), 35);
    EXPECT_TRUE(notInRules[QStringLiteral("rule_line")].isNull());
}

TEST_F(VerifyHolidaysTest, WriteAddsTheMissingDaysAndReportsTheOthers)
{
    const QByteArray original = ReadBytes(Fixture("Holiday-2019.TXT"));
    // The old rules take the place of Holiday.TXT in the data folder, because that is the file
    // --write adds to here.
    WriteBytes(Data("Holiday.TXT"), original);
    const QString list = Fixture("syukujitsu-2019-2021.csv");
    const TResult r = RunOnData(list, {QStringLiteral("--write")});
    // Six days of the old rules are still not in the list.
    EXPECT_EQ(r.ExitCode, 1);
    const QString holiday = Data("Holiday.TXT");
    // The 13 differences and their closing line come first, 14 lines in all. What follows is the
    // report of the writing.
    const QStringList tail = r.Out.split(u'\n').mid(14);
    // Of the 13 differences, the 7 days the rules lack are added. The 6 the list lacks remain,
    // since a line can add a rest day but not take one away, and the second comparison reports
    // them.
    EXPECT_EQ(tail, (QStringList{
                        QStringLiteral("\"%1\" をファイル名 \"Holiday_1.TXT\" にバックアップしました。").arg(holiday),
                        QStringLiteral("\"%1\" に 7 日を追加しました。").arg(holiday),
                        QStringLiteral("一覧にない 6 日は知らせるだけです。Holiday.TXT の行は休日を加えるだけで、"
                                       "取り除くことはできません。その日を作る行を直して下さい。"),
                        QStringLiteral("追加後の照合: 祝日一覧と規則に 6 件の違いがあります（一覧にない 6 件。"
                                       "2019年～2021年の3年分）。"),
                        QString()}));
    // The backup holds the bytes from before the writing.
    EXPECT_EQ(ReadBytes(Data("Holiday_1.TXT")), original);
    // The file's own lines stay as they were, in CP932; the days follow.
    const QByteArray written = ReadBytes(holiday);
    EXPECT_TRUE(written.startsWith(original));
    const TTextFileContent content = ReadTextFile(holiday);
    // The added names are Japanese too, so they have to be encoded as CP932 like the rest. A
    // different encoding at the end would leave a file that cannot be read as one text.
    EXPECT_EQ(content.Encoding, TTextEncoding::Cp932);
    // Skipping as many lines as the original has leaves just the added ones: an empty line, a
    // comment and 7 days, 9 in all.
    const QStringList added = content.Lines.mid(DecodeTextFile(original).Lines.size());
    ASSERT_EQ(added.size(), 9);
    EXPECT_EQ(added[0], QString());
    // The start and the end of the comment are compared, and the text between them is left open.
    EXPECT_TRUE(added[1].startsWith(QStringLiteral("# 20"))) << added[1].toStdString();
    EXPECT_TRUE(added[1].endsWith(QStringLiteral(" 祝日一覧 \"%1\" から追加").arg(list))) << added[1].toStdString();
    // The names are padded to the same column, whatever the length of the date. The day called 休日
    // is written as a period of one day, 2021/8/9-8/9, while the named holidays are single dates.
    EXPECT_EQ(added.mid(2), (QStringList{QStringLiteral("2020/7/23          # 海の日"),
                                         QStringLiteral("2020/7/24          # スポーツの日"),
                                         QStringLiteral("2020/8/10          # 山の日"),
                                         QStringLiteral("2021/7/22          # 海の日"),
                                         QStringLiteral("2021/7/23          # スポーツの日"),
                                         QStringLiteral("2021/8/8           # 山の日"),
                                         QStringLiteral("2021/8/9-8/9       # 休日")}));

    // Run again: nothing more to add, no second backup.
    const TResult again = RunOnData(list, {QStringLiteral("--write")});
    // The 6 days that the list lacks are still there, so the status stays 1 although nothing was
    // left to add.
    EXPECT_EQ(again.ExitCode, 1);
    EXPECT_TRUE(again.Out.contains(QStringLiteral("\n規則に追加する日はありません。\n"))) << again.Out.toStdString();
    EXPECT_FALSE(QFile::exists(Data("Holiday_2.TXT")));
    // A second run leaves the file byte for byte as it was, without another comment line or the
    // same days again.
    EXPECT_EQ(ReadBytes(holiday), written);
}

TEST_F(VerifyHolidaysTest, WriteEndsInAgreementWhenTheRulesOnlyLackedDays)
{
    // The standard rules without the lines of the 2020 and 2021 moves.
    QStringList kept;
    // Just the lines that begin with these years go; rules over a span of years stay. The test
    // depends on those yielding no old dates in 2020 and 2021, because such dates would be
    // differences that --write cannot remove.
    for (const QString& line : ReadTextFile(QStringLiteral(RESOURCES_DIR "/Holiday.TXT")).Lines)
        if (!line.startsWith(QStringLiteral("2020/")) && !line.startsWith(QStringLiteral("2021/")))
            kept.append(line);
    // The mark gives the file an encoding other than the CP932 of the test above, and it must
    // survive the writing too.
    WriteBytes(Data("Holiday.TXT"), EncodeTextLines(kept, TTextEncoding::Utf8Bom));
    const TResult r = RunOnData(Fixture("syukujitsu-2019-2021.csv"), {QStringLiteral("--write")});
    EXPECT_EQ(r.ExitCode, 0) << r.Out.toStdString();
    // The end of the output is enough here, as the text before it holds the differences and the
    // path of the backup.
    EXPECT_TRUE(r.Out.endsWith(QStringLiteral("に 7 日を追加しました。\n"
                                              "追加後の照合: 祝日一覧と規則は一致しています（2019年～2021年の3年分）。\n")))
        << r.Out.toStdString();
    EXPECT_EQ(ReadTextFile(Data("Holiday.TXT")).Encoding, TTextEncoding::Utf8Bom);
    // A separate run without --write reads the file from disk again, so the added lines have to
    // work as rules.
    EXPECT_EQ(RunOnData(Fixture("syukujitsu-2019-2021.csv")).ExitCode, 0);
}

TEST_F(VerifyHolidaysTest, ErrorsExitWithTwo)
{
    // No file is made at this path. It serves as the missing list and, with --syunbun, as the
    // missing rule file.
    const QString missing = m_home.filePath(QStringLiteral("none.csv"));
    const QString empty = m_home.filePath(QStringLiteral("empty.csv"));
    WriteBytes(empty, "国民の祝日・休日月日,国民の祝日・休日名称\r\n");
    const QString badLine = m_home.filePath(QStringLiteral("bad.csv"));
    WriteBytes(badLine, "2026/1/1,元日\n2026/2/30,無効\n");
    // An empty Out means that standard output must be empty; otherwise Out is how it must end. Err
    // is a part that standard error must contain. In the skipped-line case the one good row is
    // 2026/1/1, so 17 of the 18 rest days that the rules give for 2026 are missing from the list.
    const struct {
        const char* Name;
        QStringList Arguments;
        const char* Out;
        const char* Err;
    } kCases[] = {
        {"no list", {missing, QStringLiteral("--data"), m_data}, "", "quorvane-count: "},
        {"a list without days", {empty, QStringLiteral("--data"), m_data}, "",
         "quorvane-count: 祝日一覧 \"\" に日付の行がありません。\n"},
        // The rest is compared all the same; the skipped line may have been a holiday.
        {"a skipped line", {badLine, QStringLiteral("--data"), m_data},
         "祝日一覧と規則に 17 件の違いがあります（一覧にない 17 件。2026年の1年分）。\n",
         ".csv:2: \"2026/2/30,無効\" の日付が無効です。\n"},
        {"a rule file that cannot be read",
         {Fixture("syukujitsu-2026-utf8.csv"), QStringLiteral("--data"), m_data, QStringLiteral("--syunbun"), missing},
         "", "quorvane-count: "},
        {"no list given", {}, "", "verify-holidays の引数の数が違います。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const TResult r = Run(c.Arguments);
        EXPECT_EQ(r.ExitCode, 2);
        const QString out = QString::fromUtf8(c.Out);
        // Every string ends with the empty one, so endsWith alone would let unexpected output
        // through where none may appear.
        EXPECT_TRUE(out.isEmpty() ? r.Out.isEmpty() : r.Out.endsWith(out)) << r.Out.toStdString();
        // The path of the temporary file is not known when the table is written. The empty pair of
        // quotes stands for it and is filled in here.
        const QString err = QString::fromUtf8(c.Err).replace(QStringLiteral("\"\""), u'"' + empty + u'"');
        EXPECT_TRUE(r.Err.contains(err)) << r.Err.toStdString();
    }
}

TEST_F(VerifyHolidaysTest, WriteNeverChangesTheShippedStandardFile)
{
    // No --data and an empty home: the rules are the files shipped with the program.
    const QString list = m_home.filePath(QStringLiteral("list.csv"));
    // The rules do not have this day, so there is something to add, and the refusal comes from the
    // target file.
    WriteBytes(list, "2026/6/1,記念日\n");
    // The shipped files stand beside the executable, so the path is taken from there.
    const QString shipped = QFileInfo(QStringLiteral(QUORVANE_COUNT)).dir().filePath(QStringLiteral("Holiday.TXT"));
    const QByteArray before = ReadBytes(shipped);
    // Run is used in place of RunOnData, which would name the temporary folder with --data.
    const TResult r = Run({list, QStringLiteral("--write")});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("はプログラムに付いている標準のファイルのため、書き換えません。"
                                              "--data か --holiday で書き込むファイルを指定して下さい。")))
        << r.Err.toStdString();
    EXPECT_EQ(ReadBytes(shipped), before);
    // A backup beside the shipped file would be a change to the program's folder as well.
    EXPECT_FALSE(QFile::exists(QFileInfo(shipped).dir().filePath(QStringLiteral("Holiday_1.TXT"))));
}

// `--write` with a list whose path holds line breaks: the comment line above
// the added days stays one line, and no rule comes from the path.
TEST_F(VerifyHolidaysTest, WriteKeepsALineBreakInTheListsPathOutOfTheRules)
{
    // Taking out the lines of 2021 leaves days for --write to add, and with them the comment line
    // that names the list.
    QStringList kept;
    for (const QString& line : ReadTextFile(QStringLiteral(RESOURCES_DIR "/Holiday.TXT")).Lines)
        if (!line.startsWith(QStringLiteral("2021/")))
            kept.append(line);
    WriteBytes(Data("Holiday.TXT"), EncodeTextLines(kept, TTextEncoding::Utf8Bom));
    // Written as it is, this path would break the comment into several lines, and the one in the
    // middle would read as a rule for 2027/6/7.
    const QString folder = m_home.filePath(QStringLiteral("a\n2027/6/7 # injected\n"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString list = QDir(folder).filePath(QStringLiteral("list.csv"));
    WriteBytes(list, ReadBytes(Fixture("syukujitsu-2019-2021.csv")));

    const TResult r = RunOnData(list, {QStringLiteral("--write")});
    EXPECT_EQ(r.ExitCode, 0) << r.Out.toStdString() << r.Err.toStdString();
    const QStringList lines = ReadTextFile(Data("Holiday.TXT")).Lines;
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("2027/6/7"))) << line.toStdString();
    // A line break in the path appears in the comment as the four characters \x0A. The path is
    // copied first because replace changes the string it is called on.
    const QString comment = QStringLiteral(" 祝日一覧 \"%1\" から追加").arg(QString(list).replace(u'\n', QStringLiteral("\\x0A")));
    // The place of the comment in the file is left open. Looking for one line with both the number
    // sign and the complete ending shows that the path was not split.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const QString& line) { return line.startsWith(u'#') && line.endsWith(comment); }))
        << lines.join(u'\n').toStdString();
}
