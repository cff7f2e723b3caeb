// Registers the stock pages with the fundamentals viewer.
#include <memory>

#include "fundamentals/stock/DividendsPage.h"
#include "fundamentals/stock/FundHoldingsPage.h"
#include "fundamentals/stock/HoldersPage.h"
#include "fundamentals/stock/ManagersPage.h"
#include "fundamentals/stock/ProfilePage.h"
#include "fundamentals/stock/ResultsPage.h"
#include "fundamentals/stock/ShareStructurePage.h"
#include "fundamentals/stock/StockPages.h"
#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {

// Ties module numbers to factories for the stock pages. Each lambda captures nothing and builds a
// new frame whenever it is called, handing ownership to the caller, so no page object is shared
// between calls. The numbers are the keys by which a page is asked for and must stay distinct
// within this list.
void RegisterStockPages(TFrameRegistry& registry) {
    registry.RegisterModule(13, [] { return std::make_unique<TGSGKFrame>(); });
    registry.RegisterModule(4, [] { return std::make_unique<TGGRYFrame>(); });
    registry.RegisterModule(14, [] { return std::make_unique<TFHSPFrame>(); });
    registry.RegisterModule(7, [] { return std::make_unique<TYJZKFrame>(); });
    // Modules 2 and 5 share one frame class; the holder kind passed to the constructor is what
    // tells them apart.
    registry.RegisterModule(2, [] { return std::make_unique<THoldersFrame>(f10::THolderKind::All); });
    registry.RegisterModule(5, [] { return std::make_unique<THoldersFrame>(f10::THolderKind::Tradable); });
    registry.RegisterModule(3, [] { return std::make_unique<TGBJGFrame>(); });
    registry.RegisterModule(6, [] { return std::make_unique<TJJCCFrame>(); });
}

}  // namespace corvane
