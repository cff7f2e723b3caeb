// Decoding of quote and minute replies into security records.
#include "quote/hub/quotes/QuoteReplies.h"

#include <cmath>

#include "platform/Bytes.h"
#include "quote/hub/TimeUtil.h"
#include "quote/hub/quotes/QuoteRequests.h"
#include "quote/hub/records/PriceChange.h"

namespace velmora {
namespace {

using platform::ByteReader;

// Code text and market at the head of a quote reply; not read.
constexpr std::size_t kQuoteReplyHead = 10;
constexpr std::uint8_t kKindB = common::kKindBShare;

// The reader is asked once, after the whole record, whether it ran past the end, so a record cut
// short at any field is rejected and never returned half filled. Data shorter than the skipped
// head ends the same way.
template <typename Record>
std::optional<Record> DecodeAfterHead(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    in.Skip(kQuoteReplyHead);
    Record record = Decode<Record>(in);
    if (!in.Ok()) return std::nullopt;
    return record;
}


// One converted point; `cumAmount` and `cumVolume` carry the running totals of the points before.
TL2LocadMinuteData ConvertPoint(const TMinutePoint& point, float lot, float previousAverage, double& cumAmount,
                                double& cumVolume) {
    TL2LocadMinuteData out;
    out.price = point.price;
    // The whole-lot count only decides whether the point traded. The share count below keeps the
    // volume as sent, so a volume under one lot counts as no trading.
    const double lots = std::trunc(static_cast<double>(point.volume));
    const double shares = static_cast<double>(point.volume) * lot;
    out.averagePrice = lots != 0 ? static_cast<float>(point.amount / shares) : previousAverage;
    // Points arrive as running totals and are stored as per-minute differences. With a lot of 100,
    // sent volumes 5, 0, 8 become 500, 0 and 300 shares: the empty point leaves the totals alone,
    // so the third is measured from the first.
    if (lots > 0) {
        out.amount = static_cast<float>(point.amount - cumAmount);
        out.volume = static_cast<float>(shares - cumVolume);
        cumAmount = point.amount;
        cumVolume = shares;
    }
    return out;
}

// Report month of the finance block, 0 when it is not 1-12.
int ReportMonth(const TFinanceBlock& finance) {
    // Takes the two month digits of a date written as year, month, day: 20240630 / 100 is 202406,
    // and % 100 leaves 6.
    const int month = finance.reportDate / 100 % 100;
    return month >= 1 && month <= 12 ? month : 0;
}

float ScalePE(const TStockData& stock, double value) {
    if (stock.item.kind == kKindB && stock.item.market == common::kMarketShanghai) value *= 8;
    return static_cast<float>(value);
}

bool HasPE(const TStockData& stock) {
    return stock.item.kind != common::kKindIndex && ReportMonth(stock.finance) != 0 &&
           stock.finance.earningsPerShare > 0;
}

}  // namespace

std::optional<TStockSnapshot> DecodeStockQuoteReply(std::span<const std::uint8_t> data) {
    return DecodeAfterHead<TStockSnapshot>(data);
}

std::optional<TIndexQuoteRecord> DecodeIndexQuoteReply(std::span<const std::uint8_t> data) {
    return DecodeAfterHead<TIndexQuoteRecord>(data);
}

std::optional<TBreadthCounts> DecodeBreadthReply(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    TBreadthCounts breadth;
    breadth.market = in.U8();
    // No head is skipped here: the data starts with the market byte, followed by three 16-bit
    // counts, 7 bytes in all.
    for (auto& count : breadth.counts) count = in.I16();
    if (!in.Ok()) return std::nullopt;
    return breadth;
}

std::optional<TMinuteReply> DecodeMinuteReply(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    TMinuteReply reply;
    reply.code = in.FixedString(9);
    reply.market = in.U8();
    in.Skip(4);
    reply.first = in.U16();
    const std::uint16_t count = in.U16();
    // The announced count is checked against the bytes left before any point is decoded. Whether
    // the points fit into the day is checked later, by the functions that store them.
    if (!in.Ok() || !in.CanHold(count, TMinutePoint::kSize)) return std::nullopt;
    reply.points = DecodeList<TMinutePoint>(in, count);
    return reply;
}

std::int32_t NextUpdateTime(std::int32_t stored, std::int32_t incoming) {
    // Times compare as plain HHMMSS numbers. With 103000 stored, a late quote of 102959 is
    // ignored; with 150000 stored, 91500 is taken although it is smaller.
    if (incoming > stored || (incoming < stored && stored > 145959)) return incoming;
    return stored;
}

// The snapshot is taken by value because its volumes are scaled in place. Scaling has to come
// before the conversion into the now-block, since the figures derived from that block expect
// shares.
void ApplyStockSnapshot(TStockData& stock, TStockSnapshot snapshot, float lot) {
    snapshot.volume *= lot;
    const std::uint8_t kind = stock.item.kind;
    if (kind != common::kKindCallWarrant && kind != common::kKindPutWarrant) {
        for (auto& level : snapshot.bids) level.volume *= lot;
        for (auto& level : snapshot.offers) level.volume *= lot;
        snapshot.totalOfferVolume *= lot;
        snapshot.totalBidVolume *= lot;
        snapshot.volumeA *= lot;
        snapshot.volumeB *= lot;
    }
    if (IsBrokenPrice(snapshot.averageBidPrice)) snapshot.averageBidPrice = 0;
    if (IsBrokenPrice(snapshot.averageOfferPrice)) snapshot.averageOfferPrice = 0;

    TDataConvert::SnapshotToNowBlock(snapshot, stock.now);
    stock.updateTime = NextUpdateTime(stock.updateTime, snapshot.time);
    // Must come last: it reads the new now-block, and the volume ratio also depends on the update
    // time set just above.
    RecalcStockFigures(stock);
}

double TurnoverRate(double volume, const common::TTickerbookItem& item) {
    // Also nothing for a damaged (not a number) share count.
    if (item.kind == common::kKindIndex || !(item.circulatingShares > 0.01f)) return 0;
    // Circulating shares are held in units of 10,000. A value of 500 means 5,000,000 shares, so a
    // volume of 250,000 gives 0.05.
    return volume / (static_cast<double>(item.circulatingShares) * 10000);
}

void RecalcStockFigures(TStockData& stock) {
    auto& now = stock.now;
    // Set before the change figures, which are computed from it.
    now.prevClose = stock.item.prevClose;
    now.averagePrice = now.volume > 0.001f ? static_cast<float>(static_cast<double>(now.amount) / now.volume) : 0.0f;
    now.change = ChangeOf(now.price, now.prevClose);
    now.changePercent = ChangePercentOf(now.price, now.prevClose);

    const double bids = now.bidVolumeSum;
    const double offers = now.offerVolumeSum;
    now.bidOfferDiff = static_cast<float>(bids - offers);
    // Ranges from -100 to 100 for sums that are not negative: bids of 300 against offers of 100
    // give 200 / 400 * 100 = 50. An empty book gives 0 instead of a division by zero.
    now.orderRatio = bids + offers > 0 ? static_cast<float>((bids - offers) / (bids + offers) * 100) : 0.0f;

    const int minute = TTimeUtil::HmsToMinuteIndex(stock.updateTime);
    const double base = stock.item.volumeRatioBase;
    // The volume so far is projected onto 241 minutes and set against the base. A volume of
    // 120,000 at minute 60 with a base of 2,000 gives 120,000 * 241 / 60 / 2,000 / 100 = 2.41. A
    // minute index of 0 or less would make the division meaningless, so the ratio is then 0.
    now.volumeRatio = base > 0.01 && minute > 0
                          ? static_cast<float>(static_cast<double>(now.volume) * 241 / minute / base / 100)
                          : 0.0f;
    now.turnover = static_cast<float>(TurnoverRate(now.volume, stock.item));
}

void ApplyIndexQuote(TIndexData& index, TIndexQuoteRecord record, float lot) {
    record.volume *= lot;
    index.updateTime = NextUpdateTime(index.updateTime, record.time);
    TDataConvert::IndexRecordToNowBlock(record, index.item.prevClose, index.now);
}

void ApplyBreadth(TIndexData& index, const TBreadthCounts& breadth) {
    // The reply's market is not compared here; choosing an index of that market is up to the
    // caller.
    index.now.breadth = {breadth.counts[0], breadth.counts[2], breadth.counts[1]};
}

bool MergeTodayMinutes(TL2LocadMinuteList& held, const TMinuteReply& reply, float lot, bool isIndex) {
    const std::size_t first = reply.first;
    const std::size_t count = reply.points.size();
    // A first point equal to the number held appends directly; a larger one would leave a gap of
    // points never received.
    if (count == 0 || first + count > kMaxL2MinutePoints || first > held.Size()) return false;

    held.Mutate([&](std::vector<TL2LocadMinuteData>& points) {
        // The list ends where the reply ends, so held points beyond it are dropped: with 100 held,
        // a reply of 20 points from 60 leaves 80.
        points.resize(first + count);
        double cumAmount = 0;
        double cumVolume = 0;
        // The held points store per-minute values, so the running totals before the reply are
        // summed up again. Without them the first merged point would take the whole day's volume
        // so far.
        for (std::size_t i = 0; i < first; ++i) {
            cumAmount += points[i].amount;
            cumVolume += points[i].volume;
        }
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = first + k;
            // For later points of the reply, the previous average is the one this loop has just
            // written, so it carries across a run of minutes without volume.
            const float previousAverage =
                isIndex ? 0.0f : i == 0 ? reply.points[k].price : points[i - 1].averagePrice;
            points[i] = ConvertPoint(reply.points[k], lot, previousAverage, cumAmount, cumVolume);
        }
    });
    return true;
}

