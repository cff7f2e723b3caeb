// Stand-ins of the hub and services for the shell tests.
#pragma once

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Tickerbook.h"
#include "common/Verbary.h"
#include "outside/TempRoot.h"
#include "platform/Paths.h"
#include "platform/qt/QtMessageLoop.h"
#include "quote/charts/grid/MultiGraphFeature.h"
#include "quote/charts/window/ChartWindowFeature.h"
#include "quote/hub/DataCenter.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/ShellFeatures.h"
#include "common/ClientMessages.h"
#include "quote/views/ViewBase.h"
#include "quote/views/ViewInterfaces.h"
#include "shell/FakeGraphHolder.h"

namespace shelltest {

using velmora::TChildWindowType;

// A hub that records what the command hub asks of it.
class FakeHub : public velmora::IShellHub {
 public:
  std::int64_t CurrentSecurity() const override { return current; }
  void SetCurrentSecurity(std::int64_t code) override {
    current = code;
    Log("current " + std::to_string(code));
  }
  void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) override {
    browse.assign(codes.begin(), codes.end());
    if (browse.empty()) return;
    current = std::find(browse.begin(), browse.end(), code) != browse.end() ? code : browse.front();
    Log("browse " + std::to_string(browse.size()));
  }
  std::int64_t NextSecurity() override { return Step(1); }
  std::int64_t PriorSecurity() override { return Step(-1); }
  bool IsIndex(std::int64_t code) const override { return ((code >> 48) & 0xFF) == common::kKindIndex; }
  std::string GetCodeText(std::int64_t) const override { return "600000"; }
  std::string GetSecurityName(std::int64_t) const override { return "name"; }
  velmora::TAllIndexNowData GetIndexNow(std::int64_t) const override { return {}; }
  velmora::TAllStockNowData GetStockNow(std::int64_t) const override { return {}; }
  void CancelPendingRequests() override { Log("cancel"); }
  void RequestMarketIndexes() override { Log("indexes"); }
  void Logout() override {
    Log("logout");
    if (onLogout) onLogout();
  }
  bool SaveSnapshots() override {
    Log("snapshots");
    return true;
  }
  std::shared_ptr<common::ITickerbook> Tickerbook() const override { return tickerbook; }
  std::shared_ptr<common::IVerbary> Verbary() const override { return verbary; }

  void Log(const std::string& line) { log.push_back(line); }
  std::int64_t Step(int step) {
    if (browse.empty()) return current;
    auto it = std::find(browse.begin(), browse.end(), current);
    const auto n = static_cast<std::ptrdiff_t>(browse.size());
    std::ptrdiff_t at = it == browse.end() ? 0 : it - browse.begin();
    at = ((at + step) % n + n) % n;
    current = browse[static_cast<std::size_t>(at)];
    return current;
  }

  std::int64_t current = 0;
  std::vector<std::int64_t> browse;
  std::shared_ptr<common::ITickerbook> tickerbook;
  std::shared_ptr<common::IVerbary> verbary = common::CreateVerbaryObject();
  std::function<void()> onLogout;
  std::vector<std::string> log;
};

// A view that counts its refreshes and paints.
class CountingView : public velmora::TfrmBaseMDI {
 public:
  void RefreshData() override { ++refreshes; }
  platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override {
    if (msg == velmora::WM_REFRESH_VIEW) ++repaintPosts;
    return TfrmBaseMDI::HandleMessage(msg, wParam, lParam);
  }
  int refreshes = 0;
  int paints = 0;
  int repaintPosts = 0;

 protected:
  void Paint(velmora::TCanvas&) override { ++paints; }
};

// A window that records the messages it gets.
class MessageLog : public QWidget, public platform::MessageReceiver {
 public:
  MessageLog() { Register(); }
  ~MessageLog() override { Unregister(); }
  platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam) override {
    messages.emplace_back(msg, wParam);
    return 0;
  }
  std::vector<std::pair<std::uint32_t, platform::WParam>> messages;
};

// A quote list that records what it is asked to show.
class FakePriceTable : public CountingView, public velmora::IPriceTableView {
 public:
  void ShowList(int kind) override { shown.push_back("list " + std::to_string(kind)); }
  void ShowListByCode(const std::string& code) override { shown.push_back("code " + code); }
  void ShowCustomBoard(int index) override { shown.push_back("board " + std::to_string(index)); }
  void ShowSecurityList(const std::string& caption, const std::vector<std::int64_t>& codes) override {
    shown.push_back(caption + " " + std::to_string(codes.size()));
  }
  std::int64_t GetSelectedSecurity() const override { return selected; }
  std::vector<std::int64_t> GetListKeys() const override { return keys; }

