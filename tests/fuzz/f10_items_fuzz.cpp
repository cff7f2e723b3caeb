// libFuzzer target of the fundamentals data items' glue around the decoders: a cached file is
// unpacked, its header, class, kind and version checked, and only then decoded. The statement
// reports of the analysis dialogs (the size check, the report date, the security number written
// into the record) and a single-file page item read the input as their cached file. The first
// byte: bit 0 keeps the input as the packed file itself, else the rest is packed as it is, with
// the header's class and kind of the reader; bits 1-2 pick the statement.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "common/F10CachePaths.h"
#include "common/InnerCode.h"
#include "common/PackedStream.h"
#include "common/Tickerbook.h"
#include "fundamentals/core/items/ExportDataItem.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "platform/Paths.h"

namespace {

constexpr std::uint32_t kDates[] = {20071231, 20061231};  // one of each statement generation

struct TWhole {
    std::size_t Size = 0;
    bool operator==(const TWhole&) const = default;
};

void Trap(bool fault) {
    if (fault) __builtin_trap();
}

// The code table of one share, 600000, in the scratch folder that is the program's root.
std::shared_ptr<common::ITickerbook> CodeTable() {
    platform::SetRootFolder(fuzzsupport::ScratchFolder());
    common::CodeTableFile table;
    common::TTickerbookItem share;
    share.code = "600000";
    share.name = "share";
    share.market = common::kMarketShanghai;
    share.kind = common::kKindAShare;
    share.innerCode = common::InnerCodeOf("600000", common::kMarketShanghai, common::kKindAShare);
    table.items.push_back(share);
    platform::Bytes plain;
    table.Encode(plain);
    const auto file = fuzzsupport::ScratchFolder() / "CodeTable.dat";
    common::PackStreamToFile(platform::MemoryStream(std::move(plain)), file, common::PackLevel::Fastest);
    auto book = common::CreateTickerbookObject();
    Trap(!book->LoadFromFile(file));
    return book;
}

// The file as the cache holds it.
platform::Bytes CachedFile(bool raw, std::span<const std::uint8_t> rest, std::uint8_t fileClass, std::uint8_t kind) {
    if (raw) return platform::Bytes(rest.begin(), rest.end());
    platform::Bytes plain(rest.begin(), rest.end());
    if (plain.size() >= 11) plain[9] = fileClass, plain[10] = kind;
    platform::MemoryStream packed;
    common::PackStreamTo(platform::MemoryStream(std::move(plain)), packed, common::PackLevel::Fastest);
    return packed.TakeData();
}

void Cache(const std::string& relative, const platform::Bytes& bytes) {
    fuzzsupport::WriteInput(common::F10CacheFile(relative), bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::shared_ptr<common::ITickerbook> table = CodeTable();
    static const std::int32_t number = table->NumberOfCode("600000");
    if (size == 0) return 0;
    const bool raw = (data[0] & 1) != 0;
    const auto statement = static_cast<f10::TStatement>((data[0] >> 1) % 3);
    const std::span<const std::uint8_t> rest(data + 1, size - 1);

    // A statement report from the cache, off line: exactly one event; a report carries the number
    // asked for and the date asked for.
    const f10::TStatementFiles& files = f10::StatementFiles(statement);
    f10::TExportDataItem report(files);
    report.SetTickerbook(table);
    int events = 0;
    bool got = false;
    report.OnReport = [&](f10::TExportDataItem&) { ++events, got = true; };
    report.OnNoReport = [&](f10::TExportDataItem&) { ++events; };
    for (std::uint32_t date : kDates) {
        const platform::Bytes file = CachedFile(raw, rest, files.FileClass, files.RecordKind);
        const std::string relative =
            common::F10RelativePath(files.Folder, "600000", "600000_" + std::to_string(date) + ".F10");
        Cache(relative, file);
        events = 0;
        got = false;
        report.Load(number, date);
        Trap(events != 1);
        if (got) {
            const f10::TStatementRecord& rec = report.Record(f10::GenerationOf(date));
            Trap(rec.Stamp() != number || rec.ReportDate() != date);
        }
    }

    // A single-file page item keyed by its code text, off line: the cached file at once.
    static const f10::TModuleFiles single{.Folder = "Stock/SJYJ", .FileClass = 21, .DataKind = 9,
                                          .DataFile = "%s_Audit.F10"};
    static common::THttpDownCenter centre;
    const f10::TRecordDecoder<TWhole> decoder{
        [](std::span<const std::uint8_t> content, TWhole& rec) { rec.Size = content.size(); },
        [](const TWhole& rec) { return rec.Size > 0; }};
    Cache(common::F10RelativePath(single.Folder, "600000", "600000_Audit.F10"),
          CachedFile(raw, rest, single.FileClass, single.DataKind));
    auto item = f10::MakeItem<f10::TSingleFileItem<TWhole>>(centre, single, decoder);
    item->SetCode("600000");
    // Nothing decoded, or a file past its whole header.
    Trap(item->Data()->Size != 0 && item->Data()->Size < f10::TF10FileHeader::kSize);
    return 0;
}
