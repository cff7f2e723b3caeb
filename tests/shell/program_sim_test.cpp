// The program started as main() starts it, in this process and offscreen, against the simulated
// market server and the HTTP data server on 127.0.0.1: splash, login dialog with the configured
// account, base-data download, the two composite indexes in the status line, and the ways a
// login fails.
#include <QApplication>
#include <QMessageBox>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <set>

#include "common/SetwellCenter.h"
#include "common/UpdateFolder.h"
#include "common/VersionList.h"
#include "common/Verbary.h"
#include "platform/GbText.h"
#include "quote/charts/paramdialogs/MAConfigDialog.h"
#include "quote/charts/paramdialogs/TechParamDialog.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/charts/minute/HistoryMinuteWindow.h"
#include "quote/charts/minute/MinuteChartFeatures.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/panels/ChartInterfaces.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/TimeUtil.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/lists/details/MinuteDealView.h"
#include "quote/panels/DrawUtils.h"
#include "quote/panels/Level2RecordLists.h"
#include "quote/panels/PkPanelGraph.h"
#include "quote/shell/AboutBox.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/LoginDialog.h"
#include "quote/views/orderbook/OrderBookView.h"
#include "quote/views/PlaceholderView.h"
#include "quote/shell/ProgramStart.h"
#include "quote/shell/Splash.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/Level2Day.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/http/HttpSimServer.h"
#include "platform/Desktop.h"
#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/info/HotInfoWindow.h"
#include "quote/shell/info/MessageList.h"
#include "quote/shell/info/NewsMineSetup.h"
#include "quote/shell/settings/ProxyConfigDialog.h"
#include "shell/ProgramAgainstSimulatorsTest.h"
#include "shell/ProgramOnSimulators.h"
#include "quote/shell/settings/SettingDialog.h"

namespace {

using namespace velmora;
using namespace std::chrono_literals;
using shelltest::CountColor;

constexpr auto kLoginWait = 700ms;

// What the user sees of a login dialog at the moment its login click has been handled.
struct LoginSeen {
    bool shown = false;
    QString status;
    QColor statusColor;
    bool stillOpen = false;
    qint64 loginMs = -1;  // from the click until the login handler returned
};

class ProgramAgainstSimulator : public shelltest::ProgramAgainstSimulatorsTest {
protected:
    // The login's wait, which the login's timing tests measure.
    TDataCenterTimes Times() const override {
        TDataCenterTimes times;
        times.LoginWait = kLoginWait;
        return times;
    }

    // Starts the program as main() does, configured for the simulated servers and with the
    // installation's account password when one is given, and presses "登录" in its login dialog;
    // `seen_` is what the dialog showed after that click. A dialog still open afterwards is
    // closed with "取消".
    // The K-line chart's indicator table as the program installs it; returns the shipped file.
    std::filesystem::path InstallShippedTechParam() const { return shelltest::InstallShippedTechParam(root_); }
    void StartAndLogIn(const std::string& accountPassword = {}) {
        const std::string web = http_->Url("/");
        {
            std::ofstream ini(root_ / "System" / "Setwell.ini");
            ini << "[Servers]\nCount=1\nServer1=sim=127.0.0.1:" << market_.Port() << "\nIndex=0\n"
                << "[Addresses]\nDataURL=" << http_->Url("") << "\nInfoURL=" << web << "\nNewsURL=" << web
                << "\nWebURL=" << web << "\nF10URL=" << web << "\nTextF10URL=" << web << "\nUpdateURL=" << web
                << "\n" << extraAddresses_;
            if (!accountPassword.empty()) ini << "[Program]\nLoginAccountPassword=" << accountPassword << "\n";
        }
        GetControlCenter()->SetLogoutWait(200ms);
        ASSERT_TRUE(PrepareLocalStore());
        // The splash is up while the start-up handles its first events.
        QTimer::singleShot(0, [this] { splashShown_ = TfrmSplash::Current() && TfrmSplash::Current()->isVisible(); });
        QTimer presser;
        presser.setInterval(5);
        QObject::connect(&presser, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<TfrmLogin*>(QApplication::activeModalWidget());
            if (!dialog || seen_.shown) return;
            presser.stop();
            seen_.shown = true;
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(dialog->LoginButton(), Qt::LeftButton);
            seen_.loginMs = clock.elapsed();
            seen_.status = dialog->StatusText();
            seen_.statusColor = dialog->StatusColor();
            seen_.stillOpen = dialog->isVisible();
            if (seen_.stillOpen) QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
        });
        presser.start();
        program_ = std::make_unique<TProgramStart>(prompts_);
        ASSERT_TRUE(program_->Start());
        ASSERT_TRUE(seen_.shown);
        ASSERT_NE(program_->MainWindow(), nullptr);
    }

    const sim::SampleSecurity& Index(const char* code, std::uint8_t market) const {
        const sim::SampleSecurity* index = sample_.Find(code, market);
        EXPECT_NE(index, nullptr) << code;
        return *index;
    }

    bool splashShown_ = false;
    LoginSeen seen_;
    std::string extraAddresses_;  // further lines of the [Addresses] section
};

