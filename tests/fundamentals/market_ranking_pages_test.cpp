// The market-wide pages of the index offscreen against the HTTP test server: boards, financial
// ranking, trade and market rankings, new issues, share-reform lists and plans, over hand-written
// files.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/market/BoardPages.h"
#include "fundamentals/market/FloatDetail.h"
#include "fundamentals/market/MarketKinds.h"
#include "fundamentals/market/NewsPage.h"
#include "fundamentals/market/DocumentsPage.h"
#include "fundamentals/market/RankingPages.h"
#include "fundamentals/market/ReformPages.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals_core/BodyFixture.h"
#include "fundamentals_core/F10Fixtures.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"
#include "support/DrawnCheck.h"
#include "tools/sim/http/SampleF10Files.h"

using namespace corvane;
using namespace f10test;
using viewertest::ProcessUntil;

namespace {

using viewertest::U;
using viewertest::Gb;

// Like the fixture of the per-security pages, but each page is opened for the index 000001 and
// files come from a Body builder. The environment is new for each test, so request counts start
// afresh.
class MarketWidePagesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallQtMessageLoop(); }
    // Takes the finished bytes out of the builder and packs them as the pages expect. Body writes
    // its fields in call order, so the order of the chained calls in the tests is the file layout.
    void Serve(const std::string& relative, const Body& body) {
        const Bytes packed = Pack(body.bytes());
        WriteFile(env_.ServerFile(relative), std::string(packed.begin(), packed.end()));
    }
    // Works for a concrete page and for the base class alike, as ListsDrawEveryTextWhole opens its
    // pages through TChildBaseFrame. The kind is set before the security, so the page knows its
    // folder when it starts to load.
    template <class Page>
    void Open(Page& page, int kind) {
        page.SetCodeTable(env_.codeTable);
        page.SetConfig(env_.config);
        page.resize(900, 700);
        page.show();
        page.SetKind(kind);
        page.SetInnerCode(env_.InnerCode("000001"));
    }
    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
        return texts;
    }
    f10test::F10Environment env_;
};

// The ink of a column caption as the header draws it: its pixels of one colour and the longest
// row of them (an underline runs under the whole caption, a glyph's stroke is short).
struct TInk {
    // Counted over the whole caption area, so a single matching pixel is enough to say that the
    // colour is present.
    int pixels = 0;
    // Restarts on each pixel row and at each gap: hit, hit, miss, hit gives 3 pixels and a longest
    // run of 2.
    int longestRun = 0;
};
// The colour test is passed in, so one scan serves blue, navy and black. It looks at the header as
// painted and not at its settings, so it also catches a caption that is configured but not drawn.
TInk CaptionInk(TF10ListView* list, int column, bool (*ink)(QRgb)) {
    QHeaderView* header = list->header();
    const QImage image = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With bands above the captions, the top 20 pixels are left out so that their ink is not taken
    // for the column's.
    const int top = list->Bands().empty() ? 0 : 20;
    // Two pixels are trimmed on each side to keep the section's border lines out; a border along
    // the bottom would otherwise look like an underline.
    const QRect area = QRect(header->sectionViewportPosition(column), top, header->sectionSize(column), header->height() - top)
                           .adjusted(2, 2, -2, -2);
    TInk found;
    // QRect's bottom and right are the last pixels inside the rectangle, hence the comparisons
    // with <=.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool hit = ink(image.pixel(x, y));
            run = hit ? run + 1 : 0;
            found.pixels += hit ? 1 : 0;
            found.longestRun = std::max(found.longestRun, run);
        }
    }
    return found;
}
// The limits leave room for smoothed glyph edges. The blue ranges of the three tests do not
// overlap: above 200 here, between 90 and 170 for navy, below 70 for black, so no pixel counts for
// two of them.
bool BlueInk(QRgb p) { return qBlue(p) > 200 && qRed(p) < 90 && qGreen(p) < 90; }
bool NavyInk(QRgb p) { return qBlue(p) > 90 && qBlue(p) < 170 && qRed(p) < 50 && qGreen(p) < 50; }
// The last condition keeps dark blue out of black: (0, 0, 60) is dark enough, but its blue exceeds
// its red by 60.
bool BlackInk(QRgb p) { return qRed(p) < 70 && qGreen(p) < 70 && qBlue(p) < 70 && qAbs(qBlue(p) - qRed(p)) < 10; }

// The index's lists as a person sees them with the sample files: dates, figures and captions whole
// (captions on two lines where the lists ask for them).
TEST_F(MarketWidePagesTest, ListsDrawEveryTextWhole) {
    sim::WriteSampleF10Files(env_.market, env_.ServerFile("."), {"000001"});
    // Holds a function that makes the page rather than the page, because the types and constructor
    // arguments differ and only one page should live at a time.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TChildBaseFrame>()> make;
        int kind;
    };
    const Case cases[] = {
        {"今日提示", [] { return std::make_unique<TIndexNewsFrame>(); }, 1},
        {"行业板块", [] { return std::make_unique<TIndexBoardFrame>(); }, 1},
        {"财务数据", [] { return std::make_unique<TIndexFinanceFrame>(); }, 0},
        {"已实施", [] { return std::make_unique<TReformListFrame>(TReformPage::CarriedOut); }, 0},
        {"未实施", [] { return std::make_unique<TReformListFrame>(TReformPage::NotCarriedOut); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TChildBaseFrame> page = c.make();
        Open(*page, c.kind);
        // Filled: every list of the page has its rows.
        ASSERT_TRUE(ProcessUntil([&] {
            // The lists are looked up afresh at each poll. The check for an empty result matters,
            // since all_of is true for an empty range; hidden lists count as filled, because they
            // may have nothing to show.
            const auto lists = page->findChildren<TF10ListView*>();
            return !lists.empty() && std::all_of(lists.begin(), lists.end(), [](TF10ListView* list) {
                return !list->isVisible() || list->topLevelItemCount() > 0;
            });
        }, 30000));
        // Requests still under way are finished and pending events handled before the drawing is
        // examined, so that a late refill cannot change the widths in between.
        env_.Settle();
        QTest::qWait(0);
        const auto findings = drawncheck::DrawnFindings(page.get());
        EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    }
}

}  // namespace

