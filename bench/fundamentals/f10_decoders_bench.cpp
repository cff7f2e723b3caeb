// Unpacking and decoding a thousand fundamentals files of the largest layouts: the fund profile
// (two fixed blocks of 388 and 1488 bytes and three texts), the trading rankings (18 lists) and a
// news title page (rows of 1040 bytes).
#include <benchmark/benchmark.h>

#include <map>

#include "common/PackedStream.h"
#include "fundamentals/core/F10File.h"
#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/core/decoders/MarketInfoFiles.h"
#include "tools/sim/http/SampleF10Files.h"

namespace {

using platform::Bytes;

// A thousand packed files of one class and kind, each with its own stamp.
const std::vector<Bytes>& PackedFiles(std::uint8_t fileClass, std::uint8_t kind) {
    // Keyed by class and kind, so each pair is packed once per process. References to a std::map's
    // values survive later insertions, so the returned vector stays valid when another pair is
    // added.
    static std::map<std::pair<int, int>, std::vector<Bytes>> files;
    // operator[] creates an empty vector for a new pair; empty therefore means not packed yet.
    auto& packed = files[{fileClass, kind}];
    if (packed.empty()) {
        const sim::SampleMarket market;
        Bytes content = sim::SampleF10Content(market, fileClass, kind);
        for (int i = 0; i < 1000; ++i) {
            // The stamp's two low bytes, lowest first: i = 999 gives 231 and 3, as 3 * 256 + 231 =
            // 999. One byte would repeat after 256 files.
            content[11] = static_cast<std::uint8_t>(i);
            content[12] = static_cast<std::uint8_t>(i >> 8);
            platform::MemoryStream plain(content), out;
            common::PackStreamTo(plain, out, common::PackLevel::Default);
            packed.push_back(out.TakeData());
        }
    }
    return packed;
}

// Record is deduced from the loader's second parameter. The content buffer and the record are
// created anew for each file, so their allocation and release are part of the time, while packing
// happens before the loop.
template <typename Record>
void UnpackAndDecode(benchmark::State& state, std::uint8_t fileClass, std::uint8_t kind,
                     void (*load)(std::span<const std::uint8_t>, Record&)) {
    const auto& files = PackedFiles(fileClass, kind);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const Bytes& file : files) {
            Bytes content;
            f10::UnpackF10(file, content);
            Record rec;
            load(content, rec);
            benchmark::DoNotOptimize(rec);
            // Counts unpacked bytes, so the reported throughput refers to the content and not to
            // the packed size.
            bytes += content.size();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * files.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// Decodes one content, never packed, a thousand times per iteration. Set against UnpackAndDecode
// for the same class and kind, the difference is roughly the cost of unpacking.
template <typename Record>
void DecodeOnly(benchmark::State& state, std::uint8_t fileClass, std::uint8_t kind,
                void (*load)(std::span<const std::uint8_t>, Record&)) {
    const sim::SampleMarket market;
    const Bytes content = sim::SampleF10Content(market, fileClass, kind);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Record rec;
            load(content, rec);
            benchmark::DoNotOptimize(rec);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 1000 * content.size()));
}

// The class and kind select the sample content, so they must belong to the layout that the loader
// reads.
void FundProfile1000(benchmark::State& state) { UnpackAndDecode(state, 43, 56, f10::TFundJJGKFile::LoadFromStream); }
void FundProfile1000DecodeOnly(benchmark::State& state) { DecodeOnly(state, 43, 56, f10::TFundJJGKFile::LoadFromStream); }
void TradeRankings1000(benchmark::State& state) { UnpackAndDecode(state, 82, 99, f10::TIndexTradeFile::LoadFromStream); }
void NewsTitles1000(benchmark::State& state) { UnpackAndDecode(state, 81, 97, f10::TIndexNewsFile::LoadTitles); }

// One iteration handles a thousand files, so a result in milliseconds reads directly as
// microseconds per file.
BENCHMARK(FundProfile1000)->Unit(benchmark::kMillisecond);
BENCHMARK(FundProfile1000DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(TradeRankings1000)->Unit(benchmark::kMillisecond);
BENCHMARK(NewsTitles1000)->Unit(benchmark::kMillisecond);

}  // namespace
