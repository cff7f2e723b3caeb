// The detail-table painter: columns by fractions of the width, caption, titles, rows, the volume
// bars, the restored-order boxes, selection and the descending sort.
#include "quote/lists/details/DetailTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "quote/hub/TimeUtil.h"

namespace velmora {
namespace {

// Scheme colours the tables use.
constexpr int kBackground = 0;
// These numbers are indexes into the scheme block, not colours: a line is drawn in
// scheme[kGridLine]. They therefore pick up a new theme as soon as Paint refreshes the block.
constexpr int kGridLine = 4;
constexpr int kCaptionLine = 7;
constexpr int kCaptionText = 17;
constexpr int kSelectedBack = 73;
constexpr int kSelectedText = 74;

// One column before it has a size. BuildColumns turns the fraction into pixels and copies the sort
// kind, which decides both the alignment in CellText and the comparison in SortByColumn.
struct TColumnPlan {
    const char* caption;
    double fraction;
    const char* sortKind;
};
using TColumnSet = std::vector<TColumnPlan>;

// Indexed by the table's kind, so the sets must stand in the order of TDetailKind. Painters also
// rely on column positions: index 4 of the price-level set holds the bar, and indexes 2 and 4 of
// the replay set take the buy and sell boxes. The fractions of each set add up to less than 1, for
// example 0.95 for the tick table.
const std::array<TColumnSet, kDetailKinds>& ColumnSets() {
    static const std::array<TColumnSet, kDetailKinds> sets = {{
        {{"时间", 0.15, "D"}, {"价格", 0.15, "D"}, {"多空", 0.15, "S"}, {"成交量(股)", 0.25, "D"}, {"金额", 0.25, "D"}},
        {{"价格", 0.12, "D"}, {"成交量(手)", 0.2, "D"}, {"内盘", 0.2, "D"}, {"外盘", 0.2, "D"}, {"成交量图", 0.2, "D"}},
        {{"序号", 0.12, "S"},
         {"时间", 0.12, "D"},
         {"买单(股)", 0.1, "D"},
         {"多空", 0.15, "S"},
         {"卖单(股)", 0.1, "D"},
         {"成交价格", 0.2, "D"},
         {"金额", 0.2, "D"}},
        {{"序号", 0.12, "S"}, {"撤买时间", 0.2, "D"}, {"委买量(股)", 0.22, "D"}, {"委买价格", 0.2, "D"}, {"委买金额", 0.24, "D"}},
        {{"序号", 0.12, "S"}, {"撤卖时间", 0.2, "D"}, {"委卖量(股)", 0.22, "D"}, {"委卖价格", 0.2, "D"}, {"委卖金额", 0.24, "D"}},
        {{"序号", 0.05, "S"},
         {"时间", 0.08, "S"},
         {"开盘", 0.08, "D"},
         {"收盘", 0.08, "D"},
         {"最高", 0.08, "D"},
         {"最低", 0.08, "D"},
         {"成交量", 0.12, "D"},
         {"金额", 0.12, "D"},
         {"涨幅", 0.08, "D"},
         {"振幅", 0.08, "D"},
         {"换手率", 0.08, "D"}},
        {{"序号", 0.1, "S"}, {"时间", 0.15, "S"}, {"价格", 0.15, "D"}, {"成交量", 0.22, "D"}, {"金额", 0.22, "D"}},
        {{"序号", 0.1, "S"}, {"时间", 0.15, "S"}, {"价格", 0.15, "D"}, {"成交量", 0.22, "D"}, {"金额", 0.22, "D"}},
    }};
    return sets;
}

// Indexed by kind like the column sets, so a new kind needs an entry at the same position in both.
constexpr const char* kDefaultTitles[kDetailKinds] = {
    "股票名称:: 逐笔成交明细", "股票名称:: 分价成交明细", "股票名称:: 盘口还原",   "股票名称:: 撤买明细",
    "股票名称:: 撤卖明细",     "股票名称::   日报表",     "股票名称:: 上午成交明细", "股票名称:: 下午成交明细",
};


QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Cuts the fraction off towards zero: "12.9" gives 12 and "-12.9" gives -12.
int CellInt(const std::string& text) { return static_cast<int>(std::trunc(CellNumber(text))); }

}  // namespace

// The length is negative when a text is wider than its cell. The offset is then negative too, and
// the overhang is spread over both sides. Half(5) is 2 and Half(7) is 4.
int Half(int length) { return static_cast<int>(SafeRound(length / 2.0)); }

double CellNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no leading plus, so without this step "+1.25" would
    // count as 0.
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be a number: "12.5%" and "1,200" leave characters over and give 0, as an
    // empty text does. The finite check is needed because from_chars also reads "inf" and "nan"; a
    // NaN would break the ordering in SortByColumn.
    if (error != std::errc() || end != last || !std::isfinite(value)) return 0;
    return value;
}

