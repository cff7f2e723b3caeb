// The page kit: number texts, the list conventions (zebra, dashes, colours, fit height), the date
// combo, the unit menu, the note panel, the charts and the table-driven list page.
#include <gtest/gtest.h>

#include <QAction>
#include <QBarSet>
#include <QDate>
#include <QGraphicsRectItem>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <clocale>
#include <cmath>

#include "fundamentals/viewer/ControlCenter.h"
#include "fundamentals/viewer/F10Form.h"
#include "fundamentals/viewer/FrameRegistry.h"
#include "fundamentals/viewer/ScrollBox.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/FloatHolder.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/PageFormat.h"
#include "fundamentals/viewer/kit/TableFill.h"
#include "fundamentals/ProbePages.h"
#include "fundamentals/ViewerTestSupport.h"
#include "support/DrawnCharts.h"

using namespace corvane;
using viewertest::ProcessUntil;
using viewertest::Settle;

namespace {

// --- Number texts --------------------------------------------------------------------------------

TEST(PageFormat, ValuesInTheUnitOfTheMenu) {
    // A Money cell is divided by the unit before it is rounded to two places: 123456789 /
    // 100000000 gives "1.23". Rounding comes before the dash, so 400000 / 100000000 = 0.004 reads
    // "0.00" and is dashed although the amount is not zero. The GB2312 string is given 8 bytes
    // long, four for the two characters, then a NUL and "pad", and its text must stop at the NUL.
    const struct {
        TCell cell;
        TValueFormat format;
        double divisor;
        const char* text;
        bool dash;  // drawn as "-" by a list that dashes "0.00" only
    } cases[] = {
        {1234567.891, TValueFormat::Money, 1, "1,234,567.89", false},
        {123456789.0, TValueFormat::Money, 100000000, "1.23", false},
        {400000.0, TValueFormat::Money, 100000000, "0.00", true},
        {0.0, TValueFormat::Money, 10000, "0.00", true},
        {-1234.5, TValueFormat::Number, 10000, "-1,234.50", false},  // Number ignores the unit
        {25.5, TValueFormat::Percent, 1, "25.50%", false},
        {std::int64_t{1234567}, TValueFormat::Integer, 1, "1,234,567", false},
        {std::int64_t{20070415}, TValueFormat::Text, 1, "20070415", false},
        {std::string("\xBB\xE3\xCD\xA8\0pad", 8), TValueFormat::Text, 1, "汇通", false},
        {TCell{}, TValueFormat::Money, 1, "", false},
    };
    for (const auto& c : cases) {
        const QString text = ValueText(c.cell, c.format, c.divisor);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.text;
        // The dash is judged on the finished text, not on the number, so the empty text of an
        // empty cell stays empty here.
        EXPECT_EQ(DrawnAsDash(text.toStdString(), false), c.dash) << c.text;
    }
}

TEST(PageFormat, ChangeValuesDoNotFollowTheNumericLocale) {
    // Copied into a string because the text setlocale returns may be overwritten by the next
    // setlocale call, and the old name is needed at the end.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        // setlocale returns null for a locale the machine does not have; that one is skipped
        // rather than failed.
        if (!std::setlocale(LC_NUMERIC, locale)) continue;
        // In German the comma is the decimal sign and the dot groups digits, so a parser that
        // follows LC_NUMERIC would read this text differently. The result has to be the same
        // number under each locale.
        EXPECT_EQ(ChangeValue("-1,234.5%"), -1234.5) << locale;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // check in the loop is an EXPECT, which does not return early and cannot skip this step.
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(PageFormat, DashesAndChangeValues) {
    // Without the flag just the exact text "0.00" becomes a dash. With it the empty text, "0" and
    // "0.00%" do too, but "0.001" is a real value and stays, and "-" is not converted again.
    const struct {
        const char* text;
        bool dash, dashWithZeros;
    } dashes[] = {{"0.00", true, true}, {"", false, true}, {"0", false, true}, {"0.00%", false, true},
                  {"0.001", false, false}, {"-", false, false}, {"1.00", false, false}};
    for (const auto& d : dashes) {
        EXPECT_EQ(DrawnAsDash(d.text, false), d.dash) << d.text;
        EXPECT_EQ(DrawnAsDash(d.text, true), d.dashWithZeros) << d.text;
    }
    // A percent sign, grouping commas, a leading plus and blanks around the number are accepted.
    // Text that is not wholly a number counts as 0, so "1x" gives 0 and not 1.
    const std::pair<const char*, double> changes[] = {
        {"12.50%", 12.5}, {"-1,234.5", -1234.5}, {"0.00%", 0}, {"abc", 0}, {"", 0}, {" 3 ", 3}, {"+2", 2}, {"1x", 0}};
    for (const auto& [text, value] : changes) EXPECT_EQ(ChangeValue(text), value) << text;
}

TEST(PageFormat, NotePanelOpensBelowOrAboveTheCell) {
    // panel 100 high, list 33 below the top of a 400-high container
    EXPECT_EQ(NotePanelTop(100, QRect(0, 40, 200, 20), 33, 400), 33 + 59);   // below the row
    // QRect::bottom() is top + height - 1, here 319. Below the row the panel would end at 33 + 319
    // + 100 = 452, past 400, so its bottom goes to the row's top instead: 33 + 300 - 100 = 233.
    EXPECT_EQ(NotePanelTop(100, QRect(0, 300, 200, 20), 33, 400), 33 + 300 - 100);  // would reach below: above
    // The row's bottom is 248 + 20 - 1 = 267, and 33 + 267 + 100 = 400, the container's height
    // exactly. Touching the end still counts as fitting, so the comparison must not be strict.
    EXPECT_EQ(NotePanelTop(100, QRect(0, 248, 200, 20), 33, 400), 33 + 267);  // exactly fits
}

// --- Lists ---------------------------------------------------------------------------------------

struct Holder {
    std::string name;  // GB2312
    double shares;
    double percent;
    double change;
};

// One table drives both the columns and the cell texts, which keeps captions, widths, formats and
// getters in step. The tests address the columns by position, 0 to 3, so a field inserted in the
// middle shifts their checks. The table is built anew on each call, so a caller may change its
// copy.
std::vector<TField<Holder>> HolderFields() {
    using F = TValueFormat;
    // The name column has width 0 and takes what the fixed columns leave. The shares are Money and
    // follow the unit, while the change is a Number and keeps its value in whatever unit is
    // chosen.
    return {
        {{QStringLiteral("股东名称"), 0, Qt::AlignLeft | Qt::AlignVCenter, csLink}, F::Text,
         [](const Holder& h) { return TCell{h.name}; }},
        {{QStringLiteral("持股数(股)"), 110, Qt::AlignRight | Qt::AlignVCenter}, F::Money,
         [](const Holder& h) { return TCell{h.shares}; }},
        {{QStringLiteral("持股比例"), 80, Qt::AlignRight | Qt::AlignVCenter}, F::Percent,
         [](const Holder& h) { return TCell{h.percent}; }},
        {{QStringLiteral("增减"), 80, Qt::AlignRight | Qt::AlignVCenter, csChange}, F::Number,
         [](const Holder& h) { return TCell{h.change}; }},
    };
}

// The three records cover the special cases between them: the second has zero shares and a zero
// percentage for the dashes, and the changes 100, -20 and 0 cover the three signs for the colours.
const std::vector<Holder> kHolders = {
    {"\xBB\xE3\xCD\xA8", 1234567.891, 25.5, 100},  // 汇通
    {"\xBB\xAA\xD4\xF3", 0, 0, -20},               // 华泽
    {"\xBD\xA8\xD2\xF8", 400000, 3.25, 0},         // 建银
};

TEST(ListView, RecordsFillRowsByTheFieldTable) {
    TF10ListView list;
    SetFieldColumns(&list, HolderFields());
    // With a divisor of 10000 the first holder's 1234567.891 becomes 123.4567891 and reads
    // "123.46"; the percentage beside it is not divided.
    FillRecords(&list, kHolders, HolderFields(), 10000);
    ASSERT_EQ(list.topLevelItemCount(), 3);
    QTreeWidgetItem* first = list.topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("汇通"));
    EXPECT_EQ(first->text(1), QStringLiteral("123.46"));
    EXPECT_EQ(first->text(2), QStringLiteral("25.50%"));
    EXPECT_EQ(first->textAlignment(1), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(list.LookOf(list.topLevelItem(1), 1).shown, QStringLiteral("-"));     // 0 in any unit
    EXPECT_EQ(list.LookOf(list.topLevelItem(1), 2).shown, QStringLiteral("0.00%"));  // only with zerosToo
    // The dash is part of how a cell looks, not of its stored text, so the switch takes effect
    // without filling the list again.
    list.SetDashZeros(true);
    EXPECT_EQ(list.LookOf(list.topLevelItem(1), 2).shown, QStringLiteral("-"));
}

TEST(ListView, CellColoursFollowTheConventions) {
    TF10ListView list;
    auto fields = HolderFields();
    // The title style is added to the link style the column already has, so one cell can show both
    // the title background and the underline.
    fields[0].column.style |= csTitle;
    SetFieldColumns(&list, fields);
    FillRecords(&list, kHolders, fields);
    list.resize(500, 120);
    list.show();
    // WinColor reads red from the lowest byte: 0xEEFFFF is red FF, green FF, blue EE. 15135487 is
    // 0xE6F2FF, hence red 255, green 242, blue 230.
    const QColor even = WinColor(0xEEFFFF), odd = WinColor(0xFFFFFF), selected = WinColor(15135487);
    EXPECT_EQ(even, QColor(255, 255, 238));
    EXPECT_EQ(selected, QColor(255, 242, 230));
    EXPECT_EQ(list.LookOf(list.topLevelItem(0), 1).background, even);  // the first row is even
    EXPECT_EQ(list.LookOf(list.topLevelItem(1), 1).background, odd);
    EXPECT_EQ(list.LookOf(list.topLevelItem(0), 0).background, WinColor(kColorBand));  // title column
    EXPECT_EQ(list.LookOf(list.topLevelItem(0), 3).text, QColor(Qt::red));             // +100
    EXPECT_EQ(list.LookOf(list.topLevelItem(1), 3).text, QColor(0, 0x80, 0));          // -20
    // A change of zero takes the colour of a gain; green is for values below zero.
    EXPECT_EQ(list.LookOf(list.topLevelItem(2), 3).text, QColor(Qt::red));             // 0
    EXPECT_TRUE(list.LookOf(list.topLevelItem(0), 0).underlined);
    // Row 2 is an even row, so its zebra colour would be the light yellow; the selection has to
    // win over it.
    list.topLevelItem(2)->setSelected(true);
    EXPECT_EQ(list.LookOf(list.topLevelItem(2), 1).background, selected);

    // What a person sees: each row's cells in its colour.
    Settle();
    // The viewport is grabbed, not the whole list, because visualRect gives viewport coordinates;
    // the header and the frame would shift the samples.
    const QImage image = list.viewport()->grab().toImage();
    auto centre = [&](int row, int column) {
        // The sample has to hit bare background, since a pixel of a glyph or a grid line has
        // another colour. The figures are right-aligned, so the point lies left of the cell's
        // centre and a little above it.
        return list.visualRect(list.model()->index(row, column)).center() + QPoint(-30, -5);
    };
    EXPECT_EQ(QColor(image.pixel(centre(0, 1))), even);
    EXPECT_EQ(QColor(image.pixel(centre(1, 1))), odd);
    EXPECT_EQ(QColor(image.pixel(centre(2, 1))), selected);
    // The title column's text is left-aligned, so this sample stays near the cell's top left
    // corner, three pixels in from the edges.
    EXPECT_EQ(QColor(image.pixel(list.visualRect(list.model()->index(1, 0)).topLeft() + QPoint(3, 3))),
              WinColor(kColorBand));
}

TEST(ListView, CellFocusNamesTheColumnAndMarksItsRow) {
    TF10ListView list;
    SetFieldColumns(&list, HolderFields());
    // With cell focus on, a click has two results: the column is remembered for FocusedColumn, and
    // the whole row takes the selected colour, also in cells that were not clicked.
    list.SetCellFocus(true);
    FillRecords(&list, kHolders, HolderFields());
    list.resize(500, 120);
    list.show();
    Settle();
    const QRect cell = list.visualRect(list.model()->index(1, 2));
    // The event goes to the viewport because that is the widget whose coordinates visualRect
    // returns, and the one on which an item view receives its mouse clicks.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(list.FocusedColumn(), 2);
    EXPECT_EQ(list.currentItem(), list.topLevelItem(1));
    EXPECT_EQ(list.LookOf(list.topLevelItem(1), 1).background, WinColor(15135487));
    // The neighbouring row keeps its zebra colour, so the mark belongs to the clicked row alone.
    EXPECT_EQ(list.LookOf(list.topLevelItem(0), 1).background, WinColor(0xEEFFFF));
}

TEST(ListView, ChildRowsCountTheirIndexWithinTheirParent) {
    TF10ListView list;
    list.SetColumns({{QStringLiteral("项目")}, {QStringLiteral("值")}});
    auto* group = new QTreeWidgetItem(&list, QStringList{"a"});
    auto* child0 = new QTreeWidgetItem(group, QStringList{"b"});
    auto* child1 = new QTreeWidgetItem(group, QStringList{"c"});
    auto* next = new QTreeWidgetItem(&list, QStringList{"d"});
    // The zebra counts from 0 within the parent, so the group's first child is even. A running
    // count over the visible rows would give the two children 1 and 2 and swap their colours.
    EXPECT_EQ(list.LookOf(child0, 1).background, WinColor(0xEEFFFF));
    EXPECT_EQ(list.LookOf(child1, 1).background, WinColor(0xFFFFFF));
    // This is the second top-level item, index 1 and therefore odd; the children standing above it
    // do not count.
    EXPECT_EQ(list.LookOf(next, 1).background, WinColor(0xFFFFFF));
    EXPECT_EQ(list.LookOf(group, 1).background, WinColor(0xEEFFFF));
}

TEST(ListView, FitHeightHoldsEveryRowAndAnEmptyListGetsItsFixedHeight) {
    // The panel is declared before the list on purpose: locals are destroyed in reverse order, so
    // the child list leaves its parent before the parent goes. The other way round the panel would
    // delete an object on the stack.
    QWidget panel;
    TF10ListView list(&panel);
    SetFieldColumns(&list, HolderFields());
    list.resize(500, 40);
    // The arguments after the panel are the height for an empty list, the space above the list and
    // the space below it. Here 53 - 12 - 10 leaves 31 px for the list, enough for its header, so
    // the designed height stands.
    EXPECT_EQ(list.FitHeight(&panel, 53, 12, 10), 53);
    EXPECT_EQ(panel.height(), 53);
    // A designed height that cannot hold the header in this font grows to it.
    EXPECT_EQ(list.FitHeight(&panel, 53, 33, 10), 33 + list.EmptyHeight() + 10);
    EXPECT_GT(panel.height(), 53);

    std::vector<Holder> many;
    for (int i = 0; i < 25; ++i) many.push_back(kHolders[i % 3]);
    FillRecords(&list, many, HolderFields());
    const int height = list.FitHeight(&panel, 53, 33, 10);
    // With rows the result follows the list's new height: the 33 px above, the 10 px below and 13
    // px more, which the height of an empty list does not include.
    EXPECT_EQ(height, list.height() + 33 + 10 + 13);
    // The panel is shown rather than the list, because a child widget becomes visible with its
    // parent.
    panel.show();
    Settle();
    // The last row lies wholly inside the list, and nothing is left to scroll.
    const QRect last = list.visualItemRect(list.topLevelItem(24));
    // QRect::bottom() is one less than the edge, so a last row flush with the viewport gives
    // height - 1. The two checks allow a pixel either way: a larger value means a cut row, a
    // smaller one an empty strip below it.
    EXPECT_LE(last.bottom(), list.viewport()->height());
    EXPECT_GE(last.bottom(), list.viewport()->height() - 2);
    EXPECT_EQ(list.verticalScrollBar()->maximum(), 0);
}

TEST(ListView, BandsSitAboveTheirColumns) {
    TF10ListView list;
    list.SetColumns({{QStringLiteral("项目"), 100}, {QStringLiteral("本年数"), 100}, {QStringLiteral("上年同期数"), 100}});
    // Measured before the bands are set, as the height of a header with one level of captions;
    // afterwards the same header has to hold two.
    const int plain = list.header()->sizeHint().height();
    list.SetBands({{QStringLiteral("金额"), 1, 2}});
    EXPECT_GT(list.header()->sizeHint().height(), plain);
}

TEST(ListView, ColumnWidthsFromThePlanAndTheTexts) {
    // Without auto width: {100, 0, 0} in 301 leaves 201 to share, 100 and 101, so the odd pixel
    // goes to the last column. A date needing 92 in a column of 80 gets 92, and the column without
    // a width gets 300 - 92 = 208. With {100, 200} and needs of {150, 50}, the 50 missing px come
    // from the second column, which has 150 to spare.
    const struct {
        const char* name;
        // planned holds the designed widths, 0 for a column without one and -1 for a hidden
        // column. least is what the texts need; for a hidden column it is ignored, which is why
        // the 50 in that case changes nothing.
        std::vector<int> planned, least;
        // A target, not a hard limit: {200, 200} in 300 stays as designed, and needs of {150, 150}
        // in 200 are granted in full because neither column has room to give.
        int available;
        // Auto width scales the plan first and then grants the texts their room. {100, 300} in 200
        // is halved to {50, 150}; if the first column's text needs 80, the missing 30 come off the
        // second, giving {80, 120}.
        bool autoWidth;
        std::vector<int> widths;
    } cases[] = {
        {"planned widths that hold their texts", {100, 80}, {60, 70}, 300, false, {100, 80}},
        {"columns without a width share the rest", {100, 0, 0}, {0, 0, 0}, 301, false, {100, 100, 101}},
        {"a date wider than its column", {80, 0}, {92, 10}, 300, false, {92, 208}},
        {"what the texts add comes from room to spare", {100, 200}, {150, 50}, 300, false, {150, 150}},
        {"auto width scales to the list", {100, 300}, {0, 0}, 200, true, {50, 150}},
        {"auto width, then the texts win", {100, 300}, {80, 0}, 200, true, {80, 120}},
        {"auto width counts a column without a width as 100", {100, 0}, {0, 0}, 400, true, {200, 200}},
        {"columns wider than the list by design stay", {200, 200}, {0, 0}, 300, false, {200, 200}},
        {"a hidden column keeps out of it", {-1, 100, 0}, {50, 0, 0}, 300, false, {-1, 100, 200}},
        {"texts that cannot fit win over the list's width", {80, 80}, {150, 150}, 200, false, {150, 150}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitColumnWidths(c.planned, c.least, c.available, c.autoWidth), c.widths) << c.name;
}

// The height of one line of wrapped text.
int OneLine(const QFontMetrics& metrics) {
    // Measured with the same call and the same wrap flag as the longer texts, so that a text's
    // height can be compared with, or divided by, the height of one line.
    return metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("X")).height();
}

// The width a caption or a cell text needs as the list draws it (margins and grid line included).
int DrawnWidth(const QFont& font, const QString& text, int padding) {
    // The padding comes from the caller because captions and cells differ: the checks below pass 8
    // for a caption and 9 for a cell.
    return QFontMetrics(font).horizontalAdvance(text) + padding;
}

TEST(ListView, ColumnsShowTheirDateFigureAndCaptionWhole) {
    const QString date = QStringLiteral("2026年12月14日");
    // Each case pairs a column plan with one row of texts that strain it: a date or a caption
    // wider than its planned column, a large amount, or a long caption beside a fixed column.
    const struct {
        const char* name;
        std::vector<TColumnPlan> columns;
        QStringList row;
        int listWidth;
        bool autoWidth;
    } cases[] = {
        {"a date column of the news lists", {{QStringLiteral("标题")}, {QStringLiteral("日期"), 80}}, {QStringLiteral("公告"), date},
         600, false},
        {"a long caption beside a fixed column",
         {{QStringLiteral("每万份基金单位收益(元)"), 150}, {QStringLiteral("最近七日收益所折算的年资产收益率")}},
         {QStringLiteral("1.2345"), QStringLiteral("2.5000%")}, 468, false},
        {"a caption wider than its planned width",
         {{QStringLiteral("日期"), 100}, {QStringLiteral("升贴水率"), 80}, {QStringLiteral("升贴水值(元)"), 40}},
         {date, QStringLiteral("1.25%"), QStringLiteral("-0.0500")}, 656, false},
        {"a large amount", {{QStringLiteral("名称"), 60}, {QStringLiteral("成交金额"), 70}},
         {QStringLiteral("东泰银行"), QStringLiteral("18,774,999,999.00")}, 400, false},
        {"figures in a column without a width beside a long caption",
         {{QStringLiteral("项目"), 150}, {QStringLiteral("本年数")}},
         {QStringLiteral("处置固定资产、无形资产收回的现金"), QStringLiteral("26,001,234.56")}, 330, false},
        {"auto width keeps every column inside the list",
         {{QStringLiteral("日期"), 80}, {QStringLiteral("佣金(元)"), 300}, {QStringLiteral("比例"), 300}},
         {date, QStringLiteral("1,234,567.00"), QStringLiteral("12.50%")}, 500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF10ListView list;
        list.SetColumns(c.columns);
        list.SetAutoWidth(c.autoWidth);
        {
            // The fill object lives just for this block, so filling is over before the list is
            // resized and shown.
            TListFill fill(&list);
            // Giving the list as parent inserts the item and hands it to the list, which deletes
            // it.
            new QTreeWidgetItem(&list, c.row);
        }
        list.resize(c.listWidth, 80);
        list.show();
        Settle();
        int total = 0;
        for (int column = 0; column < list.columnCount(); ++column) {
            const int width = list.header()->sectionSize(column);
            total += width;
            // The two demands pull against each other: each column must be wide enough for its
            // caption and its cell, while the sum below may not exceed the viewport. Widening one
            // column therefore has to be paid for by another.
            EXPECT_GE(width, DrawnWidth(list.header()->font(), c.columns[column].caption, 8)) << column;
            EXPECT_GE(width, DrawnWidth(list.font(), c.row[column], 9)) << column;
        }
        EXPECT_LE(total, list.viewport()->width());  // and nothing beyond the list's right edge
    }
}

// A long name in the column that takes the rest wraps there; its row is as tall as its lines at
// the column's width, also after the list's width changed (no page lays it out again), and a
// list sized while hidden fits its columns to the width it was given.
TEST(ListView, WrappedRowsFollowTheListsWidth) {
    const QString name = QStringLiteral("长宁人寿保险股份有限公司及其关联方综合发展投资控股集团有限责任公司");
    // Gives the row height the name needs at the column's present width. The text wraps at the
    // width less 8 px, 4 px are added to the wrapped height, and a row is at least 20 px high. The
    // list is passed in and measured anew on each call, so the answer follows a resize.
    const auto needs = [&](const TF10ListView& list) {
        const QFontMetrics metrics(list.font());
        // The box is about a million pixels high, so its height does not limit the wrapped text;
        // the width alone decides the number of lines.
        const QRect box = metrics.boundingRect(QRect(0, 0, list.columnWidth(1) - 8, 1 << 20), Qt::TextWordWrap, name);
        return std::max(20, box.height() + 4);
    };
    // Both orders are tried because a hidden widget gets its layout and resize events late.
    // Fitting that relied on them would pass in the first round and fail in the second.
    for (const bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst ? "shown, then filled" : "filled and sized while hidden");
        QWidget page;
        page.resize(1200, 400);
        TF10ListView list(&page);
        list.SetColumns({{QStringLiteral("日期"), 100, Qt::AlignCenter}, {QStringLiteral("股东名称")}});
        if (shownFirst) page.show();
        list.resize(300, 200);
        {
            TListFill fill(&list);
            new QTreeWidgetItem(&list, {QStringLiteral("2026-06-30"), name});
        }
        // Checked before the second show, so in the hidden round the list has not been on screen
        // yet. The date column keeps its 100 px and the name gets the rest of the 300 inside the
        // frame.
        EXPECT_EQ(list.columnWidth(1), 300 - 2 * list.frameWidth() - 100);
        page.show();
        Settle();
        QTreeWidgetItem* row = list.topLevelItem(0);
        // If the cell did not wrap, the row would keep its least height and the comparisons below
        // would show nothing about wrapping.
        ASSERT_TRUE(list.WrapsCell(row, 1));
        const int narrow = list.visualItemRect(row).height();
        EXPECT_EQ(narrow, needs(list));
        // One step wider than the first 300 px, one narrower and one wide enough for a single
        // line. A height that could grow but not shrink again, or the reverse, fails on one of
        // them.
        for (const int width : {700, 250, 1100}) {
            list.resize(width, 200);
            Settle();
            EXPECT_EQ(list.visualItemRect(row).height(), needs(list)) << width;
        }
        // This relies on 1100 being the last width of the loop, where the name fits on one line
        // and the row falls back to the least height.
        EXPECT_EQ(list.visualItemRect(row).height(), 20) << "one line at full width";
    }
}

TEST(ListView, CaptionsOnTwoLinesFitTheirColumns) {
    TF10ListView list;
    // The planned widths add up to 90 + 60 + 55 + 75 = 280, the width the list is given below, and
    // they are too narrow for the longer captions on one line.
    list.SetColumns({{QStringLiteral("板块名称"), 90},
                     {QStringLiteral("上市公司数量"), 60, Qt::AlignRight | Qt::AlignVCenter},
                     {QStringLiteral("平均流通股本(万股)"), 55, Qt::AlignRight | Qt::AlignVCenter},
                     {QStringLiteral("平均主营业务收入(万元)"), 75, Qt::AlignRight | Qt::AlignVCenter}});
    list.SetAutoWidth(true);
    // Taken before two header lines are allowed, as the base for the check that the header has
    // grown by at least one line of text.
    const int oneLine = list.header()->sizeHint().height();
    list.SetHeaderLines(2);
    new QTreeWidgetItem(&list, {QStringLiteral("电子"), QStringLiteral("120"), QStringLiteral("12,345.67"),
                                QStringLiteral("1,234,567.89")});
    list.resize(280, 120);
    list.show();
    Settle();
    const QFontMetrics metrics(list.header()->font());
    EXPECT_GE(list.header()->height(), oneLine + metrics.lineSpacing());
    int total = 0;
    for (int column = 0; column < list.columnCount(); ++column) {
        // The 6 px are the room inside the section that the caption cannot use.
        const int width = list.header()->sectionSize(column) - 6;
        total += list.header()->sectionSize(column);
        const QString caption = list.headerItem()->text(column);
        const QRect drawn = metrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, caption);
        // Wrapping cannot make an unbreakable piece narrower: boundingRect then returns a
        // rectangle wider than the box. This check finds such a caption, the next one finds a
        // third line.
        EXPECT_LE(drawn.width(), width) << caption.toStdString();
        EXPECT_LE(drawn.height(), 2 * OneLine(metrics)) << caption.toStdString();
    }
    EXPECT_LE(total, list.viewport()->width());
}

TEST(ListView, FieldsAsRowsWithHeadings) {
    TF10ListView list;
    list.SetColumns({{QStringLiteral("项目"), 110, Qt::AlignLeft | Qt::AlignVCenter, csTitle},
                     {QStringLiteral("本年数")}, {QStringLiteral("上年同期数")}});
    struct Report {
        double sales, cost;
    };
    const Report now{5e8, 3e8}, before{4e8, 0};
    // Here the table is turned round: a field becomes a row and a record a column. The last field
    // has no getter and ends with true, which makes it a heading: a bold row whose value cells
    // stay empty.
    const std::vector<TField<Report>> rows = {
        {{QStringLiteral("一、营业收入"), 0, Qt::AlignRight | Qt::AlignVCenter}, TValueFormat::Money,
         [](const Report& r) { return TCell{r.sales}; }},
        {{QStringLiteral("减：营业成本"), 0, Qt::AlignRight | Qt::AlignVCenter}, TValueFormat::Money,
         [](const Report& r) { return TCell{r.cost}; }},
        {{QStringLiteral("二、利润")}, TValueFormat::Text, nullptr, nullptr, true},
    };
    // The order of the records decides the columns: now fills column 1 and before column 2. In
    // units of 100000000 the sales of 5e8 read "5.00".
    FillFields<Report>(&list, {&now, &before}, rows, 100000000);
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("一、营业收入"));
    EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("5.00"));
    EXPECT_EQ(list.topLevelItem(1)->text(2), QStringLiteral("0.00"));
    // The item keeps "0.00" as its text and the dash appears just in what is drawn, so code that
    // reads the item's text still gets the figure.
    EXPECT_EQ(list.LookOf(list.topLevelItem(1), 2).shown, QStringLiteral("-"));
    EXPECT_TRUE(list.LookOf(list.topLevelItem(2), 1).bold);
    EXPECT_TRUE(list.topLevelItem(2)->text(1).isEmpty());
}