TEST_F(ProgramAgainstSimulator, LogsInFetchesTheBaseDataAndShowsBothCompositeIndexes) {
    StartAndLogIn();
    EXPECT_TRUE(splashShown_);
    EXPECT_FALSE(seen_.stillOpen) << seen_.status.toStdString();
    auto config = common::CreateSetwellCenterObject();
    EXPECT_TRUE(config->GetOnline());
    TfrmMain& window = *program_->MainWindow();
    EXPECT_TRUE(window.isVisible());
    // The program's caption, followed by the caption of the view in front.
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("澜石投资信息平台"))) << window.windowTitle().toStdString();

    // The base data is in the root folder and in the hub's tables.
    for (const char* file : {"CodeTable.dat", "catas.dat", "stocks.dat", "Finance.dat", "HisStockName.dat", "quanG.dat"})
        EXPECT_TRUE(shelltest::ProcessUntil(
            [&] { return std::filesystem::exists(platform::LocalPath(std::string("System\\") + file)); }))
            << file;
    TDataCenter& hub = *GetDataCenter();
    {
        auto lock = hub.Tables().Lock();
        EXPECT_EQ(hub.Tables().StockCount() + hub.Tables().IndexCount(), static_cast<int>(sample_.Securities().size()));
    }

    // Both index quotes and breadths arrive from the server.
    const sim::MarketDay day(sample_);
    const sim::SampleSecurity& shanghai = Index("000001", 1);
    const sim::SampleSecurity& shenzhen = Index("399001", 2);
    auto arrived = [&](std::int64_t code, const sim::SampleSecurity& expected) {
        TIndexData data;
        hub.Quotes().GetIndexData(0, data, code);
        return data.now.value == day.TodayBar(expected).close && data.now.breadth[0] > 0;
    };
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        return arrived(kShanghaiComposite, shanghai) && arrived(kShenzhenComponent, shenzhen);
    }));

    // The status line as the user sees it: each price in its rise or fall colour, as the figures
    // the server sent, and the breadth counts in the rise and fall colours. A desktop's width,
    // where the blocks stand apart (the offscreen screen is narrower).
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(0, 0, 1280, 720);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return window.StatusArea()->width() == 1280; }));
    const QImage grab = window.grab().toImage();
    const QRect line = QRect(window.StatusArea()->mapTo(&window, QPoint(0, 0)), window.StatusArea()->size());
    const QImage status = grab.copy(line).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(status.height(), TfrmMain::kStatusHeight);
    const int w = status.width(), m = (w - 128) / 2;
    const auto colors = theme_->Colors();
    struct Block {
        const sim::SampleSecurity& index;
        int left, priceY;
    };
    for (const Block& b : {Block{shanghai, 0, 2}, Block{shenzhen, m, 1}}) {
        const float close = day.TodayBar(b.index).close;
        const TColor color = PriceColor(colors, close, b.index.prevClose);
        ASSERT_NE(color, colors[kFlatColor]) << b.index.code;  // the sample day moves both indexes
        // The price as the server sent it, drawn alone on the background.
        QImage expected(w, TfrmMain::kStatusHeight, QImage::Format_RGB32);
        {
            TCanvas canvas;
            TCanvasScope scope(canvas, expected);
            FillSolidRect(canvas, TRect{0, 0, w, TfrmMain::kStatusHeight}, colors[0]);
            DrawPriceRight(canvas, b.left + 80, b.priceY, close, color, false, false);
        }
        const QRect price(b.left + 24, 1, 57, 19);
        EXPECT_EQ(status.copy(price), expected.copy(price)) << b.index.code;
        EXPECT_GT(CountColor(status, QRect(b.left + 23, 1, 170, 19), color), 40) << b.index.code;
    }
    EXPECT_GT(CountColor(status, QRect(m - 115, 1, 35, 19), colors[kRiseColor]), 0);   // Shanghai up count
    EXPECT_GT(CountColor(status, QRect(m - 75, 1, 35, 19), colors[kFallColor]), 0);    // Shanghai down count
    EXPECT_GT(CountColor(status, QRect(w - 243, 1, 35, 19), colors[kRiseColor]), 0);   // Shenzhen up count
    EXPECT_GT(CountColor(status, QRect(w - 203, 1, 35, 19), colors[kFallColor]), 0);   // Shenzhen down count
    EXPECT_EQ(shelltest::PixelAt(status, w - 5, TfrmMain::kStatusHeight - 5), clRed);  // online

    // Closing with Yes logs out and keeps the snapshots.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(config->GetOnline());
    EXPECT_TRUE(std::filesystem::exists(platform::LocalPath("data\\now\\allindex.dat")));
}

// The feature folders register at program start: their typed commands are in the hub's command
// table, and the views come from their creators into the main window's MDI area, reading the hub
// through the interface the command hub gives them.
TEST_F(ProgramAgainstSimulator, TheStartRegistersTheFeaturesViewsAndTypedCommands) {
    // The K-line chart's indicator table as the program installs it: without it the chart window
    // is a placeholder that says the file is missing.
    InstallShippedTechParam();
    charts::TTechParamFactory::Reset();
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    TDataCenter& hub = *GetDataCenter();
    const std::shared_ptr<common::IVerbary> verbary = hub.Verbary();
    ASSERT_GE(verbary->GetCount(), 51);
    EXPECT_EQ(verbary->GetCode(0), "01");
    ASSERT_TRUE(verbary->Execute("04"));  // the Shenzhen index chart
    TControlCenter& center = *GetControlCenter();
    EXPECT_EQ(center.CurrentView(), cwtGraph);
    EXPECT_EQ(hub.Browse().CurrentSecurity(), kShenzhenComponent);

    center.ShowChildWindow(cwtIndexDeal);
    auto* view = dynamic_cast<TfrmIndexDealNew*>(center.View(cwtIndexDeal));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window.MdiArea()->activeSubWindow()->widget(), view);
    ASSERT_NE(view->ViewHub(), nullptr);
    EXPECT_EQ(view->ViewHub()->CurrentSecurity(), kShenzhenComponent);
    EXPECT_EQ(view->ViewHub()->GetSecurityName(kShenzhenComponent), hub.Tables().GetSecurityName(kShenzhenComponent));

    // Every numbered command the parts hand up has the feature that carries it out.
    for (int id = 0; id < static_cast<int>(TCommandId::Count); ++id) {
        EXPECT_TRUE(center.HandlesCommand(static_cast<TCommandId>(id))) << id;
    }
    ASSERT_NE(center.ChartControl(), nullptr);
    EXPECT_TRUE(center.ChartState().present);  // the chart window is the start view
}

