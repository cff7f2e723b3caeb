// The view side of the command hub: switching, history, repaint posts, lists, fundamentals, session.
#include "quote/shell/ControlCenter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <stdexcept>

#include "common/OfflineForm.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "quote/hub/store/CustomStockFile.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/panels/ColorTheme.h"
#include "quote/shell/OfflineDownloader.h"
#include "common/ClientMessages.h"
#include "quote/views/ToolWindowPlace.h"
#include "quote/views/ViewBase.h"

namespace velmora {
namespace {

// Decides which view is in front and turns commands, typed codes and data arrivals into view
// switches, dialogs and repaint messages. Views are made on first use from registered creators and
// kept by slot. ShowView is the centre of switching: it puts a covering feature view away, updates
// currentView_ and the history, restores the quote colours, then activates and repaints the
// target. Data arrivals go out as posted messages to stored window handles, without touching
// widgets. Dialogs, downloads and the browser are reached through services_, whose optional
// entries are tested before use.
constexpr int kOwnStockList = 11;
constexpr std::uint8_t kChartModeShownAsMinutes = 5;
constexpr char kHelpFile[] = "ZorvL2.CHM";
constexpr char kHelpArchive[] = "ZorvL2.ZIP";
constexpr char kHelpArchivePath[] = "/Soft/SoftHelp/Level2/ZorvL2.ZIP";
constexpr char kWebInfoPath[] = "/Quenlo/index.html";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Keeps a window from repainting while the view is switched; nested locks keep the outer one.
class UpdatesLock {
 public:
  // Notes whether updates were on at the start. An inner lock finds them already off, so its
  // destructor leaves them off and the outermost lock turns them on again.
  explicit UpdatesLock(QWidget* window) : window_(window), wasEnabled_(window && window->updatesEnabled()) {
    if (wasEnabled_) window_->setUpdatesEnabled(false);
  }
  ~UpdatesLock() {
    if (wasEnabled_ && window_) window_->setUpdatesEnabled(true);
  }
  UpdatesLock(const UpdatesLock&) = delete;
  UpdatesLock& operator=(const UpdatesLock&) = delete;

 private:
  // A guarded pointer: if the window is destroyed while the lock is held, the destructor finds
  // null and does nothing.
  QPointer<QWidget> window_;
  bool wasEnabled_;
};

// The stocks of the first own-stock group of the file.
std::vector<std::int64_t> FirstOwnStockGroup() {
  // Reads the file anew on each call, which lets ToggleOwnStocks see what the own-stock manager
  // has just changed. No groups at all gives an empty list, the same answer as an empty first
  // group.
  TCustomStockGroup groups;
  groups.Load();
  const std::vector<std::string> names = groups.GetGroupNames();
  return names.empty() ? std::vector<std::int64_t>() : groups.GetGroupStocks(names.front());
}

// Views whose refresh the command hub switches with SetViewActive.
bool HasRefreshSwitch(TChildWindowType type) { return type <= cwtDayLine || type == cwtDosMenu; }

}  // namespace

TShellServices TShellServices::Defaults() {
  // Fills just the message boxes and the URL opener. This file calls those four without testing
  // them, so a replacement must be callable; the other services stay empty until somebody sets
  // them, and their callers test for that.
  TShellServices services;
  services.inform = [](const QString& caption, const QString& text) {
    QMessageBox::information(QApplication::activeWindow(), caption, text);
  };
  services.error = [](const QString& caption, const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), caption, text);
  };
  services.confirm = [](const QString& caption, const QString& text) {
    return QMessageBox::question(QApplication::activeWindow(), caption, text) == QMessageBox::Yes;
  };
  services.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return services;
}

TControlCenter* GetControlCenter() {
  // Built once, on the first call, by the static's initialiser. The exit routine calls this
  // function again, which by then simply returns the finished object.
  static TControlCenter* const instance = [] {
    auto* center = new TControlCenter();
    TfrmBaseMDI::SetDefaultKeySink(center);
    // The object is never freed, but its configuration reference goes with the application
    // object: the configuration writes its unsaved values when the last reference goes.
    if (QCoreApplication::instance()) qAddPostRoutine([] { GetControlCenter()->config_.reset(); });
    return center;
  }();
  return instance;
}

// quoteScheme_ is initialised through config_, so config_ must stay declared before it in the
// class. It remembers the scheme of the quote views while a fundamentals view shows its own.
TControlCenter::TControlCenter()
    : config_(common::CreateSetwellCenterObject()),
      profile_(std::make_unique<TUserProfile>()),
      theme_(TColorTheme::Create()),
      services_(TShellServices::Defaults()),
      quoteScheme_(config_->GetColorScheme()) {}

TControlCenter::~TControlCenter() {
  // The views belong to the MDI area; a pop-up made here without a parent is this object's.
  if (rankingPopup_ && !rankingPopup_->parent() && QCoreApplication::instance()) delete rankingPopup_.data();
}

void TControlCenter::SetConfig(std::shared_ptr<common::ISetwellCenter> config) {
  // Null is ignored because the rest of the class uses config_ without testing it.
  if (config) config_ = std::move(config);
}

