// The unit menu of pages with money tables.
#include "fundamentals/viewer/kit/UnitButton.h"

#include <QMenu>

#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageFormat.h"

namespace corvane {

TUnitButton::TUnitButton(QWidget* parent) : QToolButton(parent) {
    setObjectName("btnUnit");
    setFont(ViewerFont());
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(this);
    menu->setObjectName("PopupMenu");
    for (int i = 0; i < static_cast<int>(kMoneyUnits.size()); ++i) {
        QAction* item = menu->addAction(QString::fromUtf8(kMoneyUnits[i].caption));
        item->setObjectName(QStringLiteral("N%1").arg(i + 1));
        connect(item, &QAction::triggered, this, [this, i] { Choose(i); });
    }
    setMenu(menu);
    Reset();
}

void TUnitButton::Reset() {
    divisor_ = kMoneyUnits[0].divisor;
    setText(QString::fromUtf8(kMoneyUnits[0].button));
}

void TUnitButton::Choose(int item) {
    if (item < 0 || item >= static_cast<int>(kMoneyUnits.size())) return;
    divisor_ = kMoneyUnits[item].divisor;
    setText(QString::fromUtf8(kMoneyUnits[item].button));
    if (OnChanged) OnChanged();
}

}  // namespace corvane
