// Copies what one paint needs out of the hub's records under its table lock.
#include "quote/panels/HubPanelSource.h"

#include "quote/hub/HubServices.h"
#include "common/ClientMessages.h"
#include "quote/hub/level2/Level2Service.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {

// Adapts the program's market data hub to the interface the panels read. Reads copy values out, so
// a panel paints from its own snapshot; Quote and StockDetail hold the table lock while they find
// a record by code and copy it. Requests return nothing: they pass the code on to the quote,
// Level-2 or list service, and a later read picks up what has arrived. For the rankings, the
// statistics and the related quotes a callback, when set, takes the place of the hub's own
// request.
THubPanelSource::THubPanelSource(IHubServices& hub, std::function<platform::WindowHandle()> activeView,
                                 std::function<void()> requestRankings)
    : hub_(hub), activeView_(std::move(activeView)), requestRankings_(std::move(requestRankings)) {}

TPanelQuote THubPanelSource::Quote(std::int64_t code) const {
    TPanelQuote quote;
    // The lock lasts until the function returns. The position found below means something only
    // while the table stays as it is, and the copied fields should belong to one state of the
    // record.
    auto lock = hub_.Tables().Lock();
    const int at = hub_.Tables().FindSecurity(code);
    // An unknown code gives a default quote whose code was never set. Callers tell the two apart
    // by the code, as TIndexMarket::Paint does before it draws values.
    if (at < 0) return quote;
    quote.code = code;
    // Just one branch fills the quote. For an index the best bid and ask, queues, deals and
    // cancellations keep their defaults; for a stock the index figures and minutes do.
    if (hub_.Tables().IsIndex(code)) {
        const TIndexData& record = hub_.Tables().IndexAt(at);
        quote.isIndex = true;
        quote.item = record.item;
        quote.index = record.now;
        quote.minutes = record.minutes;
    } else {
        const TStockData& record = hub_.Tables().StockAt(at);
        quote.item = record.item;
        quote.stock = record.now;
        quote.statusCode = static_cast<char>(record.finance.statusCode);
        quote.bestBid = record.bestBid;
        quote.bestAsk = record.bestAsk;
        quote.orderQueues = record.orderQueues;
        quote.deals = record.deals;
        quote.tickSegments = record.tickSegments;
        quote.cancelledBuys = record.cancelledBuys;
        quote.cancelledSells = record.cancelledSells;
    }
    return quote;
}

bool THubPanelSource::Item(std::int64_t code, common::TTickerbookItem& item) const {
    const auto& book = hub_.Tickerbook();
    // The order of the tests matters: the book is looked into only for a positive code and only
    // when there is a book. On false the item should not be used.
    return code > 0 && book && book->GetItemByInnerCode(item, code);
}

double THubPanelSource::PrevClose(std::int64_t code) const { return hub_.Tables().GetPrevClose(code); }

double THubPanelSource::VolumeToLots(double volume, std::int64_t code) const { return hub_.Tables().VolumeToLots(volume, code); }

std::int64_t THubPanelSource::CurrentSecurity() const { return hub_.Browse().CurrentSecurity(); }

bool THubPanelSource::IsIndex(std::int64_t code) const { return hub_.Tables().IsIndex(code); }

bool THubPanelSource::Level2Shanghai() const {
    const auto& config = hub_.Config();
    // Without a configuration the answer is false, the same as with the setting switched off.
    return config && config->GetLevel2SH();
}

TL2RankBlock THubPanelSource::Level2Rankings() const { return hub_.Level2Lists().GetLevel2Rankings(); }

void THubPanelSource::RequestLevel2Rankings() {
    if (requestRankings_) {
        requestRankings_();
    } else {
        hub_.Level2Lists().Request(TLevel2ListService::Level2Rankings, {});
    }
}

