// Base of the large owner-drawn parts of the chart window (price panels, charts).
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"
#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/PanelHub.h"

class QMenu;
class QWidget;

namespace velmora {

// A graph paints its area of the chart host's canvas from its own snapshot of the security,
// taken in LoadData, so that no lock is held while it draws. The host routes a mouse event to it
// only inside PtInGraph, clearing Handled before and reading it afterwards.
class TBaseGraph {
public:
    TBaseGraph(TCanvas& canvas, std::int64_t key);
    virtual ~TBaseGraph();
    TBaseGraph(const TBaseGraph&) = delete;
    TBaseGraph& operator=(const TBaseGraph&) = delete;

    IPanelHub* PanelHub = nullptr;  // what the graph reads; set by whoever creates it
    std::uint8_t BoxActive = 0;
    std::uint8_t Handled = 0;         // set by a mouse handler that used the event
    QString TechName;                 // the indicator shown

    virtual void SetColors(const ColorBlock& block);
    // Copies the fresh snapshot of Key from the hub; nothing in the base.
    virtual void LoadData();
    // PreviousKey := Key, Key := key, then LoadData.
    virtual void SetSecurity(std::int64_t key);
    virtual void SetTechName(const QString& name);
    virtual void Paint() = 0;
    virtual void MouseDown(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) = 0;
    virtual void MouseMove(QWidget* sender, TShiftState shift, int x, int y) = 0;
    virtual void MouseUp(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) = 0;
    virtual void DblClick(QWidget* sender, int x, int y) = 0;

    // The whole area and the drawing area both become the rectangle; graphs narrow the drawing
    // area afterwards where they need margins.
    void SetBoundsRect(const TRect& rect);
    // Strictly inside the drawing area: the border is outside.
    bool PtInGraph(int x, int y) const;
    // Prices of code-table classes 3 to 6 show three decimals.
    bool UsesThreeDecimals() const;
    void PopupAtCursor(QMenu* menu) const;
    void SetBoxActive(std::uint8_t flag) { BoxActive = flag; }

    std::int64_t Key() const { return key_; }
    std::int64_t PreviousKey() const { return previousKey_; }
    const TRect& OuterRect() const { return outerRect_; }
    int DrawLeft() const { return drawLeft_; }
    int DrawTop() const { return drawTop_; }
    int DrawRight() const { return drawRight_; }
    int DrawBottom() const { return drawBottom_; }
    const ColorBlock& Colors() const { return colors_; }
    const TPanelQuote& Snapshot() const { return snapshot_; }
    QMenu& PopupMenu() const { return *popupMenu_; }

protected:
    TCanvas& canvas_;
    std::unique_ptr<QMenu> popupMenu_;
    TPanelQuote snapshot_;  // the graph's own copy of the security's records
    TRect outerRect_;
    int drawLeft_ = 0, drawTop_ = 0, drawRight_ = 0, drawBottom_ = 0;
    std::int64_t key_ = 0;
    std::int64_t previousKey_ = 0;
    ColorBlock colors_{};
};

}  // namespace velmora
