// The FormatFloat pictures.
#include "common/FloatFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace common {
namespace {

// Quote marks stay in the sections, since Read interprets them again; here they just keep a quoted
// ';' from splitting. The results are views into `picture`, so its text must outlive them.
std::vector<std::string_view> Sections(std::string_view picture) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(picture.substr(start, i - start));
            start = i + 1;
        }
    }
    // Runs even for an empty picture, so callers can read element 0 unchecked.
    sections.push_back(picture.substr(start));
    return sections;
}

struct TPicture {
    std::string prefix, suffix;  // the texts before the first and after the last placeholder
    int integerZeros = 0;        // digits always written before the point
    int decimals = 0;            // places after the point
    int decimalZeros = 0;        // of them always written
    bool thousands = false;
    // Set by '0', '#' or the decimal point; without it a section is written as plain text.
    bool anyPlaceholder = false;
};

// Scans one section left to right; literal text goes to the prefix until the first placeholder or
// point, then to `pending`.
TPicture Read(std::string_view section) {
    TPicture p;
    bool afterPoint = false, seenDigit = false;
    int integerPlaces = 0, firstZero = -1;
    std::string pending;  // literal text met after a placeholder: the suffix unless more digits follow
    char quote = 0;
    for (char c : section) {
        if (quote) {
            // A quote closes on its own kind, so the other kind inside it is written as text.
            if (c == quote)
                quote = 0;
            else
                (seenDigit ? pending : p.prefix) += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '0' || c == '#') {
            seenDigit = true;
            pending.clear();  // text between placeholders is not written
            if (afterPoint) {
                ++p.decimals;
                // The last '0' forces every place before it: "0.0#0#" gives 4 decimals, 3 of them
                // always written.
                if (c == '0') p.decimalZeros = p.decimals;
            } else {
                if (c == '0' && firstZero < 0) firstZero = integerPlaces;
                ++integerPlaces;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            seenDigit = true;
        } else if (c == ',' && !afterPoint) {
            p.thousands = true;
        } else {
            (seenDigit ? pending : p.prefix) += c;
        }
    }
    p.suffix = pending;
    p.anyPlaceholder = seenDigit;
    // Every place from the first '0' on is forced: "#,##0" has 4 places with the zero at index 3,
    // giving 1, while "0##" gives 3.
    p.integerZeros = firstZero < 0 ? 0 : integerPlaces - firstZero;
    return p;
}

std::string Digits(double magnitude, const TPicture& p) {
    // The first snprintf call measures the text, so wide values fit; the extra byte holds the
    // terminator.
    std::vector<char> buffer(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", p.decimals, magnitude)) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", p.decimals, magnitude);
    std::string text(buffer.data());
    std::string integer = text.substr(0, text.find('.'));
    std::string fraction = p.decimals > 0 ? text.substr(text.find('.') + 1) : std::string();
    while (static_cast<int>(fraction.size()) > p.decimalZeros && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    // With no forced integer digit, 0.5 under "#.##" becomes ".5".
    if (integer == "0" && p.integerZeros == 0) integer.clear();
    while (static_cast<int>(integer.size()) < p.integerZeros) integer.insert(integer.begin(), '0');
    // Grouping follows the padding, so padded zeros are grouped too. Working from the right keeps
    // the remaining positions valid: "5998540" becomes "5998,540", then "5,998,540".
    if (p.thousands)
        for (int at = static_cast<int>(integer.size()) - 3; at > 0; at -= 3)
            integer.insert(static_cast<std::size_t>(at), 1, ',');
    return fraction.empty() ? integer : integer + '.' + fraction;
}

// Half away from zero at `decimals` places, as the written digits show it.
double Rounded(double magnitude, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = magnitude * scale;
    // Also catches a scale that overflowed; such magnitudes go unrounded to snprintf in Digits.
    if (!std::isfinite(scaled) || scaled > 1e15) return magnitude;
    // The nearest double may lie a few units of its last place below the half written in the data.
    return std::floor(scaled + 0.5 + scaled * 4 * std::numeric_limits<double>::epsilon()) / scale;
}

}  // namespace

std::string FormatFloat(std::string_view picture, double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    if (picture.empty()) picture = "0.##########";
    const std::vector<std::string_view> sections = Sections(picture);
    const TPicture first = Read(sections[0]);
    const bool negative = value < 0;
    // Zero is judged after rounding to the first section's places, so -0.001 under
    // "0.00;(0.00);nil" gives "nil".
    const bool zero = Rounded(std::abs(value), first.decimals) == 0;
    std::string_view chosen = sections[0];
    bool sign = negative;
    if (zero && sections.size() >= 3 && !sections[2].empty()) {
        chosen = sections[2];
        sign = false;
    } else if (negative && sections.size() >= 2 && !sections[1].empty()) {
        chosen = sections[1];
        sign = false;
    }
    // The chosen section may have a different number of decimals, so the original value is rounded
    // afresh for it.
    const TPicture p = Read(chosen);
    const double magnitude = Rounded(std::abs(value), p.decimals);
    if (magnitude == 0) sign = false;  // no "-0"
    // The minus precedes the prefix: -5 under "$0" gives "-$5".
    std::string out = sign ? "-" : "";
    out += p.prefix;
    if (p.anyPlaceholder) out += Digits(magnitude, p);
    out += p.suffix;
    return out;
}

}  // namespace common
