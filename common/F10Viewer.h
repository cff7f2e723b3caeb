// Exports of the fundamentals viewer library, as the host binds them by name.
#pragma once

#include <cstdint>
#include <memory>

#include "common/Hintwisp.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "platform/WindowMessages.h"

// The fundamentals viewer ("libcorvane.so") is loaded by file name at run time and driven through
// these sixteen functions, all called on the host's user-interface thread. Window handles are the
// platform layer's handles: the parent is a registered receiver whose widget the host marked with
// platform::AttachWindowWidget, and the viewer places its forms inside that widget. The viewer
// keeps its own references to the three outside interfaces until DestroyF10.
//
// The host's order: F10Initialization, F10ResetProxyServer, F10ShowInnerCode, then any of
// F10ShowInnerCode, F10GoToModule and F10ChangeWindowPos (on every resize of the panel), and
// DestroyF10 right before it unloads the library. Before F10Initialization every export but
// F10ResetProxyServer and F10ShowHelp does nothing.
namespace common {

using TF10Initialization = void (*)(platform::WindowHandle appHandle, platform::WindowHandle parentWnd,
                                    std::shared_ptr<IHintwisp> wizard, std::shared_ptr<ITickerbook> codeTable,
                                    std::shared_ptr<ISetwellCenter> config);
using TF10ShowInnerCode = void (*)(std::int64_t innerCode);
// Only the low byte of `module` counts.
using TF10GoToModule = void (*)(std::int64_t innerCode, std::uint32_t module);
using TGetF10ActiveInnerCode = std::int64_t (*)();
// F10ChangeWindowPos, F10ResetProxyServer, DestroyF10, F10RefreshData, F10GotoNavigate,
// F10ShowHelp, F10ShowAbout and the five that do nothing (print, mail twice, save, copy).
using TF10Procedure = void (*)();

inline constexpr char kF10LibraryFile[] = "libcorvane.so";

inline constexpr char kF10InitializationName[] = "F10Initialization";
inline constexpr char kF10ShowInnerCodeName[] = "F10ShowInnerCode";
inline constexpr char kF10GoToModuleName[] = "F10GoToModule";
inline constexpr char kF10ChangeWindowPosName[] = "F10ChangeWindowPos";
inline constexpr char kF10ResetProxyServerName[] = "F10ResetProxyServer";
inline constexpr char kDestroyF10Name[] = "DestroyF10";
inline constexpr char kGetF10ActiveInnerCodeName[] = "GetF10ActiveInnerCode";
inline constexpr char kF10RefreshDataName[] = "F10RefreshData";
inline constexpr char kF10GotoNavigateName[] = "F10GotoNavigate";
inline constexpr char kF10ShowHelpName[] = "F10ShowHelp";
inline constexpr char kF10ShowAboutName[] = "F10ShowAbout";
inline constexpr char kF10PrintDataName[] = "F10PrintData";
inline constexpr char kF10SendEmailAsAttachmentName[] = "F10SendEmailAsAttachment";
inline constexpr char kF10SendEmailAsTextName[] = "F10SendEmailAsText";
inline constexpr char kF10SaveDataToFileName[] = "F10SaveDataToFile";
inline constexpr char kF10CopyDataToClipBoardName[] = "F10CopyDataToClipBoard";

// Messages the viewer posts to the host's application window: show the intraday chart (1330) or
// the K-line chart (1331) of a security; wParam the low, lParam the high 32 bits of its inner code.
inline constexpr std::uint32_t WM_F10_MINUTECHART = 1330;
inline constexpr std::uint32_t WM_F10_KLINECHART = 1331;

}  // namespace common
