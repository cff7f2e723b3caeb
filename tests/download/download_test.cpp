// Tests of the download centres against a loopback HTTP server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "common/DataReq.h"
#include "common/download/HttpDownCenter.h"
#include "tools/sim/http/HttpSimServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using common::TDataReq;
using common::THttpBlockDownCenter;
using common::THttpClientOptions;
using common::THttpConfigSource;
using common::THttpDownCenter;
using Clock = std::chrono::steady_clock;

namespace {

// Every answer a centre gave, in order, with the thread it came on.
class ThreadAnswers {
public:
    struct Answer {
        std::string context;
        std::string data;
        std::thread::id thread;
    };

    common::TReqCallback Callback(std::shared_ptr<common::TCallbackToken> token = nullptr) {
        return {[this](const std::string& context, platform::MemoryStream& reply) {
                    EXPECT_EQ(reply.Position(), 0u);
                    std::lock_guard lock(mutex_);
                    answers_.push_back({context, std::string(reply.Data().begin(), reply.Data().end()),
                                        std::this_thread::get_id()});
                    changed_.notify_all();
                },
                std::move(token)};
    }
    // The limit only ends a test that hangs: a loaded machine may take long over a large file.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = 120s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return answers_.size() >= count; });
    }
    std::vector<Answer> Get() {
        std::lock_guard lock(mutex_);
        return answers_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Answer> answers_;
};

TDataReq Request(std::string context, std::string url, std::uint8_t priority, common::TReqCallback callback) {
    TDataReq req;
    req.Context = std::move(context);
    req.Body = std::move(url);
    req.Priority = priority;
    req.Callback = std::move(callback);
    return req;
}

THttpClientOptions Options(std::chrono::milliseconds readTimeout, int fruitlessResumes = 3) {
    THttpClientOptions o;
    o.ReadTimeout = readTimeout;
    o.ConnectTimeout = 2s;
    o.MaxFruitlessResumes = fruitlessResumes;
    return o;
}

template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds timeout = 120s) {
    auto deadline = Clock::now() + timeout;
    while (!pred()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("velmora-download-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        server_ = std::make_unique<sim::HttpSimServer>(folder_);
    }
    void TearDown() override {
        server_.reset();
        fs::remove_all(folder_);
    }
    // Writes a file of pseudo-random bytes below the served folder and returns its content.
    std::string AddFile(const std::string& path, std::size_t size) {
        std::string data(size, '\0');
        std::uint32_t x = static_cast<std::uint32_t>(size) * 2654435761u + 1;
        for (auto& c : data) {
            x = x * 1664525u + 1013904223u;
            c = static_cast<char>(x >> 24);
        }
        fs::path file = folder_ / path.substr(1);
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
        return data;
    }
    std::string Url(const std::string& path) const { return server_->Url(path); }
    // Waits until the server has begun to answer `count` requests for `path`.
    bool ServerSaw(const std::string& path, std::size_t count = 1) {
        return WaitUntil([&] { return server_->RequestsFor(path).size() >= count; });
    }

    fs::path folder_;
    std::unique_ptr<sim::HttpSimServer> server_;
};

// Work events of one centre, one entry per HTTP reply: the announced maximum, the last count, and
// whether the reply's events came on the worker thread and were closed by an end event.
struct WorkLog {
    struct Reply {
        std::int64_t maximum = 0;
        std::int64_t last = 0;
        bool ended = false;
        std::thread::id thread;
    };
    std::mutex mutex;
    std::vector<Reply> replies;

    void Attach(THttpDownCenter& centre) {
        centre.SetOnWorkBegin([this](common::TWorkMode, std::int64_t max) {
            std::lock_guard lock(mutex);
            replies.push_back({max, 0, false, std::this_thread::get_id()});
        });
        centre.SetOnWork([this](common::TWorkMode, std::int64_t count) {
            std::lock_guard lock(mutex);
            if (!replies.empty()) replies.back().last = count;
        });
        centre.SetOnWorkEnd([this](common::TWorkMode) {
            std::lock_guard lock(mutex);
            if (!replies.empty()) replies.back().ended = true;
        });
    }
};

}  // namespace