void TControlCenter::SetHub(IShellHub* hub) {
  // Passes the hub on to the views that exist already; views made later get it in Attach. Null
  // entries and views of another base class fail the cast and are skipped.
  hub_ = hub;
  for (QWidget* view : views_) {
    if (auto* mdi = dynamic_cast<TfrmBaseMDI*>(view)) mdi->SetViewHub(hub_);
  }
  if (auto* popup = dynamic_cast<TfrmBaseMDI*>(rankingPopup_.data())) popup->SetViewHub(hub_);
  for (const auto& [name, view] : featureViews_) {
    if (auto* mdi = dynamic_cast<TfrmBaseMDI*>(view.data())) mdi->SetViewHub(hub_);
  }
}

void TControlCenter::SetMdiArea(QMdiArea* area) { mdiArea_ = area; }

void TControlCenter::SetViewCreator(TChildWindowType type, TViewCreator creator) {
  // Kinds without a slot are ignored. The two web kinds share a slot, so the creator set last
  // serves both.
  if (const int slot = ViewSlot(type); slot >= 0) creators_[static_cast<std::size_t>(slot)] = std::move(creator);
}

void TControlCenter::SetRankingPopupCreator(TViewCreator creator) { rankingPopupCreator_ = std::move(creator); }

void TControlCenter::AddCommand(const std::string& code, TTypedCommand command) {
  // A known code keeps its place in the list and gets the new handler; a new code goes to the end.
  for (auto& [known, handler] : commands_) {
    if (known == code) {
      handler = std::move(command);
      return;
    }
  }
  commands_.emplace_back(code, std::move(command));
}

void TControlCenter::AddCommandHandler(TCommandId id, TCommandHandler handler) {
  // The old entry goes first, so an id has at most one handler. Passing an empty handler therefore
  // unregisters the id.
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  if (handler) handlers_.emplace_back(id, std::move(handler));
}

// Returns whether a handler was registered for the id, not whether the command achieved anything.
bool TControlCenter::Execute(const TCommand& command) {
  for (const auto& [id, handler] : handlers_) {
    if (id != command.id) continue;
    // A copy: the handler may replace itself.
    const TCommandHandler run = handler;
    run(command);
    return true;
  }
  return false;
}

bool TControlCenter::HandlesCommand(TCommandId id) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [id](const auto& entry) { return entry.first == id; });
}

// Without a chart this is a default state, so callers look at its present field before using the
// mode, period or security.
TChartState TControlCenter::ChartState() const { return chart_ ? chart_->State() : TChartState{}; }

void TControlCenter::SetLevel2StatWindow(QWidget* window) {
  level2Stat_ = window;
  // The message handle is taken here, once, so that DataArrived can later post to the window
  // without touching the widget. A window that receives no messages, or null, leaves kNoWindow.
  auto* receiver = dynamic_cast<platform::MessageReceiver*>(window);
  level2StatWindow_ = receiver ? receiver->Handle() : platform::kNoWindow;
}

// --- Views ------------------------------------------------------------------------------------

int TControlCenter::ViewSlot(TChildWindowType type) {
  // The kinds up to cwtCompanyInfo use their enum value as index into views_, creators_ and
  // viewWindows_, so reordering the enum moves their slots. The remaining kinds are mapped by
  // hand, and -1 means the kind has no view.
  if (type <= cwtCompanyInfo) return type;
  if (type == cwtDosMenu) return 9;
  if (type == cwtKeshIndex || type == cwtCGDSIndex) return 10;  // one web window for both
  return -1;
}

QWidget* TControlCenter::View(TChildWindowType type) const {
  const int slot = ViewSlot(type);
  return slot < 0 ? nullptr : views_[static_cast<std::size_t>(slot)].data();
}

// Returns the kept view or makes it. Without an MDI area, a slot or a working creator the result
// is null and nothing is stored, so a later call tries again. Callers must accept null.
QWidget* TControlCenter::EnsureView(TChildWindowType type) {
  const int slot = ViewSlot(type);
  if (slot < 0 || !mdiArea_) return nullptr;
  const auto index = static_cast<std::size_t>(slot);
  if (views_[index]) return views_[index];
  QWidget* view = creators_[index] ? creators_[index]() : nullptr;
  if (!view) return nullptr;
  if (auto* mdi = dynamic_cast<TfrmBaseMDI*>(view)) {
    // The key sink and the hub are set before the view joins the MDI area, so it has both by the
    // time it can be shown there.
    Attach(*mdi);
    mdi->AddToMdiArea(*mdiArea_);
  } else {
    AddMaximisedChild(*mdiArea_, view);
  }
  views_[index] = view;
  auto* receiver = dynamic_cast<platform::MessageReceiver*>(view);
  // From here on the Repaint methods reach the view; before its creation their posts have no
  // window of this kind to go to.
  viewWindows_[index] = receiver ? receiver->Handle() : platform::kNoWindow;
  return view;
}

