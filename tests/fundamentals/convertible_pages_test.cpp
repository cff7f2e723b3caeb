// The convertible bond's own pages, offscreen, over hand-written files served by the HTTP test
// server: basic data, profile, issue data, conversion terms, interest payments and share changes.
#include <gtest/gtest.h>

#include <QBarSet>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedWidget>
#include <QLabel>
#include <QPercentBarSeries>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <array>
#include <span>

#include "common/F10CachePaths.h"
#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/convertible/ConvertiblePages.h"
#include "fundamentals/core/statements/StatementRows.h"
#include "fundamentals/statements/IncomePage.h"
#include "fundamentals/statements/StatementPolicies.h"
#include "fundamentals/stock/HoldersPage.h"
#include "fundamentals/viewer/FrameRegistry.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals_core/BodyFixture.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"
#include "support/DrawnCheck.h"
#include "tools/sim/http/SampleF10Files.h"

using namespace corvane;
using f10test::Block;
using f10test::Body;
using viewertest::ProcessUntil;

namespace {

using viewertest::Gb;
using viewertest::U;

// Each test writes its own files onto the test server, opens one page on them and compares what
// the widgets hold. Serve packs and stores a file, Open wires the page to env_ and waits for a
// first value, and Settle drains what is still loading. Serving again under the same name and
// calling RefreshData shows a page new content.
class ConvertiblePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallQtMessageLoop();
        // The first convertible bond found goes to bond_, the second to other_, and the loop stops
        // once both are set.
        for (const sim::SampleSecurity& s : env_.market.Securities()) {
            if (s.kind != common::kKindConvertibleBond) continue;
            (bond_ ? other_ : bond_) = &s;
            if (other_) break;
        }
        // other_ is only filled after bond_, so this one check covers both pointers.
        ASSERT_NE(other_, nullptr);
    }

    // Puts a file of the bond on the server: "Debt/ZZ/<module>/<code>/<code><suffix>".
    void Serve(const char* module, const char* suffix, const Body& body) {
        const std::string file = Path(module, bond_->code, suffix);
        // The server holds files in packed form, so the plain body goes through Pack before it is
        // written.
        const platform::Bytes packed = f10test::Pack(body.bytes());
        // The folder belongs to one module and one code, so the first file of either has to create
        // it; for a later file the call changes nothing.
        std::filesystem::create_directories(env_.ServerFile(file).parent_path());
        WriteFile(env_.ServerFile(file), std::string(packed.begin(), packed.end()));
    }
    // The code appears twice, as the folder and as the start of the file name: module "SDCY" with
    // suffix "_DateList.F10" gives "Debt/ZZ/SDCY/<code>/<code>_DateList.F10". Tests also use the
    // result as the key for counting requests.
    static std::string Path(const char* module, const std::string& code, const std::string& suffix) {
        return std::string("Debt/ZZ/") + module + "/" + code + "/" + code + suffix;
    }
    // Shows the page for the bond and waits until `filled` holds.
    void Open(TChildBaseFrame& page, const std::function<bool()>& filled, const sim::SampleSecurity* bond = nullptr) {
        // The code table, the configuration and the visible window come before SetInnerCode,
        // because the code is what gives the page something to load and show.
        page.SetCodeTable(env_.codeTable);
        page.SetConfig(env_.config);
        page.show();
        // A null bond stands for bond_, the one that Serve writes files for.
        page.SetInnerCode((bond ? bond : bond_)->InnerCode());
        // A fatal assertion in a helper leaves the helper only, so after a timeout the test body
        // still runs on to its own checks.
        ASSERT_TRUE(ProcessUntil(filled, 30000));
    }
    // Waits for the page's files to have arrived and been shown.
    void Settle() {
        // The order matters: first the environment comes to rest, then the viewer, which can only
        // draw what has already arrived.
        env_.Settle();
        viewertest::Settle();
    }
    // Takes the column of the tree, not the value index of Value and Shown. The vertical flags are
    // masked off so that the result can be compared with a plain AlignLeft, AlignRight or
    // AlignHCenter; an item without an alignment gives 0, which matches none of them.
    static Qt::Alignment HorizontalOf(QTreeWidget* list, int row, int column) {
        return static_cast<Qt::Alignment>(list->topLevelItem(row)->data(column, Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    }
    // The click goes to the viewport because visualRect answers in viewport coordinates. The row
    // must be laid out on a shown page, otherwise there is no rectangle to hit.
    static void Click(QTreeWidget* list, int row, int column) {
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Googletest builds a new fixture for each test, so files served by one test are not there for
    // the next. Declared first because the two pointers below refer into its market.
    f10test::F10Environment env_;
    // Borrowed from env_.market, never deleted here.
    const sim::SampleSecurity* bond_ = nullptr;
    const sim::SampleSecurity* other_ = nullptr;  // a bond the server has no files of
};

// --- Basic data ----------------------------------------------------------------------------------

// The basic data file (820 bytes after the header): the stamp and the 816-byte block at the
// offsets of the layout table less the stamp's 4.
Body BasicFile(std::int32_t stamp, double planned, double benchmark, std::uint8_t callable, std::uint8_t puttable) {
    // Fields are placed by offset, not appended, so gaps stay as the block made them: the 4-byte
    // value at 256 ends at 260, but the next double starts at 264, a multiple of 8. The last text
    // starts at 560 and takes 256 bytes, which ends at 816 exactly.
    Block info(816);
    info.Text(0, 101, Gb("某某转债")).Text(101, 101, Gb("某某股份有限公司")).Text(202, 21, Gb("上海"))
        .Text(223, 17, Gb("可转换债券")).F64(240, planned).F64(248, 12.5).I32(256, 20070115).F64(264, 100)
        .I32(272, 5).F64(280, 100).I32(288, 20070201).I32(292, 20120115).I32(296, 20070115).I32(300, 20120114)
        .Text(304, 21, Gb("固定利率")).Text(325, 31, Gb("按年付息")).I32(356, 1).F64(360, 1.5).F64(368, benchmark)
        .F64(376, 0.25).F64(384, 0.2).Text(392, 31, Gb("逐年递增")).Text(423, 11, "AA")
        .Text(434, 101, Gb("信用评级有限公司")).U8(535, callable).U8(536, puttable).Text(537, 15, "600001")
        .F64(552, 0.5).Text(560, 256, Gb("正股"));
    // The chained calls end in a reference to the temporary body; the move hands its contents to
    // the caller instead of copying them.
    return std::move(Body(64, 78).I32(stamp).Add(info));
}

// The file has a planned size of 0, a benchmark of 0, callable 1 and puttable 0, so one page shows
// a zero that keeps its unit, a zero that turns into a dash, and both flag texts. Value gives the
// text as stored in the cell, Shown the text as drawn.
TEST_F(ConvertiblePagesTest, BasicDataShowsItsRowsByTheirRules) {
    Serve("JBZL", "_Info.F10", BasicFile(1, 0, 0, 1, 0));
    auto created = NewConvertibleBasicPage();
    // The factory returns the base type. Casting to a reference throws if the page is of another
    // class, so the test fails here and not at a later access.
    auto& page = dynamic_cast<TDebt_ZZ_ZQGYFrame&>(*created);
    Open(page, [&] { return !page.Value(0, 0, 0).isEmpty(); });
    EXPECT_EQ(page.Module(), 83);
    // The column counts value cells from the first one: 0 is the value of the first pair and 2
    // that of the second. The tree has the label in front, so the same cells are its columns 1 and
    // 3.
    const struct {
        int row, column;
        const char* value;  // as written
        const char* shown;  // as drawn
        Qt::Alignment align;
    } cells[] = {
        {0, 0, "某某转债", "某某转债", Qt::AlignHCenter},
        {2, 0, "0.00亿元", "0.00亿元", Qt::AlignRight},  // a size with its unit is no dash
        {2, 2, "12.50亿元", "12.50亿元", Qt::AlignRight},
        {3, 0, "2007年01月15日", "2007年01月15日", Qt::AlignHCenter},
        {4, 0, "5年", "5年", Qt::AlignRight},
        {8, 0, "1次", "1次", Qt::AlignRight},
        {8, 2, "1.50%", "1.50%", Qt::AlignRight},
        {9, 0, "0.00%", "-", Qt::AlignRight},  // benchmark 0
        {11, 0, "AA", "AA", Qt::AlignHCenter},
        {12, 0, "可赎回", "可赎回", Qt::AlignHCenter},
        {12, 2, "不可回售", "不可回售", Qt::AlignHCenter},
        {13, 2, "0.50%", "0.50%", Qt::AlignRight},
        {14, 0, "正股", "正股", Qt::AlignHCenter},  // one line: centred
        {14, 2, "", "", Qt::AlignRight},  // no second pair in the last row: blank, never "-"
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(page.Value(0, c.row, c.column), U(c.value));
        EXPECT_EQ(page.Shown(0, c.row, c.column), U(c.shown));
        // One is added because column 0 of the tree holds the first label.
        EXPECT_EQ(HorizontalOf(page.Grid(0), c.row, c.column + 1), c.align);
    }
    // Tree column 2 is the label of the second pair, between the two value columns.
    EXPECT_EQ(page.Grid(0)->topLevelItem(12)->text(2), U("可回售性"));
    EXPECT_FALSE(page.StatusPanel()->isVisible());

    // A stamp of 0: the empty-data picture, every value of column 1 drawn "-".
    Serve("JBZL", "_Info.F10", Body(64, 78).I32(0).Add(Block(816)));
    // The same bond is loaded again; only the file on the server has changed, now with a stamp of
    // 0 and a block without values.
    page.RefreshData();
    // Picture and cleared values are awaited one after the other. Both states last once reached,
    // so the page may produce them in either order.
    ASSERT_TRUE(ProcessUntil([&] { return page.StatusPanel()->isVisible(); }, 30000));
    ASSERT_TRUE(ProcessUntil([&] { return page.Value(0, 0, 0).isEmpty(); }, 30000));
    for (int r = 0; r < 15; ++r) {
        const QString shown = page.Shown(0, r, 0);
        if (r == 2 || r == 4 || r == 8 || r == 12) continue;  // values with a unit or a flag's text
        EXPECT_EQ(shown, "-") << r;
    }
    // The missing second pair stays blank even when the rest of the table has turned to dashes.
    EXPECT_EQ(page.Shown(0, 14, 2), "");
}

// A bond without files must not inherit anything from the bond shown before it. The first file
// therefore gets values that are easy to recognise: names with "某某", a size of 3 and the callable
// flag.
TEST_F(ConvertiblePagesTest, AnotherBondWithoutFilesLeavesNoValueOfTheFirst) {
    Serve("JBZL", "_Info.F10", BasicFile(1, 3, 0, 1, 0));
    auto created = NewConvertibleBasicPage();
    auto& page = dynamic_cast<TDebt_ZZ_ZQGYFrame&>(*created);
    Open(page, [&] { return !page.Value(0, 0, 0).isEmpty(); });
    // The page object is kept and only its code changes, which is the case where old values could
    // remain.
    page.SetInnerCode(other_->InnerCode());
    // No new value will ever appear to wait for, so the test lets all loading finish first.
    Settle();
    ASSERT_TRUE(ProcessUntil([&] { return page.StatusPanel()->isVisible(); }, 30000));
    for (int r = 0; r < 15; ++r) {
        for (int c : {0, 2}) {
            const QString value = page.Value(0, r, c);
            // The flag is compared as a whole text because "不可赎回" also contains "可赎回". The size is
            // tested by its beginning, since 3 is written with its unit behind it, as "3.00亿元".
            EXPECT_FALSE(value.contains(U("某某")) || value.startsWith("3.00") || value == U("可赎回"))
                << r << "," << c << ": " << value.toStdString();
        }
    }
}

// --- Profile ------------------------------------------------------------------------------------

Body ProfileFile(std::string_view hotTopics, std::string_view email, std::string_view introduction) {
    // The hot topics take 259 bytes from offset 253 and so end at 512, where the next double
    // begins. The last double, at 536, closes the block at 544. The zeros among these fields lead
    // to the cells that the test expects as "-" or "否".
    Block security(544);
    security.Text(0, 52, Gb("某某转债")).F32(52, 9.5f).F32(56, 8.75f).Text(60, 52, Gb("制造业")).F32(112, 100)
        .Text(116, 52, Gb("某某股份")).I32(168, 20070115).I32(172, 0).U8(176, 0).Text(177, 7, "110001")
        .I32(184, 20070201).F64(192, 1234.5).Text(200, 24, Gb("上海")).F32(224, 0).F32(228, 0.35f)
        .Text(232, 21, Gb("上海证券交易所")).Text(253, 259, hotTopics).F64(512, 10).F64(520, 12.5).F32(528, 5)
        .F64(536, 80000);
    // The e-mail at 415 and the web sites at 675 hold several entries joined by ";", which the
    // page has to show separated by a blank. The last text, 26 bytes from 838, ends the block at
    // 864.
    Block company(864);
    company.Text(0, 101, Gb("某某股份有限公司")).Text(101, 101, "Some Co").Text(202, 81, Gb("上海市"))
        .Text(283, 81, Gb("上海市浦东")).Text(364, 51, Gb("上海")).Text(415, 81, email).Text(496, 7, "021")
        .Text(503, 51, "021-1").Text(554, 51, "021-2").Text(605, 21, Gb("联系人")).Text(626, 21, Gb("法人"))
        .Text(647, 21, Gb("总经理")).Text(668, 7, "200000").Text(675, 85, "www.a.cn;www.b.cn").F64(760, 50000)
        .Text(768, 24, "310000").I32(792, 19980101).Text(796, 21, Gb("律师")).Text(817, 21, Gb("会计师"))
        .Text(838, 26, Gb("评估师"));
    // The zero at 88 is the rate that the page draws as a dash. The 28-byte currency text from 92
    // ends the block at 120.
    Block first(120);
    first.Text(0, 44, Gb("网上定价")).I32(44, 19980301).I32(48, 19980401).F32(52, 5.5f).F64(56, 5000).F64(64, 27500)
        .F32(72, 15).F64(80, 1000000).F32(88, 0).Text(92, 28, Gb("人民币"));
    Body file(67, 81);
    // The order is fixed: the stamp, the three blocks, then the texts of variable length.
    file.I32(1).Add(security).Add(company).Add(first);
    // Nine texts follow, each with its length in front. The empty ones must be written too:
    // leaving one out would move every later text into the place of the one before it.
    for (std::string_view text : {std::string_view(), std::string_view("main"), {}, {}, {}, introduction,
                                  std::string_view("lead"), std::string_view("sponsor"), std::string_view("rates")})
        file.Counted(text);
    return file;
}

// The hot topics are three blanks, the e-mail field holds two addresses and the introduction has a
// line break, so each text rule of the page has an input that triggers it.
TEST_F(ConvertiblePagesTest, ProfileJoinsAndSeparatesTextsAndOpensTheHotTopicWindow) {
    // The introduction's "\r\n" is expected to vanish, so the two paragraphs join as "第一段第二段".
    Serve("ZQGK", "_Info.F10", ProfileFile("   ", "a@x.cn;b@y.cn", Gb("第一段\r\n第二段")));
    TDebt_ZZ_ZQGKFrame page;
    using P = TDebt_ZZ_ZQGKFrame;
    Open(page, [&] { return !page.Value(P::Stock1, 0, 0).isEmpty(); });
    EXPECT_EQ(page.Module(), 85);
    // Rows of these tables hold up to three pairs, with values at columns 0, 2 and 4. Stored and
    // drawn text differ only in the two zero rates, written "0.00%" and drawn "-".
    const struct {
        int grid, row, column;
        const char* value;
        const char* shown;
    } cells[] = {
        {P::Stock1, 0, 0, "某某转债", "某某转债"},
        {P::Stock1, 0, 2, "110001", "110001"},
        {P::Stock1, 1, 4, "查看详情", "查看详情"},
        {P::Stock1, 2, 0, "8.75", "8.75"},
        {P::Stock1, 2, 2, "1,234.50", "1,234.50"},
        {P::Stock1, 4, 2, "0.00%", "-"},  // coupon 0
        {P::Stock2, 0, 0, "rates", "rates"},
        {P::Stock2, 2, 0, "-", "-"},      // delisting date 0
        {P::Stock2, 3, 0, "否", "否"},    // not tax-exempt
        {P::Stock2, 4, 0, "main", "main"},
        {P::Company2, 1, 0, "a@x.cn b@y.cn", "a@x.cn b@y.cn"},
        {P::Company2, 1, 2, "www.a.cn www.b.cn", "www.a.cn www.b.cn"},
        {P::Company3, 0, 0, "第一段第二段", "第一段第二段"},
        {P::First, 2, 4, "0.00%", "-"},
        {P::First, 3, 0, "lead", "lead"},
        {P::First, 3, 2, "sponsor", "sponsor"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.grid) + ":" + std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(page.Value(c.grid, c.row, c.column), U(c.value));
        EXPECT_EQ(page.Shown(c.grid, c.row, c.column), U(c.shown));
        // Unlike the basic data page, this one aligns numbers, dates and texts alike to the left.
        EXPECT_EQ(HorizontalOf(page.Grid(c.grid), c.row, c.column + 1), Qt::AlignLeft);
    }
    TF10ListView* stock1 = page.Grid(P::Stock1);
    // Tree column 5 is value column 4, the "查看详情" cell; its underline marks it as the link clicked
    // below.
    EXPECT_TRUE(stock1->LookOf(stock1->topLevelItem(1), 5).underlined);
    EXPECT_EQ(page.Grid(P::Company2)->topLevelItem(1)->text(0), U("E-MALL"));

    // The window: blank details read "暂无"; it opens from the link, closes by its button, opens
    // again from the link, and another cell of the first table or a cell of the second closes it.
    TNotePanel* window = page.HotTopics();
    EXPECT_FALSE(window->isVisible());
    // An ordinary cell does not open the window; only the link does.
    Click(stock1, 0, 1);
    EXPECT_FALSE(window->isVisible());
    Click(stock1, 1, 5);
    ASSERT_TRUE(window->isVisible());
    // The field holds three blanks, which counts as having no details.
    EXPECT_EQ(window->Memo()->toPlainText(), U("暂无"));
    window->CloseButton()->click();
    EXPECT_FALSE(window->isVisible());
    Click(stock1, 1, 5);
    EXPECT_TRUE(window->isVisible());
    Click(stock1, 2, 1);
    EXPECT_FALSE(window->isVisible());
    Click(stock1, 1, 5);
    ASSERT_TRUE(window->isVisible());
    Click(page.Grid(P::Stock2), 1, 1);
    EXPECT_FALSE(window->isVisible());
    Click(stock1, 1, 5);
    ASSERT_TRUE(window->isVisible());
    // The window was opened by the line above. A click in a company table must leave it so, while
    // the clicks in the two stock tables before closed it.
    Click(page.Grid(P::Company1), 0, 1);  // the company tables leave it open
    EXPECT_TRUE(window->isVisible());

    // Details with leading blanks show with them.
    Serve("ZQGK", "_Info.F10", ProfileFile(Gb("  新能源"), "", ""));
    page.RefreshData();
    // The second file has an empty introduction, so the cell going empty proves that the new file
    // is the one on display.
    ASSERT_TRUE(ProcessUntil([&] { return page.Value(P::Company3, 0, 0).isEmpty(); }, 30000));
    Click(stock1, 1, 5);
    // Only a text made of nothing but blanks is replaced by "暂无"; the two blanks in front of a
    // real text are kept.
    EXPECT_EQ(window->Memo()->toPlainText(), U("  新能源"));
}

// --- Issue data ----------------------------------------------------------------------------------

struct Underwriter {
    // Written here in UTF-8; IssueFile converts it with Gb before it goes into the record.
    const char* name;
    // In percent; 30 reads "30.00", and 0 is drawn as a dash.
    double ratio;
};

// The issue file up to the issue result (fields in file order), then the rest and the underwriters.
Body IssueHead(std::string_view target) {
    // Nothing is padded here: fields follow one another directly. The eleven after the stamp fill
    // rows 0 to 10 of the detail table in this order, so the target is row 5, the tender method
    // row 6 and 1.5e9 row 10.
    Body file(66, 80);
    file.I32(1).F64(0).F64(100).F64(100).I32(20070110).I32(20070115).Counted(target).Text(51, Gb("网上定价"))
        .Text(11, "733001").F64(1000).F64(0).F64(1.5e9);
    return file;
}
Body IssueFile(std::string_view target, const std::vector<Underwriter>& underwriters) {
    Body file = IssueHead(target);
    // These seven fields continue with rows 11 to 17, from the issue result to the 15 shown as
    // "15.00亿元". The number of underwriters is always written, also when it is 0.
    file.Counted(Gb("发行成功")).Text(31, Gb("余额包销")).F64(15000000).F64(150000).F64(2e7).F64(0).F64(15)
        .U32(static_cast<std::uint32_t>(underwriters.size()));
    // Each record has 160 bytes: a name of 101, a role of 35 that ends at 136, then three doubles.
    for (const Underwriter& u : underwriters)
        file.Add(Block(160).Text(0, 101, Gb(u.name)).Text(101, 35, Gb("主承销商")).F64(136, 500000).F64(144, u.ratio)
                     .F64(152, 0));
    return file;
}

TEST_F(ConvertiblePagesTest, IssueDataRowsUnitsAndUnderwriters) {
    // An empty target text is followed directly by the tender method; no underwriters.
    Serve("FXZL", "_Issue.F10", IssueFile("", {}));
    TDebt_ZZ_FXZLFrame page;
    using P = TDebt_ZZ_FXZLFrame;
    // Row 6 is awaited and not row 5, because the target in row 5 is empty on purpose and would
    // never fill.
    Open(page, [&] { return !page.Value(P::Detail, 6, 0).isEmpty(); });
    EXPECT_EQ(page.Module(), 84);
    // Zeros keep their unit here, as in "0.00亿元" and "0.00元"; the one dash comes from the empty
    // target text in row 5.
    const struct {
        int row;
        const char* value;
        const char* shown;
    } rows[] = {
        {0, "0.00亿元", "0.00亿元"}, {1, "100.00元", "100.00元"},   {3, "2007年01月10日", "2007年01月10日"},
        {5, "", "-"},                {6, "网上定价", "网上定价"},   {7, "733001", "733001"},
        {9, "0.00元", "0.00元"},     {10, "1,500,000,000.00元", "1,500,000,000.00元"},
        {11, "发行成功", "发行成功"}, {13, "15,000,000.00张", "15,000,000.00张"},
        {14, "150,000.00万元", "150,000.00万元"}, {16, "0.00万元", "0.00万元"}, {17, "15.00亿元", "15.00亿元"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(page.Value(P::Detail, r.row, 0), U(r.value)) << r.row;
        EXPECT_EQ(page.Shown(P::Detail, r.row, 0), U(r.shown)) << r.row;
    }
    EXPECT_EQ(page.Grid(P::Underwriters)->topLevelItemCount(), 0);
    // The height of the underwriters' section when its table has no rows; with rows it has to grow
    // beyond this.
    EXPECT_EQ(page.Section(1)->height(), 53);

    // A long target wraps and is left-aligned; a short result stays centred; the underwriters'
    // columns take their widest entry and a ratio of 0 reads "-".
    const std::string target(40, 'x');
    // The target joins Chinese text and two unbroken runs of 40 letters, far too long for one
    // line. The two underwriters have names of different length, so the column width must follow
    // the longer one, and one ratio is 0.
    Serve("FXZL", "_Issue.F10",
          IssueFile(std::string(Gb("原股东和社会公众投资者")) + " " + target + " " + target, {{"承销商甲", 0}, {"名字很长的承销商乙", 30}}));
    page.RefreshData();
    TF10ListView* list = page.Grid(P::Underwriters);
    // The first file had no underwriters, so two rows can only come from the second.
    ASSERT_TRUE(ProcessUntil([&] { return list->topLevelItemCount() == 2; }, 30000));
    EXPECT_EQ(HorizontalOf(page.Grid(P::Detail), 5, 1), Qt::AlignLeft);
    EXPECT_EQ(HorizontalOf(page.Grid(P::Detail), 11, 1), Qt::AlignHCenter);
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 3).shown, "-");
    EXPECT_EQ(list->topLevelItem(1)->text(3), "30.00");
    // Measured in the list's own font, so the check holds whatever font the machine provides.
    EXPECT_GE(list->columnWidth(0), QFontMetrics(list->font()).horizontalAdvance(U("名字很长的承销商乙")));
    EXPECT_GT(page.Section(1)->height(), 53);
    // The list must be tall enough to include its last row, so that nothing has to be scrolled to.
    EXPECT_GE(list->height(), list->visualItemRect(list->topLevelItem(1)).bottom());
}

TEST_F(ConvertiblePagesTest, IssueDataOfADamagedFileShowsOnlyWhatTheFileHolds) {
    // The issue result claims far more bytes than the file holds.
    Body damaged = IssueHead("t");
    // The length prefix announces 2,147,483,632 bytes, yet only the two letters "ok" follow. The
    // reader has to stop at the end of the data and keep what is there.
    damaged.U32(0x7FFFFFF0u).Add(f10test::Bytes{'o', 'k'});
    Serve("FXZL", "_Issue.F10", damaged);
    TDebt_ZZ_FXZLFrame page;
    using P = TDebt_ZZ_FXZLFrame;
    Open(page, [&] { return !page.Value(P::Detail, 6, 0).isEmpty(); });
    // Row 11 is the issue result, here the two bytes that were really present.
    EXPECT_EQ(page.Value(P::Detail, 11, 0), "ok");
    // Nothing after the cut text: the rest shows empty.
    EXPECT_EQ(page.Shown(P::Detail, 12, 0), "-");
    // Fields past the end read as empty: a text is drawn as a dash and a number becomes 0 with its
    // unit.
    EXPECT_EQ(page.Value(P::Detail, 13, 0), U("0.00张"));
    // The count of underwriters lies behind the cut as well, so no row is made.
    EXPECT_EQ(page.Grid(P::Underwriters)->topLevelItemCount(), 0);
}

// --- Conversion terms and interest payments ---------------------------------------------------------

TEST_F(ConvertiblePagesTest, ConversionTermsWithoutClausesAndWithALongOne) {
    // The fields fill the rows in order: two dates, the ratio and the price in rows 0 to 3, then
    // the clauses. The second date is 0 and must read "-". Ratio and price agree with each other:
    // 100 / 11 = 9.09 shares for a hundred yuan.
    Body terms(68, 82);
    terms.I32(1).I32(20070715).I32(0).F64(9.09).F64(11);
    // Eight clauses for rows 4 to 11, each an empty text that still writes its length.
    for (int i = 0; i < 8; ++i) terms.Counted("");
    Serve("ZGTK", "_Info.F10", terms);
    auto created = NewConversionTermsPage();
    auto& page = dynamic_cast<TDebt_ZZ_ZGTKFrame&>(*created);
    Open(page, [&] { return page.Value(0, 2, 0) == U("9.09股/百元"); });
    EXPECT_EQ(page.Module(), 89);
    EXPECT_EQ(page.Value(0, 0, 0), U("2007年07月15日"));
    EXPECT_EQ(page.Value(0, 1, 0), "-");
    EXPECT_EQ(page.Value(0, 2, 0), U("9.09股/百元"));
    EXPECT_EQ(page.Value(0, 3, 0), U("11.00元"));  // a price, in yuan
    EXPECT_EQ(HorizontalOf(page.Grid(0), 2, 1), Qt::AlignRight);
    for (int r = 4; r <= 11; ++r) EXPECT_EQ(page.Shown(0, r, 0), "-") << r;

    Body longer(68, 82);
    longer.I32(1).I32(20070715).I32(20120114).F64(9.09).F64(11);
    // The first clause has a line break and a run of 200 letters, so its row must wrap and grow.
    longer.Counted(std::string(Gb("当公司派送红股、转增股本、增发新股或配股时，转股价格相应调整。")) + "\r\n" +
                   Gb("调整办法见募集说明书。") + std::string(200, 'x'));
    // The other seven clauses are short; they fill rows 5 to 11 and serve as the comparison for
    // height and alignment.
    for (int i = 0; i < 7; ++i) longer.Counted(Gb("一行"));
    Serve("ZGTK", "_Info.F10", longer);
    page.RefreshData();
    // Row 5 was empty in the first file, so its text shows that the second file has been loaded.
    ASSERT_TRUE(ProcessUntil([&] { return page.Value(0, 5, 0) == U("一行"); }, 30000));
    QTreeWidget* list = page.Grid(0);
    EXPECT_GT(list->visualItemRect(list->topLevelItem(4)).height(), list->visualItemRect(list->topLevelItem(5)).height());
    // Alignment follows the number of lines: a wrapped clause goes to the left, a clause on one
    // line stays centred.
    EXPECT_EQ(HorizontalOf(list, 4, 1), Qt::AlignLeft);
    EXPECT_EQ(HorizontalOf(list, 5, 1), Qt::AlignHCenter);
    EXPECT_GE(list->height(), list->visualItemRect(list->topLevelItem(11)).bottom());
}

TEST_F(ConvertiblePagesTest, InterestPaymentsShowACouponOfZeroAsDashAndCountsWithTheirUnit) {
    // Ten fields after the stamp give rows 0 to 9 in order. The zeros sit in rows 0, 1 and 5: the
    // two rates become dashes, while the count in row 1 keeps its unit as "0次".
    Body interest(65, 79);
    interest.I32(1).F64(0).I32(0).Text(31, Gb("按年付息")).Text(21, Gb("单利")).F64(0.2).F64(0).F64(2.25)
        .Counted(Gb("票面利率逐年递增")).Text(41, Gb("每年6月1日")).I32(20120601);
    Serve("ZQFX", "_Data.F10", interest);
    auto created = NewConvertibleInterestPage();
    auto& page = dynamic_cast<TDebt_ZZ_ZQFXFrame&>(*created);
    // Row 2 is the first one with a text; the rows before it are written as zeros and would say
    // little about the file having arrived.
    Open(page, [&] { return !page.Value(0, 2, 0).isEmpty(); });
    EXPECT_EQ(page.Module(), 90);
    const struct {
        int row;
        const char* shown;
        Qt::Alignment align;
    } rows[] = {
        {0, "-", Qt::AlignRight},        {1, "0次", Qt::AlignRight},         {2, "按年付息", Qt::AlignHCenter},
        {4, "0.20%", Qt::AlignRight},    {5, "-", Qt::AlignRight},           {6, "2.25%", Qt::AlignRight},
        {7, "票面利率逐年递增", Qt::AlignHCenter}, {8, "每年6月1日", Qt::AlignHCenter},
        {9, "2012年06月01日", Qt::AlignHCenter},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(page.Shown(0, r.row, 0), U(r.shown)) << r.row;
        EXPECT_EQ(HorizontalOf(page.Grid(0), r.row, 1), r.align) << r.row;
    }
}

// --- Share changes -------------------------------------------------------------------------------

Body ChangesFile(const std::vector<std::array<double, 4>>& history, const std::vector<const char*>& reasons) {
    // Two counted lists follow the stamp: the history for the bars and the changes for the table.
    // Either may be empty, but its 16-bit count is always there.
    Body file(69, 83);
    file.I32(1).U16(static_cast<std::uint16_t>(history.size()));
    // The date travels as the first double of the array. A double holds an eight-digit integer
    // exactly, so the cast back loses nothing. In the record it takes 4 bytes, and the doubles
    // start at 8.
    for (const auto& h : history)
        file.Add(Block(32).I32(0, static_cast<std::int32_t>(h[0])).F64(8, h[1]).F64(16, h[2]).F64(24, h[3]));
    file.U16(static_cast<std::uint16_t>(reasons.size()));
    // Every change gets the same figures and dates; only the reason differs, and that is what
    // decides how the page colours the row.
    for (const char* reason : reasons)
        file.Add(Block(96).Text(0, 48, Gb(reason)).F64(48, 0).F64(56, 1250.5).F64(64, 98749.5).I32(72, 20071231)
                     .I32(76, 20080105));
    return file;
}

// The history is given newest first, as the file has it, and the chart must turn it round. The two
// reasons make one ordinary row and one bond row, which react differently to being selected.
TEST_F(ConvertiblePagesTest, ShareChangesBarsRunOldestFirstAndBondRowsKeepTheButtonFace) {
    Serve("FEBD", "_Change.F10",
          ChangesFile({{20071231, 10, 5, 85}, {20070630, 0, 10, 90}, {20061231, 0, 0, 0}}, {"转股", "可转债赎回"}));
    TDebt_ZZ_FEBDFrame page;
    Open(page, [&] { return page.List()->topLevelItemCount() == 2; });
    EXPECT_EQ(page.Module(), 88);
    EXPECT_EQ(page.Dates(), (QStringList{"2006-12-31", "2007-06-30", "2007-12-31"}));
    // One set for each of the three figures of a history record; the index within a set is the
    // bar, counted from the oldest date.
    const QList<QBarSet*> sets = page.Bars()->barSets();
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(sets[0]->label(), U("期初已转份额占比"));
    EXPECT_EQ(sets[0]->color(), WinColor(14849616));
    EXPECT_EQ(sets[2]->color(), WinColor(42495));
    // Bar 2 is 2007-12-31, the first record of the file, with the figures 10, 5 and 85.
    EXPECT_EQ(sets[1]->at(2), 5);   // converted in the period, newest bar
    EXPECT_EQ(sets[2]->at(1), 90);  // not yet converted
    // The record of 2006-12-31 is all zeros. It must keep its place, or the bars would no longer
    // match the dates below them.
    EXPECT_EQ(sets[0]->at(0) + sets[1]->at(0) + sets[2]->at(0), 0);  // an empty bar at its date

    TF10ListView* list = page.List();
    EXPECT_EQ(list->topLevelItem(0)->text(1), "0.00");
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 1).shown, "0.00");  // no dash
    EXPECT_EQ(list->topLevelItem(0)->text(4), U("2007年12月31日"));
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 2).background, WinColor(kColorRowEven));
    const QColor face = WinColor(TDebt_ZZ_FEBDFrame::kBondRowColour);
    // Even as the current row, the bond row keeps its own colour in every column.
    list->setCurrentItem(list->topLevelItem(1));
    for (int c = 0; c < list->columnCount(); ++c)
        EXPECT_EQ(list->LookOf(list->topLevelItem(1), c).background, face) << c;
    // The counterpart: an ordinary row does take the selection colour.
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 0).background, WinColor(kColorSelected));
    // The panel has to enclose the list completely, down to its lower edge.
    EXPECT_GE(page.ListPanel()->height(), list->y() + list->height());
    EXPECT_FALSE(page.StatusPanel()->isVisible());
}

