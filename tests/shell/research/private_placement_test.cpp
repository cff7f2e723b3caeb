// The private-placement window driven offscreen over a scripted source: its three pages, the
// links, the case-insensitive history look-up, numeric sorting, message 1235 and the actions on a
// chosen security.
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "platform/GbText.h"
#include "common/ClientMessages.h"
#include "quote/shell/PrivatePlacementWindow.h"
#include "shell/ShellTestSupport.h"

namespace {

using namespace velmora;

// Drives TFrmPrivatePlacement through its three pages and checks the cell texts, the links and the
// actions they set off. The window starts from the lists of LoadSaved, and a posted
// WM_PRIVATEPLACEMENT_DATA makes it take over those of Copy. The fixture's action callbacks only
// record their arguments, so a test can tell what was opened and, just as important, that nothing
// was. Texts enter the sample lists as GB bytes through G and are compared as Unicode after the
// window has converted them.
std::string G(const char* utf8) { return platform::Utf8ToGb(utf8); }

// The samples are chosen for their edge cases: zero figures that must turn into dashes, a
// shareholder without stocks or history, and a name spelt in different letter case in the two
// lists.
TPlacementLists SampleLists() {
    TPlacementLists lists;
    lists.holders = {
        {G("赵阳"), 12345678, {{"600000", G("东泰银行"), 1500000, 2.5f, 23456789.0f}, {"000002", G("万科A"), 0, 0, 0}}},
        {G("Abc Capital"), 9000000, {{"600036", G("华泽银行"), 800000, 1.25f, 5000000}}},
        {G("钱程"), 150000000, {}},
    };
    // Somebody else's entry comes first, so a look-up that simply took the first entry would be
    // noticed. Codes are numbers here, unlike the texts in the holders' stocks, which is why 2 has
    // to be padded to 000002 for display.
    lists.history = {
        {G("someone else"), {{20260630, 600000, G("东泰银行"), 1, 1, 1, 0, 9}}},
        {G("ABC CAPITAL"),
         {{20260930, 600036, G("华泽银行"), 800000, 1.25f, 1, 100000, 3}, {20260630, 2, G("万科A"), 50000, 0.5f, 2, 0, 10}}},
    };
    lists.stocks = {{G("私募股票"), 0, {{"600000", G("东泰银行"), 0, 0, 0}, {"600036", G("华泽银行"), 2000, 3.5f, 12.345f}}}};
    return lists;
}

// `saved` and `hub` are separate so that a test can tell which of them the window holds. `hub`
// stays empty until a test fills it, and `window` keeps the handle to post the message to.
class FakePlacementSource : public IPrivatePlacementSource {
public:
    TPlacementLists LoadSaved() const override { return saved; }
    void RequestDownloads() override { ++requests; }
    TPlacementLists Copy() const override { return hub; }
    void SetWindow(platform::WindowHandle w) override { window = w; }

    TPlacementLists saved = SampleLists();
    TPlacementLists hub;
    int requests = 0;
    platform::WindowHandle window = platform::kNoWindow;
};

// Reads every column, hidden ones too, so expected rows include cells the user does not see. A row
// that does not exist gives an empty list, which fails the comparison instead of reading through a
// null item.
QStringList Row(const QTreeWidget& list, int row) {
    QStringList texts;
    const QTreeWidgetItem* item = list.topLevelItem(row);
    for (int c = 0; item && c < list.columnCount(); ++c) texts << item->text(c);
    return texts;
}

class PrivatePlacementTest : public shelltest::ShellTest {
protected:
    // The callbacks are set before any test builds its window, because the window is given the
    // actions in its constructor.
    void SetUp() override {
        ShellTest::SetUp();
        // Knows two codes only. 0 stands for an unknown security, and the window must then do
        // nothing further.
        actions_.findSecurity = [this](const std::string& code) -> std::int64_t {
            found_.push_back(code);
            return code == "600036" ? 36 : code == "000002" ? 2 : 0;
        };
        actions_.setCurrentSecurity = [this](std::int64_t code) { current_ = code; };
        actions_.goToF10Module = [this](std::uint8_t module, std::int64_t code) {
            f10_.push_back({module, code});
        };
        actions_.showKLineChart = [this](std::int64_t code) { kline_.push_back(code); };
    }

