// The trade list of the stock container: plain trades or Level-2 ticks, per tick or per second.
#include "quote/panels/TransactionPanel.h"

#include <algorithm>
#include <cmath>

#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"
#include "quote/panels/NumberText.h"

namespace velmora {

namespace {

// Paints the trade list from the quote and detail last handed over. Each paint measures the text,
// places header, list and scroll bar, and then picks plain deals or Level-2 ticks for the hub's
// current security. Both paths cut their data to the newest rows that fit and end in DrawRows,
// which gets a row's content and the same-second test as callbacks and so depends on neither
// source. Mouse input over the scroll bar is passed on to it.
constexpr int kFrameColor = 3;
constexpr int kDealTimeColor = 5;
constexpr int kCaptionColor = 6;
constexpr int kHeaderColor = 7;
constexpr int kTickTimeColor = 11;
// A plain deal carries its direction above the clock time in one number: 1093005 splits into
// direction 1 and time 93005.
constexpr std::int32_t kDirectionFactor = 1000000;

// The number drops the hour's leading zero and the padding restores it: 93005 gives 9, 30 and 5,
// written as 09:30:05.
QString TimeText(std::int64_t hhmmss) {
    return QString::asprintf("%.2d:%.2d:%.2d", int(hhmmss / 10000), int(hhmmss / 100 % 100), int(hhmmss % 100));
}

}  // namespace

TTransactionPanel::TTransactionPanel(TCanvas& canvas, IPanelHub& hub)
    : TCustomDrawDataPanel(canvas, hub), scrollBar_(std::make_unique<TDrawScrollBar>(canvas)) {
    scrollBar_->Vertical = true;
    // The bar does not repaint the list itself; a change goes through the hub. The captured
    // pointer stays valid because the panel owns the bar.
    scrollBar_->OnChange = [this](TCustomDrawPanel&) { hub_.RefreshActiveView(); };
}

bool TTransactionPanel::UsesLevel2Ticks() const {
    const std::int64_t current = hub_.CurrentSecurity();
    common::TTickerbookItem item;
    // An index, or a security for which the hub finds no item, falls back to the plain deals.
    if (hub_.IsIndex(current) || !hub_.Item(current, item)) return false;
    return item.market == 2 || (item.market == 1 && hub_.Level2Shanghai());
}

void TTransactionPanel::LayoutParts() {
    // The text height measured next depends on the font size, so the size has to be set first.
    canvas_.Font.Size = 9;
    const int c = canvas_.TextHeight(QStringLiteral("H"));
    const TRect& b = BoundsRect();
    // One and a half text heights, rounded: a height of 13 gives 19.5 and so 20 pixels.
    header_ = {b.Left, b.Top, b.Left + Width(), b.Top + static_cast<int>(std::lround(c * 1.5))};
    scrollBar_->SetBoundsRect({b.Right - kScrollBarWidth, header_.Bottom, b.Right, b.Bottom});
    list_ = {b.Left, header_.Bottom, b.Right - kScrollBarWidth, b.Bottom};
}

void TTransactionPanel::Paint() {
    TCustomDrawDataPanel::Paint();
    // Must run before the drawing below, which reads the header and list rectangles set here.
    LayoutParts();
    // Cells and row count describe the last paint, so both start again even when no row follows.
    cells_.clear();
    rowsShown_ = 0;
    FillSolidRect(canvas_, BoundsRect(), Color(kBackColor));
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    DrawHeader();
    if (UsesLevel2Ticks())
        DrawLevel2Ticks();
    else
        DrawDeals();
    DrawButtons();
    // The frame comes last so that the fills and rows above cannot cover it.
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = Color(kFrameColor);
    canvas_.FrameRect(BoundsRect());
    canvas_.Brush.Style = bsClear;
}

void TTransactionPanel::DrawHeader() {
    FillSolidRect(canvas_, header_, Color(kHeaderColor));
    const int d = header_.Height() / 3;
    const int x1 = header_.Left + 10;
    const int x2 = header_.Right - 30;
    for (const int y : {header_.Top + d, header_.Top + 2 * d}) {
        DrawHLine(canvas_, x1, y, x2, clBlack);
        DrawHLine(canvas_, x1, y + 1, x2, clSilver);
    }
    // The caption's box has the same centre as the grooves. In a header from 0 to 200 the grooves
    // run from 10 to 170 and the box from 60 to 120, both centred on 90.
    TRect box = header_;
    box.Right -= 20;
    box.Left += 60;
    box.Right -= 60;
    const QString caption = QStringLiteral("成交明细");
    const int x = box.Left + (box.Width() - canvas_.TextWidth(caption)) / 2;
    const int y = box.Top + (box.Height() - canvas_.TextHeight(caption)) / 2;
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = Color(kHeaderColor);
    canvas_.Font.Color = Color(kCaptionColor);
    canvas_.TextRect(box, x, y, caption);
    canvas_.Brush.Style = bsClear;
}

// Draws rows first to first + count - 1 downwards. A row in the same second as the one above shows
// its ordinal within that second instead of the time. firstOrdinal is the first row's own ordinal,
// which matters when earlier ticks of its second are cut off: with 3, the first row shows the time
// and the next one of that second shows 4.
void TTransactionPanel::DrawRows(const TRect& area, int first, int count, int firstOrdinal, TColor timeColor,
                                 const std::function<TRow(int index)>& rowAt,
                                 const std::function<bool(int a, int b)>& sameTime) {
    const int h = canvas_.TextHeight(QStringLiteral("H"));
    const int step = h + 2;
    const bool three = UsesThreeDecimals(snapshot_.item.kind & 0x7F);
    const float prevClose = snapshot_.item.prevClose;
    TRect row{area.Left + 3, area.Top + 1, area.Right - 1, area.Top + h + 4};
    const int w = row.Width() / 3;
    int ordinal = firstOrdinal;
    const auto put = [&](int x, int y, const QString& text, TColor color, bool right) {
        canvas_.Font.Color = color;
        if (right)
            DrawTextRight(canvas_, x, y, text);
        else
            canvas_.TextOut(x, y, text);
        cells_.push_back({text, {x, y}, color});
    };
    canvas_.Brush.Style = bsSolid;
    for (int i = first; i < first + count; ++i) {
        // Stops at the first row that would begin below the area, whatever count says.
        if (row.Top > area.Bottom) break;
        canvas_.Brush.Color = Color(kBackColor);
        const TRow r = rowAt(i);
        QString timeText;
        if (i > first && sameTime(i - 1, i)) {
            timeText = QString::number(++ordinal);
        } else {
            // A new second restarts the count, but the first row keeps the ordinal passed in.
            if (i > first) ordinal = 1;
            timeText = TimeText(r.time);
        }
        // The lots end where the arrow begins, so the arrow's width is measured for each row.
        const int arrowWidth = canvas_.TextWidth(r.arrow);
        put(row.Left + w, row.Top, timeText, timeColor, true);
        put(row.Left + 2 * w, row.Top, FixedText(r.price, three ? 3 : 2), PriceColor(Colors(), r.price, prevClose), true);
        put(row.Left + 3 * w - arrowWidth, row.Top, FixedText(hub_.VolumeToLots(r.volume, snapshot_.code), 0),
            Color(kVolumeColor), true);
        put(row.Left + 3 * w - arrowWidth, row.Top, r.arrow, r.arrowColor, false);
        ++rowsShown_;
        row.Top += step;
        row.Bottom += step;
    }
    canvas_.Brush.Style = bsClear;
}

void TTransactionPanel::DrawDeals() {
    const TDealDataList& deals = detail_.deals;
    if (deals.Empty()) return;
    const TRect area{Left(), header_.Bottom, BoundsRect().Right, BoundsRect().Bottom};
    const int step = canvas_.TextHeight(QStringLiteral("H")) + 2;
    const int n = std::max(0, area.Height() / step);
    const int count = static_cast<int>(deals.Size());
    // Skips the oldest deals: with 50 deals and room for 20, drawing starts at index 30. With
    // fewer deals than room it starts at 0.
    const int first = std::max(0, count - n);
    DrawRows(
        area, first, count - first, 1, Color(kDealTimeColor),
        [&](int i) {
            const TDealData& deal = deals[static_cast<std::size_t>(i)];
            TRow row;
            row.time = static_cast<std::uint32_t>(deal.time % kDirectionFactor);
            row.price = deal.price;
            row.volume = deal.volume;
            switch (deal.time / kDirectionFactor) {
                case 0: row.arrow = QStringLiteral("↑"), row.arrowColor = Color(kRiseColor); break;
                case 1: row.arrow = QStringLiteral("↓"), row.arrowColor = Color(kFallColor); break;
                default: row.arrow = QStringLiteral("-"), row.arrowColor = Color(kFlatColor); break;
            }
            return row;
        },
        [&](int a, int b) { return deals[static_cast<std::size_t>(a)].time == deals[static_cast<std::size_t>(b)].time; });
}

int TTransactionPanel::MergedCount(const TL2FullTransList& ticks) {
    // Same size and same array mean the same ticks, since a shared array is copied before it is
    // changed. Keeping the list in mergedSource_ also holds on to that array, so its address
    // cannot be reused for other ticks.
    if (ticks.Size() == mergedSource_.Size() && (ticks.Empty() || ticks.Items().data() == mergedSource_.Items().data()))
        return mergedCount_;
    int count = 0;
    // Counts the starts of runs, so ticks of one second must be adjacent: times 93000, 93000,
    // 93001 give 2.
    for (std::size_t i = 0; i < ticks.Size(); ++i)
        if (i == 0 || ticks[i].time != ticks[i - 1].time) ++count;
    mergedSource_ = ticks;
    mergedCount_ = count;
    return count;
}

void TTransactionPanel::DrawLevel2Ticks() {
    // The snapshot's lists share their arrays with the hub's record, which copies a list before it
    // changes it: drawing from the copy needs no lock.
    const TL2FullTransAll& segments = detail_.tickSegments;
    if (segments.Empty()) return;
    // The list shows the last segment; earlier ones are not drawn.
    const TL2FullTransList& ticks = segments.Back().ticks;
    const int step = canvas_.TextHeight(QStringLiteral("H")) + 2;
    const int n = std::max(0, list_.Height() / step);
    const int tickCount = static_cast<int>(ticks.Size());
    // Ticks code the direction differently from plain deals: here 1 is up and 255 is down, whereas
    // 1 is down in a deal. Other values get blanks in place of an arrow.
    const auto arrowOf = [&](std::uint8_t direction, TRow& row) {
        if (direction == 1) {
            row.arrow = QStringLiteral("↑"), row.arrowColor = Color(kRiseColor);
        } else if (direction == 255) {
            row.arrow = QStringLiteral("↓"), row.arrowColor = Color(kFallColor);
        } else {
            row.arrow = QStringLiteral("  "), row.arrowColor = Color(kFlatColor);
        }
    };

    if (Mode == kMergeMode) {
        const int count = MergedCount(ticks);
        scrollBar_->SetMax(count - n);
        scrollBar_->SetLargeChange(n);
        if (count < n) scrollBar_->SetPosition(scrollBar_->Min());
        // The newest n one-second rows, gathered from the end.
        std::vector<TRow> rows;
        // Walking back from the end stops after n rows, so a paint need not merge the whole day.
        // Each pass takes one whole second, and end then moves to that second's first tick.
        for (int end = tickCount; end > 0 && static_cast<int>(rows.size()) < n;) {
            int start = end - 1;
            float volume = ticks[static_cast<std::size_t>(start)].volume;
            while (start > 0 && ticks[static_cast<std::size_t>(start - 1)].time == ticks[static_cast<std::size_t>(start)].time) {
                --start;
                volume += ticks[static_cast<std::size_t>(start)].volume;
            }
            // Price and direction come from the earliest tick of the second, the volume from all
            // of them: ticks of 100, 200 and 300 make one row of 600 at the first one's price.
            const TL2FullTrans& head = ticks[static_cast<std::size_t>(start)];
            TRow row{head.time, head.price, volume, {}, 0};
            arrowOf(head.direction, row);
            rows.push_back(row);
            end = start;
        }
        // The rows were gathered newest first, but the newest belongs at the bottom.
        std::reverse(rows.begin(), rows.end());
        DrawRows(
            list_, 0, static_cast<int>(rows.size()), 1, Color(kTickTimeColor),
            [&](int i) { return rows[static_cast<std::size_t>(i)]; },
            [&](int a, int b) { return rows[static_cast<std::size_t>(a)].time == rows[static_cast<std::size_t>(b)].time; });
        return;
    }

    scrollBar_->SetMax(tickCount - n);
    scrollBar_->SetLargeChange(n);
    if (tickCount < n) scrollBar_->SetPosition(scrollBar_->Min());
    const int first = std::max(0, tickCount - n);
    // The first shown tick counts the ticks of its second above it.
    int firstOrdinal = 1;
    // With first at 10 and ticks 8 to 10 in one second, this gives 3, so tick 11 of that second is
    // labelled 4. Without ticks first is 0 and nothing is read.
    for (int i = first; i > 0 && ticks[static_cast<std::size_t>(i - 1)].time == ticks[static_cast<std::size_t>(first)].time; --i)
        ++firstOrdinal;
    DrawRows(
        list_, first, tickCount - first, firstOrdinal, Color(kTickTimeColor),
        [&](int i) {
            const TL2FullTrans& tick = ticks[static_cast<std::size_t>(i)];
            TRow row{tick.time, tick.price, tick.volume, {}, 0};
            arrowOf(tick.direction, row);
            return row;
        },
        [&](int a, int b) { return ticks[static_cast<std::size_t>(a)].time == ticks[static_cast<std::size_t>(b)].time; });
}

void TTransactionPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseDown(button, shift, x, y);
    if (scrollBar_->PtInPanel(x, y)) {
        scrollBar_->MouseDown(button, shift, x, y);
        Cursor = scrollBar_->Cursor;
    }
}

void TTransactionPanel::MouseMove(TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseMove(shift, x, y);
    if (scrollBar_->PtInPanel(x, y)) {
        scrollBar_->MouseMove(shift, x, y);
        Cursor = scrollBar_->Cursor;
    }
}

void TTransactionPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Passed on without a position test, so the bar also learns of a release outside it.
    scrollBar_->MouseUp(button, shift, x, y);
}

void TTransactionPanel::MouseWheelDown(TShiftState, TPoint, bool& handled) {
    scrollBar_->PageDown();
    handled = true;
}

void TTransactionPanel::MouseWheelUp(TShiftState, TPoint, bool& handled) {
    scrollBar_->PageUp();
    handled = true;
}

}  // namespace velmora
