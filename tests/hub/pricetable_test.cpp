// Price-table data: sort fields and boards, request bodies, reply decoding, rows, sorting and paging.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "hub/ByteFixture.h"
#include "quote/hub/pricetables/PriceTableRows.h"

using hubtest::ByteFixture;
using namespace velmora;

namespace {

// Request bodies are built as strings but hold binary data. The copy runs over the iterators, so
// zero bytes inside a body survive and its full length is compared.
platform::Bytes BytesOf(const std::string& body) { return platform::Bytes(body.begin(), body.end()); }

// ---------------------------------------------------------------------------------------------
// Sort fields, boards and request bodies

TEST(PriceTableRequests, QuoteColumnsMapToServerSortFields) {
    // Column id -> server field, as the column table lists them.
    const std::int32_t expected[38] = {-1, 1,  -1, 18, 19, 2,  6,  25, 20, -1, 3,  4,  5,  12, 13, 14, 15, 16, 17,
                                       7,  9,  11, 10, 21, 8,  22, 23, 24, 26, -1, -1, -1, 27, 28, 29, 30, 31, 32};
    // The cast to int in the message matters because a uint8_t would print as a character rather
    // than a number.
    for (std::uint8_t column = 0; column < 38; ++column)
        EXPECT_EQ(MapStockSortField(column), expected[column]) << int(column);
    // Only the low 7 bits count: 131 is column 3; ids past the table have no field.
    EXPECT_EQ(MapStockSortField(131), 18);
    // 165 with the top bit dropped is 37, the last column of the table, so its field 32 comes
    // back.
    EXPECT_EQ(MapStockSortField(128 + 37), 32);
    EXPECT_EQ(MapStockSortField(38), -1);
    // 255 masks to 127, which is past the table just as 38 is. The mask alone does not keep an id
    // in range, so the lookup needs its own bound check.
    EXPECT_EQ(MapStockSortField(255), -1);
    EXPECT_EQ(MapIndexSortField(5), -1);
    EXPECT_EQ(QuoteColumnNames[24], "委比%");
    EXPECT_EQ(FinanceColumnNames[36], "行权结束日期");
    EXPECT_EQ(BoardNames[14], "自选股");
}

// Markets 1 and 2 crossed with classes 2, 3, 4, 6 and 7 have boards of their own. The remaining
// pairs tested, such as class 5, market 3 or zeros, fall back to board 61 instead of failing.
TEST(PriceTableRequests, BoardNumbersFromMarketAndClass) {
    struct Case {
        std::uint8_t market, securityClass;
        std::int32_t board;
    } cases[] = {{1, 2, 61}, {1, 4, 62}, {2, 2, 63}, {2, 4, 64}, {1, 3, 65}, {2, 3, 66}, {1, 6, 67},
                 {2, 6, 68}, {1, 7, 71}, {2, 7, 72}, {1, 5, 61}, {2, 5, 61}, {1, 1, 61}, {3, 2, 61}, {0, 0, 61}};
    for (const auto& c : cases)
        EXPECT_EQ(BoardNumberOf(c.market, c.securityClass), c.board) << int(c.market) << "/" << int(c.securityClass);

    TBoardSortRequest request;
    // The state lists market, class, column, direction, first row and row count. Market 2 with
    // class 6 gives board 68, and column 3 + 128 masks to 3, which is server field 18. The paging
    // values pass through unchanged.
    BuildStockSortRequest(TSortState{2, 6, 3 + 128, 0, 100, 50}, request);
    EXPECT_EQ(request, (TBoardSortRequest{68, 18, 0, 100, 50}));
    // An index column without a server field stays -1 in the request structure, so code reading
    // the structure has to expect a negative field.
    BuildIndexSortRequest(TSortState{1, 2, 5, 1, 0, 20}, request);
    EXPECT_EQ(request, (TBoardSortRequest{61, -1, 1, 0, 20}));
}

TEST(PriceTableRequests, BodiesMatchTheWireLayout) {
    // 10102: board 68, "昨收" (no server field: sent as 1), ascending, rows 100-149.
    TBoardSortRequest request;
    // The direction in the state is 7, yet the body carries 1: the wire byte is a flag and not a
    // copy of the stored value.
    BuildStockSortRequest(TSortState{2, 6, 9, 7, 100, 50}, request);
    // The layout is little-endian and packed: a 4-byte type (0x2776 = 10102), a 4-byte length, a
    // 2-byte board, a 2-byte field, a 1-byte direction, then a 4-byte first row and a 4-byte row
    // count. The length counts the whole message, header included: 4 + 4 + 2 + 2 + 1 + 4 + 4 = 21.
    EXPECT_EQ(BytesOf(BuildBoardQuotesRequest(request)),
              (platform::Bytes{0x76, 0x27, 0, 0, 21, 0, 0, 0, 68, 0, 1, 0, 1, 100, 0, 0, 0, 50, 0, 0, 0}));
    // Descending by change %, a first row past 65535.
    EXPECT_EQ(BytesOf(BuildBoardQuotesRequest(TBoardSortRequest{61, 18, 0, 70000, 200})),
              (platform::Bytes{0x76, 0x27, 0, 0, 21, 0, 0, 0, 61, 0, 18, 0, 0, 0x70, 0x11, 1, 0, 200, 0, 0, 0}));
    // 10012 for Shenzhen.
    EXPECT_EQ(BytesOf(BuildIndexListRequest(2)), (platform::Bytes{0x1C, 0x27, 0, 0, 9, 0, 0, 0, 2}));
}

// ---------------------------------------------------------------------------------------------
// Replies

// One 86-byte row placed at the row table's offsets.
void PutRow(ByteFixture& f, std::size_t at, std::string_view code, std::uint8_t market, float price) {
    // The code takes 9 bytes and the market one, so the figures start at offset 10 without
    // padding. The prices are set at different distances from the base price, so a decoder that
    // mixes up two of them fails the test.
    f.Text(at, code).U8(at + 9, market);
    f.F32(at + 10, price).F32(at + 14, price - 0.1f).F32(at + 18, price + 0.3f).F32(at + 22, price - 0.2f);
    // Volumes travel in lots and the order ratio in hundredths of a percent. The trade count is
    // the one integer among the floats, and reading it as a float would give a meaningless figure.
    f.F32(at + 26, 1200).F32(at + 30, 1.5e6f).F32(at + 34, 2534).I32(at + 38, 77);
    f.F32(at + 42, 500).F32(at + 46, 700).F32(at + 50, 900).F32(at + 54, price - 0.05f);
    f.F32(at + 58, 800).F32(at + 62, price + 0.05f).F32(at + 66, price - 0.01f).F32(at + 70, price + 0.01f);
    // The three closing floats end at offset 86, which completes the row. They are decoded
    // together as the row's tail.
    f.F32(at + 74, 3).F32(at + 78, 25.5f).F32(at + 82, 24.5f);
}

TEST(PriceTableReplies, QuoteListRowsDecodeFromTheirOffsets) {
    // The reply is a 4-byte row count followed directly by the rows, so the second row begins at 4
    // + 86 = 90.
    ByteFixture custom(4 + 2 * 86);
    custom.I32(0, 2);
    PutRow(custom, 4, "600000", 1, 10.5f);
    PutRow(custom, 4 + 86, "000001", 2, 20.25f);
    const auto rows = DecodeCustomQuotesReply(custom.Span());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    // The second row is the one checked, because a wrong row size or start offset would still let
    // the first row decode correctly.
    const TQuoteListRow& row = (*rows)[1];
    EXPECT_EQ(TextOf(row.code), "000001");
    EXPECT_EQ(row.market, 2);
    EXPECT_EQ(row.price, 20.25f);
    // EXPECT_EQ compares floats exactly. It works here because the literals round to the same
    // float as the fixture's own arithmetic, such as 20.25f - 0.1f. A new base price in the
    // fixture may need FLOAT_EQ instead.
    EXPECT_EQ(row.open, 20.15f);
    EXPECT_EQ(row.high, 20.55f);
    EXPECT_EQ(row.low, 20.05f);
    EXPECT_EQ(row.volume, 1200);
    EXPECT_EQ(row.amount, 1.5e6f);
    EXPECT_EQ(row.orderRatio, 2534);
    EXPECT_EQ(row.tradeCount, 77u);
    EXPECT_EQ(row.innerVolume, 500);
    EXPECT_EQ(row.outerVolume, 700);
    EXPECT_EQ(row.bidTotal, 900);
    EXPECT_EQ(row.bidAverage, 20.2f);
    EXPECT_EQ(row.askTotal, 800);
    EXPECT_EQ(row.askAverage, 20.3f);
    EXPECT_EQ(row.bidPrice, 20.24f);
    EXPECT_EQ(row.askPrice, 20.26f);
    EXPECT_EQ(row.tail, (std::array<float, 3>{3, 25.5f, 24.5f}));

    // The board reply: 13 header bytes, the count at offset 9.
    ByteFixture board(13 + 86);
    // Only the board number and the row count are filled in. The rows use the same 86-byte layout
    // as the quote list, which is why PutRow serves both replies.
    board.U16(0, 61).I32(9, 1);
    PutRow(board, 13, "600036", 1, 30);
    const auto boardRows = DecodeBoardQuotesReply(board.Span());
    ASSERT_TRUE(boardRows);
    ASSERT_EQ(boardRows->size(), 1u);
    EXPECT_EQ(TextOf((*boardRows)[0].code), "600036");
    EXPECT_EQ((*boardRows)[0].askPrice, 30.01f);

    // The index list: 34-byte rows.
    ByteFixture indexes(4 + 34);
    // An index row has the layout of the first 34 bytes of a quote row: code, market, price, open,
    // high, low, volume and amount. With the count in front, the amount at offset 34 ends exactly
    // at byte 38.
    indexes.I32(0, 1).Text(4, "000001").U8(13, 1).F32(14, 3000).F32(18, 2990).F32(22, 3010).F32(26, 2980);
    indexes.F32(30, 2e6f).F32(34, 3e9f);
    const auto indexRows = DecodeIndexListReply(indexes.Span());
    ASSERT_TRUE(indexRows);
    ASSERT_EQ(indexRows->size(), 1u);
    EXPECT_EQ((*indexRows)[0].price, 3000);
    EXPECT_EQ((*indexRows)[0].low, 2980);
    EXPECT_EQ((*indexRows)[0].amount, 3e9f);
}

// The count comes from the peer, so both decoders must check it against the bytes present before
// reading a row. Surplus bytes are accepted, while a negative count or a single missing byte
// refuses the whole reply instead of yielding part of it.
TEST(PriceTableReplies, RowCountsThatDoNotFitAreRefused) {
    struct Case {
        const char* what;
        std::int32_t count;
        std::size_t size;  // bytes present after the count
        bool accepted;
    } cases[] = {
        {"no rows", 0, 0, true},
        {"exactly the rows", 3, 3 * 86, true},
        {"more bytes than rows", 1, 2 * 86, true},
        {"rows of 74 bytes", 10, 10 * 74, false},
        {"one byte short", 2, 2 * 86 - 1, false},
        {"negative", -1, 86, false},
        {"most negative", INT32_MIN, 86, false},
        // 4 + n x 86 passes 32 bits: a 32-bit product would wrap to a small size.
        {"size past 32 bits", 0x7FFFFFFF, 86, false},
        {"wraps to a small size in 32 bits", 49941480, 86, false},
    };
    // The same cases run through both decoders. They differ only in where the rows start and where
    // the count lies, so they must agree on what fits.
    for (const auto& c : cases) {
        ByteFixture custom(4 + c.size);
        custom.I32(0, c.count);
        EXPECT_EQ(DecodeCustomQuotesReply(custom.Span()).has_value(), c.accepted) << c.what;
        ByteFixture board(13 + c.size);
        board.I32(9, c.count);
        EXPECT_EQ(DecodeBoardQuotesReply(board.Span()).has_value(), c.accepted) << c.what;
    }
    // A reply too short for its own header is refused as well. In the board reply the count
    // occupies bytes 9 to 12, so 12 bytes cut off its last byte, and 3 bytes cannot hold the quote
    // list's count.
    EXPECT_FALSE(DecodeBoardQuotesReply(ByteFixture(12).Span()));
    EXPECT_FALSE(DecodeCustomQuotesReply(ByteFixture(3).Span()));
    ByteFixture indexes(4 + 33);
    indexes.I32(0, 1);
    EXPECT_FALSE(DecodeIndexListReply(indexes.Span()));
}

// Builds a record with the static figures that the derived ones need: the previous close for
// change and percent, and the circulating shares for turnover. The kind is a parameter because it
// decides how the book volumes are scaled.
TStockData ShareRecord(std::uint8_t kind) {
    TStockData stock;
    stock.item.innerCode = 0x0101020100600000;
    stock.item.code = "600000";
    stock.item.market = 1;
    stock.item.kind = kind;
    stock.item.prevClose = 10.0f;
    // Counted in units of 10,000 shares: 50000 stands for 5e8 shares, the divisor in the turnover
    // check below.
    stock.item.circulatingShares = 50000;
    stock.item.volumeRatioBase = 100;
    return stock;
}

TEST(PriceTableReplies, RowsUpdateTheNowBlock) {
    ByteFixture f(86);
    PutRow(f, 0, "600000", 1, 10.5f);
    f.F32(22, 11.2f).F32(54, -3).F32(62, std::numeric_limits<float>::quiet_NaN());  // low above high, broken averages
    platform::ByteReader in(f.Span());
    const auto row = Decode<TQuoteListRow>(in);

    TStockData share = ShareRecord(common::kKindAShare);
    // The last two arguments are the lot size and the update time. The row carries no previous
    // close, so that figure comes from the record's own item.
    ApplyQuoteListRow(share, row, 100, 93000);
    EXPECT_EQ(share.updateTime, 93000);
    EXPECT_EQ(share.now.price, 10.5f);
    EXPECT_EQ(share.now.prevClose, 10.0f);
    EXPECT_EQ(share.now.high, 10.8f);
    EXPECT_EQ(share.now.low, 10.8f);  // not above the high
    // 1200 lots x 100 shares. The now block counts in shares, and the same factor applies to the
    // inner, outer, bid and offer volumes of a share.
    EXPECT_EQ(share.now.volume, 120000);
    EXPECT_EQ(share.now.amount, 1.5e6f);
    EXPECT_EQ(share.now.tradeCount, 77);
    EXPECT_EQ(share.now.volumeB, 50000);  // inner
    EXPECT_EQ(share.now.volumeA, 70000);  // outer
    EXPECT_EQ(share.now.totalBidVolume, 90000);
    EXPECT_EQ(share.now.totalOfferVolume, 80000);
    // The average bid was sent as -3 and the average offer as not-a-number. Both are stored as 0,
    // so a broken figure does not spread into later calculations.
    EXPECT_EQ(share.now.averageBidPrice, 0);
    EXPECT_EQ(share.now.averageOfferPrice, 0);
    EXPECT_EQ(share.now.bids[0].price, 10.49f);
    EXPECT_EQ(share.now.offers[0].price, 10.51f);
    EXPECT_FLOAT_EQ(share.now.change, 0.5f);
    EXPECT_FLOAT_EQ(share.now.changePercent, 5);
    // Turnover is kept as a fraction here: 120000 / 5e8 = 0.00024. The factor of 100 for display
    // is applied only when a price table row is built.
    EXPECT_FLOAT_EQ(share.now.turnover, 120000.0f / 5e8f);
    EXPECT_FLOAT_EQ(share.now.orderRatio, 25.34f);  // as sent / 100, after the derived figures

    // Warrants: the four book volumes as sent, the volume still from lots.
    TStockData warrant = ShareRecord(common::kKindPutWarrant);
    // The same decoded row is applied to a record of another kind, so the differences below come
    // from the kind alone.
    ApplyQuoteListRow(warrant, row, 100, 93000);
    EXPECT_EQ(warrant.now.volume, 120000);
    EXPECT_EQ(warrant.now.volumeB, 500);
    EXPECT_EQ(warrant.now.volumeA, 700);
    EXPECT_EQ(warrant.now.totalBidVolume, 900);
    EXPECT_EQ(warrant.now.totalOfferVolume, 800);

    TIndexData index;
    index.item.prevClose = 3000;
    // The high is 3040 and the low 3050, so the low is pulled down to the high, as for shares. The
    // volume becomes 2e6 x 100 = 2e8, and the change is 3030 - 3000 = 30, or 1 percent.
    ApplyIndexListRow(index, 3030, 3001, 3040, 3050, 2e6f, 4e9f, 100);
    EXPECT_EQ(index.now.value, 3030);
    EXPECT_EQ(index.now.value2, 3030);
    EXPECT_EQ(index.now.low, 3040);
    EXPECT_EQ(index.now.volume, 2e8f);
    EXPECT_EQ(index.now.change, 30);
    EXPECT_FLOAT_EQ(index.now.changePercent, 1);
    // A price of 0 means there is no quote yet. The change must then be 0 too: subtracting the
    // previous close of 3000 would show a fall of 100 percent.
    ApplyIndexListRow(index, 0, 0, 0, 0, 0, 0, 100);
    EXPECT_EQ(index.now.change, 0);
    EXPECT_EQ(index.now.changePercent, 0);
}

// ---------------------------------------------------------------------------------------------
// Rows

TPriceTableSource Source(std::uint8_t kind, std::uint8_t market) {
    // The figures are chosen so that each conversion shows: volumes divide evenly into lots of
    // 100, while several finance figures need rounding when shown in units of 10,000. Tests that
    // need another case copy the source and change single fields.
    TPriceTableSource s;
    s.innerCode = 42;
    s.code = "000123";
    s.name = "\xB2\xE2\xCA\xD4";
    s.kind = kind;
    s.market = market;
    s.prevClose = 10;
    s.circulatingShares = 20000;  // 2e8 shares
    s.lot = 100;
    s.lastDealVolume = 1500;
    // Differs on purpose from the now block's pe1 of 21. The finance row takes its P/E from this
    // field and a board's quote row takes the other, so a mix-up fails the tests.
    s.pe1 = 12.5f;
    auto& n = s.now;
    n.price = 11;
    n.changePercent = 10;
    n.change = 1;
    n.open = 10.2f;
    n.high = 11.5f;
    n.low = 10.1f;
    n.volume = 250000;
    n.amount = 2'765'432'100.0f;
    n.turnover = 0.00125f;
    n.totalBidVolume = 40000;
    n.totalOfferVolume = 30000;
    n.averageBidPrice = 10.8f;
    n.averageOfferPrice = 11.2f;
    n.bids[0].price = 10.99f;
    n.offers[0].price = 11.01f;
    n.tradeCount = 125;
    n.volumeA = 150000;
    n.volumeB = 100000;
    n.volumeRatio = 1.5f;
    n.orderRatio = 14.25f;
    n.pe1 = 21;
    n.pe2 = 22;
    s.finance.totalShares = 30000;
    s.finance.figures = {123'456'789.0f, 55'548'000.0f, 3.5f, 98'765'432.0f, 15'000.0f, 44'445'000.0f};
    s.finance.netProfit = 4'000.0f;  // rounds to 0 ten-thousands
    s.finance.shareholders = 40000;
    s.finance.reportDate = 20260930;
    s.finance.earningsPerShare = 0.3f;
    s.finance.ratios = {1.1f, 0.9f, 0.25f, 0.35f};
    s.finance.underlyingCode = TextField<9>("600000");
    s.finance.bondType = 2;
    s.finance.conversionAllowed = 1;
    s.finance.stdBondRate = 92;
    s.finance.exerciseStyle = 'E';
    s.finance.exercisePrice = 8;
    s.finance.exerciseStart = 20261201;
    s.finance.exerciseEnd = 20261214;
    return s;
}

TEST(PriceTableRows, QuoteRowsFromRepliesBoardsAndLists) {
    const auto s = Source(common::kKindAShare, 2);
    // The braces hold the reply row's tail. Only rows of origin Reply use it: 7, 8 and 9 become
    // LastVolume, PE1 and PE2 in place of the source's own values.
    const auto reply = QuoteRowOf(s, TRowOrigin::Reply, 20261214, {7, 8, 9});
    EXPECT_EQ(reply.Key, 42);
    EXPECT_EQ(reply.Code, "000123");
    EXPECT_EQ(reply.Name, "\xB2\xE2\xCA\xD4");
    EXPECT_EQ(reply.ChangePercent, 10);
    EXPECT_EQ(reply.Change, 1);
    EXPECT_EQ(reply.Price, 11);
    // 250000 shares / 100 per lot. The row shows lots, and the other volumes are divided in the
    // same way.
    EXPECT_EQ(reply.Volume, 2500);
    EXPECT_FLOAT_EQ(reply.TurnoverRate, 0.125f);
    // 20000 x price 11. The shares are in units of 10,000, so the value comes out in 10,000 yuan
    // without another division.
    EXPECT_EQ(reply.FloatMarketValue, 220000.0);
    EXPECT_EQ(reply.PrevClose, 10);
    EXPECT_EQ(reply.Open, 10.2f);
    EXPECT_EQ(reply.BidVolumeTotal, 400);
    EXPECT_EQ(reply.AskVolumeTotal, 300);
    EXPECT_EQ(reply.BidAvgPrice, 10.8f);
    EXPECT_EQ(reply.AskAvgPrice, 11.2f);
    EXPECT_EQ(reply.BidPrice, 10.99f);
    EXPECT_EQ(reply.AskPrice, 11.01f);
    EXPECT_EQ(reply.Amount, 276543);  // in 10,000 yuan, rounded, as in every list
    EXPECT_EQ(reply.TradeCount, 125);
    EXPECT_EQ(reply.OuterVolume, 1500);
    EXPECT_EQ(reply.InnerVolume, 1000);
    EXPECT_EQ(reply.VolumeRatio, 1.5f);
    // The now block holds 14.25 and the row shows it x 100. This undoes the division made when a
    // reply is applied, so the column has the server's scale again.
    EXPECT_FLOAT_EQ(reply.OrderRatio, 1425);
    EXPECT_NEAR(reply.Amplitude, 14, 1e-4);  // (11.5 - 10.1) / 10 x 100: the block holds none
    EXPECT_EQ(reply.LotsPerTrade, 20);     // 2500 lots in 125 trades
    EXPECT_EQ(reply.TotalMarketValue, 330000);
    // Outer less inner volume over the total volume: (150000 - 100000) / 250000.
    EXPECT_FLOAT_EQ(reply.BullBearPower, 0.2f);
    EXPECT_EQ(reply.LastVolume, 7);
    EXPECT_EQ(reply.PE1, 8);
    EXPECT_EQ(reply.PE2, 9);
    EXPECT_EQ(reply.AccruedInterest, 0);
    EXPECT_EQ(reply.ExerciseAllowed, "\xCA\xC7");  // Shenzhen, within the window

    const auto board = QuoteRowOf(s, TRowOrigin::Board, 20261215);
    EXPECT_EQ(board.Amount, 276543);  // in 10,000 yuan, rounded
    // Without a reply tail, the last deal comes from the source: 1500 shares are 15 lots.
    EXPECT_EQ(board.LastVolume, 15);
    EXPECT_EQ(board.PE1, 21);
    EXPECT_EQ(board.PE2, 22);
    // Taken from the third finance figure, which the finance row shows as NetAssetPerShare.
    EXPECT_EQ(board.PrevAccumNetValue, 3.5f);
    EXPECT_EQ(board.ExerciseAllowed, "\xB7\xF1");  // the day after the window

    // Rows of origin List leave these columns at zero or empty although the source has the
    // figures. A caller must not read such a zero as a real value.
    const auto list = QuoteRowOf(s, TRowOrigin::List, 20261214);
    EXPECT_EQ(list.Amount, 276543);
    EXPECT_EQ(list.LastVolume, 0);
    EXPECT_EQ(list.PE1, 0);
    EXPECT_EQ(list.PrevAccumNetValue, 0);
    EXPECT_EQ(list.ExerciseAllowed, "");

    // The class decides columns 32 to 36; Shanghai rows have no exercise window.
    struct Case {
        std::uint8_t kind;
        float accrued, yield, net, premium;
    } cases[] = {{common::kKindGovernmentBond, 21, 22, 0, 0},
                 {common::kKindRepo, 21, 22, 0, 0},
                 {common::kKindFund, 0, 0, 22, 0},
                 {common::kKindCallWarrant, 0, 0, 0, 22},
                 {common::kKindPutWarrant, 0, 0, 0, 22},
                 {common::kKindBShare, 0, 0, 0, 0}};
    // The now block's pe1 and pe2 serve several meanings. Bonds and repos show 21 and 22 as
    // accrued interest and yield, a fund shows 22 as net value and a warrant as premium, while a B
    // share shows neither here.
    for (const auto& c : cases) {
        const auto row = QuoteRowOf(Source(c.kind, 1), TRowOrigin::Board, 20261214);
        EXPECT_EQ(row.AccruedInterest, c.accrued) << int(c.kind);
        EXPECT_EQ(row.YieldToMaturity, c.yield) << int(c.kind);
        EXPECT_EQ(row.NetValue, c.net) << int(c.kind);
        EXPECT_EQ(row.PremiumRate, c.premium) << int(c.kind);
        EXPECT_EQ(row.ExerciseAllowed, "-") << int(c.kind);
    }

    // No trades, no volume, no previous close: no division.
    auto quiet = Source(common::kKindAShare, 1);
    // The zeroed fields are the divisors of lots per trade, bull/bear power and amplitude. These
    // columns must come out as 0, not as infinity or not-a-number.
    quiet.now.tradeCount = 0;
    quiet.now.volume = 0;
    quiet.prevClose = 0;
    quiet.now.amplitude = 0;
    const auto still = QuoteRowOf(quiet, TRowOrigin::Reply, 0);
    EXPECT_EQ(still.LotsPerTrade, 0);
    EXPECT_EQ(still.BullBearPower, 0);
    EXPECT_EQ(still.Amplitude, 0);
}

TEST(PriceTableRows, FinanceRowsFromBoardsAndLists) {
    auto s = Source(common::kKindConvertibleBond, 1);
    const auto board = FinanceRowOf(s, TRowOrigin::Board);
    EXPECT_EQ(board.Volume, 2500);
    EXPECT_EQ(board.FloatMarketValue, 220000.0);
    EXPECT_EQ(board.PE, -10);  // net profit rounds to 0 ten-thousands
    EXPECT_EQ(board.TotalShares, 30000);
    EXPECT_EQ(board.FloatShares, 20000);
    // Money is shown in units of 10,000 yuan, rounded and not cut off: 12345.7 becomes 12346, and
    // the 1.5 of the unshown figure becomes 2.
    EXPECT_EQ(board.TotalAssets, 12346);
    EXPECT_EQ(board.CurrentAssets, 5555);
    EXPECT_EQ(board.NetAssetPerShare, 3.5f);
    EXPECT_EQ(board.Revenue, 9877);
    EXPECT_EQ(board.UnshownFigure, 2);
    EXPECT_EQ(board.TotalProfit, 4445);  // 4444.5 rounds half away from zero
    EXPECT_EQ(board.NetProfit, 0);
    EXPECT_EQ(board.Shareholders, 40000u);
    EXPECT_EQ(board.ReportDate, 20260930);
    EXPECT_EQ(board.EPS, 0.3f);
    // A bank's assets as the finance file holds them (704,714,702,848 yuan): 70471470 万, as the
    // quote column's 财 tab shows the same figure (a float row held 70471472).
    s.finance.figures[0] = 704'714'680'350.47f;
    // Near 7e11 a float moves in steps of 65536, so the literal above is held as 704,714,702,848,
    // and a ten-thousandth of that rounds to 70471470. Near 7e7 a float moves in steps of 8 and
    // cannot hold this result, so the row's field needs a wider type.
    EXPECT_EQ(FinanceRowOf(s, TRowOrigin::Board).TotalAssets, 70471470);
    EXPECT_EQ(board.CurrentRatio, 1.1f);
    EXPECT_EQ(board.QuickRatio, 0.9f);
    // Circulating shares per shareholder: 20000 x 10,000 / 40000 = 5000. The total share count
    // would give 7500.
    EXPECT_EQ(board.AvgHolding, 5000);
    EXPECT_EQ(board.AvgHoldingValue, 50000);  // x previous close
    EXPECT_EQ(board.PrevClose, 10);
    EXPECT_EQ(board.PrevYearEPS, 0.25f);
    EXPECT_EQ(board.ThisYearEPS, 0.35f);
    EXPECT_EQ(board.Underlying, "600000");
    EXPECT_EQ(board.BondType, "\xD7\xAA\xD5\xAE");
    EXPECT_EQ(board.ConversionAllowed, "\xCA\xC7");
    // The source leaves the put flag unset, which gives the text for no, while the conversion flag
    // of 1 gives the text for yes.
    EXPECT_EQ(board.PutAllowed, "\xB7\xF1");
    EXPECT_EQ(board.StdBondRate, 92);
    EXPECT_EQ(board.ExercisePrice, 8);
    EXPECT_EQ(board.ExerciseStyle, "\xC5\xB7\xCA\xBD");
    EXPECT_EQ(board.ExerciseStart, 20261201);

    // A list row values the average holding at the current price, 5000 x 11, where a board row
    // uses the previous close, 5000 x 10. The columns for bonds and warrants stay empty.
    const auto list = FinanceRowOf(s, TRowOrigin::List);
    EXPECT_EQ(list.AvgHoldingValue, 55000);  // x current price
    EXPECT_EQ(list.PrevClose, 0);
    EXPECT_EQ(list.Underlying, "");
    EXPECT_EQ(list.BondType, "");
    EXPECT_EQ(list.ExerciseStart, 0);

    // P/E: -10 without net profit, -5 with a profit but no positive P/E, else the P/E.
    s.finance.netProfit = 5'000'000;
    EXPECT_EQ(FinanceRowOf(s, TRowOrigin::Board).PE, 12.5f);
    s.pe1 = 0;
    EXPECT_EQ(FinanceRowOf(s, TRowOrigin::Board).PE, -5);
    // A loss counts as a net profit that is present, so the result is -5 and not -10. The -10 is
    // for a profit that rounds to 0.
    s.finance.netProfit = -5'000'000;
    s.pe1 = -3;
    EXPECT_EQ(FinanceRowOf(s, TRowOrigin::Board).PE, -5);
    // Without shareholders the average holding is 0 and not a division by zero. An unknown
    // exercise style shows a dash.
    s.finance.shareholders = 0;
    s.finance.exerciseStyle = 'X';
    EXPECT_EQ(FinanceRowOf(s, TRowOrigin::Board).AvgHolding, 0);
    EXPECT_EQ(FinanceRowOf(s, TRowOrigin::Board).ExerciseStyle, "-");
}

TEST(PriceTableRows, SortKeysOfTheBuilders) {
    const auto row = QuoteRowOf(Source(common::kKindAShare, 2), TRowOrigin::Board, 20261214);
    // Codes sort by their number, so leading zeros drop out: "000123" gives 123. Column 2, the
    // name, sorts by the code as well.
    EXPECT_EQ(QuoteSortKey(row, 1, TRowOrigin::Board), 123);
    EXPECT_EQ(QuoteSortKey(row, 2, TRowOrigin::Board), 123);
    EXPECT_EQ(QuoteSortKey(row, 8, TRowOrigin::Board), 220000);
    EXPECT_EQ(QuoteSortKey(row, 30, TRowOrigin::Board), 21);
    // The text column for exercise sorts as a number, and the text for yes gives 1.
    EXPECT_EQ(QuoteSortKey(row, 37, TRowOrigin::Board), 1);
    EXPECT_EQ(QuoteSortKey(row, 30, TRowOrigin::List), 0);  // lists sort by columns 1-28 only
    EXPECT_EQ(QuoteSortKey(row, 28, TRowOrigin::List), row.BullBearPower);
    auto letters = row;
    // A code with a letter gives 0 as a whole, not the 12 of its leading digits.
    letters.Code = "12A";
    EXPECT_EQ(QuoteSortKey(letters, 1, TRowOrigin::Board), 0);

    const auto finance = FinanceRowOf(Source(common::kKindAShare, 2), TRowOrigin::Board);
    EXPECT_EQ(FinanceSortKey(finance, 0, TRowOrigin::Board), 123);
    EXPECT_EQ(FinanceSortKey(finance, 12, TRowOrigin::Board), 40000);
    // The expected value is a float literal because keys are floats. At this size a float holds
    // only even whole numbers, so the date is rounded on both sides of the comparison.
    EXPECT_EQ(FinanceSortKey(finance, 35, TRowOrigin::Board), 20261201.0f);
    EXPECT_EQ(FinanceSortKey(finance, 18, TRowOrigin::List), 0);
    EXPECT_EQ(CodeNumber("600000"), 600000);
    EXPECT_EQ(CodeNumber(""), 0);
    EXPECT_EQ(CodeNumber("-1"), -1);
}

// ---------------------------------------------------------------------------------------------
// Sorting, paging and column order

// The sorting procedure exactly as written: pivot of the middle entry, both halves recursed.
void ReferenceQuickSort(TReadySortData& a, int lo, int hi) {
    // The pivot's key is copied, so swaps that move the middle entry do not change it during the
    // pass. The range must hold at least one entry, since this read happens before any check.
    const float pivot = a[static_cast<std::size_t>((lo + hi) / 2)].key;
    int i = lo, j = hi;
    do {
        while (a[static_cast<std::size_t>(i)].key < pivot) ++i;
        while (a[static_cast<std::size_t>(j)].key > pivot) --j;
        // Entries equal to the pivot are swapped too, and that decides the final order of ties.
        // With < in place of <=, the scans could meet on one entry and the loop would not end.
        if (i <= j) {
            std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    // After the pass, j lies below i, and an entry left between them is already in place. The
    // indexes are signed because j can reach -1, as it does for a single entry.
    if (lo < j) ReferenceQuickSort(a, lo, j);
    if (i < hi) ReferenceQuickSort(a, i, hi);
}

std::vector<std::int32_t> RowsOf(const TReadySortData& entries) {
    std::vector<std::int32_t> rows;
    for (const auto& e : entries) rows.push_back(e.row);
    return rows;
}

// An entry's row is its position in the input, so RowsOf shows after a sort where each key came
// from.
TReadySortData Entries(std::initializer_list<float> keys) {
    TReadySortData entries;
    for (float key : keys) entries.push_back({static_cast<std::int32_t>(entries.size()), key});
    return entries;
}

TEST(PriceTableSorting, EqualKeysKeepTheOrderTheProcedureLeaves) {
    // Traced by hand: three equal keys come out reversed; two pairs of ties.
    struct Case {
        std::initializer_list<float> keys;
        std::vector<std::int32_t> rows;
    } cases[] = {
        {{1, 1, 1}, {2, 1, 0}},
        {{2, 1, 2, 1}, {3, 1, 0, 2}},
        {{5}, {0}},
        {{3, 2, 1}, {2, 1, 0}},
    };
    // For {2, 1, 2, 1} the pivot is the 1 in row 1. Rows 0 and 3 swap, row 1 swaps with itself,
    // and the upper half then swaps its two equal keys, which leaves 3, 1, 0, 2.
    for (const auto& c : cases) {
        auto entries = Entries(c.keys);
        SortReadySortData(entries);
        EXPECT_EQ(RowsOf(entries), c.rows);
    }
    TReadySortData empty;
    SortReadySortData(empty);
    EXPECT_TRUE(empty.empty());
    // A key that is not a number (a broken price from a peer) stops both scans but never runs
    // them past the range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& keys : {Entries({nan, 1, nan, 0}), Entries({nan, nan, nan}), Entries({2, nan, 1, 0, nan, 2})}) {
        auto entries = keys, expected = keys;
        SortReadySortData(entries);
        // With not-a-number keys there is no sorted order to check, so the only requirement is to
        // match the reference. The empty list above is kept from the reference, which would read
        // its first entry.
        ReferenceQuickSort(expected, 0, static_cast<int>(expected.size()) - 1);
        EXPECT_EQ(RowsOf(entries), RowsOf(expected));
    }

    // Tie-heavy arrays of every size up to 300: the same order as the procedure as written.
    std::mt19937 random(7);
    for (int n = 1; n <= 300; n += 7) {
        // Few distinct keys force long runs of ties, where a different but correct sort would give
        // another order. The fixed seed repeats the same arrays on every run.
        for (int distinct : {1, 2, 3, 10}) {
            TReadySortData entries;
            for (int k = 0; k < n; ++k)
                entries.push_back({k, static_cast<float>(random() % static_cast<unsigned>(distinct))});
            auto expected = entries;
            ReferenceQuickSort(expected, 0, n - 1);
            SortReadySortData(entries);
            ASSERT_EQ(entries, expected) << n << " entries, " << distinct << " keys";
            // Checked apart from the reference, so that an error shared by both procedures would
            // still be noticed.
            ASSERT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                                       [](const TSortEntry& a, const TSortEntry& b) { return a.key < b.key; }));
        }
    }
}

TEST(PriceTableSorting, DescendingIsTheReverseOfAscending) {
    const std::vector<float> keys = {2, 1, 2, 1, 2, 3, 1};
    std::vector<std::int32_t> rows(keys.size());
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k] = static_cast<std::int32_t>(k);
    const auto key = [&](std::int32_t row) { return keys[static_cast<std::size_t>(row)]; };
    // The last three arguments are the direction, the first row and the row count: 1 sorts
    // ascending and 0 descending. A count of 100 exceeds the 7 rows, so the whole order comes
    // back.
    const auto up = SortAndPage(rows, key, 1, 0, 100);
    const auto down = SortAndPage(rows, key, 0, 0, 100);
    ASSERT_EQ(up.size(), keys.size());
    // Ties are reversed along with everything else. Sorting with the opposite comparison instead
    // could leave equal keys in another order.
    EXPECT_TRUE(std::equal(up.begin(), up.end(), down.rbegin()));
    // Page 2 of 3 descending is rows 3-5 of the reversed order.
    std::int32_t first = -1, total = -1;
    const auto page = SortAndPage(rows, key, 0, 3, 3, &first, &total);
    EXPECT_EQ(page, (std::vector<std::int32_t>(down.begin() + 3, down.begin() + 6)));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(total, 7);
    // No rows: outputs untouched.
    first = total = 99;
    EXPECT_TRUE(SortAndPage(std::vector<std::int32_t>{}, key, 0, 0, 10, &first, &total).empty());
    EXPECT_EQ(first, 99);
    EXPECT_EQ(total, 99);
}

