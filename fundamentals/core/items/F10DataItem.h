// The base of every fundamentals data item: paths, fetch policy, downloads, cache and status.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "common/DataReq.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "common/download/HttpDownCenter.h"
#include "fundamentals/core/F10File.h"
#include "platform/Bytes.h"

// Every page owns one data item. The item knows the page's files: it takes them from the cache
// below "Data/F10" or from the fundamentals server, decodes them and tells its page through
// events. What all items share lives here:
//
// - Paths. A local path is relative to the cache root ("Stock/GLGS/600000/600000_13.F10", see
//   common/F10CachePaths.h); the remote address is the server's base address + the same path.
//   A code text that is not letters and digits never reaches a path or an address.
// - Fetch policy (FetchFile): mode 0 fresh when on line, else the cache; mode 1 the cache first,
//   a download when nothing is cached or Force; mode 2 the cache at once and, on line, a download
//   as well. Off line with nothing cached the page shows the offline picture (status 0).
// - Downloads go through the deliverable's one queued centre. Only the item that queued a
//   download last is served (one process-wide mark); an address asked for again answers its
//   latest requester, from the download in flight unless the fetch is forced (a refresh is
//   fetched anew); an address is in flight until its answer has been delivered and cached, so a
//   file is never fetched twice for want of a cache it was about to reach; an answer for a file
//   the item no longer shows (another security, a report
//   date no longer chosen) is dropped unread.
// - A download is decoded on the worker and then kept in the cache exactly as received, written
//   by temporary file and rename, but only when it unpacks and carries a class and kind the item
//   reads. A failed download keeps what the page shows and falls back to the cache; status 1 (no
//   data) only when nothing is available. A cached file that does not unpack counts as not cached;
//   one of an old format (version below 2) is fetched again when on line.
//
// Threads: requests, Clear and cache loads run on the user-interface thread; downloads are
// answered on the worker. Either may fire the item's events, so an event handler only posts a
// message to its page. Decoded records are published whole (TSnapshot); a page reads them when
// its message arrives.
//
// Lifetime: an item destroyed while one of its downloads is queued or running is never called
// back. Detach() ensures it (it waits for a callback running at that moment); the most derived
// destructor of every item calls it first, and TF10ItemPtr does so for any item.
namespace f10 {

// What OnStatus reports; the page shows the offline picture, the no-data picture or its data.
inline constexpr std::uint8_t kStatusOffline = 0;
inline constexpr std::uint8_t kStatusEmpty = 1;
inline constexpr std::uint8_t kStatusData = 2;

// Fetch modes of FetchFile.
inline constexpr std::uint8_t kFetchFresh = 0;
inline constexpr std::uint8_t kFetchCacheFirst = 1;
inline constexpr std::uint8_t kFetchCacheThenFresh = 2;

// The priority of every data item's download.
inline constexpr std::uint8_t kItemPriority = 1;

class TF10DataItem {
public:
    using TStatusEvent = std::function<void(std::uint8_t kind)>;
    using TItemEvent = std::function<void(TF10DataItem& sender)>;
    using TMessageEvent = std::function<void(const std::string& text)>;

    // Takes the deliverable's queued centre (THttpDownCenterFactory).
    TF10DataItem();
    // For items of another centre (tests, other deliverables).
    explicit TF10DataItem(common::THttpDownCenter& centre);
    virtual ~TF10DataItem();
    TF10DataItem(const TF10DataItem&) = delete;
    TF10DataItem& operator=(const TF10DataItem&) = delete;

    // No callback of a download this item queued runs after this returns; one running now has
    // ended. Safe to call more than once.
    void Detach();
    // The page of this item is hidden behind another: it queues no download until it is given a
    // security again, so a late step of its own work never takes the server's answers from the
    // page now shown (only the latest requester is served).
    void PutAside();

    // Shared references the host keeps alive; nullptr for none.
    void SetCodeTable(common::ITickerbook* table);
    void SetConfig(common::ISetwellCenter* config);

    // A new security: the code text from the code table, records cleared (their events fire).
    // Items keyed by a security override it: the base first, then folders and the first request.
    virtual void SetInnerCode(std::int64_t innerCode);
    // As SetInnerCode for items keyed by a code text (treasury and corporate bonds).
    virtual void SetCode(std::string_view codeText);
    // Empties every record and fires the event of each.
    virtual void Clear() = 0;
    // Asks for the current file again, forced.
    virtual void Refresh() = 0;

    // Events; set them before the first request. They fire on the worker or, for the cache and
    // Clear, on the user-interface thread inside the call.
    void SetOnStatus(TStatusEvent handler);
    void SetOnEmpty(TItemEvent handler);
    void SetOnMessage(TMessageEvent handler);

