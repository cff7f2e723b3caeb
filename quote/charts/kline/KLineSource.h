// What the K-line chart reads of the market data hub: one narrow interface, so that the chart
// paints from copies and can be driven by the simulator's bars in tests and pictures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/InnerCode.h"
#include "quote/hub/records/SecurityRecords.h"

namespace velmora::charts {

// The market index superposed on the bars: always the Shanghai composite.
inline constexpr std::int64_t kMarketIndexKey = common::kShanghaiCompositeIndex;

class IKLineSource {
public:
    virtual ~IKLineSource() = default;

    virtual bool IsIndex(std::int64_t code) const = 0;
    // Snapshot copies with the bars of `period` (1-3 day based, 4-7 minute based).
    virtual void GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) = 0;
    virtual void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code) = 0;
    // Trading date yyyymmdd.
    virtual std::int32_t TradeDate() const = 0;
    virtual void RequestHistory(std::uint8_t period, std::int64_t code) = 0;
    virtual void RequestQuote(std::int64_t code) = 0;
    // Texts in UTF-8.
    virtual std::string NameAtDate(std::int32_t date, std::int64_t code) const = 0;
    virtual double VolumeToLots(double volume, std::int64_t code) const = 0;
    // Volume over circulating shares, as a fraction.
    virtual double TurnoverRate(double volume, std::int64_t code) const = 0;
    // Boolean keys of the user profile (default off).
    virtual bool ProfileFlag(std::string_view key) const = 0;
    virtual void SetProfileFlag(std::string_view key, bool on) = 0;
};

}  // namespace velmora::charts
