// The iCalendar reader over files in the shapes Thunderbird, Outlook and
// Google Calendar export (tests/data/icalendar, made by hand after their
// exports), recurrence rules, and hostile files.

#include "FileBytes.h"
#include "ICalendarReader.h"

#include <gtest/gtest.h>

namespace {

TDate D(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

// First and Last are both inclusive, so a one-day event has the same day in both. Summary is only
// a pointer, so its text must outlive the check.
struct TExpected {
    TDate First;
    TDate Last;
    const char16_t* Summary;
    QStringList Categories;
};

// The check is EXPECT because ASSERT returns without a value, which is not possible here. After a
// failed read the caller goes on with whatever content holds.
TICalendarContent ReadFixture(const char* name)
{
    TICalendarContent content;
    QString error;
    EXPECT_TRUE(ReadICalendar(ReadBytes(QStringLiteral(TEST_DATA_DIR "/icalendar/") + QLatin1String(name)), content, error))
        << error.toStdString();
    return content;
}

// Events are compared by position, so their order is tested too. The size is asserted first
// because the loop indexes content.Events without a bounds check; that ASSERT leaves this function
// only, and the caller still compares the notes.
void ExpectEvents(const TICalendarContent& content, std::initializer_list<TExpected> expected)
{
    ASSERT_EQ(content.Events.size(), expected.size());
    std::size_t i = 0;
    for (const TExpected& e : expected) {
        SCOPED_TRACE(i);
        const TICalendarEvent& got = content.Events[i++];
        EXPECT_EQ(got.First, e.First);
        EXPECT_EQ(got.Last, e.Last);
        EXPECT_EQ(got.Summary, QString::fromUtf16(e.Summary));
        EXPECT_EQ(got.Categories, e.Categories);
    }
}

// The start days of one all-day event with the given rule from start.
std::vector<TDate> Starts(const QString& rule, const QString& start, const QString& extra = {})
{
    // extra goes in as it stands between RRULE and END:VEVENT, so it must bring its own line end;
    // left empty it adds nothing.
    const QByteArray file = QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:%1\r\nRRULE:%2\r\n%3"
                                           "END:VEVENT\r\nEND:VCALENDAR\r\n")
                                .arg(start, rule, extra)
                                .toUtf8();
    TICalendarContent content;
    QString error;
    EXPECT_TRUE(ReadICalendar(file, content, error)) << error.toStdString();
    std::vector<TDate> starts;
    for (const TICalendarEvent& e : content.Events) {
        EXPECT_EQ(e.First, e.Last);
        starts.push_back(e.First);
    }
    return starts;
}

} // namespace

// The order is not by date: the November event follows the December series. A series becomes
// separate events with one summary. As DTEND is exclusive, the last day is the one before it: 16
// August comes from a DTEND of 17 August.
TEST(ICalendarReaderTest, ThunderbirdShape)
{
    const TICalendarContent c = ReadFixture("thunderbird.ics");
    // Folded summary, DTEND exclusive, an escaped comma, a daily rule of three.
    ExpectEvents(c, {{D(2027, 8, 13), D(2027, 8, 16), u"夏季休暇", {QStringLiteral("休日")}},
                     {D(2027, 12, 27), D(2027, 12, 27), u"棚卸し, 休業", {}},
                     {D(2027, 12, 28), D(2027, 12, 28), u"棚卸し, 休業", {}},
                     {D(2027, 12, 29), D(2027, 12, 29), u"棚卸し, 休業", {}},
                     {D(2027, 11, 6), D(2027, 11, 6), u"休日出勤", {QStringLiteral("出勤日")}}});
    EXPECT_EQ(c.Notes, QStringList{QStringLiteral("26 行目の予定「部会」は時刻のある予定なので読み飛ばしました。")});
}

