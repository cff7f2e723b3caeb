// The Level-2 statistics pages: head, style sheet, title, day selector, tables and the tractor script.
#include "quote/lists/statistics/Level2StatPages.h"

#include <cmath>
#include <cstdio>

#include "platform/Bytes.h"
#include "platform/GbText.h"
#include "quote/hub/PriceDecimals.h"
#include "quote/hub/TimeUtil.h"

namespace velmora {

// Fields are read in the order they lie in the record, and each read moves the reader on. Swapping
// two lines, or using F32 where the record holds an integer, shifts or garbles the values without
// any error. Amounts in lots are floats and the counts beside them are 32-bit integers.
TStockStatDay DecodeStockStatDay(const TStockStat& record) {
    platform::ByteReader in(std::span<const std::uint8_t>(record.bytes));
    TStockStatDay day;
    day.date = in.I32();
    day.close = in.F32();
    day.bigBuyLots = in.F32();
    day.bigBuyCount = in.I32();
    day.bigSellLots = in.F32();
    day.bigSellCount = in.I32();
    day.cancelBuyLots = in.F32();
    day.cancelBuyCount = in.I32();
    day.cancelSellLots = in.F32();
    day.cancelSellCount = in.I32();
    return day;
}

// The direction takes a single byte, so the price after it starts at byte 9 (4 + 4 + 1) with no
// padding. That is why the record is read field by field and not overlaid with a struct.
// MarketTractorPage decodes each record through here twice, once for the script and once for the
// row totals.
TTractorRun DecodeTractorRun(const TTractorStat& record) {
    platform::ByteReader in(std::span<const std::uint8_t>(record.bytes));
    TTractorRun run;
    run.date = in.I32();
    run.time = in.I32();
    run.direction = in.U8();
    run.price = in.F32();
    run.orders = in.I32();
    run.lotsEach = in.F32();
    return run;
}

namespace statpages {
namespace {

// A value that is not a number prints as 0.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

// A small negative such as -0.004 is printed by snprintf as "-0.00". The comparison turns that
// into "0.00", so a rounded zero never carries a minus sign.
std::string TwoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", Finite(value));
    return std::string(text) == "-0.00" ? "0.00" : text;
}

// std::round takes halves away from zero, so 2.5 gives "3", where "%.0f" alone would normally
// round to the even digit and give "2". A value such as -0.4 rounds to negative zero and prints as
// "-0", which is replaced by "0".
std::string Whole(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", std::round(Finite(value)));
    return std::string(text) == "-0" ? "0" : text;
}

// Takes a fraction, not a ready percentage: 0.0523 becomes "5.23%". The float is widened before
// the multiplication, so the product is formed in double.
std::string Percent(float fraction) { return TwoDecimals(double(fraction) * 100.0) + "%"; }

// A price with the decimals the quote table shows for its security.
std::string PriceText(double value, int decimals) {
    // The precision is passed at run time through "%.*f": 12.5 with 3 decimals gives "12.500". A
    // negative count would make printf fall back to six decimals, so callers must pass zero or
    // more.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, Finite(value));
    return text;
}
// Market pages list securities of different kinds side by side, so the number of decimals is
// worked out per row. The single-security pages receive it as a parameter instead.
int PriceDecimalsOf(const TStatPageSecurity& security) { return PriceDecimals(security.market, security.kind); }

// Pads with a zero on the left, so 3 becomes "03". It sets a minimum width and does not cut longer
// numbers.
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// yyyy/mm/dd, whatever the locale.
std::string DateText(std::int32_t date) {
    // The date is one integer of the form yyyymmdd. 20240307 / 10000 is 2024, 20240307 / 100 % 100
    // is 3 and 20240307 % 100 is 7, giving "2024/03/07". Nothing is checked, so a date of 0 prints
    // as "0/00/00".
    return std::to_string(date / 10000) + "/" + TwoDigits(date / 100 % 100) + "/" + TwoDigits(date % 100);
}

// yyyy/mm/dd hh:nn:ss.
std::string DateTimeText(std::int32_t date, std::int32_t time) { return DateText(date) + " " + TTimeUtil::HmsToText(time); }

// Stripes rows by their zero-based index, so the first row is the grey one. The result has no
// leading "#"; the callers write it.
std::string Colour(std::size_t n) { return n % 2 == 0 ? "F5F5F5" : "FFFFFF"; }

// The charset declared here must agree with the bytes written. The page text is built as UTF-8 and
// only PageFileBytes turns it into GB, so text stored without that step would show its Chinese
// captions garbled.
constexpr const char* kHead = "<HTML><meta http-equiv=content-type content=\"text/html; charset=gb2312\">\r\n";
constexpr const char* kBody = "<BODY OnContextMenu=\"return false;\">";
constexpr const char* kRule = "<hr style=\"width:99%;height:1px;color:#6183DB;\">";
constexpr const char* kTable = "<TABLE border=0 cellspacing=0 cellpadding=2>";
// There is no right edge here: each cell's right side is drawn by the left edge of its neighbour.
// The last cell of a row has no neighbour and adds kRightBorder.
constexpr const char* kBorders = "border-left:#F3F3F5 1px solid;border-top:#F3F3F5 1px solid; border-bottom:#F3F3F5 1px solid;";
constexpr const char* kRightBorder = "border-right: #F3F3F5 1px solid;";

// The title goes in as markup without escaping. Callers that build it from a security name must
// pass the name through HtmlEscape first, as StockStatPage and TractorPage do.
std::string Title(std::string_view title) {
    return "<center><b  style=\"color:#215DC6;font-size:12pt;align:center;\">" + std::string(title) + "</b></center>";
}

// Set `last` for the final column only, since it adds the right edge that closes the header row.
std::string Th(std::string_view caption, bool last) {
    return std::string("<TH align=\"center\" style=\"") + kBorders + (last ? kRightBorder : "") + "\">" +
           std::string(caption) + "</TH>";
}

std::string HeadCells(std::initializer_list<const char*> captions) {
    std::string text;
    std::size_t i = 0;
    // The index is raised before it is compared, so only the last caption matches the size: with
    // six captions, the sixth gives 6 == 6.
    for (const char* caption : captions) text += Th(caption, ++i == captions.size());
    return text;
}

// The value is written as it stands. Numbers can go straight in, but names and other outside text
// need HtmlEscape first.
std::string Td(std::string_view value) { return "<td align=\"center\">" + std::string(value) + "</td>"; }

std::string RowStart(std::size_t n) { return "<TR bgColor=\"#" + Colour(n) + "\">"; }

// "stock://CODE.M/": the market travels with the code, so a link never resolves in the other market.
std::string StockLink(const TStatPageSecurity& security) {
    // Code 123456 in market 1 ends the link with "123456.1/". The code is escaped because the link
    // is placed inside a quoted Href attribute.
    return "stock://" + HtmlEscape(security.code) + "." + std::to_string(security.market) + "/";
}

std::string CodeCell(const TStatPageSecurity& security) {
    return "<td align=\"center\"><A Href=\"" + StockLink(security) + "\">" + HtmlEscape(security.code) + "</A></td>";
}

// Leaves the TABLE element open. The caller appends its rows and then closes TABLE, BODY and HTML
// itself.
std::string MarketPageStart(std::string_view title, int days) {
    return std::string(kHead) + StyleSheet() + kBody + Title(title) + DaysSelector(days) + kRule + kTable;
}

// An initializer_list does not own its elements. The braces in the static table below give them
// the lifetime of that table, but a Rule filled from a temporary list and kept would point at dead
// storage.
struct Rule {
    const char* selector;
    std::initializer_list<const char*> declarations;
};

// Declarations are written without a closing semicolon, because StyleSheet adds one after each.
const Rule kStyleRules[] = {
    {"body",
     {"scrollbar-face-color: #EFEFEF", "scrollbar-highlight-color: #FFFFFF", "scrollbar-shadow-color: #C0C0C0",
      "scrollbar-3dlight-color:#C0C0C0", "scrollbar-arrow-color:black", "scrollbar-track-color:#EEEEE",
      "scrollbar-darkshadow-color:#EEEEEE", "border-style:none", "font-size:10.5pt"}},
    {"caption", {"font-size:14pt", "font-color:#215DC6"}},
    {"table",
     {"border-right: #5C99DC 1px solid", "border-top: #5C99DC 1px solid", "margin: 1px",
      "border-left: #5C99DC 1px solid", "border-bottom: #5C99DC 1px solid", "font-size:10.5pt", "align:center",
      "width: 99%"}},
    {"td",
     {"border-right: #ECECEC 1px solid", "border-top: #ECECEC 1px solid", "margin: 0px",
      "border-left: #ECECEC 1px solid", "border-bottom: #ECECEC 1px solid", "font-size: 9pt", "font-family:宋体",
      "align:center"}},
    {"th",
     {"border-right: #ECECEC 0px solid", "border-top: #ECECEC 0px solid", "margin: 0px",
      "border-left: #ECECEC 0px solid", "border-bottom: #ECECEC 0px solid", "font-size: 9pt", "font-style:normal",
      "font-family:宋体", "align:center", "color:#FFFFFF", "background:#5C99DC"}},
    {".cell",
     {"border-right: #ECECEC 0px solid", "border-top: #ECECEC 0px solid", "margin: 1px",
      "border-left: #ECECEC 0px solid", "border-bottom: #ECECEC 0px solid", "font-size:10.5pt"}},
};

// The script of page 5: the entries, then the two functions that show one stock's runs.
constexpr const char* kTractorFunctions =
    "function createTable(stockcode, stockname)\r\n{\r\n"
    "var detailTB = document.getElementById(\"sonTb\");\r\n"
    "detailTB.innerHTML=\"\";\r\n"
    "/** 构造表格*/\r\n"
    "var ta = document.createElement(\"table\");\r\n"
    "ta.setAttribute(\"width\", \"99%\", 0);\r\n"
    "ta.setAttribute(\"cellspacing\", \"0\", 0);\r\n"
    "ta.setAttribute(\"border\", \"0\", 0);\r\n"
    "ta.setAttribute(\"cellpadding\", \"2\", 0);\r\n"
    "var ca = ta.createCaption();\r\n"
    "ca.innerHTML = \"【\" + stockname + \"】拖拉机单明细\";\r\n"
    "detailTB.appendChild(ta);\r\n"
    "var r1 = ta.insertRow();\r\n"
    "var d1 = r1.insertCell();\r\n"
    "d1.setAttribute(\"align\",\"center\",0);\r\nd1.style.width=\"35px\";\r\n"
    "d1.style.background=\"#5C99DC\";\r\nd1.style.color=\"#FFFFFF\";\r\nd1.innerHTML = \"序号\";\r\n"
    "d1 = r1.insertCell();\r\n"
    "d1.setAttribute(\"align\",\"center\",0);\r\nd1.style.width=\"80px\";\r\n"
    "d1.style.background=\"#5C99DC\";\r\nd1.style.color=\"#FFFFFF\";\r\nd1.innerHTML = \"时间\";\r\n"
    "d1 = r1.insertCell();\r\n"
    "d1.setAttribute(\"align\",\"center\",0);\r\nd1.style.width=\"35px\";\r\n"
    "d1.style.background=\"#5C99DC\";\r\nd1.style.color=\"#FFFFFF\";\r\nd1.innerHTML = \"方向\";\r\n"
    "d1 = r1.insertCell();\r\n"
    "d1.setAttribute(\"align\",\"center\",0);\r\nd1.style.width=\"35px\";\r\n"
    "d1.style.background=\"#5C99DC\";\r\nd1.style.color=\"#FFFFFF\";\r\nd1.innerHTML = \"价格\";\r\n"
    "d1 = r1.insertCell();\r\n"
    "d1.setAttribute(\"align\",\"center\",0);\r\nd1.style.width=\"35px\";\r\n"
    "d1.style.background=\"#5C99DC\";\r\nd1.style.color=\"#FFFFFF\";\r\nd1.innerHTML = \"笔数\";\r\n"
    "d1 = r1.insertCell();\r\n"
    "d1.setAttribute(\"align\",\"center\",0);\r\nd1.style.width=\"35px\";\r\n"
    "d1.style.background=\"#5C99DC\";\r\nd1.style.color=\"#FFFFFF\";\r\nd1.innerHTML = \"单位数量\";\r\n"
    "d1 = r1.insertCell();\r\n"
    "d1.setAttribute(\"align\",\"center\",0);\r\nd1.style.width=\"35px\";\r\n"
    "d1.style.background=\"#5C99DC\";\r\nd1.style.color=\"#FFFFFF\";\r\nd1.innerHTML = \"总数量\";\r\n"
    "var indexnumber=0;\r\n"
    "for(var i=0;i<infoarray.length;i++)\r\n{\r\n"
    "if (infoarray[i].stock == stockcode)\r\n{\r\n"
    "//添加行 insertRow\r\n"
    "var rowTT = ta.insertRow();\r\n"
    "var c;\r\n"
    "if (i%2==0){c=\"#F5F5F5\";}else{c=\"#FFFFFF\";}\r\n"
    "rowTT.style.background=c;\r\n"
    "//添加单元格 insertCell\r\n"
    "var colNumber = rowTT.insertCell();\r\n"
    "colNumber.setAttribute(\"align\",\"center\",0);\r\n"
    "colNumber.innerHTML = ++indexnumber;\r\n"
    "infodetailarray = (infoarray[i].stockdetail).split(\"|\");\r\n"
    "var colTime = rowTT.insertCell();\r\ncolTime.setAttribute(\"align\",\"center\",0);\r\n"
    "colTime.innerHTML = infodetailarray[1];\r\n"
    "var colDirect = rowTT.insertCell();\r\ncolDirect.setAttribute(\"align\",\"center\",0);\r\n"
    "colDirect.innerHTML = infodetailarray[2];\r\n"
    "var colPrice = rowTT.insertCell();\r\ncolPrice.setAttribute(\"align\",\"right\",0);\r\n"
    "colPrice.innerHTML = infodetailarray[3];\r\n"
    "var colCounts = rowTT.insertCell();\r\ncolCounts.setAttribute(\"align\",\"center\",0);\r\n"
    "colCounts.innerHTML = infodetailarray[4];\r\n"
    "var colECount = rowTT.insertCell();\r\ncolECount.setAttribute(\"align\",\"right\",0);\r\n"
    "colECount.innerHTML = infodetailarray[5];\r\n"
    "var colTotal = rowTT.insertCell();\r\ncolTotal.setAttribute(\"align\",\"right\",0);\r\n"
    "colTotal.innerHTML = infodetailarray[6];\r\n"
    "}\r\n}\r\n}\r\n"
    "function getStockInfo(stockcode,stockname)\r\n{\r\n"
    "document.getElementById(\"sonTb\").style.display=\"\";\r\n"
    "createTable(stockcode, stockname);\r\n"
    "}\r\n";

// Zero means a buy and any other value a sell, so an unexpected direction byte is shown as a sell.
const char* Direction(std::uint8_t direction) { return direction != 0 ? "卖出" : "买入"; }

}  // namespace

// Works one character at a time, so the "&" of an entity it has just written is not escaped again.
// Calling it twice on the same text does double up: "&" becomes "&amp;" and then "&amp;amp;". Both
// kinds of quote are covered, which lets the result stand inside attributes. Bytes of multi-byte
// UTF-8 characters pass through unchanged.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Makes text fit for a quoted script string. Besides quotes and backslashes it replaces "<", ">"
// and "&", so the result can also sit in a script block or an event attribute without the HTML
// parser reacting to it. For example, "&" becomes "\x26", which the script engine turns back into
// "&".
std::string ScriptEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xE5 would be negative, pass
        // the "< 0x20" test and be escaped. As an unsigned value it is left alone, so Chinese
        // names stay whole.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '\\' || c == '\'' || c == '"' || c == '<' || c == '>' || c == '&' || c == '|') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// Joins the rule table into lines of the form selector{a;b;}. The result includes the style tags,
// so pages insert it directly.
std::string StyleSheet() {
    std::string text = "<style>\r\n";
    for (const Rule& rule : kStyleRules) {
        text += rule.selector;
        text += "{";
        for (const char* declaration : rule.declarations) {
            text += declaration;
            text += ";";
        }
        text += "}\r\n";
    }
    return text + "</style>";
}

// Builds the row of day choices from 1 to 5. The current one is plain text and the others are
// links that carry their day number. A value of `days` outside 1 to 5 matches none, so all five
// become links.
std::string DaysSelector(int days) {
    std::string text =
        "<table border=0 cellspacing=0 cellpadding=0 style=\"border-top:0px;border-left:0px;border-bottom:0px;"
        "border-right:0px\"><tr><td align=\"right\" style=\"border-top:0px;border-left:0px;border-bottom:0px;"
        "border-right:0px\"><span style=\"font-size:9pt;\">";
    for (int d = 1; d <= 5; ++d) {
        const std::string label = "近" + std::to_string(d) + "日";
        const std::string gap = d < 5 ? "&nbsp;&nbsp;" : "";
        if (d == days) {
            text += label + "&nbsp;&nbsp;";
        } else {
            text += "<a href=\"zorvc://" + std::to_string(d) + "\">" + label + "</a>" + gap;
        }
    }
    return text + "</span></td></tr></table>";
}

// Page 1 is the buy ranking and any other number gives the sell ranking, so the caller must pass
// only the two pages meant for it. values[0] is the turnover and values[2] the cumulative rise,
// both fractions, while values[1] is the average cost as a price. Rows keep the order of the list,
// and an empty list yields the header row alone.
std::string BigTradePage(int page, const TBigBuyStatList& list, int days, const TStatSecurityLookup& lookup) {
    const bool buys = page == 1;
    std::string text = MarketPageStart(buys ? "近期大买单排名" : "近期大卖单排名", days);
    text += "<TR>" + HeadCells({"序号", "股票代码", "股票名称", buys ? "大买换手率" : "大卖换手率", "平均成本", "累计涨幅"}) + "</TR>";
    for (std::size_t n = 0; n < list.size(); ++n) {
        // The list holds only inner codes; the visible code, name, market and kind come from the
        // lookup, which is called once for each row.
        const TStatPageSecurity security = lookup(list[n].innerCode);
        text += RowStart(n) + Td(std::to_string(n + 1)) + CodeCell(security) + Td(HtmlEscape(security.name));
        text += "<td align=\"center\">" + Percent(list[n].values[0]) + "</td>";
        text += Td(PriceText(list[n].values[1], PriceDecimalsOf(security)));
        text += "<td align=\"center\">" + Percent(list[n].values[2]) + "</td>";
        text += "</TR>";
    }
    return text + "</TABLE></BODY></HTML>";
}

// Page 3 selects cancelled buys and any other number cancelled sells. These records have no price
// among the values shown: values[0] is the cancel ratio and values[1] the cumulative rise, both
// fractions.
std::string BigCancelPage(int page, const TBigBidCancelStatList& list, int days, const TStatSecurityLookup& lookup) {
    const bool buys = page == 3;
    std::string text = MarketPageStart(buys ? "近期撤买大单排名" : "近期撤卖大单排名", days);
    text += "<TR>" + HeadCells({"序号", "股票代码", "股票名称", buys ? "委买撤单比" : "委卖撤单比", "累计涨幅"}) + "</TR>";
    for (std::size_t n = 0; n < list.size(); ++n) {
        const TStatPageSecurity security = lookup(list[n].innerCode);
        text += RowStart(n) + Td(std::to_string(n + 1)) + CodeCell(security) + Td(HtmlEscape(security.name));
        text += "<td align=\"center\">" + Percent(list[n].values[0]) + "</td>";
        text += "<td align=\"center\">" + Percent(list[n].values[1]) + "</td>";
        text += "</TR>";
    }
    return text + "</TABLE></BODY></HTML>";
}

std::string MarketTractorPage(const TMarketTractorStatList& list, int days, const TStatSecurityLookup& lookup) {
    // Resolved once up front and kept in step with the list, so securities[i] belongs to list[i].
    // Both the script entries and the table rows below index it, so neither may skip or reorder
    // items.
    std::vector<TStatPageSecurity> securities;
    securities.reserve(list.size());
    for (const TMarketTractorStatItem& item : list) securities.push_back(lookup(item.innerCode));

    std::string text = "<HTML>\r\n<meta http-equiv=content-type content=\"text/html; charset=gb2312\">\r\n";
    text += "<script>\r\nvar infoarray = new Array();\r\nfunction comefrom(stock,stockdetail)\r\n{\r\n"
            "this.stock = stock;\r\nthis.stockdetail = stockdetail;\r\n}\r\n";
    // Numbers the script entries across all stocks without restarting. If the first stock has two
    // runs and the second three, they take entries 0 to 1 and 2 to 4; a restart would overwrite
    // earlier ones.
    std::size_t k = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (const TTractorStat& record : list[i].tractors) {
            const TTractorRun run = DecodeTractorRun(record);
            // The detail string starts with "|", so splitting it in the script leaves element 0
            // empty and puts time, direction, price, orders, lots each and total at 1 to 6.
            // createTable reads those positions, so a field added or moved here must be changed
            // there too. The total is multiplied in double, which avoids integer overflow: 12
            // orders of 5 lots give "60".
            text += "infoarray[" + std::to_string(k++) + "] = new comefrom(\"" + ScriptEscape(securities[i].code) +
                    "\",\"|" + DateTimeText(run.date, run.time) + "|" + Direction(run.direction) + "|" +
                    PriceText(run.price, PriceDecimalsOf(securities[i])) + "|" + std::to_string(run.orders) + "|" + Whole(run.lotsEach) + "|" +
                    Whole(double(run.orders) * double(run.lotsEach)) + "\");\r\n";
        }
    }
    // createTable walks the whole infoarray and keeps the entries whose code equals that of the
    // clicked row, numbering only the matches. It clears the detail area first, so a second click
    // replaces the earlier table instead of adding to it.
    text += kTractorFunctions;
    text += "</script>\r\n";
    text += StyleSheet();
    text += "<body  OnContextMenu=\"return false;\"> \r\n<center><b  style=\"color:#215DC6;font-size:12pt;align:center;\">"
            "拖拉机单排名</b></center>";
    text += DaysSelector(days) + kRule;
    text += "<table width=99% border=0 cellspacing=0 cellpadding=2>\r\n<tr align=\"center\">";
    for (const char* caption : {"序号", "股票代码", "股票名称", "次数"}) {
        text += std::string("<TH style=\"") + kBorders + "\">" + caption + "</TH>\r\n";
    }
    text += std::string("<TH style=\"") + kBorders + kRightBorder + "\">总数量</TH>\r\n</tr> \r\n";
    const std::string tdb = std::string("<td align=\"center\" style=\"") + kBorders + "\">";
    const std::string tdbl = std::string("<td align=\"center\" style=\"") + kBorders + kRightBorder + "\">";
    for (std::size_t n = 0; n < list.size(); ++n) {
        const TStatPageSecurity& security = securities[n];
        // Sums the order counts of all the stock's runs. The sum is 64-bit because each count is a
        // 32-bit value and several large ones could exceed that range.
        std::int64_t orders = 0;
        for (const TTractorStat& record : list[n].tractors) orders += DecodeTractorRun(record).orders;
        text += "<tr onMouseOver=\"this.style.backgroundColor = '#C8D4F7'\" ";
        text += " onMouseOut=\"this.style.backgroundColor = '#ffffff'\" bgColor=\"#" + Colour(n) + "\" ";
        // The name is escaped for HTML first and for script second, because it is decoded in the
        // reverse order. "A&B" becomes "A&amp;B" and then "A\x26amp;B"; the script engine restores
        // "A&amp;B", and innerHTML in createTable shows "A&B". The code is only compared with the
        // infoarray entries, so it gets the script escape alone.
        text += " onclick=\"getStockInfo('" + ScriptEscape(security.code) + "','" +
                ScriptEscape(HtmlEscape(security.name)) + "')\" style=\"cursor:hand;\">";
        text += tdb + std::to_string(n + 1) + "</td>";
        text += tdb + "<A Href=\"" + StockLink(security) + "\">" + HtmlEscape(security.code) + "</A></td>";
        text += tdb + HtmlEscape(security.name) + "</td>";
        text += tdb + std::to_string(list[n].tractors.size()) + "</td>";
        text += tdbl + std::to_string(orders) + "</td>";
        text += "</tr>\r\n";
    }
    // The detail area starts hidden and getStockInfo shows it on the first row click. Its id must
    // stay the one the script functions look up.
    text += "</table>\r\n<br>\r\n<span id=\"sonTb\" width=90% style=\"display:none\"/>\r\n</body>\r\n";
    return text + "</HTML>";
}

