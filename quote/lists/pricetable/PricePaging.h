// Page Up / Page Down over a list of N rows shown P at a time: where the next page starts and how
// many rows it holds.
#pragma once

namespace velmora {

struct TPricePage {
    int start = 0;
    int rows = 0;
    bool operator==(const TPricePage&) const = default;
};

// How the last page is cut: a market list in key-list mode keeps a whole page's row count when it
// cannot move on (its page comes from the local sorted board, which stops at the end itself).
enum class TPageCut { Remaining, KeepPageSize };

// The page before `start`: never before row 0, and for a start past the end the last whole page.
// The rows are those of the page that exist (0 for an empty list).
TPricePage PageBack(int rowCount, int pageSize, int start);
// The page after `start` when it holds a row; otherwise the page stays where it is.
TPricePage PageForward(int rowCount, int pageSize, int start, TPageCut cut = TPageCut::Remaining);

}  // namespace velmora
