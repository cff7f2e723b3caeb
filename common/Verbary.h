// Interface of the command table of typed commands.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace common {

// What a typed command runs: the handler gets the code as it was registered.
using TVerbHandler = std::function<void(const std::string& code)>;

// The command table: short codes the user types ("01", "K0", "DAY", indicator names) and the
// handler each one runs. Codes keep the order of their registration. User-interface thread only.
class COMMON_API IVerbary {
public:
    virtual ~IVerbary() = default;

    // Registers a code (1 to 16 characters); a code already registered (in any case) keeps its
    // place and takes the new handler. False, and nothing registered, for an empty or too long
    // code or an empty handler.
    virtual bool RegisterCommand(std::string_view code, TVerbHandler handler) = 0;

    virtual int GetCount() const = 0;
    // Code number `index` in registration order; empty when there is none.
    virtual std::string GetCode(int index) const = 0;
    // The registered spelling of a code typed in any case; empty when unknown.
    virtual std::string Find(std::string_view code) const = 0;
    // Codes that begin with the typed text (any case), in registration order; none for empty text.
    virtual std::vector<std::string> Search(std::string_view text) const = 0;
    // Runs the handler of the code (any case) with its registered spelling; false when unknown.
    virtual bool Execute(std::string_view code) const = 0;
};

// A new, empty command table (the hub keeps one; the command hub fills it).
OUTSIDE_API std::shared_ptr<IVerbary> CreateVerbaryObject();

}  // namespace common
