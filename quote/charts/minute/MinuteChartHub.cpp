// Copies what a minute chart paints out of the hub's records under its table lock.
#include "quote/charts/minute/MinuteChartHub.h"

#include "common/DataReq.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/level2/Level2Service.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {

// Passes the minute charts' reads and requests on to the hub. MinuteData keeps the table lock from
// the search for the record to the last field copied, so position and fields belong to one state;
// it reads either the index or the stock record and leaves at their defaults the lists it does not
// take from an index. The other methods take no lock of their own and forward to the tables, the
// tickerbook, the Level-2 service or the quote service. An order request has to come before the
// wait for its reply.
TMinuteChartData THubMinuteChartSource::MinuteData(std::int64_t code) const {
    TMinuteChartData data;
    auto lock = hub_.Tables().Lock();
    const int at = hub_.Tables().FindSecurity(code);
    if (at < 0) return data;
    data.code = code;
    if (hub_.Tables().IsIndex(code)) {
        const TIndexData& record = hub_.Tables().IndexAt(at);
        data.isIndex = true;
        data.item = record.item;
        data.updateTime = record.updateTime;
        data.price = record.now.value;
        data.open = record.now.open;
        data.high = record.now.high;
        data.low = record.now.low;
        data.minutes = record.minutes;
        data.mines = record.newsMineIndex.entries;
    } else {
        const TStockData& record = hub_.Tables().StockAt(at);
        data.item = record.item;
        data.updateTime = record.updateTime;
        data.price = record.now.price;
        data.open = record.now.open;
        data.high = record.now.high;
        data.low = record.now.low;
        data.minutes = record.minutes;
        data.aveBidPrices = record.aveBidPrices;
        data.aveOfferPrices = record.aveOfferPrices;
        data.aveBidVolumes = record.aveBidVolumes;
        data.aveOfferVolumes = record.aveOfferVolumes;
        data.priceLevels = record.priceLevels;
        data.orderChips = record.orderChips;
        data.mines = record.newsMineIndex.entries;
    }
    return data;
}

bool THubMinuteChartSource::Item(std::int64_t code, common::TTickerbookItem& item) const {
    const auto& book = hub_.Tickerbook();
    // The order of the tests matters: a code of 0 or less or an absent book ends in false before
    // the book is dereferenced.
    return code > 0 && book && book->GetItemByInnerCode(item, code);
}

std::int32_t THubMinuteChartSource::TradeDate() const { return hub_.Tables().CodeTableDate(); }

double THubMinuteChartSource::VolumeToLots(double volume, std::int64_t code) const {
    return hub_.Tables().VolumeToLots(volume, code);
}

std::string THubMinuteChartSource::RootPath() const { return hub_.GetRootPath(); }

bool THubMinuteChartSource::RequestOrderDetails(std::int16_t side, float price, std::int64_t code) {
    return hub_.Level2().RequestOrderDetails(side, price, code);
}

bool THubMinuteChartSource::WaitForOrderDetails() { return hub_.Level2().WaitForOrderDetails(); }

void THubMinuteChartSource::RequestHistoryMinutes(std::int32_t date, TDayMinutesCallback callback, std::int64_t code,
                                                  std::shared_ptr<common::TCallbackToken> token) {
    // Both arguments came in by value and are moved on; a caller that kept its own pointer to the
    // token can still cancel through it.
    hub_.Quotes().RequestHistoryMinutes(date, std::move(callback), code, std::move(token));
}

}  // namespace velmora
