// The hub's HTTP side services: info mines, instant messages, news, private placement and web services.
#include <algorithm>

#include "common/PackedStream.h"
#include "common/download/HttpDownCenter.h"
#include "platform/Paths.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/InfoMines.h"
#include "quote/hub/store/UserProfile.h"

namespace velmora {
namespace {

constexpr std::uint8_t kMessagePriority = 0;
constexpr std::uint8_t kInfoPriority = 1;
constexpr std::uint8_t kWebServicePriority = 1;
constexpr std::string_view kMessageFolder = "Data\\IM\\";
constexpr std::string_view kNewsFile = "Data\\NewsData\\NewsList.txt";
constexpr std::string_view kPrivatePlacementFolder = "Data\\PrivatePlacement\\";

// Borrows the reply's bytes without copying them, so the view must not outlive the stream. The
// length comes from Size(), not from a terminating zero, so the text needs no terminator.
std::string_view Text(const platform::MemoryStream& reply) {
    return {reinterpret_cast<const char*>(reply.Data().data()), reply.Size()};
}

// Queues a download whose handler gets the reply; errors while queueing are swallowed.
void Queue(common::THttpDownCenter& http, std::string address, std::string context, std::uint8_t priority,
           std::function<void(platform::MemoryStream&)> handler) {
    try {
        // The address travels in Body, while Context is a short label. The callback below ignores
        // the string it is handed, so a handler has to capture whatever it needs to know about its
        // request.
        common::TDataReq request;
        request.Context = std::move(context);
        request.Body = std::move(address);
        request.Priority = priority;
        // The handler is moved into the callback, which then owns it until the request is gone.
        // Anything a handler captures by pointer or reference must still exist when the reply is
        // delivered.
        request.Callback = common::TReqCallback(
            [handler = std::move(handler)](const std::string&, platform::MemoryStream& reply) { handler(reply); });
        http.AddTask(std::move(request));
    } catch (...) {
        // The next refresh or timer tick asks again.
    }
}

std::int32_t Today() { return DayNumber(NowDateTime()); }

}  // namespace

// --- Info mines ---------------------------------------------------------------------------------

void TDataCenter::RequestInfoMines(std::int64_t code) {
    if (!userProfile_->GetShowNewsMine()) return;
    // Indexes and stocks have separate category ranges, so the loop below asks just for the
    // categories that fit the kind of security.
    const bool index = IsIndex(code);
    const int first = index ? kFirstIndexMineCategory : kFirstStockMineCategory;
    const int last = index ? kLastIndexMineCategory : kLastStockMineCategory;
    const std::string base = TNewsMineFile::BasePath(*config_);
    for (int category = first; category <= last; ++category) {
        // Day 0 is enough here because the loop reads nothing but the two show flags.
        // ReceiveInfoMine builds the filter again with the real day before it parses.
        const TMineCategoryFilter filter = MineFilterOf(*userProfile_, category, 0);
        if (filter.showHistory || filter.showToday)
            RequestInfoMineCategory(category, TNewsMineFile::CategoryPath(base, category), code);
    }
}

void TDataCenter::RequestInfoMineCategory(int category, const std::string& folderAddress, std::int64_t code) {
    // A category the record already holds is not downloaded again, which makes repeated calls for
    // the same security cheap.
    if (FindSecurity(code) < 0 || HasInfoMineCategory(category, code)) return;
    // The same code text names the file on the server and serves as the key in
    // HasInfoMineCategory. Both places must build it the same way, including the flag for the
    // composite index.
    const std::string codeText = MineCodeText(GetCodeText(code), code == kShanghaiCompositeIndex);
    std::string context = std::to_string(category);
    // Appends the eight bytes of the code, lowest first. Code 258, for example, gives the bytes 2,
    // 1 and six zeros. The cast to unsigned keeps sign bits out of the shift.
    for (int i = 0; i < 8; ++i) context.push_back(static_cast<char>(static_cast<std::uint64_t>(code) >> (8 * i)));
    Queue(*http_, folderAddress + codeText + ".dat", std::move(context), kInfoPriority,
          [this, category, code](platform::MemoryStream& reply) { ReceiveInfoMine(category, code, reply); });
}

bool TDataCenter::HasInfoMineCategory(int category, std::int64_t code) const {
    const std::string codeText = MineCodeText(GetCodeText(code), code == kShanghaiCompositeIndex);
    auto lock = LockTables();
    // Stays false when no record runs the lambda, so a security without a record counts as not
    // holding the category.
    bool held = false;
    WithRecord(code, [&](const auto& record) {
        held = TNewsMineFile::HasCategory(record.newsMineIndex, category, codeText);
    });
    return held;
}

void TDataCenter::ReceiveInfoMine(int category, std::int64_t code, platform::MemoryStream& reply) {
    // One test spans both ranges, from the first stock category to the last index category. It
    // relies on the index categories being numbered after the stock ones.
    if (category < kFirstStockMineCategory || category > kLastIndexMineCategory) return;
    // The checks made before the request are repeated because the tables may have changed while
    // the download ran. A second reply for a category already held is dropped instead of being
    // parsed into the index twice.
    if (FindSecurity(code) < 0 || HasInfoMineCategory(category, code) || reply.Empty()) return;
    const TMineCategoryFilter filter = MineFilterOf(*userProfile_, category, Today());
    const std::string base = TNewsMineFile::BasePath(*config_);
    // The filter and the base path are worked out before this lock. The parse itself needs it,
    // since it writes straight into the record's index.
    auto lock = LockTables();
    WithRecord(code, [&](auto& record) {
        TNewsMineFile::SafeParseDateIndex(Text(reply), record.newsMineIndex, category, filter, base);
    });
}

// --- Instant messages ---------------------------------------------------------------------------

std::filesystem::path TDataCenter::MessageFile(std::string_view name) const {
    return platform::LocalPath(std::string(kMessageFolder) + std::string(name));
}

void TDataCenter::RequestMessageUpdate() {
    // The set number is put directly before the file name, so set 3 asks for "3update.txt". The
    // context is a single character holding the account class, and it stays one character long
    // even if that value is zero.
    Queue(*http_, config_->GetInfoURL() + std::to_string(MessageSetNumber()) + "update.txt",
          std::string(1, config_->GetAccountClass()), kMessagePriority,
          [this](platform::MemoryStream& reply) { ReceiveMessageUpdate(reply); });
}

void TDataCenter::RequestTodayMessages() {
    Queue(*http_, config_->GetInfoURL() + std::to_string(MessageSetNumber()) + "TodayjsxxList.dat",
          std::string(1, config_->GetAccountClass()), kMessagePriority,
          [this](platform::MemoryStream& reply) { ReceiveTodayMessages(reply); });
}

void TDataCenter::RequestMessageList() {
    Queue(*http_, config_->GetInfoURL() + std::to_string(MessageSetNumber()) + "jsxxList.dat",
          std::string(1, config_->GetAccountClass()), kMessagePriority,
          [this](platform::MemoryStream& reply) { ReceiveMessageList(reply); });
}

bool TDataCenter::MessagesChanged() const {
    // The changed flag belongs to messageLock_, not to the table lock that guards the message
    // lists.
    std::lock_guard lock(messageLock_);
    return messagesChangedFlag_;
}

void TDataCenter::ReceiveMessageUpdate(platform::MemoryStream& reply) {
    // A failed download says nothing about the stamp: the file and the flag stay as they are.
    if (reply.Empty()) return;
    const std::filesystem::path file = MessageFile(std::to_string(MessageSetNumber()) + "update.txt");
    // Held over the reading, writing and comparing of the stamp file, so that two replies cannot
    // mix their steps.
    std::lock_guard lock(messageLock_);
    std::error_code ec;
    // Both the existence test and the old stamp must be taken before the write below, which
    // replaces the file they describe.
    const bool existed = std::filesystem::is_regular_file(file, ec);
    const TDateTime before = TJSXXFile::ReadStampFile(file);
    if (!platform::EnsureParentFolder(file) || !platform::WriteFileAtomic(file, reply.Data().data(), reply.Size()))
        return;
    // A first stamp file counts as a change. After that only a later stamp does: with 10:00 saved,
    // a reply of 10:05 sets the flag, and the same reply once more clears it. If the write failed,
    // this line is not reached and the flag keeps its value.
    messagesChangedFlag_ = !existed || TJSXXFile::ReadStampFile(file) > before;
}

void TDataCenter::ReceiveTodayMessages(platform::MemoryStream& reply) {
    if (reply.Empty()) return;
    const std::filesystem::path file = MessageFile(std::to_string(MessageSetNumber()) + "TodayjsxxList.dat");
    // Decoded before the lock is taken. A damaged reply gives no value, yet the saved list is
    // still loaded below before the method gives up.
    std::optional<TJSXX> incoming = TJSXXFile::LoadFromStream(reply);
    TTodayMerge merge;
    {
        auto lock = LockTables();
        // After a restart the saved list brings back the read flags.
        if (todayMessages_.messages.empty() && TJSXXFile::LoadFromFile(file, todayMessages_)) CountUnreadMessages();
        if (!incoming || incoming->messages.empty()) return;
        // The merge works from the list held, so it has to follow the loading of the saved list.
        // In the other order the saved read flags would not take part in it.
        merge = MergeTodayMessages(todayMessages_, std::move(*incoming));
        if (!merge.announced.empty()) newestMessage_ = merge.announced.back();
        // Copied rather than moved, because merge.list is still needed for the file once the lock
        // is free.
        todayMessages_ = merge.list;
        CountUnreadMessages();
    }
    TJSXXFile::SaveToFile(file, merge.list);
    // Posts one message per announced entry, without a payload. With three new entries the window
    // gets three messages, while newestMessage_ holds just the third.
    for (std::size_t i = 0; i < merge.announced.size(); ++i)
        platform::PostMessage(mainWindow_.load(), WM_HUB_NEW_INSTANT_MESSAGE);
}

void TDataCenter::ReceiveMessageList(platform::MemoryStream& reply) {
    const std::filesystem::path file = MessageFile(std::to_string(MessageSetNumber()) + "jsxxList.dat");
    if (reply.Empty()) {
        // A failed download shows the saved list; without a readable one the list held stays.
        TJSXX saved;
        if (!TJSXXFile::LoadFromFile(file, saved)) return;
        // The file was read into a local list first, so the lock covers no more than the move.
        auto lock = LockTables();
        allMessages_ = std::move(saved);
        return;
    }
    // A damaged reply keeps the list held and the file saved.
    std::optional<TJSXX> incoming = TJSXXFile::LoadFromStream(reply);
    if (!incoming) return;
    {
        auto lock = LockTables();
        // A copy goes to the hub and the local list goes to the file, which lets the save run
        // without the lock.
        allMessages_ = *incoming;
    }
    TJSXXFile::SaveToFile(file, *incoming);
}

void TDataCenter::MarkMessageRead(std::int32_t id) {
    auto lock = LockTables();
    auto& messages = todayMessages_.messages;
    auto it = std::find_if(messages.begin(), messages.end(), [id](const TJSXXInfo& m) { return m.id == id; });
    if (it == messages.end()) return;
    it->read = 1;
    // The counters are derived from the list, so a change to a read flag has to be followed by a
    // recount.
    CountUnreadMessages();
}

void TDataCenter::CountUnreadMessages() {
    // Callers such as MarkMessageRead already hold this lock when they get here, so the method
    // depends on LockTables being re-entrant.
    auto lock = LockTables();
    const TMessageCounters counts = CountMessages(todayMessages_);
    messageCount_ = counts.total;
    unreadMessageCount_ = counts.unread;
}

TJSXX TDataCenter::TodayMessages() const {
    // The caller gets a copy made under the lock. Later merges do not reach it, and changes to it
    // do not reach the hub.
    auto lock = LockTables();
    return todayMessages_;
}

TJSXX TDataCenter::AllMessages() const {
    auto lock = LockTables();
    return allMessages_;
}

TJSXXInfo TDataCenter::NewestMessage() const {
    auto lock = LockTables();
    return newestMessage_;
}

// --- News ---------------------------------------------------------------------------------------

void TDataCenter::RequestNewsList() {
    Queue(*http_, config_->GetNewsURL() + "newslist.txt", "pmd", kInfoPriority,
          [this](platform::MemoryStream& reply) { ReceiveNewsList(reply); });
}

void TDataCenter::ReceiveNewsList(platform::MemoryStream& reply) {
    const std::filesystem::path file = platform::LocalPath(kNewsFile);
    if (!reply.Empty()) {
        // Saving is a side task whose result is ignored: the headlines are parsed from the reply
        // even if the file cannot be written. An empty reply falls through to the saved file
        // instead, and without one the headlines held stay.
        platform::EnsureParentFolder(file);
        platform::WriteFileAtomic(file, reply.Data().data(), reply.Size());
        ParseNewsList(Text(reply));
        return;
    }
    std::string saved;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && platform::ReadWholeFile(file, saved)) ParseNewsList(saved);
}

