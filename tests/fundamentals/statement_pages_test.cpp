// The statement pages offscreen against the HTTP test server: every value cell from its record
// offset, sheets and captions by date and layout, units, notes, the income breakdown panel, the
// balance sheet's halves and guarantee line, and the hand-over to the export, compare and trend
// dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QTimer>
#include <cmath>
#include <cstring>

#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/statements/IncomePage.h"
#include "fundamentals/analysis/CompareDialog.h"
#include "fundamentals/analysis/ExportDialog.h"
#include "fundamentals/analysis/SecurityList.h"
#include "fundamentals/analysis/TrendDialog.h"
#include "fundamentals/statements/StatementPolicies.h"
#include "platform/GbText.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/UnitButton.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "support/DrawnCheck.h"

using namespace corvane;
using f10::TLayoutSlot;
using viewertest::ProcessUntil;

namespace {

using viewertest::U;

// "1,056.00": an offset as the page writes an amount of that many yuan.
QString Amount(std::uint32_t n) {
    // Commas go in from the right, so an earlier insertion never moves a later position: 18944 has
    // five digits, at starts at 2 and gives "18,944". The loop stops at 0, so a three-digit number
    // such as 352 gets no leading comma and becomes "352.00".
    QString digits = QString::number(n);
    for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
    return digits + ".00";
}

// A report record written by hand: the head, Doubles and GBK notes at their offsets.
class RecordImage {
public:
    // The buffer starts as zeros, so a field a test does not write reads as 0.0 and a note it does
    // not write is empty. Only the three head fields are set here: a 1 at offset 0, the date at 4
    // and the flag at 8.
    RecordImage(std::size_t size, std::uint32_t date, std::uint8_t flag) : bytes_(size) {
        Put(0, std::uint32_t{1});
        Put(4, date);
        bytes_[8] = flag;
    }
    // Returns the record itself so that a test can chain its fields in one expression. The offset
    // is absolute from the start of the record, and the eight bytes of the double must fit within
    // the size given to the constructor.
    RecordImage& Value(std::size_t at, double v) { return Put(at, v); }
    RecordImage& Note(std::size_t at, const char* utf8) {
        // The literals of this source are UTF-8 while the record holds GB text, so the bytes are
        // converted before they are copied. No terminator is written; the zeros left in the buffer
        // end the note.
        const std::string gb = platform::Utf8ToGb(utf8);
        std::copy(gb.begin(), gb.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
        return *this;
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    // The argument's type decides how many bytes are written: four for the head's std::uint32_t
    // fields, eight for a double. That is why the constructor spells out std::uint32_t{1}. Nothing
    // here checks that the offset fits the buffer.
    template <class T>
    RecordImage& Put(std::size_t at, T v) {
        std::memcpy(bytes_.data() + at, &v, sizeof v);  // little-endian host
        return *this;
    }
    // Sized once by the constructor and never grown, so ServeRecord writes exactly the record size
    // a test asked for.
    std::vector<std::uint8_t> bytes_;
};

// One statement's files on the server and its page as the user works it.
class StatementPageTest : public ::testing::Test {
protected:
    // The folder becomes part of the path on the server; the class and kind are passed to the file
    // writer for each statement written from a RecordImage.
    StatementPageTest(const char* folder, std::uint8_t fileClass, std::uint8_t kind)
        : folder_(folder), fileClass_(fileClass), kind_(kind) {}
    void SetUp() override { platform::InstallQtMessageLoop(); }

    void Serve(const std::string& name, const sim::F10FileWriter& file) {
        // For the income statement of 2006-12-31 this gives
        // Stock/LRFP2/600000/600000_20061231.F10. The code 600000 is fixed here and again in Open,
        // so the two must change together.
        file.Save(env_.ServerFile("Stock/" + folder_ + "/600000/600000_" + name));
    }
    void ServeDates(std::initializer_list<std::uint32_t> dates) {
        // The date list is written with the statement's class but kind 0. Its body is a 1, a
        // 16-bit count and the dates in the order given; the tests rely on that order, because the
        // page opens on the first date. An empty list is valid and writes a count of 0.
        sim::F10FileWriter list(fileClass_, 0);
        list.Body().U32(1);
        list.Body().U16(static_cast<std::uint16_t>(dates.size()));
        for (std::uint32_t d : dates) list.Body().U32(d);
        Serve("DateList.F10", list);
    }
    // A statement whose body is the whole record (balance sheet, cash flow).
    // Its file is named by the record's date unless `fileDate` is given.
    void ServeRecord(const RecordImage& record, std::uint32_t fileDate = 0) {
        sim::F10FileWriter file(fileClass_, kind_);
        file.Body().Write(record.Bytes().data(), record.Bytes().size());
        // Offset 4 is where RecordImage puts the date. Passing fileDate separately lets a test
        // serve a record whose own date is 0 under the name of a real report date; without it such
        // a record would be saved as 0.F10.
        if (fileDate == 0) std::memcpy(&fileDate, record.Bytes().data() + 4, 4);
        Serve(std::to_string(fileDate) + ".F10", file);
    }
    void Open(TStatementFrame& page) {
        // The code table and the configuration are set before the inner code, which names the
        // security to load. Open does not wait for the reply, so a test must follow it with Shows,
        // ShowsCell or a wait of its own before it reads cells.
        page.SetCodeTable(env_.codeTable);
        page.SetConfig(env_.config);
        page.show();
        page.SetInnerCode(env_.InnerCode("600000"));
    }
    // Chooses a date in the combo as the user does.
    static bool Pick(TStatementFrame& page, std::uint32_t date) {
        TDateCombo* combo = page.DateCombo();
        // The combo keeps each date as an unsigned number in its item data, so the lookup does not
        // depend on how the date is written on screen. A date the page does not offer gives -1 and
        // makes Pick return false.
        const int index = combo->findData(QVariant::fromValue<uint>(date));
        if (index < 0) return false;
        combo->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand. A true result means only that the date was chosen, not that its
        // report has arrived.
        emit combo->activated(index);
        QCoreApplication::processEvents();  // the emptied record's refill goes first
        return true;
    }
    // Chooses a date and waits for its sheet, known by its captions.
    bool Choose(TStatementFrame& page, std::uint32_t date, TLayoutSlot slot) { return Pick(page, date) && Shows(page, slot, date); }
    // Waits until the page shows the report of `date` on the sheet of `slot` (its captions name the date).
    static bool Shows(TStatementFrame& page, TLayoutSlot slot, std::uint32_t date) {
        // The slot alone is not enough to know that the report has arrived, because two reports
        // can share a layout. The caption carries the date and tells them apart, which also means
        // this wait cannot serve a sheet whose header is hidden or whose record has no date.
        const QString caption = StatementCaptions(date, false)[0];
        return ProcessUntil([&] {
            return page.ShownSlot() == slot && page.List(slot)->headerItem()->text(1) == caption;
        }, 30000);
    }
    // Waits until the sheet of `slot` is shown with `text` in a cell (pages without captions).
    static bool ShowsCell(TStatementFrame& page, TLayoutSlot slot, int row, int column, const QString& text) {
        // The slot is tested first, so the cell is read only from the sheet on show. Choose a text
        // that the sheet did not already hold before the action, or the wait ends at once on the
        // old content.
        return ProcessUntil([&] { return page.ShownSlot() == slot && Cell(page, slot, row, column) == text; }, 30000);
    }
    static QString Cell(TStatementFrame& page, TLayoutSlot slot, int row, int column) {
        // This is the text stored in the item, which can differ from what is drawn: a zero is
        // stored as "0.00" and drawn as "-". Use Look(...).shown for the drawn form.
        return page.List(slot)->topLevelItem(row)->text(column);
    }
    static TF10ListView::TCellLook Look(TStatementFrame& page, TLayoutSlot slot, int row, int column) {
        // The look covers what the list decides while drawing: the text shown, bold type and the
        // underline that marks a cell with something to open.
        TF10ListView* list = page.List(slot);
        return list->LookOf(list->topLevelItem(row), column);
    }
    // Every row of the sheet lies inside its list (the lists never scroll).
    static bool HoldsAllRows(TStatementFrame& page, TLayoutSlot slot) {
        TF10ListView* list = page.List(slot);
        QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
        // QRect::bottom() is the last pixel inside the rectangle, so a last row that ends exactly
        // at the edge of a viewport 500 high has bottom 499 and still passes. The sheet needs at
        // least one row.
        return list->visualItemRect(last).bottom() < list->viewport()->height();
    }
    // The cell's rectangle in the coordinates of the page's information panel.
    static QRect CellInPanel(TStatementFrame& page, TLayoutSlot slot, int row, int column) {
        TF10ListView* list = page.List(slot);
        const QRect cell = list->visualRect(list->indexFromItem(list->topLevelItem(row), column));
        // visualRect answers in coordinates of the list's viewport, while the note's position is
        // relative to the panel, so the rectangle is moved by the viewport's origin within the
        // panel before the two are compared.
        return cell.translated(list->viewport()->mapTo(page.InfoPanel(), QPoint(0, 0)));
    }

    // Opens the export dialog and reads its set-up: name, caption, security and the years offered.
    struct ExportSetUp {
        QString name, caption, security;
        QStringList beginYears;
    };
    static ExportSetUp ExportDialog(TStatementFrame& page) {
        ExportSetUp seen;
        // The timer is armed before ShowExport because that call runs the dialog modally and
        // returns only once it is closed. The lambda then fires inside the dialog's own event
        // loop, which is also why it may hold seen by reference.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TExportFrm*>(QApplication::activeModalWidget());
            // When the active modal window is not the expected dialog, seen keeps its empty
            // strings and the caller's comparisons fail on them.
            if (!dialog) return;
            seen = {dialog->objectName(), dialog->windowTitle(), dialog->SecurityName(), {}};
            for (int i = 0; i < dialog->BeginYears()->count(); ++i) seen.beginYears << dialog->BeginYears()->itemText(i);
            // Closing the dialog is what lets ShowExport return; without it the test would hang
            // here.
            dialog->close();
        });
        page.ShowExport();
        return seen;
    }

