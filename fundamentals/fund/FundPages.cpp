// Registers the fund pages with the fundamentals viewer.
#include "fundamentals/fund/FundPages.h"

#include <memory>

#include "fundamentals/fund/AllocationPage.h"
#include "fundamentals/fund/CompanyPages.h"
#include "fundamentals/fund/CrossHoldingsPage.h"
#include "fundamentals/fund/HoldingChangesPage.h"
#include "fundamentals/fund/HoldingsPage.h"
#include "fundamentals/fund/IndicatorsPage.h"
#include "fundamentals/fund/IndustryPage.h"
#include "fundamentals/fund/IssuePages.h"
#include "fundamentals/fund/NetValuePages.h"
#include "fundamentals/fund/PerformancePage.h"
#include "fundamentals/fund/ProfilePage.h"
#include "fundamentals/fund/SponsorsPage.h"
#include "fundamentals/fund/StatementPages.h"
#include "fundamentals/fund/StructurePages.h"
#include "fundamentals/fund/TopHoldersPage.h"
#include "fundamentals/fund/TradingPage.h"
#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {

// Ties module numbers to page builders in the viewer's registry. No page is built here: each entry
// pairs a number with a lambda that makes a fresh page when it is called and returns it as an
// owning pointer. The lambdas capture nothing, so they stay valid after this function has
// returned. The numbers are distinct but not in order, covering 30 to 50 plus 54 and 55, so search
// for a number before giving it to a new page.
void RegisterFundPages(TFrameRegistry& registry) {
    registry.RegisterModule(35, [] { return std::make_unique<TFundJJGKFrame>(); });
    // The entries that call a New... function leave the choice of class to that function, so no
    // frame type is named here for them.
    registry.RegisterModule(50, [] { return NewFundIncomePage(); });
    registry.RegisterModule(49, [] { return NewFundBalancePage(); });
    // TFundCWZBFrame passes the same 48 to SetModule in its constructor; change the two together.
    registry.RegisterModule(48, [] { return std::make_unique<TFundCWZBFrame>(); });
    registry.RegisterModule(42, [] { return std::make_unique<TFundFQRFrame>(); });
    registry.RegisterModule(30, [] { return std::make_unique<TFundGLRFrame>(); });
    registry.RegisterModule(55, [] { return std::make_unique<TFundTGRFrame>(); });
    registry.RegisterModule(38, [] { return std::make_unique<TFundJJJLFrame>(); });
    registry.RegisterModule(40, [] { return std::make_unique<TFundFEJGFrame>(); });
    registry.RegisterModule(39, [] { return std::make_unique<TFundFHSPFrame>(); });
    registry.RegisterModule(36, [] { return std::make_unique<TFundSCFXFrame>(); });
    registry.RegisterModule(37, [] { return std::make_unique<TFundJJKMFrame>(); });
    registry.RegisterModule(44, [] { return NewFundJJJZPage(); });
    registry.RegisterModule(54, [] { return NewFundSTSLPage(); });
    registry.RegisterModule(43, [] { return NewFundSYQKPage(); });
    // The same 33 stands as the module in this page's TListPagePlan, as 32 does for TFundTZMXFrame
    // and 34 for TFundHYTZFrame.
    registry.RegisterModule(33, [] { return std::make_unique<TFundCCTZFrame>(); });
    registry.RegisterModule(31, [] { return std::make_unique<TFundGSYJFrame>(); });
    registry.RegisterModule(32, [] { return std::make_unique<TFundTZMXFrame>(); });
    registry.RegisterModule(45, [] { return std::make_unique<TFundZCTZFrame>(); });
    registry.RegisterModule(34, [] { return std::make_unique<TFundHYTZFrame>(); });
    registry.RegisterModule(47, [] { return std::make_unique<TFundCPTJFrame>(); });
    registry.RegisterModule(46, [] { return std::make_unique<TFundGSCCFrame>(); });
    registry.RegisterModule(41, [] { return std::make_unique<TFundSDCYFrame>(); });
}

}  // namespace corvane