void TDataCenter::ParseNewsList(std::string_view text) {
    // The qualified name is needed, since a plain ParseNewsList would find this member first.
    // Parsing happens before the lock, which then covers just the swap of the list.
    std::vector<TNewsHeadline> headlines = velmora::ParseNewsList(text, NowDateTime());
    std::lock_guard lock(messageLock_);
    newsHeadlines_ = std::move(headlines);
}

std::vector<TNewsHeadline> TDataCenter::NewsHeadlines() const {
    std::lock_guard lock(messageLock_);
    return newsHeadlines_;
}

// --- Private placement --------------------------------------------------------------------------

namespace {

// Serves all three kinds of file. It captures the hub by reference, so the hub must exist until
// the reply has been handled. The kind travels in the capture because the reply goes to one common
// handler.
void QueuePrivatePlacement(TDataCenter& hub, common::IL2SetwellCenter& config, TPrivatePlacementFileKind kind) {
    Queue(hub.HttpDownCenter(),
          config.GetDataURL() + "/PrivatePlacement/" + std::string(PrivatePlacementServerName(kind)),
          "PrivatePlacement", kInfoPriority,
          [&hub, kind](platform::MemoryStream& reply) { hub.ReceivePrivatePlacement(kind, reply); });
}

}  // namespace

