// Tests of the command hub's view switching.
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/GbText.h"
#include "common/ClientMessages.h"
#include "quote/hub/store/CustomStockFile.h"
#include "quote/panels/ColorTheme.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/shell/DataCenterLink.h"
#include "quote/views/PlaceholderView.h"
#include "shell/ShellFakes.h"
#include "tools/sim/SampleMarket.h"

namespace shelltest {
namespace {

using namespace velmora;
using History = std::vector<TChildWindowType>;

class ControlCenterTest : public CommandHubTest {
 protected:
  void Flush() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  void Online(bool on) { center_->Config()->SetUserNumber(on ? 7 : -3); }
};

TEST_F(ControlCenterTest, HistoryKeepsEachKindOnceNewestLast) {
  struct Case {
    std::vector<TChildWindowType> shown;
    History history;
  };
  const Case cases[] = {
      // A (the first view), B, C, B: A, C, B.
      {{cwtGraph, cwtGrid, cwtDeal, cwtGrid}, {cwtGraph, cwtDeal, cwtGrid}},
      // Showing the current kind again changes nothing.
      {{cwtGrid, cwtGrid}, {cwtGraph, cwtGrid}},
      // Kinds without a window are kept in the books too.
      {{cwtNavigate, cwtGraph}, {cwtNavigate, cwtGraph}},
  };
  for (const Case& c : cases) {
    NewCenter();
    for (TChildWindowType type : c.shown) center_->ShowChildWindow(type);
    EXPECT_EQ(center_->WindowHistory(), c.history);
    EXPECT_EQ(center_->CurrentView(), c.shown.back());
  }

  // Esc after A, B, C, B shows C and leaves A, C.
  NewCenter();
  for (TChildWindowType type : {cwtGraph, cwtGrid, cwtDeal, cwtGrid}) center_->ShowChildWindow(type);
  center_->HandleEscape();
  EXPECT_EQ(center_->CurrentView(), cwtDeal);
  EXPECT_EQ(center_->WindowHistory(), (History{cwtGraph, cwtDeal}));

  // Every kind twice: still at most one entry per kind.
  for (int round = 0; round < 2; ++round) {
    for (int type = 0; type < kChildWindowTypeCount; ++type) center_->PushWindowType(TChildWindowType(type));
  }
  EXPECT_EQ(center_->WindowHistory().size(), std::size_t(TControlCenter::kMaxHistory));
}

TEST_F(ControlCenterTest, EscapeWithAnEmptyHistoryShowsTheStartView) {
  for (bool classic : {false, true}) {
    NewCenter();
    center_->Config()->SetClassicStyle(classic);
    while (!center_->WindowHistory().empty()) center_->PopWindowType();
    center_->ShowChildWindow(cwtGrid);  // history: grid alone
    center_->HandleEscape();
    EXPECT_EQ(center_->CurrentView(), classic ? cwtDosMenu : cwtGraph) << classic;
    center_->Config()->SetClassicStyle(false);
  }
}

TEST_F(ControlCenterTest, SwitchingHandsTheRefreshToTheNewView) {
  Provide<CountingView>(cwtGrid);
  Provide<CountingView>(cwtDeal);
  center_->ShowChildWindow(cwtGrid);
  auto* grid = ViewOf<CountingView>(cwtGrid);
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->ViewActive());
  EXPECT_EQ(grid->refreshes, 1);

  hub_.log.clear();
  center_->ShowChildWindow(cwtDeal);
  auto* deal = ViewOf<CountingView>(cwtDeal);
  ASSERT_NE(deal, nullptr);
  EXPECT_FALSE(grid->ViewActive());
  EXPECT_TRUE(deal->ViewActive());
  EXPECT_EQ(area_->activeSubWindow()->widget(), deal);
  EXPECT_EQ(hub_.log, (std::vector<std::string>{"cancel"}));  // the deal view drops older requests

