// Quote books of the price panel and the order-book panel: levels, heights, marks, texts.
#include <cmath>
#include <limits>

#include "panels/panel_fixture.h"
#include "quote/panels/QuoteBooks.h"

namespace velmora::test {
namespace {

// Checks what two price book panels put on screen, through the list of drawn texts in Cells() and
// through single pixels read with At(). SetUp registers four securities in the hub and selects the
// Shenzhen stock; a test then fills hub.quotes, hands the quote to the panel and paints it.
// Cells() is read after the paint, because the paint produces the texts. The hub's current
// security and its level2Shanghai flag decide between five and ten levels, so tests on another
// security set them before painting. Expected rows are computed from RowHeight(), so they follow
// the panel's own row height.
class QuoteBookTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        hub.AddStock(MakeItem(shenzhen, 2, 2, 10.0f));
        hub.AddStock(MakeItem(shanghai, 1, 2, 10.0f));
        hub.AddStock(MakeItem(index, 1, common::kKindIndex, 3000.0f));
        hub.AddStock(MakeItem(fund, 1, 4, 1.234f));
        hub.current = shenzhen;
        book.SetBoundsRect({0, 0, 219, 380});
    }
    // A book of ten levels around 10.00 with the offers above and the bids below.
    void FillBook(std::int64_t code) {
        // Index 0 is level 1. Offers climb from 10.01 to 10.10 and bids fall from 9.99 to 9.90.
        // Volumes are in shares: bid level 10 holds 200 * 10 = 2000, which the panel draws as 20
        // lots.
        TPanelQuote& quote = hub.quotes[code];
        for (int i = 0; i < 10; ++i) {
            quote.stock.offers[static_cast<std::size_t>(i)] = {10.01f + 0.01f * i, 100.0f * (i + 1)};
            quote.stock.bids[static_cast<std::size_t>(i)] = {9.99f - 0.01f * i, 200.0f * (i + 1)};
        }
        // Both averages lie outside the ten levels, 10.30 above 10.10 and 9.70 below 9.90, so the
        // marks come out as triangles unless a test sets other averages.
        quote.stock.averageOfferPrice = 10.30f;
        quote.stock.totalOfferVolume = 123400;
        quote.stock.averageBidPrice = 9.70f;
        quote.stock.totalBidVolume = 567800;
    }
    void PaintBook(std::int64_t code) {
        // For a code that was never filled this hands over a quote of zeros, which the test of the
        // book before the open builds on.
        book.HandOver(hub.quotes[code]);
        PaintPanel(book);
    }
    // The drawn text at the row of a label, from those starting at or right of x.
    const TBookCell* CellOnRow(const std::vector<TBookCell>& cells, int y, const QString& text) const {
        // Row and text must both match exactly. The pointer refers into the vector passed in, so
        // it is good only until those cells change, for example through another paint.
        for (const auto& cell : cells)
            if (cell.at.Y == y && cell.text == text) return &cell;
        return nullptr;
    }
    // Offers are stacked with level 10 on top. With a row height of r, level 10 sits at 26 + r and
    // level 1 at 26 + 10r. The leading 20 is the strip, so the formula does not fit a Shanghai
    // security.
    int OfferRowY(int level) const {  // ten levels with the status strip
        return 20 + 3 + book.RowHeight() + 3 + (10 - level) * book.RowHeight();
    }
    // Bids go on below the best offer after a gap of 3 and run downwards, which puts level 10 at
    // 29 + 20r.
    int BidRowY(int level) const { return OfferRowY(1) + book.RowHeight() + 3 + (level - 1) * book.RowHeight(); }

    // The hex literals spell the decimal digits of the code: 0x000002 stands for 000002. The two
    // numbers after it are the same pair that SetUp gives to MakeItem.
    const std::int64_t shenzhen = TestCode(0x000002, 2, 2);
    const std::int64_t shanghai = TestCode(0x600000, 1, 2);
    const std::int64_t index = TestCode(0x000001, 1, common::kKindIndex);
    const std::int64_t fund = TestCode(0x500001, 1, 4);
    stockprice::TOffersPanel book{canvas, hub};
};