    FakePlacementSource source_;
    TPlacementActions actions_;
    std::vector<std::string> found_;
    std::int64_t current_ = 0;
    std::vector<std::pair<int, std::int64_t>> f10_;
    std::vector<std::int64_t> kline_;
};

TEST_F(PrivatePlacementTest, ShowingAsksForFreshFilesAndListsTheShareholders) {
    TFrmPrivatePlacement window(source_, actions_);
    // The handle is registered on construction, before the window is shown.
    EXPECT_NE(source_.window, platform::kNoWindow);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("私募揭秘"));
    window.show();
    EXPECT_EQ(source_.requests, 1);
    EXPECT_EQ(window.CurrentPage(), TFrmPrivatePlacement::kHolderPage);
    const QTreeWidget& list = *window.HolderList();
    ASSERT_EQ(list.topLevelItemCount(), 3);
    // Funds are shown in units of ten thousand with the rest cut off: 12345678 gives 1234. The
    // fourth column is the number of stocks held, here 2.
    EXPECT_EQ(Row(list, 0), (QStringList{"1", "赵阳", "1234", "2", "明细", "历史明细"}));
    EXPECT_EQ(Row(list, 1), (QStringList{"2", "Abc Capital", "900", "1", "明细", "历史明细"}));
    EXPECT_EQ(Row(list, 2), (QStringList{"3", "钱程", "15000", "0", "明细", "历史明细"}));
    EXPECT_EQ(list.topLevelItem(0)->background(1).color(), QColor(255, 255, 238));
    EXPECT_EQ(list.topLevelItem(1)->background(1).color(), QColor(Qt::white));
    EXPECT_EQ(list.topLevelItem(0)->foreground(4).color(), QColor(Qt::blue));
    EXPECT_TRUE(list.topLevelItem(0)->font(5).underline());

    // The window as seen: the shareholder list with its header.
    const QImage image = window.grab().toImage();
    // Counts pixels of the shaded row colour in the picture, which shows that the rows are really
    // painted and not merely present in the model.
    EXPECT_GT(shelltest::CountColor(image, image.rect(), ColorFromRgb(255, 255, 238)), 100);
}

TEST_F(PrivatePlacementTest, DetailLinksOpenTheStocksAndTheHistoryOfAShareholder) {
    TFrmPrivatePlacement window(source_, actions_);
    window.show();
    // Arguments are row and column: column 4 opens the stocks held, column 5 the history.
    window.HolderClicked(0, 4);
    EXPECT_EQ(window.CurrentPage(), TFrmPrivatePlacement::kStockPage);
    EXPECT_EQ(window.StockHeader()->text(), QStringLiteral("私募股东 - 赵阳 - 持有股票"));
    EXPECT_FALSE(window.StockBack()->isHidden());
    const QTreeWidget& stocks = *window.StockList();
    EXPECT_TRUE(stocks.isColumnHidden(0));
    ASSERT_EQ(stocks.topLevelItemCount(), 2);
    // Coming from a shareholder, the last column is in ten thousands, so 23456789 shows as 2345.
    // The zeros of the second row turn into dashes.
    EXPECT_EQ(Row(stocks, 0), (QStringList{"1", "600000", "东泰银行", "1500000", "2.50", "2345"}));
    EXPECT_EQ(Row(stocks, 1), (QStringList{"2", "000002", "万科A", "-", "-", "-"}));
    EXPECT_TRUE(f10_.empty());  // filling a list opens nothing

    // History: found whatever the letter case, code with six digits, share class in words.
    window.Back();
    EXPECT_EQ(window.CurrentPage(), TFrmPrivatePlacement::kHolderPage);
    window.HolderClicked(1, 5);
    EXPECT_EQ(window.CurrentPage(), TFrmPrivatePlacement::kHistoryPage);
    EXPECT_EQ(window.HistoryHeader()->text(), QStringLiteral("私募股东 - Abc Capital - 历史信息"));
    const QTreeWidget& history = *window.HistoryList();
    EXPECT_TRUE(history.isColumnHidden(7));
    ASSERT_EQ(history.topLevelItemCount(), 2);
    // The share class arrives as a number: 1 reads as A shares and 2 as B shares. The last cell
    // belongs to hidden column 7, which Row returns as well.
    EXPECT_EQ(Row(history, 0),
              (QStringList{"20260930", "600036", "华泽银行", "3", "800000", "1.25", "A股流通股", "100000"}));
    EXPECT_EQ(Row(history, 1), (QStringList{"20260630", "000002", "万科A", "10", "50000", "0.50", "B股流通股", "0"}));

    // A history row opens the K-line chart of its security.
    window.HistoryClicked(1);
    EXPECT_EQ(kline_, (std::vector<std::int64_t>{2}));

    // No history entry: an empty page.
    window.HolderClicked(2, 5);
    EXPECT_EQ(window.CurrentPage(), TFrmPrivatePlacement::kHistoryPage);
    EXPECT_EQ(window.HistoryList()->topLevelItemCount(), 0);
}

