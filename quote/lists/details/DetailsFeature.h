// Registration of the deal details, the minute deals and the K-line table with the command hub.
#pragma once

namespace velmora {

class IFeatureRegistry;

// The views of the kinds cwtDeal, cwtIndexDeal and cwtDayLine over the program's hub; the command
// hub's deal-details commands (F1 and its variants, "01", the quote column's double click) show them.
void RegisterDetailViews(IFeatureRegistry& registry);

}  // namespace velmora
