// The alert monitor's registration with the command hub.
#pragma once

namespace velmora {

class IFeatureRegistry;
class TfrmAdvStocks;
class TAlertSound;

// Adds the monitor's two numbered commands: TCommandId::ShowAlertMonitor (the main window's
// "盘中出击", which makes the monitor on first use) and TCommandId::HideAlertMonitor, which the
// views execute when they are activated:
//     commands.Execute({.id = TCommandId::HideAlertMonitor});
void RegisterAlertMonitor(IFeatureRegistry& registry);

// The program's monitor and its sound; nullptr before the monitor was first shown.
TfrmAdvStocks* AlertMonitor();
TAlertSound* AlertMonitorSound();

}  // namespace velmora
