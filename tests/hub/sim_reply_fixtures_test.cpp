// Every reply shape the client decodes, as the simulated market server sends it, against bytes
// placed by hand at the offsets of the layout tables: a fault shared by the simulator and the
// client (both build on the same wire code) still shows here.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "common/PackedStream.h"
#include "hub/ByteFixture.h"
#include "hub/ChannelHarness.h"
#include "hub/HubTestSupport.h"
#include "quote/hub/channel/LoginProtocol.h"
#include "quote/hub/channel/TcpPacket.h"
#include "quote/hub/quotes/QuoteReplies.h"
#include "tools/sim/FaultPlan.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/SampleBaseData.h"

namespace velmora::testing {
namespace {

using hubtest::ByteFixture;
using hubtest::Join;
using platform::Bytes;

// The program's simulator (still quotes, so a quote is the day's close) and a channel to it.
class SimReplies : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const std::vector<std::string> args = {"--port", "0", "--still-quotes"};
        service = std::make_unique<sim::SimMarketService>(*sim::ParseSimCommandLine(args, error));
        channel = std::make_unique<TTcpDownCenter>(config, FastTimes());
        channel->SetHost("127.0.0.1");
        channel->SetPort(service->Server().Port());
    }
    void TearDown() override { channel.reset(); }

    // The reply a request gets, as its callback receives it.
    Bytes Ask(const Bytes& body) {
        common::TDataReq req;
        req.Context = std::to_string(asked);
        req.Body.assign(body.begin(), body.end());
        req.Priority = 3;
        req.Callback = answers.Callback();
        EXPECT_TRUE(channel->AddRequest(req));
        EXPECT_TRUE(answers.WaitFor(++asked));
        return answers.Find(req.Context)->Reply;
    }
    // type, length, code text in 9 bytes, market, then `rest`.
    static Bytes SecurityRequest(std::int32_t type, const sim::SampleSecurity& s, const Bytes& rest = {}) {
        ByteFixture f(18 + rest.size());
        f.I32(0, type).I32(4, static_cast<std::int32_t>(18 + rest.size())).Text(8, s.code).U8(17, s.market);
        Bytes body = f.Bytes();
        std::copy(rest.begin(), rest.end(), body.begin() + 18);
        return body;
    }
    // The code text in 9 bytes and the market byte that open most replies.
    static void PutSecurity(ByteFixture& f, std::size_t at, const sim::SampleSecurity& s) {
        f.Text(at, s.code).U8(at + 9, s.market);
    }
    const sim::SampleSecurity& First(std::uint8_t kind) const {
        for (const auto& s : service->Market().Securities())
            if (s.kind == kind) return s;
        throw std::logic_error("no such security");
    }

    std::shared_ptr<FakeConfig> config = std::make_shared<FakeConfig>();
    std::unique_ptr<sim::SimMarketService> service;
    std::unique_ptr<TTcpDownCenter> channel;
    AnswerLog answers;
    std::size_t asked = 0;
};

TEST_F(SimReplies, LoginAcceptedAndRefused) {
    // From the status byte on: status, class, user number text (32), version text (11), parameters.
    const Bytes accepted = Ask(EncodeLoginBody("tolam8361", "583716", "4242", 1));
    ByteFixture expected(45 + 15);
    expected.U8(0, 1).U8(1, 'A').Text(2, "80261").Text(34, "1").Text(45, "a=1&x=77&xx=88");
    EXPECT_EQ(accepted, expected.Bytes());
    const auto decoded = DecodeLoginReply(expected.Span());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->UserNumber, 80261);
    EXPECT_EQ(decoded->Params, "a=1&x=77&xx=88");

    // Refused: status 0 and the code 1002.
    EXPECT_EQ(Ask(EncodeLoginBody("tolam8361", "wrong", "4242", 1)), (Bytes{0, 0xEA, 0x03, 0, 0}));
}