TEST_F(DownloadTest, StalledTransferResumesWithARangeAndYieldsTheWholeFile) {
    struct Case {
        const char* name;
        std::uint64_t stallAfter;
        bool ignoreRange;
        std::vector<std::optional<std::uint64_t>> ranges;  // asked of the server, in order
        std::vector<std::int64_t> replySizes;              // announced by the work events
    };
    constexpr std::uint64_t kSize = 100000;
    const Case cases[] = {
        // The last receive buffer (4096 bytes) before a stall is fetched again.
        {"stall after 10000 bytes", 10000, false, {std::nullopt, 5904}, {100000, 100000 - 5904}},
        {"stall within the first buffer", 3000, false, {std::nullopt, std::nullopt}, {100000, 100000}},
        // The server answers the range with the whole file: it replaces what was held.
        {"range ignored after a stall", 10000, true, {std::nullopt, 5904}, {100000, 100000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/resume/") + std::to_string(c.stallAfter) + (c.ignoreRange ? "i" : "") + ".dat";
        const std::string content = AddFile(path, kSize);
        server_->StallOnce(path, c.stallAfter);
        if (c.ignoreRange) server_->IgnoreRange(path);

        ThreadAnswers answers;
        WorkLog work;
        {
            THttpDownCenter centre({}, Options(400ms));  // long enough that a loaded machine does not stall on its own
            work.Attach(centre);
            centre.AddTask(Request("item", Url(path), 1, answers.Callback()));
            ASSERT_TRUE(answers.WaitFor(1));
        }
        auto got = answers.Get();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].context, "item");
        EXPECT_TRUE(got[0].data == content) << "got " << got[0].data.size() << " bytes";
        EXPECT_NE(got[0].thread, std::this_thread::get_id());

        auto requests = server_->RequestsFor(path);
        ASSERT_EQ(requests.size(), c.ranges.size());
        for (std::size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(requests[i].rangeStart, c.ranges[i]) << i;
        ASSERT_EQ(work.replies.size(), c.replySizes.size());
        for (std::size_t i = 0; i < work.replies.size(); ++i) {
            EXPECT_EQ(work.replies[i].maximum, c.replySizes[i]) << i;
            EXPECT_TRUE(work.replies[i].ended) << i;
            EXPECT_EQ(work.replies[i].thread, got[0].thread) << i;
        }
        EXPECT_EQ(work.replies.back().last, c.replySizes.back());
    }
}

TEST_F(DownloadTest, AResumptionNeverJoinsTwoVersionsOfAFile) {
    // The download stalls mid-file; while its resumption waits at the server, the file is left alone
    // or replaced by another of the same size (so that only the server's validator tells them apart).
    const struct {
        const char* name;
        bool replace;
        int resumedStatus;  // of the reply to the resumption
    } cases[] = {
        {"unchanged: only the rest is fetched", false, 206},
        {"replaced: the whole new file comes instead of its rest", true, 200},
    };
    constexpr std::size_t kSize = 100000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/version/") + (c.replace ? "replaced" : "kept") + ".dat";
        const std::string old = AddFile(path, kSize);
        const std::string expected = c.replace ? std::string(old.rbegin(), old.rend()) : old;
        server_->StallOnce(path, 10000);

        ThreadAnswers answers;
        {
            THttpDownCenter centre({}, Options(400ms));
            centre.AddTask(Request("item", Url(path), 1, answers.Callback()));
            ASSERT_TRUE(server_->WaitForArrivals(path, 1, 120s));
            server_->HoldReplies(path);
            ASSERT_TRUE(server_->WaitForArrivals(path, 2, 120s));
            if (c.replace)
                std::ofstream(folder_ / path.substr(1), std::ios::binary)
                    .write(expected.data(), static_cast<std::streamsize>(expected.size()));
            server_->ReleaseReplies(path);
            ASSERT_TRUE(answers.WaitFor(1));
        }
        const auto got = answers.Get();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(got[0].data == expected) << "got " << got[0].data.size() << " bytes";

        const auto requests = server_->RequestsFor(path);
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_FALSE(requests[0].ifRange);
        EXPECT_EQ(requests[1].rangeStart, 5904u);
        EXPECT_TRUE(requests[1].ifRange && requests[1].ifRange->starts_with('"'))
            << requests[1].ifRange.value_or("none");
        EXPECT_EQ(requests[1].status, c.resumedStatus);
    }
}

