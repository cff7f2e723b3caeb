// Registers the stock pages with the fundamentals viewer.
#include <memory>

#include "fundamentals/stock/DividendsPage.h"
#include "fundamentals/stock/ManagersPage.h"
#include "fundamentals/stock/ProfilePage.h"
#include "fundamentals/stock/ResultsPage.h"
#include "fundamentals/stock/StockPages.h"
#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {

void RegisterStockPages(TFrameRegistry& registry) {
    registry.RegisterModule(13, [] { return std::make_unique<TGSGKFrame>(); });
    registry.RegisterModule(4, [] { return std::make_unique<TGGRYFrame>(); });
    registry.RegisterModule(14, [] { return std::make_unique<TFHSPFrame>(); });
    registry.RegisterModule(7, [] { return std::make_unique<TYJZKFrame>(); });
}

}  // namespace corvane
