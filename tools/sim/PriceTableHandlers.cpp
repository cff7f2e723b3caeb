// The simulated server's price-table handlers: board pages sorted by the server, quote lists, index lists.

#include "tools/sim/SimReplies.h"
#include "tools/sim/PriceTableHandlers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>

#include "platform/Bytes.h"
#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::ByteWriter;

// Answers three request types from one table of price rows, one per security, worked out on first
// use from the day's bar, order book and minutes. A request copies the rows it needs, moves the
// copies together to one round of the motion and writes them out; the table itself stays unmoved.
// Board pages are also sorted, by the field number the request names. The rows point to the
// market's securities, so the market must outlive them.
constexpr std::size_t kListEntry = 10;

bool IsWarrant(std::uint8_t kind) { return kind == common::kKindCallWarrant || kind == common::kKindPutWarrant; }

// The whole code must be a number: "000001" gives 1, while "12A" and an empty code give 0.
float CodeNumber(const std::string& code) {
    int value = 0;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
    return error == std::errc() && end == code.data() + code.size() ? static_cast<float>(value) : 0.0f;
}

// A row's trade after the day's bar `bar`: volumes, the inner and outer parts and the P/E ratios
// at its price, as the quote reply gives them.
void SetTrade(PriceRow& row, const MarketDay::Bar& bar, const SampleShareFinance& finance) {
    const SampleSecurity& security = *row.security;
    const float bookScale = IsWarrant(security.kind) ? MarketDay::LotSize(security.kind) : 1.0f;
    row.price = bar.close;
    row.open = bar.open;
    row.high = bar.high;
    row.low = bar.low;
    row.lots = bar.lots;
    row.amount = bar.amount;
    row.trades = static_cast<std::uint32_t>(bar.lots / 7) + 1;
    const float outer = MarketDay::OuterLots(bar.lots);
    row.outer = outer * bookScale;
    row.inner = (bar.lots - outer) * bookScale;
    const auto [pe1, pe2] = SamplePriceEarnings(security, finance, bar.close);
    row.tail[1] = pe1;
    row.tail[2] = pe2;
}

PriceRow RowOf(const MarketDay& day, const SampleSecurity& security) {
    const auto bar = day.TodayBar(security);
    const auto book = day.OrderBook(security);
    const auto points = day.Minutes(security);
    const float bookScale = IsWarrant(security.kind) ? MarketDay::LotSize(security.kind) : 1.0f;
    double offerSum = 0, bidSum = 0, offerValue = 0, bidValue = 0;
    for (int level = 0; level < 10; ++level) {
        offerSum += book.offerLots[level];
        bidSum += book.bidLots[level];
        offerValue += book.offerLots[level] * book.offerPrices[level];
        bidValue += book.bidLots[level] * book.bidPrices[level];
    }
    PriceRow row;
    row.security = &security;
    // Runs from -10000 to 10000: 300 lots bid against 100 offered give 200 / 400 * 10000 = 5000.
    // An empty book gives 0 instead of dividing by zero.
    row.orderRatio = bidSum + offerSum > 0 ? static_cast<float>((bidSum - offerSum) / (bidSum + offerSum) * 10000) : 0;
    const SampleFiguresScope figures(day.Market());
    const SampleShareFinance finance = HasShareFinance(security)
                                           ? SampleShareFinanceOf(day.Market(), security, SampleFinancialCompany(security))
                                           : SampleShareFinance{};
    SetTrade(row, bar, finance);
    // Kept on the row so that Now can work out the P/E ratios at a moved price without another
    // look-up.
    row.finance = finance;
    row.bidTotal = static_cast<float>(bidSum * 4) * bookScale;
    row.askTotal = static_cast<float>(offerSum * 4) * bookScale;
    // The lot-weighted average price of the ten bid levels, set 1% lower; the offer side is set 1%
    // higher. A side with no lots gets 0, which Now leaves unmoved.
    row.bidAverage = bidSum > 0 ? static_cast<float>(bidValue / bidSum * 0.99) : 0;
    row.askAverage = offerSum > 0 ? static_cast<float>(offerValue / offerSum * 1.01) : 0;
    row.bidPrice = book.bidPrices[0];
    row.askPrice = book.offerPrices[0];
    const std::size_t last = points.size() - 1;
    // The last minute's volume is a difference of running totals: 900 after 880 gives 20. With no
    // points the index above wraps round, but the size test keeps it from being used.
    row.tail[0] = points.size() > 1 ? points[last].cumLots - points[last - 1].cumLots : 0;
    return row;
}

