// The sample market's base data.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Bytes.h"
#include "tools/sim/SampleMarket.h"

namespace sim {

// The day's base data of the sample market, as the market server delivers it: the code table, the
// ex-rights and former-name texts, the finance records and the board catalogs with their members.
// The same market gives the same bytes.
struct SampleBaseData {
    explicit SampleBaseData(const SampleMarket& market);

    std::int32_t TradeDate = 0;
    platform::Bytes CodeTableItems;  // n items of 98 bytes, in code-table order
    platform::Bytes CodeTable;       // "CodeTable.dat": the compressed container of the whole table
    std::string ExRightsText;        // "quanG.dat"
    std::string HistoryNamesText;    // "HisStockName.dat" (GB2312)
    platform::Bytes FinanceRecords;  // n records of 133 bytes, one per security but the indexes
    platform::Bytes Finance;         // "Finance.dat": the compressed container
    platform::Bytes Catalogs;        // "catas.dat": the compressed container of 64-byte catalogs
    platform::Bytes CatalogMembers;  // "stocks.dat": the compressed container of member entries

    std::size_t CodeTableCount() const { return CodeTableItems.size() / 98; }
    std::size_t FinanceCount() const { return FinanceRecords.size() / 133; }
};

// Board catalog ids of the sample: the two top-level boards of shares and their children.
inline constexpr std::int32_t kIndustryBoards = 1;
inline constexpr std::int32_t kRegionBoards = 2;
inline constexpr std::int32_t kShanghaiBoard = 201;
inline constexpr std::int32_t kShenzhenBoard = 202;

}  // namespace sim
