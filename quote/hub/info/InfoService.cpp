// The information families: info mines, instant messages, news headlines and private placement.
#include "quote/hub/info/InfoService.h"

#include <algorithm>

#include "common/ClientMessages.h"
#include "common/PackedStream.h"
#include "common/SetwellCenter.h"
#include "platform/Paths.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {
namespace {

// Downloads information files and keeps the latest good copy of each in memory. Every family pairs
// a Build function, which makes the address, with an On function, which takes the answer, checks
// it and swaps it into the copy held; all but the info mines also save it under the Data folder.
// Mine indexes live in the security tables under the table lock, while messages, headlines and
// placements have locks of their own. LoggedIn must set the message set number before it asks for
// lists, because that number is part of their file names.
constexpr std::uint8_t kMessagePriority = 0;
constexpr std::uint8_t kInfoPriority = 1;
constexpr std::int32_t kMessageSetAfterLogin = 181;
constexpr std::string_view kMessageFolder = "Data\\IM\\";
constexpr std::string_view kNewsFile = "Data\\NewsData\\NewsList.txt";
constexpr std::string_view kPrivatePlacementFolder = "Data\\PrivatePlacement\\";

// A view, not a copy: the answer's bytes must outlive whatever reads the text.
std::string_view InfoServiceText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::int32_t Today() { return DayNumber(NowDateTime()); }

// A message list file's container as the list it holds; nothing when it is damaged.
std::optional<TJSXX> DecodeMessageList(std::span<const std::uint8_t> bytes) {
    return TJSXXFile::LoadFromStream(platform::MemoryStream(platform::Bytes(bytes.begin(), bytes.end())));
}

}  // namespace

// --- Families --------------------------------------------------------------------------------------

const TInfoService::TFamily<TInfoMineAsk, TRawReply> TInfoService::InfoMine{
    .name = "info mine index", .priority = kInfoPriority, .route = TRoute::Download, .context = "InfoMine",
    .build = &BuildInfoMine, .apply = &OnInfoMine};
// Without a decode step the apply function works on the raw answer.bytes. The two message list
// families below name DecodeMessageList, so their apply functions find the decoded list in
// answer.reply, or nothing there when it was damaged.
const TInfoService::TFamily<TNothingAsked, TRawReply> TInfoService::MessageUpdate{
    .name = "message stamp", .priority = kMessagePriority, .route = TRoute::Download, .context = "Messages",
    .build = &BuildMessageUpdate, .apply = &OnMessageUpdate};
const TInfoService::TFamily<TNothingAsked, TJSXX> TInfoService::TodayMessages{
    .name = "today's messages", .priority = kMessagePriority, .route = TRoute::Download, .context = "Messages",
    .build = &BuildTodayMessages, .decode = &DecodeMessageList, .apply = &OnTodayMessages};
const TInfoService::TFamily<TNothingAsked, TJSXX> TInfoService::MessageList{
    .name = "all messages", .priority = kMessagePriority, .route = TRoute::Download, .context = "Messages",
    .build = &BuildMessageList, .decode = &DecodeMessageList, .apply = &OnMessageList};
const TInfoService::TFamily<TNothingAsked, TRawReply> TInfoService::NewsList{
    .name = "news headlines", .priority = kInfoPriority, .route = TRoute::Download, .context = "pmd",
    .build = &BuildNewsList, .apply = &OnNewsList};
const TInfoService::TFamily<TPrivatePlacementFileKind, TRawReply> TInfoService::PrivatePlacement{
    .name = "private placement", .priority = kInfoPriority, .route = TRoute::Download,
    .context = "PrivatePlacement", .build = &BuildPrivatePlacement, .apply = &OnPrivatePlacement};

