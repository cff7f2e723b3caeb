// A container form as data: its module tree, its actions and its start page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fundamentals/viewer/FrameRegistry.h"
#include "fundamentals/viewer/ModuleTable.h"

namespace corvane {

// One node of the module tree: a leaf names an action by its caption; a group holds nodes.
struct TTreeNodePlan {
    std::string caption;
    std::vector<TTreeNodePlan> children;
};

// What an action shows.
enum class TActionPage : std::uint8_t {
    None,    // no handler: the action does nothing
    Module,  // the page class registered for `module`
    Family,  // a page of `family` with `kind` and `title`, kept when it is the current page's class
    Start,   // the container's start page
    MinuteChart,  // no page: the host shows the security's minute chart
    KLineChart,   // no page: the host shows the security's K-line chart
};

// One action of a container. A module of 0 is not recorded as the form's module number.
struct TActionPlan {
    std::string name;     // "actGeneral"
    std::string caption;  // "公司概况": the tree leaf that runs it
    TModule module = 0;
    TActionPage page = TActionPage::None;
    TPageFamily family = TPageFamily::News;
    int kind = 0;
    std::string title;      // family pages: the title label's text, with its blanks
    bool fillClient = false;  // the page is aligned to the whole client area
    std::string category;     // the group of actions it belongs to ("交易资讯")
    // A list of the page (by object name) that is fully expanded once the page is shown.
    std::string expandList;
};

// A button of a start page: its place, the action it runs, the caption its picture shows.
struct TStartButtonPlan {
    std::string name;  // "btnGSGK"
    int left = 0, top = 0, width = 165, height = 125;
    std::string action;  // the action's name
};

struct TStartPagePlan {
    TModule module = 0;
    int width = 0, height = 0;
    std::vector<TStartButtonPlan> buttons;
};

struct TContainerPlan {
    std::string name;  // "TStockFrm"
    TFormKind kind = TFormKind::Stock;
    std::vector<TTreeNodePlan> tree;
    std::vector<TActionPlan> actions;
    // The start page: built here from its buttons, or (without buttons) the registered page of
    // its module.
    TStartPagePlan start;
    // Whether the toolbar shows the export, compare and trend buttons.
    bool pageButtons = true;
};

}  // namespace corvane
