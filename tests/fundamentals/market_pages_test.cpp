// The market-information pages offscreen against the HTTP test server: news channels, documents
// and code lists, over hand-written files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <cstring>

#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/market/ArticleView.h"
#include "fundamentals/market/CodeListPage.h"
#include "fundamentals/market/DocumentsPage.h"
#include "fundamentals/market/MarketKinds.h"
#include "fundamentals/market/NewsPage.h"
#include "fundamentals_core/F10Fixtures.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"
#include "support/DrawnCheck.h"

using namespace corvane;
using namespace f10test;
using viewertest::ProcessUntil;

namespace {

using viewertest::U;
using viewertest::Gb;

// --- Hand-written files, from the layout tables -------------------------------------------------
Bytes I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
// Copies the bit pattern with memcpy, since reading a double through an integer pointer is
// undefined behaviour, and writes it as two 32-bit words, the low one first. Swapping the words
// would give the page a meaningless time or figure.
Bytes F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return Cat({U32(static_cast<std::uint32_t>(bits)), U32(static_cast<std::uint32_t>(bits >> 32))});
}
// A text field of n bytes: its length byte, the GB2312 bytes, zeros.
Bytes Field(std::string_view utf8, std::size_t n) {
    // The length byte counts GB2312 bytes, not characters: a title of five Chinese characters
    // stores 10. The copy has no bound of its own, so the converted text must fit in n - 1 bytes,
    // and n must be at least 1 for the length byte.
    const std::string gb = Gb(utf8);
    Bytes out(n, 0);
    out[0] = static_cast<std::uint8_t>(gb.size());
    std::copy(gb.begin(), gb.end(), out.begin() + 1);
    return out;
}
// Long text has a 32-bit byte count in front and no padding, unlike Field. The argument must
// already be GB2312, because nothing is converted here; plain ASCII can be passed as it is.
Bytes Counted(std::string_view gb) { return Cat({U32(static_cast<std::uint32_t>(gb.size())), Text(gb)}); }

// The type decides how the page words the periods: type 4 with 2006 becomes "2006年". The periods
// are written in the order given, newest first in these tests, and an empty list gives a count of
// 0 with no records after it.
Bytes FileList(std::uint32_t type, std::initializer_list<std::int32_t> periods) {
    Bytes out = Cat({Header(81, 96), U32(20060105), U32(type), U32(static_cast<std::uint32_t>(periods.size()))});
    for (std::int32_t p : periods) out = Cat({out, I32(p), Field("", 256)});
    return out;
}
// One title record as UTF-8 text; Titles converts it. The id also names the article's file, so id
// 11 leads the page to 11_Content.F10.
struct Title {
    std::int32_t id;
    const char* author;
    const char* title;
    const char* note;
};
// Writes the records back to back, with the same time in each. The whole part of 38722.625 is the
// day and the fraction the time of day: 0.625 * 24 = 15 hours. The page shows only the day.
Bytes Titles(std::initializer_list<Title> titles) {
    Bytes out = Cat({Header(81, 97), U32(20060105), U32(0), U32(static_cast<std::uint32_t>(titles.size()))});
    for (const Title& t : titles)
        out = Cat({out, I32(t.id), Field(t.author, 256), Field(t.title, 256), Field("", 256), Field(t.note, 256), U32(0),
                   F64(38722.625)});  // 2006-01-05 15:00
    return out;
}
// Wraps an article body with its 32-bit length. Callers run Chinese text through Gb first; the
// line ends go in untouched, which lets a test check how the page's own copy rewrites them.
Bytes Article(std::string_view gb) { return Cat({Header(81, 98), U32(20060105), U32(0), Counted(gb), U32(0), U32(0)}); }

// The number is what DocTitle::type refers to. It is written as a full 32-bit value, so numbers
// above 255 such as 300 can be told from those that share their low byte.
struct DocType {
    std::int32_t no;
    const char* name;
};
// The type need not be among the catalogue's types, and the date is a decimal yyyymmdd number,
// 20060105 for 5 January 2006. The id names the document's file.
struct DocTitle {
    std::int32_t id, type;
    const char* title;
    std::int32_t date;
};
// Two tables in a row, types before titles, each with a 16-bit count where FileList and Titles use
// 32 bits. Types and titles are joined by number alone, so a title with an unlisted type is still
// a valid record.
Bytes Catalogue(std::initializer_list<DocType> types, std::initializer_list<DocTitle> titles) {
    Bytes out = Cat({Header(10, 17), U32(20060105), B({0}), U16(static_cast<std::uint16_t>(types.size()))});
    for (const DocType& t : types) out = Cat({out, I32(t.no), Field(t.name, 24)});
    out = Cat({out, U16(static_cast<std::uint16_t>(titles.size()))});
    for (const DocTitle& t : titles) out = Cat({out, I32(t.id), I32(t.type), Field(t.title, 144), I32(t.date)});
    return out;
}
Bytes Document(std::string_view gb) { return Cat({Header(10, 18), U32(1), U32(2), Counted(gb)}); }

