// The panels' read interface over the program's hub, with the sample market's code table.
#include "hub/SampleMarketHub.h"
#include "panels/canvas_fixture.h"
#include "platform/RecordingReceiver.h"
#include "quote/panels/HubPanelSource.h"
#include "quote/panels/QuoteBooks.h"

namespace velmora::test {
namespace {

class PanelHubTest : public hubtest::SampleMarketHub {};

TEST_F(PanelHubTest, AQuoteCopiesWhatPanelsPaintFromTheRecord) {
    const sim::SampleSecurity& share = First(common::kKindAShare);
    const std::int64_t code = share.InnerCode();
    {
        auto lock = hub->LockTables();
        TStockData& record = hub->StockAt(hub->FindSecurity(code));
        record.now.offers[0] = {10.5f, 1200};
        record.now.flag = 2;
        record.financeSpare = 'g';
        record.bestBid.header = {10.4f, 31, 2};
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
    EXPECT_EQ(source.Quote(common::MakeInnerCode(0x999999, 0x01020101)).code, 0);

    const std::int64_t index = First(common::kKindIndex).InnerCode();
    EXPECT_TRUE(source.Quote(index).isIndex);
    EXPECT_TRUE(source.IsIndex(index));
    EXPECT_DOUBLE_EQ(source.VolumeToLots(1200, code), 12);
    EXPECT_DOUBLE_EQ(source.PrevClose(code), share.prevClose);

    // The end of a highlight posts the repaint to the view that is active then.
    source.RefreshActiveView();
    platform::DrainMessages();
    ASSERT_EQ(view.Count(), 1u);
    EXPECT_EQ(view.Messages()[0].msg, kPanelRefreshViewMessage);
}

TEST_F(PanelHubTest, RankingsAndTheLevel2PreferenceComeFromTheHub) {
    {
        auto lock = hub->LockTables();
        hub->Level2Lists().level2Rankings[17] = 0x5A;
    }
    int requests = 0;
    THubPanelSource source(*hub, {}, [&] { ++requests; });
    EXPECT_EQ(source.Level2Rankings()[17], 0x5A);
    source.RequestLevel2Rankings();
    EXPECT_EQ(requests, 1);
    source.RefreshActiveView();  // no active view: nothing posted, nothing fails

    hub->Config()->SetLevel2SH(false);
    EXPECT_FALSE(source.Level2Shanghai());
    hub->Config()->SetLevel2SH(true);
    EXPECT_TRUE(source.Level2Shanghai());
}

TEST_F(PanelHubTest, TheQuoteBookFollowsTheHubsCurrentSecurity) {
    THubPanelSource source(*hub);
    TCanvas canvas;
    stockprice::TOffersPanel book(canvas, source);
    std::int64_t shenzhen = 0;
    for (const auto& s : market.Securities())
        if (s.kind == common::kKindAShare && s.market == common::kMarketShenzhen && shenzhen == 0) shenzhen = s.InnerCode();
    ASSERT_GE(hub->FindSecurity(shenzhen), 0);
    hub->SetCurrentSecurity(shenzhen);
    EXPECT_TRUE(book.TenLevels());
    EXPECT_TRUE(book.ShowsStatusStrip());
    hub->SetCurrentSecurity(kShanghaiCompositeIndex);
    EXPECT_FALSE(book.TenLevels());
    EXPECT_FALSE(book.ShowsStatusStrip());
}

}  // namespace
}  // namespace velmora::test