bool ConvertHistoryMinutes(const TMinuteReply& reply, float lot, std::vector<TL2LocadMinuteData>& points) {
    const std::size_t count = reply.points.size();
    // Checked before the output is cleared, so a refused reply leaves the caller's points as they
    // were.
    if (reply.first != 0 || count == 0 || count > kMaxL2MinutePoints) return false;
    points.clear();
    points.reserve(count);
    double cumAmount = 0;
    double cumVolume = 0;
    for (const auto& point : reply.points) {
        const float previousAverage = points.empty() ? point.price : points.back().averagePrice;
        points.push_back(ConvertPoint(point, lot, previousAverage, cumAmount, cumVolume));
    }
    return true;
}

float CalcPE1(const TStockData& stock) {
    if (!HasPE(stock)) return 0;
    const auto& finance = stock.finance;
    if (finance.netProfit == 0) return 0;
    // Total shares are in units of 10,000: a profit of 5,000,000 over 1,000 units is 0.5 per
    // share. A loss or a missing share count uses -1, which makes the result negative.
    const double profitPerShare = finance.netProfit > 0.000001f && finance.totalShares > 0.00001f
                                      ? finance.netProfit / (static_cast<double>(finance.totalShares) * 10000)
                                      : -1.0;
    // Falls back to the previous close while the stock has no current price.
    const double price = stock.now.price > 0.0001f ? stock.now.price : stock.item.prevClose;
    // Month / 12 scales the profit to a full year: month 6, price 12 and 0.5 per share give 6 * 12
    // / 0.5 / 12 = 12.
    return ScalePE(stock, ReportMonth(finance) * price / profitPerShare / 12);
}