// Googletest builds a new fixture for each test, so the request counts and the cache of one test
// do not reach the next. Serve puts a file on the test server and Cache puts one where the page
// keeps its downloads; the tests tell the two sources apart by counting requests.
class MarketPagesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallQtMessageLoop(); }

    // Packs the content before writing it, as the pages expect packed files. The file has to be
    // there before the page asks for it, so tests call this ahead of Open.
    void Serve(const std::string& relative, const Bytes& content) {
        const Bytes packed = Pack(content);
        WriteFile(env_.ServerFile(relative), std::string(packed.begin(), packed.end()));
    }
    void Cache(const std::string& relative, const Bytes& content) {
        const Bytes packed = Pack(content);
        env_.Cache(relative, std::string(packed.begin(), packed.end()));
    }
    // The code table and the configuration go in before the kind and the security, because those
    // two settle which folder is read, as in "Stock/News/600016/". The page is shown at a fixed
    // size, so that visibility checks hold and mouse positions fall on laid-out rows.
    template <class Page>
    void Open(Page& page, int kind, std::int64_t innerCode) {
        page.SetCodeTable(env_.codeTable);
        page.SetConfig(env_.config);
        page.resize(700, 560);
        page.show();
        page.SetKind(kind);
        page.SetInnerCode(innerCode);
    }
    std::int64_t Index() const { return env_.InnerCode("000001"); }
    // Reads the items themselves, in row order, so the text of a hidden column is returned as
    // well.
    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
        return texts;
    }
    static QStringList Entries(QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        return texts;
    }

    // Belongs to the fixture, so it outlives the pages, which are locals of the test bodies and
    // still use its server and code table while they are destroyed.
    F10Environment env_;
};

}  // namespace

// --- Tables ----------------------------------------------------------------------------------------

TEST(MarketKinds, ChannelTableAgainstTheListedRows) {
    // The count agrees with channels 1 to 63 and 100 to 113: 63 + 14 = 77. The lookups of 0, 64,
    // 99 and 114 further down probe just outside those two runs.
    EXPECT_EQ(kNewsChannels.size(), 77u);
    // Captions are compared with their blanks: most have one on both sides, while " 股改公告" has only
    // the leading one. An empty caption is a legitimate value too.
    struct Row {
        int channel;
        const char* folder;
        bool perSecurity;
        int module;
        const char* caption;
    } rows[] = {
        {1, "Index/JRTS", false, 120, " 今日提示 "},     {14, "Index/GJCJ", false, 134, " 国际财讯 "},
        {24, "Index/GGDP", false, 185, " 个股评论 "},    {28, "Index/HYBK", false, 162, ""},
        {47, "Index/GGPL", false, 144, " 公告点评 "},    {50, "Index/GGQJ", false, 133, " 个股新闻 "},
        {51, "Index/MJZL", false, 147, " 名人名家 "},    {53, "Index/BGZL", false, 150, " B股资讯 "},
        {54, "Stock/News", true, 27, " 公司资讯 "},      {55, "Stock/Comment", true, 28, " 公司评论 "},
        {56, "Fund/News", false, 53, " 资讯与评论 "},    {59, "Debt/ZZ/News", true, 81, " 公司资讯 "},
        {60, "Debt/ZZ/Comment", true, 82, " 公司评论 "}, {62, "Debt/JRZ/News", false, 0, ""},
        {63, "Debt/JRZ/ZQGG", false, 108, ""},           {100, "Index/GGFA", false, 201, ""},
        {105, "Index/QLTGGGG", false, 206, " 股改公告"}, {109, "Index/ZCDT", false, 210, " 政策动态"},
        {113, "Index/QZXT", false, 214, " 权证学堂 "},
    };
    // The ASSERT ends the test at a missing channel, because the checks after it read through the
    // pointer.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.channel);
        const TNewsChannel* c = FindNewsChannel(row.channel);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Folder, row.folder);
        EXPECT_EQ(c->PerSecurity, row.perSecurity);
        EXPECT_EQ(c->Module, row.module);
        EXPECT_EQ(c->Caption, row.caption);
    }
    // The numbers on either side of both runs, and the largest byte value, must find nothing
    // rather than a neighbouring row.
    for (int channel : {0, 64, 99, 114, 255}) EXPECT_EQ(FindNewsChannel(channel), nullptr) << channel;
    // The other containers' channels open their modules, and every channel of the
    // table answers ModuleOfKind from the same row.
    const std::pair<int, int> otherContainers[] = {{54, 27}, {55, 28}, {56, 53}, {57, 61}, {58, 70},
                                                   {59, 81}, {60, 82}, {61, 76}, {63, 108}};
    for (auto [channel, module] : otherContainers) EXPECT_EQ(ModuleOfKind(TPageFamily::News, channel), module);
    for (int channel = 100; channel <= 113; ++channel)
        EXPECT_EQ(ModuleOfKind(TPageFamily::News, channel), 201 + channel - 100);
    for (const TNewsChannel& row : kNewsChannels) EXPECT_EQ(ModuleOfKind(TPageFamily::News, row.Channel), row.Module);
    // An unknown news channel answers 0, a real number that the page takes over, whereas an
    // unknown document kind answers nothing. The two results must not be merged.
    EXPECT_EQ(ModuleOfKind(TPageFamily::News, 70), 0);
    for (const TDocumentKind& row : kDocumentKinds) EXPECT_EQ(ModuleOfKind(TPageFamily::Documents, row.Kind), row.Module);
    EXPECT_EQ(ModuleOfKind(TPageFamily::Documents, 7), std::nullopt);
    for (const TCodeListKind& row : kCodeListKinds) EXPECT_EQ(ModuleOfKind(TPageFamily::CodeList, row.Kind), row.Module);
}

