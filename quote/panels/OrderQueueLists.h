// The full order queues of one side of a stock, one row per price level, with a lock on the best price.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/DrawScrollBar.h"
#include "quote/panels/PanelHub.h"

namespace velmora {

// Which levels a locked list shows: [first, last] and the level that matches the lock price.
struct TLockWindow {
    bool found = false;  // the search met the lock price (always true when every level fits)
    int first = 0;
    int last = -1;
    int highlight = -1;  // -1: none
};

// Rows are shown around the first level that reaches the lock price: at or below it for bids
// (`bidSide`), at or above it for asks. `prices` hold the side's levels, best first.
TLockWindow LockWindowOf(const std::vector<float>& prices, int visibleRows, float lockPrice, bool bidSide);

// "00:00:00" for an hhmmss integer; digits beyond six go to the hours.
QString QueueTimeText(std::int32_t hhmmss);

// The volumes of a level, ten to a line, joined by "|".
std::vector<QString> OrderPopupLines(const std::vector<std::int32_t>& volumes);

// The order queue list of one side. A press in the increment column opens a pop-up with the
// orders queued at the level; the lock button keeps the list on the level of the best queue.
class TCommissionPanel : public TCustomDrawDataPanel {
public:
    static constexpr int kTitleWidth = 255;
    static constexpr int kRowsTop = 44;
    static constexpr int kScrollBarWidth = 12;

    ~TCommissionPanel() override;

    // The container hands the stock's snapshot down before each paint.
    void HandOver(const TPanelQuote& quote) { snapshot_ = quote; }
    const TPanelQuote& Snapshot() const { return snapshot_; }

    void SetColors(const ColorBlock& block) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseWheelDown(TShiftState shift, TPoint mousePos, bool& handled) override;
    void MouseWheelUp(TShiftState shift, TPoint mousePos, bool& handled) override;

    void ClosePopup() { popupShown_ = false; }

    bool Locked() const { return locked_; }
    bool PopupShown() const { return popupShown_; }
    int SelectedLevel() const { return selectedLevel_; }
    int RowHeight() const { return rowHeight_; }
    const TRect& LockRect() const { return lockRect_; }
    TDrawScrollBar& ScrollBar() const { return *scrollBar_; }

    // What the last paint drew, for tests and pictures.
    struct TDrawnRow {
        int level = 0;
        int y = 0;
        bool highlighted = false;
        QString time, price, volume, increment;
        TColor priceColor = 0;
    };
    const std::vector<TDrawnRow>& DrawnRows() const { return drawnRows_; }
    const std::vector<QString>& DrawnPopup() const { return drawnPopup_; }

protected:
    TCommissionPanel(TCanvas& canvas, IPanelHub& hub, bool bidSide);

private:
    const TSZTransAllDataItems& Levels(std::int32_t& count) const;
    void Layout();
    void PaintRows();
    void PaintPopup(const TSZTransAllDataItems& levels, int count);
    void PaintLockButton();

    const bool bidSide_;
    bool locked_ = true;
    TRect lockRect_;
    int selectedLevel_ = 0;
    int anchorX_ = 0, anchorY_ = 0;
    bool popupShown_ = false;
    TPanelQuote snapshot_;
    std::unique_ptr<TDrawScrollBar> scrollBar_;
    int rowHeight_ = 0;
    int w8_ = 0;  // width of "88888888" in the rows' font
    std::vector<TDrawnRow> drawnRows_;
    std::vector<QString> drawnPopup_;
};

// The bid side "买委托队列"; its refresh asks for the full queues of the hub's current security.
class TCommissionBuyPanel : public TCommissionPanel {
public:
    TCommissionBuyPanel(TCanvas& canvas, IPanelHub& hub) : TCommissionPanel(canvas, hub, true) {}
    void RefreshData() override;
};

// The ask side "卖委托队列".
class TCommissionSalePanel : public TCommissionPanel {
public:
    TCommissionSalePanel(TCanvas& canvas, IPanelHub& hub) : TCommissionPanel(canvas, hub, false) {}
};

}  // namespace velmora
