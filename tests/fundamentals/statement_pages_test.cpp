// The income statement page offscreen against the HTTP test server: every value cell from its
// record offset, sheets and captions by date and layout, units, notes, the breakdown panel and the
// hand-over to the export, compare and trend dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/statements/IncomePage.h"
#include "fundamentals/statements/StatementDialogs.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "fundamentals/viewer/kit/UnitButton.h"
#include "fundamentals_core/F10ItemsHarness.h"

using namespace corvane;
using f10::TLayoutSlot;
using viewertest::ProcessUntil;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// "1,056.00": an offset as the page writes an amount of that many yuan.
QString Amount(std::uint32_t n) {
    QString digits = QString::number(n);
    for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
    return digits + ".00";
}

class IncomePageTest : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallQtMessageLoop(); }

    void Serve(const std::string& name, const sim::F10FileWriter& file) {
        file.Save(env_.ServerFile("Stock/LRFP2/600000/600000_" + name));
    }
    void ServeDates(std::initializer_list<std::uint32_t> dates) {
        sim::F10FileWriter list(19, 0);
        list.Body().U32(1);
        list.Body().U16(static_cast<std::uint16_t>(dates.size()));
        for (std::uint32_t d : dates) list.Body().U32(d);
        Serve("DateList.F10", list);
    }
    void ServeReport(std::uint32_t date, std::uint8_t flag, sim::StatementValues values) {
        Serve(std::to_string(date) + ".F10", sim::SampleIncomeReport(date, flag, values));
    }
    void Open(TLRFPFrame& page) {
        page.SetCodeTable(env_.codeTable);
        page.SetConfig(env_.config);
        page.show();
        page.SetInnerCode(env_.InnerCode("600000"));
    }
    // Chooses a date in the combo as the user does and waits for its sheet.
    bool Choose(TLRFPFrame& page, std::uint32_t date, TLayoutSlot slot) {
        TDateCombo* combo = page.DateCombo();
        const int index = combo->findData(QVariant::fromValue<uint>(date));
        if (index < 0) return false;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QCoreApplication::processEvents();  // the emptied record's refill goes first
        return Shows(page, slot, date);
    }
    // Waits until the page shows the report of `date` on the sheet of `slot` (its captions name the date).
    static bool Shows(TLRFPFrame& page, TLayoutSlot slot, std::uint32_t date) {
        const QString caption = StatementCaptions(date, false)[0];
        return ProcessUntil([&] {
            return page.ShownSlot() == slot && page.List(slot)->headerItem()->text(1) == caption;
        }, 30000);
    }
    static QString Cell(TLRFPFrame& page, TLayoutSlot slot, int row, int column) {
        return page.List(slot)->topLevelItem(row)->text(column);
    }
    static TF10ListView::TCellLook Look(TLRFPFrame& page, TLayoutSlot slot, int row, int column) {
        TF10ListView* list = page.List(slot);
        return list->LookOf(list->topLevelItem(row), column);
    }

    f10test::F10Environment env_;
};