TEST(MarketKinds, KindsAndChannelsSetTheModuleNumber) {
    using F = TPageFamily;
    // The families treat unknown kinds differently: News, CodeList and Boards answer 0, while
    // Documents, TradeRanking and NewStocks answer nothing. The numbers do not simply follow the
    // kinds either: channels 13, 50 and 14 give 132, 133 and 134, and market rankings 3 and 4 give
    // 159 and 158.
    const struct {
        F family;
        int kind;
        std::optional<int> module;  // nothing: the page keeps its number
    } cases[] = {
        {F::Documents, 1, 23}, {F::Documents, 4, 26}, {F::Documents, 5, 51}, {F::Documents, 6, 52},
        {F::Documents, 0, std::nullopt}, {F::Documents, 7, std::nullopt},
        {F::News, 1, 120}, {F::News, 13, 132}, {F::News, 50, 133}, {F::News, 14, 134}, {F::News, 47, 144},
        {F::News, 24, 185}, {F::News, 51, 147}, {F::News, 52, 148}, {F::News, 53, 150}, {F::News, 32, 167},
        {F::News, 40, 178}, {F::News, 48, 187}, {F::News, 49, 188}, {F::News, 28, 162}, {F::News, 54, 27},
        {F::News, 55, 28}, {F::News, 56, 53}, {F::News, 57, 61}, {F::News, 58, 70}, {F::News, 59, 81},
        {F::News, 60, 82}, {F::News, 61, 76}, {F::News, 62, 0}, {F::News, 63, 108}, {F::News, 100, 201},
        {F::News, 105, 206}, {F::News, 113, 214}, {F::News, 114, 0}, {F::News, 0, 0},
        {F::CodeList, 1, 175}, {F::CodeList, 2, 186}, {F::CodeList, 3, 0}, {F::CodeList, 0, 0},
        {F::TradeRanking, 1, 151}, {F::TradeRanking, 5, 155}, {F::TradeRanking, 0, std::nullopt},
        {F::MarketRanking, 1, 156}, {F::MarketRanking, 2, 157}, {F::MarketRanking, 3, 159},
        {F::MarketRanking, 4, 158}, {F::MarketRanking, 5, 161}, {F::MarketRanking, 6, 160},
        {F::Boards, 1, 162}, {F::Boards, 4, 165}, {F::Boards, 5, 0}, {F::Boards, 0, 0},
        {F::NewStocks, 1, 176}, {F::NewStocks, 2, 177}, {F::NewStocks, 3, std::nullopt},
    };
    // Whether there is a module is compared first, and the numbers only when both sides have one,
    // since reading an empty optional is undefined. The family is printed as a number next to the
    // kind to identify a failing case.
    for (const auto& c : cases) {
        const std::optional<TModule> module = ModuleOfKind(c.family, c.kind);
        EXPECT_EQ(module.has_value(), c.module.has_value()) << int(c.family) << "/" << c.kind;
        if (module && c.module) {
            EXPECT_EQ(*module, *c.module) << int(c.family) << "/" << c.kind;
        }
    }
}

