// Level-2 order queue and ranking panels.
#include "quote/panels/Level2Graphs.h"

#include <QStringList>
#include <cmath>

#include "platform/GbText.h"
#include "quote/hub/TimeUtil.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {

namespace {

// Draws the orders waiting at the best bid and ask, and three-column ranking tables. An order
// panel reads the hub's quote at each paint and compares its volumes with the last queue shown; a
// difference starts a short fresh period in which changes are highlighted, and a timer ends it and
// asks for a repaint. TOrderQueueGraph holds a buy and a sell panel side by side and passes
// bounds, colours, security and mouse events to them. A ranking graph decodes the hub's block when
// painting and keeps the result, which its mouse handler then uses to find the row clicked.
constexpr int kHeaderHeight = 18;
constexpr int kRowsPerPanel = 7;
constexpr int kDotStep = 3;
constexpr int kBalloonColumns = 32;

QString PriceText(float price, bool threeDecimals) {
    return QString::number(static_cast<double>(price), 'f', threeDecimals ? 3 : 2);
}

// Compares volumes by position only. Orders that differ merely in status or earlier volume count
// as the same, so they start no fresh period.
bool SameVolumes(const std::vector<TL2SubOrder>& a, const std::vector<TL2SubOrder>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].volume != b[i].volume) return false;
    return true;
}

// Breaks the text after every 32 columns (a character outside ASCII takes two).
QStringList BalloonLines(const QString& text) {
    QStringList lines;
    QString line;
    int columns = 0;
    for (const QChar ch : text) {
        line += ch;
        // A wide character that starts in column 32 is still added to the line, which then has 33
        // columns.
        columns += ch.unicode() > 128 ? 2 : 1;
        if (columns >= kBalloonColumns) {
            lines << line;
            line.clear();
            columns = 0;
        }
    }
    // Even an empty text yields one line, so a balloon always has some height.
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

}  // namespace

// --- Order-detail panel --------------------------------------------------------------------------

TOrderDetailPanel::TOrderDetailPanel(TCanvas& canvas, IPanelHub& hub) : TCustomDrawDataPanel(canvas, hub) {
    // Single shot: each start gives one timeout, and starting it while it runs begins the period
    // anew.
    freshTimer_.setSingleShot(true);
    freshTimer_.setInterval(kFreshMilliseconds);
    QObject::connect(&freshTimer_, &QTimer::timeout, [this] { EndFreshPeriod(); });
    freshTimer_.start();
}

TOrderDetailPanel::~TOrderDetailPanel() { freshTimer_.stop(); }

void TOrderDetailPanel::SetSecurity(std::int64_t key) {
    TCustomDrawDataPanel::SetSecurity(key);
    // Stopping the timer and emptying the shown queue belong together. The old security's period
    // must not end in the new one, and an empty shown queue makes Paint take the next one without
    // highlighting it.
    freshTimer_.stop();
    fresh_ = false;
    shown_.clear();
    current_.clear();
}

void TOrderDetailPanel::EndFreshPeriod() {
    freshTimer_.stop();
    // The flag is cleared before the repaint is asked for, so that the paint draws the plain
    // state.
    fresh_ = false;
    hub_.RefreshActiveView();
}