// The header takes two rows: three captions span both, and four groups span two columns each,
// giving 3 + 8 = 11 columns. The second row therefore needs exactly eight cells, seven from the
// loop and a last one with the right edge. The days are printed in the order given.
std::string StockStatPage(std::string_view name, const std::vector<TStockStatDay>& days, int decimals) {
    std::string text = std::string(kHead) + StyleSheet() + kBody + Title("【" + HtmlEscape(name) + "】大单统计") + kRule + kTable;
    text += "<TR>";
    for (const char* caption : {"序号", "时间", "收盘价"}) {
        text += std::string("<TH ROWSPAN = 2 align=\"center\" style=\"") + kBorders + "\">" + caption + "</TH>";
    }
    for (const char* caption : {"大买单", "大卖单", "撤买"}) {
        text += std::string("<TH COLSPAN = 2 align=\"center\" style=\"") + kBorders + "\">" + caption + "</TH>";
    }
    text += std::string("<TH COLSPAN = 2 align=\"center\" style=\"") + kBorders + kRightBorder + "\">撤卖</TH></TR>";
    text += "<TR>";
    for (const char* caption : {"手", "笔", "手", "笔", "手", "笔", "手"}) {
        text += std::string("<TH align=\"center\" style=\"border-left:#F3F3F5 1px solid;border-bottom:#F3F3F5 1px solid;\">") +
                caption + "</TH>";
    }
    text += "<TH align=\"center\" style=\"border-left:#F3F3F5 1px solid;border-bottom:#F3F3F5 1px solid;"
            "border-right: #F3F3F5 1px solid;\">笔</TH></TR>";
    for (std::size_t n = 0; n < days.size(); ++n) {
        const TStockStatDay& day = days[n];
        text += RowStart(n);
        text += "<td align=\"center\" width=\"35px\">" + std::to_string(n + 1) + "</td>";
        text += "<td align=\"center\" width=\"80px\">" + DateText(day.date) + "</td>";
        text += "<td align=\"center\" width=\"50px\">" + PriceText(day.close, decimals) + "</td>";
        // Pairs of lots and count in the order of the header groups: big buys, big sells,
        // cancelled buys, cancelled sells. Counts are widened to double so that one loop prints
        // all eight; a double holds every 32-bit integer exactly.
        const double values[] = {day.bigBuyLots,    double(day.bigBuyCount),    day.bigSellLots,    double(day.bigSellCount),
                                 day.cancelBuyLots, double(day.cancelBuyCount), day.cancelSellLots, double(day.cancelSellCount)};
        for (const double value : values) text += "<td align=\"right\" width=\"40px\">" + Whole(value) + "</td>";
        text += "</tr>";
    }
    return text + "</TABLE></BODY></HTML>";
}