// --- Date combo and unit menu ----------------------------------------------------------------------

TEST(DateCombo, AnEmptyListRequestsNothingAndTheSameListKeepsTheChosenDate) {
    TDateCombo combo;
    std::vector<std::uint32_t> asked;
    // Set before the first Fill, because Fill itself reports the first date and does not wait for
    // a choice by the user.
    combo.OnDateChosen = [&](std::uint32_t date) { asked.push_back(date); };
    // An empty list returns false and shows one placeholder entry. That entry has no date, so
    // SelectedDate is 0 and nothing may be requested for it.
    EXPECT_FALSE(combo.Fill({}, [](std::uint32_t d) { return QString::number(d); }));
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("日期列表为空"));
    EXPECT_EQ(combo.SelectedDate(), 0u);
    EXPECT_TRUE(asked.empty());

    EXPECT_TRUE(combo.Fill({20071231, 20070930}, [](std::uint32_t d) { return QStringLiteral("D%1").arg(d); }));
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("D20070930"));
    EXPECT_EQ(asked, std::vector<std::uint32_t>{20071231});  // the first date at once
    combo.setCurrentIndex(1);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so the test
    // sends the signal itself.
    emit combo.activated(1);
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{20071231, 20070930}));

    // The same list again (a late answer) keeps the user's date and asks for it again; another
    // list, or the empty list between two securities, starts over at the first date.
    combo.Fill({20071231, 20070930}, [](std::uint32_t d) { return QStringLiteral("D%1").arg(d); });
    EXPECT_EQ(combo.SelectedDate(), 20070930u);
    EXPECT_EQ(asked.back(), 20070930u);
    // The date chosen before is in this list too, at index 2, yet the selection goes to the first
    // entry: what counts is whether the whole list is the same, not whether the old date still
    // exists.
    combo.Fill({20080331, 20071231, 20070930}, [](std::uint32_t d) { return QString::number(d); });
    EXPECT_EQ(combo.SelectedDate(), 20080331u);
    combo.setCurrentIndex(2);
    // The empty list makes the combo forget the list before it. Without that the next Fill would
    // match the earlier dates and keep index 2, a period chosen for another security.
    combo.Fill({}, [](std::uint32_t d) { return QString::number(d); });
    combo.Fill({20080331, 20071231, 20070930}, [](std::uint32_t d) { return QString::number(d); });
    EXPECT_EQ(combo.SelectedDate(), 20080331u);
}

