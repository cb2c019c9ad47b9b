// The year listing on a double click on the window's background, through the
// real window and its own rule files.

#include "DefinitionLoader.h"
#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "StartedProgram.h"
#include "RecordedMessageBoxes.h"
#include "RecordingDocumentOpener.h"
#include "ScopedEnv.h"
#include "SystemMenu.h"
#include "TestMainWindowServices.h"
#include "YearListingFile.h"
#include "MainWindowControls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Weekly rest on Saturdays and Sundays, the year end off, and two forced
// working days in 2027: Culture Day (a Wednesday) and Saturday 9 January.
const char* const kSpecialday = "[Holiday of Week]\r\nSat\r\nSun\r\n[Special Holiday]\r\n12/29-1/3\r\n"
                                "[Working Holiday]\r\n2027/11/3\r\n2027/1/9\r\n";

class YearListingTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    TScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_root.filePath(QStringLiteral("run")).toUtf8()};
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TRecordedMessageBoxes m_messages;
    TFakeAssociations m_associations;
    TRecordingDocumentOpener m_opener;
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    TStartedProgram m_form;

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(RuntimeFolder()));
        ASSERT_EQ(::chmod(QFile::encodeName(RuntimeFolder()).constData(), 0700), 0);
        // The data folder gets the test's Specialday.TXT; the first start
        // copies the other standard files beside it.
        const QString data = m_root.filePath(QStringLiteral("data/"));
        ASSERT_TRUE(QDir().mkpath(data));
        QFile special(data + QStringLiteral("Specialday.TXT"));
        ASSERT_TRUE(special.open(QIODevice::WriteOnly));
        special.write(kSpecialday);
        special.close();

        TProgramServices services = TestMainWindowServices(m_messages, m_clock, m_associations, data);
        services.Opener = &m_opener;
        m_form = TStartedProgram(*m_model, services);
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        ASSERT_TRUE(m_messages.Shown.isEmpty()) << m_messages.Texts().join(u'\n').toStdString();
    }

    QString RuntimeFolder() const { return m_root.filePath(QStringLiteral("run")); }
    QString ListingPath(int year) const
    {
        return RuntimeFolder() + QStringLiteral("/quorvane/Quorvane%1.txt").arg(year);
    }

    // A point on the window that no control covers: left of the controls.
    QPoint Background() const { return QPoint(5, 130); }

    void SetDates(const QDate& from, const QDate& to)
    {
        FindControls(*m_form).FromDatePicker->setDate(from);
        FindControls(*m_form).ToDatePicker->setDate(to);
    }

    void DoubleClickBackground()
    {
        ASSERT_EQ(m_form->childAt(Background()), nullptr);
        QTest::mouseDClick(m_form.get(), Qt::LeftButton, {}, Background());
    }

    // A right click at pos in widget through the window system; whether the
    // window's menu opened. Any menu that opens is closed again.
    bool RightClickOpensWindowMenu(QWidget* widget, QPoint pos)
    {
        bool opened = false;
        const QMetaObject::Connection shown =
            QObject::connect((*m_form->findChild<TSystemMenu*>()).Menu(), &QMenu::aboutToShow, [&] { opened = true; });
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        closer.start();
        const QPoint at = widget->mapTo(m_form.get(), pos);
        QTest::mousePress(m_form->windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseRelease(m_form->windowHandle(), Qt::RightButton, {}, at);
        QTest::qWait(50);
        closer.stop();
        QObject::disconnect(shown);
        return opened;
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // The listing's lines, after checking the form of the bytes: UTF-8
    // without a byte-order mark, every line (the last too) ended by CR LF.
    static QStringList ListingLines(const QString& path)
    {
        const QByteArray bytes = ReadAll(path);
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));
        QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast(); // after the last CR LF
        return lines;
    }
};

} // namespace

