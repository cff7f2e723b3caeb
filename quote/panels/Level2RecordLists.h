// The newest Level-2 records of a stock: the tick list and the cancelled-order lists.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/DrawScrollBar.h"
#include "quote/panels/PanelHub.h"

namespace velmora {

// One record as the lists draw it: raw time (hhmmss, plus 1,000,000 for a sell-initiated
// trade), price and volume in shares.
struct TRecordRow {
    std::int32_t time = 0;
    float price = 0;
    float volume = 0;
};

// The time column: a repeated raw time shows its running number within that time (2, 3, ...).
std::vector<QString> RecordTimeTexts(const std::vector<std::int32_t>& times);

// A list that always shows its newest records, oldest at the top; the three lists differ in
// their title, their records and whether their refresh asks the hub for more.
class TRecordListPanel : public TCustomDrawDataPanel {
public:
    static constexpr int kScrollBarWidth = 12;

    ~TRecordListPanel() override;

    void HandOver(const TPanelQuote& quote) { snapshot_ = quote; }
    const TPanelQuote& Snapshot() const { return snapshot_; }

    void SetColors(const ColorBlock& block) override;
    void Paint() override;

    TDrawScrollBar& ScrollBar() const { return *scrollBar_; }
    int RowHeight() const { return rowHeight_; }

    struct TDrawnRow {
        TRect rect;
        QString time, price, volume, mark;
        TColor priceColor = 0, markColor = 0;
    };
    const std::vector<TDrawnRow>& DrawnRows() const { return drawnRows_; }

protected:
    struct TListStyle {
        QString title;
        int titleCentre = 0;    // from the left edge
        int titleWidth = 0;     // 0: the list's width
        bool cutLastRow = false;
    };
    TRecordListPanel(TCanvas& canvas, IPanelHub& hub, TListStyle style);

    // The newest records (at most `newest`), oldest first.
    virtual std::vector<TRecordRow> Records(std::size_t newest) const = 0;

    std::unique_ptr<TDrawScrollBar> scrollBar_;
    TPanelQuote snapshot_;

private:
    void PaintRows(const std::vector<TRecordRow>& records);

    TListStyle style_;
    int rowHeight_ = 0;
    std::vector<TDrawnRow> drawnRows_;
};

// "成交明细": the day's trades. The wheel and the scroll bar move the bar's position only.
class TBargainPanel : public TRecordListPanel {
public:
    TBargainPanel(TCanvas& canvas, IPanelHub& hub);

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseWheelDown(TShiftState shift, TPoint mousePos, bool& handled) override;
    void MouseWheelUp(TShiftState shift, TPoint mousePos, bool& handled) override;

protected:
    std::vector<TRecordRow> Records(std::size_t newest) const override;

private:
    // While the Level-2 preference is on the hub keeps a Shanghai share's trades as its Level-2
    // ticks only (its trade list stays empty): the list shows the newest segment's ticks then.
    // Else, and for a Shenzhen share (whose trade list is made from those ticks), the trade list.
    bool ShowsLevel2Ticks() const;
};

// "撤买单明细" and "撤卖单明细": each refresh asks for the cancellations after those held.
class TWithdrawPanel : public TRecordListPanel {
public:
    void RefreshData() override;

protected:
    TWithdrawPanel(TCanvas& canvas, IPanelHub& hub, const QString& title, bool buySide);
    std::vector<TRecordRow> Records(std::size_t newest) const override;

private:
    bool buySide_;
};

class TWithdrawBuyPanel : public TWithdrawPanel {
public:
    TWithdrawBuyPanel(TCanvas& canvas, IPanelHub& hub) : TWithdrawPanel(canvas, hub, QStringLiteral("撤买单明细"), true) {}
};

class TWithdrawSalePanel : public TWithdrawPanel {
public:
    TWithdrawSalePanel(TCanvas& canvas, IPanelHub& hub)
        : TWithdrawPanel(canvas, hub, QStringLiteral("撤卖单明细"), false) {}
};

}  // namespace velmora
