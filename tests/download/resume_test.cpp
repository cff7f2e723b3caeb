// A resumed download against hand-written server replies: what the resumption asks for, and that
// the rest of another version of the file is never joined to the bytes already held.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/download/HttpDownCenter.h"
#include "support/LoopbackServer.h"

using namespace std::chrono_literals;

namespace {

// A file of `size` bytes whose every byte tells its place; `salt` makes another version of it.
std::string VersionOfFile(std::size_t size, char salt = 0) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + i / 251 + salt);
    return data;
}

struct CannedReply {
    std::string bytes;
    bool hold = false;  // the connection stays open without a word more: a stall
};

// The request header lines that matter here, as sent ("" when absent).
struct AskedFor {
    std::string range;
    std::string ifRange;
    bool operator==(const AskedFor&) const = default;
};

std::string RequestHeaderLine(const std::string& request, const std::string& name) {
    const auto at = request.find("\r\n" + name + ":");
    if (at == std::string::npos) return "";
    return request.substr(at + 2, request.find("\r\n", at + 2) - at - 2);
}

void PrintTo(const AskedFor& a, std::ostream* os) { *os << "{" << a.range << " | " << a.ifRange << "}"; }

}  // namespace

TEST(DownloadResume, TheResumptionCarriesTheFirstRepliesValidatorAndAnotherVersionStartsOver) {
    // The first reply stalls after 6000 of its 10000 bytes; the last receive buffer (4096 bytes) is
    // asked for again, so the resumption asks for bytes from 1904 on.
    const std::string file = VersionOfFile(10000);
    const std::string newer = VersionOfFile(12000, 1);
    const std::string date = "Tue, 15 Dec 2026 08:12:31 GMT";
    const auto stalled = [&](const std::string& validators) {
        return CannedReply{"HTTP/1.0 200 OK\r\nContent-Length: 10000\r\n" + validators + "\r\n" + file.substr(0, 6000),
                           true};
    };
    const CannedReply rest{
        "HTTP/1.0 206 Partial Content\r\nContent-Range: bytes 1904-9999/10000\r\nContent-Length: 8096\r\n\r\n" +
        file.substr(1904)};
    const AskedFor whole{"", ""};
    const struct {
        const char* what;
        std::vector<CannedReply> replies;
        std::vector<AskedFor> asked;
        std::string body;
    } cases[] = {
        {"a strong entity tag",
         {stalled("ETag: \"v1\"\r\nLast-Modified: " + date + "\r\n"), rest},
         {whole, {"Range: bytes=1904-", "If-Range: \"v1\""}},
         file},
        {"no entity tag: the date it was last written",
         {stalled("Last-Modified: " + date + "\r\n"), rest},
         {whole, {"Range: bytes=1904-", "If-Range: " + date}},
         file},
        // A weak tag says nothing of the bytes, and with it the date may not stand in.
        {"a weak entity tag: no validator",
         {stalled("ETag: W/\"v1\"\r\nLast-Modified: " + date + "\r\n"), rest},
         {whole, {"Range: bytes=1904-", ""}},
         file},
        {"no validator, the rest of a file of another length: fetched again from the start",
         {stalled(""),
          {"HTTP/1.0 206 Partial Content\r\nContent-Range: bytes 1904-11999/12000\r\nContent-Length: 10096\r\n\r\n" +
           newer.substr(1904)},
          {"HTTP/1.0 200 OK\r\nContent-Length: 12000\r\n\r\n" + newer}},
         {whole, {"Range: bytes=1904-", ""}, whole},
         newer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::vector<AskedFor> asked;
        testsupport::LoopbackServer server([&](int fd) {
            std::string request;
            if (!testsupport::ReceiveUntil(fd, "\r\n\r\n", 8192, request)) return;
            {
                std::lock_guard lock(mutex);
                asked.push_back({RequestHeaderLine(request, "Range"), RequestHeaderLine(request, "If-Range")});
            }
            const CannedReply& reply = c.replies[std::min(next++, c.replies.size() - 1)];
            testsupport::SendAll(fd, reply.bytes);
            if (reply.hold) testsupport::DrainUntilClosed(fd);
        });
        common::THttpClientOptions options;
        options.ReadTimeout = 300ms;
        options.MaxFruitlessResumes = 1;
        common::THttpBlockDownCenter centre(options);
        platform::MemoryStream stream;
        centre.Download("http://127.0.0.1:" + std::to_string(server.Port()) + "/f.dat", stream);
        EXPECT_TRUE(std::string(stream.Data().begin(), stream.Data().end()) == c.body)
            << "got " << stream.Size() << " bytes";
        std::lock_guard lock(mutex);
        EXPECT_EQ(asked, c.asked);
    }
}