// Gives an empty address when the security is unknown or its index for this category is already
// held. The folder was worked out by RequestInfoMines and travels in the ask.
std::string TInfoService::BuildInfoMine(const TInfoService& self, std::int32_t, const TInfoMineAsk& ask) {
    if (self.hub_.tables->FindSecurity(ask.code) < 0 || self.HasInfoMineCategory(ask.category, ask.code)) return {};
    const std::string codeText =
        MineCodeText(self.hub_.tables->GetCodeText(ask.code), ask.code == kShanghaiCompositeIndex);
    return ask.folderAddress + codeText + ".dat";
}

// The set number leads the file name, so the address ends in "0update.txt" before a login and
// "181update.txt" after it. OnMessageUpdate builds the local name the same way, which keeps the
// stamps of different sets in separate files.
std::string TInfoService::BuildMessageUpdate(const TInfoService& self, std::int32_t, const TNothingAsked&) {
    return self.hub_.config->GetInfoURL() + std::to_string(self.MessageSetNumber()) + "update.txt";
}

std::string TInfoService::BuildTodayMessages(const TInfoService& self, std::int32_t, const TNothingAsked&) {
    return self.hub_.config->GetInfoURL() + std::to_string(self.MessageSetNumber()) + "TodayjsxxList.dat";
}

std::string TInfoService::BuildMessageList(const TInfoService& self, std::int32_t, const TNothingAsked&) {
    return self.hub_.config->GetInfoURL() + std::to_string(self.MessageSetNumber()) + "jsxxList.dat";
}

std::string TInfoService::BuildNewsList(const TInfoService& self, std::int32_t, const TNothingAsked&) {
    return self.hub_.config->GetNewsURL() + "newslist.txt";
}

std::string TInfoService::BuildPrivatePlacement(const TInfoService& self, std::int32_t,
                                                const TPrivatePlacementFileKind& kind) {
    return self.hub_.config->GetDataURL() + "/PrivatePlacement/" + std::string(PrivatePlacementServerName(kind));
}

// --- Info mines ------------------------------------------------------------------------------------

void TInfoService::RequestInfoMines(std::int64_t code) {
    // With news mines switched off in the profile nothing is asked for. Indexes and stocks have
    // separate category ranges, and the last category of each range is included in the loop.
    if (!hub_.profile->GetShowNewsMine()) return;
    const bool index = hub_.tables->IsIndex(code);
    const int first = index ? kFirstIndexMineCategory : kFirstStockMineCategory;
    const int last = index ? kLastIndexMineCategory : kLastStockMineCategory;
    const std::string base = TNewsMineFile::BasePath(*hub_.config);
    for (int category = first; category <= last; ++category) {
        // Only the two show flags are read here, so the day can be 0; OnInfoMine builds the filter
        // again with the real day when it parses the index. One flag is enough to need the file,
        // since it serves both history and today.
        const TMineCategoryFilter filter = MineFilterOf(*hub_.profile, category, 0);
        if (filter.showHistory || filter.showToday)
            Request(InfoMine, TInfoMineAsk{category, code, TNewsMineFile::CategoryPath(base, category)});
    }
}

// Takes the table lock itself, which is why OnInfoMine calls it before taking that lock for the
// update. The result stays false unless the callback runs on a record and finds the category.
bool TInfoService::HasInfoMineCategory(int category, std::int64_t code) const {
    const TSecurityTables& tables = *hub_.tables;
    const std::string codeText = MineCodeText(tables.GetCodeText(code), code == kShanghaiCompositeIndex);
    auto lock = tables.Lock();
    bool held = false;
    tables.WithRecord(code, [&](const auto& record) {
        held = TNewsMineFile::HasCategory(record.newsMineIndex, category, codeText);
    });
    return held;
}

