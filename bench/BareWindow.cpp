// The yardstick of bench/startup_time.sh: the smallest Qt Widgets program
// that puts a window on the screen, one label in it.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("期間内の平日・休日を数える"));
    label.setWindowTitle(QStringLiteral("bare-qt-window"));
    label.show();
    return QApplication::exec();
}