TBaseF1Graph::TBaseF1Graph(TCanvas& canvas, std::uint8_t kind, const TRect& rect)
    : canvas_(canvas), theme_(TColorTheme::Create()), bounds_(rect), kind_(kind) {
    // The colours must be loaded before FillBackground, which reads them, and the canvas is
    // painted already during construction.
    scheme = theme_->Colors();
    Reset();
    FillBackground();
}

std::string TBaseF1Graph::DefaultTitle(std::uint8_t kind) { return kind < kDetailKinds ? kDefaultTitles[kind] : ""; }

std::string TBaseF1Graph::Title() const { return titleText.empty() ? DefaultTitle(kind_) : titleText; }

// Puts the layout, selection and sort flag back to their defaults but keeps the rows and the
// rectangle. The visible row count is a plain 30 here until SetBoundsRect works it out from the
// height. BuildColumns comes last because it places the columns with the margins and heights set
// above it.
void TBaseF1Graph::Reset() {
    titleText.clear();
    titleRowHeight_ = 25;
    rowHeight_ = 20;
    topRow = 0;
    visibleRows_ = 30;
    selectedRow_ = 0;
    leftMargin_ = 10;
    bandHeight_ = 40;
    sortFlag_ = true;
    paintedRows_ = 0;
    BuildColumns();
}

// Needs the current bounds, so it has to run again after SetBoundsRect. An unknown kind returns at
// once; a new table of such a kind has no columns, and PaintRows then draws no rows.
void TBaseF1Graph::BuildColumns() {
    if (kind_ >= kDetailKinds) return;
    const int width = bounds_.Width();
    columns_.clear();
    for (const TColumnPlan& plan : ColumnSets()[kind_]) {
        TTitleItem column;
        column.caption = plan.caption;
        column.width = static_cast<int>(SafeRound(width * plan.fraction));
        column.sortKind = plan.sortKind;
        columns_.push_back(std::move(column));
    }
    LayoutColumns();
}

// Sets the columns side by side from the left margin. A tick table 400 pixels wide at Left 0 has
// widths 60, 60, 60, 100, 100, so its columns start at 10, 70, 130, 190 and 290.
void TBaseF1Graph::LayoutColumns() {
    int x = bounds_.Left + leftMargin_;
    for (TTitleItem& column : columns_) {
        column.x = x;
        column.y = bounds_.Top + bandHeight_;
        column.height = titleRowHeight_;
        x += column.width;
    }
}

void TBaseF1Graph::SetBoundsRect(const TRect& rect) {
    bounds_ = rect;
    // Only whole rows count: a height of 575 leaves 510 pixels under the band and title row, which
    // gives 25 rows of 20. A very low rectangle can make the count negative, which PaintRows
    // treats as 0.
    visibleRows_ = (rect.Bottom - rect.Top - bandHeight_ - titleRowHeight_) / rowHeight_;
}

// The order matters, since each step draws over the one before. The scheme is read first so that
// the whole table is drawn in one set of colours.
void TBaseF1Graph::Paint() {
    scheme = theme_->Colors();
    try {
        FillBackground();
        PaintHeader();
        PaintRows(topRow);
    } catch (...) {
        // A half-drawn table stays on the canvas; the next paint draws it whole.
    }
}

