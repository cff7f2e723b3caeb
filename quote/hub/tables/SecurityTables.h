// The two security tables of the hub, their lock and the look-ups by inner code.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/Contracts.h"
#include "common/InnerCode.h"
#include "quote/hub/records/SecurityRecords.h"
#include "quote/hub/tables/TableLock.h"

namespace common {
class ITickerbook;
}

namespace velmora {

// The Shanghai composite index, the current security of a new hub.
using common::kShanghaiCompositeIndex;

// Lot sizes: kinds 7, 8, 10 and 11 trade in lots of 10 shares, every other kind in lots of 100.
bool TradesInLotsOfTen(std::uint8_t kind);
// Shares in one lot of a security of the kind.
inline float LotOf(std::uint8_t kind) { return TradesInLotsOfTen(kind) ? 10.0f : 100.0f; }

// True when a div 5 equals b div 5.
constexpr bool SameFiveBlock(std::int32_t a, std::int32_t b) { return a / 5 == b / 5; }

// One TStockData per stock and one TIndexData per index, both in ascending inner-code order as
// the code table delivers them, guarded by the table lock.
//
// Threads: the look-ups run on any thread. Records, and every list the services fill from
// replies, are read and written only under the table lock, which is held only while records are
// read or written, never while waiting or painting.
class TSecurityTables {
public:
    explicit TSecurityTables(std::shared_ptr<common::ITickerbook> codes);

    // --- The table lock (re-entrant) -----------------------------------------------------------
    [[nodiscard]] std::unique_lock<TTableLock> Lock() const { return std::unique_lock(lock_); }
    // True while the calling thread holds the lock.
    bool LockHeld() const { return lock_.HeldByThisThread(); }

    // --- Look-ups (any thread) -----------------------------------------------------------------
    const common::ITickerbook& Codes() const { return *codes_; }
    // Index of the security in the index table (kind 1) or the stock table (any other kind);
    // -1 when absent. The index is valid only while the caller holds the table lock.
    int FindSecurity(std::int64_t code) const;
    // True when the code table knows the security as an index.
    bool IsIndex(std::int64_t code) const;
    // Previous close of the record's code-table item; -1 when the security is not in the tables.
    double GetPrevClose(std::int64_t code) const;
    // Name (GB2312 bytes) and code text from the code table; empty when unknown.
    std::string GetSecurityName(std::int64_t code) const;
    std::string GetCodeText(std::int64_t code) const;
    // The inner code of a code text in a market; 0 when unknown.
    std::int64_t InnerCodeOf(std::string_view code, std::uint8_t market) const;
    // Lots to shares and back: x 10 for kinds 7, 8, 10 and 11, x 100 otherwise.
    double LotsToVolume(double lots, std::int64_t code) const;
    double VolumeToLots(double volume, std::int64_t code) const;
    // Trading date (yyyymmdd) of the code table the tables were last built from.
    std::int32_t CodeTableDate() const { return codeTableDate_.load(); }

    // --- Records (the caller holds the table lock) -----------------------------------------------
    int StockCount() const {
        VELMORA_EXPECTS(LockHeld());
        return static_cast<int>(stocks_.size());
    }
    int IndexCount() const {
        VELMORA_EXPECTS(LockHeld());
        return static_cast<int>(indexes_.size());
    }
    // `index` from 0 to the count less one.
    TStockData& StockAt(int index) { return Checked(stocks_, index); }
    const TStockData& StockAt(int index) const { return Checked(stocks_, index); }
    TIndexData& IndexAt(int index) { return Checked(indexes_, index); }
    const TIndexData& IndexAt(int index) const { return Checked(indexes_, index); }
    std::vector<TStockData>& Stocks() {
        VELMORA_EXPECTS(LockHeld());
        return stocks_;
    }
    const std::vector<TStockData>& Stocks() const {
        VELMORA_EXPECTS(LockHeld());
        return stocks_;
    }
    std::vector<TIndexData>& Indexes() {
        VELMORA_EXPECTS(LockHeld());
        return indexes_;
    }
    const std::vector<TIndexData>& Indexes() const {
        VELMORA_EXPECTS(LockHeld());
        return indexes_;
    }
    // The record of a stock, or of an index; nullptr when the table does not hold the security.
    TStockData* FindStock(std::int64_t code);
    const TStockData* FindStock(std::int64_t code) const;
    TIndexData* FindIndex(std::int64_t code);
    const TIndexData* FindIndex(std::int64_t code) const;
    // Calls `use` with the record of `code`, a TStockData or a TIndexData by the code table's kind;
    // false, and nothing called, when the tables do not hold the security. Code written once for
    // both tables takes the record as `auto&`.
    template <typename Use>
    bool WithRecord(std::int64_t code, Use&& use) {
        return Visit(*this, code, use);
    }
    template <typename Use>
    bool WithRecord(std::int64_t code, Use&& use) const {
        return Visit(*this, code, use);
    }

    // --- Building (user-interface thread) --------------------------------------------------------
    // Rebuilds both tables from the code table, in its order, with empty records; the old records
    // are freed after the lock was left.
    void Rebuild();
    void SetCodeTableDate(std::int32_t date) { codeTableDate_ = date; }

private:
    template <typename Record>
    Record& Checked(std::vector<Record>& table, int index) const {
        VELMORA_EXPECTS(LockHeld());
        VELMORA_EXPECTS(index >= 0 && index < static_cast<int>(table.size()));
        return table.at(static_cast<std::size_t>(index));
    }
    template <typename Record>
    const Record& Checked(const std::vector<Record>& table, int index) const {
        VELMORA_EXPECTS(LockHeld());
        VELMORA_EXPECTS(index >= 0 && index < static_cast<int>(table.size()));
        return table.at(static_cast<std::size_t>(index));
    }
    template <typename Tables, typename Use>
    static bool Visit(Tables& tables, std::int64_t code, Use& use) {
        VELMORA_EXPECTS(tables.LockHeld());
        if (tables.IsIndex(code)) {
            auto* index = tables.FindIndex(code);
            if (index) use(*index);
            return index != nullptr;
        }
        auto* stock = tables.FindStock(code);
        if (stock) use(*stock);
        return stock != nullptr;
    }

    const std::shared_ptr<common::ITickerbook> codes_;
    mutable TTableLock lock_;
    std::vector<TStockData> stocks_;
    std::vector<TIndexData> indexes_;
    std::atomic<std::int32_t> codeTableDate_{0};
};

}  // namespace velmora
