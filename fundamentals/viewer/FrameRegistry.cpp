// Which frame class shows which page.
#include "fundamentals/viewer/FrameRegistry.h"

#include "fundamentals/viewer/StandIns.h"

namespace corvane {

void TFrameRegistry::RegisterModule(TModule module, TFrameFactory factory) { modules_[module] = std::move(factory); }

void TFrameRegistry::RegisterFamily(TPageFamily family, TFrameFactory factory) {
    families_[family] = std::move(factory);
}

void TFrameRegistry::Clear() {
    modules_.clear();
    families_.clear();
}

std::unique_ptr<TChildBaseFrame> TFrameRegistry::CreateModule(TModule module) const {
    const auto it = modules_.find(module);
    if (it != modules_.end() && it->second) {
        if (auto frame = it->second()) return frame;
    }
    return CreateStandInPage(module);
}

std::unique_ptr<TChildBaseFrame> TFrameRegistry::CreateFamily(TPageFamily family) const {
    const auto it = families_.find(family);
    if (it != families_.end() && it->second) {
        if (auto frame = it->second()) return frame;
    }
    return CreateStandInList(family);
}

TFrameRegistry& FrameRegistry() {
    static TFrameRegistry registry;
    return registry;
}

}  // namespace corvane
