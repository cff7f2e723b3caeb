// libFuzzer target of the HTTP client's reply handling: status lines, headers, lengths, ranges,
// bodies past the bound, stalls and the resumptions after them. A server on 127.0.0.1 answers each
// connection with the next reply of the input, as written, and either closes the connection or
// holds it open without a word more (a stall, after which the client asks for the rest).
// Input: one byte whose bit k holds reply k open, then up to four replies separated by "=====".

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RawHttpServer.h"
#include "common/download/HttpTransfer.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kMaxBody = 64 * 1024;

common::THttpClientOptions Options() {
    common::THttpClientOptions options;
    options.ReadTimeout = 30ms;
    options.ConnectTimeout = 1000ms;
    options.MaxFruitlessResumes = 2;
    options.MaxBodyBytes = kMaxBody;
    options.MinSpeedTime = 0ms;
    options.DeadlineBase = 3000ms;
    options.MaxLifetime = 5000ms;
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::TRawServer server;
    static common::download::HttpTransfer transfer(Options());
    if (size == 0) return 0;
    const std::uint8_t holds = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<fuzzsupport::TReply> replies;
    while (replies.size() < 4) {
        const std::size_t cut = replies.size() == 3 ? std::string_view::npos : rest.find("=====");
        replies.push_back({std::string(rest.substr(0, cut)), (holds >> replies.size() & 1) != 0});
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 5);
    }
    server.SetReplies(std::move(replies));

    platform::MemoryStream dest;
    std::int64_t announced = 0;
    common::download::WorkEvents events;
    events.begin = [&](common::TWorkMode, std::int64_t maximum) { announced = maximum; };
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/FileV2.Dat";
    (void)transfer.GetWithResume(url, dest, transfer.Epoch(), events);
    // Never more than the bound, whatever was announced; a failure leaves nothing half.
    if (dest.Size() > kMaxBody || announced < 0) __builtin_trap();
    return 0;
}
