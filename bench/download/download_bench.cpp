// Small files fetched one after another through the download centre's queue from the loopback server.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "common/download/HttpDownCenter.h"
#include "tools/sim/http/HttpSimServer.h"

namespace fs = std::filesystem;

static void BM_QueuedSmallFiles(benchmark::State& state) {
    constexpr int kFiles = 200;
    const std::size_t fileSize = static_cast<std::size_t>(state.range(0));
    fs::path folder = fs::temp_directory_path() / ("velmora-bench-download-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(folder / ("f" + std::to_string(i) + ".dat"), std::ios::binary) << std::string(fileSize, 'x');

    sim::HttpSimServer server(folder);
    common::THttpDownCenter centre;
    std::mutex mutex;
    std::condition_variable done;
    int answered = 0, failed = 0;
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            answered = 0;
        }
        for (int i = 0; i < kFiles; ++i) {
            common::TDataReq req;
            req.Context = "bench";
            req.Body = server.Url("/f" + std::to_string(i) + ".dat");
            req.Priority = 1;
            req.Callback = {[&](const std::string&, platform::MemoryStream& reply) {
                std::lock_guard lock(mutex);
                if (reply.Size() != fileSize) ++failed;
                if (++answered == kFiles) done.notify_one();
            }};
            centre.AddTask(std::move(req));
        }
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return answered == kFiles; });
    }
    if (failed) state.SkipWithError("some downloads failed");
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(kFiles) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    fs::remove_all(folder);
}
BENCHMARK(BM_QueuedSmallFiles)->Arg(1024)->Arg(16 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();
