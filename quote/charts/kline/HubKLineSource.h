// The K-line chart's read interface implemented over the program's market data hub.
#pragma once

#include "quote/charts/kline/KLineSource.h"

namespace velmora {
// Adapts the hub to the K-line chart's source interface: each call is passed on to one of the
// hub's services, and no data is kept between calls. The adapter holds just a reference, so it is
// cheap enough to be built for a single call.
class IHubServices;
}

namespace velmora::charts {

class THubKLineSource final : public IKLineSource {
public:
    explicit THubKLineSource(IHubServices& hub) : hub_(hub) {}

    bool IsIndex(std::int64_t code) const override;
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) override;
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code) override;
    std::int32_t TradeDate() const override;
    void RequestHistory(std::uint8_t period, std::int64_t code) override;
    void RequestQuote(std::int64_t code) override;
    std::string NameAtDate(std::int32_t date, std::int64_t code) const override;
    double VolumeToLots(double volume, std::int64_t code) const override;
    double TurnoverRate(double volume, std::int64_t code) const override;
    bool ProfileFlag(std::string_view key) const override;
    void SetProfileFlag(std::string_view key, bool on) override;

private:
    // Not owned: the hub must outlive this object.
    IHubServices& hub_;
};

}  // namespace velmora::charts
