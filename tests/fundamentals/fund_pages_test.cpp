// The fund pages, offscreen, filled from hand-written files served by the HTTP test server: the
// tables' byte places, the display rules, units, totals, floats and the transposed columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <QChart>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "fundamentals/FundFileBodies.h"
#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/AllocationPage.h"
#include "fundamentals/fund/CompanyPages.h"
#include "fundamentals/fund/CrossHoldingsPage.h"
#include "fundamentals/fund/HoldingChangesPage.h"
#include "fundamentals/fund/HoldingsPage.h"
#include "fundamentals/fund/IndicatorsPage.h"
#include "fundamentals/fund/IndustryPage.h"
#include "fundamentals/fund/IssuePages.h"
#include "fundamentals/fund/NetValuePages.h"
#include "fundamentals/fund/PerformancePage.h"
#include "fundamentals/fund/ProfilePage.h"
#include "fundamentals/fund/SponsorsPage.h"
#include "fundamentals/fund/StatementPages.h"
#include "fundamentals/fund/StructurePages.h"
#include "fundamentals/fund/TopHoldersPage.h"
#include "fundamentals/fund/TradingPage.h"
#include "fundamentals/fund/TrendFloat.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ChartModel.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "fundamentals/viewer/kit/UnitButton.h"
#include "fundamentals_core/BodyFixture.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"
#include "support/DrawnCheck.h"
#include "tools/sim/http/SampleF10Files.h"

using namespace corvane;
using f10test::Block;
using f10test::Body;
using f10test::PerformanceFile;
using f10test::SeatRow;
using viewertest::ProcessUntil;

namespace {

using viewertest::Gb;
using viewertest::U;

// The date is a yyyymmdd number and ServeReport uses it twice, in the body of the date list and in
// the report's file name. Tests also build request paths from it to count or hold downloads, so a
// test that wrote its own literal would wait for a file that is not on the server.
constexpr std::uint32_t kReport = 20251231;

// Tests follow one pattern: Serve or ServeReport puts a file on the server, Open hands a page its
// surroundings and the security and waits until the content has arrived, and Shown or an item's
// text is compared. Pages are locals of the test body, so they are destroyed before the fixture's
// env_, whose code table and config they were given.
class FundPagesTest : public ::testing::Test {
protected:
    // The message loop is installed before a test can create a page. The roles object is a local
    // here; what outlives it are the two pointers, which the tests use through their whole run to
    // name the fund and the money fund.
    void SetUp() override {
        platform::InstallQtMessageLoop();
        const sim::F10SampleRoles roles = sim::SampleF10Roles(env_.market);
        fund_ = roles.fund;
        moneyFund_ = roles.moneyFund;
    }

