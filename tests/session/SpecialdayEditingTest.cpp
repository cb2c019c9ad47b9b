// Rest days changed in Specialday.TXT through the session, on real files:
// the lines written and taken back, hand-written rules left alone, the
// history, the backup, and changes that cannot be written.

#include "FileBytes.h"
#include "FixedClock.h"
#include "NumberedBackup.h"
#include "RecordedMessageBoxes.h"
#include "RestDayQueries.h"
#include "Session.h"
#include "SmallTmpfs.h"
#include "SpecialdayEditing.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace {

// Drives the session as the calendar does: each test marks days as rest or working days, then
// holds the bytes of Specialday.TXT and the rest days of the reloaded model against what it
// expects. The fixture writes real rule files into a temporary folder and loads them, so a test
// starts from a known file and a model that matches it. Changes go through MarkDays, or Undo and
// Redo, and each result says whether the file was written and, if not, why. The file is compared
// whole, so a moved line, a lost mark or another line ending fails a test.
TDate D(int y, int m, int d)
{
    return SerialFromYmd(y, m, d);
}

// The mark, the CRLF endings and the run of blanks before the second 年末年始 are part of what an edit
// must keep. The blank line that ends [Special Holiday] matters too: new rest days are expected
// just before it, not after it.
const QByteArray kSpecialday = "\xEF\xBB\xBF# 会社の休み\r\n[Holiday of Week]\r\nSat\r\nSun\r\n\r\n"
                               "[Special Holiday]\r\n# 年末年始\r\n12/29-1/3                 # 年末年始\r\n\r\n"
                               "[Working Holiday]\r\n# 例\r\n";

// m_clock and m_boxes must stay declared before m_session, whose initialiser uses them. Members
// are destroyed in reverse, so the session also goes before the two.
class SpecialdayEditingTest : public testing::Test {
protected:
    TFixedClock m_clock{QDate(2027, 1, 3)};
    TRecordedMessageBoxes m_boxes;
    TSession m_session{m_clock, m_boxes};
    QTemporaryDir m_dir;

    void SetUp() override { Open(m_dir.path(), kSpecialday); }

    // Can be called again in a test, for another folder or other contents; the session then moves
    // to the new files. A failed ASSERT here returns from Open only: in SetUp that keeps the test
    // body from running, but after a call inside a test the body goes on.
    void Open(const QString& folder, const QByteArray& specialday)
    {
        const TDefinitionPaths standard = DefinitionPathsIn(QStringLiteral(RESOURCES_DIR));
        const TDefinitionPaths paths = DefinitionPathsIn(folder);
        // The national holidays and equinoxes come from the standard files, so 2027/5/3 or 3/21
        // rest without a line in Specialday.TXT.
        for (const DefinitionFile file : {DefinitionFile::Holiday, DefinitionFile::Syunbun, DefinitionFile::Syuubun})
            WriteBytes(paths[file], ReadBytes(standard[file]));
        WriteBytes(paths[DefinitionFile::Specialday], specialday);
        // The last folder is where the standard files are, which lets the session tell a shipped
        // Specialday.TXT from the copy in the data folder. Folders and paths must both be set
        // before LoadRules reads the files.
        m_session.SetFolders({folder + u'/', folder + QStringLiteral("/Quorvane.INI"), QStringLiteral(RESOURCES_DIR)});
        m_session.SetPaths(paths);
        ASSERT_TRUE(m_session.LoadRules()) << m_session.RulesProblem().toStdString();
    }

    QString Path() const { return m_session.Paths()[DefinitionFile::Specialday]; }
    QByteArray File() const { return ReadBytes(Path()); }
    // Asks the session's model, not the file, so it shows whether a change also reached the loaded
    // rules.
    bool Rests(TDate d) { return IsRestDay(m_session.Model(), d); }
    TSpecialdayEditing& Editing() { return m_session.SpecialdayEditing(); }

    // kSpecialday with lines after "12/29-1/3 ... # 年末年始" and after "# 例".
    static QByteArray With(const QByteArray& special, const QByteArray& working = {})
    {
        // special lands before the blank line that closes its section, working at the end of the
        // file. Each line passed in must bring its own CRLF; with both empty the result equals
        // kSpecialday.
        return "\xEF\xBB\xBF# 会社の休み\r\n[Holiday of Week]\r\nSat\r\nSun\r\n\r\n[Special Holiday]\r\n# 年末年始\r\n"
               "12/29-1/3                 # 年末年始\r\n" +
               special + "\r\n[Working Holiday]\r\n# 例\r\n" + working;
    }
};

} // namespace

