// The bond and repo pages: their member tables and display rules, and the pages offscreen against
// the HTTP test server over hand-written byte fixtures of the files.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <cstring>

#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/bond/BondPages.h"
#include "fundamentals/bond/RepoPages.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "fundamentals_core/F10Fixtures.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "support/DrawnCheck.h"
#include "platform/GbText.h"

using namespace corvane;
using namespace f10test;
using viewertest::ProcessUntil;

namespace {

using viewertest::U;

// A record body written field by field at the offsets of the file's layout table.
class Body {
public:
    // The whole record starts as zeros, so a field that a test leaves out reads as 0 or as an
    // empty text. Nothing checks the offsets against the size: each write must end inside the
    // bytes reserved here.
    explicit Body(std::size_t size) : bytes_(size, 0) {}
    Body& I32(std::size_t at, std::int32_t v) { return Raw(at, &v, 4); }
    Body& F64(std::size_t at, double v) { return Raw(at, &v, 8); }
    Body& F32(std::size_t at, float v) { return Raw(at, &v, 4); }
    // A short text: its length byte, then its GB2312 bytes.
    Body& Text(std::size_t at, const char* utf8) {
        // The length byte counts GB2312 bytes, not characters: "07国债01" has six characters but a
        // length of 8, four for the digits and two for each Chinese character. The text must stay
        // below 256 bytes to fit that byte.
        const std::string gb = platform::Utf8ToGb(utf8);
        bytes_[at] = static_cast<std::uint8_t>(gb.size());
        return Raw(at + 1, gb.data(), gb.size());
    }
    // A reference into the record. The tests build a Body as a temporary in one chained
    // expression, so the bytes have to be copied before that expression ends; the lambdas below do
    // so by returning Bytes by value.
    const Bytes& bytes() const { return bytes_; }

private:
    // memcpy keeps a write legal at offsets that are not aligned for the type, and returning the
    // Body itself is what lets the writers be chained.
    Body& Raw(std::size_t at, const void* data, std::size_t n) {
        std::memcpy(bytes_.data() + at, data, n);  // little-endian like the files
        return *this;
    }
    Bytes bytes_;
};

// A long text: a 32-bit byte count in front instead of Body::Text's single byte, and no fixed room
// after it. Whatever follows in the file therefore moves with the length of the text.
Bytes Counted(const char* utf8) {
    const std::string gb = platform::Utf8ToGb(utf8);
    return Cat({U32(static_cast<std::uint32_t>(gb.size())), Bytes(gb.begin(), gb.end())});
}

// Joins the header and the blocks in the order given, then packs them as one piece. The blocks
// have no separators, so a block of the wrong size shifts every block after it.
std::string File(int fileClass, int kind, std::initializer_list<Bytes> body) {
    const Bytes packed = Pack(Cat({Header(fileClass, kind), Cat(body)}));
    return std::string(packed.begin(), packed.end());
}

// The text as the list displays it, which can differ from the text stored in the item: a cell that
// stores "0.00%" may be shown as "-". The tests use Text() or QTreeWidgetItem::text() where the
// stored value matters.
QString Shown(TF10ListView* list, int row, int column) {
    return list->LookOf(list->topLevelItem(row), column).shown;
}

// --- Tables ----------------------------------------------------------------------------------------

TEST(BondTables, ModulesFoldersAndFetchModes) {
    // In each row the data kind is the file class plus 14, as in 47 and 61, which helps when
    // checking a new row. Modules 63 and 64 are the two that take the cached file first; the
    // others show the cache and then fetch afresh.
    const struct {
        int module;
        const char* folder;
        const char* file;
        int fileClass, kind;
        std::uint8_t mode;
    } cases[] = {
        {57, "Debt/GZ/FXZL", "%s_Issue.F10", 47, 61, f10::kFetchCacheThenFresh},
        {58, "Debt/GZ/GKXX", "%s_Info.F10", 45, 59, f10::kFetchCacheThenFresh},
        {59, "Debt/GZ/ZQFX", "%s_Data.F10", 46, 60, f10::kFetchCacheThenFresh},
        {62, "Debt/GZ/TFXR", "%s_Issuer.F10", 48, 62, f10::kFetchCacheThenFresh},
        {63, "Debt/GZ/XJQX", "%s_Remain.F10", 49, 63, f10::kFetchCacheFirst},
        {64, "Debt/GZ/XTFX", "%s_Pay.F10", 51, 65, f10::kFetchCacheFirst},
        {66, "Debt/QZ/FXZL", "%s_Issue.F10", 55, 69, f10::kFetchCacheThenFresh},
        {67, "Debt/QZ/GKXX", "%s_Info.F10", 53, 67, f10::kFetchCacheThenFresh},
        {68, "Debt/QZ/ZQFX", "%s_Data.F10", 52, 66, f10::kFetchCacheThenFresh},
        {71, "Debt/QZ/TFXR", "%s_Issuer.F10", 57, 71, f10::kFetchCacheThenFresh},
        {72, "Debt/QZ/XJQX", "%s_Interest.F10", 58, 72, f10::kFetchCacheThenFresh},
        {73, "Debt/QZ/XTFX", "%s_Pay.F10", 59, 73, f10::kFetchCacheThenFresh},
        {75, "Debt/HG/HGGZ", "%s_Rule.F10", 61, 75, f10::kFetchCacheThenFresh},
        {77, "Debt/HG/HGGK", "%s_Info.F10", 60, 74, f10::kFetchCacheThenFresh},
        {78, "Debt/HG/HGGN", "%s_Idea.F10", 62, 76, f10::kFetchCacheThenFresh},
        {79, "Debt/HG/HGPZ", "%s_Kind.F10", 63, 77, f10::kFetchCacheThenFresh},
    };
    for (const auto& c : cases) {
        const f10::TModuleFiles* files = f10::BondModuleFiles(c.module);
        // ASSERT rather than EXPECT, because the lines below dereference the pointer.
        ASSERT_NE(files, nullptr) << c.module;
        EXPECT_EQ(files->Folder, c.folder) << c.module;
        EXPECT_EQ(files->DataFile, c.file) << c.module;
        EXPECT_EQ(files->FileClass, c.fileClass) << c.module;
        EXPECT_EQ(files->DataKind, c.kind) << c.module;
        EXPECT_EQ(files->SingleFileMode, c.mode) << c.module;
    }
    // The numbers just outside the table's ends and the gaps within it. Module 60 is a gap because
    // it belongs to the notices, which have a table of their own, tested next.
    for (int module : {0, 56, 60, 61, 65, 74, 76, 80}) EXPECT_EQ(f10::BondModuleFiles(module), nullptr) << module;
}

TEST(BondTables, NoticeKindsListsAndRepoTexts) {
    const std::pair<int, const char*> kinds[] = {{1, "Debt/GZ/ZQGG"}, {2, "Debt/QZ/ZQGG"}, {3, "Debt/JRZ/ZQGG"},
                                                 {4, "Debt/PJ/ZQGG"}, {5, "Debt/DQ/ZQGG"}};
    // Parallel to kinds: the module at index i belongs to the notice kind at index i, so both
    // arrays must be edited together.
    const int modules[] = {60, 69, 108, 113, 118};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(f10::BondNoticeKindOf(kinds[i].first), nullptr);
        EXPECT_EQ(f10::BondNoticeKindOf(kinds[i].first)->folder, kinds[i].second);
        EXPECT_EQ(f10::BondNoticeKindOf(kinds[i].first)->module, modules[i]);
    }
    // 0 and 6 are the neighbours of the valid range 1 to 5; -1 and 255 are what a missing or
    // byte-sized value could look like.
    for (int kind : {0, 6, -1, 255}) EXPECT_EQ(f10::BondNoticeKindOf(kind), nullptr) << kind;