void TBaseF1Graph::FillBackground() {
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = scheme[kBackground];
    // The pen takes the fill colour so that the rectangle shows no outline. The brush is cleared
    // at the end, so that texts drawn next do not fill a box behind themselves.
    canvas_.Pen.Color = scheme[kBackground];
    canvas_.Pen.Mode = pmCopy;
    canvas_.Rectangle(bounds_);
    canvas_.Brush.Style = bsClear;
}

void TBaseF1Graph::PaintHeader() {
    canvas_.Brush.Color = scheme[kBackground];
    canvas_.Pen.Color = scheme[kBackground];
    canvas_.Font.Name = QStringLiteral("宋体");
    canvas_.Font.Size = 14;
    canvas_.Font.Style = fsBold;
    canvas_.Font.Color = scheme[kCaptionText];
    // The caption band is cleared in the background colour before the title goes on.
    canvas_.Brush.Style = bsSolid;
    canvas_.Rectangle(bounds_.Left + leftMargin_, 0, bounds_.Right, bandHeight_);
    canvas_.Brush.Style = bsClear;
    canvas_.Pen.Color = scheme[kRiseColor];
    const QString title = Text(Title());
    canvas_.TextOut(bounds_.Left + Half(bounds_.Width() - canvas_.TextWidth(title)),
                    bounds_.Top + Half(bandHeight_ - canvas_.TextHeight(title)), title);

    canvas_.Font.Style = 0;
    canvas_.Pen.Width = 1;
    canvas_.Pen.Color = scheme[kCaptionLine];
    if (kind_ != kReplayTable) {
        canvas_.MoveTo(bounds_.Left + leftMargin_, bounds_.Top + 36);
        canvas_.LineTo(bounds_.Right, bounds_.Top + 36);
    } else {
        // The replay table's legend of the two box colours instead of the line.
        canvas_.Font.Size = 9;
        const QString block = QStringLiteral("█ ");
        const QString buy = QStringLiteral("还原的大买单 ");
        const QString legend = QStringLiteral("█ 还原的大买单 █ 还原的大卖单");
        // The legend ends 20 pixels from the right edge. It is drawn in pieces because its blocks
        // and words differ in colour; each piece starts at the measured width of the text before
        // it. The font size must be set before these measurements.
        const int x0 = bounds_.Right - canvas_.TextWidth(legend) - 20;
        constexpr int y = 40;
        canvas_.Font.Color = kRestoredBuyColor;
        canvas_.TextOut(x0, y, QStringLiteral("█"));
        canvas_.Font.Color = scheme[kPlainText];
        canvas_.TextOut(x0 + canvas_.TextWidth(block), y, buy);
        canvas_.Font.Color = kRestoredSellColor;
        canvas_.TextOut(x0 + canvas_.TextWidth(block + buy), y, QStringLiteral("█"));
        canvas_.Font.Color = scheme[kPlainText];
        canvas_.TextOut(x0 + canvas_.TextWidth(block + buy + block), y, QStringLiteral("还原的大卖单"));
    }

    canvas_.Font.Size = 12;
    for (const TTitleItem& column : columns_) {
        // Captions go through the same routine as the cells, so a title lines up with the texts
        // below it.
        CellText(column, column.y, column.height, column.caption, scheme[kTitleText]);
        if (kind_ == kReplayTable) {
            canvas_.Brush.Color = scheme[kGridLine];
            canvas_.FrameRect(TRect{column.x, column.y, column.x + column.width, column.y + column.height});
            canvas_.Brush.Style = bsClear;
        }
    }
}

// Measures with the font the caller has set, so the font must be chosen first. In a column at x
// 100 with width 60, a text 30 wide starts at 115 when centred and at 120 when right-aligned. The
// clear brush keeps a selection fill visible behind the text.
void TBaseF1Graph::CellText(const TTitleItem& column, int top, int height, const std::string& text, TColor color) {
    if (text.empty()) return;
    const QString shown = Text(text);
    const int width = canvas_.TextWidth(shown);
    const int x = column.sortKind == "S" ? column.x + Half(column.width - width) : column.x + column.width - width - 10;
    canvas_.Font.Color = color;
    canvas_.Brush.Style = bsClear;
    canvas_.TextOut(x, top + Half(height - canvas_.TextHeight(shown)), shown);
}

