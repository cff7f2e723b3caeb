// How a feature folder adds its views and commands to the command hub at program start.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "quote/panels/ChildWindowType.h"
#include "quote/panels/CommandSink.h"

class QWidget;

namespace velmora {

class IChartControl;
class ICommandHub;

// Makes the widget of one kind of view (or of the ranking pop-up); it is shown in the MDI area.
using TViewCreator = std::function<QWidget*()>;
// Carries out a typed command; it gets the text as typed.
using TTypedCommand = std::function<void(const std::string& typed)>;
// Carries out a numbered command (TCommandId).
using TCommandHandler = std::function<void(const TCommand& command)>;

// The command hub as the feature folders see it. Each feature folder has one registration
// function taking it, and the program start calls them all before the main window is built: the
// command hub then switches between views it does not know, hands typed commands to the command
// table and numbered commands to their handlers.
class IFeatureRegistry {
public:
    // The view of a kind; a later creator replaces an earlier one. Kinds without a window
    // (9-11, 13-20) take none.
    virtual void SetViewCreator(TChildWindowType type, TViewCreator creator) = 0;
    virtual void SetRankingPopupCreator(TViewCreator creator) = 0;
    // A typed command ("81", "K0", "DAY"); a later command of the same code replaces the earlier
    // one in its place. The command table gets them in the order they were added.
    virtual void AddCommand(const std::string& code, TTypedCommand command) = 0;
    // The handler of a numbered command; a later handler replaces the earlier one, an empty one
    // removes it.
    virtual void AddCommandHandler(TCommandId id, TCommandHandler handler) = 0;
    // The chart window's feature, which the command hub asks about the chart (kept while set).
    virtual void SetChartControl(std::shared_ptr<IChartControl> chart) = 0;
    // What the features' commands use of the command hub when they run.
    virtual ICommandHub& CommandHub() = 0;

protected:
    ~IFeatureRegistry() = default;
};

}  // namespace velmora