    // The six lists: sorted by issuer, maturity or payment method; only the corporate-bond
    // same-issuer list converts its code column.
    std::vector<std::tuple<int, int, bool>> lists;
    // The members are flattened into tuples so that one comparison covers the number of rows,
    // their order and their values, and a failure prints the whole table.
    for (const TBondListMember& m : BondListMembers()) lists.emplace_back(m.module, m.sortColumn, m.codeConverted);
    EXPECT_EQ(lists, (std::vector<std::tuple<int, int, bool>>{
                         {62, 2, false}, {63, 4, false}, {64, 7, false}, {71, 2, true}, {72, 4, false}, {73, 7, false}}));

    std::vector<std::tuple<int, std::string, int>> texts;
    // The titles are compared with their leading and trailing spaces, which are part of the text
    // the page shows.
    for (const TRepoTextMember& m : RepoTextMembers()) texts.emplace_back(m.module, m.title, m.bottomHeight);
    EXPECT_EQ(texts, (std::vector<std::tuple<int, std::string, int>>{
                         {75, " 国债回购规则 ", 55}, {78, " 国债回购概念 ", 55}, {79, " 国债回购品种 ", 88}}));
}

TEST(BondListRules, RelatedListsCompareNumbersAsNumbersAndTextsAsStoredBytes) {
    const struct {
        const char* a;
        const char* b;
        int column;
        int order;
    } cases[] = {
        {"2.90%", "10.00%", 6, -1},          // numbers, not texts
        {"10.5", "9", 5, 1},
        {"1.50", "1.5", 8, 0},
        {"-", "2007-01-01", 3, -1},          // "-" before every date
        {"2006-12-31", "2007-01-01", 4, -1},
        {"财政部", "财政部", 2, 0},
        {"按年付息", "到期一次还本付息", 7, 0},  // by the GB2312 bytes (worked out below)
    };
    // As plain texts the first two cases would come out the other way: "10.00%" sorts before
    // "2.90%" and "10.5" before "9", since the first characters decide.
    for (const auto& c : cases) {
        const int order = BondListCompare(U(c.a), U(c.b), c.column);
        // For column 7 the order is worked out here and the 0 in the table is not used. 按 starts
        // with byte 0xB0 and 到 with 0xB5 in GB2312, so the expected result is -1. Equal texts in
        // that column would need another rule, as the fallback is 1.
        const int expected = c.column == 7 ? (platform::Utf8ToGb(c.a) < platform::Utf8ToGb(c.b) ? -1 : 1) : c.order;
        // Just the sign of the comparison counts, so it is reduced to -1, 0 or 1 before the check.
        EXPECT_EQ((order > 0) - (order < 0), expected) << c.a << " " << c.b;
    }
}

// Pages without a server: the download centre they made goes with the test.
class BondRules : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallQtMessageLoop(); }
    void TearDown() override { f10::THttpDownCenterFactory::FreeHttpDownCenter(); }
};