// The history alone does not count as content: with no changes to list, the page shows the empty
// picture although the chart has a date.
TEST_F(ConvertiblePagesTest, ShareChangesWithHistoryButNoChangesShowTheEmptyPicture) {
    Serve("FEBD", "_Change.F10", ChangesFile({{20071231, 10, 5, 85}}, {}));
    TDebt_ZZ_FEBDFrame page;
    // The table stays empty in this test, so the chart's single date is what tells that the file
    // was read.
    Open(page, [&] { return page.Dates().size() == 1; });
    ASSERT_TRUE(ProcessUntil([&] { return page.StatusPanel()->isVisible(); }, 30000));
    EXPECT_EQ(page.ListPanel()->height(), 53);
    EXPECT_EQ(page.List()->topLevelItemCount(), 0);
}

// --- Top-ten holders -----------------------------------------------------------------------------

f10::TTop10StockHolderRec BondHolder(int rank, double percent) {
    // Only the rank and the share are set, which is what the cases below vary.
    f10::TTop10StockHolderRec holder;
    holder.Rank = static_cast<std::uint16_t>(rank);
    holder.Percent = percent;
    return holder;
}

// A plain test without the fixture, since the pie is worked out from the records alone and needs
// neither server nor window.
TEST(ConvertibleHolderRules, ThePieListsTheHoldersInOrderAndTheRestLast) {
    // The rest is 100 less the sum: 30 + 20 + 10 leaves 40 and adds a fourth slice, no holders
    // leave the whole 100. Near 100, single-precision values lie about 0.0000076 apart, so a sum
    // of 100.00001 still comes out above 100 and gets no rest.
    const struct {
        std::vector<double> percents;
        int slices;
        double rest;  // -1: no "其他"
    } cases[] = {
        {{30, 20, 10}, 4, 40},
        {{60, 30, 20}, 3, -1},                      // above 100: no rest
        {std::vector<double>(10, 10), 11, 0},       // exactly 100: a rest of 0
        {std::vector<double>(10, 10.000001), 10, -1},  // 100.00001 in single precision is above 100
        {{}, 1, 100},
    };
    for (const auto& c : cases) {
        std::vector<f10::TTop10StockHolderRec> holders;
        for (std::size_t i = 0; i < c.percents.size(); ++i) holders.push_back(BondHolder(int(i) + 1, c.percents[i]));
        const std::vector<THolderSlice> pie = BondHolderPie(holders);
        ASSERT_EQ(int(pie.size()), c.slices) << c.percents.size();
        for (std::size_t i = 0; i < holders.size(); ++i) {
            // Ranks of one digit are followed by two blanks and rank 10 by one, so all labels have
            // the same number of characters.
            EXPECT_EQ(pie[i].label, QStringLiteral("持有人%1").arg(i + 1) + (i + 1 == 10 ? " " : "  "));
            // The slice stores an index into a cycle of 11 colours, not the colour itself;
            // HolderSliceColour turns it into one.
            EXPECT_EQ(pie[i].colour, int(i % 11));
        }
        // Where no rest is expected, the slice count checked above already proves that none was
        // added.
        if (c.rest >= 0) {
            EXPECT_EQ(pie.back().label, U("其他     "));
            EXPECT_NEAR(pie.back().value, c.rest, 1e-4);
            EXPECT_EQ(HolderSliceColour(pie.back().colour), 14540253u);
        }
    }
    // At most two decimals, without trailing zeros: 33.3333 becomes "33.33%", 12.5 stays "12.5%"
    // and 0 is just "0%".
    EXPECT_EQ(PieShareText(12.5), U("12.5%"));
    EXPECT_EQ(PieShareText(0), U("0%"));
    EXPECT_EQ(PieShareText(33.3333), U("33.33%"));
}

