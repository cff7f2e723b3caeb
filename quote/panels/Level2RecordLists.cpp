// Tick and cancellation lists: the newest records, numbered within a second, with direction marks.
#include "quote/panels/Level2RecordLists.h"

#include <algorithm>
#include <cmath>

#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {
namespace {

constexpr int kRecordTitleColor = 7;
constexpr int kTimeColor = 5, kTitleTextColor = 11;
// A raw time word is the clock time hhmmss plus this base once per side step. Clock times end at
// 235959, below the base, so division gives the side and the remainder gives the time: 1093005 is
// side 1 at 09:30:05.
constexpr std::int32_t kSideBase = 1000000;

template <typename Record>
std::vector<TRecordRow> RowsOf(const SharedList<Record>& list, std::size_t newest) {
    std::vector<TRecordRow> rows;
    // The cap keeps the unsigned start index below from wrapping when fewer records are held than
    // asked for. With 300 held and 20 asked for, the loop copies 280 to 299, oldest first.
    const std::size_t count = std::min(newest, list.Size());
    rows.reserve(count);
    for (std::size_t i = list.Size() - count; i < list.Size(); ++i)
        rows.push_back({list[i].time, list[i].price, list[i].volume});
    return rows;
}

}  // namespace

// Compares each raw word with the one just before it, side included, so a sell directly after a
// buy in the same second starts again with a full time. 93005, 93005, 1093005 gives "09:30:05",
// "2", "09:30:05". Counting covers only the times passed in.
std::vector<QString> RecordTimeTexts(const std::vector<std::int32_t>& times) {
    std::vector<QString> texts;
    texts.reserve(times.size());
    std::int32_t previous = 0;
    int number = 1;
    for (const std::int32_t raw : times) {
        if (raw == previous) {
            texts.push_back(QString::number(++number));
        } else {
            const std::int32_t value = raw % kSideBase;
            // For 145930 the three parts are 14, 59 and 30; a morning value such as 93005 has only
            // five digits and gets its leading zero from the format.
            texts.push_back(QString::asprintf("%.2d:%.2d:%.2d", value / 10000, value % 10000 / 100, value % 100));
            number = 1;
        }
        previous = raw;
    }
    return texts;
}

TRecordListPanel::TRecordListPanel(TCanvas& canvas, IPanelHub& hub, TListStyle style)
    : TCustomDrawDataPanel(canvas, hub), scrollBar_(std::make_unique<TDrawScrollBar>(canvas)), style_(std::move(style)) {
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    scrollBar_->SetMax(0);
    scrollBar_->SetPosition(0);
}

TRecordListPanel::~TRecordListPanel() = default;

// The scroll bar is a panel of its own, so it needs the colour block handed on to match the list.
void TRecordListPanel::SetColors(const ColorBlock& block) {
    TCustomDrawDataPanel::SetColors(block);
    scrollBar_->SetColors(block);
}

void TRecordListPanel::Paint() {
    TCustomDrawDataPanel::Paint();
    // Cleared before the early returns below, so a list with no room or no records reports no
    // drawn rows instead of those of the previous paint.
    drawnRows_.clear();
    const int L = Left(), T = Top(), R = BoundsRect().Right, B = BoundsRect().Bottom;
    scrollBar_->SetBoundsRect(Bounds(R - kScrollBarWidth, T + 20, kScrollBarWidth, Height() - 20));
    FillSolidRect(canvas_, BoundsRect(), Color(kBackColor));

    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 10;
    canvas_.Font.Style = fsBold;
    canvas_.Font.Color = Color(kTitleTextColor);
    canvas_.Pen.Color = Color(kLineColor);
    canvas_.Pen.Width = 1;
    FillSolidRect(canvas_, Bounds(L, T, style_.titleWidth > 0 ? style_.titleWidth : Width(), 20), Color(kRecordTitleColor));
    canvas_.TextOut(L + style_.titleCentre - canvas_.TextWidth(style_.title) / 2, T + 4, style_.title);
    canvas_.Polyline({{L - 1, T}, {L - 1, B}, {R - 1, B}, {R - 1, T}});
    canvas_.Font.Style = 0;

    // Measured after the bold title style is reset, because the rows are drawn in the regular
    // style. The height also sets the row step in PaintRows and the page size in TBargainPanel.
    rowHeight_ = canvas_.TextHeight(QStringLiteral("H")) + 2;
    // The title takes 20 pixels: a panel 200 high with 16-pixel rows has room for 180 / 16 = 11.
    // The lower limit of 0 matters for a panel shorter than its title, since the count is cast to
    // an unsigned type next.
    const int visibleRows = std::max(0, (B - T - 20) / rowHeight_);
    if (visibleRows == 0) return;
    const std::vector<TRecordRow> records = Records(static_cast<std::size_t>(visibleRows));
    if (records.empty()) return;
    PaintRows(records);
}