TEST_F(DownloadTest, FailuresAreAnsweredEmptyAndTheQueueMovesOn) {
    const std::string ok = AddFile("/ok.dat", 5000);
    AddFile("/stuck.dat", 50000);
    server_->StallAlways("/stuck.dat", 1000);
    server_->NotFound("/gone.dat");

    ThreadAnswers answers;
    THttpDownCenter centre({}, Options(100ms, 2));
    centre.AddTask(Request("stuck", Url("/stuck.dat"), 4, answers.Callback()));
    ASSERT_TRUE(ServerSaw("/stuck.dat"));
    centre.AddTask(Request("gone", Url("/gone.dat"), 3, answers.Callback()));
    centre.AddTask(Request("refused", "http://127.0.0.1:1/x.dat", 2, answers.Callback()));
    centre.AddTask(Request("ok", Url("/ok.dat"), 1, answers.Callback()));
    ASSERT_TRUE(answers.WaitFor(4));

    auto got = answers.Get();
    ASSERT_EQ(got.size(), 4u);
    const char* order[] = {"stuck", "gone", "refused", "ok"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(got[i].context, order[i]);
    EXPECT_TRUE(got[0].data.empty());
    EXPECT_TRUE(got[1].data.empty());
    EXPECT_TRUE(got[2].data.empty());
    EXPECT_EQ(got[3].data, ok);
    // The first try and two fruitless resumptions, then it gave up.
    EXPECT_EQ(server_->RequestsFor("/stuck.dat").size(), 3u);
}

TEST_F(DownloadTest, DropRulesAndPriorityOrder) {
    AddFile("/hold.dat", 1000);
    server_->StallOnce("/hold.dat", 0);  // keeps the worker busy while the table is queued
    std::atomic<bool> online{true};
    THttpConfigSource config;
    config.GetOnline = [&] { return online.load(); };

    struct Row {
        const char* context;
        const char* path;  // empty: no address
        std::uint8_t priority;
        bool online;
        bool accepted;
    };
    const Row rows[] = {
        {"low", "/p1.dat", 1, true, true},
        {"high", "/p3.dat", 3, true, true},
        {"middle", "/p2.dat", 2, true, true},
        {"same address queued", "/p3.dat", 9, true, false},
        {"same address running", "/hold.dat", 9, true, false},
        {"", "/p0.dat", 9, true, false},
        {"no address", "", 9, true, false},
        {"offline", "/off.dat", 9, false, false},
        {"login", "/login.dat", 9, false, false},  // the exceptions are case-sensitive
        {"Login", "/login.dat", 5, false, true},
        {"ServerList", "/servers.dat", 4, false, true},
    };
    for (const auto& r : rows)
        if (*r.path) AddFile(r.path, 100 + r.priority);

    ThreadAnswers answers;
    THttpDownCenter centre(config, Options(300ms));
    centre.AddTask(Request("hold", Url("/hold.dat"), 0, answers.Callback()));
    ASSERT_TRUE(ServerSaw("/hold.dat"));
    for (const auto& r : rows) {
        online = r.online;
        centre.AddTask(Request(r.context, *r.path ? Url(r.path) : "", r.priority, answers.Callback()));
    }
    online = true;
    const std::vector<std::string> expected = {"hold", "Login", "ServerList", "high", "middle", "low"};
    ASSERT_TRUE(answers.WaitFor(expected.size()));
    // Once the first has been answered, the same address is accepted again.
    centre.AddTask(Request("hold again", Url("/hold.dat"), 0, answers.Callback()));
    ASSERT_TRUE(answers.WaitFor(expected.size() + 1));
    std::this_thread::sleep_for(50ms);  // nothing dropped may still turn up

    auto got = answers.Get();
    ASSERT_EQ(got.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i].context, expected[i]) << i;
    EXPECT_EQ(got.back().context, "hold again");
    for (const auto& a : got) EXPECT_FALSE(a.data.empty()) << a.context;
    EXPECT_EQ(got[1].data.size(), 105u);  // the Login row's own file, not a dropped row's
}

