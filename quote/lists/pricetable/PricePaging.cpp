// Page Up / Page Down arithmetic of the price table.
#include "quote/lists/pricetable/PricePaging.h"

#include <algorithm>

namespace velmora {

// Works out where the neighbouring page starts and how many rows it holds, clamping both to the
// list. Going back in 20 rows from start 100 by 26 gives start 0 and 20 rows.
TPricePage PageBack(int rowCount, int pageSize, int start) {
    const int n = std::max(rowCount, 0);
    int first = std::max(start - pageSize, 0);
    if (first >= n) first = std::max(n - pageSize, 0);
    return {first, std::clamp(n - first, 0, pageSize)};
}

TPricePage PageForward(int rowCount, int pageSize, int start, TPageCut cut) {
    const int n = std::max(rowCount, 0);
    const int next = start + pageSize;
    // With 100 rows, pages of 26 and start 52, next is 78 and the page holds 22 rows.
    if (next < n) return {next, std::min(pageSize, n - next)};
    const int first = std::clamp(start, 0, std::max(n - 1, 0));
    return {first, cut == TPageCut::KeepPageSize ? pageSize : std::clamp(n - first, 0, pageSize)};
}

}  // namespace velmora
