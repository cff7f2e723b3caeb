// What the hub's services share: the parts, the security tables, the queues, the sink, the receivers.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/DataReq.h"
#include "platform/WindowMessages.h"
#include "quote/hub/DataArrived.h"
#include "quote/hub/requests/RequestBody.h"
#include "quote/hub/requests/RequestFamily.h"

namespace common {
class IL2SetwellCenter;
class ITickerbook;
class IVerbary;
class THttpDownCenter;
struct THttpClientOptions;
}  // namespace common

namespace velmora {

class TLocalData;
class THistoryDataCenter;
class TSecurityTables;
class TTcpDownCenter;
class TUserProfile;

// Who hears a message the hub posts (a list arrived, a file is in, a token came): the windows
// registered for its number. The hub knows no window by name. Safe from any thread.
class THubReceivers {
public:
    // The window hears `msg` from now on (once, however often it is added).
    void Add(std::uint32_t msg, platform::WindowHandle window);
    void Remove(std::uint32_t msg, platform::WindowHandle window);
    // Posts to every window registered for `msg`; a window that no longer exists is forgotten.
    void Post(std::uint32_t msg, platform::WParam wParam = 0, platform::LParam lParam = 0) const;

private:
    mutable std::mutex lock_;
    mutable std::vector<std::pair<std::uint32_t, platform::WindowHandle>> receivers_;
};

// The parts of the hub in their creation order, and what every service does through them. The
// facade (TDataCenter) creates one and hands it to each service; reply handlers reach it from the
// channel threads, so everything here is safe from any thread unless it says otherwise.
class THubContext {
public:
    // Creates the parts over the root folder (platform::RootFolder()); the channel posts its
    // messages to `hubWindow`. The tables are empty until the code table is loaded.
    THubContext(platform::WindowHandle hubWindow, const common::THttpClientOptions& http);
    // Stops both channels first: once they are gone no reply reaches a service.
    ~THubContext();
    THubContext(const THubContext&) = delete;
    THubContext& operator=(const THubContext&) = delete;

    // Cancels the downloads and stops the market channel, waiting for a reply in progress; the
    // parts stay (for the services' own destructors). Called first by the facade's destructor.
    void StopChannels();

    // --- Parts -------------------------------------------------------------------------------
    const platform::WindowHandle hubWindow;
    std::unique_ptr<TLocalData> local;
    std::shared_ptr<common::IL2SetwellCenter> config;
    std::unique_ptr<common::THttpDownCenter> http;
    std::unique_ptr<TTcpDownCenter> channel;  // the program's one market channel; freed here
    std::shared_ptr<common::ITickerbook> codes;
    std::shared_ptr<common::IVerbary> verbary;
    std::unique_ptr<THistoryDataCenter> history;  // under the table lock (its files need none)
    std::unique_ptr<TSecurityTables> tables;
    std::unique_ptr<TUserProfile> profile;
    THubReceivers receivers;

    // The security as a request names it: code text and market.
    TRequestSecurity RequestSecurityOf(std::int64_t code) const;

    // --- Queues ------------------------------------------------------------------------------
    // Queues a request on the family's channel. Market: false when the channel drops it (offline,
    // no host, a malformed body); its callback will then never run. Downloads: errors while
    // queueing are swallowed (the next refresh asks again) and give false.
    bool Queue(TRoute route, common::TDataReq req) const;

    // --- Data-arrived sink -------------------------------------------------------------------
    void SetDataArrivedSink(TDataArrivedSink sink);
    // Tells the sink, when one is set; called after the table lock was left.
    void NotifyDataArrived(TDataArrivedKind kind, std::int64_t code = 0) const;
    // Whether `reply` may change what the views show: false when the same request (`request`, a
    // key of the request's family and body; 0 for none) got these very bytes last time, so the
    // tables already hold what it brings and the views painted it. Notes the bytes.
    bool ReplyChanged(std::uint64_t request, std::span<const std::uint8_t> reply);
    // Every next reply counts as changed again: the tables were rebuilt without a reply.
    void ForgetReplies();

    // Posts to the hub's own hidden window (work for the user-interface thread).
    void PostToHub(std::uint32_t msg) const;

private:
    mutable std::mutex sinkLock_;
    TDataArrivedSink dataArrived_;
    // The last reply of each request: its size and hash.
    std::mutex repliesLock_;
    std::unordered_map<std::uint64_t, std::pair<std::size_t, std::uint64_t>> lastReplies_;
};

// A service of the hub: holds the context it works through.
class THubService {
public:
    explicit THubService(THubContext& hub) : hub_(hub) {}
    THubContext& Hub() const { return hub_; }

protected:
    THubContext& hub_;
};

// The base of service `Self`: requests of its own families.
template <typename Self>
class THubServiceOf : public THubService {
public:
    using THubService::THubService;

    // Sends one request of a family of this service; false when there was nothing to ask or the
    // channel dropped it (no reply will come).
    template <typename Asked, typename Reply>
    bool Request(const TRequestFamily<Self, Asked, Reply>& family, std::type_identity_t<Asked> asked,
                 TSendOptions options = {}) {
        return Send(static_cast<Self&>(*this), family, std::move(asked), std::move(options));
    }
};

}  // namespace velmora
