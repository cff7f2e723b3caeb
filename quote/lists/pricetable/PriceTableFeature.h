// Registration of the price table window with the command hub.
#pragma once

namespace velmora {

class IFeatureRegistry;

// The quote list's view (the kind cwtGrid) over the program's hub.
void RegisterPriceTable(IFeatureRegistry& registry);

}  // namespace velmora