TEST(ICalendarReaderTest, OutlookShape)
{
    // Midnight to midnight counts as all-day although it is written with times, while 朝会 is passed
    // over as a timed event. The first event runs over the year end in one piece.
    const TICalendarContent c = ReadFixture("outlook.ics");
    // A folded UID, SUMMARY with LANGUAGE, an all-day event written as
    // midnight to midnight with TZID, two categories.
    ExpectEvents(c, {{D(2027, 12, 28), D(2028, 1, 3), u"年末年始休暇", {}},
                     {D(2027, 4, 30), D(2027, 4, 30), u"創立記念日", {}},
                     {D(2027, 5, 4), D(2027, 5, 4), u"出勤日（振替）", {QStringLiteral("出勤日"), QStringLiteral("全社")}}});
    EXPECT_EQ(c.Notes, QStringList{QStringLiteral("47 行目の予定「朝会」は時刻のある予定なので読み飛ばしました。")});
}

TEST(ICalendarReaderTest, GoogleShape)
{
    // The series falls on Wednesdays. Of 1, 8, 15 and 22 September 2027 the 8th and 15th are
    // missing: one is excluded, the other replaced by Friday the 10th, which is listed after the
    // rest of its series with its own summary.
    const TICalendarContent c = ReadFixture("google.ics");
    // A weekly series with one day excluded and one moved (RECURRENCE-ID), a
    // yearly one of two, a cancelled event.
    ExpectEvents(c, {{D(2027, 8, 13), D(2027, 8, 16), u"夏季休暇", {}},
                     {D(2027, 9, 1), D(2027, 9, 1), u"水曜休み", {}},
                     {D(2027, 9, 22), D(2027, 9, 22), u"水曜休み", {}},
                     {D(2027, 9, 10), D(2027, 9, 10), u"水曜休み（金曜に）", {}},
                     {D(2027, 10, 1), D(2027, 10, 1), u"創立記念日", {}},
                     {D(2028, 10, 1), D(2028, 10, 1), u"創立記念日", {}}});
    EXPECT_EQ(c.Notes, QStringList{QStringLiteral("49 行目の予定「中止」は取り消された予定なので読み飛ばしました。")});
}