TEST_F(SpecialdayEditingTest, AClickAddsTheLineAndASecondTakesItAway)
{
    QSignalSpy reloaded(&m_session, &TSession::RulesReloaded);
    ASSERT_FALSE(Rests(D(2027, 8, 13)));
    TSpecialdayChange c = m_session.MarkDays(D(2027, 8, 13), D(2027, 8, 13), true, QStringLiteral("夏季休暇"));
    EXPECT_TRUE(c.Written) << c.Problem.toStdString();
    EXPECT_EQ(File(), With("2027/8/13 # 夏季休暇\r\n"));
    // One write gives one reload, and it is over when MarkDays returns: the next line already sees
    // the new rest day.
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_TRUE(Rests(D(2027, 8, 13)));
    EXPECT_EQ(Editing().UsedNames(), QStringList{QStringLiteral("夏季休暇")});

    c = m_session.MarkDays(D(2027, 8, 13), D(2027, 8, 13), false);
    EXPECT_TRUE(c.Written) << c.Problem.toStdString();
    EXPECT_EQ(File(), kSpecialday); // no 出勤日 line: the day simply works again
    EXPECT_FALSE(Rests(D(2027, 8, 13)));
    EXPECT_EQ(reloaded.count(), 2);
}

TEST_F(SpecialdayEditingTest, ARangeIsOneLineAndAClickInsideSplitsIt)
{
    ASSERT_TRUE(m_session.MarkDays(D(2027, 8, 12), D(2027, 8, 17), true, QStringLiteral("夏季休暇")).Written);
    // 8/14 and 8/15 rest by the weekly rules already, yet the range stays one line.
    EXPECT_EQ(File(), With("2027/8/12-2027/8/17 # 夏季休暇\r\n"));

    // 8/16 is a Monday that rests only by this line, so taking it out is enough and no 出勤日 line is
    // written.
    ASSERT_TRUE(m_session.MarkDays(D(2027, 8, 16), D(2027, 8, 16), false).Written);
    // Without 8/16 the range 8/12-8/17 leaves 8/12-8/15 and 8/17. Both keep the name, and a part
    // of one day is written as a single date.
    EXPECT_EQ(File(), With("2027/8/12-2027/8/15 # 夏季休暇\r\n2027/8/17 # 夏季休暇\r\n"));
    EXPECT_FALSE(Rests(D(2027, 8, 16)));
    EXPECT_TRUE(Rests(D(2027, 8, 17)));

    // A Saturday inside the range: out of the line, and still a rest day by
    // [Holiday of Week], so it gets its 出勤日 line.
    ASSERT_TRUE(m_session.MarkDays(D(2027, 8, 14), D(2027, 8, 14), false).Written);
    EXPECT_EQ(File(), With("2027/8/12-2027/8/13 # 夏季休暇\r\n2027/8/15 # 夏季休暇\r\n2027/8/17 # 夏季休暇\r\n",
                           "2027/8/14 # 出勤日\r\n"));
    EXPECT_FALSE(Rests(D(2027, 8, 14)));
}

TEST_F(SpecialdayEditingTest, HandWrittenRulesGetTheOppositeLine)
{
    // 5/3 (憲法記念日, Holiday.TXT), a Sunday (weekly) and 12/30 (12/29-1/3) made working days.
    for (const TDate d : {D(2027, 5, 3), D(2027, 5, 9), D(2027, 12, 30)}) {
        SCOPED_TRACE(d);
        const TSpecialdayChange c = m_session.MarkDays(d, d, false);
        EXPECT_TRUE(c.Written) << c.Problem.toStdString();
        EXPECT_FALSE(Rests(d));
    }
    // The new lines carry the year, so 2027/12/30 works while the yearless 12/29-1/3 still gives
    // rest on 12/30 of other years.
    EXPECT_EQ(File(), With({}, "2027/5/3 # 出勤日\r\n2027/5/9 # 出勤日\r\n2027/12/30 # 出勤日\r\n"));
    // And back: the 出勤日 lines go, the hand-written rules were never touched.
    ASSERT_TRUE(m_session.MarkDays(D(2027, 5, 3), D(2027, 5, 3), true).Written);
    ASSERT_TRUE(m_session.MarkDays(D(2027, 5, 9), D(2027, 5, 9), true).Written);
    EXPECT_EQ(File(), With({}, "2027/12/30 # 出勤日\r\n"));
    EXPECT_TRUE(Rests(D(2027, 5, 3)));
}

