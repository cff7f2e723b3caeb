// Registers the statement pages with the fundamentals viewer.
#include <memory>

#include "fundamentals/statements/IncomePage.h"
#include "fundamentals/statements/StatementPolicies.h"
#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {

void RegisterStatementPages(TFrameRegistry& registry) {
    registry.RegisterModule(16, [] { return std::make_unique<TStatementFrame>(BalanceSheetPolicy()); });
    registry.RegisterModule(17, [] { return std::make_unique<TLRFPFrame>(); });
    registry.RegisterModule(18, [] { return std::make_unique<TStatementFrame>(CashFlowPolicy()); });
}

}  // namespace corvane
