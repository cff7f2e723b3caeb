// The hub's per-security records of stocks and indexes.
#pragma once

#include <array>
#include <cstdint>

#include "common/Tickerbook.h"
#include "quote/hub/records/FinanceRecords.h"
#include "quote/hub/records/HistoryRecords.h"
#include "quote/hub/records/Level2Records.h"
#include "quote/hub/records/NewsMineRecords.h"
#include "quote/hub/records/QuoteRecords.h"
#include "quote/hub/records/StatRecords.h"

// The hub's per-security records: one TStockData per stock and one TIndexData per index.
//
// Windows read them only as copies taken under the hub's table lock, every few seconds and on
// every repaint. So that a copy stays cheap, every list of a record is a SharedList: a copy shares
// the arrays instead of duplicating them (a day of Level-2 ticks is megabytes), and a reply handler
// that changes a list replaces or copies-on-write that list alone. What is copied element by
// element is only the fixed part: the code-table item, the now-block and the small blocks.
namespace velmora {

using common::TTickerbookItem;

struct TStockData {
    TTickerbookItem item;          // bytes 0-109 of the code-table item
    std::int32_t updateTime = 0;   // hhmmss of the last quote; 0: none since the last reset
    TAllStockNowData now;

    TL2AveOfferPriceData aveOfferPrices;
    TL2AveBidPriceData aveBidPrices;
    TL2AveOfferVolumeData aveOfferVolumes;
    TL2AveBidVolumeData aveBidVolumes;
    TL2LocadMinuteList minutes;    // today's minute points, at most kMaxL2MinutePoints
    TMinuteBlock minuteBlock;      // the 2904-byte block of the local minute file

    TDealDataList deals;
    TL2FullTransAll tickSegments;
    TL2PriceTransList priceLevels;
    TL2CancelDetailList cancelledBuys;
    TL2CancelDetailList cancelledSells;

    TL2OrderQueueTrans bestAsk;
    TL2OrderQueueTrans bestBid;
    std::array<TL2OrderQueueTransHis, kOrderDetailSlots> orderDetails;  // slots 1-6

    TDealStatBlock dealStat{};
    TBigOrderStatBlock bigOrderStat{};
    TBigCancelStatBlock bigCancelStat{};
    // Whether a reply has filled each block: until then its zeros are no figures.
    bool dealStatArrived = false, bigOrderStatArrived = false, bigCancelStatArrived = false;

    TStockStatList stockStats;
    TTractorStatList tractorStats;
    TOrderChipList orderChips;
    THandRateList handRates;
    TInner_OutterList innerOuter;
    TTractorNumList tractorNums;
    TBigOrderList bigOrders;
    TSingleDynArray relativeChange;

    std::uint8_t period = 0;       // of the last snapshot copy, 1-7
    THisData2 bars;

    TQuanDataList exRights;
    TFinanceBlock finance;

    TNewsMine newsMine;
    TNewsMineDateIndexItem newsMineIndex;
    THisStockNameList historyNames;

    TSZRelationStockData related;
    TSZFullTransReturnData relatedReply;
    TSZTransAllData orderQueues;

    bool operator==(const TStockData&) const = default;
};

struct TIndexData {
    TTickerbookItem item;
    std::int32_t updateTime = 0;
    TAllIndexNowData now;
    TL2LocadMinuteList minutes;
    TMinuteBlock minuteBlock;
    std::uint8_t period = 0;
    THisData2 bars;
    TNewsMine newsMine;
    TNewsMineDateIndexItem newsMineIndex;

    bool operator==(const TIndexData&) const = default;
};

}  // namespace velmora