TEST(ICalendarReaderTest, RecurrenceRulesExpandAsRfc5545Says)
{
    // COUNT counts the days actually laid, the start included: from 31 January, monthly with
    // COUNT=3 skips February and April and still gives three days. UNTIL is inclusive, so
    // UNTIL=20270430 keeps 30 April. A weekly rule with INTERVAL=2 takes Monday 4 and Friday 8
    // January before it jumps to the 18th. In a daily rule BYDAY is a filter: Saturday 2, Sunday
    // 3, then Saturday 9.
    const struct {
        const char* Rule;
        const char* Start;
        std::vector<TDate> Expected;
    } kCases[] = {
        {"FREQ=YEARLY;COUNT=3", "20280229", {D(2028, 2, 29), D(2032, 2, 29), D(2036, 2, 29)}}, // only leap years
        {"FREQ=YEARLY;BYMONTH=1;BYDAY=2MO;COUNT=3", "20270111", {D(2027, 1, 11), D(2028, 1, 10), D(2029, 1, 8)}},
        {"FREQ=MONTHLY;BYDAY=-1FR;COUNT=3", "20270129", {D(2027, 1, 29), D(2027, 2, 26), D(2027, 3, 26)}},
        {"FREQ=MONTHLY;BYMONTHDAY=-1;UNTIL=20270430", "20270131",
         {D(2027, 1, 31), D(2027, 2, 28), D(2027, 3, 31), D(2027, 4, 30)}},
        {"FREQ=MONTHLY;INTERVAL=2;COUNT=3", "20270131", {D(2027, 1, 31), D(2027, 3, 31), D(2027, 5, 31)}},
        {"FREQ=MONTHLY;COUNT=3", "20270131", {D(2027, 1, 31), D(2027, 3, 31), D(2027, 5, 31)}}, // months without a 31st have none
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;COUNT=4", "20270104",
         {D(2027, 1, 4), D(2027, 1, 8), D(2027, 1, 18), D(2027, 1, 22)}},
        {"FREQ=DAILY;INTERVAL=3;UNTIL=20270110T000000Z", "20270101", {D(2027, 1, 1), D(2027, 1, 4), D(2027, 1, 7), D(2027, 1, 10)}},
        {"FREQ=DAILY;BYDAY=SA,SU;COUNT=3", "20270102", {D(2027, 1, 2), D(2027, 1, 3), D(2027, 1, 9)}},
        {"FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=29,30,31;COUNT=4", "20271229",
         {D(2027, 12, 29), D(2027, 12, 30), D(2027, 12, 31), D(2028, 12, 29)}},
        {"FREQ=YEARLY;UNTIL=20290101", "29991231", {D(2999, 12, 31)}}, // the range ends the series
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Rule);
        EXPECT_EQ(Starts(QLatin1String(c.Rule), QLatin1String(c.Start)), c.Expected);
    }
    // EXDATE in a list, as a date-time; an unbounded yearly rule runs to 2999.
    EXPECT_EQ(Starts(QStringLiteral("FREQ=DAILY;COUNT=4"), QStringLiteral("20270101"),
                     QStringLiteral("EXDATE:20270102T000000,20270103T000000\r\n")),
              (std::vector<TDate>{D(2027, 1, 1), D(2027, 1, 4)}));
    const std::vector<TDate> yearly = Starts(QStringLiteral("FREQ=YEARLY"), QStringLiteral("20271001"));
    // 2999 - 2027 + 1 = 973. With neither COUNT nor UNTIL, only the end of the supported range
    // stops the rule.
    EXPECT_EQ(yearly.size(), 973u);
    EXPECT_EQ(yearly.back(), D(2999, 10, 1));
}

