// The picture of the analysis dialogs.
#include "fundamentals/analysis/WelcomePanel.h"

#include <QLinearGradient>
#include <QPainter>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {

// Paints a title and a small grid over a vertical blue gradient, placing them by the widget's size
// at the time of painting, so a resize needs no stored geometry.
TWelcomePanel::TWelcomePanel(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
    setObjectName("pnlWelcome");
}

void TWelcomePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(0x2B, 0x55, 0x97));
    fill.setColorAt(1, QColor(0xA8, 0xC4, 0xE8));
    p.fillRect(rect(), fill);
    p.setPen(Qt::white);
    p.setFont(ViewerFont(16, true));
    p.drawText(rect().adjusted(0, 24, 0, 0), Qt::AlignHCenter | Qt::AlignTop, title_);
    // A small sheet: rows of cells.
    p.setPen(QColor(255, 255, 255, 200));
    const QRect sheet(width() / 2 - 36, height() / 2 - 20, 72, 60);
    // QRect's bottom() is top() + 59 for a height of 60, so five row lines are drawn, at offsets 0
    // to 48.
    for (int y = sheet.top(); y <= sheet.bottom(); y += 12) p.drawLine(sheet.left(), y, sheet.right(), y);
    for (int x = sheet.left(); x <= sheet.right(); x += 24) p.drawLine(x, sheet.top(), x, sheet.bottom());
}

}  // namespace corvane
