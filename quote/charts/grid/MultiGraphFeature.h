// Registration of the multi-chart grid with the command hub.
#pragma once

namespace velmora {

class IFeatureRegistry;

// The grid's view (the kind cwtMultiGraph) over the program's hub, and its command
// (TCommandId::ShowMultiGraph).
void RegisterMultiGraph(IFeatureRegistry& registry);

}  // namespace velmora
