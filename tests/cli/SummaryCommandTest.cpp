// quorvane-count summary as a process, with the standard files it finds
// beside itself and a temporary home: its figures against batch's count of
// every month (the count of `count FROM TO --count-start-day`), its three
// forms and its refusals.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The -1 stands until Run fills in the real status, so a default-made value does not look like
// success.
struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// GoogleTest builds a new object of this class for each test, so a test starts with an empty home
// of its own. Run starts the program, and ExpectMonthsAgreeWithCount uses it twice, feeding what
// summary printed back to batch.
class SummaryCommandTest : public testing::Test {
protected:
    QTemporaryDir m_home;

    TRun Run(const QStringList& arguments, const QByteArray& input = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        // The XDG variables take precedence over the defaults under HOME. Left set, they could
        // lead the program to the real user's data and settings, and the figures would depend on
        // the machine.
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORVANE_COUNT), arguments);
        p.write(input);
        // Closing the channel gives the program its end of input. A command that reads standard
        // input to the end, as batch does with its periods, would otherwise wait until the time
        // limit below.
        p.closeWriteChannel();
        // This has to be EXPECT: the ASSERT macros return without a value, which a function
        // returning TRun does not allow.
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Every month of the summary's months array against batch's count of it.
    void ExpectMonthsAgreeWithCount(const QStringList& summaryArguments)
    {
        const TRun summary = Run(QStringList{QStringLiteral("summary")} + summaryArguments + QStringList{"--json"});
        // A failed ASSERT leaves this helper and not the calling test, so the caller's loop still
        // goes on to its next year.
        ASSERT_EQ(summary.ExitCode, 0) << summary.Err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(summary.Out.toUtf8()).object();
        const QJsonArray months = o.value(QStringLiteral("months")).toArray();
        // The loops below index both lists up to 11, so the two sizes are asserted before that.
        ASSERT_EQ(months.size(), 12);
        QByteArray periods;
        for (const QJsonValue& v : months) {
            const QJsonObject m = v.toObject();
            const int y = m[QStringLiteral("year")].toInt();
            const int mo = m[QStringLiteral("month")].toInt();
            // One period per month, from its first day to its day count: February 2027 becomes
            // "2027/2/1,2027/2/28". The year comes from the month itself, since a fiscal year runs
            // over into the next calendar year.
            periods += QStringLiteral("%1/%2/1,%1/%2/%3\n").arg(y).arg(mo).arg(m[QStringLiteral("days")].toInt()).toUtf8();
        }
        // The first of the month has to count too, so that 2027/5/1 to 2027/5/31 gives the 31 days
        // that summary shows.
        QStringList batchArguments{QStringLiteral("batch"), QStringLiteral("--count-start-day")};
        // This option changes which days are rest days, so both commands need it. The fiscal
        // options just choose the months, and those are already in the periods.
        if (summaryArguments.contains(QStringLiteral("--ignore-national")))
            batchArguments.append(QStringLiteral("--ignore-national"));
        const TRun batch = Run(batchArguments, periods);
        ASSERT_EQ(batch.ExitCode, 0) << batch.Err.toStdString();
        const QStringList rows = batch.Out.split(u'\n', Qt::SkipEmptyParts).mid(1); // after the header
        ASSERT_EQ(rows.size(), 12);
        int rest = 0;
        for (qsizetype i = 0; i < 12; ++i) {
            const QJsonObject m = months[i].toObject();
            const QStringList cells = rows[i].split(u','); // from,to,days,working_days,rest_days
            SCOPED_TRACE(rows[i].toStdString());
            ASSERT_EQ(cells.size(), 5);
            EXPECT_EQ(m[QStringLiteral("days")].toInt(), cells[2].toInt());
            EXPECT_EQ(m[QStringLiteral("working_days")].toInt(), cells[3].toInt());
            EXPECT_EQ(m[QStringLiteral("rest_days")].toInt(), cells[4].toInt());
            rest += cells[4].toInt();
        }
        // The total is added up from batch's rows, so the summary's yearly figure is checked
        // against the other command and not against its own months.
        EXPECT_EQ(o[QStringLiteral("rest_days")].toInt(), rest);
    }
};

} // namespace

TEST_F(SummaryCommandTest, EveryMonthOf1949To2027AgreesWithTheCount)
{
    // 79 years with two processes apiece make up to 158 runs, which is why the months of a year go
    // to batch in a single input.
    for (int year = 1949; year <= 2027; ++year) {
        SCOPED_TRACE(year);
        ExpectMonthsAgreeWithCount({QString::number(year)});
    }
}

