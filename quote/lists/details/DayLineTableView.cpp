// The K-line table: the bar series of the current security, newest first, its bar, keys and mouse.
#include "quote/lists/details/DayLineTableView.h"

#include <QWheelEvent>

#include "common/ClientMessages.h"
#include "common/Hintwisp.h"
#include "common/InnerCode.h"
#include "quote/lists/details/DetailRows.h"
#include "quote/lists/details/DetailViewInput.h"

namespace velmora {

// Shows the bars of the current security as a table with a scroll bar beside it. BuildRows fetches
// the bars for the chosen period, passes them through series_ and turns them into text rows; Paint
// only copies the scroll position into the table and draws. Keys and wheel therefore move the bar,
// not the table, and ask for a repaint. Rows are rebuilt on activation or a change of colour
// scheme, so setting a period alone changes nothing on screen.
TfrmDayLineNew::TfrmDayLineNew(std::unique_ptr<IDetailSource> source, ICommandSink* commands, QWidget* parent)
    : TfrmBaseMDI(parent), source_(std::move(source)), commands_(commands), theme_(TColorTheme::Create()) {
    setWindowTitle(QStringLiteral("K线报表"));
    // Without tracking, move events would arrive only while a button is held.
    setMouseTracking(true);
    // The series starts on the Shanghai composite index's day bars, unadjusted.
    series_.code = static_cast<std::int32_t>(common::kShanghaiCompositeIndex);
    series_.period = charts::kPeriodDay;
    series_.quanBaseDate = 0;
    // The rectangles must be worked out before the table is created with tableRect_.
    LayoutRects();
    TCanvas& canvas = ViewCanvas();
    table_ = std::make_unique<TBaseF1Graph>(canvas, kPeriodTable, tableRect_);
    table_->scheme = Colors();
    bar_ = std::make_unique<TDrawScrollBar>(canvas);
    bar_->SetMax(0);
    bar_->SetPosition(0);
    // Scrolling posts a refresh message to the window rather than painting from within the bar's
    // callback.
    bar_->OnChange = [this](TCustomDrawPanel&) { platform::PostMessage(Handle(), WM_REFRESH_VIEW, 0, 0); };
}

TfrmDayLineNew::~TfrmDayLineNew() = default;

void TfrmDayLineNew::RefreshData() {
    // Asks for nothing while the view is switched off.
    if (ViewActive()) source_->RequestMarketIndexes();
}

// A value outside 1 to 7 is ignored and the old period stays. The new one takes effect at the next
// BuildRows.
void TfrmDayLineNew::SetPeriod(int period) {
    if (period >= 1 && period <= 7) period_ = period;
}

void TfrmDayLineNew::BuildRows() {
    const std::int64_t code = source_->CurrentSecurity();
    series_.code = static_cast<std::int32_t>(code);
    series_.period = static_cast<std::uint8_t>(period_);
    series_.quanBaseDate = 0;
    // Indexes and stocks come from different calls with different record types; only stocks also
    // hand their full data to the series.
    if (source_->IsIndex(code)) {
        TIndexData index;
        source_->GetIndexData(static_cast<std::uint8_t>(period_), index, code);
        series_.SetHistory(index.bars);
    } else {
        TStockData stock;
        source_->GetStockData(static_cast<std::uint8_t>(period_), stock, code);
        series_.SetHistory(stock.bars);
        series_.SetStockData(stock);
    }
    table_->titleText = source_->SecurityName(code) + " :: " + PeriodName(period_) + "线报表";
    std::vector<THisData> bars;
    bars.reserve(series_.GetBarCount());
    // The bars are read back from series_ rather than taken from the reply, so the table shows
    // what the series makes of them.
    for (std::size_t i = 0; i < series_.GetBarCount(); ++i) bars.push_back(series_.GetBar(static_cast<std::int64_t>(i)));
    // Paint derives the scroll range from this count, so it must change together with the rows.
    table_->rowLimit = static_cast<int>(bars.size());
    table_->rows = PeriodRows(
        bars, period_, [this, code](double volume) { return source_->TurnoverRate(volume, code); }, Colors());
}

void TfrmDayLineNew::LayoutRects() {
    // QRect::right() is one less than left plus width, so the edges are computed from the width.
    // For a client area 800 wide starting at 0, the table spans 50 to 750 and the bar 751 to 766.
    const QRect c = rect();
    tableRect_ = TRect{c.left() + 50, c.top(), c.left() + c.width() - 50, c.top() + c.height()};
    barRect_ = TRect{tableRect_.Right + 1, c.top() + 40, tableRect_.Right + 16, c.top() + c.height() - 1};
}

void TfrmDayLineNew::resizeEvent(QResizeEvent* event) {
    TfrmBaseMDI::resizeEvent(event);
    LayoutRects();
    table_->SetBoundsRect(tableRect_);
    table_->BuildColumns();
    // The page step is read after the table has its new bounds and columns, so that it matches the
    // new height.
    bar_->SetLargeChange(table_->VisibleRows());
    bar_->SetBoundsRect(barRect_);
    update();
}

void TfrmDayLineNew::Activate() {
    if (commands_) commands_->Execute({.id = TCommandId::HideAlertMonitor});
    BuildRows();
    // The newest bars at the top.
    bar_->SetMax(0);
    bar_->SetPosition(0);
    TfrmBaseMDI::Activate();
}

void TfrmDayLineNew::SetViewActive(bool active) {
    TfrmBaseMDI::SetViewActive(active);
    // Switching off keeps the last rows, since nothing is rebuilt.
    if (!active) return;
    BuildRows();
    bar_->SetMax(0);
    bar_->SetPosition(0);
}

void TfrmDayLineNew::Paint(TCanvas&) {
    try {
        // schemeIndex_ starts at -1, so the first paint with a non-negative scheme index builds
        // the rows as well. The rows are made with the colours of the scheme, which is why a new
        // scheme needs a rebuild and not just a repaint.
        if (theme_->SchemeIndex() != schemeIndex_) {
            schemeIndex_ = theme_->SchemeIndex();
            table_->scheme = Colors();
            BuildRows();
        }
        // Positions count from 0, so 120 rows give a maximum of 119.
        bar_->SetMax(table_->rowLimit - 1);
        table_->topRow = bar_->Position();
        table_->Paint();
        bar_->Paint();
    } catch (...) {
        // Repainted whole at the next paint.
    }
}

void TfrmDayLineNew::ViewKeyDown(std::uint16_t& key, common::TShiftState) {
    TBaseF1Graph& table = *table_;
    switch (key) {
        case common::VK_NEXT:
            // Pages only if rows lie beyond the visible ones: with 50 rows and 30 visible, the
            // first press goes from 0 to 30 and the second does nothing.
            if (table.topRow + table.VisibleRows() < table.GetRowCount()) bar_->SetPosition(table.topRow + table.VisibleRows());
            break;
        case common::VK_PRIOR: bar_->SetPosition(table.topRow <= 0 ? 0 : table.topRow - table.VisibleRows()); break;
        case common::VK_DOWN: table.SelectNextRow(); break;
        case common::VK_UP: table.SelectPrevRow(); break;
        // Other keys leave without a repaint.
        default: return;
    }
    update();
}

void TfrmDayLineNew::wheelEvent(QWheelEvent* event) {
    event->accept();
    TBaseF1Graph& table = *table_;
    // Remembering the position avoids a repaint when the wheel did not move the bar.
    const int before = bar_->Position();
    if (event->angleDelta().y() < 0) {
        if (table.topRow + table.SelectedRow() + 1 < table.GetRowCount()) bar_->SetPosition(table.topRow + 1);
    } else if (table.topRow < table.GetRowCount()) {
        bar_->SetPosition(table.topRow - 1);
    }
    if (bar_->Position() != before) update();
}

void TfrmDayLineNew::mousePressEvent(QMouseEvent* event) {
    // The scroll bar gets the press first; a row is selected only if the bar did not take it.
    if (!PressPanels({bar_.get()}, *event)) {
        const TPoint p = PointOf(*event);
        table_->SelectRowAt(p.X, p.Y);
    }
    update();
}

void TfrmDayLineNew::mouseMoveEvent(QMouseEvent* event) { MoveOverPanels(*this, {bar_.get()}, {bar_.get()}, *event); }

void TfrmDayLineNew::mouseReleaseEvent(QMouseEvent* event) {
    ReleaseBars({bar_.get()}, *event);
    update();
}

}  // namespace velmora