void TOrderDetailPanel::Paint() {
    TCustomDrawDataPanel::Paint();
    drawnCells_.clear();
    moreMarkDrawn_ = false;
    const int left = Left(), top = Top(), width = Width(), height = Height();
    const int bottom = top + height;
    const int headBottom = top + kHeaderHeight;
    // The cells below add bold and strike-out to this style. Each way out of the function puts it
    // back, so that nothing drawn later inherits them.
    const TFontStyles style = canvas_.Font.Style;
    FillSolidRect(canvas_, BoundsRect(), Color(0));
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 9;
    FillSolidRect(canvas_, TRect{left, top, left + width, headBottom}, Color(7));

    const TPanelQuote quote = hub_.Quote(key_);
    // Side 1 is the sell side; any other value shows the bid queue.
    const TL2OrderQueueTrans& queue = Side == 1 ? quote.bestAsk : quote.bestBid;
    canvas_.Brush.Style = bsClear;
    // An index has no order book: no best level to name, rather than one at 0.00 with 0 orders.
    headline_.clear();
    if (!hub_.IsIndex(key_)) {
        headline_ = (Side == 1 ? QStringLiteral("卖一：") : QStringLiteral("买一：")) +
                    PriceText(queue.header.price, UsesThreeDecimals(quote.item.kind)) + QStringLiteral("    ") +
                    QStringLiteral("%1笔").arg(queue.header.totalOrders);
        TextOutAligned(left + 15, top + 9, headline_, Color(10), 0, 1);
    }
    TextOutAligned(left + width, top + 9, QStringLiteral("委托明细 "), Color(6), 1, 1);

    // Only a change of volumes starts a fresh period; the first queue after a change of security
    // is taken as it is.
    current_.assign(queue.entries.begin(), queue.entries.end());
    // Empty after a change of security, and also after a queue without entries was shown. In both
    // cases the next queue is taken over without a highlight.
    if (shown_.empty()) {
        shown_ = current_;
    } else if (!SameVolumes(shown_, current_)) {
        shown_ = current_;
        fresh_ = true;
        // A further change during a running period restarts the timer, so the highlight lasts its
        // full time from the latest change.
        freshTimer_.start();
    }

    canvas_.Pen.Color = Color(3);
    canvas_.Pen.Width = 1;
    canvas_.Pen.Style = psSolid;
    canvas_.Polyline({{left + width, headBottom}, {left + width, bottom}, {left, bottom}, {left, headBottom},
                      {left + width, headBottom}});

    // Seven rows; a panel too low for them has no room for orders.
    const int pitch = height / kRowsPerPanel;
    // A height below 7 gives a pitch of 0, and the loop that draws the row lines would then never
    // end.
    if (pitch <= 0) {
        canvas_.Font.Style = style;
        return;
    }
    for (int y = headBottom + pitch; y < bottom; y += pitch) DrawDotHLine(canvas_, left, y, left + width, Color(84), kDotStep);

    canvas_.Font.Size = 11;
    const int digits = canvas_.TextWidth(QStringLiteral("99999"));
    // Room for five digits and a small gap; all cells are equally wide, whatever their number.
    const int cellWidth = digits + 3;
    const int rightLimit = left + width - 2;
    const int cellHeight = canvas_.TextHeight(QStringLiteral("H")) + 2;
    // The first line is at left + 2 + cellWidth, the right edge of the first cell, because digits
    // + 5 is cellWidth + 2.
    for (int x = left + digits + 5; x + cellWidth < rightLimit; x += cellWidth)
        DrawDotVLine(canvas_, x, headBottom, bottom, Color(84), kDotStep);

    int x = left + 2;
    // Cells sit on the bottom of their row. With a pitch of 21 and a cell height of 16, the first
    // cell starts 5 pixels below the header and ends on the dotted line.
    int y = headBottom + pitch - cellHeight;
    const auto advance = [&] {
        // Wraps when the next cell would cross the right limit. With left 0, width 200 and cells
        // of 38 the limit is 198: x runs through 2, 40, 78, 116 and 154, then returns to 2 one row
        // lower.
        if (rightLimit < x + 2 * cellWidth) {
            x = left + 2;
            y += pitch;
        } else {
            x += cellWidth;
        }
    };
    const TColor sideColor = Color(Side == 0 ? 14 : 16);
    bool anchored = false;
    int anchorX = 0, anchorY = 0;
    QString balloon;
    for (const TL2SubOrder& order : current_) {
        if (y > bottom) break;
        // Whole lots, cut off and not rounded: 1250 shares are shown as 12.
        const int lots = order.volume / 100;
        TFontStyles cellStyle = style;
        TColor fill = Color(0);
        TColor text = sideColor;
        switch (order.status) {
            case kRemoved:
                // Removed orders are drawn struck out during the fresh period and dropped
                // afterwards. Continue also skips advance(), so the orders behind them close up
                // and leave no gap.
                if (!fresh_) continue;
                cellStyle |= fsStrikeOut;
                text = Color(78);
                break;
            case kChanged:
                // The changed order gets its own fill and text colour only while fresh; later it
                // looks like any other order of its side.
                if (fresh_) {
                    fill = Color(73);
                    text = Color(74);
                }
                break;
            case 2:
                break;
            case 0:
                // Outside the fresh period an order with status 0 is drawn only if it has an
                // earlier volume. During the period the two kinds are told apart by colour.
                if (!fresh_ && order.earlierVolume == 0) continue;
                if (fresh_) text = Color(order.earlierVolume != 0 ? 81 : 79);
                break;
            default:
                break;
        }
        if (lots >= kBoldLots) cellStyle |= fsBold;
        canvas_.Font.Style = cellStyle;
        const TRect cell{x, y, x + cellWidth, y + cellHeight};
        // One pixel smaller on each side, so that the dotted lines between the cells are not
        // painted over.
        FillSolidRect(canvas_, TRect{cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1}, fill);
        TextOutAligned(cell.Right - 1, cell.Bottom - 1, QString::number(lots), text, 1, 2);
        drawnCells_.push_back({cell, lots, (cellStyle & fsBold) != 0, (cellStyle & fsStrikeOut) != 0, text, fill});
        // Only the first drawn order with an earlier volume gets the balloon, which shows that
        // volume in lots. Its tip points at the cell's top right corner.
        if (!anchored && order.earlierVolume != 0) {
            anchored = true;
            anchorX = cell.Right;
            anchorY = cell.Top;
            balloon = QString::number(order.earlierVolume / 100);
        }
        advance();
    }

    // More orders at the price than were delivered: "..." in the next free cell. It ends at that
    // cell's right edge also when the cell closes its row (the next cell would start a new row).
    if (static_cast<std::int64_t>(current_.size()) < queue.header.totalOrders && y < bottom) {
        canvas_.Font.Style = style;
        moreMarkAt_ = TPoint{x + cellWidth, y + pitch / 2};
        TextOutAligned(moreMarkAt_.X, moreMarkAt_.Y, QStringLiteral("..."), Color(11), 1, 2);
        moreMarkDrawn_ = true;
    }

    canvas_.Font.Style = style;
    // Drawn after all cells, since it lies over those above and to the right of its anchor.
    if (anchored && fresh_) DrawBalloon(anchorX, anchorY, balloon);
    canvas_.Pen.Style = psSolid;
}

