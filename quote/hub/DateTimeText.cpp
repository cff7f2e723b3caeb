// Date-and-time values and their texts.
#include "quote/hub/DateTimeText.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace velmora {
namespace {

using namespace std::chrono;

// Converts between day-count values, calendar fields and text, with this date as day 0. Formatting
// and DateTimeYmd go through Split, which rounds to whole seconds. Parsing only reads the digits
// and separators and leaves the range checks to EncodeDateTime, so both ways of building a value
// accept the same dates.
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

struct CalendarFields {
    int year, month, day, hour, minute, second;
};

CalendarFields Split(TDateTime value) {
    // Round to the second first, so 23:59:59.9999 does not read as the next day's 00:00:00 minus a bit.
    const double seconds = std::round(value * 86400.0);
    // Floor keeps the time of day positive before day 0: -0.25 is day -1 plus 64800 seconds, so
    // 1899-12-29 18:00:00.
    const auto days = static_cast<std::int64_t>(std::floor(seconds / 86400.0));
    const auto secondOfDay = static_cast<int>(seconds - static_cast<double>(days) * 86400.0);
    const year_month_day ymd{kEpoch + std::chrono::days{days}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), secondOfDay / 3600, secondOfDay / 60 % 60,
            secondOfDay % 60};
}

// Reads 1 to `maxDigits` digits; false when there are none.
bool Number(std::string_view& text, int maxDigits, int& out) {
    int digits = 0;
    out = 0;
    // Stops at maxDigits and leaves further digits in the text, so a three-digit month fails at
    // the separator that should follow.
    while (!text.empty() && digits < maxDigits && text.front() >= '0' && text.front() <= '9') {
        out = out * 10 + (text.front() - '0');
        text.remove_prefix(1);
        ++digits;
    }
    return digits > 0;
}

bool Take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::optional<TDateTime> EncodeDateTime(int y, int m, int d, int hour, int minute, int second) {
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // ok() rejects days such as February 30. A value that passes is whole days plus a fraction:
    // 1900-01-01 12:00 gives 2.5.
    if (y < 1 || y > 9999 || !ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return std::nullopt;
    const auto days = (sys_days{ymd} - kEpoch).count();
    return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

TDateTime NowDateTime() {
    const std::time_t t = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    return *EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec);
}

// Cuts without rounding, unlike Split: 2.999999 is day 2 here, while DateTimeYmd already gives the
// date of day 3.
std::int32_t DayNumber(TDateTime value) { return static_cast<std::int32_t>(std::floor(value)); }

std::int32_t DateTimeYmd(TDateTime value) {
    const CalendarFields p = Split(value);
    return p.year * 10000 + p.month * 100 + p.day;
}

std::optional<TDateTime> ParseDateTime(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    int y = 0, m = 0, d = 0, hour = 0, minute = 0, second = 0;
    // The year is taken as written, so "24-5-6" means year 24.
    if (!Number(text, 4, y)) return std::nullopt;
    // The first separator must be used again, so "2024-05/06" is refused.
    const char sep = text.empty() ? '\0' : text.front();
    if ((sep != '-' && sep != '/') || !Take(text, sep) || !Number(text, 2, m) || !Take(text, sep) ||
        !Number(text, 2, d))
        return std::nullopt;
    if (!text.empty()) {
        if (!Take(text, ' ')) return std::nullopt;
        while (Take(text, ' ')) {}
        if (!Number(text, 2, hour) || !Take(text, ':') || !Number(text, 2, minute)) return std::nullopt;
        // Seconds may be missing, but a second colon must be followed by digits.
        if (Take(text, ':') && !Number(text, 2, second)) return std::nullopt;
        if (!text.empty()) return std::nullopt;
    }
    return EncodeDateTime(y, m, d, hour, minute, second);
}

std::string FormatDateTime(TDateTime value) {
    const CalendarFields p = Split(value);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buf;
}

std::string FormatHourMinute(TDateTime value) {
    const CalendarFields p = Split(value);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", p.hour, p.minute);
    return buf;
}

std::string FormatMonthDayHourMinute(TDateTime value) {
    const CalendarFields p = Split(value);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02d-%02d %02d:%02d", p.month, p.day, p.hour, p.minute);
    return buf;
}

}  // namespace velmora