    std::int64_t InnerCode() const;
    std::string CodeText() const;
    // The code table's code text of a security; empty without a code table.
    std::string GetCodeText(std::int64_t innerCode) const;
    // The server's base address from the configuration (kept as the last one read).
    std::string GetBaseURL();
    bool IsOnline() const;

    // Folders of the current security, relative to the cache root and ending with "/";
    // the remote folder is the base address + the local folder. Empty before SetFolders.
    std::string LocalFolder() const;
    std::string ModuleFolder() const;
    std::string RemoteFolder() const;

    // The text a page shows after a report's year: "一季季报" (03-31), "中报" (06-30),
    // "三季度报" (09-30), "年报" (12-31), else " mm.dd" with a leading blank.
    static std::string ReportPeriodText(std::uint32_t date);

protected:
    void SetStatus(std::uint8_t kind);
    void DoMessage(const std::string& text);

    // Builds the folders of `moduleFolder` ("Stock/GLGS") for the current code text, or without a
    // folder per security. False, with no folders, when the code text is not safe for a path.
    bool SetFolders(std::string_view moduleFolder, bool perSecurity);

    // The fetch policy above. `localPath` is relative to the cache root.
    void FetchFile(std::uint8_t mode, const std::string& localPath, bool force, const std::string& url);
    // `anew`: a download of the address already in flight does not answer this request (see
    // TLatestRequests). False when `arrived` found the file come meanwhile and nothing was asked.
    bool RequestDownload(const std::string& url, const std::string& localPath, std::uint8_t priority, bool anew,
                         const std::function<bool()>& arrived = {});
    // Fetches a cached file again from its remote folder, forced (mode 0).
    void Redownload(const std::string& localPath);
    // Decodes a cached file when it unpacks and is current; an old one is fetched again when on
    // line. True when the file's content was taken.
    bool LoadFromFile(const std::string& localPath);
    // Unpacks a file's bytes and decodes them; empty bytes fire OnEmpty.
    void LoadPacked(std::span<const std::uint8_t> packed);

    // Decodes unpacked content: reads the header, checks the class and, by the kind, decodes into
    // fresh records, publishes them, sets the status and fires the page events. False when it took
    // nothing (short header, another class or kind). Runs under the item's parse lock.
    virtual bool ParseData(std::span<const std::uint8_t> content) = 0;
    // The class and kinds this item reads; only such downloads are cached.
    virtual bool Accepts(const TF10FileHeader& header) const = 0;
    // Whether an answer for `localPath` no longer concerns what the item shows. The base: the path
    // lies outside the current local folder (the security changed). Items add their own rules.
    virtual bool IsStale(const std::string& localPath) const;

    // The page no longer shows the data of `localPath` (its record was emptied).
    void ForgetShown(const std::string& localPath);

    // Guards the item's own request state (folders, chosen date) between the threads.
    mutable std::mutex state_;

private:
    void DownloadDone(const std::string& localPath, platform::MemoryStream& reply);
    void DownloadFailed(const std::string& localPath);
    bool LoadCached(const std::string& localPath, bool allowRedownload);
    bool ParseContent(const std::string& localPath, std::span<const std::uint8_t> content);
    bool IsCached(const std::string& localPath) const;
    bool Shows(const std::string& localPath) const;
    void ForgetAllShown();

    common::THttpDownCenter& centre_;
    const std::uint64_t serial_;  // this item's mark as latest requester
    std::atomic<bool> putAside_{false};
    std::shared_ptr<common::TCallbackToken> token_ = common::TCallbackToken::Create();
    std::recursive_mutex parse_;  // one decode at a time: a cache load and a download may meet

    // Under state_:
    common::ITickerbook* codeTable_ = nullptr;
    common::ISetwellCenter* config_ = nullptr;
    std::int64_t innerCode_ = 0;
    std::string givenCode_;
    std::string codeText_;
    std::string baseUrl_;
    std::string localFolder_;
    std::string moduleFolder_;
    std::string remoteFolder_;
    std::set<std::string> shown_;  // files whose data the page shows now

    std::mutex eventsMutex_;
    TStatusEvent onStatus_;
    TItemEvent onEmpty_;
    TMessageEvent onMessage_;
};

// Deletes an item after detaching it, so that no callback reaches a half-destroyed item.
struct TF10ItemDelete {
    void operator()(TF10DataItem* item) const {
        if (!item) return;
        item->Detach();
        delete item;
    }
};
template <typename T>
using TF10ItemPtr = std::unique_ptr<T, TF10ItemDelete>;
template <typename T, typename... Args>
TF10ItemPtr<T> MakeItem(Args&&... args) {
    return TF10ItemPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace f10
