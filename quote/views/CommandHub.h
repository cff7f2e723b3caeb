// What the feature folders' commands use of the command hub when they run.
#pragma once

#include <cstdint>
#include <string>

#include "quote/panels/ChildWindowType.h"
#include "quote/panels/CommandSink.h"
#include "quote/views/FeatureRegistry.h"
#include "quote/views/KeySink.h"

class QWidget;

namespace velmora {

class IShellHub;

// The command hub as a feature's commands see it: which view is on screen and the switch to
// another, the market data hub, repaint posts, and the numbered commands of the other features.
// User-interface thread.
class ICommandHub : public ICommandSink, public IKeySink {
public:
    virtual IShellHub* Hub() const = 0;  // nullptr before the program wires it
    virtual TChildWindowType CurrentView() const = 0;
    virtual void ShowChildWindow(TChildWindowType type) = 0;
    // The view of a kind; nullptr when it has not been created.
    virtual QWidget* View(TChildWindowType type) const = 0;
    // The view of a kind, created (and added to the MDI area) on first use.
    virtual QWidget* EnsureView(TChildWindowType type) = 0;
    // Asks a view for fresh data at once.
    virtual void RefreshView(QWidget* view) = 0;
    // Posts a repaint to the view of a kind, when it exists.
    virtual void PostRepaint(TChildWindowType type) = 0;
    // A feature's view outside the kinds: made by `creator` the first time, kept under `name`,
    // shown maximised in the MDI area and focused. nullptr without an MDI area or a view.
    virtual QWidget* ShowFeatureView(const std::string& name, const TViewCreator& creator) = 0;
    // Puts a feature's view away (hidden, its refresh stopped); when it was in front, the current
    // view comes forward again.
    virtual void PutAwayFeatureView(QWidget* view) = 0;

protected:
    ~ICommandHub() = default;
};

}  // namespace velmora
