// Dates, times, trading-minute axes and rounding.
#include "quote/hub/TimeUtil.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace velmora {
namespace {

using namespace std::chrono;

// Converts between calendar dates, yyyymmdd and hhmmss integers, display texts and chart indexes,
// and rounds doubles. Time points first become local hhmmss, then a minute of the day, which a
// table of spans maps to an index; L2IndexMinute goes back from index to minute. All functions are
// stateless, and kNoDate serves as the marker for a date outside the accepted range.
constexpr std::int32_t kFirstYmd = 19000101;
constexpr std::int32_t kLastYmd = 20991231;
constexpr TTimeUtil::Date kNoDate = sys_days{year{1900} / January / 1};

// Minutes of the day of an integer time; -1 when hour or minute is out of range.
int MinuteOfDay(std::int32_t hms) {
    // 93059 gives hour 9 and minute 30, so 570. The seconds are neither used nor checked.
    if (hms < 0) return -1;
    int hour = hms / 10000;
    int minute = hms / 100 % 100;
    if (hour > 23 || minute > 59) return -1;
    return hour * 60 + minute;
}

std::int32_t LocalHms(TTimeUtil::Time time) {
    std::time_t t = system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
}

// One row of an axis: minutes [from, to] map to first + (m - from) * step.
struct AxisSpan {
    // Step 1 gives each minute its own index; step 0 puts the whole span on one index. With {780,
    // 900, 121, 1}, 13:05 is minute 785 and gives 121 + 5 = 126.
    int from, to, first, step;
};

// The indexes run on across the lunch break: 11:30 is 120 and 13:00 is 121. Minutes in no row,
// such as 11:36 to 12:54, give -1.
constexpr AxisSpan kAxis242[] = {
    {560, 569, 0, 0},      // 09:20-09:29, before the open
    {570, 690, 0, 1},      // 09:30-11:30
    {691, 695, 120, 0},    // 11:31-11:35
    {775, 779, 121, 0},    // 12:55-12:59
    {780, 900, 121, 1},    // 13:00-15:00
    {901, 930, 241, 0},    // 15:01-15:30
};

// The auction takes indexes 0 to 10, then 09:26 to 09:31 share index 11. L2IndexMinute holds the
// same breakpoints as formulas, so a change here must be made there too.
constexpr AxisSpan kAxis251[] = {
    {555, 565, 0, 1},      // 09:15-09:25, call auction
    {566, 571, 11, 0},     // 09:26-09:31
    {572, 690, 12, 1},     // 09:32-11:30
    {691, 695, 130, 0},    // 11:31-11:35
    {775, 781, 131, 0},    // 12:55-13:01
    {782, 900, 132, 1},    // 13:02-15:00
    {901, 915, 250, 0},    // 15:01-15:15
};

template <std::size_t N>
int AxisIndex(const AxisSpan (&axis)[N], int minute) {
    for (const auto& span : axis)
        if (minute >= span.from && minute <= span.to) return span.first + (minute - span.from) * span.step;
    return -1;
}

// Minute of the day of a Level-2 index in 0..250.
int L2IndexMinute(int index) {
    // For an index shared by several minutes this gives the last minute of the rising session
    // start: 11 gives 571 (09:31) and 131 gives 781 (13:01).
    if (index <= 10) return 555 + index;
    if (index <= 130) return 571 + index - 11;
    return 781 + index - 131;
}

// A format may use fewer than three values, as the hour-and-minute texts do; snprintf ignores
// surplus arguments.
std::string Format(const char* fmt, int a, int b, int c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

}  // namespace

std::int32_t TTimeUtil::DateToYmd(Date date) {
    year_month_day ymd{date};
    return static_cast<int>(ymd.year()) * 10000 + static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(ymd.day()));
}

TTimeUtil::Date TTimeUtil::YmdToDate(std::int32_t ymd) {
    if (ymd < kFirstYmd || ymd > kLastYmd) return kNoDate;
    year_month_day date{year{ymd / 10000}, month{static_cast<unsigned>(ymd / 100 % 100)},
                        day{static_cast<unsigned>(ymd % 100)}};
    // Without this check the conversion to sys_days would roll an impossible day over, turning
    // 20240230 into 1 March.
    if (!date.ok()) throw std::invalid_argument("not a calendar date: " + std::to_string(ymd));
    return sys_days{date};
}