    // Opens the compare dialog and reads its set-up: name, caption, the report date chosen, the
    // security list and the top entries of the content tree (from the row list handed last).
    struct CompareSetUp {
        QString name, caption, date;
        // The same report date twice: as the dialog's number, for example 20060630, and in date as
        // the text its combo displays, "2006年06月30日".
        std::uint32_t reportDate = 0;
        QStringList securities, tops;
    };
    static CompareSetUp CompareDialog(TStatementFrame& page) {
        CompareSetUp seen;
        // Works as in ExportDialog: the timer fires while ShowCompare is blocked in the modal
        // dialog, copies out what the test needs and closes it. Everything must be copied before
        // the close, since the result is read after the dialog has gone.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TCompareFrm*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = {dialog->objectName(), dialog->windowTitle(), dialog->ReportDates()->currentText(),
                    dialog->ReportDate(), {}, {}};
            for (int i = 0; i < dialog->Securities()->Items()->Count(); ++i)
                seen.securities << dialog->Securities()->Items()->Entry(i).Text;
            for (int i = 0; i < dialog->ContentTree()->topLevelItemCount(); ++i)
                seen.tops << dialog->ContentTree()->topLevelItem(i)->text(0);
            dialog->close();
        });
        page.ShowCompare();
        return seen;
    }
    QString ShareName() const {
        common::TTickerbookItem item;
        // The expected captions take the name from the same code table that the page is given, so
        // they stay right if the sample name changes. The table's name is GB text and is converted
        // before it is compared.
        env_.codeTable->GetItemByInnerCode(item, env_.InnerCode("600000"));
        return QString::fromStdString(platform::GbToUtf8(item.name));
    }

    // Opens the trend dialog and reads it as shown: name, caption, the top entries of its content
    // tree (of the layout its first years choose) and the years offered.
    struct TrendSetUp {
        QString name, caption;
        QStringList tops, beginYears;
    };
    static TrendSetUp TrendDialog(TStatementFrame& page) {
        TrendSetUp seen;
        // Reading from the timer rather than before ShowTrend matters here, because the content
        // tree depends on the years the dialog has chosen by the time it is shown.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TTrendFrm*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen.name = dialog->objectName();
            seen.caption = dialog->windowTitle();
            for (int i = 0; i < dialog->ContentTree()->topLevelItemCount(); ++i)
                seen.tops << dialog->ContentTree()->topLevelItem(i)->text(0);
            for (int i = 0; i < dialog->Periods()->BeginYears()->count(); ++i)
                seen.beginYears << dialog->Periods()->BeginYears()->itemText(i);
            dialog->close();
        });
        page.ShowTrend();
        return seen;
    }
    static QStringList Tops(f10::TStatement statement, TLayoutSlot slot) {
        QStringList tops;
        // Only the top entries of the layout's content tree are taken, not what hangs below them,
        // to match what TrendDialog and CompareDialog read from the tree widget.
        for (const auto& entry : f10::ContentTree(f10::StatementLayout(statement, slot)))
            tops << QString::fromStdString(entry.Text);
        return tops;
    }

    std::string folder_;
    std::uint8_t fileClass_;
    std::uint8_t kind_;
    // Owns the code table, the configuration and the server's files. GoogleTest builds a new
    // fixture object for each test, so each test sets out its own dates and reports.
    f10test::F10Environment env_;
};

// Serves income reports built by the sample writer. Unlike the RecordImage route, ServeReport
// takes the whole file from that writer and only names it by its date; the breakdown rows come
// with it.
class IncomePageTest : public StatementPageTest {
protected:
    IncomePageTest() : StatementPageTest("LRFP2", 19, 27) {}
    void ServeReport(std::uint32_t date, std::uint8_t flag, sim::StatementValues values) {
        Serve(std::to_string(date) + ".F10", sim::SampleIncomeReport(date, flag, values));
    }
};