void TBaseF1Graph::PaintRows(int top) {
    canvas_.Pen.Color = scheme[kBackground];
    canvas_.Font.Name = QStringLiteral("SYSTEM");
    canvas_.Font.Size = 10;
    canvas_.Font.Style = fsBold;
    // A negative top row would become a huge index when cast to an unsigned type below.
    if (top < 0) top = 0;
    if (kind_ == kTickTable || kind_ == kReplayTable || kind_ == kCancelBuyTable || kind_ == kCancelSellTable) top = 0;

    int lines = 0;
    if (!columns_.empty()) {
        const int firstTop = columns_[0].y + titleRowHeight_;
        // The page stops at the last row: with 100 rows, top row 90 and 25 visible rows, 10 lines
        // are drawn. A top row past the end draws none.
        const std::size_t end = std::min(rows.size(), static_cast<std::size_t>(top) + std::max(visibleRows_, 0));
        for (std::size_t r = static_cast<std::size_t>(top); r < end; ++r, ++lines) {
            const TDetailRow& row = rows[r];
            const int rowTop = firstTop + lines * rowHeight_;
            const int rowBottom = rowTop + rowHeight_;
            // The selection is a line of the page and not an index into the rows, so the highlight
            // stays in place while the rows scroll under it.
            const bool selected = lines == selectedRow_;
            // The price-level table highlights cell by cell, which leaves the bar column without a
            // selection fill. The other tables fill the whole line at once.
            if (kind_ == kPriceLevelTable) {
                for (std::size_t i = 0; i < row.size() && i < columns_.size(); ++i) {
                    const TTitleItem& column = columns_[i];
                    if (i == 4) {
                        PaintVolumeBar(row, column, rowTop, rowBottom);
                        continue;
                    }
                    if (selected) {
                        canvas_.Brush.Style = bsSolid;
                        canvas_.Brush.Color = scheme[kSelectedBack];
                        canvas_.FillRect(TRect{column.x, rowTop, column.x + column.width, rowBottom});
                    }
                    CellText(column, rowTop, rowHeight_, row[i].text, selected ? scheme[kSelectedText] : row[i].color);
                }
                continue;
            }
            if (selected) {
                canvas_.Brush.Style = bsSolid;
                canvas_.Brush.Color = scheme[kSelectedBack];
                canvas_.FillRect(TRect{bounds_.Left + leftMargin_, rowTop, bounds_.Right, rowBottom});
            }
            // A replay row carries its group number and side in cells 7 and 8. They steer
            // PaintRestoredOrders and are not shown as text.
            const std::size_t shown = kind_ == kReplayTable ? std::min<std::size_t>(row.size(), 7) : row.size();
            for (std::size_t i = 0; i < shown && i < columns_.size(); ++i) {
                const TTitleItem& column = columns_[i];
                CellText(column, rowTop, rowHeight_, row[i].text, selected ? scheme[kSelectedText] : row[i].color);
                if (kind_ == kReplayTable) {
                    canvas_.Brush.Color = scheme[kGridLine];
                    canvas_.FrameRect(TRect{column.x, rowTop, column.x + column.width, rowBottom});
                }
            }
        }
    }
    // Both values are written at every pass, even when nothing was drawn, because mouse and key
    // selection take their limits from the last painted page.
    paintedRows_ = lines;
    rowsBottom_ = bounds_.Top + bandHeight_ + titleRowHeight_ + paintedRows_ * rowHeight_;
    canvas_.Brush.Style = bsClear;
    // The boxes come last because they cover volume cells and grid lines already drawn above.
    if (kind_ == kReplayTable) PaintRestoredOrders();
}