TEST_F(SimReplies, StockQuoteIndexQuoteAndBreadth) {
    const sim::MarketDay day(service->Market());
    const auto& share = First(common::kKindAShare);
    const auto bar = day.TodayBar(share);
    const auto book = day.OrderBook(share);

    // Stock: 10 bytes of code and market, then the 225-byte snapshot.
    const Bytes stock = Ask(SecurityRequest(10101, share));
    ASSERT_EQ(stock.size(), 235u);
    ByteFixture s(235);
    PutSecurity(s, 0, share);
    s.I32(10, 150000);
    for (int level = 0; level < 10; ++level) {
        s.F32(10 + 12 + 8 * level, book.offerPrices[level]).F32(10 + 16 + 8 * level, book.offerLots[level]);
        s.F32(10 + 92 + 8 * level, book.bidPrices[level]).F32(10 + 96 + 8 * level, book.bidLots[level]);
    }
    s.F32(10 + 180, bar.high).F32(10 + 184, bar.low).F32(10 + 188, bar.close).F32(10 + 192, bar.open);
    s.F32(10 + 196, bar.lots).F32(10 + 200, bar.amount);
    // The figures the simulator derives itself (totals, averages, trades, A and B, P/E) are taken
    // as sent; their places are what is checked.
    const ByteFixture sent(stock);
    for (std::size_t at : {4u, 8u, 172u, 176u, 204u, 208u, 212u, 217u, 221u}) s.I32(10 + at, sent.GetI32(10 + at));
    s.U8(10 + 216, 5);  // the trading phase at 15:00: the call auction closed ("集中竞价闭市")
    EXPECT_EQ(stock, s.Bytes());
    const auto snapshot = DecodeStockQuoteReply(s.Span());
    ASSERT_TRUE(snapshot);

    // Index: 10 bytes, then time, value, amount, volume, open, high, low.
    const auto& index = First(common::kKindIndex);
    const auto indexBar = day.TodayBar(index);
    ByteFixture i(38);
    PutSecurity(i, 0, index);
    i.I32(10, 150000).F32(14, indexBar.close).F32(18, indexBar.amount).F32(22, indexBar.lots);
    i.F32(26, indexBar.open).F32(30, indexBar.high).F32(34, indexBar.low);
    EXPECT_EQ(Ask(SecurityRequest(10007, index)), i.Bytes());
    const auto record = DecodeIndexQuoteReply(i.Span());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value, indexBar.close);

    // Breadth: market byte, then rising, unchanged and falling counts.
    std::int16_t rising = 0, flat = 0, falling = 0;
    for (const auto& x : service->Market().Securities()) {
        if (x.market != 1 || (x.kind != common::kKindAShare && x.kind != common::kKindBShare)) continue;
        const float close = day.Minutes(x).back().price;
        (close > x.prevClose ? rising : close < x.prevClose ? falling : flat)++;
    }
    ByteFixture b(7);
    b.U8(0, 1).I16(1, rising).I16(3, flat).I16(5, falling);
    EXPECT_EQ(Ask(hubtest::Join({hubtest::I32(10008), hubtest::I32(9), {1}})), b.Bytes());
}