std::optional<std::int64_t> TInfoService::OnInfoMine(TInfoService& self, std::int32_t, const TInfoMineAsk& ask,
                                                     TAnswer<TRawReply>& answer) {
    const int category = ask.category;
    const std::int64_t code = ask.code;
    if (category < kFirstStockMineCategory || category > kLastIndexMineCategory) return std::nullopt;
    TSecurityTables& tables = *self.hub_.tables;
    // BuildInfoMine made the same checks, but another reply for this category may have been
    // applied while this one was downloading. Asking again here keeps an index already held from
    // being parsed in twice.
    if (tables.FindSecurity(code) < 0 || self.HasInfoMineCategory(category, code) || answer.Empty())
        return std::nullopt;
    const TMineCategoryFilter filter = MineFilterOf(*self.hub_.profile, category, Today());
    const std::string base = TNewsMineFile::BasePath(*self.hub_.config);
    // The record's mine index is changed in place, so the lock is held for the whole parse. The
    // filter and the base path are prepared before it to keep that time short.
    auto lock = tables.Lock();
    tables.WithRecord(code, [&](auto& record) {
        TNewsMineFile::SafeParseDateIndex(InfoServiceText(answer.bytes), record.newsMineIndex, category, filter, base);
    });
    return std::nullopt;
}

// --- Instant messages --------------------------------------------------------------------------------

std::filesystem::path TInfoService::MessageFile(std::string_view name) const {
    return platform::LocalPath(std::string(kMessageFolder) + std::string(name));
}

void TInfoService::LoggedIn() {
    // Stored before the two requests because their builders read it; in the other order the
    // addresses could still carry the old number.
    messageSetNumber_ = kMessageSetAfterLogin;
    Request(TodayMessages, {});
    Request(MessageList, {});
}

bool TInfoService::MessagesChanged() const {
    std::lock_guard lock(messageLock_);
    return messagesChangedFlag_;
}

std::optional<std::int64_t> TInfoService::OnMessageUpdate(TInfoService& self, std::int32_t, const TNothingAsked&,
                                                          TAnswer<TRawReply>& answer) {
    // A failed download says nothing about the stamp: the file and the flag stay as they are.
    if (answer.Empty()) return std::nullopt;
    const std::filesystem::path file = self.MessageFile(std::to_string(self.MessageSetNumber()) + "update.txt");
    // Held from reading the old stamp to setting the flag, so two stamp replies cannot mix their
    // reads and writes of the file. The headlines share this lock and wait meanwhile.
    std::lock_guard lock(self.messageLock_);
    std::error_code ec;
    // Both values must be taken before the write below replaces the file they come from.
    const bool existed = std::filesystem::is_regular_file(file, ec);
    const TDateTime before = TJSXXFile::ReadStampFile(file);
    if (!platform::EnsureParentFolder(file) ||
        !platform::WriteFileAtomic(file, answer.bytes.data(), answer.bytes.size()))
        return std::nullopt;
    // ReadStampFile gives the current time for a missing file, so a first stamp from this morning
    // would not count as later; the existed test covers that case. Otherwise a saved 10:00
    // followed by 10:05 sets the flag, and 10:00 again clears it. A failed write returns earlier
    // and leaves the flag alone.
    self.messagesChangedFlag_ = !existed || TJSXXFile::ReadStampFile(file) > before;
    return std::nullopt;
}

