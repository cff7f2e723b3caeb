// Packing and unpacking the compressed container beside raw zlib on the same bytes: the
// container should cost no more than the zlib work itself (unpacking inflates straight into
// the destination).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>

#include "common/PackedStream.h"

namespace {

using platform::Bytes;
using platform::MemoryStream;

// Day bars as the history files hold them: int32 date, float32 open, high, low, close,
// amount, volume (28 bytes), with prices walking a little from day to day.
Bytes DayBars(std::size_t size) {
    Bytes out;
    // The extra 28 bytes leave room for the last record to run past size before it is cut, so the
    // buffer need not grow.
    out.reserve(size + 28);
    platform::ByteWriter writer(out);
    // The fixed seed makes the bytes, and so the compression ratio, the same from run to run of
    // one build.
    std::mt19937 random(2024);
    std::normal_distribution<float> step(0.0f, 0.12f);
    std::uniform_real_distribution<float> spread(0.0f, 0.25f);
    float close = 10.0f;
    for (int day = 0; out.size() < size; ++day) {
        const float open = close + step(random);
        close = std::max(0.5f, open + step(random));
        // Rounding before multiplying by 100 gives volumes in whole hundreds, between 100,000,000
        // and 112,500,000.
        const float volume = std::round(1e6f + 5e5f * spread(random)) * 100.0f;
        // A year holds 250 days and a month 21, so the month offset stays at 11 or below. Day 0
        // gives 20000102, day 21 gives 20000202 and day 249 gives 20001220.
        writer.I32(20000101 + (day / 250) * 10000 + (day % 250) / 21 * 100 + day % 21 + 1);
        writer.F32(open);
        writer.F32(std::max(open, close) + spread(random));
        writer.F32(std::min(open, close) - spread(random));
        writer.F32(close);
        writer.F32(volume * (open + close) / 2);
        writer.F32(volume);
    }
    // Cuts the overshoot to the exact size. One MiB is 37,449 whole records and 4 bytes, so the
    // data ends with the date of a broken-off record.
    out.resize(size);
    return out;
}

const Bytes& Plain(std::int64_t mebibytes) {
    // Both blocks are built on the first call and then shared, so the benchmarks work on identical
    // bytes. Any argument other than 1 selects the 16 MiB block.
    static const Bytes one = DayBars(1 << 20);
    static const Bytes sixteen = DayBars(16 << 20);
    return mebibytes == 1 ? one : sixteen;
}

void SetBytes(benchmark::State& state, const Bytes& plain) {
    // The rate counts unpacked bytes in packing and unpacking alike, so the container and raw zlib
    // figures compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
}

void Pack(benchmark::State& state) {
    const MemoryStream source(Plain(state.range(0)));
    for (auto _ : state) {
        // A new destination in each iteration keeps its allocation and growth in the timing, as
        // the raw version also allocates its buffer anew.
        MemoryStream dest;
        common::PackStreamTo(source, dest, common::PackLevel::Default);
        benchmark::DoNotOptimize(dest.Data().data());
    }
    SetBytes(state, source.Data());
}

void RawCompress(benchmark::State& state) {
    const Bytes& plain = Plain(state.range(0));
    for (auto _ : state) {
        // compress2 takes the capacity in size and overwrites it with the compressed length, so it
        // is set afresh for each pass.
        uLongf size = compressBound(plain.size());
        Bytes out(size);
        compress2(out.data(), &size, plain.data(), plain.size(), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.data());
    }
    SetBytes(state, plain);
}

void Unpack(benchmark::State& state) {
    const Bytes& plain = Plain(state.range(0));
    MemoryStream packed;
    common::PackStreamTo(MemoryStream(plain), packed, common::PackLevel::Default);
    for (auto _ : state) {
        MemoryStream dest;
        if (!common::UnpackStreamTo(packed, dest)) state.SkipWithError("unpack failed");
        benchmark::DoNotOptimize(dest.Data().data());
    }
    SetBytes(state, plain);
}

void RawUncompress(benchmark::State& state) {
    const Bytes& plain = Plain(state.range(0));
    uLongf packedSize = compressBound(plain.size());
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, plain.data(), plain.size(), Z_DEFAULT_COMPRESSION);
    for (auto _ : state) {
        // uncompress needs the exact plain size from the caller, as the zlib format does not store
        // it, and it writes the produced length back into size.
        uLongf size = plain.size();
        Bytes out(size);
        if (uncompress(out.data(), &size, packed.data(), packedSize) != Z_OK) state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    SetBytes(state, plain);
}

}  // namespace

BENCHMARK(Pack)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(RawCompress)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(Unpack)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(RawUncompress)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
