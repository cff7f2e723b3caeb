// The data items of the bond and repo pages.
#include "fundamentals/core/items/BondItems.h"

#include <array>

namespace f10 {
namespace {

// Maps bond page numbers to their files, and loads a bond's notice catalogue together with the one
// notice chosen in it. Setting a security drops the chosen notice and requests the catalogue;
// choosing a notice requests its content. Both answers come back through ParseData, which tells
// them apart by record kind, publishes a snapshot and then fires the matching event. The family
// has to be set before the security, because the catalogue request reads it. The family, the
// chosen id and the content path are guarded by state_, the handlers by pageEventsMutex_.
struct TBondModule {
    int module;
    TModuleFiles files;
};

// Rows that name no mode get kFetchCacheThenFresh; modules 63 and 64 override it.
constexpr TModuleFiles Single(std::string_view folder, std::uint8_t fileClass, std::uint8_t kind, std::string_view name,
                              std::uint8_t mode = kFetchCacheThenFresh) {
    return TModuleFiles{.Folder = folder, .FileClass = fileClass, .DataKind = kind, .DataFile = name,
                        .SingleFileMode = mode};
}

// The government-bond lists of near maturity and of the same payment method change seldom: their
// cached copy stands until refreshed.
const std::array<TBondModule, 17> kBondModules = {{
    {57, Single("Debt/GZ/FXZL", 47, 61, "%s_Issue.F10")},
    {58, Single("Debt/GZ/GKXX", 45, 59, "%s_Info.F10")},
    {59, Single("Debt/GZ/ZQFX", 46, 60, "%s_Data.F10")},
    {62, Single("Debt/GZ/TFXR", 48, 62, "%s_Issuer.F10")},
    {63, Single("Debt/GZ/XJQX", 49, 63, "%s_Remain.F10", kFetchCacheFirst)},
    {64, Single("Debt/GZ/XTFX", 51, 65, "%s_Pay.F10", kFetchCacheFirst)},
    {66, Single("Debt/QZ/FXZL", 55, 69, "%s_Issue.F10")},
    {67, Single("Debt/QZ/GKXX", 53, 67, "%s_Info.F10")},
    {68, Single("Debt/QZ/ZQFX", 52, 66, "%s_Data.F10")},
    {71, Single("Debt/QZ/TFXR", 57, 71, "%s_Issuer.F10")},
    {72, Single("Debt/QZ/XJQX", 58, 72, "%s_Interest.F10")},
    {73, Single("Debt/QZ/XTFX", 59, 73, "%s_Pay.F10")},
    {75, Single("Debt/HG/HGGZ", 61, 75, "%s_Rule.F10")},
    {77, Single("Debt/HG/HGGK", 60, 74, "%s_Info.F10")},
    {78, Single("Debt/HG/HGGN", 62, 76, "%s_Idea.F10")},
    {79, Single("Debt/HG/HGPZ", 63, 77, "%s_Kind.F10")},
    {0, {}},
}};

constexpr TBondNoticeKind kNoticeKinds[] = {
    {1, "Debt/GZ/ZQGG", 60}, {2, "Debt/QZ/ZQGG", 69}, {3, "Debt/JRZ/ZQGG", 108},
    {4, "Debt/PJ/ZQGG", 113}, {5, "Debt/DQ/ZQGG", 118},
};

constexpr std::string_view kTitlesFile = "%s_Titles.F10";
// The code text and the notice id fill the name: code 019547 and id 12 give 019547_12_Content.F10.
// IsStale recognises notices by the "_Content.F10" ending, so the two must change together.
constexpr std::string_view kContentFile = "%s_%d_Content.F10";
// Catalogue and notice share this class in all five families; the record kind alone separates
// them.
constexpr std::uint8_t kNoticeClass = 44;
constexpr std::uint8_t kTitlesKind = 57;
constexpr std::uint8_t kContentKind = 58;

}  // namespace

const TModuleFiles* BondModuleFiles(int module) {
    // The closing row has module 0 and no files, so the test for 0 keeps a lookup of 0 from
    // returning it. The pointer returned leads into the static table and is not the caller's to
    // free.
    for (const TBondModule& entry : kBondModules)
        if (entry.module == module && module != 0) return &entry.files;
    return nullptr;
}

const TBondNoticeKind* BondNoticeKindOf(int kind) {
    for (const TBondNoticeKind& entry : kNoticeKinds)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

// ---- Notices ----

void TBondNoticesItem::SetKind(int kind) {
    // Asks for nothing by itself: the new family takes effect at the next SetCode or SetInnerCode.
    std::lock_guard lock(state_);
    kind_ = kind;
}

int TBondNoticesItem::Kind() const {
    std::lock_guard lock(state_);
    return kind_;
}

void TBondNoticesItem::SetInnerCode(std::int64_t innerCode) {
    {
        // With the path emptied, a late answer for the former security's notice is stale. The lock
        // ends with this block because Start takes state_ again through Kind.
        std::lock_guard lock(state_);
        notice_.reset();
        contentPath_.clear();
    }
    TF10DataItem::SetInnerCode(innerCode);
    Start();
}

void TBondNoticesItem::SetCode(std::string_view codeText) {
    {
        std::lock_guard lock(state_);
        notice_.reset();
        contentPath_.clear();
    }
    TF10DataItem::SetCode(codeText);
    Start();
}

void TBondNoticesItem::Start() {
    const TBondNoticeKind* kind = BondNoticeKindOf(Kind());
    if (!kind) return;  // no family: the page stays empty
    // A failure here means no file can be named for this code, so the page is marked empty and
    // nothing is requested.
    if (!SetFolders(kind->folder, true)) {
        SetStatus(kStatusEmpty);
        return;
    }
    const std::string name = FormatFileName(kTitlesFile, CodeText());
    FetchFile(kFetchFresh, LocalFolder() + name, false, RemoteFolder() + name);
}

std::string TBondNoticesItem::TitlesPath() const { return LocalFolder() + FormatFileName(kTitlesFile, CodeText()); }

void TBondNoticesItem::Clear() {
    // notice_ and contentPath_ are kept, so a Refresh after Clear asks for the same notice again.
    ForgetShown(TitlesPath());
    std::string content;
    {
        std::lock_guard lock(state_);
        content = contentPath_;
    }
    if (!content.empty()) ForgetShown(content);
    // Each snapshot is emptied before its event fires, so a handler that reads it back finds it
    // empty.
    titles_.Reset();
    FireItemEvent(pageEventsMutex_, onTitles_, *this);
    content_.Reset();
    FireItemEvent(pageEventsMutex_, onContent_, *this);
}

void TBondNoticesItem::Refresh() {
    std::optional<std::int32_t> notice;
    {
        std::lock_guard lock(state_);
        notice = notice_;
    }
    if (notice && !LocalFolder().empty()) RequestContent(*notice, true);
}

void TBondNoticesItem::SelectDocument(std::int32_t noticeId) {
    {
        std::lock_guard lock(state_);
        notice_ = noticeId;
    }
    // Without a folder the choice is remembered but nothing is requested.
    if (!LocalFolder().empty()) RequestContent(noticeId, false);
}

std::optional<std::int32_t> TBondNoticesItem::CurrentDocument() const {
    std::lock_guard lock(state_);
    return notice_;
}

void TBondNoticesItem::RequestContent(std::int32_t noticeId, bool force) {
    const std::string name = FormatFileName(kContentFile, CodeText(), noticeId);
    const std::string path = LocalFolder() + name;
    std::string before;
    {
        // The old path is read and the new one stored under one lock, before the fetch: from here
        // on an answer for the earlier notice is stale and one for this notice is accepted.
        std::lock_guard lock(state_);
        before = contentPath_;
        contentPath_ = path;
    }
    // The notice shown stays on a refresh until the new copy arrives.
    if (!force) {
        if (!before.empty()) ForgetShown(before);
        content_.Reset();
        FireItemEvent(pageEventsMutex_, onContent_, *this);
    }
    FetchFile(kFetchCacheFirst, path, force, RemoteFolder() + name);
}

void TBondNoticesItem::SetOnTitles(TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    onTitles_ = std::move(handler);
}

void TBondNoticesItem::SetOnContent(TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    onContent_ = std::move(handler);
}

bool TBondNoticesItem::Accepts(const TF10FileHeader& header) const {
    return header.FileClass == kNoticeClass && (header.RecordKind == kTitlesKind || header.RecordKind == kContentKind);
}

bool TBondNoticesItem::IsStale(const std::string& localPath) const {
    // The base test runs before state_ is taken here. The check below leaves the catalogue alone:
    // with notice 12 chosen, 019547_7_Content.F10 is stale while 019547_Titles.F10 passes.
    if (TF10DataItem::IsStale(localPath)) return true;
    std::lock_guard lock(state_);
    // Of the notices only the one chosen now is taken.
    return localPath.ends_with("_Content.F10") && localPath != contentPath_;
}

bool TBondNoticesItem::ParseData(std::span<const std::uint8_t> content) {
    const auto header = PeekHeader(content);
    if (!header || !Accepts(*header)) return false;
    // The catalogue leaves the status untouched; the text of the notice decides it.
    if (header->RecordKind == kTitlesKind) {
        auto rec = std::make_shared<TStockGSWDTitleData>();
        TDebt_ZQGGFile::LoadTitles(content, *rec);
        titles_.Publish(std::move(rec));
        FireItemEvent(pageEventsMutex_, onTitles_, *this);
        return true;
    }
    auto rec = std::make_shared<TStockGSWDContentData>();
    TDebt_ZQGGFile::LoadContent(content, *rec);
    // Read before the move below, which leaves rec null.
    const bool hasText = !rec->Text.empty();
    content_.Publish(std::move(rec));
    SetStatus(hasText ? kStatusData : kStatusEmpty);
    FireItemEvent(pageEventsMutex_, onContent_, *this);
    return true;
}

}  // namespace f10