// Each number in the served reports equals its own byte offset, so a cell that reads the wrong
// place shows a wrong number instead of a plausible one. The dates and flags are picked to reach
// the four layouts: before or from 2007, and flag 0 for financial against another flag for
// general.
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
    // The loop further down takes its expected offsets from the layout table, so it could not
    // notice a wrong entry if the page reads that same table. The spots are a second, independent
    // source: row 2 of the old general sheet must show offset 48, that is "48.00".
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
    // Each sheet is checked in three steps: its size, the hand-written spots, then every row of
    // the layout table with label, current and prior value.
    for (const Sheet& sheet : sheets) {
        ASSERT_TRUE(Choose(page, sheet.date, sheet.slot)) << sheet.date;
        EXPECT_EQ(page.InfoPanel()->height(), sheet.height);
        EXPECT_TRUE(HoldsAllRows(page, sheet.slot)) << sheet.date;
        for (const auto& [row, offset] : sheet.spots) EXPECT_EQ(Cell(page, sheet.slot, row, 1), Amount(offset)) << row;
        const f10::TStatementLayout& layout = f10::StatementLayout(f10::TStatement::Income, sheet.slot);
        for (std::size_t r = 0; r < layout.Rows.size(); ++r) {
            const f10::TRowOffsets at = layout.Offsets(layout.Rows[r]);
            const int row = static_cast<int>(r);
            EXPECT_EQ(Cell(page, sheet.slot, row, 0), QString::fromUtf8(layout.Rows[r].Label.data(), layout.Rows[r].Label.size()));
            // kNoOffset marks a row without a value in that column. Its cell must be empty, not
            // "0.00", or a heading would look like an item whose amount is zero.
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
    // The wait uses row 43 because its text changes with the unit: 352 / 10000 = 0.0352, written
    // "0.04". Row 33 would be no use, as it reads "272.00" before and after the refill.
    ASSERT_TRUE(ProcessUntil([&] { return Cell(page, TLayoutSlot::NewGeneral, 43, 1) == U("0.04"); }, 30000));
    // 16 yuan are 0.0016 in 万元, which rounds to "0.00"; the cell keeps that text, and only the
    // drawing turns it into "-".
    EXPECT_EQ(Cell(page, TLayoutSlot::NewGeneral, 0, 1), U("0.00"));
    EXPECT_EQ(Look(page, TLayoutSlot::NewGeneral, 0, 1).shown, U("-"));
    EXPECT_EQ(Cell(page, TLayoutSlot::NewGeneral, 33, 1), U("272.00"));
    EXPECT_EQ(Cell(page, TLayoutSlot::NewGeneral, 34, 2), U("1,320.00"));
}

// Follows the notes from the link to the panel: which cells are underlined, which clicks open the
// panel, and what closes it. A cell must be underlined exactly when a click on it has a note to
// show.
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
    // The array starts at row 2, so linked[r - 2] gives true for rows 2 and 3 and false for rows 4
    // and 5.
    for (int r = 2; r <= 5; ++r) EXPECT_EQ(Look(page, old, r, 1).underlined, linked[r - 2]) << r;
    EXPECT_FALSE(Look(page, old, 2, 2).underlined);

    page.ClickCell(old, 2, 2);  // a prior-year cell never opens a note
    EXPECT_FALSE(page.Note()->isVisible());
    // Row 4 has a note in the record, but one of blanks only. It counts as no note, so the click
    // opens nothing, in line with the missing underline.
    page.ClickCell(old, 4, 1);
    EXPECT_FALSE(page.Note()->isVisible());
    page.ClickCell(old, 2, 1);
    ASSERT_TRUE(page.Note()->isVisible());
    EXPECT_EQ(page.Note()->Memo()->toPlainText(), U("本期主营业务税金及附加包括营业税、城市维护建设税及教育费附加。"));
    // Below its row: the unit bar, the header and the rows above it.
    EXPECT_GT(page.Note()->y(), TStatementFrame::kUnitBarHeight + list->visualItemRect(list->topLevelItem(2)).bottom());
    // The panel is still open from row 2 at this point; a click on another noted row has to
    // replace its text.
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
    // The panel writes whole units of 10,000 yuan and rounds a half to the even neighbour: 15000
    // is 1.5 and gives "2", 25000 is 2.5 and also gives "2", 35000 is 3.5 and gives "4". The
    // negative case shows the same rule, -2.5 giving "-2".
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
    // In this layout the first row's current value opens the breakdown panel instead of a note.
    page.ClickCell(old, 0, 1);
    ASSERT_TRUE(page.BreakdownPanel()->isVisible());
    EXPECT_EQ(page.BreakdownTitle()->text(), U("主营业务收入产品分布表"));
    TF10ListView* rows = page.BreakdownList();
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    // The first line of business of the served report, in 10,000 yuan: its income, profit and cost.
    f10::TStatementRecord served;
    // The expected figures are decoded from the same generated file that the server hands out, so
    // they follow the sample data when it changes. What is tested is how the page lays out and
    // rounds them, not the decoding.
    ASSERT_TRUE(f10::LoadStatement(f10::StatementFiles(f10::TStatement::Income), f10::TGeneration::Pre2007,
                              sim::SampleIncomeReport(20061231, 1, sim::StatementValues::Sample).Content(), served));
    // Guards the front() below, which must not be called on an empty list.
    ASSERT_FALSE(served.Breakdown.empty());
    const f10::TStockLRFP_SRFB& line = served.Breakdown.front();
    // Halves round to the even neighbour (a line's cost can fall on one: 451552.5).
    const auto tenThousands = [](double yuan) { return QString::number(static_cast<qlonglong>(std::nearbyint(yuan / 10000))); };
    // One entry for each of the eight columns: the name, then income, profit and cost, each
    // followed by its share in percent, and the remark last.
    const QStringList first = {QString::fromStdString(platform::GbToUtf8(line.Name.Text())), tenThousands(line.Income),
                               QString::asprintf("%.2f%%", line.IncomeShare), tenThousands(line.Profit),
                               QString::asprintf("%.2f%%", line.ProfitShare), tenThousands(line.Cost),
                               QString::asprintf("%.2f%%", line.CostShare), U("主营")};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(rows->topLevelItem(0)->text(c), first[c]) << c;
    EXPECT_EQ(rows->LookOf(rows->topLevelItem(1), 7).shown, U("-"));  // an empty remark
    EXPECT_FALSE(page.BreakdownNoData()->isVisible());

    // By region: one row whose profit share 0.00% is drawn as "-".
    page.ShowBreakdown(1);
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    // The row has no profit share to speak of, so its "0.00%" is drawn as a dash, by the same rule
    // as a zero amount.
    EXPECT_EQ(rows->LookOf(rows->topLevelItem(0), 4).shown, U("-"));
    // By industry: no rows, the no-data picture in a panel of 184.
    page.ShowBreakdown(2);
    EXPECT_EQ(rows->topLevelItemCount(), 0);
    EXPECT_EQ(page.BreakdownPanel()->height(), TLRFPFrame::kFloatEmptyHeight);
    EXPECT_TRUE(page.BreakdownNoData()->isVisible());

    // The financial layout has no breakdown link although its record holds rows.
    ASSERT_TRUE(Choose(page, 20060630, TLayoutSlot::OldFinancial));
    // The panel was still open on the industry view when the date was changed, so this also proves
    // that a new report closes it.
    EXPECT_FALSE(page.BreakdownPanel()->isVisible());
    EXPECT_FALSE(Look(page, TLayoutSlot::OldFinancial, 0, 1).underlined);
    page.ClickCell(TLayoutSlot::OldFinancial, 0, 1);
    EXPECT_FALSE(page.BreakdownPanel()->isVisible());
}

