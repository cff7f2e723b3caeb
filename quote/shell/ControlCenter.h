// The command hub: switches the views, carries out commands and keys, turns data arrivals into repaints.
#pragma once

#include <QMdiArea>
#include <QPointer>
#include <QWidget>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Hintwisp.h"
#include "common/SetwellCenter.h"
#include "platform/WindowMessages.h"
#include "quote/hub/DataArrived.h"
#include "quote/panels/ChildWindowType.h"
#include "quote/shell/ShellServices.h"
#include "quote/views/ChartControl.h"
#include "quote/views/CommandHub.h"
#include "quote/views/FeatureRegistry.h"
#include "quote/views/ShellHub.h"
#include "quote/views/ViewInterfaces.h"


namespace velmora {

class TColorTheme;
class TUserProfile;
class TfrmBaseMDI;

// Addresses the command hub opens; the defaults are those of a new installation.
struct TShellAddresses {
  std::string webInfoHost = "http://127.0.0.1:27580";     // + "/Quenlo/index.html"
  std::string homePage = "http://127.0.0.1:27580/";
  std::string helpArchiveHost = "http://127.0.0.1:27580";  // + "/Soft/SoftHelp/Level2/ZorvL2.ZIP"
};

// The command hub of the main program (one per process, GetControlCenter): it knows which kind
// of view is on screen in the main window's MDI area and is the only place that switches it,
// keeps the history of kinds for Esc, carries out the keyboard wizard's handlers, hands numbered
// commands to the features that own them, and turns the hub's data arrivals into repaint
// messages. The views and their commands are the feature folders': they register them at program
// start (IFeatureRegistry). Of the chart window it knows only what IChartControl tells.
//
// Everything runs on the user-interface thread except DataArrived.
class TControlCenter final : public IFeatureRegistry, public ICommandHub {
 public:
  static constexpr int kMaxHistory = kChildWindowTypeCount;
  static constexpr std::chrono::milliseconds kLogoutWait{31000};

  TControlCenter();
  ~TControlCenter();
  TControlCenter(const TControlCenter&) = delete;
  TControlCenter& operator=(const TControlCenter&) = delete;

  // --- Wiring (the main window and the windows that other parts supply) ---------------------
  // The market data hub; the views already created read through the new one too.
  void SetHub(IShellHub* hub);
  IShellHub* Hub() const override { return hub_; }
  // The command hub starts with a configuration object of its own.
  void SetConfig(std::shared_ptr<common::ISetwellCenter> config);
  const std::shared_ptr<common::ISetwellCenter>& Config() const { return config_; }
  // Keeps the wizard and assigns its handlers (group, security, navigation, function key, Esc,
  // Enter, toggle panel, refresh panel, delete key).
  void AttachHintwisp(std::shared_ptr<common::IHintwisp> wizard);
  const std::shared_ptr<common::IHintwisp>& Hintwisp() const { return hintwisp_; }
  // Where the views are shown. Without an area the switch keeps its books but shows nothing.
  void SetMdiArea(QMdiArea* area);
  // The view of a kind; a kind without a creator shows no window, like the kinds without a
  // window (9-11, 13-20). The command hub gives each view it creates its keys' way back and the
  // market data hub's read interface.
  void SetViewCreator(TChildWindowType type, TViewCreator creator) override;
  void SetRankingPopupCreator(TViewCreator creator) override;
  void AddCommand(const std::string& code, TTypedCommand command) override;
  void AddCommandHandler(TCommandId id, TCommandHandler handler) override;
  void SetChartControl(std::shared_ptr<IChartControl> chart) override { chart_ = std::move(chart); }
  ICommandHub& CommandHub() override { return *this; }
  // The chart window's feature (nullptr before it registers).
  IChartControl* ChartControl() const { return chart_.get(); }
  // The chart's settings; defaults (not present) without a chart.
  TChartState ChartState() const;
  // The Level-2 statistics window while it exists (an ILevel2StatView and a message receiver).
  void SetLevel2StatWindow(QWidget* window);
  QWidget* Level2StatWindow() const { return level2Stat_.data(); }
  TShellServices& Services() { return services_; }
  TShellAddresses& Addresses() { return addresses_; }
  // The offline downloader library; by default "libstashel.so" in the program's folder.
  void SetOfflineLibrary(std::filesystem::path file) { offlineLibrary_ = std::move(file); }
  void SetLogoutWait(std::chrono::milliseconds wait) { logoutWait_ = wait; }
  void SetLoginDialogWindow(platform::WindowHandle window) { loginDialog_ = window; }