// Before any file: units stay, the rest "-" (zero record).
TEST_F(BondRules, AClearedProfileShowsTheUnitsAndDashesTheRest) {
    // The page gets no code table, configuration or code, so what it shows comes from its
    // constructor alone.
    const auto treasury = NewBondProfilePage(TBondFamily::Treasury);
    TF10ListView* list = treasury->List(0);
    ASSERT_EQ(list->topLevelItemCount(), 12);
    for (int row = 0; row < 12; ++row) {
        // Row 4 is the face value and row 5 the term. Their zero values keep a unit and so are not
        // turned into a dash, unlike the ten other rows.
        const QString shown = Shown(list, row, 1);
        if (row == 4) EXPECT_EQ(shown, U("0.00元"));
        else if (row == 5) EXPECT_EQ(shown, U("0年"));
        else EXPECT_EQ(shown, U("-")) << row;
    }
    EXPECT_EQ(list->topLevelItem(0)->text(0), U("债券简称"));
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 0).background, WinColor(kColorBand));

    const auto corporate = NewBondProfilePage(TBondFamily::Corporate);
    TF10ListView* four = corporate->List(0);
    // The corporate profile puts two caption and value pairs in each row, so its values are in
    // columns 1 and 3 and seven rows are enough.
    ASSERT_EQ(four->topLevelItemCount(), 7);
    EXPECT_EQ(Shown(four, 2, 1), U("0.00元"));
    EXPECT_EQ(Shown(four, 2, 3), U("0年"));
    EXPECT_EQ(four->topLevelItem(4)->text(0), U("上市日期 "));
    EXPECT_EQ(Shown(four, 5, 1), U("-"));

    const auto issue = NewBondIssuePage(TBondFamily::Treasury);
    EXPECT_EQ(Shown(issue->List(0), 2, 1), U("0.00亿元"));
    EXPECT_EQ(Shown(issue->List(0), 5, 1), U("0.00元"));
    EXPECT_EQ(Shown(issue->List(0), 8, 1), U("0年"));
    EXPECT_EQ(Shown(issue->List(0), 4, 1), U("-"));

    TBondInterestPage interest(TBondFamily::Treasury);
    EXPECT_EQ(Shown(interest.List(0), 0, 1), U("0次"));
    EXPECT_EQ(Shown(interest.List(0), 2, 1), U("-"));
    EXPECT_EQ(Shown(interest.List(0), 4, 3), U("-"));
    // Row 3 is the explanation's link cell. The stored text is read here, not the shown one, to
    // prove that the link text is not there before a file has been loaded.
    EXPECT_EQ(interest.List(0)->topLevelItem(3)->text(1), QString());
}

TEST_F(BondRules, AnEmptyRepoTextAndAnOverviewWithoutRatesKeepTheirDesignHeights) {
    // With no lines the height is 52, and a page that has just been built must already have it;
    // the last test of the file finds the same 52 after a file that does not belong to the page.
    EXPECT_EQ(TRepoTextPage::DetailHeight(0), 52);
    TRepoTextPage rules(75);
    EXPECT_EQ(rules.DetailPanel()->height(), 52);
    TRepoOverviewPage overview;
    EXPECT_EQ(overview.DetailPanel()->height(), TRepoOverviewPage::kEmptyDetailHeight);
    EXPECT_EQ(overview.Fixed()->topLevelItem(2)->text(0), U("回购品种"));
}

// --- The pages against the HTTP test server --------------------------------------------------------

class BondPagesTest : public ::testing::Test {
protected:
    // The codes come from the simulated market rather than from constants. Each security is kept
    // in two forms: the text code names the files on the server, the inner code is what the pages
    // are given.
    void SetUp() override {
        platform::InstallQtMessageLoop();
        const sim::F10SampleRoles roles = sim::SampleF10Roles(env_.market);
        treasury_ = roles.treasuryBond->code;
        corporate_ = roles.corporateBond->code;
        repo_ = roles.repo->code;
        treasuryCode_ = roles.treasuryBond->InnerCode();
        corporateCode_ = roles.corporateBond->InnerCode();
        repoCode_ = roles.repo->InnerCode();
    }
    // Puts a file where a page asks for it: folder, code, then the code again as the start of the
    // file name, as in Debt/GZ/GKXX/<code>/<code>_Info.F10. Serving the same name again is how a
    // test changes what the next refresh brings.
    void Serve(const std::string& folder, const std::string& code, const std::string& name, const std::string& bytes) {
        WriteFile(env_.ServerFile(folder + "/" + code + "/" + code + name), bytes);
    }
    // The code table and the configuration go in before the inner code, which is what makes the
    // page load. The caller's condition is then polled while events run, because the download ends
    // later. The ASSERT returns from Open, not from the calling test.
    void Open(TChildBaseFrame& page, std::int64_t innerCode, const std::function<bool()>& filled) {
        page.SetCodeTable(env_.codeTable);
        page.SetConfig(env_.config);
        page.show();
        page.SetInnerCode(innerCode);
        ASSERT_TRUE(ProcessUntil(filled, 30000));
    }
    // The stored text of a cell, or an empty string for a row that is not there yet. That lets a
    // wait condition poll a list whose rows appear with the download.
    static QString Text(QTreeWidget* list, int row, int column) {
        return row < list->topLevelItemCount() ? list->topLevelItem(row)->text(column) : QString();
    }

    f10test::F10Environment env_;
    std::string treasury_, corporate_, repo_;
    std::int64_t treasuryCode_ = 0, corporateCode_ = 0, repoCode_ = 0;
};