void TRecordListPanel::PaintRows(const std::vector<TRecordRow>& records) {
    const int T = Top(), B = BoundsRect().Bottom;
    std::vector<std::int32_t> times;
    times.reserve(records.size());
    for (const TRecordRow& record : records) times.push_back(record.time);
    const std::vector<QString> timeTexts = RecordTimeTexts(times);

    common::TTickerbookItem item;
    hub_.Item(snapshot_.code, item);
    const bool threeDecimals = UsesThreeDecimals(item.kind);
    const double prevClose = item.prevClose;
    const int h = rowHeight_;
    TRect row{Left() + 3, T + 21, BoundsRect().Right - 1, T + 22 + h};
    const int cw = (row.Right - row.Left) / 3;
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = Color(kBackColor);
    for (std::size_t i = 0; i < records.size(); ++i, row.Top += h, row.Bottom += h) {
        // With cutLastRow a row is drawn while its top is still inside the panel; otherwise its
        // bottom must fit too.
        if (style_.cutLastRow ? row.Top > B : row.Bottom > B) break;
        const TRecordRow& record = records[i];
        TDrawnRow drawn;
        drawn.rect = row;
        drawn.time = timeTexts[i];
        TextOutAligned(row.Left + cw, row.Top, drawn.time, Color(kTimeColor), 1, 0);

        drawn.price = QString::number(double(record.price), 'f', threeDecimals ? 3 : 2);
        drawn.priceColor = PriceColor(colors_, record.price, prevClose);
        TextOutAligned(row.Left + 2 * cw, row.Top, drawn.price, drawn.priceColor, 1, 0);

        // The quotient picks arrow and colour: 93005 gives 0 and an up arrow, 1093005 gives 1 and
        // a down arrow, and anything else gets a dash.
        const std::int32_t side = record.time / kSideBase;
        drawn.mark = side == 0 ? QStringLiteral("↑") : side == 1 ? QStringLiteral("↓") : QStringLiteral("-");
        drawn.markColor = Color(side == 0 ? 14 : side == 1 ? 16 : 15);
        const int markWidth = canvas_.TextWidth(drawn.mark);
        // The mark's width is taken off the column's right edge, so the volume ends exactly where
        // the mark begins.
        const int volumeRight = row.Left + 3 * cw - markWidth;
        drawn.volume = QString::number(std::llround(hub_.VolumeToLots(record.volume, snapshot_.code)));
        TextOutAligned(volumeRight, row.Top, drawn.volume, Color(kVolumeColor), 1, 0);
        TextOutAligned(volumeRight, row.Top, drawn.mark, drawn.markColor, 0, 0);
        drawnRows_.push_back(std::move(drawn));
    }
}

// --- Tick list -----------------------------------------------------------------------------------

TBargainPanel::TBargainPanel(TCanvas& canvas, IPanelHub& hub)
    : TRecordListPanel(canvas, hub, {QStringLiteral("成交明细"), 92, 0, false}) {}

// Both Paint and Records ask this, so the bar's range and the drawn rows count the same source.
// The hub's preference is read on each call, so a change takes effect with the next paint.
bool TBargainPanel::ShowsLevel2Ticks() const {
    return snapshot_.code != 0 && !snapshot_.isIndex && snapshot_.item.market == common::kMarketShanghai &&
           hub_.Level2Shanghai();
}

