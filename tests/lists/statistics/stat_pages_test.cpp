// The Level-2 statistics page texts against golden texts written from the page layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "platform/GbText.h"
#include "quote/lists/statistics/Level2StatPages.h"

namespace {

using namespace velmora;
using namespace velmora::statpages;

// The fixtures' securities: one with a name that needs escaping, one in Shenzhen, a B share in each.
TStatPageSecurity Lookup(std::int64_t code) {
    // The last value is given for the two B shares only and is the same for both, so it is the
    // market that separates three decimals (code 3) from two (code 4).
    static const std::map<std::int64_t, TStatPageSecurity> kTable = {
        {1, {"600001", "A'<B", 1}},
        {2, {"000002", "万科", 2}},
        {3, {"900902", "梧安B股", 1, 4}},
        {4, {"200002", "万科B", 2, 4}},
    };
    const auto it = kTable.find(code);
    // An unknown code gives a default-constructed security.
    return it == kTable.end() ? TStatPageSecurity{} : it->second;
}

// Copies the value's bytes to the cursor and moves the cursor past them. The argument's type sets
// the width, one byte for a std::uint8_t and four for a float, so a caller must pass exactly the
// type the record holds. memcpy is needed because fields may start at unaligned addresses.
template <typename T>
void Put(std::uint8_t*& at, T value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

// Builds the raw record that DecodeTractorRun reads, 4 + 4 + 1 + 4 + 4 + 4 = 21 bytes. The
// one-byte direction leaves the price at offset 9. Date and time are plain decimal numbers:
// 20240105 is 2024/01/05 and 93005 is 09:30:05.
TTractorStat TractorRecord(std::int32_t date, std::int32_t time, std::uint8_t direction, float price, std::int32_t orders, float each) {
    TTractorStat record;
    std::uint8_t* at = record.bytes.data();
    // The order of these calls is the record's layout. The comma operator runs them from left to
    // right, each one starting where the last stopped.
    Put(at, date), Put(at, time), Put(at, direction), Put(at, price), Put(at, orders), Put(at, each);
    return record;
}

// Shared by the ranking and single-stock pages. The tractor ranking puts a line end after <HTML>
// as well, so its test spells out its own head.
const std::string kHead = "<HTML><meta http-equiv=content-type content=\"text/html; charset=gb2312\">\r\n";
// Compared as exact text, by itself through StyleSheet() and inside whole pages, so a change of a
// single blank in the style sheet must be made here too. No line end follows the closing tag.
const std::string kStyle =
    "<style>\r\n"
    "body{scrollbar-face-color: #EFEFEF;scrollbar-highlight-color: #FFFFFF;scrollbar-shadow-color: #C0C0C0;"
    "scrollbar-3dlight-color:#C0C0C0;scrollbar-arrow-color:black;scrollbar-track-color:#EEEEE;"
    "scrollbar-darkshadow-color:#EEEEEE;border-style:none;font-size:10.5pt;}\r\n"
    "caption{font-size:14pt;font-color:#215DC6;}\r\n"
    "table{border-right: #5C99DC 1px solid;border-top: #5C99DC 1px solid;margin: 1px;border-left: #5C99DC 1px solid;"
    "border-bottom: #5C99DC 1px solid;font-size:10.5pt;align:center;width: 99%;}\r\n"
    "td{border-right: #ECECEC 1px solid;border-top: #ECECEC 1px solid;margin: 0px;border-left: #ECECEC 1px solid;"
    "border-bottom: #ECECEC 1px solid;font-size: 9pt;font-family:宋体;align:center;}\r\n"
    "th{border-right: #ECECEC 0px solid;border-top: #ECECEC 0px solid;margin: 0px;border-left: #ECECEC 0px solid;"
    "border-bottom: #ECECEC 0px solid;font-size: 9pt;font-style:normal;font-family:宋体;align:center;"
    "color:#FFFFFF;background:#5C99DC;}\r\n"
    ".cell{border-right: #ECECEC 0px solid;border-top: #ECECEC 0px solid;margin: 1px;border-left: #ECECEC 0px solid;"
    "border-bottom: #ECECEC 0px solid;font-size:10.5pt;}\r\n"
    "</style>";
// The tractor ranking writes its body tag differently, in lower case and with a line end after it,
// and does not use this constant.
const std::string kBody = "<BODY OnContextMenu=\"return false;\">";
const std::string kRule = "<hr style=\"width:99%;height:1px;color:#6183DB;\">";
// The selector is a borderless table around the day links; DaysSelector must put its links between
// this text and kSelectorEnd.
const std::string kSelectorStart =
    "<table border=0 cellspacing=0 cellpadding=0 style=\"border-top:0px;border-left:0px;border-bottom:0px;"
    "border-right:0px\"><tr><td align=\"right\" style=\"border-top:0px;border-left:0px;border-bottom:0px;"
    "border-right:0px\"><span style=\"font-size:9pt;\">";
const std::string kSelectorEnd = "</span></td></tr></table>";
// Left, top and bottom only: a cell's right edge is drawn by its neighbour's left border.
const std::string kBorders = "border-left:#F3F3F5 1px solid;border-top:#F3F3F5 1px solid; border-bottom:#F3F3F5 1px solid;";
std::string Th(const std::string& c) { return "<TH align=\"center\" style=\"" + kBorders + "\">" + c + "</TH>"; }
// The header cell of the last column, which has no neighbour to the right and so needs a right
// border of its own.
std::string Thl(const std::string& c) {
    return "<TH align=\"center\" style=\"" + kBorders + "border-right: #F3F3F5 1px solid;\">" + c + "</TH>";
}
// Inserts its text as it is, so a test passes a name already escaped, as in "【A&#39;&lt;B】大单统计".
std::string Title(const std::string& t) {
    return "<center><b  style=\"color:#215DC6;font-size:12pt;align:center;\">" + t + "</b></center>";
}

TEST(StatPages, TheDaySelectorLinksEveryCountButTheCurrentOne) {
    EXPECT_EQ(DaysSelector(3), kSelectorStart +
                                   "<a href=\"zorvc://1\">近1日</a>&nbsp;&nbsp;<a href=\"zorvc://2\">近2日</a>&nbsp;&nbsp;"
                                   "近3日&nbsp;&nbsp;<a href=\"zorvc://4\">近4日</a>&nbsp;&nbsp;<a href=\"zorvc://5\">近5日</a>" +
                                   kSelectorEnd);
    // The current count keeps its two trailing blanks even in last place, while a linked fifth
    // day, as above, has none after it.
    EXPECT_EQ(DaysSelector(5), kSelectorStart +
                                   "<a href=\"zorvc://1\">近1日</a>&nbsp;&nbsp;<a href=\"zorvc://2\">近2日</a>&nbsp;&nbsp;"
                                   "<a href=\"zorvc://3\">近3日</a>&nbsp;&nbsp;<a href=\"zorvc://4\">近4日</a>&nbsp;&nbsp;"
                                   "近5日&nbsp;&nbsp;" + kSelectorEnd);
    EXPECT_EQ(StyleSheet(), kStyle);
}

TEST(StatPages, BigTradeAndCancelPagesEscapeNamesAndLinkCodesWithTheirMarket) {
    // Each record holds turnover, average cost and change. Turnover and change are fractions
    // printed as percentages: 0.0123 becomes 1.23% and -0.02 becomes -2.00%.
    const TBigBuyStatList buys = {{1, {0.0123f, 8.5f, -0.02f}}, {2, {0.5f, 10.0f, 0.1f}}};
    // Row colours alternate, grey for odd rows and white for even ones. The link carries code and
    // market, "600001.1", since the code text alone can exist in both markets.
    const std::string rows =
        "<TR bgColor=\"#F5F5F5\"><td align=\"center\">1</td><td align=\"center\"><A Href=\"stock://600001.1/\">600001</A></td>"
        "<td align=\"center\">A&#39;&lt;B</td><td align=\"center\">1.23%</td><td align=\"center\">8.50</td>"
        "<td align=\"center\">-2.00%</td></TR>"
        "<TR bgColor=\"#FFFFFF\"><td align=\"center\">2</td><td align=\"center\"><A Href=\"stock://000002.2/\">000002</A></td>"
        "<td align=\"center\">万科</td><td align=\"center\">50.00%</td><td align=\"center\">10.00</td>"
        "<td align=\"center\">10.00%</td></TR>";
    // The page number picks the wording: 2 gives the title and turnover heading for sells, while
    // page 1, further down, gives the title for buys.
    EXPECT_EQ(BigTradePage(2, buys, 5, Lookup),
              kHead + kStyle + kBody + Title("近期大卖单排名") + DaysSelector(5) + kRule +
                  "<TABLE border=0 cellspacing=0 cellpadding=2><TR>" + Th("序号") + Th("股票代码") + Th("股票名称") +
                  Th("大卖换手率") + Th("平均成本") + Thl("累计涨幅") + "</TR>" + rows + "</TABLE></BODY></HTML>");

    // A cancel record has two values, the ratio and the change, so its table has five columns
    // where the big trade table has six: 0.25 becomes 25.00%, and a change of zero is still
    // printed as 0.00%.
    const TBigBidCancelStatList cancels = {{2, {0.25f, 0.0f}}};
    EXPECT_EQ(BigCancelPage(3, cancels, 1, Lookup),
              kHead + kStyle + kBody + Title("近期撤买大单排名") + DaysSelector(1) + kRule +
                  "<TABLE border=0 cellspacing=0 cellpadding=2><TR>" + Th("序号") + Th("股票代码") + Th("股票名称") +
                  Th("委买撤单比") + Thl("累计涨幅") + "</TR>" +
                  "<TR bgColor=\"#F5F5F5\"><td align=\"center\">1</td><td align=\"center\"><A Href=\"stock://000002.2/\">"
                  "000002</A></td><td align=\"center\">万科</td><td align=\"center\">25.00%</td>"
                  "<td align=\"center\">0.00%</td></TR></TABLE></BODY></HTML>");
    // Empty lists keep the title, the selector and the head.
    const std::string empty = BigTradePage(1, {}, 4, Lookup);
    EXPECT_NE(empty.find(Title("近期大买单排名") + DaysSelector(4)), std::string::npos);
    // The header row is followed directly by the end of the table, so an empty list adds no row at
    // all.
    EXPECT_TRUE(empty.ends_with(Thl("累计涨幅") + "</TR></TABLE></BODY></HTML>"));
}

TEST(StatPages, StockPagesPrintDatesTimesAndDirectionsWhateverTheLocale) {
    // After date and close come four pairs of lots and orders: big buys, big sells, cancelled
    // buys, cancelled sells. The lots have fractions here to show the rounding to whole numbers:
    // 1200.4 prints as 1200 and 800.6 as 801.
    TStockStatDay day{20240105, 10.5f, 1200.4f, 3, 800.6f, 2, 100, 1, 50, 1};
    // The name is passed raw and the page escapes it. The last argument is the number of price
    // decimals, 2 here, so 10.5 prints as 10.50.
    const std::string page6 = StockStatPage("A'<B", {day}, 2);
    EXPECT_TRUE(page6.starts_with(kHead + kStyle + kBody + Title("【A&#39;&lt;B】大单统计") + kRule +
                                  "<TABLE border=0 cellspacing=0 cellpadding=2><TR><TH ROWSPAN = 2 align=\"center\" style=\"" +
                                  kBorders + "\">序号</TH>"));
    // Only the start and end of the page are compared, because the header between them spans two
    // rows; the check after this one covers the last cell of its second row.
    EXPECT_TRUE(page6.ends_with(
        "<TR bgColor=\"#F5F5F5\"><td align=\"center\" width=\"35px\">1</td><td align=\"center\" width=\"80px\">2024/01/05</td>"
        "<td align=\"center\" width=\"50px\">10.50</td><td align=\"right\" width=\"40px\">1200</td>"
        "<td align=\"right\" width=\"40px\">3</td><td align=\"right\" width=\"40px\">801</td>"
        "<td align=\"right\" width=\"40px\">2</td><td align=\"right\" width=\"40px\">100</td>"
        "<td align=\"right\" width=\"40px\">1</td><td align=\"right\" width=\"40px\">50</td>"
        "<td align=\"right\" width=\"40px\">1</td></tr></TABLE></BODY></HTML>"));
    EXPECT_NE(page6.find("<TH COLSPAN = 2 align=\"center\" style=\"" + kBorders + "border-right: #F3F3F5 1px solid;\">撤卖</TH></TR>"),
              std::string::npos);

    // The runs go through the decoder, so this covers the path from raw record to table cell. The
    // morning time has five digits and must gain a leading zero: 93005 prints as 09:30:05.
    const std::vector<TTractorRun> runs = {DecodeTractorRun(TractorRecord(20240105, 93005, 2, 9.5f, 12, 100)),
                                           DecodeTractorRun(TractorRecord(20240105, 131500, 0, 9.75f, 8, 50))};
    // Direction 2 prints as a sell and 0 as a buy. Rows keep the order of the runs passed in.
    EXPECT_EQ(TractorPage("万科", runs, 2),
              kHead + kStyle + kBody + Title("【万科】拖拉机单统计列表") + kRule +
                  "<TABLE border=0 cellspacing=0 cellpadding=2><TR>" + Th("序号") + Th("发生时间") + Th("价格") +
                  Th("买卖方向") + Th("笔数") + Thl("单位手数") + "</TR>" +
                  "<TR bgColor=\"#F5F5F5\"><td align=\"center\">1</td><td align=\"center\">2024/01/05 09:30:05</td>"
                  "<td align=\"center\">9.50</td><td align=\"center\">卖出</td><td align=\"center\">12</td>"
                  "<td align=\"center\">100</td></TR>"
                  "<TR bgColor=\"#FFFFFF\"><td align=\"center\">2</td><td align=\"center\">2024/01/05 13:15:00</td>"
                  "<td align=\"center\">9.75</td><td align=\"center\">买入</td><td align=\"center\">8</td>"
                  "<td align=\"center\">50</td></TR></TABLE></BODY></HTML>");
}

TEST(StatPages, TheTractorRankingCountsRunsAndScriptEscapesWhatItPutsInScriptStrings) {
    // Two runs for the first stock and one for the second, so that counts per stock and numbering
    // across stocks can be told apart.
    const TMarketTractorStatList list = {
        {2, {TractorRecord(20240105, 93005, 2, 9.5f, 12, 100), TractorRecord(20240105, 131500, 0, 9.75f, 8, 50)}},
        {1, {TractorRecord(20240104, 100000, 0, 5.0f, 3, 10)}},
    };
    const std::string page = MarketTractorPage(list, 2, Lookup);
    // The script array is numbered through all runs of all stocks, 0 to 2 here, and does not start
    // again at the second stock. The last field of each entry is orders times lots: 12 x 100 =
    // 1200, 8 x 50 = 400, 3 x 10 = 30.
    EXPECT_TRUE(page.starts_with("<HTML>\r\n<meta http-equiv=content-type content=\"text/html; charset=gb2312\">\r\n"
                                 "<script>\r\nvar infoarray = new Array();\r\nfunction comefrom(stock,stockdetail)\r\n{\r\n"
                                 "this.stock = stock;\r\nthis.stockdetail = stockdetail;\r\n}\r\n"
                                 "infoarray[0] = new comefrom(\"000002\",\"|2024/01/05 09:30:05|卖出|9.50|12|100|1200\");\r\n"
                                 "infoarray[1] = new comefrom(\"000002\",\"|2024/01/05 13:15:00|买入|9.75|8|50|400\");\r\n"
                                 "infoarray[2] = new comefrom(\"600001\",\"|2024/01/04 10:00:00|买入|5.00|3|10|30\");\r\n"
                                 "function createTable(stockcode, stockname)\r\n"));
    // Data cells follow the same border scheme as Th and Thl: the plain one for inner columns, the
    // one below with a right border for the last.
    const std::string tdb = "<td align=\"center\" style=\"" + kBorders + "\">";
    const std::string tdbl = "<td align=\"center\" style=\"" + kBorders + "border-right: #F3F3F5 1px solid;\">";
    // The name in onclick is escaped twice. A browser decodes entities in an attribute before
    // running its script, so a plain &#39; would turn into a quote and end the string early.
    // Written as \x26#39; it passes through, and the script receives the HTML-escaped name. The
    // visible cell needs the HTML escape only.
    const std::string second =
        "<tr onMouseOver=\"this.style.backgroundColor = '#C8D4F7'\"  onMouseOut=\"this.style.backgroundColor = '#ffffff'\" "
        "bgColor=\"#FFFFFF\"  onclick=\"getStockInfo('600001','A\\x26#39;\\x26lt;B')\" style=\"cursor:hand;\">" +
        tdb + "2</td>" + tdb + "<A Href=\"stock://600001.1/\">600001</A></td>" + tdb + "A&#39;&lt;B</td>" + tdb + "1</td>" +
        tdbl + "3</td></tr>\r\n";
    EXPECT_NE(page.find("</script>\r\n" + kStyle + "<body  OnContextMenu=\"return false;\"> \r\n" + Title("拖拉机单排名") +
                        DaysSelector(2) + kRule + "<table width=99% border=0 cellspacing=0 cellpadding=2>\r\n"),
              std::string::npos);
    // The last two cells are the number of runs and the sum of their orders: two runs with 12 + 8
    // = 20 orders. The second stock shows 1 and 3.
    EXPECT_NE(page.find("bgColor=\"#F5F5F5\"  onclick=\"getStockInfo('000002','万科')\" style=\"cursor:hand;\">" + tdb +
                        "1</td>" + tdb + "<A Href=\"stock://000002.2/\">000002</A></td>" + tdb + "万科</td>" + tdb + "2</td>" +
                        tdbl + "20</td></tr>\r\n"),
              std::string::npos);
    // The second stock's row comes last, so the table follows the list's order and not the codes.
    // The hidden span after the table belongs to the expected text too.
    EXPECT_TRUE(page.ends_with(second + "</table>\r\n<br>\r\n<span id=\"sonTb\" width=90% style=\"display:none\"/>\r\n"
                                        "</body>\r\n</HTML>"));
}

// The records as the server sends them, written byte by byte from their layouts, and every cell
// of the row they make.
TEST(StatPages, HandWrittenRecordsGiveTheirCellsInTheirOrder) {
    // Filled without Put, so the decoder is checked against bytes that owe nothing to this file's
    // helpers. The record is ten fields of four bytes, lowest byte first.
    TStockStat day;
    day.bytes = {0xE9, 0xD6, 0x34, 0x01,   // date 20240105
                 0x00, 0x00, 0x28, 0x41,   // close 10.5
                 0x00, 0x40, 0x9C, 0x44,   // big buys 1250 lots
                 0x03, 0x00, 0x00, 0x00,   // in 3 orders
                 0x00, 0x00, 0x48, 0x44,   // big sells 800 lots
                 0x02, 0x00, 0x00, 0x00,   // in 2
                 0x00, 0x00, 0xC8, 0x42,   // cancelled buys 100 lots
                 0x01, 0x00, 0x00, 0x00,   // 1
                 0x00, 0x00, 0x48, 0x42,   // cancelled sells 50 lots
                 0x04, 0x00, 0x00, 0x00};  // 4
    const std::string cell = "<td align=\"right\" width=\"40px\">";
    // The eight lot and order values all differ, so two fields swapped in decoding would put a
    // wrong number in some cell.
    EXPECT_TRUE(StockStatPage("万科", {DecodeStockStatDay(day)}, 2)
                    .ends_with("<TR bgColor=\"#F5F5F5\"><td align=\"center\" width=\"35px\">1</td>"
                               "<td align=\"center\" width=\"80px\">2024/01/05</td><td align=\"center\" width=\"50px\">10.50</td>" +
                               cell + "1250</td>" + cell + "3</td>" + cell + "800</td>" + cell + "2</td>" + cell + "100</td>" +
                               cell + "1</td>" + cell + "50</td>" + cell + "4</td></tr></TABLE></BODY></HTML>"));

    // The direction is 1 here, where the other tests use 2 for a sell; both must print 卖出.
    TTractorStat run;
    run.bytes = {0xE9, 0xD6, 0x34, 0x01,  // date 20240105
                 0x4D, 0x6B, 0x01, 0x00,  // time 93005
                 0x01,                    // a sell
                 0x00, 0x00, 0x18, 0x41,  // price 9.5, unaligned right after the byte
                 0x0C, 0x00, 0x00, 0x00,  // 12 orders
                 0x00, 0x00, 0xC8, 0x42}; // of 100 lots
    // With the one-byte direction in the middle, a decoder that assumed aligned fields would
    // misread the price and both values after it.
    EXPECT_TRUE(TractorPage("万科", {DecodeTractorRun(run)}, 2)
                    .ends_with("<TR bgColor=\"#F5F5F5\"><td align=\"center\">1</td><td align=\"center\">2024/01/05 09:30:05</td>"
                               "<td align=\"center\">9.50</td><td align=\"center\">卖出</td><td align=\"center\">12</td>"
                               "<td align=\"center\">100</td></TR></TABLE></BODY></HTML>"));
}

// A ranking of ten shows ten rows in the list's order, whatever their codes.
TEST(StatPages, ARankingOfTenShowsTenRowsInItsOrder) {
    // Security codes fall as the list goes on, from 600099 for code 1 to 600090 for code 10, so a
    // page sorted by security code would come out reversed and fail. The names are left empty.
    const auto lookup = [](std::int64_t code) { return TStatPageSecurity{std::to_string(600100 - code), "", 1}; };
    TBigBuyStatList buys;
    TBigBidCancelStatList cancels;
    for (std::int64_t code = 1; code <= 10; ++code) {
        // Turnover falls by a tenth of a percent a row, from 4.90% in the first to 4.00% in the
        // tenth.
        buys.push_back({code, {0.05f - float(code) * 0.001f, 10, 0.01f}});
        // All ten cancel ratios are equal, so the values give no order and the rows can only
        // follow the list.
        cancels.push_back({code, {0.5f, 0.01f}});
    }
    for (const std::string& page : {BigTradePage(1, buys, 5, lookup), BigCancelPage(4, cancels, 5, lookup)}) {
        std::size_t at = 0;
        for (std::int64_t code = 1; code <= 10; ++code) {
            // Each search starts where the last row was found, so the ten rows must stand in
            // rising order; a row placed too early is not found.
            at = page.find("<td align=\"center\">" + std::to_string(code) + "</td><td align=\"center\"><A Href=\"stock://" +
                               std::to_string(600100 - code) + ".1/\">",
                           at);
            ASSERT_NE(at, std::string::npos) << code;
        }
        EXPECT_EQ(page.find("<td align=\"center\">11</td>"), std::string::npos);
    }
    // The first row's turnover is 0.05 - 0.001 = 0.049, printed as 4.90%.
    EXPECT_NE(BigTradePage(1, buys, 5, lookup).find("<td align=\"center\">4.90%</td><td align=\"center\">10.00</td>"
                                                    "<td align=\"center\">1.00%</td>"),
              std::string::npos);
}

// Prices show the decimals the quote table shows for their security: a Shanghai B share's three
// (0.906, not 0.91), a Shenzhen B share's two; percentages and counts keep theirs.
TEST(StatPages, PricesShowTheirSecuritysDecimals) {
    // Codes 3 and 4 are the two B shares of Lookup, one in each market, and the ranking takes the
    // decimals from what Lookup returns.
    const TBigBuyStatList buys = {{3, {0.0123f, 0.906f, 0.01f}}, {4, {0.0123f, 9.05f, 0.01f}}};
    const std::string ranking = BigTradePage(1, buys, 5, Lookup);
    EXPECT_NE(ranking.find("<td align=\"center\">1.23%</td><td align=\"center\">0.906</td>"), std::string::npos) << ranking;
    EXPECT_NE(ranking.find("<td align=\"center\">1.23%</td><td align=\"center\">9.05</td>"), std::string::npos) << ranking;
    // In the tractor ranking the price stands inside the script text, so the decimals are checked
    // there and not in a table cell.
    const TMarketTractorStatList list = {{3, {TractorRecord(20240105, 93005, 2, 0.894f, 12, 100)}},
                                         {4, {TractorRecord(20240105, 93005, 2, 9.05f, 12, 100)}}};
    const std::string tractors = MarketTractorPage(list, 2, Lookup);
    EXPECT_NE(tractors.find("new comefrom(\"900902\",\"|2024/01/05 09:30:05|卖出|0.894|12|100|1200\")"), std::string::npos);
    EXPECT_NE(tractors.find("new comefrom(\"200002\",\"|2024/01/05 09:30:05|卖出|9.05|12|100|1200\")"), std::string::npos);
    const TStockStatDay day{20240105, 0.896f, 1200, 3, 800, 2, 100, 1, 50, 1};
    // The single-stock pages get no lookup: the caller passes the decimals, 3 here, and the close
    // of 0.896 keeps its third digit.
    EXPECT_NE(StockStatPage("梧安B股", {day}, 3).find("<td align=\"center\" width=\"50px\">0.896</td>"), std::string::npos);
    const std::string runs = TractorPage("梧安B股", {DecodeTractorRun(TractorRecord(20240105, 93005, 2, 0.906f, 12, 100))}, 3);
    EXPECT_NE(runs.find("<td align=\"center\">0.906</td><td align=\"center\">卖出</td>"), std::string::npos) << runs;
}

// Text without any line stays empty and gains no line end.
TEST(StatPages, ThePageFileIsGb2312WithEveryLineEndedByCrLf) {
    EXPECT_EQ(PageFileBytes(""), "");
    // An existing CR LF is not doubled, a lone LF becomes CR LF, and a last line without an end
    // gets one.
    EXPECT_EQ(PageFileBytes("a\r\n万\nb"), "a\r\n" + platform::Utf8ToGb("万") + "\r\nb\r\n");
    // The expected bytes are written out, so this checks the conversion itself, which the line
    // above takes from Utf8ToGb.
    EXPECT_EQ(PageFileBytes("万"), "\xcd\xf2\r\n");
}

}  // namespace
