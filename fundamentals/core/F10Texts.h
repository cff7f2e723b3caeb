// Texts the fundamentals pages show for dates, report periods, amounts and units.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Pure functions, shared by the viewer's pages and the offline downloader. Texts are UTF-8.
namespace f10 {

// Dates of the fundamentals files are integers yyyymmdd.
class TTimeUtil {
public:
    using Date = std::chrono::sys_days;
    // The zero of the date type the files' dates were once kept in: 1899-12-30.
    static constexpr Date kZeroDate = std::chrono::sys_days(std::chrono::year(1899) / 12 / 30);
    static constexpr Date kNoDate = std::chrono::sys_days(std::chrono::year(1900) / 1 / 1);

    // The date; values below 19000101 or above 20991231, and impossible dates, give 1900-01-01.
    static Date IntToDate(std::int64_t yyyymmdd);
    // "2007年03月05日"; the zero date and 1900-01-01 give "-".
    static std::string DateToText(Date date);
    // "2007-03-05" with the separator given; the zero date and 1900-01-01 give "-".
    static std::string DateToSepText(char separator, Date date);
    // "2007.03".
    static std::string DateToMonthText(Date date);
    static std::string IntToMonthText(std::int64_t yyyymmdd);
    // The year followed by "年" and the period: "一季季报" (03-31), "中报" (06-30), "三季季报" (09-30),
    // "年报" (12-31), "非标准报告期" (any other day).
    static std::string ReportPeriodName(std::int64_t yyyymmdd);
    // DateToText(IntToDate(yyyymmdd)): "-" for 0 and for impossible dates.
    static std::string IntToDateText(std::int64_t yyyymmdd);
};

// A money or ratio value with two decimals and thousands separators, "," and "." whatever the
// locale ("1,234,567.89"); a value that rounds to zero is "0.00", never "-0.00"; a value that is
// not a number gives "-".
std::string FormatAmount(double value, int decimals = 2);
// The value in a unit: value / divisor, formatted as above.
std::string FormatAmountIn(double value, double divisor);

// What a list cell shows for a value text: an empty text, "0", "0.00" and "0.00%" are shown as "-".
std::string CellText(std::string_view text);

// The unit menu of the pages with money tables.
struct TMoneyUnit {
    std::string_view Caption;     // menu item
    std::string_view ButtonText;  // the button after the choice
    double Divisor;
};
std::span<const TMoneyUnit> MoneyUnits();  // 元, 万元, 百万元, 亿元; a new security starts at 元

}  // namespace f10
