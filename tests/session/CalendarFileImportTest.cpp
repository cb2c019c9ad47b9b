// The year window's 取り込み on the session, on real files: a hand-made company
// calendar in Google's shape read, previewed and added to Specialday.TXT.

#include "CalendarFileImport.h"
#include "FileBytes.h"
#include "FixedClock.h"
#include "RecordedMessageBoxes.h"
#include "RestDayQueries.h"
#include "Session.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The bytes Specialday.TXT holds before an import. Saturday is a weekly rest day here, so the
// imported working day 2027/11/6, a Saturday, has a rest day to turn into a working one.
const QByteArray kSpecialday = "[Holiday of Week]\r\nSat\r\nSun\r\n\r\n[Special Holiday]\r\n# 年末年始\r\n"
                               "12/29-1/3 # 年末年始\r\n\r\n[Working Holiday]\r\n";

// Google Calendar's shape: VALUE=DATE, DTEND exclusive, a folded line, a
// timed event, a holiday the rules already have and a working-day category.
const QByteArray kCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\n"
                             "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270813\r\nDTEND;VALUE=DATE:20270817\r\n"
                             "SUMMARY:夏季\r\n 休暇\r\nUID:a@google.com\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270503\r\nDTEND;VALUE=DATE:20270504\r\n"
                             "SUMMARY:憲法記念日\r\nUID:b@google.com\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20271106\r\nDTEND;VALUE=DATE:20271107\r\n"
                             "SUMMARY:休日出勤\r\nCATEGORIES:出勤日\r\nUID:c@google.com\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nDTSTART:20270901T100000Z\r\nDTEND:20270901T110000Z\r\n"
                             "SUMMARY:会議\r\nUID:d@google.com\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n";

class CalendarFileImportTest : public testing::Test {
protected:
    // Fixed in the year of the calendar's events, so the results do not depend on the day the
    // tests run.
    TFixedClock m_clock{QDate(2027, 1, 3)};
    TRecordedMessageBoxes m_boxes;
    TSession m_session{m_clock, m_boxes};
    QTemporaryDir m_dir;
    // Declared after m_session because it is built from it, just as the session is built from the
    // clock and the message boxes above.
    TCalendarFileImport m_import{m_session};

    void SetUp() override
    {
        const TDefinitionPaths standard = DefinitionPathsIn(QStringLiteral(RESOURCES_DIR));
        const TDefinitionPaths paths = DefinitionPathsIn(m_dir.path());
        // Three files are copied from the shipped ones, so 5/3 is already a holiday by rule and an
        // import can only change the temporary folder.
        for (const DefinitionFile file : {DefinitionFile::Holiday, DefinitionFile::Syunbun, DefinitionFile::Syuubun})
            WriteBytes(paths[file], ReadBytes(standard[file]));
        WriteBytes(paths[DefinitionFile::Specialday], kSpecialday);
        m_session.SetFolders({m_dir.path() + u'/', m_dir.filePath(QStringLiteral("Quorvane.INI")),
                              QStringLiteral(RESOURCES_DIR)});
        m_session.SetPaths(paths);
        // The folders and paths must be set by now, since the rules are loaded from them. A failed
        // assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(m_session.LoadRules());
        WriteBytes(m_dir.filePath(QStringLiteral("company.ics")), kCalendar);
    }

    // Reads the file from disk on every call, so it shows what was really written and not what the
    // session remembers.
    QByteArray Specialday() const { return ReadBytes(m_session.Paths()[DefinitionFile::Specialday]); }
};

} // namespace

