// The local store with 10, 1,000 and 10,000 people on the phone, each with a
// profile and a latest result: a lookup of one person, one result written
// for one person, and the whole store filled from empty (its time per
// person). Goals: lookups as fast at 10,000 as at 10, a write under 1 ms,
// filling linear (the same time per person at every size).

#include "BenchSupport.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

QString idOf(int n)
{
    return QString::number(100000 + n);
}

UserInfoDetailModel profileOf(int n)
{
    UserInfoDetailModel profile;
    profile.setUser_id(idOf(n));
    profile.setUser_name(QStringLiteral("用户%1").arg(n));
    profile.setUser_gender(QStringLiteral("2"));
    profile.setUser_stature(QStringLiteral("165"));
    profile.setUser_weight(QStringLiteral("66.5"));
    return profile;
}

// A store of its own in a fresh data root, filled with `people`.
struct FilledStore {
    explicit FilledStore(int people)
    {
        AppPaths::setDataRoot(root.path());
        CoreDataManager::resetManager();
        store = CoreDataManager::manager();
        for (int n = 0; n < people; ++n) {
            store->addIntoDataSource(profileOf(n));
            store->addTestDataIntoDataSourve(bench_support::resultOf(idOf(n), 66.5));
        }
    }
    ~FilledStore() { CoreDataManager::resetManager(); }

    // On the disk of the working folder, as the app's data is, not in a
    // memory-backed /tmp where a sync costs nothing.
    QTemporaryDir root{QDir::currentPath() + QStringLiteral("/store-bench-XXXXXX")};
    CoreDataManager* store = nullptr;
};

// Filled once per size and kept, so the lookup and write runs share it.
FilledStore& storeOf(int people)
{
    static std::unique_ptr<FilledStore> filled;
    static int size = -1;
    if (size != people) {
        filled.reset();
        filled = std::make_unique<FilledStore>(people);
        size = people;
    }
    return *filled;
}

void BM_StoreLookup(benchmark::State& state)
{
    const int people = int(state.range(0));
    CoreDataManager* store = storeOf(people).store;
    int n = 0;
    for (auto _ : state) {
        // The last person stored: the farthest from the start of the table.
        auto found = store->queryUserTestDataModel(idOf(people - 1 - (n++ % 2) * (people / 2)));
        benchmark::DoNotOptimize(found);
    }
    state.counters["people"] = people;
}

void BM_StoreWriteResult(benchmark::State& state)
{
    const int people = int(state.range(0));
    CoreDataManager* store = storeOf(people).store;
    int weighing = 0;
    for (auto _ : state) {
        ++weighing;
        store->addTestDataIntoDataSourve(bench_support::resultOf(idOf(people - 1), 66.5 - 0.01 * (weighing % 100)));
    }
    state.counters["people"] = people;
}

void BM_StoreFill(benchmark::State& state)
{
    const int people = int(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FilledStore filled(people);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["people"] = people;
    state.counters["per_person_us"] =
        benchmark::Counter(seconds * 1e6 / people, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_StoreLookup)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreWriteResult)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFill)->Arg(10)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The store's chatter (a line per lookup) would be timed with it.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("bodyscale.*.debug=false\nbodyscale.*.info=false"));
    QCoreApplication application(argc, argv);

    const int failed = bench_support::runBenchmarks(argc, argv);
    CoreDataManager::resetManager();
    return failed;
}