    // Puts a file on the server below "Fund/<module>/<code>/", once every download queued before
    // has been delivered: a page that asks for a file while its last download is still being
    // delivered is answered from that reply, which would then be the file served before.
    void Serve(const sim::SampleSecurity& fund, const char* module, const std::string& name, const Body& body) {
        // Waiting before the file is written matters when one test serves the same name more than
        // once, as the unit structure and expansion loops do with a new file for each case.
        env_.Settle();
        // The name starts with its underscore, since the code is put before it: "_General.F10" in
        // module JJGK for a code X becomes Fund/JJGK/X/X_General.F10.
        const platform::Bytes packed = f10test::Pack(body.bytes());
        const auto path = env_.ServerFile(std::string("Fund/") + module + "/" + fund.code + "/" + fund.code + name);
        // An output stream creates a file but not its folders, so the module's and the code's
        // folders have to exist first.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a page can ask for it. Opening it also truncates, which is how a second
        // Serve of the same name replaces the first file entirely.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()), packed.size());
    }
    // A dated module's list of one report date and the report.
    void ServeReport(const sim::SampleSecurity& fund, const char* module, int fileClass, const Body& report) {
        // The list has the report's file class but kind 0, a count of 1 and the date. The trading
        // test, which needs two dates to choose from, writes its list itself and does not call
        // this helper.
        Serve(fund, module, "_DateList.F10", Body(fileClass, 0).U32(1).U16(1).U32(kReport));
        Serve(fund, module, "_" + std::to_string(kReport) + ".F10", report);
    }
    // The caller supplies the condition that means "filled", because pages differ in what changes
    // when their file arrives: a row count, the text of the last cell, or a request count on the
    // server when an empty report leaves nothing to see. An ASSERT in a helper returns from the
    // helper alone, so after a timeout the calling test still runs its next lines and may report
    // follow-up failures.
    template <class Page>
    void Open(Page& page, const sim::SampleSecurity& fund, const std::function<bool()>& filled) {
        // Code table, config and visibility come before SetInnerCode, so the page has all of them
        // when it is told which security to show.
        page.SetCodeTable(env_.codeTable);
        page.SetConfig(env_.config);
        page.show();
        page.SetInnerCode(fund.InnerCode());
        ASSERT_TRUE(ProcessUntil(filled, 30000)) << fund.code;
    }
    // Shown gives what is drawn, which can differ from the item's text. In the balance sheet 4000
    // yuan in the largest unit has the text "0.00" while Shown gives "-". Tests compare text(...)
    // when the stored figure matters and Shown when the display rule does.
    static QString Shown(TF10ListView* list, int row, int column) {
        return list->LookOf(list->topLevelItem(row), column).shown;
    }
    // The rectangle from visualRect is in viewport coordinates, so the click goes to the viewport
    // and not to the list widget. This takes the real mouse path, whereas the pages' ClickCell,
    // used in other tests, is called directly with a row and a column.
    static void Click(QTreeWidget* list, int row, int column) {
        const QRect cell = list->visualRect(list->indexFromItem(list->topLevelItem(row), column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Market, server, code table and config all come from this one object, so the files served and
    // the securities the pages look up belong to the same sample data.
    f10test::F10Environment env_;
    const sim::SampleSecurity* fund_ = nullptr;
    const sim::SampleSecurity* moneyFund_ = nullptr;
};

// --- What is drawn -------------------------------------------------------------------------------

// The list pages of the sample fund and money fund as a person sees them: every date, figure and
// caption whole, the charts' bars beside their rows, floats inside the page.
TEST_F(FundPagesTest, ListPagesDrawEveryTextWhole) {
    // A case holds a function that makes its page, not the page itself, so one page exists at a
    // time and is destroyed before the next is built. With row at -1 the case ends after the first
    // drawing check and nothing is clicked.
    struct Case {
        const char* name;
        const sim::SampleSecurity* fund;
        std::function<std::unique_ptr<TListPage>()> make;
        int row = -1, column = -1;  // a cell clicked to open the page's float
        bool floats = true;         // the click opens a float (else a detail on the page)
        bool noRows = false;        // the page lists nothing: its caption alone
    };
    // The clicked cells are ones that open something: the manager's name (0, 0), the custodian's
    // name (0, 1) and the sponsor's profile cell (0, 4) are the same cells whose underline and
    // click the later tests examine. The top-ten holders page is the one case whose click leads to
    // a detail instead of a float.
    const Case cases[] = {
        {"基金净值", fund_, [] { return std::unique_ptr<TListPage>(NewFundJJJZPage()); }},
        {"基金升贴水", fund_, [] { return std::unique_ptr<TListPage>(NewFundSTSLPage()); }},
        {"货币基金每万份收益", moneyFund_, [] { return std::unique_ptr<TListPage>(NewFundSYQKPage()); }},
        {"基金分红", fund_, [] { return std::make_unique<TFundFHSPFrame>(); }},
        {"基金十大持有人", fund_, [] { return std::make_unique<TFundSDCYFrame>(); }, 0, 1, false},
        {"基金操盘统计", fund_, [] { return std::make_unique<TFundCPTJFrame>(); }},
        {"基金经理", fund_, [] { return std::make_unique<TFundJJJLFrame>(); }, 0, 0},
        {"基金发起人", fund_, [] { return std::make_unique<TFundFQRFrame>(); }, 0, 4},
        {"基金托管人", fund_, [] { return std::make_unique<TFundTGRFrame>(); }, 0, 1},
        {"行业投资", fund_, [] { return std::make_unique<TFundHYTZFrame>(); }, 0, 0},
        {"资产配置", fund_, [] { return std::make_unique<TFundZCTZFrame>(); }, 0, 0},
        // The company's other fund, the money fund, holds no shares: no share is held by two of its funds.
        {"交叉持股", fund_, [] { return std::make_unique<TFundGSCCFrame>(); }, -1, -1, true, true},
        {"基金持仓调整", fund_, [] { return std::make_unique<TFundCCTZFrame>(); }},
        {"基金投资明细", fund_, [] { return std::make_unique<TFundTZMXFrame>(); }},
        {"基金份额结构", fund_, [] { return std::make_unique<TFundFEJGFrame>(); }},
        {"基金首次发行", fund_, [] { return std::make_unique<TFundSCFXFrame>(); }},
        {"基金扩募", fund_, [] { return std::make_unique<TFundJJKMFrame>(); }},
        {"基金管理公司", fund_, [] { return std::make_unique<TFundGLRFrame>(); }},
    };
    // The sample files of both funds are written once, before the loop; the cases only read them,
    // so their order does not matter.
    sim::WriteSampleF10Files(env_.market, env_.ServerFile("."), {fund_->code, moneyFund_->code});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TListPage> page = c.make();
        // Filled: the first row has its value (the custodian's rows stand from the start), or a page
        // without rows its caption.
        TF10ListView* list = page->List();
        // The cross-holdings case has no row to wait for, so its caption stands in as the sign
        // that the report arrived. Hidden labels are passed over, since a caption that is not
        // visible would not be part of what gets checked.
        const auto captioned = [&] {
            for (const QLabel* label : page->findChildren<QLabel*>())
                if (label->isVisible() && label->text().contains(QStringLiteral("旗下基金交叉持仓情况"))) return true;
            return false;
        };
        // The row count is tested before topLevelItem(0) is touched, because that returns null for
        // an empty list. The conditional binds more loosely than &&, so the whole row test belongs
        // to the pages that have rows.
        Open(*page, *c.fund, [&] { return c.noRows ? captioned() : list->topLevelItemCount() > 0 && !list->topLevelItem(0)->text(1).isEmpty(); });
        // The caption says nothing about the rows, so the empty list is confirmed separately.
        if (c.noRows) EXPECT_EQ(list->topLevelItemCount(), 0);
        // Events posted while the page was being filled get their turn here, before the drawing is
        // examined.
        QTest::qWait(0);
        auto findings = drawncheck::DrawnFindings(page.get());
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
        if (c.row < 0) continue;
        Click(page->List(), c.row, c.column);
        // For the detail there is no search for a panel by name. Downloads and the viewer are
        // settled instead, and then the whole page is examined again with whatever the click
        // added.
        if (!c.floats) {
            env_.Settle();
            viewertest::Settle();
            findings = drawncheck::DrawnFindings(page.get());
            EXPECT_TRUE(findings.empty()) << "with its detail\n" << drawncheck::FindingsText(findings).toStdString();
            continue;
        }
        // The lambda stores the panel it finds, and the ASSERT guarantees a non-null pointer
        // before the geometry is read. Searching direct children only keeps a panel of the same
        // name deeper in the page from being taken for the page's own float.
        QWidget* shown = nullptr;
        ASSERT_TRUE(ProcessUntil([&] {
            for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if ((child->objectName() == "pnlFloat" || child->objectName() == "pnlHint") && child->isVisible()) shown = child;
            return shown != nullptr;
        }, 30000));
        QTest::qWait(0);
        // The float lies inside the page, its texts whole.
        EXPECT_TRUE(page->rect().contains(shown->geometry()));
        findings = drawncheck::DrawnFindings(page.get());
        EXPECT_TRUE(findings.empty()) << "with its float\n" << drawncheck::FindingsText(findings).toStdString();
    }
}

// --- Code table ---------------------------------------------------------------------------------

TEST_F(FundPagesTest, CodeTableAnswersWhatTheFundPagesRelyOn) {
    // The lookups have to agree in a circle: inner code to code, code to number, and number back
    // to the same inner code. The number must be above 0, since 0 is the answer for something the
    // table does not know, as the cross-holdings test checks with an unknown fund name.
    for (const sim::SampleSecurity* fund : {fund_, moneyFund_}) {
        const std::int64_t inner = fund->InnerCode();
        // Masking with 0x7F compares the low seven bits of the category, so the state of the top
        // bit of that byte makes no difference here.
        EXPECT_EQ(env_.codeTable->GetCategory(inner) & 0x7F, 3) << fund->code;
        EXPECT_EQ(env_.codeTable->GetCode(inner), fund->code);
        const std::int32_t number = env_.codeTable->NumberOfCode(fund->code);
        ASSERT_GT(number, 0);
        EXPECT_EQ(env_.codeTable->InnerCodeOfNumber(number), inner);
    }
    // The two sample funds must differ in the low byte of the market: 7 for the money fund and
    // something else for the plain one. Tests that expect different displays for the two rely on
    // having one of each.
    EXPECT_NE(env_.codeTable->GetMarket(fund_->InnerCode()) & 0xFF, 7);
    EXPECT_EQ(env_.codeTable->GetMarket(moneyFund_->InnerCode()) & 0xFF, 7);
}

// --- Profile ------------------------------------------------------------------------------------

// The profile's fixed block at its layout's offsets, then the three counted texts.
Body ProfileFile(float netValue, float premium, float maxRedemptionFee, std::int32_t duration, std::string_view profile) {
    // Places that are not written stay zero, and the tests use that: nothing is written at 104, so
    // the latest value must read 0.00 while the 1.0 at 108 appears in the neighbouring cell. Text
    // takes a place and a size, so the name at 4 with 51 bytes ends exactly where the code starts
    // at 55, and the last text, at 1776 with 101 bytes, ends at 1877 of 1880.
    Block block(1880);
    block.I32(0, 1).Text(4, 51, Gb("示例基金")).Text(55, 7, "500001").F32(108, netValue).F32(112, premium);
    // These four places hold the terms expected only for the money fund: 1000 is shown as
    // 1,000.00, the date as 2025年01月02日, the 1.5 as 1.50% and the last argument, 0 in the test, as
    // 0.00%.
    block.F32(120, 1000).I32(124, 20250102).F32(128, 1.5f).F32(132, maxRedemptionFee);
    block.Text(392, 101, Gb("示例证券投资基金")).F32(920, 1.5f).I32(928, 19980325).F64(1080, 20).I32(1104, duration);
    block.Text(1776, 101, Gb("会计师"));
    Body body(43, 56);
    // The counted texts follow the fixed block without an offset of their own, so their order is
    // what tells them apart: the goal first, then one left empty, then the profile. A text added
    // or dropped would shift all that come after it.
    body.Add(block).Counted(Gb("目标")).Counted("").Counted(profile);
    return body;
}

// Both funds are served the same content, so any difference between the two rounds must come from
// what the page knows about the security and not from the file.
TEST_F(FundPagesTest, ProfileShowsTheBlockByItsPlacesAndTheMoneyFundTerms) {
    using L = TFundJJGKFrame;
    struct Case {
        const sim::SampleSecurity* fund;
        bool moneyFund;
    };
    for (const Case& c : {Case{fund_, false}, Case{moneyFund_, true}}) {
        SCOPED_TRACE(c.fund->code);
        Serve(*c.fund, "JJGK", "_General.F10", ProfileFile(1.0f, 1.5f, 0.0f, 15, Gb("第一段。\r\n第二段。\r\n")));
        TFundJJGKFrame page;
        // Waiting for the first cell is enough, because the whole page comes from one file.
        Open(page, *c.fund, [&] { return !page.Value(L::Fund1, 0, 0).isEmpty(); });
        EXPECT_EQ(page.Value(L::Fund1, 0, 0), U("示例基金"));
        EXPECT_EQ(page.Value(L::Fund1, 0, 2), U("500001"));
        EXPECT_EQ(page.Value(L::Fund1, 1, 2), U("0.00"));  // the latest value lies at 104
        EXPECT_EQ(page.Value(L::Fund1, 1, 4), U("1.00"));
        EXPECT_EQ(page.Value(L::Fund1, 2, 0), U("1.50%"));
        EXPECT_EQ(page.Value(L::Base1, 0, 0), U("示例证券投资基金"));
        EXPECT_EQ(page.Value(L::Base2, 3, 0), U("1.50%"));
        EXPECT_EQ(page.Value(L::Base2, 4, 0), U("1998年03月25日"));
        EXPECT_EQ(page.Value(L::Base2, 6, 0), U("20.00"));  // 亿份 as stored, not divided
        EXPECT_EQ(page.Value(L::Base2, 7, 2), U("15年"));
        EXPECT_EQ(page.Value(L::Base2, 11, 2), U("会计师"));
        EXPECT_EQ(page.Value(L::Fund2, 1, 0), U("目标"));
        // The file separates the two paragraphs with CR LF and also ends with one; the cell is
        // expected to hold the text with all the line breaks gone.
        EXPECT_EQ(page.Value(L::Base3, 0, 0), U("第一段。第二段。"));
        TF10ListView* fund1 = page.ListOf(L::Fund1);
        if (c.moneyFund) {
            EXPECT_EQ(page.Value(L::Fund1, 2, 4), U("1,000.00"));
            EXPECT_EQ(page.Value(L::Fund1, 3, 0), U("2025年01月02日"));
            EXPECT_EQ(page.Value(L::Fund1, 3, 2), U("1.50%"));
            EXPECT_EQ(page.Value(L::Fund1, 3, 4), U("0.00%"));
        } else {
            // Here the item's own text is compared, not its drawn form. The file does contain
            // figures for these cells, so a page that filled them for the plain fund would show
            // 1,000.00 or a date in place of the dash.
            for (auto [row, column] : L::MoneyFundCells()) EXPECT_EQ(fund1->topLevelItem(row)->text(column), U("-"));
        }
        EXPECT_EQ(Shown(fund1, 3, 5), U("-"));
        EXPECT_EQ(fund1->LookOf(fund1->topLevelItem(0), 0).background, WinColor(kColorBand));
    }
}

// The test uses one page for two files. The first is all zeros and empty texts, which gives the
// dashes and a starting height; the second brings figures and a long text, and the same page has
// to grow.
TEST_F(FundPagesTest, ProfileOfAnEmptyRecordAndOfAThousandsValue) {
    using L = TFundJJGKFrame;
    Block block(1880);
    Body empty(43, 56);
    empty.Add(block).Counted("").Counted("").Counted("");
    Serve(*fund_, "JJGK", "_General.F10", empty);
    TFundJJGKFrame page;
    // No term (an open-end fund's) is drawn as every other empty value.
    Open(page, *fund_, [&] { return page.Value(L::Base2, 7, 2) == U("-"); });
    // Walking the page's own cell table covers each field it declares, so a field added later is
    // checked here without a change to the test.
    for (const auto& cell : L::Cells()) {
        EXPECT_EQ(Shown(page.ListOf(static_cast<L::List>(cell.list)), cell.row, cell.column), U("-"))
            << cell.list << "," << cell.row << "," << cell.column;
    }
    // A long profile makes its row and the section taller.
    const int before = page.height();
    // The lambda builds sixty copies of one sentence, enough to wrap over many lines at any
    // plausible width. The first argument, 1234.5, serves as the signal that the new file is
    // shown, because the zero record cannot produce 1,234.50.
    Serve(*fund_, "JJGK", "_General.F10", ProfileFile(1234.5f, 0, 0, 0, Gb("公司简介。\r\n" + [] {
        std::string text;
        for (int i = 0; i < 60; ++i) text += "基金管理公司的简介很长。";
        return text;
    }())));
    page.RefreshData();
    ASSERT_TRUE(ProcessUntil([&] { return page.Value(L::Fund1, 1, 4) == U("1,234.50"); }, 30000));
    // The margin of 30 asks for a clear growth without fixing a height that depends on the font.
    EXPECT_GT(page.height(), before + 30);
}

// --- Statements ---------------------------------------------------------------------------------

TEST_F(FundPagesTest, StatementsTakeEveryValueFromItsOffset) {
    // Each double holds its own offset in the record: the grid shows where each cell reads.
    Body income(27, 37);
    // The two leading numbers take 4 bytes each, so the first double lies at 8 and double number i
    // at 8 + 8 * i. The 90 doubles therefore hold 8 to 720.
    income.I32(1).U32(0);
    for (int i = 0; i < 90; ++i) income.F64(8 + 8 * i);
    ServeReport(*fund_, "LRFP", 27, income);
    auto lrfp = NewFundIncomePage();
    // Row 44 with 720.00 is the last double of the file, so once it is there all the rows before
    // it can be compared.
    Open(*lrfp, *fund_, [&] { return lrfp->List()->topLevelItem(44)->text(2) == U("720.00"); });
    // Each row takes two neighbouring doubles: row 0 reads 8 and 16, row 1 reads 24 and 32, and
    // row 44 reads 712 and 720. A field skipped or read twice would shift the numbers of its own
    // and later rows, which points straight at the wrong entry.
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(lrfp->List()->topLevelItem(i)->text(1), QString::number(8 + 16 * i) + U(".00"));
        EXPECT_EQ(lrfp->List()->topLevelItem(i)->text(2), QString::number(16 + 16 * i) + U(".00"));
    }
    EXPECT_EQ(lrfp->List()->topLevelItem(36)->text(0), U("        基金份额调整影响数"));
    EXPECT_EQ(lrfp->ListPanel()->height(), 839);
    // The pair checks both sides of the rule: row 34 is bold and the row right after it is not.
    EXPECT_TRUE(lrfp->List()->LookOf(lrfp->List()->topLevelItem(34), 0).bold);
    EXPECT_FALSE(lrfp->List()->LookOf(lrfp->List()->topLevelItem(35), 0).bold);

    Body balance(26, 36);
    balance.I32(1).U32(0);
    // The 39 doubles hold 8 to 312, again each its own offset.
    for (int i = 0; i < 39; ++i) balance.F64(8 + 8 * i);
    ServeReport(*fund_, "ZCFZ", 26, balance);
    auto zcfz = NewFundBalancePage();
    Open(*zcfz, *fund_, [&] { return zcfz->List()->topLevelItem(21)->text(3) == U("312.00"); });
    // (row, left value, right value); "" for a cell that stays empty.
    const std::vector<std::tuple<int, QString, QString>> rows = {
        {0, "", ""},        {1, "8.00", "176.00"},  {11, "88.00", "256.00"}, {12, "96.00", ""},
        {13, "104.00", ""}, {14, "112.00", "264.00"}, {17, "136.00", "288.00"}, {18, "144.00", ""},
        {19, "152.00", "296.00"}, {20, "160.00", "304.00"}, {21, "168.00", "312.00"}};
    for (const auto& [row, left, right] : rows) {
        EXPECT_EQ(zcfz->List()->topLevelItem(row)->text(1), left) << row;
        EXPECT_EQ(zcfz->List()->topLevelItem(row)->text(3), right) << row;
    }
    // This row's right side has a heading but no value, which is why the table above expects its
    // value cell to be empty.
    EXPECT_EQ(zcfz->List()->topLevelItem(13)->text(2), U("持有人权益"));
    EXPECT_TRUE(zcfz->List()->LookOf(zcfz->List()->topLevelItem(11), 2).bold);  // " 负债总计"
    EXPECT_EQ(zcfz->Footnote()->text(), U("说明：标注\"*\"的数据项日期为报表日期"));
}

TEST_F(FundPagesTest, StatementUnitsDivideMoneyButNotTheUnitNetValue) {
    Body balance(26, 36);
    // The three amounts land in rows 1 to 3 of the left side. The loop fills doubles 3 to 37 with
    // zeros, so the final 1.0234 becomes the 39th double, at offset 312, the right value of row
    // 21.
    balance.I32(1).U32(0).F64(123456789.5).F64(4000).F64(-2500000);
    for (int i = 3; i < 38; ++i) balance.F64(0);
    balance.F64(1.0234);
    ServeReport(*fund_, "ZCFZ", 26, balance);
    auto page = NewFundBalancePage();
    TF10ListView* list = page->List();
    Open(*page, *fund_, [&] { return list->topLevelItem(1)->text(1) == U("123,456,789.50"); });
    struct Case {
        int unit;
        const char* big;
        const char* small;
        const char* negative;
    };
    // Choices 1, 2 and 3 divide by ten thousand, a million and a hundred million. So 123456789.5
    // becomes 12,345.68, then 123.46, then 1.23, and -2500000 becomes -250.00, -2.50 and, from
    // -0.025 rounded to two places, -0.03.
    const Case cases[] = {{1, "12,345.68", "0.40", "-250.00"}, {2, "123.46", "0.00", "-2.50"}, {3, "1.23", "0.00", "-0.03"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        page->UnitButton()->Choose(c.unit);
        ASSERT_TRUE(ProcessUntil([&] { return list->topLevelItem(1)->text(1) == U(c.big); }));
        EXPECT_EQ(list->topLevelItem(2)->text(1), U(c.small));
        EXPECT_EQ(list->topLevelItem(3)->text(1), U(c.negative));
        // A negative amount has the same text colour as a positive one; the minus sign alone marks
        // it.
        EXPECT_EQ(list->LookOf(list->topLevelItem(3), 1).text, list->LookOf(list->topLevelItem(1), 1).text);
        EXPECT_EQ(list->topLevelItem(21)->text(3), U("1.02"));  // yuan per unit whatever the unit
    }
    // The largest unit is still chosen at this point. The cell's 4000 yuan has the text 0.00 there
    // and is drawn as a dash, although the file's value is not zero.
    EXPECT_EQ(Shown(list, 2, 1), U("-"));
    // A new security starts at 元 again.
    page->SetInnerCode(moneyFund_->InnerCode());
    EXPECT_EQ(page->UnitButton()->text(), U("单位：元"));
    EXPECT_EQ(page->UnitButton()->Divisor(), 1);
}

// --- Indicators ---------------------------------------------------------------------------------

TEST_F(FundPagesTest, IndicatorsOfAnAllZeroReportAndTheAnalysisButtonsWithTheDates) {
    Body zeros(31, 41);
    zeros.I32(1).U32(0);
    // Thirteen of the fourteen values are zero and one is -3.5. The single figure shows when the
    // report has arrived, which a report of nothing but zeros could not, since it would look the
    // same as no report.
    for (int i = 0; i < 14; ++i) zeros.F64(i == 10 ? -3.5 : 0);
    // This path begins with a slash, unlike the ones given to env_.Gets in other tests.
    const std::string report = "/Fund/CWZB/" + fund_->code + "/" + fund_->code + "_" + std::to_string(kReport) + ".F10";
    ServeReport(*fund_, "CWZB", 31, zeros);
    // The hold is set before the page exists, so the report cannot slip through between the date
    // list and the first check.
    env_.server->HoldReplies(report);
    TFundCWZBFrame page;
    // The buttons as they stand: a date list shown twice enables them twice.
    bool exportOn = false, compareOn = false, trendOn = false;
    page.OnExportEnabled = [&](bool on) { exportOn = on; };
    page.OnCompareEnabled = [&](bool on) { compareOn = on; };
    page.OnTrendEnabled = [&](bool on) { trendOn = on; };
    // All three callbacks have to report "on" while the report is still held, so the buttons
    // cannot be depending on its content.
    Open(page, *fund_, [&] { return exportOn && compareOn && trendOn; });
    EXPECT_EQ(Shown(page.ListOf(TFundCWZBFrame::Income), 0, 1), U("-"));  // no report yet
    env_.server->ReleaseReplies(report);
    TF10ListView* netValue = page.ListOf(TFundCWZBFrame::NetValue);
    ASSERT_TRUE(ProcessUntil([&] { return netValue->topLevelItem(1)->text(3) == U("-3.50%"); }, 30000));
    for (const auto& cell : TFundCWZBFrame::Cells()) {
        // This is the cell with the -3.5, the one place that must not be a dash.
        if (cell.list == TFundCWZBFrame::NetValue && cell.row == 1 && cell.column == 3) continue;
        EXPECT_EQ(Shown(page.ListOf(static_cast<TFundCWZBFrame::List>(cell.list)), cell.row, cell.column), U("-"));
    }
    // These two cells belong to no field of the table, so they stay blank and do not take the dash
    // of an empty value.
    EXPECT_TRUE(page.ListOf(TFundCWZBFrame::Income)->topLevelItem(3)->text(3).isEmpty());
    EXPECT_TRUE(netValue->topLevelItem(2)->text(2).isEmpty());
}

// --- Sponsors -----------------------------------------------------------------------------------

Body SponsorsFile(const std::vector<std::tuple<const char*, double, float, const char*>>& sponsors) {
    // Each sponsor has a fixed part of 101 and 21 text bytes, a double, a float and 12 zero bytes,
    // followed by a profile of counted length. Because the profiles differ in length, a wrong size
    // in the fixed part shows up in the sponsors after the first.
    Body body(32, 42);
    body.U32(1).U32(kReport).U16(static_cast<std::uint16_t>(sponsors.size()));
    for (const auto& [name, holding, share, profile] : sponsors)
        body.Text(101, Gb(name)).Text(21, Gb("代表")).F64(holding).F32(share).Zeros(12).Counted(Gb(profile));
    return body;
}

TEST_F(FundPagesTest, SponsorsTotalTheirSharesAndOpenAProfile) {
    // The totals are 400 + 0 + 250 = 650 and 40 + 35 + 25 = 100. The second sponsor has no holding
    // but a share of 35, and without it the share total would be 65. Only the first has a profile,
    // so one file covers both kinds of profile cell.
    ServeReport(*fund_, "FQR", 32, SponsorsFile({{"甲", 400, 40, "甲的简介"}, {"乙", 0, 35, ""}, {"丙", 250, 25, ""}}));
    TFundFQRFrame page;
    TF10ListView* list = page.List();
    Open(page, *fund_, [&] { return list->topLevelItemCount() == 3; });
    EXPECT_EQ(page.Total()->topLevelItem(0)->text(0), U("总       计"));
    EXPECT_EQ(page.Total()->topLevelItem(0)->text(1), U("650.00"));
    EXPECT_EQ(page.Total()->topLevelItem(0)->text(2), U("100.00%"));
    EXPECT_EQ(Shown(list, 1, 2), U("-"));  // a zero holding, still counted
    EXPECT_EQ(list->topLevelItem(0)->text(4), U("点击查看"));
    EXPECT_TRUE(list->LookOf(list->topLevelItem(0), 4).underlined);
    EXPECT_EQ(Shown(list, 1, 4), U("-"));
    // The cell without a profile is clicked first, while no note is open, so the hidden note
    // proves that this click opened nothing.
    Click(list, 1, 4);
    EXPECT_FALSE(page.Note()->isVisible());
    Click(list, 0, 4);
    ASSERT_TRUE(page.Note()->isVisible());
    EXPECT_EQ(page.Note()->Memo()->toPlainText(), U("甲的简介"));
    // The panel grows with its text: pixel size times the line count plus two, and the title and
    // bottom parts on top. With a 12 pixel font one line gives 12 * 3 = 36 plus those two parts.
    const int lines = page.Note()->Memo()->document()->lineCount();
    EXPECT_EQ(page.Note()->height(), std::abs(page.Note()->Memo()->font().pixelSize()) * (lines + 2) +
                                         TNotePanel::kTitleHeight + TNotePanel::kBottomHeight);

    // No sponsor: the empty list, its fixed height, empty total cells.
    ServeReport(*moneyFund_, "FQR", 32, SponsorsFile({}));
    page.SetInnerCode(moneyFund_->InnerCode());
    env_.Settle();
    ASSERT_TRUE(ProcessUntil([&] { return page.DateCombo()->SelectedDate() == kReport; }, 30000));
    env_.Settle();
    viewertest::Settle();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(viewertest::HoldsEmptyList(page, 72));
    // With no sponsor the total's cell is blank. It is neither 0.00 nor a dash, unlike the zero
    // holding of a sponsor who is listed.
    EXPECT_TRUE(page.Total()->topLevelItem(0)->text(1).isEmpty());
}

// --- Company, custodian, managers ---------------------------------------------------------------

TEST_F(FundPagesTest, CustodyFundsStandTogetherUnderTheirCompany) {
    // The input order is A1, A2, B3, A4. The expected order is what comes from putting each later
    // fund of a known company directly under that company's first row: A1, then A1 A2, then B3 at
    // the end, then A4 between A1 and A2. The company's name stands in its first row and is blank
    // in the others.
    std::vector<f10::TFundTGR_Fund> funds(4);
    const char* companies[] = {"A", "A", "B", "A"};
    for (int i = 0; i < 4; ++i) {
        // The record's texts carry a length beside their bytes, so both have to be set; one byte
        // is enough for the single-letter names.
        funds[i].Company.Length = 1;
        funds[i].Company.Bytes[0] = static_cast<std::uint8_t>(companies[i][0]);
        funds[i].FundName.Length = 1;
        funds[i].FundName.Bytes[0] = static_cast<std::uint8_t>('1' + i);
    }
    const std::vector<TCustodyRow> rows = CustodyRows(funds);
    ASSERT_EQ(rows.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {{"A", "1"}, {"", "4"}, {"", "2"}, {"B", "3"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].company, U(expected[i].first)) << i;
        EXPECT_EQ(rows[i].fund, U(expected[i].second)) << i;
    }
}

TEST_F(FundPagesTest, CustodianProfileOpensItsFundsAndANewDownloadHidesThem) {
    Body body(33, 43);
    // The custodian's fields come first, then a counted profile, then the number of funds and one
    // fixed record for each. The profile's length therefore decides where the fund list begins.
    body.U32(1).Text(101, Gb("托管银行")).I32(19840101).Text(21, Gb("法人")).F64(200.5).Text(101, Gb("地址"))
        .Text(21, "").Text(21, "").Text(51, "").Text(51, "").Text(7, "100000").Counted(Gb("简介"));
    body.U16(2).Text(101, Gb("公司甲")).Text(51, Gb("基金一")).Text(7, "500001");
    body.Text(101, Gb("公司甲")).Text(51, Gb("基金二")).Text(7, "500002");
    Serve(*fund_, "TGR", "_owner.F10", body);
    TFundTGRFrame page;
    TF10ListView* list = page.List();
    Open(page, *fund_, [&] { return list->topLevelItem(0)->text(1) == U("托管银行"); });
    EXPECT_EQ(list->topLevelItem(3)->text(1), U("200.50"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), U("1984年01月01日"));
    EXPECT_EQ(list->topLevelItem(10)->text(0), U("简介"));
    EXPECT_TRUE(list->LookOf(list->topLevelItem(0), 1).underlined);
    // The name cell opens the float. Its header is built from the custodian's name and its list
    // from the fund records at the end of the same file, so no further download is served for it.
    Click(list, 0, 1);
    ASSERT_TRUE(page.Float()->isVisible());
    EXPECT_EQ(page.FloatHeader()->text(), U("托管在 托管银行 的基金及其基金管理公司名录"));
    ASSERT_EQ(page.FloatList()->topLevelItemCount(), 2);
    EXPECT_EQ(page.FloatList()->topLevelItem(1)->text(1), U("基金二"));
    EXPECT_EQ(page.FloatList()->topLevelItem(1)->text(2), U("500002"));
    // The file on the server has not changed, so it is the new download itself, and not different
    // content, that has to close the float.
    page.RefreshData();
    ASSERT_TRUE(ProcessUntil([&] { return !page.Float()->isVisible(); }, 30000));
}

TEST_F(FundPagesTest, CompanyProfileAndManagers) {
    Body company(34, 44);
    // The fields are stored in another order than they are shown. The founding date comes second
    // in the file but stands in row 3, and the general manager comes sixth but stands in row 2.
    // The empty postcode is stored right before the profile and gives the dash in row 7.
    company.U32(1).Text(101, Gb("管理公司")).I32(20010910).Text(21, Gb("代表")).F64(1.2).Text(101, Gb("地址"))
        .Text(21, Gb("总经理")).Text(21, "").Text(51, "").Text(51, "").Text(81, "a@b.example").Text(7, "")
        .Counted(Gb("公司简介"));
    Serve(*fund_, "GLR", "_Manage.F10", company);
    TFundGLRFrame glr;
    Open(glr, *fund_, [&] { return glr.List()->topLevelItem(0)->text(1) == U("管理公司"); });
    EXPECT_EQ(glr.List()->topLevelItem(2)->text(1), U("总经理"));
    EXPECT_EQ(glr.List()->topLevelItem(3)->text(1), U("2001年09月10日"));
    EXPECT_EQ(glr.List()->topLevelItem(10)->text(1), U("a@b.example"));
    EXPECT_EQ(Shown(glr.List(), 7, 1), U("-"));
    EXPECT_EQ(glr.List()->topLevelItem(11)->text(1), U("公司简介"));

    Body managers(35, 45);
    managers.U32(1).U16(2);
    // The two managers differ where it matters: the first has no end date, no birth year and a
    // résumé, the second has both numbers and no résumé. Zero numbers are drawn as dashes, while
    // 1975 gets its 年 and 20191231 becomes a full date.
    managers.Text(21, Gb("张三")).I32(20200101).I32(0).Text(3, Gb("男")).I32(0).Text(11, "").Text(21, "").Counted(Gb("简历"));
    managers.Text(21, Gb("李四")).I32(20150101).I32(20191231).Text(3, Gb("女")).I32(1975).Text(11, "").Text(21, "").Counted("");
    Serve(*fund_, "JJJL", "_Manager.F10", managers);
    TFundJJJLFrame jjjl;
    TF10ListView* list = jjjl.List();
    Open(jjjl, *fund_, [&] { return list->topLevelItemCount() == 2; });
    EXPECT_EQ(Shown(list, 0, 2), U("-"));
    EXPECT_EQ(Shown(list, 0, 4), U("-"));
    EXPECT_EQ(list->topLevelItem(1)->text(4), U("1975年"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), U("2019年12月31日"));
    EXPECT_TRUE(list->LookOf(list->topLevelItem(0), 0).underlined);
    Click(list, 0, 0);
    ASSERT_TRUE(jjjl.Note()->isVisible());
    // The note's title is put together from the manager's name and a fixed ending, so it shows
    // which row was opened.
    EXPECT_EQ(jjjl.Note()->Title()->text(), U("张三 个人简历"));
    EXPECT_EQ(jjjl.Note()->Memo()->toPlainText(), U("简历"));
}

// --- Unit structure and dividends ---------------------------------------------------------------

Body StructureFile(int changes) {
    // A change is a record of 168 bytes, whose reason at 64 with 104 bytes fills it to the end.
    // Dates and totals rise by one per change, so columns can be told apart. The double at 40 is
    // the zero that the insurers' row must draw as a dash.
    Body body(29, 39);
    body.U32(1).U16(static_cast<std::uint16_t>(changes));
    for (int i = 0; i < changes; ++i) {
        Block row(168);
        row.I32(0, 20200101 + i).F64(8, 1000 + i).F64(16, 600).F64(40, 0).Text(64, 104, Gb("扩募"));
        body.Add(row);
    }
    return body;
}

TEST_F(FundPagesTest, UnitStructureColumnsShareTheWidthOrScroll) {
    struct Case {
        int changes;
        int width;  // of each change's column
        bool scrolls;
    };
    // This is the width left for the columns of changes once the label column and a margin of 24
    // are taken off. The expected widths are computed from it, so a new label width does not need
    // new numbers here.
    const int room = 652 - 24 - TFundFEJGFrame::kLabelWidth;
    // One change takes the whole room and two take half each, less 2 pixels. With four, each
    // column is a third of the room wide, so they cannot all fit and the list has to scroll.
    for (const Case& c : {Case{1, room - 2, false}, Case{2, room / 2 - 2, false}, Case{4, room / 3 - 1, true}}) {
        SCOPED_TRACE(c.changes);
        Serve(*fund_, "FEJG", "_Struct.F10", StructureFile(c.changes));
        TFundFEJGFrame page;
        TF10ListView* list = page.List();
        Open(page, *fund_, [&] { return list->columnCount() == c.changes + 1; });
        for (int k = 1; k <= c.changes; ++k) EXPECT_EQ(list->columnWidth(k), c.width);
        EXPECT_EQ(list->topLevelItem(0)->text(1), U("2020年01月01日"));
        EXPECT_EQ(list->topLevelItem(1)->text(1), U("扩募"));
        EXPECT_EQ(list->topLevelItem(2)->text(1), U("1,000.00"));
        EXPECT_EQ(Shown(list, 6, 1), U("-"));  // no units held by insurers
        EXPECT_EQ(list->topLevelItem(4)->text(0), U("    发起人持有(流通部分)(万份)"));
        EXPECT_EQ(list->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scrolls);
        // The panel is 13 higher than the list's content, and 16 higher again when the horizontal
        // bar is there, so the bar does not cover the last row.
        EXPECT_EQ(page.ListPanel()->height(), list->ContentHeight(0) + 13 + (c.scrolls ? 16 : 0));
    }
}

TEST_F(FundPagesTest, DividendsWithoutExDateAndWithoutRows) {
    Body body(30, 40);
    Block row(64);
    // Nothing is written at 32 or between 52 and 56, so those places are zero; columns 2 and 5 are
    // expected as dashes, with real figures or dates in the columns beside them.
    row.Text(0, 24, Gb("2024年度")).F64(24, 1.5).F64(40, 3).I32(48, 20240601).I32(56, 20240520);
    body.U32(1).U16(1).Add(row);
    Serve(*fund_, "FHSP", "_Bonus.F10", body);
    TFundFHSPFrame page;
    TF10ListView* list = page.List();
    Open(page, *fund_, [&] { return list->topLevelItemCount() == 1; });
    EXPECT_EQ(list->topLevelItem(0)->text(0), U("2024年度"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), U("1.50"));
    EXPECT_EQ(Shown(list, 0, 2), U("-"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), U("2024年06月01日"));
    EXPECT_EQ(Shown(list, 0, 5), U("-"));
    EXPECT_EQ(page.Footnote()->text(), U("*数量为每10基金单位派送单位数量"));

    Body none(30, 40);
    none.U32(1).U16(0);
    Serve(*moneyFund_, "FHSP", "_Bonus.F10", none);
    page.SetInnerCode(moneyFund_->InnerCode());
    // The row count may fall to zero as soon as the security changes, before the new file is
    // there. The downloads and the viewer are therefore settled before the panel's height is read.
    ASSERT_TRUE(ProcessUntil([&] { return list->topLevelItemCount() == 0; }, 30000));
    env_.Settle();
    viewertest::Settle();
    EXPECT_EQ(page.ListPanel()->height(), 71);
}

// --- First issue and expansions -----------------------------------------------------------------

Body Content(int fileClass, int kind, std::string_view text) {
    // The document files of both modules share this form, a counted text after two numbers; file
    // class and kind are what differ.
    Body body(fileClass, kind);
    body.U32(1).U32(0).Counted(text);
    return body;
}
// The id is part of the file's name, so counting requests per path shows exactly which document a
// page asked for: id 1001 gives a name ending in _1001_Content.F10.
std::string ContentPath(const sim::SampleSecurity& fund, const char* module, int id) {
    return "Fund/" + std::string(module) + "/" + fund.code + "/" + fund.code + "_" + std::to_string(id) + "_Content.F10";
}

TEST_F(FundPagesTest, FirstIssueFetchesItsDocumentFromTheValueCellOnly) {
    Body info(40, 51);
    // Twelve values follow in the order of the page's rows, then the list of documents with an id
    // and a title each. The price 1 is shown as 1.00, the 0.5 as 0.50%, the 123456 as a whole
    // number with separators, and the last double, 0, as a dash.
    info.U32(1).Text(21, Gb("契约型封闭式")).F32(1).F64(20).I32(19980301).I32(19980401).Text(101, Gb("承销商"))
        .Text(101, "").Text(41, "").F32(0.5f).F64(123456).F64(0);
    info.U16(2).I32(1001).Text(104, Gb("发行公告")).I32(1002).Text(104, Gb("上市公告"));
    Serve(*fund_, "SCFX", "_Open.F10", info);
    Serve(*fund_, "SCFX", "_1001_Content.F10", Content(40, 52, Gb("第一行\n第二行")));
    TFundSCFXFrame page;
    TF10ListView* list = page.List();
    // Row 11 takes its text from the document list at the end of the file, so by then the fields
    // before it have been read.
    Open(page, *fund_, [&] { return list->topLevelItem(11)->text(1) == U("发行公告"); });
    EXPECT_EQ(list->topLevelItem(1)->text(1), U("1.00"));
    EXPECT_EQ(list->topLevelItem(3)->text(1), U("1998年03月01日"));
    EXPECT_EQ(list->topLevelItem(8)->text(1), U("0.50%"));
    EXPECT_EQ(list->topLevelItem(9)->text(1), U("123,456"));
    EXPECT_EQ(Shown(list, 10, 1), U("-"));
    EXPECT_EQ(list->topLevelItem(11)->text(0), U("发行文档"));
    EXPECT_TRUE(list->LookOf(list->topLevelItem(11), 1).underlined);

    // Refresh before any document was chosen asks for no document (not id 0).
    page.RefreshData();
    env_.Settle();
    EXPECT_EQ(env_.Gets(ContentPath(*fund_, "SCFX", 0)), 0u);
    // The caption cell of the same row must not fetch anything. The downloads are settled before
    // the requests are counted, because a request still on its way would be missed.
    Click(list, 11, 0);
    env_.Settle();
    EXPECT_EQ(env_.Gets(ContentPath(*fund_, "SCFX", 1001)), 0u);
    Click(list, 11, 1);
    ASSERT_TRUE(ProcessUntil([&] { return page.Content()->isVisible(); }, 30000));
    EXPECT_EQ(page.Content()->Memo()->toPlainText(), U("第一行\n第二行"));
    EXPECT_EQ(page.Content()->Title()->text(), U("发行公告"));
    // The text keeps its line break, so it counts two lines and the height formula of the notes
    // applies with 2 + 2.
    EXPECT_EQ(page.Content()->height(), std::abs(page.Content()->Memo()->font().pixelSize()) * (2 + 2) +
                                            TNotePanel::kTitleHeight + TNotePanel::kBottomHeight);
    // The page has to reach down to the panel's lower edge, otherwise part of the document would
    // lie outside it.
    EXPECT_GE(page.height(), page.Content()->geometry().bottom());

    // Another security forgets the document: its Refresh asks for none of the first's.
    Body none(40, 51);
    // This is the same record with each field empty and a document count of 0, which leaves row 11
    // without a title.
    none.U32(1).Text(21, "").F32(0).F64(0).I32(0).I32(0).Text(101, "").Text(101, "").Text(41, "").F32(0).F64(0).F64(0).U16(0);
    Serve(*moneyFund_, "SCFX", "_Open.F10", none);
    page.SetInnerCode(moneyFund_->InnerCode());
    ASSERT_TRUE(ProcessUntil([&] { return list->topLevelItem(11)->text(1).isEmpty(); }, 30000));
    EXPECT_FALSE(page.Content()->isVisible());
    page.RefreshData();
    env_.Settle();
    // Two ids are checked under the second fund's code: 1001, which would mean that the first
    // fund's choice was kept, and 0, which would mean that "nothing chosen" was taken for an id.
    EXPECT_EQ(env_.Gets(ContentPath(*moneyFund_, "SCFX", 1001)), 0u);
    EXPECT_EQ(env_.Gets(ContentPath(*moneyFund_, "SCFX", 0)), 0u);
    Click(list, 11, 1);  // no titles: nothing to fetch
    env_.Settle();
    EXPECT_FALSE(page.Content()->isVisible());
}

Body ExpansionFile(int expansions) {
    Body body(41, 53);
    body.U32(1).U16(static_cast<std::uint16_t>(expansions));
    for (int i = 0; i < expansions; ++i) {
        // An expansion is a record of 296 bytes with places left at zero, such as the one behind
        // row 13, which must come out as a dash. The document list after the records always has
        // two entries with different dates, so taking the wrong row can be noticed.
        Block row(296);
        row.I32(0, 20200101 + i).F32(4, 1.25f).F32(8, 10).F64(280, 5000000).Text(56, 104, Gb("承销商"));
        body.Add(row);
    }
    body.U16(2).I32(2001).I32(20200101).Text(104, Gb("扩募书一")).I32(2002).I32(20210101).Text(104, Gb("扩募书二"));
    return body;
}

TEST_F(FundPagesTest, ExpansionColumnsAndTheSecondDocument) {
    struct Case {
        int expansions;
        int width;
        bool scrolls;
    };
    const int room = 581 - 24 - TFundJJKMFrame::kLabelWidth;
    // Two expansions share the room, each with half of it less 2 pixels. Four get a fixed 150 each
    // and the list scrolls.
    for (const Case& c : {Case{2, room / 2 - 2, false}, Case{4, 150, true}}) {
        SCOPED_TRACE(c.expansions);
        Serve(*fund_, "JJKM", "_Open.F10", ExpansionFile(c.expansions));
        TFundJJKMFrame page;
        TF10ListView* list = page.List();
        // The columns and the document list are separate widgets, so both are waited for.
        Open(page, *fund_, [&] { return list->columnCount() == c.expansions + 1 && page.Documents()->topLevelItemCount() == 2; });
        for (int k = 1; k <= c.expansions; ++k) EXPECT_EQ(list->columnWidth(k), c.width);
        EXPECT_EQ(list->headerItem()->text(1), U("2020年01月01日"));
        EXPECT_EQ(list->topLevelItem(0)->text(1), U("5,000,000"));
        EXPECT_EQ(list->topLevelItem(2)->text(1), U("1.25"));
        EXPECT_EQ(list->topLevelItem(3)->text(1), U("10.00%"));
        EXPECT_EQ(list->topLevelItem(12)->text(1), U("承销商"));
        EXPECT_EQ(Shown(list, 13, 1), U("-"));
        EXPECT_EQ(list->topLevelItem(30)->text(0), U("扩募说明书公告日期"));
        EXPECT_EQ(list->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scrolls);
        EXPECT_EQ(page.Documents()->topLevelItem(1)->text(1), U("2021年01月01日"));
    }
    // Only the second document is on the server. A click on the second row must ask for id 2002
    // once and for 2001 not at all, and the title must be the second one as well.
    Serve(*fund_, "JJKM", "_2002_Content.F10", Content(41, 54, Gb("一\n二\n三")));
    TFundJJKMFrame page;
    Open(page, *fund_, [&] { return page.Documents()->topLevelItemCount() == 2; });
    Click(page.Documents(), 1, 0);
    ASSERT_TRUE(ProcessUntil([&] { return page.Content()->isVisible(); }, 30000));
    EXPECT_EQ(env_.Gets(ContentPath(*fund_, "JJKM", 2002)), 1u);
    EXPECT_EQ(env_.Gets(ContentPath(*fund_, "JJKM", 2001)), 0u);
    EXPECT_EQ(page.Content()->Title()->text(), U("扩募书二"));
    // Three lines, each as high as the font draws it (more than the font's 12 pixels): all three show.
    const QFontMetrics metrics(page.Content()->Memo()->font());
    // The height of one character laid out with word wrap is the height of one drawn line in this
    // font. The panel is sized from the pixel size, so comparing with the drawn height tells
    // whether the last line is cut.
    const int line = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, U("一")).height();
    EXPECT_GE(page.Content()->Memo()->height(), 3 * line);
    // A scroll bar whose maximum is 0 has nowhere to scroll to, so no line lies outside the
    // visible part.
    EXPECT_EQ(page.Content()->Memo()->verticalScrollBar()->maximum(), 0);
}

// --- Field tables -------------------------------------------------------------------------------

template <class R>
void ExpectNamedCells(const std::vector<TGridCell<R>>& cells) {
    // A cell needs a source for its value: either a record field or, for the custom format, a
    // function. The second check matters because a custom cell passes the first one even when its
    // function was left empty.
    for (const TGridCell<R>& cell : cells) {
        EXPECT_TRUE(cell.field.value || cell.field.format == TValueFormat::Custom) << cell.row << "," << cell.column;
        if (cell.field.format == TValueFormat::Custom) {
            EXPECT_TRUE(static_cast<bool>(cell.field.custom));
        }
    }
}
template <class R>
QStringList Labels(const std::vector<TGridCell<R>>& cells) {
    // The captions are collected in table order and cells without one are skipped, so the joined
    // text checks spelling, order and completeness in one comparison.
    QStringList labels;
    for (const TGridCell<R>& cell : cells)
        if (!cell.field.column.caption.isEmpty()) labels << cell.field.column.caption;
    return labels;
}

// The tables are examined without a page or a served file, so a wrong entry is reported by its row
// and column instead of turning up as a strange figure on some page.
TEST_F(FundPagesTest, FieldTablesNameARecordFieldAFormatAndTheFormsLabels) {
    ExpectNamedCells(TFundJJGKFrame::Cells());
    ExpectNamedCells(TFundCWZBFrame::Cells());
    ExpectNamedCells(FundIncomeCells());
    ExpectNamedCells(FundBalanceCells());
    ExpectNamedCells(TFundGLRFrame::Cells());
    ExpectNamedCells(TFundTGRFrame::Cells());
    ExpectNamedCells(TFundSCFXFrame::Cells());
    EXPECT_EQ(Labels(TFundSCFXFrame::Cells()).join("|"),
              U("基金类型|发行价格(元)|发行数量(亿份)|发行日期|上市日期|主承销商|上市推荐人|发行方式|中签率|"
                "有效申购户数(户)|有效申购份额(份)|发行文档"));
    EXPECT_EQ(TFundJJKMFrame::Fields().size(), 31u);
    EXPECT_EQ(Labels(TFundJJGKFrame::Cells()).mid(0, 12).join("|"),
              U("基金简称|基金代码|基金类型|投资风格|最新净值(元)|累计净值(元)|升贴水率|累计分红(元)|单笔赎回份额下限(份)|"
                "日常赎回起始日|申购费率上限|赎回费率上限"));
    EXPECT_EQ(Labels(TFundJJGKFrame::Cells()).size(), 43);
    EXPECT_EQ(Labels(TFundCWZBFrame::Cells()).join("|"),
              U("净收益(万元)|折合净收益(元)|单位净收益(元)|折合单位净收益(元)|可分配净收益(万元)|可分配收益率|"
                "单位可分配净收益(元)|资产净值(万元)|单位资产净值(元)|净资产收益率|净值增长率|累计净值增长率|"
                "资产总值(万元)|股东权益比例"));
    EXPECT_EQ(Labels(FundIncomeCells()).size(), 45);
    EXPECT_EQ(Labels(FundBalanceCells()).size(), 42);  // 22 rows, two sides, two empty right labels
    EXPECT_EQ(Labels(TFundGLRFrame::Cells()).join("|"),
              U("基金管理公司名称|法定代表人|总经理|设立日期|注册资本(亿元)|注册地址|联系人|邮编|电话|传真|电子邮件|简介"));
    EXPECT_EQ(Labels(TFundTGRFrame::Cells()).join("|"),
              U("托管人名称|设立日期|法人代表|注册资本(亿元)|注册地址|负责人|联系人|邮编|电话|传真|简介"));
    // The captions of this table carry leading blanks that indent the sub-items, so they are
    // trimmed before the comparison.
    QStringList structure;
    for (const auto& field : TFundFEJGFrame::Fields()) structure << field.column.caption.trimmed();
    EXPECT_EQ(structure.join("|"), U("变动日期|份额变动原因|总份额(万份)|流通份额(万份)|发起人持有(流通部分)(万份)|"
                                     "公众持有(万份)|保险公司持有(万份)|未流通份额(万份)|发起人持有(未流通部分)(万份)"));
}

// --- Chart pieces -------------------------------------------------------------------------------

TEST(FundCharts, GrowthLinesStartFromTheOldestRowThatIsNotZero) {
    const double none = std::nan("");  // no point: older than the base
    struct Case {
        std::vector<double> values;  // newest first
        std::vector<double> line;
    };
    // Each point is the growth in percent over the base, the oldest value that is not zero. For
    // 100, 110, 90 the base is 90, giving 11.11, 22.22 and 0. For 0, 2.0, 0 the base is 2.0: the
    // newest point falls to -100 and the oldest has no point. Without any non-zero value there is
    // no base, and the line is empty instead of full of gaps.
    const Case cases[] = {
        {{1.2, 1.1, 1.0}, {20, 10, 0}},
        {{3300, 3000, 3000}, {10, 0, 0}},
        {{100, 110, 90}, {11.11, 22.22, 0}},
        {{1.5, 1.2, 0, 0}, {25, 0, none, none}},  // an industry first held at the second report
        {{0, 2.0, 0}, {-100, 0, none}},
        {{0, 0}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> line = GrowthLine(c.values);
        // The size is asserted first, both to keep the index valid and to tell an empty line from
        // one made of missing points.
        ASSERT_EQ(line.size(), c.line.size());
        for (std::size_t i = 0; i < line.size(); ++i) {
            // NaN compares unequal to everything, itself included, so a missing point needs its
            // own test.
            if (std::isnan(c.line[i]))
                EXPECT_TRUE(std::isnan(line[i])) << i << ": " << line[i];
            else
                EXPECT_NEAR(line[i], c.line[i], 0.005) << i;
        }
    }
}

// An industry the fund first held at its second report: the share's line starts there, the net
// value's from the oldest row, both drawn with the check of what a chart means finding nothing.
TEST(FundCharts, AShareThatStartsAtZeroGrowsFromItsFirstHolding) {
    QWidget page;
    page.resize(600, 300);
    // The page is passed as the float's parent and both live on the stack. The float is declared
    // second and so destroyed first; in the other order the page would try to delete a child it
    // did not allocate.
    TTrendFloat float_({U("行业投资净值占比变化图"), U("持股数量"), 0x3366FF, U("基金净值与行业投资净值变化趋势图"),
                        U("基金净值变化趋势"), U("行业投资净值占比变化趋势")},
                       &page);
    page.show();
    // The first list feeds the bars, then come the fund's net values, the industry's shares and
    // the dates, all newest first. The share's base is 1.2, so its newest point is 1.5 / 1.2, a
    // growth of 25%, while the net values grow from 1.0.
    float_.ShowTrend({{U("2026.09"), 1.5}, {U("2026.06"), 1.2}, {U("2026.03"), 0}},
                     {1.2, 1.1, 1.0}, {1.5, 1.2, 0}, {U("2026.09"), U("2026.06"), U("2026.03")});
    viewertest::Settle();
    auto* chart = float_.findChild<TPageChart*>("chrTrend");
    ASSERT_NE(chart, nullptr);
    const std::vector<QLineSeries*> lines = chart->LineSeries();
    ASSERT_EQ(lines.size(), 2u);
    // The line for the share has one point fewer than there are dates: the missing point is left
    // out of the series and not drawn at zero.
    EXPECT_EQ(lines[0]->count(), 3);  // the net value from 2026.03
    ASSERT_EQ(lines[1]->count(), 2);  // the share from 2026.06, at 0 there
    EXPECT_NEAR(lines[1]->at(0).y(), 25, 0.005);  // the newest first, at the right
    EXPECT_EQ(lines[1]->at(1).y(), 0);
    const auto findings = drawncheck::ChartFindings(&float_);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
}

TEST(FundCharts, BarAxesNeverRunBackwardsAndNeedABarAboveZero) {
    struct Case {
        std::vector<double> values;
        std::optional<std::pair<double, double>> axis;
    };
    // For 1.5 and 1.0 the axis runs from the given 0.5 to 1.2 * 1.5 = 1.8. For 0.4 and 0.3 the
    // upper end is 0.48, below 0.5, and the lower end becomes 0.27, nine tenths of the smallest
    // bar. When no value is above zero there is no axis to give.
    const Case cases[] = {
        {{1.5, 1.0}, std::pair{0.5, 1.8}},
        {{0.4, 0.3}, std::pair{0.27, 0.48}},  // the fixed 0.5 .. 1.2 x 0.4 would run backwards
        {{0, -1}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto axis = BarAxis(c.values, 0.5, 1.2);
        ASSERT_EQ(axis.has_value(), c.axis.has_value());
        if (!axis) continue;
        EXPECT_NEAR(axis->first, c.axis->first, 1e-9);
        EXPECT_NEAR(axis->second, c.axis->second, 1e-9);
        EXPECT_LT(axis->first, axis->second);
    }
}

TEST(FundCharts, SharePieAddsTheRestOnlyBelowAHundredAndNoSliceIsNegative) {
    struct Case {
        std::vector<double> shares;
        std::vector<double> slices;
    };
    // The shares 20, 15 and 2.5 leave 62.5 for the rest, and 120 leaves nothing, so no slice is
    // added. The -5 becomes 0 before the sum is taken: the rest is 50, where counting the negative
    // share would have given 55.
    const Case cases[] = {
        {{20, 15, 2.5}, {20, 15, 2.5, 62.5}},
        {{60, 60}, {60, 60}},
        {{50, -5}, {50, 0, 50}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<QString, double>> shares;
        for (double share : c.shares) shares.emplace_back(QString::number(share), share);
        const TChartSeries pie = SharePie(shares, U("其它"));
        ASSERT_EQ(pie.points.size(), c.slices.size());
        for (std::size_t i = 0; i < pie.points.size(); ++i) {
            EXPECT_DOUBLE_EQ(pie.points[i].value, c.slices[i]);
            // A share takes the palette colour of its own position. The added slice comes after
            // the shares and has a colour of its own.
            EXPECT_EQ(pie.points[i].colour, i < c.shares.size() ? SlicePalette()[i] : RemainderColour());
        }
    }
    EXPECT_EQ(SlicePalette().front(), WinColor(6333684));
    EXPECT_EQ(SeatPalette().size(), 30u);
}

// --- Net values ---------------------------------------------------------------------------------

Body YearList(int fileClass, std::vector<std::uint32_t> years) {
    // The list of years has the same form as a date list, with plain years in place of dates, and
    // kind 0. The file class is an argument because the net value modules do not share one.
    Body body(fileClass, 0);
    body.U32(1).U16(static_cast<std::uint16_t>(years.size()));
    for (std::uint32_t year : years) body.U32(year);
    return body;
}
Body NetValueYear(const std::vector<std::tuple<std::uint32_t, float, float>>& rows) {
    // One builder serves both the net value page and the money fund's income page: a date and two
    // floats per row. What the two floats mean is decided by the page that reads them.
    Body body(23, 32);
    body.U32(1).U8(0).U16(0).U16(static_cast<std::uint16_t>(rows.size()));
    for (const auto& [date, first, second] : rows) body.U32(date).F32(first).F32(second);
    return body;
}

TEST_F(FundPagesTest, NetValuesShowTheYearsBarsAndGrowthAgainstTheIndex) {
    Serve(*fund_, "JJJZ", "_DateList.F10", YearList(23, {2025, 2024}));
    Serve(*fund_, "JJJZ", "_2025.F10", NetValueYear({{20251231, 1.5f, 2.5f}, {20251130, 1.0f, 0.0f}}));
    Serve(*fund_, "JJJZ", "_2024.F10", NetValueYear({{20241231, 0.0f, 1.25f}}));
    // The trend: no day series; weeks (1.2, 3300), (1.1, 3000), (1.0, 3000), the oldest last.
    Body trend(23, 31);
    // A single row with 9 in both values stands before the three weeks. The lines below must have
    // three points taken from the weeks, so neither that row nor its 9 may turn up in them.
    trend.U32(1).U8(0).U32(0).U16(1).U32(20251231).F32(9).F64(9);
    trend.U16(3);
    for (auto [date, value, index] : {std::tuple{20251231u, 1.2f, 3300.0}, {20251224u, 1.1f, 3000.0}, {20251217u, 1.0f, 3000.0}})
        trend.U32(date).F32(value).F64(index);
    trend.U16(0);
    Serve(*fund_, "JJJZ", "_Trend.F10", trend);

    std::unique_ptr<TNetValuePage> page = NewFundJJJZPage();
    TF10ListView* list = page->List();
    // The year's table and the trend come from different files that may arrive in either order, so
    // the condition asks for both.
    Open(*page, *fund_, [&] { return list->topLevelItemCount() == 2 && page->TrendModel().series[0].points.size() == 3; });
    EXPECT_EQ(page->DateCombo()->itemText(0), U("2025年"));
    EXPECT_EQ(page->DateCombo()->itemText(1), U("2024年"));
    EXPECT_EQ(list->topLevelItem(0)->text(0), U("2025年12月31日"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), U("1.5000"));
    EXPECT_EQ(Shown(list, 1, 2), U("0.0000"));  // a four-place zero keeps its digits

    // Bars of the unit values beside the rows, the axis from 0.5 to 1.2 x the largest.
    const TChartSeries& bars = page->BarModel().series.at(0);
    // The bars follow the rows of the table, so the first bar belongs to the newest date.
    ASSERT_EQ(bars.points.size(), 2u);
    EXPECT_DOUBLE_EQ(bars.points[0].value, 1.5);
    EXPECT_EQ(bars.points[0].colour, WinColor(2241535));
    ASSERT_TRUE(page->BarModel().valueRange);
    EXPECT_DOUBLE_EQ(page->BarModel().valueRange->first, 0.5);
    EXPECT_NEAR(page->BarModel().valueRange->second, 1.8, 1e-6);
    // This switches the bars to the second figure of each row, which is 0 for 20251130.
    page->ShowBars(false);
    EXPECT_DOUBLE_EQ(page->BarModel().series.at(0).points[1].value, 0.0);

    // Without a day series the week is drawn, relative to the oldest week, oldest at the left.
    EXPECT_EQ(page->Period(), 1);
    EXPECT_FALSE(page->findChild<QWidget*>("DayBtn")->isVisibleTo(page.get()));
    const TChartModel& lines = page->TrendModel();
    EXPECT_TRUE(lines.reversed);
    ASSERT_EQ(lines.series.size(), 2u);
    // The oldest week is the base: 1.2 against 1.0 gives 20 for the fund, and 3300 against 3000
    // gives 10 for the index. Points are stored newest first and the model is marked as reversed,
    // so index 2 is the week that lies at 0.
    EXPECT_NEAR(lines.series[0].points[0].value, 20, 1e-4);
    EXPECT_NEAR(lines.series[1].points[0].value, 10, 1e-4);
    EXPECT_EQ(lines.series[0].points[2].value, 0);
    EXPECT_EQ(lines.series[0].points[0].label, U("2025-12-31"));

    // Another year is fetched once; its bars start again with the unit values.
    const std::string older = "Fund/JJJZ/" + fund_->code + "/" + fund_->code + "_2024.F10";
    page->DateCombo()->setCurrentIndex(1);
    // Setting the index in code does not emit activated, which Qt sends for a choice made by the
    // user. The test emits it itself to take the path of a real choice.
    emit page->DateCombo()->activated(1);
    ASSERT_TRUE(ProcessUntil([&] { return list->topLevelItemCount() == 1; }, 30000));
    EXPECT_EQ(env_.Gets(older), 1u);
    EXPECT_EQ(list->topLevelItem(0)->text(1), U("0.0000"));
    EXPECT_FALSE(page->BarModel().valueRange);  // no unit value above zero: the axis is left alone
}

TEST_F(FundPagesTest, PremiumBarsAreColouredBySignAndTheMoneyFundDashesZeroIncome) {
    Serve(*fund_, "STSL", "_DateList.F10", YearList(24, {2025}));
    Body year(24, 34);
    year.U32(1).U16(0).U16(2);
    // After the date come four floats. The last two are shown in swapped columns: the fourth,
    // -9.09, is the percentage in column 3, and the third, -0.1, stands in column 4 with four
    // places.
    year.U32(20251231).F32(1.1f).F32(1.0f).F32(-0.1f).F32(-9.09f);
    year.U32(20251130).F32(1.0f).F32(1.0f).F32(0.0f).F32(0.0f);
    Serve(*fund_, "STSL", "_2025.F10", year);
    std::unique_ptr<TNetValuePage> premium = NewFundSTSLPage();
    Open(*premium, *fund_, [&] { return premium->List()->topLevelItemCount() == 2; });
    EXPECT_EQ(premium->List()->topLevelItem(0)->text(3), U("-9.09%"));
    EXPECT_EQ(premium->List()->topLevelItem(0)->text(4), U("-0.1000"));
    const TChartSeries& bars = premium->BarModel().series.at(0);
    // The second row's premium is exactly zero and takes the same colour as the bars of the net
    // value page; the negative one gets another.
    EXPECT_EQ(bars.points[0].colour, WinColor(40720));
    EXPECT_EQ(bars.points[1].colour, WinColor(2241535));
    EXPECT_EQ(premium->Period(), 1);  // weeks first; no day series on this page

    Serve(*moneyFund_, "SYQK", "_DateList.F10", YearList(23, {2025}));
    // Each row has a zero in a different column, so the dash is checked for both figures, and each
    // column also has a real value. On the net value page the same kind of zero keeps its digits
    // as 0.0000.
    Serve(*moneyFund_, "SYQK", "_2025.F10", NetValueYear({{20251231, 0.0f, 2.5f}, {20251230, 0.6543f, 0.0f}}));
    std::unique_ptr<TNetValuePage> income = NewFundSYQKPage();
    Open(*income, *moneyFund_, [&] { return income->List()->topLevelItemCount() == 2; });
    EXPECT_EQ(income->List()->topLevelItem(0)->text(1), U("-"));
    EXPECT_EQ(income->List()->topLevelItem(0)->text(2), U("2.5000%"));
    EXPECT_EQ(income->List()->topLevelItem(1)->text(2), U("-"));
    ASSERT_TRUE(income->BarModel().valueRange);
    // The income bars start at 0, not at the 0.5 used for net values.
    EXPECT_DOUBLE_EQ(income->BarModel().valueRange->first, 0);
    // This page has no trend chart: its model has no series, and the server must not have been
    // asked for a trend file.
    EXPECT_EQ(income->TrendModel().series.size(), 0u);
    EXPECT_EQ(env_.Gets("Fund/SYQK/" + moneyFund_->code + "/" + moneyFund_->code + "_Trend.F10"), 0u);
}

TEST_F(FundPagesTest, TheContainerReusesANetValuePageOnlyForItsOwnModule) {
    // All of these are TNetValuePage objects, so their C++ type alone cannot tell them apart; the
    // module has to take part in the comparison. Two separately built pages of the same module do
    // count as the same class.
    const auto jjjz = NewFundJJJZPage(), stsl = NewFundSTSLPage(), syqk = NewFundSYQKPage(), again = NewFundJJJZPage();
    EXPECT_TRUE(jjjz->SameClassAs(*again));
    EXPECT_FALSE(jjjz->SameClassAs(*stsl));
    EXPECT_FALSE(stsl->SameClassAs(*syqk));
    EXPECT_EQ(stsl->List()->objectName(), QStringLiteral("TLPremium"));
}

TEST_F(FundPagesTest, EmptyNetValueTablesTakeTheirPagesEmptyHeights) {
    struct Case {
        std::function<std::unique_ptr<TNetValuePage>()> make;
        const char* module;
        int fileClass;
        int height;
    };
    // The same empty year is served to both modules, and the panels still end up at very different
    // heights, 40 and 468. The empty height belongs to the page, not to the data.
    const Case cases[] = {{&NewFundJJJZPage, "JJJZ", 23, 40}, {&NewFundSYQKPage, "SYQK", 23, 468}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        Serve(*fund_, c.module, "_DateList.F10", YearList(c.fileClass, {2025}));
        Serve(*fund_, c.module, "_2025.F10", NetValueYear({}));
        std::unique_ptr<TNetValuePage> page = c.make();
        // A year without rows changes nothing that could be waited for in the table, so the
        // condition is that the file has been requested.
        Open(*page, *fund_, [&] { return env_.Gets("Fund/" + std::string(c.module) + "/" + fund_->code + "/" + fund_->code + "_2025.F10") > 0; });
        EXPECT_EQ(page->List()->topLevelItemCount(), 0);
        EXPECT_EQ(page->ListPanel()->height(), c.height);
        EXPECT_FALSE(page->BarChart()->isVisibleTo(page.get()));
    }
}

// --- Holding changes ----------------------------------------------------------------------------

TEST_F(FundPagesTest, HoldingChangesListStocksPurpleThenBondsBlackAndHideOtherTypes) {
    Body report(36, 46);
    report.U32(1).U32(0).U16(5);
    // The input mixes types on purpose. Stocks (type 0) must come first and bonds (type 1) after
    // them, each group in file order, and the row with type 2 must disappear, leaving four of the
    // five.
    const std::tuple<const char*, std::uint8_t, double> rows[] = {
        {"债券A", 1, 10}, {"股票A", 0, 20}, {"债券B", 1, 0}, {"股票B", 0, -5}, {"其他C", 2, 1}};
    for (const auto& [name, type, change] : rows) {
        Block row(104);
        // The text places join without a gap: the name fills 0 to 40, the code 41 to 47, the type
        // is the byte at 48 and the direction runs from 49 up to the first double at 72. The
        // second amount is twice the first, so the -5 of the second stock must appear as -10.00 in
        // column 5.
        row.Text(0, 41, Gb(name)).Text(41, 7, "600000").U8(48, type).Text(49, 23, Gb("增持"));
        row.F64(72, change).F32(80, 12.5f).F64(88, change * 2).F32(96, 0.25f);
        report.Add(row);
    }
    ServeReport(*fund_, "CCTZ", 36, report);
    TFundCCTZFrame page;
    bool exported = false;
    // The flag is only ever added to, so a later "off" would not hide that the export had been
    // enabled.
    page.OnExportEnabled = [&](bool on) { exported |= on; };
    TF10ListView* list = page.List();
    Open(page, *fund_, [&] { return list->topLevelItemCount() == 4; });
    const char* names[] = {"股票A", "股票B", "债券A", "债券B"};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(list->topLevelItem(r)->text(0), U(names[r]));
        EXPECT_EQ(list->LookOf(list->topLevelItem(r), 3).text, r < 2 ? WinColor(0x800080) : QColor(Qt::black)) << r;
    }
    EXPECT_EQ(page.StockCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(3), U("20.00"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), U("12.50%"));
    EXPECT_EQ(list->topLevelItem(1)->text(5), U("-10.00"));
    EXPECT_EQ(Shown(list, 3, 3), U("-"));
    EXPECT_TRUE(exported);

}

TEST_F(FundPagesTest, AnEmptyHoldingChangesReportTakesItsEmptyHeight) {
    ServeReport(*fund_, "CCTZ", 36, Body(36, 46).U32(1).U32(0).U16(0));
    TFundCCTZFrame empty;
    const std::string report = "Fund/CCTZ/" + fund_->code + "/" + fund_->code + "_" + std::to_string(kReport) + ".F10";
    Open(empty, *fund_, [&] { return env_.Gets(report) == 1; });
    EXPECT_EQ(empty.List()->topLevelItemCount(), 0);
    EXPECT_TRUE(viewertest::HoldsEmptyList(empty, 66));
}

// --- Manager performance ------------------------------------------------------------------------

TEST_F(FundPagesTest, ManagerPerformanceChartsAndTotalsPerKind) {
    using P = TFundGSYJFrame;
    // A zero oldest closed-end value leaves that chart empty; the open-end chart and the lists fill.
    Serve(*fund_, "GSYJ", "_Manage.F10",
          PerformanceFile({{20251231, 1.2f}, {20250630, 0.0f}}, {{20251231, 1.10f}, {20251130, 1.05f}, {20251031, 1.00f}},
                          {{0, "封闭A", 5, 1.0, 2, 10}, {1, "开放A", 30, 1.2, 4, 8}, {0, "封闭B", 10, 2.0, 4, 20},
                           {2, "其他", 1, 1, 1, 1}}));
    P page;
    bool exported = false;
    page.OnExportEnabled = [&](bool on) { exported |= on; };
    // The closed-end detail is the signal, with its two funds of kind 0. The chart, the totals and
    // the open-end list come from the same file.
    Open(page, *fund_, [&] { return page.Detail(P::ClosedEnd)->topLevelItemCount() == 2; });
    EXPECT_TRUE(page.Chart(P::ClosedEnd).series.at(0).points.empty());
    const auto& open = page.Chart(P::OpenEnd).series.at(0).points;
    ASSERT_EQ(open.size(), 3u);
    // The points are the averages themselves, 1.10, 1.05 and 1.00, not a growth against the oldest
    // one as on the trend charts of other pages.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(open[i].value, (std::array{1.10, 1.05, 1.00})[i], 1e-6);
    EXPECT_EQ(open[2].label, U("2025-10-31"));
    EXPECT_TRUE(page.Chart(P::OpenEnd).reversed);
    EXPECT_EQ(page.Manager(), U("基金管理人：示例基金管理公司        最新数据日期2025年12月31日"));
    EXPECT_EQ(page.ChartTitle(), U(" 示例基金管理公司旗下各基金平均单位净值变化趋势图 "));
    QTreeWidgetItem* closedTotal = page.Total(P::ClosedEnd)->topLevelItem(0);
    // The total row adds the first figure, 5 + 10 = 15, and averages the others: (1.0 + 2.0) / 2 =
    // 1.5, (2 + 4) / 2 = 3% and (10 + 20) / 2 = 15%.
    EXPECT_EQ(closedTotal->text(1), U("15.00"));
    EXPECT_EQ(closedTotal->text(3), U("1.5000"));
    EXPECT_EQ(closedTotal->text(4), U("3.00%"));
    EXPECT_EQ(closedTotal->text(5), U("15.00%"));
    ASSERT_EQ(page.Detail(P::OpenEnd)->topLevelItemCount(), 1);  // the kind-2 fund is in neither list
    // The file gives this fund a 30 where the closed-end funds have the figures that are added up,
    // yet both its row and the open-end total show a dash there.
    EXPECT_EQ(page.Detail(P::OpenEnd)->topLevelItem(0)->text(2), U("-"));
    EXPECT_EQ(page.Total(P::OpenEnd)->topLevelItem(0)->text(1), U("-"));
    EXPECT_TRUE(exported);

    // A company without closed-end funds or open-end series: an empty closed-end list, no date.
    Serve(*moneyFund_, "GSYJ", "_Manage.F10", PerformanceFile({}, {}, {{1, "开放A", 30, 1.2, 4, 8}}));
    P other;
    Open(other, *moneyFund_, [&] { return other.Detail(P::OpenEnd)->topLevelItemCount() == 1; });
    // The designed empty height, or the header's where it is higher in this font: never cut.
    TF10ListView* closed = other.Detail(P::ClosedEnd);
    EXPECT_EQ(closed->height(), std::max(P::kEmptyListHeight, closed->EmptyHeight()));
    // Without funds the total keeps its caption and leaves the figure blank. The manager line
    // likewise drops its date part, as neither series has a date to show.
    EXPECT_TRUE(other.Total(P::ClosedEnd)->topLevelItem(0)->text(1).isEmpty());
    EXPECT_EQ(other.Total(P::ClosedEnd)->topLevelItem(0)->text(0), U("总       计"));
    EXPECT_EQ(other.Manager(), U("基金管理人：示例基金管理公司"));
}

// Each chart draws the company's average unit net values in yuan, the unit its title names: the
// line crosses the column of each date at the row its value has between the value labels drawn.
TEST_F(FundPagesTest, ManagerPerformanceLinesStandAtTheAverageNetValuesOnTheirLabelledScale) {
    using P = TFundGSYJFrame;
    const std::vector<std::pair<std::uint32_t, float>> closedEnd = {{20261130, 0.9661f}, {20261030, 1.0105f},
                                                                    {20260930, 1.0136f}, {20260831, 0.9662f},
                                                                    {20260731, 0.9510f}, {20260630, 0.9269f}};
    const std::vector<std::pair<std::uint32_t, float>> openEnd = {{20261130, 1.42f}, {20261030, 1.38f}, {20260930, 1.45f}};
    Serve(*fund_, "GSYJ", "_Manage.F10", PerformanceFile(closedEnd, openEnd, {{0, "封闭A", 5, 0.9661, 2, 10}}));
    P page;
    Open(page, *fund_, [&] { return page.Detail(P::ClosedEnd)->topLevelItemCount() == 1; });
    viewertest::Settle();
    // The check works on the picture, not on the model: it reads the scale from the labels that
    // were drawn and looks for the line's pixels, so a line plotted against another scale than the
    // labelled one is found.
    for (const auto& [name, series] : {std::pair{"ChartFB", &closedEnd}, std::pair{"ChartKF", &openEnd}}) {
        SCOPED_TRACE(name);
        auto* chart = page.findChild<TPageChart*>(name);
        ASSERT_NE(chart, nullptr);
        const QImage image = chart->grab().toImage();
        const QRectF plot = chart->mapFromScene(chart->chart()->plotArea()).boundingRect();
        // The value labels left of the plot (value, row) and the dates under it (text, column).
        std::vector<std::pair<double, double>> rows;
        // Keyed by the label's text, so that a date of the series can look up the column where its
        // label stands.
        std::map<QString, double> columns;
        for (QGraphicsItem* item : chart->items()) {
            const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            if (!text || !text->isVisible()) continue;
            const QRectF at = chart->mapFromScene(text->sceneBoundingRect()).boundingRect();
            bool number = false;
            const double value = text->toPlainText().toDouble(&number);
            // A text counts as a value label only if it parses as a number and ends left of the
            // plot; a date with dashes does not parse. Whatever stands below the plot is kept as a
            // column label.
            if (number && at.right() <= plot.left() + 1) rows.push_back({value, at.center().y()});
            if (at.top() >= plot.bottom() - 1) columns[text->toPlainText()] = at.center().x();
        }
        std::sort(rows.begin(), rows.end());
        ASSERT_GE(rows.size(), 2u);
        // After sorting, the front is the lowest label and the back the highest. The widest span
        // between two labels gives the smallest error when rows are interpolated between them.
        const auto [low, lowRow] = rows.front();
        const auto [high, highRow] = rows.back();
        int checked = 0;
        for (const auto& [date, value] : *series) {
            const QString label = QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(date)));
            // A date whose label is not drawn has no known column and is skipped. The count at the
            // end allows for one such date per chart, so skipping cannot quietly empty the test.
            if (!columns.count(label)) continue;
            // The line's pixels in the date's column, or the nearest column that has any (the line
            // ends at the first and the last date, the label centred on it to a pixel or two).
            const int middle = static_cast<int>(std::lround(columns[label]));
            double sum = 0;
            int red = 0;
            // The columns are tried outward from the middle and the search stops at the first with
            // any red pixel. Averaging that column's red rows gives the middle of the line
            // whatever its thickness.
            for (int off : {0, -1, 1, -2, 2, -3, 3}) {
                for (int y = static_cast<int>(plot.top()); y <= static_cast<int>(plot.bottom()); ++y) {
                    const QColor c = image.pixelColor(middle + off, y);
                    if (c.red() > 200 && c.green() < 90 && c.blue() < 90) sum += y, ++red;
                }
                if (red > 0) break;
            }
            ASSERT_GT(red, 0) << label.toStdString();
            // Linear interpolation between the two outer labels. If 0.9 stood at row 200 and 1.1
            // at row 100, a value of 1.0 would be expected at 200 + 0.1 * (100 - 200) / 0.2 = 150.
            // Rows count downwards, so the factor is negative.
            const double expected = lowRow + (value - low) * (highRow - lowRow) / (high - low);
            EXPECT_NEAR(sum / red, expected, 2.5) << label.toStdString() << " " << value;
            ++checked;
        }
        EXPECT_GE(checked, static_cast<int>(series->size()) - 1);
    }
}

// --- Holdings -----------------------------------------------------------------------------------

TEST_F(FundPagesTest, HoldingsPiesTreeHistoryAndTheStockAndBondRows) {
    Body report(22, 30);
    report.I32(1).U32(0);
    // Twelve top holdings (only ten count), the first with a history of ten reports.
    const double shares[] = {10, 8, 7, 5, 5, 4, 3, 3, 2, 2, 1, 1};
    report.U16(12);
    for (int i = 0; i < 12; ++i) {
        report.Text(7, "60000" + std::to_string(i % 10)).Text(11, Gb("持仓") + std::to_string(i)).F64(shares[i]);
        const std::uint32_t dates[] = {20250930, 20250630, 20250331, 20241231, 20240930, 20240630, 20240331, 20231231, 20230930, 20230630};
        // Each holding is followed by its own history count, zero for all but the first. Leaving
        // the count out for the others would shift the holdings that follow.
        report.U16(i == 0 ? 10 : 0);
        if (i == 0)
            for (int h = 0; h < 10; ++h) report.U32(dates[h]).U32(0).F64(100 + h).F64(0.5 + h);
    }
    report.U16(2);
    // The bond has zeros at 48 and 56, the two places behind columns 6 and 7. That gives its
    // dashes, and the stock's 0.125 at 56 is the figure that needs three places.
    report.Add(Block(64).Text(0, 11, Gb("国债")).Text(11, 13, "010107").F64(24, 500).F64(32, 1.5).F64(40, 5).F64(48, 0).F64(56, 0));
    report.Add(Block(64).Text(0, 11, Gb("股票")).Text(11, 13, "600000").F64(24, 800).F64(32, 2.5).F64(40, 50).F64(48, 0.2).F64(56, 0.125));
    ServeReport(*fund_, "TZMX", 22, report);

    TFundTZMXFrame page;
    TF10ListView* list = page.List();
    Open(page, *fund_, [&] { return list->topLevelItemCount() == 2; });
    // The pie of stocks has the ten holdings alone, while the pie of investments adds the rest as
    // an eleventh slice. The tree beside them repeats the second one, remainder included.
    ASSERT_EQ(page.StockPie().points.size(), 10u);
    ASSERT_EQ(page.InvestPie().points.size(), 11u);
    EXPECT_DOUBLE_EQ(page.InvestPie().points[10].value, 51);
    EXPECT_EQ(page.InvestPie().points[10].label, U("其它"));
    EXPECT_EQ(page.InvestPie().points[10].colour, WinColor(14540253));
    EXPECT_EQ(page.StockPie().points[3].colour, WinColor(2474495));
    QTreeWidget* tree = page.Holdings();
    ASSERT_EQ(tree->topLevelItemCount(), 11);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), U("持仓0 10.00%"));
    EXPECT_EQ(tree->topLevelItem(10)->text(0), U("其它 51.00%"));

