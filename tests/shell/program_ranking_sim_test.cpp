// The composite ranking and the two Level-2 statistics windows as the program starts them, against
// the simulated market server on 127.0.0.1 (logging in switches Level-2 on).
#include <QScreen>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "common/SetwellCenter.h"
#include "platform/GbText.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/charts/window/ChartHost.h"
#include "quote/charts/window/ChartWindow.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/PriceDecimals.h"
#include "quote/hub/TimeUtil.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/lists/ranking/RankingWindow.h"
#include "quote/lists/statistics/IndustryTable.h"
#include "quote/lists/statistics/Level2NowWindow.h"
#include "quote/lists/statistics/Level2StatWindow.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"
#include "quote/shell/ProgramStart.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "shell/ShellTestSupport.h"
#include "support/DrawnCheck.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/SampleLevel2Lists.h"
#include "tools/sim/http/HttpSimServer.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;

class ProgramListsAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    // The hub's own waits.
    TDataCenterTimes Times() const override { return {}; }
    void StartAndLogIn() {
        shelltest::WriteSimSettings(root_, market_.Port(), *http_);
        GetControlCenter()->SetLogoutWait(200ms);
        ASSERT_TRUE(PrepareLocalStore());
        // The indicator parameters the program installs: without them the chart window is a
        // placeholder that says the file is missing.
        shelltest::InstallShippedTechParam(root_);
        charts::TTechParamFactory::Reset();
        ASSERT_TRUE(shelltest::StartAndPressLogin(program_, prompts_));
        ASSERT_TRUE(common::CreateSetwellCenterObject()->GetOnline());
        TDataCenter& hub = *GetDataCenter();
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            auto lock = hub.Tables().Lock();
            return hub.Tables().StockCount() > 0;
        }));
    }
    // 600000's minute chart, and "Level-2统计数据" opened from its Level-2 strip's statistics tab;
    // nullptr when the strip opened none (or a stand-in).
    TfrmLevel2Now* OpenStatisticsWindow() {
        TControlCenter& cc = *GetControlCenter();
        const std::int64_t code = sample_.Find("600000", 1)->InnerCode();
        cc.SelectSecurity(code);
        cc.Execute({.id = TCommandId::ShowMinuteChart, .code = code});
        auto* chart = dynamic_cast<TfrmGraph*>(cc.View(cwtGraph));
        if (!chart) return nullptr;
        chart->grab();  // lays the strip out
        TLevel2Window& strip = chart->Holder().Level2Strip();
        const TRect tab = strip.Tabs().TabRects(TLevel2Window::kStatTab).Tab;
        strip.MouseDown(TMouseButton::mbLeft, {}, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
        return dynamic_cast<TfrmLevel2Now*>(strip.StatWindow());
    }
    // Pictures for the README when the pictures script asks for them.
    static void KeepPicture(QWidget& widget, const char* name) {
        const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR");
        if (folder.isEmpty()) return;
        // On a real display the screen's pixels hold the web pages too, which a widget grab leaves out.
        QPixmap picture = widget.grab();
        if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
            QTest::qWait(1000);  // the web page's new frame reaches the screen
            const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
            picture = widget.screen()->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height());
        }
        picture.save(QString::fromLocal8Bit(folder) + "/" + name);
    }

    sim::SampleLevel2Lists lists_{std::make_shared<const sim::MarketDay>(sample_)};
};

