// Loading one statement report for the analysis dialogs.
#include "fundamentals/core/items/ExportDataItem.h"

#include <cstdio>
#include <cstring>

#include "common/F10CachePaths.h"
#include "fundamentals/core/F10File.h"
#include "fundamentals/core/UnpackedFile.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"

namespace f10 {
namespace {

constexpr std::size_t kCodeLength = 6;

// The plain size the container announces in its first four bytes (little-endian).
std::uint32_t AnnouncedSize(std::span<const std::uint8_t> packed) {
    if (packed.size() < 4) return 0;
    return std::uint32_t{packed[0]} | std::uint32_t{packed[1]} << 8 | std::uint32_t{packed[2]} << 16 |
           std::uint32_t{packed[3]} << 24;
}

}  // namespace

TExportDataItem::TExportDataItem(const TStatementFiles& files, common::THttpBlockDownCenter* centre)
    : files_(files), centre_(centre ? *centre : THttpBlockDownCenterFactory::GetHttpBlockDownCenter()) {
    for (TGeneration g : {TGeneration::Pre2007, TGeneration::From2007})
        records_[static_cast<int>(g)] = EmptyStatement(files_, g, false);
}

void TExportDataItem::SetConfig(std::shared_ptr<const common::ISetwellCenter> config) {
    config_ = std::move(config);
    if (config_) centre_.SetConfig(common::HttpConfigFrom(config_));
}

void TExportDataItem::Fire(const TEvent& event) {
    if (event) event(*this);
}

void TExportDataItem::Load(std::int32_t number, std::uint32_t reportDate, std::stop_token stop) {
    number_ = number;
    requested_ = reportDate;
    code_.clear();
    if (table_) {
        const std::int64_t innerCode = table_->InnerCodeOfNumber(number);
        if (innerCode != 0) code_ = table_->GetCode(innerCode);
    }
    records_[static_cast<int>(GenerationOf(reportDate))] = EmptyStatement(files_, GenerationOf(reportDate), false);
    bool report = false;
    try {
        report = RequestReport(std::move(stop));
    } catch (...) {
        report = false;  // a failure of the disk or the network is a report that cannot be had
    }
    Fire(report ? OnReport : OnNoReport);
}

bool TExportDataItem::RequestReport(std::stop_token stop) {
    // The code text becomes a folder, a file name and part of an address: six letters or digits only.
    if (code_.size() != kCodeLength || !common::IsSafeCodeText(code_)) return false;
    const std::string name = code_ + "_" + std::to_string(requested_) + ".F10";
    const std::string relative = common::F10RelativePath(files_.Folder, code_, name);

    std::string cached;
    // A packed file is smaller than what it unpacks to, give or take the container.
    if (platform::ReadLocalFile(common::F10CacheFile(relative), cached, kMaxPackedReportSize) ==
            platform::FileRead::Read &&
        !cached.empty()) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(cached.data());
        switch (Parse(std::span(data, cached.size()), true)) {
            case TParse::Report: return true;
            case TParse::NoReport: return false;
            case TParse::Unusable: break;  // outdated or damaged: fetched again
        }
    }
    if (!config_ || !config_->GetOnline()) return false;
    const std::string base = config_->GetF10URL();
    if (base.empty()) return false;

    platform::MemoryStream reply;
    centre_.Download(common::F10RemoteAddress(base, relative), reply, std::move(stop));
    const std::span<const std::uint8_t> packed(reply.Data());
    if (packed.empty() || Parse(packed, false) != TParse::Report) return false;
    // Kept as received under the requested date's name, where the statement pages look for it
    // (Parse refused a report of any other date).
    const auto file = common::F10CacheFile(relative);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!platform::WriteFileAtomic(file, packed.data(), packed.size()))
        std::fprintf(stderr, "Cannot write the report file %s\n", file.string().c_str());
    return true;
}

TExportDataItem::TParse TExportDataItem::Parse(std::span<const std::uint8_t> packed, bool cached) {
    if (AnnouncedSize(packed) > kMaxReportFileSize) return TParse::Unusable;
    TUnpackedFile unpacked;
    if (!unpacked.Unpack(packed)) return TParse::Unusable;
    const std::span<const std::uint8_t> content = unpacked.Content();
    const auto header = PeekHeader(content);
    if (!header || header->FileClass != files_.FileClass || header->RecordKind != files_.RecordKind)
        return TParse::Unusable;
    if (cached && !IsCurrentVersion(*header)) return TParse::Unusable;
    const TGeneration generation = GenerationOf(requested_);
    TStatementRecord rec = EmptyStatement(files_, generation, false);
    if (!LoadStatement(files_, generation, content, rec)) return TParse::Unusable;
    if (rec.Stamp() == 0) return TParse::NoReport;
    // Another date's report would stand in for the requested one, and be stored under its name.
    if (rec.ReportDate() != requested_) return cached ? TParse::Unusable : TParse::NoReport;
    // The report names the security that was asked for, whatever number the file carries.
    const std::int32_t number = number_;
    std::memcpy(rec.Image().data(), &number, sizeof number);
    records_[static_cast<int>(generation)] = std::move(rec);
    return TParse::Report;
}

}  // namespace f10
