// The floating panel with a title bar.
#include "fundamentals/viewer/kit/TitledFloat.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {

// Builds the panel, its title bar and the hide button as a chain of Qt children, so deleting the
// panel deletes them all, and returns the first two for the caller to fill and place.
TTitledFloat NewTitledFloat(QWidget* parent, int width, int titleHeight, const char* hideName, const QRect& hideAt) {
    auto* panel = new QFrame(parent);
    panel->setObjectName("pnlFloat");
    panel->setFrameShape(QFrame::Box);
    SetBackground(panel, kColorNote);
    auto* title = new QLabel(panel);
    title->setObjectName("pnlFloatTop");
    title->setAlignment(Qt::AlignCenter);
    SetBackground(title, kColorNoteTitle);
    title->setGeometry(0, 0, width, titleHeight);
    auto* hide = new QToolButton(title);
    hide->setObjectName(hideName);
    hide->setText(QStringLiteral("×"));
    hide->setAutoRaise(true);
    // Measured from the title bar's corner, as the bar is the button's parent.
    hide->setGeometry(hideAt);
    // Hiding keeps the panel for the next show.
    QObject::connect(hide, &QToolButton::clicked, panel, &QWidget::hide);
    return {panel, title};
}

}  // namespace corvane