TEST_F(YearListingTest, DoubleClickListsTheYearOfTheFromDateAndOpensIt)
{
    // Each row: the dates set, the year listed, its day count and day lines
    // that show each mark.
    const struct {
        const char* Name;
        QDate From;
        QDate To;
        int Year;
        int Days;
        QStringList Lines;
    } kCases[] = {
        {"marks of 2027", QDate(2027, 3, 1), QDate(2027, 3, 31), 2027, 365,
         {
             QStringLiteral("1/1\t○祝休　　"),   // national holiday on a Friday, also in the year-end rest
             QStringLiteral("1/8\t　　　　　"),  // an ordinary Friday
             QStringLiteral("1/9\t　　　土出"),  // forced working day on a weekly rest Saturday
             QStringLiteral("1/10\t○　　日　"),  // weekly rest Sunday
             QStringLiteral("1/11\t○祝休　　"),  // the second Monday of January
             QStringLiteral("2/11\t○祝休　　"),  // national holiday on a Thursday
             QStringLiteral("3/21\t○祝休日　"),  // vernal equinox day on a Sunday
             QStringLiteral("3/22\t○　休　　"),  // its substitute holiday
             QStringLiteral("11/3\t　祝休　出"), // national holiday forced to be a working day
             QStringLiteral("12/31\t○　休　　"), // the year-end rest
         }},
        {"leap year", QDate(2016, 2, 1), QDate(2016, 2, 1), 2016, 366,
         {QStringLiteral("2/29\t　　　　　"), QStringLiteral("12/31\t○　休土　")}},
        {"from later than to", QDate(2017, 6, 1), QDate(2016, 1, 1), 2017, 365,
         {QStringLiteral("1/1\t○祝休日　"), QStringLiteral("1/2\t○　休　　")}},
        {"first year", QDate(1601, 1, 1), QDate(1601, 1, 1), 1601, 365,
         // The day table starts here: no year-end rest runs into 1 January.
         {QStringLiteral("1/1\t　　　　　"), QStringLiteral("1/6\t○　　土　"), QStringLiteral("12/31\t○　休　　")}},
        {"last year", QDate(2999, 12, 31), QDate(2999, 12, 31), 2999, 365,
         {QStringLiteral("1/1\t○祝休　　"), QStringLiteral("12/30\t○　休　　"),
          QStringLiteral("12/31\t○　休　　")}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        m_opener.Opened.clear();
        SetDates(c.From, c.To);
        DoubleClickBackground();

        const QString path = ListingPath(c.Year);
        ASSERT_EQ(m_opener.Opened, QStringList{path});
        const QStringList lines = ListingLines(path);
        ASSERT_EQ(lines.size(), 3 + c.Days);
        EXPECT_EQ(lines[0], QStringLiteral("○：休日　○がない日は休みではありません。"));
        EXPECT_EQ(lines[1], QStringLiteral("祝：祝日　休：休日指定、又は祝日　日～土：休む曜日指定　出：出勤日指定"));
        EXPECT_EQ(lines[2], QString());
        EXPECT_TRUE(lines[3].startsWith(QStringLiteral("1/1\t")));
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("12/31\t")));
        for (const QString& line : c.Lines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        EXPECT_TRUE(m_messages.Shown.isEmpty());
    }
}

TEST_F(YearListingTest, WithTheEraShownTheListingBeginsWithTheEraYears)
{
    const struct {
        QDate From;
        const char* Heading;
    } kCases[] = {
        {QDate(2027, 3, 1), "2027年（令和9年）"},
        {QDate(2019, 6, 1), "2019年（平成31年・令和元年）"},
        {QDate(1872, 6, 1), "1872年"}, // before the era dates: the Western year alone
    };
    m_form->SetEraShown(true);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Heading);
        SetDates(c.From, c.From);
        DoubleClickBackground();
        const QStringList lines = ListingLines(ListingPath(c.From.year()));
        ASSERT_EQ(lines.size(), 4 + QDate(c.From.year(), 12, 31).dayOfYear());
        EXPECT_EQ(lines[0], QString::fromUtf8(c.Heading));
        EXPECT_EQ(lines[1], QStringLiteral("○：休日　○がない日は休みではありません。"));
        EXPECT_TRUE(lines[4].startsWith(QStringLiteral("1/1\t")));
    }
    // Off again: no heading, as before the option.
    m_form->SetEraShown(false);
    DoubleClickBackground();
    EXPECT_EQ(ListingLines(ListingPath(1872)).first(), QStringLiteral("○：休日　○がない日は休みではありません。"));
}