// "81" typed: the pop-up shows the simulator's Shanghai A-share page; with the preference set,
// "83" shows the embedded page of Shenzhen.
TEST_F(ProgramListsAgainstSimulator, TheRankingCommandsShowTheServersRankingPages) {
    StartAndLogIn();
    TControlCenter& cc = *GetControlCenter();
    TDataCenter& hub = *GetDataCenter();
    cc.ShowRanking("81");
    auto* popup = dynamic_cast<TfrmPopup8183*>(cc.RankingPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("沪市A股综合排名"));
    EXPECT_TRUE(popup->RefreshTimer().isActive());
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return hub.Level2Lists().GetRankingBlock(81) != TRankingPageBlock{}; }, 10000));
    const TRankingPage page = DecodeRankingPage(hub.Level2Lists().GetRankingBlock(81));
    const sim::SampleLevel2Lists::Entry& top = lists_.RankingPage(81)[0][0];
    EXPECT_EQ(page[0][0].code, top.security->InnerCode());
    // Row 0 of panel 0 (kind 1) paints the first gainer's name: press it, Enter selects it.
    popup->resize(614, 422);
    const QImage image = popup->grab().toImage();
    EXPECT_GT(shelltest::CountColor(image, QRect(0, 0, 200, 140), theme_->Colors()[14]) +
                  shelltest::CountColor(image, QRect(0, 0, 200, 140), theme_->Colors()[16]), 0);
    KeepPicture(*popup, "ranking-popup.png");
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return hub.Browse().CurrentSecurity() == top.security->InnerCode(); }));
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->RefreshTimer().isActive());

    hub.UserProfile().SetIsFlat8183(true);
    cc.ShowRanking("83");
    auto* embedded = dynamic_cast<TfrmChart*>(cc.View(cwtChart));
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(cc.CurrentView(), cwtChart);
    EXPECT_EQ(embedded->Page(), 83);
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return hub.Level2Lists().GetRankingBlock(83) != TRankingPageBlock{}; }, 10000));
    KeepPicture(*embedded, "ranking-page.png");
}

// The Level-2 strip's statistics tab opens "Level-2统计数据" with its tabs filled from the lists.
TEST_F(ProgramListsAgainstSimulator, TheLevel2StripOpensTheStatisticsWindowFilledFromTheServer) {
    StartAndLogIn();
    TControlCenter& cc = *GetControlCenter();
    const std::int64_t code = sample_.Find("600000", 1)->InnerCode();
    cc.SelectSecurity(code);
    cc.Execute({.id = TCommandId::ShowMinuteChart, .code = code});
    auto* chart = dynamic_cast<TfrmGraph*>(cc.View(cwtGraph));
    ASSERT_NE(chart, nullptr);
    chart->grab();  // lays the strip out
    TLevel2Window& strip = chart->Holder().Level2Strip();
    const TRect tab = strip.Tabs().TabRects(TLevel2Window::kStatTab).Tab;
    strip.MouseDown(TMouseButton::mbLeft, {}, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    auto* window = dynamic_cast<TfrmLevel2Now*>(strip.StatWindow());
    ASSERT_NE(window, nullptr) << "the strip opened a stand-in";
    EXPECT_TRUE(window->isVisible());
    // The industry list comes with the first refresh that brings the industries.
    for (int round = 0; round < 4 && window->IndustryList().topLevelItemCount() == 0; ++round) {
        window->TimerTick();
        shelltest::ProcessUntil([&] { return window->IndustryList().topLevelItemCount() > 0; }, 3000);
    }
    // The 19 industries that count a share, as many as the industry boards.
    ASSERT_EQ(window->IndustryList().topLevelItemCount(), 19);
    EXPECT_EQ(window->IndustryList().currentItem()->text(0), QStringLiteral("农、林、牧、渔业"));
    // Opened at the design's width and tall enough that every industry shows without scrolling.
    EXPECT_GE(window->width(), 620);
    QTreeWidget& industries = window->IndustryList();
    for (int r = 0; r < industries.topLevelItemCount(); ++r)
        EXPECT_TRUE(industries.viewport()->rect().contains(industries.visualItemRect(industries.topLevelItem(r)))) << r;
    for (int tab = TfrmLevel2Now::kActivityTab; tab <= TfrmLevel2Now::kHighRateTab; ++tab) {
        window->Header().setCurrentIndex(tab);
        QTreeWidget* list = tab == TfrmLevel2Now::kActivityTab ? &window->ActivityList()
                            : tab == TfrmLevel2Now::kBigDealTab ? &window->BigDealList()
                                                                : &window->HighRateList();
        EXPECT_TRUE(shelltest::ProcessUntil([&] { return list->topLevelItemCount() > 0; }, 10000)) << tab;
        EXPECT_FALSE(list->topLevelItem(0)->text(1).isEmpty());
    }
    EXPECT_EQ(window->ActivityList().topLevelItemCount(), int(lists_.ActiveStocks(0).size()));
    window->Header().setCurrentIndex(TfrmLevel2Now::kActivityTab);
    KeepPicture(*window, "level2-statistics.png");
    // The strip's button closes it again.
    strip.MouseDown(TMouseButton::mbLeft, {}, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    EXPECT_FALSE(window->isVisible());
}

// 活跃行业 tells one state from its first rows on: the stocks listed are those of the industry
// chosen in the industry list beside them, never of an industry the list does not show.
TEST_F(ProgramListsAgainstSimulator, TheIndustryTabListsTheStocksOfTheIndustryChosenBesideThem) {
    StartAndLogIn();
    TfrmLevel2Now* window = OpenStatisticsWindow();
    ASSERT_NE(window, nullptr);
    QTreeWidget& industries = window->IndustryList();
    QTreeWidget& stocks = window->IndustryStockList();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return stocks.topLevelItemCount() > 0; }, 30000));
    std::map<QString, std::string> industryOf;
    for (const auto& s : sample_.Securities()) industryOf[QString::fromStdString(s.name)] = s.industry;
    const QTreeWidgetItem* chosen = industries.currentItem();
    ASSERT_NE(chosen, nullptr) << industries.topLevelItemCount() << " industries listed beside "
                               << stocks.topLevelItemCount() << " stocks";
    for (int row = 0; row < stocks.topLevelItemCount(); ++row) {
        const QString name = stocks.topLevelItem(row)->text(1);
        ASSERT_TRUE(industryOf.contains(name)) << name.toStdString();
        EXPECT_EQ(QString::fromUtf8(IndustryCodeToName(industryOf.at(name))).toStdString(), chosen->text(0).toStdString())
            << name.toStdString();
    }
}

