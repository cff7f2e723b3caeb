// The detail windows' read interface implemented over the program's market data hub.
#pragma once

#include "quote/lists/details/DetailSource.h"

namespace velmora {

// Connects the detail windows to the market data hub behind the IDetailSource interface, so the
// windows do not depend on the hub's services. The object holds no data, only a reference, and
// each call reads the hub anew. The forward declaration suffices because the header uses the hub
// by reference only.
class TDataCenter;

class THubDetailSource final : public IDetailSource {
public:
    explicit THubDetailSource(TDataCenter& hub) : hub_(hub) {}

    std::int64_t CurrentSecurity() const override;
    bool IsIndex(std::int64_t code) const override;
    bool HasCodeTable() const override;
    std::string SecurityName(std::int64_t code) const override;
    TDealSnapshot DealSnapshot(std::int64_t code) const override;
    void GetTicks(std::vector<TL2FullTrans>& ticks, std::int32_t& total, std::int32_t count, std::int32_t start,
                  std::int64_t code) override;
    void RequestPriceLevelDeals(std::int64_t code) override;
    void RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code) override;
    void RequestCancelDetails(std::int64_t code) override;
    void IndexMinutes(std::int64_t code, TL2LocadMinuteList& minutes, std::int32_t& stamp) const override;
    void RequestMinutes(std::int64_t code) override;
    void RequestMarketIndexes() override;
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) override;
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code) override;
    double TurnoverRate(double volume, std::int64_t code) const override;

private:
    // Not owned: the hub must outlive this source and the window that holds it.
    TDataCenter& hub_;
};

}  // namespace velmora