// The two reports differ in kind and in generation, so the lists that the dialogs receive show
// whether they came from the report on the page. Compare is opened on the financial report of
// 2006, trend and export on the general one of 2007.
TEST_F(IncomePageTest, DialogsTakeTheirSettersInOrderAndTheReportsListLast) {
    ServeDates({20060630, 20070331});
    ServeReport(20060630, 0, sim::StatementValues::Sample);
    ServeReport(20070331, 1, sim::StatementValues::Sample);
    TLRFPFrame page;
    bool compareEnabled = false;
    // Set before Open so that a call made while the page loads is not missed.
    page.OnCompareEnabled = [&](bool on) { compareEnabled = on; };
    Open(page);
    ASSERT_TRUE(Shows(page, TLayoutSlot::OldFinancial, 20060630));
    EXPECT_TRUE(compareEnabled);

    const CompareSetUp compared = CompareDialog(page);
    EXPECT_EQ(compared.name, U("TStockLRFPCompareFrm"));
    EXPECT_EQ(compared.caption, U("【") + ShareName() + U("】与其他个股的利润及利润分配表数据比较"));
    EXPECT_EQ(compared.reportDate, 20060630u);
    EXPECT_EQ(compared.date, U("2006年06月30日"));
    // The list starts with the page's own share and nothing else.
    EXPECT_EQ(compared.securities, QStringList{ShareName()});
    ASSERT_EQ(compared.tops.size(), 10);  // the ten numbered headings of the pre-2007 financial list
    EXPECT_EQ(compared.tops.front(), U("一、主营业务收入"));

    ASSERT_TRUE(Choose(page, 20070331, TLayoutSlot::NewGeneral));
    const TrendSetUp trend = TrendDialog(page);
    EXPECT_EQ(trend.name, U("TTrendStockLRFPFrm"));
    EXPECT_EQ(trend.caption, U("【") + ShareName() + U("】与其他个股的利润及利润分配表趋势比较"));
    // The general lists of the page's report; shown, the first years (2006) choose the older one.
    EXPECT_EQ(trend.beginYears, (QStringList{U("2006年"), U("2007年")}));
    // Two choices meet here. The page's report is general, so the general lists are handed over;
    // the dialog starts at 2006, so it takes the pre-2007 one of them. The next check rules out
    // the financial list, although the served 2006 report is itself financial.
    EXPECT_EQ(trend.tops, Tops(f10::TStatement::Income, TLayoutSlot::OldGeneral));
    EXPECT_NE(trend.tops, Tops(f10::TStatement::Income, TLayoutSlot::OldFinancial));
    const ExportSetUp exported = ExportDialog(page);
    EXPECT_EQ(exported.name, U("TStockLRFPExportFrm"));
    EXPECT_EQ(exported.caption, U("个股利润分配数据导出"));
    EXPECT_FALSE(exported.security.isEmpty());
    EXPECT_EQ(exported.beginYears, (QStringList{U("2006年"), U("2007年")}));
}

TEST_F(IncomePageTest, AnEmptyDateListRequestsNothingAndShowsBareCaptions) {
    ServeDates({});
    TLRFPFrame page;
    Open(page);
    ASSERT_TRUE(ProcessUntil([&] { return page.DateCombo()->currentText() == U("日期列表为空"); }, 30000));
    // A count of zero requests proves something only after pending work has run. Without these two
    // waits a wrong request could still be on its way when the count is read.
    env_.Settle();
    viewertest::Settle();
    EXPECT_EQ(page.ReportDate(), 0u);
    // With no dates the report date is 0, so a page that asked anyway would ask for this name.
    EXPECT_EQ(env_.Gets("Stock/LRFP2/600000/600000_0.F10"), 0u);
    EXPECT_EQ(page.ShownList()->headerItem()->text(1), U("本年数"));
    EXPECT_EQ(page.ShownList()->headerItem()->text(2), U("上年同期数"));
}

// --- Balance sheet --------------------------------------------------------------------------------

class BalanceSheetPageTest : public StatementPageTest {
protected:
    BalanceSheetPageTest() : StatementPageTest("ZCFZ2", 20, 28) {}
    // The guarantee amount is the last double of both record forms, which fixes their sizes: 72696
    // + 8 = 72704 before 2007 and 2368 + 8 = 2376 from 2007 on.
    static constexpr std::size_t kOldSize = 72704;
    static constexpr std::size_t kNewSize = 2376;
    void ServeReport(std::uint32_t date, std::uint8_t flag, sim::StatementValues values) {
        Serve(std::to_string(date) + ".F10", sim::SampleBalanceReport(date, flag, values));
    }
    // The text in front of the amount in the guarantee line. It is defined outside the class
    // because a QString cannot be a constexpr member.
    static const QString kGuarantee;
};
const QString BalanceSheetPageTest::kGuarantee = QStringLiteral("注：本公司本期对外担保总额为");

