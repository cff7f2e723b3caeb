// How ex-rights, finance and former-name files reach the stock records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Tickerbook.h"
#include "quote/hub/store/BaseDataFiles.h"
#include "quote/hub/records/SecurityRecords.h"

// How the base-data files reach the stock records: ex-rights records, finance blocks, former
// names, and the related securities derived from the finance blocks. The hub calls these under its
// table lock on its stock table (ascending inner codes).
namespace velmora {

// The market of a code text that comes without one (ex-rights and history-name files): Shanghai
// (1) above 399998, else Shenzhen (2); nothing when the text is not a non-zero number.
std::optional<std::uint8_t> MarketOfBareCode(std::string_view code);

// The stock of an inner code in a table sorted by inner code, or nullptr.
TStockData* FindStock(std::vector<TStockData>& stocks, std::int64_t innerCode);

// The finance block of a file record, decoded from its 123 bytes.
TFinanceBlock DecodeFinanceBlock(const TFinanceRecord& record);

// The name a security carried at `date`: the name of the last former name that started on or
// before it (the walk stops at the first that starts later); `current` when none did.
std::string NameAtDate(const THisStockNameList& names, std::int32_t date, std::string current);

// Empties every stock's related-securities lists and fills them again from the stocks whose
// finance block names it as the underlying security: convertible bonds (kind 10), bonds (kind 8),
// warrants (kinds 3 and 5) by their side 'C' or 'P'.
void BuildRelatedSecurities(std::vector<TStockData>& stocks, const common::ITickerbook& codes);

}  // namespace velmora