// The flag turns a Shanghai stock from five levels to ten, but an index keeps five even with the
// flag set. The strip belongs to the Shenzhen stock alone.
TEST_F(QuoteBookTest, LevelsAndHeightFollowTheHubsCurrentSecurity) {
    const int row = book.RowHeight();
    const struct {
        std::int64_t current;
        bool level2Shanghai;
        bool ten, strip;
        // 22 rows are ten levels a side and two totals rows, 12 rows are five a side and the same
        // two. The ten-level layout has four gaps of 3, the five-level one has five, and the strip
        // adds 20.
        int height;
    } cases[] = {
        {shenzhen, false, true, true, row * 22 + 3 * 4 + 20},
        {shanghai, false, false, false, row * 12 + 3 * 5},
        {shanghai, true, true, false, row * 22 + 3 * 4},
        {index, true, false, false, row * 12 + 3 * 5},
    };
    for (const auto& c : cases) {
        hub.current = c.current;
        hub.level2Shanghai = c.level2Shanghai;
        EXPECT_EQ(book.TenLevels(), c.ten) << std::hex << c.current;
        EXPECT_EQ(book.ShowsStatusStrip(), c.strip) << std::hex << c.current;
        EXPECT_EQ(book.RequiredHeight(), c.height) << std::hex << c.current;
    }
    // From a Shenzhen stock to an index: the difference of the two layouts and the strip.
    hub.current = shenzhen;
    const int before = book.RequiredHeight();
    hub.current = index;
    // (22r + 12 + 20) - (12r + 15) leaves 10r + 17, kept here as its parts.
    EXPECT_EQ(before - book.RequiredHeight(), row * 10 - 3 + 20);
}

TEST_F(QuoteBookTest, TenLevelsDrawTheirLabelsFiguresAndTheStatusStrip) {
    FillBook(shenzhen);
    hub.quotes[shenzhen].statusCode = 'g';
    hub.quotes[shenzhen].stock.flag = 2;
    PaintBook(shenzhen);
    const auto& cells = book.Cells();
    EXPECT_NE(CellOnRow(cells, 4, QStringLiteral("正常状态")), nullptr);
    EXPECT_NE(CellOnRow(cells, 4, QStringLiteral("连续竞价阶段")), nullptr);
    const TBookCell* best = CellOnRow(cells, OfferRowY(1), QStringLiteral("10.01"));
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->color, Scheme(14));
    // Half of 73 is 36.5 and the expected column uses 36, so the tie goes to the even number;
    // rounding halves up would move the column by a pixel.
    const int price = 5 + 73 + 36;  // left + 5 + w3 + round(w3 / 2), w3 = 219 div 3
    EXPECT_EQ(best->at.X, price);
    const TBookCell* bid = CellOnRow(cells, BidRowY(10), QStringLiteral("9.90"));
    ASSERT_NE(bid, nullptr);
    EXPECT_EQ(bid->color, Scheme(16));
    // Volumes in lots at the right edge less 5, level volumes in colour 18, totals in 17.
    const TBookCell* volume = CellOnRow(cells, BidRowY(10), QStringLiteral("20"));
    ASSERT_NE(volume, nullptr);
    // 214 is where a volume's text ends, not where it starts.
    EXPECT_EQ(volume->at.X, 219 - 5);
    EXPECT_EQ(volume->color, Scheme(18));
    // The totals row comes first below the strip and its gap; 123400 shares are 1234 lots.
    const TBookCell* total = CellOnRow(cells, 20 + 3, QStringLiteral("1234"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->color, Scheme(17));
    // The strip's two boxes in colour 7, the totals band in colour 75.
    EXPECT_EQ(At(1, 1), Scheme(7));
    EXPECT_EQ(At(price + 50, 18), Scheme(7));
    // x = 100 lies left of the price column, outside both boxes at this height, so the background
    // shows.
    EXPECT_EQ(At(100, 18), Scheme(0));
    EXPECT_EQ(At(100, 20 + 3 + 2), Scheme(75));
}

// A triangle on the tenth row says the average lies beyond the visible levels, a diamond names the
// level whose price it equals. Prices are compared as displayed: 10.0301 rounds to 10.03, the
// third offer, and 9.9801 to 9.98, the second bid.
TEST_F(QuoteBookTest, LevelMarksBesideTheAveragePrices) {
    const struct {
        float averageOffer, averageBid;
        const char* offerMark;
        int offerLevel;
        const char* bidMark;
        int bidLevel;
    } cases[] = {
        {10.30f, 9.70f, "▲", 10, "▼", 10},    // beyond the tenth levels
        {10.10f, 9.90f, "◆", 10, "◆", 10},    // equal to the tenth levels
        {10.0301f, 9.9801f, "◆", 3, "◆", 2},  // equal to inner levels after rounding
    };
    for (const auto& c : cases) {
        FillBook(shenzhen);
        hub.quotes[shenzhen].stock.averageOfferPrice = c.averageOffer;
        hub.quotes[shenzhen].stock.averageBidPrice = c.averageBid;
        PaintBook(shenzhen);
        std::vector<const TBookCell*> marks;
        for (const auto& cell : book.Cells())
            if (cell.text == QStringLiteral("▲") || cell.text == QStringLiteral("◆") || cell.text == QStringLiteral("▼"))
                marks.push_back(&cell);
        // One mark a side. This has to stop the test, since the lines below index both entries;
        // the offer side is drawn first, so it is marks[0].
        ASSERT_EQ(marks.size(), 2u) << c.averageOffer;
        EXPECT_EQ(marks[0]->text, QString::fromUtf8(c.offerMark));
        EXPECT_EQ(marks[0]->at.Y, OfferRowY(c.offerLevel)) << c.averageOffer;
        EXPECT_EQ(marks[1]->text, QString::fromUtf8(c.bidMark));
        EXPECT_EQ(marks[1]->at.Y, BidRowY(c.bidLevel)) << c.averageBid;
        EXPECT_EQ(marks[0]->color, Scheme(16));
        EXPECT_EQ(marks[0]->at.X, 5 + 73 + 36);
    }
    // On screen: the mark's ink in the fall colour right of the price column on the tenth offer row.
    FillBook(shenzhen);
    // Filling the book again has put the average offer back to 10.30. The last case of the table
    // left the mark on level 3, where the loop below would not look.
    PaintBook(shenzhen);
    int markInk = 0;
    for (int y = OfferRowY(10); y < OfferRowY(10) + book.RowHeight(); ++y)
        for (int x = 115; x < 130; ++x) markInk += At(x, y) == Scheme(16) ? 1 : 0;
    EXPECT_GT(markInk, 5);
}