// 换手率提示 shows each stock's industry whole, the longest ones too, as the other tabs do: where
// the list is narrower than its columns, its scroll bar reaches the whole column.
TEST_F(ProgramListsAgainstSimulator, TheTurnoverTabShowsEveryIndustryWhole) {
    StartAndLogIn();
    TfrmLevel2Now* window = OpenStatisticsWindow();
    ASSERT_NE(window, nullptr);
    window->Header().setCurrentIndex(TfrmLevel2Now::kHighRateTab);
    QTreeWidget& list = window->HighRateList();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return list.topLevelItemCount() > 0; }, 10000));
    QTest::qWait(0);
    const int column = TfrmLevel2Now::kHighRateIndustryColumn;
    int widest = 0;
    for (int r = 0; r < list.topLevelItemCount(); ++r)
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(list.topLevelItem(r)->text(column)));
    EXPECT_GE(list.columnWidth(column), widest);
    const auto findings = drawncheck::DrawnFindings(window);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();
}

// The refresh sign at the right end of the tab row shows as a sign, not as the box of a glyph the
// font lacks: a pause sign (two bars) while the lists refresh, a play sign once it is clicked.
TEST_F(ProgramListsAgainstSimulator, TheRefreshSignShowsPauseAndOnAClickPlay) {
    StartAndLogIn();
    TfrmLevel2Now* window = OpenStatisticsWindow();
    ASSERT_NE(window, nullptr);
    QLabel& label = window->RunningLabel();
    // What the label draws, sampled on the sign's middle row and near its top: whether the sign's
    // maroon is at a quarter of its width, at its middle, at three quarters and top right.
    struct TSampled {
        bool found = false, leftQuarter = false, middle = false, rightQuarter = false, topRight = false;
    };
    const auto sampled = [&] {
        const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto maroon = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() > 90 && c.green() < 50 && c.blue() < 50;
        };
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (maroon(x, y)) box |= QRect(x, y, 1, 1);
        TSampled sign;
        if (box.width() < 6 || box.height() < 6) return sign;
        const int mid = box.center().y(), quarter = box.width() / 4;
        sign = {true, maroon(box.left() + quarter, mid), maroon(box.center().x(), mid),
                maroon(box.right() - quarter, mid), maroon(box.right() - quarter, box.top() + 1)};
        return sign;
    };
    const TSampled pause = sampled();
    ASSERT_TRUE(pause.found) << "no sign drawn";
    EXPECT_TRUE(pause.leftQuarter && pause.rightQuarter && pause.topRight && !pause.middle) << "not two bars";
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(label.toolTip(), QStringLiteral("继续刷新"));
    const TSampled play = sampled();
    ASSERT_TRUE(play.found) << "no sign drawn";
    EXPECT_TRUE(play.leftQuarter && play.middle && !play.topRight) << "not a play sign";
}