std::optional<std::int64_t> TInfoService::OnTodayMessages(TInfoService& self, std::int32_t, const TNothingAsked&,
                                                          TAnswer<TJSXX>& answer) {
    // Stops only when nothing arrived. A damaged reply goes on, so the saved list can still be
    // loaded below before the function gives up.
    if (answer.Empty()) return std::nullopt;
    const std::filesystem::path file = self.MessageFile(std::to_string(self.MessageSetNumber()) + "TodayjsxxList.dat");
    TTodayMerge merge;
    {
        std::lock_guard lock(self.listsLock_);
        // After a restart the saved list brings back the read flags.
        if (self.todayMessages_.messages.empty() && TJSXXFile::LoadFromFile(file, self.todayMessages_))
            self.CountUnreadMessages();
        // An empty list is treated like a damaged one: the messages held are not cleared.
        if (!answer.reply || answer.reply->messages.empty()) return std::nullopt;
        // The merge compares against the list held, so the saved one has to be loaded first;
        // otherwise every message would be announced again after a restart. The reply is moved
        // from here and must not be used afterwards.
        merge = MergeTodayMessages(self.todayMessages_, std::move(*answer.reply));
        // The last new message in the list's order counts as the newest. When nothing is new, the
        // earlier one stays.
        if (!merge.announced.empty()) self.newestMessage_ = merge.announced.back();
        // Copied rather than moved, because merge.list is written to the file after the lock is
        // released. Messages missing from the new list drop out here.
        self.todayMessages_ = merge.list;
        self.CountUnreadMessages();
    }
    // Saving and posting happen outside the lock, so readers do not wait for the disk, and a
    // window that reacts to the post finds the new list in place. The id goes through an unsigned
    // 32-bit type so that a negative one is not sign-extended in a wider WParam.
    TJSXXFile::SaveToFile(file, merge.list);
    // Each announcement names its message, so each notifier shows its own (two new at once used to
    // raise two notifiers of the newest).
    for (const TJSXXInfo& m : merge.announced)
        self.hub_.receivers.Post(WM_NEW_INSTANT_MESSAGE, static_cast<platform::WParam>(static_cast<std::uint32_t>(m.id)));
    return std::nullopt;
}

std::optional<std::int64_t> TInfoService::OnMessageList(TInfoService& self, std::int32_t, const TNothingAsked&,
                                                        TAnswer<TJSXX>& answer) {
    const std::filesystem::path file = self.MessageFile(std::to_string(self.MessageSetNumber()) + "jsxxList.dat");
    if (answer.Empty()) {
        // A failed download shows the saved list; without a readable one the list held stays.
        TJSXX saved;
        // Loaded into a local first, so the lock is not held during file reading and a failure
        // leaves allMessages_ untouched.
        if (!TJSXXFile::LoadFromFile(file, saved)) return std::nullopt;
        std::lock_guard lock(self.listsLock_);
        self.allMessages_ = std::move(saved);
        return std::nullopt;
    }
    // A damaged reply keeps the list held and the file saved.
    if (!answer.reply) return std::nullopt;
    {
        std::lock_guard lock(self.listsLock_);
        // Copied, since the same reply is still needed for the file below.
        self.allMessages_ = *answer.reply;
    }
    TJSXXFile::SaveToFile(file, *answer.reply);
    return std::nullopt;
}

// Changes the list in memory only. The flag reaches the file when OnTodayMessages next saves a
// merged list, because the merge carries it over by id. An unknown id changes nothing.
void TInfoService::MarkMessageRead(std::int32_t id) {
    std::lock_guard lock(listsLock_);
    auto& messages = todayMessages_.messages;
    auto it = std::find_if(messages.begin(), messages.end(), [id](const TJSXXInfo& m) { return m.id == id; });
    if (it == messages.end()) return;
    it->read = 1;
    CountUnreadMessages();
}

// Must follow every change to todayMessages_. The counters are atomic so that MessageCount and
// UnreadMessageCount can be read without listsLock_.
void TInfoService::CountUnreadMessages() {
    const TMessageCounters counts = CountMessages(todayMessages_);
    messageCount_ = counts.total;
    unreadMessageCount_ = counts.unread;
}

TJSXX TInfoService::TodayMessageList() const {
    std::lock_guard lock(listsLock_);
    return todayMessages_;
}

TJSXX TInfoService::AllMessages() const {
    std::lock_guard lock(listsLock_);
    return allMessages_;
}

TJSXXInfo TInfoService::NewestMessage() const {
    std::lock_guard lock(listsLock_);
    return newestMessage_;
}

// --- News --------------------------------------------------------------------------------------------