TEST_F(SimReplies, MinutesAverageSeriesHistoryAndTodaysBars) {
    const sim::MarketDay day(service->Market());
    const auto& share = First(common::kKindAShare);

    // Minutes from point 249: code, market, date, first, count, then 12 bytes a point.
    const auto points = day.Minutes(share);
    ByteFixture m(18 + 2 * 12);
    PutSecurity(m, 0, share);
    m.I32(10, service->Market().TradeDate()).U16(14, 249).U16(16, 2);
    for (int k = 0; k < 2; ++k)
        m.F32(18 + 12 * k, points[249 + k].price).F32(22 + 12 * k, points[249 + k].cumAmount).F32(26 + 12 * k, points[249 + k].cumLots);
    EXPECT_EQ(Ask(SecurityRequest(10004, share, {0, 0, 0, 0, 249, 0})), m.Bytes());
    const auto minutes = DecodeMinuteReply(m.Span());
    ASSERT_TRUE(minutes);
    EXPECT_EQ(minutes->first, 249);

    // Average bid prices from point 250: code, market, first, count, a float a point.
    ByteFixture a(14 + 4);
    PutSecurity(a, 0, share);
    a.U16(10, 250).U16(12, 1).F32(14, points[250].price - 3 * sim::MarketDay::Tick(share));
    EXPECT_EQ(Ask(SecurityRequest(10052, share, {250, 0})), a.Bytes());

    // Day bars of the last two days: code, market, series, older bars exist, count, then date and
    // six floats a bar.
    const auto bars = day.DayBars(share);
    const auto& last = bars.back();
    const auto& before = bars[bars.size() - 2];
    ByteFixture h(20 + 2 * 28);
    PutSecurity(h, 0, share);
    h.U16(10, 1).I32(12, 1).I32(16, 2);
    for (int k = 0; k < 2; ++k) {
        const auto& x = k == 0 ? before : last;
        h.I32(20 + 28 * k, x.date).F32(24 + 28 * k, x.open).F32(28 + 28 * k, x.high).F32(32 + 28 * k, x.low);
        h.F32(36 + 28 * k, x.close).F32(40 + 28 * k, x.amount).F32(44 + 28 * k, x.lots);
    }
    ByteFixture range(10);
    range.U16(0, 1).I32(2, before.date).I32(6, last.date);
    EXPECT_EQ(Ask(SecurityRequest(10027, share, range.Bytes())), h.Bytes());
    const auto history = DecodeHistoryReply(h.Span());
    ASSERT_TRUE(history);
    ASSERT_EQ(history->bars.size(), 2u);
    EXPECT_EQ(history->series, 1);
    EXPECT_EQ(history->olderBars, 1);
    EXPECT_EQ(history->bars[1].date, last.date);
    EXPECT_EQ(history->bars[1].close, last.close);
    EXPECT_EQ(history->bars[1].volume, last.lots);

    // Today's bars: date 0, count, then per security code, market and six floats (34 bytes).
    const auto& all = service->Market().Securities();
    ByteFixture t(8 + all.size() * 34);
    t.I32(0, 0).I32(4, static_cast<std::int32_t>(all.size()));
    for (std::size_t k = 0; k < all.size(); ++k) {
        const auto x = day.TodayBar(all[k]);
        const std::size_t at = 8 + 34 * k;
        PutSecurity(t, at, all[k]);
        t.F32(at + 10, x.open).F32(at + 14, x.high).F32(at + 18, x.low).F32(at + 22, x.close);
        t.F32(at + 26, x.amount).F32(at + 30, x.lots);
    }
    EXPECT_EQ(Ask(hubtest::Join({hubtest::I32(10030), hubtest::I32(12), hubtest::I32(0)})), t.Bytes());
    const auto today = DecodeTodayBarsReply(t.Span());
    ASSERT_TRUE(today);
    ASSERT_EQ(today->bars.size(), all.size());
    EXPECT_EQ(today->bars[0].code, all[0].code);
    EXPECT_EQ(today->bars[0].volume, day.TodayBar(all[0]).lots);
}

TEST_F(SimReplies, BaseDataWholeAndInPages) {
    const sim::SampleBaseData data(service->Market());
    const auto page = [](std::int32_t type, std::int32_t first, std::int32_t count) {
        return hubtest::Join({hubtest::I32(type), hubtest::I32(16), hubtest::I32(first), hubtest::I32(count)});
    };
    // Code table page: date, a field not read, first, count, 98-byte items.
    ByteFixture c(16 + 2 * 98);
    c.I32(0, data.TradeDate).I32(8, 3).I32(12, 2);
    Bytes expected = c.Bytes();
    std::copy(data.CodeTableItems.begin() + 3 * 98, data.CodeTableItems.begin() + 5 * 98, expected.begin() + 16);
    EXPECT_EQ(Ask(page(10901, 3, 2)), expected);
    // Past the end: count 0.
    ByteFixture end(16);
    end.I32(0, data.TradeDate).I32(8, static_cast<std::int32_t>(data.CodeTableCount()));
    EXPECT_EQ(Ask(page(10901, static_cast<std::int32_t>(data.CodeTableCount()), 300)), end.Bytes());
    // Finance page: first, count, 133-byte records.
    ByteFixture f(8);
    f.I32(0, 1).I32(4, 1);
    EXPECT_EQ(Ask(page(10902, 1, 1)), Join({f.Bytes(), Bytes(data.FinanceRecords.begin() + 133, data.FinanceRecords.begin() + 266)}));
    // Text pages: first, count, the bytes.
    ByteFixture x(8);
    x.I32(0, 5).I32(4, 4);
    EXPECT_EQ(Ask(page(10904, 5, 4)), Join({x.Bytes(), Bytes(data.ExRightsText.begin() + 5, data.ExRightsText.begin() + 9)}));

    // Whole code table: a container whose plain content is date, date, uint16 count and the items.
    const Bytes whole = Ask(hubtest::Join({hubtest::I32(10001), hubtest::I32(8)}));
    platform::MemoryStream plain;
    ASSERT_TRUE(common::UnpackStreamTo(platform::MemoryStream(whole), plain));
    const ByteFixture header(Bytes(plain.Data().begin(), plain.Data().begin() + 10));
    EXPECT_EQ(header.GetI32(0), data.TradeDate);
    EXPECT_EQ(static_cast<std::uint16_t>(header.GetI16(8)), data.CodeTableCount());
    EXPECT_EQ(Bytes(plain.Data().begin() + 10, plain.Data().end()), data.CodeTableItems);
    // The container: the plain length first.
    EXPECT_EQ(ByteFixture(whole).GetI32(0), static_cast<std::int32_t>(plain.Size()));
}

