// A fake hub and an offscreen fixture for the minute chart tests and bench.
#pragma once

#include <QImage>
#include <functional>
#include <map>
#include <vector>

#include "common/DataReq.h"
#include "panels/FakePanelHub.h"
#include "quote/charts/minute/MinuteChartHub.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora::test {

// Answers queries from the data map and records requests instead of serving them. A test fills
// entries through Add, lets the chart ask, then checks the counters or delivers the history
// itself, at the moment it chooses.
class FakeMinuteHub : public IMinuteChartHub {
public:
    // Keyed by inner code. A map keeps its elements in place, so a reference returned by Add stays
    // valid while more items are added.
    std::map<std::int64_t, TMinuteChartData> data;
    std::int32_t tradeDate = 20261214;
    std::string root;
    // The answer RequestOrderDetails gives; false plays a refused request. The request is counted
    // in both cases.
    bool queueOrderDetails = true;
    int orderDetailRequests = 0, orderDetailWaits = 0;
    struct THistoryRequest {
        std::int32_t date;
        std::int64_t code;
        TDayMinutesCallback callback;
        std::shared_ptr<common::TCallbackToken> token;
        // Delivers as the hub's channel would: not at all once the token was cancelled.
        void Deliver(const std::vector<TL2LocadMinuteData>& points) const {
            // A request without a token cannot be cancelled and is always delivered.
            if (token && token->Cancelled()) return;
            callback(points);
        }
    };
    // Kept in order of arrival and not removed on delivery, so one request can be delivered twice
    // or out of order. A later request may move the entries, so references to them should not be
    // held.
    std::vector<THistoryRequest> historyRequests;

    // Adding the same code again reuses its entry: code, item and index flag are overwritten while
    // the other fields keep their values. The returned reference lets the test fill in the rest.
    TMinuteChartData& Add(const common::TTickerbookItem& item) {
        TMinuteChartData& d = data[item.innerCode];
        d.code = item.innerCode;
        d.item = item;
        d.isIndex = item.kind == common::kKindIndex;
        return d;
    }
    TMinuteChartData MinuteData(std::int64_t code) const override {
        const auto found = data.find(code);
        // An unknown code yields default data, not an error.
        return found == data.end() ? TMinuteChartData{} : found->second;
    }
    bool Item(std::int64_t code, common::TTickerbookItem& item) const override {
        const auto found = data.find(code);
        // The caller's item is left untouched when the code is unknown.
        if (found == data.end()) return false;
        item = found->second.item;
        return true;
    }
    std::int32_t TradeDate() const override { return tradeDate; }
    double VolumeToLots(double volume, std::int64_t code) const override {
        const auto found = data.find(code);
        // The lot size follows the item's kind; an unknown code counts 100 to the lot, so a volume
        // of 500 gives 5.
        return volume / (found == data.end() ? 100.0 : double(LotOf(found->second.item.kind)));
    }
    std::string RootPath() const override { return root; }
    bool RequestOrderDetails(std::int16_t, float, std::int64_t) override {
        ++orderDetailRequests;
        return queueOrderDetails;
    }
    bool WaitForOrderDetails() override {
        ++orderDetailWaits;
        return true;
    }
    void RequestHistoryMinutes(std::int32_t date, TDayMinutesCallback callback, std::int64_t code,
                               std::shared_ptr<common::TCallbackToken> token) override {
        // Nothing is called back here; the callback waits in the list until the test calls
        // Deliver.
        historyRequests.push_back({date, code, std::move(callback), std::move(token)});
    }
};

// A day of `count` minute points around a previous close: a gentle walk with volumes.
inline std::vector<TL2LocadMinuteData> SampleMinutes(std::size_t count, float pc, float swing = 0.03f) {
    std::vector<TL2LocadMinuteData> minutes(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The remainder runs from 0 to 22, so wave lies between -0.5 and 0.5. With the default
        // swing of 0.03 the price stays within 1.5 percent of pc.
        const float wave = float((i * 37) % 23) / 22.0f - 0.5f;
        // The first ten points have price 0, and the next line makes their other values 0 too.
        // With pc = 10, point 10 has 370 % 23 = 2, a wave of about -0.409 and a price of about
        // 9.88.
        const float price = i < 10 ? 0 : pc * (1 + swing * wave);
        minutes[i] = {price, price == 0 ? 0 : pc * (1 + swing * wave * 0.5f), price * 1000, i < 10 ? 0 : 1000.0f + float((i * 13) % 7) * 300};
    }
    return minutes;
}

}  // namespace velmora::test
