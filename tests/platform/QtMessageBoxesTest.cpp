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

TEST(QtMessageBoxes, TextIsShownAsWrittenNeverAsMarkup)
{
    const QString text = QStringLiteral("正しくない行です \"<b>5/5</b> &amp; <i>x\" 無視します");
    int plainLabels = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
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