// A 10 MB transfer is cut while it runs: the call returns at once, the request is answered once
// with an empty stream (or not at all when its requester has gone), never after destruction.
TEST_F(DownloadTest, CuttingARunningTransfer) {
    enum class Cut { StopAll, CancelAll, Destroy, RequesterGone };
    struct Case {
        const char* name;
        Cut cut;
        std::size_t answersOfCut;
        bool laterRequestRuns;
    };
    const Case cases[] = {
        {"StopAll stops for good", Cut::StopAll, 1, false},
        {"CancelAll keeps working", Cut::CancelAll, 1, true},
        {"destruction", Cut::Destroy, 1, false},
        {"requester cancelled its token", Cut::RequesterGone, 0, false},
    };
    constexpr std::size_t kStallAt = 1 << 20;
    AddFile("/big.dat", 10 << 20);
    const std::string later = AddFile("/later.dat", 2000);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_->StallOnce("/big.dat", kStallAt);  // the transfer stays in progress
        ThreadAnswers answers, laterAnswers;
        std::atomic<bool> destroyed{false};
        std::atomic<std::int64_t> received{0};
        auto token = common::TCallbackToken::Create();
        // A stalled read would end only at its minute-long time-out: a cut that is over within a
        // fraction of that did not wait for it, however busy the machine.
        auto centre = std::make_unique<THttpDownCenter>(THttpConfigSource{}, Options(60s));
        centre->SetOnWork([&](common::TWorkMode, std::int64_t count) { received = count; });
        centre->AddTask(Request("big", Url("/big.dat"),
                                1, {[&](const std::string& ctx, platform::MemoryStream& s) {
                                        EXPECT_FALSE(destroyed.load());
                                        answers.Callback().Invoke(ctx, s);
                                    },
                                    token}));
        ASSERT_TRUE(WaitUntil([&] { return received.load() == static_cast<std::int64_t>(kStallAt); }));

        auto start = Clock::now();
        switch (c.cut) {
            case Cut::StopAll: centre->StopAll(); break;
            case Cut::CancelAll: centre->CancelAll(); break;
            case Cut::Destroy: centre.reset(); break;
            case Cut::RequesterGone:
                token->Cancel();
                centre->StopAll();
                break;
        }
        EXPECT_LT(Clock::now() - start, 20s);
        if (c.answersOfCut) {
            ASSERT_TRUE(answers.WaitFor(c.answersOfCut, 2s));
        }
        if (centre) {
            centre->AddTask(Request("later", Url("/later.dat"), 1, laterAnswers.Callback()));
            if (c.laterRequestRuns) {
                ASSERT_TRUE(laterAnswers.WaitFor(1));
            }
            start = Clock::now();
            centre.reset();
            EXPECT_LT(Clock::now() - start, 20s);
        }
        destroyed = true;

        auto got = answers.Get();
        ASSERT_EQ(got.size(), c.answersOfCut);
        if (!got.empty()) {
            EXPECT_TRUE(got[0].data.empty());
        }
        auto gotLater = laterAnswers.Get();
        ASSERT_EQ(gotLater.size(), c.laterRequestRuns ? 1u : 0u);
        if (c.laterRequestRuns) {
            EXPECT_EQ(gotLater[0].data, later);
        }
    }
}

