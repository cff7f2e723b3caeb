// Which frame class shows which page.
#include "fundamentals/viewer/FrameRegistry.h"

#include "common/Contracts.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

namespace corvane {

// Keeps two maps of page factories, by module number and by family, and each Create call runs the
// stored factory to make a new page for the caller to own. Registering a key again replaces its
// earlier factory.
void TFrameRegistry::RegisterModule(TModule module, TFrameFactory factory) { modules_[module] = std::move(factory); }

void TFrameRegistry::RegisterFamily(TPageFamily family, TFrameFactory factory) {
    families_[family] = std::move(factory);
}

void TFrameRegistry::Clear() {
    modules_.clear();
    families_.clear();
}

std::unique_ptr<TChildBaseFrame> TFrameRegistry::CreateModule(TModule module) const {
    VELMORA_EXPECTS(HasModule(module));
    const auto it = modules_.find(module);
    // An empty std::function still counts as registered for HasModule, so it is tested here:
    // calling it would throw, while this way the caller gets null.
    return it != modules_.end() && it->second ? it->second() : nullptr;
}

std::unique_ptr<TChildBaseFrame> TFrameRegistry::CreateFamily(TPageFamily family) const {
    VELMORA_EXPECTS(HasFamily(family));
    const auto it = families_.find(family);
    return it != families_.end() && it->second ? it->second() : nullptr;
}

TFrameRegistry& FrameRegistry() {
    // Built on the first call, so code that registers pages during static initialisation finds it
    // ready.
    static TFrameRegistry registry;
    return registry;
}

}  // namespace corvane
