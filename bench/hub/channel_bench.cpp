// The market channel's speed: batched requests through the simulated server on loopback, and
// the reply path (unscramble, inflate, split) over a 1 MiB compressed reply against a bare
// inflate of the same compressed bytes into a buffer of the right size.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <random>

#include <zlib.h>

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
struct CompressedReply {
    platform::Bytes plain;
    platform::Bytes packed;  // the container: announced length and zlib stream
    platform::Bytes wire;    // the container scrambled
    const platform::Bytes key = {0x13, 0x57, 0x9B, 0xDF, 0x24, 0x68, 0xAC, 0xE0};

    CompressedReply() {
        std::mt19937 random(7);
        while (plain.size() < (1u << 20)) {
            platform::Bytes quote;
            platform::ByteWriter w(quote);
            w.FixedString(std::to_string(600000 + plain.size() % 1000), 9);
            float price = 10.0f + static_cast<float>(random() % 1000) / 100.0f;
            for (int i = 0; i < 40; ++i) w.F32(price + static_cast<float>(i % 10) * 0.01f);
            AppendSubRecord(plain, kNeverReplacedType, 1, quote);
        }
        platform::MemoryStream source(plain), stream;
        common::PackStreamTo(source, stream, common::PackLevel::Default);
        packed = stream.Data();
        wire = packed;
        Scramble(wire, key);
    }
};

const CompressedReply& Reply() {
    static const CompressedReply reply;
    return reply;
}

void BM_ParseCompressedReply(benchmark::State& state) {
    const CompressedReply& r = Reply();
    const TcpPacketHeader header{static_cast<std::uint32_t>(kPacketHeaderSize + r.wire.size()), true, true};
    platform::Bytes body;
    for (auto _ : state) {
        body = r.wire;
        bool ok = DecodeReplyBody(header, body, r.key);
        auto records = SplitSubRecords(body);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(r.plain.size()));
    state.counters["compressed_bytes"] = static_cast<double>(r.wire.size());
}
BENCHMARK(BM_ParseCompressedReply)->Unit(benchmark::kMillisecond);

// The floor of the reply path: zlib inflating the same stream into a buffer already there.
void BM_RawInflate(benchmark::State& state) {
    const CompressedReply& r = Reply();
    platform::Bytes out(r.plain.size());
    for (auto _ : state) {
        z_stream z{};
        inflateInit(&z);
        z.next_in = const_cast<Bytef*>(r.packed.data() + 4);
        z.avail_in = static_cast<uInt>(r.packed.size() - 4);
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        benchmark::DoNotOptimize(rc);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(r.plain.size()));
}
BENCHMARK(BM_RawInflate)->Unit(benchmark::kMillisecond);

}  // namespace