TEST(UnitButton, ItemsSetTextAndDivisor) {
    TUnitButton button;
    int changes = 0;
    button.OnChanged = [&] { ++changes; };
    EXPECT_EQ(button.text(), QStringLiteral("单位：元"));
    QStringList items;
    for (QAction* item : button.Menu()->actions()) items << item->text();
    EXPECT_EQ(items, (QStringList{"元", "万元", "百万元", "亿元"}));
    // Triggering the action does what a click in the menu does, without opening a popup. Index 3
    // is the largest unit, 100000000.
    button.Menu()->actions()[3]->trigger();
    EXPECT_EQ(button.text(), QStringLiteral("单位：亿元"));
    EXPECT_EQ(button.Divisor(), 100000000);
    EXPECT_EQ(changes, 1);
    // Reset restores the text and the divisor without calling OnChanged, so the count stays at 1;
    // whoever resets the unit has to see to the refill.
    button.Reset();
    EXPECT_EQ(button.Divisor(), 1);
    EXPECT_EQ(button.text(), QStringLiteral("单位：元"));
    EXPECT_EQ(changes, 1);
}

// --- Charts and note panel -------------------------------------------------------------------------

TEST(PageCharts, PieSlicesAndBars) {
    TPageChart pie(PieChartModel(QStringLiteral("占10大股东比例"), QStringLiteral("十大股东持股比例")));
    // Two colours for three points: the third slice has index 2 and takes colour 2 % 2 = 0, the
    // first again. The share of -5 becomes 0 but keeps its slice, so slices and points still match
    // by index.
    pie.SetPoints(LabelledPoints({{"a", 30}, {"b", 70}, {"c", -5}}, ChartColours({0x60A4F4, 0x5ACDA2})));
    ASSERT_EQ(pie.Pie()->count(), 3);
    EXPECT_EQ(pie.Pie()->slices()[0]->color(), WinColor(0x60A4F4));
    EXPECT_EQ(pie.Pie()->slices()[2]->color(), WinColor(0x60A4F4));  // colours repeat
    EXPECT_EQ(pie.Pie()->slices()[2]->value(), 0);                   // a negative share draws nothing
    EXPECT_EQ(pie.chart()->title(), QStringLiteral("占10大股东比例"));

    TChartModel model =
        BarChartModel(QStringLiteral("股东数"), TSeriesKind::Bar, QStringLiteral("股东数柱状图"), WinColor(0xEAB380));
    model.foot = QStringLiteral("报告日期");
    model.reversed = true;
    TPageChart bars(model);
    bars.SetPoints(LabelledPoints({{"2007-06-30", 100}, {"2007-09-30", 120}}));
    EXPECT_EQ(bars.BarCount(), 2);
    bars.resize(400, 250);
    bars.show();
    Settle();
    // The bars are drawn in their colour.
    EXPECT_GT(viewertest::CountColor(bars.grab().toImage(), QRect(0, 0, 400, 250), WinColor(0xEAB380)), 200);
    // Setting an empty list of points has to take the old bars away, not leave them standing.
    bars.SetPoints({});
    EXPECT_EQ(bars.BarCount(), 0);
}