TEST_F(BondPagesTest, ProfilesShowTheirTermsAndTheCorporateTableFitsItsRows) {
    // The offsets do not follow the order of the rows: 109 fills row 0, 171 row 1, 8 row 2 and 160
    // row 3; the numbers and dates from 184 on then follow in order. The 1 at offset 0 stands
    // where other fixtures put a separate U32(1).
    Serve("Debt/GZ/GKXX", treasury_, "_Info.F10",
          File(45, 59, {Body(248).I32(0, 1).Text(8, "2007年记账式国债").Text(109, "07国债01").Text(160, "记账式")
                            .Text(171, "010701").F64(184, 100).I32(192, 7).I32(196, 20070305).I32(200, 0)
                            .I32(204, 21000101).I32(208, 20140305).F64(216, 0.004).Text(224, "固定利率").bytes()}));
    auto page = NewBondProfilePage(TBondFamily::Treasury);
    TF10ListView* list = page->List(0);
    Open(*page, treasuryCode_, [&] { return Text(list, 0, 1) == U("07国债01"); });
    // Dates are stored as yyyymmdd numbers, so 20070305 becomes 2007年03月05日. Rows 7 and 8 hold 0
    // and 21000101, and both are shown as a dash.
    const char* expected[] = {"07国债01", "010701", "2007年记账式国债", "记账式", "100.00元", "7年",
                              "2007年03月05日", "-", "-", "2014年03月05日", "-", "固定利率"};
    for (int row = 0; row < 12; ++row) EXPECT_EQ(Shown(list, row, 1), U(expected[row])) << row;
    // The value is not zero, but with two decimals its text is. The item keeps "0.00%" while the
    // loop above found a dash on display, so the dash is put in when the cell is shown and does
    // not replace the stored text.
    EXPECT_EQ(list->topLevelItem(10)->text(1), U("0.00%"));  // a yield of 0.004
    EXPECT_EQ(static_cast<Qt::Alignment>(list->topLevelItem(4)->textAlignment(1)), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(page->StatusPanel()->isVisible());

    // The corporate record has its own layout and size, 424 bytes against 248: offset 171, the
    // code in a treasury record, holds the issuer here, and the code is at 272.
    Serve("Debt/QZ/GKXX", corporate_, "_Info.F10",
          File(53, 67, {Body(424).I32(0, 1).Text(8, "公司债券").Text(109, "公司债").F64(136, 100).I32(144, 20060101)
                            .I32(148, 20060201).F64(152, 4.5).Text(160, "AAA").Text(171, "发行公司")
                            .Text(272, "122001").I32(284, 5).I32(288, 20101231).I32(292, 20110101)
                            .Text(296, "固定利率").Text(317, "评级公司").bytes()}));
    auto corporate = NewBondProfilePage(TBondFamily::Corporate);
    TF10ListView* four = corporate->List(0);
    Open(*corporate, corporateCode_, [&] { return Text(four, 0, 1) == U("公司债券"); });
    EXPECT_EQ(Text(four, 0, 3), U("发行公司"));
    EXPECT_EQ(Text(four, 5, 1), U("4.50%"));
    EXPECT_EQ(Text(four, 6, 3), U("评级公司"));
    // The panel follows the last of the seven rows, whatever the font.
    std::vector<int> heights;
    // Two font sizes, each followed by Relayout, so that a height fixed for one font cannot pass.
    for (int pixels : {12, 24}) {
        four->setFont(ViewerFont(pixels));
        corporate->Relayout();
        heights.push_back(corporate->Panel(0)->height());
        EXPECT_EQ(heights.back(), four->ContentHeight(0) + 2 * TBondPage::kMargin + 13) << pixels;
        // Measures ContentHeight a second way, from the drawn rows. QRect::bottom() is the last
        // pixel inside the rectangle, hence the 1; the rectangle is relative to the viewport, so
        // the header and both frame edges are added.
        EXPECT_EQ(four->visualItemRect(four->topLevelItem(6)).bottom() + 1 + four->header()->sizeHint().height() +
                      2 * four->frameWidth(),
                  four->ContentHeight(0));
    }
    // Makes sure the larger font really changed the layout, as the equalities above would also
    // hold if both heights were the same.
    EXPECT_GT(heights[1], heights[0]);
}

TEST_F(BondPagesTest, TheCorporateIssueListsItsGuaranteesInFileOrder) {
    auto guarantee = [](std::int32_t date, const char* name) {
        return Body(200).I32(0, date).Text(4, "企业法人").Text(35, name).Text(136, "五年").Text(167, "连带责任").bytes();
    };
    // The issuer's part of the file, kept in a variable because the second file below repeats it
    // with no guarantees after it.
    const Bytes block = Body(400).Text(0, "发行股份有限公司").F64(104, 0).Text(177, "法定名称").Text(278, "张三")
                            .Text(299, "上海市").bytes();
    // After the stamp and the issuer block comes a 32-bit count, then that many guarantee records.
    // The first has the later date and the later name, so sorting by either would swap the two and
    // be noticed.
    Serve("Debt/QZ/FXZL", corporate_, "_Issue.F10",
          File(55, 69, {U32(1), block, U32(2), guarantee(20060105, "担保人B"), guarantee(0, "担保人A")}));
    auto page = NewBondIssuePage(TBondFamily::Corporate);
    Open(*page, corporateCode_, [&] { return page->List(2)->topLevelItemCount() == 2; });
    EXPECT_EQ(Text(page->List(2), 0, 2), U("担保人B"));  // file order
    EXPECT_EQ(Text(page->List(2), 1, 2), U("担保人A"));
    EXPECT_EQ(Shown(page->List(2), 1, 0), U("-"));       // date 0
    EXPECT_EQ(Shown(page->List(0), 1, 1), U("0.00亿元"));
    EXPECT_EQ(Text(page->List(1), 0, 3), U("张三"));
    EXPECT_EQ(Text(page->List(1), 1, 1), U("上海市"));
    EXPECT_EQ(Shown(page->List(1), 1, 3), QString());     // the issuer table shows no dashes
    // The list panel just holds its two rows.
    TF10ListView* list = page->List(2);
    EXPECT_EQ(page->Panel(2)->height(), list->ContentHeight(0) + 2 * TBondPage::kMargin + 13);

    // No guarantee: an empty list 53 pixels high and no empty-data picture.
    Serve("Debt/QZ/FXZL", corporate_, "_Issue.F10", File(55, 69, {U32(1), block, U32(0)}));
    // The same path now holds the shorter file, so the list must go from two rows to none, which
    // is what the wait looks for.
    page->RefreshData();
    ASSERT_TRUE(ProcessUntil([&] { return list->topLevelItemCount() == 0; }, 30000));
    EXPECT_EQ(page->Panel(2)->height(), 53);
    EXPECT_FALSE(page->StatusPanel()->isVisible());
}

TEST_F(BondPagesTest, TheInterestPageOffersTheExplanationOnlyForARealText) {
    // Builds the file from blocks since the note in the middle has no fixed length. 24 bytes come
    // before its count: with "无" the next block starts at 24 + 4 + 2 = 30, with the six characters
    // of the second note at 24 + 4 + 12 = 40.
    auto interest = [](const char* note, std::uint32_t stamp) {
        // The first period has a rate of 0 and the second 3.25, so one file covers both the dash
        // and the formatted percentage in column 3.
        const Bytes rate = Body(36).I32(0, 20060101).I32(4, 20061231).F32(8, 0).Text(12, "调整").bytes();
        const Bytes rate2 = Body(36).I32(0, 20070101).I32(4, 20071231).F32(8, 3.25f).Text(12, "上调").bytes();
        return File(46, 60, {U32(stamp), U32(1), Body(8).F64(0, 0.5).bytes(), Body(8).F64(0, 3.5).bytes(), Counted(note),
                             Body(41).Text(0, "每年6月1日").bytes(), Body(4).I32(0, 20140601).bytes(),
                             Body(8).F64(0, 2.25).bytes(), Body(8).F64(0, 0).bytes(), Body(31).Text(0, "按年付息").bytes(),
                             Body(21).Text(0, "单利").bytes(), U32(2), rate, rate2});
    };
    Serve("Debt/GZ/ZQFX", treasury_, "_Data.F10", interest("无", 1));
    TBondInterestPage page(TBondFamily::Treasury);
    TF10ListView* detail = page.List(0);
    Open(page, treasuryCode_, [&] { return page.List(1)->topLevelItemCount() == 2; });
    EXPECT_EQ(Text(detail, 0, 1), U("1次"));
    EXPECT_EQ(Shown(detail, 3, 1), U("-"));  // "无": no link
    EXPECT_EQ(Shown(detail, 1, 3), U("-"));  // a spread of 0
    EXPECT_EQ(Shown(page.List(1), 0, 3), U("-"));
    EXPECT_EQ(Text(page.List(1), 1, 3), U("3.25%"));
    // Column 0 numbers the periods from 1, so the second row reads "2".
    EXPECT_EQ(Text(page.List(1), 1, 0), U("2"));

    // A real explanation under a stamp of 0: both lists filled, the empty-data picture over them.
    Serve("Debt/GZ/ZQFX", treasury_, "_Data.F10", interest("利率每年调整", 0));
    page.RefreshData();
    // The link text proves that the new file has been read into the page. The picture is waited
    // for separately, so the test does not depend on which of the two appears first.
    ASSERT_TRUE(ProcessUntil([&] { return Text(detail, 3, 1) == TBondInterestPage::kLinkText; }, 30000));
    ASSERT_TRUE(ProcessUntil([&] { return page.StatusPanel()->isVisible(); }, 30000));
    EXPECT_EQ(page.List(1)->topLevelItemCount(), 2);
    const auto look = detail->LookOf(detail->topLevelItem(3), 1);
    EXPECT_EQ(look.text, QColor(Qt::blue));
    EXPECT_TRUE(look.underlined);

    // Hovered: red with the hand cursor; elsewhere blue again.
    const QRect link = detail->visualItemRect(detail->topLevelItem(3));
    // A point inside the link cell: the header gives the left edge of column 1, the row's
    // rectangle the height. Both are in viewport coordinates, as the mouse event needs.
    const QPoint over(detail->header()->sectionViewportPosition(1) + 10, link.center().y());
    QMouseEvent move(QEvent::MouseMove, over, detail->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent runs the handler before it returns, so the colour and the cursor can be checked at
    // once without waiting.
    QApplication::sendEvent(detail->viewport(), &move);
    EXPECT_EQ(detail->LookOf(detail->topLevelItem(3), 1).text, QColor(Qt::red));
    EXPECT_EQ(detail->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // The same row but column 0, so the cell must lose its highlight by column and not just by
    // row.
    const QPoint away(5, link.center().y());
    QMouseEvent leave(QEvent::MouseMove, away, detail->viewport()->mapToGlobal(away), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(detail->viewport(), &leave);
    EXPECT_EQ(detail->LookOf(detail->topLevelItem(3), 1).text, QColor(Qt::blue));

    // The focus moved onto the link cell (by the keyboard as by a click) opens the explanation.
    EXPECT_FALSE(page.Note()->isVisible());
    // Row 2 is in the link's column but is not the link, so moving there must leave the note
    // closed; the next move, to row 3, opens it.
    detail->setCurrentItem(detail->topLevelItem(2), 1);
    EXPECT_FALSE(page.Note()->isVisible());
    detail->setCurrentItem(detail->topLevelItem(3), 1);
    ASSERT_TRUE(page.Note()->isVisible());
    EXPECT_EQ(page.Note()->Memo()->toPlainText(), U("利率每年调整"));
    EXPECT_EQ(page.Note()->Title()->text(), U("利率说明"));
    // As the form places it: 277 x 173, inside the page, its texts whole.
    viewertest::Settle();
    // The position is exact, not relative to the font or to the lists, so a change to the note's
    // placement has to be made here too.
    EXPECT_EQ(page.Note()->geometry(), QRect(121, 127, 277, 173));
    EXPECT_TRUE(page.rect().contains(page.Note()->geometry()));
    const auto findings = drawncheck::DrawnFindings(&page);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    // A click on the page itself closes the note again.
    page.DoClick();
    EXPECT_FALSE(page.Note()->isVisible());
}

TEST_F(BondPagesTest, RelatedListsSortByTheirColumnAndNumbersAsNumbers) {
    // The offsets 0, 51, 73, 176, 180, 184, 192, 196 and 228 fill columns 0 to 8 in that order.
    // Issuer, amount and payment method are the same for all bonds, so the order of the rows can
    // come just from the arguments.
    auto bond = [](const char* name, const char* code, std::int32_t issued, std::int32_t maturity, float rate) {
        return Body(232).Text(0, name).Text(51, code).Text(73, "财政部").I32(176, issued).I32(180, maturity)
            .F64(184, 280).F32(192, rate).Text(196, "按年付息").F32(228, 1.5f).bytes();
    };
    // The count is 16 bits wide here, not 32 as in the issue file. The maturities 2010, 2015 and
    // 2008 must give B, A, C, which differs from the file's order, so an unsorted list would fail.
    Serve("Debt/GZ/XJQX", treasury_, "_Remain.F10",
          File(49, 63, {U32(1), U16(3), bond("A", "010001", 20050101, 20100101, 10.0f),
                        bond("B", "010002", 0, 20150101, 2.9f), bond("C", "010003", 20040101, 20080101, 4.0f)}));
    auto page = NewBondListPage(63);
    TF10ListView* list = page->List(0);
    Open(*page, treasuryCode_, [&] { return list->topLevelItemCount() == 3; });
    // The latest maturity first.
    EXPECT_EQ(Text(list, 0, 0), U("B"));
    EXPECT_EQ(Text(list, 2, 0), U("C"));
    // The column the list is sorted by is drawn in blue and the others in black. After the sort by
    // column 3 further down, the blue must have moved there.
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 4).text, QColor(Qt::blue));
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 3).text, QColor(Qt::black));
    EXPECT_TRUE(list->isColumnHidden(8));
    // The captions as drawn: blue (they sort the list), each whole inside the page.
    viewertest::Settle();
    // Fixed to one pixel format before the colours are read, so the counts do not depend on what
    // grab() returns.
    const QImage header = list->header()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int c = 0; c < 8; ++c) {
        int blue = 0;
        // Each visible caption is examined between its own section edges; column 8 is hidden and
        // left out. More than 20 clearly blue pixels are asked for, so a few tinted ones at the
        // edges of letters do not count as a blue caption.
        const int left = list->header()->sectionViewportPosition(c);
        for (int y = 0; y < header.height(); ++y)
            for (int x = left; x < left + list->header()->sectionSize(c) && x < header.width(); ++x)
                if (qBlue(header.pixel(x, y)) > 200 && qRed(header.pixel(x, y)) < 90 && qGreen(header.pixel(x, y)) < 90) ++blue;
        EXPECT_GT(blue, 20) << c;
    }
    const auto findings = drawncheck::DrawnFindings(page.get());
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
    // The hidden column is filled all the same: its 1.5 is stored as "1.50".
    EXPECT_EQ(Text(list, 0, 8), U("1.50"));
    EXPECT_EQ(Text(list, 0, 5), U("280"));
    // The rates 10, 2.9 and 4 must come out as 2.90%, 4.00% and 10.00%; compared as texts, 10.00%
    // would be first.
    list->sortByColumn(6, Qt::AscendingOrder);
    EXPECT_EQ(Text(list, 0, 6), U("2.90%"));
    EXPECT_EQ(Text(list, 2, 6), U("10.00%"));
    list->sortByColumn(3, Qt::AscendingOrder);
    EXPECT_EQ(Text(list, 0, 3), U("-"));  // the bond without issue date first
    EXPECT_EQ(list->LookOf(list->topLevelItem(0), 3).text, QColor(Qt::blue));

    // Mode 1: the cached list stands for the next showing; only a refresh downloads it again.
    const std::string file = "Debt/GZ/XJQX/" + treasury_ + "/" + treasury_ + "_Remain.F10";
    // Requests still under way have to finish before the count is taken, or they would be added to
    // those of the second page.
    env_.Settle();
    const std::size_t gets = env_.Gets(file);
    // A second page for the same bond in the same environment finds the file that the first one
    // left in the cache. It fills its three rows without another request.
    auto again = NewBondListPage(63);
    Open(*again, treasuryCode_, [&] { return again->List(0)->topLevelItemCount() == 3; });
    env_.Settle();
    EXPECT_EQ(env_.Gets(file), gets);
    again->RefreshData();
    env_.Settle();
    EXPECT_EQ(env_.Gets(file), gets + 1);
}

