// A floating panel with a title bar: the detail panels that a click on a table opens.
#pragma once

#include <QRect>

class QFrame;
class QLabel;
class QWidget;

namespace corvane {

// The panel, boxed in the notes' colour, and its title bar across its top in the notes' title
// colour, with a × that hides the panel at `hideAt` on the bar.
struct TTitledFloat {
    QFrame* panel;
    QLabel* title;
};
TTitledFloat NewTitledFloat(QWidget* parent, int width, int titleHeight, const char* hideName, const QRect& hideAt);

}  // namespace corvane
