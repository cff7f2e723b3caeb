// Place of a security in a table ordered by inner code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/Tickerbook.h"

namespace velmora {

// Place of a security in a table of records (TStockData, TIndexData) kept in the code table's
// order: ascending inner codes, low half first, then high half, each compared as signed 32 bits.
// -1 when the table does not hold it.
template <typename Record>
int TableIndexOf(const std::vector<Record>& table, std::int64_t innerCode) {
    const auto at = std::lower_bound(table.begin(), table.end(), innerCode, [](const Record& record, std::int64_t code) {
        return common::InnerCodeLess(record.item.innerCode, code);
    });
    return at != table.end() && at->item.innerCode == innerCode ? static_cast<int>(at - table.begin()) : -1;
}

}  // namespace velmora