TEST_F(BondPagesTest, TheCorporateSameIssuerListConvertsItsCodes) {
    // The code holds a Chinese character on purpose: digits have the same bytes in GB2312 and
    // UTF-8, so a plain code would look right even without the conversion.
    Serve("Debt/QZ/TFXR", corporate_, "_Issuer.F10",
          File(57, 71, {U32(1), U16(1), Body(232).Text(0, "X").Text(51, "债01").Text(73, "发行公司").bytes()}));
    auto page = NewBondListPage(71);
    Open(*page, corporateCode_, [&] { return page->List(0)->topLevelItemCount() == 1; });
    EXPECT_EQ(Text(page->List(0), 0, 1), U("债01"));
    EXPECT_EQ(Text(page->List(0), 0, 2), U("发行公司"));
}

TEST_F(BondPagesTest, NoticesListTheCatalogueAndShowTheChosenNoticeFromItsFirstLine) {
    const std::string folder = "Debt/QZ/ZQGG";
    // The id at offset 0 links a title to its text: id 7 leads to the file ending in
    // _7_Content.F10.
    auto title = [](std::int32_t id, const char* text, std::int32_t date) {
        return Body(156).I32(0, id).I32(4, 1).Text(8, text).I32(152, date).bytes();
    };
    // The last 16-bit number before the titles is their count. The second title has no date and
    // must show a dash in the list.
    Serve(folder, corporate_, "_Titles.F10",
          File(44, 57, {U32(1), B({0}), U16(0), U16(2), title(7, "发行公告", 20060105), title(9, "付息公告", 0)}));
    // The text begins with an empty line and a line of spaces. Both must be dropped, and the
    // remaining line break is read back as a single \n.
    Serve(folder, corporate_, "_7_Content.F10", File(44, 58, {U32(0), U32(0), Counted("\r\n   \r\n正文第一行\r\n第二行")}));
    Serve(folder, corporate_, "_9_Content.F10", File(44, 58, {U32(0), U32(0), Counted("付息")}));
    TBondNoticesPage page(2);
    EXPECT_EQ(page.Module(), 69);
    page.resize(700, 560);
    // No title is selected by the test: waiting for the text shows that the page opens the first
    // notice by itself.
    Open(page, corporateCode_, [&] { return page.Content()->toPlainText().startsWith(U("正文")); });
    EXPECT_EQ(page.Content()->toPlainText(), U("正文第一行\n第二行"));
    EXPECT_EQ(page.Heading()->text(), U("发行公告"));
    EXPECT_EQ(Text(page.List(), 0, 1), U("2006年01月05日"));
    EXPECT_EQ(Text(page.List(), 1, 1), U("-"));
    // Choosing a row must change both the text and the heading; the heading is checked after the
    // wait because the text arrives by download.
    page.List()->setCurrentItem(page.List()->topLevelItem(1));
    ASSERT_TRUE(ProcessUntil([&] { return page.Content()->toPlainText() == U("付息"); }, 30000));
    EXPECT_EQ(page.Heading()->text(), U("付息公告"));

    // Refresh fetches the chosen notice again, cached or not.
    const std::string notice = folder + "/" + corporate_ + "/" + corporate_ + "_9_Content.F10";
    env_.Settle();
    const std::size_t gets = env_.Gets(notice);
    page.RefreshData();
    env_.Settle();
    EXPECT_EQ(env_.Gets(notice), gets + 1);
    // Another bond forgets the notice chosen for this one.
    page.SetInnerCode(treasuryCode_);
    // The chosen notice belongs to one bond, so its document must be gone as soon as the code
    // changes, before any new catalogue arrives.
    EXPECT_FALSE(page.Item()->CurrentDocument().has_value());
}