void TOrderDetailPanel::DrawBalloon(int anchorX, int anchorY, const QString& value) {
    const QString text = QStringLiteral("  ") + value;
    const QStringList lines = BalloonLines(text);
    // Measured with the cells' font of size 11, before the smaller size is set below, so the box
    // is sized for larger text than it holds.
    const int textWidth = canvas_.TextWidth(text);
    const int lineHeight = canvas_.TextHeight(text) + 5;
    canvas_.Font.Size = 9;
    const int a = anchorX, c = anchorY;
    const int e = c - 5;
    // The box grows upwards from 5 pixels above the tip. With the tip at y = 60 and one line of
    // height 20, it reaches from 35 to 55.
    const int f = e - static_cast<int>(lines.size()) * lineHeight;
    const int r = a + textWidth + 5;
    FillSolidRect(canvas_, TRect{a + 3, f + 1, r, e}, Color(75));
    canvas_.Pen.Color = Color(5);
    // One closed outline: from the tip up to the box, round its left, top and right sides, and
    // back along the bottom to the tip. The bottom stays open between a + 7 and a + 17, where the
    // pointer joins.
    canvas_.Polyline({{a, c}, {a + 7, e}, {a + 2, e}, {a + 2, f}, {r, f}, {r, e}, {a + 17, e}, {a, c}});
    canvas_.Font.Color = Color(5);
    canvas_.Brush.Style = bsClear;
    for (int k = 0; k < lines.size(); ++k) {
        const TRect clip{a + 3, f + 2 + k * lineHeight, r, f - 1 + (k + 1) * lineHeight};
        canvas_.TextRect(clip, a + 5, clip.Top + 3, lines[k]);
    }
}

// --- Order-queue graph ---------------------------------------------------------------------------

TOrderQueueGraph::TOrderQueueGraph(TCanvas& canvas, IPanelHub& hub)
    : TCustomDrawDataPanel(canvas, hub),
      buyPanel_(std::make_unique<TOrderDetailPanel>(canvas, hub)),
      sellPanel_(std::make_unique<TOrderDetailPanel>(canvas, hub)) {
    // The side must be set before the first paint, which takes its queue, headline and colour from
    // it.
    buyPanel_->Side = 0;
    sellPanel_->Side = 1;
}

void TOrderQueueGraph::Paint() {
    TCustomDrawDataPanel::Paint();
    const int left = Left(), top = Top(), width = Width(), height = Height();
    // Each half keeps 2 pixels free all round. At width 400 the buy panel covers 2 to 198 and the
    // sell panel 202 to 398, and the background shows as frame and divider.
    buyPanel_->SetBoundsRect(TRect{left + 2, top + 2, left + width / 2 - 2, top + height - 2});
    sellPanel_->SetBoundsRect(TRect{left + width / 2 + 2, top + 2, left + width - 2, top + height - 2});
    FillSolidRect(canvas_, BoundsRect(), Color(7));
    // Colours are passed on at each paint, so a new palette set on the graph alone reaches both
    // halves.
    buyPanel_->SetColors(colors_);
    sellPanel_->SetColors(colors_);
    buyPanel_->Paint();
    sellPanel_->Paint();
}