// The bond's holders file: the stamp, 32 bytes, the holders; each with its history rows (88
// bytes) and other holdings (80 bytes).
struct THolderFixture {
    int rank;
    std::string name;
    double bonds, percent;
    // Date, bonds held and share, one entry for each report date.
    std::vector<std::tuple<std::uint32_t, double, double>> history;
    // Security number, bonds held, share and kind of holding.
    std::vector<std::tuple<std::int32_t, double, double, std::string>> others;
};
Body HoldersFile(const std::vector<THolderFixture>& holders) {
    Body body(70, 84);
    body.U32(1).Zeros(32).U16(static_cast<std::uint16_t>(holders.size()));
    for (const THolderFixture& h : holders) {
        // The fixed part of a holder is packed without gaps, 2 + 101 + 8 + 8 + 51 = 170 bytes, and
        // the count of history rows follows directly.
        body.U16(static_cast<std::uint16_t>(h.rank)).Text(101, Gb(h.name)).F64(h.bonds).F64(h.percent).Text(51, "");
        body.U16(static_cast<std::uint16_t>(h.history.size()));
        // 4 + 4 + 8 + 8 + 64 = 88 bytes a row; the four zeros put the first double at offset 8.
        for (const auto& [date, bonds, percent] : h.history) body.U32(date).Zeros(4).F64(bonds).F64(percent).Zeros(64);
        body.U16(static_cast<std::uint16_t>(h.others.size()));
        // 4 + 4 + 8 + 8 + 56 = 80 bytes a row, again with four zeros in front of the doubles.
        for (const auto& [number, bonds, percent, kind] : h.others)
            body.I32(number).Zeros(4).F64(bonds).F64(percent).Text(56, Gb(kind));
    }
    return body;
}

