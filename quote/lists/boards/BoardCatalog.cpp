// Catalogue tree placement, the code-list file name and the conversion into a custom board.
#include "quote/lists/boards/BoardCatalog.h"

#include <QFile>
#include <cstdio>
#include <unordered_map>

#include "platform/GbText.h"
#include "platform/Paths.h"
#include "quote/hub/store/CustomStockFile.h"
#include "quote/lists/boards/GroupEdit.h"

namespace velmora {

std::vector<int> CatalogTreeParents(const TBoardCatalogs& entries) {
    // Entries hang under their parent id wherever it stands in the file; a top-level entry, an
    // unknown parent or a parent loop puts the entry at the top.
    std::unordered_map<std::int32_t, int> indexOfId;
    indexOfId.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) indexOfId.emplace(entries[i].Id, static_cast<int>(i));
    std::vector<int> parents(entries.size(), -1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Level <= 1) continue;
        const auto at = indexOfId.find(entries[i].ParentId);
        if (at != indexOfId.end() && at->second != static_cast<int>(i)) parents[i] = at->second;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A chain longer than the list has come back on itself.
        int up = parents[i];
        for (std::size_t steps = 0; up >= 0 && steps <= entries.size(); ++steps) up = parents[static_cast<std::size_t>(up)];
        if (up >= 0) parents[i] = -1;
    }
    return parents;
}

std::string BoardListFileName(const std::string& utf8Name) {
    std::string name;
    for (const char c : utf8Name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool refused = byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += refused ? '_' : c;
    }
    if (name.find_first_not_of('.') == std::string::npos) name = "_" + name;
    return name + ".lst";
}

bool WriteBoardCodeList(const std::filesystem::path& file, const std::vector<std::int64_t>& codes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::string text;
    for (std::int64_t code : codes) {
        char line[16];
        std::snprintf(line, sizeof line, "%06X\n", static_cast<unsigned>(code & 0xFFFFFFFF));
        text += line;
    }
    // Whole or not at all: a failed write keeps the list written before.
    return platform::WriteFileAtomic(file, text.data(), text.size());
}

TBoardConversion ConvertToCustomBoard(const std::filesystem::path& groupFolder, const std::filesystem::path& customBoards,
                                      const std::string& gbName, const std::vector<std::int64_t>& codes,
                                      const std::function<bool(std::int64_t)>& known) {
    TBoardConversion result;
    std::string name = gbName;
    if (!name.empty() && name.front() == '*') name = platform::Utf8ToGb("＊") + name.substr(1);
    result.boardName = CutGbName(name);
    const std::string utf8 = platform::GbToUtf8(name);
    // A board without a name would be stored as "_.lst" and listed as an empty name.
    if (QString::fromStdString(utf8).trimmed().isEmpty()) {
        result.message = QStringLiteral("板块名称为空，板块没有导入");
        return result;
    }

    TCustomStockData boards;
    std::error_code error;
    if (std::filesystem::exists(customBoards, error) &&
        TCustomStockFile::LoadFromFile(customBoards, boards) != GroupFileStatus::Loaded) {
        result.message = QStringLiteral("自定义板块文件无法读取，板块没有导入");
        return result;
    }
    if (!WriteBoardCodeList(groupFolder / std::filesystem::u8path(BoardListFileName(utf8)), codes))
        result.message = QStringLiteral("板块代码文件无法写入");
    const QString wanted = QString::fromStdString(platform::GbToUtf8(result.boardName)).trimmed();
    for (const TCustomStock& board : boards.groups) {
        if (QString::fromStdString(platform::GbToUtf8(board.name)).trimmed() == wanted) {
            result.message = QStringLiteral("此系统板块已经转换为自定义板块");
            return result;
        }
    }
    TCustomStock board{result.boardName, 0, {}};
    for (std::int64_t code : codes)
        if (known(code)) board.keys.push_back(code);
    board.count = static_cast<std::int32_t>(board.keys.size());
    boards.groups.push_back(std::move(board));
    boards.count = static_cast<std::int32_t>(boards.groups.size());
    if (!TCustomStockFile::SaveToFile(customBoards, boards)) {
        result.message = QStringLiteral("自定义板块文件无法保存，板块没有导入");
        return result;
    }
    result.added = true;
    return result;
}

}  // namespace velmora
