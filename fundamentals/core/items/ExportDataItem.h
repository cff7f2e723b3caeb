// The analysis dialogs' report loader: one statement report of one security and date, from the
// fundamentals cache or by a blocking download.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "common/download/HttpDownCenter.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "fundamentals/core/decoders/StatementFiles.h"

namespace f10 {

// Reads and writes the statement pages' own cache files ("<folder>/<code>/<code>_<date>.F10"
// below Data/F10 of the root folder) and fetches missing ones from the fundamentals server.
// A file that is outdated (version below 2), damaged or of another statement counts as missing.
// Load runs on the caller's thread (the dialogs' worker) and blocks while downloading.
class TExportDataItem {
public:
    using TEvent = std::function<void(TExportDataItem&)>;

    // `centre` fetches the files and is not owned; nullptr takes the viewer's blocking centre.
    explicit TExportDataItem(const TStatementFiles& files, common::THttpBlockDownCenter* centre = nullptr);

    // Set before the first Load.
    void SetTickerbook(std::shared_ptr<const common::ITickerbook> table) { table_ = std::move(table); }
    // Keeps the centre and applies its proxy settings to the download centre.
    void SetConfig(std::shared_ptr<const common::ISetwellCenter> config);
    TEvent OnReport;
    TEvent OnNoReport;

    // Fires exactly one of OnReport (the record of the date's generation holds the report, its
    // security number set to `number`) and OnNoReport, on the calling thread, before returning.
    // A file whose report is of another date is no report, and is not stored. A stop requested
    // on `stop` cuts the download (no report; nothing stored).
    void Load(std::int32_t number, std::uint32_t reportDate, std::stop_token stop = {});

    const TStatementRecord& Record(TGeneration generation) const { return records_[static_cast<int>(generation)]; }
    std::int32_t SecurityNumber() const { return number_; }
    // The code text of the security, empty when the code table does not know it.
    const std::string& CodeText() const { return code_; }
    std::uint32_t RequestedDate() const { return requested_; }

private:
    enum class TParse { Report, NoReport, Unusable };
    // Decodes packed file bytes into the requested generation's record.
    TParse Parse(std::span<const std::uint8_t> packed, bool cached);
    bool RequestReport(std::stop_token stop);
    void Fire(const TEvent& event);

    const TStatementFiles& files_;
    common::THttpBlockDownCenter& centre_;
    std::shared_ptr<const common::ITickerbook> table_;
    std::shared_ptr<const common::ISetwellCenter> config_;
    std::int32_t number_ = 0;
    std::string code_;
    std::uint32_t requested_ = 0;
    std::array<TStatementRecord, 2> records_;
};

}  // namespace f10
