// The minute charts against the simulator's day: a Shanghai share, a Shenzhen share with the call
// auction and every layer, an index with its momentum bars, and a past day in the history window.
#include "tools/pictures/MinuteChartPictures.h"

#include <QImage>
#include <cmath>
#include <cstdio>

#include "quote/charts/minute/HistoryMinuteWindow.h"
#include "quote/charts/minute/L2MinuteGraph.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/quotes/QuoteReplies.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/panels/HubPanelSource.h"
#include "tools/pictures/PictureFile.h"
#include "tools/sim/Level2Day.h"

namespace velmora {
namespace {

// The simulator's points of a day in the minute reply the hub converts.
TMinuteReply ReplyOf(const sim::SampleSecurity& security, const std::vector<sim::MarketDay::Point>& points) {
    TMinuteReply reply;
    reply.code = security.code;
    reply.market = security.market;
    for (const auto& p : points) reply.points.push_back({p.price, p.cumAmount, p.cumLots});
    return reply;
}

// Today's minutes as the hub merges them, the four average series as the simulator's handlers
// answer them (prices three ticks off the point's price, volumes a wave around the lots per
// minute), the deals by price and an order-chip picture of the day's book.
void FillMinuteRecords(TDataCenter& hub, const sim::SampleSecurity& security, const sim::MarketDay& day,
                       const sim::Level2Day& level2) {
    const auto points = day.Minutes(security);
    const float lot = sim::MarketDay::LotSize(security.kind);
    const bool isIndex = security.kind == common::kKindIndex;
    auto lock = hub.Tables().Lock();
    const int at = hub.Tables().FindSecurity(security.InnerCode());
    if (at < 0) return;
    const sim::MarketDay::Bar bar = day.TodayBar(security);
    if (isIndex) {
        TIndexData& record = hub.Tables().IndexAt(at);
        MergeTodayMinutes(record.minutes, ReplyOf(security, points), lot, true);
        record.now.value = points.back().price;
        record.now.open = bar.open, record.now.high = bar.high, record.now.low = bar.low;
        record.now.volume = points.back().cumLots * lot;
        record.updateTime = 150000;
        return;
    }
    TStockData& record = hub.Tables().StockAt(at);
    MergeTodayMinutes(record.minutes, ReplyOf(security, points), lot, false);
    const float tick = sim::MarketDay::Tick(security);
    const auto base = static_cast<float>(sim::MarketDay::LotsPerMinute(security));
    std::vector<float> bids, offers, bidVolumes, offerVolumes;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float wave = 1 + 0.2f * static_cast<float>((i * 7) % 10) / 10;
        bids.push_back(points[i].price - 3 * tick);
        offers.push_back(points[i].price + 3 * tick);
        bidVolumes.push_back(std::floor(base * 2 * wave));
        offerVolumes.push_back(std::floor(base * 2.2f / wave));
    }
    record.aveBidPrices = TL2AveBidPriceData(bids);
    record.aveOfferPrices = TL2AveOfferPriceData(offers);
    record.aveBidVolumes = TL2AveBidVolumeData(bidVolumes);
    record.aveOfferVolumes = TL2AveOfferVolumeData(offerVolumes);
    std::vector<TL2PriceTrans> levels;
    for (const auto& level : level2.PriceLevels(security))
        levels.push_back({level.price, level.lots, level.sellLots, level.buyLots});
    record.priceLevels = TL2PriceTransList(levels);
    // Orders resting at every fifth price the day traded at, a share of what traded there.
    std::vector<TOrderChip> chips;
    for (std::size_t i = 0; i < levels.size(); i += 5) chips.push_back({levels[i].price, levels[i].volume / 8});
    record.orderChips = TOrderChipList(chips);
    record.updateTime = 150000;
}

}  // namespace

bool RenderMinuteCharts(TDataCenter& hub, const sim::SampleMarket& market, const sim::MarketDay& day,
                        const QString& folder) {
    const sim::Level2Day level2(std::make_shared<sim::MarketDay>(market));
    const sim::SampleSecurity* shanghai = nullptr;
    const sim::SampleSecurity* shenzhen = nullptr;
    const sim::SampleSecurity* index = market.Find("000001", common::kMarketShanghai);
    for (const auto& s : market.Securities()) {
        if (s.kind != common::kKindAShare) continue;
        if (s.market == common::kMarketShanghai && !shanghai) shanghai = &s;
        if (s.market == common::kMarketShenzhen && !shenzhen) shenzhen = &s;
    }
    if (!shanghai || !shenzhen || !index) return false;
    for (const auto* s : {shanghai, shenzhen, index}) FillMinuteRecords(hub, *s, day, level2);

    THubMinuteChartSource source(hub);
    THubPanelSource panels(hub);
    TUserProfile profile;
    const ProfileFlag layers[] = {ProfileFlag::ShowVirtualAuction,    ProfileFlag::ShowPriceVolume,
                                  ProfileFlag::ShowAveBidOfferPrice,  ProfileFlag::ShowAveBidOfferVolume,
                                  ProfileFlag::ShowMinZigZag,         ProfileFlag::ShowMinOrderChip};
    const auto theme = TColorTheme::Create();
    struct Shot {
        const sim::SampleSecurity* security;
        bool layers;
        bool biasTab;
        int cursorX;  // 0: no cursor
        const char* name;
    } shots[] = {{shanghai, false, false, 420, "minute-chart-shanghai"},
                 {shenzhen, true, true, 610, "minute-chart-shenzhen-auction"},
                 {index, true, false, 0, "minute-chart-index"}};
    bool ok = true;
    for (const Shot& shot : shots) {
        for (ProfileFlag flag : layers) profile.SetFlag(flag, shot.layers);
        QImage image(900, 560, QImage::Format_RGB32);
        TCanvas canvas;
        TL2MinuteGraph graph(canvas, shot.security->InnerCode(), source, panels);
        graph.SetColors(theme->Colors());
        graph.SetBoundsRect({0, 0, 899, 559});
        {
            TCanvasScope scope(canvas, image);
            graph.Paint();  // settles the grid
            if (shot.biasTab) {
                graph.Tabs().SetTabIndex(1);
                graph.TabChanged();
            }
            if (shot.cursorX > 0) {
                graph.MouseDown(nullptr, TMouseButton::mbLeft, {}, shot.cursorX, 200);
                graph.MouseMove(nullptr, {}, shot.cursorX, 200);
            }
            graph.Paint();
        }
        ok = SavePicture(image, folder, shot.name) && ok;
    }
    for (ProfileFlag flag : layers) profile.SetFlag(flag, false);

    // A past day of the Shanghai share, as the server's answer reaches the history window.
    const auto bars = day.DayBars(*shanghai);
    if (bars.size() < 2) return false;
    const sim::MarketDay::Bar& past = bars[bars.size() - 2];
    std::vector<TL2LocadMinuteData> minutes;
    if (!ConvertHistoryMinutes(ReplyOf(*shanghai, day.Minutes(*shanghai, past.date)),
                               sim::MarketDay::LotSize(shanghai->kind), minutes))
        return false;
    THistoryMinuteWindow window(source);
    window.ShowDay(past.date, shanghai->InnerCode());
    window.SetPrevClose(bars[bars.size() - 3].close);
    window.OnDayMinutes(past.date, shanghai->InnerCode(), minutes);
    return SavePicture(window.grab().toImage(), folder, "history-minute-window") && ok;
}

}  // namespace velmora
