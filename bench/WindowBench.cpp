// The refresh of the period display after a date change, over the whole range
// 1601-2999 with every year computed, including the label updates. The window
// lives on the offscreen platform and is never painted.

#include "Clock.h"
#include "FakeAssociations.h"
#include "MainWindow.h"
#include "Program.h"
#include "SilentMessageBoxes.h"
#include "DatePicker.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_RefreshWholeRange(benchmark::State& state)
{
    QTemporaryDir root;
    const TSystemClock clock;
    TSilentMessageBoxes messages;
    const TFakeAssociations associations;
    auto model = std::make_unique<TCalendarModel>();
    TProgramServices services{messages, clock, associations, root.filePath(QStringLiteral("data/")),
                           QStringLiteral(RESOURCES_DIR), 1080, 19};
    TProgram program(services, model.get());
    TMainWindow& form = program.Window();
    auto* from = form.findChild<TDatePicker*>(QStringLiteral("FromDatePicker"));
    auto* to = form.findChild<TDatePicker*>(QStringLiteral("ToDatePicker"));
    from->setDate(QDate(1601, 1, 1));
    to->setDate(QDate(2999, 12, 31)); // computes every year once
    for (auto _ : state)
        form.RefreshPeriod(to);
    if (form.findChild<QLabel*>(QStringLiteral("LabelMessage"))->text() != QStringLiteral(" 510,973日"))
        state.SkipWithError("unexpected count");
}
BENCHMARK(BM_RefreshWholeRange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