// Zero means no price yet, not a price of 0. Averages and levels are all equal here, so a plain
// comparison would put a diamond on the book.
TEST_F(QuoteBookTest, ABookBeforeTheOpenShowsDashesAndNoMarks) {
    PaintBook(shenzhen);  // every level 0
    int prices = 0;
    for (const auto& cell : book.Cells()) {
        EXPECT_NE(cell.text, QStringLiteral("◆"));
        if (cell.at.X == 5 + 73 + 36) {
            EXPECT_EQ(cell.text, QStringLiteral("-"));
            EXPECT_EQ(cell.color, Scheme(15));
            ++prices;
        }
        if (cell.at.X == 214) {
            EXPECT_EQ(cell.text, QStringLiteral("-"));
        }
    }
    // The count also proves that the checks inside the loop ran at all.
    EXPECT_EQ(prices, 22);  // ten levels a side and two averages
}

// Each of the first two offer rows gets one bad price and one bad volume, mixing not-a-number,
// infinity and finite values too large to show, so both columns must give a dash.
TEST_F(QuoteBookTest, NotANumberAndHugeFiguresShowAsDashes) {
    FillBook(shenzhen);
    auto& stock = hub.quotes[shenzhen].stock;
    stock.offers[0] = {std::numeric_limits<float>::quiet_NaN(), 2e20f};
    stock.offers[1] = {2e10f, std::numeric_limits<float>::infinity()};
    stock.totalOfferVolume = std::numeric_limits<float>::quiet_NaN();
    stock.averageBidPrice = std::numeric_limits<float>::infinity();
    PaintBook(shenzhen);
    const auto& cells = book.Cells();
    for (int level : {1, 2}) {
        int dashes = 0;
        for (const auto& cell : cells) dashes += cell.at.Y == OfferRowY(level) && cell.text == QStringLiteral("-");
        EXPECT_EQ(dashes, 2) << level;
    }
    // The average offer on this row is still 10.30, so the dash can only be the volume.
    EXPECT_NE(CellOnRow(cells, 23, QStringLiteral("-")), nullptr);  // the total offer volume
}

// 1.2344 is shown as 1.234 and must also count as equal to the previous close of 1.234. Comparing
// the raw value would colour it as a rise.
TEST_F(QuoteBookTest, ClassFourShowsAndComparesThreeDecimals) {
    hub.current = fund;
    // Without the flag this Shanghai security would have five levels, and the row of offer 1 below
    // assumes ten.
    hub.level2Shanghai = true;
    TPanelQuote& quote = hub.quotes[fund];
    quote.stock.offers[0] = {1.2344f, 100};  // the previous close after rounding to three decimals
    quote.stock.offers[1] = {1.236f, 100};
    quote.stock.bids[0] = {1.233f, 100};
    PaintBook(fund);
    const int first = 3 + book.RowHeight() + 3;  // no status strip in Shanghai
    const int offer1 = first + 9 * book.RowHeight();
    const TBookCell* flat = CellOnRow(book.Cells(), offer1, QStringLiteral("1.234"));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->color, Scheme(15));
    const TBookCell* rise = CellOnRow(book.Cells(), offer1 - book.RowHeight(), QStringLiteral("1.236"));
    ASSERT_NE(rise, nullptr);
    EXPECT_EQ(rise->color, Scheme(14));
    const TBookCell* fall = CellOnRow(book.Cells(), offer1 + book.RowHeight() + 3, QStringLiteral("1.233"));
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->color, Scheme(16));
}