void TDataCenter::RequestPrivatePlacement() { QueuePrivatePlacement(*this, *config_, TPrivatePlacementFileKind::Placement); }
void TDataCenter::RequestPrivatePlacementStat() { QueuePrivatePlacement(*this, *config_, TPrivatePlacementFileKind::Stat); }
void TDataCenter::RequestPrivatePlacementStock() { QueuePrivatePlacement(*this, *config_, TPrivatePlacementFileKind::Stock); }

void TDataCenter::ReceivePrivatePlacement(TPrivatePlacementFileKind kind, platform::MemoryStream& reply) {
    if (reply.Empty()) return;
    // Read first: a damaged file replaces neither the saved file nor the hub's copy.
    platform::MemoryStream plain;
    if (!common::UnpackStreamTo(reply, plain)) return;
    // Exactly one of the two is filled by the time the switch is reached: the list for Stat, the
    // placement for the other two kinds. Each case there dereferences the one that belongs to its
    // kind, so a new kind needs both places changed.
    std::optional<TPrivatePlacementList> list;
    std::optional<TPrivatePlacement> placement;
    if (kind == TPrivatePlacementFileKind::Stat) {
        list = TPrivatePlacementFile::DecodeList(plain.Data());
        if (!list) return;
    } else {
        placement = TPrivatePlacementFile::DecodePlacement(plain.Data());
        if (!placement) return;
    }
    const std::filesystem::path file =
        platform::LocalPath(std::string(kPrivatePlacementFolder) + std::string(PrivatePlacementSavedName(kind)));
    platform::EnsureParentFolder(file);
    // Writes the bytes as they were received, still packed. The unpacked copy is used only for
    // decoding.
    platform::WriteFileAtomic(file, reply.Data().data(), reply.Size());
    {
        auto lock = LockTables();
        switch (kind) {
            case TPrivatePlacementFileKind::Placement: privatePlacement_ = std::move(*placement); break;
            case TPrivatePlacementFileKind::Stat: privatePlacementStat_ = std::move(*list); break;
            case TPrivatePlacementFileKind::Stock: privatePlacementStock_ = std::move(*placement); break;
        }
    }
    // Posted after the new data is in place and the lock is free, so a window that reacts by
    // calling a getter finds the new content.
    platform::PostMessage(privatePlacementWindow_.load(), WM_PRIVATEPLACEMENT_DATA);
}

