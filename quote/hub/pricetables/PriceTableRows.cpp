// Price-table data: sort mapping, request bodies, reply decoding, row conversion, sorting and paging.

#include "quote/hub/pricetables/PriceTableRows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/Bytes.h"
#include "quote/hub/quotes/QuoteReplies.h"
#include "quote/hub/records/PriceChange.h"

namespace velmora {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::ByteWriter;

// Texts of the rows as the window shows them: GB2312 bytes, like the names of the code table.
constexpr std::string_view kYes = "\xCA\xC7";             // 是
constexpr std::string_view kNo = "\xB7\xF1";              // 否
constexpr std::string_view kBond = "\xD5\xAE\xC8\xAF";     // 债券
constexpr std::string_view kConvertible = "\xD7\xAA\xD5\xAE";  // 转债
constexpr std::string_view kRepo = "\xBB\xD8\xB9\xBA";     // 回购
constexpr std::string_view kAmerican = "\xC3\xC0\xCA\xBD";  // 美式
constexpr std::string_view kEuropean = "\xC5\xB7\xCA\xBD";  // 欧式

// Server sort fields of quote columns 0-37; -1: none.
constexpr std::array<std::int8_t, 38> kStockSortFields = {
    -1, 1,  -1, 18, 19, 2,  6,  25, 20, -1, 3,  4,  5,  12, 13, 14, 15, 16, 17,
    7,  9,  11, 10, 21, 8,  22, 23, 24, 26, -1, -1, -1, 27, 28, 29, 30, 31, 32};

// Amounts of money in the rows: in 10,000 yuan, rounded to a whole number, whichever way the row
// was built (the reply's amount is in yuan, as the hub's own).
float TenThousands(double value) { return static_cast<float>(std::round(value / 10000)); }
// Same scale and rounding as TenThousands, but the result stays a double for the larger
// balance-sheet figures. 123,456,789 becomes 12,346; halves round away from zero, so -15,000
// becomes -2.
double WholeTenThousands(double value) { return std::round(value / 10000); }

// Any nonzero byte counts as yes, not just 1.
std::string YesNo(std::uint8_t flag) { return std::string(flag != 0 ? kYes : kNo); }

// An unknown type gives an empty text, so a security that is no bond shows a blank cell.
std::string BondTypeText(std::uint8_t type) {
    switch (type) {
        case 1: return std::string(kBond);
        case 2: return std::string(kConvertible);
        case 3: return std::string(kRepo);
        default: return {};
    }
}

// Accepts the letter in either case. Anything else, a zero byte included, gives a dash rather than
// the blank that BondTypeText uses.
std::string ExerciseStyleText(std::uint8_t letter) {
    if (letter == 'A' || letter == 'a') return std::string(kAmerican);
    if (letter == 'E' || letter == 'e') return std::string(kEuropean);
    return "-";
}


// The rows a reply announces, refused when the count is negative, the size passes 32 bits or
// the rows do not fit in what follows the header.
template <typename Row>
std::optional<std::vector<Row>> DecodeRows(std::span<const std::uint8_t> data, std::size_t head,
                                           std::size_t countAt) {
    // The count may sit anywhere in the header, so countAt and head are separate: the reader first
    // skips to the count and later jumps to the first row.
    ByteReader in(data);
    in.Skip(countAt);
    const std::int32_t count = in.I32();
    // A reply too short to hold the count fails here, before the value is used. A count of zero
    // passes and gives an empty list, which callers can tell from the nullopt of a refused reply.
    if (!in.Ok() || count < 0) return std::nullopt;
    // The count is widened to 64 bits before the multiplication; in 32 bits a huge count could
    // wrap to a small size and pass the check below. Bytes after the last announced row are
    // tolerated, since only a shorter reply is refused.
    const std::uint64_t size = head + static_cast<std::uint64_t>(count) * Row::kSize;
    if (size > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) || data.size() < size)
        return std::nullopt;
    // Reading the count leaves the reader just behind it, which is the first row only when the
    // count ends the header; the seek makes the position right for every layout.
    in.Seek(head);
    return DecodeList<Row>(in, count);
}

// For these kinds QuoteRowOf copies the two PE values into the accrued interest and yield columns.
bool IsBondClass(std::uint8_t kind) { return kind >= 7 && kind <= 11; }
// Decides two things: whether ApplyQuoteListRow scales the book volumes by the lot, and whether
// QuoteRowOf reads the second PE value as a premium rate.
bool IsWarrant(std::uint8_t kind) { return kind == common::kKindCallWarrant || kind == common::kKindPutWarrant; }

}  // namespace

