// The quote table: layout numbers from a fixed text measurement, header presses (sort toggle,
// column move, release over a fixed cell), row selection, keys 33-40, the selected key, and what
// a paint shows.
#include <gtest/gtest.h>

#include <QImage>

#include "lists/pricetable/PriceTableTestSupport.h"
#include "quote/lists/pricetable/PriceGraph.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using namespace velmora;

// "测" measures 15 x 17: unit width 17, header 23, rows 21 pixels high.
QSize FixedMeasure(const TFont&, const QString&) { return {15, 17}; }

class PriceGraphTest : public testing::Test {
protected:
    void SetUp() override {
        table_.SetMeasure(FixedMeasure);
        table_.SetListKind(0);
        table_.SetColumnSet(csQuote);
        table_.SetBounds({0, 40, 612, 324});
        table_.Layout();
    }
    // The middle of a header cell and of a data row.
    QPoint HeaderCell(int j) const {
        const TRect& cell = table_.HeaderRow().cells.at(std::size_t(j));
        return {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
    }
    void Press(QPoint down, QPoint up) {
        table_.MouseDown(TMouseButton::mbLeft, down.x(), down.y());
        table_.MouseUp(TMouseButton::mbLeft, up.x(), up.y());
    }
    void PaintOn(QImage& image, const ColorBlock& colors) {
        TCanvasScope scope(canvas_, image);
        table_.Paint(colors);
    }

    TCanvas canvas_;
    TPriceGraph table_{canvas_};
};

TEST_F(PriceGraphTest, LayoutPlacesRowsAndCellsFromTheMeasuredCharacter) {
    EXPECT_EQ(table_.UnitWidth(), 17);
    EXPECT_EQ(table_.HeaderHeight(), 23);
    EXPECT_EQ(table_.RowHeight(), 21);
    EXPECT_EQ(table_.VisibleRows(), 12);  // (284 - 46) / 21 + 1
    EXPECT_EQ(table_.SelectedRow(), 0);
    EXPECT_EQ(table_.HeaderRow().bounds, (TRect{0, 40, 612, 63}));
    EXPECT_EQ(table_.Row(0).bounds, (TRect{0, 63, 612, 84}));
    EXPECT_EQ(table_.Row(11).bounds, (TRect{0, 294, 612, 315}));
    // Row number 3 units, code 6, name 5, then "涨幅" 4, "涨跌" 4, "现价" 5 ...
    const auto& cells = table_.Row(0).cells;
    EXPECT_EQ(cells[0], (TRect{0, 63, 51, 84}));
    EXPECT_EQ(cells[1], (TRect{51, 63, 153, 84}));
    EXPECT_EQ(cells[2], (TRect{153, 63, 238, 84}));
    EXPECT_EQ(cells[3], (TRect{238, 63, 306, 84}));
    EXPECT_EQ(cells[5], (TRect{374, 63, 459, 84}));

    struct Case {
        int height, visible, pageRows;
    };
    for (const Case& c : {Case{284, 12, 12}, Case{46 + 21 * 8, 9, 26}, Case{200, 8, 26}, Case{3000, 50, 50},
                          Case{10, 0, 26}}) {
        table_.SetBounds({0, 0, 600, c.height});
        table_.Layout();
        EXPECT_EQ(table_.VisibleRows(), c.visible) << c.height;
        EXPECT_EQ(table_.GetPageRows(), c.pageRows) << c.height;
    }
}

TEST_F(PriceGraphTest, HeaderPressesSortMoveAndEndDrags) {
    EXPECT_EQ(table_.SortColumn(), 3);
    EXPECT_EQ(table_.QuoteSortState().order, 0);
    // Dragging "涨跌" onto "成交量" moves it there, makes it the sort column and keeps the direction.
    table_.MouseDown(TMouseButton::mbLeft, HeaderCell(4).x(), HeaderCell(4).y());
    EXPECT_TRUE(table_.Dragging());
    EXPECT_EQ(table_.Cursor, crDrag);
    table_.MouseUp(TMouseButton::mbLeft, HeaderCell(6).x(), HeaderCell(6).y());
    EXPECT_TRUE(table_.Changed);
    EXPECT_FALSE(table_.Dragging());
    EXPECT_EQ(table_.SortColumn(), 6);
    EXPECT_EQ(table_.ColumnIdAt(6), 4);
    EXPECT_EQ(table_.ColumnIdAt(4), 5);
    EXPECT_EQ(table_.ColumnIdAt(5), 6);
    EXPECT_EQ(table_.QuoteSortState().sortColumn, 4);
    EXPECT_EQ(table_.QuoteSortState().order, 0);
    EXPECT_EQ(table_.QuoteSortState().rowCount, 12);
    // The moved column keeps its own width in its new place.
    const auto& header = table_.HeaderRow().cells;
    EXPECT_EQ(header[6].Right - header[6].Left, 4 * 17);
    EXPECT_EQ(header[4].Right - header[4].Left, 5 * 17);

    // A click on the sort column toggles the direction.
    Press(HeaderCell(6), HeaderCell(6));
    EXPECT_TRUE(table_.Changed);
    EXPECT_EQ(table_.QuoteSortState().order, 1);
    EXPECT_EQ(table_.QuoteSortState().sortColumn, 4);

    // Released over a fixed cell: only the drag ends.
    const auto order = table_.DisplayOrder();
    Press(HeaderCell(7), HeaderCell(1));
    EXPECT_FALSE(table_.Changed);
    EXPECT_FALSE(table_.Dragging());
    EXPECT_EQ(table_.DisplayOrder(), order);
    EXPECT_EQ(table_.QuoteSortState().order, 1);

    // The code header toggles the direction of a code sort; the number and name headers drop
    // the sort arrow and change nothing.
    Press(HeaderCell(1), HeaderCell(1));
    EXPECT_TRUE(table_.Changed);
    EXPECT_EQ(table_.QuoteSortState().sortColumn, 1);
    EXPECT_EQ(table_.QuoteSortState().order, 0);
    for (int fixed : {0, 2}) {
        Press(HeaderCell(fixed), HeaderCell(fixed));
        EXPECT_EQ(table_.SortColumn(), -1);
        EXPECT_FALSE(table_.Changed);
    }
    // A press on a data row released on the header sorts nothing.
    table_.MouseDown(TMouseButton::mbLeft, 300, 100);
    table_.MouseUp(TMouseButton::mbLeft, HeaderCell(5).x(), HeaderCell(5).y());
    EXPECT_FALSE(table_.Changed);
}

TEST_F(PriceGraphTest, ClicksSelectRowsButNotOnTheirBorders) {
    table_.MouseDown(TMouseButton::mbLeft, 300, 63 + 21 * 2 + 10);
    EXPECT_EQ(table_.SelectedRow(), 2);
    EXPECT_TRUE(table_.Changed);
    table_.MouseDown(TMouseButton::mbLeft, 300, 63 + 21 * 4);  // between rows 3 and 4
    EXPECT_EQ(table_.SelectedRow(), 2);
    EXPECT_FALSE(table_.Changed);
    table_.DblClick(300, 50);
    EXPECT_FALSE(table_.NotOnHeader);
    table_.DblClick(300, 100);
    EXPECT_TRUE(table_.NotOnHeader);
}

TEST_F(PriceGraphTest, KeysMoveTheSelectionAndScrollTheColumns) {
    struct Case {
        int selected;
        int firstScroll;
        std::uint16_t key;
        int expectSelected;
        int expectFirstScroll;
        bool changed;
    };
    // 12 visible rows; the A-share list has 32 columns, so the last first-scrolled column is 31.
    for (const Case& c : {Case{0, 3, 38, 11, 3, true}, Case{11, 3, 40, 0, 3, true}, Case{4, 3, 40, 5, 3, true},
                          Case{4, 3, 38, 3, 3, true}, Case{4, 3, 35, 11, 3, true}, Case{4, 3, 36, 0, 3, true},
                          Case{0, 3, 37, 0, 3, false}, Case{0, 5, 37, 0, 4, true}, Case{0, 3, 39, 0, 4, true},
                          Case{0, 31, 39, 0, 31, false}, Case{0, 30, 39, 0, 31, true}}) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " from row " << c.selected << " column " << c.firstScroll);
        table_.SetColumnSet(csQuote);
        table_.Layout();
        for (int i = 0; i < c.firstScroll - 3; ++i) {
            std::uint16_t right = 39;
            table_.KeyDown(right);
        }
        for (int i = 0; i < c.selected; ++i) {
            std::uint16_t down = 40;
            table_.KeyDown(down);
        }
        std::uint16_t key = c.key;
        table_.KeyDown(key);
        EXPECT_EQ(table_.SelectedRow(), c.expectSelected);
        EXPECT_EQ(table_.FirstScrollColumn(), c.expectFirstScroll);
        EXPECT_EQ(table_.Changed, c.changed);
    }
    // A scrolled table lays the first shown scrolled column out right after the name.
    EXPECT_EQ(table_.Row(0).cells[31].Left, 238);
    EXPECT_EQ(table_.Row(0).cells[4], (TRect{}));

    // Page Up and Page Down store the page request of the sort column.
    table_.SetColumnSet(csQuote);
    table_.Layout();
    std::uint16_t pageDown = 34;
    table_.KeyDown(pageDown);
    EXPECT_TRUE(table_.Changed);
    EXPECT_EQ(table_.QuoteSortState().sortColumn, 3);
    EXPECT_EQ(table_.QuoteSortState().firstRow, 0);
    EXPECT_EQ(table_.QuoteSortState().rowCount, 12);
    std::uint16_t pageUp = 33;
    table_.KeyDown(pageUp);
    EXPECT_EQ(table_.PageStart(), 0);
}

