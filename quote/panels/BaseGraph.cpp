// Base of the large owner-drawn parts of the chart window.
#include "quote/panels/BaseGraph.h"

#include <QCursor>
#include <QMenu>

#include "quote/panels/DrawUtils.h"

namespace velmora {

// Holds what the chart window's graphs share: the canvas, the security's key, colours, the popup
// menu and the drawing area. The canvas is kept by reference and must outlive the graph. The
// constructor stores the key but loads nothing; data first comes with LoadData or SetSecurity.
TBaseGraph::TBaseGraph(TCanvas& canvas, std::int64_t key)
    : canvas_(canvas), popupMenu_(std::make_unique<QMenu>()), key_(key) {
    popupMenu_->setSeparatorsCollapsible(true);
}

TBaseGraph::~TBaseGraph() = default;

void TBaseGraph::SetColors(const ColorBlock& block) { colors_ = block; }

void TBaseGraph::LoadData() {}

void TBaseGraph::SetSecurity(std::int64_t key) {
    previousKey_ = key_;
    // Both keys change before LoadData, because overrides read the new one there.
    key_ = key;
    LoadData();
}

void TBaseGraph::SetTechName(const QString& name) { TechName = name; }

void TBaseGraph::SetBoundsRect(const TRect& rect) {
    outerRect_ = rect;
    drawLeft_ = rect.Left;
    drawTop_ = rect.Top;
    drawRight_ = rect.Right;
    drawBottom_ = rect.Bottom;
}

bool TBaseGraph::PtInGraph(int x, int y) const {
    // With edges 0 and 10, x counts as inside from 1 to 9.
    return drawLeft_ < x && x < drawRight_ && drawTop_ < y && y < drawBottom_;
}

bool TBaseGraph::UsesThreeDecimals() const { return velmora::UsesThreeDecimals(snapshot_.item.kind); }

// Returns at once, without waiting for a choice.
void TBaseGraph::PopupAtCursor(QMenu* menu) const {
    if (menu != nullptr) menu->popup(QCursor::pos());
}

}  // namespace velmora
