// One history chart built and painted: 365 points with colours and dates,
// five stages, the year period, 体重, on a 320 x 568 screen. BM_HistoryChart
// times the build and one paint with the line and the markers at the end of
// their animations; BM_HistoryChartAnimated what a person sees: the build,
// then every 16 ms frame of the line's and the markers' animations, each
// painted. Goals: each frame under 4 ms, a quarter of a 60 Hz frame; the
// build within one frame (16.7 ms).

#include "BenchSupport.h"
#include "History/ChartCanvas.h"
#include "History/HistoryChartMainView.h"
#include "platform/AppFonts.h"
#include "platform/Animation.h"
#include "platform/AppPaths.h"
#include "platform/DeviceScreen.h"
#include "platform/PlatformClock.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

QJsonArray stages()
{
    QJsonArray list;
    const char* colours[] = {"66b3ff", "93c952", "ffa64d", "ff6666", "ff6666"};
    const double values[] = {40, 56.7, 73.5, 85.8, 111.5};
    for (int i = 0; i < 5; ++i)
        list.append(QJsonObject{{QStringLiteral("value"), values[i]},
                                {QStringLiteral("valuecolor"), QString::fromLatin1(colours[i])},
                                {QStringLiteral("valuetips"), QStringLiteral("标准")},
                                {QStringLiteral("color"), QString::fromLatin1(colours[i])}});
    return list;
}

QJsonArray year()
{
    QJsonArray points;
    const QDate first(2015, 3, 8);
    for (int j = 0; j < 365; ++j)
        points.append(QJsonObject{{QStringLiteral("value"), 65 + 5 * std::sin(j / 20.0)},
                                  {QStringLiteral("valuecolor"), QStringLiteral("93c952")},
                                  {QStringLiteral("date"), first.addDays(j).toString(Qt::ISODate) + QStringLiteral("T08:00:00")}});
    return points;
}

// The chart page of a year of weights, shown in its window.
std::unique_ptr<QWidget> yearPage(HistoryChartMainView** made)
{
    auto window = std::make_unique<QWidget>();
    window->resize(DeviceScreen::size());
    auto* page = MyBaseMainView::create<HistoryChartMainView>(window.get());
    page->setGeometry(0, 64, DeviceScreen::width(), DeviceScreen::height() - 64);
    page->showHintLine(HistoryChartMainView::kItemTagBase, true);
    page->setStageValueArr(stages());
    page->setCurrentValue(QStringLiteral("65.2"));
    page->setCurrentUnit(QStringLiteral("kg"));
    page->loadHaveDataView();
    page->setDateType(3);
    page->setChartStageArr(stages());
    page->setChartValueArr(year());
    window->show();
    QCoreApplication::processEvents();
    *made = page;
    return window;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_HistoryChart(benchmark::State& state)
{
    PlatformClock::instance().setAnimationsInstant(true);
    HistoryChartMainView* page = nullptr;
    const auto window = yearPage(&page);
    QImage picture(page->chartView->size(), QImage::Format_ARGB32_Premultiplied);
    double building = 0;
    double painting = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        page->createChartView();
        // The arrows of the last drawing leave with the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto built = Clock::now();
        picture.fill(Qt::transparent);
        page->chartView->render(&picture);
        benchmark::DoNotOptimize(picture.constBits());
        building += std::chrono::duration<double, std::milli>(built - start).count();
        painting += std::chrono::duration<double, std::milli>(Clock::now() - built).count();
    }
    state.counters["items"] = double(page->chartView->items().size());
    state.counters["build_ms"] = benchmark::Counter(building, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] = benchmark::Counter(painting, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HistoryChart)->Unit(benchmark::kMillisecond);

void BM_HistoryChartAnimated(benchmark::State& state)
{
    auto& clock = PlatformClock::instance();
    clock.setAnimationsInstant(false);
    clock.setManual(true);
    HistoryChartMainView* page = nullptr;
    const auto window = yearPage(&page);
    // The stage bar's slide is not part of the chart.
    clock.advance(2000);
    QImage picture(page->chartView->size(), QImage::Format_ARGB32_Premultiplied);
    double building = 0;
    double slowestFrame = 0;
    double frameTotal = 0;
    double frames = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        page->createChartView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        building += millisecondsBetween(start, Clock::now());
        // Frame by frame until the line is drawn whole and the markers are in.
        for (int frame = 0; frame < 60 && !page->chartView->findChildren<Animation*>().isEmpty(); ++frame) {
            start = Clock::now();
            clock.advance(16);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            picture.fill(Qt::transparent);
            page->chartView->render(&picture);
            benchmark::DoNotOptimize(picture.constBits());
            const double ms = millisecondsBetween(start, Clock::now());
            slowestFrame = std::max(slowestFrame, ms);
            frameTotal += ms;
            ++frames;
        }
    }
    clock.setManual(false);
    state.counters["build_ms"] = benchmark::Counter(building, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["frame_mean_ms"] = frames > 0 ? frameTotal / frames : 0;
    state.counters["frame_max_ms"] = slowestFrame;
}
BENCHMARK(BM_HistoryChartAnimated)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    AppPaths::setDataRoot(root.path());
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("bodyscale.*.debug=false\nbodyscale.*.info=false"));
    QApplication application(argc, argv);
    AppFonts::install();
    DeviceScreen::setHeight(568);

    return bench_support::runBenchmarks(argc, argv);
}
