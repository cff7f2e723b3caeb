// Bases of the program's forms and of the quote views in the main window's MDI area.
#pragma once

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "common/Hintwisp.h"
#include "platform/WindowMessages.h"
#include "quote/hub/ViewHub.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"
#include "quote/views/KeySink.h"

class QMdiArea;
class QMdiSubWindow;

namespace velmora {

// Makes the root folder the current directory again (ResetCurrentFolder), for code that still
// opens relative paths.
void FormClosed();

// Base of the program's forms (the main window, most dialogs, the views): closing a form makes
// the root folder the current directory again.
template <class Form>
class TfrmBase : public Form {
 public:
  using Form::Form;

 protected:
  void closeEvent(QCloseEvent* event) override {
    FormClosed();
    Form::closeEvent(event);
  }
};

// Adds a widget to the MDI area as a borderless, maximised child window.
QMdiSubWindow* AddMaximisedChild(QMdiArea& area, QWidget* widget);

// Base of the quote views in the main window's MDI area: a borderless, maximised, black child
// window that refreshes its data every 3000 ms while it is the view on screen, repaints (and
// only repaints) on WM_REFRESH_VIEW, paints with a copy of the colour scheme taken after each
// paint, and hands every key to its key sink (the command hub) after its own key handler: its own
// keys and those its child widgets leave unused, which Qt passes up to it. It reads the market
// data hub only through the read interface the command hub gives it when it creates the view.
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

  // Where the keys go; the process's default sink (SetDefaultKeySink) unless set.
  void SetKeySink(IKeySink* sink) { keySink_ = sink; }
  // The sink of the views that were given none: the program's command hub sets itself.
  static void SetDefaultKeySink(IKeySink* sink);
  // What the view reads of the market data hub; nullptr until the command hub sets it.
  void SetViewHub(const IViewHub* hub) { viewHub_ = hub; }
  const IViewHub* ViewHub() const { return viewHub_; }
  const ColorBlock& Colors() const { return colors_; }
  QTimer& RefreshTimer() { return refreshTimer_; }

  platform::LResult HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

 protected:
  // Draws the view with Colors(); the background is already black.
  virtual void Paint(TCanvas& canvas) {}
  // The canvas Paint draws on, for owner-drawn parts that keep it from their creation.
  TCanvas& ViewCanvas() { return canvas_; }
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
  IKeySink* keySink_ = nullptr;
  const IViewHub* viewHub_ = nullptr;
  std::shared_ptr<TColorTheme> theme_;
  ColorBlock colors_{};
  TCanvas canvas_;
};

}  // namespace velmora
