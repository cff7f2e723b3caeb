// The market channel's speed: batched requests through the simulated server on loopback, and
// the reply path (unscramble, inflate, split) over a 1 MiB compressed reply.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <random>

#include "common/PackedStream.h"
#include "hub/ChannelHarness.h"
#include "quote/hub/channel/TcpPacket.h"

namespace {

using namespace velmora;

constexpr int kRequests = 1000;

// 1,000 custom-list quote requests (never replaced, so all of them go out, eleven per packet),
// from queueing the first to the last callback.
void BM_BatchedQuoteRoundTrip(benchmark::State& state) {
    testing::ChannelHarness h;
    std::mutex lock;
    std::condition_variable done;
    int answered = 0;
    common::TDataReq req;
    req.Context = "quote";
    req.Body = testing::RequestBody(kNeverReplacedType, 24, "600000");
    req.Priority = 1;
    req.Callback = common::TReqCallback([&](const std::string&, platform::MemoryStream&) {
        std::lock_guard guard(lock);
        if (++answered == kRequests) done.notify_one();
    });

    for (auto _ : state) {
        answered = 0;
        for (int i = 0; i < kRequests; ++i) h.channel->AddRequest(req);
        std::unique_lock guard(lock);
        done.wait(guard, [&] { return answered == kRequests; });
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_BatchedQuoteRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1 MiB run of quote-like sub-records, compressed and scrambled as the server sends it.
void BM_ParseCompressedReply(benchmark::State& state) {
    std::mt19937 random(7);
    platform::Bytes plain;
    while (plain.size() < (1u << 20)) {
        platform::Bytes quote;
        platform::ByteWriter w(quote);
        w.FixedString(std::to_string(600000 + plain.size() % 1000), 9);
        float price = 10.0f + static_cast<float>(random() % 1000) / 100.0f;
        for (int i = 0; i < 40; ++i) w.F32(price + static_cast<float>(i % 10) * 0.01f);
        AppendSubRecord(plain, kNeverReplacedType, 1, quote);
    }
    platform::MemoryStream source(plain), packed;
    common::PackStreamTo(source, packed, common::PackLevel::Default);
    const platform::Bytes key = {0x13, 0x57, 0x9B, 0xDF, 0x24, 0x68, 0xAC, 0xE0};
    platform::Bytes wire = packed.Data();
    Scramble(wire, key);
    const TcpPacketHeader header{static_cast<std::uint32_t>(kPacketHeaderSize + wire.size()), true, true};

    platform::Bytes body;
    for (auto _ : state) {
        body = wire;
        bool ok = DecodeReplyBody(header, body, key);
        auto records = SplitSubRecords(body);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(plain.size()));
    state.counters["compressed_bytes"] = static_cast<double>(wire.size());
}
BENCHMARK(BM_ParseCompressedReply)->Unit(benchmark::kMillisecond);

}  // namespace
