// The ex-rights record window: its label, its cells and which row it selects.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>

#include "platform/GbText.h"
#include "quote/charts/window/ExRightsWindow.h"

namespace {

using namespace velmora;

// Checks how ex-rights records become table text and which row ends up selected. QuanCellText()
// formats single values; the window takes its security, records and SelectedIndex first, and
// Fill() then turns them into label, rows and selection, so it is called again after each change.
TEST(ExRightsWindow, CellsAreDashesOrRightAlignedNumbers) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // Numbers are padded on the left to eight characters and a zero becomes a dash. A longer text
    // keeps its last eight: 123456.78 has nine characters and gives "23456.78".
    for (const Case& c : {Case{0, 2, "-"}, Case{0.25f, 4, "  0.2500"}, Case{10, 2, "   10.00"}, Case{3.5f, 2, "    3.50"},
                          Case{123456.78f, 2, "23456.78"}}) {
        EXPECT_EQ(QuanCellText(c.value, c.decimals), QString::fromUtf8(c.text)) << c.value;
    }
}

TEST(ExRightsWindow, ListsTheRecordsAndSelectsTheClickedOne) {
    TfrmQuanInfo window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("复权记录"));
    EXPECT_EQ(window.Grid().horizontalHeaderItem(0)->text(), QStringLiteral("  复权日期"));
    EXPECT_EQ(window.Grid().horizontalHeaderItem(5)->text(), QStringLiteral("配股价格"));
    // The name is held in GB encoding, so the label checked below also shows that it is converted
    // for display.
    window.CodeItem.name = platform::Utf8ToGb("东泰银行");  // as the code table holds it
    window.CodeItem.code = "600000";

    // Without records only the header shows.
    window.Fill();
    EXPECT_EQ(window.Grid().rowCount(), 0);
    EXPECT_EQ(window.CodeLabel().text(), QStringLiteral("东泰银行[600000]"));

    TQuanData dividend;
    dividend.date = 20250704;
    dividend.cashDividend = 0.25f;
    TQuanData bonus;
    bonus.date = 20260512;
    bonus.bonusShares = 3;
    bonus.rightsShares = 2;
    bonus.rightsPrice = 8.5f;
    window.SetQuanList({dividend, bonus});
    window.SelectedIndex = 1;
    window.Fill();
    ASSERT_EQ(window.Grid().rowCount(), 2);
    const QStringList first{window.Grid().item(0, 0)->text(), window.Grid().item(0, 1)->text(),
                            window.Grid().item(0, 2)->text(), window.Grid().item(0, 3)->text(),
                            window.Grid().item(0, 4)->text(), window.Grid().item(0, 5)->text()};
    // The date 20250704 gains its dashes, the cash dividend shows four decimals, and the fields
    // never set on this record count as zero and show a dash.
    EXPECT_EQ(first, (QStringList{"2025-07-04", "-", "-", "  0.2500", "-", "-"}));
    EXPECT_EQ(window.Grid().item(1, 1)->text(), QStringLiteral("    3.00"));
    EXPECT_EQ(window.Grid().item(1, 5)->text(), QStringLiteral("    8.50"));
    EXPECT_EQ(window.Grid().currentRow(), 1);

    // An index past the records selects the first row.
    window.SelectedIndex = 7;
    window.Fill();
    EXPECT_EQ(window.Grid().currentRow(), 0);
}

}  // namespace
