// Information downloads: info mines of a security, instant messages, news headlines, private placement.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quote/hub/info/InstantMessages.h"
#include "quote/hub/info/NewsHeadlines.h"
#include "quote/hub/info/PrivatePlacementFiles.h"
#include "quote/hub/requests/HubContext.h"
#include "quote/hub/requests/RequestFamily.h"
#include "quote/hub/store/InfoMines.h"

namespace velmora {

// What an info-mine request carries to its reply.
struct TInfoMineAsk {
    int category = 0;
    std::int64_t code = 0;
    std::string folderAddress;  // the category's folder on the info server
};

// HTTP downloads of the information side. Their replies run on the download thread, change what
// they hold under the table lock (a security's mine index) or the service's own locks, and reach
// windows only through messages posted to the receivers registered for them. Errors while
// queueing are swallowed: the next refresh or timer tick asks again.
class TInfoService : public THubServiceOf<TInfoService> {
public:
    template <typename Asked, typename Reply>
    using TFamily = TRequestFamily<TInfoService, Asked, Reply>;

    explicit TInfoService(THubContext& hub) : THubServiceOf(hub) {}

    // --- Families -------------------------------------------------------------------------------
    // One category's index file of a security's info mines, unless already held.
    static const TFamily<TInfoMineAsk, TRawReply> InfoMine;
    // The message stamp; a later stamp than the one held sets MessagesChanged.
    static const TFamily<TNothingAsked, TRawReply> MessageUpdate;
    // Today's list: every message not held before is announced with WM_NEW_INSTANT_MESSAGE.
    static const TFamily<TNothingAsked, TJSXX> TodayMessages;
    // Every message; a failed download shows the saved list.
    static const TFamily<TNothingAsked, TJSXX> MessageList;
    // News headlines of the broadcast line, kept in "Data/NewsData/NewsList.txt".
    static const TFamily<TNothingAsked, TRawReply> NewsList;
    // A private-placement file: saved, read into the copy held, then WM_PRIVATEPLACEMENT_DATA.
    static const TFamily<TPrivatePlacementFileKind, TRawReply> PrivatePlacement;

    // --- Info mines -------------------------------------------------------------------------------
    // The index files of the categories the profile switches on.
    void RequestInfoMines(std::int64_t code);
    // True when the security's date index holds its code text and an entry of the category.
    bool HasInfoMineCategory(int category, std::int64_t code) const;

    // --- Instant messages -------------------------------------------------------------------------
    // A login was accepted: the message set becomes 181 and today's list and the whole list are
    // asked for.
    void LoggedIn();
    // Number of the instant-message set: 0 until a login was accepted, then 181.
    std::int32_t MessageSetNumber() const { return messageSetNumber_.load(); }
    bool MessagesChanged() const;
    // Marks the first of today's messages with the id read and recounts.
    void MarkMessageRead(std::int32_t id);
    int MessageCount() const { return messageCount_.load(); }
    int UnreadMessageCount() const { return unreadMessageCount_.load(); }
    bool HasUnreadMessages() const { return UnreadMessageCount() != 0; }
    // Copies.
    TJSXX TodayMessageList() const;
    TJSXX AllMessages() const;
    TJSXXInfo NewestMessage() const;
    // "Data/IM/" of the root folder, and a file there.
    std::filesystem::path MessageFile(std::string_view name) const;

    // --- News -------------------------------------------------------------------------------------
    std::vector<TNewsHeadline> NewsHeadlines() const;

    // --- Private placement ------------------------------------------------------------------------
    TPrivatePlacement GetPrivatePlacement() const;
    TPrivatePlacementList GetPrivatePlacementStat() const;
    TPrivatePlacement GetPrivatePlacementStock() const;

private:
    void CountUnreadMessages();  // listsLock_ held
    void ParseNewsList(std::string_view text);

    static std::string BuildInfoMine(const TInfoService& self, std::int32_t type, const TInfoMineAsk& ask);
    static std::string BuildMessageUpdate(const TInfoService& self, std::int32_t type, const TNothingAsked&);
    static std::string BuildTodayMessages(const TInfoService& self, std::int32_t type, const TNothingAsked&);
    static std::string BuildMessageList(const TInfoService& self, std::int32_t type, const TNothingAsked&);
    static std::string BuildNewsList(const TInfoService& self, std::int32_t type, const TNothingAsked&);
    static std::string BuildPrivatePlacement(const TInfoService& self, std::int32_t type,
                                             const TPrivatePlacementFileKind& kind);
    static std::optional<std::int64_t> OnInfoMine(TInfoService& self, std::int32_t type, const TInfoMineAsk& ask,
                                                  TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnMessageUpdate(TInfoService& self, std::int32_t type, const TNothingAsked&,
                                                       TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnTodayMessages(TInfoService& self, std::int32_t type, const TNothingAsked&,
                                                       TAnswer<TJSXX>& answer);
    static std::optional<std::int64_t> OnMessageList(TInfoService& self, std::int32_t type, const TNothingAsked&,
                                                     TAnswer<TJSXX>& answer);
    static std::optional<std::int64_t> OnNewsList(TInfoService& self, std::int32_t type, const TNothingAsked&,
                                                  TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnPrivatePlacement(TInfoService& self, std::int32_t type,
                                                          const TPrivatePlacementFileKind& kind,
                                                          TAnswer<TRawReply>& answer);

    std::atomic<std::int32_t> messageSetNumber_{0};
    // Instant messages.
    mutable std::mutex listsLock_;
    TJSXX allMessages_;
    TJSXX todayMessages_;
    TJSXXInfo newestMessage_;
    std::atomic<int> messageCount_{0};
    std::atomic<int> unreadMessageCount_{0};
    // The stamp flag and the news headlines.
    mutable std::mutex messageLock_;
    bool messagesChangedFlag_ = true;
    std::vector<TNewsHeadline> newsHeadlines_;
    // Private placement.
    mutable std::mutex placementLock_;
    TPrivatePlacement privatePlacement_;
    TPrivatePlacementList privatePlacementStat_;
    TPrivatePlacement privatePlacementStock_;
};

}  // namespace velmora
