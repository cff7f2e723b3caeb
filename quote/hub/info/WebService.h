// The web services of the web-quote home window: the add-on list, the web token and the credit call.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "quote/hub/requests/HubContext.h"
#include "quote/hub/requests/RequestFamily.h"

namespace velmora {

// What a credit call carries.
struct TWebCreditAsk {
    std::string token;
    std::string user;
    int count = 0;
};

// HTTP calls of the web services; their replies keep strings the user-interface thread reads
// under the service's own lock.
class TWebService : public THubServiceOf<TWebService> {
public:
    template <typename Asked>
    using TFamily = TRequestFamily<TWebService, Asked, TRawReply>;

    explicit TWebService(THubContext& hub) : THubServiceOf(hub) {}

    // --- Families -------------------------------------------------------------------------------
    // The add-on program names (comma-separated, GB2312).
    static const TFamily<TNothingAsked> AddOnDirectory;
    // A web token: its reply raises the credit counter and, when it brought a page, posts
    // WM_WEB_TOKEN_ARRIVED to its receivers, which then send the credit call.
    static const TFamily<TNothingAsked> WebToken;
    // The credit call; nothing for a blank user name. Only the service's exact success answer
    // resets the credit counter.
    static const TFamily<TWebCreditAsk> WebCredit;

    // Empties the token held and fetches a new one.
    void RequestWebToken();
    std::string AddOnList() const;
    std::string Token() const;
    int CreditCount() const { return webCreditCount_.load(); }

private:
    static std::string BuildAddOnList(const TWebService& self, std::int32_t type, const TNothingAsked&);
    static std::string BuildWebToken(const TWebService& self, std::int32_t type, const TNothingAsked&);
    static std::string BuildWebCredit(const TWebService& self, std::int32_t type, const TWebCreditAsk& ask);
    static std::optional<std::int64_t> OnAddOnList(TWebService& self, std::int32_t type, const TNothingAsked&,
                                                   TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnWebToken(TWebService& self, std::int32_t type, const TNothingAsked&,
                                                  TAnswer<TRawReply>& answer);
    static std::optional<std::int64_t> OnWebCredit(TWebService& self, std::int32_t type, const TWebCreditAsk&,
                                                   TAnswer<TRawReply>& answer);

    mutable std::mutex webLock_;
    std::string addOnList_;
    std::string webToken_;
    std::atomic<int> webCreditCount_{0};
};

}  // namespace velmora