// A withdrawn address goes, queued or running (the running one answered empty); the others stay
// queued and are fetched.
TEST_F(DownloadTest, WithdrawnAddressesGoAndTheOthersAreFetched) {
    AddFile("/running.dat", 4 << 20);
    AddFile("/queued.dat", 2000);
    const std::string kept = AddFile("/kept.dat", 3000);
    server_->StallOnce("/running.dat", 1 << 20);
    ThreadAnswers running, queued, others;
    std::atomic<std::int64_t> received{0};
    // The stall would end only at its minute-long time-out: the cut did not wait for it.
    THttpDownCenter centre(THttpConfigSource{}, Options(60s));
    centre.SetOnWork([&](common::TWorkMode, std::int64_t count) { received = count; });
    centre.AddTask(Request("running", Url("/running.dat"), 1, running.Callback()));
    ASSERT_TRUE(WaitUntil([&] { return received.load() == 1 << 20; }));
    centre.AddTask(Request("queued", Url("/queued.dat"), 1, queued.Callback()));
    centre.AddTask(Request("kept", Url("/kept.dat"), 1, others.Callback()));
    centre.Withdraw({Url("/running.dat"), Url("/queued.dat")});
    ASSERT_TRUE(running.WaitFor(1, 20s));
    EXPECT_TRUE(running.Get()[0].data.empty());
    ASSERT_TRUE(others.WaitFor(1));
    EXPECT_EQ(others.Get()[0].data, kept);
    // Asked for again, a withdrawn address is fetched anew.
    centre.AddTask(Request("again", Url("/queued.dat"), 1, others.Callback()));
    ASSERT_TRUE(others.WaitFor(2));
    EXPECT_TRUE(queued.Get().empty());
    EXPECT_EQ(server_->RequestsFor("/queued.dat").size(), 1u);
}

// A logout cancels the downloads and the next login asks for the same addresses at once.
TEST_F(DownloadTest, AnAddressCutByCancelAllIsFetchedWhenAskedForAgain) {
    const std::string content = AddFile("/again.dat", 4 << 20);
    server_->StallOnce("/again.dat", 1 << 20);
    ThreadAnswers first, second;
    std::atomic<std::int64_t> received{0};
    THttpDownCenter centre(THttpConfigSource{}, Options(5s));
    centre.SetOnWork([&](common::TWorkMode, std::int64_t count) { received = count; });
    centre.AddTask(Request("first", Url("/again.dat"), 1, first.Callback()));
    ASSERT_TRUE(WaitUntil([&] { return received.load() == 1 << 20; }));
    centre.CancelAll();
    centre.AddTask(Request("second", Url("/again.dat"), 1, second.Callback()));  // before the cut has ended
    ASSERT_TRUE(second.WaitFor(1));
    EXPECT_EQ(second.Get()[0].data, content);
}

TEST_F(DownloadTest, CentresInOneProcessShareNothing) {
    const std::string small = AddFile("/small.dat", 3000);
    ThreadAnswers first, second;
    THttpDownCenter a({}, Options(1s)), b({}, Options(1s));
    a.StopAll();
    a.AddTask(Request("a", Url("/small.dat"), 1, first.Callback()));
    b.AddTask(Request("b", Url("/small.dat"), 1, second.Callback()));
    ASSERT_TRUE(second.WaitFor(1));
    EXPECT_EQ(second.Get()[0].data, small);
    EXPECT_TRUE(first.Get().empty());
}

TEST_F(DownloadTest, BlockingDownloadResumesAndCanBeCut) {
    const std::string content = AddFile("/block.dat", 60000);
    AddFile("/slow.dat", 60000);
    server_->StallOnce("/block.dat", 20000);
    server_->StallOnce("/slow.dat", 100);
    THttpBlockDownCenter centre(Options(150ms));
    std::vector<std::int64_t> begins;
    centre.OnWorkBegin = [&](common::TWorkMode, std::int64_t max) { begins.push_back(max); };

    platform::MemoryStream stream(platform::Bytes{1, 2, 3});
    centre.Disconnect();  // nothing runs: no effect on the next download
    centre.Download(Url("/block.dat"), stream);
    EXPECT_EQ(std::string(stream.Data().begin(), stream.Data().end()), content);
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_EQ(begins, (std::vector<std::int64_t>{60000, 60000 - 15904}));

    // An empty address leaves the stream alone; a failure empties it.
    centre.Download("", stream);
    EXPECT_EQ(stream.Size(), content.size());
    centre.Download(Url("/missing.dat"), stream);
    EXPECT_TRUE(stream.Empty());

    // Cut from another thread while the server holds the transfer.
    THttpBlockDownCenter patient(Options(5s));
    stream = platform::MemoryStream(platform::Bytes{1, 2, 3});
    auto done = std::async(std::launch::async, [&] { patient.Download(Url("/slow.dat"), stream); });
    ASSERT_TRUE(ServerSaw("/slow.dat"));
    std::this_thread::sleep_for(20ms);
    auto start = Clock::now();
    patient.Disconnect();
    ASSERT_EQ(done.wait_for(1s), std::future_status::ready);
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_TRUE(stream.Empty());
}

