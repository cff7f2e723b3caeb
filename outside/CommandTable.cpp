// Our command table: typed short codes and the handlers they run.
#include "common/Verbary.h"

#include "platform/AsciiCase.h"

#include <algorithm>

namespace outside {
namespace {

// The limit is inclusive: a code of 16 chars is accepted and one of 17 is refused.
constexpr std::size_t kMaxCodeLength = 16;

// The sizes must be compared first, because std::equal reads as many chars of b as a has. "ma"
// equals "MA" but not "MA5".
bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return platform::AsciiUpper(x) == platform::AsciiUpper(y);
           });
}

class Verbary final : public common::IVerbary {
private:
    struct Command {
        std::string code;
        common::TVerbHandler handler;
    };

    // The command of a code in any case (const or not, as the list), nullptr when unknown.
    template <class Commands>
    static auto* Lookup(Commands& commands, std::string_view code) {
        auto it = std::find_if(commands.begin(), commands.end(),
                               [&](const Command& c) { return SameNoCase(c.code, code); });
        return it == commands.end() ? nullptr : &*it;
    }

public:
    bool RegisterCommand(std::string_view code, common::TVerbHandler handler) override {
        // Refusing an empty handler here is what lets Execute call a stored handler without
        // testing it.
        if (code.empty() || code.size() > kMaxCodeLength || !handler) return false;
        if (Command* known = Lookup(commands_, code)) {
            // A known code keeps its place and its first spelling: registering "abc" after "ABC"
            // changes the handler, while GetCode still gives "ABC".
            known->handler = std::move(handler);
        } else {
            // Growing the vector can move its elements, so a pointer from Lookup must not be used
            // after this.
            commands_.push_back({std::string(code), std::move(handler)});
        }
        return true;
    }

    int GetCount() const override { return static_cast<int>(commands_.size()); }

    std::string GetCode(int index) const override {
        if (index < 0 || index >= GetCount()) return {};
        return commands_[static_cast<std::size_t>(index)].code;
    }

    std::string Find(std::string_view code) const override {
        const Command* known = Lookup(commands_, code);
        return known ? known->code : std::string();
    }

    std::vector<std::string> Search(std::string_view text) const override {
        std::vector<std::string> codes;
        // An empty text finds nothing rather than the whole table.
        if (text.empty()) return codes;
        for (const Command& c : commands_) {
            if (platform::StartsWithNoCase(c.code, text)) codes.push_back(c.code);
        }
        return codes;
    }

    bool Execute(std::string_view code) const override {
        const Command* known = Lookup(commands_, code);
        if (!known) return false;
        // Copies, so that a handler that registers commands cannot pull them from under the call.
        const std::string spelling = known->code;
        const common::TVerbHandler handler = known->handler;
        // The handler receives the registered spelling, not the one the caller passed.
        handler(spelling);
        return true;
    }

private:
    // In order of registration. Entries are not removed or reordered, so an index keeps naming the
    // same code.
    std::vector<Command> commands_;
};

}  // namespace
}  // namespace outside

namespace common {

std::shared_ptr<IVerbary> CreateVerbaryObject() { return std::make_shared<outside::Verbary>(); }

}  // namespace common
