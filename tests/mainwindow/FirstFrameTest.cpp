// The program's window is shown before its controls are made (the display
// server maps it while the fonts load): its first frame must still show every
// control with its final content, and an error of the start comes over that
// complete frame.

#include "FakeAssociations.h"
#include "FixedClock.h"
#include "MainWindow.h"
#include "MainWindowControls.h"
#include "RecordedMessageBoxes.h"
#include "StartedProgram.h"
#include "TestMainWindowServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A message box that, like a real modal one, runs the event loop while it is up.
class TModalMessageBoxes : public TRecordedMessageBoxes {
public:
    // What the main window's period line said when the last box came up.
    QString MessageAtBox;

    TMessageAnswer Show(TMessageKind kind, const QString& text, TMessageButtons buttons) override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->windowTitle() == TMainWindow::Title() && window->isVisible())
                if (const auto* label = window->findChild<QLabel*>(QStringLiteral("LabelMessage")))
                    MessageAtBox = label->text();
        QTest::qWait(50);
        return TRecordedMessageBoxes::Show(kind, text, buttons);
    }
};

// Every paint of the main window or a control in it, with what the period
// line said at that moment.
class TPaintLog : public QObject {
public:
    QStringList MessagesAtPaint;
    int Paints = 0;


protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            const QWidget* window = widget ? widget->window() : nullptr;
            if (window && window->windowTitle() == TMainWindow::Title()) {
                const auto* message = window->findChild<QLabel*>(QStringLiteral("LabelMessage"));
                MessagesAtPaint.append(message ? message->text() : QStringLiteral("(no period line)"));
                ++Paints;
            }
        }
        return false;
    }
};

class FirstFrameTest : public testing::Test {
protected:
    QTemporaryDir m_root;
    TFixedClock m_clock{QDate(2026, 12, 16)};
    TModalMessageBoxes m_messages;
    TFakeAssociations m_associations{QStringLiteral("/usr/bin/editor")};
    std::unique_ptr<TCalendarModel> m_model = std::make_unique<TCalendarModel>();
    QString m_dataFolder = m_root.filePath(QStringLiteral("data/"));
    TPaintLog m_paints;

    void SetUp() override { qApp->installEventFilter(&m_paints); }
    void TearDown() override { qApp->removeEventFilter(&m_paints); }

    TStartedProgram Start()
    {
        TProgramServices services = TestMainWindowServices(m_messages, m_clock, m_associations, m_dataFolder);
        services.ShowWhileBuilding = true;
        return TStartedProgram(*m_model, services);
    }

    // The window's pixels as last flushed to the screen (not painted anew).
    static QImage Flushed(const QWidget& window)
    {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

TEST_F(FirstFrameTest, TheFirstFrameIsTheCompleteWindow)
{
    // The window as made before it is shown, once painted and left alone.
    QImage before;
    {
        TProgramServices services = TestMainWindowServices(m_messages, m_clock, m_associations, m_dataFolder);
        TStartedProgram made(*m_model, services);
        made->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(made.get()));
        QTest::qWait(100);
        before = Flushed(*made);
    }
    m_paints.Paints = 0;
    m_paints.MessagesAtPaint.clear();
    auto form = Start();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(m_paints.Paints, 0) << "painted before the start ended";
    for (int i = 0; i < 200 && m_paints.Paints == 0; ++i)
        QTest::qWait(1);
    ASSERT_GT(m_paints.Paints, 0);
    const QImage first = Flushed(*form);
    QTest::qWait(300);
    const QImage settled = Flushed(*form);
    if (qEnvironmentVariableIsSet("FIRST_FRAME_DUMP")) {
        before.save(QStringLiteral("/tmp/ff-before.png"));
        first.save(QStringLiteral("/tmp/ff-first.png"));
        settled.save(QStringLiteral("/tmp/ff-settled.png"));
    }
    EXPECT_EQ(first, settled) << "a control was drawn after the first frame";
    EXPECT_EQ(first, before) << "the first frame differs from the window made before it was shown";
    EXPECT_EQ(form->geometry().size(), before.deviceIndependentSize().toSize());
    for (const QString& message : m_paints.MessagesAtPaint)
        EXPECT_EQ(message, QStringLiteral("今日から今日まで 0日"));
}

TEST_F(FirstFrameTest, TheStartsErrorIsShownOverTheCompleteWindow)
{
    // Holiday.TXT that is not a plain file: the first reload of the rules
    // fails while the window is shown but not yet complete.
    ASSERT_TRUE(QDir().mkpath(m_dataFolder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_dataFolder + QStringLiteral("Holiday.TXT")).constData(), 0600), 0);
    auto form = Start();
    ASSERT_EQ(m_messages.Shown.size(), 1) << m_messages.Texts().join(u'\n').toStdString();
    EXPECT_EQ(m_messages.Shown[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(m_messages.Shown[0].Text.contains(m_dataFolder + QStringLiteral("Holiday.TXT")));
    // The box came over the complete window, painted only complete.
    EXPECT_EQ(m_messages.MessageAtBox, QStringLiteral("今日から今日まで 0日"));
    for (int i = 0; i < 200 && m_paints.Paints == 0; ++i)
        QTest::qWait(1);
    ASSERT_GT(m_paints.Paints, 0);
    for (const QString& message : m_paints.MessagesAtPaint)
        EXPECT_EQ(message, QStringLiteral("今日から今日まで 0日"));
    EXPECT_EQ(FindControls(*form).LabelWorkday->text(), QStringLiteral("平日： ？"));
}
