// Registers the market-information pages with the fundamentals viewer.
#include "fundamentals/market/MarketPages.h"

#include <memory>

#include "fundamentals/market/BoardPages.h"
#include "fundamentals/market/CodeListPage.h"
#include "fundamentals/market/DocumentsPage.h"
#include "fundamentals/market/NewsPage.h"
#include "fundamentals/market/RankingPages.h"
#include "fundamentals/market/ReformPages.h"
#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {

// Gives the viewer's registry a factory for each market-information page, so that a page object is
// made only when its factory runs. Seven pages are keyed by page family and six by module number.
// The last four modules share one class and differ only in the TReformPage value handed to its
// constructor, so exchanging two of these values would put the wrong page under a module. The
// lambdas capture nothing and can therefore be kept and called after this function has returned;
// each call hands its caller the ownership of a new frame.
void RegisterMarketPages(TFrameRegistry& registry) {
    registry.RegisterFamily(TPageFamily::News, [] { return std::make_unique<TIndexNewsFrame>(); });
    registry.RegisterFamily(TPageFamily::Documents, [] { return std::make_unique<TGSWDFrame>(); });
    registry.RegisterFamily(TPageFamily::CodeList, [] { return std::make_unique<TIndexContentFrame>(); });
    registry.RegisterFamily(TPageFamily::TradeRanking, [] { return std::make_unique<TIndexTradeFrame>(); });
    registry.RegisterFamily(TPageFamily::MarketRanking, [] { return std::make_unique<TIndexRankFrame>(); });
    registry.RegisterFamily(TPageFamily::Boards, [] { return std::make_unique<TIndexBoardFrame>(); });
    registry.RegisterFamily(TPageFamily::NewStocks, [] { return std::make_unique<TIndexNewStockFrame>(); });
    registry.RegisterModule(166, [] { return std::make_unique<TIndexFinanceFrame>(); });
    registry.RegisterModule(201, [] { return std::make_unique<TIndexGGFAFrame>(); });
    registry.RegisterModule(202, [] { return std::make_unique<TReformListFrame>(TReformPage::CarriedOut); });
    registry.RegisterModule(203, [] { return std::make_unique<TReformListFrame>(TReformPage::NotCarriedOut); });
    registry.RegisterModule(204, [] { return std::make_unique<TReformListFrame>(TReformPage::Comparison); });
    registry.RegisterModule(205, [] { return std::make_unique<TReformListFrame>(TReformPage::Related); });
}

}  // namespace corvane