TEST_F(ConvertiblePagesTest, TopTenHoldersShowTheBondsPieListsAndDetail) {
    // A Shenzhen security whose code, read as a number, is no security's number: found by its code.
    const sim::SampleSecurity* byCode = nullptr;
    // A code that starts with 0 is passed over because std::stoi would drop the zero, and the
    // number would no longer spell the code.
    for (const sim::SampleSecurity& s : env_.market.Securities())
        if (s.market == 2 && s.kind != common::kKindIndex && s.code[0] != '0' &&
            env_.codeTable->InnerCodeOfNumber(std::stoi(s.code)) == 0) {
            byCode = &s;
            break;
        }
    ASSERT_NE(byCode, nullptr);
    // A security of market 2 is numbered by its code plus 1,000,000, so a code of 125001 there
    // becomes 1125001; elsewhere the code is the number.
    const std::int32_t otherNumber = std::stoi(other_->code) + (other_->market == 2 ? 1'000'000 : 0);
    Body dates(70, 0);
    // Two report dates, newest first. Only the first gets a holders file, since that is the one
    // the page asks for on opening.
    dates.U32(1).U16(2).U32(20071231).U32(20070630);
    Serve("SDCY", "_DateList.F10", dates);
    std::vector<THolderFixture> holders;
    // Ten holders of 10 percent each add up to exactly 100, the case where the pie still gets a
    // rest of 0.
    for (int rank = 1; rank <= 10; ++rank) holders.push_back({rank, "持有人" + std::to_string(rank), 1000.0 * rank, 10, {}, {}});
    // Twenty characters, long enough for the detail titles to cut the name while the list shows it
    // whole.
    holders[0].name = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸";
    holders[0].bonds = 1234567;
    holders[0].history = {{20071231, 1234567, 12.345}, {20070630, 0, 0}};
    // Three ways to look up a name: by the security's number, by the code when the number is
    // unknown, and a number that leads to no security.
    holders[0].others = {{otherNumber, 5000, 1.5, "自营"}, {std::stoi(byCode->code), 10, 0.25, "基金"}, {999999, 1, 0, ""}};
    Serve("SDCY", "_20071231.F10", HoldersFile(holders));

    TFrameRegistry registry;
    RegisterConvertiblePages(registry);
    std::unique_ptr<TChildBaseFrame> created = registry.CreateModule(91);
    // The page comes from the registry as the base type; the null check below confirms that module
    // 91 is the shared holders page.
    auto* page = dynamic_cast<THoldersFrame*>(created.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Module(), 91);
    Open(*page, [&] { return page->Holders()->topLevelItemCount() == 10; });
    // The request count is only final when nothing is loading any more.
    Settle();
    // The report must be fetched once, not again when the date list has been shown.
    EXPECT_EQ(env_.Gets(Path("SDCY", bond_->code, "_20071231.F10")), 1u);

    // What the bond's page shows where the share's differs.
    const struct {
        QTreeWidget* list;
        QStringList captions;
    } headers[] = {
        {page->Holders(), {"", "排名", "持有人名称", "持有量(张)", "持有比例"}},
        {page->History(), {"", "报告期", "持有数(张)", "持有比例"}},
        {page->Others(), {"", "代码", "名称", "持有数(张)", "持有比例", "持有类型"}},
    };
    for (const auto& h : headers) {
        // Asserted first because the captions are then read by index.
        ASSERT_EQ(h.list->columnCount(), h.captions.size()) << h.list->objectName().toStdString();
        for (int c = 0; c < h.captions.size(); ++c) EXPECT_EQ(h.list->headerItem()->text(c), h.captions[c]);
    }
    // The holders' columns are scaled to fill their list: no strip is left right of the last one.
    QTreeWidget* table = page->Holders();
    const int last = table->columnCount() - 1;
    // The right edge of the last column must meet the right edge of the viewport exactly.
    EXPECT_EQ(table->header()->sectionViewportPosition(last) + table->columnWidth(last), table->viewport()->width());
    EXPECT_GT(table->columnWidth(2), 292);  // wider than planned, each column in its share
    // isVisibleTo asks whether the widget would show along with the page, so the answer does not
    // depend on the page's own state.
    EXPECT_FALSE(page->InTotalPie()->isVisibleTo(page));
    EXPECT_FALSE(page->Last12Pages()->isVisibleTo(page));
    EXPECT_FALSE(page->HolderCount()->isVisibleTo(page));
    EXPECT_TRUE(page->Top10Pie()->isVisibleTo(page));
    EXPECT_EQ(page->Top10Pie()->chart()->title(), U("占十大持有人比例"));
    EXPECT_EQ(page->HistoryChart()->Model().foot, U("持有数(万张)"));

    QTreeWidgetItem* first = page->Holders()->topLevelItem(0);
    EXPECT_EQ(first->text(2), U("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸"));
    EXPECT_EQ(first->text(3), U("1,234,567"));
    EXPECT_EQ(first->text(4), U("10.00%"));
    // Ten parts of 10 make exactly 100: a rest of 0 after the holders.
    const QList<QPieSlice*> slices = page->Top10Pie()->Pie()->slices();
    ASSERT_EQ(slices.size(), 11);
    EXPECT_EQ(slices[9]->label(), U("持有人10 "));
    EXPECT_EQ(slices[0]->label(), U("持有人1  "));
    EXPECT_EQ(slices[10]->label(), U("其他     "));
    EXPECT_EQ(slices[10]->value(), 0);
    EXPECT_EQ(slices[10]->color(), WinColor(14540253));
    // A legend entry is the slice's label with its padding, followed by the share as PieShareText
    // writes it.
    EXPECT_EQ(page->Top10Pie()->LegendTexts().front(), U("持有人1  10%"));

    // No holder chosen: no detail; the first holder's detail under its cut name.
    EXPECT_FALSE(page->DetailPanel()->isVisible());
    // Choosing a row in code fills the detail just as a user's choice does.
    page->Holders()->setCurrentItem(first);
    // The title keeps the first 14 of the 20 characters and puts "..." in place of the others.
    const QString title = U("【一二三四五六七八九十甲乙丙丁...】");
    for (QLabel* label : {page->HistoryListTitle(), page->HistoryChartTitle(), page->OtherTitle()})
        EXPECT_EQ(label->text(), title);
    ASSERT_EQ(page->History()->topLevelItemCount(), 2);
    EXPECT_EQ(page->History()->topLevelItem(0)->text(2), U("1,234,567"));
    // The stored 12.345 is shown with two decimals.
    EXPECT_EQ(page->History()->topLevelItem(0)->text(3), U("12.35%"));
    EXPECT_EQ(page->History()->topLevelItem(1)->text(2), U("0"));
    // A holding of 0 is drawn as "0" in the history, not as a dash.
    EXPECT_EQ(page->History()->LookOf(page->History()->topLevelItem(1), 2).shown, U("0"));
    EXPECT_EQ(page->HistoryChart()->ValueRange().first, 0);  // the axis starts at 0.1 × the least
    ASSERT_EQ(page->Others()->topLevelItemCount(), 3);
    QTreeWidgetItem* known = page->Others()->topLevelItem(0);
    // Found by number, so the code is shown without the 1,000,000 that was added for the file.
    EXPECT_EQ(known->text(1), QString::fromStdString(other_->code));
    EXPECT_EQ(known->text(2), QString::fromStdString(other_->name));
    EXPECT_EQ(known->text(5), U("自营"));
    EXPECT_EQ(page->Others()->LookOf(known, 2).text, QColor(Qt::blue));
    EXPECT_EQ(page->Others()->topLevelItem(1)->text(2), QString::fromStdString(byCode->name));
    // An unknown number leaves the name blank, but its row is kept.
    EXPECT_EQ(page->Others()->topLevelItem(2)->text(2), QString());
    EXPECT_TRUE(page->DetailPanel()->isVisible());

    // The other bond has no files: its page shows the placeholder row and no detail.
    page->SetInnerCode(other_->InnerCode());
    EXPECT_EQ(page->Holders()->topLevelItemCount(), 1);
    EXPECT_EQ(page->HistoryListTitle()->text(), U("【】"));
    EXPECT_FALSE(page->DetailPanel()->isVisible());
}