// The order-book view as the user opens it: a busy Shenzhen share chosen, then "L2" typed. The
// view asks for the full queues and the ticks itself and shows 50 levels a side and the day's
// newest ticks; the picture is kept for the README.
TEST_F(ProgramAgainstSimulator, TheTypedCommandOpensTheOrderBookOfTheCurrentShare) {
    StartAndLogIn();
    ASSERT_FALSE(seen_.stillOpen) << seen_.status.toStdString();
    TfrmMain& window = *program_->MainWindow();
    TDataCenter& hub = *GetDataCenter();
    const sim::Level2Day level2(std::make_shared<const sim::MarketDay>(sample_));
    const sim::SampleSecurity* busiest = nullptr;
    std::size_t most = 0;
    for (const auto& s : sample_.Securities()) {
        if (s.kind != common::kKindAShare || s.market != common::kMarketShenzhen) continue;
        if (const std::size_t n = level2.Ticks(s)->size(); n > most) most = n, busiest = &s;
    }
    ASSERT_NE(busiest, nullptr);
    const std::int64_t code = busiest->InnerCode();
    ASSERT_TRUE(shelltest::ProcessUntil([&] {
        auto lock = hub.Tables().Lock();
        return hub.Tables().FindSecurity(code) >= 0;
    }));
    common::TTickerbookItem item;
    ASSERT_TRUE(hub.Tickerbook()->GetItemByInnerCode(item, code));

    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(0, 0, 1280, 720);
    TControlCenter& center = *GetControlCenter();
    center.SelectSecurity(item.innerCode);
    ASSERT_TRUE(hub.Verbary()->Execute(kOrderBookCommand));
    auto* view = dynamic_cast<TfrmOrderBook*>(center.FeatureView(kOrderBookViewName));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window.MdiArea()->activeSubWindow()->widget(), view);
    EXPECT_TRUE(view->RefreshTimer().isActive());

    // The full queues and the whole day's ticks arrive (the ticks fill the day in backwards).
    const auto bids = level2.FullQueue(*busiest, true);
    const auto ticks = level2.Ticks(*busiest);
    QElapsedTimer sinceRefresh;
    sinceRefresh.start();
    const auto arrived = [&] {
        if (sinceRefresh.elapsed() > 300) {
            view->RefreshData();
            sinceRefresh.restart();
        }
        auto lock = hub.Tables().Lock();
        const TStockData& stock = hub.Tables().StockAt(hub.Tables().FindSecurity(code));
        return stock.orderQueues.bidCount == sim::Level2Day::kFullQueueLevels &&
               stock.orderQueues.askCount == sim::Level2Day::kFullQueueLevels && stock.tickSegments.Size() == 1 &&
               stock.tickSegments[0].startIndex == 0 && stock.tickSegments[0].ticks.Size() == ticks->size() &&
               !stock.deals.Empty() && stock.now.bids[0].price > 0;
    };
    // The limit only ends a hang: on a loaded machine the day's pages take their time.
    ASSERT_TRUE(shelltest::ProcessUntil(arrived, 150000));
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return view->Host().width() > 900; }));

    const QImage grab = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    pkpanel::TPkPanelGraph& graph = view->Host().Graph();
    EXPECT_EQ(graph.Key(), code);
    EXPECT_EQ(graph.Title().DrawnText(),
              QString::fromStdString(platform::GbToUtf8(item.name)) + QLatin1Char(' ') + QString::fromStdString(item.code));
    const auto& container = graph.Container();
    EXPECT_EQ(container.StockData().orderQueues.bids.Size(), bids.size());
    // Locked on the best queues: the best bid is level 0 and highlighted.
    const auto& buyRows = container.BuyList().DrawnRows();
    ASSERT_FALSE(buyRows.empty());
    EXPECT_EQ(buyRows.front().level, 0);
    EXPECT_TRUE(buyRows.front().highlighted);
    EXPECT_EQ(buyRows.front().time, QueueTimeText(bids[0].time));
    const auto colors = theme_->Colors();
    EXPECT_EQ(shelltest::PixelAt(grab, container.BuyList().Left() + 2, buyRows.front().y + 1), colors[73]);
    EXPECT_GT(container.SellList().ScrollBar().Max(), 0);  // more levels than rows
    // The tick list ends with the day's last deal: its time, or its place among the deals of that
    // time when several share it.
    const auto& tickRows = container.TickList().DrawnRows();
    ASSERT_FALSE(tickRows.empty());
    const auto& deals = container.StockData().deals;
    const TDealData last = deals.Back();
    std::size_t sameTime = 1;
    while (sameTime < deals.Size() && deals[deals.Size() - 1 - sameTime].time == last.time) ++sameTime;
    EXPECT_EQ(tickRows.back().time.right(2),
              sameTime > 1 ? QString::number(sameTime).right(2) : QString::asprintf("%02d", last.time % 1000000 % 100));
    EXPECT_GT(shelltest::CountColor(grab, QRect(container.TickList().Left(), container.TickList().Top() + 21, 185, 200),
                                    colors[18]), 50);  // volumes drawn
    // The Level-2 strip is on the queue tab.
    EXPECT_EQ(view->Host().Strip().Tabs().TabIndex(), TLevel2Window::kQueueTab);
    // scripts/pictures.sh keeps the picture of the README.
    const QByteArray pictures = qgetenv("VELMORA_PICTURES_DIR");
    if (!pictures.isEmpty()) {
        EXPECT_TRUE(grab.save(QString::fromLocal8Bit(pictures) + "/order-book-view.png"));
    }
}

// The order book's 成交明细 lists a share's newest trades as the server's ticks tell them, a Shanghai
// share's too: with the Level-2 preference on, as every login sets it, the hub keeps a Shanghai
// share's trades as its Level-2 ticks only.
TEST_F(ProgramAgainstSimulator, TheOrderBookListsTheNewestLevel2TradesOfShanghaiAndShenzhenShares) {
    StartAndLogIn();
    ASSERT_FALSE(seen_.stillOpen) << seen_.status.toStdString();
    TDataCenter& hub = *GetDataCenter();
    ASSERT_TRUE(hub.Config()->GetLevel2SH());
    TControlCenter& center = *GetControlCenter();
    const sim::Level2Day level2(std::make_shared<const sim::MarketDay>(sample_));
    for (const auto& [code, market] :
         {std::pair{"600000", common::kMarketShanghai}, std::pair{"000001", common::kMarketShenzhen}}) {
        SCOPED_TRACE(code);
        const sim::SampleSecurity* share = sample_.Find(code, market);
        ASSERT_NE(share, nullptr);
        const std::int64_t inner = share->InnerCode();
        ASSERT_TRUE(shelltest::ProcessUntil([&] {
            auto lock = hub.Tables().Lock();
            return hub.Tables().FindSecurity(inner) >= 0;
        }));
        center.SelectSecurity(inner);
        ASSERT_TRUE(hub.Verbary()->Execute(kOrderBookCommand));
        auto* view = dynamic_cast<TfrmOrderBook*>(center.FeatureView(kOrderBookViewName));
        ASSERT_NE(view, nullptr);
        const TBargainPanel& list = view->Host().Graph().Container().TickList();
        // The rows the newest ticks make: time (numbered within a second), price, lots, direction.
        const auto ticks = level2.Ticks(*share);
        const auto expected = [&](std::size_t rows) {
            std::vector<std::int32_t> times;
            std::vector<QStringList> shown;
            for (std::size_t i = ticks->size() - rows; i < ticks->size(); ++i) {
                const sim::Level2Day::Tick& tick = (*ticks)[i];
                times.push_back(tick.time + (tick.direction == 255 ? 1000000 : 0));
                shown.push_back({QString(), QString::number(double(tick.price), 'f', 2),
                                 QString::number(std::lround(tick.lots)),
                                 tick.direction == 255 ? QStringLiteral("↓") : QStringLiteral("↑")});
            }
            const std::vector<QString> texts = RecordTimeTexts(times);
            for (std::size_t i = 0; i < shown.size(); ++i) shown[i][0] = texts[i];
            return shown;
        };
        std::vector<QStringList> drawn;
        QElapsedTimer sinceRefresh;
        sinceRefresh.start();
        const bool listed = shelltest::ProcessUntil([&] {
            if (sinceRefresh.elapsed() > 300) {
                view->RefreshData();
                sinceRefresh.restart();
            }
            view->grab();
            drawn.clear();
            for (const auto& row : list.DrawnRows()) drawn.push_back({row.time, row.price, row.volume, row.mark});
            return drawn.size() > 10 && drawn == expected(drawn.size());
        }, 60000);
        EXPECT_TRUE(listed) << drawn.size() << " rows";
    }
}