    // The first holding's history: eight bars, quarters in orange, half years in blue.
    EXPECT_EQ(page.HoldingName(), U("持仓0"));
    const TChartSeries& history = page.History();
    // The file holds ten reports and the chart keeps the newest eight. Value number h is 100 + h,
    // so the second bar, 2025.06, must be 101, and in the other view 0.5 + 1 = 1.5.
    ASSERT_EQ(history.points.size(), 8u);
    EXPECT_EQ(history.points[0].label, U("2025.09"));
    EXPECT_EQ(history.points[0].colour, WinColor(2474495));
    EXPECT_EQ(history.points[1].colour, WinColor(14849616));
    EXPECT_DOUBLE_EQ(history.points[1].value, 101);
    EXPECT_EQ(page.HistoryTitle(), U("持仓数量（万股/张）"));
    page.SetHistoryView(true);
    EXPECT_DOUBLE_EQ(page.History().points[1].value, 1.5);
    EXPECT_EQ(page.HistoryTitle(), U("占流通A股比例（%）"));

    // Neither the next button nor the mouse chooses the remainder.
    tree->setCurrentItem(tree->topLevelItem(9));
    page.Step(1);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(9));
    const QRect rest = tree->visualItemRect(tree->topLevelItem(10));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rest.center());
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(9));
    EXPECT_EQ(page.HoldingName(), U("持仓9"));

    // A bond (no share of all shares) in black with "-", a stock in purple with three places.
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 1).text, QColor(Qt::black));
    EXPECT_EQ(Shown(list, 0, 7), U("-"));
    EXPECT_EQ(Shown(list, 0, 6), U("-"));
    EXPECT_EQ(list->LookOf(list->topLevelItem(1), 1).text, WinColor(0x800080));
    EXPECT_EQ(list->topLevelItem(1)->text(7), U("0.125%"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), U("2"));
}

