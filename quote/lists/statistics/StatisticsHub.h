// What the two Level-2 statistics windows read of the market data hub and ask of it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quote/hub/level2lists/Level2ListReplies.h"
#include "quote/hub/records/MarketListRecords.h"
#include "quote/lists/statistics/Level2StatPages.h"

namespace velmora {

// What a statistics row shows of its security, read from the code table (never a record copy).
struct TStatSecurity {
    bool known = false;
    std::string code;      // UTF-8
    std::string name;      // UTF-8
    std::string industry;  // industry code text
    std::uint8_t market = 0;
    float circulatingShares = 0;  // in 10,000 shares
    double prevClose = 0;
    std::uint8_t kind = 0;  // code-table class
};

// One record of the industry statistics, as the hub keeps it (12 bytes: 7-byte code, turnover).
struct TIndustryStat {
    std::string code;
    float turnover = 0;  // a fraction
};
std::array<TIndustryStat, kIndustryCount> DecodeIndustryStats(const TIndustryCapsBlock& block);

// The statistics window's view of the hub; user-interface thread. Getters copy under the lock.
class ILevel2NowHub {
public:
    virtual ~ILevel2NowHub() = default;
    virtual TStatSecurity Security(std::int64_t code) const = 0;
    virtual double VolumeToLots(double shares, std::int64_t code) const = 0;

    virtual void RequestIndustryStats() = 0;
    virtual void RequestIndustryStocks(int industry) = 0;
    virtual void RequestActiveStocks(std::int32_t threshold) = 0;
    virtual void RequestBigDealStocks(std::int32_t threshold) = 0;
    virtual void RequestHighTurnoverStocks(double ratePercent) = 0;

    virtual std::array<TIndustryStat, kIndustryCount> GetIndustryStats() const = 0;
    virtual std::vector<TL2IndustryStocks> GetIndustryStocks(int industry) const = 0;
    virtual std::vector<THighActivityStocks> GetActiveStocks(std::int32_t threshold) const = 0;
    virtual std::vector<TBigDealStocks> GetBigDealStocks(std::int32_t threshold) const = 0;
    virtual std::vector<THighHandRateStocks> GetHighTurnoverStocks(double ratePercent) const = 0;

    // `sink` runs (user-interface thread) whenever the hub has stored a Level-2 list; it stays set
    // for the life of the hub, so it must check that its window still exists.
    virtual void AddLevel2ListsSink(std::function<void()> sink) = 0;
};

// A stock's statistics as pages 6 and 7 show them.
struct TStockStatCopy {
    std::string name;  // UTF-8; empty when the hub holds no record of the stock
    std::vector<TStockStatDay> days;
    std::vector<TTractorRun> runs;
};

// The pages window's view of the hub.
class ILevel2StatHub {
public:
    virtual ~ILevel2StatHub() = default;
    virtual std::int64_t CurrentSecurity() const = 0;
    virtual bool IsIndex(std::int64_t code) const = 0;
    virtual TStatSecurity Security(std::int64_t code) const = 0;
    // The inner code of a code text in a market; 0 when the code table does not hold it.
    virtual std::int64_t FindSecurity(const std::string& code, std::uint8_t market) const = 0;
    virtual TStockStatCopy StockStats(std::int64_t code) const = 0;
    virtual void RequestStockStatList(std::int64_t code) = 0;
    virtual void RequestTractorStatList(std::int64_t code) = 0;
    // Pages 1-5 over `days` days; `callback` runs on the channel thread with the decoded list and
    // must only store it and post.
    virtual void RequestMarketStats(int page, int days, std::function<void(const TMarketStats& stats)> callback) = 0;
};

}  // namespace velmora
