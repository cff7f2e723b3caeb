// The Level-2 statistics panel and its pie.
#include "quote/panels/TransStat.h"

#include <cmath>
#include <numbers>

#include "quote/panels/ColorTheme.h"
#include "quote/panels/DrawUtils.h"
#include "quote/panels/NumberText.h"

namespace velmora {

namespace {

// Draws the statistics panel from top to bottom: a tab strip, a square with the pie, and a table.
// Paint lays out the parts, and the active tab then picks figures from the handed-over detail,
// turns them into slices and table rows, and draws both. Choosing a tab sends a request to the
// hub, and the arrival flags in the detail decide whether the table prints figures or only labels.
// The recorded cells and pie labels are rebuilt as they are drawn.
constexpr int kStatTextColor = 5;

// Takes a byte offset and divides by the four bytes of a float, so offset 24 reads element 6. The
// access is unchecked: callers must stay within the block.
float Word(const TDealStatBlock& block, int offset) { return block[static_cast<std::size_t>(offset / 4)]; }

}  // namespace

// The order follows the six rows of the deal table, three buy sizes and then three sell sizes. The
// two-sided tables borrow entries 1 and 4.
const std::array<TColor, 6> TTransStat::kSliceColors{ColorFromRgb(255, 0, 0),     ColorFromRgb(244, 151, 155),
                                                     ColorFromRgb(255, 204, 51),  ColorFromRgb(124, 164, 211),
                                                     ColorFromRgb(0, 204, 0),     ColorFromRgb(212, 212, 212)};

void TCirclePie::Paint() {
    TCustomDrawPanel::Paint();
    labels_.clear();
    const int cx = Left() + Width() / 2;
    // Uses the width for the vertical centre too, so the pie sits in a square at the top. A width
    // of 200 gives centre offset 100 and radius 50, which leaves room for labels.
    const int cy = Top() + Width() / 2;
    const int r = Width() / 4;
    const int penWidth = canvas_.Pen.Width;
    canvas_.Pen.Color = Color(kStatTextColor);
    canvas_.Pen.Width = 1;
    float a = 0;
    for (const TSlice& slice : Slices) {
        const float f = slice.fraction;
        // An empty share gets neither slice nor label. A NaN has to be skipped because the angle
        // accumulates and would spoil all later slices.
        if (f == 0 || std::isnan(f)) continue;
        // Angles start at three o'clock and run counterclockwise, since the sine is subtracted
        // from y. A first share of 0.25 spans 0 to 90 degrees, with its label at 45.
        const float b = a + f * 2 * std::numbers::pi_v<float>;
        canvas_.Pen.Color = clWhite;
        canvas_.Brush.Style = bsSolid;
        canvas_.Brush.Color = slice.color;
        canvas_.Pie(cx - r, cy - r, cx + r, cy + r, static_cast<int>(std::lround(cx + r * std::cos(a))),
                    static_cast<int>(std::lround(cy - r * std::sin(a))), static_cast<int>(std::lround(cx + r * std::cos(b))),
                    static_cast<int>(std::lround(cy - r * std::sin(b))));
        const float m = a + (b - a) / 2;
        const QString text = TrimmedPercentText(double(f) * 100);
        canvas_.Font.Name = QStringLiteral("System");
        canvas_.Font.Size = 9;
        canvas_.Font.Color = Color(kStatTextColor);
        canvas_.Brush.Color = Color(kBackColor);
        int x = static_cast<int>(std::lround(cx + (r + 5) * std::cos(m)));
        int y = static_cast<int>(std::lround(cy - (r + 5) * std::sin(m)));
        // TextOut places the top left corner, so labels on the left half move by their width and
        // those on the upper half by their height. The text then grows away from the pie.
        if (std::cos(m) < 0) x -= canvas_.TextWidth(text);
        if (std::sin(m) > 0) y -= canvas_.TextHeight(text);
        canvas_.TextOut(x, y, text);
        labels_.push_back({text, {x, y}, Color(kStatTextColor)});
        a = a + f * 2 * std::numbers::pi_v<float>;
    }
    canvas_.Pen.Width = penWidth;
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = Color(kBackColor);
}

TTransStat::TTransStat(TCanvas& canvas, IPanelHub& hub)
    : TCustomDrawDataPanel(canvas, hub),
      tabs_(std::make_unique<TCustomDrawTabs>(canvas)),
      pie_(std::make_unique<TCirclePie>(canvas)) {
    tabs_->TabStyle = 0;
    for (const char* caption : {"成交", "大单", "撤单"}) tabs_->AddTab({QString::fromUtf8(caption), nullptr});
    tabs_->SetTabIndex(0);
    // Connected after the first tab is selected, so construction sends no request.
    tabs_->OnTabChange = [this](int oldIndex, int newIndex) { TabChanged(oldIndex, newIndex); };
}

TTransStat::~TTransStat() = default;

// The cases follow the caption order of the strip. Without a positive key there is no security to
// ask about.
void TTransStat::RefreshData() {
    if (key_ <= 0) return;
    switch (tabs_->TabIndex()) {
        case 0: hub_.RequestStatistic(TStatKind::Deals, key_); break;
        case 1: hub_.RequestStatistic(TStatKind::BigOrders, key_); break;
        case 2: hub_.RequestStatistic(TStatKind::BigCancels, key_); break;
        default: break;
    }
}

// The indexes are not needed, because RefreshData reads the active tab from the strip.
void TTransStat::TabChanged(int, int) { RefreshData(); }

void TTransStat::LayoutParts() {
    const int tabHeight = tabs_->TabHeight();
    tabs_->SetBoundsRect({Left(), Top(), Left() + Width(), Top() + tabHeight});
    // The pie gets a square as high as the panel is wide, and the table the rest. A panel 200 wide
    // and 500 high with tabs of 20 puts the pie at 20 to 220 and the table at 220 to 500.
    pie_->SetBoundsRect({Left(), Top() + tabHeight, Left() + Width(), Top() + tabHeight + Width()});
    const int textTop = Top() + tabHeight + Width();
    textArea_ = {Left(), textTop, Left() + Width(), textTop + (Height() - tabHeight - Width())};
}

void TTransStat::Paint() {
    TCustomDrawDataPanel::Paint();
    LayoutParts();
    cells_.clear();
    FillSolidRect(canvas_, BoundsRect(), Color(kBackColor));
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    tabs_->TabColors = TTabColors{Color(3), Color(3), Color(0), Color(5), Color(0)};
    tabs_->SetColors(Colors());
    tabs_->Paint();
    switch (tabs_->TabIndex()) {
        case 0: DrawDealStat(); break;
        case 1:
            DrawTwoSided("委托大单统计", "大买单", "大卖单", detail_.bigOrderStat[0], detail_.bigOrderStat[2],
                         detail_.bigOrderStatArrived);
            break;
        case 2:
            DrawTwoSided("撤单大单统计", "撤买", "撤卖", detail_.bigCancelStat[0], detail_.bigCancelStat[2],
                         detail_.bigCancelStatArrived);
            break;
        default: break;
    }
    // The table and the pie switch to another font, so the panel's usual one is set again.
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
}

// Without figures only the labels appear; without shares the percentage column stays empty.
void TTransStat::DrawTable(const char* title, const std::vector<TTableRow>& rows, float total, bool shares,
                           bool figures) {
    FillSolidRect(canvas_, textArea_, Color(kBackColor));
    canvas_.Font.Name = QStringLiteral("System");
    canvas_.Font.Size = 10;
    canvas_.Brush.Style = bsClear;
    const int h = canvas_.TextHeight(QStringLiteral("H"));
    // A width of 200 gives w = 60: labels start at 10, amounts end at 120 and percentages at 190,
    // relative to the left edge.
    const int w = (Width() - 20) / 3;
    const int a = textArea_.Top;
    // Draws a text and records it in cells_; for right-aligned text x is the right end.
    const auto put = [&](int x, int y, const QString& text, TColor color, bool right) {
        canvas_.Font.Color = color;
        if (right)
            DrawTextRight(canvas_, x, y, text);
        else
            canvas_.TextOut(x, y, text);
        cells_.push_back({text, {x, y}, color});
    };
    put(Left() + w, a + 6, QString::fromUtf8(title), Color(kStatTextColor), false);
    put(Left() + 2 * w, a + h + 16, QStringLiteral("手"), Color(kStatTextColor), true);
    put(Left() + 3 * w + 10, a + h + 16, QStringLiteral("比例"), Color(kStatTextColor), true);
    // With the area at 220 and h = 16, the title is at 226, the column heads at 252 and the rows
    // at 278, 304 and so on.
    int y = a + 2 * h + 26;
    for (const TTableRow& row : rows) {
        put(Left() + 10, y, QString::fromUtf8(row.label), row.color, false);
        if (figures) put(Left() + 2 * w, y, FixedText(row.amount, 0), row.color, true);
        if (figures && shares) {
            // 300 of 1200 prints as 25.00%; a total of 0 gives 0 instead of a division by zero.
            const double share = total > 0 ? double(row.amount) / total : 0.0;
            put(Left() + 3 * w + 10, y, FixedText(share * 100, 2) + QLatin1Char('%'), row.color, true);
        }
        y += h + 10;
    }
}

void TTransStat::DrawDealStat() {
    pie_->Slices.clear();
    const TDealStatBlock& s = detail_.dealStat;
    float total = 0;
    // Sums eight floats, every second element from 0 to 14. The six amounts use the same eight,
    // with two joined for each large-order row, so the slices add up to a full circle.
    for (int offset = 0; offset <= 56; offset += 8) total += Word(s, offset);
    const float amounts[6] = {Word(s, 0) + Word(s, 8), Word(s, 16), Word(s, 24),
                              Word(s, 32) + Word(s, 40), Word(s, 48), Word(s, 56)};
    // Without any volume no pie is drawn, but the table still lists its six rows.
    if (total > 0) {
        for (int i = 0; i < 6; ++i) pie_->Slices.push_back({amounts[i] / total, kSliceColors[static_cast<std::size_t>(i)]});
        pie_->Paint();
    }
    const char* labels[6] = {"大买单", "中买单", "小买单", "大卖单", "中卖单", "小卖单"};
    std::vector<TTableRow> rows;
    for (int i = 0; i < 6; ++i) rows.push_back({labels[i], amounts[i], kSliceColors[static_cast<std::size_t>(i)]});
    DrawTable("成交单统计", rows, total, total > 0, detail_.dealStatArrived);
}

// Buy 300 and sell 100 give slices of 0.75 and 0.25.
void TTransStat::DrawTwoSided(const char* title, const char* buyLabel, const char* sellLabel, float buy, float sell,
                              bool arrived) {
    pie_->Slices.clear();
    const float sum = buy + sell;
    if (sum > 0) {
        pie_->Slices.push_back({buy / sum, kSliceColors[1]});
        pie_->Slices.push_back({sell / sum, kSliceColors[4]});
        pie_->Paint();
    }
    DrawTable(title, {{buyLabel, buy, kSliceColors[1]}, {sellLabel, sell, kSliceColors[4]}}, sum, true, arrived);
}

void TTransStat::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseDown(button, shift, x, y);
    if (tabs_->PtInPanel(x, y)) tabs_->MouseDown(button, shift, x, y);
}

void TTransStat::MouseMove(TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseMove(shift, x, y);
    if (tabs_->PtInPanel(x, y)) {
        tabs_->MouseMove(shift, x, y);
        // Passed up because the container copies this panel's cursor after forwarding the move.
        Cursor = tabs_->Cursor;
    }
}

}  // namespace velmora