TEST_F(BondPagesTest, RefreshBeforeAnyNoticeAsksNothingAndAPageWithoutKindStaysEmpty) {
    // A catalogue without titles: no notice is chosen, and a refresh asks for no "_0_" notice.
    Serve("Debt/GZ/ZQGG", treasury_, "_Titles.F10", File(44, 57, {U32(1), B({0}), U16(0), U16(0)}));
    TBondNoticesPage page(1);
    // An empty catalogue gives nothing visible to wait for, so the condition counts the request on
    // the server instead.
    Open(page, treasuryCode_, [&] { return env_.Gets("Debt/GZ/ZQGG/" + treasury_ + "/" + treasury_ + "_Titles.F10") == 1; });
    env_.Settle();
    page.RefreshData();
    env_.Settle();
    EXPECT_EQ(env_.Gets("Debt/GZ/ZQGG/" + treasury_ + "/" + treasury_ + "_0_Content.F10"), 0u);
    EXPECT_FALSE(page.Item()->CurrentDocument().has_value());

    // Kind 0 has no entry in the notice table, so the page reports module 0. It is given a valid
    // bond all the same, to show that the missing kind alone keeps it from asking.
    TBondNoticesPage none(0);
    EXPECT_EQ(none.Module(), 0);
    none.SetCodeTable(env_.codeTable);
    none.SetConfig(env_.config);
    none.SetInnerCode(corporateCode_);
    env_.Settle();
    EXPECT_EQ(env_.Gets("Debt/QZ/ZQGG/" + corporate_ + "/" + corporate_ + "_Titles.F10"), 0u);
    // One past the last kind, which must behave like 0.
    TBondNoticesPage six(6);
    EXPECT_EQ(six.Module(), 0);
}

