// Number texts and money units of the fundamentals pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// A number with `decimals` decimals and thousands separators, "," and "." whatever the locale
// ("%-.2n"): 1234567.891 -> "1,234,567.89", -0.004 -> "0.00".
std::string FormatNumber(double value, int decimals = 2);

// A money value in a unit: value / divisor as FormatNumber.
std::string MoneyText(double value, std::uint32_t divisor);

// Which cell texts a list draws as "-": "0.00" always; with `zerosToo` also "", "0" and "0.00%".
bool DrawnAsDash(std::string_view text, bool zerosToo);

// The number of a change column's text, without "%" and ",": 0 when it is none. Change cells are
// drawn red when it is 0 or more, green below 0.
double ChangeValue(std::string_view text);

// The money units of the unit menu.
struct TMoneyUnit {
    const char* caption;  // the menu item: "元"
    const char* button;   // the button: "单位：元"
    std::uint32_t divisor;
};
inline constexpr std::array<TMoneyUnit, 4> kMoneyUnits = {{
    {"元", "单位：元", 1},
    {"万元", "单位：万元", 10000},
    {"百万元", "单位：百万元", 1000000},
    {"亿元", "单位：亿元", 100000000},
}};

}  // namespace corvane