// "数据统计" from the main menu: page 5 from the server, and a click on a row shows its runs; the
// page's links select a stock (a Shenzhen one first here) and set the day count.
TEST_F(ProgramListsAgainstSimulator, TheStatisticsPagesShowTheTractorRankingAndARowsDetails) {
    StartAndLogIn();
    TControlCenter& cc = *GetControlCenter();
    QAction* action = program_->MainWindow()->Action(QStringLiteral("actLevel2Stat"));
    ASSERT_NE(action, nullptr);
    action->trigger();
    auto* pages = dynamic_cast<TfrmLevel2Stat*>(cc.Level2StatWindow());
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->isVisible());
    EXPECT_TRUE(pages->windowFlags() & Qt::WindowStaysOnTopHint);
    pages->Item(6).click();  // "拖拉机单前10名"
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return pages->Page() == 5; }, 10000));
    IStatPageBrowser& browser = pages->Browser();
    const auto script = [&](const QString& js) {
        QVariant result;
        bool done = false;
        browser.RunScript(js, [&](const QVariant& value) { result = value, done = true; });
        shelltest::ProcessUntil([&] { return done; }, 10000);
        return result;
    };
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return script(QStringLiteral("document.querySelectorAll('tr[onclick]').length")).toInt() > 0;
    }, 20000));
    EXPECT_EQ(script(QStringLiteral("document.getElementsByTagName('b')[0].textContent")).toString(), QStringLiteral("拖拉机单排名"));
    // A click on the first ranking row shows its runs under the ranking.
    script(QStringLiteral("document.querySelector('tr[onclick]').click()"));
    const QString caption = script(QStringLiteral("document.getElementById('sonTb').getElementsByTagName('caption')[0].textContent")).toString();
    const auto tractors = lists_.MarketTractors(5);
    const auto& first = tractors.front();
    EXPECT_EQ(caption, QStringLiteral("【") + QString::fromStdString(first.first->name) +
                           QStringLiteral("】拖拉机单明细"));
    // Its head and one row per run of that stock.
    EXPECT_EQ(script(QStringLiteral("document.getElementById('sonTb').getElementsByTagName('tr').length")).toInt(),
              1 + int(first.second.size()));
    KeepPicture(*pages, "level2-statistics-pages.png");
    // A Shenzhen code link selects the stock (the navigation is the window's, never followed); a
    // code such as "000002.2" is one that a URL would read as an IPv4 host.
    const auto shenzhen = std::find_if(tractors.begin(), tractors.end(), [](const auto& item) { return item.first->market == 2; });
    ASSERT_NE(shenzhen, tractors.end());
    const std::string link = "stock://" + shenzhen->first->code + ".2/";
    script(QString::fromStdString("document.querySelector(\"a[href='" + link + "']\").click()"));
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return GetDataCenter()->Browse().CurrentSecurity() == shenzhen->first->InnerCode(); }, 10000));
    EXPECT_EQ(pages->Page(), 5);
    // A day link asks for the ranking over three days; the page comes again with "近3日" as its
    // current day count, no longer a link.
    script(QStringLiteral("document.querySelector(\"a[href='zorvc://3']\").click()"));
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return pages->Days() == 3; }, 10000));
    const QString dayLinks = QStringLiteral("document.querySelectorAll(\"a[href='zorvc://3']\").length + ',' + "
                                            "document.querySelectorAll(\"a[href='zorvc://5']\").length");
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return script(dayLinks).toString() == QStringLiteral("0,1"); }, 20000));
    EXPECT_EQ(pages->Page(), 5);
}

