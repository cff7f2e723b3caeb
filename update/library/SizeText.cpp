// Byte counts as the updater's windows show them.
#include "update/library/SizeText.h"

#include <cstdio>

namespace updater {
namespace {

constexpr std::int64_t kMegabyte = 1048576;

// Two decimals with "," between thousands ("1,024.00"); counts are never negative.
std::string Amount(double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", value);
    std::string text(digits);
    for (std::size_t at = text.find('.'); at > 3; at -= 3) text.insert(at - 3, ",");
    return text;
}

// The count in its unit; the quotient is a single-precision number, as the windows always showed it.
std::string InUnit(std::int64_t bytes, const char* gap) {
    if (bytes > kMegabyte) return Amount(static_cast<float>(bytes) / static_cast<float>(kMegabyte)) + gap + "MB";
    return Amount(static_cast<float>(bytes) / 1024.0f) + gap + "KB";
}

}  // namespace

std::string SizeColumnText(std::int64_t bytes) { return InUnit(bytes, " "); }

std::string ProgressText(std::int64_t done, std::int64_t total) { return InUnit(done, "") + " / " + InUnit(total, ""); }

}  // namespace updater