TEST_F(PriceGraphTest, SelectedKeyIsMinusOneBelowThePagesData) {
    table_.SetQuoteRows({pricetabletest::QuoteRow(11), pricetabletest::QuoteRow(12), pricetabletest::QuoteRow(13)});
    EXPECT_EQ(table_.GetSelectedKey(), 11);
    for (int i = 0; i < 2; ++i) {
        std::uint16_t down = 40;
        table_.KeyDown(down);
    }
    EXPECT_EQ(table_.GetSelectedKey(), 13);
    std::uint16_t down = 40;
    table_.KeyDown(down);
    EXPECT_EQ(table_.GetSelectedKey(), -1);
    table_.SetColumnSet(csQuote);  // nothing selected until the next layout
    EXPECT_EQ(table_.GetSelectedKey(), -1);
}

TEST_F(PriceGraphTest, PaintShowsHeaderRowsAndTheSelectedRowFill) {
    ColorBlock colors = TColorTheme::Scheme(0);
    table_.SetQuoteRows({pricetabletest::QuoteRow(11), pricetabletest::QuoteRow(12)});
    table_.RowNumberBase = 50;
    QImage image(612, 340, QImage::Format_RGB32);
    PaintOn(image, colors);
    EXPECT_EQ(table_.HeaderRow().captions[3], QStringLiteral("涨幅↓"));
    EXPECT_EQ(table_.HeaderRow().captions[1], QStringLiteral("证券代码"));
    EXPECT_EQ(table_.Row(0).captions[0], QStringLiteral("51"));
    EXPECT_EQ(table_.Row(1).captions[0], QStringLiteral("52"));
    EXPECT_EQ(table_.Row(0).captions[2], QStringLiteral("东泰银行"));
    EXPECT_EQ(table_.Row(0).captions[5], QStringLiteral("10.50"));
    EXPECT_EQ(table_.Row(0).colors[5], colors[kRiseColor]);
    EXPECT_TRUE(table_.Row(2).captions[1].isEmpty());
    // The selected row is filled with colour 73 where no text is; rows without data are not.
    const QRect firstRow(1, 64, 40, 19);
    EXPECT_GT(shelltest::CountColor(image, firstRow, colors[73]), 200);
    EXPECT_EQ(shelltest::CountColor(image, QRect(1, 64 + 21, 40, 19), colors[73]), 0);
    EXPECT_EQ(shelltest::CountColor(image, QRect(1, 64 + 42, 600, 19), colors[0]), 600 * 19);
}

