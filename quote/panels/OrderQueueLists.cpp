// Order queue lists: rows, lock window, scrolling and the pop-up of a level's orders.
#include "quote/panels/OrderQueueLists.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"
#include "quote/panels/QuoteBooks.h"

namespace velmora {
namespace {

// Paints one side's order queue as a scrollable table, with a lock button and a pop-up listing the
// single orders of a level. Paint lays out the hit areas, then PaintRows picks the levels to show
// and updates the scroll bar, and finally the button and the bar are drawn on top. Mouse handlers
// only change state such as the lock, the selected level or the scroll position, and the next
// paint turns it into a picture. They depend on the row height, page size and position left by the
// last paint.
constexpr int kQueueTitleColor = 7;
constexpr int kPopupTextColor = 5, kQueueTextColor = 11;
constexpr int kHighlightColor = 73, kPopupColor = 76;
constexpr int kOrdersPerLine = 10;

// Sets all four font properties, because the canvas is shared and keeps whatever the previous
// drawing left.
void OrderQueueListsSetFont(TCanvas& canvas, int size, TFontStyles style, TColor color) {
    canvas.Font.Name = QStringLiteral("宋体");
    canvas.Font.Size = size;
    canvas.Font.Style = style;
    canvas.Font.Color = color;
}

QString CountText(std::int32_t value) { return value == 0 ? QStringLiteral("-") : QString::number(value); }

}  // namespace

// Finds the level at the lock price and a range of rows around it. The scan takes the first price
// at or below the lock for bids, at or above it for asks, so bids must come in falling and asks in
// rising order. For bids 10.02, 10.01, 10.00 and a lock of 10.01 the highlight is index 1.
TLockWindow LockWindowOf(const std::vector<float>& prices, int visibleRows, float lockPrice, bool bidSide) {
    TLockWindow window;
    const int n = static_cast<int>(prices.size());
    if (n == 0) return window;
    // Prices are compared as whole thousandths, so float noise cannot make equal prices differ.
    const long long lock = std::llround(double(lockPrice) * 1000);
    int found = -1;
    for (int i = 0; i < n; ++i) {
        const long long price = std::llround(double(prices[static_cast<std::size_t>(i)]) * 1000);
        if (bidSide ? price <= lock : price >= lock) {
            found = i;
            break;
        }
    }
    window.highlight = found;
    // Every level fits: no window to work out, and the rows are drawn whether or not one matches.
    if (n <= visibleRows) {
        // Here found can be true while highlight is still -1, so a caller must not take found as
        // proof of a matching level.
        window.found = true;
        window.last = n - 1;
        return window;
    }
    window.found = found >= 0;
    // From here on there are more levels than visible rows, so first cannot become negative. With
    // 50 levels and 10 rows, half is 5: a match at 3 starts the window at 0, a match at 20 starts
    // it at 15, and a match at 47 ends it at 49.
    const int half = visibleRows / 2;
    if (found < half) {
        window.first = 0;
        window.last = visibleRows - 1;
    } else if (found + half >= n) {
        window.first = n - 1 - visibleRows;
        window.last = n - 1;
    } else {
        window.first = found - half;
        window.last = found - half + visibleRows;
    }
    return window;
}

QString QueueTimeText(std::int32_t hhmmss) {
    const bool negative = hhmmss < 0;
    // Padding to six digits keeps the leading zero of morning hours: 93005 becomes 093005 and then
    // 09:30:05. Widening to long long before taking the absolute value keeps the smallest 32-bit
    // number from overflowing.
    QString digits = QString::number(std::llabs(static_cast<long long>(hhmmss))).rightJustified(6, QLatin1Char('0'));
    const int n = static_cast<int>(digits.size());
    QString text = digits.left(n - 4) + QLatin1Char(':') + digits.mid(n - 4, 2) + QLatin1Char(':') + digits.right(2);
    return negative ? QLatin1Char('-') + text : text;
}

std::vector<QString> OrderPopupLines(const std::vector<std::int32_t>& volumes) {
    std::vector<QString> lines;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        // Index 0 always opens a line, so back() is never called on an empty list. Twelve volumes
        // give one line of ten and one of two, with bars only between the numbers.
        if (i % kOrdersPerLine == 0)
            lines.emplace_back();
        else
            lines.back() += QLatin1Char('|');
        lines.back() += QString::number(volumes[i]);
    }
    return lines;
}

