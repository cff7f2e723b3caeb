// What the custom-board and own-stock editors change before the user confirms: named groups of
// securities, with their limits and messages.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "quote/hub/store/CustomStockFile.h"

namespace velmora {

// GB2312 bytes of a name, at most `limit` bytes, never ending inside a two-byte character.
std::string CutGbName(const std::string& gb, std::size_t limit = TCustomStockFile::kNameLength);

enum class TGroupKind { CustomBoards, OwnStocks };

struct TEditGroup {
    QString name;
    std::vector<std::int64_t> members;  // each once, in the order added
};

// The groups of one file while an editor shows. Members are inner codes, compared as numbers.
// Every change that is refused returns the message to show; an empty text means it was done.
class TGroupEdit {
public:
    static constexpr int kMaxBoards = 10;
    static constexpr int kMaxMembers = 150;

    explicit TGroupEdit(TGroupKind kind) : kind_(kind) {}

    // Replaces the groups by the file's. A missing file gives no boards, or for the own stocks the
    // one group "自选股". A file that does not decode loads as no groups and is never overwritten.
    GroupFileStatus Load(const std::filesystem::path& file);
    bool Writable() const { return writable_; }

    const std::vector<TEditGroup>& Groups() const { return groups_; }
    TGroupKind Kind() const { return kind_; }

    // Appends a group (the name trimmed); boards: at most 10, never without a name.
    QString AddGroup(const QString& name);
    QString RenameGroup(int group, const QString& name);
    void DeleteGroup(int group);
    // Adds the securities not yet in the group, in the order given. The limit counts every given
    // security, also those already there. For the own stocks a group of -1 is the first one
    // (created as "自选股" when there is none); for the boards it is refused.
    QString AddMembers(int group, const std::vector<std::int64_t>& codes);
    void RemoveMembers(int group, const std::vector<std::int64_t>& codes);

    // The file's content: one group per row, names cut to 50 bytes.
    TCustomStockData ToData() const;

private:
    TGroupKind kind_;
    std::vector<TEditGroup> groups_;
    bool writable_ = true;
};

}  // namespace velmora
