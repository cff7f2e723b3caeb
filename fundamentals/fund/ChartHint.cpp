// The chart hint link and its panel.
#include "fundamentals/fund/ChartHint.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <algorithm>

namespace corvane {

// A blue underlined label that opens a note panel on a left click. The constructor creates the
// panel hidden; ShowPanel fills it, places it under the link and raises it. The page must be an
// ancestor of the link, since mapTo needs that.
TChartHint::TChartHint(const QStringList& lines, QWidget* parent, QWidget* page)
    : QLabel(QString::fromUtf8("绘图说明"), parent), lines_(lines), page_(page) {
    setObjectName("Label2");
    QFont link = font();
    link.setUnderline(true);
    setFont(link);
    setStyleSheet(QStringLiteral("color: blue"));
    setCursor(Qt::PointingHandCursor);
    panel_ = new TNotePanel(QString::fromUtf8("绘图说明："), page);
    panel_->setObjectName("pnlHint");
    panel_->Memo()->setObjectName("HintMemo");
    panel_->resize(430, panel_->height());
    panel_->hide();
}

void TChartHint::ShowPanel() {
    panel_->ShowNote(lines_.join('\n'));
    const QPoint at = mapTo(page_, QPoint(0, height()));
    // Lines up the panel's right edge with the link's: a link at 614, 60 wide, puts a 430 wide
    // panel at 244. The inner max keeps clamp's upper bound from falling below 0 on a page
    // narrower than the panel.
    panel_->move(std::clamp(at.x() - panel_->width() + width(), 0, std::max(0, page_->width() - panel_->width())), at.y());
    panel_->raise();
    panel_->show();
}

void TChartHint::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ShowPanel();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace corvane
