// Colours and fonts of the viewer's forms and pages.
#include "fundamentals/viewer/ViewerStyle.h"

#include <QPalette>
#include <QWidget>

namespace corvane {

// Gives the viewer's widgets their shared font and colours; the setters change one role in a copy
// of the widget's palette, so its other roles stay.
QFont ViewerFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void SetTitleLook(QWidget* title) {
    title->setFont(ViewerFont(15, true));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, WinColor(kColorTitle));
    title->setPalette(palette);
}

void SetBackground(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget otherwise leaves its background unpainted, and the colour would not show.
    widget->setAutoFillBackground(true);
}

}  // namespace corvane
