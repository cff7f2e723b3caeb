// The editors' groups: loading, the limits and messages, and the data written on confirmation.
#include "quote/lists/boards/GroupEdit.h"

#include <algorithm>

#include "platform/GbText.h"

namespace velmora {
namespace {

// Keeps the groups of one file in memory, with Unicode names and members without duplicates, and
// converts them back to the file's form. Load fills the groups, the editing methods change memory
// only, and ToData builds the content to save. Nothing here writes a file: whoever saves has to
// ask Writable() first, which is false after an existing file failed to load. Groups are addressed
// by position, so a deletion shifts the ones behind it.
constexpr const char* kOwnStockGroup = "自选股";

// This is the lead-byte range of GBK, which includes the narrower one of GB2312.
bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace

// Steps over whole characters. With a limit of 5, three two-byte characters take end to 2 and 4,
// then 6 would exceed the limit and 4 bytes are kept. A lone lead byte at the end of the text is
// dropped as well.
std::string CutGbName(const std::string& gb, std::size_t limit) {
    std::size_t end = 0;
    while (end < gb.size()) {
        const std::size_t length = IsLeadByte(static_cast<unsigned char>(gb[end])) ? 2 : 1;
        if (end + length > limit || end + length > gb.size()) break;
        end += length;
    }
    return gb.substr(0, end);
}

GroupFileStatus TGroupEdit::Load(const std::filesystem::path& file) {
    groups_.clear();
    writable_ = true;
    std::error_code error;
    GroupFileStatus status = GroupFileStatus::Missing;
    if (std::filesystem::exists(file, error)) {
        TCustomStockData data;
        status = TCustomStockFile::LoadFromFile(file, data);
        if (status == GroupFileStatus::Loaded) {
            // The limits are not applied to what the file holds: longer lists load whole, and only
            // later additions are refused. Of repeated codes the first one keeps its place.
            for (const TCustomStock& group : data.groups) {
                TEditGroup row{QString::fromStdString(platform::GbToUtf8(group.name)), {}};
                for (std::int64_t code : group.keys)
                    if (std::find(row.members.begin(), row.members.end(), code) == row.members.end())
                        row.members.push_back(code);
                groups_.push_back(std::move(row));
            }
        } else {
            writable_ = false;
        }
    }
    // Also reached after a file failed to load, so the own stocks have a group to show even then,
    // while writable_ stays false.
    if (kind_ == TGroupKind::OwnStocks && groups_.empty()) groups_.push_back({QString::fromUtf8(kOwnStockGroup), {}});
    return status;
}

QString TGroupEdit::AddGroup(const QString& name) {
    const QString trimmed = name.trimmed();
    if (kind_ == TGroupKind::CustomBoards) {
        // Tested before the name, so with ten boards the limit message appears even for an empty
        // name.
        if (static_cast<int>(groups_.size()) >= kMaxBoards) return QStringLiteral("抱歉，自定义板块不能超过10个");
        if (trimmed.isEmpty()) return QStringLiteral("板块名称不能为空");
    }
    groups_.push_back({trimmed.isEmpty() ? QString::fromUtf8(kOwnStockGroup) : trimmed, {}});
    return {};
}

QString TGroupEdit::RenameGroup(int group, const QString& name) {
    if (group < 0 || group >= static_cast<int>(groups_.size())) return {};
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return kind_ == TGroupKind::CustomBoards ? QStringLiteral("板块名称不能为空") : QStringLiteral("自选股描述不能为空");
    groups_[static_cast<std::size_t>(group)].name = trimmed;
    return {};
}

void TGroupEdit::DeleteGroup(int group) {
    if (group >= 0 && group < static_cast<int>(groups_.size())) groups_.erase(groups_.begin() + group);
}

QString TGroupEdit::AddMembers(int group, const std::vector<std::int64_t>& codes) {
    if (group < 0 || group >= static_cast<int>(groups_.size())) {
        // With no boards at all the call does nothing and gives no message; the message appears
        // only when there are boards to select.
        if (kind_ == TGroupKind::CustomBoards) return groups_.empty() ? QString() : QStringLiteral("您没有选择板块");
        if (groups_.empty()) groups_.push_back({QString::fromUtf8(kOwnStockGroup), {}});
        // For the own stocks any index out of range, not only -1, means the first group.
        group = 0;
    }
    std::vector<std::int64_t>& members = groups_[static_cast<std::size_t>(group)].members;
    const std::size_t m = members.size(), s = codes.size();
    // Testing both sizes alone first keeps their sum from wrapping around. With 149 members, two
    // given codes make 151 and are refused even if both are already in the group.
    if (m > kMaxMembers || s > kMaxMembers || m + s > kMaxMembers) {
        return kind_ == TGroupKind::CustomBoards ? QStringLiteral("自定义板块不能超过150支股票")
                                                 : QStringLiteral("自选股不能超过150支股票");
    }
    // The search covers codes added by this same loop, so a code given twice is stored once.
    for (std::int64_t code : codes)
        if (std::find(members.begin(), members.end(), code) == members.end()) members.push_back(code);
    return {};
}

void TGroupEdit::RemoveMembers(int group, const std::vector<std::int64_t>& codes) {
    // An index out of range means the first group for both kinds, so the empty test must come
    // before groups_ is indexed.
    if (group < 0 || group >= static_cast<int>(groups_.size())) group = 0;
    if (groups_.empty()) return;
    std::vector<std::int64_t>& members = groups_[static_cast<std::size_t>(group)].members;
    std::erase_if(members, [&](std::int64_t code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); });
}

TCustomStockData TGroupEdit::ToData() const {
    TCustomStockData data;
    for (const TEditGroup& group : groups_) {
        // The name is converted before it is cut because the limit counts GB bytes: at 50 bytes,
        // thirty two-byte characters become twenty-five. The count is taken from the member list,
        // so the two agree.
        data.groups.push_back({CutGbName(platform::Utf8ToGb(group.name.toStdString())),
                               static_cast<std::int32_t>(group.members.size()), group.members});
    }
    data.count = static_cast<std::int32_t>(data.groups.size());
    return data;
}

}  // namespace velmora