  // Events the main window assigns.
  std::function<void(bool loggedIn)> OnLoginStateChanged;
  std::function<void()> OnToggleBars;

  // --- Views and history --------------------------------------------------------------------
  TChildWindowType CurrentView() const override { return currentView_.load(); }
  const std::vector<TChildWindowType>& WindowHistory() const { return history_; }
  // The widget of a kind of view, nullptr when it has not been created.
  QWidget* View(TChildWindowType type) const override;
  // The view of a kind, created (and added to the MDI area) on first use; nullptr for kinds
  // without a window or a creator, and without an MDI area.
  QWidget* EnsureView(TChildWindowType type) override;
  void RefreshView(QWidget* view) override;
  void PostRepaint(TChildWindowType type) override;
  QWidget* RankingPopup() const { return rankingPopup_; }

  void ShowChildWindow(TChildWindowType type) override;
  // A feature's view outside the kinds (the Level-2 order book): made by `creator` the first
  // time, kept under `name`, shown maximised in the MDI area and focused. The current kind and
  // its history stay as they are. nullptr without an MDI area or a view.
  QWidget* ShowFeatureView(const std::string& name, const TViewCreator& creator) override;
  void PutAwayFeatureView(QWidget* view) override;
  QWidget* FeatureView(const std::string& name) const;
  void PushWindowType(TChildWindowType type);
  TChildWindowType PopWindowType();
  void DeactivateView(TChildWindowType type);

  void RepaintCurrentView();
  void RepaintGraph();
  void RepaintMultiGraph();
  void RepaintRanking();
  void RepaintDealDetail();
  void RepaintIndexDeal();
  void RepaintPriceTable();
  void RepaintDayLine();
  // The hub's data-arrived sink; any thread. Only posts repaint messages.
  void DataArrived(TDataArrivedKind kind, std::uint8_t reserved, std::int64_t code);

  // --- Lists, deals, ranking, fundamentals, boards ----------------------------------------
  void ShowMarketPriceTable(int listKind);
  void ShowCustomBoard(int index);
  void ShowPriceList(const std::string& code);
  void ToggleOwnStocks();
  void ShowDealDetail();
  void ShowDealPage(int page);
  void ShowRanking(const std::string& code);
  void ShowF10Form(std::int64_t code);
  void GoToF10Module(std::uint8_t module, std::int64_t code);
  void ShowF9Form(std::int64_t code);
  void ShowStockModul();
  void ShowBelongModul(std::int64_t code);
  void ShowCustomBoardManager();
  void ShowOwnStockManager();
  void AddCustomStock(std::int64_t code);
  const std::vector<std::int64_t>& LastBoardList() const { return lastBoardList_; }

  // --- Session, schemes, downloader, help, browser ------------------------------------------
  void Login();
  void Logout();
  void LoginStateChanged(bool loggedIn);
  void ForwardLoginPhase2();
  void ApplyColorScheme(int scheme);
  void CmdColorScheme(const std::string& code);
  int QuoteScheme() const { return quoteScheme_; }
  void ShowOfflineDownloader();
  void ShowHelp(const std::string& topic);
  void ShowHelpFile(const std::string& fileName, const std::string& topic);
  void DownloadHelpArchive(const std::string& target, const std::string& title, const std::string& address);
  void OpenHomePage(const std::string& address);
  void OpenInBrowser(const std::string& address);

  // --- Commands and keys --------------------------------------------------------------------
  // Hands the typed commands the features added to the hub's command table, then the indicator
  // names.
  void RegisterCommands();
  // A numbered command, to the feature that registered its handler.
  bool Execute(const TCommand& command) override;
  bool HandlesCommand(TCommandId id) const;
  // Every key of the main window and its views.
  void HandleKeyDown(std::uint16_t& key, common::TShiftState shift) override;
  bool TypingOpen() const override { return hintwisp_ && hintwisp_->IsOpen(); }
  void SelectSecurity(std::int64_t code);
  void FollowSecurity();
  void HandleFunctionKey(std::uint16_t& key, common::TShiftState shift);
  void HandleNavigationKey(std::uint16_t& key, common::TShiftState shift);
  void HandleEscape();
  void NextSecurity();
  void PriorSecurity();