TEST_F(DownloadTest, ConsecutiveDownloadsShareAConnectionWhileTheServerKeepsIt) {
    // Each case fetches its paths one after another with one blocking centre; a path marked
    // "stall" stalls once, "missing" is answered 404.
    struct Case {
        const char* name;
        bool serverKeeps;
        std::vector<std::string> paths;
        std::size_t connections;
    };
    const Case cases[] = {
        {"kept", true, {"/a.dat", "/b.dat", "/c.dat"}, 1},
        {"closed by the server", false, {"/a.dat", "/b.dat", "/c.dat"}, 3},
        {"a failure drops it", true, {"/a.dat", "/missing.dat", "/b.dat"}, 2},
        {"a stall drops it, the resumption keeps the new one", true, {"/a.dat", "/stall.dat", "/b.dat"}, 2},
        {"a stall with a closing server", false, {"/a.dat", "/stall.dat", "/b.dat"}, 4},
    };
    std::map<std::string, std::string> content;
    for (const char* path : {"/a.dat", "/b.dat", "/c.dat", "/stall.dat"}) content[path] = AddFile(path, 30000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_->Stop();
        server_ = std::make_unique<sim::HttpSimServer>(folder_);
        server_->SetKeepAlive(c.serverKeeps);
        server_->StallOnce("/stall.dat", 20000);
        THttpBlockDownCenter centre(Options(150ms));
        for (const auto& path : c.paths) {
            platform::MemoryStream stream;
            centre.Download(Url(path), stream);
            EXPECT_EQ(std::string(stream.Data().begin(), stream.Data().end()), content[path]) << path;
        }
        EXPECT_EQ(server_->Connections(), c.connections);
    }
}

TEST(CallbackToken, CancelWaitsForARunningCallbackAndStopsLaterOnes) {
    auto token = common::TCallbackToken::Create();
    std::promise<void> entered, release;
    auto releaseFuture = release.get_future().share();
    std::atomic<int> calls{0};
    common::TReqCallback callback(
        [&](const std::string&, platform::MemoryStream&) {
            if (++calls == 1) {
                entered.set_value();
                releaseFuture.wait();
            }
            throw std::runtime_error("swallowed");
        },
        token);
    platform::MemoryStream reply;
    auto worker = std::async(std::launch::async, [&] { return callback.Invoke("x", reply); });
    entered.get_future().wait();
    auto cancel = std::async(std::launch::async, [&] { token->Cancel(); });
    EXPECT_EQ(cancel.wait_for(50ms), std::future_status::timeout);  // still inside the callback
    release.set_value();
    EXPECT_TRUE(worker.get());
    cancel.get();
    EXPECT_FALSE(callback.Invoke("x", reply));
    EXPECT_EQ(calls.load(), 1);

    // A callback may cancel its own token.
    auto own = common::TCallbackToken::Create();
    common::TReqCallback selfCancel([&](const std::string&, platform::MemoryStream&) { own->Cancel(); }, own);
    EXPECT_TRUE(selfCancel.Invoke("x", reply));
    EXPECT_TRUE(own->Cancelled());
}

namespace {

bool LibcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libcurl") != std::string::npos) return true;
    return false;
}

}  // namespace

// libcurl is not linked: the first download loads it (the program starts without it).
TEST_F(DownloadTest, ADownloadLoadsLibcurl) {
    const std::string content = AddFile("/first.dat", 1000);
    THttpBlockDownCenter centre(Options(5s));
    platform::MemoryStream stream;
    centre.Download(Url("/first.dat"), stream);
    EXPECT_EQ(std::string(stream.Data().begin(), stream.Data().end()), content);
    EXPECT_TRUE(LibcurlMapped());
}