TPrivatePlacement TDataCenter::GetPrivatePlacement() const {
    auto lock = LockTables();
    return privatePlacement_;
}

TPrivatePlacementList TDataCenter::GetPrivatePlacementStat() const {
    auto lock = LockTables();
    return privatePlacementStat_;
}

TPrivatePlacement TDataCenter::GetPrivatePlacementStock() const {
    auto lock = LockTables();
    return privatePlacementStock_;
}

// --- Web services -------------------------------------------------------------------------------

void TDataCenter::RequestAddOnList() {
    Queue(*http_, config_->GetProgramSetting(common::ProgramSetting::AddOnHost) + "/UpDownFileA/Dir.aspx", "GetList",
          kWebServicePriority, [this](platform::MemoryStream& reply) { ReceiveAddOnList(reply); });
}

void TDataCenter::ReceiveAddOnList(platform::MemoryStream& reply) {
    // A failed download keeps the list held before. Parsing is then done outside webLock_, which
    // guards both this list and the web token.
    if (reply.Empty()) return;
    std::string list = ParseAddOnList(Text(reply));
    std::lock_guard lock(webLock_);
    addOnList_ = std::move(list);
}

std::string TDataCenter::AddOnList() const {
    std::lock_guard lock(webLock_);
    return addOnList_;
}

