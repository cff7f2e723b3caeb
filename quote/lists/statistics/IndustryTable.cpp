// The industry names of the Level-2 statistics.
#include "quote/lists/statistics/IndustryTable.h"

#include <algorithm>
#include <cctype>

namespace velmora {

// Walks the table in order, upper-casing both sides, and returns the first name whose code has the
// same length and letters, so a padded code finds nothing.
std::string_view IndustryCodeToName(std::string_view code) {
    for (const TIndustry& industry : kIndustries) {
        const std::string_view own = industry.code;
        if (std::ranges::equal(own, code, [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            }))
            return industry.name;
    }
    return {};
}

}  // namespace velmora