TEST_F(ProgramAgainstSimulator, ASlowNetworkFetchesInPagesAndTheLastPageEndsTheWait) {
    TUserProfile().SetNetMode(false);
    StartAndLogIn();
    EXPECT_FALSE(seen_.stillOpen) << seen_.status.toStdString();
    // The end of the ex-rights pages reaches the dialog through the main window, long before
    // the wait's bound.
    EXPECT_LT(seen_.loginMs, 10000);
    std::set<std::int32_t> types;
    for (const auto& packet : market_.Received())
        for (const auto& request : packet.Requests) types.insert(request.Type);
    for (std::int32_t paged : {10901, 10902, 10903, 10904}) EXPECT_TRUE(types.count(paged)) << paged;
    EXPECT_FALSE(types.count(10001));
    EXPECT_TRUE(std::filesystem::exists(platform::LocalPath("System\\quanG.dat")));
}

TEST_F(ProgramAgainstSimulator, AWrongPasswordShowsTheServersCodeAndKeepsTheDialogOpen) {
    StartAndLogIn("000000");
    EXPECT_TRUE(seen_.stillOpen);
    EXPECT_EQ(seen_.status, QStringLiteral("登录失败: 验证无效(1002)。"));
    EXPECT_EQ(seen_.statusColor, QColor(Qt::red));
    EXPECT_FALSE(common::CreateSetwellCenterObject()->GetOnline());
    // Cancelled: the program runs on offline, ready for another login.
    program_->MainWindow()->UpdateActions();
    EXPECT_TRUE(program_->MainWindow()->Action(QStringLiteral("actLogin"))->isEnabled());
}

TEST_F(ProgramAgainstSimulator, TemporaryFilesLeftByAKilledWriterAreGoneAfterTheStart) {
    // What a writer killed before its rename leaves beside a cache file and a user file.
    auto beside = [](const char* file, const char* suffix) {
        std::filesystem::path temp = platform::LocalPath(file);
        return temp += suffix;
    };
    const std::filesystem::path cache = beside("Data\\Now\\allstock.dat", ".~tmp0a1b2c3d");
    const std::filesystem::path group = beside("Data\\Group\\ZXG.dat", ".~tmp99ffee00");
    const std::filesystem::path lookalike = beside("Data\\Now\\notes", ".~tmp");  // a user's own file
    for (const auto& file : {cache, group, lookalike}) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "half written";
    }
    StartAndLogIn("000000");
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_FALSE(std::filesystem::exists(group));
    EXPECT_TRUE(std::filesystem::exists(lookalike));
}

TEST_F(ProgramAgainstSimulator, AServerThatNeverAnswersEndsTheLoginAtItsBound) {
    market_.SetBehaviour(1, sim::Behaviour::Silence());
    StartAndLogIn();
    EXPECT_TRUE(seen_.stillOpen);
    EXPECT_EQ(seen_.status, QStringLiteral("登录失败: 无法与行情主站建立连接，请检查网络设置。"));
    EXPECT_GE(seen_.loginMs, kLoginWait.count());
    EXPECT_LT(seen_.loginMs, kLoginWait.count() + 2000);
    EXPECT_FALSE(common::CreateSetwellCenterObject()->GetOnline());
}

TEST_F(ProgramAgainstSimulator, TheStatusLineFiguresKeepMovingWithNoViewOpen) {
    // A server whose quotes move from one request to the next, as a live market's do.
    sim::RegisterQuoteHandlers(market_, std::make_shared<sim::MarketDay>(sample_), true);
    StartAndLogIn();
    ASSERT_FALSE(seen_.stillOpen) << seen_.status.toStdString();
    TfrmMain& window = *program_->MainWindow();
    window.MdiArea()->closeAllSubWindows();
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return window.MdiArea()->subWindowList().isEmpty(); }));

    TDataCenter& hub = *GetDataCenter();
    const auto shanghaiValue = [&] {
        TIndexData data;
        hub.Quotes().GetIndexData(0, data, kShanghaiComposite);
        return data.now.value;
    };
    // The Shanghai price block of the status line, as the user sees it.
    const auto priceBlock = [&] {
        const QImage grab = window.grab().toImage();
        const QRect line = QRect(window.StatusArea()->mapTo(&window, QPoint(0, 0)), window.StatusArea()->size());
        return grab.copy(line).copy(QRect(24, 1, 57, 19)).convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return shanghaiValue() > 0; }, 10000));
    // Without a refresh the line would show at most two pictures (nothing yet, then the first
    // quote); the figures asked for again every few seconds make more.
    std::vector<QImage> shown;
    std::set<float> values;
    shelltest::ProcessUntil([&] {
        values.insert(shanghaiValue());
        const QImage now = priceBlock();
        if (std::find(shown.begin(), shown.end(), now) == shown.end()) shown.push_back(now);
        return shown.size() >= 3 && values.size() >= 3;
    }, 12000);
    EXPECT_GE(values.size(), 3u);
    EXPECT_GE(shown.size(), 3u);
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
}

