// The catalogue-then-content data item.
#include "fundamentals/core/items/CatalogueItems.h"

namespace f10 {

// Loads a catalogue file and then the document chosen from it, with folders, names, modes and
// record kinds taken from a TCatalogueFiles description. Setting a security forgets the chosen
// document and requests the catalogue; SelectDocument requests the content. A request records its
// path before fetching, and IsStale takes answers for the recorded paths alone. ParseData sends an
// accepted answer to the catalogue or content decoder by record kind and fires the matching event.
// The description, document id and paths are shared under state_.
TCatalogueItemBase::TCatalogueItemBase(const TCatalogueFiles& files, TContentDecoder content)
    : decodeContent_(content), files_(files) {}

TCatalogueItemBase::TCatalogueItemBase(common::THttpDownCenter& centre, const TCatalogueFiles& files,
                                       TContentDecoder content)
    : TF10DataItem(centre), decodeContent_(content), files_(files) {}

void TCatalogueItemBase::SetInnerCode(std::int64_t innerCode) {
    TF10DataItem::SetInnerCode(innerCode);
    Start();
}

void TCatalogueItemBase::SetCode(std::string_view codeText) {
    TF10DataItem::SetCode(codeText);
    Start();
}

// Starts no request. An answer still under way is judged by the new description, since Accepts and
// ParseData read it on arrival.
void TCatalogueItemBase::SetFiles(const TCatalogueFiles& files) {
    std::lock_guard lock(state_);
    files_ = files;
}

TCatalogueFiles TCatalogueItemBase::Files() const {
    // Returns a copy, so a caller works with one consistent description after the lock is
    // released.
    std::lock_guard lock(state_);
    return files_;
}

void TCatalogueItemBase::Start() {
    {
        // Another security's document id names no document of this one.
        std::lock_guard lock(state_);
        document_ = 0;
    }
    const TCatalogueFiles files = Files();
    // Without a folder nothing is requested and the status stays as it was, unlike the failure
    // below.
    if (files.Folder.empty()) return;
    if (!SetFolders(files.Folder, files.PerSecurity)) {
        SetStatus(kStatusEmpty);  // a code text that cannot name a file: nothing to ask for
        return;
    }
    RequestCatalogue(false);
}

void TCatalogueItemBase::Clear() {
    std::string catalogue, content;
    {
        std::lock_guard lock(state_);
        // The swaps take both paths and empty them in one step, so answers still under way are
        // stale until a new request records a path.
        catalogue.swap(cataloguePath_);
        content.swap(contentPath_);
    }
    ForgetShown(catalogue);
    ForgetShown(content);
    ClearCatalogue();
    FireCatalogueReady();
    content_.Reset();
    FireContentReady();
}

void TCatalogueItemBase::Refresh() {
    if (LocalFolder().empty()) return;
    // The catalogue is fetched again if the description asks for it; the chosen document is
    // fetched again either way.
    if (Files().RefreshCatalogue) RequestCatalogue(true);
    const std::int32_t document = CurrentDocument();
    // 0 means no document is chosen, the state Start leaves behind.
    if (document != 0) RequestContent(document, true);
}

void TCatalogueItemBase::RequestCatalogue(bool force) {
    const std::string folder = LocalFolder();
    if (folder.empty()) return;
    const TCatalogueFiles files = Files();
    const std::string name = FormatFileName(files.CatalogueFile, CodeText());
    const std::string path = folder + name;
    {
        std::lock_guard lock(state_);
        // Recorded before the fetch, because IsStale would reject an answer whose path is not yet
        // known.
        cataloguePath_ = path;
    }
    FetchFile(files.CatalogueMode, path, force, RemoteFolder() + name);
}

void TCatalogueItemBase::SelectDocument(std::int32_t documentId) {
    {
        std::lock_guard lock(state_);
        // The id is kept even when there is no folder and RequestContent returns at once.
        document_ = documentId;
    }
    RequestContent(documentId, false);
}

std::int32_t TCatalogueItemBase::CurrentDocument() const {
    std::lock_guard lock(state_);
    return document_;
}

void TCatalogueItemBase::RequestContent(std::int32_t documentId, bool force) {
    const std::string folder = LocalFolder();
    if (folder.empty()) return;
    const std::string name = FormatFileName(Files().ContentFile, CodeText(), documentId);
    const std::string path = folder + name;
    std::string previous;
    {
        std::lock_guard lock(state_);
        previous = contentPath_;
        contentPath_ = path;  // from here on an answer for another document is superseded
    }
    // A forced request skips this block, so the content shown stays until ParseData publishes the
    // new copy.
    if (!force) {
        ForgetShown(previous);
        ForgetShown(path);
        content_.Reset();
        FireContentReady();
    }
    FetchFile(kFetchCacheFirst, path, force, RemoteFolder() + name);
}

void TCatalogueItemBase::SetOnCatalogueReady(TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    onCatalogueReady_ = std::move(handler);
}

void TCatalogueItemBase::SetOnContentReady(TItemEvent handler) {
    std::lock_guard lock(pageEventsMutex_);
    onContentReady_ = std::move(handler);
}

bool TCatalogueItemBase::ParseData(std::span<const std::uint8_t> content) {
    const auto header = PeekHeader(content);
    if (!header || !Accepts(*header)) return false;
    const TCatalogueFiles files = Files();
    if (header->RecordKind == files.CatalogueKind) {
        // An unchanged catalogue keeps the status, but the event below fires for it too.
        switch (DecodeCatalogue(content)) {
            case TCatalogueStatus::Data: SetStatus(kStatusData); break;
            case TCatalogueStatus::Empty: SetStatus(kStatusEmpty); break;
            case TCatalogueStatus::Unchanged: break;
        }
        FireCatalogueReady();
        return true;
    }
    auto rec = std::make_shared<TStockGSWDContentData>();
    // Without a decoder the record stays empty; it is still published, with the empty status, and
    // the event fires.
    if (decodeContent_) decodeContent_(content, *rec);
    // Has to be read before rec is moved away.
    const bool hasText = !rec->Text.empty();
    content_.Publish(std::move(rec));
    SetStatus(hasText ? kStatusData : kStatusEmpty);
    FireContentReady();
    return true;
}

bool TCatalogueItemBase::Accepts(const TF10FileHeader& header) const {
    const TCatalogueFiles files = Files();
    return header.FileClass == files.FileClass &&
           (header.RecordKind == files.CatalogueKind || header.RecordKind == files.ContentKind);
}

bool TCatalogueItemBase::IsStale(const std::string& localPath) const {
    std::lock_guard lock(state_);
    // The test for an empty path is needed because the recorded paths are empty before the first
    // request and after Clear, and an empty localPath would otherwise match them.
    return localPath.empty() || (localPath != cataloguePath_ && localPath != contentPath_);
}

void TCatalogueItemBase::FireCatalogueReady() { FireItemEvent(pageEventsMutex_, onCatalogueReady_, *this); }
void TCatalogueItemBase::FireContentReady() { FireItemEvent(pageEventsMutex_, onContentReady_, *this); }

}  // namespace f10
