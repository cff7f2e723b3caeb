// The minute deals of an index: two tables on the Level-2 minute axis, their bars, keys and mouse.
#include "quote/lists/details/MinuteDealView.h"

#include <QWheelEvent>
#include <utility>

#include "common/ClientMessages.h"
#include "common/Hintwisp.h"
#include "quote/hub/TimeUtil.h"
#include "quote/lists/details/DetailRows.h"
#include "quote/lists/details/DetailViewInput.h"

namespace velmora {

// Shows an index's minute deals as a morning and an afternoon table, each with its own scroll bar.
// Rows are rebuilt from the source at every paint, and each table's top row is taken from its bar.
// Keys and wheel therefore move the bar, not the table. The pointer decides which table has the
// focus.
TfrmIndexDealNew::TfrmIndexDealNew(std::unique_ptr<IDetailSource> source, QWidget* parent)
    : TfrmBaseMDI(parent), source_(std::move(source)) {
    setWindowTitle(QStringLiteral("上午，下午分钟成交明细"));
    setMouseTracking(true);
    LayoutRects();
    TCanvas& canvas = ViewCanvas();
    morning_ = std::make_unique<TBaseF1Graph>(canvas, kMorningMinutes, morningRect_);
    afternoon_ = std::make_unique<TBaseF1Graph>(canvas, kAfternoonMinutes, afternoonRect_);
    morningBar_ = std::make_unique<TDrawScrollBar>(canvas);
    afternoonBar_ = std::make_unique<TDrawScrollBar>(canvas);
    morningBar_->SetBoundsRect(morningBarRect_);
    afternoonBar_->SetBoundsRect(afternoonBarRect_);
    for (TDrawScrollBar* bar : {morningBar_.get(), afternoonBar_.get()}) {
        bar->SetMax(0);
        bar->SetPosition(0);
        // Posted rather than called, so the bar finishes its own change before the view is
        // refreshed.
        bar->OnChange = [this](TCustomDrawPanel&) { platform::PostMessage(Handle(), WM_REFRESH_VIEW, 0, 0); };
    }
}

TfrmIndexDealNew::~TfrmIndexDealNew() = default;

// Only sends requests, and none while the view is inactive; the data is read in BuildRows at a
// later paint.
void TfrmIndexDealNew::RefreshData() {
    if (!ViewActive()) return;
    // Other windows' pending requests stay queued: this refresh only adds its own.
    source_->RequestMinutes(source_->CurrentSecurity());
    source_->RequestMarketIndexes();
}

void TfrmIndexDealNew::LayoutRects() {
    const QRect c = rect();
    const int left = c.left(), top = c.top(), right = c.left() + c.width(), bottom = c.top() + c.height();
    // In a window 1000 wide the morning table ends at 484, its bar covers 485 to 500, the
    // afternoon table 501 to 984 and its bar 985 to 1000. The bars start 40 pixels down, level
    // with the column titles.
    morningRect_ = TRect{left, top, static_cast<int>(SafeRound((right - left) / 2.0)) - 16, bottom};
    morningBarRect_ = TRect{morningRect_.Right + 1, top + 40, morningRect_.Right + 16, bottom - 1};
    afternoonRect_ = TRect{morningBarRect_.Right + 1, top, right - 16, bottom};
    afternoonBarRect_ = TRect{afternoonRect_.Right + 1, top + 40, afternoonRect_.Right + 16, bottom - 1};
}

void TfrmIndexDealNew::resizeEvent(QResizeEvent* event) {
    TfrmBaseMDI::resizeEvent(event);
    LayoutRects();
    const std::pair<TBaseF1Graph*, TDrawScrollBar*> pairs[] = {{morning_.get(), morningBar_.get()},
                                                              {afternoon_.get(), afternoonBar_.get()}};
    const TRect tables[] = {morningRect_, afternoonRect_};
    const TRect bars[] = {morningBarRect_, afternoonBarRect_};
    for (int i = 0; i < 2; ++i) {
        pairs[i].first->SetBoundsRect(tables[i]);
        // SetBoundsRect leaves the columns at their old places, so they are rebuilt after it. The
        // page step of the bar likewise needs the new row count.
        pairs[i].first->BuildColumns();
        pairs[i].second->SetLargeChange(pairs[i].first->VisibleRows());
        pairs[i].second->SetBoundsRect(bars[i]);
    }
    update();
}

// Both bars go back to the top each time the view is activated.
void TfrmIndexDealNew::Activate() {
    for (TDrawScrollBar* bar : {morningBar_.get(), afternoonBar_.get()}) {
        bar->SetMax(0);
        bar->SetPosition(0);
    }
    TfrmBaseMDI::Activate();
}

void TfrmIndexDealNew::BuildRows() {
    const std::int64_t code = source_->CurrentSecurity();
    TL2LocadMinuteList minutes;
    std::int32_t stamp = 0;
    source_->IndexMinutes(code, minutes, stamp);
    // Without minutes the old rows are dropped, so that deals of an earlier index do not stay on
    // screen.
    if (minutes.Empty()) {
        for (TBaseF1Graph* table : {morning_.get(), afternoon_.get()}) {
            table->rows.clear();
            table->topRow = 0;
        }
        morningBar_->SetMax(0);
        afternoonBar_->SetMax(0);
        return;
    }
    morning_->rowLimit = kMinuteRowsPerHalf;
    morning_->rows = MinuteRows(minutes, stamp, false, Colors());
    afternoon_->rowLimit = kMinuteRowsPerHalf;
    // The morning rows must be built first and must not be empty, since their last row is passed
    // on to the afternoon rows.
    afternoon_->rows = MinuteRows(minutes, stamp, true, Colors(), &morning_->rows.back());
    for (auto [table, bar] : {std::pair{morning_.get(), morningBar_.get()}, std::pair{afternoon_.get(), afternoonBar_.get()}}) {
        // Positions count from 0, so the last row is one less than the limit.
        bar->SetMax(table->rowLimit - 1);
        table->topRow = bar->Position();
    }
}

void TfrmIndexDealNew::Paint(TCanvas&) {
    try {
        const std::string name = source_->SecurityName(source_->CurrentSecurity());
        morning_->titleText = name + " :: 上午成交";
        afternoon_->titleText = name + " :: 下午成交";
        BuildRows();
        morning_->Paint();
        morningBar_->Paint();
        afternoon_->Paint();
        afternoonBar_->Paint();
    } catch (...) {
        // Repainted whole at the next paint.
    }
}

void TfrmIndexDealNew::ViewKeyDown(std::uint16_t& key, common::TShiftState) {
    TBaseF1Graph& table = Focused();
    TDrawScrollBar& bar = FocusedBar();
    switch (key) {
        case common::VK_NEXT:
            // Moves only if another page begins before the end: from row 100 with 25 visible rows
            // and a limit of 120, the bar stays.
            if (table.topRow + table.VisibleRows() < table.GetRowCount()) bar.SetPosition(table.topRow + table.VisibleRows());
            break;
        case common::VK_PRIOR: bar.SetPosition(table.topRow <= 0 ? 0 : table.topRow - table.VisibleRows()); break;
        case common::VK_DOWN: table.SelectNextRow(); break;
        case common::VK_UP: table.SelectPrevRow(); break;
        // Other keys change nothing here, so they skip the repaint.
        default: return;
    }
    update();
}

void TfrmIndexDealNew::wheelEvent(QWheelEvent* event) {
    event->accept();
    TBaseF1Graph& table = Focused();
    TDrawScrollBar& bar = FocusedBar();
    if (event->angleDelta().y() < 0) {
        if (table.topRow + table.SelectedRow() + 1 < table.GetRowCount()) bar.SetPosition(table.topRow + 1);
    } else if (table.topRow < table.GetRowCount()) {
        bar.SetPosition(table.topRow - 1);
    }
    update();
}

void TfrmIndexDealNew::mousePressEvent(QMouseEvent* event) {
    const TPoint p = PointOf(*event);
    // The focus is set first, because Focused() then decides which table receives the selection.
    leftFocus_ = p.X <= morningBarRect_.Right;
    Focused().SelectRowAt(p.X, p.Y);
    PressPanels({morningBar_.get(), afternoonBar_.get()}, *event);
    update();
}

void TfrmIndexDealNew::mouseMoveEvent(QMouseEvent* event) {
    const TPoint p = PointOf(*event);
    // Over the strip between the tables neither test holds, and the focus stays where it was.
    if (p.X < morningRect_.Right) leftFocus_ = true;
    if (p.X > afternoonRect_.Left) leftFocus_ = false;
    MoveOverPanels(*this, {morningBar_.get(), afternoonBar_.get()}, {morningBar_.get(), afternoonBar_.get()}, *event);
}

void TfrmIndexDealNew::mouseReleaseEvent(QMouseEvent* event) {
    ReleaseBars({morningBar_.get(), afternoonBar_.get()}, *event);
    update();
}

}  // namespace velmora
