// Bars, ex-rights records and former names of a security.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "common/RecordCodec.h"
#include "common/SharedList.h"

// Bars, ex-rights records and history names of a security.
namespace velmora {

// One bar: the record of the history files.
struct THisData {
    std::int32_t date = 0;  // yyyymmdd; the first bar of a day file may carry 10^8 on top
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    float amount = 0;  // yuan
    float volume = 0;  // shares

    static constexpr std::size_t kSize = 28;
    static constexpr auto Fields() {
        using T = THisData;
        return std::tuple{&T::date, &T::open, &T::high, &T::low, &T::close, &T::amount, &T::volume};
    }
    bool operator==(const THisData&) const = default;
};
VELMORA_RECORD_SIZE(THisData, 28);

// Bars as the charts take them: seven parallel arrays of equal length, oldest bar first.
struct THisData2 {
    SharedList<std::uint32_t> dates;  // yyyymmdd, or mmddhhmm for 5-minute bars
    SharedList<float> open;
    SharedList<float> high;
    SharedList<float> low;
    SharedList<float> close;
    SharedList<float> amount;
    SharedList<float> volume;

    std::size_t Size() const { return dates.Size(); }
    void Clear() { *this = THisData2{}; }
    bool operator==(const THisData2&) const = default;
};

// One ex-rights record.
struct TQuanData {
    std::uint8_t flag = 0;   // 1 when the record's last field is 1 (share reform)
    std::int32_t date = 0;   // ex-rights date yyyymmdd
    float bonusShares = 0;       // per 10 shares
    float transferredShares = 0; // per 10 shares
    float cashDividend = 0;
    float rightsShares = 0;      // per 10 shares
    float rightsPrice = 0;
    bool operator==(const TQuanData&) const = default;
};
using TQuanDataList = SharedList<TQuanData>;

// One former name of a security and the date it took effect.
struct THisStockNameData {
    std::string name;  // GB2312 bytes
    std::int32_t startDate = 0;
    std::int32_t value = 0;  // third number of the line; kept, not used
    bool operator==(const THisStockNameData&) const = default;
};
using THisStockNameList = SharedList<THisStockNameData>;

}  // namespace velmora
