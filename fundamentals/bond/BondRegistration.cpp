// Registers the bond and repo pages with the fundamentals viewer.
#include <memory>

#include "fundamentals/bond/BondPages.h"
#include "fundamentals/bond/RepoPages.h"
#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {

// Fills the registry with a factory for each module number of the bond and repo pages, so no page
// is built here. Every factory captures a copied value: the loop bindings refer to tuples and
// members outside the lambda, and the notices counter changes with each pass. Families, list
// members and repo texts share page classes and differ in the captured value. The notices loop
// dereferences its lookup, so kinds 1 to 5 must each have an entry.
void RegisterBondPages(TFrameRegistry& registry) {
    for (const auto& [family, profile, issue, interest] :
         {std::tuple{TBondFamily::Treasury, 58, 57, 59}, std::tuple{TBondFamily::Corporate, 67, 66, 68}}) {
        const TBondFamily f = family;
        registry.RegisterModule(static_cast<TModule>(profile), [f] { return NewBondProfilePage(f); });
        registry.RegisterModule(static_cast<TModule>(issue), [f] { return NewBondIssuePage(f); });
        registry.RegisterModule(static_cast<TModule>(interest), [f] { return std::make_unique<TBondInterestPage>(f); });
    }
    for (const TBondListMember& member : BondListMembers()) {
        const TModule module = member.module;
        registry.RegisterModule(module, [module] { return NewBondListPage(module); });
    }
    // The notices of each bond family on its kind.
    for (int kind = 1; kind <= 5; ++kind) {
        const TModule module = f10::BondNoticeKindOf(kind)->module;
        registry.RegisterModule(module, [kind] { return std::make_unique<TBondNoticesPage>(kind); });
    }
    registry.RegisterModule(77, [] { return std::make_unique<TRepoOverviewPage>(); });
    for (const TRepoTextMember& member : RepoTextMembers()) {
        const TModule module = member.module;
        registry.RegisterModule(module, [module] { return std::make_unique<TRepoTextPage>(module); });
    }
}

}  // namespace corvane
