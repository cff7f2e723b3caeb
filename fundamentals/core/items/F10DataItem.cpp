// The data item base: paths, fetch policy, download completion, cache and status.
#include "fundamentals/core/items/F10DataItem.h"

#include <cstdio>

#include "common/F10CachePaths.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "fundamentals/core/UnpackedFile.h"
#include "fundamentals/core/items/LatestRequests.h"
#include "platform/Paths.h"

namespace f10 {
namespace {

// Fetches a security's files from the cache or the server, decodes them and reports the result to
// a page through events. SetInnerCode or SetCode empties the old state, then SetFolders must build
// the new folders before FetchFile is of use, because without folders the base IsStale drops every
// answer. Cached files pass through LoadCached and downloads through DownloadDone; both end in
// ParseContent, which calls the derived ParseData and notes the path in shown_. That set later
// decides whether a failed download may leave the page alone. Locks are taken in the order parse_,
// then state_; handlers run with neither state_ nor eventsMutex_ held by this code.
std::atomic<std::uint64_t> g_nextSerial{0};
// The item that queued a download most recently: set on the user-interface thread, read on the worker.
std::atomic<std::uint64_t> g_latestRequester{0};

// The placeholder security made of six zeros has no files: its answers are never kept.
bool InPlaceholderFolder(const std::string& localPath) {
    // The slash put in front lets a path that starts with the folder match too, while
    // "Stock/GLGS/1000000/x.F10" does not match.
    return ("/" + localPath).find("/000000/") != std::string::npos;
}

std::string FileNamePart(const std::string& localPath) {
    const auto slash = localPath.find_last_of("/\\");
    return slash == std::string::npos ? localPath : localPath.substr(slash + 1);
}

// Copies the handler under the lock and calls the copy outside it, so a handler may itself call
// one of the SetOn methods without a deadlock.
template <typename Event, typename... Args>
void Fire(std::mutex& mutex, const Event& event, Args&&... args) {
    Event handler;
    {
        std::lock_guard lock(mutex);
        handler = event;
    }
    if (!handler) return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (...) {
        // A page's handler must not break the item's work.
    }
}

}  // namespace

TF10DataItem::TF10DataItem() : TF10DataItem(THttpDownCenterFactory::GetHttpDownCenter()) {}

// Serials start at 1, so the initial 0 in g_latestRequester matches no item.
TF10DataItem::TF10DataItem(common::THttpDownCenter& centre) : centre_(centre), serial_(++g_nextSerial) {}

// By now the derived part is gone and ParseData can no longer be called, so this call comes too
// late to protect a derived class that has not detached itself.
TF10DataItem::~TF10DataItem() { Detach(); }

void TF10DataItem::Detach() { token_->Cancel(); }

void TF10DataItem::PutAside() { putAside_.store(true); }

void TF10DataItem::SetCodeTable(common::ITickerbook* table) {
    std::lock_guard lock(state_);
    codeTable_ = table;
}

void TF10DataItem::SetConfig(common::ISetwellCenter* config) {
    std::lock_guard lock(state_);
    config_ = config;
}

// The new code text is stored last, so handlers fired by Clear still read the previous one from
// CodeText, though InnerCode already gives the new number.
void TF10DataItem::SetInnerCode(std::int64_t innerCode) {
    putAside_.store(false);
    // Looked up before the block below because GetCodeText locks state_ itself, and that mutex is
    // not recursive.
    std::string code = GetCodeText(innerCode);
    {
        std::lock_guard lock(state_);
        givenCode_.clear();
        innerCode_ = innerCode;
        localFolder_.clear();
        moduleFolder_.clear();
        remoteFolder_.clear();
    }
    // Both calls stay outside the lock: ForgetAllShown takes state_ itself, and Clear fires page
    // events whose handlers may read the item.
    ForgetAllShown();
    Clear();
    std::lock_guard lock(state_);
    codeText_ = std::move(code);
}

// The text is taken as it stands; SetFolders checks it before it becomes part of a path. The inner
// code becomes 0, as no number belongs to it.
void TF10DataItem::SetCode(std::string_view codeText) {
    putAside_.store(false);
    {
        std::lock_guard lock(state_);
        innerCode_ = 0;
        givenCode_ = codeText;
        localFolder_.clear();
        moduleFolder_.clear();
        remoteFolder_.clear();
    }
    ForgetAllShown();
    Clear();
    std::lock_guard lock(state_);
    codeText_ = codeText;
}

void TF10DataItem::SetOnStatus(TStatusEvent handler) {
    std::lock_guard lock(eventsMutex_);
    onStatus_ = std::move(handler);
}

void TF10DataItem::SetOnEmpty(TItemEvent handler) {
    std::lock_guard lock(eventsMutex_);
    onEmpty_ = std::move(handler);
}

void TF10DataItem::SetOnMessage(TMessageEvent handler) {
    std::lock_guard lock(eventsMutex_);
    onMessage_ = std::move(handler);
}

std::int64_t TF10DataItem::InnerCode() const {
    std::lock_guard lock(state_);
    return innerCode_;
}

std::string TF10DataItem::CodeText() const {
    std::lock_guard lock(state_);
    return codeText_;
}

std::string TF10DataItem::GetCodeText(std::int64_t innerCode) const {
    common::ITickerbook* table = nullptr;
    {
        std::lock_guard lock(state_);
        table = codeTable_;
    }
    return table ? table->GetCode(innerCode) : std::string();
}

// Without a configuration the address read last is returned, so it survives SetConfig(nullptr).
std::string TF10DataItem::GetBaseURL() {
    std::lock_guard lock(state_);
    if (config_) baseUrl_ = config_->GetF10URL();
    return baseUrl_;
}

bool TF10DataItem::IsOnline() const {
    std::lock_guard lock(state_);
    return config_ && config_->GetOnline();
}

std::string TF10DataItem::LocalFolder() const {
    std::lock_guard lock(state_);
    return localFolder_;
}

std::string TF10DataItem::ModuleFolder() const {
    std::lock_guard lock(state_);
    return moduleFolder_;
}

std::string TF10DataItem::RemoteFolder() const {
    std::lock_guard lock(state_);
    return remoteFolder_;
}

// The date is a yyyymmdd number, of which the last four digits choose the text: 20240331 gives
// 331, the first case. 20240515 matches none, and 515 / 100 = 5 with 20240515 % 100 = 15 gives "
// 05.15".
std::string TF10DataItem::ReportPeriodText(std::uint32_t date) {
    switch (date % 10000) {
        case 331: return "一季季报";
        case 630: return "中报";
        case 930: return "三季度报";
        case 1231: return "年报";
        default: break;
    }
    char text[16];
    std::snprintf(text, sizeof text, " %.2u.%.2u", date % 10000 / 100, date % 100);
    return text;
}

void TF10DataItem::SetStatus(std::uint8_t kind) { Fire(eventsMutex_, onStatus_, kind); }

void TF10DataItem::DoMessage(const std::string& text) { Fire(eventsMutex_, onMessage_, text); }

bool TF10DataItem::SetFolders(std::string_view moduleFolder, bool perSecurity) {
    // Read before locking, since GetBaseURL takes state_ too.
    const std::string base = GetBaseURL();
    std::lock_guard lock(state_);
    localFolder_.clear();
    moduleFolder_.clear();
    remoteFolder_.clear();
    // The folders are already empty here, so a refused code text leaves none of the previous
    // security's paths behind.
    if (perSecurity && !common::IsSafeCodeText(codeText_)) return false;
    moduleFolder_ = common::F10RelativePath(moduleFolder, "", "") + "/";
    // The closing slash matters to the prefix test in IsStale: without it the folder of code 60000
    // would also match files of 600000.
    localFolder_ = perSecurity ? common::F10RelativePath(moduleFolder, codeText_, "") + "/" : moduleFolder_;
    remoteFolder_ = common::F10RemoteAddress(base, localFolder_);
    return true;
}

void TF10DataItem::FetchFile(std::uint8_t mode, const std::string& localPath, bool force, const std::string& url) {
    const bool cached = IsCached(localPath);
    const bool online = IsOnline();
    // A forced fetch wants the server's file as it is now, never a download begun before.
    auto download = [&] { RequestDownload(url, localPath, kItemPriority, force); };
    switch (mode) {
        case kFetchFresh:
            if (online) download();
            else if (cached) LoadFromFile(localPath);
            break;
        // RequestDownload returns false when its last look finds the file in the cache, and then
        // the file is loaded from there. True means there is nothing to load now.
        case kFetchCacheFirst:
            if (force) download();
            else if (cached) LoadFromFile(localPath);
            // The download of it may have been delivered and cached since the look above.
            else if (online && !RequestDownload(url, localPath, kItemPriority, false,
                                                [&] { return IsCached(localPath); }))
                LoadFromFile(localPath);
            break;
        // Unforced, the cached data is shown first and marked in shown_, so if the download that
        // follows fails, DownloadFailed leaves it on the page.
        case kFetchCacheThenFresh:
            if (force) {
                download();
            } else {
                if (cached) LoadFromFile(localPath);
                if (online) download();
            }
            break;
        default: break;
    }
    if (!online && !cached) SetStatus(kStatusOffline);
}

// A put-aside item and a request that throws also return true, because FetchFile reads false as
// "the file is in the cache now".
bool TF10DataItem::RequestDownload(const std::string& url, const std::string& localPath, std::uint8_t priority,
                                   bool anew, const std::function<bool()>& arrived) {
    if (putAside_.load()) return true;
    try {
        // Marked before the request is queued: the worker may answer at once, and DownloadDone
        // would drop the answer if the mark were not yet this item's.
        g_latestRequester.store(serial_);
        // The callback holds a bare pointer to the item; token_, which Detach cancels, is what
        // keeps it from being called after the item is gone.
        return TLatestRequests::Instance().Request(
            centre_, url, localPath, priority, serial_,
            common::TReqCallback(
                [this](const std::string& context, platform::MemoryStream& reply) { DownloadDone(context, reply); },
                token_),
            anew, arrived);
    } catch (...) {
        // Nothing comes back for a request that could not be queued.
        return true;
    }
}

// Only the file name is joined to the current remote folder, so "Stock/GLGS/600000/600000_13.F10"
// asks for "600000_13.F10" there. The path must therefore belong to the current security.
void TF10DataItem::Redownload(const std::string& localPath) {
    FetchFile(kFetchFresh, localPath, true, RemoteFolder() + FileNamePart(localPath));
}

bool TF10DataItem::LoadFromFile(const std::string& localPath) { return LoadCached(localPath, true); }

// Bytes that do not unpack are dropped without an event. Nothing is entered in shown_, as there is
// no path to enter.
void TF10DataItem::LoadPacked(std::span<const std::uint8_t> packed) {
    if (packed.empty()) {
        Fire(eventsMutex_, onEmpty_, *this);
        return;
    }
    TUnpackedFile file;
    if (!file.Unpack(packed)) return;
    std::lock_guard lock(parse_);
    ParseData(file.Content());
}

// Locks state_, so an override must not hold that mutex when it calls this one.
bool TF10DataItem::IsStale(const std::string& localPath) const {
    std::lock_guard lock(state_);
    return localFolder_.empty() || !localPath.starts_with(localFolder_);
}

// After this a failed download of the file falls back to the cache or reports no data, instead of
// leaving the page as it is.
void TF10DataItem::ForgetShown(const std::string& localPath) {
    std::lock_guard lock(state_);
    shown_.erase(localPath);
}

void TF10DataItem::DownloadDone(const std::string& localPath, platform::MemoryStream& reply) {
    try {
        // Only the item that queued a download last is served; an earlier item's answer is stale.
        if (g_latestRequester.load() != serial_) return;
        if (InPlaceholderFolder(localPath) || IsStale(localPath)) return;

        const std::span<const std::uint8_t> packed(reply.Data());
        bool accepted = false;
        {
            // The inner block frees the unpacked copy before DownloadFailed may unpack the cached
            // file. The version is not tested here, unlike in LoadCached.
            TUnpackedFile unpacked;
            const auto header = unpacked.Unpack(packed) ? PeekHeader(unpacked.Content()) : std::nullopt;
            accepted = header && Accepts(*header);
            // The result is not looked at: an accepted file is cached even when ParseData takes
            // nothing from it.
            if (accepted) ParseContent(localPath, unpacked.Content());
        }
        // A reply that does not unpack, has no readable header or is of another class or kind is
        // handled like a failed download, and never overwrites the cached file.
        if (!accepted) {
            DownloadFailed(localPath);
            return;
        }
        // Kept exactly as received; a reader never sees a half-written file.
        const auto file = common::F10CacheFile(localPath);
        // The page already has its data, so a failed write costs only the cached copy.
        platform::WriteFileAtomic(file, packed.data(), packed.size());
    } catch (...) {
        // Nothing escapes to the download worker.
    }
}

void TF10DataItem::DownloadFailed(const std::string& localPath) {
    if (Shows(localPath)) return;                    // what the page shows stays
    if (LoadCached(localPath, false)) return;        // else what the cache has
    SetStatus(kStatusEmpty);
}

bool TF10DataItem::LoadCached(const std::string& localPath, bool allowRedownload) {
    try {
        // Held from the read to the end of the decode. ParseContent locks parse_ again on the same
        // thread, which is why the mutex is recursive.
        std::lock_guard lock(parse_);
        std::string bytes;
        if (!platform::ReadWholeFile(common::F10CacheFile(localPath), bytes) || bytes.empty()) return false;
        TUnpackedFile unpacked;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (!unpacked.Unpack(std::span(data, bytes.size()))) return false;
        const auto header = PeekHeader(unpacked.Content());
        if (!header) return false;
        if (IsCurrentVersion(*header)) return ParseContent(localPath, unpacked.Content());
        // An old format: fetched again when on line (never from a failed download's fallback,
        // which would go round for ever); off line it shows nothing.
        if (allowRedownload && IsOnline()) Redownload(localPath);
        // False even when a new download was just requested: nothing has been decoded yet, and the
        // data comes later through DownloadDone.
        return false;
    } catch (...) {
        return false;
    }
}

// ParseData runs without state_, so it may use the accessors that lock it. The path counts as
// shown only after the content was taken.
bool TF10DataItem::ParseContent(const std::string& localPath, std::span<const std::uint8_t> content) {
    std::lock_guard lock(parse_);
    if (!ParseData(content)) return false;
    std::lock_guard stateLock(state_);
    shown_.insert(localPath);
    return true;
}

// Only unpacking is tested, not the version: an old file counts as cached, and LoadCached then
// decides whether to fetch it again.
bool TF10DataItem::IsCached(const std::string& localPath) const {
    std::string bytes;
    if (!platform::ReadWholeFile(common::F10CacheFile(localPath), bytes) || bytes.empty()) return false;
    TUnpackedFile unpacked;
    return unpacked.Unpack(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool TF10DataItem::Shows(const std::string& localPath) const {
    std::lock_guard lock(state_);
    return shown_.contains(localPath);
}

void TF10DataItem::ForgetAllShown() {
    std::lock_guard lock(state_);
    shown_.clear();
}

}  // namespace f10