// Same method as for the income statement, with two differences: a list row carries two items side
// by side, and each has only a current value. The header is hidden, so the waits look for a cell's
// text instead of a dated caption.
TEST_F(BalanceSheetPageTest, EveryCellOfBothHalvesOfTheFourLayoutsShowsItsOwnOffset) {
    using V = sim::StatementValues;
    ServeDates({20061231, 20060630, 20070331, 20070630});
    ServeReport(20061231, 1, V::Offsets);
    ServeReport(20060630, 0, V::Offsets);
    ServeReport(20070331, 255, V::Offsets);  // the cleared state's flag reads as general
    ServeReport(20070630, 0, V::Offsets);
    TStatementFrame page(BalanceSheetPolicy());
    Open(page);
    ASSERT_TRUE(ShowsCell(page, TLayoutSlot::OldGeneral, 1, 1, Amount(6232)));
    struct Sheet {
        std::uint32_t date;
        TLayoutSlot slot;
        int height;
        QString guarantee;
        std::vector<std::tuple<int, int, std::uint32_t>> spots;  // row, value column, offset (0: empty)
    };
    const Sheet sheets[] = {
        {20061231, TLayoutSlot::OldGeneral, 788, Amount(72696), {{1, 1, 6232}, {3, 3, 0}, {19, 3, 0}, {42, 3, 72688}}},
        {20060630, TLayoutSlot::OldFinancial, 1298, Amount(72696), {{1, 1, 6232}, {35, 1, 18440}, {72, 3, 72688}}},
        {20070331, TLayoutSlot::NewGeneral, 895, Amount(2368), {{1, 1, 16}, {1, 3, 368}, {45, 1, 0}, {47, 3, 704}}},
        {20070630, TLayoutSlot::NewFinancial, 2498, Amount(2368),
         {{47, 3, 2184}, {56, 3, 2256}, {57, 3, 0}, {69, 3, 2352}, {70, 3, 0}, {138, 1, 1808}, {138, 3, 2360}}},
    };
    for (const Sheet& sheet : sheets) {
        ASSERT_TRUE(Pick(page, sheet.date));
        // The first spot also serves as the sign that the sheet has arrived, so it must be a real
        // offset and not a 0 for an empty cell. Both pre-2007 layouts use row 1 with 6232; there
        // the slot test in ShowsCell tells them apart.
        const auto [firstRow, firstColumn, firstOffset] = sheet.spots.front();
        ASSERT_TRUE(ShowsCell(page, sheet.slot, firstRow, firstColumn, Amount(firstOffset))) << sheet.date;
        EXPECT_EQ(page.InfoPanel()->height(), sheet.height);
        EXPECT_TRUE(HoldsAllRows(page, sheet.slot)) << sheet.date;
        EXPECT_TRUE(page.List(sheet.slot)->isHeaderHidden());
        EXPECT_EQ(page.GuaranteeLine()->text(), kGuarantee + sheet.guarantee + U("万元"));
        for (const auto& [row, column, offset] : sheet.spots)
            EXPECT_EQ(Cell(page, sheet.slot, row, column), offset ? Amount(offset) : QString()) << row << "," << column;
        const f10::TStatementLayout& layout = f10::StatementLayout(f10::TStatement::BalanceSheet, sheet.slot);
        // Both halves share the rows of one list, so the layout pads the shorter side and the two
        // must have equal length.
        ASSERT_EQ(layout.RightRows.size(), layout.Rows.size());
        // Half 0 fills columns 0 and 1, half 1 fills columns 2 and 3: the label is in column 2 *
        // half and the value in the one after it.
        for (int half = 0; half < 2; ++half) {
            const auto rows = half == 0 ? layout.Rows : layout.RightRows;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const int row = static_cast<int>(r);
                const f10::TRowOffsets at = layout.Offsets(rows[r]);
                EXPECT_EQ(Cell(page, sheet.slot, row, 2 * half), QString::fromUtf8(rows[r].Label.data(), rows[r].Label.size()));
                EXPECT_EQ(Cell(page, sheet.slot, row, 2 * half + 1), at.Current == f10::kNoOffset ? QString() : Amount(at.Current))
                    << layout.Name << " " << row << " half " << half;
            }
        }
    }
}

// The three records cover a positive, a missing and a negative guarantee. The line's amount is
// already in 万元, so the unit button must leave it alone while it rescales the cells.
TEST_F(BalanceSheetPageTest, UnitsLeaveTheGuaranteeLineInTenThousandsAndOnlyAPositiveOneShows) {
    ServeDates({20061231, 20060630, 20070331});
    ServeRecord(RecordImage(kOldSize, 20061231, 1).Value(6232, 123456789.5).Value(72696, 1500.5));
    ServeRecord(RecordImage(kOldSize, 20060630, 0).Value(6232, 123456789.5));
    ServeRecord(RecordImage(kNewSize, 20070331, 1).Value(16, 7.0).Value(2368, -5.0));
    TStatementFrame page(BalanceSheetPolicy());
    Open(page);
    const TLayoutSlot old = TLayoutSlot::OldGeneral;
    ASSERT_TRUE(ShowsCell(page, old, 1, 1, U("123,456,789.50")));
    const QString line = kGuarantee + U("1,500.50万元");
    EXPECT_EQ(page.GuaranteeLine()->text(), line);
    struct Unit {
        int choice;
        const char* text;
    };
    // The choices divide 123,456,789.50 by 10,000, by 100,000,000 and by 1,000,000. Taking them
    // out of order shows that each one starts from the stored value and not from the text shown
    // before.
    for (const Unit unit : {Unit{1, "12,345.68"}, Unit{3, "1.23"}, Unit{2, "123.46"}}) {
        page.UnitButton()->Choose(unit.choice);
        ASSERT_TRUE(ShowsCell(page, old, 1, 1, U(unit.text))) << unit.choice;
        EXPECT_EQ(page.GuaranteeLine()->text(), line);
        // Row 2 was never written, so it holds 0.0 from the zeroed record.
        EXPECT_EQ(Look(page, old, 2, 1).shown, U("-"));  // a zero in any unit
    }
    // Back to yuan, because the waits below expect the full amounts of the next two reports.
    page.UnitButton()->Choose(0);
    // A financial company's report: the same item in the financial list, no guarantee of 0.
    ASSERT_TRUE(Pick(page, 20060630));
    ASSERT_TRUE(ShowsCell(page, TLayoutSlot::OldFinancial, 1, 1, U("123,456,789.50")));
    EXPECT_EQ(page.GuaranteeLine()->text(), QString());
    // A negative guarantee shows no line either.
    ASSERT_TRUE(Pick(page, 20070331));
    ASSERT_TRUE(ShowsCell(page, TLayoutSlot::NewGeneral, 1, 1, U("7.00")));
    EXPECT_EQ(page.GuaranteeLine()->text(), QString());
}