// A market value wider than its column's catalogue width (in the program's font an eight-digit
// one is; the fixed measure here makes units wider, so the figure is longer) grows the column to
// show it whole, in the header too, and the columns after it move along.
TEST_F(PriceGraphTest, AColumnGrowsToShowItsWidestFigureWhole) {
    TPTAllStockRow row = pricetabletest::QuoteRow();
    row.FloatMarketValue = 123456789012.5;
    table_.SetQuoteRows({row});
    QImage image(1200, 340, QImage::Format_RGB32);
    table_.SetBounds({0, 40, 1200, 324});
    table_.Layout();
    const int catalogue = table_.Row(0).cells[8].Right - table_.Row(0).cells[8].Left;
    PaintOn(image, TColorTheme::Scheme(0));
    const TPriceRow& shown = table_.Row(0);
    ASSERT_EQ(shown.captions[8], QStringLiteral("123456789012.50"));
    const TRect& cell = shown.cells[8];
    EXPECT_GT(cell.Right - cell.Left, catalogue);
    EXPECT_LT(shown.measuredWidths[8], cell.Right - cell.Left - 3);
    EXPECT_EQ(table_.HeaderRow().cells[8], (TRect{cell.Left, 40, cell.Right, 63}));
    EXPECT_EQ(shown.cells[9].Left, cell.Right);
    // The next paint keeps the width: nothing jumps.
    PaintOn(image, TColorTheme::Scheme(0));
    EXPECT_EQ(table_.Row(0).cells[8], cell);
}

TEST_F(PriceGraphTest, OwnStocksTakePriceDecimalsFromTheirOwnMarket) {
    // A Shenzhen B share: three decimals only in Shanghai.
    table_.SetCodeLookups([](std::int64_t) { return std::uint8_t{4}; }, [](std::int64_t) { return std::uint8_t{2}; });
    TPTAllStockRow row = pricetabletest::QuoteRow();
    row.Price = 1.2345f;
    QImage image(612, 340, QImage::Format_RGB32);
    struct Case {
        std::uint8_t kind;
        const char* price;
    };
    for (const Case& c : {Case{0, "1.235"}, Case{11, "1.23"}, Case{10, "1.23"}}) {
        table_.SetListKind(c.kind);
        table_.SetColumnSet(csQuote);
        table_.Market = 1;
        table_.Layout();
        table_.SetQuoteRows({row});
        PaintOn(image, TColorTheme::Scheme(0));
        EXPECT_EQ(table_.Row(0).captions[5], QString::fromUtf8(c.price)) << int(c.kind);
    }
}

}  // namespace