  void CmdDealDetail(const std::string& code);
  void CmdPriceList(const std::string& code);
  void CmdIndicator(const std::string& code);
  void CmdF10(const std::string& code);
  void CmdF9(const std::string& code);

  void ToggleBars();
  bool BarsHidden() const { return barsHidden_; }

 private:
  friend TControlCenter* GetControlCenter();

  QWidget* EnsureRankingPopup();
  // Gives a view it created the way back for its keys and the hub's read interface.
  void Attach(TfrmBaseMDI& view);
  static int ViewSlot(TChildWindowType type);
  void SetViewActive(QWidget* view, bool active);
  void Focus(QWidget* view);
  // The switch to a kind; `bringForward` puts the view in front (and focuses it) as a switch does
  // also when the kind is the current one.
  void ShowView(TChildWindowType type, bool bringForward);
  static void Post(const std::atomic<platform::WindowHandle>& window, std::uint32_t msg, platform::WParam wParam = 0);
  // Shows a scheme without making it the configured one (the fundamentals views' fixed schemes).
  void ShowScheme(int scheme);
  QString MainCaption() const;
  std::int64_t CurrentSecurity() const;
  // The chart's follow-up of a new security: pending requests cancelled, data asked for.
  void RequestChartData();
  void InstallBrowseListFromGrid();
  // Hands the list to the quote list (created when needed) and shows it, with updates locked.
  void ShowInPriceTable(const std::function<void(IPriceTableView&)>& show);
  void ShowBoard(const TBoardChoice& choice);
  void ShowDealView(int page);  // the deal details at a page, or the index minute deals
  void OpenDayLine();           // the K-line table at the chart's period
  void StepSecurity(int step);  // along the hub's browse list: 1 next, -1 prior
  QWidget* ShowFundamentalsHost(TChildWindowType type, int scheme);
  IShellHub* hub_ = nullptr;
  std::shared_ptr<common::ISetwellCenter> config_;
  std::shared_ptr<common::IHintwisp> hintwisp_;
  common::TKeyDownHandler wizardKeys_;
  std::unique_ptr<TUserProfile> profile_;
  std::shared_ptr<TColorTheme> theme_;
  std::shared_ptr<IChartControl> chart_;
  QPointer<QMdiArea> mdiArea_;
  std::vector<std::pair<std::string, QPointer<QWidget>>> featureViews_;
  TShellServices services_;
  TShellAddresses addresses_;
  std::filesystem::path offlineLibrary_;
  std::chrono::milliseconds logoutWait_ = kLogoutWait;
  platform::WindowHandle loginDialog_ = platform::kNoWindow;

  std::atomic<TChildWindowType> currentView_{cwtGraph};
  std::vector<TChildWindowType> history_{cwtGraph};
  int quoteScheme_ = 0;
  static constexpr int kF10Scheme = 2;
  static constexpr int kF9Scheme = 0;
  bool barsHidden_ = false;
  std::vector<std::int64_t> lastBoardList_;

  // Views by slot (one per kind with a window; the two web kinds share one) and their message
  // handles, which DataArrived reads from the channel thread.
  static constexpr int kViewSlots = 11;
  std::array<TViewCreator, kChildWindowTypeCount> creators_;
  TViewCreator rankingPopupCreator_;
  std::vector<std::pair<std::string, TTypedCommand>> commands_;
  std::vector<std::pair<TCommandId, TCommandHandler>> handlers_;
  std::array<QPointer<QWidget>, kViewSlots> views_;
  std::array<std::atomic<platform::WindowHandle>, kViewSlots> viewWindows_{};
  QPointer<QWidget> rankingPopup_;
  std::atomic<platform::WindowHandle> rankingPopupWindow_{platform::kNoWindow};
  QPointer<QWidget> level2Stat_;
  std::atomic<platform::WindowHandle> level2StatWindow_{platform::kNoWindow};
};

// The command hub of the process, created on first use; never freed (its configuration
// reference is dropped with the application object).
TControlCenter* GetControlCenter();

}  // namespace velmora