TPanelStockDetail THubPanelSource::StockDetail(std::int64_t code) const {
    TPanelStockDetail detail;
    // An index has no stock record, so it gets the default detail, just like a code that is not in
    // the table.
    if (hub_.Tables().IsIndex(code)) return detail;
    auto lock = hub_.Tables().Lock();
    const int at = hub_.Tables().FindSecurity(code);
    if (at < 0) return detail;
    const TStockData& record = hub_.Tables().StockAt(at);
    // Set only once the record is found, so a detail with its code filled in carries real data.
    detail.code = code;
    detail.finance = record.finance;
    detail.deals = record.deals;
    detail.tickSegments = record.tickSegments;
    detail.dealStat = record.dealStat;
    detail.bigOrderStat = record.bigOrderStat;
    detail.bigCancelStat = record.bigCancelStat;
    // The arrival flags are copied under the same lock as the statistics they belong to, so flag
    // and figures agree.
    detail.dealStatArrived = record.dealStatArrived;
    detail.bigOrderStatArrived = record.bigOrderStatArrived;
    detail.bigCancelStatArrived = record.bigCancelStatArrived;
    detail.related = record.related;
    return detail;
}

std::int64_t THubPanelSource::FindInnerCode(std::string_view codeText, std::uint8_t market) const {
    const auto& book = hub_.Tickerbook();
    // 0 stands for no code when there is no book, and Item in turn refuses a code of 0.
    return book ? book->FindInnerCode(codeText, market) : 0;
}

std::string THubPanelSource::RootPath() const { return hub_.GetRootPath(); }

std::int32_t THubPanelSource::TradeDate() const { return hub_.Tables().CodeTableDate(); }

void THubPanelSource::RequestStatistic(TStatKind kind, std::int64_t code) {
    // The callback replaces the hub's request completely: the switch below is not reached when it
    // is set.
    if (requestStatistic) return requestStatistic(kind, code);
    switch (kind) {
        case TStatKind::Deals: hub_.Level2Lists().Request(TLevel2ListService::DealStat, code); break;
        case TStatKind::BigOrders: hub_.Level2Lists().Request(TLevel2ListService::BigOrderStat, code); break;
        case TStatKind::BigCancels: hub_.Level2Lists().Request(TLevel2ListService::BigCancelStat, code); break;
    }
}

void THubPanelSource::RequestRelatedQuotes(std::int64_t code) {
    if (requestRelatedQuotes) return requestRelatedQuotes(code);
    hub_.Level2().RequestRelatedQuotes(code);
}

void THubPanelSource::RequestHistory(std::uint8_t period, std::int64_t code) { hub_.Quotes().RequestHistory(period, code); }

void THubPanelSource::RequestHistoryMinutes(std::int32_t date, std::int64_t code, TPanelMinutesCallback callback,
                                            std::shared_ptr<common::TCallbackToken> token) {
    // Callback and token are handed over by move; neither may be used here afterwards.
    hub_.Quotes().RequestHistoryMinutes(date, std::move(callback), code, std::move(token));
}

void THubPanelSource::RequestOrderQueues(std::int64_t code) { hub_.Level2().Request(TLevel2Service::OrderQueues, code); }

void THubPanelSource::RequestCancelDetails(std::int64_t code) { hub_.Level2().RequestCancelDetails(code); }

void THubPanelSource::RequestBestQueues(std::int64_t code) { hub_.Level2().Request(TLevel2Service::BestQueues, code); }

void THubPanelSource::RefreshActiveView() {
    if (!activeView_) return;
    // Asked anew at each call, so the message goes to the view that is active now, not to the one
    // active when the source was made.
    const platform::WindowHandle view = activeView_();
    // The repaint is posted, not carried out here, so a timer handler such as
    // TOrderDetailPanel::EndFreshPeriod does not paint from within itself.
    if (view != platform::kNoWindow) platform::PostMessage(view, WM_REFRESH_VIEW);
}

void THubPanelSource::RequestPricePanelData(std::int64_t code) {
    // The quote is requested for both kinds of security; only the second request differs, minutes
    // for an index and ticks for a stock.
    hub_.Quotes().RequestQuote(code);
    if (hub_.Tables().IsIndex(code)) {
        hub_.Quotes().RequestMinutes(code);
    } else {
        hub_.Level2().RequestTicks(50, -1, false, code);
    }
}

}  // namespace velmora