// Works like EnsureView but needs no MDI area: the popup is a window of its own, with its own
// pointer and message handle instead of a slot.
QWidget* TControlCenter::EnsureRankingPopup() {
  if (rankingPopup_) return rankingPopup_;
  QWidget* popup = rankingPopupCreator_ ? rankingPopupCreator_() : nullptr;
  if (!popup) return nullptr;
  if (auto* mdi = dynamic_cast<TfrmBaseMDI*>(popup)) Attach(*mdi);
  rankingPopup_ = popup;
  auto* receiver = dynamic_cast<platform::MessageReceiver*>(popup);
  rankingPopupWindow_ = receiver ? receiver->Handle() : platform::kNoWindow;
  return popup;
}

void TControlCenter::Attach(TfrmBaseMDI& view) {
  view.SetKeySink(this);
  view.SetViewHub(hub_);
}

void TControlCenter::SetViewActive(QWidget* view, bool active) {
  // The ranking interface is tried first, so a view that is both a ranking and a TfrmBaseMDI is
  // switched through the former. A null view fails both casts and nothing happens, which lets
  // callers pass on the result of View or EnsureView unchecked.
  if (auto* ranking = dynamic_cast<IRankingView*>(view)) {
    ranking->SetViewActive(active);
  } else if (auto* mdi = dynamic_cast<TfrmBaseMDI*>(view)) {
    mdi->SetViewActive(active);
  }
}

void TControlCenter::RefreshView(QWidget* view) {
  if (auto* ranking = dynamic_cast<IRankingView*>(view)) {
    ranking->RefreshData();
  } else if (auto* mdi = dynamic_cast<TfrmBaseMDI*>(view)) {
    mdi->RefreshData();
  }
}

// Maximised, the active MDI child and the focus.
void TControlCenter::Focus(QWidget* view) {
  if (!view) return;
  // A view outside an MDI subwindow has no window to maximise or activate here; it just gets the
  // focus.
  if (auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget())) {
    if (!window->isMaximized()) window->showMaximized();
    if (mdiArea_) mdiArea_->setActiveSubWindow(window);
  }
  view->setFocus();
}

void TControlCenter::ShowChildWindow(TChildWindowType type) { ShowView(type, false); }

void TControlCenter::ShowView(TChildWindowType type, bool bringForward) {
  // Ended before the switch, while the old view is still current.
  if (chart_) chart_->EndDrawingTool();
  // A feature's view in front (the Level-2 order book) covers the kinds' views: showing one (F5,
  // 分时, a view's key) puts it away and brings that one forward.
  for (const auto& [name, feature] : featureViews_) {
    auto* window = feature ? qobject_cast<QMdiSubWindow*>(feature->parentWidget()) : nullptr;
    // Features that are hidden or lie behind another window are left as they are; just the one in
    // front is put away.
    if (!window || window->isHidden() || !mdiArea_ || mdiArea_->activeSubWindow() != window) continue;
    SetViewActive(feature.data(), false);
    window->hide();
    // currentView_ did not change while the feature covered it, so without this flag a request for
    // that same kind would count as no change and the view would not be focused.
    bringForward = true;
  }
  const bool switched = type != currentView_;
  if (switched) {
    // Must come before the assignment, which overwrites the kind that is being left.
    DeactivateView(currentView_);
    currentView_ = type;
    PushWindowType(type);
  }
  // Showing the current kind again repaints it but does not take the focus, unless a feature was
  // just hidden or the caller asked for it.
  const bool changed = switched || bringForward;
  // Brings the quote colours back after a fundamentals view used its own. cwtStockInfo is left out
  // because ShowF10Form picks a scheme further down.
  if (type != cwtStockInfo && theme_->SchemeIndex() != quoteScheme_) ApplyColorScheme(quoteScheme_);

  // Taken before EnsureView, so creating, activating and filling the view happen without
  // intermediate paints. The lock ends with the function.
  UpdatesLock lock(mdiArea_ ? mdiArea_->window() : nullptr);
  QWidget* view = EnsureView(type);
  auto activate = [&] {
    SetViewActive(view, true);
    if (changed) Focus(view);
  };
  switch (type) {
    case cwtGrid:
      activate();
      RepaintPriceTable();
      break;
    case cwtGraph:
      SetViewActive(view, true);
      if (changed) Focus(view);
      // The chart leaves mode 5, ends a drawing tool after a switch and follows the current security.
      if (chart_) chart_->Shown(switched);
      RepaintGraph();
      break;
    case cwtMultiGraph:
      activate();
      RepaintMultiGraph();
      break;
    case cwtChart:
      SetViewActive(view, true);
      // The ranking takes the focus just in the flat profile, the one for which ShowRanking uses
      // this page instead of the popup.
      if (changed && profile_->GetIsFlat8183()) Focus(view);
      if (view) view->show();
      RefreshView(view);
      RepaintRanking();
      break;
    case cwtDeal:
      activate();
      // Comes before the refresh: cancelling afterwards could also drop requests that the refresh
      // itself has made.
      if (hub_) hub_->CancelPendingRequests();
      RefreshView(view);
      RepaintDealDetail();
      break;
    case cwtIndexDeal:
      activate();
      RepaintIndexDeal();
      break;
    case cwtDayLine:
    case cwtDosMenu:
      activate();
      break;
    case cwtStockInfo:
      // ShowF10Form and ShowF9Form go through ShowFundamentalsHost, which finds the kind already
      // current and so adds no second history step.
      ShowF10Form(CurrentSecurity());
      break;
    case cwtCompanyInfo:
      ShowF9Form(CurrentSecurity());
      break;
    case cwtKeshIndex:
      if (auto* page = dynamic_cast<IWebPageView*>(view)) {
        // The start page is loaded only into a window with a blank address, so returning to it
        // keeps the page that was open. The other web kind shares this window and is merely
        // focused.
        if (QString::fromStdString(page->GetAddress()).trimmed().isEmpty()) {
          page->Navigate(addresses_.webInfoHost + kWebInfoPath);
        }
      }
      Focus(view);
      break;
    case cwtCGDSIndex:
      Focus(view);
      break;
    default:
      break;  // kinds without a window: the books above are all
  }
}

