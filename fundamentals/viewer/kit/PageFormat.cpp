// How the lists of the fundamentals pages draw texts.
#include "fundamentals/viewer/kit/PageFormat.h"

#include <charconv>
#include <cmath>
#include <string>

#include "fundamentals/core/F10Texts.h"

namespace corvane {

// Judges cells by their text instead of a number: one function decides whether a dash replaces the
// text, the other reads a change text back into a number.
bool DrawnAsDash(std::string_view text, bool zerosToo) {
    if (text == "0.00") return true;
    return zerosToo && text != "-" && f10::CellText(text) == "-";
}

double ChangeValue(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c != '%' && c != ',') plain += c;
    }
    while (!plain.empty() && plain.front() == ' ') plain.erase(0, 1);
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    // from_chars accepts a minus sign but no plus.
    if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
    // from_chars: the same reading in every locale.
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The whole text must be a number: "+1,234.50%" gives 1234.5, while "12abc" gives 0.
    return ec == std::errc{} && end == plain.data() + plain.size() && std::isfinite(value) ? value : 0;
}

}  // namespace corvane