TEST_F(ProgramAgainstSimulator, AConnectionCutDuringTheBaseDataDownloadsEndsWithEveryFile) {
    // The server closes the connection in the middle of the code table or of the finance file
    // while the login dialog fetches the base data: the program logs in again by itself and
    // fetches what was cut, and the status line gets its figures.
    TUserProfile().SetNetMode(true);  // a fast network: whole downloads
    for (std::int32_t cut : {10001, 10100}) {
        SCOPED_TRACE(cut);
        sim::Behaviour once = sim::Behaviour::CutMidReply();
        once.Times = 1;
        market_.SetBehaviour(cut, once);
        const int connections = market_.Connections();
        StartAndLogIn();
        EXPECT_FALSE(seen_.stillOpen) << seen_.status.toStdString();
        // The limits only end a hang: the login again and the downloads take their time on a
        // loaded machine.
        for (const char* file : {"CodeTable.dat", "catas.dat", "stocks.dat", "Finance.dat", "HisStockName.dat", "quanG.dat"})
            EXPECT_TRUE(shelltest::ProcessUntil(
                [&] { return std::filesystem::exists(platform::LocalPath(std::string("System\\") + file)); }, 120000))
                << file;
        EXPECT_GE(market_.Connections(), connections + 2);
        EXPECT_TRUE(common::CreateSetwellCenterObject()->GetOnline());
        TDataCenter& hub = *GetDataCenter();
        EXPECT_TRUE(shelltest::ProcessUntil([&] {
            TIndexData data;
            hub.Quotes().GetIndexData(0, data, kShanghaiComposite);
            return data.now.value > 0;
        }, 60000));
        program_->MainWindow()->close();
        program_.reset();
        for (const char* file : {"CodeTable.dat", "catas.dat", "stocks.dat", "Finance.dat", "HisStockName.dat", "quanG.dat"})
            std::filesystem::remove(platform::LocalPath(std::string("System\\") + file));
        seen_ = {};
    }
}

// The history intraday window of the running program: a past day is asked of the server, shown
// and cached; the same day opened again comes from the cache, without a request.
TEST_F(ProgramAgainstSimulator, TheHistoryIntradayWindowShowsAPastDayFromTheServerThenFromItsCache) {
    StartAndLogIn();
    ASSERT_FALSE(seen_.stillOpen) << seen_.status.toStdString();
    const sim::MarketDay day(sample_);
    const sim::SampleSecurity* share = nullptr;
    for (const auto& s : sample_.Securities())
        if (!share && s.kind == common::kKindAShare && s.market == common::kMarketShenzhen) share = &s;
    ASSERT_NE(share, nullptr);
    const auto bars = day.DayBars(*share);
    ASSERT_GE(bars.size(), 3u);
    const std::int32_t date = bars[bars.size() - 2].date;
    const std::size_t points = day.Minutes(*share, date).size();
    ASSERT_EQ(points, 251u);

    THistoryMinuteWindow* window = OpenHistoryMinuteWindow(date, share->InnerCode(), bars[bars.size() - 3].close);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->RequestCount(), 1);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return window->Graph().Minutes.size() == points; }));
    shelltest::SavePicture(window->grab().toImage(), "history-minute-window.png");
    EXPECT_TRUE(shelltest::ProcessUntil([&] { return std::filesystem::exists(window->CachePath()); }));
    // The folders keep the spelling they were created with ("Sz"), whatever the case asked for.
    const QString cache = QString::fromStdString(window->CachePath().generic_string()).toLower();
    EXPECT_TRUE(cache.endsWith(QString::fromStdString("data/his2/min/sz/" + std::to_string(date) + "/" + share->code + ".dat")))
        << cache.toStdString();
    // One window serves every request; the cached day needs no server.
    EXPECT_EQ(OpenHistoryMinuteWindow(date, share->InnerCode(), bars[bars.size() - 3].close), window);
    EXPECT_EQ(window->RequestCount(), 1);
    EXPECT_EQ(window->Graph().Minutes.size(), points);
    FreeHistoryMinuteWindow();
    EXPECT_EQ(HistoryMinuteWindow(), nullptr);
    // The side panels' intraday charts are the same chart.
    EXPECT_TRUE(static_cast<bool>(ChartMakers().minuteChart));
}

}  // namespace

namespace {

// What the parameter dialog on view shows; the dialog is closed with Cancel.
// The history intraday chart of an index scales its volume by the bars it draws, as the live
// chart does: the opening auction's minute, several times a trading minute and not drawn, leaves
// the drawn bars their height. On the screen the tallest bar reaches the highest gridline of the
// volume pane and the top label is no more than the largest minute drawn.
TEST_F(ProgramAgainstSimulator, TheHistoryIntradayVolumeScaleIsTheDrawnBars) {
    StartAndLogIn();
    ASSERT_FALSE(seen_.stillOpen) << seen_.status.toStdString();
    const sim::MarketDay day(sample_);
    const sim::SampleSecurity* index = sample_.Find("000001", common::kMarketShanghai);
    ASSERT_NE(index, nullptr);
    ASSERT_EQ(index->kind, common::kKindIndex);
    const auto bars = day.DayBars(*index);
    ASSERT_GE(bars.size(), 30u);
    // A past day whose auction minute is well above every minute drawn (from record 11 on).
    std::size_t chosen = 0;
    for (std::size_t b = bars.size() - 2; b > bars.size() - 30 && chosen == 0; --b) {
        const auto points = day.Minutes(*index, bars[b].date);
        ASSERT_EQ(points.size(), 251u);
        float drawn = 0;
        for (std::size_t i = 11; i < points.size(); ++i) drawn = std::max(drawn, points[i].cumLots - points[i - 1].cumLots);
        if (points[10].cumLots - points[9].cumLots > 1.5f * drawn) chosen = b;
    }
    ASSERT_NE(chosen, 0u) << "no day with a tall auction minute";
    THistoryMinuteWindow* window = OpenHistoryMinuteWindow(bars[chosen].date, index->InnerCode(), bars[chosen - 1].close);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return window->Graph().Minutes.size() == 251u; }));
    const THistoryMinuteGraph& chart = window->Graph();
    window->repaint();
    window->repaint();  // the grid of a paint has the count of the one before
    const QImage image = window->grab().toImage();
    shelltest::SavePicture(image, "history-minute-index-volume.png");
    const int L = chart.DrawLeft(), T = chart.DrawTop(), R = chart.DrawRight(), B = chart.DrawBottom();
    const int C = B - T - 35, third = C / 3, N = chart.GridCount, X0 = L + 62, base = B - 16;
    const int gridY = T + 20 + 2 * third + int(std::lround(double(third) / N));  // the highest in the pane
    const TColor bar = chart.Theme->Colors()[23];
    int tallest = base + 1;
    for (int x = X0 + 1; x <= R - 61; ++x)
        for (int y = base - third; y < base; ++y)
            if (shelltest::PixelAt(image, x, y) == bar) {
                tallest = std::min(tallest, y);
                break;
            }
    EXPECT_LE(tallest, gridY) << "the tallest bar ends below the highest gridline";
    float drawn = 0;
    for (std::size_t i = 11; i < chart.Minutes.size(); ++i) drawn = std::max(drawn, chart.Minutes[i].volume);
    ASSERT_GT(chart.Minutes[10].volume, 1.5f * drawn) << "the auction minute as the server sent it";
    const int labelY = B - 19 - int(std::lround(double(N - 1) * third / N));
    QString label;
    for (const TDrawnText& text : chart.DrawnTexts())
        if (text.x == L + 59 && text.y == labelY) label = text.text;
    ASSERT_FALSE(label.isEmpty());
    EXPECT_LE(label.toDouble(), drawn / 100) << "the top label is above the largest minute drawn";
    FreeHistoryMinuteWindow();
}