// The statistics pages show the server's records as they are: 大单统计 of 600000 one row per
// day of its record, dates and closes those of its day bars; 大买单前10名 the ten ranked rows in
// the server's order, fractions as percents.
TEST_F(ProgramListsAgainstSimulator, TheStatisticsPagesShowTheServersRecordsCellByCell) {
    StartAndLogIn();
    TControlCenter& cc = *GetControlCenter();
    const sim::SampleSecurity& share = *sample_.Find("600000", 1);
    cc.SelectSecurity(share.InnerCode());
    program_->MainWindow()->Action(QStringLiteral("actLevel2Stat"))->trigger();
    auto* pages = dynamic_cast<TfrmLevel2Stat*>(cc.Level2StatWindow());
    ASSERT_NE(pages, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return pages->Page() == 6; }, 10000));
    IStatPageBrowser& browser = pages->Browser();
    const auto script = [&](const QString& js) {
        QVariant result;
        bool done = false;
        browser.RunScript(js, [&](const QVariant& value) { result = value, done = true; });
        shelltest::ProcessUntil([&] { return done; }, 10000);
        return result;
    };
    // Each data row's cells joined with "|".
    const QString rowsScript = QStringLiteral(
        "Array.from(document.querySelectorAll('tr[bgColor]')).map(r => Array.from(r.cells).map(c => c.textContent).join('|')).join('\\n')");
    const auto fixed = [](double value, int decimals) { return QString::number(value, 'f', decimals); };
    const auto stats = lists_.Stats(share);
    const auto bars = lists_.Day().DayBars(share);
    QStringList expected;
    for (std::size_t n = 0; n < stats.stockStats.size(); ++n) {
        const auto& record = stats.stockStats[n];
        const auto f32 = [&](std::size_t at) { float v; std::memcpy(&v, record.data() + at, 4); return double(v); };
        const auto i32 = [&](std::size_t at) { std::int32_t v; std::memcpy(&v, record.data() + at, 4); return v; };
        const auto& bar = bars[bars.size() - 1 - n];
        QStringList cells{QString::number(n + 1),
                          QStringLiteral("%1/%2/%3").arg(bar.date / 10000).arg(bar.date / 100 % 100, 2, 10, QLatin1Char('0')).arg(bar.date % 100, 2, 10, QLatin1Char('0')),
                          fixed(bar.close, 2)};
        for (std::size_t at = 8; at < 40; at += 8) cells << fixed(std::round(f32(at)), 0) << QString::number(i32(at + 4));
        expected << cells.join('|');
    }
    ASSERT_GE(expected.size(), 3);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return script(rowsScript).toString() == expected.join('\n'); }, 20000))
        << script(rowsScript).toString().toStdString() << "\nexpected\n" << expected.join('\n').toStdString();
    KeepPicture(*pages, "level2-statistics-stock.png");

    pages->Item(2).click();  // "大买单前10名"
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return pages->Page() == 1; }, 10000));
    expected.clear();
    const auto ranked = lists_.MarketStats(10070, 5);
    ASSERT_EQ(ranked.size(), 10u);
    for (std::size_t n = 0; n < ranked.size(); ++n) {
        const auto& e = ranked[n];
        EXPECT_TRUE(n == 0 || ranked[n - 1].first >= e.first);
        expected << QStringList{QString::number(n + 1), QString::fromStdString(e.security->code), QString::fromStdString(e.security->name),
                                fixed(double(e.first) * 100, 2) + "%", fixed(e.second, 2), fixed(double(e.third) * 100, 2) + "%"}
                        .join('|');
    }
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return script(rowsScript).toString() == expected.join('\n'); }, 20000))
        << script(rowsScript).toString().toStdString() << "\nexpected\n" << expected.join('\n').toStdString();
    KeepPicture(*pages, "level2-statistics-ranking.png");
}