// A share amount that is missing (the list's "-") in the middle of two series of bars lying along
// the rows: its date keeps its label, and nothing stands in its place, neither a bar nor a "0".
TEST(PageCharts, AMissingValueDrawsNeitherBarNorFigure) {
    TChartModel model;
    model.valueMarks = true;
    model.markFormat = QStringLiteral("###0.###");
    model.barWidth = 0.8;
    model.legend = true;
    // NaN stands for a missing value. It cannot be 0, because 0 is a value of its own and would
    // get a figure.
    const double missing = std::nan("");
    model.series = {{TSeriesKind::HorizontalBar, QStringLiteral("流通B股"), WinColor(0xADADAD),
                     LabelledPoints({{"1998.05", missing}, {"2024.06", 6923.5}})},
                    {TSeriesKind::HorizontalBar, QStringLiteral("总股本"), WinColor(0xEAB380),
                     LabelledPoints({{"1998.05", 91261.54}, {"2024.06", 118640}})}};
    TPageChart chart(model);
    chart.resize(454, 400);
    chart.show();
    Settle();
    // Three figures for four points, since the missing one has none. The format drops trailing
    // zeros, so 118640 stays without a decimal point.
    EXPECT_EQ(chart.MarkTexts(), (QStringList{"6923.5", "91261.54", "118640"}));
    EXPECT_EQ(chart.CategoryLabels(), (QStringList{"1998.05", "2024.06"}));
    int bars = 0;
    // Counts the bars of the first series from the scene. Hidden and empty rectangles are left
    // out, and so are those carrying the legend key, because a legend's mark has the same colour
    // as its bars and would raise the count.
    for (QGraphicsItem* item : chart.items())
        if (const auto* rect = dynamic_cast<const QGraphicsRectItem*>(item);
            rect && rect->isVisible() && !rect->rect().isEmpty() && rect->data(TPageChart::kLegendKey).isNull())
            bars += rect->brush().color() == WinColor(0xADADAD) ? 1 : 0;
    EXPECT_EQ(bars, 1);  // 2024.06's
    const auto findings = drawncheck::ChartFindings(&chart);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
}