TEST(MarketWideKinds, TablesAnswerModuleOfKindAndDateTexts) {
    // These loops compare each table with the lookup. The explicit pairs further down pin the
    // numbers themselves, as a wrong number in a table would agree with itself here.
    for (const auto& row : kBoardKinds) EXPECT_EQ(ModuleOfKind(TPageFamily::Boards, row.Kind), row.Module);
    for (const auto& row : kTradeKinds) EXPECT_EQ(ModuleOfKind(TPageFamily::TradeRanking, row.Kind), row.Module);
    for (const auto& row : kRankKinds) EXPECT_EQ(ModuleOfKind(TPageFamily::MarketRanking, row.Kind), row.Module);
    for (const auto& row : kNewIssueKinds) EXPECT_EQ(ModuleOfKind(TPageFamily::NewStocks, row.Kind), row.Module);
    const std::pair<int, int> rank[] = {{1, 156}, {2, 157}, {3, 159}, {4, 158}, {5, 161}, {6, 160}};
    for (auto [kind, module] : rank) EXPECT_EQ(ModuleOfKind(TPageFamily::MarketRanking, kind), module);
    EXPECT_EQ(ModuleOfKind(TPageFamily::Boards, 5), 0);
    // 31 December and 30 June have names of their own, one with "年" and one without; another day
    // is written as year, month and day: 20050815 becomes "2005 08.15".
    EXPECT_EQ(ReportDateText(20051231), U("2005年报"));
    EXPECT_EQ(ReportDateText(20050630), U("2005中报"));
    EXPECT_EQ(ReportDateText(20050815), U("2005 08.15"));
    // 200603 splits into 200603 / 100 = 2006 and 200603 % 100 = 3, and the month loses its leading
    // zero.
    EXPECT_EQ(ReformMonthText(200603), U("2006年3月"));
    EXPECT_EQ(ReformMonthText(200512), U("2005年12月"));
}

// --- Financial ranking ------------------------------------------------------------------------

TEST_F(MarketWidePagesTest, FinanceRankingShowsTheListsOfTheClickedIndicator) {
    Body dates(89, 0);
    // Two dates, the newest first; the first becomes entry 0 and is the one loaded on opening.
    dates.U32(1).U16(2).U32(20051231).U32(20050930);
    Serve("Index/CWSJ/DateList.F10", dates);
    // Sixteen lists, one row each, tagged with the list's number: Shenzhen 0-7, Shanghai 8-15.
    Body ranking(89, 106);
    ranking.I32(1).U32(0);
    for (int list = 0; list < 16; ++list) {
        // A 96-byte row: the code in 7 bytes, the name in 25, then eight doubles from offset 32,
        // and 32 + 8 * 8 = 96.
        Block row(96);
        // Adding 100 and cutting the first digit pads the number to two places: list 8 gives
        // "108", then "08", so the code is "L08".
        row.Text(0, 7, "L" + std::to_string(100 + list).substr(1)).Text(7, 25, "name");
        // The value tells both list and indicator: list 14, indicator 6 holds 14.6.
        for (int i = 0; i < 8; ++i) row.F64(32 + 8 * i, list + i / 10.0);
        ranking.U32(1).Add(row);
    }
    Serve("Index/CWSJ/20051231_IndexFinanceRank.F10", ranking);
    TIndexFinanceFrame page;
    Open(page, 0);
    ASSERT_TRUE(ProcessUntil([&] { return page.Shanghai()->topLevelItemCount() == 1; }, 30000));
    EXPECT_EQ(page.DateCombo()->itemText(0), U("2005年报"));
    // The indicators start at column 3, so this is indicator 0 and the lists shown are 0 for
    // Shenzhen and 8 + 0 = 8 for Shanghai.
    EXPECT_EQ(page.ChosenColumn(), 3);
    EXPECT_EQ(page.Shanghai()->topLevelItem(0)->text(1), U("L08"));
    EXPECT_EQ(page.Shenzhen()->topLevelItem(0)->text(1), U("L00"));
    // "净利润增长率" (index 9): list 14 for Shanghai, list 6 for Shenzhen, that column blue.
    page.ChooseColumn(9);
    // Column 9 is indicator 9 - 3 = 6, which gives list 6 for Shenzhen and 8 + 6 = 14 for
    // Shanghai.
    EXPECT_EQ(page.Shanghai()->topLevelItem(0)->text(1), U("L14"));
    EXPECT_EQ(page.Shenzhen()->topLevelItem(0)->text(1), U("L06"));
    EXPECT_EQ(page.Shanghai()->headerItem()->text(9), U("净利润增长率"));
    EXPECT_EQ(page.Shanghai()->LookOf(page.Shanghai()->topLevelItem(0), 9).text, QColor(Qt::blue));
    // Column 3 was the chosen one before; its blue must go when another column is chosen.
    EXPECT_EQ(page.Shanghai()->LookOf(page.Shanghai()->topLevelItem(0), 3).text, QColor(Qt::black));
    EXPECT_EQ(page.Shanghai()->topLevelItem(0)->text(9), U("14.60%"));
    // Number, code and name are no indicators. Choosing one of them must leave both the choice and
    // the lists as they were.
    for (int column : {0, 1, 2}) {
        page.ChooseColumn(column);
        EXPECT_EQ(page.ChosenColumn(), 9);
        EXPECT_EQ(page.Shanghai()->topLevelItem(0)->text(1), U("L14"));
    }
    // Every ranking date comes from the cache once fetched.
    env_.Settle();
    page.DateCombo()->setCurrentIndex(1);
    // Changing the index from code does not emit activated, so the test has to do it for the page
    // to react.
    emit page.DateCombo()->activated(1);
    env_.Settle();
    page.DateCombo()->setCurrentIndex(0);
    emit page.DateCombo()->activated(0);
    env_.Settle();
    // Only the opening fetched the file; the return to entry 0 found it in the cache.
    EXPECT_EQ(env_.Gets("Index/CWSJ/20051231_IndexFinanceRank.F10"), 1u);
}