// --- Asset allocation ---------------------------------------------------------------------------

TEST_F(FundPagesTest, AllocationPiesByClassNameNetAssetsLinesAndTheFirstTwoClassesFloat) {
    Body report(37, 47);
    report.U32(1).U32(0).F64(12345.5).F64(-20);
    // The net asset history comes before the classes. Its newest-first values 100, 110 and 90 are
    // measured against the 90: 10 / 90 gives 11.11 and 20 / 90 gives 22.22.
    report.U16(3);
    for (auto [date, assets] : {std::pair{20251231u, 100.0}, {20250930u, 110.0}, {20250630u, 90.0}})
        report.U32(date).U32(0).F64(assets).F64(3000);
    // Twelve classes: blanks around a name still count; other names make no slice.
    const std::pair<const char*, float> classes[] = {
        {" 股票 ", 60}, {"国债及现金", 20}, {"国债", 15}, {"可转债", 5}, {"现金", 5}, {"a", 1}, {"b", 1},
        {"c", 1}, {"d", 1}, {"e", 1}, {"股票", 1}, {"国债", 1}};
    report.U16(12);
    int i = 0;
    for (const auto& [name, share] : classes) {
        report.Text(51, Gb(name)).F64(1000).F32(share).Text(21, Gb("增持")).F32(0).F64(0);
        // Each class carries two counted lists, its share history and its trend. Both are filled
        // for the first class only, which is what makes the second class open the float without a
        // trend.
        report.U16(i == 0 ? 2 : 0);
        if (i == 0) report.U32(20251231).F32(60).U32(20250630).F32(50);
        report.U16(i == 0 ? 2 : 0);
        if (i == 0) report.U32(20251231).F32(1.2f).F64(3300).U32(20250630).F32(1.0f).F64(3000);
        ++i;
    }
    ServeReport(*fund_, "ZCTZ", 37, report);
    TFundZCTZFrame page;
    TF10ListView* list = page.List();
    Open(page, *fund_, [&] { return list->topLevelItemCount() == 12; });

    const auto labels = [](const TChartSeries& pie) {
        QStringList out;
        for (const TChartPoint& p : pie.points) out << p.label;
        return out;
    };
    EXPECT_EQ(labels(page.MainPie()), (QStringList{U("股票"), U("国债及现金")}));
    EXPECT_EQ(labels(page.TreasuryPie()), (QStringList{U("国债"), U("现金")}));
    EXPECT_EQ(page.TreasuryPie().points[1].colour, TFundZCTZFrame::AssetPalette()[4]);  // by its row
    EXPECT_EQ(page.NetAssetsText(), U("资产净值(万元)：12,345.50"));
    EXPECT_EQ(page.ValueChangeText(), U("市值变动(万元)：-20.00"));

    // Net assets 100, 110, 90 (newest first) against the oldest 90.
    const auto& assets = page.NetAssetsLines().series.at(0).points;
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_NEAR(assets[0].value, 11.11, 0.005);
    EXPECT_NEAR(assets[1].value, 22.22, 0.005);
    EXPECT_EQ(assets[2].value, 0);
    EXPECT_EQ(assets[0].label, U("2025.12"));
    EXPECT_EQ(Shown(list, 0, 4), U("0.00%"));  // no "-" on this page

    // The first class opens its bars and lines; the third class only hides the panel.
    page.ClickCell(0, 0);
    ASSERT_TRUE(page.Float()->isVisible());
    EXPECT_EQ(page.ClassBars().series.at(0).points.size(), 2u);
    EXPECT_NEAR(page.ClassLines().series.at(0).points[0].value, 20, 1e-4);
    EXPECT_NEAR(page.ClassLines().series.at(1).points[0].value, 10, 1e-4);
    EXPECT_FALSE(page.ClassWithoutTrend());
    page.ClickCell(1, 0);
    EXPECT_TRUE(page.Float()->isVisible());
    EXPECT_TRUE(page.ClassWithoutTrend());
    page.ClickCell(2, 0);
    EXPECT_FALSE(page.Float()->isVisible());
    page.ClickCell(0, 1);
    EXPECT_FALSE(page.Float()->isVisible());
}