TEST_F(SpecialdayEditingTest, AHandWrittenWorkingDayCannotRestAndSaysWhy)
{
    Open(m_dir.path(), kSpecialday + "3/31\r\n");
    const TSpecialdayChange c = m_session.MarkDays(D(2027, 3, 30), D(2027, 3, 31), true);
    // Part of the span is enough for Written: 3/30 gets its line, while 3/31 stays a working day
    // and is explained in Notes.
    EXPECT_TRUE(c.Written);
    EXPECT_EQ(File(), With("2027/3/30\r\n", "3/31\r\n"));
    EXPECT_EQ(c.Notes, QStringList{QStringLiteral("2027/3/31 は [Working Holiday] の行 \"3/31\"（13 行目）で出勤日のため、"
                                                  "休日にできません。")});
    EXPECT_FALSE(Rests(D(2027, 3, 31)));
}

TEST_F(SpecialdayEditingTest, AnEmptyOrOutOfRangeSpanIsRefused)
{
    // An end before its start, then spans that leave the range by one day at either side. The last
    // two also hold a valid day, yet they are refused whole and not cut to fit.
    for (const auto& [first, last] : {std::pair{D(2027, 8, 16), D(2027, 8, 13)}, std::pair{FirstDate - 1, FirstDate},
                                      std::pair{LastDate, LastDate + 1}}) {
        const TSpecialdayChange c = m_session.MarkDays(first, last, true);
        EXPECT_FALSE(c.Written);
        EXPECT_TRUE(c.Problem.contains(QStringLiteral("の中の期間ではありません"))) << c.Problem.toStdString();
    }
    EXPECT_EQ(File(), kSpecialday);
}

TEST_F(SpecialdayEditingTest, NothingToChangeWritesNothing)
{
    QSignalSpy history(&Editing(), &TSpecialdayEditing::HistoryChanged);
    const TSpecialdayChange c = m_session.MarkDays(D(2027, 8, 14), D(2027, 8, 15), true); // a weekend
    EXPECT_FALSE(c.Written);
    EXPECT_TRUE(c.Problem.isEmpty());
    EXPECT_EQ(File(), kSpecialday);
    EXPECT_FALSE(QFileInfo::exists(TNumberedBackup::Candidate(Path(), 1)));
    EXPECT_EQ(history.count(), 0);
}

TEST_F(SpecialdayEditingTest, UndoAndRedoStepThroughThisRunsChanges)
{
    QSignalSpy history(&Editing(), &TSpecialdayEditing::HistoryChanged);
    EXPECT_FALSE(Editing().CanUndo());
    ASSERT_TRUE(m_session.MarkDays(D(2027, 8, 13), D(2027, 8, 16), true, QStringLiteral("夏季休暇")).Written);
    const QByteArray afterFirst = File();
    ASSERT_TRUE(m_session.MarkDays(D(2027, 5, 6), D(2027, 5, 6), true).Written);
    EXPECT_EQ(Editing().UndoText(), QStringLiteral("2027/5/6 を休日に"));

    // Undo brings back the exact bytes from before the change and reloads the rules, so file and
    // model step back together.
    EXPECT_TRUE(Editing().Undo().Written);
    EXPECT_EQ(File(), afterFirst);
    EXPECT_FALSE(Rests(D(2027, 5, 6)));
    EXPECT_TRUE(Editing().Undo().Written);
    EXPECT_EQ(File(), kSpecialday);
    EXPECT_FALSE(Editing().CanUndo());
    // After two undos the next redo is the older change, the range, and not the mark of 5/6 that
    // was undone first.
    EXPECT_EQ(Editing().RedoText(), QStringLiteral("2027/8/13-2027/8/16 を休日に"));
    EXPECT_TRUE(Editing().Redo().Written);
    EXPECT_EQ(File(), afterFirst);
    EXPECT_TRUE(Rests(D(2027, 8, 13)));
    // A new change drops what could be redone.
    ASSERT_TRUE(m_session.MarkDays(D(2027, 10, 1), D(2027, 10, 1), true).Written);
    EXPECT_FALSE(Editing().CanRedo());
    // One signal for each step: three marks, two undos and one redo.
    EXPECT_EQ(history.count(), 6);
}

