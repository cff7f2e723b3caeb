// The rows of the detail tables, built from copies of the hub's records: ticks, deals by price,
// the order-book replay, cancellations, an index's minutes and a K-line series.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quote/hub/records/HistoryRecords.h"
#include "quote/hub/records/Level2Records.h"
#include "quote/hub/records/QuoteRecords.h"
#include "quote/lists/details/DetailTable.h"
#include "quote/panels/ColorTheme.h"

namespace velmora {

// What the deal details paint of one stock, copied under the hub's table lock.
struct TDealSnapshot {
    std::string name;      // short name, UTF-8
    std::uint8_t kind = 0; // code-table class
    double prevClose = 0;
    TL2PriceTransList priceLevels;
    TL2CancelDetailList cancelledBuys;
    TL2CancelDetailList cancelledSells;
};

// Prices of code-table classes 3 to 6 show three decimals, all others two.
int PriceDecimals(std::uint8_t kind);
// "hh:mm:ss" of an hhmmss value.
std::string HmsText(std::int64_t hms);

// Numbering within a second: the first row shows its time; each later row of the same second as
// the record before it shows 2, 3, ... instead. One counter per table.
class TSameSecondNumbering {
public:
    std::string Next(const std::string& time);

private:
    bool first_ = true;
    std::string previous_;
    int counter_ = 1;
};

// The tick table (kind 0): the window's records up to `lines` rows, stopping at a record whose
// time is 0.
std::vector<TDetailRow> TickRows(const std::vector<TL2FullTrans>& window, int lines, int decimals, const ColorBlock& colors);
// The volume-by-price table (kind 1), in the list's order (the table sorts it by price).
std::vector<TDetailRow> PriceLevelRows(const TL2PriceTransList& levels, double prevClose, int decimals,
                                       const ColorBlock& colors);
// The order-book replay (kind 2) of the shown window starting at tick `top`, with the volumes of
// the restored orders summed over `wide`, the ticks from `wideStart`.
std::vector<TDetailRow> ReplayRows(const std::vector<TL2FullTrans>& window, int top, int lines,
                                   const std::vector<TL2FullTrans>& wide, int decimals, const ColorBlock& colors);
// A cancellation table (kinds 3 and 4) from record `top`, at most `lines` rows.
std::vector<TDetailRow> CancelRows(const TL2CancelDetailList& list, int top, int lines, double prevClose,
                                   int decimals, const ColorBlock& colors);

// The two halves of an index's day on the Level-2 minute axis, 121 rows each.
inline constexpr int kMinuteRowsPerHalf = 121;
// `stamp`: the index record's time stamp (hhmmss); minutes after it show only number and time.
std::vector<TDetailRow> MinuteRows(const TL2LocadMinuteList& minutes, std::int32_t stamp, bool afternoon,
                                   const ColorBlock& colors, const TDetailRow* morningLast = nullptr);
// "hh:mm" of the index record's time stamp, as the minute rows compare it.
std::string StampText(std::int32_t stamp);

// The K-line table (kind 5): the bars (oldest first) shown newest first; `turnover` gives the
// turnover of a volume as a fraction.
std::vector<TDetailRow> PeriodRows(const std::vector<THisData>& bars, int period,
                                   const std::function<double(double volume)>& turnover, const ColorBlock& colors);
// The period's name: "日", "周", "月", "5分钟", "15分钟", "30分钟", "60分钟".
std::string PeriodName(int period);

}  // namespace velmora