// 大单提示 lists the trades of at least the chosen number of lots: each threshold of the menu
// keeps the server's trade of exactly that many lots and drops the one a lot under it.
TEST_F(ProgramListsAgainstSimulator, TheBigDealTabListsTradesOfAtLeastTheChosenLots) {
    StartAndLogIn();
    TfrmLevel2Now* window = OpenStatisticsWindow();
    ASSERT_NE(window, nullptr);
    window->Header().setCurrentIndex(TfrmLevel2Now::kBigDealTab);
    QMenu* menu = window->ThresholdMenu(TfrmLevel2Now::kBigDealTab);
    ASSERT_NE(menu, nullptr);
    QTreeWidget& list = window->BigDealList();
    for (QAction* item : menu->actions()) {
        const int threshold = item->text().remove(QStringLiteral("手")).toInt();
        if (threshold <= 0) continue;
        SCOPED_TRACE(threshold);
        item->trigger();
        const auto lots = [&] {
            std::vector<int> shown;
            for (int i = 0; i < list.topLevelItemCount(); ++i) shown.push_back(list.topLevelItem(i)->text(3).toInt());
            return shown;
        };
        // The list of the chosen threshold replaces the one shown before (a larger list of the
        // trade of exactly that many lots too): wait for it whole.
        const auto chosenList = [&] {
            const auto shown = lots();
            return window->BigDealThreshold() == threshold && std::find(shown.begin(), shown.end(), threshold) != shown.end() &&
                   std::all_of(shown.begin(), shown.end(), [&](int n) { return n >= threshold; });
        };
        EXPECT_TRUE(shelltest::ProcessUntil(chosenList, 10000));
        const auto shown = lots();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), threshold - 1), 0);
    }
}

// 大单提示 and 换手率提示 write each trade's price with its security's decimals, as the quote table
// does: three for the Shanghai B shares and funds among the server's trades, two for the A shares.
TEST_F(ProgramListsAgainstSimulator, TheAlertListsWriteEachPriceWithItsSecuritysDecimals) {
    StartAndLogIn();
    TfrmLevel2Now* window = OpenStatisticsWindow();
    ASSERT_NE(window, nullptr);
    const struct {
        int tab;
        QTreeWidget& list;
        const std::vector<sim::SampleLevel2Lists::Entry>& sent;
        int column;
    } lists[] = {{TfrmLevel2Now::kBigDealTab, window->BigDealList(), lists_.BigDeals(0), 2},
                 {TfrmLevel2Now::kHighRateTab, window->HighRateList(), lists_.HighTurnover(0), 3}};
    int threeDecimals = 0;
    for (const auto& shown : lists) {
        SCOPED_TRACE(shown.tab);
        window->Header().setCurrentIndex(shown.tab);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return shown.list.topLevelItemCount() == int(shown.sent.size()); }, 10000));
        for (int r = 0; r < shown.list.topLevelItemCount(); ++r) {
            const QTreeWidgetItem* row = shown.list.topLevelItem(r);
            const auto entry = std::find_if(shown.sent.begin(), shown.sent.end(), [&](const auto& e) {
                return QString::fromStdString(e.security->name) == row->text(1) &&
                       QString::fromStdString(TTimeUtil::HmsToText(e.time)) == row->text(0);
            });
            ASSERT_NE(entry, shown.sent.end()) << row->text(1).toStdString();
            const int decimals = PriceDecimals(entry->security->market, entry->security->kind);
            threeDecimals += decimals == 3;
            EXPECT_EQ(row->text(shown.column).toStdString(), QString::number(double(entry->first), 'f', decimals).toStdString())
                << entry->security->code;
        }
    }
    EXPECT_GT(threeDecimals, 0) << "the server lists no Shanghai B share or fund";
}

