// What the command hub calls outside itself.
#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quote/views/BoardChoice.h"

namespace velmora {

// What the command hub calls outside itself: message boxes, the desktop, and the windows and
// dialogs that other parts of the program supply. Every entry may be replaced (the tests record
// through them); an empty entry means that window does not exist yet, and its step is skipped.
struct TShellServices {
  // Message boxes with a caption. Defaults: Qt message boxes over the active window.
  std::function<void(const QString& caption, const QString& text)> inform;
  std::function<void(const QString& caption, const QString& text)> error;
  std::function<bool(const QString& caption, const QString& text)> confirm;  // Yes: true
  // Opens a local file with the desktop's viewer or an address in the desktop's browser; false
  // when nothing could open it. Default: QDesktopServices.
  std::function<bool(const QUrl& url)> openUrl;

  // Windows and dialogs of other parts of the program.
  std::function<void()> freeSplash;
  // The modal login dialog; while it shows, it gives its window to SetLoginDialogWindow.
  std::function<void()> runLoginDialog;
  std::function<void(const std::string& address)> showHotInfo;  // modal, closes itself after 60 s
  // The info-mine window for a clicked marker: the entry's position in the security's date index
  // and the date range (yyyymmdd) to list.
  std::function<void(std::int64_t code, int entry, std::int32_t firstDate, std::int32_t lastDate)> showNewsInfo;
  std::function<TBoardChoice()> runStockModul;
  std::function<TBoardChoice(std::int64_t code)> runBelongModul;
  std::function<void()> runCustomBoardManager;
  std::function<void()> runOwnStockManager;
  // Downloads and unpacks an archive into `target`; false on failure.
  std::function<bool(const std::string& target, const std::string& title, const std::string& address)> runDownloadFile;
  // Names of the indicators, registered as typed commands.
  std::function<std::vector<std::string>()> indicatorNames;

  static TShellServices Defaults();
};

}  // namespace velmora