  // The chart view takes the hub's current security when the chart shows another one.
  hub_.current = Security(0x600000, 1, common::kKindAShare);
  graph_.mode = 5;
  center_->ShowChildWindow(cwtGraph);
  EXPECT_FALSE(deal->ViewActive());
  EXPECT_EQ(graph_.security, hub_.current);
  EXPECT_EQ(graph_.mode, kMinuteMode);
  EXPECT_EQ(graph_.log, (std::vector<std::string>{"request"}));

  // The web window opens at the information home page once, and both web kinds share it.
  Provide<FakeWebPage>(cwtKeshIndex);
  center_->ShowChildWindow(cwtKeshIndex);
  auto* web = ViewOf<FakeWebPage>(cwtKeshIndex);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->address, "http://127.0.0.1:27580/Quenlo/index.html");
  web->address = "http://127.0.0.1:27580/elsewhere";
  center_->ShowChildWindow(cwtGraph);
  center_->ShowChildWindow(cwtKeshIndex);
  EXPECT_EQ(web->address, "http://127.0.0.1:27580/elsewhere");
  EXPECT_EQ(center_->View(cwtCGDSIndex), web);
  EXPECT_EQ(area_->activeSubWindow()->widget(), web);
}

TEST_F(ControlCenterTest, DataArrivalsRepaintTheRightWindows) {
  for (TChildWindowType type : {cwtGrid, cwtGraph, cwtMultiGraph, cwtChart, cwtDeal}) {
    Provide<CountingView>(type);
    center_->ShowChildWindow(type);
  }
  MessageLog statistics;
  struct Case {
    TChildWindowType view;
    std::uint8_t kind;
    std::vector<TChildWindowType> repainted;
  };
  const Case cases[] = {
      {cwtGraph, 1, {cwtGraph}},       {cwtGrid, 1, {}},              {cwtGraph, 4, {cwtGraph}},
      {cwtGraph, 10, {cwtGraph}},      {cwtGraph, 2, {cwtGraph}},     {cwtMultiGraph, 2, {cwtMultiGraph}},
      {cwtDeal, 2, {}},                {cwtGraph, 3, {cwtGraph}},     {cwtDeal, 3, {cwtDeal}},
      {cwtGrid, 5, {cwtGrid}},         {cwtGraph, 5, {}},             {cwtDeal, 6, {cwtChart}},
      {cwtDeal, 9, {cwtDeal}},         {cwtDeal, 11, {cwtDeal}},      {cwtGraph, 11, {}},
      {cwtGraph, 7, {}},               {cwtGraph, 12, {}},            {cwtGraph, 0, {}},
  };
  for (const Case& c : cases) {
    center_->ShowChildWindow(c.view);
    Flush();
    std::map<TChildWindowType, int> before;
    for (TChildWindowType type : {cwtGrid, cwtGraph, cwtMultiGraph, cwtChart, cwtDeal}) {
      before[type] = ViewOf<CountingView>(type)->repaintPosts;
    }
    std::thread channel([&] { center_->DataArrived(static_cast<TDataArrivedKind>(c.kind), 0, 0); });
    channel.join();
    Flush();
    std::vector<TChildWindowType> repainted;
    for (auto [type, count] : before) {
      if (ViewOf<CountingView>(type)->repaintPosts > count) repainted.push_back(type);
    }
    EXPECT_EQ(repainted, c.repainted) << "view " << int(c.view) << " kind " << int(c.kind);
  }

  // The Level-2 statistics pages, only to a window that exists.
  center_->SetLevel2StatWindow(&statistics);
  std::thread channel([&] {
    center_->DataArrived(TDataArrivedKind::StockStatList, 0, 0);
    center_->DataArrived(TDataArrivedKind::TractorStatList, 0, 0);
  });
  channel.join();
  Flush();
  using Message = std::pair<std::uint32_t, platform::WParam>;
  EXPECT_EQ(statistics.messages, (std::vector<Message>{{WM_LEVEL2STAT_PAGE, 6}, {WM_LEVEL2STAT_PAGE, 7}}));
}

