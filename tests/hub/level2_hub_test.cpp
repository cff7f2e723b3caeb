// The hub's Level-2 reply handlers, fed as the channel hands replies over (no server).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "hub/ByteFixture.h"
#include "hub/SampleMarketHub.h"
#include "quote/hub/Level2Replies.h"
#include "quote/hub/Level2Requests.h"

using hubtest::ByteFixture;
using hubtest::Heard;
using namespace velmora;

namespace {

class HubLevel2 : public hubtest::SampleMarketHub {
protected:
    // The window the replies below answer: the newest ticks, as a chart first asks for them.
    static constexpr TTickWindow kNewest{-1, kTickStep};

    // A tick reply from `start` with one tick per given time (volume 2 lots, price 10 + k/100).
    static platform::MemoryStream Ticks(const sim::SampleSecurity& s, std::int32_t start,
                                        std::initializer_list<std::int32_t> times, std::uint8_t direction = 1) {
        ByteFixture f(18 + 18 * times.size());
        f.Text(0, s.code).U8(9, s.market).I32(10, start).I32(14, static_cast<std::int32_t>(times.size()));
        std::size_t at = 18;
        int k = 0;
        for (std::int32_t time : times) {
            f.I32(at, time).F32(at + 4, 10.0f + 0.01f * float(k++)).F32(at + 8, 2).U8(at + 12, direction);
            at += 18;
        }
        return platform::MemoryStream(f.Bytes());
    }
    std::size_t HeardOf(TDataArrivedKind kind) const {
        const auto heard = HeardSoFar();
        return static_cast<std::size_t>(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.kind == kind; }));
    }
};

TEST_F(HubLevel2, TickVolumesBecomeSharesExceptForWarrants) {
    const struct {
        std::uint8_t kind;
        float volume;  // of a 2-lot tick
    } cases[] = {{common::kKindAShare, 200}, {common::kKindCorporateBond, 20}, {common::kKindCallWarrant, 2},
                 {common::kKindPutWarrant, 2}};
    for (const auto& c : cases) {
        const auto& s = First(c.kind);
        auto reply = Ticks(s, 0, {93000});
        hub->ReceiveTicks(s.InnerCode(), true, false, kNewest, reply);
        const TStockData stock = Stock(s.InnerCode());
        ASSERT_EQ(stock.tickSegments.Size(), 1u) << int(c.kind);
        EXPECT_EQ(stock.tickSegments[0].ticks[0].volume, c.volume) << int(c.kind);
        EXPECT_EQ(HeardSoFar().back(), (Heard{TDataArrivedKind::Ticks, s.InnerCode()}));
    }
}

TEST_F(HubLevel2, ShanghaiDealsFollowTheLevel2Preference) {
    const sim::SampleSecurity* shanghai = nullptr;
    for (const auto& s : market.Securities())
        if (s.kind == common::kKindAShare && s.market == common::kMarketShanghai) {
            shanghai = &s;
            break;
        }
    ASSERT_TRUE(shanghai);
    const std::int64_t code = shanghai->InnerCode();
    // Preference off: 09:30:01 and 09:30:03 make one deal, 09:30:05 another.
    hub->Config()->SetLevel2SH(false);
    auto reply = Ticks(*shanghai, 0, {93001, 93003, 93005}, 255);
    hub->ReceiveTicks(code, true, false, kNewest, reply);
    EXPECT_EQ(Stock(code).deals, (TDealDataList{{93003 + kSellInitiatedTime, 10.01f, 400}, {93005 + kSellInitiatedTime, 10.02f, 200}}));
    // The deal file holds them.
    TStockData file;
    file.item = Stock(code).item;
    ASSERT_TRUE(hub->LocalData().ReadDealFile(file));
    EXPECT_EQ(file.deals, Stock(code).deals);
    // Preference on: the deal list is left as it is.
    hub->Config()->SetLevel2SH(true);
    reply = Ticks(*shanghai, 3, {93010});
    hub->ReceiveTicks(code, true, false, kNewest, reply);
    EXPECT_EQ(Stock(code).tickSegments[0].ticks.Size(), 4u);
    EXPECT_EQ(Stock(code).deals.Size(), 2u);
}

