// Registration of the shell's own views and typed commands, and of every feature folder's.
#pragma once

namespace velmora {

class TControlCenter;

// The shell's typed commands (deal details, index charts, lists, rankings, layouts, periods,
// colour schemes) and a placeholder view for every kind of view no feature folder supplies yet.
void RegisterShellFeatures(TControlCenter& center);

// Every feature folder's registration, in order (a later folder's view replaces the shell's
// placeholder); the program start calls it before it builds the main window.
void RegisterFeatures(TControlCenter& center);

}  // namespace velmora
