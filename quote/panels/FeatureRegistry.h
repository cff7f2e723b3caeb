// How a feature folder adds its views and typed commands to the command hub at program start.
#pragma once

#include <functional>
#include <string>

#include "quote/panels/ChildWindowType.h"

class QWidget;

namespace velmora {

// Makes the widget of one kind of view (or of the ranking pop-up); it is shown in the MDI area.
using TViewCreator = std::function<QWidget*()>;
// Carries out a typed command; it gets the text as typed.
using TTypedCommand = std::function<void(const std::string& typed)>;

// The command hub as the feature folders see it. Each feature folder (the shell's own views
// today; the chart and list folders when they come) has one registration function taking it,
// and the program start calls them all before the main window is built: the command hub then
// switches between views it does not know and hands typed commands to the command table.
class IFeatureRegistry {
public:
    // The view of a kind; a later creator replaces an earlier one. Kinds without a window
    // (9-11, 13-20) take none.
    virtual void SetViewCreator(TChildWindowType type, TViewCreator creator) = 0;
    virtual void SetRankingPopupCreator(TViewCreator creator) = 0;
    // A typed command ("81", "K0", "DAY"); a later command of the same code replaces the earlier
    // one in its place. The command table gets them in the order they were added.
    virtual void AddCommand(const std::string& code, TTypedCommand command) = 0;

protected:
    ~IFeatureRegistry() = default;
};

}  // namespace velmora