TEST_F(MarketWidePagesTest, BoardsOfAKindAndTheNewestDateFetchedAgain) {
    Body dates(84, 0);
    dates.U32(1).U16(2).U32(20060105).U32(20051231);
    Serve("Index/GNBK/DateList.F10", dates);
    for (const char* date : {"20060105", "20051231"}) {
        Body boards(84, 101);
        // The 96-byte board record has its name in the first 44 bytes, an integer at 44 and
        // doubles from 48 on. The double at 48 appears in column 2 and the one at 88, five places
        // further, in column 7.
        boards.U32(1).U32(0).U16(1).Add(Block(96).Text(0, 44, Gb("网络概念")).I32(44, 12).F64(48, 12345.678).F64(88, 8.5));
        Serve(std::string("Index/GNBK/") + date + "_IndexBoard.F10", boards);
    }
    TIndexBoardFrame page;
    Open(page, 3);
    EXPECT_EQ(page.Module(), 164);
    ASSERT_TRUE(ProcessUntil([&] { return page.List()->topLevelItemCount() == 1; }, 30000));
    EXPECT_EQ(page.List()->headerItem()->text(0), U("概念"));
    EXPECT_EQ(Column(page.List(), 0), QStringList{U("网络概念")});
    EXPECT_EQ(page.List()->topLevelItem(0)->text(2), U("12,345.68"));
    EXPECT_EQ(page.List()->topLevelItem(0)->text(7), U("8.50%"));
    // The newest date comes fresh each time; an older one from the cache once there.
    for (int pass = 0; pass < 2; ++pass)
        for (int entry : {1, 0}) {
            // The entries are visited in the order 1, 0, 1, 0, so each date is chosen twice and
            // the second visit shows whether the cache is used.
            page.DateCombo()->setCurrentIndex(entry);
            emit page.DateCombo()->activated(entry);
            env_.Settle();
        }
    // Opening plus two visits make 3 for the newest date. The older one was fetched on the first
    // visit and then read from the cache.
    EXPECT_EQ(env_.Gets("Index/GNBK/20060105_IndexBoard.F10"), 3u);
    EXPECT_EQ(env_.Gets("Index/GNBK/20051231_IndexBoard.F10"), 1u);

    // Kind 7 has no row in the table: the module number becomes 0 and the list stays empty.
    TIndexBoardFrame other;
    Open(other, 7);
    env_.Settle();
    EXPECT_EQ(other.Module(), 0);
    EXPECT_EQ(other.List()->topLevelItemCount(), 0);
}

// --- Trade and market rankings, new issues ----------------------------------------------------

