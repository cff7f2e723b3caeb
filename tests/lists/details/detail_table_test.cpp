// The detail-table painter drawn offscreen: column widths, the empty table, the volume bars, the
// restored-order boxes, selection and the descending sort.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "quote/lists/details/DetailTable.h"

namespace {

using namespace velmora;

TColor PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return ColorFromRgb(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

int CountRun(const QImage& image, int y, int from, int to, TColor color) {
    int count = 0;
    for (int x = from; x < to; ++x) count += PixelAt(image, x, y) == color;
    return count;
}

class DetailTableTest : public testing::Test {
protected:
    void SetUp() override {
        theme_ = TColorTheme::Create();
        theme_->SelectScheme(0);
        colors_ = theme_->Colors();
    }
    // Paints the table on a fresh image of the canvas.
    QImage Paint(TBaseF1Graph& table, int width = 600, int height = 400) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        TCanvasScope scope(canvas_, image);
        table.Paint();
        return image;
    }
    static TDetailRow Row(std::initializer_list<const char*> texts, TColor color = clWhite) {
        TDetailRow row;
        for (const char* text : texts) row.push_back({text, color});
        return row;
    }

    std::shared_ptr<TColorTheme> theme_;
    ColorBlock colors_{};
    TCanvas canvas_;
};

TEST_F(DetailTableTest, ColumnWidthsAreFractionsOfTheWidthRoundedHalfToEven) {
    struct Case {
        std::uint8_t kind;
        int width;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {kTickTable, 30, {4, 4, 4, 8, 8}},  // 4.5 -> 4, 7.5 -> 8
        {kPriceLevelTable, 100, {12, 20, 20, 20, 20}},
        {kReplayTable, 100, {12, 12, 10, 15, 10, 20, 20}},
        {kCancelSellTable, 50, {6, 10, 11, 10, 12}},
        {kPeriodTable, 1000, {50, 80, 80, 80, 80, 80, 120, 120, 80, 80, 80}},
        {kMorningMinutes, 10, {1, 2, 2, 2, 2}},  // 1.5 -> 2, 2.2 -> 2
        {kAfternoonMinutes, 3, {0, 0, 0, 1, 1}},  // narrower than the margin: widths of 0
    };
    for (const Case& c : cases) {
        TBaseF1Graph table(canvas_, c.kind, TRect{5, 20, 5 + c.width, 400});
        std::vector<int> widths;
        int x = 15;
        for (const TTitleItem& column : table.Columns()) {
            widths.push_back(column.width);
            EXPECT_EQ(column.x, x) << int(c.kind);
            EXPECT_EQ(column.y, 60);
            EXPECT_EQ(column.height, 25);
            x += column.width;
        }
        EXPECT_EQ(widths, c.widths) << "kind " << int(c.kind);
        Paint(table);  // even the narrowest table paints
    }
    // Right-aligned numbers, centred texts.
    TBaseF1Graph ticks(canvas_, kTickTable, TRect{0, 0, 300, 300});
    EXPECT_EQ(ticks.Columns()[2].sortKind, "S");
    EXPECT_EQ(ticks.Columns()[3].caption, "成交量(股)");
    // Kinds beyond the eight have no columns.
    TBaseF1Graph none(canvas_, 9, TRect{0, 0, 300, 300});
    EXPECT_TRUE(none.Columns().empty());
}

TEST_F(DetailTableTest, TheRowsThatFitFollowTheRectangle) {
    TBaseF1Graph table(canvas_, kTickTable, TRect{0, 0, 300, 300});
    EXPECT_EQ(table.VisibleRows(), 30);  // until the first rectangle
    table.SetBoundsRect(TRect{0, 20, 300, 620});
    EXPECT_EQ(table.VisibleRows(), 26);  // (600 - 40 - 25) / 20
    table.SetBoundsRect(TRect{0, 0, 300, 60});
    EXPECT_EQ(table.VisibleRows(), 0);
}

TEST_F(DetailTableTest, AnEmptyTableShowsItsTitlesAndNoSelectedLine) {
    TBaseF1Graph table(canvas_, kTickTable, TRect{0, 20, 400, 300});
    table.titleText = "东泰银行:: 逐笔成交明细";
    Paint(table);
    EXPECT_EQ(table.PaintedRows(), 0);
    EXPECT_EQ(table.RowsBottom(), 20 + 65);
    table.SelectPrevRow();
    EXPECT_EQ(table.SelectedRow(), -1);
    const QImage again = Paint(table);
    // The column titles are drawn in their colour, the caption in its own; nothing is highlighted.
    int titlePixels = 0, captionPixels = 0, selected = 0;
    for (int y = 0; y < again.height(); ++y)
        for (int x = 0; x < again.width(); ++x) {
            const TColor c = PixelAt(again, x, y);
            titlePixels += c == colors_[60] && y >= 60 && y < 85;
            captionPixels += c == colors_[17] && y >= 20 && y < 60;
            selected += c == colors_[73];
        }
    EXPECT_GT(titlePixels, 20);
    EXPECT_GT(captionPixels, 20);
    EXPECT_EQ(selected, 0);
    // The caption's separator line at the band's foot.
    EXPECT_EQ(PixelAt(again, 200, 20 + 36), colors_[7]);
    EXPECT_EQ(PixelAt(again, 200, 250), colors_[0]);
}

TEST_F(DetailTableTest, WindowTablesPaintFromTheirFirstRowWhateverTheTopRow) {
    for (const std::uint8_t kind : {kTickTable, kReplayTable, kCancelBuyTable, kCancelSellTable, kPriceLevelTable,
                                    kPeriodTable, kMorningMinutes}) {
        TBaseF1Graph table(canvas_, kind, TRect{0, 0, 500, 400});
        for (int i = 0; i < 5; ++i) table.rows.push_back(Row({"1", "2", "3", "4", "0.50", "6", "7", "0", ""}));
        table.topRow = 3;
        Paint(table);
        const bool window = kind == kTickTable || kind == kReplayTable || kind == kCancelBuyTable || kind == kCancelSellTable;
        EXPECT_EQ(table.PaintedRows(), window ? 5 : 2) << int(kind);
        EXPECT_EQ(table.RowsBottom(), 65 + table.PaintedRows() * 20);
    }
}

TEST_F(DetailTableTest, VolumeBarsKeepAMinimumWidthAndShowTheOuterShareInTheRiseColour) {
    // Column 4 of a 550-pixel table is 110 wide: bars run over 100 pixels from x0 = col.x + 10.
    TBaseF1Graph table(canvas_, kPriceLevelTable, TRect{0, 0, 550, 400});
    const TTitleItem& bar = table.Columns()[4];
    ASSERT_EQ(bar.width, 110);
    struct Case {
        const char* fraction;
        const char* volume;
        const char* outer;
        int barPixels;    // scheme colour 17
        int outerPixels;  // scheme colour 14
    };
    const Case cases[] = {
        {"0.00", "100", "0", 1, 0},   // end = x0 + 3: one pixel
        {"abc", "100", "0", 1, 0},    // no number counts 0
        {"0.01", "100", "0", 3, 0},   // a length of 1 is widened by 4
        {"0.02", "100", "0", 4, 0},   // and of 2
        {"0.03", "100", "0", 1, 0},   // 3 is not
        {"0.50", "100", "0", 48, 0},  // outer share 0: L2 = 2 draws no overlay
        {"0.50", "100", "50", 25, 23},
        {"0.50", "0", "50", 48, 0},   // no volume: no overlay
    };
    for (const Case& c : cases) table.rows.push_back(Row({"10.00", c.volume, "0", c.outer, c.fraction}));
    table.SetSelectedRow(-1);
    const QImage image = Paint(table);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int y = 65 + static_cast<int>(i) * 20 + 10;
        EXPECT_EQ(CountRun(image, y, bar.x, bar.x + bar.width, colors_[17]), cases[i].barPixels) << i;
        EXPECT_EQ(CountRun(image, y, bar.x, bar.x + bar.width, colors_[14]), cases[i].outerPixels) << i;
        // The bar starts one pixel right of x0.
        if (cases[i].barPixels + cases[i].outerPixels > 0) {
            EXPECT_EQ(PixelAt(image, bar.x + 10, y), colors_[0]) << i;
            EXPECT_NE(PixelAt(image, bar.x + 11, y), colors_[0]) << i;
        }
    }
    // The selected line fills the cells but the bar's, and its texts change colour.
    table.SetSelectedRow(0);
    const QImage selected = Paint(table);
    EXPECT_EQ(PixelAt(selected, table.Columns()[0].x + 2, 65 + 2), colors_[73]);
    EXPECT_EQ(PixelAt(selected, bar.x + bar.width - 2, 65 + 2), colors_[0]);
}