// 系统 → 退出 with both statistics windows open ends the program as it runs (its event loop ends),
// the windows go with it, and a start right after it starts and logs in.
TEST_F(ProgramListsAgainstSimulator, ExitEndsTheProgramWhileTheStatisticsWindowsAreOpen) {
    StartAndLogIn();
    TControlCenter& cc = *GetControlCenter();
    program_->MainWindow()->Action(QStringLiteral("actLevel2Stat"))->trigger();  // "数据统计"
    const QPointer<QWidget> pages = cc.Level2StatWindow();
    const QPointer<QWidget> statistics = OpenStatisticsWindow();
    ASSERT_FALSE(pages.isNull());
    ASSERT_FALSE(statistics.isNull());
    ASSERT_TRUE(pages->isVisible() && statistics->isVisible());

    // The program's event loop, as main() runs it, with 退出 chosen in it; the guard only ends a
    // program that runs on.
    bool ranOn = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        ranOn = true;
        QCoreApplication::exit(1);
    });
    guard.start(60000);
    QTimer::singleShot(0, [&] { program_->MainWindow()->Action(QStringLiteral("actExit"))->trigger(); });
    const int code = QApplication::exec();
    guard.stop();
    ASSERT_FALSE(ranOn) << "the program ran on after 退出";
    EXPECT_EQ(code, 0);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->windowTitle().toStdString();

    // main() returns; a start right after it comes up and logs in.
    program_.reset();
    StartAndLogIn();
    ASSERT_NE(program_->MainWindow(), nullptr);
    EXPECT_TRUE(program_->MainWindow()->isVisible());
}

// 换手率提示 shows the longest industry name whole as the tab opens, beside the list's scroll bar,
// without scrolling sideways, and the timed refresh keeps the list where the user scrolled it.
TEST_F(ProgramListsAgainstSimulator, TheTurnoverTabShowsTheLongestIndustryWithoutScrollingAndARefreshKeepsThePlace) {
    StartAndLogIn();
    TfrmLevel2Now* window = OpenStatisticsWindow();
    ASSERT_NE(window, nullptr);
    window->Header().setCurrentIndex(TfrmLevel2Now::kHighRateTab);
    QTreeWidget& turnover = window->HighRateList();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return turnover.topLevelItemCount() > 0; }, 10000));
    QApplication::processEvents();
    ASSERT_TRUE(turnover.verticalScrollBar()->isVisible()) << "too few rows to show the scroll bar";
    const int column = TfrmLevel2Now::kHighRateIndustryColumn;
    QHeaderView& header = *turnover.header();
    const int end = header.sectionViewportPosition(column) + header.sectionSize(column);
    EXPECT_EQ(turnover.horizontalScrollBar()->value(), 0);
    EXPECT_LE(end, turnover.viewport()->width()) << "the industry column ends beyond the list's right edge";
    int widest = 0;
    for (int r = 0; r < turnover.topLevelItemCount(); ++r)
        widest = std::max(widest, turnover.fontMetrics().horizontalAdvance(turnover.topLevelItem(r)->text(column)));
    EXPECT_GE(header.sectionSize(column), widest);
    const auto findings = drawncheck::DrawnFindings(window);
    EXPECT_TRUE(findings.empty()) << drawncheck::FindingsText(findings).toStdString();

    // Scrolled down, the timed refresh fills the list again and keeps it where it was, the
    // industries whole.
    int filled = 0;
    QObject::connect(turnover.model(), &QAbstractItemModel::rowsInserted, [&] { ++filled; });
    QScrollBar& down = *turnover.verticalScrollBar();
    down.setValue(down.maximum() / 2);
    const int scrolled = down.value();
    ASSERT_GT(scrolled, 0);
    window->TimerTick();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return filled > 0 && turnover.topLevelItemCount() > 0; }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(down.value(), scrolled) << "the refresh scrolled the list";
    EXPECT_EQ(turnover.horizontalScrollBar()->value(), 0);
    EXPECT_LE(header.sectionViewportPosition(column) + header.sectionSize(column), turnover.viewport()->width());
}

}  // namespace