TEST_F(BalanceSheetPageTest, TheNoteFollowsTheFocusedColumnAndHeadingsAreBold) {
    ServeDates({20061231, 20060630, 20070331});
    // A note begins right behind its value's eight bytes: 24600 + 8 = 24608, and 6232 + 8 = 6240
    // for the note of blanks. The note at 62400 belongs to a heading, which has no value of its
    // own.
    ServeRecord(RecordImage(kOldSize, 20061231, 1)
                    .Value(24600, 5.0)
                    .Note(24608, "坏账准备按账龄分析法计提。")
                    .Note(62400, "长期负债均为银行借款。")
                    .Note(6240, "   \t ")
                    .Note(50120, "x"));  // 8 bytes behind 应付股利, which has no note: never read as one
    ServeRecord(RecordImage(kOldSize, 20060630, 0).Value(18440, 3.0).Note(62400, "长期负债均为银行借款。"));
    ServeRecord(RecordImage(kNewSize, 20070331, 1).Value(16, 7.0));
    TStatementFrame page(BalanceSheetPolicy());
    Open(page);
    const TLayoutSlot old = TLayoutSlot::OldGeneral;
    ASSERT_TRUE(ShowsCell(page, old, 8, 1, U("5.00")));
    // Row 8: 坏账准备 with a note on the left, 应付股利 without one on the right.
    EXPECT_TRUE(Look(page, old, 8, 1).underlined);
    EXPECT_FALSE(Look(page, old, 8, 3).underlined);
    EXPECT_FALSE(Look(page, old, 1, 1).underlined);  // a note of blanks
    // Clicks a cell and gives the note's text, or an empty string when no panel is visible. As the
    // calls follow one another on the same page, an empty result after an opened note also proves
    // that the click closed the earlier one.
    const auto opens = [&](TLayoutSlot slot, int row, int column) {
        page.ClickCell(slot, row, column);
        return page.Note()->isVisible() ? page.Note()->Memo()->toPlainText() : QString();
    };
    EXPECT_EQ(opens(old, 8, 1), U("坏账准备按账龄分析法计提。"));
    EXPECT_EQ(page.Note()->x(), 128);
    EXPECT_EQ(opens(old, 8, 3), QString());
    // Column 0 of a noted row: the label is no link, only the value cell is.
    EXPECT_EQ(opens(old, 8, 0), QString());
    EXPECT_EQ(opens(old, 1, 1), QString());
    EXPECT_EQ(opens(old, 19, 3), U("长期负债均为银行借款。"));  // the heading's own note
    EXPECT_GE(page.Note()->y(), CellInPanel(page, old, 19, 3).bottom());
    // Bold: the headings' label cells by name, on either half; never a value cell.
    const std::tuple<int, int, bool> bold[] = {{0, 0, true}, {0, 2, true}, {1, 0, false}, {18, 2, true},
                                               {23, 0, true}, {42, 2, true}, {42, 3, false}, {36, 2, false}};
    // The rows differ between the halves, since each label is judged by itself: in row 18 the
    // right one is a heading. Row 42 checks that the bold type stops at the label and does not
    // reach the amount beside it.
    for (const auto& [row, column, on] : bold) EXPECT_EQ(Look(page, old, row, column).bold, on) << row << "," << column;

    ASSERT_TRUE(Pick(page, 20060630));
    const TLayoutSlot financial = TLayoutSlot::OldFinancial;
    ASSERT_TRUE(ShowsCell(page, financial, 35, 1, U("3.00")));
    // Column 1 of row 35 has a value but no note, while column 3 of the same row opens one, so the
    // note has to follow the column and not just the row.
    EXPECT_EQ(opens(financial, 35, 1), QString());
    EXPECT_EQ(opens(financial, 35, 3), U("长期负债均为银行借款。"));
    EXPECT_TRUE(Look(page, financial, 72, 2).bold);  // 负债及股东权益合计

    // From 2007 on: no notes; bold by row number in the general list.
    ASSERT_TRUE(Pick(page, 20070331));
    const TLayoutSlot fresh = TLayoutSlot::NewGeneral;
    ASSERT_TRUE(ShowsCell(page, fresh, 1, 1, U("7.00")));
    EXPECT_EQ(opens(fresh, 1, 1), QString());
    EXPECT_EQ(opens(fresh, 1, 3), QString());
    const std::tuple<int, int, bool> byRow[] = {{19, 0, true}, {18, 0, false}, {18, 2, true}, {19, 2, true}, {21, 2, false}};
    // Rows 18 and 19 tell the halves apart: 18 is bold on the right only, 19 on both sides.
    for (const auto& [row, column, on] : byRow) EXPECT_EQ(Look(page, fresh, row, column).bold, on) << row << "," << column;
}

// The dialogs offer one list of items although the sheet shows two columns of them, so the
// hand-over has to join the halves, left before right.
TEST_F(BalanceSheetPageTest, TheDialogsTakeBothLabelColumnsOfTheReportsKind) {
    ServeDates({20070331});
    ServeRecord(RecordImage(kNewSize, 20070331, 1).Value(16, 7.0));
    TStatementFrame page(BalanceSheetPolicy());
    Open(page);
    ASSERT_TRUE(ShowsCell(page, TLayoutSlot::NewGeneral, 1, 1, U("7.00")));
    const CompareSetUp compared = CompareDialog(page);
    EXPECT_EQ(compared.name, U("TStockZCFZCompareFrm"));
    EXPECT_EQ(compared.caption, U("【") + ShareName() + U("】与其他个股的资产负债表数据比较"));
    EXPECT_EQ(compared.reportDate, 20070331u);
    // The 2007 general list: the left half's headings, then the right half's.
    EXPECT_EQ(compared.tops, (QStringList{U("流动资产"), U("非流动资产"), U("资产总计"), U("流动负债"), U("非流动负债"),
                                          U("长期负债"), U("递延税项"), U("所有者权益（或股东权益）"),
                                          U("负债和所有者权益（或股东权益）总计")}));
    const TrendSetUp trend = TrendDialog(page);
    EXPECT_EQ(trend.name, U("TTrendStockZCFZFrm"));
    // With 2007 as the only year on offer, the trend dialog can only start on the 2007 general
    // list, the same one the compare dialog received.
    EXPECT_EQ(trend.tops, compared.tops);
    EXPECT_EQ(trend.caption, U("【") + ShareName() + U("】与其他个股的资产负债表趋势比较"));
    const ExportSetUp exported = ExportDialog(page);
    EXPECT_EQ(exported.name, U("TStockZCFZExportFrm"));
    EXPECT_EQ(exported.caption, U("个股资产负债数据导出"));
    EXPECT_EQ(exported.beginYears, QStringList{U("2007年")});
}

// --- Cash-flow statement -------------------------------------------------------------------------

class CashFlowPageTest : public StatementPageTest {
protected:
    CashFlowPageTest() : StatementPageTest("XJLL2", 18, 26) {}
    // Both sizes end with the last value the layouts read: 24560 + 8 = 24568 before 2007. From
    // 2007 on the year before follows the period at a distance of 2376 bytes, so the last prior
    // value lies at 2384 + 2376 = 4760 and the record ends at 4768.
    static constexpr std::size_t kOldSize = 24568;
    static constexpr std::size_t kNewSize = 4768;
    void ServeReport(std::uint32_t date, std::uint8_t flag, sim::StatementValues values) {
        Serve(std::to_string(date) + ".F10", sim::SampleCashFlowReport(date, flag, values));
    }
};