TEST_F(MarketWidePagesTest, TradeListsByMarketAndPeriodColumnsAndSigns) {
    // One row per list, its code naming period and list; the file keeps the three top lists
    // (both, Shenzhen, Shanghai) before the three bottom lists.
    Body trade(82, 99);
    trade.I32(1).F64(38722.625);
    // The first letter stands for top or bottom, the second for the market: B both, Z Shenzhen, H
    // Shanghai. The order is that of the file, so moving an entry would mislabel the lists.
    const char* lists[] = {"TB", "TZ", "TH", "BB", "BZ", "BH"};
    for (int period = 0; period < 3; ++period)
        for (const char* list : lists) {
            // The code joins the period and the list name, as in "1TH". The change is the float at
            // offset 32: -0.001 for the top lists, which rounds to zero at two decimals, and -1.5
            // for the bottom ones.
            Block row(80);
            row.I32(0, 1).Text(4, 7, std::to_string(period) + list).Text(11, 21, "n");
            row.F32(32, list[0] == 'T' ? -0.001f : -1.5f);
            trade.U16(1).Add(row);
        }
    Serve("Index/ZDF/IndexTrade.F10", trade);
    TIndexTradeFrame page;
    Open(page, 1);
    ASSERT_TRUE(ProcessUntil([&] { return page.Top()->topLevelItemCount() == 1; }, 30000));
    // Market and period are button ids: 0 both markets, 1 Shenzhen, 2 Shanghai. Consecutive rows
    // change one choice or both, so the test also covers keeping the market while the period
    // changes.
    struct Row {
        int market, period;
        const char *top, *bottom;
    } rows[] = {{0, 0, "0TB", "0BB"}, {1, 0, "0TZ", "0BZ"}, {2, 0, "0TH", "0BH"},
                {2, 1, "1TH", "1BH"}, {1, 2, "2TZ", "2BZ"}, {0, 2, "2TB", "2BB"}};
    for (const Row& row : rows) {
        page.Market()->button(row.market)->click();
        page.Period()->button(row.period)->click();
        // The row count is checked before the text, because topLevelItem(0) is null while a list
        // is empty.
        ASSERT_TRUE(ProcessUntil([&] { return page.Top()->topLevelItemCount() == 1 &&
                                              page.Top()->topLevelItem(0)->text(tcCode) == U(row.top); }, 5000))
            << row.market << row.period;
        EXPECT_EQ(page.Bottom()->topLevelItem(0)->text(tcCode), U(row.bottom));
    }
    // A change of -0.00% draws red, -1.50% green, in the change and price columns.
    QTreeWidgetItem* top = page.Top()->topLevelItem(0);
    // The sign is gone from the text, and the colour follows the rounded figure as well: the tiny
    // fall is not drawn in green.
    EXPECT_EQ(top->text(tcChange), U("0.00%"));
    EXPECT_EQ(page.Top()->LookOf(top, tcClose).text, QColor(Qt::red));
    QTreeWidgetItem* bottom = page.Bottom()->topLevelItem(0);
    EXPECT_EQ(page.Bottom()->LookOf(bottom, tcChange).text, QColor(0, 0x80, 0));
    EXPECT_EQ(page.Bottom()->LookOf(bottom, tcVolume).text, QColor(Qt::black));

    // Counts the columns that are not hidden, whatever their order; ColumnAt below checks the
    // order.
    const auto shown = [&] {
        int n = 0;
        for (int c = 0; c < tcCount; ++c) n += page.Top()->isColumnHidden(c) ? 0 : 1;
        return n;
    };
    EXPECT_EQ(shown(), 11);
    page.SetKind(2);
    // Position and column number are different things here: kind 2 brings the amplitude to
    // position 3 and pushes the change to 4, while tcAmplitude and tcChange keep their values.
    EXPECT_EQ(page.ColumnAt(3), tcAmplitude);
    EXPECT_EQ(page.ColumnAt(4), tcChange);
    EXPECT_FALSE(page.Top()->isColumnHidden(tcAmplitude));
    page.SetKind(4);
    EXPECT_EQ(shown(), 12);
    EXPECT_EQ(page.ColumnAt(3), tcVolume);
    // Going from 12 columns back to 11 shows that a kind also hides what the previous one had
    // added.
    page.SetKind(3);
    EXPECT_EQ(shown(), 11);
    EXPECT_EQ(page.Module(), 153);
}

TEST_F(MarketWidePagesTest, RankDaysInRedAndNewIssueCodeCaption) {
    Body rank(83, 100);
    rank.I32(1).F64(38722.625);
    // Three lists of one row, told apart by the last digit of the code. The page shows 600000, the
    // first list.
    for (int list = 0; list < 3; ++list) rank.U16(1).Add(Block(44).I32(0, 5).Text(4, 7, "60000" + std::to_string(list)).F32(36, 2.5f));
    // Both folders get the same bytes, so the differences in caption and colour can come only from
    // the kind.
    Serve("Index/LXSZ/IndexRank.F10", rank);
    Serve("Index/ZDSP/IndexRank.F10", rank);
    struct Row {
        int kind;
        const char* caption;
        QColor days;
    } rows[] = {{1, "连续上涨天数(天)", Qt::red}, {3, "名次", Qt::black}};
    for (const Row& row : rows) {
        TIndexRankFrame page;
        Open(page, row.kind);
        ASSERT_TRUE(ProcessUntil([&] { return page.List()->topLevelItemCount() == 1; }, 30000));
        EXPECT_EQ(page.List()->headerItem()->text(0), U(row.caption));
        EXPECT_EQ(page.List()->LookOf(page.List()->topLevelItem(0), 0).text, row.days);
        EXPECT_EQ(page.List()->topLevelItem(0)->text(1), U("600000"));  // both markets
        EXPECT_TRUE(page.List()->isColumnHidden(4));
    }
    TIndexNewStockFrame issues;
    // No configuration and no file: the caption of column 1 and the module number are set by the
    // kind alone.
    issues.SetKind(1);
    EXPECT_EQ(issues.List()->headerItem()->text(1), U("申购代码"));
    EXPECT_EQ(issues.Module(), 176);
    issues.SetKind(2);
    EXPECT_EQ(issues.List()->headerItem()->text(1), U("股票代码"));
}

// --- Share-reform lists --------------------------------------------------------------------------