QWidget* TControlCenter::FeatureView(const std::string& name) const {
  for (const auto& [known, view] : featureViews_)
    if (known == name) return view.data();
  return nullptr;
}

// Shows a named view beside the numbered kinds, making it on first use. currentView_ and history_
// are not touched, so the kind underneath stays current and can be brought back by
// PutAwayFeatureView or ShowView.
QWidget* TControlCenter::ShowFeatureView(const std::string& name, const TViewCreator& creator) {
  if (!mdiArea_) return nullptr;
  QWidget* view = FeatureView(name);
  if (!view) {
    view = creator ? creator() : nullptr;
    if (!view) return nullptr;
    if (auto* mdi = dynamic_cast<TfrmBaseMDI*>(view)) {
      Attach(*mdi);
      mdi->AddToMdiArea(*mdiArea_);
    } else {
      AddMaximisedChild(*mdiArea_, view);
    }
    // An entry of this name may still be there with a view that is null by now. It is dropped
    // first, as FeatureView returns the first match and would keep finding the null one.
    std::erase_if(featureViews_, [&](const auto& entry) { return entry.first == name; });
    featureViews_.emplace_back(name, view);
  }
  if (auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget()); window && window->isHidden()) {
    window->showMaximized();
  }
  SetViewActive(view, true);
  Focus(view);
  return view;
}

void TControlCenter::PutAwayFeatureView(QWidget* view) {
  auto* window = view ? qobject_cast<QMdiSubWindow*>(view->parentWidget()) : nullptr;
  if (!window || window->isHidden()) return;
  // Read before hide(), because hiding the window can change which subwindow is active. A feature
  // that was not in front goes away without disturbing the view that is.
  const bool inFront = mdiArea_ && mdiArea_->activeSubWindow() == window;
  SetViewActive(view, false);
  window->hide();
  // The current kind stayed the same under the feature's view, so showing it again switches
  // nothing: it is brought forward as after a switch.
  if (inFront) ShowView(currentView_, true);
}

void TControlCenter::PushWindowType(TChildWindowType type) {
  // A kind occurs once in the history, at its latest use: after Grid, Graph, Deal, showing Grid
  // again gives Graph, Deal, Grid. Beyond kMaxHistory the oldest entry drops out.
  history_.erase(std::remove(history_.begin(), history_.end(), type), history_.end());
  history_.push_back(type);
  if (history_.size() > static_cast<std::size_t>(kMaxHistory)) history_.erase(history_.begin());
}

// Drops the current kind and returns the one before it, which stays in the list: Grid, Graph, Deal
// becomes Grid, Graph and returns Graph. With nothing left, the configured style decides the view.
TChildWindowType TControlCenter::PopWindowType() {
  if (!history_.empty()) history_.pop_back();
  if (!history_.empty()) return history_.back();
  return config_->GetClassicStyle() ? cwtDosMenu : cwtGraph;
}

void TControlCenter::DeactivateView(TChildWindowType type) {
  // Uses View rather than EnsureView, so leaving a kind does not create its view.
  if (HasRefreshSwitch(type)) SetViewActive(View(type), false);
}

// --- Repaint posts (any thread: they only read the message handles) --------------------------

void TControlCenter::Post(const std::atomic<platform::WindowHandle>& window, std::uint32_t msg, platform::WParam wParam) {
  platform::PostMessage(window.load(), msg, wParam, 0);
}

void TControlCenter::PostRepaint(TChildWindowType type) {
  // The handle is an atomic that is loaded at the post, so a thread other than the GUI's can call
  // this while EnsureView stores a new one.
  if (const int slot = ViewSlot(type); slot >= 0) Post(viewWindows_[static_cast<std::size_t>(slot)], WM_REFRESH_VIEW);
}

void TControlCenter::RepaintCurrentView() {
  const TChildWindowType view = currentView_;
  // The ranking goes through RepaintRanking so that its popup is posted to as well. Kinds after
  // cwtDayLine get no post.
  if (view == cwtChart) {
    RepaintRanking();
  } else if (view <= cwtDayLine) {
    PostRepaint(view);
  }
}

void TControlCenter::RepaintGraph() { PostRepaint(cwtGraph); }
void TControlCenter::RepaintMultiGraph() { PostRepaint(cwtMultiGraph); }
void TControlCenter::RepaintDealDetail() { PostRepaint(cwtDeal); }
void TControlCenter::RepaintIndexDeal() { PostRepaint(cwtIndexDeal); }
void TControlCenter::RepaintPriceTable() { PostRepaint(cwtGrid); }
void TControlCenter::RepaintDayLine() { PostRepaint(cwtDayLine); }