TEST_F(DetailTableTest, RestoredOrdersGetABoxOverTheirLinesInTheSidesColour) {
    TBaseF1Graph table(canvas_, kReplayTable, TRect{0, 0, 700, 400});
    // Groups 5, 3 and 7 in row order: 5 and 7 get boxes, 3 is never reached; a one-line group none.
    const std::vector<std::pair<const char*, const char*>> groups = {
        {"5", "BUY"}, {"5", "BUY"}, {"3", "SELL"}, {"3", "SELL"}, {"7", "SELL"}, {"7", "SELL"}, {"9", "BUY"}};
    for (const auto& [group, side] : groups) {
        TDetailRow row = Row({"1", "09:30:00", "100", "多方", "100", "10.00", "1000.00", group, side});
        row[3].color = colors_[14];
        table.rows.push_back(row);
    }
    table.rows[0][2].text = "300";  // the restored volume is the last matching row's
    table.rows[1][2].text = "1200";
    table.SetSelectedRow(-1);
    const QImage image = Paint(table);
    const TTitleItem& buys = table.Columns()[2];
    const TTitleItem& sells = table.Columns()[4];
    auto inside = [&](const TTitleItem& column, int line, TColor color) {
        return CountRun(image, 65 + line * 20 + 3, column.x + 1, column.x + column.width - 1, color);
    };
    EXPECT_GT(inside(buys, 0, kRestoredBuyColor), 0);
    EXPECT_GT(inside(buys, 1, kRestoredBuyColor), 0);
    EXPECT_EQ(inside(sells, 2, kRestoredSellColor), 0);
    EXPECT_EQ(inside(sells, 3, kRestoredSellColor), 0);
    EXPECT_GT(inside(sells, 4, kRestoredSellColor), 0);
    EXPECT_GT(inside(sells, 5, kRestoredSellColor), 0);
    EXPECT_EQ(inside(buys, 6, kRestoredBuyColor), 0);
    // One box over both lines: no line between them; the volume drawn in the direction's colour.
    EXPECT_EQ(PixelAt(image, buys.x + 3, 65 + 20), kRestoredBuyColor);
    EXPECT_GT(CountRun(image, 65 + 20, buys.x, buys.x + buys.width, colors_[14]), 0);
    // The legend replaces the caption line.
    EXPECT_NE(PixelAt(image, 300, 36), colors_[7]);

    // A selected line inside a group fills its box with the selection colour.
    table.SetSelectedRow(5);
    const QImage selected = Paint(table);
    EXPECT_EQ(PixelAt(selected, sells.x + 3, 65 + 4 * 20 + 3), colors_[73]);
    EXPECT_EQ(PixelAt(selected, buys.x + 3, 65 + 3), kRestoredBuyColor);
}