TEST_F(ControlCenterTest, TheMarketDataHubsArrivalsAndCommandTableReachTheCommandHub) {
  sim::SampleMarket market(sim::SampleMarketOptions{3, 50, 20261214});
  ASSERT_TRUE(market.WriteCodeTable(root_ / "System" / "CodeTable.dat"));
  TDataCenter* hub = GetDataCenter();
  TDataCenterLink link(*hub);
  ConnectHubs(*hub, link, *center_);
  center_->RegisterCommands();
  EXPECT_EQ(hub->Verbary()->GetCount(), 51);

  const std::int64_t share = Security(0x600000, 1, common::kKindAShare);
  link.SetCurrentSecurity(share);
  EXPECT_EQ(hub->Browse().CurrentSecurity(), share);
  EXPECT_TRUE(link.IsIndex(Security(0x000001, 1, common::kKindIndex)));

  Provide<CountingView>(cwtGraph);
  center_->ShowChildWindow(cwtGrid);
  center_->ShowChildWindow(cwtGraph);
  Flush();
  auto* chart = ViewOf<CountingView>(cwtGraph);
  const int before = chart->repaintPosts;
  std::thread channel([&] { hub->NotifyDataArrived(TDataArrivedKind::Quote, share); });
  channel.join();
  Flush();
  EXPECT_EQ(chart->repaintPosts, before + 1);
  hub->SetDataArrivedSink(nullptr);
}

// The shell registers a placeholder for every kind with a window; each view the command hub
// creates reads the market data hub through the interface the command hub holds.
TEST_F(ControlCenterTest, ViewsComeFromTheRegisteredCreatorsAndGetTheHubsReadInterface) {
  const IViewHub* reader = &hub_;
  center_->ShowChildWindow(cwtIndexDeal);
  auto* placeholder = dynamic_cast<TPlaceholderView*>(center_->View(cwtIndexDeal));
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->windowTitle(), ChildWindowCaption(cwtIndexDeal));
  EXPECT_EQ(placeholder->ViewHub(), reader);
  Provide<CountingView>(cwtDeal);  // a feature's view replaces the placeholder
  center_->ShowChildWindow(cwtDeal);
  ASSERT_NE(ViewOf<CountingView>(cwtDeal), nullptr);
  EXPECT_EQ(ViewOf<CountingView>(cwtDeal)->ViewHub(), reader);
  center_->ShowRanking("83");
  auto* popup = dynamic_cast<TPlaceholderView*>(center_->RankingPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->ViewHub(), reader);
  popup->close();
  FakeHub other;
  center_->SetHub(&other);  // views made before read through the new hub too
  EXPECT_EQ(placeholder->ViewHub(), static_cast<const IViewHub*>(&other));
  EXPECT_EQ(popup->ViewHub(), static_cast<const IViewHub*>(&other));
  center_->SetHub(&hub_);

  // A command hub nobody registered with knows no views and no typed commands.
  TControlCenter bare;
  bare.SetHub(&hub_);
  bare.SetMdiArea(area_.get());
  bare.ShowChildWindow(cwtDeal);
  EXPECT_EQ(bare.View(cwtDeal), nullptr);
  bare.ShowRanking("83");
  EXPECT_EQ(bare.RankingPopup(), nullptr);
  const int fixed = hub_.verbary->GetCount();
  bare.RegisterCommands();
  EXPECT_EQ(hub_.verbary->GetCount(), fixed);
}

// A feature's view outside the kinds: made once, shown maximised and focused, reading the hub;
// the current kind and the history stay.
TEST_F(ControlCenterTest, AFeatureViewIsMadeOnceAndLeavesTheKindsAlone) {
  center_->ShowChildWindow(cwtDeal);
  const History before = center_->WindowHistory();
  int made = 0;
  const auto creator = [&] {
    ++made;
    return new TPlaceholderView(QStringLiteral("feature"));
  };
  QWidget* view = center_->ShowFeatureView("feature", creator);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(center_->ShowFeatureView("feature", creator), view);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(center_->FeatureView("feature"), view);
  EXPECT_EQ(area_->activeSubWindow()->widget(), view);
  EXPECT_EQ(dynamic_cast<TPlaceholderView*>(view)->ViewHub(), static_cast<const IViewHub*>(&hub_));
  EXPECT_EQ(center_->CurrentView(), cwtDeal);
  EXPECT_EQ(center_->WindowHistory(), before);
  view->parentWidget()->hide();  // put away by the view itself: shown again
  EXPECT_EQ(center_->ShowFeatureView("feature", creator), view);
  EXPECT_TRUE(view->isVisible());
  FakeHub other;
  center_->SetHub(&other);
  EXPECT_EQ(dynamic_cast<TPlaceholderView*>(view)->ViewHub(), static_cast<const IViewHub*>(&other));
  center_->SetHub(&hub_);

  TControlCenter bare;  // without an MDI area nothing is made
  EXPECT_EQ(bare.ShowFeatureView("feature", creator), nullptr);
  EXPECT_EQ(made, 1);
}

