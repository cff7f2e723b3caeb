// Mouse handling the detail windows share: points, buttons and the owner-drawn bars and tabs that
// take presses and moves.
#pragma once

#include <QMouseEvent>
#include <initializer_list>

#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/DrawScrollBar.h"

namespace velmora {

TPoint PointOf(const QMouseEvent& event);
TMouseButton ButtonOf(const QMouseEvent& event);
// The first shown panel under the press takes it; false when none was under it.
bool PressPanels(std::initializer_list<TCustomDrawPanel*> panels, const QMouseEvent& event);
// Hands the move to the panels under the pointer and the bars being dragged; the cursor they ask
// for, the default one elsewhere, is set on `widget`.
void MoveOverPanels(QWidget& widget, std::initializer_list<TCustomDrawPanel*> panels,
                    std::initializer_list<TDrawScrollBar*> bars, const QMouseEvent& event);
void ReleaseBars(std::initializer_list<TDrawScrollBar*> bars, const QMouseEvent& event);

}  // namespace velmora