// Here the columns differ as well as the rows: the pre-2007 sheets have a label and one value
// under a hidden header, while the 2007 sheets add the year before and show their captions.
TEST_F(CashFlowPageTest, EveryValueCellOfTheFourLayoutsShowsItsOwnOffset) {
    using V = sim::StatementValues;
    ServeDates({20061231, 20060630, 20070630, 20070331});
    ServeReport(20061231, 1, V::Offsets);
    ServeReport(20060630, 0, V::Offsets);
    ServeReport(20070630, 2, V::Offsets);
    ServeReport(20070331, 0, V::Offsets);
    TStatementFrame page(CashFlowPolicy());
    Open(page);
    ASSERT_TRUE(ShowsCell(page, TLayoutSlot::OldGeneral, 1, 1, Amount(32)));
    struct Sheet {
        std::uint32_t date;
        TLayoutSlot slot;
        int height;
        int values;  // value cells of the period
        std::vector<std::pair<int, std::uint32_t>> spots;  // row, period offset (0: a heading)
    };
    const Sheet sheets[] = {
        {20061231, TLayoutSlot::OldGeneral, 1111, 56, {{1, 32}, {0, 0}, {26, 15616}, {32, 16}, {34, 0}, {61, 23992}}},
        {20060630, TLayoutSlot::OldFinancial, 2828, 154, {{1, 5144}, {25, 3096}, {36, 0}, {59, 24560}, {162, 24360}}},
        {20070630, TLayoutSlot::NewGeneral, 1194, 59, {{1, 16}, {0, 0}, {61, 480}}},
        {20070331, TLayoutSlot::NewFinancial, 4441, 238,
         {{1, 488}, {0, 0}, {115, 0}, {137, 0}, {157, 0}, {185, 1936}, {241, 2384}}},
    };
    for (const Sheet& sheet : sheets) {
        ASSERT_TRUE(Pick(page, sheet.date));
        // The first spot is never a heading, because an empty cell is written as 0 in the table
        // and Amount(0) would wait for "0.00" in vain.
        ASSERT_TRUE(ShowsCell(page, sheet.slot, sheet.spots.front().first, 1, Amount(sheet.spots.front().second))) << sheet.date;
        EXPECT_EQ(page.InfoPanel()->height(), sheet.height);
        EXPECT_TRUE(HoldsAllRows(page, sheet.slot)) << sheet.date;
        TF10ListView* list = page.List(sheet.slot);
        const bool fresh = sheet.slot == TLayoutSlot::NewGeneral || sheet.slot == TLayoutSlot::NewFinancial;
        EXPECT_EQ(list->isHeaderHidden(), !fresh);
        EXPECT_EQ(list->columnCount(), fresh ? 3 : 2);
        for (const auto& [row, offset] : sheet.spots) {
            EXPECT_EQ(Cell(page, sheet.slot, row, 1), offset ? Amount(offset) : QString()) << row;
            if (fresh) {
                // Each prior value lies 2376 bytes behind its period value: row 1 of the 2007
                // general sheet shows "16.00" and beside it "2,392.00". A heading, marked 0, stays
                // empty in both columns.
                EXPECT_EQ(Cell(page, sheet.slot, row, 2), offset ? Amount(offset + 2376) : QString()) << row;
            }
        }
        const f10::TStatementLayout& layout = f10::StatementLayout(f10::TStatement::CashFlow, sheet.slot);
        int values = 0;
        for (std::size_t r = 0; r < layout.Rows.size(); ++r) {
            const int row = static_cast<int>(r);
            const f10::TRowOffsets at = layout.Offsets(layout.Rows[r]);
            // Counts the rows that have a period value. Compared with the number written by hand,
            // it catches a layout row that has lost or gained its offset, which the cell checks
            // alone would accept.
            values += at.Current != f10::kNoOffset;
            EXPECT_EQ(Cell(page, sheet.slot, row, 0), QString::fromUtf8(layout.Rows[r].Label.data(), layout.Rows[r].Label.size()));
            EXPECT_EQ(Cell(page, sheet.slot, row, 1), at.Current == f10::kNoOffset ? QString() : Amount(at.Current)) << row;
            if (fresh) {
                EXPECT_EQ(Cell(page, sheet.slot, row, 2), at.Prior == f10::kNoOffset ? QString() : Amount(at.Prior)) << row;
            }
        }
        EXPECT_EQ(values, sheet.values);
    }
    // The 2007 lists' captions name the period and the same day a year before, on the form's colour.
    TF10ListView* fresh = page.List(TLayoutSlot::NewFinancial);
    EXPECT_EQ(fresh->headerItem()->text(1), U("本年数 (2007-03-31)"));
    EXPECT_EQ(fresh->headerItem()->text(2), U("上年同期数 (2006-03-31)"));
    EXPECT_EQ(fresh->header()->grab().toImage().pixelColor(4, 4), WinColor(15663103));
    // Bold labels by row number only.
    const std::tuple<int, bool> bold[] = {{0, true}, {1, false}, {115, true}, {185, true}, {186, false}, {241, false}};
    // Row 185 is bold although it carries a value, so bold type does not simply mark the rows
    // without amounts.
    for (const auto& [row, on] : bold) EXPECT_EQ(Look(page, TLayoutSlot::NewFinancial, row, 0).bold, on) << row;
    EXPECT_FALSE(Look(page, TLayoutSlot::NewFinancial, 185, 1).bold);
    ASSERT_TRUE(Pick(page, 20070630));
    ASSERT_TRUE(ShowsCell(page, TLayoutSlot::NewGeneral, 1, 1, Amount(16)));
    EXPECT_EQ(page.List(TLayoutSlot::NewGeneral)->headerItem()->text(2), U("上年同期数 (2006-06-30)"));

    // The pre-2007 labels are written again by every fill.
    ASSERT_TRUE(Pick(page, 20061231));
    ASSERT_TRUE(ShowsCell(page, TLayoutSlot::OldGeneral, 1, 1, Amount(32)));
    // The label is spoilt on purpose; the unit change below causes a refill, which must put the
    // right text back.
    page.List(TLayoutSlot::OldGeneral)->topLevelItem(4)->setText(0, QStringLiteral("x"));
    page.UnitButton()->Choose(1);
    // The last row shows that the refill is complete before the label is read: 23992 / 10000 =
    // 2.3992, written "2.40".
    ASSERT_TRUE(ShowsCell(page, TLayoutSlot::OldGeneral, 61, 1, U("2.40")));
    EXPECT_EQ(Cell(page, TLayoutSlot::OldGeneral, 4, 0), U(" 经营活动现金流入小计"));
}

