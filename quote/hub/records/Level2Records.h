// Level-2 records of one security: deals, ticks, queues, cancellations and order details.
#pragma once

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "common/RecordCodec.h"
#include "common/SharedList.h"

// Level-2 data of one security: deals, ticks in segments, deals by price, cancellations, order
// queues, order details, related securities and full order queues.
namespace velmora {

// One deal of the deal list.
struct TDealData {
    std::int32_t time = 0;  // hhmmss, plus 1,000,000 when the deal was sell-initiated
    float price = 0;
    float volume = 0;       // shares

    static constexpr std::size_t kSize = 12;
    static constexpr auto Fields() { return std::tuple{&TDealData::time, &TDealData::price, &TDealData::volume}; }
    bool operator==(const TDealData&) const = default;
};
VELMORA_RECORD_SIZE(TDealData, 12);
using TDealDataList = SharedList<TDealData>;
inline constexpr std::int32_t kSellInitiatedTime = 1000000;

// One tick-by-tick trade.
struct TL2FullTrans {
    std::uint32_t time = 0;       // hhmmss
    float price = 0;
    float volume = 0;             // shares (lots for code-table classes 3 and 5: kept as delivered)
    std::uint8_t direction = 0;   // 1 buy-initiated, 255 sell-initiated, 0 neither
    std::uint32_t orderGroup = 0; // consecutive ticks of one restored order share it (kept as received)
    std::int8_t orderSide = 0;    // restored order: positive buy, negative sell, 0 none (kept as received)

    static constexpr std::size_t kSize = 18;
    static constexpr auto Fields() {
        using T = TL2FullTrans;
        return std::tuple{&T::time, &T::price, &T::volume, &T::direction, &T::orderGroup, &T::orderSide};
    }
    bool operator==(const TL2FullTrans&) const = default;
};
VELMORA_RECORD_SIZE(TL2FullTrans, 18);
using TL2FullTransList = SharedList<TL2FullTrans>;

// A run of consecutive ticks: its first tick's 0-based position in the day and the ticks.
struct TL2FullTransAllItem {
    std::int32_t startIndex = 0;
    TL2FullTransList ticks;

    std::int64_t EndIndex() const { return static_cast<std::int64_t>(startIndex) + static_cast<std::int64_t>(ticks.Size()); }
    bool operator==(const TL2FullTransAllItem&) const = default;
};
// The tick segments, sorted by start and not overlapping.
using TL2FullTransAll = SharedList<TL2FullTransAllItem>;

// Traded volume at one price.
struct TL2PriceTrans {
    float price = 0;
    float volume = 0;
    float innerVolume = 0;  // kept as received
    float outerVolume = 0;  // kept as received

    static constexpr std::size_t kSize = 16;
    static constexpr auto Fields() {
        using T = TL2PriceTrans;
        return std::tuple{&T::price, &T::volume, &T::innerVolume, &T::outerVolume};
    }
    bool operator==(const TL2PriceTrans&) const = default;
};
VELMORA_RECORD_SIZE(TL2PriceTrans, 16);
using TL2PriceTransList = SharedList<TL2PriceTrans>;

// One cancelled order.
struct TL2CancelDetail {
    std::int32_t time = 0;  // as received
    float price = 0;
    float volume = 0;       // shares

    static constexpr std::size_t kSize = 12;
    static constexpr auto Fields() { return std::tuple{&TL2CancelDetail::time, &TL2CancelDetail::price, &TL2CancelDetail::volume}; }
    bool operator==(const TL2CancelDetail&) const = default;
};
VELMORA_RECORD_SIZE(TL2CancelDetail, 12);
using TL2CancelDetailList = SharedList<TL2CancelDetail>;

// One order in the queue at the best bid or ask (kept as received).
struct TL2SubOrder {
    std::int32_t volume = 0;
    std::uint8_t status = 0;
    std::int32_t earlierVolume = 0;

    static constexpr std::size_t kSize = 9;
    static constexpr auto Fields() { return std::tuple{&TL2SubOrder::volume, &TL2SubOrder::status, &TL2SubOrder::earlierVolume}; }
    bool operator==(const TL2SubOrder&) const = default;
};
VELMORA_RECORD_SIZE(TL2SubOrder, 9);
using TL2SubOrderList = SharedList<TL2SubOrder>;

// The 10-byte head of a best-queue block.
struct TL2OrderQueueHeader {
    float price = 0;
    std::int32_t totalOrders = 0;  // orders at the price
    std::uint16_t entryCount = 0;  // entries delivered

    static constexpr std::size_t kSize = 10;
    static constexpr auto Fields() {
        using T = TL2OrderQueueHeader;
        return std::tuple{&T::price, &T::totalOrders, &T::entryCount};
    }
    bool operator==(const TL2OrderQueueHeader&) const = default;
};
VELMORA_RECORD_SIZE(TL2OrderQueueHeader, 10);

// The order queue at the best bid or the best ask.
struct TL2OrderQueueTrans {
    TL2OrderQueueHeader header;
    TL2SubOrderList entries;
    bool operator==(const TL2OrderQueueTrans&) const = default;
};

// One order of an order-detail slot (kept as received).
struct TL2SubOrderHis {
    std::int32_t volume = 0;

    static constexpr std::size_t kSize = 4;
    static constexpr auto Fields() { return std::tuple{&TL2SubOrderHis::volume}; }
    bool operator==(const TL2SubOrderHis&) const = default;
};
VELMORA_RECORD_SIZE(TL2SubOrderHis, 4);
using TL2SubOrderListHis = SharedList<TL2SubOrderHis>;

// The 16-byte head of an order-detail reply.
struct TL2OrderQueueHisHeader {
    std::int16_t side = 0;
    std::array<std::uint8_t, 12> kept{};  // kept as received
    std::uint16_t entryCount = 0;