float CalcPE2(const TStockData& stock) {
    if (!HasPE(stock)) return 0;
    const double eps = stock.finance.earningsPerShare < 0.00001f ? -1.0 : stock.finance.earningsPerShare;
    // Uses the previous close, so quotes during the day do not move it. Month 9, close 20 and
    // earnings of 0.6 give 9 * 20 / 0.6 / 12 = 25.
    return ScalePE(stock, ReportMonth(stock.finance) * static_cast<double>(stock.item.prevClose) / eps / 12);
}

std::optional<THistoryReply> DecodeHistoryReply(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    THistoryReply reply;
    reply.code = in.FixedString(9);
    reply.market = in.U8();
    reply.series = in.U16();
    reply.olderBars = in.I32();
    const std::int32_t count = in.I32();
    // The count is signed, so a negative one is refused before the cast would turn it into a huge
    // size.
    if (!in.Ok() || count < 0 || !in.CanHold(static_cast<std::uint64_t>(count), THisData::kSize)) return std::nullopt;
    reply.bars = DecodeList<THisData>(in, count);
    return reply;
}

std::optional<TTodayBarsReply> DecodeTodayBarsReply(std::span<const std::uint8_t> data) {
    // Nine bytes of code, one of market and six 4-byte floats. It must match the reads in the loop
    // below, as the size check relies on it.
    constexpr std::size_t kRecordSize = 34;
    ByteReader in(data);
    TTodayBarsReply reply;
    reply.date = in.I32();
    const std::int32_t count = in.I32();
    if (!in.Ok() || count < 0 || !in.CanHold(static_cast<std::uint64_t>(count), kRecordSize)) return std::nullopt;
    reply.bars.resize(static_cast<std::size_t>(count));
    for (auto& bar : reply.bars) {
        bar.code = in.FixedString(9);
        bar.market = in.U8();
        bar.open = in.F32();
        bar.high = in.F32();
        bar.low = in.F32();
        bar.close = in.F32();
        bar.amount = in.F32();
        bar.volume = in.F32();
    }
    if (!in.Ok()) return std::nullopt;
    return reply;
}

// Returning a pointer to member lets one routine apply all four series to whichever record it is
// given.
SharedList<float> TStockData::*AveSeriesOf(std::int32_t type) {
    switch (type) {
        case kAveBidPriceRequestType: return &TStockData::aveBidPrices;
        case kAveOfferPriceRequestType: return &TStockData::aveOfferPrices;
        case kAveBidVolumeRequestType: return &TStockData::aveBidVolumes;
        case kAveOfferVolumeRequestType: return &TStockData::aveOfferVolumes;
        default: return nullptr;
    }
}

bool ApplyAveSeriesReply(std::int32_t type, std::span<const std::uint8_t> rest, TStockData& stock) {
    auto member = AveSeriesOf(type);
    if (!member) return false;
    platform::ByteReader in(rest);
    const std::size_t start = in.U16();
    const std::size_t n = in.U16();
    if (!in.Ok() || n == 0 || start + n > kMaxL2MinutePoints || !in.CanHold(n, 4)) return false;
    SharedList<float>& series = stock.*member;
    if (series.Size() < start) return false;
    // Keeps the points before the reply's start and builds the rest in a separate list, so the
    // series changes in a single replacement. With 120 held, 5 values from point 118 give 123
    // points; a start of 0 replaces everything.
    std::vector<float> points(series.Items().begin(), series.Items().begin() + static_cast<std::ptrdiff_t>(start));
    for (std::size_t i = 0; i < n; ++i) points.push_back(in.F32());
    series.Replace(std::move(points));
    return true;
}

}  // namespace velmora