// --- Industry allocation ------------------------------------------------------------------------

// The report's top ten (name, share) and industries, each with its share history and trend rows
// (date, industry share, fund net value).
using IndustryTrend = std::vector<std::tuple<std::uint32_t, float, float>>;
Body IndustryFile(const std::vector<std::pair<const char*, float>>& top10, const std::vector<IndustryTrend>& trends) {
    Body report(25, 35);
    report.U32(1).U32(0).U16(static_cast<std::uint16_t>(top10.size()));
    for (const auto& [name, share] : top10) report.Text(52, Gb(name)).F32(share);
    report.U16(static_cast<std::uint16_t>(trends.size()));
    int i = 0;
    for (const IndustryTrend& trend : trends) {
        // The industries are numbered and share the same fixed figures, including a zero share for
        // the 0.00% check. Each has two history entries, so the bars are there even for an
        // industry whose trend list is empty.
        report.Text(51, Gb("行业" + std::to_string(i++))).F64(1234.5).F32(0).Text(21, Gb("增持")).F32(-1.5f).F64(0);
        report.U16(2).U32(20251231).F32(12).U32(20250630).F32(10);
        report.U16(static_cast<std::uint16_t>(trend.size()));
        for (const auto& [date, share, netValue] : trend) report.U32(date).F32(share).F32(netValue);
    }
    return report;
}