TEST_F(CashFlowPageTest, UnitsDashesAndTheBareCaptionsOfARecordWithoutDate) {
    ServeDates({20070630, 20070331});
    // Offset 2392 is 16 + 2376, the year before of the first item, so row 1 has a value in both
    // columns.
    ServeRecord(RecordImage(kNewSize, 20070630, 1).Value(16, 123456789012.0).Value(32, 400000.0).Value(2392, 5.0));
    // The record's own date is 0, but it is filed and listed under 2007-03-31, so the page can
    // still choose and fetch it.
    ServeRecord(RecordImage(kNewSize, 0, 1).Value(16, 9.0), 20070331);
    TStatementFrame page(CashFlowPolicy());
    Open(page);
    const TLayoutSlot fresh = TLayoutSlot::NewGeneral;
    ASSERT_TRUE(Shows(page, fresh, 20070630));
    EXPECT_EQ(Cell(page, fresh, 1, 1), U("123,456,789,012.00"));
    EXPECT_EQ(Cell(page, fresh, 1, 2), U("5.00"));
    EXPECT_EQ(page.List(fresh)->headerItem()->text(2), U("上年同期数 (2006-06-30)"));
    page.UnitButton()->Choose(3);
    // 123,456,789,012 yuan are 1,234.56789 in 亿元, rounded to two decimals.
    ASSERT_TRUE(ShowsCell(page, fresh, 1, 1, U("1,234.57")));
    EXPECT_EQ(Look(page, fresh, 2, 1).shown, U("-"));  // a stored 0.0
    // 400,000 yuan are 0.004 in 亿元. The amount is not zero, but once rounded to "0.00" it is drawn
    // as a dash just like the stored zero in row 2.
    EXPECT_EQ(Cell(page, fresh, 3, 1), U("0.00"));     // 400000.0 in 亿元
    EXPECT_EQ(Look(page, fresh, 3, 1).shown, U("-"));
    page.UnitButton()->Choose(0);
    ASSERT_TRUE(Pick(page, 20070331));
    // Shows would wait for a dated caption that never comes, so the cell's value is used. The
    // report still appears on the 2007 general sheet; only the captions lose their date.
    ASSERT_TRUE(ShowsCell(page, fresh, 1, 1, U("9.00")));
    EXPECT_EQ(page.List(fresh)->headerItem()->text(1), U("本年数"));
    EXPECT_EQ(page.List(fresh)->headerItem()->text(2), U("上年同期数"));
}

TEST_F(CashFlowPageTest, NotesOfTheGeneralPre2007ListOpenRightAlignedToTheirCell) {
    ServeDates({20061231, 20060630});
    // As in the balance sheet, a note follows its value: 32 + 8 = 40 for row 1. The one at 1064
    // holds only white space of several kinds and must count as empty.
    ServeRecord(RecordImage(kOldSize, 20061231, 1)
                    .Value(32, 11.0)
                    .Note(40, "销售商品收到的现金较上年同期增长8.3%。")
                    .Note(1064, " \t\r\n ")
                    .Note(18744, "净利润调节项目见财务报表附注。")
                    .Note(22968, "期初余额已按新准则调整。"));
    // The same offset 40 is filled here as well, to show that the financial list does not take
    // these bytes for a note.
    ServeRecord(RecordImage(kOldSize, 20060630, 0).Value(5144, 12.0).Note(40, "x"));
    TStatementFrame page(CashFlowPolicy());
    Open(page);
    const TLayoutSlot old = TLayoutSlot::OldGeneral;
    ASSERT_TRUE(ShowsCell(page, old, 1, 1, U("11.00")));
    EXPECT_TRUE(Look(page, old, 1, 1).underlined);
    EXPECT_FALSE(Look(page, old, 3, 1).underlined);  // blanks and control characters only
    EXPECT_FALSE(Look(page, old, 2, 1).underlined);  // a row without a note
    const auto opens = [&](TLayoutSlot slot, int row, int column) {
        page.ClickCell(slot, row, column);
        return page.Note()->isVisible() ? page.Note()->Memo()->toPlainText() : QString();
    };
    EXPECT_EQ(opens(old, 1, 0), QString());
    EXPECT_EQ(opens(old, 3, 1), QString());
    EXPECT_EQ(opens(old, 1, 1), U("销售商品收到的现金较上年同期增长8.3%。"));
    // Right-aligned to the value cell, below its row.
    QRect cell = CellInPanel(page, old, 1, 1);
    EXPECT_EQ(page.Note()->geometry().right(), cell.right());
    EXPECT_GE(page.Note()->y(), cell.bottom());
    EXPECT_EQ(opens(old, 34, 1), U("净利润调节项目见财务报表附注。"));  // a heading's note
    // Near the bottom of the panel the note opens above its row.
    EXPECT_EQ(opens(old, 58, 1), U("期初余额已按新准则调整。"));
    cell = CellInPanel(page, old, 58, 1);
    // Strictly above: the note may not cover the row it belongs to.
    EXPECT_LT(page.Note()->geometry().bottom(), cell.top());
    EXPECT_EQ(page.Note()->geometry().right(), cell.right());

    // The financial list has no notes.
    ASSERT_TRUE(Pick(page, 20060630));
    ASSERT_TRUE(ShowsCell(page, TLayoutSlot::OldFinancial, 1, 1, U("12.00")));
    EXPECT_EQ(opens(TLayoutSlot::OldFinancial, 1, 1), QString());
    EXPECT_FALSE(Look(page, TLayoutSlot::OldFinancial, 1, 1).underlined);

    // The hand-over of a pre-2007 financial report: the 2007 list first, its own list last.
    const CompareSetUp compared = CompareDialog(page);
    EXPECT_EQ(compared.name, U("TStockXJLLCompareFrm"));
    EXPECT_EQ(compared.caption, U("【") + ShareName() + U("】与其他个股的现金流量表比较"));
    EXPECT_EQ(compared.reportDate, 20060630u);
    // Stops the test before front() is called on an empty list.
    ASSERT_FALSE(compared.tops.isEmpty());
    EXPECT_EQ(compared.tops.front(), U("一、经营活动产生的现金流量"));
}

// The share's three statements as a person sees them with the sample files: every caption of the
// item column and every amount whole.
TEST(StatementsAsDrawn, EveryCaptionAndAmountWhole) {
    // This test has no fixture, so it installs the message loop and creates its own environment,
    // with the sample files instead of hand-made ones.
    platform::InstallQtMessageLoop();
    f10test::F10Environment env;
    // The table holds functions rather than pages, so each page is built inside its own round of
    // the loop and destroyed before the next one opens.
    const struct {
        const char* name;
        std::function<std::unique_ptr<TStatementFrame>()> make;
    } cases[] = {
        {"利润分配", [] { return std::make_unique<TLRFPFrame>(); }},
        {"资产负债", [] { return std::make_unique<TStatementFrame>(BalanceSheetPolicy()); }},
        {"现金流量", [] { return std::make_unique<TStatementFrame>(CashFlowPolicy()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TStatementFrame> page = c.make();
        page->SetCodeTable(env.codeTable);
        page->SetConfig(env.config);
        page->show();
        page->SetInnerCode(env.InnerCode("600000"));
        ASSERT_TRUE(ProcessUntil([&] {
            // A page may have no list for its slot yet, hence the test for null in the loop. The
            // first row with a value shows that the report has been filled in; labels alone would
            // not do, since they do not depend on the data.
            TF10ListView* list = page->List(page->ShownSlot());
            for (int r = 0; list && r < list->topLevelItemCount(); ++r)
                if (!list->topLevelItem(r)->text(1).isEmpty()) return true;
            return false;
        }, 30000));
        // The drawn check looks at the page as laid out, so pending layout and paint events have
        // to run first.
        viewertest::Settle();
        const auto findings = drawncheck::DrawnFindings(page.get());
        // An empty result means that no text was found cut off; otherwise the findings are printed
        // under the statement's name from SCOPED_TRACE.
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    }
}

}  // namespace
