// What one weighing costs the home tab to redraw, beside the 16.7 ms of one
// frame at 60 Hz: the new result stored for the current user, the pager
// rebuilt from the store and the home list (1, 3 or 10 pages), and the view
// painted once into an image offscreen.

#include "BenchSupport.h"
#include "Measure/HomeMainView.h"
#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "platform/AppFonts.h"
#include "platform/AppPaths.h"
#include "platform/DeviceScreen.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

const QString kCoach = QStringLiteral("1024");

UserInfoDetailModel profileOf(const QString& id, int n)
{
    UserInfoDetailModel profile;
    profile.setUser_id(id);
    profile.setUser_name(QStringLiteral("用户%1").arg(n));
    profile.setUser_remarkName(n % 2 ? QStringLiteral("客户%1").arg(n) : QString());
    profile.setUser_gender(QStringLiteral("2"));
    profile.setUser_stature(QStringLiteral("165"));
    profile.setUser_weightInit(QStringLiteral("72"));
    profile.setUser_weightObject(n % 3 ? QStringLiteral("60") : QStringLiteral("0"));
    profile.setUser_weight(QStringLiteral("66.5"));
    profile.setUser_userType(id == kCoach ? QStringLiteral("1") : QStringLiteral("0"));
    return profile;
}

// A coach with pages - 1 clients on her home pager, each with a stored
// profile and result; the home view laid out on a 568-point screen.
struct HomeScene {
    explicit HomeScene(int pages)
    {
        Session* app = Session::instance();
        app->setCurrentLoginID(kCoach);
        app->setCurrentID(kCoach);
        app->setIsHaveAdminister(true);
        CoreDataManager* store = CoreDataManager::manager();
        QStringList clients;
        for (int n = 0; n < pages; ++n) {
            const QString id = n == 0 ? kCoach : QString::number(2000 + n);
            store->addIntoDataSource(profileOf(id, n));
            store->addTestDataIntoDataSourve(bench_support::resultOf(id, 66.5));
            if (n > 0)
                clients << id;
        }
        SaveFileManager::writeDictToLocalDocumentPath({{kCoach, clients}},
                                                      QString::fromLatin1(USER_SELECT_LOW_USERS_PATH) + kCoach);

        window = std::make_unique<QWidget>();
        window->resize(DeviceScreen::size());
        view = new HomeMainView(window.get());
        view->setGeometry(0, 0, DeviceScreen::width(), DeviceScreen::height() - 49);
        window->show();
        QCoreApplication::processEvents();
        picture = QImage(view->size(), QImage::Format_ARGB32_Premultiplied);
    }

    std::unique_ptr<QWidget> window;
    HomeMainView* view = nullptr;
    QImage picture;
};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The whole redraw per iteration; the counters split it into its three steps.
void BM_WeighingRedraw(benchmark::State& state)
{
    const int pages = int(state.range(0));
    HomeScene scene(pages);
    CoreDataManager* store = CoreDataManager::manager();
    double storing = 0;
    double rebuilding = 0;
    double painting = 0;
    int weighing = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->addTestDataIntoDataSourve(bench_support::resultOf(kCoach, 66.5 - 0.01 * (++weighing % 100)));
        const auto stored = Clock::now();
        scene.view->refeshTheScrollViewShow();
        // The tiles of the last build leave with the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto rebuilt = Clock::now();
        scene.picture.fill(Qt::transparent);
        scene.view->render(&scene.picture);
        benchmark::DoNotOptimize(scene.picture.constBits());
        painting += millisecondsSince(rebuilt);
        rebuilding += std::chrono::duration<double, std::milli>(rebuilt - stored).count();
        storing += std::chrono::duration<double, std::milli>(stored - start).count();
    }
    state.counters["store_ms"] = benchmark::Counter(storing, benchmark::Counter::kAvgIterations);
    state.counters["rebuild_ms"] = benchmark::Counter(rebuilding, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] = benchmark::Counter(painting, benchmark::Counter::kAvgIterations);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_WeighingRedraw)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The store and the files go to a folder of their own, never a real profile.
    QTemporaryDir root;
    AppPaths::setDataRoot(root.path());
    // The store's chatter would be timed with it.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("bodyscale.*.debug=false\nbodyscale.*.info=false"));
    QApplication application(argc, argv);
    AppFonts::install();

    const int failed = bench_support::runBenchmarks(argc, argv);
    CoreDataManager::resetManager();
    return failed;
}
