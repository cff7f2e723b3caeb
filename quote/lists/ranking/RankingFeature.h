// Registration of the composite ranking with the command hub.
#pragma once

#include <functional>
#include <string>

namespace velmora {

class IFeatureRegistry;

// The embedded page (the view cwtChart) and the pop-up over the program's hub. `showRanking`
// opens the ranking of a page ("81") in the form the preference picks (the command hub's).
void RegisterRanking(IFeatureRegistry& registry, std::function<void(const std::string& page)> showRanking);

}  // namespace velmora
