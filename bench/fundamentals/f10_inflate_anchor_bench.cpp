// Unpack plus decode of the simulator's fundamentals files against a raw inflate of the same bytes.
//
// The files: the income statements, balance sheets and cash flows of both generations and both
// layouts, the fund profile, the trading rankings and a news title page, as the simulator packs
// them, 1,008 in all. Anchor: zlib's inflate (the system's zlib, same build flags as ours) of
// each file's stream into one buffer kept across files: the least any reader must do. Ours: the
// program's unpack into the content buffer the data items use (a buffer lent by the thread,
// TUnpackedFile) and the decoder into a fresh record, as a data item does for each file; for
// comparison, the same with a fresh content buffer per file. Each iteration runs the anchor, then
// ours, on the same files; the counter "ours/anchor" is ours' time over the anchor's (1 = inflate
// speed).
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <chrono>
#include <functional>

#include "common/PackedStream.h"
#include "fundamentals/core/F10File.h"
#include "fundamentals/core/UnpackedFile.h"
#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "fundamentals/core/decoders/StatementFiles.h"
#include "tools/sim/http/SampleF10Files.h"

namespace {

using platform::Bytes;
using Clock = std::chrono::steady_clock;

struct PackedFile {
    Bytes packed;
    std::function<void(std::span<const std::uint8_t>)> decode;  // into a fresh record
};

template <typename Record>
std::function<void(std::span<const std::uint8_t>)> Decoder(void (*load)(std::span<const std::uint8_t>, Record&)) {
    return [load](std::span<const std::uint8_t> content) {
        Record rec;
        load(content, rec);
        benchmark::DoNotOptimize(rec);
    };
}

std::function<void(std::span<const std::uint8_t>)> StatementDecoder(f10::TStatement statement, std::uint32_t date) {
    return [statement, date](std::span<const std::uint8_t> content) {
        f10::TStatementRecord rec;
        f10::LoadStatement(f10::StatementFiles(statement), f10::GenerationOf(date), content, rec);
        benchmark::DoNotOptimize(rec);
    };
}

const std::vector<PackedFile>& Files() {
    static std::vector<PackedFile> files;
    if (!files.empty()) return files;
    using Writer = sim::F10FileWriter (*)(std::uint32_t, std::uint8_t, sim::StatementValues, int);
    const std::pair<f10::TStatement, Writer> statements[] = {
        {f10::TStatement::Income, &sim::SampleIncomeReport},
        {f10::TStatement::BalanceSheet, &sim::SampleBalanceReport},
        {f10::TStatement::CashFlow, &sim::SampleCashFlowReport},
    };
    for (int seed = 0; seed < 42; ++seed)
        for (const auto& [statement, write] : statements)
            for (std::uint32_t date : {20060630u, 20070630u})
                for (std::uint8_t layout : {0, 1})
                    files.push_back({write(date, layout, sim::StatementValues::Sample, seed).Packed(),
                                     StatementDecoder(statement, date)});
    const sim::SampleMarket market;
    const std::tuple<std::uint8_t, std::uint8_t, std::function<void(std::span<const std::uint8_t>)>> others[] = {
        {43, 56, Decoder(f10::TFundJJGKFile::LoadFromStream)},
        {82, 99, Decoder(f10::TIndexTradeFile::LoadFromStream)},
        {81, 97, Decoder(f10::TIndexNewsFile::LoadTitles)},
    };
    for (const auto& [fileClass, kind, decode] : others) {
        Bytes content = sim::SampleF10Content(market, fileClass, kind);
        for (int i = 0; i < 168; ++i) {
            content[11] = static_cast<std::uint8_t>(i);  // each file its own stamp
            platform::MemoryStream plain(content), out;
            common::PackStreamTo(plain, out, common::PackLevel::Default);
            files.push_back({out.TakeData(), decode});
        }
    }
    return files;
}

// zlib alone: the container's stream (after its 4-byte length) inflated into `out`.
bool Inflate(const Bytes& packed, Bytes& out) {
    const std::uint32_t length = packed[0] | packed[1] << 8 | packed[2] << 16 | static_cast<std::uint32_t>(packed[3]) << 24;
    if (out.size() < length) out.resize(length);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(packed.data() + 4);
    z.avail_in = static_cast<uInt>(packed.size() - 4);
    z.next_out = out.data();
    z.avail_out = length;
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

// state.range(0): 1 = the data items' lent content buffer (TUnpackedFile); 0 = a fresh content
// buffer per file, to show what the buffer alone costs.
void BM_UnpackAndDecodeAgainstInflate(benchmark::State& state) {
    const auto& files = Files();
    const bool lent = state.range(0) != 0;
    Bytes buffer;
    std::chrono::duration<double> anchorTime{0}, oursTime{0};
    bool failed = false;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const PackedFile& file : files) {
            failed |= !Inflate(file.packed, buffer);
            benchmark::DoNotOptimize(buffer.data());
        }
        const auto t1 = Clock::now();
        for (const PackedFile& file : files) {
            if (lent) {
                f10::TUnpackedFile unpacked;
                failed |= !unpacked.Unpack(file.packed);
                file.decode(unpacked.Content());
                continue;
            }
            Bytes content;
            failed |= !f10::UnpackF10(file.packed, content);
            file.decode(content);
        }
        const auto t2 = Clock::now();
        anchorTime += t1 - t0;
        oursTime += t2 - t1;
    }
    if (failed) state.SkipWithError("a file did not unpack");
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["anchor ms"] = anchorTime.count() * 1000 / static_cast<double>(state.iterations());
    state.counters["ours ms"] = oursTime.count() * 1000 / static_cast<double>(state.iterations());
    state.counters["ours/anchor"] = oursTime.count() / anchorTime.count();
}
BENCHMARK(BM_UnpackAndDecodeAgainstInflate)->ArgName("lent_buffer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
