// The column catalogue: every column's name, width, text and colour in the three sets, the P/E
// and price-decimals rules, and the columns of each list kind.
#include <gtest/gtest.h>

#include <vector>

#include "lists/pricetable/PriceTableTestSupport.h"
#include "quote/lists/pricetable/PriceColumns.h"

namespace {

using namespace velmora;
using pricetabletest::IndexColors;

// Checks the column catalogue against tables written out by hand. ExpectColumns walks such a table
// for one column set and gets each cell through a callable, so the quote, finance and index tests
// differ only in their row and cell function. IndexColors supplies the colour block, which lets
// the tables state colours as scheme indexes. The later tests call the cell functions directly for
// the P/E and decimals rules, then compare the column lists of the list kinds.
struct ColumnCase {
    int id;
    const char* name;
    int width;
    const char* text;
    TColor color;  // scheme index
};

// The ids in cases must run from 0 without gaps, because cases.size() also serves as the first id
// outside the set. The callable hides which row, market and colours a set needs.
void ExpectColumns(std::uint8_t set, const std::vector<ColumnCase>& cases,
                   const std::function<TCellText(int)>& cell) {
    // A column added to the catalogue without a line in the table fails here. The assertion leaves
    // this helper at once, before the table size is used as an id outside the set.
    ASSERT_EQ(ColumnCountOf(set), static_cast<int>(cases.size()));
    for (const ColumnCase& c : cases) {
        // Adds the column id to every failure message from this pass of the loop.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ColumnName(set, c.id), c.name);
        EXPECT_EQ(ColumnWidth(set, c.id), c.width);
        const TCellText shown = cell(c.id);
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
        EXPECT_EQ(shown.color, c.color);
    }
    // Outside the set: no name, no width, "-" in the plain colour.
    for (int id : {-1, static_cast<int>(cases.size()), 200}) {
        EXPECT_EQ(ColumnName(set, id), "");
        EXPECT_EQ(ColumnWidth(set, id), 0);
        // The fallback colour is 5 in all three sets, even in the finance and index sets, whose
        // plain figures use 17.
        EXPECT_EQ(cell(id), (TCellText{QStringLiteral("-"), 5}));
    }
}

TEST(PriceColumns, QuoteSetShowsEachFieldWithItsFormatAndColour) {
    const ColorBlock colors = IndexColors();
    const TPTAllStockRow row = pricetabletest::QuoteRow();
    // 14 rise, 15 flat, 16 fall against the column's reference; "成交量" and "振幅" are flat.
    ExpectColumns(csQuote,
                  {{0, "序号", 3, "", 11},           {1, "证券代码", 6, "600000", 10},
                   {2, "证券名称", 5, "东泰银行", 10},   {3, "涨幅", 4, "1.23", 14},
                   {4, "涨跌", 4, "0.12", 14},         {5, "现价", 5, "10.50", 14},
                   {6, "成交量", 5, "12346", 15},       {7, "换手率%", 6, "0.46", 17},
                   {8, "流通市值", 5, "123.46", 17},    {9, "昨收", 7, "10.00", 15},
                   {10, "开盘", 5, "9.90", 16},         {11, "最高价", 5, "10.80", 14},
                   {12, "最低价", 5, "9.50", 16},       {13, "委买总量", 5, "500", 16},
                   {14, "委买均价", 7, "10.20", 16},    {15, "委卖总量", 5, "700", 14},
                   {16, "委卖均价", 5, "10.60", 14},    {17, "委买价", 5, "10.49", 14},
                   {18, "委卖价", 7, "10.00", 15},      {19, "成交金额", 5, "98765", 17},
                   {20, "成交笔数", 5, "321", 17},      {21, "外盘", 5, "111", 16},
                   {22, "内盘", 5, "222", 14},          {23, "量比", 5, "1.50", 17},
                   {24, "委比%", 5, "-12.50", 16},      {25, "振幅", 5, "3.25", 15},
                   {26, "手/笔", 5, "4.75", 17},        {27, "总市值", 5, "5000", 17},
                   {28, "多空能量", 6, "0.50", 5},      {29, "现手", 5, "12.00", 5},
                   {30, "市盈率1", 5, "20.25", 5},      {31, "市盈率2", 5, "18.50", 5},
                   {32, "每百元应计利息", 8, "1.2345", 5}, {33, "到期收益率", 6, "0.125", 5},
                   {34, "净值", 4, "1.0625", 5},        {35, "T-1日累计净值", 7, "2.5000", 5},
                   {36, "溢价率", 4, "0.75", 5},        {37, "允许行权", 5, "是", 5}},
                  [&](int id) { return QuoteCell(id, row, {1, 2}, colors); });
}

// Code and name take colour 5 here, not 10 as in the quote set. Column 31 shows a dash but is a
// real column: it has a name, a width and colour 17, where an unknown id would give colour 5.
TEST(PriceColumns, FinanceSetShowsFiguresInTheFigureColour) {
    const ColorBlock colors = IndexColors();
    const TPTStockFinanceRow row = pricetabletest::FinanceRow();
    ExpectColumns(csFinance,
                  {{0, "序号", 3, "", 11},             {1, "证券代码", 6, "600000", 5},
                   {2, "证券名称", 5, "东泰银行", 5},     {3, "市盈率", 5, "12.50", 17},
                   {4, "总股本", 6, "1000", 17},          {5, "流通股", 6, "800.25", 17},
                   {6, "总资产", 6, "20000", 17},         {7, "流动资产", 6, "15000", 17},
                   {8, "每股净值", 6, "3.50", 17},        {9, "营业收入", 8, "4000", 17},
                   {10, "利润总额", 6, "600", 17},        {11, "净利润", 6, "450", 17},
                   {12, "股东总数", 6, "123456", 17},     {13, "每股收益", 6, "0.25", 17},
                   {14, "流动比率", 6, "1.75", 17},       {15, "速动比率", 6, "1.25", 17},
                   {16, "平均持股", 6, "6.50", 17},       {17, "平均持股市值", 8, "70.75", 17},
                   {18, "上年每股收益", 8, "0.125", 17},  {19, "本年每股收益", 8, "0.375", 17},
                   {20, "基础证券", 6, "600001", 17},     {21, "债券类型", 6, "债券", 17},
                   {22, "票面利率", 6, "0.0325", 17},     {23, "转股价格", 6, "8.500", 17},
                   {24, "起息日", 6, "20200115", 17},     {25, "到期交割日", 6, "20300115", 17},
                   {26, "允许转股", 6, "是", 17},         {27, "允许回售", 6, "否", 17},
                   {28, "标准券折算率", 7, "0.95", 17},   {29, "允许申购", 6, "是", 17},
                   {30, "允许赎回", 6, "否", 17},         {31, "行权期", 5, "-", 17},
                   {32, "行权价格", 6, "4.500", 17},      {33, "美式/欧式", 6, "美式", 17},
                   {34, "行权比例", 6, "0.50", 17},       {35, "行权开始日期", 7, "20240101", 17},
                   {36, "行权结束日期", 7, "20241231", 17}},
                  [&](int id) { return FinanceCell(id, row, colors); });
}

// The expected colours hold for a previous close between 2990.25 and 3010.50: the price and the
// high lie above it, the open and the low below. Volume and turnover are not compared and keep the
// figure colour.
TEST(PriceColumns, IndexSetColoursPricesAgainstThePreviousClose) {
    const ColorBlock colors = IndexColors();
    const TPTIndexRow row = pricetabletest::IndexRow();
    ExpectColumns(csIndex,
                  {{0, "序号", 3, "", 11},
                   {1, "指数代码", 6, "000001", 5},
                   {2, "指数名称", 5, "上证指数", 5},
                   {3, "现价", 5, "3010.50", 14},
                   {4, "开盘", 5, "2990.25", 16},
                   {5, "最高", 5, "3020.00", 14},
                   {6, "最低", 5, "2980.00", 16},
                   {7, "成交量", 7, "12345678", 17},
                   {8, "成交额", 7, "98765432", 17}},
                  [&](int id) { return IndexCell(id, row, colors); });
}

// A net profit of 0 gives the dash even when the P/E is 12.5. With a profit other than 0, a P/E of
// 0 or below gives the loss text, so -3.5 counts as a loss although the profit is 10.
TEST(PriceColumns, PriceEarningsShowsDashWithoutProfitAndLossWhenNotPositive) {
    const ColorBlock colors = IndexColors();
    struct Case {
        float pe, netProfit;
        const char* text;
    };
    for (const Case& c : {Case{12.345f, 10, "12.35"}, Case{12.5f, 0, "-"}, Case{0, 0, "-"}, Case{0, -5, "亏损"},
                          Case{-3.5f, 10, "亏损"}}) {
        TPTStockFinanceRow row;
        row.PE = c.pe;
        row.NetProfit = c.netProfit;
        EXPECT_EQ(FinanceCell(3, row, colors).text, QString::fromUtf8(c.text)) << c.pe << " " << c.netProfit;
    }
}

TEST(PriceColumns, PricesTakeThreeDecimalsForFundsWarrantsAndShanghaiBShares) {
    const ColorBlock colors = IndexColors();
    TPTAllStockRow row;
    // Prints as 1.23 with two decimals and 1.235 with three, so the text alone shows which rule
    // was applied.
    row.Price = 1.2345f;
    row.PrevClose = 1.5f;
    struct Case {
        std::uint8_t market, securityClass;
        const char* price;
    };
    // The market matters for class 4: three decimals in market 1, two in market 2. Class 6 takes
    // three in both markets, while classes 2 and 7 stay at two.
    for (const Case& c : {Case{1, 2, "1.23"}, Case{2, 2, "1.23"}, Case{1, 4, "1.235"}, Case{2, 4, "1.23"},
                          Case{1, 6, "1.235"}, Case{2, 6, "1.235"}, Case{2, 3, "1.235"}, Case{1, 7, "1.23"}}) {
        SCOPED_TRACE(testing::Message() << int(c.market) << "/" << int(c.securityClass));
        // The text 1.235 has five characters and 1.23 has four, so the length of the expected
        // price says whether PriceDecimals must return 3.
        EXPECT_EQ(PriceDecimals(c.market, c.securityClass) == 3, std::string(c.price).size() == 5);
        EXPECT_EQ(QuoteCell(5, row, {c.market, c.securityClass}, colors).text, QString::fromUtf8(c.price));
    }
    // Percentages keep two decimals whatever the class.
    row.ChangePercent = 1.2345f;
    // Class 6 gave the price three decimals above, so two decimals here show that the percentage
    // does not follow PriceDecimals.
    EXPECT_EQ(QuoteCell(3, row, {1, 6}, colors).text, QStringLiteral("1.23"));
}

TEST(PriceColumns, ListKindsShowTheirColumnLists) {
    auto ids = [](std::span<const std::int32_t> list) { return std::vector<std::int32_t>(list.begin(), list.end()); };
    // Appends the ids first to last, both included, to a copy of the list. Calls nest from the
    // inside out: run(run({}, 0, 30), 34, 35) is 0 to 30 followed by 34 and 35.
    auto run = [](std::vector<std::int32_t> out, int first, int last) {
        for (int id = first; id <= last; ++id) out.push_back(id);
        return out;
    };
    const auto share = run({}, 0, 31);
    const auto fund = run(run({}, 0, 30), 34, 35);
    const auto bond = run(run({}, 0, 29), 32, 33);
    const auto warrant = run(run({}, 0, 30), 36, 37);
    const auto other = run({}, 0, 29);
    // Order matters as well as content. Id 19 stands at position 3 and id 18 at position 14, the
    // places ids 3 and 14 have in the catalogue; neither 3 nor 14 is in this list.
    const auto shareFinance = run(run(run({0, 1, 2, 19}, 4, 13), 18, 18), 15, 17);
    const auto fundFinance = run({0, 1, 2, 29, 30}, 4, 17);
    // The bond's own ids 20 to 25 come before the common figures 4 to 17, and 26 to 28 follow
    // them. Id 3 is left out, as it is for shares, funds and warrants.
    const auto bondFinance = run(run(run({0, 1, 2}, 20, 25), 4, 17), 26, 28);
    const auto warrantFinance = run(run({0, 1, 2, 20}, 31, 36), 4, 17);
    const auto otherFinance = run({}, 0, 17);
    struct Case {
        std::uint8_t kind;
        // References to the vectors above, which therefore have to outlive the loop over the
        // cases.
        const std::vector<std::int32_t>& quote;
        const std::vector<std::int32_t>& finance;
    };
    // Kinds 0 to 4 have the same columns as kinds 5 to 9, except that kind 1 goes with 0, 5 and 6.
    // Kinds 10 to 12 use the general lists, and so does the unknown kind 200.
    for (const Case& c : {Case{0, share, shareFinance}, Case{1, share, shareFinance}, Case{5, share, shareFinance},
                          Case{6, share, shareFinance}, Case{2, fund, fundFinance}, Case{7, fund, fundFinance},
                          Case{3, bond, bondFinance}, Case{8, bond, bondFinance}, Case{4, warrant, warrantFinance},
                          Case{9, warrant, warrantFinance}, Case{10, other, otherFinance},
                          Case{11, other, otherFinance}, Case{12, other, otherFinance},
                          Case{200, other, otherFinance}}) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(ids(QuoteColumnsOf(c.kind)), c.quote);
        EXPECT_EQ(ids(FinanceColumnsOf(c.kind)), c.finance);
    }
    EXPECT_EQ(ids(IndexColumns()), run({}, 0, 8));
    // The A-share finance list shows "本年每股收益" where the catalogue has "市盈率".
    EXPECT_EQ(ColumnName(csFinance, FinanceColumnsOf(0)[3]), "本年每股收益");
    // Ids 0, 1, 2 and 19 fill positions 0 to 3 and ids 4 to 13 fill positions 4 to 13, so position
    // 14 is id 18.
    EXPECT_EQ(ColumnName(csFinance, FinanceColumnsOf(0)[14]), "上年每股收益");
}

}  // namespace