TEST(SimPackets, SubRecordsInScrambledSplitAndCompressedPackets) {
    // A scrambled, uncompressed reply of one error sub-record (type 10101, code 1016) and one
    // success (type 10008, data 01 02 00), key 5A A5 0F.
    const Bytes key = {0x5A, 0xA5, 0x0F};
    Bytes error, success;
    AppendSubRecord(error, 10101, 0, hubtest::I32(1016));
    AppendSubRecord(success, 10008, 1, Bytes{0x01, 0x02, 0x00});
    const auto packets = sim::ShapeReply({{error}, {success}}, sim::ReplyShape{}, key);
    ASSERT_EQ(packets.size(), 1u);
    const Bytes plain = {
        0x75, 0x27, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x03, 0x00, 0x00,  // 10101, 13, error 1016
        0x18, 0x27, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x01, 0x02, 0x00,        // 10008, 12, success
    };
    Bytes expected = {0x1F, 0x00, 0x00, 0x00, 0x00, 0x01};  // 31 bytes, not compressed, scrambled
    for (std::size_t i = 0; i < plain.size(); ++i) expected.push_back(plain[i] ^ key[i % 3]);
    EXPECT_EQ(packets[0].Bytes, expected);

    // Split at sub-record boundaries and reversed: the success first, each in its own packet.
    sim::ReplyShape split;
    split.PacketPerSubRecord = true;
    split.Reversed = true;
    split.Scrambled = false;
    const auto two = sim::ShapeReply({{error}, {success}}, split, key);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].Bytes, Join({{0x12, 0, 0, 0, 0, 0}, Bytes(plain.begin() + 13, plain.end())}));
    EXPECT_EQ(two[1].Bytes, Join({{0x13, 0, 0, 0, 0, 0}, Bytes(plain.begin(), plain.begin() + 13)}));

    // From 1 KiB on the body is a compressed container: flag set, plain length first.
    Bytes big;
    AppendSubRecord(big, 10004, 1, Bytes(1100, 0x33));
    sim::ReplyShape plainShape;
    plainShape.Scrambled = false;
    const auto packed = sim::ShapeReply({{big}}, plainShape, key);
    ASSERT_EQ(packed.size(), 1u);
    const ByteFixture p(packed[0].Bytes);
    EXPECT_EQ(static_cast<std::size_t>(p.GetI32(0)), packed[0].Bytes.size());
    EXPECT_EQ(p.GetU8(4), 1);
    EXPECT_EQ(p.GetU8(5), 0);
    EXPECT_EQ(p.GetI32(6), 1109);
    EXPECT_LT(packed[0].Bytes.size(), 200u);
}

TEST(SimPackets, GreetingCarriesTheKeyAfterThirteenBytes) {
    sim::MarketServer server;
    TTCPSocket socket;
    std::string error;
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.Port(), 2, error)) << error;
    Bytes greeting(6 + 13 + 16);
    ASSERT_TRUE(socket.ReadBuffer(greeting.data(), greeting.size()));
    EXPECT_EQ(Bytes(greeting.begin(), greeting.begin() + 19),
              Join({{0x23, 0, 0, 0, 0, 0}, Bytes(13, 0)}));  // 35 bytes, flags 0, 13 unused bytes
}

}  // namespace
}  // namespace velmora::testing