// --- Registration ---------------------------------------------------------------------------------

TEST_F(ConvertiblePagesTest, EveryModuleOfTheBondIsRegisteredUnderItsOwnNumber) {
    TFrameRegistry registry;
    RegisterConvertiblePages(registry);
    // Numbers 83 to 103 belong to the bond; a gap, or a page that reports another number, fails
    // under the module named in the trace.
    for (int module = 83; module <= 103; ++module) {
        SCOPED_TRACE(module);
        ASSERT_TRUE(registry.HasModule(static_cast<TModule>(module)));
        std::unique_ptr<TChildBaseFrame> page = registry.CreateModule(static_cast<TModule>(module));
        EXPECT_EQ(page->Module(), module);
        // The issuer's pages never raise the container's export, compare or trend.
        if (module != 95 && module != 96 && module != 97 && module > 90) {
            // This applies to 91 to 94 and 98 to 103: their three callbacks must already be set
            // when the registry hands the page out. Modules 95 to 97 are checked for raising
            // nothing in the statements test.
            ASSERT_TRUE(page->OnExportEnabled && page->OnCompareEnabled && page->OnTrendEnabled);
        }
    }
}

TEST_F(ConvertiblePagesTest, TheIssuersPagesReadTheBondsFolders) {
    // A forecast served only below "Debt/ZZ": the bond's forecast page shows it.
    const std::string code = bond_->code;
    const std::uint32_t date = 20071231;
    Body dates(8, 0);
    dates.U32(1).U16(1).U32(date);
    // Takes a complete path from Path, where the fixture's Serve builds it from module and suffix.
    const auto serve = [&](const std::string& file, const Body& body) {
        const platform::Bytes packed = f10test::Pack(body.bytes());
        std::filesystem::create_directories(env_.ServerFile(file).parent_path());
        WriteFile(env_.ServerFile(file), std::string(packed.begin(), packed.end()));
    };
    serve(Path("YJYG", code, "_DateList.F10"), dates);
    Body forecast(8, 15);
    // The forecast's type, "预增", is the text that the summary must show in column 1.
    forecast.I32(1).I32(static_cast<std::int32_t>(date)).I32(1).F64(0.35).Text(101, Gb("预增")).Counted(Gb("原因"))
        .Counted(Gb("结果"));
    serve(Path("YJYG", code, "_" + std::to_string(date) + ".F10"), forecast);
    TFrameRegistry registry;
    RegisterConvertiblePages(registry);
    std::unique_ptr<TChildBaseFrame> page = registry.CreateModule(87);
    // The first list of that name among the page's children, or null if there is none.
    auto* summary = [&]() -> QTreeWidget* {
        for (QTreeWidget* l : page->findChildren<QTreeWidget*>("TLSummary")) return l;
        return nullptr;
    }();
    ASSERT_NE(summary, nullptr);
    Open(*page, [&] { return summary->topLevelItemCount() > 0 && summary->topLevelItem(0)->text(1) == U("预增"); });
    EXPECT_GE(env_.Gets(Path("YJYG", code, "_DateList.F10")), 1u);
    // Nothing may be requested below "Stock/", where the share's version of the page has its
    // files.
    EXPECT_EQ(env_.Gets("Stock/YJYG/" + code + "/" + code + "_DateList.F10"), 0u);
}