TCommissionPanel::TCommissionPanel(TCanvas& canvas, IPanelHub& hub, bool bidSide)
    : TCustomDrawDataPanel(canvas, hub), bidSide_(bidSide), scrollBar_(std::make_unique<TDrawScrollBar>(canvas)) {
    // The font has to be set before measuring, as the row height and the column width used for hit
    // tests come from it.
    OrderQueueListsSetFont(canvas_, 9, 0, canvas_.Font.Color);
    rowHeight_ = canvas_.TextHeight(QStringLiteral("H")) + 2;
    w8_ = canvas_.TextWidth(QStringLiteral("88888888"));
    scrollBar_->SetMax(0);
    scrollBar_->SetPosition(0);
}

TCommissionPanel::~TCommissionPanel() = default;

void TCommissionPanel::SetColors(const ColorBlock& block) {
    TCustomDrawDataPanel::SetColors(block);
    scrollBar_->SetColors(block);
}

const TSZTransAllDataItems& TCommissionPanel::Levels(std::int32_t& count) const {
    const TSZTransAllData& queues = snapshot_.orderQueues;
    const TSZTransAllDataItems& levels = bidSide_ ? queues.bids : queues.asks;
    const std::int32_t declared = bidSide_ ? queues.bidCount : queues.askCount;
    // The declared count comes with the data and may disagree with the list, so it is limited to
    // the entries present: 20 declared with 10 stored gives 10, and a negative count gives 0. The
    // returned reference points into snapshot_ and is valid only as long as those levels are not
    // replaced.
    count = std::clamp<std::int32_t>(declared, 0, static_cast<std::int32_t>(levels.Size()));
    return levels;
}

void TCommissionPanel::Layout() {
    const TRect& bounds = BoundsRect();
    scrollBar_->SetBoundsRect(Bounds(bounds.Right - kScrollBarWidth, bounds.Top + 40, kScrollBarWidth, Height() - 40));
    const int w = canvas_.TextWidth(QStringLiteral("锁定"));
    lockRect_ = {bounds.Right - w - 20, bounds.Top, bounds.Right, bounds.Top + 20};
}

void TCommissionPanel::Paint() {
    TCustomDrawDataPanel::Paint();
    Layout();
    FillSolidRect(canvas_, BoundsRect(), Color(kBackColor));
    // The rows come before the scroll bar because PaintRows sets the range, page and position the
    // bar is painted with.
    PaintRows();
    PaintLockButton();
    scrollBar_->Paint();
}