void TControlCenter::RepaintRanking() {
  PostRepaint(cwtChart);
  Post(rankingPopupWindow_, WM_REFRESH_VIEW);
}

void TControlCenter::DataArrived(TDataArrivedKind kind, std::uint8_t, std::int64_t) {
  using enum TDataArrivedKind;
  // Kinds that repaint the view on screen when it is one of those listed.
  struct Rule {
    TDataArrivedKind kind;
    TChildWindowType view;
  };
  static constexpr Rule kRepaintRules[] = {
      {Quote, cwtGraph},         {HistoryBars, cwtGraph},    {OrderQueues, cwtGraph},
      {Minutes, cwtGraph},       {Minutes, cwtMultiGraph},   {Ticks, cwtGraph},
      {Ticks, cwtDeal},          {PriceTable, cwtGrid},      {Cancellations, cwtDeal},
      {PriceLevelDeals, cwtDeal},
  };

  // Read once, so that one arrival is judged against one view even if the user switches meanwhile.
  // For example, Minutes with the chart in front matches the cwtGraph rule alone and posts once;
  // with the grid in front it posts nothing.
  const TChildWindowType view = currentView_;
  for (const Rule& rule : kRepaintRules) {
    if (rule.kind == kind && rule.view == view) PostRepaint(view);
  }
  switch (kind) {
    // These kinds do not depend on the current view: the ranking popup and the statistics window
    // can be open beside whatever view is current.
    case Statistics: RepaintRanking(); break;
    case StockStatList: Post(level2StatWindow_, WM_LEVEL2STAT_PAGE, 6); break;
    case TractorStatList: Post(level2StatWindow_, WM_LEVEL2STAT_PAGE, 7); break;
    default: break;
  }
}

// --- Lists --------------------------------------------------------------------------------------

void TControlCenter::ShowInPriceTable(const std::function<void(IPriceTableView&)>& show) {
  UpdatesLock lock(mdiArea_ ? mdiArea_->window() : nullptr);
  // The table gets its new list before it is shown, and the lock taken above spans both steps, so
  // the previous list does not flash up. ShowView's own lock nests inside this one.
  if (auto* table = dynamic_cast<IPriceTableView*>(EnsureView(cwtGrid))) show(*table);
  ShowChildWindow(cwtGrid);
}

void TControlCenter::ShowMarketPriceTable(int listKind) {
  ShowInPriceTable([&](IPriceTableView& table) { table.ShowList(listKind); });
}

void TControlCenter::ShowCustomBoard(int index) {
  ShowInPriceTable([&](IPriceTableView& table) { table.ShowCustomBoard(index); });
}

void TControlCenter::ShowPriceList(const std::string& code) {
  // This code is answered by ToggleOwnStocks, which may open the manager or the chart grid instead
  // of a list; other codes go to the table unchanged.
  if (code == "06") {
    ToggleOwnStocks();
    return;
  }
  ShowInPriceTable([&](IPriceTableView& table) { table.ShowListByCode(code); });
}

void TControlCenter::ToggleOwnStocks() {
  const std::vector<std::int64_t> stocks = FirstOwnStockGroup();
  // With no stocks the empty list is shown and the manager opened; the file is then read again and
  // the list reloaded if it has stocks now. With stocks, a first call opens the list, and a call
  // from the price table, whatever list it holds, goes on to the multi-chart grid with the first
  // stock selected.
  if (stocks.empty()) {
    ShowMarketPriceTable(kOwnStockList);
    ShowOwnStockManager();
    if (!FirstOwnStockGroup().empty()) ShowMarketPriceTable(kOwnStockList);
  } else if (currentView_ == cwtGrid) {
    if (hub_) hub_->SetBrowseList(stocks, stocks.front());
    Execute({.id = TCommandId::ShowMultiGraph});
  } else {
    ShowMarketPriceTable(kOwnStockList);
  }
}

// --- Deals --------------------------------------------------------------------------------------

void TControlCenter::InstallBrowseListFromGrid() {
  // Hands the hub the table's securities in their order together with the selected one. View is
  // used on purpose: a table that was not made yet has no selection to pass on.
  auto* table = dynamic_cast<IPriceTableView*>(View(cwtGrid));
  if (!table || !hub_) return;
  const std::vector<std::int64_t> keys = table->GetListKeys();
  hub_->SetBrowseList(keys, table->GetSelectedSecurity());
}

void TControlCenter::ShowDealView(int page) {
  // An index has its own deal view, and the page is ignored for it. Otherwise page 0 keeps the
  // page the view is on, and a higher one is set before the view is shown and refreshed.
  if (hub_ && hub_->IsIndex(hub_->CurrentSecurity())) {
    ShowChildWindow(cwtIndexDeal);
    return;
  }
  if (auto* deal = dynamic_cast<IDealView*>(EnsureView(cwtDeal)); deal && page > 0) deal->SetPage(page);
  ShowChildWindow(cwtDeal);
}