// Where the bond's issuer pages differ from the share's pages of the same family: sizes, titles and
// column widths.
TEST_F(ConvertiblePagesTest, TheIssuersListPagesTakeTheBondsSizesTitlesAndColumns) {
    // None of the pages is opened here, so sizes, titles and columns must be complete as soon as
    // the registry has created them.
    TFrameRegistry registry;
    RegisterConvertiblePages(registry);
    // The widths are compared column by column. A width of 0 is an expected value like the others
    // and must be listed, or the ones after it would be compared with the wrong column.
    const struct {
        TModule module;
        int width;
        const char* title;
        std::vector<int> columns;
    } cases[] = {
        {98, 661, " 资产减值准备明细表 ", {150, 140, 140}},
        {99, 833, "  股东权益增减变动表 ", {132, 217, 214}},
        {100, 833, " 应收账款账龄分析 ", {0, 0, 80, 120, 0, 80, 120}},
        {101, 673, " 存货明细 ", {150, 150, 150, 150, 150}},
        {102, 765, " 审计意见", {94, 321, 138, 0, 97}},
        // The share's columns in the narrower page: an amount on one line, names wrapping in a
        // party column of the share's width, the relation taking the rest.
        {103, 714, " 关联交易揭示", {80, 160, 0, 150, 140, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        std::unique_ptr<TChildBaseFrame> page = registry.CreateModule(c.module);
        const auto* list = dynamic_cast<const TListPage*>(page.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Plan().width, c.width);
        EXPECT_EQ(list->Plan().title, U(c.title));
        // Must hold before the loop below, which indexes both lists by the same number.
        ASSERT_EQ(list->Plan().columns.size(), c.columns.size());
        for (std::size_t i = 0; i < c.columns.size(); ++i) EXPECT_EQ(list->Plan().columns[i].width, c.columns[i]) << i;
    }
    // The forecast names its dates by their announcement's forecast.
    std::unique_ptr<TChildBaseFrame> forecast = registry.CreateModule(87);
    ASSERT_NE(forecast->findChild<QLabel*>("Label2"), nullptr);
    EXPECT_EQ(forecast->findChild<QLabel*>("Label2")->text(), U(" 预告日期 "));
    // The managers' two tables.
    std::unique_ptr<TChildBaseFrame> managers = registry.CreateModule(86);
    const std::pair<const char*, std::array<int, 8>> tables[] = {{"TLManager", {101, 87, 84, 85, 74, 77, 83, 60}},
                                                                 {"TLNewManager", {99, 85, 84, 85, 73, 78, 81, 59}}};
    for (const auto& [name, widths] : tables) {
        // The tables are private to the page, so they are found by object name.
        auto* table = managers->findChild<TF10ListView*>(name);
        ASSERT_NE(table, nullptr) << name;
        for (int c = 0; c < 8; ++c) EXPECT_EQ(table->Columns()[c].width, widths[c]) << name << c;
    }
    // The dividends' tables.
    std::unique_ptr<TChildBaseFrame> dividends = registry.CreateModule(93);
    auto* bonus = dividends->findChild<TF10ListView*>("TLfhsg");
    auto* rights = dividends->findChild<TF10ListView*>("TLpg");
    ASSERT_TRUE(bonus && rights);
    EXPECT_EQ(bonus->Columns()[3].caption, U("公积金转赠*"));
    const int bonusWidths[] = {80, 90, 60, 0, 120, 120, 120, 160, 0};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(bonus->Columns()[c].width, bonusWidths[c]) << c;
    EXPECT_EQ(rights->Columns()[0].width, 85);
    EXPECT_EQ(rights->Columns()[2].width, 90);
    EXPECT_EQ(rights->Columns()[8].width, 125);
    // The results list.
    std::unique_ptr<TChildBaseFrame> results = registry.CreateModule(92);
    auto* profits = results->findChild<TF10ListView*>("TLProfits");
    ASSERT_NE(profits, nullptr);
    const std::pair<const char*, int> columns[] = {
        {"报告期", 85}, {"每股收益（元）", 60}, {"当年累计净利润完成情况", 116}, {"当期完成的净利润", 106}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(profits->Columns()[c].caption, U(columns[c].first));
        EXPECT_EQ(profits->Columns()[c].width, columns[c].second);
    }
}

// The two rows have different units, "元" first and "万元" last. The captions name the unit of the
// last row.
TEST_F(ConvertiblePagesTest, TheInventoryCaptionsTakeTheLastRowsUnit) {
    Body dates(11, 0);
    dates.U32(1).U16(1).U32(20050930);
    Serve("CHMX", "_DateList.F10", dates);
    Body report(11, 19);
    report.U32(1).U32(0).U16(2);
    // A row is a name, its unit and four amounts, in the order of the columns.
    report.Text(101, Gb("原材料")).Text(11, Gb("元")).F64(1234567).F64(0).F64(2).F64(3);
    report.Text(101, Gb("库存商品")).Text(11, Gb("万元")).F64(4).F64(5).F64(6).F64(7);
    Serve("CHMX", "_20050930.F10", report);
    TFrameRegistry registry;
    RegisterConvertiblePages(registry);
    std::unique_ptr<TChildBaseFrame> page = registry.CreateModule(101);
    auto* list = dynamic_cast<TListPage*>(page.get());
    ASSERT_NE(list, nullptr);
    Open(*page, [&] { return list->List()->topLevelItemCount() == 2; });
    // The date 20050930 is offered under the name of its report, the third quarter of 2005.
    EXPECT_EQ(list->DateCombo()->itemText(0), U("2005三季度报"));
    const char* captions[] = {"项目", "期初金额(万元)", "期初跌价准备(万元)", "期末金额(万元)", "期末跌价准备(万元)"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(list->List()->headerItem()->text(c), U(captions[c]));
    // The figure is shown as the file has it: 1234567 is not converted to the caption's unit.
    EXPECT_EQ(list->List()->topLevelItem(0)->text(1), U("1,234,567.00"));
}

// --- The issuer's statements ---------------------------------------------------------------------

// A report whose every value is the number of its own offset: each value cell of the sheet shows
// its offset, "1,234.00".
QString OffsetText(std::uint32_t n) {
    // Commas go in from the right, so the positions still to come do not shift: 1234567 becomes
    // "1234,567" and then "1,234,567". Up to three digits the loop does not run.
    QString digits = QString::number(n);
    for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
    return digits + ".00";
}
// The page must already show the given slot with a report made of offsets. A cell that reads from
// a wrong place then displays that place's number, which names the error directly.
void ExpectEveryCellAtItsOffset(TStatementFrame& page, f10::TStatement statement, f10::TLayoutSlot slot) {
    const f10::TStatementLayout& layout = f10::StatementLayout(statement, slot);
    TF10ListView* list = page.List(slot);
    // The three numbers are tree columns; a prior of -1 means that the sheet has no column for the
    // earlier period.
    const auto expect = [&](std::span<const f10::TStatementRow> rows, int label, int value, int prior) {
        ASSERT_GE(list->topLevelItemCount(), static_cast<int>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(std::string(layout.Name) + " row " + std::to_string(r));
            QTreeWidgetItem* row = list->topLevelItem(static_cast<int>(r));
            // The label is passed with its length because a view need not end in a zero byte.
            EXPECT_EQ(row->text(label), QString::fromUtf8(rows[r].Label.data(), static_cast<int>(rows[r].Label.size())));
            const f10::TRowOffsets at = layout.Offsets(rows[r]);
            // A row without an offset, such as a heading, must have an empty cell, not a zero.
            EXPECT_EQ(row->text(value), at.Current == f10::kNoOffset ? QString() : OffsetText(at.Current));
            if (prior >= 0) {
                EXPECT_EQ(row->text(prior), at.Prior == f10::kNoOffset ? QString() : OffsetText(at.Prior));
            }
        }
    };
    // A two-sided sheet puts both halves into the same tree rows: labels in columns 0 and 2,
    // values in 1 and 3. Otherwise a third column, if there is one, holds the earlier period.
    if (!layout.RightRows.empty()) {
        expect(layout.Rows, 0, 1, -1);
        expect(layout.RightRows, 2, 3, -1);
    } else {
        expect(layout.Rows, 0, 1, list->columnCount() >= 3 ? 2 : -1);
    }
}

TEST_F(ConvertiblePagesTest, TheIssuersStatementsReadTheBondsFoldersAndOfferNoDialogs) {
    const std::string code = bond_->code;
    // One entry per statement: the page's policy, its folder on the server, the class number of
    // its date list, the function that makes a sample report, and the module number.
    const struct {
        const TStatementPolicy* policy;
        const char* folder;
        int fileClass;
        sim::F10FileWriter (*report)(std::uint32_t, std::uint8_t, sim::StatementValues, int);
        TModule module;
    } statements[] = {
        {&ConvertibleBalanceSheetPolicy(), "ZCFZ2", 20, &sim::SampleBalanceReport, 95},
        {&ConvertibleIncomePolicy(), "LRFP2", 19, &sim::SampleIncomeReport, 96},
        {&ConvertibleCashFlowPolicy(), "XJLL2", 18, &sim::SampleCashFlowReport, 97},
    };
    for (const auto& s : statements) {
        SCOPED_TRACE(s.folder);
        sim::F10FileWriter dates(static_cast<std::uint8_t>(s.fileClass), 0);
        dates.Body().U32(1);
        dates.Body().U16(2);
        dates.Body().U32(20070630);
        dates.Body().U32(20061231);
        dates.Save(env_.ServerFile(Path(s.folder, code, "_DateList.F10")));
        // The Offsets mode fills every field with its own position, which is what
        // ExpectEveryCellAtItsOffset relies on.
        s.report(20070630, 1, sim::StatementValues::Offsets, 0).Save(env_.ServerFile(Path(s.folder, code, "_20070630.F10")));
        s.report(20061231, 1, sim::StatementValues::Offsets, 0).Save(env_.ServerFile(Path(s.folder, code, "_20061231.F10")));
        // The income statement has a page class of its own; the other two use the common one and
        // differ only by policy.
        std::unique_ptr<TStatementFrame> page = s.module == 96 ? std::make_unique<TLRFPFrame>(*s.policy)
                                                               : std::make_unique<TStatementFrame>(*s.policy);
        EXPECT_EQ(page->Module(), s.module);
        int raised = 0;
        // Set before the page is opened so that calls during loading count too. Adding the flag
        // counts only the calls that switch something on.
        page->OnExportEnabled = [&](bool on) { raised += on; };
        page->OnCompareEnabled = [&](bool on) { raised += on; };
        page->OnTrendEnabled = [&](bool on) { raised += on; };
        // The newest report is asked for once the date list is shown.
        Open(*page, [&] { return env_.Gets(Path(s.folder, code, "_20070630.F10")) == 1; });
        Settle();
        EXPECT_EQ(page->ReportDate(), 20070630u);
        EXPECT_GT(page->DateCombo()->count(), 0);
        EXPECT_EQ(raised, 0);
        // Both eras' general sheets: every value cell shows the number of its own offset.
        const f10::TStatement statement = s.module == 95 ? f10::TStatement::BalanceSheet
                                          : s.module == 96 ? f10::TStatement::Income
                                                           : f10::TStatement::CashFlow;
        // The report of 2007-06-30 uses the new layout, the one of 2006-12-31 chosen below the old
        // one.
        ExpectEveryCellAtItsOffset(*page, statement, f10::TLayoutSlot::NewGeneral);
        TDateCombo* combo = page->DateCombo();
        const int old = combo->findData(QVariant::fromValue<uint>(20061231));
        ASSERT_GE(old, 0);
        combo->setCurrentIndex(old);
        // Qt emits activated only when a user picks an entry, so after setting the index in code
        // the test has to send the signal itself.
        emit combo->activated(old);
        // Slot and date are awaited together, so a sheet that has switched but still stands for
        // the other report does not pass.
        ASSERT_TRUE(ProcessUntil([&] { return page->ShownSlot() == f10::TLayoutSlot::OldGeneral && page->ReportDate() == 20061231u; }, 30000));
        Settle();
        ExpectEveryCellAtItsOffset(*page, statement, f10::TLayoutSlot::OldGeneral);
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(env_.Gets(std::string("Stock/") + s.folder + "/" + code + "/" + code + "_DateList.F10"), 0u);
    }
}

// The convertible bond's list pages as a person sees them with the sample files: every caption,
// date and figure whole inside the page, titles in the title colour.
TEST_F(ConvertiblePagesTest, ListPagesDrawEveryTextWhole) {
    // Sample files are written for this one bond, below the server's root folder.
    sim::WriteSampleF10Files(env_.market, env_.ServerFile("."), {bond_->code});
    TFrameRegistry registry;
    RegisterConvertiblePages(registry);
    const struct {
        TModule module;
        const char* name;
    } cases[] = {{101, "存货明细"}, {100, "应收账款账龄分析"}, {98, "资产减值准备明细表"}, {93, "分红送股"},
                 {92, "业绩概况"}, {91, "十大持有人"}, {88, "份额变动"}, {95, "资产负债表"}, {97, "现金流量表"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TChildBaseFrame> page = registry.CreateModule(c.module);
        ASSERT_NE(page, nullptr);
        Open(*page, [&] {
            const auto lists = page->findChildren<TF10ListView*>();
            // The pages differ in how many lists they have, so any visible list with a text in
            // column 1 counts as loaded. Hidden lists are left out by the loop's own condition.
            return std::any_of(lists.begin(), lists.end(), [](TF10ListView* list) {
                for (int r = 0; list->isVisible() && r < list->topLevelItemCount(); ++r)
                    if (!list->topLevelItem(r)->text(1).isEmpty()) return true;
                return false;
            });
        });
        Settle();
        // Checked only after settling, since texts and sizes may still change while files arrive.
        const auto findings = drawncheck::DrawnFindings(page.get());
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
        // Only pages built on TListPage have this title label, so for the others the cast gives
        // null and the check is skipped.
        if (auto* list = dynamic_cast<TListPage*>(page.get()))
            EXPECT_EQ(list->TitleLabel()->palette().color(QPalette::WindowText), WinColor(kColorTitle));
    }
}

}  // namespace
