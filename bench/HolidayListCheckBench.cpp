// How long the window's thread stands still while the holiday-list check
// compares a long list: the comparison on the window's thread (as the check
// used to run it, the yardstick) against the same comparison apart
// (TWorkInProgress), interleaved in one run. Measured: the longest gap
// between two ticks of a 5 ms timer of the window's thread, and the wall
// time; also the list's reading both ways. Usage:
// holiday_list_check_bench LIST.csv [HOLIDAY.TXT [rounds]] (HOLIDAY.TXT: the
// rules to compare with, e.g. after 追加 wrote the list's days into it;
// default the standard file)

#include "DiscardedDiagnostics.h"
#include "FixedClock.h"
#include "HolidayList.h"
#include "HolidayListVerification.h"
#include "Session.h"
#include "WorkInProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: holiday_list_check_bench LIST.csv [rounds]\n");
        return 2;
    }
    const QString listPath = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    QTemporaryDir dir;
    for (const char* name : {"Day.TXT", "Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT"})
        QFile::copy(QStringLiteral(RESOURCES_DIR "/") + QString::fromLatin1(name), dir.filePath(QString::fromLatin1(name)));
    if (argc > 2) {
        QFile::remove(dir.filePath(QStringLiteral("Holiday.TXT")));
        QFile::copy(QString::fromLocal8Bit(argv[2]), dir.filePath(QStringLiteral("Holiday.TXT")));
    }
    TFixedClock clock{QDate(2027, 2, 5)};
    TDiscardedDiagnostics diagnostics;
    TSession session{clock, diagnostics};
    session.SetFolders({dir.path() + u'/', dir.filePath(QStringLiteral("Quorvane.INI")), QStringLiteral(RESOURCES_DIR)});
    session.SetPaths(DefinitionPathsIn(dir.path()));
    session.LoadRules();
    const THolidayList list = THolidayList::Read(listPath);
    QWidget window;
    window.show();

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    tick.start(5);
    const auto measure = [&](const char* name, const std::function<void()>& run) {
        QApplication::processEvents();
        sinceTick.restart();
        longestGap = 0;
        QElapsedTimer wall;
        wall.start();
        run();
        QApplication::processEvents(); // the tick after the run
        std::printf("%-26s wall %6lld ms, window thread still for %6lld ms at most\n", name,
                    static_cast<long long>(wall.elapsed()), static_cast<long long>(longestGap));
    };
    for (int round = 0; round < rounds; ++round) {
        measure("read on the window's thread", [&] { (void)THolidayList::Read(listPath); });
        measure("read apart", [&] {
            TWorkInProgress(&window, QStringLiteral("読み")).Run([&listPath](const std::atomic<bool>&) {
                (void)THolidayList::Read(listPath);
            });
        });
        const THolidayListVerification verification(session, list, listPath);
        measure("on the window's thread", [&] { (void)verification.Compare(false); });
        measure("apart (TWorkInProgress)", [&] {
            const auto compare = verification.CompareApart(false);
            TWorkInProgress(&window, QStringLiteral("照合")).Run([&compare](const std::atomic<bool>& cancelled) {
                (void)compare(cancelled);
            });
        });
    }
    return 0;
}
