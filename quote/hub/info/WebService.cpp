// The web-service families of the web-quote home window.
#include "quote/hub/info/WebService.h"

#include <string_view>

#include "common/ClientMessages.h"
#include "common/SetwellCenter.h"
#include "quote/hub/info/WebPages.h"

namespace velmora {
namespace {

constexpr std::uint8_t kWebServicePriority = 1;

// A view over the reply bytes, not a copy; it may be used only while the answer holds them.
std::string_view WebServiceText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

const TWebService::TFamily<TNothingAsked> TWebService::AddOnDirectory{
    .name = "add-on list", .priority = kWebServicePriority, .route = TRoute::Download, .context = "GetList",
    .build = &BuildAddOnList, .apply = &OnAddOnList};
const TWebService::TFamily<TNothingAsked> TWebService::WebToken{
    .name = "web token", .priority = kWebServicePriority, .route = TRoute::Download, .context = "GetList",
    .build = &BuildWebToken, .apply = &OnWebToken};
const TWebService::TFamily<TWebCreditAsk> TWebService::WebCredit{
    .name = "web credit", .priority = kWebServicePriority, .route = TRoute::Download, .context = "AddCent",
    .build = &BuildWebCredit, .apply = &OnWebCredit};

std::string TWebService::BuildAddOnList(const TWebService& self, std::int32_t, const TNothingAsked&) {
    return self.hub_.config->GetProgramSetting(common::ProgramSetting::AddOnHost) + "/UpDownFileA/Dir.aspx";
}

std::string TWebService::BuildWebToken(const TWebService& self, std::int32_t, const TNothingAsked&) {
    return self.hub_.config->GetProgramSetting(common::ProgramSetting::WebProductHost) + "/Quenlo/tool/gettoken.aspx";
}

// Trimming only decides whether the name is blank. The address carries ask.user as it was given,
// outer spaces included.
std::string TWebService::BuildWebCredit(const TWebService& self, std::int32_t, const TWebCreditAsk& ask) {
    std::string_view trimmed(ask.user);
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    // An empty address means there is no call to make.
    if (trimmed.empty()) return {};
    return WebCreditAddress(self.hub_.config->GetProgramSetting(common::ProgramSetting::WebProductHost), ask.token,
                            ask.user, ask.count);
}

// An empty answer keeps the list held so far. A page without usable links does replace it, with an
// empty list.
std::optional<std::int64_t> TWebService::OnAddOnList(TWebService& self, std::int32_t, const TNothingAsked&,
                                                     TAnswer<TRawReply>& answer) {
    if (answer.Empty()) return std::nullopt;
    std::string list = ParseAddOnList(WebServiceText(answer.bytes));
    // Taken after the parsing, so readers of the list wait only for the move.
    std::lock_guard lock(self.webLock_);
    self.addOnList_ = std::move(list);
    return std::nullopt;
}

// Returns a copy made under the lock, because OnAddOnList may replace the string at any moment
// after it is released.
std::string TWebService::AddOnList() const {
    std::lock_guard lock(webLock_);
    return addOnList_;
}

// Until a reply brings a new token, Token() gives an empty string rather than the old one.
void TWebService::RequestWebToken() {
    {
        // The inner block releases the lock before Request is called. OnWebToken takes the same
        // mutex, which is not recursive, so it must not be held across the request.
        std::lock_guard lock(webLock_);
        webToken_.clear();
    }
    Request(WebToken, {});
}

// A page without a token stores an empty one and is still announced; an empty answer changes only
// the counter.
std::optional<std::int64_t> TWebService::OnWebToken(TWebService& self, std::int32_t, const TNothingAsked&,
                                                    TAnswer<TRawReply>& answer) {
    if (!answer.Empty()) {
        std::string token = ParseWebToken(WebServiceText(answer.bytes));
        std::lock_guard lock(self.webLock_);
        self.webToken_ = std::move(token);
    }
    // Counts every reply, even an empty one. Three token replies without a successful credit call
    // leave 3, and the next success sets 0.
    ++self.webCreditCount_;
    // Posted last, so a receiver that reacts at once already finds the new token and the raised
    // counter.
    if (!answer.Empty()) self.hub_.receivers.Post(WM_WEB_TOKEN_ARRIVED);
    return std::nullopt;
}

std::string TWebService::Token() const {
    std::lock_guard lock(webLock_);
    return webToken_;
}

std::optional<std::int64_t> TWebService::OnWebCredit(TWebService& self, std::int32_t, const TWebCreditAsk&,
                                                     TAnswer<TRawReply>& answer) {
    // Any other reply, an empty one included, leaves the counter standing, so the uncredited count
    // carries into later calls.
    if (IsWebCreditSuccess(WebServiceText(answer.bytes))) self.webCreditCount_ = 0;
    return std::nullopt;
}

}  // namespace velmora