// Draws the bar in two layers: its full length from cell 4, a fraction of the column width, then
// the share of cell 3 in cell 1 over its left part.
void TBaseF1Graph::PaintVolumeBar(const TDetailRow& row, const TTitleItem& column, int rowTop, int rowBottom) {
    const int x0 = column.x + 10;
    const double fraction = row.size() > 4 ? CellNumber(row[4].text) : 0;
    // In a column 110 wide a fraction of 0.5 gives 50 of the 100 pixels after the inset.
    const int length = static_cast<int>(std::trunc(fraction * (column.width - 10)));
    int end = column.x + 10 + length;
    // Very short bars are lengthened so that something stays visible once a pixel is taken off
    // each end: length 0 becomes 3, and lengths 1 and 2 grow by 4.
    if (end == x0) end += 3;
    if (x0 + 1 >= end - 1) end += 4;
    canvas_.Brush.Style = bsSolid;
    canvas_.Brush.Color = scheme[kCaptionText];
    canvas_.Pen.Color = scheme[kCaptionText];
    canvas_.Pen.Mode = pmCopy;
    canvas_.Rectangle(x0 + 1, rowTop + 1, end - 1, rowBottom - 1);

    const double volume = row.size() > 1 ? CellNumber(row[1].text) : 0;
    int outer = 0;
    // With volume 1000, cell 3 at 400 and a bar of 50 pixels, the second layer is 20 long. The
    // check on the volume prevents a division by zero.
    if (volume > 0 && row.size() > 3) outer = static_cast<int>(std::trunc(CellNumber(row[3].text) / volume * (end - x0)));
    // A length of 2 fails the test below, so a share of nothing leaves the bar in its first
    // colour.
    if (outer <= 0) outer = 2;
    const int end2 = column.x + 10 + outer;
    if (x0 + 1 < end2 - 1) {
        canvas_.Brush.Color = scheme[kRiseColor];
        canvas_.Pen.Color = scheme[kRiseColor];
        canvas_.Rectangle(x0 + 1, rowTop + 1, end2 - 1, rowBottom - 1);
    }
    canvas_.Brush.Color = scheme[kBackground];
    canvas_.Pen.Color = scheme[kBackground];
    canvas_.Brush.Style = bsClear;
}

// Draws one box over the volume cells of each restored order that spans several shown rows. Rows
// numbered 0, 3, 3, 0, 5, 5 give a box over rows 1 to 2 and one over rows 4 to 5; group 0 means no
// order. Group numbers must rise down the rows, since a lower number below a higher one is not
// picked up.
void TBaseF1Graph::PaintRestoredOrders() {
    if (columns_.size() < 5) return;
    const int shown = std::min(visibleRows_, static_cast<int>(rows.size()));
    auto group = [&](int r) {
        const TDetailRow& row = rows[static_cast<std::size_t>(r)];
        return row.size() > kReplayGroupCell ? CellInt(row[kReplayGroupCell].text) : 0;
    };
    auto side = [&](int r) -> const std::string& {
        // Static because the lambda returns a reference, which must stay valid after the call.
        static const std::string none;
        const TDetailRow& row = rows[static_cast<std::size_t>(r)];
        return row.size() > kReplaySideCell ? row[kReplaySideCell].text : none;
    };
    int g = 0;
    // Each pass handles one group, and there cannot be more groups than shown rows.
    for (int pass = 0; pass < visibleRows_; ++pass) {
        // The next group is the first one, in row order, numbered above the last one handled.
        int next = 0;
        for (int r = 0; r < shown && next == 0; ++r)
            if (group(r) > g) next = group(r);
        g = next;
        int first = -1, last = -1, volume = 0;
        for (int r = 0; r < shown; ++r) {
            if (group(r) != g) continue;
            if (first < 0) first = r;
            last = r;
            const TDetailRow& row = rows[static_cast<std::size_t>(r)];
            // The order's volume is read from the buy or the sell column according to the side; if
            // several rows of the group have one, the last counts.
            if (side(r) == kRestoredBuy && row.size() > 2) volume = CellInt(row[2].text);
            if (side(r) == kRestoredSell && row.size() > 4) volume = CellInt(row[4].text);
        }
        // A group with a single shown row gets no box and keeps its ordinary cell.
        if (first == last) continue;
        if (g == 0 || first >= static_cast<int>(rows.size())) break;
        const bool buy = side(first) == kRestoredBuy;
        if (!buy && side(first) != kRestoredSell) continue;
        const TTitleItem& column = columns_[buy ? 2 : 4];
        const int top = column.y + titleRowHeight_ + first * rowHeight_;
        // One past the last row, so the box includes it: rows 1 to 2 at height 20 make a box 40
        // pixels high.
        const int bottom = column.y + titleRowHeight_ + (last + 1) * rowHeight_;
        // Line and row numbers agree here because the replay table paints from its first row.
        // Selecting any row in the span highlights the whole box.
        const bool selected = selectedRow_ >= first && selectedRow_ <= last;
        canvas_.Brush.Style = bsSolid;
        canvas_.Brush.Color = selected ? scheme[kSelectedBack] : (buy ? kRestoredBuyColor : kRestoredSellColor);
        canvas_.Pen.Color = scheme[kGridLine];
        canvas_.Pen.Mode = pmCopy;
        canvas_.Rectangle(column.x, top, column.x + column.width, bottom);
        const TDetailRow& firstRow = rows[static_cast<std::size_t>(first)];
        const TColor color = firstRow.size() > 3 ? firstRow[3].color : scheme[kPlainText];
        CellText(column, top, bottom - top, std::to_string(volume), color);
    }
    canvas_.Brush.Style = bsClear;
}