TEST_F(DetailTableTest, AClickSelectsTheLineUnderItMeasuredFromTheTablesTop) {
    TBaseF1Graph table(canvas_, kTickTable, TRect{0, 20, 400, 400});
    for (int i = 0; i < 3; ++i) table.rows.push_back(Row({"09:30:00", "10.00", "-", "100", "1000.00"}));
    Paint(table);
    ASSERT_EQ(table.RowsBottom(), 20 + 65 + 60);
    struct Case {
        int x, y, selected;
    };
    // Starting from line 1 each time: the title row and the caption select nothing.
    const Case cases[] = {{50, 65, 1}, {50, 84, 1}, {50, 85, 0}, {50, 104, 0}, {50, 105, 1}, {50, 144, 2},
                          {50, 145, 1}, {401, 90, 1}, {0, 90, 0}, {400, 130, 2}};
    for (const Case& c : cases) {
        table.SetSelectedRow(1);
        table.SelectRowAt(c.x, c.y);
        EXPECT_EQ(table.SelectedRow(), c.selected) << c.x << "," << c.y;
    }
    // Keys wrap over the painted lines.
    table.SetSelectedRow(2);
    table.SelectNextRow();
    EXPECT_EQ(table.SelectedRow(), 0);
    table.SelectPrevRow();
    EXPECT_EQ(table.SelectedRow(), 2);
    table.SelectPrevRow();
    EXPECT_EQ(table.SelectedRow(), 1);
    // The selected line is filled across the table.
    const QImage image = Paint(table);
    EXPECT_EQ(PixelAt(image, 12, 20 + 65 + 20 + 1), colors_[73]);
    EXPECT_EQ(PixelAt(image, 12, 20 + 65 + 1), colors_[0]);
}

TEST_F(DetailTableTest, SortingIsDescendingStableAndNumericForNumberColumns) {
    TBaseF1Graph table(canvas_, kTickTable, TRect{0, 0, 400, 400});
    EXPECT_TRUE(table.SortPending());
    const char* prices[] = {"10.5", "9", "abc", "10.5", "100", "-1", "9.90"};
    for (int i = 0; i < 7; ++i) table.rows.push_back(Row({std::to_string(i).c_str(), prices[i], i % 2 ? "多方" : "空方"}));
    auto order = [&](int column) {
        std::string ids;
        for (const TDetailRow& row : table.rows) ids += row[column].text;
        return ids;
    };
    table.SortByColumn(1);
    EXPECT_FALSE(table.SortPending());
    EXPECT_EQ(order(0), "4036125");  // 100, 10.5, 10.5, 9.90, 9, abc (0), -1
    table.SortByColumn(1);           // no toggle
    EXPECT_EQ(order(0), "4036125");
    table.SortByColumn(2);           // bytes: "空方" (E7 A9 BA) before "多方" (E5 A4 9A), stable
    EXPECT_EQ(order(0), "4062315");
    table.rows.push_back(Row({"7"}));  // a short row sorts as an empty cell
    table.SortByColumn(1);
    EXPECT_EQ(order(0).back(), '5');
}

}  // namespace