void TCommissionPanel::PaintRows() {
    drawnRows_.clear();
    drawnPopup_.clear();
    const int L = Left(), T = Top(), R = BoundsRect().Right, B = BoundsRect().Bottom;

    FillSolidRect(canvas_, Bounds(L, T, kTitleWidth, 20), Color(kQueueTitleColor));
    OrderQueueListsSetFont(canvas_, 10, fsBold, Color(kQueueTextColor));
    const QString title = bidSide_ ? QStringLiteral("买委托队列") : QStringLiteral("卖委托队列");
    canvas_.TextOut(L + 127 - canvas_.TextWidth(title) / 2, T + 4, title);

    OrderQueueListsSetFont(canvas_, 9, 0, Color(kQueueTextColor));
    canvas_.Pen.Color = Color(kLineColor);
    canvas_.Pen.Width = 2;
    // Three sides only: left, bottom and right; the top stays open.
    canvas_.Polyline({{L - 1, T}, {L - 1, B}, {R - 1, B}, {R - 1, T}});
    canvas_.Pen.Width = 1;
    canvas_.MoveTo(L - 1, T + 40);
    canvas_.LineTo(L + 254, T + 40);

    w8_ = canvas_.TextWidth(QStringLiteral("88888888"));
    const int w12 = canvas_.TextWidth(QStringLiteral("888888888888"));
    const int wt = canvas_.TextWidth(QStringLiteral("00:00:00"));
    const int c1 = L + 5, c2 = c1 + wt + 5, c3 = c2 + w8_ + 5, c4 = R - 17 - w8_;
    canvas_.Brush.Style = bsClear;
    const auto header = [&](int from, int width, const QString& text) {
        canvas_.TextOut(from + (width - canvas_.TextWidth(text)) / 2, T + 24, text);
    };
    header(c1, wt, QStringLiteral("时间"));
    header(c2, w8_, QStringLiteral("价格"));
    header(c3, w12, QStringLiteral("总委托量"));
    header(c4, w8_, QStringLiteral("增量"));

    std::int32_t count = 0;
    const TSZTransAllDataItems& levels = Levels(count);
    const int n = count;
    if (n == 0) return;
    // The number of whole rows below the title: a panel 240 high with rows of 14 gives 220 / 14 =
    // 15.
    const int r = (B - T - 20) / rowHeight_;
    // A side that fits whole has nothing to scroll, also after a longer one scrolled down, and
    // keeps the pop-up's hit area one page high.
    scrollBar_->SetMax(std::max(0, n - r));
    // The page size also serves as the wheel step and as the height of the area where MouseDown
    // opens the pop-up.
    scrollBar_->SetLargeChange(std::max(0, r));

    int first = 0, last = 0, highlight = -1;
    if (locked_) {
        std::vector<float> prices(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) prices[static_cast<std::size_t>(i)] = levels[static_cast<std::size_t>(i)].price;
        const TL2OrderQueueTrans& best = bidSide_ ? snapshot_.bestBid : snapshot_.bestAsk;
        const TLockWindow window = LockWindowOf(prices, r, best.header.price, bidSide_);
        // Without a match the bid side shows no rows at all, while the ask side falls back to its
        // first page without a highlight.
        if (!window.found && bidSide_) {
            if (popupShown_) PaintPopup(levels, n);
            return;
        }
        first = window.found ? window.first : 0;
        last = window.found ? window.last : r - 1;
        highlight = window.found ? window.highlight : -1;
        // The bar follows the locked window, so MouseDown maps a click to the level actually
        // drawn, and unlocking continues from the same place. It also means that scrolling while
        // locked is undone by the next paint.
        scrollBar_->SetPosition(first);
    } else {
        first = scrollBar_->Position();
        last = first + r - 1;
    }
    // A window may reach past the list. With 50 levels, 11 rows and a match at 44, LockWindowOf
    // returns 39 to 50, and index 50 does not exist.
    last = std::min(last, n - 1);

    common::TTickerbookItem item;
    hub_.Item(snapshot_.code, item);
    const TQuoteBookRules rules(item, colors_);
    int y = T + kRowsTop;
    for (int level = std::max(first, 0); level <= last; ++level) {
        // Only whole rows are drawn, whatever the window's last level says.
        if (y + rowHeight_ > B) break;
        const TSZTransAllDataItem& entry = levels[static_cast<std::size_t>(level)];
        TDrawnRow row;
        row.level = level;
        row.y = y;
        row.highlighted = level == highlight;
        if (row.highlighted) FillSolidRect(canvas_, {L, y, R, y + rowHeight_}, Color(kHighlightColor));
        row.time = QueueTimeText(entry.time);
        canvas_.Font.Color = Color(kQueueTextColor);
        canvas_.TextOut(c1, y, row.time);

        // Prices this close to zero are treated as exactly 0, so the text becomes a dash and the
        // colour is chosen for 0 as well.
        const float price = std::fabs(entry.price) < 1e-7f ? 0.0f : entry.price;
        row.price = price == 0 ? QStringLiteral("-") : rules.PriceText(price);
        row.priceColor = rules.PriceColor(price);
        canvas_.Font.Color = row.priceColor;
        DrawTextRight(canvas_, c2 + w8_, y, row.price);

        canvas_.Font.Color = Color(kVolumeColor);
        row.volume = CountText(entry.totalVolume);
        DrawTextRight(canvas_, c3 + w12, y, row.volume);
        row.increment = CountText(entry.increment);
        DrawTextRight(canvas_, c4 + w8_, y, row.increment);
        drawnRows_.push_back(std::move(row));
        y += rowHeight_;
    }
    // Painted after the rows so that it lies over them.
    if (popupShown_) PaintPopup(levels, n);
}

void TCommissionPanel::PaintPopup(const TSZTransAllDataItems& levels, int count) {
    // The selection was made on an earlier snapshot, and the list may have become shorter since.
    if (selectedLevel_ < 0 || selectedLevel_ >= count) return;
    const std::vector<std::int32_t>& volumes = levels[static_cast<std::size_t>(selectedLevel_)].orderVolumes;
    if (volumes.empty()) return;
    drawnPopup_ = OrderPopupLines(volumes);
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = Color(kPopupColor);
    canvas_.Font.Color = Color(kPopupTextColor);
    canvas_.Pen.Color = Color(kLineColor);
    canvas_.Pen.Width = 1;
    const int lineHeight = canvas_.TextHeight(QStringLiteral("H")) + 2;
    int width = 0;
    for (const QString& line : drawnPopup_) width = std::max(width, canvas_.TextWidth(line));
    const int lines = static_cast<int>(drawnPopup_.size());
    // The box hangs down and to the left from the click point: with the anchor at 300 and text 120
    // wide it spans 178 to 299.
    canvas_.Rectangle(anchorX_ - width - 2, anchorY_, anchorX_ - 1, anchorY_ + lines * lineHeight);
    int y = anchorY_;
    for (const QString& line : drawnPopup_) {
        canvas_.TextOut(anchorX_ - width - 2, y, line);
        y += lineHeight;
    }
}