void TControlCenter::OpenDayLine() {
  const TChartState chart = ChartState();
  // The table takes over the chart's period before it appears; without a chart it keeps its own.
  if (auto* table = dynamic_cast<IDayLineView*>(EnsureView(cwtDayLine)); table && chart.present) {
    table->SetPeriod(chart.period);
  }
  ShowChildWindow(cwtDayLine);
}

void TControlCenter::ShowDealDetail() {
  if (currentView_ == cwtGrid) {
    // Comes before the index test: the hub is first told the row selected in the table, then asked
    // for its current security.
    InstallBrowseListFromGrid();
    const bool index = hub_ && hub_->IsIndex(hub_->CurrentSecurity());
    const TChildWindowType target = index ? cwtIndexDeal : cwtDeal;
    RefreshView(EnsureView(target));
    ShowChildWindow(target);
  } else if (const TChartState chart = ChartState(); currentView_ == cwtGraph && chart.present) {
    const std::uint8_t mode = chart.mode;
    // From the chart the mode chooses the target: the minute chart and mode 5 lead to the deals,
    // the K-line chart to its table of bars. Other modes and other views do nothing.
    if (mode == kMinuteMode || mode == kChartModeShownAsMinutes) {
      ShowDealView(0);
    } else if (mode == kKLineMode) {
      OpenDayLine();
    }
  }
}

void TControlCenter::ShowDealPage(int page) {
  UpdatesLock lock(mdiArea_ ? mdiArea_->window() : nullptr);
  const TChartState chart = ChartState();
  // Page 1 over a K-line chart means the table of bars. Its other pages open the deal view
  // directly, without the index test that ShowDealView makes for the price table and the remaining
  // views.
  const bool kLineChart = currentView_ == cwtGraph && chart.present && chart.mode == kKLineMode;
  if (currentView_ == cwtGrid) {
    InstallBrowseListFromGrid();
    ShowDealView(page);
  } else if (kLineChart && page == 1) {
    OpenDayLine();
  } else if (kLineChart) {
    if (auto* deal = dynamic_cast<IDealView*>(EnsureView(cwtDeal))) deal->SetPage(page);
    ShowChildWindow(cwtDeal);
  } else {
    ShowDealView(page);
  }
}

// --- Ranking ------------------------------------------------------------------------------------

void TControlCenter::ShowRanking(const std::string& code) {
  int market = 81;
  try {
    std::size_t used = 0;
    const int parsed = std::stoi(code, &used);
    // The number counts only if the whole code was used: "83" gives 83, while "83x" stops after
    // two of three characters and leaves 81. An empty or too large code makes stoi throw and
    // leaves 81 too.
    if (used == code.size()) market = parsed;
  } catch (const std::exception&) {
  }
  if (profile_->GetIsFlat8183()) {
    if (auto* page = dynamic_cast<IRankingView*>(EnsureView(cwtChart))) page->SelectMarket(market);
    ShowChildWindow(cwtChart);
    return;
  }
  QWidget* popup = EnsureRankingPopup();
  if (!popup) return;
  // Changing the flags hides a Qt window, so show() has to come after this. The popup is also
  // taken out of a minimised or maximised state before it is placed, and its market is chosen
  // before it appears.
  popup->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  popup->setWindowState(Qt::WindowNoState);
  if (const QScreen* screen = QApplication::primaryScreen()) PlaceAtBottomRight(*popup, screen->availableGeometry());
  if (auto* ranking = dynamic_cast<IRankingView*>(popup)) ranking->SelectMarket(market);
  popup->show();
}

// --- Fundamentals -------------------------------------------------------------------------------

// The host of a fundamentals view, made the current view in its own fixed scheme.
QWidget* TControlCenter::ShowFundamentalsHost(TChildWindowType type, int scheme) {
  QWidget* host = EnsureView(type);
  if (currentView_ != type) {
    currentView_ = type;
    PushWindowType(type);
  }
  // ShowScheme and not ApplyColorScheme: the fixed scheme is neither written to the configuration
  // nor stored in quoteScheme_, so ShowView can restore the user's choice on leaving.
  if (theme_->SchemeIndex() != scheme) ShowScheme(scheme);
  return host;
}

void TControlCenter::ShowF10Form(std::int64_t code) {
  QWidget* host = ShowFundamentalsHost(cwtStockInfo, kF10Scheme);
  if (auto* f10 = dynamic_cast<IF10View*>(host)) f10->ShowSecurity(code);
  Focus(host);
  // Keeps the chart on the same security, so that going back to it shows the one just read about.
  // Setting it is skipped if the chart has it already.
  if (chart_ && chart_->State().security != code) chart_->SetSecurity(code);
}

void TControlCenter::GoToF10Module(std::uint8_t module, std::int64_t code) {
  // Showing the view first loads the current security; the module and the wanted code are then set
  // on top of that. The order matters, since the reverse would let that load replace them.
  if (currentView_ != cwtStockInfo) ShowChildWindow(cwtStockInfo);
  if (auto* f10 = dynamic_cast<IF10View*>(View(cwtStockInfo))) f10->GoToModule(module, code);
}