// A later registration of a code replaces the earlier command in its place.
TEST_F(ControlCenterTest, ALaterCommandOfACodeReplacesTheEarlierOne) {
  std::vector<std::string> typed;
  center_->AddCommand("81", [&](const std::string& code) { typed.push_back(code); });
  center_->RegisterCommands();
  const common::IVerbary& verbary = *hub_.verbary;
  EXPECT_EQ(verbary.GetCount(), 51);
  EXPECT_EQ(verbary.GetCode(32), "81");
  EXPECT_TRUE(hub_.verbary->Execute("81"));
  EXPECT_EQ(typed, (std::vector<std::string>{"81"}));
  EXPECT_EQ(center_->RankingPopup(), nullptr);  // the shell's ranking command did not run
}

TEST_F(ControlCenterTest, OfflineDownloaderLoadsOnlyACompleteLibraryWhileOnline) {
  // Where the stand-in records its calls: set by the test program before any thread.
  const char* logFile = std::getenv("VELMORA_OFFLINE_STUB_LOG");
  ASSERT_NE(logFile, nullptr);
  const std::filesystem::path log = logFile;
  const std::filesystem::path notALibrary = root_ / "libstashel.so";
  std::ofstream(notALibrary) << "text";
  area_->setWindowTitle("Caption");
  hub_.tickerbook = common::CreateTickerbookObject();  // an empty code table
  const std::string missing = "Caption|没有找到相应的功能模块";

  struct Case {
    const char* what;
    std::filesystem::path library;
    bool online;
    std::string message;  // empty: none
    std::string calls;
  };
  const Case cases[] = {
      {"no file", root_ / "absent.so", true, missing, ""},
      {"not a library", notALibrary, true, missing, ""},
      {"offline", OFFLINE_STUB, false, "Caption|请先登录服务器", ""},
      {"no FreeOfflineForm", OFFLINE_STUB_NO_FREE, true, missing, ""},
      {"complete", OFFLINE_STUB, true, "", "create 0 online=1 items=0\nfree\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(log);
    messages_.clear();
    Online(c.online);
    center_->SetOfflineLibrary(c.library);
    center_->ShowOfflineDownloader();
    EXPECT_EQ(messages_, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.what;
    std::ifstream in(log);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.calls) << c.what;
  }
}

TEST_F(ControlCenterTest, LoginAndLogout) {
  center_.reset();  // the configuration is read again once no reference to it lives
  std::ofstream(root_ / "System" / "Setwell.ini") << "[Addresses]\nHotInfoURL=http://127.0.0.1:1/hot\n"
                                                   << "[Preferences]\nClassicStyle=1\n";
  NewCenter();
  std::vector<std::string> events;
  center_->OnLoginStateChanged = [&](bool on) { events.push_back(on ? "in" : "out"); };
  center_->Services().freeSplash = [&] { events.push_back("splash"); };
  center_->Services().showHotInfo = [&](const std::string& address) { events.push_back("hot " + address); };

  // A login that succeeds.
  center_->Services().runLoginDialog = [&] { Online(true); };
  center_->Login();
  EXPECT_EQ(events, (std::vector<std::string>{"splash", "hot http://127.0.0.1:1/hot", "in"}));
  EXPECT_EQ(center_->CurrentView(), cwtDosMenu);  // classic style starts at the keyboard menu
  EXPECT_EQ(center_->WindowHistory(), (History{cwtDosMenu}));
  EXPECT_EQ(hub_.log, (std::vector<std::string>{"indexes"}));

  // A logout the hub confirms at once.
  events.clear();
  hub_.log.clear();
  hub_.onLogout = [&] { Online(false); };
  center_->Logout();
  EXPECT_EQ(hub_.log, (std::vector<std::string>{"logout", "snapshots"}));
  EXPECT_EQ(events, (std::vector<std::string>{"out"}));
  EXPECT_EQ(center_->Config()->GetAccountClass(), 'X');
  center_->Logout();  // offline: nothing
  EXPECT_EQ(events.size(), 1u);

  // A logout whose confirmation never comes ends after the wait and still reports the logout.
  Online(true);
  events.clear();
  hub_.onLogout = nullptr;
  center_->SetLogoutWait(std::chrono::milliseconds(60));
  const auto start = std::chrono::steady_clock::now();
  center_->Logout();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
  EXPECT_EQ(events, (std::vector<std::string>{"out"}));

  // A login dialog that ends without a session.
  Online(false);
  events.clear();
  center_->Services().runLoginDialog = [] {};
  center_->Login();
  EXPECT_EQ(events, (std::vector<std::string>{"splash", "out"}));

  // The second base-data phase reaches the login dialog while it shows.
  MessageLog dialog;
  center_->SetLoginDialogWindow(dialog.Handle());
  center_->ForwardLoginPhase2();
  Flush();
  ASSERT_EQ(dialog.messages.size(), 1u);
  EXPECT_EQ(dialog.messages[0].first, WM_EX_RIGHTS_LOADED);
}

TEST_F(ControlCenterTest, OwnStocksAndBoards) {
  Provide<FakePriceTable>(cwtGrid);
  Provide<FakeMultiGraph>(cwtMultiGraph);
  const std::int64_t share = Security(0x600000, 1, common::kKindAShare);
  const std::int64_t other = Security(0x600004, 1, common::kKindAShare);
  const std::filesystem::path file = root_ / "Data" / "Group" / "ZXG.dat";

  // No own stocks: the empty own-stock list and the manager, then the list again once it has some.
  center_->Services().runOwnStockManager = [&] {
    TCustomStockGroup groups;
    groups.SetGroupStocks(platform::Utf8ToGb("自选股"), {share, other});
    ASSERT_TRUE(groups.Save());
  };
  center_->ToggleOwnStocks();
  EXPECT_EQ(ViewOf<FakePriceTable>(cwtGrid)->shown, (std::vector<std::string>{"list 11", "list 11"}));
  EXPECT_EQ(center_->CurrentView(), cwtGrid);

  // In the quote list they become the browse list of the multi-chart grid.
  center_->ToggleOwnStocks();
  EXPECT_EQ(hub_.browse, (std::vector<std::int64_t>{share, other}));
  EXPECT_EQ(center_->CurrentView(), cwtMultiGraph);

  // Adding one already there changes nothing.
  std::string saved;
  ASSERT_TRUE(platform::ReadWholeFile(file, saved));
  center_->AddCustomStock(share);
  center_->AddCustomStock(0);
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(file, after));
  EXPECT_EQ(after, saved);
  const std::int64_t third = Security(0x600009, 1, common::kKindAShare);
  center_->AddCustomStock(third);
  EXPECT_EQ(TCustomStockGroup().GetGroupStocks(platform::Utf8ToGb("自选股")),
            (std::vector<std::int64_t>{share, other, third}));
  // A file that cannot be written is reported, not announced as done.
  std::filesystem::remove_all(root_ / "Data" / "Group");
  std::ofstream(root_ / "Data" / "Group") << "a file where the folder belongs";
  center_->AddCustomStock(third);
  EXPECT_EQ(messages_, (std::vector<std::string>{"提示|该股票原来已经在自选股中", "提示|加入自选股成功",
                                                 "提示|自选股文件无法保存，股票没有加入自选股"}));

  // Boards: the chosen board's members go to the quote list; no security, no dialog.
  messages_.clear();
  center_->Services().runStockModul = [&] { return TBoardChoice{"银行", {share, other}}; };
  center_->ShowStockModul();
  EXPECT_EQ(center_->LastBoardList(), (std::vector<std::int64_t>{share, other}));
  EXPECT_EQ(ViewOf<FakePriceTable>(cwtGrid)->shown.back(), "银行 2");
  bool asked = false;
  center_->Services().runBelongModul = [&](std::int64_t) {
    asked = true;
    return TBoardChoice{};
  };
  hub_.current = 0;
  center_->ShowBelongModul(0);
  EXPECT_FALSE(asked);
  EXPECT_EQ(messages_, (std::vector<std::string>{"提示|请选择一只股票"}));
}