// --- Sort state and requests --------------------------------------------------------------------------

std::int32_t MapStockSortField(std::uint8_t column) {
    // The top bit is not part of the column number and is dropped: 0x83 is looked up as column 3
    // and gives field 18. Columns past the table give -1, like the columns inside it that have no
    // server field.
    const std::uint8_t id = column & 0x7F;
    return id < kStockSortFields.size() ? kStockSortFields[id] : -1;
}

// Finds the server's board number for a market and security class by exact match: market 2 with
// class 3 gives 66. A pair that is not listed falls back to 61, the board of market 1 with class
// 2, so callers get a usable number but no sign that the pair was unknown.
std::int32_t BoardNumberOf(std::uint8_t market, std::uint8_t securityClass) {
    struct Board {
        std::uint8_t market, securityClass;
        std::int32_t number;
    };
    static constexpr Board kBoards[] = {{1, 2, 61}, {1, 4, 62}, {2, 2, 63}, {2, 4, 64}, {1, 3, 65},
                                        {2, 3, 66}, {1, 6, 67}, {2, 6, 68}, {1, 7, 71}, {2, 7, 72}};
    for (const auto& board : kBoards)
        if (board.market == market && board.securityClass == securityClass) return board.number;
    return 61;
}

void BuildStockSortRequest(const TSortState& state, TBoardSortRequest& request) {
    request.board = BoardNumberOf(state.market, state.securityClass);
    // May be -1 for a column the server cannot sort by; it is kept in the request and replaced
    // only when BuildBoardQuotesRequest writes the body.
    request.sortField = MapStockSortField(state.sortColumn);
    request.order = state.order;
    request.firstRow = state.firstRow;
    request.rowCount = state.rowCount;
}

// Shares everything with the stock request except the sort field, because index columns are
// numbered differently. The index field must be set after the shared call, which writes the stock
// mapping into the same member.
void BuildIndexSortRequest(const TSortState& state, TBoardSortRequest& request) {
    BuildStockSortRequest(state, request);
    request.sortField = MapIndexSortField(state.sortColumn);
}

// Writes the message field by field; the order and widths of the writes are the wire layout: two
// 4-byte header values, two 2-byte values, one byte and two 4-byte values, 21 bytes in all. A
// change here must keep kBoardQuotesRequestSize in step.
std::string BuildBoardQuotesRequest(const TBoardSortRequest& request) {
    Bytes bytes;
    ByteWriter out(bytes);
    out.I32(kBoardQuotesRequestType);
    out.I32(static_cast<std::int32_t>(kBoardQuotesRequestSize));
    out.U16(static_cast<std::uint16_t>(request.board));
    // Without a server field the request sorts by field 1, the one column 1 maps to. Writing -1
    // itself into 16 bits would send 65535.
    out.U16(static_cast<std::uint16_t>(request.sortField == -1 ? 1 : request.sortField));
    // Any nonzero order is sent as 1, so the byte takes just two values.
    out.U8(request.order != 0 ? 1 : 0);
    out.I32(request.firstRow);
    out.I32(request.rowCount);
    // The string is a byte container here and can hold zero bytes, so it must be handled by its
    // length, not as a C string.
    return std::string(bytes.begin(), bytes.end());
}

std::string BuildIndexListRequest(std::uint8_t market) {
    Bytes bytes;
    ByteWriter out(bytes);
    out.I32(kIndexListRequestType);
    out.I32(static_cast<std::int32_t>(kIndexListRequestSize));
    out.U8(market);
    return std::string(bytes.begin(), bytes.end());
}

// --- Sorting, paging, column order ------------------------------------------------------------------