TEST_F(CalendarFileImportTest, PreviewListsTheLinesAndAddsNothing)
{
    TCalendarImportPreview preview;
    QString problem;
    ASSERT_TRUE(m_import.Preview(m_dir.filePath(QStringLiteral("company.ics")), preview, problem))
        << problem.toStdString();
    // DTEND is the day after the last one, so 20270813 to 20270817 becomes 8/13-8/16, and 11/6 to
    // 11/7 becomes a single date. The folded summary is joined without its line break and leading
    // space, and the category 出勤日 picks the section [Working Holiday].
    EXPECT_EQ(preview.Lines, (QStringList{QStringLiteral("[Special Holiday] 2027/8/13-2027/8/16 # 夏季休暇"),
                                          QStringLiteral("[Working Holiday] 2027/11/6 # 休日出勤")}));
    // The event on 5/3 yields no line, only a note with its date, name and reason.
    EXPECT_TRUE(preview.Notes.contains(QStringLiteral("2027/5/3「憲法記念日」は規則ですでに休日なので読み飛ばします。")))
        << preview.Notes.join(u'\n').toStdString();
    EXPECT_EQ(preview.Notes.filter(QStringLiteral("会議")).size(), 1) << "the timed event is named";
    EXPECT_EQ(Specialday(), kSpecialday);
}

TEST_F(CalendarFileImportTest, ApplyAddsThePreviewedLinesAndTheRulesFollow)
{
    TCalendarImportPreview preview;
    QString problem;
    ASSERT_TRUE(m_import.Preview(m_dir.filePath(QStringLiteral("company.ics")), preview, problem));
    // 2027/8/13 is a Friday and no weekly rest day. Without this check the same question after
    // Apply would prove nothing.
    ASSERT_FALSE(IsRestDay(m_session.Model(), SerialFromYmd(2027, 8, 13)));
    ASSERT_TRUE(m_import.Apply(preview, problem)) << problem.toStdString();
    const QByteArray file = Specialday();
    EXPECT_TRUE(file.contains("2027/8/13-2027/8/16 # 夏季休暇\r\n")) << file.toStdString();
    EXPECT_TRUE(file.contains("2027/11/6 # 休日出勤\r\n")) << file.toStdString();
    // The text up to the first comment of [Special Holiday] must stay in place byte for byte.
    // Where the new lines go after that is left open.
    EXPECT_TRUE(file.startsWith("[Holiday of Week]\r\nSat\r\nSun\r\n\r\n[Special Holiday]\r\n# 年末年始\r\n"));
    // The test asks for no reload, so Apply itself must leave the session's model up to date.
    EXPECT_TRUE(IsRestDay(m_session.Model(), SerialFromYmd(2027, 8, 13)));
    // A Saturday that was a rest day by the weekly rule and is now a working day through the
    // imported line.
    EXPECT_FALSE(IsRestDay(m_session.Model(), SerialFromYmd(2027, 11, 6)));
    // The same file again adds nothing.
    ASSERT_TRUE(m_import.Preview(m_dir.filePath(QStringLiteral("company.ics")), preview, problem));
    EXPECT_TRUE(preview.IsEmpty()) << preview.Lines.join(u'\n').toStdString();
}

TEST_F(CalendarFileImportTest, FilesThatAreNotCalendarsAreRefusedWithTheirPath)
{
    const struct {
        const char* Name;
        // A byte array with an explicit length, because the binary case ends in three NUL bytes: 8
        // bytes of PNG signature and 3 NULs make 11. Built without the length, it would stop at
        // the first NUL.
        QByteArray Bytes;
    } kCases[] = {
        {"text", "2027/8/13 夏季休暇\n"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        {"unclosed", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270813\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const QString path = m_dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".ics"));
        WriteBytes(path, c.Bytes);
        TCalendarImportPreview preview;
        QString problem;
        EXPECT_FALSE(m_import.Preview(path, preview, problem));
        // The message must open with the full path, so the user can tell which file was refused.
        EXPECT_TRUE(problem.startsWith(path)) << problem.toStdString();
    }
    TCalendarImportPreview preview;
    QString problem;
    EXPECT_FALSE(m_import.Preview(m_dir.filePath(QStringLiteral("missing.ics")), preview, problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("missing.ics"))) << problem.toStdString();
    // Checked after all four refusals, so none of them may have touched the file.
    EXPECT_EQ(Specialday(), kSpecialday);
}
