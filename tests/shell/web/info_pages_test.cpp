// The info-mine window and the latest-information window against pages on 127.0.0.1.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>

#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/info/HotInfoWindow.h"
#include "quote/shell/info/NewsInfoWindow.h"
#include "shell/web/WebTestSupport.h"
#include "tools/sim/http/HttpSimServer.h"

namespace {

using namespace velmora;
using webtest::ProcessUntil;

// 2026-12-14 (yyyymmdd 20261214) as days since 1899-12-30.
constexpr double kDay = 46370;

// Checks two information windows against small local pages whose titles equal their file names, so
// a browser title shows which entry was opened. The info-mine window gets its entries from an
// in-memory source that the test shares with it and changes between two calls of Open. Lists, tabs
// and labels are checked directly after a call, while page loads are awaited on the event loop.
// The latest-information window is tested with an address and then with none.
class FakeMines final : public INewsMineSource {
public:
    bool index = false;
    TNewsMineDateIndexItem item;
    // The argument is ignored here and in DateIndex, so the identifiers passed to Open select
    // nothing; the test switches the security by changing the two fields.
    bool IsIndex(std::int64_t) const override { return index; }
    TNewsMineDateIndexItem DateIndex(std::int64_t) const override { return item; }
};

class InfoPagesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        for (const char* name : {"n1", "n2", "n3", "n4"})
            webtest::WriteFile(folder_ / (std::string(name) + ".html"),
                               std::string("<html><head><title>") + name + "</title></head><body>x</body></html>");
        http_ = std::make_unique<sim::HttpSimServer>(folder_);
    }
    std::string Page(const char* name) const { return http_->Url(std::string("/") + name + ".html"); }

    QTemporaryDir dir_;
    std::filesystem::path folder_;
    std::unique_ptr<sim::HttpSimServer> http_;
};

TEST_F(InfoPagesTest, InfoMineWindowListsTheCategoryWithinTheRangeAndFocusesTheClickedItem) {
    auto mines = std::make_shared<FakeMines>();
    mines->item.code = "600000";
    // Noon on the last day of the range. The entry has to be listed although its value is greater
    // than that of the day itself, 46370.
    const double at = kDay + 0.5;
    mines->item.entries = SharedList<TNewsMineDateIndexListItem>(std::vector<TNewsMineDateIndexListItem>{
        {1, kDay - 3, "早公告", Page("n1")},
        {2, at, "新闻", Page("n2")},
        {1, at, "同时A", Page("n3")},       // clicked (position 2)
        {1, at, "同时B", Page("n4")},       // same time: not the one focused
        {1, at, "无地址", ""},              // never listed
        {1, kDay + 1, "次日", Page("n1")},  // after the range
    });
    TFrmNewsInfo window(mines);
    // Position 2 counts from zero over all entries, listed or not: 0 is 早公告, 1 is 新闻 and 2 is 同时A.
    // The range starts on the day of the first entry, kDay - 3, so that both ends are covered.
    window.Open(1, 2, 20261211, 20261214);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("  600000 信息地雷(2026年12月11日 - 2026年12月14日)"));
    ASSERT_EQ(window.Tabs()->count(), 5);
    // The tab order is not the numeric order: the fourth tab holds category 5 and the last one
    // category 4. The category therefore has to be read from the tab data and not worked out from
    // the tab's index.
    const std::vector<int> categories = {1, 2, 3, 5, 4};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(window.Tabs()->tabData(i).toInt(), categories[static_cast<std::size_t>(i)]);
    EXPECT_EQ(window.Tabs()->tabText(4), QStringLiteral("股票评级历史预测数据"));
    EXPECT_EQ(window.Tabs()->currentIndex(), 0);
    QStringList titles;
    for (int i = 0; i < window.List()->topLevelItemCount(); ++i) titles << window.List()->topLevelItem(i)->text(1);
    // Three of the six entries remain: 新闻 belongs to category 2, 无地址 has no address, and 次日 falls
    // on 15 December, after the range.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("早公告"), QStringLiteral("同时A"), QStringLiteral("同时B")}));
    // 同时A and 同时B share category and time, so a match on those two alone could not tell them
    // apart.
    EXPECT_EQ(window.List()->currentItem()->text(1), QStringLiteral("同时A"));
    EXPECT_EQ(window.DateLabel()->text(), QStringLiteral("2026年12月14日"));
    EXPECT_TRUE(ProcessUntil([&] { return window.Browser().Title() == QStringLiteral("n3"); }));

    // Another tab lists its category; one without entries shows a blank page.
    window.Tabs()->setCurrentIndex(1);
    ASSERT_EQ(window.List()->topLevelItemCount(), 1);
    EXPECT_TRUE(ProcessUntil([&] { return window.Browser().Title() == QStringLiteral("n2"); }));
    // Category 3 has no entries. The title and the page of the tab shown before must both be
    // cleared.
    window.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(window.List()->topLevelItemCount(), 0);
    EXPECT_TRUE(window.TitleLabel()->text().isEmpty());
    EXPECT_TRUE(ProcessUntil([&] { return window.Browser().Url() == QUrl(QStringLiteral("about:blank")); }));

    // An index has its own tabs; the last date of the range is listed.
    mines->index = true;
    mines->item.entries = SharedList<TNewsMineDateIndexListItem>(
        std::vector<TNewsMineDateIndexListItem>{{7, kDay + 1, "备忘", Page("n1")}});
    // The same window is opened again, so its five tabs have to be replaced. The entry at kDay + 1
    // is on 15 December, which is now the last day and thus inside the range.
    window.Open(2, 0, 20261211, 20261215);
    ASSERT_EQ(window.Tabs()->count(), 3);
    EXPECT_EQ(window.Tabs()->tabText(window.Tabs()->currentIndex()), QStringLiteral("一周备忘"));
    EXPECT_EQ(window.List()->topLevelItemCount(), 1);
}

TEST_F(InfoPagesTest, LatestInformationShowsItsPageAndClosesItselfOnTime) {
    TfrmHotinfo window(Page("n2"), {}, folder_, folder_, QStringLiteral("主页"), QStringLiteral("http://127.0.0.1/"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("最新信息"));
    EXPECT_EQ(window.size(), QSize(477, 286));
    window.show();
    EXPECT_TRUE(ProcessUntil([&] { return window.Browser().Title() == QStringLiteral("n2"); }));
    // Set only after the page has shown its title, so the window cannot close itself before that
    // check.
    window.SetCloseTime(200);
    EXPECT_TRUE(window.CloseTimer().isActive());
    EXPECT_TRUE(ProcessUntil([&] { return !window.isVisible(); }, 3000));

    // No address: the root's System/hotinfo.html, when present; a caption replaces the title.
    webtest::WriteFile(folder_ / "System" / "hotinfo.html", "<html><head><title>local</title></head></html>");
    TfrmHotinfo local("", QStringLiteral("公告"), folder_, folder_, {}, {});
    EXPECT_EQ(local.windowTitle(), QStringLiteral("公告"));
    local.show();
    EXPECT_TRUE(ProcessUntil([&] { return local.Browser().Title() == QStringLiteral("local"); }));
    // The focus proxy may be null, in which case the key goes to the view itself. Either way the
    // key lands in the browser and not in the window, and the window still has to close.
    QWidget* page = local.Browser().View()->focusProxy();
    QTest::keyClick(page ? page : local.Browser().View(), Qt::Key_X);  // typed into the page
    EXPECT_FALSE(local.isVisible());
}

}  // namespace