TEST_F(IncomePageTest, EveryValueCellOfTheFourLayoutsShowsItsOwnOffset) {
    using V = sim::StatementValues;
    ServeDates({20061231, 20070331, 20060630, 20070630});
    ServeReport(20061231, 1, V::Offsets);
    ServeReport(20070331, 2, V::Offsets);
    ServeReport(20060630, 0, V::Offsets);
    ServeReport(20070630, 0, V::Offsets);
    TLRFPFrame page;
    Open(page);
    // The first date is a pre-2007 general report.
    ASSERT_TRUE(Shows(page, TLayoutSlot::OldGeneral, 20061231));
    struct Sheet {
        std::uint32_t date;
        TLayoutSlot slot;
        int height;
        std::vector<std::pair<int, std::uint32_t>> spots;  // row, current-year offset written by hand
    };
    const Sheet sheets[] = {
        {20061231, TLayoutSlot::OldGeneral, 584, {{0, 16}, {2, 48}, {16, 17688}, {29, 18944}}},
        {20070331, TLayoutSlot::NewGeneral, 866, {{0, 16}, {31, 264}, {33, 272}, {43, 352}}},
        {20060630, TLayoutSlot::OldFinancial, 822, {{1, 1080}, {10, 18968}, {20, 23192}, {43, 18944}}},
        {20070630, TLayoutSlot::NewFinancial, 1608, {{0, 360}, {84, 1032}, {86, 1048}}},
    };
    for (const Sheet& sheet : sheets) {
        ASSERT_TRUE(Choose(page, sheet.date, sheet.slot)) << sheet.date;
        EXPECT_EQ(page.InfoPanel()->height(), sheet.height);
        for (const auto& [row, offset] : sheet.spots) EXPECT_EQ(Cell(page, sheet.slot, row, 1), Amount(offset)) << row;
        const f10::TStatementLayout& layout = f10::StatementLayout(f10::TStatement::Income, sheet.slot);
        for (std::size_t r = 0; r < layout.Rows.size(); ++r) {
            const f10::TRowOffsets at = layout.Offsets(layout.Rows[r]);
            const int row = static_cast<int>(r);
            EXPECT_EQ(Cell(page, sheet.slot, row, 0), QString::fromUtf8(layout.Rows[r].Label.data(), layout.Rows[r].Label.size()));
            EXPECT_EQ(Cell(page, sheet.slot, row, 1), at.Current == f10::kNoOffset ? QString() : Amount(at.Current)) << row;
            EXPECT_EQ(Cell(page, sheet.slot, row, 2), at.Prior == f10::kNoOffset ? QString() : Amount(at.Prior)) << row;
        }
    }
    // The 2007 heading "五、每股收益： " has no values; the financial one does.
    ASSERT_TRUE(Choose(page, 20070331, TLayoutSlot::NewGeneral));
    EXPECT_EQ(Cell(page, TLayoutSlot::NewGeneral, 32, 1), QString());
    EXPECT_EQ(page.List(TLayoutSlot::NewGeneral)->headerItem()->text(1), U("本年数 (2007-03-31)"));
    EXPECT_EQ(page.List(TLayoutSlot::NewGeneral)->headerItem()->text(2), U("上年同期数 (2006-03-31)"));

    // 万元: amounts are divided, earnings per share stay in yuan.
    page.UnitButton()->Choose(1);
    ASSERT_TRUE(ProcessUntil([&] { return Cell(page, TLayoutSlot::NewGeneral, 43, 1) == U("0.04"); }, 30000));
    EXPECT_EQ(Cell(page, TLayoutSlot::NewGeneral, 0, 1), U("0.00"));
    EXPECT_EQ(Look(page, TLayoutSlot::NewGeneral, 0, 1).shown, U("-"));
    EXPECT_EQ(Cell(page, TLayoutSlot::NewGeneral, 33, 1), U("272.00"));
    EXPECT_EQ(Cell(page, TLayoutSlot::NewGeneral, 34, 2), U("1,320.00"));
}