void TOrderQueueGraph::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseDown(button, shift, x, y);
    // The halves have the bounds of the latest paint, so clicks go by what is on the screen.
    if (buyPanel_->PtInPanel(x, y))
        buyPanel_->MouseDown(button, shift, x, y);
    else if (sellPanel_->PtInPanel(x, y))
        sellPanel_->MouseDown(button, shift, x, y);
}

void TOrderQueueGraph::MouseMove(TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseMove(shift, x, y);
    TOrderDetailPanel* child = buyPanel_->PtInPanel(x, y) ? buyPanel_.get() : sellPanel_->PtInPanel(x, y) ? sellPanel_.get() : nullptr;
    // Over the frame or the divider neither half is hit, and the cursor stays as it was.
    if (child == nullptr) return;
    child->MouseMove(shift, x, y);
    // The half decides on the cursor, but it is taken over here so that the graph itself reports
    // it.
    Cursor = child->Cursor;
}

void TOrderQueueGraph::SetSecurity(std::int64_t key) {
    TCustomDrawDataPanel::SetSecurity(key);
    // Both halves must change together, or one side would go on showing the old security's orders.
    buyPanel_->SetSecurity(key);
    sellPanel_->SetSecurity(key);
}

// --- Ranking graphs ------------------------------------------------------------------------------

TL2Rankings DecodeRankings(const TL2RankBlock& block) {
    TL2Rankings rankings{};
    platform::ByteReader in(block.data(), block.size());
    // Entries are read one after another, group by group, so the order of these loops is the
    // layout of the block.
    for (auto& group : rankings)
        for (auto& entry : group) DecodeInto(in, entry);
    return rankings;
}

TRankingGraphBase::TRankingGraphBase(TCanvas& canvas, IPanelHub& hub) : TCustomDrawDataPanel(canvas, hub) {}

// Only sends the request. Nothing is stored here; a later paint reads whatever block the hub then
// has.
void TRankingGraphBase::RefreshData() { hub_.RequestLevel2Rankings(); }

