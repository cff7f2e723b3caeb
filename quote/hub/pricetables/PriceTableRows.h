// Price-table data: column vocabulary, sort state and server sort requests, the three price-table
// requests and their replies, the row records handed to the price table window, the local row
// builders' conversions, the sorting rule and the paging rule.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/RecordCodec.h"
#include "quote/hub/records/SecurityRecords.h"

namespace velmora {

inline constexpr std::int32_t kIndexListRequestType = 10012;
inline constexpr std::int32_t kBoardQuotesRequestType = 10102;
inline constexpr std::size_t kBoardQuotesRequestSize = 21;
inline constexpr std::size_t kIndexListRequestSize = 9;

// --- Column vocabulary (the column id is the index) -----------------------------------------------

inline constexpr std::array<std::string_view, 15> BoardNames = {
    "指数", "上证A股", "上证B股", "上证基金", "上证债券", "上海权证", "其他(上海)", "深证A股",
    "深证B股", "深证基金", "深证债券", "深圳权证", "其他(深圳)", "系统板块", "自选股"};

inline constexpr std::array<std::string_view, 38> QuoteColumnNames = {
    "序号",     "证券代码", "证券名称", "涨幅",     "涨跌",     "现价",     "成交量",   "换手率%",
    "流通市值", "昨收",     "开盘",     "最高价",   "最低价",   "委买总量", "委买均价", "委卖总量",
    "委卖均价", "委买价",   "委卖价",   "成交金额", "成交笔数", "外盘",     "内盘",     "量比",
    "委比%",    "振幅",     "手/笔",    "总市值",   "多空能量", "现手",     "市盈率1",  "市盈率2",
    "每百元应计利息", "到期收益率", "净值", "T-1日累计净值", "溢价率", "允许行权"};

inline constexpr std::array<std::string_view, 37> FinanceColumnNames = {
    "序号",     "证券代码", "证券名称",   "市盈率",     "总股本",       "流通股",       "总资产",
    "流动资产", "每股净值", "营业收入",   "利润总额",   "净利润",       "股东总数",     "每股收益",
    "流动比率", "速动比率", "平均持股",   "平均持股市值", "上年每股收益", "本年每股收益", "基础证券",
    "债券类型", "票面利率", "转股价格",   "起息日",     "到期交割日",   "允许转股",     "允许回售",
    "标准券折算率", "允许申购", "允许赎回", "行权期",   "行权价格",     "美式/欧式",    "行权比例",
    "行权开始日期", "行权结束日期"};

inline constexpr std::array<std::string_view, 9> IndexColumnNames = {
    "序号", "指数代码", "指数名称", "现价", "开盘", "最高", "最低", "成交量", "成交额"};

// --- Sort state and server sort requests ----------------------------------------------------------

// The window's sort state of a list.
struct TSortState {
    std::uint8_t market = 0;      // 1 Shanghai, 2 Shenzhen
    std::uint8_t securityClass = 0;  // code-table class: 1 index, 2 A share, 3 warrant, 4 B share, 6 fund, 7 bond
    std::uint8_t sortColumn = 0;  // column id; the server mapping reads its low 7 bits
    std::uint8_t order = 0;       // non-zero ascending, 0 descending
    std::int32_t firstRow = 0;    // 0-based
    std::int32_t rowCount = 0;    // page size
};

struct TBoardSortRequest {
    std::int32_t board = 0;
    std::int32_t sortField = -1;  // 1-32, or -1: the server cannot sort by the column
    std::uint8_t order = 0;
    std::int32_t firstRow = 0;
    std::int32_t rowCount = 0;
    bool operator==(const TBoardSortRequest&) const = default;
};

// The server sort field of a quote column (its low 7 bits), -1 when there is none.
std::int32_t MapStockSortField(std::uint8_t column);
constexpr std::int32_t MapIndexSortField(std::uint8_t) { return -1; }
// The server's board number of a market and code-table class; 61 for any other combination.
std::int32_t BoardNumberOf(std::uint8_t market, std::uint8_t securityClass);
void BuildStockSortRequest(const TSortState& state, TBoardSortRequest& request);
void BuildIndexSortRequest(const TSortState& state, TBoardSortRequest& request);

// 21 bytes: 10102, length, uint16 board, uint16 sort field (-1 sent as 1), byte order (0 descending,
// 1 ascending), int32 first row, int32 row count.
std::string BuildBoardQuotesRequest(const TBoardSortRequest& request);
// 9 bytes: 10012, length, market byte.
std::string BuildIndexListRequest(std::uint8_t market);

// --- Sorting, paging and column order -------------------------------------------------------------

struct TSortEntry {
    std::int32_t row = 0;
    float key = 0;
    bool operator==(const TSortEntry&) const = default;
};
using TReadySortData = std::vector<TSortEntry>;

// The price table's quicksort, ascending by key; the order it leaves among equal keys is part of
// what the window shows, so this exact procedure is kept.
void QuickSortReadySortData(TReadySortData& entries, std::int32_t lo, std::int32_t hi);
void SortReadySortData(TReadySortData& entries);

// The window's column order.
void SwapIntArrayItems(std::vector<std::int32_t>& items, std::size_t i, std::size_t j);
void MoveIntArrayItem(std::vector<std::int32_t>& items, std::size_t from, std::size_t to);

// Which rows of `total` sorted rows a page from `firstRow` of `rowCount` rows shows: the rows that
// exist from the first row on, or the last page when the first row lies beyond the end.
struct TPageRange {
    std::int32_t first = 0;
    std::int32_t count = 0;
    bool operator==(const TPageRange&) const = default;
};
TPageRange PageOf(std::int32_t total, std::int32_t firstRow, std::int32_t rowCount);

// The code text read as a decimal integer; 0 when it is not a number.
std::int32_t CodeNumber(std::string_view code);

// --- Row records handed to the window -------------------------------------------------------------

// A quote row. Texts are GB2312 bytes as the code table stores them.
struct TPTAllStockRow {
    std::int64_t Key = 0;
    std::string Code;   // at most 9 characters
    std::string Name;   // at most 32 bytes
    float ChangePercent = 0, Change = 0, Price = 0, Volume = 0, TurnoverRate = 0;
    double FloatMarketValue = 0;
    float PrevClose = 0, Open = 0, High = 0, Low = 0, BidVolumeTotal = 0, BidAvgPrice = 0, AskVolumeTotal = 0,
          AskAvgPrice = 0, BidPrice = 0, AskPrice = 0, Amount = 0, TradeCount = 0, OuterVolume = 0,
          InnerVolume = 0, VolumeRatio = 0, OrderRatio = 0, Amplitude = 0, LotsPerTrade = 0,
          TotalMarketValue = 0, BullBearPower = 0, LastVolume = 0, PE1 = 0, PE2 = 0, AccruedInterest = 0,
          YieldToMaturity = 0, NetValue = 0, PrevAccumNetValue = 0, PremiumRate = 0;
    std::string ExerciseAllowed;  // "是", "否", "-" or empty
    bool operator==(const TPTAllStockRow&) const = default;
};
using TPTAllStockData = std::vector<TPTAllStockRow>;

// A finance row: the quote part, then the finance columns.
struct TPTStockFinanceRow {
    std::int64_t Key = 0;
    std::string Code;
    std::string Name;
    float ChangePercent = 0, Change = 0, Price = 0, Volume = 0, TurnoverRate = 0;
    double FloatMarketValue = 0;
    float PE = 0, TotalShares = 0, FloatShares = 0;
    // Amounts in 10,000 yuan held whole: a float holds no more than 2^24, and 9 digits of 万 show
    // as the quote column's 财 tab shows the same figure.
    double TotalAssets = 0, CurrentAssets = 0;
    float NetAssetPerShare = 0;
    double Revenue = 0;
    double UnshownFigure = 0;  // the finance figure after revenue; no column shows it
    double TotalProfit = 0, NetProfit = 0;
    std::uint32_t Shareholders = 0;
    std::int32_t ReportDate = 0;
    float EPS = 0, CurrentRatio = 0, QuickRatio = 0, AvgHolding = 0, AvgHoldingValue = 0;
    float PrevClose = 0;
    float PrevYearEPS = 0, ThisYearEPS = 0;
    std::string Underlying;
    std::string BondType;
    float CouponRate = 0, ConversionPrice = 0;
    std::int32_t ValueDate = 0, MaturityDate = 0;
    std::string ConversionAllowed, PutAllowed;
    float StdBondRate = 0;
    std::string SubscribeAllowed, RedeemAllowed;
    std::uint8_t ExercisePeriod = 0;
    float ExercisePrice = 0;
    std::string ExerciseStyle;
    float ExerciseRatio = 0;
    std::int32_t ExerciseStart = 0, ExerciseEnd = 0;
    bool operator==(const TPTStockFinanceRow&) const = default;
};
using TPTStockFinanceData = std::vector<TPTStockFinanceRow>;

struct TPTIndexRow {
    std::int64_t Key = 0;
    std::string Code;
    std::string Name;
    float Open = 0, High = 0, Low = 0, Price = 0, Volume = 0, Amount = 0, PrevClose = 0;
    bool operator==(const TPTIndexRow&) const = default;
};
using TPTIndexData = std::vector<TPTIndexRow>;

inline void ClearPTAllStockData(TPTAllStockData& rows) { rows.clear(); }
inline void ClearPTStockFinanceData(TPTStockFinanceData& rows) { rows.clear(); }

// --- Replies --------------------------------------------------------------------------------------

// The 86-byte quote row of the 10102 and 10104 replies; volumes in lots.
struct TQuoteListRow {
    std::array<char, 9> code{};
    std::uint8_t market = 0;
    float price = 0, open = 0, high = 0, low = 0, volume = 0, amount = 0;
    float orderRatio = 0;  // the hub keeps it divided by 100
    std::uint32_t tradeCount = 0;
    float innerVolume = 0, outerVolume = 0, bidTotal = 0, bidAverage = 0, askTotal = 0, askAverage = 0;
    float bidPrice = 0, askPrice = 0;
    std::array<float, 3> tail{};  // the values of columns 29, 30 and 31

