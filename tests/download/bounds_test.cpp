// Hostile HTTP servers on loopback: endless and oversized bodies, dripping and slow replies.

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/DataReq.h"
#include "common/download/HttpDownCenter.h"
#include "support/LoopbackServer.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// How the server answers a path.
enum class Reply {
    Good,          // a small file
    Endless,       // a 200 without a length, then zeros until the client goes
    Announced,     // announces 2 MiB, then sends nothing
    Drip,          // announces 1000 bytes, then one byte every 50 ms
    SlowButSteady,  // announces 1 MB, then 400 bytes every 50 ms: above the floor, below the deadline rate
    LongAndSteady   // announces 3000 bytes, then 120 bytes every 100 ms: whole after 2.5 s
};

const std::string kGoodBody = "a small file";

const std::map<std::string, Reply> kPaths{
    {"/good.dat", Reply::Good},       {"/endless.dat", Reply::Endless}, {"/announced.dat", Reply::Announced},
    {"/drip.dat", Reply::Drip},       {"/slow.dat", Reply::SlowButSteady},
    {"/long.dat", Reply::LongAndSteady},
};

// Sends `piece` again and again, `pause` apart, until the client goes away.
void Trickle(int fd, const std::string& piece, std::chrono::milliseconds pause) {
    for (;;) {
        if (::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) <= 0) return;
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
}

// Requests per path, over every server of this file.
std::mutex requestsMutex;
std::map<std::string, int> requests;

int RequestsFor(const std::string& path) {
    std::lock_guard lock(requestsMutex);
    return requests[path];
}

void Serve(int fd) {
    std::string request;
    if (!testsupport::ReceiveUntil(fd, "\r\n\r\n", 8192, request)) return;
    const auto from = request.find(' ') + 1;
    const std::string path = request.substr(from, request.find(' ', from) - from);
    {
        std::lock_guard lock(requestsMutex);
        ++requests[path];
    }
    auto found = kPaths.find(path);
    if (found == kPaths.end()) {
        testsupport::SendAll(fd, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    switch (found->second) {
    case Reply::Good:
        testsupport::SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kGoodBody.size()) +
                                     "\r\n\r\n" + kGoodBody);
        return;
    case Reply::Endless:
        testsupport::SendAll(fd, "HTTP/1.0 200 OK\r\n\r\n");
        return Trickle(fd, std::string(64 * 1024, '\0'), 0ms);
    case Reply::Announced:
        testsupport::SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 2097152\r\n\r\n");
        return testsupport::DrainUntilClosed(fd);
    case Reply::Drip:
        testsupport::SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n");
        return Trickle(fd, "x", 50ms);
    case Reply::SlowButSteady:
        testsupport::SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 1000000\r\n\r\n");
        return Trickle(fd, std::string(400, 'y'), 50ms);
    case Reply::LongAndSteady:
        testsupport::SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 3000\r\n\r\n");
        for (int k = 0; k < 25; ++k) {
            if (!testsupport::SendAll(fd, std::string(120, 'z'))) return;
            std::this_thread::sleep_for(100ms);
        }
        return;
    }
}

// Small limits: 1 MiB of body; at least 1000 bytes a second over 500 ms; 800 ms plus one second
// per megabyte announced. The stall time-out is long, so only the new bounds can end a request.
common::THttpClientOptions SmallLimits() {
    common::THttpClientOptions o;
    o.ReadTimeout = 5s;
    o.ConnectTimeout = 2s;
    o.MaxBodyBytes = 1 << 20;
    o.MinSpeedBytesPerSecond = 1000;
    o.MinSpeedTime = 500ms;
    o.DeadlineBase = 800ms;
    o.DeadlineBytesPerSecond = 1000000;
    return o;
}

struct Answer {
    std::string context;
    std::string data;
    Clock::time_point at;
};

