// Catalogue tree placement, the code-list file name and the conversion into a custom board.
#include "quote/lists/boards/BoardCatalog.h"

#include <QFile>
#include <cstdio>

#include "platform/GbText.h"
#include "quote/hub/store/CustomStockFile.h"
#include "quote/lists/boards/GroupEdit.h"

namespace velmora {

std::vector<int> CatalogTreeParents(const TBoardCatalogs& entries) {
    std::vector<int> lastOfLevel;  // index by level - 1; -1 while a level has no entry
    std::vector<int> parents;
    parents.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int level = std::max<int>(entries[i].Level, 1);
        if (static_cast<int>(lastOfLevel.size()) < level) lastOfLevel.resize(static_cast<std::size_t>(level), -1);
        parents.push_back(level == 1 ? -1 : lastOfLevel[static_cast<std::size_t>(level - 2)]);
        lastOfLevel[static_cast<std::size_t>(level - 1)] = static_cast<int>(i);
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
    QFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

TBoardConversion ConvertToCustomBoard(const std::filesystem::path& groupFolder, const std::filesystem::path& customBoards,
                                      const std::string& gbName, const std::vector<std::int64_t>& codes,
                                      const std::function<bool(std::int64_t)>& known) {
    TBoardConversion result;
    std::string name = gbName;
    if (!name.empty() && name.front() == '*') name = platform::Utf8ToGb("＊") + name.substr(1);
    result.boardName = CutGbName(name);
    const std::string utf8 = platform::GbToUtf8(name);
    if (!WriteBoardCodeList(groupFolder / std::filesystem::u8path(BoardListFileName(utf8)), codes))
        result.message = QStringLiteral("板块代码文件无法写入");

    TCustomStockData boards;
    std::error_code error;
    if (std::filesystem::exists(customBoards, error) &&
        TCustomStockFile::LoadFromFile(customBoards, boards) != GroupFileStatus::Loaded) {
        result.message = QStringLiteral("自定义板块文件无法读取，板块没有导入");
        return result;
    }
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
