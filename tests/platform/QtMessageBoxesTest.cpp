// The real message boxes and Qt's own texts, shown on the offscreen platform.

#include "QtMessageBoxes.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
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