class Answers {
public:
    common::TReqCallback Callback() {
        return common::TReqCallback([this](const std::string& context, platform::MemoryStream& reply) {
            std::lock_guard lock(mutex_);
            answers_.push_back({context, std::string(reply.Data().begin(), reply.Data().end()), Clock::now()});
            changed_.notify_all();
        });
    }
    // The limit only ends a test that hangs: a loaded machine may take long.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = 180s) {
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

std::string Url(const testsupport::LoopbackServer& server, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
}

common::TDataReq Request(const std::string& context, const std::string& url, common::TReqCallback callback) {
    common::TDataReq req;
    req.Context = context;
    req.Body = url;
    req.Priority = 1;
    req.Callback = std::move(callback);
    return req;
}

TEST(DownloadBounds, HostileRepliesFailWithinTheirBoundAndTheNextQueuedRequestRuns) {
    // Each reply fails by its bound, at once and for good: one request, no resumption. Without the
    // bound the drip would end whole after 50 s, the slow reply after 125 s, the endless one never,
    // and the announcement would stall and be asked again.
    // Each case with only its own bound near: the others lie far beyond the time a loaded machine
    // takes to connect, so that no other bound ends the request before it is sent.
    const auto limits = [](std::chrono::milliseconds speedWindow, std::chrono::milliseconds deadline) {
        common::THttpClientOptions o = SmallLimits();
        o.MinSpeedTime = speedWindow;
        o.DeadlineBase = deadline;
        return o;
    };
    const struct {
        const char* path;
        common::THttpClientOptions options;
    } cases[] = {
        {"/endless.dat", limits(0s, 60s)},    // fails when the body passes 1 MiB
        {"/announced.dat", limits(0s, 60s)},  // fails on the announcement alone
        {"/drip.dat", limits(5s, 60s)},       // below the speed floor: fails after 5 s
        {"/slow.dat", limits(0s, 10s)},       // above the floor, but past the deadline of 11 s
    };
    testsupport::LoopbackServer server(Serve);
    for (const auto& [path, options] : cases) {
        SCOPED_TRACE(path);
        Answers answers;
        common::THttpDownCenter centre({}, options);
        const int before = RequestsFor(path);
        centre.AddTask(Request("hostile", Url(server, path), answers.Callback()));
        centre.AddTask(Request("next", Url(server, "/good.dat"), answers.Callback()));
        ASSERT_TRUE(answers.WaitFor(2));
        auto got = answers.Get();
        EXPECT_EQ(got[0].context, "hostile");
        EXPECT_TRUE(got[0].data.empty());
        EXPECT_EQ(RequestsFor(path) - before, 1);
        EXPECT_EQ(got[1].context, "next");
        EXPECT_EQ(got[1].data, kGoodBody);
    }
}

TEST(DownloadBounds, NothingButTheUsersOwnFileDownloadsOutlivesTheWholeLifeCap) {
    // A server sending well above the speed floor, announcing a size whose deadline is a minute
    // away: only the cap on a request's whole life ends it (before, such a transfer of 256 MiB at
    // just over 512 B/s held the one worker some 18 hours).
    common::THttpClientOptions limits = SmallLimits();
    limits.MinSpeedBytesPerSecond = 100;
    limits.DeadlineBytesPerSecond = 50;
    limits.MaxLifetime = 1s;
    testsupport::LoopbackServer server(Serve);
    {
        Answers answers;
        common::THttpDownCenter centre({}, limits);
        centre.AddTask(Request("long", Url(server, "/long.dat"), answers.Callback()));
        ASSERT_TRUE(answers.WaitFor(1));
        EXPECT_TRUE(answers.Get()[0].data.empty());  // failed, though the body was coming in steadily
    }
    // The user's own file download shows progress and can be stopped: it runs to the end.
    limits.MaxLifetime = {};
    common::THttpBlockDownCenter centre(limits);
    platform::MemoryStream stream;
    centre.Download(Url(server, "/long.dat"), stream);
    EXPECT_EQ(std::string(stream.Data().begin(), stream.Data().end()), std::string(3000, 'z'));
}

TEST(DownloadBounds, BlockingDownloadOfAnEndlessBodyEndsEmptyAtTheLimit) {
    testsupport::LoopbackServer server(Serve);
    common::THttpBlockDownCenter centre(SmallLimits());
    platform::MemoryStream stream;
    // The body never ends: the download returns only by the bound.
    centre.Download(Url(server, "/endless.dat"), stream);
    EXPECT_TRUE(stream.Empty());

    centre.Download(Url(server, "/good.dat"), stream);
    EXPECT_EQ(std::string(stream.Data().begin(), stream.Data().end()), kGoodBody);
}

// A server that answers its connections in turn with scripted replies, the last one again and again;
// a held reply keeps its connection open without a word more.
struct ScriptedReply {
    std::string bytes;
    bool hold = false;
};

TEST(DownloadBounds, AFoldedFirstHeaderLineAfterAnEarlierReplyEndsThatDownloadOnly) {
    // libcurl kept the last header of the previous reply across requests on one handle and joined a
    // folded first line of the next reply to it, after it had been freed.
    const std::string good = "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\ngood";
    const struct {
        const char* what;
        std::vector<ScriptedReply> replies;
        std::vector<std::string> bodies;  // of the downloads in turn
    } cases[] = {
        {"a reply cut short, then the resumed request's reply with a folded first line",
         {{"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nab", true}, {"HTTP/1.0 206 Partial\r\n X: y\r\n\r\ncd"}, {good}},
         {"", "good"}},
        {"a whole download, then a reply with a folded first line",
         {{"HTTP/1.0 200 OK\r\nContent-Length: 4\r\nX-Last: z\r\n\r\nabcd"},
          {"HTTP/1.0 200 OK\r\n X: y\r\nContent-Length: 4\r\n\r\nefgh"}, {good}},
         {"abcd", "", "good"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<std::size_t> next{0};
        testsupport::LoopbackServer server([&](int fd) {
            std::string request;
            if (!testsupport::ReceiveUntil(fd, "\r\n\r\n", 8192, request)) return;
            const ScriptedReply& reply = c.replies[std::min(next++, c.replies.size() - 1)];
            testsupport::SendAll(fd, reply.bytes);
            if (reply.hold) testsupport::DrainUntilClosed(fd);
        });
        // Only the held reply stalls; every other one comes whole and its connection closes.
        common::THttpClientOptions options;
        options.ReadTimeout = 1s;
        options.MaxFruitlessResumes = 1;
        common::THttpBlockDownCenter centre(options);
        for (const std::string& body : c.bodies) {
            platform::MemoryStream stream;
            centre.Download(Url(server, "/f.dat"), stream);
            EXPECT_EQ(std::string(stream.Data().begin(), stream.Data().end()), body);
        }
    }
}

}  // namespace
