// The security tables: look-ups by inner code and building from the code table.
#include "quote/hub/tables/SecurityTables.h"

#include <algorithm>

#include "common/Tickerbook.h"
#include "quote/hub/records/SecurityTable.h"

namespace velmora {
namespace {

// A fresh record of either table for a code-table item.
template <typename Record>
Record NewRecord(const common::TTickerbookItem& item) {
    // Nothing is carried over from an earlier record of the same security: fields not set here
    // keep their default-constructed state.
    Record record;
    record.item = item;
    record.now.prevClose = item.prevClose;
    // Decided at compile time, so TIndexData needs no newsMine member.
    if constexpr (std::is_same_v<Record, TStockData>) record.newsMine.code = item.code;
    return record;
}

}  // namespace

// A kind not listed here answers false.
bool TradesInLotsOfTen(std::uint8_t kind) {
    return kind == common::kKindGovernmentBond || kind == common::kKindCorporateBond ||
           kind == common::kKindConvertibleBond || kind == common::kKindRepo;
}

// Makes no records; Rebuild does that. The code table is used without a null test, so it must be
// given.
TSecurityTables::TSecurityTables(std::shared_ptr<common::ITickerbook> codes) : codes_(std::move(codes)) {}

// --- Look-ups -------------------------------------------------------------------------------------

int TSecurityTables::FindSecurity(std::int64_t code) const {
    // The lock covers only the search. The index belongs to the index table or the stock table,
    // depending on the kind, and may point to another record after a Rebuild.
    auto lock = Lock();
    return IsIndex(code) ? TableIndexOf(indexes_, code) : TableIndexOf(stocks_, code);
}

bool TSecurityTables::IsIndex(std::int64_t code) const { return codes_->GetKind(code) == common::kKindIndex; }

double TSecurityTables::GetPrevClose(std::int64_t code) const {
    auto lock = Lock();
    // Stays -1 when no record is visited, which tells an unknown security from a previous close of
    // 0.
    double prevClose = -1;
    WithRecord(code, [&](const auto& record) { prevClose = record.item.prevClose; });
    return prevClose;
}

std::string TSecurityTables::GetSecurityName(std::int64_t code) const {
    common::TTickerbookItem item;
    return codes_->GetItemByInnerCode(item, code) ? item.name : std::string();
}

std::string TSecurityTables::GetCodeText(std::int64_t code) const { return codes_->GetCode(code); }

std::int64_t TSecurityTables::InnerCodeOf(std::string_view code, std::uint8_t market) const {
    return codes_->FindInnerCode(code, market);
}

double TSecurityTables::LotsToVolume(double lots, std::int64_t code) const {
    return lots * LotOf(codes_->GetKind(code));
}

// The reverse of LotsToVolume, without rounding: at a lot of 100, a volume of 250 gives 2.5 lots.
double TSecurityTables::VolumeToLots(double volume, std::int64_t code) const {
    return volume / LotOf(codes_->GetKind(code));
}

// --- Records --------------------------------------------------------------------------------------

TStockData* TSecurityTables::FindStock(std::int64_t code) {
    // The caller must hold the lock for as long as it uses the pointer, because Rebuild swaps the
    // table out and frees its records.
    VELMORA_EXPECTS(LockHeld());
    const int i = TableIndexOf(stocks_, code);
    return i < 0 ? nullptr : &stocks_[static_cast<std::size_t>(i)];
}

const TStockData* TSecurityTables::FindStock(std::int64_t code) const {
    // Shares the search of the non-const overload, which modifies nothing; the result is const
    // again on return.
    return const_cast<TSecurityTables*>(this)->FindStock(code);
}

TIndexData* TSecurityTables::FindIndex(std::int64_t code) {
    VELMORA_EXPECTS(LockHeld());
    const int i = TableIndexOf(indexes_, code);
    return i < 0 ? nullptr : &indexes_[static_cast<std::size_t>(i)];
}

const TIndexData* TSecurityTables::FindIndex(std::int64_t code) const {
    return const_cast<TSecurityTables*>(this)->FindIndex(code);
}

// --- Building -------------------------------------------------------------------------------------

void TSecurityTables::Rebuild() {
    const int count = codes_->GetCount();
    std::vector<common::TTickerbookItem> items;
    // A negative count would turn into a huge size here; the loop below then simply does not run.
    items.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        common::TTickerbookItem item;
        // Items the code table does not deliver are left out, so there may be fewer items than
        // count.
        if (codes_->GetItem(i, item)) items.push_back(std::move(item));
    }
    // Counted first so that both tables can be reserved exactly and no record is moved while they
    // fill.
    const auto indexCount = static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const auto& item) { return item.kind == common::kKindIndex; }));

    std::vector<TStockData> stocks;
    std::vector<TIndexData> indexes;
    stocks.reserve(items.size() - indexCount);
    indexes.reserve(indexCount);
    // Each table keeps the relative order of the code table; the snapshot files store their
    // elements in table order.
    for (const auto& item : items) {
        if (item.kind == common::kKindIndex) {
            indexes.push_back(NewRecord<TIndexData>(item));
        } else {
            stocks.push_back(NewRecord<TStockData>(item));
        }
    }
    {
        // Building is done before locking, so the lock is held only for two swaps, and its holders
        // see both tables old or both new.
        auto lock = Lock();
        stocks_.swap(stocks);
        indexes_.swap(indexes);
    }
    // The old records are freed here, outside the lock.
}

}  // namespace velmora
