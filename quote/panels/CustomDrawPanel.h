// Bases of the owner-drawn panels: panel, data panel and tab strip.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/Hintwisp.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/Geometry.h"

class QMenu;
class QWidget;

namespace velmora {

class IPanelHub;

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
using common::TShiftState;

// Cursor ids a panel asks its host for.
inline constexpr std::int16_t crDefault = 0;
inline constexpr std::int16_t crHandPoint = -21;

// Title buttons (the Buttons flags).
inline constexpr std::uint8_t kUpButton = 1;
inline constexpr std::uint8_t kDownButton = 2;
inline constexpr std::uint8_t kCloseButton = 4;
inline constexpr int kTitleButtonSize = 19;

// Panel states containers use.
inline constexpr std::uint8_t kPanelCollapsed = 1;
inline constexpr std::uint8_t kPanelExpanded = 2;

// Every hit test of the toolkit: points on a rectangle's border are outside.
constexpr bool PointInRect(const TRect& rect, int x, int y) {
    return rect.Left < x && x < rect.Right && rect.Top < y && y < rect.Bottom;
}

// A view without a window of its own: it paints a rectangle of its host's canvas and handles the
// mouse events the host forwards to it while the point is inside it.
class TCustomDrawPanel {
public:
    using TNotifyEvent = std::function<void(TCustomDrawPanel& sender)>;
    struct ButtonImages;  // the title-button pictures, shared by the panels of one image folder

    explicit TCustomDrawPanel(TCanvas& canvas);
    virtual ~TCustomDrawPanel();
    TCustomDrawPanel(const TCustomDrawPanel&) = delete;
    TCustomDrawPanel& operator=(const TCustomDrawPanel&) = delete;

    TNotifyEvent OnClose;
    TNotifyEvent OnUp;
    TNotifyEvent OnDown;
    std::int16_t Cursor = crDefault;  // read by the host after MouseMove
    std::uint8_t PanelState = kPanelExpanded;
    std::uint8_t Buttons = 0;         // kUpButton | kDownButton | kCloseButton
    bool Visible = true;

    virtual void DoClose();
    virtual void DoUp();
    virtual void DoDown();
    virtual void SetColors(const ColorBlock& block);
    // Takes the shared theme's colours and draws the title buttons; descendants call it first.
    virtual void Paint();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled);
    virtual void MouseWheelDown(TShiftState shift, TPoint mousePos, bool& handled);
    virtual void MouseWheelUp(TShiftState shift, TPoint mousePos, bool& handled);
    virtual void DblClick(int x, int y);

    void SetBoundsRect(const TRect& rect);
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    const TRect& BoundsRect() const { return bounds_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool PtInPanel(int x, int y) const { return PointInRect(bounds_, x, y); }

    const ColorBlock& Colors() const { return colors_; }
    TColor Color(int index) const { return colors_[static_cast<std::size_t>(index)]; }
    const TRect& CloseRect() const { return closeRect_; }
    const TRect& UpRect() const { return upRect_; }
    const TRect& DownRect() const { return downRect_; }
    TCanvas& Canvas() const { return canvas_; }

    // Squares of the shown title buttons on the top edge, from the right: close, up, down.
    void DrawButtons();
    // Text placed against (x, y): hAlign 0 from x, 1 ending at x, 2 centred on x; vAlign 0 top at
    // y, 1 centred on y, 2 bottom at y. The font colour is the given one for this call only.
    void TextOutAligned(int x, int y, const QString& text, TColor color, int hAlign, int vAlign);

protected:
    TCanvas& canvas_;
    ColorBlock colors_{};
    std::shared_ptr<TColorTheme> theme_;
    std::shared_ptr<common::IL2SetwellCenter> config_;

private:
    void RebuildBounds();
    bool OnShownButton(int x, int y) const;

    std::shared_ptr<const ButtonImages> images_;
    TRect bounds_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TRect closeRect_, upRect_, downRect_;
};

// A panel that shows one security and reads the hub through the panels' read interface.
class TCustomDrawDataPanel : public TCustomDrawPanel {
public:
    using TSecurityChosenEvent = std::function<void(TCustomDrawDataPanel& sender, const common::TTickerbookItem& item)>;

    TCustomDrawDataPanel(TCanvas& canvas, IPanelHub& hub);

    TSecurityChosenEvent OnSecurityChosen;

    // Announces the security (a key of 0 or below, or no handler: nothing).
    virtual void SelectSecurity(std::int64_t key);
    // Containers pass the key on to their children.
    virtual void SetSecurity(std::int64_t key);
    // Queues the panel's hub requests; the host calls it on its refresh timer.
    virtual void RefreshData();

    std::int64_t Key() const { return key_; }
    IPanelHub& Hub() const { return hub_; }

protected:
    IPanelHub& hub_;
    std::int64_t key_ = 0;
};

// One tab: a caption and an optional menu, opened from the arrow after the caption.
struct TTab {
    QString Caption;
    QMenu* Menu = nullptr;  // not owned
};

// Colours of a tab strip, set by its owner before painting (black until then).
struct TTabColors {
    TColor ActiveColor = clBlack;    // fill and outline of the active tab
    TColor LineColor = clBlack;      // strip lines and tab outlines
    TColor BackColor = clBlack;      // strip background
    TColor TextColor = clBlack;      // captions
    TColor InactiveColor = clBlack;  // fill of the other tabs
};

// A row of tabs standing on a baseline (style 0) or hanging from a line above (style 1).
class TCustomDrawTabs : public TCustomDrawPanel {
public:
    struct TTabRects {
        TRect Tab;
        TRect Arrow;  // empty for a tab without a menu
    };
    using TTabChangeEvent = std::function<void(int oldIndex, int newIndex)>;

    explicit TCustomDrawTabs(TCanvas& canvas);
    ~TCustomDrawTabs() override;

    TNotifyEvent OnChange;
    TTabChangeEvent OnTabChange;
    QWidget* Control = nullptr;  // whose client coordinates the mouse events use (for the menus)
    TTabColors TabColors;
    std::uint8_t TabStyle = 0;

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    void AddTab(const TTab& tab);
    void DeleteTab(int index);
    void ClearTabs();
    int GetTabCount() const { return static_cast<int>(tabs_.size()); }
    TTab GetTab(int index) const { return tabs_.at(static_cast<std::size_t>(index)); }
    void SetTab(int index, const TTab& tab);
    void SetTabIndex(int index) { tabIndex_ = index; }
    int TabIndex() const { return tabIndex_; }
    int TabHeight() const { return tabHeight_; }
    const TTabRects& TabRects(int index) const { return tabRects_.at(static_cast<std::size_t>(index)); }
    void DoTabChange(int oldIndex, int newIndex);

private:
    void PopupMenuAt(QMenu& menu, int x, int y) const;

    int tabHeight_ = 0;
    int tabIndex_ = 0;
    std::vector<TTab> tabs_;
    std::vector<TTabRects> tabRects_;
};

}  // namespace velmora
