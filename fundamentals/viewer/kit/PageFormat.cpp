// Number texts and money units of the fundamentals pages.
#include "fundamentals/viewer/kit/PageFormat.h"

#include <charconv>
#include <cmath>

namespace corvane {

std::string FormatNumber(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    // to_chars: the same text in every locale (printf follows the program's numeric locale).
    char plain[400];
    const auto result = std::to_chars(plain, plain + sizeof plain, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) return "-";
    std::string digits(plain, result.ptr);
    bool negative = false;
    if (!digits.empty() && digits[0] == '-') {
        negative = true;
        digits.erase(0, 1);
    }
    // A value that rounds to zero shows no sign.
    if (digits.find_first_not_of("0.") == std::string::npos) negative = false;
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : digits.substr(point);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return (negative ? "-" : "") + grouped + fraction;
}

std::string MoneyText(double value, std::uint32_t divisor) {
    return FormatNumber(value / static_cast<double>(divisor == 0 ? 1 : divisor));
}

bool DrawnAsDash(std::string_view text, bool zerosToo) {
    if (text == "0.00") return true;
    return zerosToo && (text.empty() || text == "0" || text == "0.00%");
}

double ChangeValue(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c != '%' && c != ',') plain += c;
    }
    while (!plain.empty() && plain.front() == ' ') plain.erase(0, 1);
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return ec == std::errc{} && end == plain.data() + plain.size() && std::isfinite(value) ? value : 0;
}

}  // namespace corvane