void QuickSortReadySortData(TReadySortData& entries, std::int32_t lo, std::int32_t hi) {
    // The smaller part recurses and the larger one loops: the parts are disjoint, so the order
    // left is that of sorting lo..j before i..hi, with a stack depth of log n at most.
    while (lo < hi) {
        // The pivot is copied by value because the swaps below can move the entry it came from.
        // Sorting is ascending by key and not stable: entries with equal keys may change places.
        const float pivot = entries[static_cast<std::size_t>((lo + hi) / 2)].key;
        std::int32_t i = lo, j = hi;
        do {
            while (entries[static_cast<std::size_t>(i)].key < pivot) ++i;
            while (entries[static_cast<std::size_t>(j)].key > pivot) --j;
            // Equal positions count too: both indexes must then step past each other, or the outer
            // loop would never end. Keys 3, 1, 2 have pivot 1: the 3 and the 1 swap, i becomes 1
            // and j becomes 0, and the pass ends with 1, 3, 2.
            if (i <= j) {
                std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // After a pass the parts are lo..j and i..hi. In the example above they are 0..0 and 1..2,
        // so the first needs no call and the loop goes on with 1..2, which gives 1, 2, 3.
        if (j - lo < hi - i) {
            if (lo < j) QuickSortReadySortData(entries, lo, j);
            lo = i;
        } else {
            if (i < hi) QuickSortReadySortData(entries, i, hi);
            hi = j;
        }
    }
}

void SortReadySortData(TReadySortData& entries) {
    if (entries.empty()) return;
    // The bounds are inclusive, so the last index is passed, not the size.
    QuickSortReadySortData(entries, 0, static_cast<std::int32_t>(entries.size()) - 1);
}

// An index outside the list makes the call do nothing, so stale positions cannot write past the
// end.
void SwapIntArrayItems(std::vector<std::int32_t>& items, std::size_t i, std::size_t j) {
    if (i >= items.size() || j >= items.size()) return;
    std::swap(items[i], items[j]);
}

// Takes one item out and puts it at position `to`, shifting those between by one place; the others
// keep their order. In a, b, c, d, moving 0 to 2 gives b, c, a, d, and moving 3 to 1 gives a, d,
// b, c. Positions outside the list change nothing.
void MoveIntArrayItem(std::vector<std::int32_t>& items, std::size_t from, std::size_t to) {
    if (from >= items.size() || to >= items.size() || from == to) return;
    if (from < to) std::rotate(items.begin() + static_cast<std::ptrdiff_t>(from),
                               items.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                               items.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    else std::rotate(items.begin() + static_cast<std::ptrdiff_t>(to), items.begin() + static_cast<std::ptrdiff_t>(from),
                     items.begin() + static_cast<std::ptrdiff_t>(from) + 1);
}

// Picks the rows to show, given the total, the wanted first row and the page size. With 25 rows
// and pages of 10, first row 5 gives 10 rows from 5, and first row 20 gives 5 rows from 20. First
// row 30 lies past the end and gives the last full page, 10 rows from 15. A negative first row
// counts as 0.
TPageRange PageOf(std::int32_t total, std::int32_t firstRow, std::int32_t rowCount) {
    if (total <= 0 || rowCount <= 0) return {};
    // The sum of first row and page size is taken in 64 bits, because two large 32-bit values
    // could overflow.
    const std::int64_t n = total, f = std::max(firstRow, 0), c = rowCount;
    if (n >= f + c) return {static_cast<std::int32_t>(f), static_cast<std::int32_t>(c)};
    if (f < n) return {static_cast<std::int32_t>(f), static_cast<std::int32_t>(n - f)};
    // A list shorter than one page starts at 0: with 8 rows and a page size of 10 the range is 8
    // rows from 0.
    const std::int64_t start = std::max<std::int64_t>(0, n - c);
    return {static_cast<std::int32_t>(start), static_cast<std::int32_t>(n - start)};
}

// Turns a code into a number for sorting. The whole text must be digits, so "000001" gives 1 while
// "12A", an empty text and a number too large for 32 bits give 0.
std::int32_t CodeNumber(std::string_view code) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
    return error == std::errc() && end == code.data() + code.size() && !code.empty() ? value : 0;
}

// --- Replies ----------------------------------------------------------------------------------------

std::optional<std::vector<TQuoteListRow>> DecodeBoardQuotesReply(std::span<const std::uint8_t> data) {
    return DecodeRows<TQuoteListRow>(data, kBoardQuotesReplyHead, kBoardQuotesCountOffset);
}

std::optional<std::vector<TQuoteListRow>> DecodeCustomQuotesReply(std::span<const std::uint8_t> data) {
    // This reply and the index list have a bare header: the count stands at offset 0 and the rows
    // follow at offset 4.
    return DecodeRows<TQuoteListRow>(data, 4, 0);
}

std::optional<std::vector<TIndexListRow>> DecodeIndexListReply(std::span<const std::uint8_t> data) {
    return DecodeRows<TIndexListRow>(data, 4, 0);
}

// Overwrites the stock's current figures with one reply row, turning lots into shares. The
// function itself takes no lock, and the raw fields must all be stored before RecalcStockFigures
// is called, since that gets nothing but the stock.
void ApplyQuoteListRow(TStockData& stock, const TQuoteListRow& row, float lot, std::int32_t updateTime) {
    auto& now = stock.now;
    // For warrants the inner, outer and book volumes are stored as sent, while the traded volume
    // below is multiplied by the lot for every kind. With a lot of 100, a bid total of 50 becomes
    // 5,000 for a share and stays 50 for a warrant.
    const float bookLot = IsWarrant(stock.item.kind) ? 1.0f : lot;
    stock.updateTime = updateTime;
    now.price = row.price;
    now.open = row.open;
    now.high = row.high;
    // The low is held at or below the high, so the amplitude that QuoteRowOf derives from the
    // range cannot turn negative.
    now.low = row.low > row.high ? row.high : row.low;
    now.volume = row.volume * lot;
    now.amount = row.amount;
    now.tradeCount = static_cast<std::int32_t>(row.tradeCount);
    now.volumeB = row.innerVolume * bookLot;
    now.volumeA = row.outerVolume * bookLot;
    now.totalBidVolume = row.bidTotal * bookLot;
    now.totalOfferVolume = row.askTotal * bookLot;
    now.averageBidPrice = IsBrokenPrice(row.bidAverage) ? 0 : row.bidAverage;
    now.averageOfferPrice = IsBrokenPrice(row.askAverage) ? 0 : row.askAverage;
    now.bids[0].price = row.bidPrice;
    now.offers[0].price = row.askPrice;
    RecalcStockFigures(stock);
    // Set after the recalculation so that the server's ratio is the one that stands. It arrives in
    // percent and is kept as a fraction, 35 as 0.35; QuoteRowOf multiplies it by 100 again.
    now.orderRatio = row.orderRatio / 100;
}

void ApplyIndexListRow(TIndexData& index, float price, float open, float high, float low, float volumeLots,
                       float amount, float lot) {
    auto& now = index.now;
    // The previous close comes from the code-table item, not from the reply, and must be in place
    // before the change figures below use it.
    now.prevClose = index.item.prevClose;
    now.value = price;
    now.value2 = price;
    now.open = open;
    now.high = high;
    now.low = low > high ? high : low;
    now.volume = volumeLots * lot;
    now.amount = amount;
    now.change = ChangeOf(price, now.prevClose);
    now.changePercent = ChangePercentOf(price, now.prevClose);
}

// --- Rows ---------------------------------------------------------------------------------------------

TPriceTableSource PriceTableSourceOf(const TStockData& stock, float lot) {
    TPriceTableSource source;
    source.innerCode = stock.item.innerCode;
    source.code = stock.item.code;
    source.name = stock.item.name;
    source.kind = stock.item.kind;
    source.market = stock.item.market;
    source.prevClose = stock.item.prevClose;
    source.circulatingShares = stock.item.circulatingShares;
    source.lot = lot;
    // The last deal may be read only when there is one; a stock without deals today gives 0.
    source.lastDealVolume = stock.deals.Empty() ? 0 : stock.deals.Back().volume;
    // Worked out here because it needs the whole stock, while FinanceRowOf sees only the source.
    source.pe1 = CalcPE1(stock);
    source.now = stock.now;
    source.finance = stock.finance;
    return source;
}

TPTAllStockRow QuoteRowOf(const TPriceTableSource& s, TRowOrigin origin, std::int32_t codeTableDate,
                          const std::array<float, 3>& replyTail) {
    const auto& now = s.now;
    // The source holds volumes in shares and the rows show lots, so s.lot must not be zero.
    const auto lots = [&](float shares) { return shares / s.lot; };
    TPTAllStockRow row;
    row.Key = s.innerCode;
    row.Code = s.code;
    row.Name = s.name;
    row.ChangePercent = now.changePercent;
    row.Change = now.change;
    row.Price = now.price;
    row.Volume = lots(now.volume);
    row.TurnoverRate = now.turnover * 100;
    // In 10,000 yuan, because circulatingShares counts in units of 10,000 shares, as the average
    // holding in FinanceRowOf shows: 5,000 units at 12.5 give 62,500.
    row.FloatMarketValue = static_cast<double>(s.circulatingShares) * now.price;
    row.PrevClose = s.prevClose;
    row.Open = now.open;
    row.High = now.high;
    row.Low = now.low;
    row.BidVolumeTotal = lots(now.totalBidVolume);
    row.BidAvgPrice = now.averageBidPrice;
    row.AskVolumeTotal = lots(now.totalOfferVolume);
    row.AskAvgPrice = now.averageOfferPrice;
    row.BidPrice = now.bids[0].price;
    row.AskPrice = now.offers[0].price;
    row.Amount = TenThousands(now.amount);  // in every list alike, as the market values
    // The count is kept in a signed field but read as unsigned, so a very large one does not turn
    // negative.
    row.TradeCount = static_cast<float>(static_cast<std::uint32_t>(now.tradeCount));
    row.OuterVolume = lots(now.volumeA);
    row.InnerVolume = lots(now.volumeB);
    row.VolumeRatio = now.volumeRatio;
    row.OrderRatio = now.orderRatio * 100;
    row.Amplitude = now.amplitude;
    // The now-block's amplitude is not filled: derive it from the day's range.
    if (row.Amplitude == 0 && row.PrevClose != 0)
        row.Amplitude = static_cast<float>((static_cast<double>(now.high) - now.low) / row.PrevClose * 100);
    // Lots per trade, as the column's caption says.
    row.LotsPerTrade = now.tradeCount != 0 ? row.Volume / row.TradeCount : 0;
    row.TotalMarketValue = now.price * s.finance.totalShares;
    // The share of the volume by which outer trades exceed inner ones: 600 outer and 400 inner
    // lots of 1,000 give 0.2. Without volume it is 0, which avoids a division by zero.
    row.BullBearPower = row.Volume != 0 ? (row.OuterVolume - row.InnerVolume) / row.Volume : 0;
    // The last volume and the two PE values depend on where the row comes from: a reply brings its
    // own three values, a board row takes them from the stock, and a list row leaves them at their
    // defaults.
    switch (origin) {
        case TRowOrigin::Reply:
            row.LastVolume = replyTail[0];
            row.PE1 = replyTail[1];
            row.PE2 = replyTail[2];
            break;
        case TRowOrigin::Board:
            row.LastVolume = lots(s.lastDealVolume);
            row.PE1 = now.pe1;
            row.PE2 = now.pe2;
            break;
        case TRowOrigin::List: break;
    }
    // List rows end here. QuoteSortKey relies on this and gives 0 for columns above 28 in such
    // rows.
    if (origin == TRowOrigin::List) return row;
    // The second PE slot changes meaning with the kind: yield for bonds, net value for funds,
    // premium rate for warrants. These copies must come after the switch above has filled it.
    if (IsBondClass(s.kind)) {
        row.AccruedInterest = row.PE1;
        row.YieldToMaturity = row.PE2;
    }
    if (s.kind == common::kKindFund) row.NetValue = row.PE2;
    row.PrevAccumNetValue = s.finance.figures[2];
    if (IsWarrant(s.kind)) row.PremiumRate = row.PE2;
    if (s.market == common::kMarketShenzhen) {
        // Both ends of the exercise period count as open, and the date compared is that of the
        // code table, not the clock.
        const bool open = codeTableDate >= s.finance.exerciseStart && codeTableDate <= s.finance.exerciseEnd;
        row.ExerciseAllowed = std::string(open ? kYes : kNo);
    } else {
        row.ExerciseAllowed = std::string("-");  // a literal assignment trips a false gcc -Wrestrict
    }
    return row;
}

TPTStockFinanceRow FinanceRowOf(const TPriceTableSource& s, TRowOrigin origin) {
    const auto& now = s.now;
    const auto& finance = s.finance;
    TPTStockFinanceRow row;
    row.Key = s.innerCode;
    row.Code = s.code;
    row.Name = s.name;
    row.ChangePercent = now.changePercent;
    row.Change = now.change;
    row.Price = now.price;
    row.Volume = now.volume / s.lot;
    row.TurnoverRate = now.turnover * 100;
    row.FloatMarketValue = static_cast<double>(s.circulatingShares) * now.price;
    row.TotalShares = finance.totalShares;
    row.FloatShares = s.circulatingShares;
    row.TotalAssets = WholeTenThousands(finance.figures[0]);
    row.CurrentAssets = WholeTenThousands(finance.figures[1]);
    row.NetAssetPerShare = finance.figures[2];
    row.Revenue = WholeTenThousands(finance.figures[3]);
    row.UnshownFigure = WholeTenThousands(finance.figures[4]);
    row.TotalProfit = WholeTenThousands(finance.figures[5]);
    row.NetProfit = WholeTenThousands(finance.netProfit);
    // Negative values mark a missing ratio: -10 for no net profit and -5 when pe1 is not positive.
    // The test uses the rounded profit, so a profit of 4,000 rounds to 0 and also gives -10.
    row.PE = row.NetProfit == 0 ? -10.0f : s.pe1 > 0 ? s.pe1 : -5.0f;
    row.Shareholders = static_cast<std::uint32_t>(finance.shareholders);
    row.ReportDate = finance.reportDate;
    row.EPS = finance.earningsPerShare;
    row.CurrentRatio = finance.ratios[0];
    row.QuickRatio = finance.ratios[1];
    // The factor 10,000 turns the share count into single shares: 5,000 units among 20,000 holders
    // make 2,500 shares each. The product is taken as a double to keep its precision.
    row.AvgHolding = row.Shareholders != 0 ? static_cast<float>(static_cast<double>(s.circulatingShares) * 10000 /
                                                                row.Shareholders)
                                           : 0.0f;
    // List rows value the holding at the current price, the others at the previous close.
    row.AvgHoldingValue = row.AvgHolding * (origin == TRowOrigin::List ? now.price : s.prevClose);
    // The columns from here on stay at their defaults in list rows; FinanceSortKey matches this by
    // giving 0 above column 17.
    if (origin == TRowOrigin::List) return row;
    row.PrevClose = s.prevClose;
    row.PrevYearEPS = finance.ratios[2];
    row.ThisYearEPS = finance.ratios[3];
    row.Underlying = TextOf(finance.underlyingCode);
    row.BondType = BondTypeText(finance.bondType);
    row.CouponRate = finance.couponRate;
    row.ConversionPrice = finance.conversionPrice;
    row.ValueDate = finance.valueDate;
    row.MaturityDate = finance.maturityDate;
    row.ConversionAllowed = YesNo(finance.conversionAllowed);
    row.PutAllowed = YesNo(finance.putAllowed);
    row.StdBondRate = static_cast<float>(finance.stdBondRate);
    row.SubscribeAllowed = YesNo(finance.subscribeAllowed);
    row.RedeemAllowed = YesNo(finance.redeemAllowed);
    row.ExercisePeriod = finance.statusCode;  // the row's byte at that place; no column shows it
    row.ExercisePrice = static_cast<float>(finance.exercisePrice);
    row.ExerciseStyle = ExerciseStyleText(finance.exerciseStyle);
    row.ExerciseRatio = static_cast<float>(finance.exerciseRatio);
    row.ExerciseStart = finance.exerciseStart;
    row.ExerciseEnd = finance.exerciseEnd;
    return row;
}

// Dividing by the lot undoes the multiplication in ApplyIndexListRow, so both must be given the
// same lot.
TPTIndexRow IndexRowOf(const TIndexData& index, float lot) {
    TPTIndexRow row;
    row.Key = index.item.innerCode;
    row.Code = index.item.code;
    row.Name = index.item.name;
    row.Open = index.now.open;
    row.High = index.now.high;
    row.Low = index.now.low;
    row.Price = index.now.value;
    row.Volume = index.now.volume / lot;
    row.Amount = index.now.amount;
    row.PrevClose = index.now.prevClose;
    return row;
}

// Gives the number a quote row is sorted by. Columns without a number give 0 for every row, so
// their keys are all equal. Market values are narrowed to float, so very close ones can tie.
float QuoteSortKey(const TPTAllStockRow& row, std::uint8_t column, TRowOrigin origin) {
    const std::uint8_t last = origin == TRowOrigin::List ? 28 : 37;
    if (column > last) return 0;
    switch (column) {
        // Codes sort as numbers, not as text; a float holds whole numbers up to 16,777,216
        // exactly, so six-digit codes stay distinct.
        case 1: case 2: return static_cast<float>(CodeNumber(row.Code));
        case 3: return row.ChangePercent;
        case 4: return row.Change;
        case 5: return row.Price;
        case 6: return row.Volume;
        case 7: return row.TurnoverRate;
        case 8: return static_cast<float>(row.FloatMarketValue);
        case 9: return row.PrevClose;
        case 10: return row.Open;
        case 11: return row.High;
        case 12: return row.Low;
        case 13: return row.BidVolumeTotal;
        case 14: return row.BidAvgPrice;
        case 15: return row.AskVolumeTotal;
        case 16: return row.AskAvgPrice;
        case 17: return row.BidPrice;
        case 18: return row.AskPrice;
        case 19: return row.Amount;
        case 20: return row.TradeCount;
        case 21: return row.OuterVolume;
        case 22: return row.InnerVolume;
        case 23: return row.VolumeRatio;
        case 24: return row.OrderRatio;
        case 25: return row.Amplitude;
        case 26: return row.LotsPerTrade;
        case 27: return row.TotalMarketValue;
        case 28: return row.BullBearPower;
        case 29: return row.LastVolume;
        case 30: return row.PE1;
        case 31: return row.PE2;
        case 32: return row.AccruedInterest;
        case 33: return row.YieldToMaturity;
        case 34: return row.NetValue;
        case 35: return row.PrevAccumNetValue;
        case 36: return row.PremiumRate;
        // Only yes gives 1; no and the dash of other markets share the key 0.
        case 37: return row.ExerciseAllowed == kYes ? 1.0f : 0.0f;
        default: return 0;
    }
}

// Column numbers differ from those of the quote rows: here the code is column 0 or 1. Columns such
// as the bond type, the underlying and the yes/no texts have no case and give 0.
float FinanceSortKey(const TPTStockFinanceRow& row, std::uint8_t column, TRowOrigin origin) {
    if (origin == TRowOrigin::List && column > 17) return 0;
    switch (column) {
        case 0: case 1: return static_cast<float>(CodeNumber(row.Code));
        case 3: return row.PE;
        case 4: return row.TotalShares;
        case 5: return row.FloatShares;
        case 6: return row.TotalAssets;
        case 7: return row.CurrentAssets;
        case 8: return row.NetAssetPerShare;
        case 9: return row.Revenue;
        case 10: return row.TotalProfit;
        case 11: return row.NetProfit;
        case 12: return static_cast<float>(row.Shareholders);
        case 13: return row.EPS;
        case 14: return row.CurrentRatio;
        case 15: return row.QuickRatio;
        case 16: return row.AvgHolding;
        case 17: return row.AvgHoldingValue;
        case 18: return row.PrevYearEPS;
        case 19: return row.ThisYearEPS;
        case 22: return row.CouponRate;
        case 23: return row.ConversionPrice;
        case 24: return static_cast<float>(row.ValueDate);
        case 25: return static_cast<float>(row.MaturityDate);
        case 28: return row.StdBondRate;
        case 32: return row.ExercisePrice;
        case 34: return row.ExerciseRatio;
        case 35: return static_cast<float>(row.ExerciseStart);
        case 36: return static_cast<float>(row.ExerciseEnd);
        default: return 0;
    }
}

// Index rows have a third numbering of their own; columns without a case, such as 0 and 2, give 0.
float IndexSortKey(const TPTIndexRow& row, std::uint8_t column) {
    switch (column) {
        case 1: return static_cast<float>(CodeNumber(row.Code));
        case 3: return row.Price;
        case 4: return row.Open;
        case 5: return row.High;
        case 6: return row.Low;
        case 7: return row.Volume;
        case 8: return row.Amount;
        default: return 0;
    }
}

// --- The rows of the last reply -------------------------------------------------------------------

bool TQuoteRowList::Store(std::uint64_t list, std::size_t chunk, std::size_t chunks, TPTAllStockData rows) {
    if (list < list_ || chunk >= chunks) return false;
    // The first chunk of a newer list discards all rows of the previous one, so until the rest
    // arrive Rows gives only part of the new list.
    if (list > list_) {
        list_ = list;
        chunks_.assign(chunks, {});
    }
    if (chunks_.size() != chunks) return false;
    chunks_[chunk] = std::move(rows);
    return true;
}

// Joins the chunks by position, not by arrival. Chunks still outstanding add no rows and leave no
// gap or mark. Counting first lets the result be allocated once.
TPTAllStockData TQuoteRowList::Rows() const {
    std::size_t count = 0;
    for (const auto& chunk : chunks_) count += chunk.size();
    TPTAllStockData rows;
    rows.reserve(count);
    for (const auto& chunk : chunks_) rows.insert(rows.end(), chunk.begin(), chunk.end());
    return rows;
}

}  // namespace velmora