TEST_F(FundPagesTest, IndustryPieTableAndTheFloatOfAnIndustrysGrowth) {
    // The three trend lists cover the float's three situations: complete data, no rows at all, and
    // rows whose fund net value is zero.
    ServeReport(*fund_, "HYTZ", 25,
                IndustryFile({{"制造业", 20}, {"金融业", 15}, {"采掘业", 10}},
                             {{{20251231, 12, 1.1f}, {20250630, 10, 1.0f}}, {}, {{20251231, 5, 0}, {20250630, 4, 0}}}));
    TFundHYTZFrame page;
    TF10ListView* list = page.List();
    Open(page, *fund_, [&] { return list->topLevelItemCount() == 3; });

    // Three industries and the rest of 100.
    const auto& slices = page.Pie().points;
    // The shares 20, 15 and 10 leave 55 of 100 for the rest. The labels end in two blanks, which
    // are part of the expected text.
    ASSERT_EQ(slices.size(), 4u);
    EXPECT_EQ(slices[0].label, U("制造业  "));
    EXPECT_EQ(slices[3].label, U("其它  "));
    EXPECT_DOUBLE_EQ(slices[3].value, 55);
    EXPECT_EQ(slices[3].colour, RemainderColour());
    EXPECT_EQ(slices[2].colour, SlicePalette()[2]);
    EXPECT_EQ(Shown(list, 0, 1), U("0.00%"));  // no "-" on this page
    EXPECT_EQ(Shown(list, 0, 2), U("1,234.50"));
    EXPECT_EQ(Shown(list, 0, 4), U("-1.50%"));
    EXPECT_TRUE(list->LookOf(list->topLevelItem(0), 0).underlined);

    struct Case {
        int row, column;
        bool open, trend;
        std::vector<double> fund, industry;
    };
    // The cases run on one page in this order, and each starts from what the one before left open.
    // The second finds the float already open for the same industry, and the third closes it
    // before the fourth opens it for another.
    const Case cases[] = {
        {0, 0, true, true, {10, 0}, {20, 0}},  // against the oldest row, drawn at the left
        {0, 0, true, true, {10, 0}, {20, 0}},  // the same name again opens it again
        {0, 1, false, false, {}, {}},          // a value cell only closes it
        {1, 0, true, false, {}, {}},           // no trend rows: the no-data picture
        {2, 0, true, true, {}, {}},            // a zero net value base draws no lines
    };
    for (const Case& c : cases) {
        // The trace number is the row times ten plus the column, so 20 stands for the third
        // industry.
        SCOPED_TRACE(c.row * 10 + c.column);
        page.ClickCell(c.row, c.column);
        ASSERT_EQ(page.Float()->isVisible(), c.open);
        if (!c.open) continue;
        EXPECT_EQ(page.Float()->Bars().series.at(0).points.size(), 2u);
        EXPECT_EQ(page.Float()->Bars().series.at(0).colour, WinColor(14849616));
        EXPECT_EQ(page.Float()->WithoutTrend(), !c.trend);
        const auto& lines = page.Float()->Lines().series;
        // For the zero net value base the expected list is empty, so the size check is the whole
        // test there and the loop does not run. In the full case 1.1 against 1.0 gives 10 and 12
        // against 10 gives 20.
        ASSERT_EQ(lines.at(0).points.size(), c.fund.size());
        for (std::size_t i = 0; i < c.fund.size(); ++i) {
            EXPECT_NEAR(lines[0].points[i].value, c.fund[i], 1e-4);
            EXPECT_NEAR(lines[1].points[i].value, c.industry[i], 1e-4);
        }
    }
    EXPECT_TRUE(page.Float()->Lines().reversed);
}