void TDataCenter::RequestWebToken() {
    {
        // The old token is dropped before the new one is requested. WebToken() therefore returns
        // an empty string until a reply has been parsed, and goes on doing so if the download
        // fails.
        std::lock_guard lock(webLock_);
        webToken_.clear();
    }
    Queue(*http_, config_->GetProgramSetting(common::ProgramSetting::WebProductHost) + "/Quenlo/tool/gettoken.aspx",
          "GetList", kWebServicePriority, [this](platform::MemoryStream& reply) { ReceiveWebToken(reply); });
}

void TDataCenter::ReceiveWebToken(platform::MemoryStream& reply) {
    if (!reply.Empty()) {
        std::string token = ParseWebToken(Text(reply));
        std::lock_guard lock(webLock_);
        webToken_ = std::move(token);
    }
    // Counts every token reply, empty ones included, until ReceiveWebCredit sets it back to 0. Two
    // replies followed by one accepted credit take it from 1 to 2 and then to 0.
    ++webCreditCount_;
    // Sent after the token is stored, so the window can read it at once. An empty reply sends
    // nothing.
    if (!reply.Empty()) platform::PostMessage(homeWindow_.load(), WM_WEB_TOKEN_ARRIVED);
}

std::string TDataCenter::WebToken() const {
    std::lock_guard lock(webLock_);
    return webToken_;
}

void TDataCenter::PostWebCredit(const std::string& token, const std::string& user, int count) {
    // The trimmed view serves only the emptiness test, and the address is built from the user name
    // as passed. A name made up of spaces sends no request.
    std::string_view trimmed(user);
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    if (trimmed.empty()) return;
    Queue(*http_,
          WebCreditAddress(config_->GetProgramSetting(common::ProgramSetting::WebProductHost), token, user, count),
          "AddCent", kWebServicePriority, [this](platform::MemoryStream& reply) { ReceiveWebCredit(reply); });
}

void TDataCenter::ReceiveWebCredit(platform::MemoryStream& reply) {
    // Any reply not recognised as a success leaves the count as it is.
    if (IsWebCreditSuccess(Text(reply))) webCreditCount_ = 0;
}

}  // namespace velmora