TEST_F(HubLevel2, ShortOrUnknownRepliesChangeNothing) {
    const auto& s = First(common::kKindAShare);
    const std::int64_t code = s.InnerCode();
    auto first = Ticks(s, 0, {93000, 93001});
    hub->ReceiveTicks(code, true, false, kNewest, first);
    const TStockData before = Stock(code);
    ForgetHeard();

    // A tick reply one byte short: nothing changes, the arrival is still told.
    auto whole = Ticks(s, 2, {93002, 93003});
    platform::Bytes cut(whole.Data().begin(), whole.Data().end() - 1);
    platform::MemoryStream shortReply(cut);
    hub->ReceiveTicks(code, true, false, kNewest, shortReply);
    EXPECT_EQ(Stock(code), before);
    EXPECT_EQ(HeardSoFar(), (std::vector<Heard>{{TDataArrivedKind::Ticks, code}}));
    // An empty reply, or one for a security the hub does not hold: nothing at all.
    ForgetHeard();
    platform::MemoryStream empty;
    hub->ReceiveTicks(code, true, false, kNewest, empty);
    auto unknown = Ticks(s, 2, {93002});
    hub->ReceiveTicks(common::MakeInnerCode(0x999998, 0x01020101), true, false, kNewest, unknown);
    EXPECT_TRUE(HeardSoFar().empty());

    // Deals by price and cancellations: a reply one byte short keeps the lists, a reply naming an
    // unknown security is not told.
    ByteFixture levels(14 + 16);
    levels.Text(0, s.code).U8(9, s.market).I32(10, 1).F32(14, 10.5f).F32(18, 300);
    platform::MemoryStream levelReply(platform::Bytes(levels.Bytes().begin(), levels.Bytes().end() - 1));
    hub->ReceivePriceLevelDeals(levelReply);
    EXPECT_TRUE(Stock(code).priceLevels.Empty());
    EXPECT_EQ(HeardOf(TDataArrivedKind::PriceLevelDeals), 1u);
    levels.Text(0, "999998");
    platform::MemoryStream unknownLevels(levels.Bytes());
    hub->ReceivePriceLevelDeals(unknownLevels);
    EXPECT_EQ(HeardOf(TDataArrivedKind::PriceLevelDeals), 1u);

    ByteFixture cancels(19 + 12);
    cancels.Text(0, s.code).U8(9, s.market).U8(10, 1).I32(11, 0).I32(15, 2).F32(19 + 8, 5);
    platform::MemoryStream lying(cancels.Bytes());
    hub->ReceiveCancelDetails(lying);
    EXPECT_TRUE(Stock(code).cancelledSells.Empty());
    cancels.I32(15, 1);
    platform::MemoryStream good(cancels.Bytes());
    hub->ReceiveCancelDetails(good);
    EXPECT_EQ(Stock(code).cancelledSells, (TL2CancelDetailList{{0, 0, 500}}));
    TStockData file;
    file.item = Stock(code).item;
    ASSERT_TRUE(hub->LocalData().ReadCancelDetailFile(file));
    EXPECT_EQ(file.cancelledSells, Stock(code).cancelledSells);
}

TEST_F(HubLevel2, AnEmptySideOfTheFullQueuesIsTraced) {
    const auto& s = First(common::kKindAShare);
    ByteFixture f(26);
    f.Text(0, s.code).U8(9, s.market).I32(10, 0).I32(14, 0).I32(18, 0).I32(22, 0);
    platform::MemoryStream reply(f.Bytes());
    hub->ReceiveOrderQueues(reply);
    std::ifstream log(dir / "zorv2.log", std::ios::binary);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("\tOrder queen = 0\r\n"), std::string::npos);
    EXPECT_TRUE(HeardSoFar().empty());  // the full queues raise nothing
}

}  // namespace