  std::vector<std::string> shown;
  std::int64_t selected = -1;
  std::vector<std::int64_t> keys;
};

class FakeMultiGraph : public CountingView, public velmora::IMultiGraphView {
 public:
  void LoadListAt(std::int64_t code) override { loadedAt = code; }
  void PrevPage() override { pages.push_back("prev"); }
  void NextPage() override { pages.push_back("next"); }
  void FewerCells() override { pages.push_back("fewer"); }
  void MoreCells() override { pages.push_back("more"); }
  std::int64_t loadedAt = 0;
  std::vector<std::string> pages;
};

class FakeDayLine : public CountingView, public velmora::IDayLineView {
 public:
  int GetPeriod() const override { return period; }
  void SetPeriod(int p) override { period = p; }
  int period = 1;
};

class FakeF10Host : public CountingView, public velmora::IF10View {
 public:
  void ShowSecurity(std::int64_t code) override { shown = code; }
  void GoToModule(std::uint8_t, std::int64_t) override {}
  std::int64_t GetShownSecurity() const override { return shown; }
  std::int64_t shown = 0;
};

// The web window: a plain widget (not a quote view) with an address.
class FakeWebPage : public QWidget, public velmora::IWebPageView {
 public:
  std::string GetAddress() const override { return address; }
  void Navigate(const std::string& to) override { address = to; }
  std::string address;
};

// Inner codes as the code table gives them.
inline std::int64_t Security(std::uint32_t digits, std::uint8_t market, std::uint8_t kind) {
  return common::MakeInnerCode(static_cast<std::int32_t>(digits),
                               static_cast<std::int32_t>(market | 0x100u | (std::uint32_t{kind} << 16) | 0x1000000u));
}

// A fresh root folder, an MDI area to show the views in and a command hub over fakes with the
// shell's views and typed commands registered, whose message boxes and desktop calls are recorded.
class CommandHubTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    platform::InstallQtMessageLoop();

    area_ = std::make_unique<QMdiArea>();
    area_->resize(800, 600);
    area_->show();
    NewCenter();
  }

  // A new command hub over the fakes (the configuration is read again when no other reference
  // to it lives).
  void NewCenter() {
    // Views hold the command hub that made them: they go with it.
    if (area_) qDeleteAll(area_->subWindowList());
    center_.reset();
    center_ = std::make_unique<velmora::TControlCenter>();
    // The grid's command; its view is the placeholder the shell registers after it.
    velmora::RegisterMultiGraph(*center_);
    velmora::RegisterShellFeatures(*center_);
    // The chart's commands over the fake chart host, without the chart window.
    chart_ = velmora::RegisterChartCommands(*center_);
    chart_->SetGraphHolder(&graph_);
    center_->SetHub(&hub_);
    center_->SetMdiArea(area_.get());
    auto& services = center_->Services();
    services.inform = [this](const QString& caption, const QString& text) {
      messages_.push_back((caption + "|" + text).toStdString());
    };
    services.error = services.inform;
    services.confirm = [this](const QString& caption, const QString& text) {
      messages_.push_back((caption + "|" + text).toStdString());
      return confirmAnswer_;
    };
    services.openUrl = [this](const QUrl& url) {
      opened_.push_back(url.toString().toStdString());
      return openAnswer_;
    };
  }

  void TearDown() override {
    area_.reset();  // the views first: they hold the command hub
    chart_.reset();
    center_.reset();
    velmora::FreeDataCenter();  // a hub a test built over its root folder
    TempRootTest::TearDown();
  }

  // Views of that class for the kind.
  template <class View>
  void Provide(TChildWindowType type) {
    center_->SetViewCreator(type, [] { return new View(); });
  }

  template <class View>
  View* ViewOf(TChildWindowType type) {
    return dynamic_cast<View*>(center_->View(type));
  }

  std::unique_ptr<QMdiArea> area_;
  FakeHub hub_;
  FakeGraphHolder graph_;
  std::unique_ptr<velmora::TControlCenter> center_;
  std::shared_ptr<velmora::TChartCommands> chart_;
  std::vector<std::string> messages_;
  std::vector<std::string> opened_;
  bool confirmAnswer_ = false;
  bool openAnswer_ = true;
};

}  // namespace shelltest
