// The stock pages through libcorvane.so as its host starts it, against the HTTP test server: the
// profile from the start page (the cached copy first, then the server's), the daily notices from
// it, the managers page by number, the dividends, results and statement pages from the module tree.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTreeWidget>

#include "common/F10Viewer.h"
#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleF10Model.h"
#include "platform/GbText.h"

using viewertest::ProcessUntil;

namespace {

// An amount of the sample model as the statements show it: "17,418,742,599.71".
QString Amount(double yuan) { return QLocale(QLocale::English).toString(yuan, 'f', 2); }

class StockPagesInLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallQtMessageLoop();
        handle_ = dlopen(CORVANE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        wizard_->SetTickerbook(env_.codeTable);
        panel_.resize(1200, 760);  // room for the widest page beside the tree
        panel_.show();
    }
    void TearDown() override {
        if (!handle_) return;
        reinterpret_cast<common::TF10Procedure>(dlsym(handle_, common::kDestroyF10Name))();
        EXPECT_EQ(dlclose(handle_), 0);
    }
    template <class F>
    F Find(const char* name) const {
        return reinterpret_cast<F>(dlsym(handle_, name));
    }
    // The host's order for its first security: the stock form's start page.
    void Start(std::int64_t code) {
        Find<common::TF10Initialization>(common::kF10InitializationName)(0, panel_.Handle(), wizard_, env_.codeTable,
                                                                          env_.config);
        Find<common::TF10Procedure>(common::kF10ResetProxyServerName)();
        Find<common::TF10ShowInnerCode>(common::kF10ShowInnerCodeName)(code);
        Find<common::TF10Procedure>(common::kF10ChangeWindowPosName)();
    }
    QWidget* StockForm() const { return panel_.findChild<QWidget*>("TStockFrm"); }
    // A list of the page shown, by name.
    QTreeWidget* List(const char* name) const {
        for (QTreeWidget* list : StockForm()->findChildren<QTreeWidget*>(name))
            if (list->isVisible()) return list;
        return nullptr;
    }
    QString Cell(const char* list, int row, int column) const {
        QTreeWidget* l = List(list);
        return l && row < l->topLevelItemCount() ? l->topLevelItem(row)->text(column) : QString();
    }
    // Clicks a node of the stock form's module tree.
    void ClickTree(const char* caption) {
        auto* tree = StockForm()->findChild<QWidget*>("RzSizePanel")->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        const auto nodes = tree->findItems(QString::fromUtf8(caption), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(nodes.isEmpty()) << caption;
        tree->scrollToItem(nodes.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(nodes.front()).center());
    }

    // Chooses a report date in the combo of the statement page on screen, as the user does.
    void ChooseDate(std::uint32_t date) {
        QComboBox* combo = nullptr;
        for (QComboBox* c : StockForm()->findChildren<QComboBox*>("comboDateList"))
            if (c->isVisible()) combo = c;
        ASSERT_NE(combo, nullptr);
        const int index = combo->findData(QVariant::fromValue<uint>(date));
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Saves what the host panel shows when pictures are asked for (scripts/pictures.sh).
    void Picture(const char* name) {
        const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR");
        if (folder.isEmpty()) return;
        viewertest::Settle();
        EXPECT_TRUE(panel_.grab().save(QString::fromUtf8(folder) + "/" + name));
    }

    f10test::F10Environment env_;
    std::shared_ptr<common::IHintwisp> wizard_ = common::CreateHintwispObject();
    viewertest::HostPanel panel_;
    void* handle_ = nullptr;
};

TEST_F(StockPagesInLibrary, ProfileFromCacheThenServerAndThePagesOfTheTree) {
    // A cached profile of an earlier day, and the server's answer held back until it was shown.
    const std::string profile = "Stock/GSGK/600000/600000_General.F10";
    sim::F10FileWriter cached(16, 24);
    cached.Body().I32(1);
    cached.Text("CACHED", 41);
    const platform::Bytes packed = cached.Packed();
    env_.Cache(profile, std::string(packed.begin(), packed.end()));
    env_.server->HoldReplies("/" + profile);

    const std::int64_t pufa = env_.InnerCode("600000");
    Start(pufa);
    auto* button = StockForm()->findChild<QAbstractButton*>("btnGSGK");
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_TRUE(ProcessUntil([&] { return Cell("TLStock1", 0, 1) == "CACHED"; }, 30000));
    env_.server->ReleaseReplies("/" + profile);
    const QString name = QString::fromStdString(env_.market.Find("600000", common::kMarketShanghai)->name);
    ASSERT_TRUE(ProcessUntil([&] { return Cell("TLStock1", 0, 1) == name; }, 30000));
    EXPECT_EQ(Cell("TLStock1", 0, 3), "600000");
    Picture("viewer-stock-profile.png");
    // The latest daily notice opens the daily notices of the same share.
    QTreeWidget* notices = List("TLStock2");
    const QRect notice = notices->visualRect(notices->indexFromItem(notices->topLevelItem(5), 1));
    QTest::mouseClick(notices->viewport(), Qt::LeftButton, {}, notice.center());
    auto* title = StockForm()->findChild<QLabel*>("lblItemName");
    ASSERT_TRUE(ProcessUntil([&] { return title->text() == QString::fromUtf8("日常公告："); }, 30000)) << title->text().toStdString();

    // The host (and links in pages) go to the managers page by number.
    Find<common::TF10GoToModule>(common::kF10GoToModuleName)(pufa, 4);
    ASSERT_TRUE(ProcessUntil([&] { return Cell("TLManager", 0, 1) == QString::fromUtf8("张明辉"); }, 30000));
    Picture("viewer-stock-managers.png");
    ClickTree("分红送配");
    ASSERT_TRUE(ProcessUntil([&] { return Cell("TLfhsg", 0, 0) == QString::fromUtf8("2025(预案)"); }, 30000));
    Picture("viewer-stock-dividends.png");
    ClickTree("业绩状况");
    ASSERT_TRUE(ProcessUntil([&] { return Cell("TLProfits", 0, 0) == QString::fromUtf8("2024年三季报"); }, 30000));
    auto* latest = StockForm()->findChild<QLabel*>("lblLastReportDate");
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->text(), QString::fromUtf8("2026年三季季报"));
    Picture("viewer-stock-results.png");
}

TEST_F(StockPagesInLibrary, TheIncomeStatementShowsA2007AndAPre2007Report) {
    Start(env_.InnerCode(env_.generalCode));
    ClickTree("利润及利润分配表");
    // The newest report is of 2007 on, general layout: the server's amounts (the general company's
    // revenue to the third quarter of the sample's year) and earnings per share in yuan.
    const sim::SampleSecurity& share = *env_.market.Find(env_.generalCode, 1);
    const QString revenue = Amount(sim::SampleReportOf(env_.market, share, env_.files.reportDates.front(), false).revenue);
    ASSERT_TRUE(ProcessUntil([&] { return Cell("lstFJRNewRpt", 0, 1) == revenue; }, 30000)) << Cell("lstFJRNewRpt", 0, 1).toStdString();
    const double eps = sim::SampleReportOf(env_.market, share, env_.files.reportDates.front(), false).eps;
    EXPECT_EQ(Cell("lstFJRNewRpt", 33, 1), QString::asprintf("%.2f", eps)) << Cell("lstFJRNewRpt", 33, 1).toStdString();
    EXPECT_EQ(Cell("lstFJRNewRpt", 32, 0), QString::fromUtf8("五、每股收益： "));
    Picture("viewer-income-statement.png");

    // The year-end report of 2006 from the date combo: the pre-2007 general sheet.
    ChooseDate(20061231);
    const QString oldRevenue = Amount(sim::SampleReportOf(env_.market, share, 20061231, false).revenue);
    ASSERT_TRUE(ProcessUntil([&] { return Cell("TLInfoFJR", 0, 1) == oldRevenue; }, 30000))
        << Cell("TLInfoFJR", 0, 1).toStdString();
    QTreeWidget* old = List("TLInfoFJR");
    EXPECT_EQ(old->headerItem()->text(1), QString::fromUtf8("本年数 (2006-12-31)"));
    // Its first row opens the main-business breakdown.
    QTest::mouseClick(old->viewport(), Qt::LeftButton, {}, old->visualRect(old->model()->index(0, 1)).center());
    QWidget* panel = StockForm()->findChild<QWidget*>("pnlFloat");
    ASSERT_TRUE(ProcessUntil([&] { return panel && panel->isVisible(); }, 30000));
    EXPECT_EQ(StockForm()->findChild<QLabel*>("pnlFloatTop")->text(), QString::fromUtf8("主营业务收入产品分布表"));
    Picture("viewer-income-breakdown.png");
}

TEST_F(StockPagesInLibrary, TheBalanceSheetAndTheCashFlowShowTheServersReports) {
    Start(env_.InnerCode(env_.generalCode));
    const sim::SampleSecurity& share = *env_.market.Find(env_.generalCode, 1);
    const auto amount = [](double yuan) { return Amount(yuan).toStdString(); };
    const auto shows = [&](const char* list, int row, int column, const char* text) {
        return ProcessUntil([&] { return Cell(list, row, column) == QString::fromUtf8(text); }, 30000);
    };
    const auto line = [&] {
        for (QLabel* l : StockForm()->findChildren<QLabel*>("pnlBottom"))
            if (l->isVisible()) return l->text();
        return QString();
    };
    // The balance sheet's newest report, 2007 on, general layout: both halves (the cash first) and the
    // guarantees.
    const std::uint32_t newest = env_.files.reportDates.front();
    ClickTree("资产负债表");
    const std::string cash = amount(sim::SampleReportOf(env_.market, share, newest, false).cash);
    ASSERT_TRUE(shows("lstFJRNewRpt", 1, 1, cash.c_str())) << Cell("lstFJRNewRpt", 1, 1).toStdString();
    EXPECT_EQ(Cell("lstFJRNewRpt", 1, 2), QString::fromUtf8("  短期借款"));
    EXPECT_FALSE(Cell("lstFJRNewRpt", 1, 3).isEmpty());
    const double guarantees = sim::SampleExternalGuarantees(env_.market, share, newest, false);
    EXPECT_EQ(line(), QString::fromUtf8("注：本公司本期对外担保总额为") + Amount(guarantees) + QString::fromUtf8("万元"));
    Picture("viewer-balance-sheet.png");
    // 2006's year-end report with the note of 货币资金 open.
    ChooseDate(20061231);
    const std::string oldCash = amount(sim::SampleReportOf(env_.market, share, 20061231, false).cash);
    ASSERT_TRUE(shows("TLInfoFJR", 1, 1, oldCash.c_str())) << Cell("TLInfoFJR", 1, 1).toStdString();
    QTreeWidget* old = List("TLInfoFJR");
    QTest::mouseClick(old->viewport(), Qt::LeftButton, {}, old->visualRect(old->model()->index(1, 1)).center());
    ASSERT_TRUE(ProcessUntil([&] {
        for (QWidget* note : StockForm()->findChildren<QWidget*>("pnlHint"))
            if (note->isVisible()) return true;
        return false;
    }, 30000));
    Picture("viewer-balance-sheet-note.png");

    // The cash flow: the period and the year before under their captions.
    ClickTree("现金流量表");
    const std::string salesCashBefore = Amount(sim::SampleReportOf(env_.market, share, env_.files.reportDates.front() - 10000, false).salesCash).toStdString();
    ASSERT_TRUE(shows("lstFJRNewRpt", 1, 2, salesCashBefore.c_str())) << Cell("lstFJRNewRpt", 1, 2).toStdString() << " / "
                                                               << Cell("lstFJRNewRpt", 1, 0).toStdString();
    EXPECT_EQ(Cell("lstFJRNewRpt", 0, 0), QString::fromUtf8("一、经营活动产生的现金流量："));
    EXPECT_TRUE(List("lstFJRNewRpt")->headerItem()->text(2).startsWith(QString::fromUtf8("上年同期数 (")));
    Picture("viewer-cash-flow.png");
    ChooseDate(20061231);
    const std::string oldSalesCash = Amount(sim::SampleReportOf(env_.market, share, 20061231, false).salesCash).toStdString();
    ASSERT_TRUE(shows("TLInfoFJR", 1, 1, oldSalesCash.c_str())) << Cell("TLInfoFJR", 1, 1).toStdString();
    EXPECT_EQ(List("TLInfoFJR")->columnCount(), 2);
}

}  // namespace