TEST_F(FundPagesTest, AnEmptyIndustryReportHasTheWholePieAsTheRest) {
    ServeReport(*fund_, "HYTZ", 25, IndustryFile({}, {}));
    TFundHYTZFrame page;
    bool exported = false;
    page.OnExportEnabled = [&](bool on) { exported = exported || on; };
    const std::string report = "Fund/HYTZ/" + fund_->code + "/" + fund_->code + "_" + std::to_string(kReport) + ".F10";
    Open(page, *fund_, [&] { return env_.Gets(report) == 1; });
    // The request count shows only that the server was asked. This condition is never true, so the
    // call just keeps handling events for a while and gives the empty report time to be shown.
    ProcessUntil([] { return false; }, 200);
    EXPECT_TRUE(viewertest::HoldsEmptyList(page, 55));
    // With nothing held, the whole 100 goes to the remainder slice. The trading page differs: its
    // pie for an empty report has no slice at all.
    ASSERT_EQ(page.Pie().points.size(), 1u);
    EXPECT_DOUBLE_EQ(page.Pie().points[0].value, 100);
    EXPECT_FALSE(exported);
}

// --- Trading statistics -------------------------------------------------------------------------

// A seat's 184-byte row: its name, then each trade type's amount and share.
TEST(FundTrading, SeatsWithoutAShareMakeNoSliceAndKeepTheirColourFreeUpToTheThirtiethSeat) {
    // There are 31 seats, one more than the palette has colours. For type 0 seat 1 has a zero
    // share and seat 2 a negative one, which leaves 29 slices. Slice 1 is then seat 3 and slice 27
    // is seat 29, each in the colour of its seat and not of its slice number.
    std::vector<f10::TFundCPTJ> rows(31);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].Bands[0].Ratio = i == 1 ? 0 : (i == 2 ? -1 : 1);
        rows[i].Bands[3].Ratio = i == 0 ? 40 : 0;
    }
    const TChartSeries pie = TFundCPTJFrame::SeatPie(rows, 0);
    ASSERT_EQ(pie.points.size(), 29u);
    EXPECT_EQ(pie.points[0].colour, SeatPalette()[0]);
    EXPECT_EQ(pie.points[1].colour, SeatPalette()[3]);  // seats 1 and 2 have no slice
    EXPECT_EQ(pie.points[27].colour, SeatPalette()[29]);
    EXPECT_FALSE(pie.points[28].colour.isValid());  // the 31st seat: the chart's own colour
    // In type 3 only seat 0 has a share. No share was set for type 5, so its pie is empty.
    EXPECT_EQ(TFundCPTJFrame::SeatPie(rows, 3).points.size(), 1u);
    EXPECT_TRUE(TFundCPTJFrame::SeatPie(rows, 5).points.empty());
}

TEST_F(FundPagesTest, TradingTableKeepsZerosAndBandsChooseThePiesType) {
    Body list(28, 0);
    list.U32(1).U16(2).U32(kReport).U32(20250630);
    Serve(*fund_, "CPTJ", "_DateList.F10", list);
    // Both dates get the same rows, so the change of date later in the test can only be seen in
    // the type, which goes back to the first one.
    for (std::uint32_t date : {kReport, 20250630u}) {
        Body report(28, 38);
        report.U32(1).U32(date).U16(3);
        report.Add(SeatRow("甲营业部", {50, 40, 0, 10, 20}));
        report.Add(SeatRow("乙营业部", {0, 60, 0, 20, 30}));
        report.Add(SeatRow("丙营业部", {50, 0, 100, 70, 50}));
        Serve(*fund_, "CPTJ", "_" + std::to_string(date) + ".F10", report);
    }
    TFundCPTJFrame page;
    TF10ListView* list_ = page.List();
    Open(page, *fund_, [&] { return list_->topLevelItemCount() == 3; });
    EXPECT_EQ(Shown(list_, 1, 2), U("0.00%"));  // no "-" on this page
    EXPECT_EQ(Shown(list_, 0, 1), U("1,000.50"));
    EXPECT_EQ(Shown(list_, 0, 10), U("20.00%"));
    // In the first type the shares are 50, 0 and 50: the middle seat makes no slice, and the third
    // seat keeps palette colour 2 although it is the second slice.
    ASSERT_EQ(page.Pie().points.size(), 2u);
    EXPECT_EQ(page.Pie().points[0].label, U("甲营业部  "));
    EXPECT_EQ(page.Pie().points[1].colour, SeatPalette()[2]);

    // A click on the band "回购成交" chooses the repo shares.
    QHeaderView* header = list_->header();
    // The band spans columns 7 and 8, so the right edge of column 7 is its middle; the small y
    // keeps the click in the upper part of the header. Column 0 is the seat and each type takes
    // two columns, which makes this type 3, with the shares 10, 20 and 70, and band 4 once the
    // seat's band is counted.
    const QPoint band(header->sectionViewportPosition(7) + header->sectionSize(7), 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, band);
    EXPECT_EQ(page.TypeCombo()->currentText(), U("回购成交"));
    ASSERT_EQ(page.Pie().points.size(), 3u);
    EXPECT_DOUBLE_EQ(page.Pie().points[2].value, 70);
    EXPECT_EQ(list_->Bands()[4].colour, QColor(Qt::blue));
    EXPECT_TRUE(list_->Bands()[4].underlined);

    // Another report date shows the first type again.
    page.DateCombo()->setCurrentIndex(1);
    emit page.DateCombo()->activated(1);
    ASSERT_TRUE(ProcessUntil([&] { return page.TypeCombo()->currentIndex() == 0 && page.Pie().points.size() == 2; }, 30000));

    // The chart's hint opens on its link and closes with its close bar.
    QTest::mouseClick(page.Hint(), Qt::LeftButton);
    TNotePanel* hint = page.Hint()->Panel();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->Memo()->toPlainText().startsWith(U("    本图显示的是本基金在不同席位上交易的情况")));
    EXPECT_EQ(hint->Memo()->toPlainText().split('\n').size(), 4);
    hint->CloseButton()->click();
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(FundPagesTest, AnEmptyTradingReportTakesItsEmptyHeight) {
    ServeReport(*fund_, "CPTJ", 28, Body(28, 38).U32(1).U32(kReport).U16(0));
    TFundCPTJFrame page;
    const std::string report = "Fund/CPTJ/" + fund_->code + "/" + fund_->code + "_" + std::to_string(kReport) + ".F10";
    Open(page, *fund_, [&] { return env_.Gets(report) == 1; });
    ProcessUntil([] { return false; }, 200);
    // The height and the pie are read only after the extra time for events, for the same reason as
    // on the other empty reports: a request seen by the server does not mean that the page has
    // shown the answer.
    EXPECT_EQ(page.ListPanel()->height(), 86);
    EXPECT_TRUE(page.Pie().points.empty());
}

// --- Cross holdings -----------------------------------------------------------------------------

TEST_F(FundPagesTest, CrossHoldingsGiveAStockARowPerFundInOneColourAndItsChartsOnAClick) {
    Body report(42, 55);
    report.U32(1).U32(0).Text(101, Gb("示例基金管理公司"));
    report.U16(2);
    // A stock held by three funds (one with nothing left), then one held by a single fund.
    report.Text(51, Gb("股票甲")).F64(300.5).F32(1.25f).F64(0).F32(0);
    report.U16(3);
    // The third fund has the real name of the sample money fund, which the code table can find,
    // while the first two names are unknown to it. Its holding is 0, so it also tests the zero
    // slice.
    for (auto [fund, holding] : {std::pair{"基金一", 200.0}, {"基金二", 100.5}, {moneyFund_->name.c_str(), 0.0}})
        report.Add(Block(88).Text(0, 56, Gb(fund)).F64(56, holding).F32(64, 0.5f).F64(72, -10).F32(80, -2.5f));
    report.U16(2).U32(20251231).U32(0).F64(300.5).U32(20250630).U32(0).F64(250);
    report.Text(51, Gb("股票乙")).F64(10).F32(0).F64(1).F32(0);
    report.U16(1).Add(Block(88).Text(0, 56, Gb("基金一")).F64(56, 10));
    report.U16(0);
    ServeReport(*fund_, "GSCC", 42, report);
    TFundGSCCFrame page;
    TF10ListView* list = page.List();
    Open(page, *fund_, [&] { return list->topLevelItemCount() == 4; });

    EXPECT_EQ(page.Caption()->text(), U("示例基金管理公司旗下基金交叉持仓情况  单位：万股"));  // the columns' unit
    struct Row {
        QString stock, fund;
        int stockIndex;
        QColor background;
    };
    // The stock's name stands in the first of its rows and is blank in the others, but StockOfRow
    // still gives the stock for each row. The background changes with the stock and not with the
    // row, so the three rows of the first stock look alike.
    const Row rows[] = {{U("股票甲"), U("基金一"), 0, WinColor(16777215)},
                        {QString(), U("基金二"), 0, WinColor(16777215)},
                        {QString(), QString::fromStdString(moneyFund_->name), 0, WinColor(16777215)},
                        {U("股票乙"), U("基金一"), 1, WinColor(15663103)}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(list->topLevelItem(r)->text(0), rows[r].stock);
        EXPECT_EQ(list->topLevelItem(r)->text(5), rows[r].fund);
        EXPECT_EQ(page.StockOfRow(r), rows[r].stockIndex);
        EXPECT_EQ(list->LookOf(list->topLevelItem(r), 7).background, rows[r].background);
        EXPECT_EQ(list->LookOf(list->topLevelItem(r), 0).underlined, !rows[r].stock.isEmpty());
        // The fund cell is underlined in every row, while the stock cell is underlined only where
        // its name stands.
        EXPECT_TRUE(list->LookOf(list->topLevelItem(r), 5).underlined);
    }
    EXPECT_EQ(Shown(list, 0, 3), U("0.00"));  // no "-" on this page
    EXPECT_EQ(Shown(list, 0, 2), U("1.25%"));
    EXPECT_EQ(Shown(list, 1, 9), U("-2.50%"));

    // The stock's cell opens its pie (a zero slice included) and recent holdings.
    Click(list, 0, 0);
    ASSERT_TRUE(page.Float()->isVisible());
    ASSERT_EQ(page.FundsPie().points.size(), 3u);
    EXPECT_EQ(page.FundsPie().points[2].value, 0);
    EXPECT_EQ(page.FundsPie().points[1].colour, SeatPalette()[1]);
    ASSERT_EQ(page.HistoryBars().points.size(), 2u);
    EXPECT_EQ(page.HistoryBars().points[0].label, U("2025.12"));
    EXPECT_EQ(page.HistoryBars().points[0].colour, WinColor(15381376));
    // A fund-only row's empty stock cell only closes it; the stock's row again reopens it.
    page.ClickCell(1, 0);
    EXPECT_FALSE(page.Float()->isVisible());
    Click(list, 0, 0);
    EXPECT_TRUE(page.Float()->isVisible());
    // A fund the code table does not know: nothing happens.
    page.ClickCell(1, 5);
    EXPECT_FALSE(page.Float()->isVisible());
    // NumberOfCode is given names here and not codes. An unknown name yields 0, and the money
    // fund's name in its GB form yields a real number.
    EXPECT_EQ(env_.codeTable->NumberOfCode(Gb("基金二")), 0);
    EXPECT_GT(env_.codeTable->NumberOfCode(moneyFund_->nameGb), 0);
}

