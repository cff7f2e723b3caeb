// What the message windows read of the hub's instant messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// One instant message as the windows show it (texts UTF-8).
struct TInstantMessage {
    std::int32_t id = 0;
    double dateTime = 0;  // days since 1899-12-30, time as fraction
    std::string title;
    std::string text;
};

// The hub's two message lists, read under its table lock and handed over as copies, and its
// read marks. The program connects the hub's lists through a small adapter; until then it uses
// TNoInstantMessages.
class IInstantMessageSource {
public:
    virtual ~IInstantMessageSource() = default;
    virtual std::vector<TInstantMessage> TodayMessages() const = 0;
    virtual std::vector<TInstantMessage> MessageList() const = 0;
    // The newest message, for a notifier whose message has left today's list; none when there is none.
    virtual std::optional<TInstantMessage> NewestMessage() const = 0;
    virtual void MarkMessageRead(std::int32_t id) = 0;
};

class TNoInstantMessages final : public IInstantMessageSource {
public:
    std::vector<TInstantMessage> TodayMessages() const override { return {}; }
    std::vector<TInstantMessage> MessageList() const override { return {}; }
    std::optional<TInstantMessage> NewestMessage() const override { return std::nullopt; }
    void MarkMessageRead(std::int32_t) override {}
};

}  // namespace velmora
