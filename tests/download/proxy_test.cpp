// Tests of downloads through HTTP and SOCKS proxies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "common/download/HttpDownCenter.h"
#include "support/FakeProxy.h"
#include "tools/sim/http/HttpSimServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using common::TProxySettings;
using testsupport::FakeProxy;
using testsupport::ProxyProtocol;

// Each proxy kind carries a download; the settings come from the configuration source and are
// taken up by ResetProxy.
TEST(DownloadProxy, EachProxyKindCarriesADownload) {
    // The process id in the folder name keeps test runs at the same time from sharing, and
    // deleting, one folder.
    fs::path folder = fs::temp_directory_path() / ("velmora-download-proxy-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The destructor also runs when an ASSERT leaves the test early. Declared before the server,
    // it is destroyed after it, so the folder outlives the server that is given it.
    struct Cleanup {
        fs::path folder;
        ~Cleanup() { fs::remove_all(folder); }
    } cleanup{folder};
    const std::string content(30000, 'p');
    std::ofstream(folder / "f.dat", std::ios::binary) << content;
    sim::HttpSimServer server(folder);

    struct Row {
        const char* name;
        ProxyProtocol protocol;
        int type;                // as the configuration gives it
        bool auth;               // authentication flag of the configuration
        const char* required;    // credentials the proxy insists on ("" for none)
        const char* mustSee;     // in what the proxy received
        const char* mustNotSee;
        bool throughProxy;
    };
    // An HTTP proxy is asked for the absolute URL, whereas a direct request would begin "GET
    // /f.dat". In the last row the download must still succeed while the fake proxy accepts no
    // connection.
    const Row rows[] = {
        {"HTTP proxy with Basic authentication", ProxyProtocol::Http, TProxySettings::ptHttp, true, "alice",
         "GET http://127.0.0.1:", "", true},
        {"HTTP proxy without authentication", ProxyProtocol::Http, TProxySettings::ptHttp, false, "",
         "GET http://127.0.0.1:", "Proxy-Authorization", true},
        {"SOCKS5 with user name and password", ProxyProtocol::Socks5, TProxySettings::ptSocks5, true, "alice",
         "alice", "", true},
        {"SOCKS4A with a user name", ProxyProtocol::Socks4, TProxySettings::ptSocks4A, true, "", "alice", "", true},
        {"an unknown type connects directly", ProxyProtocol::Http, 4, true, "alice", "", "", false},
    };

    // Guards proxy and replies, which the lambdas below reach by reference. All of these are
    // declared before centre, so they are still alive while it is being destroyed.
    std::mutex mutex;
    std::condition_variable answered;
    TProxySettings proxy;
    std::vector<std::string> replies;
    common::THttpConfigSource config;
    config.GetProxy = [&] {
        std::lock_guard lock(mutex);
        // Returned by value, so the copy is complete before the lock is released.
        return proxy;
    };
    common::THttpClientOptions options;
    options.ReadTimeout = 5s;
    options.ConnectTimeout = 5s;
    common::THttpDownCenter centre(config, options);

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::FakeProxyOptions fakeOptions;
        fakeOptions.user = row.required;
        // An empty required string starts with its terminating zero, so *row.required is false and
        // the password stays empty too.
        fakeOptions.password = *row.required ? "s3cret:x" : "";
        FakeProxy fake(row.protocol, fakeOptions);
        {
            std::lock_guard lock(mutex);
            // The block ends before ResetProxy is called: std::mutex can't be locked twice by one
            // thread, so a GetProxy call made from there would otherwise hang.
            proxy = {true, row.type, "127.0.0.1", fake.Port(), row.auth, "alice", "s3cret:x"};
            replies.clear();
        }
        centre.ResetProxy();
        common::TDataReq req;
        req.Context = row.name;
        req.Body = server.Url("/f.dat");
        req.Priority = 1;
        req.Callback = {[&](const std::string&, platform::MemoryStream& reply) {
            std::lock_guard lock(mutex);
            replies.emplace_back(reply.Data().begin(), reply.Data().end());
            answered.notify_all();
        }};
        centre.AddTask(std::move(req));
        {
            std::unique_lock lock(mutex);
            // The predicate covers a reply that came before the wait began. On a timeout the
            // ASSERT ends the test, so replies[0] is never read from an empty vector.
            ASSERT_TRUE(answered.wait_for(lock, 20s, [&] { return !replies.empty(); }));
            // Compared inside EXPECT_TRUE so that a failure prints the size and not 30000
            // characters.
            EXPECT_TRUE(replies[0] == content) << replies[0].size() << " bytes";
        }
        EXPECT_EQ(fake.Accepted(), row.throughProxy ? 1 : 0);
        if (row.throughProxy) {
            std::string seen = fake.LastRequest();
            EXPECT_NE(seen.find(row.mustSee), std::string::npos) << seen;
            // An empty string is found at position 0 of any text, so without this guard the rows
            // that forbid nothing would fail.
            if (*row.mustNotSee) {
                EXPECT_EQ(seen.find(row.mustNotSee), std::string::npos) << seen;
            }
        }
    }
}