std::optional<std::int64_t> TInfoService::OnNewsList(TInfoService& self, std::int32_t, const TNothingAsked&,
                                                     TAnswer<TRawReply>& answer) {
    const std::filesystem::path file = platform::LocalPath(kNewsFile);
    if (!answer.Empty()) {
        platform::EnsureParentFolder(file);
        platform::WriteFileAtomic(file, answer.bytes.data(), answer.bytes.size());
        // Parses the bytes received rather than the file, so the headlines are updated even when
        // saving fails.
        self.ParseNewsList(InfoServiceText(answer.bytes));
        return std::nullopt;
    }
    std::string saved;
    std::error_code ec;
    // Reached only when the download brought nothing. If the saved file cannot be read either, the
    // headlines held stay.
    if (std::filesystem::is_regular_file(file, ec) && platform::ReadWholeFile(file, saved)) self.ParseNewsList(saved);
    return std::nullopt;
}

void TInfoService::ParseNewsList(std::string_view text) {
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // free function. Parsing is done before the lock, which then covers only the swap.
    std::vector<TNewsHeadline> headlines = velmora::ParseNewsList(text, NowDateTime());
    std::lock_guard lock(messageLock_);
    newsHeadlines_ = std::move(headlines);
}

std::vector<TNewsHeadline> TInfoService::NewsHeadlines() const {
    std::lock_guard lock(messageLock_);
    return newsHeadlines_;
}

// --- Private placement -------------------------------------------------------------------------------

std::optional<std::int64_t> TInfoService::OnPrivatePlacement(TInfoService& self, std::int32_t,
                                                             const TPrivatePlacementFileKind& kind,
                                                             TAnswer<TRawReply>& answer) {
    if (answer.Empty()) return std::nullopt;
    // Read first: a damaged file replaces neither the saved file nor the copy held.
    platform::MemoryStream packed(platform::Bytes(answer.bytes.begin(), answer.bytes.end()));
    platform::MemoryStream plain;
    if (!common::UnpackStreamTo(packed, plain)) return std::nullopt;
    // One of the two is filled, depending on the kind: the list for Stat, the placement for
    // Placement and Stock. The switch below relies on this same split when it dereferences them.
    std::optional<TPrivatePlacementList> list;
    std::optional<TPrivatePlacement> placement;
    if (kind == TPrivatePlacementFileKind::Stat) {
        list = TPrivatePlacementFile::DecodeList(plain.Data());
        if (!list) return std::nullopt;
    } else {
        placement = TPrivatePlacementFile::DecodePlacement(plain.Data());
        if (!placement) return std::nullopt;
    }
    const std::filesystem::path file =
        platform::LocalPath(std::string(kPrivatePlacementFolder) + std::string(PrivatePlacementSavedName(kind)));
    platform::EnsureParentFolder(file);
    // The file keeps the packed bytes as they came, not the unpacked ones, so a reader has to
    // unpack it first.
    platform::WriteFileAtomic(file, answer.bytes.data(), answer.bytes.size());
    {
        std::lock_guard lock(self.placementLock_);
        switch (kind) {
            case TPrivatePlacementFileKind::Placement: self.privatePlacement_ = std::move(*placement); break;
            case TPrivatePlacementFileKind::Stat: self.privatePlacementStat_ = std::move(*list); break;
            case TPrivatePlacementFileKind::Stock: self.privatePlacementStock_ = std::move(*placement); break;
        }
    }
    // Posted after the copy is replaced and the lock released, so a receiver that calls a getter
    // on this message sees the new data.
    self.hub_.receivers.Post(WM_PRIVATEPLACEMENT_DATA);
    return std::nullopt;
}

// Returns a copy made under the lock, so the caller's data does not change when a later file
// arrives. The two getters below work alike.
TPrivatePlacement TInfoService::GetPrivatePlacement() const {
    std::lock_guard lock(placementLock_);
    return privatePlacement_;
}

TPrivatePlacementList TInfoService::GetPrivatePlacementStat() const {
    std::lock_guard lock(placementLock_);
    return privatePlacementStat_;
}

TPrivatePlacement TInfoService::GetPrivatePlacementStock() const {
    std::lock_guard lock(placementLock_);
    return privatePlacementStock_;
}

}  // namespace velmora
