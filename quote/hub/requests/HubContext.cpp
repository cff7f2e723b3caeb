// The parts of the hub, its queues, its data-arrived sink and the receivers of its messages.
#include "quote/hub/requests/HubContext.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>

#include "common/Contracts.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "common/Verbary.h"
#include "common/download/HttpDownCenter.h"
#include "quote/hub/channel/TcpDownCenter.h"
#include "quote/hub/store/HistoryDataCenter.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora {
namespace {

constexpr std::string_view kVersionListFile = ".\\System\\FileV2.dat";

bool SameFolder(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

}  // namespace

// --- Receivers -------------------------------------------------------------------------------------

void THubReceivers::Add(std::uint32_t msg, platform::WindowHandle window) {
    if (window == platform::kNoWindow) return;
    std::lock_guard guard(lock_);
    const std::pair entry{msg, window};
    if (std::find(receivers_.begin(), receivers_.end(), entry) == receivers_.end()) receivers_.push_back(entry);
}

void THubReceivers::Remove(std::uint32_t msg, platform::WindowHandle window) {
    std::lock_guard guard(lock_);
    std::erase(receivers_, std::pair{msg, window});
}

void THubReceivers::Post(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) const {
    std::lock_guard guard(lock_);
    // A window that does not exist any more is no fault: it is forgotten.
    std::erase_if(receivers_, [&](const auto& entry) {
        return entry.first == msg && !platform::PostMessage(entry.second, msg, wParam, lParam);
    });
}

// --- Creation --------------------------------------------------------------------------------------

THubContext::THubContext(platform::WindowHandle hubWindow, const common::THttpClientOptions& httpOptions)
    : hubWindow(hubWindow) {
    local = std::make_unique<TLocalData>();

    config = common::CreateSetwellCenterObject();
    config->LoadVersionList(kVersionListFile);
    if (!SameFolder(config->GetAppFolder(), local->GetRootPath())) config->SetAppFolder(local->GetRootPath());

    http = std::make_unique<common::THttpDownCenter>(common::HttpConfigFrom(config), httpOptions);
    channel.reset(TTcpDownCenter::Instance());
    channel->SetOwnerWindow(hubWindow);

    // The code table is loaded later, by the base data's first reset.
    codes = common::CreateTickerbookObject();
    verbary = common::CreateVerbaryObject();
    history = std::make_unique<THistoryDataCenter>(local->RootFolder());
    history->SetTickerbook(codes);
    tables = std::make_unique<TSecurityTables>(codes);
}

THubContext::~THubContext() { StopChannels(); }

void THubContext::StopChannels() {
    if (http) http->StopAll();
    http.reset();
    if (!channel) return;
    channel->Disconnect();
    // The worker may still be answering a reply whose handler queues a follow-up (a tick
    // back-fill): the channel stays reachable until its destructor has joined the worker.
    delete channel.get();
    (void)channel.release();
}

TRequestSecurity THubContext::RequestSecurityOf(std::int64_t code) const {
    return {codes->GetCode(code), static_cast<std::uint8_t>(codes->GetMarket(code))};
}

// --- Queues, sink and posts ------------------------------------------------------------------------

bool THubContext::Queue(TRoute route, common::TDataReq req) const {
    // A request is never queued under the table lock: the channel's threads take that lock.
    VELMORA_EXPECTS(!tables || !tables->LockHeld());
    if (route == TRoute::Market) return channel && channel->AddRequest(req);
    try {
        if (!http) return false;
        http->AddTask(std::move(req));
        return true;
    } catch (...) {
        // The next refresh or timer tick asks again.
        return false;
    }
}

void THubContext::SetDataArrivedSink(TDataArrivedSink sink) {
    std::lock_guard guard(sinkLock_);
    dataArrived_ = std::move(sink);
}

void THubContext::NotifyDataArrived(TDataArrivedKind kind, std::int64_t code) const {
    TDataArrivedSink sink;
    {
        std::lock_guard guard(sinkLock_);
        sink = dataArrived_;
    }
    if (sink) sink(kind, 0, code);
}

bool THubContext::ReplyChanged(std::uint64_t request, std::span<const std::uint8_t> reply) {
    if (request == 0) return true;
    // Requests vary by their windows and pages; forgetting them all now and then keeps the
    // memory small and only costs one repaint more for each.
    constexpr std::size_t kMostRequests = 4096;
    const std::pair<std::size_t, std::uint64_t> seen{
        reply.size(),
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(reply.data()), reply.size()))};
    std::lock_guard guard(repliesLock_);
    if (lastReplies_.size() >= kMostRequests && !lastReplies_.contains(request)) lastReplies_.clear();
    auto [at, added] = lastReplies_.try_emplace(request, seen);
    if (added) return true;
    if (at->second == seen) return false;
    at->second = seen;
    return true;
}

void THubContext::ForgetReplies() {
    std::lock_guard guard(repliesLock_);
    lastReplies_.clear();
}

void THubContext::PostToHub(std::uint32_t msg) const { platform::PostMessage(hubWindow, msg); }

}  // namespace velmora