TEST_F(SummaryCommandTest, FiscalYearsAgreeWithTheCount)
{
    // Fiscal 1988 reaches March 1989 and fiscal 2019 begins in April 2019, so both hold one-off
    // holidays of an imperial succession. The start month of 10 moves the turn of the year to
    // another place in the array.
    for (const QStringList& args : {QStringList{"1988", "--fiscal"}, QStringList{"2019", "--fiscal"},
                                    QStringList{"2027", "--fiscal"}, QStringList{"2027", "--fiscal", "--start-month", "10"},
                                    QStringList{"2027", "--ignore-national"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        ExpectMonthsAgreeWithCount(args);
    }
}

TEST_F(SummaryCommandTest, TextWithTheHoursOfAWorkingDay)
{
    const TRun r = Run({"summary", "2027", "--hours", "8:00"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QStringList lines = r.Out.split(u'\n');
    ASSERT_GE(lines.size(), 18);
    EXPECT_EQ(lines[0], QStringLiteral("2027年　2027/1/1～2027/12/31"));
    EXPECT_EQ(lines[5], QStringLiteral("2027年 5月  31日  平日 18日  休日 13日"));
    // Comparing the whole tail also fixes the number of lines: 1 heading, 12 months, 5 totals and
    // the empty string after the last line break. The figures follow from each other: 123 + 242 =
    // 365 days, 242 × 8:00 = 1936:00, and a twelfth of that is 161:20.
    EXPECT_EQ(lines.mid(13), (QStringList{QStringLiteral("年間休日： 123日"), QStringLiteral("所定労働日数： 242日"),
                                          QStringLiteral("連続勤務： 最長 5日（2027/1/4～2027/1/8）"),
                                          QStringLiteral("年間所定労働時間： 1936:00（1日 8:00）"),
                                          QStringLiteral("1か月平均所定労働時間： 161:20"), QString()}));
    // Without --hours, no hours.
    EXPECT_FALSE(Run({"summary", "2027"}).Out.contains(QStringLiteral("所定労働時間")));
}

TEST_F(SummaryCommandTest, FiscalYearWithEraAndCsv)
{
    // The year may be given in the era form: R9 is 2018 + 9 = 2027.
    const TRun text = Run({"summary", "R9", "--fiscal", "--era"});
    ASSERT_EQ(text.ExitCode, 0) << text.Err.toStdString();
    EXPECT_TRUE(text.Out.startsWith(QStringLiteral("2027年度（令和9年度）　令和9年4月1日～令和10年3月31日\n令和9年 4月")))
        << text.Out.toStdString();

    const TRun csv = Run({"summary", "2027", "--fiscal", "--csv"});
    ASSERT_EQ(csv.ExitCode, 0) << csv.Err.toStdString();
    const QStringList rows = csv.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[0], QStringLiteral("year,month,days,working_days,rest_days"));
    EXPECT_EQ(rows[1], QStringLiteral("2027,4,30,21,9"));
    // The year column holds the calendar year of the month, so the last row of fiscal 2027 says
    // 2028.
    EXPECT_EQ(rows[12], QStringLiteral("2028,3,31,22,9"));
    // With --era a column is put in after the month. The era changed on 2019/5/1, so April is
    // still 平成31年 and May is written 令和元年, not 1年.
    EXPECT_EQ(Run({"summary", "2019", "--fiscal", "--csv", "--era"}).Out.split(u'\n').mid(0, 3),
              (QStringList{QStringLiteral("year,month,era,days,working_days,rest_days"),
                           QStringLiteral("2019,4,平成31年4月,30,20,10"), QStringLiteral("2019,5,令和元年5月,31,19,12")}));
}

TEST_F(SummaryCommandTest, JsonCarriesTheRunAndTheHours)
{
    const TRun r = Run({"summary", "2027", "--json", "--hours", "7:45"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.Out.toUtf8()).object();
    EXPECT_EQ(o["first"].toString(), QStringLiteral("2027-01-01"));
    EXPECT_EQ(o["working_days"].toInt(), 242);
    EXPECT_EQ(o["longest_run"].toObject()["first"].toString(), QStringLiteral("2027-01-04"));
    // 7:45 is 7 × 60 + 45 = 465 minutes, and 242 days of it make 112530.
    EXPECT_EQ(o["year_minutes"].toInteger(), 242 * 465);
    EXPECT_EQ(o["monthly_average_minutes"].toInteger(), 242 * 465 / 12); // 9377.5, rounded down
    // The text follows the rounded minutes: 9377 = 156 × 60 + 17.
    EXPECT_EQ(o["monthly_average_hours"].toString(), QStringLiteral("156:17"));
    const QJsonObject plain = QJsonDocument::fromJson(Run({"summary", "2027", "--json"}).Out.toUtf8()).object();
    // In Qt isNull is false for a key that is absent, so the keys have to be there with a JSON
    // null even when no hours were given.
    EXPECT_TRUE(plain["year_minutes"].isNull());
    EXPECT_TRUE(plain["workday_hours"].isNull());
}

TEST_F(SummaryCommandTest, RefusalsSayWhyAndPrintNothing)
{
    // A null Message leaves the wording open, and just the status and the two streams are checked.
    // Fiscal 2999 is refused because it would end in March 3000.
    const struct {
        QStringList Arguments;
        const char16_t* Message;
    } kCases[] = {
        {{"summary", "2027", "--start-month", "10"}, u"--start-month は --fiscal と一緒に指定して下さい。"},
        {{"summary", "2027", "--fiscal", "--start-month", "13"}, u"--start-month には 1 から 12 までの月を指定して下さい: 13"},
        {{"summary", "2027", "--hours", "8"},
         u"--hours には 1日の所定労働時間を 8:00 のように 0:00 から 24:00 までで指定して下さい: 8"},
        {{"summary", "2999", "--fiscal"}, u"2999年度は 2999/12/31 までに収まりません。"},
        {{"summary", "3000"}, nullptr},
        {{"summary", "2027", "--json", "--csv"}, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TRun r = Run(c.Arguments);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_FALSE(r.Err.isEmpty());
        if (c.Message) {
            // The match is exact, so the refusal is one line, with no usage text after it.
            EXPECT_EQ(r.Err, QStringLiteral("quorvane-count: ") + QString::fromUtf16(c.Message) + u'\n');
        }
    }
}
