// The detail windows' read interface over the market data hub: copies taken under its table lock.
#include "quote/lists/details/HubDetailSource.h"

#include "platform/GbText.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/level2/Level2Service.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {

// Answers the detail windows by passing their calls on to the hub's tables and services. Stock and
// index records are copied while the table lock is held, so the windows can work on the copies
// afterwards without it. The request methods return no data; results are read through the other
// methods.
std::int64_t THubDetailSource::CurrentSecurity() const { return hub_.Browse().CurrentSecurity(); }

bool THubDetailSource::IsIndex(std::int64_t code) const { return hub_.Tables().IsIndex(code); }

// The table pointer is tested first because the count is read through it.
bool THubDetailSource::HasCodeTable() const { return hub_.Tickerbook() && hub_.Tickerbook()->GetCount() > 0; }

// Names are stored in a GB encoding and the views draw UTF-8, so they are converted here.
std::string THubDetailSource::SecurityName(std::int64_t code) const {
    return platform::GbToUtf8(hub_.Tables().GetSecurityName(code));
}

TDealSnapshot THubDetailSource::DealSnapshot(std::int64_t code) const {
    TDealSnapshot snapshot;
    // Held until the return, because the stock pointer leads into the shared tables and every
    // field must be copied before they can change. An unknown code gives a default snapshot.
    auto lock = hub_.Tables().Lock();
    if (const TStockData* stock = hub_.Tables().FindStock(code)) {
        snapshot.name = platform::GbToUtf8(stock->item.name);
        snapshot.kind = stock->item.kind;
        snapshot.prevClose = stock->item.prevClose;
        snapshot.priceLevels = stock->priceLevels;
        snapshot.cancelledBuys = stock->cancelledBuys;
        snapshot.cancelledSells = stock->cancelledSells;
    }
    return snapshot;
}

void THubDetailSource::GetTicks(std::vector<TL2FullTrans>& ticks, std::int32_t& total, std::int32_t count,
                                std::int32_t start, std::int64_t code) {
    hub_.Level2().GetTicks(ticks, total, count, start, code);
}

void THubDetailSource::RequestPriceLevelDeals(std::int64_t code) { hub_.Level2().Request(TLevel2Service::PriceLevelDeals, code); }

void THubDetailSource::RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t code) {
    hub_.Level2().RequestTicks(count, start, noBackFill, code);
}

void THubDetailSource::RequestCancelDetails(std::int64_t code) { hub_.Level2().RequestCancelDetails(code); }

// For a code that is no known index, both outputs stay as the caller passed them, so the caller
// should hand in an empty list and a zero stamp.
void THubDetailSource::IndexMinutes(std::int64_t code, TL2LocadMinuteList& minutes, std::int32_t& stamp) const {
    auto lock = hub_.Tables().Lock();
    if (const TIndexData* index = hub_.Tables().FindIndex(code)) {
        minutes = index->minutes;
        stamp = index->updateTime;
    }
}

void THubDetailSource::RequestMinutes(std::int64_t code) { hub_.Quotes().RequestMinutes(code); }

void THubDetailSource::RequestMarketIndexes() { hub_.Quotes().RequestMarketIndexes(); }

void THubDetailSource::GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) {
    hub_.Quotes().GetStockData(period, out, code);
}

void THubDetailSource::GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code) {
    hub_.Quotes().GetIndexData(period, out, code);
}

double THubDetailSource::TurnoverRate(double volume, std::int64_t code) const {
    return hub_.Quotes().CalcTurnoverRate(volume, code);
}

}  // namespace velmora