void TControlCenter::ShowF9Form(std::int64_t code) {
  QWidget* host = ShowFundamentalsHost(cwtCompanyInfo, kF9Scheme);
  auto* f9 = dynamic_cast<IF9View*>(host);
  // A positive code is shown and passed on to the chart. For zero or less the chart's own security
  // is used, or the hub's current one if there is no chart, and the chart is left as it is.
  if (code > 0) {
    if (f9) f9->ShowSecurity(code);
    if (chart_) chart_->SetSecurity(code);
  } else if (f9) {
    const TChartState chart = ChartState();
    f9->ShowSecurity(chart.present ? chart.security : CurrentSecurity());
  }
  Focus(host);
  if (auto* window = host ? qobject_cast<QMdiSubWindow*>(host->parentWidget()) : nullptr) {
    // Passing through the normal state makes the maximising a real change of state even when the
    // window is maximised already.
    window->showNormal();
    window->showMaximized();
  }
}

// --- Boards and own stocks ----------------------------------------------------------------------

void TControlCenter::ShowBoard(const TBoardChoice& choice) {
  // A choice without a name leaves the table and the last list untouched. Otherwise the codes are
  // kept in lastBoardList_, which outlives the choice passed in.
  if (choice.name.empty()) return;
  lastBoardList_ = choice.codes;
  ShowInPriceTable([&](IPriceTableView& table) { table.ShowSecurityList(choice.name, lastBoardList_); });
}

void TControlCenter::ShowStockModul() {
  if (services_.runStockModul) ShowBoard(services_.runStockModul());
}

void TControlCenter::ShowBelongModul(std::int64_t code) {
  std::int64_t security = code;
  // Without a usable code, the security shown on the ranking page is taken while that page is in
  // front, otherwise the hub's current one. If that gives nothing either, the user is asked to
  // choose a stock.
  if (security <= 0) {
    auto* page = dynamic_cast<IRankingView*>(View(cwtChart));
    security = (currentView_ == cwtChart && page) ? page->GetShownSecurity() : CurrentSecurity();
  }
  if (security <= 0) {
    services_.inform(Text("提示"), Text("请选择一只股票"));
    return;
  }
  if (services_.runBelongModul) ShowBoard(services_.runBelongModul(security));
}

void TControlCenter::ShowCustomBoardManager() {
  if (services_.runCustomBoardManager) services_.runCustomBoardManager();
}

void TControlCenter::ShowOwnStockManager() {
  if (services_.runOwnStockManager) services_.runOwnStockManager();
}

void TControlCenter::AddCustomStock(std::int64_t code) {
  if (code <= 0) return;
  // The group is looked up by its name in GB encoding, not UTF-8, so the literal is converted
  // before it is used as key.
  const std::string group = platform::Utf8ToGb("自选股");
  TCustomStockGroup groups;
  groups.Load();
  std::vector<std::int64_t> stocks = groups.GetGroupStocks(group);
  // The file was loaded just before, so a stock added elsewhere in the meantime is noticed and not
  // entered twice. New stocks go to the end of the group.
  if (std::find(stocks.begin(), stocks.end(), code) != stocks.end()) {
    services_.inform(Text("提示"), Text("该股票原来已经在自选股中"));
    return;
  }
  stocks.push_back(code);
  groups.SetGroupStocks(group, stocks);
  // Success is reported only after the file has been written; a failed save gets its own message.
  if (!groups.Save()) {
    services_.inform(Text("提示"), Text("自选股文件无法保存，股票没有加入自选股"));
    return;
  }
  services_.inform(Text("提示"), Text("加入自选股成功"));
}

// --- Session --------------------------------------------------------------------------------------

void TControlCenter::Login() {
  if (services_.freeSplash) services_.freeSplash();
  if (services_.runLoginDialog) services_.runLoginDialog();
  // Cleared once the dialog has returned, so that ForwardLoginPhase2 no longer posts to its
  // handle. Whether the login worked is read from the configuration's online flag, as the dialog's
  // result is not used.
  loginDialog_ = platform::kNoWindow;
  if (!config_->GetOnline()) {
    LoginStateChanged(false);
    return;
  }
  if (config_->GetClassicStyle()) {
    // The classic style starts its history over, so stepping back does not lead to views from
    // before the login.
    history_.clear();
    ShowChildWindow(cwtDosMenu);
  }
  if (const std::string address = config_->GetHotInfoURL(); !address.empty() && services_.showHotInfo) {
    services_.showHotInfo(address);
  }
  if (hub_) hub_->RequestMarketIndexes();
  LoginStateChanged(true);
  RepaintPriceTable();
}

void TControlCenter::Logout() {
  if (!config_->GetOnline()) return;
  if (hub_) {
    hub_->Logout();
    hub_->SaveSnapshots();
  }
  // Handles messages while it waits for the online flag to clear, because a plain blocking wait
  // would hold up the handlers on this thread. The offline state is announced afterwards in either
  // case.
  platform::PumpMessagesUntil([this] { return !config_->GetOnline(); }, logoutWait_);
  LoginStateChanged(false);
}

void TControlCenter::LoginStateChanged(bool loggedIn) {
  // Reset before the callback, so a listener that reads the account class sees the logged-out
  // value.
  if (!loggedIn) config_->SetAccountClass('X');
  if (OnLoginStateChanged) OnLoginStateChanged(loggedIn);
}

