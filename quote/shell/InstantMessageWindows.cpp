// The hub feeds of the main window's status line and of the instant-message windows.
#include "quote/shell/InstantMessageWindows.h"

#include "platform/GbText.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/info/InfoService.h"
#include "quote/shell/MainWindow.h"

namespace velmora {
// Adapts the hub's info service to the callbacks and the interface that the windows read from.
// Nothing is cached here: each call asks hub.Info() again, and headline names, message titles and
// message texts are turned from the GB code page into UTF-8 on the way out. The lambdas and the
// message source hold only a reference, so the hub must outlive them all.
TStatusFeed HubStatusFeed(IHubServices& hub) {
    TStatusFeed feed;
    feed.messages = [&hub] { return TMessageCounts{hub.Info().UnreadMessageCount(), hub.Info().MessageCount()}; };
    feed.headlines = [&hub] {
        std::vector<std::string> names;
        for (const TNewsHeadline& h : hub.Info().NewsHeadlines()) names.push_back(platform::GbToUtf8(h.name));
        return names;
    };
    return feed;
}

void WireMessageTimer(TfrmMain& window, IHubServices& hub) {
    window.messagesChanged = [&hub] { return hub.Info().MessagesChanged(); };
    window.requestMessageUpdate = [&hub] { hub.Info().Request(TInfoService::MessageUpdate, {}); };
}

namespace {

class THubInstantMessages final : public IInstantMessageSource {
public:
    explicit THubInstantMessages(IHubServices& hub) : hub_(hub) {}
    std::vector<TInstantMessage> TodayMessages() const override { return Converted(hub_.Info().TodayMessageList()); }
    std::vector<TInstantMessage> MessageList() const override { return Converted(hub_.Info().AllMessages()); }
    std::optional<TInstantMessage> NewestMessage() const override {
        const TJSXXInfo newest = hub_.Info().NewestMessage();
        // The hub hands back a record even when there is no message: id 0 with an empty title
        // stands for none. A record with id 0 but a title is still passed on.
        if (newest.id == 0 && newest.title.empty()) return std::nullopt;
        return Converted(newest);
    }
    void MarkMessageRead(std::int32_t id) override { hub_.Info().MarkMessageRead(id); }

private:
    static TInstantMessage Converted(const TJSXXInfo& m) {
        return {m.id, m.dateTime, platform::GbToUtf8(m.title), platform::GbToUtf8(m.text)};
    }
    // Keeps the order of the hub's list; an empty list gives an empty vector.
    static std::vector<TInstantMessage> Converted(const TJSXX& list) {
        std::vector<TInstantMessage> out;
        out.reserve(list.messages.size());
        for (const TJSXXInfo& m : list.messages) out.push_back(Converted(m));
        return out;
    }
    IHubServices& hub_;
};

}  // namespace

std::shared_ptr<IInstantMessageSource> HubInstantMessages(IHubServices& hub) {
    return std::make_shared<THubInstantMessages>(hub);
}

}  // namespace velmora