    static constexpr std::size_t kSize = 16;
    static constexpr auto Fields() {
        using T = TL2OrderQueueHisHeader;
        return std::tuple{&T::side, &T::kept, &T::entryCount};
    }
    bool operator==(const TL2OrderQueueHisHeader&) const = default;
};
VELMORA_RECORD_SIZE(TL2OrderQueueHisHeader, 16);

// An order-detail slot: the orders queued at one chosen price level.
struct TL2OrderQueueTransHis {
    TL2OrderQueueHisHeader header;
    TL2SubOrderListHis entries;
    bool operator==(const TL2OrderQueueTransHis&) const = default;
};
inline constexpr std::size_t kOrderDetailSlots = 6;

// Related securities of a stock. Every entry starts with the code text and market; the values
// from offset 10 on are filled from the related-quote reply.
struct TSZZZData {  // a convertible bond
    std::array<char, 9> code{};
    std::uint8_t market = 0;
    float price = 0;
    float issuePrice = 0;
    float conversionPrice = 0;
    float couponRate = 0;
    std::int32_t conversionEndDate = 0;

    static constexpr std::size_t kSize = 30;
    static constexpr auto Fields() {
        using T = TSZZZData;
        return std::tuple{&T::code, &T::market, &T::price, &T::issuePrice, &T::conversionPrice, &T::couponRate,
                          &T::conversionEndDate};
    }
    bool operator==(const TSZZZData&) const = default;
};
VELMORA_RECORD_SIZE(TSZZZData, 30);

struct TSZQZData {  // a bond
    std::array<char, 9> code{};
    std::uint8_t market = 0;
    float price = 0;
    float issuePrice = 0;
    float couponRate = 0;
    std::int32_t maturityDate = 0;

    static constexpr std::size_t kSize = 26;
    static constexpr auto Fields() {
        using T = TSZQZData;
        return std::tuple{&T::code, &T::market, &T::price, &T::issuePrice, &T::couponRate, &T::maturityDate};
    }
    bool operator==(const TSZQZData&) const = default;
};
VELMORA_RECORD_SIZE(TSZQZData, 26);

struct TSZWarrantData {  // a call or put warrant
    std::array<char, 9> code{};
    std::uint8_t market = 0;
    float price = 0;
    float exercisePrice = 0;
    std::int32_t exerciseDate = 0;

    static constexpr std::size_t kSize = 22;
    static constexpr auto Fields() {
        using T = TSZWarrantData;
        return std::tuple{&T::code, &T::market, &T::price, &T::exercisePrice, &T::exerciseDate};
    }
    bool operator==(const TSZWarrantData&) const = default;
};
VELMORA_RECORD_SIZE(TSZWarrantData, 22);

using TSZZZDatas = SharedList<TSZZZData>;
using TSZQZDatas = SharedList<TSZQZData>;
using TSZWarrantDatas = SharedList<TSZWarrantData>;

struct TSZRelationStockDataItem {
    TSZZZDatas convertibles;      // code-table class 10
    TSZQZDatas bonds;             // class 8
    TSZWarrantDatas callWarrants;
    TSZWarrantDatas putWarrants;
    bool operator==(const TSZRelationStockDataItem&) const = default;
};

struct TSZRelationStockData {
    std::int32_t convertibleCount = 0;
    std::int32_t bondCount = 0;
    std::int32_t callWarrantCount = 0;
    std::int32_t putWarrantCount = 0;
    TSZRelationStockDataItem lists;
    bool operator==(const TSZRelationStockData&) const = default;
};

// One item of the related-quote reply: a related security, its list number (1-4) and five values
// (latest price, issue or exercise price, conversion price, coupon rate, date).
struct TSZFullTransReturnItem {
    std::array<char, 9> code{};
    std::uint8_t market = 0;
    std::uint8_t listNumber = 0;
    float price = 0;
    float issuePrice = 0;
    float conversionPrice = 0;
    float couponRate = 0;
    std::int32_t date = 0;

    static constexpr std::size_t kSize = 31;
    static constexpr auto Fields() {
        using T = TSZFullTransReturnItem;
        return std::tuple{&T::code, &T::market, &T::listNumber, &T::price, &T::issuePrice, &T::conversionPrice,
                          &T::couponRate, &T::date};
    }
    bool operator==(const TSZFullTransReturnItem&) const = default;
};
VELMORA_RECORD_SIZE(TSZFullTransReturnItem, 31);

// The related-quote reply as received.
struct TSZFullTransReturnData {
    SharedList<TSZFullTransReturnItem> items;
    bool operator==(const TSZFullTransReturnData&) const = default;
};

// One price level of the full order queues: on the wire 20 + 4 x orderCount bytes.
struct TSZTransAllDataItem {
    float price = 0;
    std::int32_t totalVolume = 0;
    std::int32_t time = 0;  // hhmmss
    std::int32_t increment = 0;
    std::vector<std::int32_t> orderVolumes;  // orderCount on the wire

    static constexpr std::size_t kHeadSize = 20;
    bool operator==(const TSZTransAllDataItem&) const = default;
};
using TSZTransAllDataItems = SharedList<TSZTransAllDataItem>;

// Reads one item; false (reader failed) when its order count is negative or runs past the end.
bool DecodeTransAllItem(platform::ByteReader& in, TSZTransAllDataItem& item);
void EncodeTransAllItem(platform::ByteWriter& out, const TSZTransAllDataItem& item);

struct TSZTransAllData {
    std::int32_t bidCount = 0;
    TSZTransAllDataItems bids;
    std::int32_t askCount = 0;
    TSZTransAllDataItems asks;
    bool operator==(const TSZTransAllData&) const = default;
};

}  // namespace velmora
