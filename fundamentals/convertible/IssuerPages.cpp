// The issuer's pages of a convertible bond: the share's page families on the bond's folders,
// under the bond's module numbers.
#include <memory>

#include "fundamentals/convertible/ConvertiblePages.h"
#include "fundamentals/stock/DisclosurePages.h"
#include "fundamentals/stock/DividendsPage.h"
#include "fundamentals/stock/HoldersPage.h"
#include "fundamentals/stock/IndicatorsPage.h"
#include "fundamentals/stock/ItemRowsPage.h"
#include "fundamentals/stock/ManagersPage.h"
#include "fundamentals/stock/ResultsPage.h"
#include "fundamentals/stock/YearOnYearPage.h"
#include "fundamentals/statements/IncomePage.h"
#include "fundamentals/statements/StatementPolicies.h"
#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {
namespace {

using f10::kConvertibleArea;

// A share's page as the bond's module: its own number, and none of its fills raises the
// container's export, compare or trend (the bond's container offers none of them).
template <class Page>
std::unique_ptr<TChildBaseFrame> AsBondModule(TModule module, std::unique_ptr<Page> page) {
    page->SetModule(module);
    page->OnExportEnabled = [](bool) {};
    page->OnCompareEnabled = [](bool) {};
    page->OnTrendEnabled = [](bool) {};
    return page;
}

}  // namespace

void RegisterIssuerPages(TFrameRegistry& registry) {
    registry.RegisterModule(86, [] { return AsBondModule(86, std::make_unique<TGGRYFrame>(kConvertibleArea)); });
    registry.RegisterModule(87, [] { return AsBondModule(87, std::make_unique<TYJYGFrame>(kConvertibleArea)); });
    registry.RegisterModule(91, [] {
        return AsBondModule(91, std::make_unique<THoldersFrame>(f10::THolderKind::ConvertibleBond));
    });
    registry.RegisterModule(92, [] { return AsBondModule(92, std::make_unique<TYJZKFrame>(kConvertibleArea)); });
    registry.RegisterModule(93, [] { return AsBondModule(93, std::make_unique<TFHSPFrame>(kConvertibleArea)); });
    registry.RegisterModule(94, [] { return AsBondModule(94, std::make_unique<TCWZBFrame>(kConvertibleArea)); });
    // The statements' policies keep the buttons off themselves.
    registry.RegisterModule(95, [] { return std::make_unique<TStatementFrame>(ConvertibleBalanceSheetPolicy()); });
    registry.RegisterModule(96, [] { return std::make_unique<TLRFPFrame>(ConvertibleIncomePolicy()); });
    registry.RegisterModule(97, [] { return std::make_unique<TStatementFrame>(ConvertibleCashFlowPolicy()); });
    registry.RegisterModule(98, [] {
        return AsBondModule(98, std::make_unique<TYearOnYearFrame>(TYearOnYearKind::Impairment, kConvertibleArea));
    });
    registry.RegisterModule(99, [] {
        return AsBondModule(99, std::make_unique<TYearOnYearFrame>(TYearOnYearKind::EquityChanges, kConvertibleArea));
    });
    registry.RegisterModule(100, [] {
        return AsBondModule(100, std::make_unique<TItemRowsFrame>(TItemRowsKind::Ageing, kConvertibleArea));
    });
    registry.RegisterModule(101, [] {
        return AsBondModule(101, std::make_unique<TItemRowsFrame>(TItemRowsKind::Inventory, kConvertibleArea));
    });
    registry.RegisterModule(102, [] { return AsBondModule(102, std::make_unique<TSJYJFrame>(kConvertibleArea)); });
    registry.RegisterModule(103, [] { return AsBondModule(103, std::make_unique<TGLJYFrame>(kConvertibleArea)); });
}

}  // namespace corvane
