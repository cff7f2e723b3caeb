// Fills the hub's records with a moment of the sample market's trading day.
#include "tools/pictures/SampleMarketData.h"

#include <cstring>
#include <vector>

#include "quote/hub/DataCenter.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/panels/Level2Graphs.h"

namespace velmora {

namespace {

// A fixed sequence of small numbers, so that the pictures stay the same from run to run.
class Sequence {
public:
    // Equal seeds give equal sequences; each user below has its own seed, so a change to one
    // doesn't shift the others.
    explicit Sequence(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next() {
        // The product wraps at 32 bits. The lowest 8 bits, the least random ones in such a
        // generator, are dropped, which leaves numbers below 16777216. Seed 3 gives 1018897798 and
        // so returns 3980069.
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }

private:
    std::uint32_t state_;
};

void FillQuote(TStockData& record, const sim::SampleSecurity& security, const sim::MarketDay& day) {
    const auto minutes = day.Minutes(security);
    // Without minutes the record stays as it was; the calls to back() below need at least one.
    if (minutes.empty()) return;
    const sim::MarketDay::Bar bar = day.TodayBar(security);
    const sim::MarketDay::Book book = day.OrderBook(security);
    const float lot = sim::MarketDay::LotSize(security.kind);
    TAllStockNowData& now = record.now;
    now.price = minutes.back().price;
    now.open = bar.open;
    now.high = bar.high;
    now.low = bar.low;
    // The simulator counts in lots and the record in shares, here and in the book below.
    now.volume = minutes.back().cumLots * lot;
    now.amount = minutes.back().cumAmount;
    double offerAmount = 0, offerShares = 0, bidShares = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        now.offers[i] = {book.offerPrices[i], book.offerLots[i] * lot};
        now.bids[i] = {book.bidPrices[i], book.bidLots[i] * lot};
        offerAmount += double(book.offerPrices[i]) * now.offers[i].volume;
        offerShares += now.offers[i].volume;
        bidShares += now.bids[i].volume;
    }
    // The whole offer side reaches far above the tenth level; the average bid sits on the sixth.
    now.totalOfferVolume = static_cast<float>(offerShares * 3.2);
    // The average weighted by volume, raised by 3 percent: 100 shares at 10.00 and 300 at 10.10
    // give 10.075 and then about 10.38. An empty side gives 0.
    now.averageOfferPrice = offerShares > 0 ? static_cast<float>(offerAmount / offerShares * 1.03) : 0;
    now.totalBidVolume = static_cast<float>(bidShares * 2.7);
    now.averageBidPrice = book.bidPrices[5];
    now.flag = 2;  // continuous trading
    record.updateTime = 150000;
    record.finance.statusCode = 'g';
}

// The orders at a best price: forty orders, a few of them changed, removed or new; the level's
// volume becomes their sum.
TL2OrderQueueTrans QueueOf(TPriceLevel& level, std::uint32_t seed) {
    Sequence random(seed);
    std::vector<TL2SubOrder> orders;
    float shares = 0;
    while (orders.size() < 40) {
        // About one order in nine is a large one of 500 to 1399 lots; the others have 1 to 120.
        const std::int32_t lots = random.Next() % 9 == 0 ? 500 + std::int32_t(random.Next() % 900)
                                                         : 1 + std::int32_t(random.Next() % 120);
        TL2SubOrder order{lots * 100, 2, 0};
        const std::uint32_t kind = random.Next() % 10;
        if (kind == 0) order.status = 1;
        if (kind == 1) order.status = 255;
        // The third value is set 20000 above the volume: 30 lots give 3000 and 23000.
        if (kind == 2) order = {lots * 100, 0, lots * 100 + 20000};
        if (kind == 3) order.status = 0;
        // Orders with status 255 stay in the list but don't count towards the level's volume.
        if (order.status != 255) shares += static_cast<float>(order.volume);
        orders.push_back(order);
    }
    level.volume = shares;
    TL2OrderQueueTrans queue;
    // Filled before the move below, which empties the vector. The header states 57 orders while
    // the list holds 40.
    queue.header = {level.price, static_cast<std::int32_t>(orders.size() + 17), static_cast<std::uint16_t>(orders.size())};
    queue.entries = TL2SubOrderList(std::move(orders));
    return queue;
}

void PutRanking(TL2RankBlock& block, int group, int row, std::int64_t code, float price, float value) {
    platform::Bytes bytes;
    platform::ByteWriter out(bytes);
    Encode(out, TL2RankEntry{code, price, value});
    // Entries lie 16 bytes apart, ten to a group: group 2, row 3 starts at 23 * 16 = 368. The last
    // of the nine groups ends at byte 1440, which the block must hold.
    std::memcpy(&block[static_cast<std::size_t>((group * 10 + row) * 16)], bytes.data(), 16);
}

}  // namespace

TPictureSecurities FillSampleMarket(TDataCenter& hub, const sim::SampleMarket& market, const sim::MarketDay& day) {
    TPictureSecurities chosen;
    std::vector<const sim::SampleSecurity*> shares;
    // Held to the end, as the queues and rankings read back the quotes written here.
    auto lock = hub.Tables().Lock();
    for (const sim::SampleSecurity& security : market.Securities()) {
        if (security.kind == common::kKindIndex) continue;
        const int at = hub.Tables().FindSecurity(security.InnerCode());
        // A security the hub's table doesn't hold is left out, also from the choice and the
        // rankings.
        if (at < 0) continue;
        FillQuote(hub.Tables().StockAt(at), security, day);
        if (security.kind != common::kKindAShare) continue;
        shares.push_back(&security);
        // The first share of each market is taken; 0 means that none has been found yet.
        if (security.market == common::kMarketShenzhen && chosen.shenzhenShare == 0) chosen.shenzhenShare = security.InnerCode();
        if (security.market == common::kMarketShanghai && chosen.shanghaiShare == 0) chosen.shanghaiShare = security.InnerCode();
    }
    for (const std::int64_t code : {chosen.shenzhenShare, chosen.shanghaiShare}) {
        if (code == 0) continue;
        TStockData& record = hub.Tables().StockAt(hub.Tables().FindSecurity(code));
        record.bestBid = QueueOf(record.now.bids[0], 7);
        record.bestAsk = QueueOf(record.now.offers[0], 11);
    }
    // Nine rankings of ten entries over the market's shares, with made-up but steady figures.
    TL2RankBlock& block = hub.Level2Lists().Lists().level2Rankings;
    Sequence random(3);
    // Without shares the remainder below would divide by zero, so the rankings are then left
    // alone.
    for (int group = 0; group < 9 && !shares.empty(); ++group) {
        float value = 90000.0f + float(random.Next() % 50000);
        for (int row = 0; row < 10; ++row) {
            // Drawn anew for each row, so one share can appear twice in a ranking.
            const sim::SampleSecurity& security = *shares[random.Next() % shares.size()];
            const TStockData& record = hub.Tables().StockAt(hub.Tables().FindSecurity(security.InnerCode()));
            PutRanking(block, group, row, security.InnerCode(), record.now.price, value);
            // Each row is a fifth smaller, which keeps a ranking in falling order: the first goes
            // from 120069 to about 96055.
            value *= 0.8f;
        }
    }
    return chosen;
}

}  // namespace velmora