// A row as the security's quote shows it at the reply's round: every row of a reply at the same one.
PriceRow Now(const PriceRow& row, QuoteMotion::Move move) {
    // Rebuilds the day's bar from the row, so the row must be an unmoved one; a moved row would be
    // shifted a second time.
    MarketDay::Bar bar;
    bar.open = row.open;
    bar.high = row.high;
    bar.low = row.low;
    bar.close = row.price;
    bar.lots = row.lots;
    bar.amount = row.amount;
    PriceRow moved = row;
    SetTrade(moved, QuoteMotion::Moved(*row.security, bar, move), row.finance);
    const float bookScale = IsWarrant(row.security->kind) ? MarketDay::LotSize(row.security->kind) : 1.0f;
    // Replaces the split SetTrade made from the moved volume with the motion's own. Inner is the
    // rest, so both parts still add up to the moved lots times the scale.
    const float outer = QuoteMotion::OuterLots(*row.security, bar, move);
    moved.outer = outer * bookScale;
    moved.inner = (moved.lots - outer) * bookScale;
    // The book moves with the price, as the quote's does.
    const float shift = moved.price - row.price;
    // A price going from 10.00 to 10.05 takes a bid of 9.99 to 10.04. Rounding brings the float
    // sum back onto the tick, and a side without a price stays as it was.
    if (row.bidPrice > 0) moved.bidPrice = RoundTo(row.bidPrice + shift, MarketDay::Tick(*row.security));
    if (row.askPrice > 0) moved.askPrice = RoundTo(row.askPrice + shift, MarketDay::Tick(*row.security));
    // The shift takes the same 0.99 the average was built with, so 0.05 on the price adds 0.0495
    // here.
    if (row.bidAverage > 0) moved.bidAverage = row.bidAverage + shift * 0.99f;
    if (row.askAverage > 0) moved.askAverage = row.askAverage + shift * 1.01f;
    return moved;
}

// The rows of one reply, each as its quote shows it at the market's next round.
void MoveRows(std::vector<PriceRow>& rows, const QuoteMotion& motion) {
    if (!motion.Moving()) return;
    std::vector<std::int64_t> codes;
    codes.reserve(rows.size());
    for (const PriceRow& row : rows) codes.push_back(row.security->InnerCode());
    // One call for all codes gives the whole reply a single move; asking row by row could put rows
    // at different rounds.
    const QuoteMotion::Move move = motion.NextFor(codes);
    for (PriceRow& row : rows) row = Now(row, move);
}

// The order written here is the reply's layout. Leaving out the market byte, it matches fields 1
// to 17 of SortKeyOf, from the code to the ask price, so a change to one affects how it lines up
// with the other.
void WriteRow(ByteWriter& out, const PriceRow& row) {
    out.FixedString(row.security->code, kCodeField);
    out.U8(row.security->market);
    for (float v : {row.price, row.open, row.high, row.low, row.lots, row.amount, row.orderRatio}) out.F32(v);
    out.U32(row.trades);
    for (float v : {row.inner, row.outer, row.bidTotal, row.bidAverage, row.askTotal, row.askAverage, row.bidPrice,
                    row.askPrice})
        out.F32(v);
    for (float v : row.tail) out.F32(v);
}

// The rows of the whole market, computed once on first use.
class PriceTable {
public:
    PriceTable(std::shared_ptr<const MarketDay> day, std::shared_ptr<const QuoteMotion> motion)
        : day_(std::move(day)), motion_(std::move(motion)) {}
    const MarketDay& Day() const { return *day_; }
    const QuoteMotion& Motion() const { return *motion_; }
    const std::vector<PriceRow>& Rows() const {
        // Handlers on several threads may ask first at the same time: one fills the rows while the
        // others wait, and later calls only read.
        std::call_once(once_, [this] { rows_ = PriceRowsOf(*day_); });
        return rows_;
    }

private:
    std::shared_ptr<const MarketDay> day_;
    std::shared_ptr<const QuoteMotion> motion_;
    mutable std::once_flag once_;
    mutable std::vector<PriceRow> rows_;
};