TEST(ReformRows, CarriedOutDatesAndLinksAndTheComparisonFilter) {
    f10::TIndexDataYSSData yss;
    f10::TIndexDataYSS a;
    // The code is a length plus a byte array; without the length the six bytes would not count as
    // text.
    a.Code.Length = 6;
    std::memcpy(a.Code.Bytes.data(), "600001", 6);
    a.Summary = Gb("每10股送3股");
    a.Date = 20060215;
    a.Consideration = 0;
    // Starts as a copy of the first row, so just the fields changed below can account for the
    // differences in the result.
    f10::TIndexDataYSS b = a;
    // A summary of blanks counts as none: its cell shows "-" and not the link text.
    b.Summary = "  ";
    b.Commitment = Gb("承诺");
    b.Date = 0;
    yss.Rows = {a, b};
    const TReformData rows = ReformRows(yss);
    // A set date shows with or without a commitment; the commitment link only with a commitment.
    EXPECT_EQ(rows.rows[0].cells, (QStringList{U("600001"), U(""), U("查看明细"), U("2006-02-15"), U("0.00"), U("-"),
                                               U("0.00"), U("查看")}));
    EXPECT_EQ(rows.rows[1].cells[2], U("-"));
    EXPECT_EQ(rows.rows[1].cells[3], U("-"));
    EXPECT_EQ(rows.rows[1].cells[5], U("查看明细"));

    f10::TIndexDataGGGLData gggl;
    // The second row keeps zeros. A share count of 0 gives an empty cell text, and the dash is
    // left to the drawing.
    gggl.Rows.resize(2);
    gggl.Rows[0].Ratio = 12.5f;
    gggl.Rows[0].Shares = 1234567;
    EXPECT_EQ(ReformRows(gggl).rows[0].cells[3], U("12.50%"));
    EXPECT_EQ(ReformRows(gggl).rows[0].cells[4], U("1,234,567"));
    EXPECT_EQ(ReformRows(gggl).rows[1].cells[4], U(""));  // drawn "-"

    TReformData data;
    for (const char* code : {"A", "B", "C"}) data.rows.push_back({U(code), {}, {}, {}, {}});
    // A belongs to two groups, B to two, and C to none, which decides the cases below.
    data.members = {{U("A"), U("银行")}, {U("A"), U("上海")}, {U("B"), U("银行")}, {U("B"), U("北京")}};
    struct Case {
        // One filter per group kind, an empty string meaning no restriction. A row must match each
        // filter that is set: with "银行" and "上海" only A remains, since B has the first but not the
        // second. The comparison is exact, so "银行 " with a blank finds nothing. C is left out even
        // without filters because it has no membership.
        std::array<QString, f10::rbCount> filters;
        std::vector<std::size_t> rows;
    } cases[] = {
        {{}, {0, 1}},  // the prompts everywhere: rows with at least one membership
        {{U("银行")}, {0, 1}},
        {{U("银行"), U("上海")}, {0}},
        {{U("银行 ")}, {}},
        {{QString(), U("北京")}, {1}},
    };
    for (const Case& c : cases) EXPECT_EQ(FilterReformRows(data, c.filters), c.rows) << c.filters[0].toStdString();
}

TEST_F(MarketWidePagesTest, ReformListLinksDetailWindowNoticesAndReset) {
    // A Shenzhen share whose code names no Shanghai security.
    std::string shenzhen;
    // Takes the first share that fits. A code also listed in Shanghai would not show whether the
    // page really looks in the Shenzhen market.
    for (const auto& security : env_.market.Securities())
        if (shenzhen.empty() && security.kind == common::kKindAShare && security.market == common::kMarketShenzhen &&
            !env_.market.Find(security.code, common::kMarketShanghai))
            shenzhen = security.code;
    ASSERT_FALSE(shenzhen.empty());
    Body yss(91, 108);
    yss.U32(20060301).U16(3);
    // A 32-bit byte count and then the bytes; an empty text is just the count 0.
    auto longText = [](Body& body, const std::string& text) {
        body.I32(static_cast<std::int32_t>(text.size())).Add(Bytes(text.begin(), text.end()));
    };
    // The three rows cover the cases of the links: a summary without a commitment, both of them,
    // and neither, the last with a code the market does not know. Each is written as code, name,
    // summary, date, figure, commitment and price.
    yss.Text(11, "600001").Text(21, Gb("甲"));
    longText(yss, Gb("每10股送3股"));
    yss.I32(20060215).F32(3);
    longText(yss, "");
    yss.F32(5);
    yss.Text(11, shenzhen).Text(21, Gb("乙"));
    longText(yss, Gb("方案乙"));
    yss.I32(20060216).F32(2);
    longText(yss, Gb("承诺乙"));
    yss.F32(0);
    yss.Text(11, "999999").Text(21, Gb("丙"));
    longText(yss, "");
    yss.I32(0).F32(0);
    longText(yss, "");
    yss.F32(0);
    Serve("Index/YJSS/YJSS.F10", yss);
    TReformListFrame page(TReformPage::CarriedOut);
    std::vector<std::pair<int, std::int64_t>> opened;
    // Records the module and the security instead of opening anything, so the notices link can be
    // checked without another page.
    page.OpenModule = [&](TModule module, std::int64_t innerCode) { opened.emplace_back(module, innerCode); };
    page.SetCodeTable(env_.codeTable);
    page.SetConfig(env_.config);
    page.show();
    page.SetInnerCode(env_.InnerCode("000001"));
    EXPECT_EQ(page.Module(), 202);
    ASSERT_TRUE(ProcessUntil([&] { return page.List()->topLevelItemCount() == 3; }, 30000));
    TF10ListView* list = page.List();
    EXPECT_TRUE(list->LookOf(list->topLevelItem(0), 2).underlined);
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 2).text, QColor(Qt::blue));
    // The dash stands for a missing text, so it must not look like a link.
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 5).shown, U("-"));
    EXPECT_FALSE(list->LookOf(list->topLevelItem(0), 5).underlined);
    EXPECT_EQ(list->LookOf(list->topLevelItem(1), 6).shown, U("-"));  // a price of 0

    page.ClickCell(0, 2);
    ASSERT_NE(FloatDetail(), nullptr);
    EXPECT_EQ(FloatDetail()->windowTitle(), U("方案简介 - (600001)甲"));
    EXPECT_EQ(FloatDetail()->Text(), U("每10股送3股"));
    EXPECT_TRUE(FloatDetail()->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(FloatDetail()->windowFlags() & Qt::WindowStaysOnTopHint);
    FloatDetail()->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), U("每10股送3股"));
    TFloatDetail* first = FloatDetail();
    page.ClickCell(1, 5);
    // The same pointer means that the window was reused and its text replaced, not that a second
    // one was opened.
    EXPECT_EQ(FloatDetail(), first) << "one window at most";
    EXPECT_EQ(FloatDetail()->Text(), U("承诺乙"));
    page.ClickCell(0, 5);  // no commitment: the window closes
    // A window that deletes itself on closing goes only when the event loop runs, hence the wait
    // and not an immediate check.
    ASSERT_TRUE(ProcessUntil([&] { return FloatDetail() == nullptr; }, 5000));
    page.ClickCell(1, 2);
    ASSERT_NE(FloatDetail(), nullptr);
    page.ClickCell(1, 0);  // a plain cell closes it too
    ASSERT_TRUE(ProcessUntil([&] { return FloatDetail() == nullptr; }, 5000));

    // "近期公告": the row's own security, a Shenzhen one included; an unknown code opens nothing.
    page.ClickCell(1, 7);
    page.ClickCell(2, 7);
    // One entry for two clicks: the unknown 999999 added nothing. Module 23 is the one that
    // document kind 1 sets.
    EXPECT_EQ(opened, (std::vector<std::pair<int, std::int64_t>>{{23, env_.InnerCode(shenzhen, common::kMarketShenzhen)}}));

    // The carried-out list is not retyped.
    const QPoint code = list->visualRect(list->model()->index(0, 0)).center();
    // A double click arrives as a full click followed by a second press, so both are sent; an
    // editor that opens on a double click would get the events it needs.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, code);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, code);
    QCoreApplication::processEvents();
    for (QLineEdit* e : list->findChildren<QLineEdit*>()) EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(list->topLevelItem(0)->text(0), U("600001"));

    // Leaving the page closes the window.
    page.ClickCell(1, 2);
    ASSERT_NE(FloatDetail(), nullptr);
    page.hide();
    ASSERT_TRUE(ProcessUntil([&] { return FloatDetail() == nullptr; }, 5000));
}