std::string TTimeUtil::DateToChineseText(Date date) {
    if (date == kNoDate) return "-";
    std::int32_t ymd = DateToYmd(date);
    return Format("%04d年%d月%d日", ymd / 10000, ymd / 100 % 100, ymd % 100);
}

std::string TTimeUtil::DateToSeparatedText(char separator, Date date) {
    std::int32_t ymd = DateToYmd(date);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%c%02d%c%02d", ymd / 10000, separator, ymd / 100 % 100, separator, ymd % 100);
    return buf;
}

std::int64_t TTimeUtil::DayDifference(Date first, Date second) {
    std::int64_t days = (first - second).count();
    return days < 0 ? -days : days;
}

std::int64_t TTimeUtil::DaysBetweenDates(Date first, Date second) { return DayDifference(first, second); }

std::int64_t TTimeUtil::DaysBetweenYmd(std::int32_t first, std::int32_t second) {
    return DayDifference(YmdToDate(first), YmdToDate(second));
}

std::int32_t TTimeUtil::WeekdaysBetweenYmd(std::int32_t a, std::int32_t b) {
    Date from = YmdToDate(a);
    Date to = YmdToDate(b);
    std::int32_t count = 0;
    // Starts a day after `from` and stops before `to`, so neither end counts. From Friday 20240301
    // to Tuesday 20240305 only Monday is counted. Public holidays on weekdays count as well.
    for (Date d = from + days{1}; d < to; d += days{1}) {
        weekday w{d};
        if (w != Saturday && w != Sunday) ++count;
    }
    return count;
}

// Going through a real date carries over months and years: 20231231 gives 20240101. Input outside
// YmdToDate's range gives 19000102.
std::int32_t TTimeUtil::NextYmd(std::int32_t ymd) { return DateToYmd(YmdToDate(ymd) + days{1}); }

std::int32_t TTimeUtil::TimeToHms(Time time) { return LocalHms(time); }

std::int32_t TTimeUtil::NowHms() { return LocalHms(system_clock::now()); }

std::string TTimeUtil::HmsToText(std::int32_t hms) {
    // Taking the remainder before changing the sign keeps the negation from overflowing, even for
    // the smallest 32-bit value. The parts are not range-checked.
    std::int32_t v = hms % 1000000;
    if (v < 0) v = -v;
    return Format("%02d:%02d:%02d", v / 10000, v / 100 % 100, v % 100);
}

std::string TTimeUtil::HmsToLongTimeText(std::int32_t hms) {
    if (hms < 0 || hms / 10000 > 23 || hms / 100 % 100 > 59 || hms % 100 > 59) return "--:--:--";
    return Format("%02d:%02d:%02d", hms / 10000, hms / 100 % 100, hms % 100);
}

int TTimeUtil::TimeToMinuteIndex(Time time) { return HmsToMinuteIndex(LocalHms(time)); }

int TTimeUtil::HmsToMinuteIndex(std::int32_t hms) {
    int minute = MinuteOfDay(hms);
    return minute < 0 ? -1 : AxisIndex(kAxis242, minute);
}

int TTimeUtil::TimeToL2MinuteIndex(Time time) { return HmsToL2MinuteIndex(LocalHms(time)); }

int TTimeUtil::HmsToL2MinuteIndex(std::int32_t hms) {
    int minute = MinuteOfDay(hms);
    return minute < 0 ? -1 : AxisIndex(kAxis251, minute);
}

std::string TTimeUtil::L2MinuteIndexToText(int index, bool chineseUnits) {
    int minute = L2IndexMinute(index < 0 ? 0 : index > 250 ? 250 : index);
    return Format(chineseUnits ? "%02d点%02d分" : "%02d:%02d", minute / 60, minute % 60, 0);
}

std::int32_t TTimeUtil::L2MinuteIndexToHhmm(int index) {
    if (index == 251) return 1500;
    if (index < 0 || index > 250) return 0;
    int minute = L2IndexMinute(index);
    return minute / 60 * 100 + minute % 60;
}

std::int64_t SafeRound(double value) {
    // Outside this range the value has no fraction, but may not fit.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return 0;
    double floor = std::floor(value);
    double fraction = value - floor;
    auto result = static_cast<std::int64_t>(floor);
    // Working from the floor makes the tie rule hold for negatives too: -2.5 has floor -3 and
    // fraction 0.5, and since -3 is odd it goes up to -2.
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
    return result;
}

}  // namespace velmora
