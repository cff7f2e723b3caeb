// The unit menu of pages with money tables.
#include "fundamentals/viewer/kit/UnitButton.h"

#include <QMenu>

#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/core/F10Texts.h"

namespace corvane {

// Builds the menu from the core's list of units, and each item carries its index in that list to
// Choose. Choose looks the index up again to set divisor and button text together, then calls
// OnChanged unless the choice came from Reset.
TUnitButton::TUnitButton(QWidget* parent) : QToolButton(parent) {
    setObjectName("btnUnit");
    setFont(ViewerFont());
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(this);
    menu->setObjectName("PopupMenu");
    const auto units = f10::MoneyUnits();
    for (int i = 0; i < static_cast<int>(units.size()); ++i) {
        QAction* item = menu->addAction(QString::fromUtf8(units[i].Caption.data(), units[i].Caption.size()));
        item->setObjectName(QStringLiteral("N%1").arg(i + 1));
        connect(item, &QAction::triggered, this, [this, i] { Choose(i); });
    }
    setMenu(menu);
    Reset();
}

void TUnitButton::Reset() { Choose(0, false); }

void TUnitButton::Choose(int item) { Choose(item, true); }

void TUnitButton::Choose(int item, bool tell) {
    const auto units = f10::MoneyUnits();
    // An index outside the list leaves the present unit as it is.
    if (item < 0 || item >= static_cast<int>(units.size())) return;
    divisor_ = units[item].Divisor;
    setText(QString::fromUtf8(units[item].ButtonText.data(), units[item].ButtonText.size()));
    // Called last, so a page that reads Divisor() in its handler gets the new value.
    if (tell && OnChanged) OnChanged();
}

}  // namespace corvane
