// Quote and minute replies: decoding and what they change in a security record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quote/hub/records/DataConvert.h"
#include "quote/hub/records/SecurityRecords.h"

// The replies of the quote and minute requests: decoding (every count checked against the bytes
// present) and what a reply changes in a security record. The hub calls these under its table lock;
// they touch nothing but the record given.
//
// `lot` is the number of shares in one lot of the security (the hub's LotsToVolume of 1).
namespace velmora {

// Decoders of the reply data after the status byte; nothing when the data is too short.
std::optional<TStockSnapshot> DecodeStockQuoteReply(std::span<const std::uint8_t> data);
std::optional<TIndexQuoteRecord> DecodeIndexQuoteReply(std::span<const std::uint8_t> data);

struct TBreadthCounts {
    std::uint8_t market = 0;
    std::int16_t counts[3] = {0, 0, 0};  // as sent: count 1, count 2, count 3
};
std::optional<TBreadthCounts> DecodeBreadthReply(std::span<const std::uint8_t> data);

// One minute reply: the points from `first` on, as sent (cumulative amount and volume in lots).
struct TMinuteReply {
    std::string code;
    std::uint8_t market = 0;
    std::uint16_t first = 0;
    std::vector<TMinutePoint> points;
};
// Nothing when the data is shorter than its header or than the points it announces.
std::optional<TMinuteReply> DecodeMinuteReply(std::span<const std::uint8_t> data);

// The update time a record takes from a quote timed `incoming`: a later time, or an earlier one
// while the stored time lies after 14:59:59 (the first quote of a new day); otherwise `stored`.
std::int32_t NextUpdateTime(std::int32_t stored, std::int32_t incoming);

// A stock quote: volumes to shares (the book volumes, totals and volumes A and B only when the
// security's kind is not 3 or 5, whose books arrive in shares), broken average prices to 0, the
// now-block replaced, the update time moved on and the derived figures recomputed.
void ApplyStockSnapshot(TStockData& stock, TStockSnapshot snapshot, float lot);

// Previous close from the code-table item, average price, change, change %, bid-offer difference,
// order ratio, volume ratio and turnover of a stock record.
void RecalcStockFigures(TStockData& stock);

// Volume / (circulating shares x 10,000) as a fraction; 0 for circulating shares of 0.01 or less.
double TurnoverRate(double volume, const common::TTickerbookItem& item);

// An index quote: previous close from the item, update time, now-block.
void ApplyIndexQuote(TIndexData& index, TIndexQuoteRecord record, float lot);

// Breadth counts of a reply into an index of that market: count 1, 3, 2 in that order.
void ApplyBreadth(TIndexData& index, const TBreadthCounts& breadth);

// Merges today's minute points of a reply into the points held. False, and nothing changed, for
// no points, first + count beyond the day's 251 points, or a first point beyond those held.
// Stock points without volume repeat the previous average (their own price for the day's first
// point); index points without volume have average 0.
bool MergeTodayMinutes(TL2LocadMinuteList& held, const TMinuteReply& reply, float lot, bool isIndex);

// A security's minutes to be saved to its minute file once the table lock was left.
struct TMinuteFileWork {
    bool index = false;
    common::TTickerbookItem item;
    TL2LocadMinuteList minutes;  // shares the record's points
};

// The points of a past day, converted like a stock's; false unless the reply starts at point 0 and
// holds 1 to 251 points.
bool ConvertHistoryMinutes(const TMinuteReply& reply, float lot, std::vector<TL2LocadMinuteData>& points);

// P/E values from the finance block; 0 for an index, a report month outside 1-12 or earnings per
// share not above 0. Multiplied by 8 for B shares of Shanghai.
float CalcPE1(const TStockData& stock);  // price / (net profit / total shares)
float CalcPE2(const TStockData& stock);  // previous close / earnings per share

// Reply of the history request (10027): bars as sent, volumes in lots.
struct THistoryReply {
    std::string code;
    std::uint8_t market = 0;
    std::uint16_t series = 0;     // 1 day bars, any other value five-minute bars
    std::int32_t olderBars = 0;   // 0: no bars exist before the first one sent
    std::vector<THisData> bars;
};
// Nothing when the data is shorter than its header or than the bars it announces.
std::optional<THistoryReply> DecodeHistoryReply(std::span<const std::uint8_t> data);

// Reply of the today's-bars request (10030): one bar per security, volume in lots.
struct TTodayBar {
    std::string code;
    std::uint8_t market = 0;
    float open = 0, high = 0, low = 0, close = 0, amount = 0, volume = 0;
};
struct TTodayBarsReply {
    std::int32_t date = 0;  // 0: the trading date of the code table
    std::vector<TTodayBar> bars;
};
std::optional<TTodayBarsReply> DecodeTodayBarsReply(std::span<const std::uint8_t> data);

// --- Level-2 average series of today's minutes -------------------------------------------------

// The series of an average-series type (10052 bid prices, 10053 offer prices, 10200 bid volumes,
// 10201 offer volumes); nullptr for another type.
SharedList<float> TStockData::*AveSeriesOf(std::int32_t type);
// 10052, 10053, 10200, 10201 (after the sec): n floats from point `start` on, when n > 0,
// start + n <= 251 and the series holds at least `start` points. False when ignored.
bool ApplyAveSeriesReply(std::int32_t type, std::span<const std::uint8_t> rest, TStockData& stock);

}  // namespace velmora
