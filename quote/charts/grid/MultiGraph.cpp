// The multi-chart grid: paging, the page's requests, and the drawing of each small minute chart.
#include "quote/charts/grid/MultiGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/GbText.h"
#include "quote/hub/TimeUtil.h"
#include "quote/panels/DrawUtils.h"

namespace velmora {
namespace {

// Keeps a local copy of the browse list and shows one page of it as square cells, each a small
// price and volume chart. Paint and RequestData both re-read the list and call Layout again, since
// Layout derives the cell size and resets a page that no longer exists. Paging and cell-count
// changes only alter state; Wheel follows them with RequestData. Mouse commands use the list, page
// and cell size left by the last of these calls. PaintCell fetches one security and draws frame,
// title, axis and curves from it.
constexpr int kFirstTradingPoint = 10;  // points 0-9 are the call-auction minutes

int Round(double value) { return static_cast<int>(SafeRound(value)); }

}  // namespace

TGridPriceRange GridPriceRange(float price, float prevClose, float high, float low, bool threeDecimals) {
    TGridPriceRange range;
    // Written as a negated test so that a NaN input also fails it and gives the invalid range.
    if (!(price > 0 && prevClose > 0 && high > 0 && low > 0 && high >= low)) return range;
    // The larger move from the previous close is used on both sides, which keeps that close in the
    // middle. With a close of 10, high 10.3 and low 9.9, the span is 0.3 and the range 9.7 to
    // 10.3.
    const float span = std::max(high - prevClose, prevClose - low);
    const float tick = threeDecimals ? 0.001f : 0.01f;
    range.valid = true;
    range.top = prevClose + span;
    range.bottom = prevClose - span;
    // The axis has three steps each way, so each step must be at least one tick or labels would
    // repeat. With a close of 10 and a span of 0.02, the range becomes 9.97 to 10.03.
    if (span / 3 < tick) {
        range.top = prevClose + 3 * tick;
        range.bottom = prevClose - 3 * tick;
    } else if (span / prevClose < 0.01f) {
        // A span under one percent is widened to one percent: a close of 10 and a span of 0.05
        // give 9.90 to 10.10.
        range.top = prevClose * 1.01f;
        range.bottom = prevClose * 0.99f;
    }
    return range;
}

// The list and its count must change together, because paging and indexing check against the
// count.
void TMultiGraph::ReadList() {
    list_ = hub_.BrowseList();
    listCount_ = static_cast<int>(list_.size());
}

void TMultiGraph::LoadListAt(std::int64_t code) {
    ReadList();
    const auto found = std::find(list_.begin(), list_.end(), code);
    if (found != list_.end()) page_ = static_cast<int>(found - list_.begin()) / cells_;
}

// Pages count from 0, so 8 securities in 4 cells end on page 1 and 9 on page 2; an empty list
// gives page 0.
int TMultiGraph::LastPage() const { return listCount_ > 0 ? (listCount_ - 1) / cells_ : 0; }

void TMultiGraph::NextPage() { page_ = page_ + 1 > LastPage() ? 0 : page_ + 1; }

void TMultiGraph::PrevPage() { page_ = page_ - 1 < 0 ? LastPage() : page_ - 1; }

void TMultiGraph::FewerCells() {
    if (cells_ == 16) {
        cells_ = 9;
    } else if (cells_ == 9) {
        cells_ = 4;
    }
    Layout();
}

// The page number is kept, not the securities on it. With 20 securities, page 4 of 4 cells does
// not exist with 9 cells, where the last page is 2, so Layout returns to page 0.
void TMultiGraph::MoreCells() {
    if (cells_ == 4) {
        cells_ = 9;
    } else if (cells_ == 9) {
        cells_ = 16;
    }
    Layout();
}

void TMultiGraph::SetCellsPerPage(int cells) {
    if (cells == 4 || cells == 9 || cells == 16) cells_ = cells;
    Layout();
}

void TMultiGraph::Layout() {
    dimension_ = cells_ == 16 ? 4 : cells_ == 9 ? 3 : 2;
    // Integer division may leave a few unused pixels at the right and bottom edges.
    cellWidth_ = width_ / dimension_;
    cellHeight_ = height_ / dimension_;
    priceDivisions_ = 3;
    if (page_ > LastPage()) page_ = 0;
}

// Stores the size only; the cell sizes follow at the next Layout.
void TMultiGraph::SetClientSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

std::vector<std::int64_t> TMultiGraph::PageCodes() const {
    std::vector<std::int64_t> codes;
    for (int k = 0; k < cells_; ++k) {
        const int index = page_ * cells_ + k;
        if (index >= listCount_) break;
        codes.push_back(list_[static_cast<std::size_t>(index)]);
    }
    return codes;
}

void TMultiGraph::RequestData() {
    // Cancelling comes first, so that it drops earlier requests and not the ones sent below.
    hub_.CancelPendingRequests();
    Layout();
    ReadList();
    Layout();  // the list may have shrunk under the page
    const std::vector<std::int64_t> codes = PageCodes();
    if (!codes.empty()) {
        hub_.RequestCustomQuotes(codes);
        hub_.RequestMultiMinutes(codes);
    }
    hub_.RequestMarketIndexes();
}

void TMultiGraph::MouseMove(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
}

std::optional<std::int64_t> TMultiGraph::SecurityUnderMouse() const {
    if (listCount_ == 0 || cellWidth_ <= 0 || cellHeight_ <= 0) return std::nullopt;
    // Cells run down a column first, so the row adds 1 and the column adds the dimension. On page
    // 1 of 9 cells, row 1 and column 2 give 1 + 9 + 6 = 16.
    int index = mouseY_ / cellHeight_ + page_ * cells_ + (mouseX_ / cellWidth_) * dimension_;
    // Over an empty cell behind the end of the list, this gives the last security.
    index = std::clamp(index, 0, listCount_ - 1);
    return list_[static_cast<std::size_t>(index)];
}

bool TMultiGraph::DblClick() {
    const std::optional<std::int64_t> code = SecurityUnderMouse();
    if (!code) return false;
    // The hub receives a view of this copy, which stays valid even if the call leads back here and
    // list_ is replaced.
    const std::vector<std::int64_t> fresh = list_;
    hub_.SetBrowseList(fresh, *code);
    commands_.Execute({.id = TCommandId::ShowMinuteChart, .code = *code});
    return true;
}

bool TMultiGraph::AddUnderMouseToOwnStocks() {
    const std::optional<std::int64_t> code = SecurityUnderMouse();
    if (!code) return false;
    commands_.Execute({.id = TCommandId::AddCustomStock, .code = *code});
    return true;
}

void TMultiGraph::Wheel(bool down, bool ctrl) {
    if (down) {
        if (ctrl) {
            MoreCells();
        } else {
            NextPage();
        }
    } else if (ctrl) {
        FewerCells();
    } else {
        PrevPage();
    }
    RequestData();
}

void TMultiGraph::DrawGridLines(TCanvas& canvas, const ColorBlock& colors) const {
    for (int i = 1; i < dimension_; ++i) {
        DrawVLine(canvas, i * cellWidth_, 0, height_ - 1, colors[3]);
        DrawHLine(canvas, 0, i * cellHeight_, width_ - 1, colors[3]);
    }
}

void TMultiGraph::Paint(TCanvas& canvas, const ColorBlock& colors) {
    // Cleared before the index check, so a paint that draws nothing also leaves no old labels.
    volumeLabels_.clear();
    if (hub_.IsIndex(hub_.CurrentSecurity())) return;
    FillSolidRect(canvas, TRect{0, 0, width_, height_}, colors[0]);
    canvas.Brush.Style = bsClear;
    canvas.Pen.Color = colors[3];
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    canvas.Rectangle(0, 0, width_, height_ + 1);
    Layout();
    DrawGridLines(canvas, colors);
    ReadList();
    Layout();
    if (list_.empty()) return;
    for (int k = 0; k < cells_; ++k) {
        const int index = page_ * cells_ + k;
        if (index >= listCount_) break;
        const Cell cell = CellOf(k, dimension_);
        PaintCell(canvas, colors, index, cell.column, cell.row);
    }
}

void TMultiGraph::PaintCell(TCanvas& canvas, const ColorBlock& colors, int index, int column, int row) const {
    const TGridSecurity security = hub_.Security(list_[static_cast<std::size_t>(index)]);
    if (security.code == 0) return;
    const TAllStockNowData& now = security.now;
    const float price = now.price, prevClose = now.prevClose;
    const bool three = security.threeDecimals;

    // The frame leaves 45 pixels at the left for axis labels and 16 above for the title. With
    // cells 300 wide, column 1 has left 301, right 597 and a frame from 346 to 592.
    const int left = column * cellWidth_ + 1, right = (column + 1) * cellWidth_ - 3;
    const int top = row * cellHeight_ + 1, bottom = (row + 1) * cellHeight_ - 1;
    const int pl = left + 45, pt = top + 16, pr = right - 5, pb = bottom - 6;

    const TGridPriceRange range = GridPriceRange(price, prevClose, now.high, now.low, three);
    const auto& points = security.minutes.Items();
    float volumeMax = 0;
    std::vector<float> prices, averages, volumes;
    for (std::size_t i = kFirstTradingPoint; i < points.size(); ++i) {
        volumeMax = std::max(volumeMax, points[i].volume);
        // A minute without a price repeats the one before it, starting from the open: an open of
        // 10 and prices 0, 10.2, 0 give 10, 10.2, 10.2. Otherwise the line would drop to zero.
        const float lastPrice = prices.empty() ? now.open : prices.back();
        const float lastAverage = averages.empty() ? now.open : averages.back();
        prices.push_back(points[i].price > 0 ? points[i].price : lastPrice);
        averages.push_back(points[i].averagePrice > 0 ? points[i].averagePrice : lastAverage);
        volumes.push_back(points[i].volume);
    }
    // Headroom above the tallest bar; the volume labels use this raised maximum too.
    volumeMax *= 1.1f;

    // Frame, tinted in dense grids on a black background.
    if (colors[0] == clBlack && (cells_ == 9 || cells_ == 16) && price > 0 && prevClose > 0) {
        if (price > prevClose) FillSolidRect(canvas, TRect{pl, pt, pr, pb}, ColorFromRgb(64, 0, 0));
        if (price < prevClose) FillSolidRect(canvas, TRect{pl, pt, pr, pb}, ColorFromRgb(0, 64, 0));
    }
    canvas.Brush.Style = bsClear;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;
    canvas.Pen.Color = colors[3];
    canvas.Rectangle(pl, pt, pr, pb);
    // Two solid lines split the frame into thirds: prices above the previous close, prices below
    // it, and volume.
    DrawHLine(canvas, pl, pt + (pb - pt) / 3, pr - 1, colors[3]);
    DrawHLine(canvas, pl, pt + ((pb - pt) * 2) / 3, pr - 1, colors[3]);

    // Title: name [code], price, change and its arrow.
    canvas.Font = TFont{};
    canvas.Font.Name = QStringLiteral("宋体");
    canvas.Font.Size = 9;
    canvas.Font.Charset = GB2312_CHARSET;
    canvas.Font.Color = colors[6];
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = colors[7];
    // The name is in a GB encoding and needs converting, while the code text is used as it is.
    const QString title = QString::fromStdString(platform::GbToUtf8(security.name)) + QStringLiteral("[") +
                          QString::fromStdString(security.codeText) + QStringLiteral("]");
    canvas.TextOut(pl, pt - 13, title);
    canvas.Brush.Style = bsClear;
    if (price > 0 && prevClose > 0) {
        const TColor color = PriceColor(colors, price, prevClose);
        if (pl + 110 < right - 3) DrawPriceLeft(canvas, pl + 110, pt - 14, price, color, three, false);
        if (pl + 192 < right - 3) {
            const float change = (price - prevClose) / prevClose * 100;
            DrawPriceRightSmall(canvas, pl + 192, pt - 14, change, color, false, true);
            canvas.Font = TFont{};
            canvas.Font.Charset = GB2312_CHARSET;
            canvas.Font.Color = color;
            canvas.Brush.Style = bsClear;
            // Beside the percent sign and on the title's line, so that it covers neither the
            // change nor the chart's frame; left out where the cell is too narrow for it.
            const QString arrow = price > prevClose ? QStringLiteral("↑") : QStringLiteral("↓");
            canvas.Font.Size = 11;  // the percent sign's font: it starts 8 pixels left of the end
            const int arrowLeft = pl + 192 - 8 + canvas.TextWidth(QStringLiteral("%")) + 1;
            canvas.Font.Size = 9;
            // An unchanged price also gets the down arrow in the variable above, so the inequality
            // test is what keeps it from being drawn.
            if (price != prevClose && arrowLeft + canvas.TextWidth(arrow) <= right) {
                canvas.TextOut(arrowLeft, pt - 13, arrow);
            }
        }
    }

    // Dotted grid.
    const int e = (pb - pt) / 3;
    for (int d = 1; d <= 2; ++d) {
        for (int band = 0; band < 3; ++band) {
            // Two dotted lines divide each third again. With e = 30 they lie at 10, 20, 40, 50, 70
            // and 80 below the top, between the solid lines at 30 and 60.
            DrawDotHLine(canvas, pl, pt + Round(e * d / 3.0 + band * e), pr - 2, colors[84], 2);
        }
    }
    for (int i = 1; i <= 3; ++i) DrawDotVLine(canvas, pl + Round((pr - pl) * i / 4.0), pt, pb - 2, colors[84], 2);
    for (int i = 0; i <= 3; ++i) {
        // These lines fall halfway between the quarter lines: for a width of 200, at 25, 75, 125
        // and 175.
        DrawDotVLine(canvas, pl + Round((pr - pl) * i / 4.0 + (pr - pl) / 8), pt, pb - 2, colors[84], 4);
    }

    // Left axis: the previous close, three steps each way, two volume steps.
    const int a = (pb - pt) / 3;
    // The previous close belongs to the first solid line; 8 pixels up sets the text beside it.
    const int y0 = pt + a - 8;
    DrawPriceRightSmall(canvas, pl - 3, y0, prevClose, colors[11], three, false);
    if (range.valid && range.top > 0 && range.bottom > 0) {
        for (int i = 1; i <= 3; ++i) {
            const float step = i * (range.top - prevClose) / 3;
            DrawPriceRightSmall(canvas, pl - 3, y0 - Round(a * i / 3.0), prevClose + step, colors[14], three, false);
            DrawPriceRightSmall(canvas, pl - 3, y0 + Round(a * i / 3.0), prevClose - step, colors[16], three, false);
        }
        canvas.Font = TFont{};
        canvas.Font.Name = QStringLiteral("Verdana");
        canvas.Font.Size = 7;
        canvas.Font.Color = colors[17];
        canvas.Brush.Style = bsClear;
        for (int o = 1; o <= 2; ++o) {
            // Labels are in lots at one and two thirds of the raised maximum: 330000 with 100 per
            // lot gives 1100 and 2200.
            const QString label = QString::number(SafeRound(o * static_cast<double>(volumeMax) / security.sharesPerLot / 3));
            DrawTextRight(canvas, pl - 3, pb - 6 - Round(a * o / 3.0), label);
            volumeLabels_.push_back({security.code, label});
        }
    }

    // Price and average lines, volume bars.
    if (!range.valid || now.open <= 0 || range.top == prevClose) return;
    const int g = (bottom - pt - 8) / 3;
    const int mid = pt + g;
    const auto yOf = [&](float value) {
        // The previous close maps to mid and the top of the range to g pixels above it. With a
        // close of 10, a top of 10.3 and g = 30, a price of 10.1 lies 10 pixels above mid.
        const int y = Round(mid - g * (value - prevClose) / (range.top - prevClose));
        // Values outside the range stay within the two price bands. The inner max keeps the upper
        // bound from falling below the lower one in tiny cells, which std::clamp does not allow.
        return std::clamp(y, pt + 1, std::max(pt + 1, bottom - g - 9));
    };
    // Position 0 is the first trading point, not the first stored one, and the width is divided
    // into 242 steps.
    const auto xOf = [&](std::size_t m) { return Round(pl + (pr - pl) * static_cast<double>(m) / 242); };
    const auto line = [&](const std::vector<float>& values, TColor color) {
        if (values.empty()) return;
        std::vector<TPoint> polyline;
        polyline.reserve(values.size());
        for (std::size_t m = 0; m < values.size(); ++m) polyline.push_back(TPoint{xOf(m), yOf(values[m])});
        canvas.Pen.Color = color;
        canvas.Pen.Style = psSolid;
        canvas.Polyline(polyline);
    };
    line(prices, colors[21]);
    line(averages, colors[22]);
    // Without any volume the maximum is 0 and the bar height would divide by it. Because of the
    // headroom, the tallest bar takes 30 pixels when g is 33.
    if (volumeMax > 0) {
        for (std::size_t m = 0; m < volumes.size(); ++m) {
            const int x = xOf(m);
            DrawVLine(canvas, x, bottom - 7 - Round(g * volumes[m] / volumeMax), bottom - 7, colors[23]);
        }
    }
}

}  // namespace velmora
