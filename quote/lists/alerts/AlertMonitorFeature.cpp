// The alert monitor's registration: made on first show over the program's hub and profile.
#include "quote/lists/alerts/AlertMonitorFeature.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "platform/Paths.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/lists/alerts/AlertMonitor.h"
#include "quote/lists/alerts/AlertSettingsDialog.h"
#include "quote/lists/alerts/AlertSound.h"
#include "quote/lists/alerts/HubAlertLists.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"

namespace velmora {
namespace {

// Builds the monitor on demand and wires it to the program. The show command goes through
// EnsureMonitor, which returns the existing window or makes the hub view, the sound and then the
// window; the hide command acts only on a window that exists. The window reaches the hub, profile,
// sound and commands through its links, whose callbacks use the objects held here.
QPointer<TfrmAdvStocks> g_monitor;
std::unique_ptr<THubAlertLists> g_lists;
std::unique_ptr<TAlertSound> g_sound;

// Takes the first visible QMainWindow, so the result can change between calls and is null while
// none is shown.
QWidget* ProgramMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible()) return widget;
    return nullptr;
}

TfrmAdvStocks* EnsureMonitor(ICommandHub& commands) {
    // The QPointer turns null when the window is destroyed, for instance along with its parent, so
    // the next show builds a new one.
    if (g_monitor) return g_monitor;
    TDataCenter& hub = *GetDataCenter();
    g_lists = std::make_unique<THubAlertLists>(hub);
    g_sound = std::make_unique<TAlertSound>(platform::ResolvePath(hub.GetRootPath(), "System/alert.dat"));
    TAlertMonitorLinks links;
    links.lists = g_lists.get();
    links.requestAlerts = [] { g_lists->Request(); };
    links.lookup = [](std::int64_t code, std::string& name, std::string& text) {
        return g_lists->Describe(code, name, text);
    };
    // Reads the profile at each call instead of keeping a copy, so the data center must outlive
    // the monitor.
    links.soundOn = [&hub] { return hub.UserProfile().GetAdvStockSound(); };
    links.autoShowOn = [&hub] { return hub.UserProfile().GetAdvStockAutoShowForm(); };
    links.playSound = [] { g_sound->Play(); };
    links.showMonitor = [&commands] { commands.Execute({.id = TCommandId::ShowAlertMonitor}); };
    links.selectSecurity = [&commands](std::int64_t code) {
        commands.Execute({.id = TCommandId::SelectSecurity, .code = code});
    };
    links.runSettings = [] {
        TfrmAdvStockSetting dialog(ProgramMainWindow());
        dialog.exec();
    };
    links.mainWindow = &ProgramMainWindow;
    links.keys = &commands;
    // With no visible main window the parent is null, and no widget owns the monitor.
    g_monitor = new TfrmAdvStocks(std::move(links), ProgramMainWindow());
    return g_monitor;
}

}  // namespace

void RegisterAlertMonitor(IFeatureRegistry& registry) {
    ICommandHub& commands = registry.CommandHub();
    registry.AddCommandHandler(TCommandId::ShowAlertMonitor, [&commands](const TCommand&) {
        TfrmAdvStocks* monitor = EnsureMonitor(commands);
        monitor->show();
        monitor->raise();
    });
    registry.AddCommandHandler(TCommandId::HideAlertMonitor, [](const TCommand&) {
        if (g_monitor) g_monitor->hide();
    });
}

TfrmAdvStocks* AlertMonitor() { return g_monitor; }
TAlertSound* AlertMonitorSound() { return g_sound.get(); }

}  // namespace velmora
