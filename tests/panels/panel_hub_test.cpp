// The panels' read interface over the program's hub, with the sample market's code table.
#include "hub/SampleMarketHub.h"
#include "common/ClientMessages.h"
#include "panels/canvas_fixture.h"
#include "platform/RecordingReceiver.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/panels/HubPanelSource.h"
#include "quote/panels/QuoteBooks.h"

namespace velmora::test {
namespace {

// Checks what panels receive from the hub through THubPanelSource, and how the source passes
// refreshes and requests on. The tests write a recognisable value into the hub, holding the table
// lock while a table record is changed, and read it back through a source built on the same hub.
// Quotes and stock details are compared as copies, so the expected sizes and numbers come straight
// from the setup block before them. One test instead puts an order book panel on the source and
// changes the hub's current security under it.
class PanelHubTest : public hubtest::SampleMarketHub {};

TEST_F(PanelHubTest, AQuoteCopiesWhatPanelsPaintFromTheRecord) {
    const sim::SampleSecurity& share = First(common::kKindAShare);
    const std::int64_t code = share.InnerCode();
    {
        auto lock = hub->Tables().Lock();
        // The reference points into the hub's own table, so it is used inside this block only,
        // where the lock is held; the source is asked after the block has released it.
        TStockData& record = hub->Tables().StockAt(hub->Tables().FindSecurity(code));
        record.now.offers[0] = {10.5f, 1200};
        record.now.flag = 2;
        record.finance.statusCode = 'g';
        record.bestBid.header = {10.4f, 31, 2};
        // The header's count and the list are independent: 31 orders are announced while two
        // entries are stored, and the copy must carry both figures unchanged.
        record.bestBid.entries = TL2SubOrderList(std::vector<TL2SubOrder>{{100, 2, 0}, {50000, 1, 100}});
    }
    RecordingReceiver view;
    THubPanelSource source(*hub, [&] { return view.Handle(); });
    const TPanelQuote quote = source.Quote(code);
    EXPECT_EQ(quote.code, code);
    EXPECT_FALSE(quote.isIndex);
    EXPECT_EQ(quote.item.innerCode, code);
    EXPECT_EQ(quote.stock.offers[0], (TPriceLevel{10.5f, 1200}));
    EXPECT_EQ(quote.stock.flag, 2);
    EXPECT_EQ(quote.statusCode, 'g');
    EXPECT_EQ(quote.bestBid.header.totalOrders, 31);
    EXPECT_EQ(quote.bestBid.entries.Size(), 2u);
    // A security the code table does not hold gives a quote whose code is 0, which is how a caller
    // tells it from a real one.
    EXPECT_EQ(source.Quote(common::MakeInnerCode(0x999999, 0x01020101)).code, 0);

    const std::int64_t index = First(common::kKindIndex).InnerCode();
    EXPECT_TRUE(source.Quote(index).isIndex);
    EXPECT_TRUE(source.IsIndex(index));
    // For this A share 100 shares make a lot, so 1200 shares become 12.
    EXPECT_DOUBLE_EQ(source.VolumeToLots(1200, code), 12);
    EXPECT_DOUBLE_EQ(source.PrevClose(code), share.prevClose);

    // The end of a highlight posts the repaint to the view that is active then.
    source.RefreshActiveView();
    // The repaint is posted to the message queue, so the view has received nothing to count until
    // the queue is drained.
    platform::DrainMessages();
    ASSERT_EQ(view.Count(), 1u);
    EXPECT_EQ(view.Messages()[0].msg, WM_REFRESH_VIEW);
}

TEST_F(PanelHubTest, RankingsAndTheLevel2PreferenceComeFromTheHub) {
    {
        auto lock = hub->Tables().Lock();
        hub->Level2Lists().Lists().level2Rankings[17] = 0x5A;
    }
    int requests = 0;
    THubPanelSource source(*hub, {}, [&] { ++requests; });
    EXPECT_EQ(source.Level2Rankings()[17], 0x5A);
    source.RequestLevel2Rankings();
    EXPECT_EQ(requests, 1);
    source.RefreshActiveView();  // no active view: nothing posted, nothing fails

    // The source was built before either change, so both answers show that it reads the setting at
    // the time of the call.
    hub->Config()->SetLevel2SH(false);
    EXPECT_FALSE(source.Level2Shanghai());
    hub->Config()->SetLevel2SH(true);
    EXPECT_TRUE(source.Level2Shanghai());
}

TEST_F(PanelHubTest, AStockDetailIsACopyThatLaterRepliesLeaveAlone) {
    const sim::SampleSecurity& share = First(common::kKindAShare);
    const std::int64_t code = share.InnerCode();
    {
        auto lock = hub->Tables().Lock();
        TStockData& record = hub->Tables().StockAt(hub->Tables().FindSecurity(code));
        record.finance.totalShares = 12345;
        record.finance.reportDate = 20261231;
        record.deals = TDealDataList{{93000, 10, 100}};
        // Two nested lists, one segment that holds one tick: the inner one is what the later
        // change extends.
        record.tickSegments = TL2FullTransAll{TL2FullTransAllItem{0, TL2FullTransList{{93000, 10, 100, 1}}}};
        record.dealStat[14] = 7;
        record.bigCancelStat[2] = 9;
        record.related.convertibleCount = 1;
        record.related.lists.convertibles = TSZZZDatas{TSZZZData{}};
    }
    THubPanelSource source(*hub);
    const TPanelStockDetail detail = source.StockDetail(code);
    EXPECT_EQ(detail.code, code);
    EXPECT_EQ(detail.finance.totalShares, 12345);
    EXPECT_EQ(detail.deals.Size(), 1u);
    EXPECT_EQ(detail.dealStat[14], 7);
    EXPECT_EQ(detail.bigCancelStat[2], 9);
    EXPECT_EQ(detail.related.lists.convertibles.Size(), 1u);
    // The channel extends the ticks after the copy was taken: the copy keeps what it had, so a
    // panel draws from it without the hub's lock.
    {
        auto lock = hub->Tables().Lock();
        TStockData& record = hub->Tables().StockAt(hub->Tables().FindSecurity(code));
        // Both levels are changed through Mutate. If the inner tick list were extended in storage
        // shared with the detail taken above, the size checked on that copy would grow from 1 to
        // 2.
        record.tickSegments.Mutate([](auto& segments) {
            segments.back().ticks.Mutate([](auto& ticks) { ticks.push_back({93001, 11, 200, 255}); });
        });
    }
    ASSERT_EQ(detail.tickSegments.Size(), 1u);
    EXPECT_EQ(detail.tickSegments.Back().ticks.Size(), 1u);
    // A detail taken now sees both ticks, which proves that the change did reach the hub's record.
    EXPECT_EQ(source.StockDetail(code).tickSegments.Back().ticks.Size(), 2u);
    EXPECT_EQ(source.StockDetail(First(common::kKindIndex).InnerCode()).code, 0);

    EXPECT_EQ(source.FindInnerCode(share.code, share.market), code);
    EXPECT_EQ(source.FindInnerCode("nothing", 2), 0);
    EXPECT_EQ(source.TradeDate(), hub->Tables().CodeTableDate());
    EXPECT_EQ(source.RootPath(), hub->GetRootPath());
    // Requests the hub does not build itself yet go to the callbacks the program connects.
    std::vector<std::pair<TStatKind, std::int64_t>> stats;
    std::vector<std::int64_t> related;
    source.RequestStatistic(TStatKind::Deals, code);  // not connected: nothing
    source.requestStatistic = [&](TStatKind kind, std::int64_t c) { stats.emplace_back(kind, c); };
    source.requestRelatedQuotes = [&](std::int64_t c) { related.push_back(c); };
    source.RequestStatistic(TStatKind::BigCancels, code);
    source.RequestRelatedQuotes(code);
    // The Deals request made before the callback was connected is dropped, not kept for later, so
    // BigCancels stands alone.
    EXPECT_EQ(stats, (std::vector<std::pair<TStatKind, std::int64_t>>{{TStatKind::BigCancels, code}}));
    EXPECT_EQ(related, std::vector<std::int64_t>{code});
}

TEST_F(PanelHubTest, TheQuoteBookFollowsTheHubsCurrentSecurity) {
    THubPanelSource source(*hub);
    TCanvas canvas;
    stockprice::TOffersPanel book(canvas, source);
    std::int64_t shenzhen = 0;
    // The test on zero keeps the first match, as later Shenzhen A shares no longer find the
    // variable empty.
    for (const auto& s : market.Securities())
        if (s.kind == common::kKindAShare && s.market == common::kMarketShenzhen && shenzhen == 0) shenzhen = s.InnerCode();
    ASSERT_GE(hub->Tables().FindSecurity(shenzhen), 0);
    // The book is told nothing itself: it was built before the selection and must answer from the
    // hub's current security whenever it is asked.
    hub->Browse().SetCurrentSecurity(shenzhen);
    EXPECT_TRUE(book.TenLevels());
    EXPECT_TRUE(book.ShowsStatusStrip());
    hub->Browse().SetCurrentSecurity(kShanghaiCompositeIndex);
    EXPECT_FALSE(book.TenLevels());
    EXPECT_FALSE(book.ShowsStatusStrip());
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(PanelHubTest, AQuoteCopiesTheLevel2ListsTheOrderBookPaints) {
    const std::int64_t code = First(common::kKindAShare).InnerCode();
    {
        auto lock = hub->Tables().Lock();
        TStockData& record = hub->Tables().StockAt(hub->Tables().FindSecurity(code));
        record.orderQueues.bidCount = 1;
        record.orderQueues.bids = TSZTransAllDataItems({{10.0f, 500, 93000, 100, {200, 300}}});
        record.deals = TDealDataList({{93000, 10.0f, 100}, {93001, 10.01f, 200}});
        record.cancelledSells = TL2CancelDetailList({{93002, 10.2f, 300}});
    }
    THubPanelSource source(*hub);
    const TPanelQuote quote = source.Quote(code);
    EXPECT_EQ(quote.orderQueues.bidCount, 1);
    ASSERT_EQ(quote.orderQueues.bids.Size(), 1u);
    EXPECT_EQ(quote.orderQueues.bids[0].orderVolumes, (std::vector<std::int32_t>{200, 300}));
    EXPECT_EQ(quote.deals.Size(), 2u);
    EXPECT_EQ(quote.cancelledSells.Size(), 1u);
    // No cancelled buy was stored, so an empty list here shows that the sells were not copied to
    // the wrong side.
    EXPECT_TRUE(quote.cancelledBuys.Empty());
}

}  // namespace
}  // namespace velmora::test
