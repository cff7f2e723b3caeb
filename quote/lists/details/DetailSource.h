// What the detail windows read of the market data hub and ask of it: one narrow interface, so that
// the windows paint from copies and can be driven by fakes in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quote/hub/records/Level2Records.h"
#include "quote/hub/records/SecurityRecords.h"
#include "quote/lists/details/DetailRows.h"

namespace velmora {

class IDetailSource {
public:
    virtual ~IDetailSource() = default;

    virtual std::int64_t CurrentSecurity() const = 0;
    virtual bool IsIndex(std::int64_t code) const = 0;
    // The code table is loaded.
    virtual bool HasCodeTable() const = 0;
    // The security's name, UTF-8.
    virtual std::string SecurityName(std::int64_t code) const = 0;

    // --- Deal details --------------------------------------------------------------------------
    virtual TDealSnapshot DealSnapshot(std::int64_t code) const = 0;
    // `count` ticks from `start` (negative: the newest), zero where not held yet, and the number
    // of the day's ticks known (unchanged when none).
    virtual void GetTicks(std::vector<TL2FullTrans>& ticks, std::int32_t& total, std::int32_t count,
                          std::int32_t start, std::int64_t code) = 0;
    virtual void RequestPriceLevelDeals(std::int64_t code) = 0;
    virtual void RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code) = 0;
    virtual void RequestCancelDetails(std::int64_t code) = 0;

    // --- Minute deals of an index --------------------------------------------------------------
    // The index's minutes and its record's time stamp (hhmmss).
    virtual void IndexMinutes(std::int64_t code, TL2LocadMinuteList& minutes, std::int32_t& stamp) const = 0;
    virtual void RequestMinutes(std::int64_t code) = 0;
    virtual void RequestMarketIndexes() = 0;

    // --- K-line table ---------------------------------------------------------------------------
    // Snapshot copies with the bars of `period`.
    virtual void GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) = 0;
    virtual void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code) = 0;
    // Volume over circulating shares, as a fraction.
    virtual double TurnoverRate(double volume, std::int64_t code) const = 0;
};

}  // namespace velmora