// Header: uint16 board, uint16 sort field, byte order, int32 first row sent, int32 row count.
std::vector<SubRecord> BoardQuotes(const PriceTable& table, const Request& request) {
    ByteReader in(request.Fields());
    const std::uint16_t board = in.U16();
    const std::uint16_t field = in.U16();
    const std::uint8_t order = in.U8();
    const std::int32_t first = in.I32();
    const std::int32_t count = in.I32();
    if (!in.Ok()) return NoSuchSecurity(request.Type);
    std::vector<PriceRow> members = BoardOrder(table.Rows(), board, field, order != 0);
    MoveRows(members, table.Motion());
    // Moving changes the prices and with them the sort keys, so the rows are sorted again before a
    // page is cut.
    const auto sorted = table.Motion().Moving() ? BoardOrder(members, board, field, order != 0) : std::move(members);
    const std::int64_t n = static_cast<std::int64_t>(sorted.size());
    std::int64_t from = std::max(first, 0), rows = std::max(count, 0);
    // With 95 rows and a count of 20, a first row of 200 becomes 75, while a first row of 90 gives
    // the remaining 5. An empty board gives 0 rows from row 0.
    if (from >= n) from = std::max<std::int64_t>(0, n - rows);  // beyond the end: the last page
    rows = std::min(rows, n - from);
    Bytes data;
    ByteWriter out(data);
    out.U16(board);
    out.U16(field);
    out.U8(order);
    out.I32(static_cast<std::int32_t>(from));
    out.I32(static_cast<std::int32_t>(rows));
    for (std::int64_t k = from; k < from + rows; ++k) WriteRow(out, sorted[static_cast<std::size_t>(k)]);
    return Answer(request.Type, std::move(data));
}

// The listed securities the market holds, in list order.
std::vector<SubRecord> CustomQuotes(const PriceTable& table, const Request& request) {
    ByteReader in(request.Fields());
    const std::int32_t count = in.I32();
    if (!in.Ok() || count < 0 || !in.CanHold(static_cast<std::uint64_t>(count), kListEntry))
        return NoSuchSecurity(request.Type);
    const auto& all = table.Rows();
    const auto& securities = table.Day().Market().Securities();
    // Row k of the table belongs to security k, so the offset of a found security in the market's
    // list is its row's index. Unknown codes are left out, and a code listed twice is answered
    // twice.
    std::vector<PriceRow> listed;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::string code = in.FixedString(kCodeField);
        const std::uint8_t market = in.U8();
        if (const SampleSecurity* security = table.Day().Market().Find(code, market))
            listed.push_back(all[static_cast<std::size_t>(security - securities.data())]);
    }
    MoveRows(listed, table.Motion());
    Bytes data;
    ByteWriter out(data);
    out.I32(static_cast<std::int32_t>(listed.size()));
    for (const PriceRow& row : listed) WriteRow(out, row);
    return Answer(request.Type, std::move(data));
}

// Rows keep the table's order and are shorter than those of WriteRow, ending at the amount. A
// market without indexes gets a count of 0, not an error.
std::vector<SubRecord> IndexList(const PriceTable& table, const Request& request) {
    ByteReader in(request.Fields());
    const std::uint8_t market = in.U8();
    if (!in.Ok()) return NoSuchSecurity(request.Type);
    std::vector<PriceRow> indexes;
    for (const auto& row : table.Rows())
        if (IsIndex(*row.security) && row.security->market == market) indexes.push_back(row);
    MoveRows(indexes, table.Motion());
    Bytes data;
    ByteWriter out(data);
    out.I32(static_cast<std::int32_t>(indexes.size()));
    for (const PriceRow& row : indexes) {
        out.FixedString(row.security->code, kCodeField);
        out.U8(row.security->market);
        for (float v : {row.price, row.open, row.high, row.low, row.lots, row.amount}) out.F32(v);
    }
    return Answer(request.Type, std::move(data));
}

}  // namespace

// Makes one row per security, none skipped, in the market's order; CustomQuotes finds rows by that
// position.
std::vector<PriceRow> PriceRowsOf(const MarketDay& day) {
    std::vector<PriceRow> rows;
    rows.reserve(day.Market().Securities().size());
    for (const auto& security : day.Market().Securities()) rows.push_back(RowOf(day, security));
    return rows;
}