TEST_F(SpecialdayEditingTest, UndoRefusesWhenTheFileWasChangedElsewhere)
{
    ASSERT_TRUE(m_session.MarkDays(D(2027, 8, 13), D(2027, 8, 13), true).Written);
    const QByteArray edited = File() + "2027/9/1\r\n";
    // Writes past the session, as another editor would. Undo must compare the file with what it
    // wrote last, or it would wipe out the 9/1 line.
    WriteBytes(Path(), edited);
    const TSpecialdayChange c = Editing().Undo();
    EXPECT_FALSE(c.Written);
    EXPECT_EQ(c.Problem, u'"' + Path() + QStringLiteral("\" はこの変更の後にほかで変更されたため、元に戻せません。"));
    EXPECT_EQ(File(), edited);
    // A refused undo stays in the history instead of being used up.
    EXPECT_TRUE(Editing().CanUndo());
}

TEST_F(SpecialdayEditingTest, OneNumberedBackupBeforeTheRunsFirstChange)
{
    ASSERT_TRUE(m_session.MarkDays(D(2027, 8, 13), D(2027, 8, 13), true).Written);
    ASSERT_TRUE(m_session.MarkDays(D(2027, 8, 16), D(2027, 8, 16), true).Written);
    // The backup holds the bytes from before the first change. A second backup would hold the 8/13
    // line, so the later change must not make one.
    EXPECT_EQ(ReadBytes(TNumberedBackup::Candidate(Path(), 1)), kSpecialday);
    EXPECT_FALSE(QFileInfo::exists(TNumberedBackup::Candidate(Path(), 2)));
}

TEST_F(SpecialdayEditingTest, TheShippedFileIsNotEdited)
{
    // Only the paths change, without LoadRules: the refusal depends on where the file is, not on
    // which rules are loaded.
    m_session.SetPaths(DefinitionPathsIn(QStringLiteral(RESOURCES_DIR)));
    const QString shipped = QDir::toNativeSeparators(m_session.Paths()[DefinitionFile::Specialday]);
    const QString expected = u'"' + shipped + QStringLiteral("\" はプログラムに付属の標準ファイルのため、ここでは変更できません。"
                                                             "オプションでデータフォルダーの Specialday.TXT を選んで下さい。");
    EXPECT_EQ(Editing().Refusal(), expected);
    const QByteArray before = ReadBytes(m_session.Paths()[DefinitionFile::Specialday]);
    const TSpecialdayChange c = m_session.MarkDays(D(2027, 8, 13), D(2027, 8, 13), true);
    EXPECT_FALSE(c.Written);
    EXPECT_EQ(c.Problem, expected);
    EXPECT_EQ(ReadBytes(m_session.Paths()[DefinitionFile::Specialday]), before);
}

TEST_F(SpecialdayEditingTest, AFullDiskOrAReadOnlyFolderChangesNothing)
{
    TSmallTmpfs disk(64 * 1024);
    // Mounting needs rights that a test run may not have; then the test is skipped, not failed.
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Why();
    Open(disk.Path(), kSpecialday);
    // A full disk is not known beforehand: there is no refusal, and only the attempt to write
    // finds it.
    EXPECT_TRUE(Editing().Refusal().isEmpty());
    disk.Fill();
    TSpecialdayChange c = m_session.MarkDays(D(2027, 8, 13), D(2027, 8, 13), true);
    EXPECT_FALSE(c.Written);
    EXPECT_TRUE(c.Problem.contains(disk.Path())) << c.Problem.toStdString();
    // The old file must survive a write that fails halfway, and neither the model nor the history
    // may take the change for made.
    EXPECT_EQ(File(), kSpecialday);
    EXPECT_FALSE(Rests(D(2027, 8, 13)));
    EXPECT_FALSE(Editing().CanUndo());
    disk.Drain();

    // Read-only, as a file on a read-only medium is for every user (root too).
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.Path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    c = m_session.MarkDays(D(2027, 8, 13), D(2027, 8, 13), true);
    EXPECT_FALSE(c.Written);
    EXPECT_EQ(c.Problem, u'"' + Path() + QStringLiteral("\" は書き込みが禁止されているため、変更できません。"));
    EXPECT_EQ(c.Problem, Editing().Refusal());
    EXPECT_EQ(File(), kSpecialday);
}