TEST(FloatDetailWindow, PlacedAtTheBottomRightOfTheWorkAreaWithItsOrigin) {
    // Right edge minus width and bottom edge minus height: 1024 - 495 = 529 and 768 - 270 = 498.
    // In the second case the origin counts too: 1920 + 1280 - 495 = 2705 and 40 + 984 - 270 = 754.
    // QRect::right() is one less than left plus width, so using it plainly would be a pixel off.
    EXPECT_EQ(FloatDetailPlace(QRect(0, 0, 1024, 768), QSize(495, 270)), QPoint(529, 498));
    EXPECT_EQ(FloatDetailPlace(QRect(1920, 40, 1280, 984), QSize(495, 270)), QPoint(2705, 754));
}

TEST(FloatDetailWindow, OneRowPerWrappedLineWrappedAgainWhenResized) {
    // The sentence is repeated to be certain that the first paragraph needs several rows. The text
    // mixes LF and CRLF and holds an empty line, so each kind of break is met.
    const QString first = U("第一段：") + U("非流通股股东承诺所持股份自获得上市流通权之日起十二个月内不上市交易。").repeated(3);
    const QString text = first + U("\n第二段\r\n\r\nend");
    ShowFloatDetail(U("方案简介 - (600001)甲"), text);
    TFloatDetail* window = FloatDetail();
    ASSERT_NE(window, nullptr);
    QTreeWidget* lines = window->Lines();
    const auto rows = [&] {
        QStringList shown;
        for (int i = 0; i < lines->topLevelItemCount(); ++i) shown << lines->topLevelItem(i)->text(0);
        return shown;
    };
    // Measures with the list's own font, as the wrapping depends on it; a fixed number of
    // characters per row would not hold on another system.
    const auto fitted = [&] {
        const QFontMetrics metrics(lines->font());
        for (const QString& row : rows())
            if (metrics.horizontalAdvance(row) > window->WrapWidth()) return false;
        return true;
    };
    // The first paragraph takes several rows, each within the width; every paragraph starts a row;
    // read in order the rows give the text back.
    const QStringList narrow = rows();
    EXPECT_GT(narrow.size(), 5);
    EXPECT_TRUE(fitted());
    // The empty line has a row of its own, and no CR is left in the rows.
    EXPECT_EQ(narrow.mid(narrow.size() - 3), (QStringList{U("第二段"), QString(), U("end")}));
    // Joining without a separator shows that wrapping neither lost nor repeated a character; the
    // line breaks of the text are the only thing missing.
    EXPECT_EQ(narrow.join(QString()), first + U("第二段end"));
    EXPECT_TRUE(lines->isHeaderHidden());
    EXPECT_EQ(lines->visualItemRect(lines->topLevelItem(0)).height(), TFloatDetail::kRowHeight);
    // What shows: the first row's text in black.
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The item's rectangle is relative to the viewport and the picture to the window, so it is
    // moved before the pixels are counted.
    const QRect row = lines->visualItemRect(lines->topLevelItem(0)).translated(lines->viewport()->mapTo(window, QPoint(0, 0)));
    int ink = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) ink += BlackInk(image.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(ink, 50);
    // Wider: the lines are wrapped anew, fewer of them.
    window->resize(2 * TFloatDetail::kClientWidth, TFloatDetail::kClientHeight);
    QCoreApplication::processEvents();
    EXPECT_LT(rows().size(), narrow.size());
    EXPECT_TRUE(fitted());
    EXPECT_EQ(rows().join(QString()), first + U("第二段end"));
    ASSERT_EQ(lines->actions().size(), 1);
    EXPECT_EQ(lines->actions().front()->text(), U("复制到剪贴板"));
    lines->actions().front()->trigger();
    // The clipboard gets the original text with its own line ends, not the wrapped rows, so the
    // width of the window does not matter.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    // The window is shared through FloatDetail(), so it is closed here and not left for the next
    // test.
    CloseFloatDetail();
    ASSERT_TRUE(ProcessUntil([&] { return FloatDetail() == nullptr; }, 5000));
}