// Four quarters under the bars of a history float: each label keeps its gap to the next between
// their glyphs (the blank bearings of a label's first and last digit are no room it needs).
TEST(PageCharts, EveryCategoryWhoseLabelFitsIsLabelled) {
    TChartModel model = BarChartModel(QStringLiteral("占资产净值比例变化图"), TSeriesKind::Bar, QStringLiteral("持股数量"), WinColor(0x3366FF));
    model.reversed = true;
    model.valueFormat = QStringLiteral("#,##0.###%");
    // The points run from the newest to the oldest; the reversed axis puts them the other way
    // round, so the labels are expected with 2025.12 first.
    model.series[0].points = LabelledPoints({{"2026.09", 60}, {"2026.06", 60}, {"2026.03", 60}, {"2025.12", 60}});
    TPageChart chart(model);
    chart.resize(232, 183);  // the float's chart: about 43 px a quarter
    chart.show();
    Settle();
    EXPECT_EQ(chart.CategoryLabels().join('|'), QStringLiteral("2025.12|2026.03|2026.06|2026.09"));
    const auto findings = drawncheck::ChartFindings(&chart);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
}

// Bars beside a list: bar i beside row i, as the drawn check reads it from the scene. An axis
// left unreversed, or bars not aligned with the rows, are found.
TEST(PageCharts, BarsStandBesideTheRowsOfTheirList) {
    // The last two cases are wrong layouts on purpose. They prove that the check can find a
    // misplaced bar, without which its silence on the first case would mean little.
    const struct {
        const char* name;
        bool reversed;
        bool aligned;
        bool found;
    } cases[] = {
        {"reversed and aligned", true, true, false},
        {"an axis left unreversed", false, true, true},
        {"not aligned with the rows", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        page.resize(600, 400);
        auto* list = new QTreeWidget(&page);
        list->setObjectName("TLNetValue");
        list->setHeaderLabels({QStringLiteral("截止日期"), QStringLiteral("单位净值(元)")});
        list->setRootIsDecorated(false);
        TChartSeries bars{TSeriesKind::HorizontalBar, QStringLiteral("基金净值"), WinColor(2241535), {}};
        // Row r and point r come from the same pass, so equal indexes belong together. The values
        // run 1.00, 0.87, 0.74, 2.11 and so on, with no two alike, so a bar beside the wrong row
        // differs from the row's figure.
        for (int r = 0; r < 12; ++r) {
            const double value = 1 + r * 0.37 - (r % 3) * 0.5;
            new QTreeWidgetItem(list, {QStringLiteral("2026-%1-14").arg(12 - r), QString::number(value, 'f', 4)});
            bars.points.push_back({value, {}, {}});
        }
        list->setGeometry(0, 0, 300, 400);
        TChartModel model;
        model.series = {bars};
        // The reversed axis puts the first point at the top, where the list has its first row.
        model.reversed = c.reversed;
        model.categoryLabels = false;
        model.valueMarks = true;
        auto* chart = new TPageChart(model, &page);
        chart->setObjectName("chrHistory");
        chart->setGeometry(300, 0, 300, 400);
        // List and chart have the same top and height, but the list's header takes part of its
        // height. Dividing the chart evenly would therefore miss the rows; the chart has to take
        // their places from the list.
        if (c.aligned) chart->SetRowsBeside(list);
        page.show();
        Settle();
        const auto findings = drawncheck::ChartFindings(&page);
        EXPECT_EQ(!findings.empty(), c.found) << drawncheck::FindingsText(findings).toStdString();
        if (c.found)
            for (const auto& f : findings)
                EXPECT_TRUE(f.what.contains(QStringLiteral("beside row"))) << f.what.toStdString();
    }
}

// Labels that fit whole: fewer category labels on a crowded axis, value labels that differ, on
// charts as short and narrow as the pages have them; the oldest date at the left of a reversed axis.
TEST(PageCharts, AxisLabelsAreFewerNotElided) {
    // Builds a series of count points, 91 days apart and going back from the first, with values
    // swinging between 10 and 70. A count of 0 gives a series without points, used for the empty
    // chart.
    const auto dates = [](int count, TSeriesKind kind, const char* format = "yyyy-MM-dd") {
        TChartSeries series{kind, QStringLiteral("累计净值"), WinColor(255), {}};
        for (int i = 0; i < count; ++i)  // newest first, as the files hold them
            series.points.push_back(
                {std::sin(i / 5.0) * 30 + 40, QDate(2026, 12, 14).addDays(-91 * i).toString(format), {}});
        return series;
    };
    const struct {
        const char* name;
        TChartSeries series;
        QString format;
        QSize size;
    } cases[] = {
        {"fifty-two quarters on a trend", dates(52, TSeriesKind::Line), QStringLiteral("#,##0%"), {700, 224}},
        {"twelve periods under narrow bars", dates(12, TSeriesKind::Bar, "yyyy.MM"), QString(), {290, 187}},
        {"a short results chart", dates(30, TSeriesKind::Line), QStringLiteral("0.00"), {700, 117}},
        {"an empty growth trend", dates(0, TSeriesKind::Line), QStringLiteral("#,##0%"), {700, 224}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChartModel model;
        model.title = QStringLiteral("基金净值增长率折线图");
        model.series = {c.series};
        model.reversed = true;
        model.valueFormat = c.format;
        TPageChart chart(model);
        chart.resize(c.size);
        chart.show();
        Settle();
        const auto findings = drawncheck::ChartFindings(&chart);
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
        // The texts under the plot may include others than category labels, so just those that
        // read as a date in one of the two formats are kept.
        QStringList shown;
        for (const QString& text : drawncheck::DrawnBottomTexts(chart))
            if (QDate::fromString(text, "yyyy-MM-dd").isValid() || QDate::fromString(text, "yyyy.MM").isValid())
                shown << text;
        // An empty chart must not invent a value scale. The checks after this need at least two
        // dates, so the case ends here.
        if (c.series.points.empty()) {
            EXPECT_TRUE(chart.ValueLabels().isEmpty());
            continue;
        }
        // Stops the test when fewer than two labels are drawn: front() and back() need an entry,
        // and a single label could not show a direction.
        ASSERT_GE(shown.size(), 2) << drawncheck::DrawnBottomTexts(chart).join('|').toStdString() << " / "
                                   << drawncheck::DrawnLeftTexts(chart).join('|').toStdString() << " / "
                                   << chart.CategoryLabels().join('|').toStdString();
        // Both formats put the year first and pad the month and day, so comparing the texts
        // compares the dates.
        EXPECT_LT(shown.front(), shown.back());  // the oldest at the left
    }
}

// Results' bars in a chart 160 px wide: each figure whole beyond its bar's end or inside the bar,
// apart from the dates beside the plot, the value labels apart, the figures all one way where
// the room allows. Wide figures of losses find room nowhere on a tight axis: it runs on for them.
TEST(PageCharts, BarFiguresStandOneWayClearOfBarsAndLabels) {
    // Labels the values with quarter ends counted from 2024: index 0 gives "2024.03", and index 5
    // gives 2024 + 5 / 4 = 2025 and (5 % 4 + 1) * 3 = 6, padded to "2025.06".
    const auto bars = [](const std::vector<double>& values) {
        std::vector<std::pair<QString, double>> labelled;
        for (std::size_t i = 0; i < values.size(); ++i)
            labelled.emplace_back(QStringLiteral("%1.%2").arg(2024 + i / 4).arg((i % 4 + 1) * 3, 2, 10, QChar('0')), values[i]);
        return LabelledPoints(labelled);
    };
    const struct {
        const char* name;
        std::vector<TChartPoint> points;
        int height;
    } cases[] = {
        {"three losses wider than the room left of their bars", bars({-23336.07, -24731.88, -26201.66}), 136},
        {"profits, the shortest bar too short for its figure",
         bars({6996.98, 6219.54, 7191.34, 7580.06, 7416.8, 6577.16, 7626.71, 8046.53, 7859.01, 8312.41, 6725.5}), 300},
        {"earnings of losses, short and long bars",
         bars({-2.81, -5.78, -8.92, -11.23, -3.24, -6.13, -9.46, -12.97, -3.44, -6.49, -10.02}), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChartModel model = BarChartModel({}, TSeriesKind::HorizontalBar, {}, WinColor(0x2233FF));
        model.foot = QStringLiteral("单位：百万元");
        model.barOutlines = false;
        model.valueMarks = true;
        // The figures at the bars and the labels of the axis share one format.
        model.markFormat = model.valueFormat = QStringLiteral("#,##0.##");
        model.series[0].points = c.points;
        TPageChart chart(model);
        chart.resize(160, c.height);
        chart.show();
        Settle();
        // Leaving out a figure that finds no room would be the easy way to avoid overlaps, so
        // their number is checked before their places.
        EXPECT_EQ(chart.MarkTexts().size(), static_cast<int>(c.points.size()));
        const auto findings = drawncheck::ChartFindings(&chart);
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    }
}

// A legend lists every entry, in columns where the chart is short; a legend that leaves entries
// out (Qt's own, scrolling what has no room) is found by the check.
TEST(PageCharts, LegendsDrawEveryEntryOrTheCheckNamesIt) {
    TChartModel model = PieChartModel(QStringLiteral("占十大持有人比例"));
    model.legend = true;
    model.legendSide = Qt::AlignRight;
    model.legendShares = true;
    // The values are 11 to 20, which add up to 155; the last entry of 35 brings the total to 190.
    // The first holder's share is 11 / 190 = 5.789 %, shown as "5.79%". The blanks at the end of
    // the labels keep name and share apart.
    for (int i = 1; i <= 10; ++i) model.series[0].points.push_back({10.0 + i, QStringLiteral("持有人%1  ").arg(i), {}});
    model.series[0].points.push_back({35, QStringLiteral("其他     "), {}});
    // The same eleven entries at falling heights: the legend has to rearrange itself, since it may
    // not drop an entry.
    for (int height : {330, 179, 140}) {
        SCOPED_TRACE(height);
        TPageChart chart(model);
        chart.resize(614, height);
        chart.show();
        Settle();
        const auto findings = drawncheck::ChartFindings(&chart);
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
        const QStringList legend = drawncheck::DrawnLegend(chart);
        ASSERT_EQ(legend.size(), 11);
        EXPECT_TRUE(legend.contains(QStringLiteral("持有人1  5.79%")));  // 11 of 190
    }

    // A plain Qt chart with the same data and a short height serves as the counterexample for the
    // check.
    QChartView qtLegend;
    auto* pie = new QPieSeries;
    for (const TChartPoint& p : model.series[0].points) pie->append(p.label, p.value);
    // The chart takes ownership of the series here, so nothing has to delete it.
    qtLegend.chart()->addSeries(pie);
    qtLegend.chart()->legend()->setAlignment(Qt::AlignRight);
    qtLegend.resize(614, 179);
    qtLegend.show();
    Settle();
    const auto findings = drawncheck::ChartFindings(&qtLegend);
    // Must stop the test, because back() on an empty list of findings is undefined.
    ASSERT_FALSE(findings.empty());
    EXPECT_TRUE(findings.back().what.contains(QStringLiteral("其他"))) << findings.back().what.toStdString();
}

TEST(NotePanel, SizesToItsLinesAndCloses) {
    QWidget parent;
    parent.resize(600, 500);
    TNotePanel note(QStringLiteral("附注"), &parent);
    note.setGeometry(93, 0, 473, 217);
    // The parent is shown first, since isVisible is false for a child of a hidden window whatever
    // the child's own state.
    parent.show();
    note.ShowNote(QStringLiteral("第一行\n第二行\n第三行"));
    EXPECT_TRUE(note.isVisible());
    // Three lines of text and two more at 12 px each make 60 px; the title and bottom bars come on
    // top. The 217 px set above are replaced.
    EXPECT_EQ(note.height(), 12 * (3 + 2) + TNotePanel::kTitleHeight + TNotePanel::kBottomHeight);
    EXPECT_EQ(note.Memo()->toPlainText(), QStringLiteral("第一行\n第二行\n第三行"));
    // The row ends at 33 + 419 = 452. The note has at least its 60 px of lines, so it would reach
    // past 500 and goes above the row instead. Just y changes; x stays at 93.
    note.PlaceAt(QRect(0, 400, 400, 20), 33, 500);
    EXPECT_EQ(note.y(), 33 + 400 - note.height());
    EXPECT_EQ(note.x(), 93);
    note.CloseButton()->click();
    EXPECT_FALSE(note.isVisible());
}

TEST(NotePanel, ALongParagraphGrowsThePanelByItsWrappedLines) {
    QWidget parent;
    parent.resize(600, 500);
    TNotePanel note(QStringLiteral("发起人简介"), &parent);
    note.setGeometry(182, 0, 406, 236);
    parent.show();
    const QString profile = QString(QStringLiteral("公司成立于一九九八年，注册资本一亿元，主要从事基金的发起与管理。")).repeated(6);
    note.ShowNote(profile);
    Settle();
    const QFontMetrics metrics(note.Memo()->font());
    // The lines are counted at the viewport's width less 8 px, because the memo wraps there and
    // not at its outer width.
    const int lines = DisplayedLines(profile, note.Memo()->font(), note.Memo()->viewport()->width() - 8);
    // Guards the checks below: the text has no line breaks, so it must really wrap into several
    // lines for them to mean something.
    EXPECT_GT(lines, 3);
    // Every line of the paragraph lies inside the memo: nothing to scroll.
    EXPECT_EQ(note.Memo()->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(note.Memo()->height(), lines * OneLine(metrics));
}

// A page with a float: the float lies inside the page wherever it is shown, the page grows to hold
// it and gets its height back when it hides.
TEST(FloatHolder, FloatsLieInsideTheirPage) {
    QWidget page;
    page.setFixedSize(581, 200);
    TFloatHolder holder(&page);
    QFrame panel(&page);
    panel.resize(277, 173);
    auto* close = new QLabel(QStringLiteral("关闭该窗口"), &panel);
    // The closing label fills the last 26 px of the panel, the part lost first when a float
    // reaches past the page's end.
    close->setGeometry(0, 173 - 26, 277, 26);
    // The panel is hidden before it is handed to the holder, so the page keeps its 200 px until a
    // case shows it.
    panel.hide();
    holder.Hold(&panel);
    page.show();
    // The first place ends at 10 + 173 = 183, inside the 200 px. The second ends at 150 + 173 =
    // 323, so the page must grow or the float move up. The third ends at 450 + 277 = 727, beyond
    // the page's 581 px of width, so the float must move left.
    const struct {
        const char* name;
        QPoint at;
    } cases[] = {
        {"inside already", {20, 10}},
        {"below the page's end", {100, 150}},
        {"past the right edge", {450, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel.move(c.at);
        panel.show();
        Settle();
        EXPECT_TRUE(page.rect().contains(panel.geometry())) << panel.geometry().x() << "," << panel.geometry().y();
        EXPECT_TRUE(page.rect().contains(QRect(close->mapTo(&page, QPoint(0, 0)), close->size())));
        // Fitting by shrinking the float is ruled out; its size has to stay the same.
        EXPECT_EQ(panel.size(), QSize(277, 173));
        panel.hide();
        Settle();
        EXPECT_EQ(page.height(), 200);
    }
    // A height the page gives itself while hidden stays when a float comes or goes.
    page.hide();
    // The holder must not bring back the 200 px it knew from before: the page's own new height is
    // now the one to keep.
    page.setFixedHeight(260);
    QFrame other(&page);
    other.hide();
    holder.Hold(&other);
    EXPECT_EQ(page.height(), 260);
}

// --- The table-driven list page --------------------------------------------------------------------

// A data item whose records a test sets.
class SampleItem : public f10::TF10DataItem {
public:
    // Detach runs while the object is still whole. After this body the vectors are destroyed and
    // virtual calls no longer reach the overrides of this class.
    ~SampleItem() override { Detach(); }
    void SetInnerCode(std::int64_t code) override {
        // The base class gets the code first; the record of it shows the test which codes the page
        // passed on.
        TF10DataItem::SetInnerCode(code);
        codes.push_back(code);
    }
    void Clear() override {}
    // Clear and Refresh do nothing, so the dates and holders a test has put in stay until the test
    // changes them.
    void Refresh() override {}

    std::vector<std::int64_t> codes;
    std::vector<std::uint32_t> dates;
    std::vector<Holder> holders;

protected:
    // No data or file header is accepted, so the records cannot come from anywhere but the test.
    bool ParseData(std::span<const std::uint8_t>) override { return false; }
    bool Accepts(const f10::TF10FileHeader&) const override { return false; }
};

class HolderPage : public TListPage {
public:
    // Static because its result is passed to the base constructor, before a HolderPage exists; a
    // test can also take the plan and change it.
    static TListPagePlan Plan() {
        TListPagePlan plan;
        plan.module = 2;
        plan.title = QStringLiteral(" 大股东 ");
        plan.dates = true;
        plan.units = true;
        // The columns come from the same table that Fill uses, so cells and captions cannot drift
        // apart.
        for (const TField<Holder>& field : HolderFields()) plan.columns.push_back(field.column);
        plan.emptyHeight = 53;
        return plan;
    }
    HolderPage() : TListPage(Plan()) {
        auto item = f10::MakeItem<SampleItem>();
        // The raw pointer is taken before the move, since item no longer holds the object
        // afterwards. The page owns the data item; item_ is for access and must not be deleted.
        item_ = item.get();
        SetDataItem(std::move(item));
        // The hooks post a message and return, so the page has not reacted yet when the call is
        // over. Tests have to wait with ProcessUntil before they check.
        dateListReady = PostHook(1124);
        dataReady = PostHook(1125);
        // The dates are read from the item when the page asks for them, not copied here, so a test
        // sets them first and then calls dateListReady.
        Dates = [this] { return item_->dates; };
        DateText = [](std::uint32_t date) { return QString::number(date); };
        // Records the date instead of downloading anything, which lets the tests count the
        // requests.
        RequestDate = [this](std::uint32_t date) { requested.push_back(date); };
        // Fills from the records the item holds, with the divisor of the unit chosen. A change of
        // unit can therefore run it again without a request.
        Fill = [this](TF10ListView* list, double divisor) { FillRecords(list, item_->holders, HolderFields(), divisor); };
    }
    SampleItem* item_;
    std::function<void()> dateListReady, dataReady;
    std::vector<std::uint32_t> requested;
};

class ListPageTest : public viewertest::ViewerTest {
protected:
    void TearDown() override {
        // The shared centres and the registered pages outlive a single test, so they are cleared
        // away here and the next test starts without them. The base class comes last.
        TControlCenterFactory::Destroy();
        f10::THttpDownCenterFactory::FreeHttpDownCenter();
        FrameRegistry().Clear();
        ViewerTest::TearDown();
    }
};

TEST_F(ListPageTest, DatesDataAndUnitsFlowThroughMessages) {
    HolderPage page;
    page.show();
    page.SetInnerCode(77);
    EXPECT_EQ(page.item_->codes, std::vector<std::int64_t>{77});
    EXPECT_TRUE(viewertest::HoldsEmptyList(page, 53));  // no rows yet

    page.item_->dates = {20071231, 20070930};
    // The item's dates have to be in place before this call, because the message says just that
    // they are ready and carries no dates.
    page.dateListReady();  // from the download worker, in the page's time
    ASSERT_TRUE(ProcessUntil([&] { return page.DateCombo()->count() == 2; }));
    // The page asks for the newest date by itself, once, without a choice by the user.
    EXPECT_EQ(page.requested, std::vector<std::uint32_t>{20071231});

    page.item_->holders = kHolders;
    page.dataReady();
    ASSERT_TRUE(ProcessUntil([&] { return page.List()->topLevelItemCount() == 3; }));
    EXPECT_EQ(page.List()->topLevelItem(0)->text(1), QStringLiteral("1,234,567.89"));
    EXPECT_GT(page.ListPanel()->height(), 53);
    // The page's height follows the list panel, so the footer space of 10 px stays right as rows
    // come and go.
    EXPECT_EQ(page.height(), TListPage::kTitleBarHeight + page.ListPanel()->height() + 10);

    page.UnitButton()->Choose(1);  // 万元: refilled from the records held, nothing requested
    ASSERT_TRUE(ProcessUntil([&] { return page.List()->topLevelItem(0)->text(1) == QStringLiteral("123.46"); }));
    // Still the single request for the first date: a change of unit must not load anything.
    EXPECT_EQ(page.requested.size(), 1u);

    page.SetInnerCode(78);  // a new security: back to 元
    EXPECT_EQ(page.UnitButton()->text(), QStringLiteral("单位：元"));
    EXPECT_EQ(page.UnitButton()->Divisor(), 1);
}

// Two securities with the same report dates (always so after an offline download): the second
// starts at its newest report, not at the period chosen for the first; the same security's list
// coming again keeps the choice.
TEST_F(ListPageTest, AnotherSecurityWithEqualDatesStartsAtItsNewestReport) {
    HolderPage page;
    page.show();
    page.item_->dates = {20071231, 20070930};
    struct Step {
        std::int64_t security;
        int choose;              // the entry the user picks after the list came; -1 none
        std::uint32_t expected;  // the date selected when the list came
    };
    // The steps run on one page and each builds on the one before. The first picks index 1, which
    // the second finds kept. The fourth goes back to 77 after 78 and starts at the newest date
    // again, so a choice does not survive a change to another security.
    const Step steps[] = {
        {77, 1, 20071231},
        {77, -1, 20070930},  // the same security's list again keeps its chosen period
        {78, -1, 20071231},  // another security with equal dates starts at its newest
        {77, 1, 20071231},
        {79, -1, 20071231},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.security);
        page.SetInnerCode(step.security);
        // Emptied after SetInnerCode, so that what is found later was requested because of the
        // date list.
        page.requested.clear();
        page.dateListReady();
        // Waits for the request rather than for the combo's entries, because the two dates are the
        // same in each step and their number would not show that the message was handled.
        ASSERT_TRUE(ProcessUntil([&] { return !page.requested.empty(); }));
        EXPECT_EQ(page.DateCombo()->SelectedDate(), step.expected);
        EXPECT_EQ(page.requested.back(), step.expected);
        if (step.choose >= 0) {
            page.DateCombo()->setCurrentIndex(step.choose);
            // The signal is sent by hand, as a user's choice would send it; setting the index
            // alone does not.
            emit page.DateCombo()->activated(step.choose);
        }
    }
}

TEST_F(ListPageTest, FocusOnAListKeepsTheScrollBoxWhereItIs) {
    viewertest::HostPanel panel;
    panel.show();
    TContainerPlan plan;
    plan.name = "TTestFrm";
    plan.start.module = 1;
    RegisterProbePages(FrameRegistry());  // the form opens on its start module's page
    TF10Frm form(plan, &panel);
    form.resize(900, 500);
    form.show();
    auto owned = std::make_unique<HolderPage>();
    // ShowFrame takes the page over, so the pointer needed later is read before the move.
    HolderPage* page = owned.get();
    form.ShowFrame(std::move(owned));
    std::vector<Holder> many;
    // Sixty rows of at least 20 px make the page at least 1200 px high, far more than the form's
    // 500, so the box has something to scroll.
    for (int i = 0; i < 60; ++i) many.push_back(kHolders[i % 3]);
    page->item_->holders = many;
    page->dataReady();
    ASSERT_TRUE(ProcessUntil([&] { return page->List()->topLevelItemCount() == 60; }));
    Settle();
    QScrollBar* bar = form.ScrollBox()->verticalScrollBar();
    // A scroll bar limits its value to its range. With a smaller maximum 250 might be cut, and the
    // comparison at the end would fail for another reason.
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(250);
    // The list is taller than the visible part, so a box that brings the focused widget into view
    // would jump here.
    page->List()->setFocus(Qt::MouseFocusReason);
    Settle();
    EXPECT_EQ(bar->value(), 250);
}

// What a person sees of a list page's own parts: the title in its colour, a note of three lines
// on three lines, a note panel opened for the last row below it and inside the page.
TEST_F(ListPageTest, TitleFootnoteAndNoteAsDrawn) {
    TListPagePlan plan = HolderPage::Plan();
    plan.width = 680;
    // The lines are separated by carriage returns, not by newlines, and the label has to break at
    // them all the same.
    plan.footnote = QStringLiteral("本栏目反映的是同一基金管理公司旗下的基金交叉持有某一只个股的情况，\r"
                                   "即只有当个股被两只以及两只以上的基金持有时才做统计。\r"
                                   "所以明细数相加不一定等于合计数。");
    plan.note = QStringLiteral("发起人简介");
    TListPage page(plan);
    // This page has no data item; Fill reads the fixed records, and PostRefill is enough to start
    // it.
    page.Fill = [](TF10ListView* list, double divisor) { FillRecords(list, kHolders, HolderFields(), divisor); };
    page.show();
    page.PostRefill();
    ASSERT_TRUE(ProcessUntil([&] { return page.List()->topLevelItemCount() == 3; }));
    Settle();

    // The title: colour 235 ($0000EB), as drawn.
    const QImage title = page.TitleLabel()->grab().toImage();
    int titlePixels = 0;
    // Smoothed edges of the glyphs have mixed colours and do not match, so a modest number of
    // exact pixels is asked for.
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x)
            if (QColor(title.pixel(x, y)) == QColor(235, 0, 0)) ++titlePixels;
    EXPECT_GT(titlePixels, 20);

    // The note under the list: three lines, each whole inside its label.
    QLabel* footnote = page.Footnote();
    ASSERT_NE(footnote, nullptr);
    const QFontMetrics metrics(footnote->font());
    const QRect drawn = metrics.boundingRect(QRect(0, 0, footnote->width(), 1000), Qt::TextWordWrap, footnote->text());
    // Both heights come from the same font and the same wrapping, so the whole-number division
    // gives the count of lines.
    EXPECT_EQ(drawn.height() / OneLine(metrics), 3);
    EXPECT_LE(drawn.height(), footnote->height());
    EXPECT_LE(drawn.width(), footnote->width());
    EXPECT_TRUE(page.rect().contains(QRect(footnote->mapTo(&page, QPoint(0, 0)), footnote->size())));

    // A note opened for the last row: below the row, whole inside the page.
    QTreeWidgetItem* last = page.List()->topLevelItem(2);
    // visualItemRect counts from the viewport; adding the viewport's position, which lies below
    // the header, gives coordinates within the list.
    const QRect cell = page.List()->visualItemRect(last).translated(page.List()->viewport()->pos());
    // Twelve lines make the note too tall for the space under the last row, so the page has to
    // grow for it.
    page.Note()->ShowNote(QStringList(12, QStringLiteral("简介的一行")).join('\n'));
    page.PlaceNote(cell, true);
    Settle();
    // Taken in the page's coordinates, as is the row's bottom in the next check, so the two can be
    // compared whatever the note's parent is.
    const QRect note(page.Note()->mapTo(&page, QPoint(0, 0)), page.Note()->size());
    EXPECT_GE(note.top(), page.List()->mapTo(&page, cell.bottomLeft()).y());
    EXPECT_TRUE(page.rect().contains(note)) << note.bottom() << " " << page.height();
    EXPECT_TRUE(page.Note()->CloseBar()->isVisible());
    page.Note()->hide();
    Settle();
    // The former bottom of the note now lies beyond the page: the page had grown for the note and
    // has given the height back.
    EXPECT_LT(page.height(), note.bottom());
}

}  // namespace
