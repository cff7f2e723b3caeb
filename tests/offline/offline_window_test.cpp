// The download window, offscreen: its lists and choosers, the start checks, a run against the
// HTTP test server, and what it looks like.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <fstream>

#include "common/InnerCode.h"
#include "common/PackedStream.h"
#include "common/SetwellCenter.h"
#include "offline/OfflineMainForm.h"
#include "outside/TempRoot.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Files.h"
#include "support/EventWait.h"

namespace {

using namespace stashel;

// Drives the download window with simulated clicks against an HTTP server started by the fixture,
// and checks both what the user sees and what the server was asked for. The fixture writes the
// code table, sample files and address setting into a temporary root first, and builds the window
// last from the loaded table and configuration. Message boxes are replaced by callbacks that
// append "caption|text" to said_, so a test reads the outcome of a start there. A test that needs
// the end of a run processes events until a message arrives, with a time limit.
bool ProcessUntil(const std::function<bool()>& done, int limitMs = 30000) {
    return testsupport::ProcessEventsUntil(done, limitMs);
}

// Looks for the exact caption at any depth and returns the first hit, or null if no node bears it.
// The tests use the result directly, so a caption must match the tree's text to the letter.
QTreeWidgetItem* Node(QTreeWidget* tree, const char* caption) {
    const auto found = tree->findItems(QString::fromUtf8(caption), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Builds one window per test on a loaded code table and a running server. The window gets plain
// pointers to the configuration and the table, so the fixture owns both and they have to outlive
// it.
class OfflineWindow : public TempRootTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates root_ and its System folder, into which
        // the steps below write.
        TempRootTest::SetUp();
        // The sample market's table and one money-market fund of market 7.
        common::CodeTableFile table = market_.CodeTable();
        // A copy of the last item keeps the remaining fields filled. Only what identifies the fund
        // is changed, and its inner code is worked out anew because it depends on code, market and
        // kind.
        common::TTickerbookItem money = table.items.back();
        money.code = "519888";
        money.market = 7;
        money.kind = common::kKindFund;
        money.innerCode = common::InnerCodeOf(money.code, money.market, money.kind);
        table.items.push_back(money);
        platform::MemoryStream plain;
        ASSERT_TRUE(table.Encode(plain.Data()));
        ASSERT_TRUE(common::PackStreamToFile(plain, root_ / "System" / "CodeTable.dat", common::PackLevel::Default));
        // The table goes through the packed file instead of being handed over in memory, so the
        // window lists what a load from disk yields.
        ASSERT_TRUE(codeTable_->LoadFromFile(root_ / "System" / "CodeTable.dat"));
        for (const auto& s : market_.Securities())
            if (s.market == 1 && s.kind == common::kKindAShare && shares_.size() < 3) shares_.push_back(s.code);
        // Takes the first three A shares of market 1. The missing-files test counts on other
        // shares having no file on the server.
        sim::WriteSampleF10Files(market_, root_ / "web", shares_);
        http_ = std::make_unique<sim::HttpSimServer>(root_ / "web");
        // The temporary stream is closed at the end of this statement, so the setting is on disk
        // before the configuration object is created. The server has to exist by then, as its
        // address goes into the file.
        std::ofstream(root_ / "System" / "Setwell.ini") << "[Addresses]\nF10URL=" << http_->Url("/") << "\n";
        config_ = common::CreateSetwellCenterObject();
        // Questions are answered with yes at once, so no dialog blocks a test. Questions, warnings
        // and notices share one list, and the caption tells them apart.
        prompts_.ask = [this](QWidget*, const QString& caption, const QString& text) {
            said_.push_back(caption + "|" + text);
            return true;
        };
        prompts_.warn = prompts_.inform = [this](QWidget*, const QString& caption, const QString& text) {
            said_.push_back(caption + "|" + text);
        };
        form_ = std::make_unique<TfrmOfflineMain>(config_.get(), codeTable_.get(), prompts_);
        form_->FillSecurityLists();
        form_->show();
    }
    void TearDown() override {
        // The window goes before the server it talks to, and the server before its folder, which
        // the base tear-down deletes.
        form_.reset();
        http_.reset();
        TempRootTest::TearDown();
    }

    // Finds a button by object name at any depth, so renaming one in the window breaks these
    // tests.
    QPushButton* Button(const char* name) const { return form_->findChild<QPushButton*>(name); }
    // Adds to the selection without a click. The blank after the code keeps a code from matching a
    // longer one that begins with it; an unknown code selects nothing.
    void Select(QListWidget* list, const std::string& code) {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().startsWith(QString::fromStdString(code + " "))) list->item(row)->setSelected(true);
    }

