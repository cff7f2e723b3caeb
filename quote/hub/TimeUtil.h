// Dates, times, the trading-minute axes and rounding.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace velmora {

// Dates, integer dates yyyymmdd, integer times hhmmss and their texts, and the two trading-minute
// axes of the quote charts: 242 points of ordinary minute data (09:30-11:30, 13:00-15:00) and 251
// points of Level-2 minute data, which begin with the opening call auction (09:15-09:25).
class TTimeUtil {
public:
    using Date = std::chrono::sys_days;
    using Time = std::chrono::system_clock::time_point;  // read as local clock time

    static std::int32_t DateToYmd(Date date);
    // Values below 19000101 or above 20991231 give 1900-01-01; an impossible date in that range
    // throws std::invalid_argument.
    static Date YmdToDate(std::int32_t ymd);
    // "2024年3月5日"; 1900-01-01 gives "-".
    static std::string DateToChineseText(Date date);
    // "2024-03-05" with the given separator.
    static std::string DateToSeparatedText(char separator, Date date);
    static std::int64_t DayDifference(Date first, Date second);  // absolute
    static std::int64_t DaysBetweenDates(Date first, Date second);
    static std::int64_t DaysBetweenYmd(std::int32_t first, std::int32_t second);
    // Monday-to-Friday dates strictly between a and b; 0 when a is not before b.
    static std::int32_t WeekdaysBetweenYmd(std::int32_t a, std::int32_t b);
    static std::int32_t NextYmd(std::int32_t ymd);

    static std::int32_t TimeToHms(Time time);
    static std::int32_t NowHms();
    // The last six digits as "hh:mm:ss".
    static std::string HmsToText(std::int32_t hms);
    // "hh:mm:ss", or "--:--:--" when the value is no valid time.
    static std::string HmsToLongTimeText(std::int32_t hms);

    // Index on the 242-point axis; -1 outside the trading sessions or for an impossible time.
    static int TimeToMinuteIndex(Time time);
    static int HmsToMinuteIndex(std::int32_t hms);
    // Index on the 251-point Level-2 axis; -1 outside it.
    static int TimeToL2MinuteIndex(Time time);
    static int HmsToL2MinuteIndex(std::int32_t hms);
    // Clock time of a Level-2 index (clamped to 0..250): "09:31", or "09点31分" with Chinese units.
    static std::string L2MinuteIndexToText(int index, bool chineseUnits);
    // Clock time of a Level-2 index as hhmm; 251 gives 1500, anything else outside 0..250 gives 0.
    static std::int32_t L2MinuteIndexToHhmm(int index);
};

// The nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4); 0 for a value that is
// not a number or does not fit.
std::int64_t SafeRound(double value);

}  // namespace velmora