TEST(YearListingFile, YearThatNoCountTouchedIsComputedFirst)
{
    // Rules just loaded, no year computed: the window always counts its
    // from-year first, so this is shown on the listing file alone.
    QTemporaryDir root;
    const QString runtime = root.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    TScopedEnv env("XDG_RUNTIME_DIR", runtime.toUtf8());
    auto model = std::make_unique<TCalendarModel>();
    TDefinitionLines lines;
    TRecordedMessageBoxes messages;
    LoadDefinitionFiles(*model, lines, DefinitionPathsIn(QStringLiteral(RESOURCES_DIR)), messages,
                        DefinitionCollator());
    ASSERT_TRUE(messages.Shown.isEmpty());
    ASSERT_FALSE(model->YearComputed[2030]);

    const QString path = YearListingFile::Write(*model, 2030, QStringLiteral("/"));
    EXPECT_EQ(path, runtime + QStringLiteral("/quorvane/Quorvane2030.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n1/14\t○祝休　　\r\n")));  // the second Monday of January
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n11/3\t○祝休日　\r\n")));  // Culture Day on a Sunday
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n11/4\t○　休　　\r\n")));  // and its substitute
}

TEST(YearListingFile, NameHoldsTheYearInFourDigits)
{
    EXPECT_EQ(YearListingFile::FileName(1601), QStringLiteral("Quorvane1601.txt"));
    EXPECT_EQ(YearListingFile::FileName(2017), QStringLiteral("Quorvane2017.txt"));
}

TEST_F(YearListingTest, DoubleClickAndRightClickAgreeOnWhatIsBackground)
{
    const TMainWindowControls ui = FindControls(*m_form);
    // The background is everything but a button, a picker, a check box or a
    // named-date group: the double click lists the year exactly where the
    // right click opens the window's menu. We used to list nothing on the
    // labels and panels while the right click treated them as background.
    const struct {
        const char* Name;
        QWidget* Target;
        QPoint At;
        bool IsBackground;
    } kCases[] = {
        {"bare window", m_form.get(), Background(), true},
        {"result label", ui.LabelMessage, QPoint(2, 2), true},
        {"count label", ui.LabelHoliday, QPoint(2, 2), true},
        {"message panel", ui.PanelMessage, QPoint(2, 2), true},
        {"check-box panel", ui.PanelCheckBox, QPoint(2, 2), true},
        {"check box", ui.CountStartDayBox, QPoint(6, 6), false},
        {"named-date group", ui.FromGroup, QPoint(2, 2), false},
        {"named-date button", ui.FromGroup->Button(1), QPoint(8, 6), false},
        {"date picker", ui.ToDatePicker, QPoint(8, 8), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        m_opener.Opened.clear();
        QTest::mouseDClick(c.Target, Qt::LeftButton, {}, c.At);
        EXPECT_EQ(m_opener.Opened.size(), c.IsBackground ? 1 : 0);
        EXPECT_EQ(RightClickOpensWindowMenu(c.Target, c.At), c.IsBackground);
    }
    // A double click with the right button is no double click of the window.
    m_opener.Opened.clear();
    QTest::mouseDClick(m_form.get(), Qt::RightButton, {}, Background());
    EXPECT_TRUE(m_opener.Opened.isEmpty());
}

TEST_F(YearListingTest, SecondListingReplacesTheFirst)
{
    SetDates(QDate(2027, 5, 1), QDate(2027, 5, 1));
    DoubleClickBackground();
    const QString path = ListingPath(2027);
    const QByteArray first = ReadAll(path);
    {
        QFile changed(path);
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        changed.write("edited by the viewer\r\n");
    }
    DoubleClickBackground();
    EXPECT_EQ(ReadAll(path), first);
    EXPECT_EQ(m_opener.Opened, (QStringList{path, path}));
    // Nothing but the listing is left in the folder.
    EXPECT_EQ(QDir(RuntimeFolder() + QStringLiteral("/quorvane")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Quorvane2027.txt")});
}

TEST_F(YearListingTest, LinkPlantedAtTheListingIsReplacedNotFollowed)
{
    const QString victim = m_root.filePath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me\n");
    }
    const QString path = ListingPath(2027);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(victim, path));

    SetDates(QDate(2027, 5, 1), QDate(2027, 5, 1));
    DoubleClickBackground();

    EXPECT_EQ(ReadAll(victim), QByteArray("keep me\n"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ListingLines(path).size(), 3 + 365);
    EXPECT_EQ(m_opener.Opened, QStringList{path});
}

TEST_F(YearListingTest, FileThatCannotBeWrittenIsReportedAndNothingOpened)
{
    // A folder where the listing should go: no process, root included, can
    // replace it by a file.
    const QString path = ListingPath(2027);
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0700), 0);
    SetDates(QDate(2027, 5, 1), QDate(2027, 5, 1));
    DoubleClickBackground();

    EXPECT_TRUE(m_opener.Opened.isEmpty());
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
    // The path and the system's reason after it.
    const QString text = m_messages.Shown[0].Text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("ファイル \"%1\" ").arg(path))) << text.toStdString();
    EXPECT_GT(text.size(), QStringLiteral("ファイル \"%1\" を作成できません。").arg(path).size());
}

