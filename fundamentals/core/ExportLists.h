// The job lists of the compare, trend and export dialogs, and the clearers of their lists.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "common/RecordCodec.h"

namespace f10 {

// One job of the compare and trend dialogs: the security as the dialog's list keeps it, a report date.
struct TExportJobRow {
    std::int32_t Security = 0;
    std::uint32_t ReportDate = 0;  // yyyymmdd
    static constexpr std::size_t kSize = 8;
    static constexpr auto Fields() { return std::tuple{&TExportJobRow::Security, &TExportJobRow::ReportDate}; }
};
VELMORA_RECORD_SIZE(TExportJobRow, 8);

// One job of the export dialog: the inner code's two halves, a report date, 4 spare bytes.
struct TL2ExportJobRow {
    std::int32_t InnerCodeLow = 0;
    std::int32_t InnerCodeHigh = 0;
    std::uint32_t ReportDate = 0;
    std::uint32_t Spare = 0;
    static constexpr std::size_t kSize = 16;
    static constexpr auto Fields() {
        return std::tuple{&TL2ExportJobRow::InnerCodeLow, &TL2ExportJobRow::InnerCodeHigh, &TL2ExportJobRow::ReportDate,
                          &TL2ExportJobRow::Spare};
    }
};
VELMORA_RECORD_SIZE(TL2ExportJobRow, 16);

using TExportJobList = std::vector<TExportJobRow>;
using TL2ExportJobList = std::vector<TL2ExportJobRow>;

class TExportFile {
public:
    TExportFile() = delete;

    static void ClearJobList(TExportJobList& list) { TExportJobList().swap(list); }
    static void ClearL2JobList(TL2ExportJobList& list) { TL2ExportJobList().swap(list); }
    // A list of statement records: each record through its statement's clearer, then the list emptied.
    template <typename List, typename ClearRecord>
    static void ClearDataList(List& list, ClearRecord clearRecord) {
        for (auto& record : list) clearRecord(record);
        List().swap(list);
    }
};

}  // namespace f10