void TBargainPanel::Paint() {
    // Must come first: the base paint sets the row height that the page size below is computed
    // from.
    TRecordListPanel::Paint();
    // The rows stay on the newest trades; the bar only keeps a range for the wheel to move in.
    const int rows = RowHeight() > 0 ? std::max(0, (Height() - 20) / RowHeight()) : 0;
    const TL2FullTransAll& segments = snapshot_.tickSegments;
    const std::size_t trades = !ShowsLevel2Ticks() ? snapshot_.deals.Size()
                               : segments.Empty()  ? 0
                                                   : segments.Back().ticks.Size();
    // The count is made signed before subtracting, so 5 trades with 11 rows give -6, raised to 0,
    // instead of a huge unsigned number. 300 trades give a maximum of 289.
    scrollBar_->SetMax(std::max(0, static_cast<int>(trades) - rows));
    scrollBar_->SetLargeChange(rows);
}

std::vector<TRecordRow> TBargainPanel::Records(std::size_t newest) const {
    if (!ShowsLevel2Ticks()) return RowsOf(snapshot_.deals, newest);
    // Back() needs at least one segment, so this test has to stay ahead of it.
    if (snapshot_.tickSegments.Empty()) return {};
    // A tick as the hub makes a trade of it: a sell-initiated one (direction's top bit) is marked in
    // its time word.
    const TL2FullTransList& ticks = snapshot_.tickSegments.Back().ticks;
    std::vector<TRecordRow> rows;
    const std::size_t count = std::min(newest, ticks.Size());
    rows.reserve(count);
    for (std::size_t i = ticks.Size() - count; i < ticks.Size(); ++i) {
        const auto time = static_cast<std::int32_t>(ticks[i].time);
        // Adding the base puts ticks in the same form as the trade list, so PaintRows needs no
        // second way to find the side: a tick at 93005 with the top bit set becomes 1093005.
        rows.push_back({(ticks[i].direction & 0x80) != 0 ? time + kSideBase : time, ticks[i].price, ticks[i].volume});
    }
    return rows;
}

void TBargainPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TRecordListPanel::MouseDown(button, shift, x, y);
    if (scrollBar_->PtInPanel(x, y)) {
        scrollBar_->MouseDown(button, shift, x, y);
        Cursor = scrollBar_->Cursor;
    }
}

void TBargainPanel::MouseMove(TShiftState shift, int x, int y) {
    TRecordListPanel::MouseMove(shift, x, y);
    if (scrollBar_->PtInPanel(x, y)) {
        scrollBar_->MouseMove(shift, x, y);
        Cursor = scrollBar_->Cursor;
    }
}

void TBargainPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TRecordListPanel::MouseUp(button, shift, x, y);
    // Passed on without the hit test used for presses and moves, so the bar also hears of a
    // release after the pointer has left it.
    scrollBar_->MouseUp(button, shift, x, y);
}

void TBargainPanel::MouseWheelDown(TShiftState, TPoint, bool&) {
    // One wheel step is a page, the row count stored by the last Paint.
    scrollBar_->SetPosition(scrollBar_->Position() + scrollBar_->LargeChange());
}

void TBargainPanel::MouseWheelUp(TShiftState, TPoint, bool&) {
    scrollBar_->SetPosition(scrollBar_->Position() - scrollBar_->LargeChange());
}

// --- Cancellation lists --------------------------------------------------------------------------

TWithdrawPanel::TWithdrawPanel(TCanvas& canvas, IPanelHub& hub, const QString& title, bool buySide)
    : TRecordListPanel(canvas, hub, {title, 127, 255, true}), buySide_(buySide) {
    scrollBar_->OnChange = [this](TCustomDrawPanel&) { Paint(); };
}

std::vector<TRecordRow> TWithdrawPanel::Records(std::size_t newest) const {
    return RowsOf(buySide_ ? snapshot_.cancelledBuys : snapshot_.cancelledSells, newest);
}

// Only sends the request; the rows change once HandOver brings a newer snapshot and the list is
// painted. The security comes from the hub, not from the snapshot held here.
void TWithdrawPanel::RefreshData() { hub_.RequestCancelDetails(hub_.CurrentSecurity()); }

}  // namespace velmora