TEST_F(FundPagesTest, AnEmptyCrossHoldingsReportTakesItsEmptyHeight) {
    ServeReport(*fund_, "GSCC", 42, Body(42, 55).U32(0).U32(0).Text(101, "").U16(0));
    TFundGSCCFrame page;
    const std::string report = "Fund/GSCC/" + fund_->code + "/" + fund_->code + "_" + std::to_string(kReport) + ".F10";
    Open(page, *fund_, [&] { return env_.Gets(report) == 1; });
    ProcessUntil([] { return false; }, 200);
    EXPECT_TRUE(viewertest::HoldsEmptyList(page, 91));
}

// --- Top-ten holders ----------------------------------------------------------------------------

struct HolderRow {
    std::string name;
    double units, share;
    // These two are counts: HoldersFile generates that many history periods and other funds for
    // the holder. With both at 0 a holder has no detail to show.
    int history, others;
};
Body HoldersFile(const std::vector<HolderRow>& holders, double count, std::int32_t otherNumber) {
    Body report(38, 48);
    // The average holding is written only when there is a holder count, so a count of 0 leaves
    // both figures empty and both labels must show a dash.
    report.U32(1).F64(0).F64(0).F64(count).F64(count > 0 ? 2500.5 : 0).U16(static_cast<std::uint16_t>(holders.size()));
    std::uint16_t rank = 1;
    for (const HolderRow& h : holders) {
        // The rank comes from the position in the list and starts at 1. History and other funds
        // follow directly, each with its count, so the next holder begins where these end.
        report.U16(rank++).Text(101, Gb(h.name)).F64(h.units).F64(h.share).Text(51, Gb("流通份额"));
        report.U16(static_cast<std::uint16_t>(h.history));
        for (int i = 0; i < h.history; ++i)
            report.Add(Block(88).I32(0, 20251231 - i * 10000).U16(4, 2).F64(8, 100000.0 * (i + 1)).F64(16, 12.5).F64(24, -500));
        report.U16(static_cast<std::uint16_t>(h.others));
        for (int i = 0; i < h.others; ++i) report.Add(Block(80).I32(0, otherNumber).F64(8, 3000).F64(16, 1.5).Text(24, 56, Gb("份额")));
    }
    return report;
}

TEST_F(FundPagesTest, TopHoldersPiesTableHistoryAndOtherFunds) {
    // Other funds are stored as code table numbers. Using the money fund's real number lets the
    // page turn it back into the code and the name that are checked below.
    const std::int32_t moneyNumber = env_.codeTable->NumberOfCode(moneyFund_->code);
    std::vector<HolderRow> holders;
    const double shares[] = {10, 8, 7, 5, 5, 2.5};  // 37.5
    for (int i = 0; i < 6; ++i)
        holders.push_back({i == 0 ? "一二三四五六七八九十一二三四五六七八九十" : "持有人" + std::to_string(i), 1e6 * (6 - i),
                           shares[i], i == 0 ? 3 : 0, i == 0 ? 1 : 0});
    ServeReport(*fund_, "SDCY", 38, HoldersFile(holders, 58120, moneyNumber));
    Body changes(38, 49);
    // The file of new changes begins with the fund's own number. The record of 136 bytes has its
    // name at 6 with 58 bytes, up to the double at 64, and a text at 80 with 56 bytes that ends
    // the record.
    changes.U32(static_cast<std::uint32_t>(env_.codeTable->NumberOfCode(fund_->code))).U16(1);
    changes.Add(Block(136).I32(0, 20260105).U16(4, 1).Text(6, 58, Gb("新持有人")).F64(64, 12345).F64(72, 12.5).Text(80, 56, Gb("份额")));
    Serve(*fund_, "SDCY", "_NewChange.F10", changes);

    TFundSDCYFrame page;
    TF10ListView* list = page.List();
    Open(page, *fund_, [&] { return list->topLevelItemCount() == 6 && page.NewChanges()->topLevelItemCount() == 1; });
    EXPECT_EQ(page.HolderCount()->text(), U("58,120 "));
    EXPECT_EQ(page.AverageHolding()->text(), U("2,500.50 "));
    EXPECT_EQ(Shown(list, 0, 4), U("10.00%"));
    EXPECT_EQ(Shown(list, 0, 3), U("6,000,000"));
    EXPECT_TRUE(list->LookOf(list->topLevelItem(0), 2).underlined);

    // The total pie: "其他" first with the rest, then the holders from the last row; the pie of
    // the ten has no rest.
    const THolderPies& pies = page.Pies();
    // Six holders with 37.5 in all leave 62.5, so the total pie has seven slices. The rest takes
    // colour number 6, the first one after the holders' 0 to 5.
    ASSERT_EQ(pies.inTotal.size(), 7u);
    EXPECT_EQ(pies.inTotal[0].label, U("其他"));
    EXPECT_DOUBLE_EQ(pies.inTotal[0].value, 62.5);
    EXPECT_EQ(pies.inTotal[0].colour, 6);
    ASSERT_EQ(pies.top10.size(), 6u);
    // The last row's name in the file is 持有人5, so the label 持有人6 is made from its rank, while its
    // colour 5 is its row counted from 0.
    EXPECT_EQ(pies.top10[0].label, U("持有人6"));
    EXPECT_EQ(pies.top10[0].colour, 5);
    EXPECT_FALSE(page.DetailPanel()->isVisible());

    // The first slice is the last row; the first row has history and another fund.
    page.ClickSlice(0);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(5));
    page.ClickSlice(5);
    ASSERT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_TRUE(page.DetailPanel()->isVisible());
    // The name has twenty characters; the title keeps the first fourteen and adds three dots. The
    // title of the other funds has to be shortened in the same way.
    EXPECT_EQ(page.HistoryListTitle()->text(), U("【一二三四五六七八九十一二三四...】"));
    EXPECT_EQ(page.OtherTitle()->text(), page.HistoryListTitle()->text());
    ASSERT_EQ(page.History()->topLevelItemCount(), 3);
    EXPECT_EQ(Shown(page.History(), 0, 4), U("12.50%"));
    EXPECT_EQ(Shown(page.History(), 0, 5), U("-500"));
    const auto& bars = page.HistoryChart()->Bars();
    ASSERT_EQ(bars.size(), 3u);
    // The history rows hold 100000, 200000 and 300000, so the third bar is 30 in units of ten
    // thousand.
    EXPECT_DOUBLE_EQ(bars[2].second, 30);  // in units of 10,000
    // The labels hold the page's range, 1 .. 31.5, in whole steps.
    const auto [low, high] = page.HistoryChart()->ValueRange();
    EXPECT_LE(low, 1);
    EXPECT_GE(high, 31.5);
    // The upper bound keeps the steps sensible: an axis reaching twice the largest bar would still
    // contain the range but squeeze the bars into its lower half.
    EXPECT_LT(high, 60);
    ASSERT_EQ(page.Others()->topLevelItemCount(), 1);
    EXPECT_EQ(Shown(page.Others(), 0, 1), QString::fromStdString(moneyFund_->code));
    EXPECT_EQ(Shown(page.Others(), 0, 2), QString::fromStdString(moneyFund_->name));
    EXPECT_EQ(page.Others()->LookOf(page.Others()->topLevelItem(0), 2).text, QColor(Qt::blue));
    // A holder without history or other funds hides the detail; no range from an empty search.
    page.SelectHolder(1);
    EXPECT_FALSE(page.DetailPanel()->isVisible());
    EXPECT_LT(page.HistoryChart()->ValueRange().second, 1e6);

    EXPECT_EQ(page.NewChangeTitle()->text(), U("【") + QString::fromStdString(fund_->name) + U("】"));
    EXPECT_EQ(Shown(page.NewChanges(), 0, 5), U("12.50%"));
    EXPECT_TRUE(page.NewChangePanel()->isVisible());
}

// Figures the files leave out (0) show "-" in every list of the page, as its counts do, never a 0:
// a holder's units and part, its oldest period's change, an announced holder's rank and holding.
TEST_F(FundPagesTest, TopHoldersShowFiguresTheFileLeavesOutAsDashes) {
    Body report(38, 48);
    report.U32(1).F64(0).F64(0).F64(58120).F64(2500.5).U16(2);
    report.U16(1).Text(101, Gb("甲")).F64(1e6).F64(10).Text(51, Gb("流通份额")).U16(2);
    report.Add(Block(88).I32(0, 20251231).U16(4, 1).F64(8, 1e6).F64(16, 10).F64(24, 2000));
    // This period has nothing but its date, so each of its four figures must be a dash, whereas
    // the newer period above it shows a real change of 2,000.
    report.Add(Block(88).I32(0, 20241231).U16(4, 0).F64(8, 0).F64(16, 0).F64(24, 0));
    report.U16(0);
    // The second holder has a name and a kind but no units, no share, no history and no other
    // funds.
    report.U16(2).Text(101, Gb("乙")).F64(0).F64(0).Text(51, Gb("流通份额")).U16(0).U16(0);
    ServeReport(*fund_, "SDCY", 38, report);
    Body changes(38, 49);
    changes.U32(static_cast<std::uint32_t>(env_.codeTable->NumberOfCode(fund_->code))).U16(1);
    changes.Add(
        Block(136).I32(0, 20260105).U16(4, 0).Text(6, 58, Gb("丙")).F64(64, 0).F64(72, 0).Text(80, 56, Gb("份额")));
    Serve(*fund_, "SDCY", "_NewChange.F10", changes);

    TFundSDCYFrame page;
    TF10ListView* list = page.List();
    Open(page, *fund_, [&] { return list->topLevelItemCount() == 2 && page.NewChanges()->topLevelItemCount() == 1; });
    EXPECT_EQ(Shown(list, 0, 3), U("1,000,000"));
    for (int column : {3, 4}) EXPECT_EQ(Shown(list, 1, column), U("-")) << "holder " << column;
    for (int column : {2, 4, 5}) EXPECT_EQ(Shown(page.NewChanges(), 0, column), U("-")) << "change " << column;
    page.SelectHolder(0);
    ASSERT_EQ(page.History()->topLevelItemCount(), 2);
    EXPECT_EQ(Shown(page.History(), 0, 5), U("2,000"));
    for (int column : {2, 3, 4, 5}) EXPECT_EQ(Shown(page.History(), 1, column), U("-")) << "history " << column;
}

TEST_F(FundPagesTest, TopHoldersAboveAHundredHaveNoRestAndAnEmptyReportItsHeights) {
    struct Case {
        std::vector<HolderRow> holders;
        std::size_t totalSlices;
        // A panel of 0 means that the height is not checked for this case, because the height of a
        // filled list is not the subject here.
        int panel;
    };
    const Case cases[] = {
        {{{"甲", 100, 60, 0, 0}, {"乙", 100, 60, 0, 0}}, 2, 0},  // 120: no rest, no negative slice
        {{}, 0, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holders.size());
        ServeReport(*fund_, "SDCY", 38, HoldersFile(c.holders, c.holders.empty() ? 0 : 10, 0));
        Serve(*fund_, "SDCY", "_NewChange.F10", Body(38, 49).U32(0).U16(0));
        // The two cases serve different content under the same name and date. Removing the
        // module's local folder makes the second page download its report instead of finding the
        // one kept from the first.
        std::filesystem::remove_all(platform::RootFolder() / "Data" / "F10" / "Fund" / "SDCY");  // the report anew
        TFundSDCYFrame page;
        const std::string report = "Fund/SDCY/" + fund_->code + "/" + fund_->code + "_" + std::to_string(kReport) + ".F10";
        // Requests add up over both cases, so the wait compares with the count taken just before
        // the page opens.
        const std::size_t before = env_.Gets(report);
        Open(page, *fund_, [&] { return env_.Gets(report) == before + 1; });
        // The report is shown once its message has been handled: wait for what it shows.
        ProcessUntil(
            [&] {
                return page.Pies().inTotal.size() == c.totalSlices &&
                       (!c.panel || page.ListPanel()->height() == c.panel);
            },
            30000);
        // The result of the wait above is not checked by itself; after a timeout these comparisons
        // fail and show the actual values.
        EXPECT_EQ(page.Pies().inTotal.size(), c.totalSlices);
        if (c.panel) {
            EXPECT_EQ(page.ListPanel()->height(), c.panel);
        }
        if (c.holders.empty()) {
            EXPECT_EQ(page.HolderCount()->text(), U("-"));
            EXPECT_EQ(page.AverageHolding()->text(), U("-"));
        }
        // The change file has no entries, so its panel is hidden and the container around it
        // shrinks to a height of 1, leaving no gap on the page.
        EXPECT_FALSE(page.NewChangePanel()->isVisible());
        EXPECT_EQ(page.NewChangeContainer()->height(), 1);
    }
}

// --- Chart hints --------------------------------------------------------------------------------

TEST(FundChartHints, EachChartsHintOpensWithItsRulesAndClosesByItsBar) {
    // These tests do not use the fixture, so the message loop that its SetUp installs has to be
    // installed here before the first page is made.
    platform::InstallQtMessageLoop();
    auto netValues = NewFundJJJZPage();
    TFundZCTZFrame allocation;
    TFundCPTJFrame trading;
    struct Case {
        TChildBaseFrame* page;
        TChartHint* hint;
        QString first;
        int lines;
    };
    // The pages are shown without a security or a file: the hint texts belong to the pages
    // themselves. The line count together with the first line tells the three texts apart.
    const Case cases[] = {
        {netValues.get(), netValues->TrendHint(), U("\"基金净值增长率折线图\"规则说明："), 8},
        {&allocation, allocation.Hint(), U("绘图规则说明："), 8},
        {&trading, trading.Hint(), U("    本图显示的是本基金在不同席位上交易的情况，用户可"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        ASSERT_NE(c.hint, nullptr);
        c.page->show();
        EXPECT_EQ(c.hint->text(), U("绘图说明"));
        EXPECT_FALSE(c.hint->Panel()->isVisible());
        QTest::mouseClick(c.hint, Qt::LeftButton);
        ASSERT_TRUE(c.hint->Panel()->isVisible());
        const QStringList lines = c.hint->Panel()->Memo()->toPlainText().split('\n');
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.front(), c.first);
        EXPECT_EQ(c.hint->Panel()->Title()->text().trimmed(), U("绘图说明："));
        // The hint is closed by a click on its bar here, while the trading test uses the close
        // button; both ways have to hide the panel.
        QTest::mouseClick(c.hint->Panel()->CloseBar(), Qt::LeftButton);
        EXPECT_FALSE(c.hint->Panel()->isVisible());
    }
    // The premium page is built by the same kind of function but has no hint, so callers must
    // expect a null pointer from TrendHint.
    EXPECT_EQ(NewFundSTSLPage()->TrendHint(), nullptr);
}

}  // namespace
