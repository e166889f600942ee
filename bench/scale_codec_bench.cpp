// What the scale frame codec costs per received chunk, beside the 7.5 ms
// that at best separate two Bluetooth LE notifications.

#include "BenchSupport.h"
#include "PublicClasses/Bluetooth/BLEModel.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "platform/AppPaths.h"
#include "platform/BleCentral.h"
#include "platform/SimulatedBle.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const QByteArray kProfileRequest = QByteArray::fromHex("6495020200f1");
const QByteArray kFirstFrame =
    QByteArray::fromHex("64951b080400000000020040f0430020eb430080e3430060d7430000d243da");
const QByteArray kSecondFrame =
    QByteArray::fromHex("64951b080400007a42020040cd430000c84300a0c5430000be4300c0bb437a");
const QByteArray kStatusFrame = QByteArray::fromHex("6495020700f4");

// One weighing as the scale sends it: the request, then each frame in
// chunks of chunkSize; the codec's buffers are empty again at its end.
QList<QByteArray> weighing(int chunkSize)
{
    QList<QByteArray> chunks{kProfileRequest};
    for (const QByteArray& frame : {kFirstFrame, kSecondFrame}) {
        for (qsizetype at = 0; at < frame.size(); at += chunkSize)
            chunks.append(frame.mid(at, chunkSize));
    }
    return chunks;
}

// Per received chunk, over whole weighings (profile answered from the store,
// measurement posted).
void BM_ChunkDuringWeighing(benchmark::State& state)
{
    BLEModel model;
    const QList<QByteArray> chunks = weighing(int(state.range(0)));
    qsizetype next = 0;
    for (auto _ : state) {
        model.didRecieveData(chunks.at(next));
        next = (next + 1) % chunks.size();
    }
    state.counters["chunks_per_weighing"] = double(chunks.size());
}
BENCHMARK(BM_ChunkDuringWeighing)->Arg(20)->Arg(1)->Unit(benchmark::kMicrosecond);

// One 20-byte chunk of status frames arriving after `range(0)` bytes that
// made no measurement, without or with (range(1) = 1) a first measurement
// frame held. The scan looks only at the text positions a chunk completes
// and keeps only the last 31 bytes, so the cost must not depend on
// `traffic`. (Until it did, a held first frame kept and rescanned
// everything until the second frame or the end of the link: 1.9 ms per
// chunk after 1 MiB, 9.9 ms after 4 MiB.)
void BM_ChunkAfterTraffic(benchmark::State& state)
{
    BLEModel model;
    const bool firstHeld = state.range(1) != 0;
    QByteArray traffic = firstHeld ? kFirstFrame : QByteArray();
    while (traffic.size() < state.range(0))
        traffic.append(kStatusFrame);
    traffic.truncate(std::max<qsizetype>(state.range(0), firstHeld ? kFirstFrame.size() : 0));
    const QByteArray chunk = kStatusFrame.repeated(4).left(20);
    double nextChunkSeconds = 0.0;
    for (auto _ : state) {
        model.didDisconnectPeripheral(nullptr); // empties the buffers
        model.didRecieveData(traffic);
        const auto start = std::chrono::steady_clock::now();
        model.didRecieveData(chunk);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // The chunk after it, as chunks follow each other on a link (the
        // first one meets caches that the burst of traffic has filled).
        const auto nextStart = std::chrono::steady_clock::now();
        model.didRecieveData(chunk);
        nextChunkSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - nextStart).count();
    }
    state.counters["text_buffer_bytes"] = double(model.receiveDataNew().size());
    state.counters["next_chunk_us"] = benchmark::Counter(nextChunkSeconds * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChunkAfterTraffic)
    ->ArgsProduct({benchmark::CreateRange(64, 4 << 20, 4), {0, 1}})
    ->ArgNames({"traffic", "first_held"})
    ->Iterations(2000) // filling the buffer, untimed, costs far more than the chunk
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    AppPaths::setDataRoot(root.path());
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    BleCentral::setConfiguredKind(BleCentral::Kind::Simulated);
    SimulatedRadio::instance().reset(); // nothing in range: frames to the scale go nowhere

    const int failed = bench_support::runBenchmarks(argc, argv);
    CoreDataManager::resetManager();
    return failed;
}