void TControlCenter::ForwardLoginPhase2() { platform::PostMessage(loginDialog_, WM_EX_RIGHTS_LOADED, 0, 0); }

// --- Colour schemes -------------------------------------------------------------------------------

void TControlCenter::ShowScheme(int scheme) {
  theme_->SelectScheme(static_cast<std::uint8_t>(scheme));
  RepaintCurrentView();
}

void TControlCenter::ApplyColorScheme(int scheme) {
  ShowScheme(scheme);
  // This is what sets it apart from ShowScheme: the configuration takes over the scheme as well.
  config_->SetColorScheme(scheme);
}

void TControlCenter::CmdColorScheme(const std::string& code) {
  int scheme = 0;
  // "C2" to "C5" give schemes 1 to 4, for example '3' - '1' = 2 for "C3". Other codes select
  // scheme 0.
  if (code.size() >= 2 && code[0] == 'C' && code[1] >= '2' && code[1] <= '5') scheme = code[1] - '1';
  // Without this, the next ShowView would see a scheme different from quoteScheme_ and switch back
  // to the old one.
  quoteScheme_ = scheme;
  ApplyColorScheme(scheme);
  config_->SaveConfig();
}

// --- Offline downloader, help, browser ------------------------------------------------------------

QString TControlCenter::MainCaption() const {
  if (mdiArea_ && mdiArea_->window()) return mdiArea_->window()->windowTitle();
  return QApplication::applicationDisplayName();
}

void TControlCenter::ShowOfflineDownloader() {
  std::filesystem::path library = offlineLibrary_;
  if (library.empty()) {
    // Without a configured path the library is expected beside the program.
    library = std::filesystem::path(QApplication::applicationDirPath().toStdString()) / common::kOfflineLibraryFile;
  }
  const QString missing = Text("没有找到相应的功能模块");
  std::error_code ec;
  // The error_code overload reports a bad path as "no file" instead of throwing. The file is
  // tested before the login, so a user without the module is not sent to log in first.
  if (!std::filesystem::is_regular_file(library, ec)) {
    services_.inform(MainCaption(), missing);
    return;
  }
  if (!config_->GetOnline()) {
    services_.inform(MainCaption(), Text("请先登录服务器"));
    return;
  }
  // Held in a local for the whole run, since the downloader gets a plain pointer that does not
  // keep the table alive.
  const std::shared_ptr<common::ITickerbook> codeTable = hub_ ? hub_->Tickerbook() : nullptr;
  if (RunOfflineDownloader(library, config_.get(), codeTable.get()) != OfflineRun::Shown) {
    services_.inform(MainCaption(), missing);
  }
}

void TControlCenter::ShowHelp(const std::string& topic) { ShowHelpFile(kHelpFile, topic); }

void TControlCenter::ShowHelpFile(const std::string& fileName, const std::string& topic) {
  const std::filesystem::path file = platform::LocalPath("help\\" + fileName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    // The archive can be fetched only while online, so offline the user is told to log in and
    // nothing is asked.
    if (!config_->GetOnline()) {
      services_.error(Text("错误"), Text("帮助文件数据库没有数据。\n如需查看帮助文件，请登录服务器下载"));
      return;
    }
    if (services_.confirm(Text("确认"), Text("帮助文件数据库没有数据，是否下载？"))) {
      DownloadHelpArchive(platform::LocalPath(std::string("help\\") + kHelpArchive).string(), "帮助文件",
                          addresses_.helpArchiveHost + kHelpArchivePath);
    }
  }
  // Tested again because the download may have been declined or may have failed; there is nothing
  // to open then, and the user has already been answered.
  if (!std::filesystem::is_regular_file(file, ec)) return;
  // A desktop viewer opens the file at its start: it takes no topic.
  if (!services_.openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())))) {
    services_.inform(Text("提示"), Text("没有找到可以打开帮助文件的程序"));
  }
}

void TControlCenter::DownloadHelpArchive(const std::string& target, const std::string& title,
                                         const std::string& address) {
  // A download service that was never set counts as a failed download, so the user still gets a
  // message.
  const bool done = services_.runDownloadFile && services_.runDownloadFile(target, title, address);
  if (!done) services_.inform(Text("提示"), Text("帮助文件下载失败，请重新下载"));
}

void TControlCenter::OpenHomePage(const std::string& address) {
  OpenInBrowser(address.empty() ? addresses_.homePage : address);
}

// Only web addresses go to the browser: an address from a page or a file could otherwise name
// a local file or another program's scheme.
void TControlCenter::OpenInBrowser(const std::string& address) {
  const QUrl url(QString::fromStdString(address.empty() ? addresses_.homePage : address).trimmed());
  // QUrl gives the scheme in lower case, so "HTTP" passes too. An address without a scheme has an
  // empty one and is refused with the message.
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
    services_.inform(Text("提示"), Text("只能在浏览器中打开网页地址"));
    return;
  }
  if (!services_.openUrl(url)) services_.inform(Text("提示"), Text("没有找到可以打开网页的浏览器"));
}

// 0 stands for no security; ShowBelongModul and ShowF9Form test for values above zero.
std::int64_t TControlCenter::CurrentSecurity() const { return hub_ ? hub_->CurrentSecurity() : 0; }

}  // namespace velmora