PriceRow RowAt(const PriceRow& row, QuoteMotion::Move move) { return Now(row, move); }

// Fields 18 to 26 are derived from the row and its security, with 0 where a divisor is missing. An
// unknown field gives every row the key 0, so the stable sort leaves the order unchanged.
float SortKeyOf(const PriceRow& row, int field) {
    const SampleSecurity& s = *row.security;
    const float lot = MarketDay::LotSize(s.kind);
    switch (field) {
        case 1: return CodeNumber(s.code);
        case 2: return row.price;
        case 3: return row.open;
        case 4: return row.high;
        case 5: return row.low;
        case 6: return row.lots;
        case 7: return row.amount;
        case 8: return row.orderRatio;
        case 9: return static_cast<float>(row.trades);
        case 10: return row.inner;
        case 11: return row.outer;
        case 12: return row.bidTotal;
        case 13: return row.bidAverage;
        case 14: return row.askTotal;
        case 15: return row.askAverage;
        case 16: return row.bidPrice;
        case 17: return row.askPrice;
        case 18: return s.prevClose > 0 ? (row.price - s.prevClose) / s.prevClose * 100 : 0;
        case 19: return row.price - s.prevClose;
        case 20: return s.circulatingShares * row.price;
        // The day's volume in lots of 100 shares over the base: the volume ratio at the close.
        case 21: return s.volumeRatioBase > 0 ? row.lots * lot / 100 / s.volumeRatioBase : 0;
        case 22: return s.prevClose > 0 ? (row.high - row.low) / s.prevClose * 100 : 0;
        case 23: return row.trades > 0 ? row.lots / static_cast<float>(row.trades) : 0;
        case 24: return s.totalShares * row.price;
        case 25: return s.circulatingShares > 0 ? row.lots * lot / (s.circulatingShares * 10000) * 100 : 0;
        // Circulating shares are counted in ten thousands: 50000 lots of 100 shares over a count
        // of 10000 are 5000000 / 100000000 * 100 = 5 percent.
        case 26: return row.lots > 0 ? (row.outer - row.inner) / row.lots : 0;
        default: return 0;
    }
}

std::vector<PriceRow> BoardOrder(const std::vector<PriceRow>& rows, int board, int field, bool ascending) {
    struct Board {
        int number;
        std::uint8_t market, kind;
    };
    static constexpr Board kBoards[] = {{61, 1, 2}, {62, 1, 4}, {63, 2, 2}, {64, 2, 4}, {65, 1, 3},
                                        {66, 2, 3}, {67, 1, 6}, {68, 2, 6}, {71, 1, 7}, {72, 2, 7}};
    const auto known = std::find_if(std::begin(kBoards), std::end(kBoards), [&](const Board& b) { return b.number == board; });
    std::vector<PriceRow> members;
    // An unknown board ends as a reply with no rows, not as an error.
    if (known == std::end(kBoards)) return members;
    for (const auto& row : rows)
        if (row.security->market == known->market && row.security->kind == known->kind) members.push_back(row);
    // Descending compares with > instead of reversing the result, so rows with equal keys keep
    // their incoming order both ways.
    std::stable_sort(members.begin(), members.end(), [&](const PriceRow& a, const PriceRow& b) {
        const float ka = SortKeyOf(a, field), kb = SortKeyOf(b, field);
        return ascending ? ka < kb : ka > kb;
    });
    return members;
}

void RegisterPriceTableHandlers(MarketServer& server, std::shared_ptr<const MarketDay> day,
                                std::shared_ptr<const QuoteMotion> motion) {
    // Without a motion the rows stand still, and the code above can use the pointer unchecked.
    if (!motion) motion = std::make_shared<const QuoteMotion>(false);
    // The handlers share this table, so its rows are computed once for all of them, and each
    // handler's copy of the pointer keeps it alive.
    auto table = std::make_shared<const PriceTable>(std::move(day), std::move(motion));
    using Answerer = std::vector<SubRecord> (*)(const PriceTable&, const Request&);
    const std::pair<std::int32_t, Answerer> handlers[] = {{10102, BoardQuotes}, {10104, CustomQuotes}, {10012, IndexList}};
    for (const auto& [type, answerer] : handlers)
        server.SetHandler(type, [table, answer = answerer](const Request& request) { return answer(*table, request); });
}

}  // namespace sim
