// The real message boxes and Qt's own texts, shown on the offscreen platform.

#include "QtMessageBoxes.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Checks message boxes and Qt's translated texts against a live QApplication. Each box test queues
// a zero-delay timer before it opens a box; the call then blocks in the box's own event loop,
// where the timer fires, inspects the active modal widget and clicks OK so that the call returns.
// What the timer's lambda sees goes into locals of the test, captured by reference, and is
// compared after the box has closed.
TEST(QtMessageBoxes, TextIsShownAsWrittenNeverAsMarkup)
{
    const QString text = QStringLiteral("正しくない行です \"<b>5/5</b> &amp; <i>x\" 無視します");
    int plainLabels = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // text() gives back the raw string even for a label that renders markup, so the format has
        // to be checked as well.
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == text && label->textFormat() == Qt::PlainText)
                ++plainLabels;
        box->button(QMessageBox::Ok)->click();
    });
    TQtMessageBoxes messages;
    EXPECT_EQ(messages.Error(text), TMessageAnswer::Ok);
    EXPECT_EQ(plainLabels, 1);
}

TEST(QtTranslations, QtsOwnTextsAreJapanese)
{
    // Without a translation, translate() returns the English source text, so the checks below
    // would mean nothing.
    ASSERT_TRUE(InstallQtTranslations(*qApp));
    // The edit field's context menu (also the date picker's) and a standard button.
    EXPECT_TRUE(QCoreApplication::translate("QLineEdit", "&Undo").startsWith(QStringLiteral("元に戻す")))
        << QCoreApplication::translate("QLineEdit", "&Undo").toStdString();
    EXPECT_TRUE(QCoreApplication::translate("QLineEdit", "&Copy").startsWith(QStringLiteral("コピー")));
}

TEST(QtMessageBoxes, ABoxIsCentredOnTheActiveWindow)
{
    // A check's message came up at the screen's top-left corner: it had no window to stand on.
    QWidget window;
    window.setGeometry(300, 200, 400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    // The box is given no window here, so its parent can only come from the active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* parentSeen = nullptr;
    QPoint centreSeen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        parentSeen = box->parentWidget();
        centreSeen = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    TQtMessageBoxes messages;
    messages.Show(TMessageKind::Information, QStringLiteral("祝日一覧と規則は一致しています。"), TMessageButtons::Ok);
    EXPECT_EQ(parentSeen, &window);
    EXPECT_LE((centreSeen - window.frameGeometry().center()).manhattanLength(), 40);
}

TEST(QtMessageBoxes, TheBoxesOfAnotherWindowStandOverItNotOverTheMainWindow)
{
    // The year calendar's boxes came up over the main window and raised it above the calendar.
    QWidget main;
    main.setGeometry(20, 20, 300, 200);
    QWidget year;
    year.setGeometry(340, 200, 440, 360);
    year.show();
    // Shown after the calendar, so that stacking order does not favour the window expected below.
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&year));
    QWidget* parentSeen = nullptr;
    QPoint centreSeen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        parentSeen = box->parentWidget();
        centreSeen = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    });
    TQtMessageBoxes messages(&main);
    const std::unique_ptr<TMessageBoxes> overYear = messages.ForWindow(&year);
    overYear->Error(QStringLiteral("\"Specialday.TXT\" はこの変更の後にほかで変更されたため、元に戻せません。"));
    EXPECT_EQ(parentSeen, &year);
    // The two windows' centres, about (169, 119) and (559, 379), lie some 650 apart, so a box over
    // the wrong window cannot pass.
    EXPECT_LE((centreSeen - year.frameGeometry().center()).manhattanLength(), 4);
}