TEST_F(SpecialdayEditingTest, NamesBeyondTheBasicPlaneAreWrittenWhole)
{
    // The name the year window's popup hands over, in each encoding the file
    // may have: kept in the file's own where it can hold it, else the file
    // gives way to UTF-8 with a mark.
    const QString name = QStringLiteral("夏祭り🎉𠮷");
    const QString text = QStringLiteral("# 会社の休み\r\n[Special Holiday]\r\n");
    const QString added = QStringLiteral("2027/7/12 # 夏祭り🎉𠮷\r\n");
    // The text ends with the [Special Holiday] header, so the new line is simply the end of the
    // file. In the CP932 case Before and After differ in encoding: the two last characters of the
    // name have no code in CP932.
    const struct {
        const char* What;
        QByteArray Before;
        QByteArray After;
    } kCases[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8(), "\xEF\xBB\xBF" + (text + added).toUtf8()},
        {"UTF-8", text.toUtf8(), (text + added).toUtf8()},
        {"UTF-16", QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(text),
         QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(text + added)},
        {"CP932", QStringEncoder("windows-31j")(text), "\xEF\xBB\xBF" + (text + added).toUtf8()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir folder;
        Open(folder.path(), c.Before);
        const TSpecialdayChange change = m_session.MarkDays(D(2027, 7, 12), D(2027, 7, 12), true, name);
        EXPECT_TRUE(change.Written) << change.Problem.toStdString();
        EXPECT_EQ(File(), c.After);
        EXPECT_EQ(Editing().UsedNames(), QStringList{name});
    }
}

TEST_F(SpecialdayEditingTest, TheOriginNamesTheLineThatMakesTheDay)
{
    ASSERT_TRUE(m_session.MarkDays(D(2027, 8, 13), D(2027, 8, 16), true, QStringLiteral("夏季休暇")).Written);
    ASSERT_TRUE(m_session.MarkDays(D(2027, 5, 5), D(2027, 5, 5), false).Written);
    using S = TDayOrigin::TSource;
    // The table also fixes which rule wins. 8/15 lies inside the marked range 8/13-8/16, yet its
    // origin is the weekly Sun line; 5/5 is a national holiday, yet the working line decides. A
    // null Line leaves the text unchecked.
    const struct {
        TDate Date;
        S Source;
        const char16_t* Line;
        bool Own;
    } kCases[] = {
        {D(2027, 8, 13), S::SpecialLine, u"2027/8/13-2027/8/16 # 夏季休暇", true},
        {D(2027, 5, 5), S::WorkingLine, u"2027/5/5 # 出勤日", true},
        {D(2027, 12, 30), S::SpecialLine, u"12/29-1/3                 # 年末年始", false},
        {D(2027, 8, 15), S::WeeklyLine, u"Sun", false},
        {D(2027, 5, 3), S::HolidayLine, nullptr, false},
        {D(2027, 3, 22), S::Substitute, nullptr, false}, // 3/21 春分の日 is a Sunday
        {D(2027, 8, 12), S::None, nullptr, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Date);
        const TDayOrigin o = Editing().Origin(c.Date);
        EXPECT_EQ(o.Source, c.Source);
        if (c.Line) {
            EXPECT_EQ(o.LineText, QString::fromUtf16(c.Line));
        }
        EXPECT_EQ(o.IsOwnLine, c.Own);
    }
    const TDayOrigin holiday = Editing().Origin(D(2027, 5, 3));
    EXPECT_EQ(holiday.Path, m_session.Paths()[DefinitionFile::Holiday]);
    EXPECT_TRUE(holiday.LineText.contains(QStringLiteral("憲法記念日"))) << holiday.LineText.toStdString();
    EXPECT_GT(holiday.LineNumber, 0);
    // Lines count from 1, comments included: # 会社の休み, [Holiday of Week], Sat, Sun. The lines
    // written above went in further down and do not shift it.
    EXPECT_EQ(Editing().Origin(D(2027, 8, 15)).LineNumber, 4);
}
