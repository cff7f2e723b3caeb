// A generated Level-2 day of one security for the hub benchmarks.
#pragma once

#include <vector>

#include "quote/hub/records/SecurityRecords.h"

// Fills a stock record with a day of Level-2 data: `ticks` ticks in one segment, as many deals,
// a full minute list, cancellations and price levels.
inline void FillLevel2Day(velmora::TStockData& stock, std::size_t ticks) {
    using namespace velmora;
    std::vector<TL2FullTrans> tickList(ticks, TL2FullTrans{93000, 10.5f, 100.0f, 1, 0, 0});
    stock.tickSegments.Replace({TL2FullTransAllItem{0, TL2FullTransList(std::move(tickList))}});
    stock.deals.Replace(std::vector<TDealData>(ticks, TDealData{93000, 10.5f, 100.0f}));
    stock.minutes.Replace(std::vector<TL2LocadMinuteData>(kMaxL2MinutePoints));
    stock.cancelledBuys.Replace(std::vector<TL2CancelDetail>(ticks / 10));
    stock.cancelledSells.Replace(std::vector<TL2CancelDetail>(ticks / 10));
    stock.priceLevels.Replace(std::vector<TL2PriceTrans>(200));
}
