// The news channel item.
#include "fundamentals/core/items/NewsItem.h"

#include "fundamentals/core/items/ModuleItems.h"

namespace f10 {

void TNewsItem::SetChannelFolder(std::string_view folder, bool perSecurity) {
    // The folder and its flag change under one lock, so Start cannot copy a new folder with an old
    // flag. Nothing is requested here; that waits for SetInnerCode or SetCode.
    std::lock_guard lock(state_);
    folder_ = folder;
    perSecurity_ = perSecurity;
}

void TNewsItem::SetInnerCode(std::int64_t innerCode) {
    TF10DataItem::SetInnerCode(innerCode);
    Start();
}

void TNewsItem::SetCode(std::string_view codeText) {
    TF10DataItem::SetCode(codeText);
    Start();
}

void TNewsItem::Start() {
    std::string folder;
    bool perSecurity = false;
    {
        // The folder settings are copied out so that the lock is free again before SetFolders and
        // FetchFile run. Zeroing articleId_ also makes Refresh do nothing until an article of the
        // new security is chosen.
        std::lock_guard lock(state_);
        page_ = 0;
        articleId_ = 0;
        folder = folder_;
        perSecurity = perSecurity_;
    }
    if (folder.empty()) return;
    if (!SetFolders(folder, perSecurity)) {
        SetStatus(kStatusEmpty);  // a code text that cannot name a folder: nothing to ask for
        return;
    }
    const std::string path = LocalFolder() + "FileList.F10";
    {
        // The path is stored before the fetch starts, because IsStale compares an answer's path
        // with it; an answer coming in first would count as stale.
        std::lock_guard lock(state_);
        fileListPath_ = path;
    }
    FetchFile(kFetchFresh, path, false, RemoteFolder() + "FileList.F10");
}

void TNewsItem::Clear() {
    std::string paths[3];
    {
        std::lock_guard lock(state_);
        // Swapping takes each path and leaves its member empty in one step. From here on IsStale
        // turns down answers to requests made before the clearing.
        paths[0].swap(fileListPath_);
        paths[1].swap(titlesPath_);
        paths[2].swap(articlePath_);
    }
    for (const std::string& path : paths) ForgetShown(path);
    // Each record is emptied before its event fires, so a handler that reads FileList() sees the
    // empty list and not the old one.
    fileList_.Reset();
    Fire(onFileList_);
    titles_.Reset();
    Fire(onTitles_);
    article_.Reset();
    Fire(onContent_);
}

void TNewsItem::Refresh() {
    const std::int32_t article = CurrentArticle();
    // A forced request skips the emptying in RequestContent, so the article on show stays until
    // its replacement has been decoded.
    if (article > 0) RequestContent(article, true);
}

void TNewsItem::SelectPage(std::int32_t page) {
    {
        std::lock_guard lock(state_);
        // The page is remembered even when RequestTitles then finds no folder and asks for
        // nothing.
        page_ = page;
    }
    RequestTitles(page);
}

void TNewsItem::SelectArticle(std::int32_t articleId) {
    {
        std::lock_guard lock(state_);
        articleId_ = articleId;
    }
    RequestContent(articleId, false);
}

std::int32_t TNewsItem::CurrentPage() const {
    std::lock_guard lock(state_);
    return page_;
}

std::int32_t TNewsItem::CurrentArticle() const {
    std::lock_guard lock(state_);
    return articleId_;
}

void TNewsItem::RequestTitles(std::int32_t page) {
    const std::string folder = LocalFolder();
    if (folder.empty()) return;
    const std::string name = FormatFileName("Titles_%d.F10", "", page);
    const std::string path = folder + name;
    std::string previous;
    {
        std::lock_guard lock(state_);
        previous = titlesPath_;
        titlesPath_ = path;
    }
    ForgetShown(previous);
    ForgetShown(path);
    titles_.Reset();
    Fire(onTitles_);
    // The newest period grows during the day; older ones are final.
    const auto list = fileList_.Get();
    // Page 1 counts as newest without a look at the list, so it is fetched fresh even while the
    // list is still empty. Another page is newest only if it equals the first period listed. The
    // list pointer needs no null test, since a snapshot holds a record from its construction on.
    const bool newest = page == 1 || (!list->Periods.empty() && list->Periods.front().Period == page);
    FetchFile(newest ? kFetchFresh : kFetchCacheFirst, path, false, RemoteFolder() + name);
}

void TNewsItem::RequestContent(std::int32_t articleId, bool force) {
    const std::string folder = LocalFolder();
    if (folder.empty()) return;
    const std::string name = FormatFileName("%d_Content.F10", "", articleId);
    const std::string path = folder + name;
    std::string previous;
    {
        std::lock_guard lock(state_);
        previous = articlePath_;
        articlePath_ = path;
    }
    if (!force) {
        ForgetShown(previous);
        ForgetShown(path);
        article_.Reset();
        Fire(onContent_);
    }
    FetchFile(kFetchCacheFirst, path, force, RemoteFolder() + name);
}

void TNewsItem::SetOnFileList(TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    onFileList_ = std::move(handler);
}

void TNewsItem::SetOnTitles(TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    onTitles_ = std::move(handler);
}

void TNewsItem::SetOnContent(TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    onContent_ = std::move(handler);
}

bool TNewsItem::ParseData(std::span<const std::uint8_t> content) {
    const auto header = PeekHeader(content);
    // Contents of a foreign class or kind are refused before any record is built, so the three
    // snapshots keep what they hold.
    if (!header || !Accepts(*header)) return false;
    switch (header->RecordKind) {
        case 96: {
            auto rec = std::make_shared<TNewsFileListData>();
            TIndexNewsFile::LoadFileList(content, *rec);
            // This is read before the move, after which rec is null. The titles and article
            // branches keep the same order.
            const bool empty = rec->Periods.empty();
            fileList_.Publish(std::move(rec));
            if (empty) SetStatus(kStatusEmpty);
            Fire(onFileList_);
            return true;
        }
        case 97: {
            auto rec = std::make_shared<TTitlesData>();
            TIndexNewsFile::LoadTitles(content, *rec);
            const bool empty = rec->Titles.empty();
            titles_.Publish(std::move(rec));
            if (empty) SetStatus(kStatusEmpty);
            Fire(onTitles_);
            return true;
        }
        // Accepts has let through 96 to 98 only, so this branch handles 98.
        default: {
            auto rec = std::make_shared<TNewsContentData>();
            TIndexNewsFile::LoadContent(content, *rec);
            const bool hasText = !rec->Html.empty();
            article_.Publish(std::move(rec));
            SetStatus(hasText ? kStatusData : kStatusEmpty);
            Fire(onContent_);
            return true;
        }
    }
}

bool TNewsItem::Accepts(const TF10FileHeader& header) const {
    return header.FileClass == 81 && header.RecordKind >= 96 && header.RecordKind <= 98;
}

bool TNewsItem::IsStale(const std::string& localPath) const {
    std::lock_guard lock(state_);
    // An empty path is stale by its own test; otherwise it would match the members that Clear has
    // left empty.
    return localPath.empty() || (localPath != fileListPath_ && localPath != titlesPath_ && localPath != articlePath_);
}

void TNewsItem::Fire(const TItemEvent& event) {
    TItemEvent handler;
    {
        std::lock_guard lock(pageEventsMutex_);
        // The copy lets the handler run without the lock, so it may itself replace a handler
        // through one of the setters without a deadlock.
        handler = event;
    }
    if (!handler) return;
    try {
        handler(*this);
    } catch (...) {
        // A page's handler must not break the item's work.
    }
}

}  // namespace f10
