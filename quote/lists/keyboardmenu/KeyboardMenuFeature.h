// The keyboard menu page's registration with the command hub.
#pragma once

namespace velmora {

class IFeatureRegistry;

// Makes the page the view of kind cwtDosMenu over the program's hub.
void RegisterKeyboardMenu(IFeatureRegistry& registry);

}  // namespace velmora
