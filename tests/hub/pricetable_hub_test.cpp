// The hub's price-table replies, fed as the channel hands them over, and its local row builders.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/ClientMessages.h"
#include "hub/ByteFixture.h"
#include "hub/SampleMarketHub.h"
#include "platform/RecordingReceiver.h"
#include "quote/hub/pricetables/PriceTableRows.h"
#include "quote/hub/pricetables/PriceTableService.h"
#include "quote/hub/tables/SecurityTables.h"

using hubtest::ByteFixture;
using namespace velmora;

namespace {

// One reply row as the server sends it.
struct Sent {
    std::string code;
    std::uint8_t market = 0;
    float price = 0;
};

// The row is 86 bytes long: code at +0, market at +9, floats from +10, and the last float at +82
// ends it. Where the tests read a figure back, its value is distinct: 300 for volume, 123456 for
// amount, -1500 for the order ratio, 5 and 7 for the last volume and the second P/E. The price
// goes in twice, then one above and one below it.
void PutRow(ByteFixture& f, std::size_t at, const Sent& row) {
    f.Text(at, row.code).U8(at + 9, row.market);
    f.F32(at + 10, row.price).F32(at + 14, row.price).F32(at + 18, row.price + 1).F32(at + 22, row.price - 1);
    f.F32(at + 26, 300).F32(at + 30, 123456).F32(at + 34, -1500).I32(at + 38, 30);
    f.F32(at + 42, 100).F32(at + 46, 200).F32(at + 74, 5).F32(at + 78, 6).F32(at + 82, 7);
}

// The reply is a 4-byte row count followed by the packed rows. Two rows make 4 + 172 = 176 bytes,
// with the second starting at 90.
platform::MemoryStream CustomReply(const std::vector<Sent>& rows) {
    ByteFixture f(4 + 86 * rows.size());
    f.I32(0, static_cast<std::int32_t>(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) PutRow(f, 4 + 86 * k, rows[k]);
    return platform::MemoryStream(f.Bytes());
}

// The rows are the same as in a custom reply, but they follow a 13-byte header whose count sits at
// offset 9. Two rows make 185 bytes, with the second at 99.
platform::MemoryStream BoardReply(const std::vector<Sent>& rows) {
    ByteFixture f(13 + 86 * rows.size());
    f.I32(9, static_cast<std::int32_t>(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) PutRow(f, 13 + 86 * k, rows[k]);
    return platform::MemoryStream(f.Bytes());
}

class HubPriceTable : public hubtest::SampleMarketHub {
protected:
    // The base set-up runs first because registering the window goes through hub.
    void SetUp() override {
        SampleMarketHub::SetUp();
        hub->AddReceiver(WM_PRICETABLE_DATA, window.Handle());
    }

    Sent Row(const sim::SampleSecurity& s, float price) const { return {s.code, s.market, price}; }
    // Returns a running total: the queue is drained, then all messages recorded so far are counted
    // and nothing is cleared. An unchanged number after another reply therefore means that the
    // reply posted nothing.
    std::size_t Posted() {
        platform::DrainMessages();
        std::size_t count = 0;
        for (const auto& seen : window.Messages()) {
            EXPECT_EQ(seen.msg, WM_PRICETABLE_DATA);
            // Both parameters must be zero, so the message only says that something changed. The
            // receiver has to fetch the rows itself.
            EXPECT_EQ(seen.wParam, 0u);
            EXPECT_EQ(seen.lParam, 0);
            ++count;
        }
        return count;
    }
    // Keeps the row order, so comparing the result with a list checks the sorting as well as the
    // membership.
    std::vector<std::int64_t> Keys(const TPTAllStockData& rows) const {
        std::vector<std::int64_t> keys;
        for (const auto& row : rows) keys.push_back(row.Key);
        return keys;
    }
    // Reads the rows the service holds from quote replies, not those the local builders make.
    std::vector<std::int64_t> QuoteRowKeys() const {
        TPTAllStockData rows;
        hub->PriceTables().GetQuoteRows(rows);
        return Keys(rows);
    }
    // Every stock of a market and class, in table order.
    std::vector<const sim::SampleSecurity*> Board(std::uint8_t marketByte, std::uint8_t kind) const {
        // These point at the market's own entries, so they hold only while its list of securities
        // stays unchanged.
        std::vector<const sim::SampleSecurity*> members;
        for (const auto& s : market.Securities())
            if (s.market == marketByte && s.kind == kind) members.push_back(&s);
        return members;
    }

    RecordingReceiver window;
};

TEST_F(HubPriceTable, CustomQuoteRepliesUpdateTheStocksAndTellTheWindow) {
    const auto& share = First(common::kKindAShare);
    const auto& bond = First(common::kKindCorporateBond);
    const auto& index = First(common::kKindIndex, 1);
    {
        // The tables are locked for the write, and the inner block releases the lock before the
        // reply is handled, since that updates the same tables. The time planted here shows
        // further down where a stock's update time comes from.
        auto lock = hub->Tables().Lock();
        hub->Tables().IndexAt(hub->Tables().FindSecurity(kShanghaiCompositeIndex)).updateTime = 101500;
    }
    // Four rows go in and two quote rows come out: 999997 yields none, and the index is kept out
    // of the list.
    auto reply = CustomReply({Row(share, 12.5f), {"999997", 1, 3}, Row(index, 2000), Row(bond, 101)});
    // A fresh list number with chunk 0 of 1 makes this reply a complete list, which replaces
    // whatever rows were held.
    Answer(hub->PriceTables(), TPriceTableService::CustomQuotes,
           {{}, TQuoteListChunk{hub->PriceTables().NewQuoteList(), 0, 1}}, reply.Data());

    // One row per stock, in reply order; the index updates its block only.
    EXPECT_EQ(QuoteRowKeys(), (std::vector<std::int64_t>{share.InnerCode(), bond.InnerCode()}));
    EXPECT_EQ(Posted(), 1u);
    const TStockData stock = Stock(share.InnerCode());
    EXPECT_EQ(stock.updateTime, 101500);  // the Shanghai composite's
    EXPECT_EQ(stock.now.price, 12.5f);
    // The stock record counts single units: 300 lots of 100 become 30000. The order ratio is
    // scaled as well, from -1500 to -15.
    EXPECT_EQ(stock.now.volume, 30000);
    EXPECT_FLOAT_EQ(stock.now.orderRatio, -15);
    EXPECT_EQ(Stock(bond.InnerCode()).now.volume, 3000);  // bonds trade in lots of 10
    const TIndexData record = Index(index.InnerCode());
    EXPECT_EQ(record.now.value, 2000);
    EXPECT_EQ(record.now.value2, 2000);
    EXPECT_EQ(record.now.volume, 30000);

    // The rows keep the reply's own scale where the stock record converts it: volume stays 300 and
    // the order ratio -1500. Only the amount is reduced, 123456 / 10000 giving 12.
    TPTAllStockData rows;
    hub->PriceTables().GetQuoteRows(rows);
    EXPECT_EQ(rows[0].Code, share.code);
    EXPECT_EQ(rows[0].Name, share.nameGb);
    EXPECT_EQ(rows[0].Volume, 300);
    EXPECT_EQ(rows[0].Amount, 12);  // 123456 yuan in 10,000s, as the rows the hub builds
    EXPECT_FLOAT_EQ(rows[0].OrderRatio, -1500);
    EXPECT_EQ(rows[0].LastVolume, 5);
    EXPECT_EQ(rows[0].PE2, 7);
    // The lot size of 10 does not matter here, so the bond's row shows the same 300 as the
    // share's.
    EXPECT_EQ(rows[1].Volume, 300);

    // Refused, empty or list-less replies change nothing and post nothing.
    ByteFixture tooShort(4 + 10 * 74);
    tooShort.I32(0, 10);
    PutRow(tooShort, 4, Row(share, 99));
    platform::MemoryStream refused(tooShort.Bytes()), empty;
    Answer(hub->PriceTables(), TPriceTableService::CustomQuotes,
           {{}, TQuoteListChunk{hub->PriceTables().NewQuoteList(), 0, 1}}, refused.Data());
    Answer(hub->PriceTables(), TPriceTableService::CustomQuotes,
           {{}, TQuoteListChunk{hub->PriceTables().NewQuoteList(), 0, 1}}, empty.Data());
    EXPECT_EQ(Posted(), 1u);
    EXPECT_EQ(Stock(share.InnerCode()).now.price, 12.5f);
    EXPECT_EQ(QuoteRowKeys().size(), 2u);

    // Without a window the post goes nowhere; the rows are still kept.
    hub->RemoveReceiver(WM_PRICETABLE_DATA, window.Handle());
    auto again = CustomReply({Row(bond, 102)});
    // This is a new list holding the bond alone, so the share's row goes, although the window
    // hears nothing of it.
    Answer(hub->PriceTables(), TPriceTableService::CustomQuotes,
           {{}, TQuoteListChunk{hub->PriceTables().NewQuoteList(), 0, 1}}, again.Data());
    EXPECT_EQ(Posted(), 1u);
    EXPECT_EQ(QuoteRowKeys(), (std::vector<std::int64_t>{bond.InnerCode()}));
}

TEST_F(HubPriceTable, BoardRepliesReplaceTheRowsAndSkipIndexes) {
    const auto& a = First(common::kKindAShare);
    const auto& b = First(common::kKindAShare, 1);
    const auto& index = First(common::kKindIndex);
    // Taken before the replies, so that the 5000 sent for the index on the board can be shown not
    // to reach its record.
    const float before = Index(index.InnerCode()).now.value;
    // Leaves a, b as the held rows. The board then sends b, a, so the changed order proves that
    // the rows were replaced and not merged.
    auto list = CustomReply({Row(a, 1), Row(b, 2)});
    Answer(hub->PriceTables(), TPriceTableService::CustomQuotes,
           {{}, TQuoteListChunk{hub->PriceTables().NewQuoteList(), 0, 1}}, list.Data());
    auto board = BoardReply({Row(b, 3), Row(index, 5000), Row(a, 4)});
    Answer(hub->PriceTables(), TPriceTableService::BoardQuotes, {{}, hub->PriceTables().NewQuoteList()}, board.Data());
    EXPECT_EQ(QuoteRowKeys(), (std::vector<std::int64_t>{b.InnerCode(), a.InnerCode()}));
    EXPECT_EQ(Index(index.InnerCode()).now.value, before);
    EXPECT_EQ(Posted(), 2u);

    // A refused board reply posts nothing either.
    ByteFixture negative(13 + 86);
    negative.I32(9, -1);
    platform::MemoryStream refused(negative.Bytes());
    Answer(hub->PriceTables(), TPriceTableService::BoardQuotes,
           {{}, hub->PriceTables().NewQuoteList()}, refused.Data());
    EXPECT_EQ(Posted(), 2u);
    // A late reply of an older list leaves the newer rows.
    auto late = CustomReply({Row(a, 9)});
    // The literal 1 stands for a list older than those numbered since. Its row is kept out of the
    // held rows, yet its price of 9 still reaches the stock record.
    Answer(hub->PriceTables(), TPriceTableService::CustomQuotes, {{}, TQuoteListChunk{1, 0, 1}}, late.Data());
    EXPECT_EQ(QuoteRowKeys(), (std::vector<std::int64_t>{b.InnerCode(), a.InnerCode()}));
    EXPECT_EQ(Stock(a.InnerCode()).now.price, 9);  // the quote itself is still news
}

TEST_F(HubPriceTable, EveryChunkOfAListKeepsTheRowsOfTheOthers) {
    const auto shares = Board(common::kMarketShanghai, common::kKindAShare);
    ASSERT_GE(shares.size(), 6u);
    // All three chunks share this one number. A new number for each would make every chunk replace
    // the rows of the one before.
    const std::uint64_t list = hub->PriceTables().NewQuoteList();
    // Chunk 2 first (the parts go out at priorities 2, 1, 0 but may come back in any order).
    const std::size_t order[] = {2, 0, 1};
    std::size_t seen = 0;
    for (std::size_t chunk : order) {
        // Chunk k carries shares 2k and 2k + 1, so chunk 2 brings shares 4 and 5. The held rows
        // grow to 2, 4 and 6.
        auto reply = CustomReply({Row(*shares[2 * chunk], 1), Row(*shares[2 * chunk + 1], 2)});
        Answer(hub->PriceTables(), TPriceTableService::CustomQuotes,
               {{}, TQuoteListChunk{list, chunk, 3}}, reply.Data());
        seen += 2;
        EXPECT_EQ(QuoteRowKeys().size(), seen);
    }
    std::vector<std::int64_t> expected;
    for (std::size_t k = 0; k < 6; ++k) expected.push_back(shares[k]->InnerCode());
    // The rows stand in chunk order, not in order of arrival: 0 to 5, although 4 and 5 came first.
    EXPECT_EQ(QuoteRowKeys(), expected);
    EXPECT_EQ(Posted(), 3u);
}

TEST_F(HubPriceTable, IndexListRepliesUpdateTheIndexesAndAlwaysTellTheWindow) {
    const auto& index = First(common::kKindIndex);
    // An index row takes 34 bytes: code at +0, market at +9 and six floats from +10. The second
    // row therefore starts at 38 and has its market byte at 47.
    ByteFixture f(4 + 2 * 34);
    f.I32(0, 2).Text(4, index.code).U8(13, index.market).F32(14, 3333).F32(18, 3300).F32(22, 3340).F32(26, 3350);
    f.F32(30, 1000).F32(34, 5e8f);
    f.Text(38, "600000").U8(47, 9);  // a security the hub does not hold
    platform::MemoryStream reply(f.Bytes());
    Answer(hub->PriceTables(), TPriceTableService::IndexList, 1, reply.Data());
    const TIndexData record = Index(index.InnerCode());
    EXPECT_EQ(record.now.value, 3333);
    // The low is the third float of the row. The figures are picked to differ from each other, not
    // to be plausible, so a mixed-up field would show.
    EXPECT_EQ(record.now.low, 3340);
    EXPECT_EQ(record.now.volume, 100000);
    EXPECT_EQ(Posted(), 1u);

    // One byte short of a full row, so the value 1 must not be stored. Unlike a refused quote
    // list, this reply still posts, which takes the total to 2.
    ByteFixture cut(4 + 33);
    cut.I32(0, 1).Text(4, index.code).U8(13, index.market).F32(14, 1);
    platform::MemoryStream refused(cut.Bytes());
    Answer(hub->PriceTables(), TPriceTableService::IndexList, 1, refused.Data());
    EXPECT_EQ(Index(index.InnerCode()).now.value, 3333);
    EXPECT_EQ(Posted(), 2u);

    TPTIndexData rows;
    hub->PriceTables().BuildIndexRows(1, 1, 0, rows);
    std::vector<std::int64_t> indexes;
    for (const auto& s : market.Securities())
        if (s.kind == common::kKindIndex) indexes.push_back(s.InnerCode());
    ASSERT_EQ(rows.size(), indexes.size());  // the page size is not used
    EXPECT_EQ(rows.front().Key, indexes.front());  // code 000001 first
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const TPTIndexRow& r) { return r.Key == index.InnerCode(); });
    ASSERT_NE(it, rows.end());
    EXPECT_EQ(it->Price, 3333);
    // The row shows the volume as sent, while the index record above holds it times 100.
    EXPECT_EQ(it->Volume, 1000);
    // The third argument is the first row to return, so 2 drops the two leading indexes.
    hub->PriceTables().BuildIndexRows(1, 1, 2, rows);
    EXPECT_EQ(rows.size(), indexes.size() - 2);
}

TEST_F(HubPriceTable, LocalBoardsSortAndPageTheHubsOwnStocks) {
    const auto shares = Board(common::kMarketShanghai, common::kKindAShare);
    ASSERT_GE(shares.size(), 10u);
    // Quotes for a few: prices 1..5 for the first five, the rest hold none.
    for (int k = 0; k < 5; ++k) {
        // Each reply is a list of its own and replaces the held rows, but the quotes stay in the
        // stock records, and the board builder works from those.
        auto reply = CustomReply({Row(*shares[static_cast<std::size_t>(k)], float(k + 1))});
        Answer(hub->PriceTables(), TPriceTableService::CustomQuotes,
               {{}, TQuoteListChunk{hub->PriceTables().NewQuoteList(), 0, 1}}, reply.Data());
    }

    std::int32_t first = -1, total = -1;
    TPTAllStockData rows;
    // The sort state reads: market, class, sort column (1 is code, 5 is price), 1 for ascending or
    // 0 for descending, first row, and page size.
    hub->PriceTables().BuildBoardQuoteRows(TSortState{1, 2, 1, 1, 0, 1000}, first, rows, total);
    std::vector<std::int64_t> byCode;
    for (const auto* s : shares) byCode.push_back(s->InnerCode());
    EXPECT_EQ(Keys(rows), byCode);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(total, static_cast<std::int32_t>(shares.size()));
    EXPECT_EQ(rows[0].Amount, 12);  // 123456 yuan in 10,000s, rounded
    EXPECT_EQ(rows[0].ExerciseAllowed, "-");

    // By price, descending: the five quoted first, highest first.
    hub->PriceTables().BuildBoardQuoteRows(TSortState{1, 2, 5, 0, 0, 3}, first, rows, total);
    EXPECT_EQ(Keys(rows), (std::vector<std::int64_t>{byCode[4], byCode[3], byCode[2]}));
    // A first row past the end gives the last page, the reverse of the ascending first page.
    TPTAllStockData up;
    hub->PriceTables().BuildBoardQuoteRows(TSortState{1, 2, 5, 1, 0, 4}, first, up, total);
    hub->PriceTables().BuildBoardQuoteRows(TSortState{1, 2, 5, 0, 100000, 4}, first, rows, total);
    // The first row is written back as corrected: with 10 shares, 100000 would become 6. With only
    // five shares quoted, this page holds unquoted ones, so ties must reverse along with the
    // direction.
    EXPECT_EQ(first, total - 4);
    const auto upKeys = Keys(up);
    EXPECT_EQ(Keys(rows), (std::vector<std::int64_t>(upKeys.rbegin(), upKeys.rend())));

    // No stock of that class: nothing, and the outputs stay.
    first = total = 77;
    hub->PriceTables().BuildBoardQuoteRows(TSortState{1, 9, 1, 1, 0, 50}, first, rows, total);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(first, 77);
    EXPECT_EQ(total, 77);

    TPTStockFinanceData finance;
    hub->PriceTables().BuildBoardFinanceRows(TSortState{1, 2, 1, 0, 0, 5}, finance);
    ASSERT_EQ(finance.size(), 5u);
    // Sorted by code descending, so the highest code leads.
    EXPECT_EQ(finance[0].Key, byCode.back());
    EXPECT_EQ(finance[0].FloatShares, shares.back()->circulatingShares);
}

TEST_F(HubPriceTable, LocalListsTakeTheStocksTheyName) {
    const auto& a = First(common::kKindAShare);
    const auto& b = First(common::kKindFund);
    const auto& index = First(common::kKindIndex);
    auto reply = CustomReply({Row(a, 20), Row(b, 10)});
    Answer(hub->PriceTables(), TPriceTableService::CustomQuotes,
           {{}, TQuoteListChunk{hub->PriceTables().NewQuoteList(), 0, 1}}, reply.Data());
    // The index and the unknown code are dropped without ending the list, so four codes give two
    // rows.
    const std::int64_t codes[] = {b.InnerCode(), index.InnerCode(), common::MakeInnerCode(0x999998, 0x01020101),
                                  a.InnerCode()};
    TPTAllStockData rows;
    hub->PriceTables().BuildListQuoteRows(codes, 5, 1, 0, 50, rows);
    EXPECT_EQ(Keys(rows), (std::vector<std::int64_t>{b.InnerCode(), a.InnerCode()}));
    EXPECT_EQ(rows[0].Amount, 12);
    EXPECT_EQ(rows[0].PE1, 0);  // list rows carry no P/E
    EXPECT_EQ(rows[0].NetValue, 0);
    EXPECT_EQ(rows[0].ExerciseAllowed, "");
    // Descending by price gives a at 20, then b at 10. Starting from row 1 skips a and leaves b.
    hub->PriceTables().BuildListQuoteRows(codes, 5, 0, 1, 50, rows);
    EXPECT_EQ(Keys(rows), (std::vector<std::int64_t>{b.InnerCode()}));

    TPTStockFinanceData finance;
    hub->PriceTables().BuildListFinanceRows(codes, 1, 0, 0, 50, finance);
    ASSERT_EQ(finance.size(), 2u);
    // The sort is by code descending, and the expected key is worked out from the codes, so the
    // test does not depend on which sample security has the higher one.
    EXPECT_EQ(finance[0].Key, std::stoi(a.code) > std::stoi(b.code) ? a.InnerCode() : b.InnerCode());
    // An empty list must also clear the row left by the call before.
    hub->PriceTables().BuildListQuoteRows({}, 5, 1, 0, 50, rows);
    EXPECT_TRUE(rows.empty());
}

}  // namespace