void TCommissionPanel::PaintLockButton() {
    const int r = lockRect_.Right, t = lockRect_.Top;
    canvas_.Pen.Color = Color(kQueueTextColor);
    canvas_.Pen.Width = 1;
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = Color(kHighlightColor);
    const TPoint outline[] = {{r - 34, t + 1},  {r - 6, t + 1},   {r - 5, t + 2},   {r - 5, t + 17},
                              {r - 6, t + 18},  {r - 34, t + 18}, {r - 35, t + 17}, {r - 35, t + 2},
                              {r - 34, t + 1}};
    canvas_.Polyline(outline);
    // A polygon closes itself, so the ninth point, which repeats the first for the polyline, is
    // left out.
    canvas_.Polygon(std::span(outline, 8));
    OrderQueueListsSetFont(canvas_, 10, fsBold, Color(kQueueTextColor));
    // The caption names what a press will do, not the current state.
    canvas_.TextOut(r - 33, t + 3, locked_ ? QStringLiteral("解锁") : QStringLiteral("锁定"));
    // Returns to the row font, since the scroll bar is painted next on the same canvas.
    OrderQueueListsSetFont(canvas_, 9, 0, Color(kQueueTextColor));
}

void TCommissionPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseDown(button, shift, x, y);
    if (scrollBar_->PtInPanel(x, y)) {
        scrollBar_->MouseDown(button, shift, x, y);
        Cursor = scrollBar_->Cursor;
    }
    const int barLeft = scrollBar_->Left();
    const int rowsTop = Top() + kRowsTop;
    // The pop-up opens only from a strip eight digits wide just left of the scroll bar, within one
    // page of rows. Any press elsewhere closes it.
    if (barLeft - w8_ < x && x < barLeft && rowsTop < y && y < rowsTop + scrollBar_->LargeChange() * rowHeight_) {
        popupShown_ = true;
        // With rows of 14, a press 31 below the first row and a scroll position of 20 select level
        // 31 / 14 + 20 = 22.
        selectedLevel_ = (y - rowsTop) / rowHeight_ + scrollBar_->Position();
        anchorX_ = x;
        anchorY_ = y;
    } else {
        popupShown_ = false;
    }
    if (PointInRect(lockRect_, x, y)) locked_ = !locked_;
}

void TCommissionPanel::MouseMove(TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseMove(shift, x, y);
    if (scrollBar_->PtInPanel(x, y)) {
        scrollBar_->MouseMove(shift, x, y);
        Cursor = scrollBar_->Cursor;
    }
    if (PointInRect(lockRect_, x, y)) {
        common::TTickerbookItem item;
        const std::int64_t current = hub_.CurrentSecurity();
        // The hand appears only when the hub's current security is known, belongs to market 2 and
        // is not an index.
        if (hub_.Item(current, item) && item.market == 2 && !hub_.IsIndex(current)) Cursor = crHandPoint;
    }
}

void TCommissionPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseUp(button, shift, x, y);
    // Passed on without a hit test, so the bar also learns of a release outside it, for instance
    // at the end of a drag.
    scrollBar_->MouseUp(button, shift, x, y);
}

void TCommissionPanel::MouseWheelDown(TShiftState, TPoint, bool&) {
    // One wheel step moves a whole page, using the page size from the last PaintRows that had
    // levels to show.
    scrollBar_->SetPosition(scrollBar_->Position() + scrollBar_->LargeChange());
}

void TCommissionPanel::MouseWheelUp(TShiftState, TPoint, bool&) {
    scrollBar_->SetPosition(scrollBar_->Position() - scrollBar_->LargeChange());
}

// Asks for the hub's current security rather than a key held by the panel.
void TCommissionBuyPanel::RefreshData() { hub_.RequestOrderQueues(hub_.CurrentSecurity()); }

}  // namespace velmora
