// Registers the convertible bond's pages with the fundamentals viewer.
#include "fundamentals/convertible/ConvertiblePages.h"

#include "fundamentals/viewer/FrameRegistry.h"

namespace corvane {

// The lambdas only create a page when the registry calls them. Each number here must equal the
// module in the page's own plan, such as 84 in kIssuePlan. The issuer's numbers are separate: 86,
// 87 and 91 to 103.
void RegisterConvertiblePages(TFrameRegistry& registry) {
    registry.RegisterModule(83, [] { return NewConvertibleBasicPage(); });
    registry.RegisterModule(84, [] { return std::make_unique<TDebt_ZZ_FXZLFrame>(); });
    registry.RegisterModule(85, [] { return std::make_unique<TDebt_ZZ_ZQGKFrame>(); });
    registry.RegisterModule(88, [] { return std::make_unique<TDebt_ZZ_FEBDFrame>(); });
    registry.RegisterModule(89, [] { return NewConversionTermsPage(); });
    registry.RegisterModule(90, [] { return NewConvertibleInterestPage(); });
    RegisterIssuerPages(registry);
}

}  // namespace corvane