TEST(ICalendarReaderTest, HostileFilesGetClearErrors)
{
    // Messages are compared whole, line numbers included, so a change of wording must be made here
    // too. The daily rule without an end would lay some 355,000 days up to 2999, past the limit of
    // 100000. The last case is one byte too large and has no BEGIN:VCALENDAR either; it must get
    // the size message, so the size has to be checked first.
    const struct {
        QByteArray Bytes;
        const char16_t* Error;
    } kCases[] = {
        {ReadBytes(QStringLiteral(TEST_DATA_DIR "/icalendar/not-icalendar.ics")),
         u"iCalendar のファイルではありません（最初の行が BEGIN:VCALENDAR ではありません）。"},
        {ReadBytes(QStringLiteral(TEST_DATA_DIR "/icalendar/binary.ics")),
         u"iCalendar のファイルではありません（2 行目に制御文字があります）。"},
        {ReadBytes(QStringLiteral(TEST_DATA_DIR "/icalendar/broken-line.ics")),
         u"5 行目が iCalendar の行になっていません: \"SUMMARY 夏季休暇\""},
        {ReadBytes(QStringLiteral(TEST_DATA_DIR "/icalendar/unclosed.ics")),
         u"6 行目の END:VCALENDAR が 3 行目の BEGIN:VEVENT と合いません。"},
        {ReadBytes(QStringLiteral(TEST_DATA_DIR "/icalendar/bad-rule.ics")),
         u"2 行目の予定「月末の金曜」の繰り返し \"FREQ=MONTHLY;BYSETPOS=-1;BYDAY=FR\" は読めません: BYSETPOS には対応していません。"},
        {"", u"iCalendar のファイルではありません（最初の行が BEGIN:VCALENDAR ではありません）。"},
        {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n", u"2 行目の BEGIN:VEVENT が閉じていません（END:VEVENT がありません）。"},
        {"BEGIN:VCALENDAR\r\nEND:VEVENT\r\n", u"2 行目の END:VEVENT が 1 行目の BEGIN:VCALENDAR と合いません。"},
        {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270101\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"
         "END:VCALENDAR\r\n",
         u"2 行目の予定「（名前なし）」の繰り返し \"FREQ=DAILY\" は読めません: 繰り返しが多すぎます（ファイル全体で 100000 回まで）。"},
        {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270101\r\nRRULE:FREQ=HOURLY\r\nEND:VEVENT\r\n"
         "END:VCALENDAR\r\n",
         u"2 行目の予定「（名前なし）」の繰り返し \"FREQ=HOURLY\" は読めません: FREQ=HOURLY が読めません。"},
        {QByteArray(MaxICalendarSize + 1, 'A'), u"iCalendar のファイルとして大きすぎます（16 MB まで）。"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(QString::fromUtf16(c.Error).toStdString());
        TICalendarContent content;
        QString error;
        EXPECT_FALSE(ReadICalendar(c.Bytes, content, error));
        EXPECT_EQ(error, QString::fromUtf16(c.Error));
    }
}

TEST(ICalendarReaderTest, ALongNameInANoteIsNotCutInsideAPair)
{
    // 59 characters, then 𠮷 (two UTF-16 units) across the 60th: the note
    // ends before it instead of with half of it.
    const QByteArray summary = QByteArray(59, 'x') + "𠮷𠮷";
    // The date before 1601 is what makes the reader pass over the event and write the note under
    // test. The summary has 59 + 2 + 2 = 63 units, so it must be cut. Lines end in a bare line
    // feed here, which the reader must take as well as CR LF.
    const QByteArray file = "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:" + summary +
                            "\nDTSTART;VALUE=DATE:15991231\nEND:VEVENT\nEND:VCALENDAR\n";
    TICalendarContent c;
    QString error;
    ASSERT_TRUE(ReadICalendar(file, c, error)) << error.toStdString();
    EXPECT_EQ(c.Notes, QStringList{QStringLiteral("2 行目の予定「") + QString(59, u'x') +
                                   QStringLiteral("…」は 1601/1/1 から 2999/12/31 の範囲の外なので読み飛ばしました。")});
}

TEST(ICalendarReaderTest, EventsThatAreNoRestDaysArePassedOverWithANote)
{
    // The first event ends on the day it starts, and with an exclusive DTEND that leaves no day.
    // P2W from 2 August is 14 days, so the exclusive end is the 16th and the last day the 15th.
    // The fourth has DTSTART without VALUE=DATE and still counts as one whole day; the escaped
    // line break in its summary becomes a space.
    const QByteArray file = "BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:逆\nDTSTART;VALUE=DATE:20270105\n"
                            "DTEND;VALUE=DATE:20270105\nEND:VEVENT\nBEGIN:VEVENT\nSUMMARY:昔\n"
                            "DTSTART;VALUE=DATE:15991231\nEND:VEVENT\nBEGIN:VEVENT\nSUMMARY:二週\n"
                            "DTSTART;VALUE=DATE:20270802\nDURATION:P2W\nEND:VEVENT\nBEGIN:VEVENT\n"
                            "SUMMARY:改行\\nあり\nDTSTART:20270903\nEND:VEVENT\nEND:VCALENDAR\n";
    TICalendarContent c;
    QString error;
    ASSERT_TRUE(ReadICalendar(file, c, error)) << error.toStdString();
    ExpectEvents(c, {{D(2027, 8, 2), D(2027, 8, 15), u"二週", {}}, {D(2027, 9, 3), D(2027, 9, 3), u"改行 あり", {}}});
    EXPECT_EQ(c.Notes, (QStringList{QStringLiteral("2 行目の予定「逆」は終わりが始まりより後にないので読み飛ばしました。"),
                                    QStringLiteral("7 行目の予定「昔」は 1601/1/1 から 2999/12/31 の範囲の外なので読み飛ばしました。")}));
}