TEST_F(IncomePageTest, CaptionsBoldRowsAndNotes) {
    ServeDates({20061231});
    ServeReport(20061231, 1, sim::StatementValues::Sample);
    TLRFPFrame page;
    Open(page);
    const TLayoutSlot old = TLayoutSlot::OldGeneral;
    ASSERT_TRUE(Shows(page, old, 20061231));
    TF10ListView* list = page.List(old);
    EXPECT_EQ(list->headerItem()->text(1), U("本年数 (2006-12-31)"));
    EXPECT_EQ(list->headerItem()->text(2), U("上年同期数 (2005-12-31)"));
    // Headings bold by their label only.
    EXPECT_TRUE(Look(page, old, 3, 0).bold);
    EXPECT_FALSE(Look(page, old, 3, 1).bold);
    EXPECT_FALSE(Look(page, old, 2, 0).bold);
    // Links only on noted rows whose note is not blank: row 2 and 3 have text, 4 only blanks, 5 none.
    const bool linked[] = {true, true, false, false};
    for (int r = 2; r <= 5; ++r) EXPECT_EQ(Look(page, old, r, 1).underlined, linked[r - 2]) << r;
    EXPECT_FALSE(Look(page, old, 2, 2).underlined);

    page.ClickCell(old, 2, 2);  // a prior-year cell never opens a note
    EXPECT_FALSE(page.Note()->isVisible());
    page.ClickCell(old, 4, 1);
    EXPECT_FALSE(page.Note()->isVisible());
    page.ClickCell(old, 2, 1);
    ASSERT_TRUE(page.Note()->isVisible());
    EXPECT_EQ(page.Note()->Memo()->toPlainText(), U("本期主营业务税金及附加包括营业税、城市维护建设税及教育费附加。"));
    // Below its row: the unit bar, the header and the rows above it.
    EXPECT_GT(page.Note()->y(), TStatementFrame::kUnitBarHeight + list->visualItemRect(list->topLevelItem(2)).bottom());
    page.ClickCell(old, 3, 1);
    ASSERT_TRUE(page.Note()->isVisible());
    EXPECT_EQ(page.Note()->Memo()->toPlainText(), U("主营业务利润较上年同期增长12.5%。"));
    page.UnitButton()->Choose(2);  // a refill hides the panel
    ASSERT_TRUE(ProcessUntil([&] { return !page.Note()->isVisible(); }));
}

TEST_F(IncomePageTest, BreakdownPanelOfThePre2007GeneralLayoutOnly) {
    struct Amount {
        double yuan;
        const char* text;
    };
    for (const Amount a : {Amount{12345, "1"}, Amount{15000, "2"}, Amount{25000, "2"}, Amount{35000, "4"},
                           Amount{-25000, "-2"}})
        EXPECT_EQ(BreakdownAmount(a.yuan), U(a.text)) << a.yuan;

    ServeDates({20061231, 20060630});
    ServeReport(20061231, 1, sim::StatementValues::Sample);
    ServeReport(20060630, 0, sim::StatementValues::Sample);
    TLRFPFrame page;
    Open(page);
    const TLayoutSlot old = TLayoutSlot::OldGeneral;
    ASSERT_TRUE(Shows(page, old, 20061231));
    EXPECT_TRUE(Look(page, old, 0, 1).underlined);
    page.ClickCell(old, 0, 1);
    ASSERT_TRUE(page.BreakdownPanel()->isVisible());
    EXPECT_EQ(page.BreakdownTitle()->text(), U("主营业务收入产品分布表"));
    TF10ListView* rows = page.BreakdownList();
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    const QStringList first = {U("存贷款业务"), U("123457"), U("82.50%"), U("77778"), U("85.25%"), U("45679"), U("75.00%"), U("主营")};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(rows->topLevelItem(0)->text(c), first[c]) << c;
    EXPECT_EQ(rows->LookOf(rows->topLevelItem(1), 7).shown, U("-"));  // an empty remark
    EXPECT_FALSE(page.BreakdownNoData()->isVisible());

    // By region: one row whose profit share 0.00% is drawn as "-".
    page.ShowBreakdown(1);
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    EXPECT_EQ(rows->LookOf(rows->topLevelItem(0), 4).shown, U("-"));
    // By industry: no rows, the no-data picture in a panel of 184.
    page.ShowBreakdown(2);
    EXPECT_EQ(rows->topLevelItemCount(), 0);
    EXPECT_EQ(page.BreakdownPanel()->height(), TLRFPFrame::kFloatEmptyHeight);
    EXPECT_TRUE(page.BreakdownNoData()->isVisible());

    // The financial layout has no breakdown link although its record holds rows.
    ASSERT_TRUE(Choose(page, 20060630, TLayoutSlot::OldFinancial));
    EXPECT_FALSE(page.BreakdownPanel()->isVisible());
    EXPECT_FALSE(Look(page, TLayoutSlot::OldFinancial, 0, 1).underlined);
    page.ClickCell(TLayoutSlot::OldFinancial, 0, 1);
    EXPECT_FALSE(page.BreakdownPanel()->isVisible());
}

