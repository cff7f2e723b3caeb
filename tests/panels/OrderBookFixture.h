// Order queues and the fixture of the order-book panels' tests: a Shenzhen share, a fund, an index.
#pragma once

#include <utility>
#include <vector>

#include "panels/panel_fixture.h"

namespace velmora::test {

// `count` levels a side around 10.00, best first: bids 9.99, 9.98, ...; asks 10.01, 10.02, ...
inline TSZTransAllData Queues(int count, int ordersAtBest = 3) {
    std::vector<TSZTransAllDataItem> bids, asks;
    for (int i = 0; i < count; ++i) {
        // At i = 1 the bid is 9.98 with 2000, 93001 and -100. The fourth value is 0 at even levels
        // and -100 * i at odd ones, so both cases occur once there are two levels.
        TSZTransAllDataItem bid{9.99f - 0.01f * float(i), 1000 * (i + 1), 93000 + i, i % 2 == 0 ? 0 : -100 * i, {}};
        TSZTransAllDataItem ask{10.01f + 0.01f * float(i), 2000 * (i + 1), 0, 100, {}};
        // Only the best level lists single orders. With the default of 3, the bid gets 100, 200,
        // 300 and the ask gets 200 three times.
        if (i == 0) {
            for (int order = 0; order < ordersAtBest; ++order) {
                bid.orderVolumes.push_back(100 * (order + 1));
                ask.orderVolumes.push_back(200);
            }
        }
        bids.push_back(std::move(bid));
        asks.push_back(std::move(ask));
    }
    TSZTransAllData queues;
    queues.bidCount = count;
    queues.bids = TSZTransAllDataItems(std::move(bids));
    queues.askCount = count;
    queues.asks = TSZTransAllDataItems(std::move(asks));
    return queues;
}

class OrderBookFixture : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        image = QImage(640, 700, QImage::Format_RGB32);
        // MakeItem leaves the code text empty here, and AddStock keeps two copies of the item, so
        // the text is set in the quote and again in the item table.
        hub.AddStock(MakeItem(code, 2, 2, 10.0f, "万科Ａ")).item.code = "000002";
        hub.items[code].code = "000002";
        hub.AddStock(MakeItem(fund, 1, 4, 1.0f, "基金"));
        hub.AddStock(MakeItem(index, 1, common::kKindIndex, 3000.0f, "上证指数"));
        hub.current = code;
    }
    // Refers to the hub's stored quote, so edits show up in the next hub.Quote(code).
    TPanelQuote& Quote() { return hub.quotes[code]; }

    const std::int64_t code = TestCode(0x000002, 2, 2);
    const std::int64_t fund = TestCode(0x500001, 1, 4);
    const std::int64_t index = TestCode(0x000001, 1, common::kKindIndex);
};

}  // namespace velmora::test
