// Date, report-period, amount and unit texts of the fundamentals pages.
#include "fundamentals/core/F10Texts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace f10 {
namespace {

using namespace std::chrono;

// Turns the files' integer dates and plain numbers into page texts. IntToDateText and
// IntToMonthText go through IntToDate, which maps bad input to kNoDate; DateToText then shows that
// as a dash. Amounts go through FormatAmount, after a division when a unit's divisor applies. No
// function keeps state between calls.
constexpr TMoneyUnit kMoneyUnits[] = {
    {"元", "单位：元", 1},
    {"万元", "单位：万元", 10000},
    {"百万元", "单位：百万元", 1000000},
    {"亿元", "单位：亿元", 100000000},
};

}  // namespace

TTimeUtil::Date TTimeUtil::IntToDate(std::int64_t v) {
    if (v < 19000101 || v > 20991231) return kNoDate;
    // 20070305 splits into 2007, 3 and 5; the range test above keeps the year within what the cast
    // can hold.
    const year_month_day ymd{year(static_cast<int>(v / 10000)), month(static_cast<unsigned>(v / 100 % 100)),
                             day(static_cast<unsigned>(v % 100))};
    return ymd.ok() ? sys_days(ymd) : kNoDate;
}

std::string TTimeUtil::DateToText(Date date) {
    if (date == kZeroDate || date == kNoDate) return "-";
    const year_month_day ymd(date);
    char text[64];
    std::snprintf(text, sizeof text, "%04d年%02u月%02u日", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return text;
}

std::string TTimeUtil::DateToSepText(char separator, Date date) {
    if (date == kZeroDate || date == kNoDate) return "-";
    const year_month_day ymd(date);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%c%02u%c%02u", int(ymd.year()), separator, unsigned(ymd.month()), separator,
                  unsigned(ymd.day()));
    return text;
}

std::string TTimeUtil::DateToMonthText(Date date) {
    // There is no dash here: an input of 0 to IntToMonthText becomes kNoDate and reads 1900.01.
    const year_month_day ymd(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02u", int(ymd.year()), unsigned(ymd.month()));
    return text;
}

std::string TTimeUtil::IntToMonthText(std::int64_t yyyymmdd) { return DateToMonthText(IntToDate(yyyymmdd)); }

std::string TTimeUtil::ReportPeriodName(std::int64_t yyyymmdd) {
    std::string text = std::to_string(yyyymmdd / 10000) + "年";
    // Month and day as one number: 20070331 leaves 331, while 20070401 leaves 401 and falls to the
    // default.
    switch (yyyymmdd % 10000) {
        case 331: return text + "一季季报";
        case 630: return text + "中报";
        case 930: return text + "三季季报";
        case 1231: return text + "年报";
        default: return text + "非标准报告期";
    }
}

std::string TTimeUtil::IntToDateText(std::int64_t yyyymmdd) { return DateToText(IntToDate(yyyymmdd)); }

std::string FormatAmount(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    // to_chars ignores the locale, which could otherwise turn the point into a comma.
    char digits[400];
    // The sign is dropped here and put back below. The largest double has 309 digits before the
    // point, so 400 characters hold it with up to 90 decimals; a text that does not fit gives a
    // dash.
    const auto end = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed, decimals);
    if (end.ec != std::errc()) return "-";
    const std::string plain(digits, end.ptr);
    // A minus needs a nonzero digit: -0.004 at two decimals has become 0.00 and loses its sign.
    const bool negative = value < 0 && plain.find_first_not_of("0.") != std::string::npos;
    const std::size_t point = plain.find('.');
    const std::string whole = plain.substr(0, point);
    std::string text = negative ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // For 1234567 the digits left are 6 at index 1 and 3 at index 4, giving 1,234,567.
        if (i > 0 && (whole.size() - i) % 3 == 0) text += ',';
        text += whole[i];
    }
    if (point != std::string::npos) text += plain.substr(point);
    return text;
}

// A zero divisor leaves the value undivided.
std::string FormatAmountIn(double value, double divisor) { return FormatAmount(divisor != 0 ? value / divisor : value); }

std::string CellText(std::string_view text) {
    // Only these exact texts become a dash; 0.0 is kept as it is.
    if (text.empty() || text == "0" || text == "0.00" || text == "0.00%") return "-";
    return std::string(text);
}

std::span<const TMoneyUnit> MoneyUnits() { return kMoneyUnits; }

}  // namespace f10
