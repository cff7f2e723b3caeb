// The hub's narrow getters for the views: one block of one record, copied under the table lock.
#include "quote/hub/DataCenter.h"
#include "quote/hub/store/LocalData.h"

namespace velmora {

TAllStockNowData TDataCenter::GetStockNow(std::int64_t code) {
    if (IsIndex(code)) return {};
    auto lock = LockTables();
    const int i = FindStock(code);
    if (i < 0) return {};
    TStockData& stock = stocks_[static_cast<std::size_t>(i)];
    // Logged out nothing arrives: the block is the one the local minute file holds.
    if (!config_->GetOnline()) localData_->ReadStockMinFile(stock);
    return stock.now;
}

TAllIndexNowData TDataCenter::GetIndexNow(std::int64_t code) {
    if (!IsIndex(code)) return {};
    auto lock = LockTables();
    const int i = FindIndex(code);
    if (i < 0) return {};
    TIndexData& index = indexes_[static_cast<std::size_t>(i)];
    if (!config_->GetOnline()) localData_->ReadIndexMinFile(index);
    return index.now;
}

}  // namespace velmora