TEST_F(YearListingTest, ReadOnlyFolderIsReportedAndNothingOpened)
{
    const QString folder = RuntimeFolder() + QStringLiteral("/quorvane");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        GTEST_SKIP() << "this user may write into read-only folders";
    SetDates(QDate(2027, 5, 1), QDate(2027, 5, 1));
    DoubleClickBackground();

    EXPECT_TRUE(m_opener.Opened.isEmpty());
    ASSERT_EQ(m_messages.Shown.size(), 1);
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(m_messages.Shown[0].Text.startsWith(QStringLiteral("ファイル \"%1\" ").arg(ListingPath(2027))))
        << m_messages.Shown[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ListingPath(2027)));
}

TEST_F(YearListingTest, UnsafePrivateFolderIsReportedAndNothingWritten)
{
    // Someone else's folder behind a link where the private folder belongs.
    const QString elsewhere = m_root.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString folder = RuntimeFolder() + QStringLiteral("/quorvane");
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    DoubleClickBackground();

    EXPECT_TRUE(m_opener.Opened.isEmpty());
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("フォルダー \"%1\" を使えません。シンボリック リンクです。").arg(folder)});
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST_F(YearListingTest, AProgramThatCannotStartIsReportedNoProgramIsNot)
{
    SetDates(QDate(2027, 5, 1), QDate(2027, 5, 1));
    const struct {
        const char* Name;
        TOpenOutcome Outcome;
        QStringList Expected;
    } kCases[] = {
        {"started", TOpenOutcome::Opened, {}},
        {"no associated program", TOpenOutcome::NoProgram, {}},
        // We used to say nothing when a terminal program found no terminal.
        {"not started",
         TOpenOutcome::NotStarted,
         {QStringLiteral("2027年の一覧を表示できませんでした。\r\r一覧のファイル \"%1\" を開くプログラムを起動できません。"
                         "拡張子\".txt\"の関連付けを見直して下さい。")
              .arg(ListingPath(2027))}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        m_opener.Outcome = c.Outcome;
        m_opener.Opened.clear();
        m_messages.Shown.clear();
        DoubleClickBackground();
        EXPECT_EQ(m_opener.Opened, QStringList{ListingPath(2027)});
        EXPECT_EQ(m_messages.Texts(), c.Expected);
        if (!c.Expected.isEmpty()) {
            EXPECT_EQ(m_messages.Shown.front().Kind, TMessageKind::Error);
        }
    }
}

TEST_F(YearListingTest, NoAssociatedProgramShowsNothing)
{
    m_opener.Outcome = TOpenOutcome::NoProgram;
    SetDates(QDate(2027, 5, 1), QDate(2027, 5, 1));
    DoubleClickBackground();
    EXPECT_EQ(m_opener.Opened, QStringList{ListingPath(2027)});
    EXPECT_TRUE(m_messages.Shown.isEmpty());
}