// Lists one security's runs in the order given, each already decoded by DecodeTractorRun.
// `decimals` applies to the price only; the lots per order are rounded to a whole number.
std::string TractorPage(std::string_view name, const std::vector<TTractorRun>& runs, int decimals) {
    std::string text = std::string(kHead) + StyleSheet() + kBody + Title("【" + HtmlEscape(name) + "】拖拉机单统计列表") +
                       kRule + kTable;
    text += "<TR>" + HeadCells({"序号", "发生时间", "价格", "买卖方向", "笔数", "单位手数"}) + "</TR>";
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const TTractorRun& run = runs[n];
        text += RowStart(n) + Td(std::to_string(n + 1)) + Td(DateTimeText(run.date, run.time)) +
                Td(PriceText(run.price, decimals)) + Td(Direction(run.direction)) + Td(std::to_string(run.orders)) +
                Td(Whole(run.lotsEach)) + "</TR>";
    }
    return text + "</TABLE></BODY></HTML>";
}

// Prepares a page for storage: line ends become CR LF and the text becomes GB. The last line also
// gets a line end when it had none, so "a\nb" becomes "a\r\nb\r\n". Empty text stays empty and
// gains no line end.
std::string PageFileBytes(std::string_view text) {
    if (text.empty()) return {};
    std::string lines;
    lines.reserve(text.size() + 64);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        // Without a further break the rest of the text is the last line; start then moves past the
        // size and ends the loop.
        if (end == std::string_view::npos) end = text.size();
        lines.append(text.substr(start, end - start));
        lines += "\r\n";
        // Steps over the LF of a CR LF pair so that it counts as one break. Without this, every
        // such line would be followed by an extra blank one. A lone CR or a lone LF is a break by
        // itself.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return platform::Utf8ToGb(lines);
}

}  // namespace statpages
}  // namespace velmora
