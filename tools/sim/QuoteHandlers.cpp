// The simulated server's answers to quote, minute and history requests.
#include "tools/sim/QuoteHandlers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

#include "platform/Bytes.h"
#include "tools/sim/QuoteMotion.h"
#include "tools/sim/SampleShareFinance.h"
#include "tools/sim/http/SampleF10Model.h"

namespace sim {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::ByteWriter;

// Trading phases of the snapshot's flag byte: still quotes are the day at the close, after the
// centralised call auction ("集中竞价闭市"); moving quotes are a market still trading ("连续竞价阶段").
constexpr std::uint8_t kPhaseTrading = 2;
constexpr std::uint8_t kPhaseAtClose = 5;

// The 225-byte snapshot after the day's last point. Warrants (kinds 3 and 5) deliver their book
// in shares, everything else in lots.
void WriteSnapshot(ByteWriter& out, const MarketDay& day, const SampleSecurity& security, QuoteMotion::Move move,
                   bool trading) {
    const auto today = day.TodayBar(security);
    const auto bar = QuoteMotion::Moved(security, today, move);
    const auto book = day.OrderBook(security, bar.close);  // the book stands around the moving price
    const bool bookInShares = security.kind == common::kKindCallWarrant || security.kind == common::kKindPutWarrant;
    const float bookScale = bookInShares ? MarketDay::LotSize(security.kind) : 1.0f;
    double offerSum = 0, bidSum = 0, offerValue = 0, bidValue = 0;
    for (int level = 0; level < 10; ++level) {
        offerSum += book.offerLots[level];
        bidSum += book.bidLots[level];
        offerValue += book.offerLots[level] * book.offerPrices[level];
        bidValue += book.bidLots[level] * book.bidPrices[level];
    }
    // Orders beyond the tenth level: three to five times the visible ones, a little further out.
    const float totalOffer = static_cast<float>(offerSum * 4), totalBid = static_cast<float>(bidSum * 4);
    out.I32(move.time);
    out.F32(totalOffer * bookScale);
    out.F32(static_cast<float>(offerValue / offerSum * 1.01));
    for (int level = 0; level < 10; ++level) {
        out.F32(book.offerPrices[level]);
        out.F32(book.offerLots[level] * bookScale);
    }
    for (int level = 0; level < 10; ++level) {
        out.F32(book.bidPrices[level]);
        out.F32(book.bidLots[level] * bookScale);
    }
    out.F32(totalBid * bookScale);
    out.F32(static_cast<float>(bidValue / bidSum * 0.99));
    out.F32(bar.high);
    out.F32(bar.low);
    out.F32(bar.close);
    out.F32(bar.open);
    out.F32(bar.lots);
    out.F32(bar.amount);
    out.I32(static_cast<std::int32_t>(bar.lots / 7) + 1);  // trades
    const float outer = QuoteMotion::OuterLots(security, today, move);
    out.F32(outer * bookScale);                 // volume A
    out.F32((bar.lots - outer) * bookScale);    // volume B
    out.U8(trading ? kPhaseTrading : kPhaseAtClose);  // flag: the trading phase
    const auto [pe1, pe2] = SamplePriceEarnings(security, SampleShareFinanceOf(day.Market(), security), bar.close);
    const bool bond = security.kind == common::kKindGovernmentBond || security.kind == common::kKindCorporateBond ||
                      security.kind == common::kKindConvertibleBond;
    // A Shenzhen bond's ratio fields: the interest accrued per 100 yuan and its pages' yield to
    // maturity. A Shanghai bond's the client shows under the share's captions: none.
    const std::int32_t date = day.Market().TradeDate();
    const bool shenzhenBond = bond && security.market == common::kMarketShenzhen;
    out.F32(shenzhenBond ? static_cast<float>(SampleAccruedInterest(security, date)) : bond ? 0.0f : pe1);
    out.F32(shenzhenBond ? static_cast<float>(SampleYieldToMaturity(security, date)) : bond ? 0.0f : pe2);
}

std::vector<SubRecord> StockQuote(const MarketDay& day, const QuoteMotion& motion, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = SecurityOf(day.Market(), in);
    if (!security || IsIndex(*security)) return NoSuchSecurity(request.Type);
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    WriteSnapshot(out, day, *security, motion.Next(security->InnerCode()), motion.Moving());
    return Answer(request.Type, std::move(data));
}

// An index moves by a thousandth of its close per step; its market trades on.
std::vector<SubRecord> IndexQuote(const MarketDay& day, const QuoteMotion& motion, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = SecurityOf(day.Market(), in);
    if (!security || !IsIndex(*security)) return NoSuchSecurity(request.Type);
    const QuoteMotion::Move move = motion.Next(security->InnerCode());
    const auto bar = QuoteMotion::Moved(*security, day.TodayBar(*security), move);
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    out.I32(move.time);
    for (float v : {bar.close, bar.amount, bar.lots, bar.open, bar.high, bar.low}) out.F32(v);
    return Answer(request.Type, std::move(data));
}

// Rising, unchanged and falling shares of the market, in the order of the reply: each at the
// market's newest round, as its quote shows it.
std::vector<SubRecord> Breadth(const MarketDay& day, const QuoteMotion& motion, const Request& request) {
    ByteReader in(request.Fields());
    const std::uint8_t market = in.U8();
    if (!in.Ok()) return NoSuchSecurity(request.Type);
    const QuoteMotion::Move move = motion.Current();
    std::int16_t rising = 0, falling = 0, flat = 0;
    for (const auto& security : day.Market().Securities()) {
        if (security.market != market || !IsShare(security)) continue;
        const float close = motion.Moving() ? QuoteMotion::Moved(security, day.TodayBar(security), move).close
                                            : day.Minutes(security).back().price;
        if (close > security.prevClose) ++rising;
        else if (close < security.prevClose) ++falling;
        else ++flat;
    }
    Bytes data;
    ByteWriter out(data);
    out.U8(market);
    out.I16(rising);
    out.I16(flat);
    out.I16(falling);
    return Answer(request.Type, std::move(data));
}

// The points from the one asked for on (which the client asks for again). Beside moving quotes
// today's end at the newest quote.
std::vector<SubRecord> Minutes(const MarketDay& day, const QuoteMotion& motion, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = SecurityOf(day.Market(), in);
    const std::int32_t date = in.I32();
    const std::int16_t first = in.I16();
    if (!security || !in.Ok()) return NoSuchSecurity(request.Type);
    const bool today = date == 0 || date == day.Market().TradeDate();
    const auto points = motion.Moving() && today ? QuoteMotion::Minutes(day, *security, motion.MinutesServed(security->InnerCode()))
                                                 : day.Minutes(*security, date);
    if (points.empty()) return NoSuchSecurity(request.Type);
    const std::size_t from = std::clamp<std::size_t>(first < 0 ? 0 : first, 0, points.size());
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    out.I32(date == 0 ? day.Market().TradeDate() : date);
    out.U16(static_cast<std::uint16_t>(from));
    out.U16(static_cast<std::uint16_t>(points.size() - from));
    for (std::size_t i = from; i < points.size(); ++i) {
        out.F32(points[i].price);
        out.F32(points[i].cumAmount);
        out.F32(points[i].cumLots);
    }
    return Answer(request.Type, std::move(data));
}

void WriteBar(ByteWriter& out, const MarketDay::Bar& bar) {
    out.I32(bar.date);
    for (float v : {bar.open, bar.high, bar.low, bar.close, bar.amount, bar.lots}) out.F32(v);
}

// Day bars (series 1) or 5-minute bars (2) from one date to another, both included.
std::vector<SubRecord> History(const MarketDay& day, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = SecurityOf(day.Market(), in);
    const std::uint16_t series = in.U16();
    const std::int32_t from = in.I32();
    const std::int32_t to = in.I32();
    if (!security || !in.Ok()) return NoSuchSecurity(request.Type);

    const auto days = day.DayBars(*security);
    std::vector<MarketDay::Bar> bars;
    bool older = false;
    if (series == 1) {
        for (const auto& bar : days) {
            if (bar.date < from) older = true;
            else if (bar.date <= to) bars.push_back(bar);
        }
    } else {
        const std::size_t reach = days.size() > kFiveMinuteHistoryDays ? days.size() - kFiveMinuteHistoryDays : 0;
        for (std::size_t k = reach; k < days.size(); ++k) {
            if (days[k].date < from) {
                older = true;
            } else if (days[k].date <= to) {
                const auto five = day.FiveMinuteBars(*security, days[k].date);
                bars.insert(bars.end(), five.begin(), five.end());
            }
        }
    }
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    out.U16(series);
    out.I32(older ? 1 : 0);
    out.I32(static_cast<std::int32_t>(bars.size()));
    for (const auto& bar : bars) WriteBar(out, bar);
    return Answer(request.Type, std::move(data));
}

// One of the four Level-2 average series (10052 bid prices, 10053 offer prices, 10200 bid volumes,
// 10201 offer volumes) from a start point on: the prices a few ticks off the point's price, the
// volumes a share of the minute's average. Beside moving quotes they end where today's minutes do.
std::vector<SubRecord> AverageSeries(const MarketDay& day, const QuoteMotion& motion, const Request& request) {
    ByteReader in(request.Fields());
    const SampleSecurity* security = SecurityOf(day.Market(), in);
    const std::uint16_t start = in.U16();
    if (!security || IsIndex(*security) || !in.Ok()) return NoSuchSecurity(request.Type);
    const auto points = motion.Moving() ? QuoteMotion::Minutes(day, *security, motion.MinutesServed(security->InnerCode()))
                                        : day.Minutes(*security);
    const std::size_t from = std::min<std::size_t>(start, points.size());
    const float tick = MarketDay::Tick(*security);
    const auto base = static_cast<float>(MarketDay::LotsPerMinute(*security));
    Bytes data;
    ByteWriter out(data);
    WriteSecurity(out, *security);
    out.U16(static_cast<std::uint16_t>(from));
    out.U16(static_cast<std::uint16_t>(points.size() - from));
    for (std::size_t i = from; i < points.size(); ++i) {
        const float wave = 1 + 0.2f * static_cast<float>((i * 7) % 10) / 10;
        switch (request.Type) {
            case 10052: out.F32(points[i].price - 3 * tick); break;
            case 10053: out.F32(points[i].price + 3 * tick); break;
            case 10200: out.F32(std::floor(base * 2 * wave)); break;
            default: out.F32(std::floor(base * 2.2f / wave)); break;
        }
    }
    return Answer(request.Type, std::move(data));
}

// Today's bar of every security of the market, at the market's newest round.
std::vector<SubRecord> TodayBars(const MarketDay& day, const QuoteMotion& motion, const Request& request) {
    const auto& all = day.Market().Securities();
    const QuoteMotion::Move move = motion.Current();
    Bytes data;
    ByteWriter out(data);
    out.I32(0);  // the trading date of the code table
    out.I32(static_cast<std::int32_t>(all.size()));
    for (const auto& security : all) {
        const auto still = day.TodayBar(security);
        const auto bar = motion.Moving() ? QuoteMotion::Moved(security, still, move) : still;
        WriteSecurity(out, security);
        for (float v : {bar.open, bar.high, bar.low, bar.close, bar.amount, bar.lots}) out.F32(v);
    }
    return Answer(request.Type, std::move(data));
}

}  // namespace

void RegisterQuoteHandlers(MarketServer& server, std::shared_ptr<const MarketDay> day, bool movingQuotes) {
    RegisterQuoteHandlers(server, std::move(day), std::make_shared<const QuoteMotion>(movingQuotes));
}

void RegisterQuoteHandlers(MarketServer& server, std::shared_ptr<const MarketDay> day, std::shared_ptr<const QuoteMotion> motion) {
    server.SetHandler(10101, [day, motion](const Request& request) { return StockQuote(*day, *motion, request); });
    server.SetHandler(10007, [day, motion](const Request& request) { return IndexQuote(*day, *motion, request); });
    server.SetHandler(10004, [day, motion](const Request& request) { return Minutes(*day, *motion, request); });
    server.SetHandler(10008, [day, motion](const Request& request) { return Breadth(*day, *motion, request); });
    server.SetHandler(10030, [day, motion](const Request& request) { return TodayBars(*day, *motion, request); });
    server.SetHandler(10027, [day](const Request& request) { return History(*day, request); });
    for (const std::int32_t type : {10052, 10053, 10200, 10201})
        server.SetHandler(type, [day, motion](const Request& request) { return AverageSeries(*day, *motion, request); });
}

}  // namespace sim