TEST_F(BondPagesTest, ACodeTextKeysTheSameFilesAsTheInnerCodeAndAnUnsafeOneNone) {
    Serve("Debt/GZ/GKXX", treasury_, "_Info.F10", File(45, 59, {Body(248).I32(0, 1).Text(109, "07国债01").bytes()}));
    const std::string file = "Debt/GZ/GKXX/" + treasury_ + "/" + treasury_ + "_Info.F10";
    auto page = NewBondProfilePage(TBondFamily::Treasury);
    Open(*page, treasuryCode_, [&] { return Text(page->List(0), 0, 1) == U("07国债01"); });
    env_.Settle();
    const std::size_t gets = env_.Gets(file);
    // With the inner code back at 0, the text set next is all the page has to name its files.
    page->SetInnerCode(0);
    page->SetCode(treasury_);
    ASSERT_TRUE(ProcessUntil([&] { return Text(page->List(0), 0, 1) == U("07国债01"); }, 30000));
    env_.Settle();
    // One more request although the file is cached: module 58 shows the cached copy and then
    // fetches a fresh one.
    EXPECT_EQ(env_.Gets(file), gets + 1);
    // Refresh by the text, as there is no inner code.
    page->RefreshData();
    env_.Settle();
    EXPECT_EQ(env_.Gets(file), gets + 2);
    // A text that is not letters and digits reaches no path and no address.
    // Every request but the test's own settling ones.
    auto fileRequests = [&] {
        std::size_t n = 0;
        // Adds 1 for each path without "/settle/", since the comparison's bool converts to 0 or 1.
        for (const sim::HttpSimRequest& r : env_.server->Requests()) n += r.path.find("/settle/") == std::string::npos;
        return n;
    };
    // Counted over all paths, so that a request to an unexpected address is noticed as well as one
    // for the known file.
    const std::size_t requests = fileRequests();
    // Placed after the folder Debt/GZ/GKXX, this text would climb one level and lead to Debt/GZ/x,
    // which is the cache path checked below.
    page->SetCode("../x");
    env_.Settle();
    viewertest::Settle();
    EXPECT_EQ(page->DataItem()->LocalFolder(), "");
    EXPECT_EQ(env_.Gets(file), gets + 2);
    EXPECT_EQ(fileRequests(), requests);
    EXPECT_FALSE(std::filesystem::exists(env_.CacheFile("Debt/GZ/x")));
    // The profile of the previous bond must not stay on the page under a code that was refused.
    EXPECT_EQ(Text(page->List(0), 0, 1), QString());
}

