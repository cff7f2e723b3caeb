// The base of the views in the MDI area: refresh timer, keys and activation.
#pragma once

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "common/Hintwisp.h"
#include "platform/WindowMessages.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/store/LocalData.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"

class QMdiArea;
class QMdiSubWindow;

namespace velmora {

class TControlCenter;

// Base of the program's forms (the main window, most dialogs, the views). A form takes the market
// data hub when it is built (the first form, the main window, creates it), so its own
// construction can use it. Closing a form makes the root folder the current directory again,
// for code that still opens relative paths.
template <class Form>
class TfrmBase : public Form {
 public:
  using Form::Form;

  TDataCenter* Hub() const { return hub_; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    ResetCurrentFolder();
    Form::closeEvent(event);
  }

 private:
  TDataCenter* const hub_ = GetDataCenter();
};

// Adds a widget to the MDI area as a borderless, maximised child window.
QMdiSubWindow* AddMaximisedChild(QMdiArea& area, QWidget* widget);

// Base of the quote views in the main window's MDI area: a borderless, maximised, black child
// window that refreshes its data every 3000 ms while it is the view on screen, repaints (and
// only repaints) on WM_REFRESH_VIEW, paints with a copy of the colour scheme taken after each
// paint, and hands every key to the command hub after its own key handler: its own keys and
// those its child widgets leave unused, which Qt passes up to it.
class TfrmBaseMDI : public TfrmBase<QWidget>, public platform::MessageReceiver {
 public:
  static constexpr int kRefreshInterval = 3000;  // ms

  explicit TfrmBaseMDI(QWidget* parent = nullptr);
  ~TfrmBaseMDI() override;

  // Asks for fresh data of the view; the views override it with their requests to the hub.
  virtual void RefreshData() {}
  // The refresh timer's work: RefreshData.
  virtual void DoRefresh();
  // The command hub switches the view on screen: on refreshes at once and starts the timer,
  // off stops it.
  virtual void SetViewActive(bool active);
  bool ViewActive() const { return viewActive_; }

  // Adds the view to the MDI area, maximised; MDI activation then starts and stops its timer.
  QMdiSubWindow* AddToMdiArea(QMdiArea& area);

  // The command hub the keys go to; the process's one (GetControlCenter) unless set.
  void SetCommandHub(TControlCenter* hub) { commandHub_ = hub; }
  const ColorBlock& Colors() const { return colors_; }
  QTimer& RefreshTimer() { return refreshTimer_; }

  platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

 protected:
  // Draws the view with Colors(); the background is already black.
  virtual void Paint(TCanvas& canvas) {}
  // The view's own key handler, before the command hub; set `key` to 0 to keep it.
  virtual void ViewKeyDown(std::uint16_t& key, common::TShiftState shift) {}
  // MDI activation: maximised again when needed, timer on / timer off.
  virtual void Activate();
  virtual void Deactivate();

  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RefreshTick();

  QTimer refreshTimer_;
  bool viewActive_ = false;
  TControlCenter* commandHub_ = nullptr;
  std::shared_ptr<TColorTheme> theme_;
  ColorBlock colors_{};
  TCanvas canvas_;
};

}  // namespace velmora