void TBaseF1Graph::SelectRowAt(int x, int y) {
    // Measured from the table's top, so a click on the caption or the title row selects nothing.
    const int firstTop = bounds_.Top + bandHeight_ + titleRowHeight_;
    if (x < bounds_.Left || x > bounds_.Right || y < firstTop || y >= rowsBottom_) return;
    selectedRow_ = (y - firstTop) / rowHeight_;
}

void TBaseF1Graph::SelectNextRow() {
    ++selectedRow_;
    // Stepping past the last painted line wraps to the first: with 10 lines, 9 is followed by 0.
    if (selectedRow_ > visibleRows_ || selectedRow_ >= paintedRows_) selectedRow_ = 0;
}

void TBaseF1Graph::SelectPrevRow() {
    --selectedRow_;
    // Wraps from the first line to the last painted one. With nothing painted this gives -1, which
    // matches no line.
    if (selectedRow_ < 0) selectedRow_ = paintedRows_ - 1;
}

void TBaseF1Graph::SortByColumn(int column) {
    // Cleared before the column is checked, so even a request for a column that does not exist
    // ends the pending state.
    sortFlag_ = false;
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return;
    const std::string& sortKind = columns_[static_cast<std::size_t>(column)].sortKind;
    const auto c = static_cast<std::size_t>(column);
    static const std::string empty;
    // A row too short for the column counts as an empty text, which is 0 in a numeric sort and
    // comes last in a text sort.
    auto cell = [c](const TDetailRow& row) -> const std::string& { return c < row.size() ? row[c].text : empty; };
    if (sortKind == "D") {
        // Keys parsed once, then one stable pass: the order a descending bubble sort leaves.
        std::vector<std::pair<double, std::size_t>> keys;
        keys.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) keys.emplace_back(CellNumber(cell(rows[i])), i);
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<TDetailRow> sorted;
        sorted.reserve(rows.size());
        // Each index occurs once among the keys, so every row is moved exactly once. Keys 5, 9, 5
        // give the order 1, 0, 2.
        for (const auto& key : keys) sorted.push_back(std::move(rows[key.second]));
        rows = std::move(sorted);
    } else if (sortKind == "S") {
        std::stable_sort(rows.begin(), rows.end(), [&](const TDetailRow& a, const TDetailRow& b) {
            const std::string& x = cell(a);
            const std::string& y = cell(b);
            // The arguments are swapped to sort in descending order. Bytes compare as unsigned, so
            // the bytes of Chinese characters in UTF-8 rank above ASCII whether or not char is
            // signed.
            return std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(), [](char p, char q) {
                return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
            });
        });
    }
}

}  // namespace velmora
