// The Level-2 statistics windows' reads and requests over the program's hub.
#pragma once

#include "quote/lists/statistics/StatisticsHub.h"

namespace velmora {

// Serves two window interfaces with one adapter, so the windows can work against ILevel2NowHub and
// ILevel2StatHub without knowing the hub's type. The forward declaration is enough because only a
// reference is held here; the calls themselves are in the source file. It stores no quotes or
// lists of its own, so each read reflects the hub at the moment of the call.
class TDataCenter;

class THubStatisticsSource : public ILevel2NowHub, public ILevel2StatHub {
public:
    explicit THubStatisticsSource(TDataCenter& hub) : hub_(hub) {}

    TStatSecurity Security(std::int64_t code) const override;
    double VolumeToLots(double shares, std::int64_t code) const override;
    void RequestIndustryStats() override;
    void RequestIndustryStocks(int industry) override;
    void RequestActiveStocks(std::int32_t threshold) override;
    void RequestBigDealStocks(std::int32_t threshold) override;
    void RequestHighTurnoverStocks(double ratePercent) override;
    std::array<TIndustryStat, kIndustryCount> GetIndustryStats() const override;
    std::vector<TL2IndustryStocks> GetIndustryStocks(int industry) const override;
    std::vector<THighActivityStocks> GetActiveStocks(std::int32_t threshold) const override;
    std::vector<TBigDealStocks> GetBigDealStocks(std::int32_t threshold) const override;
    std::vector<THighHandRateStocks> GetHighTurnoverStocks(double ratePercent) const override;
    void AddLevel2ListsSink(std::function<void()> sink) override;

    std::int64_t CurrentSecurity() const override;
    bool IsIndex(std::int64_t code) const override;
    std::int64_t FindSecurity(const std::string& code, std::uint8_t market) const override;
    TStockStatCopy StockStats(std::int64_t code) const override;
    void RequestStockStatList(std::int64_t code) override;
    void RequestTractorStatList(std::int64_t code) override;
    void RequestMarketStats(int page, int days, std::function<void(const TMarketStats& stats)> callback) override;

private:
    // Borrowed, not owned: the hub must outlive this object and whoever holds it.
    TDataCenter& hub_;
};

}  // namespace velmora