// Codes outside the tables give the unknown text: 'x' for the status, 8 and 9 for the phase. The
// last part sends a flag of 9 through the painted strip as well.
TEST_F(QuoteBookTest, StatusAndPhaseTexts) {
    const struct {
        char status;
        const char* text;
    } statuses[] = {{'>', "停牌"}, {'?', "恢复"}, {'e', "首日上市"}, {'f', "增发新股"}, {'g', "正常状态"},
                    {'h', "上网定价发行"}, {'i', "上网竞价发行"}, {'j', "国债挂牌分销"}, {'k', "长期停牌"}, {'x', "未知"}};
    for (const auto& s : statuses) EXPECT_EQ(SecurityStatusText(s.status), QString::fromUtf8(s.text));
    const char* phases[] = {"开市前", "开盘集合竞价", "连续竞价阶段", "盘中临时停市", "收盘集合竞价", "集中竞价闭市", "协议转让结束", "闭市", "未知", "未知"};
    for (int code = 0; code < 10; ++code) EXPECT_EQ(TradingPhaseText(std::uint8_t(code)), QString::fromUtf8(phases[code]));

    hub.quotes[shenzhen].statusCode = '>';
    hub.quotes[shenzhen].stock.flag = 9;
    PaintBook(shenzhen);
    EXPECT_NE(CellOnRow(book.Cells(), 4, QStringLiteral("停牌")), nullptr);
    EXPECT_NE(CellOnRow(book.Cells(), 4, QStringLiteral("未知")), nullptr);
}

TEST_F(QuoteBookTest, AMouseMoveHidesThePopupAndAPressChangesNothing) {
    book.Popup().Visible = true;
    book.MouseDown(TMouseButton::mbLeft, 0, 50, 50);
    EXPECT_TRUE(book.Popup().Visible);
    book.MouseMove(0, 50, 50);
    EXPECT_FALSE(book.Popup().Visible);
}

// FillBook still fills ten levels, yet the offers start at 10.05, so the panel leaves out levels 6
// to 10.
TEST_F(QuoteBookTest, FiveLevelsWithTheirTotalsRows) {
    hub.current = shanghai;
    FillBook(shanghai);
    PaintBook(shanghai);
    const int row = book.RowHeight();
    EXPECT_NE(CellOnRow(book.Cells(), 3, QStringLiteral("10.30")), nullptr);  // average offer price
    EXPECT_NE(CellOnRow(book.Cells(), 3 + row + 3, QStringLiteral("10.05")), nullptr);  // offer level 5
    EXPECT_NE(CellOnRow(book.Cells(), 3 + row + 3 + 4 * row, QStringLiteral("10.01")), nullptr);
    // One totals row and five offers make six rows, with gaps of 3 above the totals, below them
    // and between the sides: 6r + 9.
    EXPECT_NE(CellOnRow(book.Cells(), 3 + 6 * row + 6, QStringLiteral("9.99")), nullptr);  // bid level 1
    EXPECT_NE(CellOnRow(book.Cells(), 3 + 11 * row + 9, QStringLiteral("9.70")), nullptr);  // average bid price
    for (const auto& cell : book.Cells()) EXPECT_NE(cell.text, QStringLiteral("◆"));  // marks: ten levels only
    EXPECT_EQ(At(100, 3 + 2), Scheme(75));  // the "总委卖" band
}

// This book has no totals row on top: offer level 10 follows right after the 20 pixel title and a
// gap of 3.
TEST_F(QuoteBookTest, TheOrderBookPanelsBookUnderItsTitle) {
    pkpanel::TOffersPanel pk(canvas, hub);
    pk.SetBoundsRect({10, 0, 229, 300});
    FillBook(shenzhen);
    pk.HandOver(hub.quotes[shenzhen]);
    PaintPanel(pk);
    const int first = 20 + 3;
    EXPECT_NE(CellOnRow(pk.Cells(), first, QStringLiteral("10.10")), nullptr);  // offer level 10 first
    EXPECT_NE(CellOnRow(pk.Cells(), first + 10 * pk.RowHeight() + 3, QStringLiteral("9.99")), nullptr);
    EXPECT_EQ(At(12, 2), Scheme(7));  // title strip
    // The panel starts at x = 10, so its border lies just outside its own bounds.
    EXPECT_EQ(At(9, 100), Scheme(3));  // border at left - 1

    // A security the code table does not know: two decimals against a previous close of 0.
    TPanelQuote unknown;
    unknown.code = TestCode(0x999999, 2, 2);
    unknown.stock.offers[0] = {1.2345f, 100};
    pk.HandOver(unknown);
    PaintPanel(pk);
    const TBookCell* cell = CellOnRow(pk.Cells(), first + 9 * pk.RowHeight(), QStringLiteral("1.23"));
    ASSERT_NE(cell, nullptr);
    // 1.23 against a close of 0 counts as a rise.
    EXPECT_EQ(cell->color, Scheme(14));
}

}  // namespace
}  // namespace velmora::test