TEST_F(MarketWidePagesTest, ComparisonFiltersAndReset) {
    Body tybk(93, 110);
    tybk.U32(1).U16(3);
    // Here the name comes before the code, the other way round from the carried-out list. The six
    // floats are alike, so a cell changed by typing stands out from the rest.
    for (const char* code : {"600001", "600002", "600003"}) {
        tybk.Text(21, "n").Text(11, code).I32(0);
        for (int i = 0; i < 6; ++i) tybk.F32(1.5f);
    }
    // Memberships take 62 bytes, 11 for the code and 51 for the group. 600001 is in two groups,
    // 600002 in one and 600003 in none.
    tybk.U16(3).Add(Block(62).Text(0, 11, "600001").Text(11, 51, Gb("银行")))
        .Add(Block(62).Text(0, 11, "600002").Text(11, 51, Gb("钢铁")))
        .Add(Block(62).Text(0, 11, "600001").Text(11, 51, Gb("上海")));
    // The choices of the four filters follow, each list with a 16-bit count; the last two are
    // empty.
    tybk.U16(2).Text(51, Gb("银行")).Text(51, Gb("钢铁")).U16(1).Text(51, Gb("上海")).U16(0).U16(0);
    Serve("Index/TYBK/QLTTYBK.F10", tybk);
    TReformListFrame page(TReformPage::Comparison);
    page.SetCodeTable(env_.codeTable);
    page.SetConfig(env_.config);
    page.show();
    page.SetInnerCode(env_.InnerCode("000001"));
    ASSERT_TRUE(ProcessUntil([&] { return page.List()->topLevelItemCount() == 3; }, 30000));
    QComboBox* industry = page.Filter(f10::rbIndustry);
    EXPECT_EQ(industry->itemText(0), U("按行业查询"));
    // The prompt and two industries make 3, so entry 2 is "钢铁".
    EXPECT_EQ(industry->count(), 3);
    industry->setCurrentIndex(2);
    emit industry->activated(2);
    EXPECT_EQ(Column(page.List(), 0), QStringList{U("600002")});
    industry->setCurrentIndex(0);
    emit industry->activated(0);
    // Back at the prompt, the filter still runs and drops 600003, which has no membership. Only
    // the reset button brings back all three rows.
    EXPECT_EQ(Column(page.List(), 0), (QStringList{U("600001"), U("600002")}));
    page.ResetButton()->click();
    EXPECT_EQ(page.List()->topLevelItemCount(), 3);

    // A cell retyped in place shows the new text; the data stay: a refill shows the file's again.
    TF10ListView* list = page.List();
    const QRect cell = list->visualRect(list->model()->index(0, 3));
    // A double click as it comes: a press and release, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(ProcessUntil([&] {
        // The editor exists only while a cell is being edited, so it is searched for among the
        // list's children at each poll.
        for (QLineEdit* e : list->findChildren<QLineEdit*>()) if (e->isVisible()) editor = e;
        return editor != nullptr;
    }, 5000));
    EXPECT_EQ(editor->text(), U("1.50"));
    // Selecting the old text makes the typed figure replace it; without this "9.99" could be added
    // to "1.50".
    editor->selectAll();
    QTest::keyClicks(editor, "9.99");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(ProcessUntil([&] { return list->LookOf(list->topLevelItem(0), 3).shown == U("9.99"); }, 5000));
    EXPECT_EQ(list->LookOf(list->topLevelItem(1), 3).shown, U("1.50"));
    // The reset fills the list from the data again, so the typed text disappears.
    page.ResetButton()->click();
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 3).shown, U("1.50"));
}

TEST_F(MarketWidePagesTest, PlansByMonthKeepTheMonthList) {
    Body months(96, 0);
    months.U32(0).U16(2).U32(200603).U32(200602);  // stamp 0: still listed
    Serve("Index/GGFA/GGFAList.F10", months);
    for (const char* month : {"200603", "200602"}) {
        Body plans(96, 113);
        // The code is "6" followed by the month, so the row shown tells which file it came from.
        // The plan text has a 16-bit length in front.
        plans.U32(1).U32(0).U16(1).Text(11, std::string("6") + month).Text(13, "n").Text(101, Gb("送股")).U16(4).Add(Bytes{'p', 'l', 'a', 'n'});
        Serve(std::string("Index/GGFA/GGFA_") + month + ".F10", plans);
    }
    TIndexGGFAFrame page;
    page.SetCodeTable(env_.codeTable);
    page.SetConfig(env_.config);
    page.show();
    page.SetInnerCode(env_.InnerCode("000001"));
    EXPECT_EQ(page.Module(), 201);
    ASSERT_TRUE(ProcessUntil([&] { return page.List()->topLevelItemCount() == 1; }, 30000));
    EXPECT_EQ(page.DateCombo()->itemText(0), U("2006年3月"));
    EXPECT_EQ(page.List()->topLevelItem(0)->text(0), U("6200603"));
    EXPECT_EQ(page.List()->topLevelItem(0)->text(3), U("plan"));
    page.DateCombo()->setCurrentIndex(1);
    emit page.DateCombo()->activated(1);
    // Both months have one row, so the count alone could be satisfied by the old month; the code
    // has to change as well.
    ASSERT_TRUE(ProcessUntil([&] { return page.List()->topLevelItemCount() == 1 && page.List()->topLevelItem(0)->text(0) == U("6200602"); }, 30000));
    EXPECT_EQ(page.DateCombo()->count(), 2);
    env_.Settle();
    // Choosing a month loads that month's plans and does not ask for the month list again.
    EXPECT_EQ(env_.Gets("Index/GGFA/GGFAList.F10"), 1u);
}