TEST(PriceTablePaging, PagesFromTheFirstRowOrTheLastPage) {
    struct Case {
        std::int32_t rows, first, count;
        TPageRange page;
    } cases[] = {
        {120, 100, 50, {100, 20}}, {120, 120, 50, {70, 50}}, {120, 150, 50, {70, 50}}, {30, 40, 50, {0, 30}},
        {120, 0, 50, {0, 50}},     {120, 70, 50, {70, 50}},  {0, 0, 50, {0, 0}},       {10, 0, 0, {0, 0}},
        {10, -5, 3, {0, 3}},       {INT32_MAX, INT32_MAX - 1, INT32_MAX, {INT32_MAX - 1, 1}},
    };
    // A first row inside the table gives what is left from there: 120 rows from 100 give 20. One
    // at or past the end moves back to the last full page, 120 - 50 = 70, but not below 0. A
    // negative first row counts as 0. In the INT32_MAX case, adding first and count in 32 bits
    // would overflow.
    for (const auto& c : cases)
        EXPECT_EQ(PageOf(c.rows, c.first, c.count), c.page) << c.rows << " rows from " << c.first << " by " << c.count;
}

TEST(PriceTableColumns, MoveAndSwapColumnIds) {
    using V = std::vector<std::int32_t>;
    struct Case {
        std::size_t from, to;
        V result;
    } moves[] = {
        {1, 3, {0, 2, 3, 1, 4}}, {3, 1, {0, 3, 1, 2, 4}}, {1, 2, {0, 2, 1, 3, 4}}, {2, 1, {0, 2, 1, 3, 4}},
        {2, 2, {0, 1, 2, 3, 4}}, {0, 4, {1, 2, 3, 4, 0}}, {4, 0, {4, 0, 1, 2, 3}}, {5, 0, {0, 1, 2, 3, 4}},
    };
    // The item ends at index to of the finished list, whichever way it moves, and the items
    // between shift by one. A from index past the end, as in 5 to 0, changes nothing.
    for (const auto& c : moves) {
        V items = {0, 1, 2, 3, 4};
        MoveIntArrayItem(items, c.from, c.to);
        EXPECT_EQ(items, c.result) << c.from << " -> " << c.to;
    }
    V items = {0, 1, 2, 3, 4};
    SwapIntArrayItems(items, 0, 4);
    EXPECT_EQ(items, (V{4, 1, 2, 3, 0}));
    // Index 9 is outside the five items, so the swap is ignored and the order from the previous
    // swap remains.
    SwapIntArrayItems(items, 1, 9);
    EXPECT_EQ(items, (V{4, 1, 2, 3, 0}));
}