TEST(MarketKinds, PeriodTexts) {
    // The type decides how the digits are split. For type 1, 200523 is year 200523 / 100 = 2005
    // and week 200523 % 100 = 23. Types 2 and 7 read the last two digits as a month without a
    // leading zero, whereas type 0 takes a full yyyymmdd date and keeps the zeros.
    struct Row {
        std::uint32_t type;
        std::int32_t period;
        const char* text;
    } rows[] = {
        {1, 200523, "2005年 第23周"}, {3, 200502, "2005年 第2季度"}, {4, 2005, "2005年"},
        {7, 200503, "2005年3月"},     {2, 200512, "2005年12月"},      {0, 20050315, "2005年03月15日"},
    };
    for (const Row& row : rows) EXPECT_EQ(NewsPeriodCaption(row.type, row.period), U(row.text)) << row.type;
}

TEST(MarketKinds, TempContentKeepsTheBytesAndEndsEveryLineWithCrLf) {
    // A lone CR, a lone LF and a CRLF pair each count as one line end, so existing pairs are not
    // doubled and blank lines survive. A last line without an end gets one. The text stops at a
    // zero byte, which is why that input is built with an explicit length. The GB2312 bytes pass
    // through undecoded.
    struct Row {
        std::string in, out;
    } rows[] = {
        {"a\nb", "a\r\nb\r\n"},         {"a\r\nb\r\n", "a\r\nb\r\n"}, {"a\rb", "a\r\nb\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},   {std::string("ab\0cd", 5), "ab\r\n"},
        {"\xb9\xab\xb8\xe6\n", "\xb9\xab\xb8\xe6\r\n"},
    };
    for (const Row& row : rows) EXPECT_EQ(TempContentBytes(row.in), row.out);
}

TEST(MarketKinds, ViewLinks) {
    // "view:" is found in any letter case and anywhere in the address. IsView says only that the
    // word was there: with letters, zero, a negative number or nothing behind it the number is 0,
    // so a caller has to check both members.
    struct Row {
        const char* url;
        bool view;
        int number;
    } rows[] = {
        {"view:1234", true, 1234},   {"VIEW:1234", true, 1234}, {"xview:1234", true, 1234},
        {"about:blank#View:77", true, 77}, {"view:abc", true, 0},  {"view:0", true, 0},
        {"view:-5", true, 0},        {"view:", true, 0},        {"http://127.0.0.1/a.html", false, 0},
    };
    for (const Row& row : rows) {
        const TViewLink link = ParseViewLink(U(row.url));
        EXPECT_EQ(link.IsView, row.view) << row.url;
        EXPECT_EQ(link.Number, row.number) << row.url;
    }
}

TEST(MarketKinds, DocumentTextStartsAtItsFirstNonBlankLine) {
    // Leading lines holding nothing but blanks and tabs are dropped, while the empty line between
    // the paragraphs stays. Text with no other content gives an empty string.
    EXPECT_EQ(DocumentText(Gb("\r\n   \n\t\n正文第一行\n\n第二行")), U("正文第一行\n\n第二行"));
    EXPECT_EQ(DocumentText(Gb("  \n ")), U(""));
}

// --- News page -------------------------------------------------------------------------------------

TEST_F(MarketPagesTest, NewsFlowFromFileListToArticleAndItsCopy) {
    // The page walks these files in order: the period list, then Titles_1 for the entry "最新", then
    // the content file of the first title, id 11. The entry "最新" is added by the page and stands
    // for page number 1, not for a period in the list.
    Serve("Index/JRTS/FileList.F10", FileList(4, {2006, 2005}));
    Serve("Index/JRTS/Titles_1.F10", Titles({{11, "记者甲", "今日提示一", "注"}, {12, "记者乙", "今日提示二", ""}}));
    Serve("Index/JRTS/11_Content.F10", Article(Gb("<html><body>\n<p>第一段</p>\r\n<p>第二段</p></body></html>")));
    Serve("Index/JRTS/12_Content.F10", Article(Gb("<p>另一篇</p>")));
    TIndexNewsFrame page;
    Open(page, 1, Index());
    EXPECT_EQ(page.Module(), 120);
    // The article is the last link of the chain, so once its second paragraph shows, the period
    // and title lists can be checked without further waiting.
    ASSERT_TRUE(ProcessUntil([&] { return page.Article()->toPlainText().contains(U("第二段")); }, 30000));
    EXPECT_EQ(Entries(page.TimeList()), (QStringList{U("最新"), U("2006年"), U("2005年")}));
    EXPECT_EQ(Column(page.TitleList(), 1), (QStringList{U("今日提示一"), U("今日提示二")}));
    EXPECT_EQ(page.TitleList()->topLevelItem(0)->text(3), U("2006年01月05日"));
    EXPECT_EQ(page.ArticleTitle()->text(), U("今日提示一"));
    // The records carry an author and a note, yet this channel hides both columns. Which columns
    // show depends on the channel, not on the data.
    EXPECT_TRUE(page.TitleList()->isColumnHidden(0));
    EXPECT_TRUE(page.TitleList()->isColumnHidden(2));
    // The copy follows the TempContentBytes rules: the lone LF after the body tag became CRLF, the
    // existing CRLF stayed single, and the unfinished last line got an end.
    EXPECT_EQ(env_.CacheBytes("Index/JRTS/TempContent.html"),
              Gb("<html><body>\r\n<p>第一段</p>\r\n<p>第二段</p></body></html>\r\n"));

    // A click on the second title loads its article; Page Up and Down leave the period.
    QTreeWidget* list = page.TitleList();
    // The item's rectangle is in viewport coordinates, so the click has to go to the viewport;
    // sent to the list itself, it would be offset by the frame.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    ASSERT_TRUE(ProcessUntil([&] { return page.Article()->toPlainText().contains(U("另一篇")); }, 30000));
    EXPECT_EQ(page.ArticleTitle()->text(), U("今日提示二"));
    page.TimeList()->setFocus();
    QTest::keyClick(page.TimeList(), Qt::Key_PageDown);
    QTest::keyClick(page.TimeList(), Qt::Key_PageUp);
    EXPECT_EQ(page.TimeList()->currentIndex(), 0);

    // Refresh asks for the article shown again, nothing else.
    const std::size_t before = env_.server->Requests().size();
    page.RefreshData();
    env_.Settle();
    // Two in total: one for the click on the second title, one for the refresh.
    EXPECT_EQ(env_.Gets("Index/JRTS/12_Content.F10"), 2u);
    EXPECT_EQ(env_.server->Requests().size(), before + 2);  // the article and the test's settling request
}

TEST_F(MarketPagesTest, NewsFetchModesByPeriod) {
    // The newest period and "最新" come fresh when on line; an older period from the cache.
    Serve("Index/JRTS/FileList.F10", FileList(4, {2006, 2005}));
    // "最新" reads Titles_1, while the other entries put the period itself into the file name.
    for (const char* page : {"1", "2006", "2005"})
        Serve(std::string("Index/JRTS/Titles_") + page + ".F10", Titles({{7, "", "标题", ""}}));
    Serve("Index/JRTS/7_Content.F10", Article("<p>x</p>"));
    // The same three files lie in the cache as well, so the title list fills either way and the
    // request count alone shows which source was used.
    for (const char* page : {"1", "2006", "2005"})
        Cache(std::string("Index/JRTS/Titles_") + page + ".F10", Titles({{7, "", "标题", ""}}));
    TIndexNewsFrame frame;
    Open(frame, 1, Index());
    ASSERT_TRUE(ProcessUntil([&] { return frame.TimeList()->count() == 3 && frame.TitleList()->topLevelItemCount() == 1; },
                             30000));
    // The counts run on over the whole test. Opening the page has already fetched Titles_1 once,
    // so choosing "最新" again makes 2; 2006 is the newest period and is fetched, and 2005 comes
    // from the cache with 0 requests.
    struct Row {
        int entry;
        const char* file;
        std::size_t gets;
    } rows[] = {{1, "Index/JRTS/Titles_2006.F10", 1}, {2, "Index/JRTS/Titles_2005.F10", 0}, {0, "Index/JRTS/Titles_1.F10", 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        frame.TimeList()->setCurrentIndex(row.entry);
        // Setting the index from code does not make a combo box emit activated, which Qt reserves
        // for a choice by the user, so the test emits it itself.
        emit frame.TimeList()->activated(row.entry);
        env_.Settle();
        EXPECT_EQ(env_.Gets(row.file), row.gets);
        ASSERT_TRUE(ProcessUntil([&] { return frame.TitleList()->topLevelItemCount() == 1; }, 30000));
    }
}

TEST_F(MarketPagesTest, AnEmptyFileListRequestsNoTitlesAndRefreshBeforeAnArticleNothing) {
    Serve("Index/HSGG/FileList.F10", FileList(0, {}));
    TIndexNewsFrame page;
    Open(page, 2, Index());
    // The single entry is a notice and not a period; it must not lead to a request for titles.
    ASSERT_TRUE(ProcessUntil([&] { return page.TimeList()->count() == 1; }, 30000));
    EXPECT_EQ(page.TimeList()->itemText(0), U("日期列表为空"));
    page.RefreshData();
    env_.Settle();
    // Goes through the whole request log, so a request for titles or for an article at any point
    // of the test would fail here, the refresh included.
    for (const auto& request : env_.server->Requests())
        EXPECT_TRUE(request.path == "/Index/HSGG/FileList.F10" || request.path.starts_with("/settle/")) << request.path;
    // The panel may be up already or appear with a later event, so the wait runs only if the first
    // look fails.
    EXPECT_TRUE(page.StatusPanel()->isVisible() || ProcessUntil([&] { return page.StatusPanel()->isVisible(); }, 5000));
}

TEST_F(MarketPagesTest, ChannelColumnsAndFoldersOfASecuritysChannel) {
    TIndexNewsFrame page;
    // The page has neither configuration nor code table yet: headings, hidden columns and the
    // module number follow from the channel alone.
    page.SetKind(51);
    EXPECT_EQ(page.TitleList()->headerItem()->text(0), U("专家名称"));
    EXPECT_EQ(page.TitleList()->headerItem()->text(1), U("最近观点"));
    EXPECT_TRUE(page.TitleList()->isColumnHidden(2));
    page.SetKind(52);
    EXPECT_EQ(page.TitleList()->headerItem()->text(2), U("趋势"));
    EXPECT_FALSE(page.TitleList()->isColumnHidden(2));
    EXPECT_FALSE(page.TitleList()->isColumnHidden(0));
    page.SetKind(62);
    EXPECT_EQ(page.Module(), 0);

    // For a channel kept per security, the code becomes a folder of its own below the channel's
    // folder. The page was used for other channels before, so nothing of them may remain in its
    // paths.
    Serve("Stock/News/600016/FileList.F10", FileList(4, {2006}));
    Open(page, 54, env_.InnerCode("600016"));
    EXPECT_EQ(page.Module(), 27);
    EXPECT_EQ(page.Item()->LocalFolder(), "Stock/News/600016/");
    EXPECT_EQ(page.Item()->RemoteFolder(), env_.server->Url("/") + "Stock/News/600016/");
    env_.Settle();
    EXPECT_EQ(env_.Gets("Stock/News/600016/FileList.F10"), 1u);
    // A channel without a folder asks for nothing.
    page.SetKind(70);
    page.SetInnerCode(env_.InnerCode("600016"));
    env_.Settle();
    // Still the one request made by channel 54. Naming the same security again must not bring back
    // the folder of the previous channel.
    EXPECT_EQ(env_.Gets("Stock/News/600016/FileList.F10"), 1u);
}

// The institutions' views as a person sees them: names, trend and date whole beside the titles.
TEST_F(MarketPagesTest, InstitutionsViewsDrawTheirNamesTrendAndDateWhole) {
    Serve("Index/JGGD/FileList.F10", FileList(4, {2006}));
    // A long title competes with the name, trend and date columns for the width, which is where
    // cut-off text would show.
    Serve("Index/JGGD/Titles_1.F10", Titles({{5, "汇通证券研究所", "大盘有望震荡走高，关注银行与地产板块的轮动机会", "看多"},
                                             {6, "盛明证券", "短期调整不改中期向上格局", "看空"}}));
    TIndexNewsFrame page;
    Open(page, 52, Index());
    ASSERT_TRUE(ProcessUntil([&] { return page.TitleList()->topLevelItemCount() == 2; }, 30000));
    viewertest::Settle();
    const auto findings = drawncheck::DrawnFindings(&page);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
}

TEST_F(MarketPagesTest, AHostileArticleRunsAndFetchesNothing) {
    const std::string port = env_.server->Url("/");
    // The article tries a script, a style sheet, a frame, a picture from the server and a picture
    // from the local disk, next to one ordinary paragraph that must still be shown.
    const std::string html = "<html><head><script>document.write('已运行');</script>"
                             "<link rel=stylesheet href=\"" + port + "s.css\"></head><body><p>正文可见</p>"
                             "<iframe src=\"" + port + "frame.html\"></iframe><img src=\"" + port + "x.png\">"
                             "<img src=\"file:///etc/hostname\"></body></html>";
    Serve("Index/JRTS/FileList.F10", FileList(4, {2006}));
    Serve("Index/JRTS/Titles_1.F10", Titles({{5, "", "标题", ""}}));
    Serve("Index/JRTS/5_Content.F10", Article(Gb(html)));
    TIndexNewsFrame page;
    Open(page, 1, Index());
    ASSERT_TRUE(ProcessUntil([&] { return page.Article()->toPlainText().contains(U("正文可见")); }, 30000));
    // The page is painted before the request log is read, so that anything asked for during layout
    // or drawing would already be in it.
    const QImage shot = page.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    env_.Settle();
    EXPECT_FALSE(page.Article()->toPlainText().contains(U("已运行")));
    for (const char* path : {"/x.png", "/frame.html", "/s.css"}) EXPECT_TRUE(env_.server->RequestsFor(path).empty()) << path;
    // The article view keeps its context menu; only the code list goes without.
    EXPECT_NE(page.Article()->contextMenuPolicy(), Qt::NoContextMenu);
}

// --- Documents page ------------------------------------------------------------------------------

TEST_F(MarketPagesTest, DocumentsByTypeAndTheClickedRowsOwnDocument) {
    // The code appears twice in the path, once as the folder and once as the start of the file
    // name: Stock/RCGG/600016/600016_Titles.F10.
    const std::string folder = "Stock/RCGG/600016/600016_";
    Serve(folder + "Titles.F10",
          Catalogue({{1, "临时公告"}, {2, "定期报告"}, {300, "其他"}},
                    {{1001, 1, "甲公告", 20060105}, {1002, 2, "乙报告", 20060104}, {1004, 1, "丁公告", 20060103},
                     {1005, 7, "未知类型", 20060102}, {1006, 300, "三百号", 20060101}, {1007, 257, "低字节同一", 20060101}}));
    // Each document begins with blank lines, so the startsWith checks below also confirm that the
    // page drops them. The id in the text shows which file was loaded.
    for (int id : {1001, 1002, 1004, 1005, 1006, 1007})
        Serve(folder + std::to_string(id) + "_Content.F10", Document(Gb("\r\n  \r\n文档" + std::to_string(id) + "\r\n第二行")));
    TGSWDFrame page;
    Open(page, 1, env_.InnerCode("600016"));
    EXPECT_EQ(page.Module(), 23);
    ASSERT_TRUE(ProcessUntil([&] { return page.Content()->toPlainText().startsWith(U("文档1001")); }, 30000));
    // "显示全部" comes first, so entry 1 is the first type of the catalogue and entry 3 is the type
    // numbered 300.
    EXPECT_EQ(Entries(page.TypeList()), (QStringList{U("显示全部"), U("临时公告"), U("定期报告"), U("其他")}));
    // Types 7 and 257 are not in the catalogue and show a blank. 257 is 0x101, so a comparison of
    // the low byte only would wrongly name it "临时公告", type 1.
    EXPECT_EQ(Column(page.TitleList(), 1),
              (QStringList{U("临时公告"), U("定期报告"), U("临时公告"), U(""), U("其他"), U("")}));
    EXPECT_EQ(page.TitleList()->topLevelItem(0)->text(2), U("2006年01月05日"));
    EXPECT_EQ(page.DocumentTitle()->text(), U("甲公告"));

    // One type: its rows, the first loaded; the second row's own document on a click.
    page.ChooseType(1);
    // The filtered rows are 1001 and 1004. Row 1 of this view is row 2 of the catalogue, where row
    // 1 is 1002; a click that used the row number on the full list would load 1002, which is why
    // its request count must stay 0.
    EXPECT_EQ(Column(page.TitleList(), 0), (QStringList{U("甲公告"), U("丁公告")}));
    QTreeWidget* list = page.TitleList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    ASSERT_TRUE(ProcessUntil([&] { return page.Content()->toPlainText().startsWith(U("文档1004")); }, 30000));
    EXPECT_EQ(env_.Gets(folder + "1002_Content.F10"), 0u);
    EXPECT_EQ(page.DocumentTitle()->text(), U("丁公告"));
    page.ChooseType(3);
    EXPECT_EQ(Column(page.TitleList(), 0), (QStringList{U("三百号")}));
}

TEST_F(MarketPagesTest, DocumentKindsFolderFilterAndNoKind) {
    struct Row {
        int kind;
        const char* folder;
        int module;
        bool filter;
    } rows[] = {{1, "Stock/RCGG", 23, true},  {2, "Stock/DQBG", 24, true}, {3, "Stock/RZBG", 25, true},
                {4, "Stock/GSZC", 26, false}, {5, "Fund/JJGG", 51, false}, {6, "Fund/YJBG", 52, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        TGSWDFrame page;
        Open(page, row.kind, env_.InnerCode("600016"));
        EXPECT_EQ(page.Module(), row.module);
        EXPECT_EQ(page.TypePanel()->isVisible(), row.filter);
        // The type column and the panel for choosing a type go together: kinds 4 and 5 have
        // neither.
        EXPECT_EQ(page.TitleList()->isColumnHidden(1), !row.filter);
        EXPECT_EQ(page.Item()->LocalFolder(), std::string(row.folder) + "/600016/");
    }
    // Requests started by the pages of the loop have to finish first, or they would be counted
    // against the page without a kind.
    env_.Settle();
    TGSWDFrame page;
    page.SetKind(0);
    const std::size_t before = env_.server->Requests().size();
    Open(page, 0, env_.InnerCode("600016"));
    env_.Settle();
    EXPECT_EQ(env_.server->Requests().size(), before + 1);  // only the test's settling request
    EXPECT_EQ(page.TitleList()->topLevelItemCount(), 0);
}

// --- Code-list page ------------------------------------------------------------------------------

TEST_F(MarketPagesTest, CodeListLinksOpenOnlyKnownSecurities) {
    TIndexContentFrame page;
    page.SetCodeTable(env_.codeTable);
    std::vector<std::int64_t> opened;
    page.ShowSecurity = [&](std::int64_t innerCode) { opened.push_back(innerCode); };
    const std::int64_t pufa = env_.InnerCode("600000");
    // An opens of 0 means that nothing may be opened. 999999 is a well-formed link, but the code
    // table has no such security.
    struct Row {
        const char* url;
        std::int64_t opens;
    } rows[] = {
        {"view:600000", pufa}, {"VIEW:600000", pufa}, {"xview:600000", pufa}, {"view:abc", 0}, {"view:0", 0},
        {"view:-5", 0},        {"view:999999", 0},    {"http://127.0.0.1/x.html", 0},
    };
    for (const Row& row : rows) {
        opened.clear();
        page.FollowLink(QUrl(U(row.url)));
        EXPECT_EQ(opened, row.opens ? std::vector<std::int64_t>{row.opens} : std::vector<std::int64_t>{}) << row.url;
    }
    EXPECT_EQ(page.Content()->contextMenuPolicy(), Qt::NoContextMenu);
    // The source stays empty because the page handles links itself; the text browser must not
    // navigate to them.
    EXPECT_EQ(page.Content()->source(), QUrl());
}

TEST_F(MarketPagesTest, CodeListShowsTheCachedListThenTheDownload) {
    // The cached and the served list differ in text, so the order in which they appear can be
    // observed.
    Cache("Index/JJCX/1_Content.F10", Article(Gb("<p>旧列表</p>")));
    Serve("Index/JJCX/1_Content.F10", Article(Gb("<p>新列表<a href=\"view:600000\">600000</a></p>")));
    TIndexContentFrame page;
    QStringList shown;
    // Connected before the page is opened, so the first text is not missed. The signal can come
    // several times for one text, and with empty text, so only changes to a new non-empty text are
    // kept.
    QObject::connect(page.Content(), &QTextBrowser::textChanged, [&] {
        const QString text = page.Content()->toPlainText();
        if (!text.isEmpty() && (shown.isEmpty() || shown.back() != text)) shown << text;
    });
    Open(page, 1, Index());
    EXPECT_EQ(page.Module(), 175);
    ASSERT_TRUE(ProcessUntil([&] { return page.Content()->toPlainText().contains(U("新列表")); }, 30000));
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown.front().contains(U("旧列表")));
    EXPECT_EQ(env_.Gets("Index/JJCX/1_Content.F10"), 1u);
    page.SetKind(3);
    EXPECT_EQ(page.Module(), 0);
    page.SetKind(2);
    EXPECT_EQ(page.Module(), 186);
}