TEST_F(ControlCenterTest, HelpFileAndBrowser) {
  const std::filesystem::path help = platform::LocalPath("help\\ZorvL2.CHM");
  // Missing while offline: told to log in.
  Online(false);
  center_->ShowHelp("");
  EXPECT_EQ(messages_, (std::vector<std::string>{"错误|帮助文件数据库没有数据。\n如需查看帮助文件，请登录服务器下载"}));

  // Missing while online: the archive is downloaded on Yes, then the file is opened.
  Online(true);
  messages_.clear();
  confirmAnswer_ = true;
  std::vector<std::string> downloads;
  center_->Services().runDownloadFile = [&](const std::string& target, const std::string&, const std::string& address) {
    downloads.push_back(std::filesystem::path(target).filename().string() + " " + address);
    std::filesystem::create_directories(help.parent_path());
    std::ofstream(help) << "help";
    return true;
  };
  center_->ShowHelp("");
  EXPECT_EQ(messages_, (std::vector<std::string>{"确认|帮助文件数据库没有数据，是否下载？"}));
  EXPECT_EQ(downloads, (std::vector<std::string>{"ZorvL2.ZIP http://127.0.0.1:27580/Soft/SoftHelp/Level2/ZorvL2.ZIP"}));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], QUrl::fromLocalFile(QString::fromStdString(help.string())).toString().toStdString());

  // No viewer on the desktop: said so.
  messages_.clear();
  openAnswer_ = false;
  center_->ShowHelp("");
  EXPECT_EQ(messages_, (std::vector<std::string>{"提示|没有找到可以打开帮助文件的程序"}));

  // Only web addresses reach the browser; an empty one is the home page.
  openAnswer_ = true;
  opened_.clear();
  messages_.clear();
  center_->OpenHomePage("");
  center_->OpenInBrowser("file:///etc/passwd");
  center_->OpenInBrowser("https://127.0.0.1/news");
  EXPECT_EQ(opened_, (std::vector<std::string>{"http://127.0.0.1:27580/", "https://127.0.0.1/news"}));
  EXPECT_EQ(messages_, (std::vector<std::string>{"提示|只能在浏览器中打开网页地址"}));
}

TEST_F(ControlCenterTest, FundamentalsShowTheirOwnSchemeWithoutChangingTheUsersChoice) {
  Provide<FakeF10Host>(cwtStockInfo);
  auto theme = TColorTheme::Create();
  center_->CmdColorScheme("C2");
  EXPECT_EQ(center_->QuoteScheme(), 1);
  EXPECT_EQ(theme->SchemeIndex(), 1);

  hub_.current = Security(0x600000, 1, common::kKindAShare);
  center_->ShowChildWindow(cwtStockInfo);
  EXPECT_EQ(theme->SchemeIndex(), 2);
  EXPECT_EQ(center_->Config()->GetColorScheme(), 1);
  EXPECT_EQ(ViewOf<FakeF10Host>(cwtStockInfo)->shown, hub_.current);
  EXPECT_EQ(graph_.security, hub_.current);

  center_->ShowChildWindow(cwtGraph);
  EXPECT_EQ(theme->SchemeIndex(), 1);
  center_->CmdColorScheme("C1");
}

}  // namespace
}  // namespace shelltest