// The history intraday chart's volume labels name lots of the security's own size: label k of
// N − 1 is k / N of 1.1 times the day's largest minute as the server counts it, for a bond (a lot
// of 10 shares) as for a share.
TEST_F(ProgramAgainstSimulator, TheHistoryIntradayVolumeLabelsCountTheSecuritysLots) {
    StartAndLogIn();
    ASSERT_FALSE(seen_.stillOpen) << seen_.status.toStdString();
    const sim::MarketDay day(sample_);
    for (const char* code : {"010107", "600000"}) {
        SCOPED_TRACE(code);
        const sim::SampleSecurity* security = sample_.Find(code, common::kMarketShanghai);
        ASSERT_NE(security, nullptr);
        ASSERT_EQ(sim::MarketDay::LotSize(security->kind), code[0] == '0' ? 10.0f : 100.0f);
        const auto bars = day.DayBars(*security);
        ASSERT_GE(bars.size(), 3u);
        const std::int32_t date = bars[bars.size() - 2].date;
        const auto points = day.Minutes(*security, date);
        ASSERT_EQ(points.size(), 251u);
        float largest = points[0].cumLots;
        for (std::size_t i = 1; i < points.size(); ++i) largest = std::max(largest, points[i].cumLots - points[i - 1].cumLots);
        THistoryMinuteWindow* window = OpenHistoryMinuteWindow(date, security->InnerCode(), bars[bars.size() - 3].close);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(shelltest::ProcessUntil([&] { return window->Graph().Minutes.size() == points.size(); }));
        const THistoryMinuteGraph& chart = window->Graph();
        window->repaint();
        window->repaint();  // the grid of a paint has the count of the one before
        const int L = chart.DrawLeft(), T = chart.DrawTop(), B = chart.DrawBottom();
        const int third = (B - T - 35) / 3, N = chart.GridCount;
        for (int k = 1; k <= N - 1; ++k) {
            const int y = B - 19 - int(std::lround(double(k) * third / N));
            QString label;
            for (const TDrawnText& text : chart.DrawnTexts())
                if (text.x == L + 59 && text.y == y) label = text.text;
            ASSERT_FALSE(label.isEmpty()) << "label " << k;
            EXPECT_NEAR(label.toDouble(), k * 1.1 * largest / N, 1.0) << "label " << k << " of " << N - 1;
        }
        FreeHistoryMinuteWindow();
    }
}

struct DialogSeen {
    std::string indicator;
    int maGroup = 0;
};

DialogSeen OpenAndCancel(TfrmMain& window, const QString& action) {
    DialogSeen seen;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* tech = dynamic_cast<charts::TfrmTechParam*>(modal)) {
            seen.indicator = tech->CurrentName();
            QTest::mouseClick(tech->btnCancel, Qt::LeftButton);
        } else if (auto* ma = dynamic_cast<charts::TfrmMAConfig*>(modal)) {
            seen.maGroup = ma->GroupNumber();
            QTest::mouseClick(ma->btnCancel, Qt::LeftButton);
        }
    });
    closer.start();
    window.Action(action)->trigger();
    return seen;
}

TEST_F(ProgramAgainstSimulator, TheIndicatorMenuOpensTheParameterDialogsOrSaysTheFileIsMissing) {
    const std::filesystem::path shipped =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "System" / "techparam.cfg";
    ASSERT_TRUE(std::filesystem::exists(shipped));
    std::filesystem::create_directories(root_ / "System");
    std::filesystem::copy_file(shipped, root_ / "System" / "techparam.cfg",
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<QString> warnings;
    prompts_.warn = [&](const QString&, const QString& text) { warnings.push_back(text); };
    charts::TTechParamFactory::Reset();
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();

    EXPECT_EQ(OpenAndCancel(window, QStringLiteral("actTechParam")).indicator, "MACD");
    EXPECT_EQ(OpenAndCancel(window, QStringLiteral("actTechSetMA")).maGroup, 1);
    EXPECT_TRUE(std::filesystem::exists(root_ / "System" / "userparam.cfg"));
    EXPECT_TRUE(warnings.empty());

    std::filesystem::remove(root_ / "System" / "techparam.cfg");
    charts::TTechParamFactory::Reset();
    const DialogSeen none = OpenAndCancel(window, QStringLiteral("actTechParam"));
    EXPECT_TRUE(none.indicator.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], QString::fromUtf8(charts::kTechParamMissingMessage));
    charts::TTechParamFactory::Reset();
}