// --- Header captions -----------------------------------------------------------------------------

TEST(MarketWideHeaders, IndicatorCaptionsBlueAndUnderlinedRankedCaptionNavy) {
    // The pages get no configuration, code table or file: the captions have to be right before
    // anything is loaded.
    TIndexFinanceFrame finance;
    finance.show();
    TIndexTradeFrame trade;
    trade.resize(900, 700);
    trade.show();
    trade.SetKind(1);
    // The flag coloured means at least one pixel of the given ink, and underlined a run of 30
    // pixels or more, which a glyph's stroke at this size does not reach.
    struct Case {
        const char* what;
        TF10ListView* list;
        int column;
        bool (*ink)(QRgb);
        bool coloured, underlined;
    } cases[] = {
        // The financial ranking: the eight indicators of both lists are the choices.
        {"沪市 每股收益增长率", finance.Shanghai(), 3, BlueInk, true, true},
        {"沪市 净利润增长率", finance.Shanghai(), 9, BlueInk, true, true},
        {"深市 股东权益增长率", finance.Shenzhen(), 10, BlueInk, true, true},
        {"深市 代码", finance.Shenzhen(), 1, BlueInk, false, false},
        {"沪市 证券名称", finance.Shanghai(), 2, BlueInk, false, false},
        // Trade kind 1: "涨跌幅" after the name, navy; the rest black.
        {"前50名 涨跌幅", trade.Top(), tcChange, NavyInk, true, false},
        {"后50名 涨跌幅", trade.Bottom(), tcChange, NavyInk, true, false},
        {"前50名 换手率", trade.Top(), tcTurnover, NavyInk, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TInk ink = CaptionInk(c.list, c.column, c.ink);
        EXPECT_EQ(ink.pixels > 0, c.coloured);
        EXPECT_EQ(ink.longestRun >= 30, c.underlined) << ink.longestRun;
        // Black ink must be found where the colour is absent; otherwise an unpainted caption would
        // pass as merely uncoloured.
        if (!c.coloured) {
            EXPECT_GT(CaptionInk(c.list, c.column, BlackInk).pixels, 0);
        }
    }
    // Kind 2 puts "振幅" at position 3: its caption turns navy, that of "涨跌幅" black again.
    trade.SetKind(2);
    EXPECT_GT(CaptionInk(trade.Top(), tcAmplitude, NavyInk).pixels, 0);
    EXPECT_EQ(CaptionInk(trade.Top(), tcChange, NavyInk).pixels, 0);
    EXPECT_GT(CaptionInk(trade.Top(), tcChange, BlackInk).pixels, 0);
}

// --- Notes of the share-reform lists -----------------------------------------------------------------

TEST(ReformNotes, CarriedOutExplainsUnderTheListRelatedUnderTheHeading) {
    // A null name means that the page must show no note at all; underList then has no meaning.
    struct Case {
        TReformPage page;
        const char* name;
        const char* starts;
        bool underList;
    } cases[] = {
        {TReformPage::CarriedOut, "RzPanel1", "    说明：实际对价股数的含义：上市公司股权分置方案折算成流通股股东每10股可获得的股数", true},
        {TReformPage::Related, "RzLabel1", "说明：对价方案是非流通股和流通股相互博弈的过程", false},
        {TReformPage::NotCarriedOut, nullptr, nullptr, false},
        {TReformPage::Comparison, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        TReformListFrame page(c.page);
        page.show();
        SCOPED_TRACE(page.TitleLabel()->text().toStdString());
        // Without a name to look for, each label is searched for the word "说明". A hidden label may
        // contain it, as only what is visible counts.
        if (!c.name) {
            for (QLabel* label : page.findChildren<QLabel*>())
                EXPECT_FALSE(label->isVisible() && label->text().contains(U("说明"))) << label->text().toStdString();
            continue;
        }
        auto* note = page.findChild<QLabel*>(c.name);
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(note->text().startsWith(U(c.starts)));
        // Where a person reads it: under the list, or between the heading and the list.
        const QRect at(note->mapTo(&page, QPoint(0, 0)), note->size());
        // The note, the list and the heading are mapped to the page's coordinates, since their own
        // positions are relative to different parents and could not be compared.
        const QRect list(page.List()->mapTo(&page, QPoint(0, 0)), page.List()->size());
        const QRect heading(page.TitleLabel()->mapTo(&page, QPoint(0, 0)), page.TitleLabel()->size());
        if (c.underList) {
            EXPECT_GT(at.top(), list.bottom());
        } else {
            EXPECT_GT(at.top(), heading.bottom());
            EXPECT_LT(at.bottom(), list.top());
        }
        // A note that runs past the page's edge would be cut off even if its place relative to the
        // list were right.
        EXPECT_TRUE(page.rect().contains(at));
        // Its text is drawn: dark ink inside its rectangle of the page's picture.
        const QImage image = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int ink = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x) ink += BlackInk(image.pixel(x, y)) ? 1 : 0;
        // The label can be visible and well placed and still be painted over or blank; more than
        // 50 dark pixels show that text was really drawn.
        EXPECT_GT(ink, 50);
    }
}
