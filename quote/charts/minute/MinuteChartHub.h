// What the minute charts read of the market data hub, and the hub's side of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Tickerbook.h"
#include "quote/hub/records/Level2Records.h"
#include "quote/hub/records/NewsMineRecords.h"
#include "quote/hub/records/QuoteRecords.h"
#include "quote/hub/records/StatRecords.h"

namespace common {
class TCallbackToken;
}

namespace velmora {

class IHubServices;

// One security as a minute chart paints it, copied in one go under the hub's table lock. The lists
// share their arrays with the hub's record, so a copy costs the same however long they are.
struct TMinuteChartData {
    std::int64_t code = 0;  // 0: the hub does not hold the security
    common::TTickerbookItem item;
    bool isIndex = false;
    std::int32_t updateTime = 0;  // hhmmss of the last quote
    float price = 0, open = 0, high = 0, low = 0;
    TL2LocadMinuteList minutes;
    TL2AveBidPriceData aveBidPrices;
    TL2AveOfferPriceData aveOfferPrices;
    TL2AveBidVolumeData aveBidVolumes;
    TL2AveOfferVolumeData aveOfferVolumes;
    TL2PriceTransList priceLevels;
    TOrderChipList orderChips;
    SharedList<TNewsMineDateIndexListItem> mines;  // the info-mine date index
};

using TDayMinutesCallback = std::function<void(const std::vector<TL2LocadMinuteData>& points)>;

// The hub as the minute charts see it. Reads copy what they return; no lock is held afterwards.
class IMinuteChartHub {
public:
    virtual ~IMinuteChartHub() = default;

    virtual TMinuteChartData MinuteData(std::int64_t code) const = 0;
    // The code-table item; false when the code table does not know the security.
    virtual bool Item(std::int64_t code, common::TTickerbookItem& item) const = 0;
    // Trading date (yyyymmdd) of the code table.
    virtual std::int32_t TradeDate() const = 0;
    virtual double VolumeToLots(double volume, std::int64_t code) const = 0;
    // The program's folder with a trailing separator; the minute cache lies below it.
    virtual std::string RootPath() const = 0;

    // The orders at one price: false when nothing was queued. The wait handles window messages
    // and ends when the reply came, the request was dropped or the hub gave up.
    virtual bool RequestOrderDetails(std::int16_t side, float price, std::int64_t code) = 0;
    virtual bool WaitForOrderDetails() = 0;
    // The minutes of a past day; `callback` runs on the channel thread, not at all once `token`
    // was cancelled.
    virtual void RequestHistoryMinutes(std::int32_t date, TDayMinutesCallback callback, std::int64_t code,
                                       std::shared_ptr<common::TCallbackToken> token) = 0;
};

class THubMinuteChartSource final : public IMinuteChartHub {
public:
    explicit THubMinuteChartSource(IHubServices& hub) : hub_(hub) {}

    TMinuteChartData MinuteData(std::int64_t code) const override;
    bool Item(std::int64_t code, common::TTickerbookItem& item) const override;
    std::int32_t TradeDate() const override;
    double VolumeToLots(double volume, std::int64_t code) const override;
    std::string RootPath() const override;
    bool RequestOrderDetails(std::int16_t side, float price, std::int64_t code) override;
    bool WaitForOrderDetails() override;
    void RequestHistoryMinutes(std::int32_t date, TDayMinutesCallback callback, std::int64_t code,
                               std::shared_ptr<common::TCallbackToken> token) override;

private:
    IHubServices& hub_;
};

}  // namespace velmora