TEST_F(ProgramAgainstSimulator, ADamagedDrawingsFileIsKeptAsideWhenTheFirstChartReadsItAndTheUserTold) {
    InstallShippedTechParam();
    std::filesystem::create_directories(root_ / "Data");
    const std::string damaged("VKDW\x01\0\0\0\xff\xff\xff\xff", 12);
    std::ofstream(root_ / "Data" / "KLineDraw.dat", std::ios::binary) << damaged;
    std::vector<QString> warnings;
    prompts_.warn = [&](const QString&, const QString& text) { warnings.push_back(text); };
    charts::TTechParamFactory::Reset();
    StartAndLogIn();

    const std::shared_ptr<common::IVerbary> verbary = GetDataCenter()->Verbary();
    ASSERT_TRUE(verbary->Execute("04"));  // a chart window
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !warnings.empty(); }));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("KLineDraw.dat.bad"))) << warnings[0].toStdString();
    std::ifstream kept(root_ / "Data" / "KLineDraw.dat.bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
    EXPECT_FALSE(std::filesystem::exists(root_ / "Data" / "KLineDraw.dat"));
    charts::TTechParamFactory::Reset();
}

TEST_F(ProgramAgainstSimulator, ADamagedUserParameterFileIsReplacedByTheShippedOneAndTheUserTold) {
    const std::filesystem::path shipped = InstallShippedTechParam();
    // A NUL inside a value: before, the client hung on it while its memory grew.
    const std::string damaged("[MA1]\r\nParamSet=N1[5],\0N2[10]\r\n", 31);
    std::ofstream(root_ / "System" / "userparam.cfg", std::ios::binary) << damaged;
    std::vector<QString> warnings;
    prompts_.warn = [&](const QString&, const QString& text) { warnings.push_back(text); };
    charts::TTechParamFactory::Reset();
    StartAndLogIn();

    EXPECT_EQ(OpenAndCancel(*program_->MainWindow(), QStringLiteral("actTechParam")).indicator, "MACD");
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return !warnings.empty(); }));
    EXPECT_EQ(warnings, std::vector<QString>{QString::fromUtf8(charts::kUserParamReplacedMessage)});
    auto bytesOf = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytesOf(root_ / "System" / "userparam.cfg"), bytesOf(shipped));
    EXPECT_EQ(bytesOf(root_ / "System" / "userparam.cfg.bad"), damaged);
    charts::TTechParamFactory::Reset();
}

}  // namespace

namespace {

// A desktop that grants every system-wide key.
class GrantingHotKeys final : public platform::HotKeyBackEnd {
public:
    bool Grab(std::uint16_t, std::uint16_t) override { return true; }
    void Release(std::uint16_t, std::uint16_t) override {}
};

// Runs `answer` on the first modal dialog of type D that comes up; true once it did.
template <typename D>
std::shared_ptr<bool> AnswerModal(std::function<void(D&)> answer) {
    auto done = std::make_shared<bool>(false);
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, done, answer] {
        auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->stop();
        poll->deleteLater();
        *done = true;
        answer(*dialog);
    });
    poll->start();
    return done;
}

}  // namespace

TEST_F(ProgramAgainstSimulator, TheProgramsSettingsDialogChangesTheHideKeyAndOpensTheCommunicationSettings) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    GrantingHotKeys desktop;
    platform::SetHotKeyBackEnd(&desktop);

    // "系统设置" shows the system settings with the hide key; Ctrl+Alt+H and OK make it the new key.
    auto answered = AnswerModal<TfrmSetting>([](TfrmSetting& dialog) {
        QTest::keyClick(dialog.HideKeyEdit(), Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
        shelltest::SavePicture(dialog.grab().toImage(), "settings-system.png");
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    window.Action(QStringLiteral("actSetting"))->trigger();
    EXPECT_TRUE(*answered);
    EXPECT_EQ(TUserProfile().GetHideKey(), 'H');
    EXPECT_EQ(TUserProfile().GetHideShift(), platform::kHotKeyControl | platform::kHotKeyAlt);

    // "通讯设置" lists the configured server; giving up stores nothing and asks nothing.
    QString listed;
    answered = AnswerModal<TProxyConfigFrm>([&listed](TProxyConfigFrm& dialog) {
        listed = dialog.ServerCombo()->currentText();
        shelltest::SavePicture(dialog.grab().toImage(), "settings-communication.png");
        dialog.reject();
    });
    window.Action(QStringLiteral("actSetupNetwork"))->trigger();
    EXPECT_TRUE(*answered);
    EXPECT_EQ(listed, QStringLiteral("sim"));
    platform::SetHotKeyBackEnd(nullptr);
}

TEST_F(ProgramAgainstSimulator, TheStatusLineOpensTheMessageListAndTheMenuTheInfoMineSetup) {
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    QWidget* status = window.StatusArea();
    int x = 0;
    while (x < status->width() && window.StatusBar().HitTest(x, TfrmMain::kStatusHeight / 2) != saMessages) x += 2;
    ASSERT_LT(x, status->width());
    QTest::mouseClick(status, Qt::LeftButton, {}, QPoint(x, TfrmMain::kStatusHeight / 2));
    TFrmJSXX* list = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<TFrmJSXX*>(child)) list = found;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("即时消息列表"));
    list->close();

    QAction* setupEntry = nullptr;
    for (QAction* entry : window.Menu(QStringLiteral("信息地雷"))->actions())
        if (entry->text() == QStringLiteral("信息地雷设置")) setupEntry = entry;
    ASSERT_NE(setupEntry, nullptr);
    auto answered = AnswerModal<TfrmNewsMineSetup>([](TfrmNewsMineSetup& dialog) {
        shelltest::SavePicture(dialog.grab().toImage(), "settings-news-mine.png");
        dialog.Box(0)->setChecked(!dialog.Box(0)->isChecked());
        dialog.OkButton()->click();
    });
    const bool before = TUserProfile().GetFlag(NewsMineBoxes()[0].flag);
    setupEntry->trigger();
    EXPECT_TRUE(*answered);
    EXPECT_NE(TUserProfile().GetFlag(NewsMineBoxes()[0].flag), before);
}