// ---------------------------------------------------------------------------------------------
// Rows of a split quote list

TEST(PriceTableRows, ChunksOfAListKeepEachOthersRows) {
    const auto rows = [](std::initializer_list<std::int64_t> keys) {
        TPTAllStockData data;
        for (auto key : keys) {
            TPTAllStockRow row;
            row.Key = key;
            data.push_back(row);
        }
        return data;
    };
    const auto keys = [](const TPTAllStockData& data) {
        std::vector<std::int64_t> out;
        for (const auto& row : data) out.push_back(row.Key);
        return out;
    };
    // Store takes the list's number, the chunk's index, the chunk count and the rows. Rows() gives
    // the chunks present so far in index order, so a partly filled list can already be shown.
    TQuoteRowList list;
    // The chunks of list 1 arrive last first (their priorities): each keeps the others, in list order.
    EXPECT_TRUE(list.Store(1, 2, 3, rows({5, 6})));
    EXPECT_EQ(keys(list.Rows()), (std::vector<std::int64_t>{5, 6}));
    EXPECT_TRUE(list.Store(1, 0, 3, rows({1, 2})));
    EXPECT_TRUE(list.Store(1, 1, 3, rows({3, 4})));
    EXPECT_EQ(keys(list.Rows()), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    // A newer list starts afresh; a late reply of the older one is dropped.
    EXPECT_TRUE(list.Store(2, 0, 1, rows({9})));
    EXPECT_FALSE(list.Store(1, 1, 3, rows({3, 4})));
    EXPECT_EQ(keys(list.Rows()), (std::vector<std::int64_t>{9}));
    // A chunk index must be below the chunk count, and the count must agree with the one the list
    // began with. Both calls break one of these rules and are refused, and the stored rows stay as
    // they were.
    EXPECT_FALSE(list.Store(2, 1, 1, rows({1})));
    EXPECT_FALSE(list.Store(2, 0, 2, rows({1})));
    EXPECT_EQ(keys(list.Rows()), (std::vector<std::int64_t>{9}));
}

}  // namespace
