// Unpacking and decoding a thousand packed pre-2007 balance sheets (72704-byte records).
#include <benchmark/benchmark.h>

#include <cstring>

#include "common/PackedStream.h"
#include "fundamentals/core/F10File.h"
#include "fundamentals/core/decoders/StatementFiles.h"

namespace {

using platform::Bytes;

// A thousand balance sheets, each with its own stamp and amounts in every value slot.
const std::vector<Bytes>& PackedBalanceSheets() {
    static std::vector<Bytes> packed;
    if (!packed.empty()) return packed;
    for (int i = 0; i < 1000; ++i) {
        // Eleven bytes come before the record, so an offset within the record is shifted by 11 in
        // every write below.
        Bytes content = {0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 28};
        content.resize(11 + 72704);
        std::memcpy(content.data() + 11, &i, 4);
        const std::uint32_t date = 20061231;
        // Offset 4 of the record. The date falls before 2007, in line with the Pre2007 generation
        // passed to LoadStatement.
        std::memcpy(content.data() + 15, &date, 4);
        content[19] = 1;
        // Fills 9,086 slots, the last at 72696, ending exactly at the record's end. For i = 0 the
        // first slot gets 2 * 1000000 + 0.25 = 2000000.25; the added 0.25 keeps a slot from being
        // zero when the remainder is 0. The slots start at byte 27 of the content, which is not
        // aligned for a double, hence memcpy.
        for (std::size_t at = 16; at + 8 <= 72704; at += 8) {
            const double amount = 1000000.0 * static_cast<double>((at / 8 + i) % 97) + 0.25;
            std::memcpy(content.data() + 11 + at, &amount, 8);
        }
        platform::MemoryStream plain(content), out;
        common::PackStreamTo(plain, out, common::PackLevel::Default);
        packed.push_back(out.TakeData());
    }
    return packed;
}

// The content and the record are fresh for each file, so their allocation counts; the sheets are
// packed before the loop.
void BM_UnpackAndDecodeOldBalanceSheets(benchmark::State& state) {
    const auto& files = PackedBalanceSheets();
    const f10::TStatementFiles& balance = f10::StatementFiles(f10::TStatement::BalanceSheet);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const Bytes& file : files) {
            Bytes content;
            f10::UnpackF10(file, content);
            f10::TStatementRecord rec;
            f10::LoadStatement(balance, f10::TGeneration::Pre2007, content, rec);
            benchmark::DoNotOptimize(rec);
            bytes += content.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}
BENCHMARK(BM_UnpackAndDecodeOldBalanceSheets)->Unit(benchmark::kMillisecond);

}  // namespace
