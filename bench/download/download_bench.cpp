// Small files fetched one after another from the loopback server: through the download centre's
// queue, and, against an anchor, through the blocking centre the offline downloader uses.
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "common/download/HttpDownCenter.h"
#include "tools/sim/http/HttpSimServer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A folder of `count` files of `size` bytes each, removed with the object.
struct SmallFiles {
    SmallFiles(int count, std::size_t size)
        : folder(fs::temp_directory_path() / ("velmora-bench-download-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
        for (int i = 0; i < count; ++i)
            std::ofstream(folder / ("f" + std::to_string(i) + ".dat"), std::ios::binary) << std::string(size, 'x');
    }
    ~SmallFiles() { fs::remove_all(folder); }
    fs::path folder;
};

std::string FilePath(int i) { return "/f" + std::to_string(i) + ".dat"; }

}  // namespace

static void BM_QueuedSmallFiles(benchmark::State& state) {
    constexpr int kFiles = 200;
    const std::size_t fileSize = static_cast<std::size_t>(state.range(0));
    SmallFiles files(kFiles, fileSize);
    sim::HttpSimServer server(files.folder);
    server.SetKeepAlive(state.range(1) != 0);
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
            req.Body = server.Url(FilePath(i));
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
}
BENCHMARK(BM_QueuedSmallFiles)
    ->ArgNames({"bytes", "keepalive"})
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Args({16 * 1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 1,000 files of 1 KiB from a server that keeps connections, in each iteration first by the anchor,
// then by ours, so that both see the same load. Anchor: one libcurl easy handle (the system's
// libcurl, its defaults), kept alive across the files with the same "Connection: keep-alive" line,
// each reply appended to a byte string. Ours: the blocking centre, each reply into a stream. Both
// check every reply's size. Counters: files/s of each and ours/anchor in time (below 1 = ours faster).
static void BM_ThousandFilesAgainstKeptAliveLibcurl(benchmark::State& state) {
    constexpr int kFiles = 1000;
    constexpr std::size_t kSize = 1024;
    SmallFiles files(kFiles, kSize);
    sim::HttpSimServer server(files.folder);
    server.SetKeepAlive(true);
    std::vector<std::string> urls;
    for (int i = 0; i < kFiles; ++i) urls.push_back(server.Url(FilePath(i)));

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Connection: keep-alive");
    std::string body;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* user) {
        static_cast<std::string*>(user)->append(data, size * count);
        return size * count;
    });
    common::THttpBlockDownCenter centre;

    int failed = 0;
    std::chrono::duration<double> anchorTime{0}, oursTime{0};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const auto& url : urls) {
            body.clear();
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            if (curl_easy_perform(easy) != CURLE_OK || body.size() != kSize) ++failed;
        }
        const auto t1 = Clock::now();
        for (const auto& url : urls) {
            platform::MemoryStream stream;
            centre.Download(url, stream);
            if (stream.Size() != kSize) ++failed;
        }
        const auto t2 = Clock::now();
        anchorTime += t1 - t0;
        oursTime += t2 - t1;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    if (failed) state.SkipWithError("some downloads failed");
    const double fetched = static_cast<double>(kFiles) * static_cast<double>(state.iterations());
    state.counters["anchor files/s"] = fetched / anchorTime.count();
    state.counters["ours files/s"] = fetched / oursTime.count();
    state.counters["ours/anchor"] = oursTime.count() / anchorTime.count();
    state.counters["connections"] = static_cast<double>(server.Connections());
}
BENCHMARK(BM_ThousandFilesAgainstKeptAliveLibcurl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
