// Mouse handling the detail windows share.
#include "quote/lists/details/DetailViewInput.h"

#include <QWidget>
#include <algorithm>

namespace velmora {

// Turns Qt mouse events into calls on the owner-drawn panels and scroll bars of a window.
// Positions are cut to whole pixels first, and the shift state is passed as 0. A press goes to one
// panel at most, a move may reach several, and a release goes to all the given bars wherever the
// pointer is.
TPoint PointOf(const QMouseEvent& event) {
    return TPoint{static_cast<int>(event.position().x()), static_cast<int>(event.position().y())};
}

TMouseButton ButtonOf(const QMouseEvent& event) {
    if (event.button() == Qt::RightButton) return TMouseButton::mbRight;
    if (event.button() == Qt::MiddleButton) return TMouseButton::mbMiddle;
    return TMouseButton::mbLeft;
}

bool PressPanels(std::initializer_list<TCustomDrawPanel*> panels, const QMouseEvent& event) {
    const TPoint p = PointOf(event);
    for (TCustomDrawPanel* panel : panels) {
        if (panel->Visible && panel->PtInPanel(p.X, p.Y)) {
            panel->MouseDown(ButtonOf(event), 0, p.X, p.Y);
            return true;
        }
    }
    return false;
}

void MoveOverPanels(QWidget& widget, std::initializer_list<TCustomDrawPanel*> panels,
                    std::initializer_list<TDrawScrollBar*> bars, const QMouseEvent& event) {
    const TPoint p = PointOf(event);
    std::int16_t cursor = crDefault;
    for (TCustomDrawPanel* panel : panels) {
        const bool dragged = std::any_of(bars.begin(), bars.end(), [&](TDrawScrollBar* bar) {
            // Compares addresses to find out whether this panel is a bar in mid-drag, which must
            // get moves even outside its own area.
            return bar == panel && bar->Dragging();
        });
        if ((panel->Visible && panel->PtInPanel(p.X, p.Y)) || dragged) {
            // Reset before each move, so a hand cursor lasts only while the panel keeps asking for
            // it.
            panel->Cursor = crDefault;
            panel->MouseMove(0, p.X, p.Y);
            cursor = panel->Cursor;
        }
    }
    widget.setCursor(cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ReleaseBars(std::initializer_list<TDrawScrollBar*> bars, const QMouseEvent& event) {
    const TPoint p = PointOf(event);
    for (TDrawScrollBar* bar : bars) bar->MouseUp(ButtonOf(event), 0, p.X, p.Y);
}

}  // namespace velmora
