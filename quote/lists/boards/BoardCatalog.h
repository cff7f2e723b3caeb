// The system board catalogue as the board dialogs use it: the tree's placement, picking a board
// and turning a system board into a custom board.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "quote/hub/store/CatalogFiles.h"

namespace velmora {

// The catalogue kind of the stock boards.
inline constexpr std::uint8_t kStockCatalogs = 1;

// For each catalogue entry in order, the index of the entry it hangs under (the entry whose id is
// its parent id, before or after it), or -1 (the top) for level 1, an unknown parent and a loop.
std::vector<int> CatalogTreeParents(const TBoardCatalogs& entries);

// The file name "<name>.lst" of a board's code list inside the group folder: the name as UTF-8 text
// with path separators, control characters and the characters file systems refuse turned into
// "_", and a name of only dots (or none) made harmless, so the file always stays in that folder.
std::string BoardListFileName(const std::string& utf8Name);

// "Data/Group/<name>.lst": one line per security, its six-digit code (the low half of the inner
// code in hexadecimal).
bool WriteBoardCodeList(const std::filesystem::path& file, const std::vector<std::int64_t>& codes);

struct TBoardConversion {
    QString message;        // told to the user; empty when the board was added
    std::string boardName;  // GB2312, as stored (a leading "*" becomes "＊")
    bool added = false;
};

// Writes the board's code list into `groupFolder`, then appends the board (its securities that
// `known` accepts) to `customBoards` unless a board of that name is there already. A custom-board
// file that exists but does not decode is left as it is (and said so).
TBoardConversion ConvertToCustomBoard(const std::filesystem::path& groupFolder, const std::filesystem::path& customBoards,
                                      const std::string& gbName, const std::vector<std::int64_t>& codes,
                                      const std::function<bool(std::int64_t)>& known);

}  // namespace velmora