    sim::SampleMarket market_{sim::SampleMarketOptions{7, 200, 20261214}};
    std::vector<std::string> shares_;
    std::shared_ptr<common::ITickerbook> codeTable_ = common::CreateTickerbookObject();
    std::shared_ptr<common::ISetwellCenter> config_;
    std::unique_ptr<sim::HttpSimServer> http_;
    TOfflinePrompts prompts_;
    QStringList said_;
    std::unique_ptr<TfrmOfflineMain> form_;
};

TEST_F(OfflineWindow, ShowsThreePagesWithTheCodeTablesSecuritiesAndPeriods) {
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("数据下载"));
    QTabWidget* pages = form_->Pages();
    // Four of the seven pages are hidden, and page indexes count the hidden ones too.
    ASSERT_EQ(pages->count(), 7);
    QStringList visible;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i)) visible << pages->tabText(i);
    EXPECT_EQ(visible, (QStringList{"财经档案下载", "个股档案下载", "基金档案下载"}));
    EXPECT_EQ(pages->currentIndex(), 0);

    // Shenzhen shares come before Shanghai shares; an item is the code, a blank and the name.
    QListWidget* stocks = form_->SecurityList(TCataloguePage::Stock);
    ASSERT_GT(stocks->count(), 3);
    EXPECT_TRUE(stocks->item(0)->text().startsWith(QStringLiteral("000")));
    const sim::SampleSecurity* pufa = market_.Find(shares_[0], 1);
    EXPECT_FALSE(stocks->findItems(QString::fromStdString(pufa->code + " ") + QString::fromStdString(pufa->name),
                                   Qt::MatchExactly).isEmpty());
    // The fund list holds the money-market funds (market 7) too, after the funds of both exchanges.
    QListWidget* funds = form_->SecurityList(TCataloguePage::Fund);
    int exchangeFunds = 0;
    // The comparison adds 1 or 0. The expected count is one higher because the fixture added
    // 519888 to the table but not to market_.
    for (const auto& s : market_.Securities()) exchangeFunds += s.kind == common::kKindFund;
    ASSERT_EQ(funds->count(), exchangeFunds + 1);
    EXPECT_TRUE(funds->item(funds->count() - 1)->text().startsWith(QStringLiteral("519888 ")));

    auto* years = form_->findChild<QComboBox*>("ComboStockYearList");
    // One entry per year from the current one back to 1991: in 2026 that makes 2026 - 1990 = 36.
    EXPECT_EQ(years->count(), QDate::currentDate().year() - 1990);
    EXPECT_EQ(years->itemText(years->count() - 1), QStringLiteral("1991 年度"));
    auto* months = form_->findChild<QComboBox*>("ComboIndexDateList");
    EXPECT_EQ(months->count(), 24);
    // A month's data is year * 100 + month, so December 2026 is 202612. The current month is
    // preselected.
    EXPECT_EQ(months->currentData().toInt(), QDate::currentDate().year() * 100 + QDate::currentDate().month());

    auto* counter = form_->findChild<QLabel*>("lblStockSelected");
    EXPECT_EQ(counter->text(), QStringLiteral("0个被选中"));
    Select(stocks, shares_[0]);
    Select(stocks, shares_[1]);
    EXPECT_EQ(counter->text(), QStringLiteral("2个被选中"));

    // The roots stay open; checking the stock root checks its 16 leaves, and a leaf unchecked
    // leaves its group partly checked.
    QTreeWidget* tree = form_->Tree(TCataloguePage::Stock);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    tree->collapseItem(root);
    EXPECT_TRUE(root->isExpanded());
    root->setCheckState(0, Qt::Checked);
    int checked = 0;
    // Leaves carry a nonzero number in their user data. Groups give 0 and are left out, so 16
    // counts leaves alone.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) checked += (*it)->data(0, Qt::UserRole).toInt() && (*it)->checkState(0) == Qt::Checked;
    EXPECT_EQ(checked, 16);
    Node(tree, "大股东")->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Node(tree, "股东股本")->checkState(0), Qt::PartiallyChecked);

    // Every showing rebuilds the trees unchecked.
    form_->hide();
    form_->show();
    // The root is fetched again instead of reusing the pointer from above, since the rebuild
    // replaces the nodes.
    EXPECT_EQ(form_->Tree(TCataloguePage::Stock)->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

// Two refused starts, each with exactly one message. The item checked in the first part makes sure
// that the month order is what stops it.
TEST_F(OfflineWindow, StartChecksTheMonthsAndTheChoice) {
    auto* start = form_->findChild<QComboBox*>("ComboIndexDateList");
    auto* end = form_->findChild<QComboBox*>("ComboIndexEndDateList");
    start->setCurrentIndex(0);
    end->setCurrentIndex(2);  // two months before the start
    Node(form_->Tree(TCataloguePage::Index), "涨跌幅")->setCheckState(0, Qt::Checked);
    QTest::mouseClick(Button("btnStartDownload"), Qt::LeftButton);
    EXPECT_EQ(said_, QStringList{"警告|您选择的起始月份和截止月份不正确，请您重新选择。"});
    EXPECT_TRUE(http_->Requests().empty());
    EXPECT_TRUE(Button("btnStartDownload")->isEnabled());
    EXPECT_FALSE(form_->findChild<QWidget*>("pnlProgress")->isVisible());

    // The months are still in the wrong order and the index tree still has its check, yet the
    // stock page complains of an empty choice: a start looks at the current page.
    said_.clear();
    form_->Pages()->setCurrentIndex(1);
    QTest::mouseClick(Button("btnStartDownload"), Qt::LeftButton);
    EXPECT_EQ(said_, QStringList{"完成|没有选择下载项"});
}

// The count says what is chosen: all, none, then the one security clicked.
TEST_F(OfflineWindow, TheCounterShowsWhatIsChosen) {
    form_->Pages()->setCurrentIndex(1);
    QListWidget* stocks = form_->SecurityList(TCataloguePage::Stock);
    auto* counter = form_->findChild<QLabel*>("lblStockSelected");
    ASSERT_GT(stocks->count(), 3);
    // The button is looked up beside the list, so that a button of the same name on another page
    // cannot be hit.
    QTest::mouseClick(stocks->parentWidget()->findChild<QPushButton*>("btnSelectAll"), Qt::LeftButton);
    EXPECT_EQ(counter->text(), QString::number(stocks->count()) + QStringLiteral("个被选中"));
    QTest::mouseClick(stocks->parentWidget()->findChild<QPushButton*>("btnSelectNone"), Qt::LeftButton);
    EXPECT_EQ(counter->text(), QStringLiteral("0个被选中"));
    // Item views take mouse events on their viewport, and visualItemRect gives its coordinates.
    QTest::mouseClick(stocks->viewport(), Qt::LeftButton, {}, stocks->visualItemRect(stocks->item(2)).center());
    EXPECT_EQ(counter->text(), QStringLiteral("1个被选中"));
    EXPECT_EQ(stocks->selectedItems().size(), 1);
}

// Files of securities with no security chosen: nothing is asked for, and the user is told why.
TEST_F(OfflineWindow, NoSecurityChosenStartsNothing) {
    // A module is checked, so the missing securities are the one reason left to refuse.
    form_->Pages()->setCurrentIndex(1);
    Node(form_->Tree(TCataloguePage::Stock), "公司概况")->setCheckState(0, Qt::Checked);
    QTest::mouseClick(Button("btnStartDownload"), Qt::LeftButton);
    EXPECT_EQ(said_, QStringList{"警告|没有选择证券，请您在列表中选择要下载的证券。"});
    EXPECT_TRUE(http_->Requests().empty());
    EXPECT_TRUE(Button("btnStartDownload")->isEnabled());
}

// A run whose files are missing on the server ends with its end message, failures counted.
TEST_F(OfflineWindow, ARunWithMissingFilesEndsWithItsFailuresCounted) {
    form_->Pages()->setCurrentIndex(1);
    Node(form_->Tree(TCataloguePage::Stock), "公司概况")->setCheckState(0, Qt::Checked);
    QListWidget* stocks = form_->SecurityList(TCataloguePage::Stock);
    int missing = 0;
    // Picks four shares outside shares_. The code is the item's text up to the first blank.
    for (int row = 0; row < stocks->count() && missing < 4; ++row) {
        const std::string code = stocks->item(row)->text().section(QLatin1Char(' '), 0, 0).toStdString();
        if (std::find(shares_.begin(), shares_.end(), code) != shares_.end()) continue;
        stocks->item(row)->setSelected(true);
        ++missing;
    }
    ASSERT_EQ(missing, 4);
    QTest::mouseClick(Button("btnStartDownload"), Qt::LeftButton);
    ASSERT_TRUE(ProcessUntil([&] { return !said_.isEmpty(); }));
    // One message for the whole run: failures are gathered, not reported file by file. The checks
    // below fix its beginning and end and leave the number between them open.
    ASSERT_EQ(said_.size(), 1);
    EXPECT_TRUE(said_.front().startsWith(QStringLiteral("完成|数据下载未完成："))) << said_.front().toStdString();
    EXPECT_TRUE(said_.front().endsWith(QStringLiteral("个文件下载失败"))) << said_.front().toStdString();
}

TEST_F(OfflineWindow, ARunFetchesTheCheckedModulesForTheSelectedSecurities) {
    form_->Pages()->setCurrentIndex(1);
    Node(form_->Tree(TCataloguePage::Stock), "公司概况")->setCheckState(0, Qt::Checked);
    QListWidget* stocks = form_->SecurityList(TCataloguePage::Stock);
    for (const auto& code : shares_) Select(stocks, code);
    QTest::mouseClick(Button("btnStartDownload"), Qt::LeftButton);
    // These states are checked before events are processed again, because the end of the run sets
    // them back.
    EXPECT_FALSE(Button("btnStartDownload")->isEnabled());
    EXPECT_TRUE(Button("btnStop")->isEnabled());
    EXPECT_FALSE(form_->Pages()->isEnabled());
    ASSERT_TRUE(ProcessUntil([&] { return !said_.isEmpty(); }));
    EXPECT_EQ(said_, QStringList{"完成|数据下载完成"});
    // One module for three shares makes three steps.
    EXPECT_EQ(form_->findChild<QProgressBar*>("pbDetail")->maximum(), 3);
    // The local path repeats the server's below Data/F10: share 600000 would give
    // Stock/GSGK/600000/600000_General.F10.
    for (const auto& code : shares_)
        EXPECT_TRUE(std::filesystem::is_regular_file(root_ / "Data/F10/Stock/GSGK" / code / (code + "_General.F10"))) << code;
    // Back to idle with no selection.
    EXPECT_TRUE(Button("btnStartDownload")->isEnabled());
    EXPECT_FALSE(Button("btnStop")->isEnabled());
    EXPECT_TRUE(stocks->selectedItems().isEmpty());
    EXPECT_EQ(form_->findChild<QLabel*>("lblStockSelected")->text(), QStringLiteral("0个被选中"));
}

TEST_F(OfflineWindow, ClosingDuringARunStopsAndWaitsForIt) {
    const std::string held = "/Stock/GSGK/" + shares_[0] + "/" + shares_[0] + "_General.F10";
    // Holding the first share's reply keeps the run unfinished until the close button is clicked.
    // It has to be set before the start, or the reply could slip through.
    http_->HoldReplies(held);
    form_->Pages()->setCurrentIndex(1);
    Node(form_->Tree(TCataloguePage::Stock), "公司概况")->setCheckState(0, Qt::Checked);
    for (const auto& code : shares_) Select(form_->SecurityList(TCataloguePage::Stock), code);
    QTest::mouseClick(Button("btnStartDownload"), Qt::LeftButton);
    ASSERT_TRUE(http_->WaitForArrivals(held, 1, std::chrono::seconds(30)));
    QTest::mouseClick(Button("btnClose"), Qt::LeftButton);
    // Checked straight after the click with no events processed between, so closing itself has to
    // wait for the run's end.
    EXPECT_FALSE(form_->Running());
    // The third share was still to come when the run stopped. Nothing is claimed about the second,
    // which may have been asked for already.
    EXPECT_TRUE(http_->RequestsFor("/Stock/GSGK/" + shares_[2] + "/" + shares_[2] + "_General.F10").empty());
    EXPECT_TRUE(said_.isEmpty());
    // Lets the held reply go before the tear-down destroys the server.
    http_->ReleaseReplies(held);
}

}  // namespace