    static constexpr std::size_t kSize = 86;
    static constexpr auto Fields() {
        using T = TQuoteListRow;
        return std::tuple{&T::code, &T::market, &T::price, &T::open, &T::high, &T::low, &T::volume, &T::amount,
                          &T::orderRatio, &T::tradeCount, &T::innerVolume, &T::outerVolume, &T::bidTotal,
                          &T::bidAverage, &T::askTotal, &T::askAverage, &T::bidPrice, &T::askPrice, &T::tail};
    }
    bool operator==(const TQuoteListRow&) const = default;
};
VELMORA_RECORD_SIZE(TQuoteListRow, 86);

// The 34-byte row of the 10012 reply; volume in lots.
struct TIndexListRow {
    std::array<char, 9> code{};
    std::uint8_t market = 0;
    float price = 0, open = 0, high = 0, low = 0, volume = 0, amount = 0;

    static constexpr std::size_t kSize = 34;
    static constexpr auto Fields() {
        using T = TIndexListRow;
        return std::tuple{&T::code, &T::market, &T::price, &T::open, &T::high, &T::low, &T::volume, &T::amount};
    }
    bool operator==(const TIndexListRow&) const = default;
};
VELMORA_RECORD_SIZE(TIndexListRow, 34);

inline constexpr std::size_t kBoardQuotesReplyHead = 13;  // its int32 at offset 9 is the row count
inline constexpr std::size_t kBoardQuotesCountOffset = 9;

// The rows of a reply (the data after the status byte); nothing when the row count is negative,
// when its rows do not fit in the data, or when the size they announce passes 32 bits.
std::optional<std::vector<TQuoteListRow>> DecodeBoardQuotesReply(std::span<const std::uint8_t> data);
std::optional<std::vector<TQuoteListRow>> DecodeCustomQuotesReply(std::span<const std::uint8_t> data);
std::optional<std::vector<TIndexListRow>> DecodeIndexListReply(std::span<const std::uint8_t> data);

// A quote-list row into a stock's now-block: price, open, high, low (not above the high), volume
// in shares, amount, trades, the inner, outer, bid-total and ask-total volumes (in shares, except
// for warrants, classes 3 and 5, whose values are taken as sent), the average prices (broken ones
// 0), bid and ask price 1; the quote time of `updateTime`; the derived figures recomputed, then
// the order ratio as sent / 100.
void ApplyQuoteListRow(TStockData& stock, const TQuoteListRow& row, float lot, std::int32_t updateTime);
// A quote-list or index-list row into an index's now-block: both value fields, open, high, low
// (not above the high), volume in shares, amount; change and change % from the previous close.
void ApplyIndexListRow(TIndexData& index, float price, float open, float high, float low, float volumeLots,
                       float amount, float lot);

// --- Building rows --------------------------------------------------------------------------------

// What a row needs of a stock's record, copied under the table lock so that the rows themselves
// are built after it was left.
struct TPriceTableSource {
    std::int64_t innerCode = 0;
    std::string code;
    std::string name;
    std::uint8_t kind = 0;
    std::uint8_t market = 0;
    float prevClose = 0;          // of the code-table item
    float circulatingShares = 0;  // in 10,000 shares
    float lot = 100;              // shares in one lot
    float lastDealVolume = 0;     // shares of the day's last deal
    float pe1 = 0;                // CalcPE1 of the record
    TAllStockNowData now;
    TFinanceBlock finance;
};
TPriceTableSource PriceTableSourceOf(const TStockData& stock, float lot);

// A stock changed by a quote-list reply row: its fields after the change and the row's last three values.
struct TAppliedQuoteRow {
    TPriceTableSource source;
    std::array<float, 3> tail{};
};

// Where a row comes from: a server reply, the local board builder or the local list builder.
enum class TRowOrigin : std::uint8_t { Reply, Board, List };

// A quote row. `replyTail` holds the reply row's last three values (reply rows only);
// `codeTableDate` decides the exercise window of column 37.
TPTAllStockRow QuoteRowOf(const TPriceTableSource& source, TRowOrigin origin, std::int32_t codeTableDate,
                          const std::array<float, 3>& replyTail = {});
TPTStockFinanceRow FinanceRowOf(const TPriceTableSource& source, TRowOrigin origin);
TPTIndexRow IndexRowOf(const TIndexData& index, float lot);

// Sort keys of a column; 0 for a column without a key in that builder.
float QuoteSortKey(const TPTAllStockRow& row, std::uint8_t column, TRowOrigin origin);
float FinanceSortKey(const TPTStockFinanceRow& row, std::uint8_t column, TRowOrigin origin);
float IndexSortKey(const TPTIndexRow& row, std::uint8_t column);

// Sorts rows by their keys with QuickSortReadySortData, in the reverse of that order when `order`
// is 0, and returns the page. `total` receives the number of rows before paging, `first` the first
// row returned; both stay unchanged when there are no rows.
template <typename Row, typename KeyOf>
std::vector<Row> SortAndPage(std::vector<Row> rows, KeyOf keyOf, std::uint8_t order, std::int32_t firstRow,
                             std::int32_t rowCount, std::int32_t* first = nullptr, std::int32_t* total = nullptr) {
    std::vector<Row> page;
    if (rows.empty()) return page;
    TReadySortData entries(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) entries[i] = {static_cast<std::int32_t>(i), keyOf(rows[i])};
    SortReadySortData(entries);
    const std::int32_t n = static_cast<std::int32_t>(rows.size());
    const TPageRange range = PageOf(n, firstRow, rowCount);
    page.reserve(static_cast<std::size_t>(range.count));
    for (std::int32_t k = range.first; k < range.first + range.count; ++k) {
        const TSortEntry& entry = entries[static_cast<std::size_t>(order != 0 ? k : n - 1 - k)];
        page.push_back(std::move(rows[static_cast<std::size_t>(entry.row)]));
    }
    if (first) *first = range.first;
    if (total) *total = n;
    return page;
}

// Which part of which list of quote rows a reply brings.
struct TQuoteListChunk {
    std::uint64_t list = 0;
    std::size_t chunk = 0;
    std::size_t chunks = 1;
};

// The quote rows of the last quote-list or board reply. A quote list split into chunks keeps the
// rows of every chunk of that list in list order, so a window reading the rows after any of its
// messages sees all that arrived so far. Replies of an older list than the one held are dropped.
class TQuoteRowList {
public:
    // Stores the rows of chunk `chunk` of `chunks` of list `list`; false (nothing stored) for a
    // list older than the one held or a chunk outside the list.
    bool Store(std::uint64_t list, std::size_t chunk, std::size_t chunks, TPTAllStockData rows);
    TPTAllStockData Rows() const;
    std::uint64_t List() const { return list_; }

private:
    std::uint64_t list_ = 0;
    std::vector<TPTAllStockData> chunks_;
};

}  // namespace velmora
