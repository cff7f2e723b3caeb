// Registers the statement pages with the fundamentals viewer.
#include <memory>

#include "fundamentals/statements/IncomePage.h"
#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {

void RegisterStatementPages(TFrameRegistry& registry) {
    registry.RegisterModule(17, [] { return std::make_unique<TLRFPFrame>(); });
}

}  // namespace corvane