void TRankingGraphBase::Paint() {
    TCustomDrawDataPanel::Paint();
    FillSolidRect(canvas_, BoundsRect(), Color(7));
    // Four margins of 6 pixels and three equal columns. A width of 324 gives columns of 100,
    // starting at 6, 112 and 218.
    columnWidth_ = static_cast<int>(SafeRound((Width() - 24) / 3.0));
    // The tables show the block as it is; the refresh asked for the next one.
    rankings_ = DecodeRankings(hub_.Level2Rankings());
    // Made anew for each paint, so an empty row never keeps the name or close of an earlier
    // security. All look-ups are done before the first column is drawn.
    std::array<TColumnSecurities, 3> securities;
    for (int column = 0; column < 3; ++column) {
        const auto& group = rankings_[static_cast<std::size_t>(GroupOf(column))];
        for (int row = 0; row < kRankRowsShown; ++row) {
            const std::int64_t code = group[static_cast<std::size_t>(row)].innerCode;
            // An entry without a code is an empty row; PaintColumn skips it by the same test.
            if (code <= 0) continue;
            common::TTickerbookItem item;
            TRowSecurity& security = securities[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            // When the code is not in the book the name stays empty, and the row is still drawn
            // with its value and price.
            if (hub_.Item(code, item)) security.name = QString::fromStdString(platform::GbToUtf8(item.name));
            security.prevClose = hub_.PrevClose(code);
        }
    }
    for (int column = 0; column < 3; ++column) {
        const int x = Left() + 6 + column * (columnWidth_ + 6);
        PaintColumn(column, x, x + columnWidth_, Top() + 3, securities[static_cast<std::size_t>(column)]);
    }
}

void TRankingGraphBase::PaintColumn(int column, int x, int right, int top, const TColumnSecurities& securities) {
    const int bottom = BoundsRect().Bottom;
    FillSolidRect(canvas_, TRect{x, top, right, bottom}, Color(0));
    canvas_.Font.Color = Color(5);
    canvas_.Font.Style = fsBold;
    DrawDotHLine(canvas_, x, top + 40, right, Color(84), 3);
    // The column is split 2 : 3 : 2 into name, value and price. A width of 140 gives units of 20
    // with dividers at 40 and 100; the price part ends at the right edge and so takes up what
    // rounding leaves over.
    const int unit = static_cast<int>(SafeRound(columnWidth_ / 7.0));
    FillSolidRect(canvas_, TRect{x, top, right, top + 20}, Color(7));
    const TColumnTexts texts = TextsOf(column);
    DrawTextCenter(canvas_, x, right, top + 3, texts.title);
    DrawDotVLine(canvas_, x + 2 * unit, top + 40, bottom, Color(84), 3);
    DrawDotVLine(canvas_, x + 5 * unit, top + 40, bottom, Color(84), 3);
    canvas_.Brush.Style = bsClear;
    DrawTextCenter(canvas_, x, x + 2 * unit, top + 23, QStringLiteral("名称"));
    DrawTextCenter(canvas_, x + 2 * unit, x + 5 * unit, top + 23, texts.valueHead);
    DrawTextCenter(canvas_, x + 5 * unit, right, top + 23, QStringLiteral("现价"));

    const auto& group = rankings_[static_cast<std::size_t>(GroupOf(column))];
    for (int row = 0; row < kRankRowsShown; ++row) {
        canvas_.Font.Style = 0;
        canvas_.Font.Color = Color(5);
        // The line below a row is drawn before the test for an empty row, so the grid is complete
        // however few entries there are.
        DrawDotHLine(canvas_, x, top + 60 + 20 * row, right, Color(84), 3);
        const TL2RankEntry& entry = group[static_cast<std::size_t>(row)];
        if (entry.innerCode <= 0) continue;
        const int y = top + 43 + 20 * row;
        const TRowSecurity& security = securities[static_cast<std::size_t>(row)];
        canvas_.Brush.Style = bsClear;
        DrawTextCenter(canvas_, x, x + 2 * unit, y, security.name);
        DrawTextRight(canvas_, x + 5 * unit - ValueInset(), y, QString::number(SafeRound(entry.value)));
        // Coloured against the previous close looked up in Paint, since the entry itself is used
        // only for its code, value and price.
        canvas_.Font.Color = PriceColor(colors_, entry.price, security.prevClose);
        DrawTextRight(canvas_, right - PriceInset(), y, PriceText(entry.price, false));
    }
}

void TRankingGraphBase::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomDrawDataPanel::MouseDown(button, shift, x, y);
    int column = -1;
    for (int i = 0; i < 3; ++i) {
        // The same formula as in Paint; the two must change together, or clicks would land in the
        // wrong column. It uses the column width of the latest paint.
        const int start = Left() + 6 + i * (columnWidth_ + 6);
        if (start <= x && x <= start + columnWidth_) column = i;
    }
    const int rowTop = Top() + 43;
    // Clicks in a gap, on the headings or below the graph are dropped. The test against the first
    // row must come before the division, which would turn a click just above it into row 0.
    if (column < 0 || y < rowTop || y > BoundsRect().Bottom) return;
    // Rows are 20 pixels high and start at the heading's lower line. With Top 0, a click at y = 85
    // gives (85 - 43) / 20 = 2, the third row.
    const int row = (y - rowTop) / 20;
    if (row >= kRankRowsShown) return;
    SelectSecurity(rankings_[static_cast<std::size_t>(GroupOf(column))][static_cast<std::size_t>(row)].innerCode);
}

TRankingGraphBase::TColumnTexts TOrderRankingGraph::TextsOf(int column) const {
    // Side 0 gives the buying word and any other value the selling word; it is put into the titles
    // and value headings below, so one class serves both sides.
    const QString side = rankSide_ == 0 ? QStringLiteral("买") : QStringLiteral("卖");
    switch (column) {
        case 0:
            return {QStringLiteral("当日委") + side + QStringLiteral("总量排名"), QStringLiteral("委") + side + QStringLiteral("总量(手)")};
        case 1:
            return {QStringLiteral("当日撤") + side + QStringLiteral("总量排名"), QStringLiteral("撤") + side + QStringLiteral("总量(手)")};
        default:
            return {QStringLiteral("当日单笔委") + side + QStringLiteral("撤单排名"), QStringLiteral("单笔撤") + side + QStringLiteral("(手)")};
    }
}

// These titles do not depend on a side. The default case serves the last column, so a text is
// returned for any column number.
TRankingGraphBase::TColumnTexts TNowDealRankGraph::TextsOf(int column) const {
    switch (column) {
        case 0:
            return {QStringLiteral("单笔成交量排名"), QStringLiteral("成交量(手)")};
        case 1:
            return {QStringLiteral("单笔成交金额排名"), QStringLiteral("成交金额")};
        default:
            return {QStringLiteral("成交笔数排名"), QStringLiteral("成交笔数")};
    }
}

}  // namespace velmora