TEST_F(PrivatePlacementTest, TheStockPageListsTheFirstStockEntry) {
    TFrmPrivatePlacement window(source_, actions_);
    window.show();
    // Opened directly and not from a shareholder, so the header is the entry's own name and there
    // is no way back to offer.
    window.ShowStocks();
    EXPECT_EQ(window.StockHeader()->text(), QStringLiteral("私募股票"));
    EXPECT_TRUE(window.StockBack()->isHidden());
    ASSERT_EQ(window.StockList()->topLevelItemCount(), 2);
    EXPECT_EQ(Row(*window.StockList(), 0), (QStringList{"1", "600000", "东泰银行", "-", "-", "-"}));
    // On this page the last column keeps its unit and is rounded to two decimals, 12.345 giving
    // 12.35, where the page of a shareholder divides by ten thousand.
    EXPECT_EQ(Row(*window.StockList(), 1), (QStringList{"2", "600036", "华泽银行", "2000", "3.50", "12.35"}));

    // A focused stock row becomes current and opens fundamentals module 5; an unknown code does
    // nothing.
    window.StockList()->setCurrentItem(window.StockList()->topLevelItem(1));
    EXPECT_EQ(current_, 36);
    EXPECT_EQ(f10_, (std::vector<std::pair<int, std::int64_t>>{{5, 36}}));
    window.StockList()->setCurrentItem(window.StockList()->topLevelItem(0));
    EXPECT_EQ(current_, 36);
    EXPECT_EQ(f10_.size(), 1u);
    // Proves that the look-up for 600000 did take place and that its result of 0 stopped the
    // action.
    EXPECT_EQ(found_.back(), "600000");

    // Without any stock entry there is no first one to show, and the page must stay empty.
    FakePlacementSource empty;
    empty.saved.stocks.clear();
    TFrmPrivatePlacement none(empty, actions_);
    none.ShowStocks();
    EXPECT_EQ(none.StockList()->topLevelItemCount(), 0);
}

TEST_F(PrivatePlacementTest, NumericColumnsSortByValue) {
    source_.saved.holders.push_back({G("孙"), 123456, {}});  // 12 (万元): first by value, last by text
    TFrmPrivatePlacement window(source_, actions_);
    window.show();
    QTreeWidget& list = *window.HolderList();
    list.sortByColumn(2, Qt::AscendingOrder);
    QStringList funds;
    for (int i = 0; i < list.topLevelItemCount(); ++i) funds << list.topLevelItem(i)->text(2);
    // 900 is the telling value: sorted as text it would come after 15000, by value it stands
    // between 12 and 1234.
    EXPECT_EQ(funds, (QStringList{"12", "900", "1234", "15000"}));
    list.sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(list.topLevelItem(0)->text(2), "15000");
    // A detail link still opens the shareholder of its row.
    window.HolderClicked(0, 4);
    EXPECT_EQ(window.StockHeader()->text(), QStringLiteral("私募股东 - 钱程 - 持有股票"));
}

TEST_F(PrivatePlacementTest, NewFilesReplaceTheListsWithoutRefillingThePageOnView) {
    TFrmPrivatePlacement window(source_, actions_);
    window.show();
    ASSERT_EQ(window.HolderList()->topLevelItemCount(), 3);
    // Only the shareholders are filled in, and the window takes the copy over as a whole.
    source_.hub.holders = {{G("新股东"), 10000, {}}};
    ASSERT_TRUE(platform::PostMessage(source_.window, WM_PRIVATEPLACEMENT_DATA));
    // A posted message is handled only when events are processed, so the test has to keep them
    // going until the new list has arrived.
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return window.Lists().holders.size() == 1; }));
    // The data is already the new one while the page still shows the old three rows. Only showing
    // the page again refills it.
    EXPECT_EQ(window.HolderList()->topLevelItemCount(), 3);
    window.ShowHolders();
    ASSERT_EQ(window.HolderList()->topLevelItemCount(), 1);
    EXPECT_EQ(Row(*window.HolderList(), 0)[1], QStringLiteral("新股东"));
}

}  // namespace