TEST_F(BondPagesTest, TheRepoOverviewAndTextPages) {
    // The first rate record is mostly zeros, to show which cells get a dash: the maturity does,
    // while the term and the count stay "0.00" and "0". The fields at 60, 64, 68 and 72 fill
    // columns 2 to 5.
    Serve("Debt/HG/HGGK", repo_, "_Info.F10",
          File(60, 74, {U32(1), Body(314).Text(0, "GC001").Text(51, "204001").Text(58, "国债质押式回购").bytes(), U16(2),
                        Body(76).Text(0, "07国债01").Text(51, "010701").F32(60, 0).I32(64, 0).I32(68, 0).F32(72, 2.5f).bytes(),
                        Body(76).Text(0, "07国债02").Text(51, "010702").F32(60, 7).I32(64, 20140305).I32(68, 100).F32(72, 75).bytes()}));
    TRepoOverviewPage overview;
    Open(overview, repoCode_, [&] { return overview.Rates()->topLevelItemCount() == 2; });
    EXPECT_EQ(Text(overview.Fixed(), 0, 1), U("GC001"));
    EXPECT_EQ(Text(overview.Fixed(), 2, 1), U("国债质押式回购"));
    EXPECT_EQ(Shown(overview.Rates(), 0, 3), U("-"));       // maturity 0
    EXPECT_EQ(Shown(overview.Rates(), 0, 5), U("2.50%"));
    EXPECT_EQ(Shown(overview.Rates(), 0, 2), U("0.00"));    // no dashes on this page
    EXPECT_EQ(Shown(overview.Rates(), 0, 4), U("0"));
    EXPECT_EQ(Shown(overview.Rates(), 1, 3), U("2014年03月05日"));
    EXPECT_GT(overview.DetailPanel()->height(), TRepoOverviewPage::kEmptyDetailHeight);

    // A long paragraph wraps, and the panel grows with the wrapped lines.
    const std::string longText(600, 'a');
    Serve("Debt/HG/HGPZ", repo_, "_Kind.F10", File(63, 77, {U32(1), Counted(longText.c_str())}));
    TRepoTextPage kinds(79);
    Open(kinds, repoCode_, [&] { return !kinds.Memo()->toPlainText().isEmpty(); });
    EXPECT_GT(kinds.DisplayedLines(), 1);
    // The height must follow the wrapped lines on display, not the paragraphs of the text, of
    // which there is one.
    EXPECT_EQ(kinds.DetailPanel()->height(), TRepoTextPage::DetailHeight(kinds.DisplayedLines()));
    EXPECT_EQ(kinds.TitleLabel()->text(), U(" 国债回购品种 "));
    // A file of another page (the concept's class) changes nothing.
    Serve("Debt/HG/HGGZ", repo_, "_Rule.F10", File(62, 76, {U32(1), Counted("概念")}));
    TRepoTextPage rules(75);
    rules.SetCodeTable(env_.codeTable);
    rules.SetConfig(env_.config);
    rules.SetInnerCode(repoCode_);
    // A refused file leaves nothing to wait for, so Open is not used: the requests and then the
    // page's own events are allowed to finish before the page is checked for being unchanged.
    env_.Settle();
    viewertest::Settle();
    EXPECT_EQ(rules.Memo()->toPlainText(), QString());
    EXPECT_EQ(rules.DetailPanel()->height(), 52);
}

}  // namespace