TEST_F(IncomePageTest, DialogsTakeTheirSettersInOrderAndTheReportsListLast) {
    ServeDates({20060630, 20070331});
    ServeReport(20060630, 0, sim::StatementValues::Sample);
    ServeReport(20070331, 1, sim::StatementValues::Sample);
    TLRFPFrame page;
    bool compareEnabled = false;
    page.OnCompareEnabled = [&](bool on) { compareEnabled = on; };
    Open(page);
    ASSERT_TRUE(Shows(page, TLayoutSlot::OldFinancial, 20060630));
    EXPECT_TRUE(compareEnabled);

    // Runs a hand-over and reads the modal dialog it showed.
    const auto handOver = [&](const std::function<void()>& show) {
        std::vector<std::string> calls;
        QString title;
        QStringList tops;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TStatementDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            calls = dialog->Calls();
            title = dialog->objectName();
            for (int i = 0; i < dialog->ContentTree()->topLevelItemCount(); ++i)
                tops << dialog->ContentTree()->topLevelItem(i)->text(0);
            dialog->reject();
        });
        show();
        return std::tuple{calls, title, tops};
    };
    const std::string code = "SetInnerCode " + std::to_string(env_.InnerCode("600000"));
    const std::string dates = "SetDateList 20060630 20070331";
    auto [calls, name, tops] = handOver([&] { page.ShowCompare(); });
    EXPECT_EQ(name, U("TStockLRFPCompareFrm"));
    EXPECT_EQ(calls, (std::vector<std::string>{"SetTickerbook", "SetConfig", code, dates, "SetReportDate 20060630",
                                               "SetNewRows lstJRNewRpt", "SetOldRows TLInfoJR", "ShowModal"}));
    ASSERT_EQ(tops.size(), 10);  // the ten numbered headings of the pre-2007 financial list
    EXPECT_EQ(tops.front(), U("一、主营业务收入"));

    ASSERT_TRUE(Choose(page, 20070331, TLayoutSlot::NewGeneral));
    std::tie(calls, name, tops) = handOver([&] { page.ShowTrend(); });
    EXPECT_EQ(name, U("TTrendStockLRFPFrm"));
    EXPECT_EQ(calls, (std::vector<std::string>{"SetTickerbook", "SetConfig", code, dates, "SetOldRows TLInfoFJR",
                                               "SetNewRows lstFJRNewRpt", "ShowModal"}));
    EXPECT_EQ(tops.front(), U("一、营业收入"));
    std::tie(calls, name, tops) = handOver([&] { page.ShowExport(); });
    EXPECT_EQ(name, U("TStockLRFPExportFrm"));
    EXPECT_EQ(calls, (std::vector<std::string>{"SetTickerbook", "SetConfig", code, dates, "ShowModal"}));
}

TEST_F(IncomePageTest, AnEmptyDateListRequestsNothingAndShowsBareCaptions) {
    ServeDates({});
    TLRFPFrame page;
    Open(page);
    ASSERT_TRUE(ProcessUntil([&] { return page.DateCombo()->currentText() == U("日期列表为空"); }, 30000));
    env_.Settle();
    viewertest::Settle();
    EXPECT_EQ(page.ReportDate(), 0u);
    EXPECT_EQ(env_.Gets("Stock/LRFP2/600000/600000_0.F10"), 0u);
    EXPECT_EQ(page.ShownList()->headerItem()->text(1), U("本年数"));
    EXPECT_EQ(page.ShownList()->headerItem()->text(2), U("上年同期数"));
}

}  // namespace