TEST_F(ProgramAgainstSimulator, KeysTypedIntoPagesGoToTheCommandHubUnlessATextFieldOfThePageTakesThem) {
    StartAndLogIn();
    const TBrowserHost::KeyHook& hook = TBrowserHost::ApplicationKeyHook();
    ASSERT_TRUE(hook);
    TControlCenter& center = *GetControlCenter();
    // On the web-quote home page a text field of the page takes the typing; keys without text
    // stay with the page.
    center.ShowChildWindow(cwtKeshIndex);
    ASSERT_EQ(center.CurrentView(), cwtKeshIndex);
    QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    EXPECT_FALSE(hook(seven, true));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_FALSE(hook(down, false));
    // The function keys work over every page, a text field or not.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    EXPECT_TRUE(hook(f2, true));
    // Outside a text field a key with text goes to the command hub and the page does not get it.
    center.ShowChildWindow(cwtGrid);
    ASSERT_EQ(center.CurrentView(), cwtGrid);
    QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    EXPECT_TRUE(hook(six, false));
}

TEST_F(ProgramAgainstSimulator, CommunicationSettingsFromTheLoginDialogAndTheMenuStoreOnOkAndOfferANewLogin) {
    std::vector<QString> questions;
    prompts_.ask = [&questions](const QString& caption, const QString& text) {
        questions.push_back(caption + "|" + text);
        return false;
    };
    StartAndLogIn();
    TfrmMain& window = *program_->MainWindow();
    auto config = common::CreateSetwellCenterObject();

    // The login dialog's link: a server added and confirmed is in its list at once.
    int listed = 0;
    auto settingsDone = AnswerModal<TProxyConfigFrm>([](TProxyConfigFrm& dialog) {
        dialog.runServerInfo = [](TfrmSetServerInfo& info) {
            info.EditName()->setText(QStringLiteral("backup"));
            info.EditAddr()->setText(QStringLiteral("127.0.0.1"));
            info.EditPort()->setText(QStringLiteral("7000"));
            return true;
        };
        dialog.AddClick();
        dialog.OkClick();
    });
    auto loginDone = AnswerModal<TfrmLogin>([&listed](TfrmLogin& dialog) {
        QTest::mouseClick(dialog.ProxyLink(), Qt::LeftButton);
        for (QComboBox* box : dialog.findChildren<QComboBox*>())
            if (box->findText(QStringLiteral("backup")) >= 0) listed = box->count();
        QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    });
    GetControlCenter()->Services().runLoginDialog();
    EXPECT_TRUE(*loginDone);
    EXPECT_TRUE(*settingsDone);
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(config->GetServerList().back(), "backup=127.0.0.1:7000");
    EXPECT_TRUE(questions.empty());

    // The menu's "通讯设置": OK asks whether to log in again; No keeps the session.
    settingsDone = AnswerModal<TProxyConfigFrm>([](TProxyConfigFrm& dialog) {
        dialog.ProxyTypeCombo()->setCurrentIndex(1);
        dialog.OkClick();
    });
    window.Action(QStringLiteral("actSetupNetwork"))->trigger();
    EXPECT_TRUE(*settingsDone);
    EXPECT_EQ(config->GetProxyType(), 0);
    EXPECT_EQ(questions,
              std::vector<QString>{QStringLiteral("询问|您需要重新登录后，您的设置才能发生作用，是否现在就重新登录？")});
    EXPECT_TRUE(config->GetOnline());
}

TEST_F(ProgramAgainstSimulator, TheLoginShowsTheLatestInformationPageThatClosesItselfAfterAMinute) {
    std::filesystem::create_directories(root_ / "web");
    std::ofstream(root_ / "web" / "hot.html") << "<html><head><title>hot</title></head><body>news</body></html>";
    extraAddresses_ = "HotInfoURL=" + http_->Url("/hot.html") + "\n";
    int closeMs = 0;
    QString title;
    auto shown = AnswerModal<TfrmHotinfo>([&](TfrmHotinfo& window) {
        closeMs = window.CloseTimer().interval();
        shelltest::ProcessUntil([&] { return window.Browser().Title() == QStringLiteral("hot"); });
        title = window.Browser().Title();
        window.CloseButton()->click();
    });
    StartAndLogIn();
    EXPECT_TRUE(*shown);
    EXPECT_EQ(closeMs, 60000);
    EXPECT_EQ(title, QStringLiteral("hot"));
}

namespace {

TEST_F(ProgramAgainstSimulator, LogoutFromTheMenuBringsTheLoginDialogBack) {
    StartAndLogIn();
    // The program's own wait for the channel to close, not the fixture's short one: on a busy
    // machine the close can take longer than a fifth of a second.
    GetControlCenter()->SetLogoutWait(std::chrono::seconds(30));
    TfrmMain& window = *program_->MainWindow();
    auto config = common::CreateSetwellCenterObject();
    ASSERT_TRUE(config->GetOnline());
    QAction* logout = nullptr;
    for (QAction* entry : window.Menu(QStringLiteral("系统(&S)"))->actions())
        if (entry->text() == QStringLiteral("登出")) logout = entry;
    ASSERT_NE(logout, nullptr);
    // The menu's entries follow the login state once the login's events have been handled.
    ASSERT_TRUE(shelltest::ProcessUntil([&] { return logout->isEnabled(); }, 10000));
    bool offlineWhenShown = false;
    auto shown = AnswerModal<TfrmLogin>([&](TfrmLogin& dialog) {
        offlineWhenShown = !config->GetOnline();
        QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    });
    logout->trigger();
    EXPECT_TRUE(*shown);
    EXPECT_TRUE(offlineWhenShown);
    EXPECT_FALSE(config->GetOnline());
}

// The program's questions use Qt's standard buttons, in Chinese.
TEST_F(ProgramAgainstSimulator, QuestionBoxesReadInChinese) {
    StartAndLogIn();
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是"))) << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否"))) << box.button(QMessageBox::No)->text().toStdString();
}

// After an update to version 2 the about box says 2: the installed version, not the build's.
TEST_F(ProgramAgainstSimulator, TheAboutBoxNamesTheProgramsVersion) {
    common::TNewReleaseSoft installed;
    installed.FileName = "librenfold.so";
    installed.Version = 2;
    ASSERT_TRUE(common::WriteLocalVersionList(common::InstalledListPath(root_), {2, {installed}}));
    StartAndLogIn();
    QString version;
    auto shown = AnswerModal<TfrmAbout>([&](TfrmAbout& about) {
        version = about.VersionText();
        about.close();
    });
    program_->MainWindow()->Action(QStringLiteral("actAbout"))->trigger();
    EXPECT_TRUE(*shown);
    EXPECT_EQ(version, QStringLiteral("版本：2"));
}

}  // namespace
