// The stock container's trade list: time, price, lots and direction, newest at the bottom.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/DrawScrollBar.h"
#include "quote/panels/PanelHub.h"
#include "quote/panels/QuoteBooks.h"

namespace velmora {

// Lists the Level-2 ticks (Shenzhen, and Shanghai with the Level-2 preference) or the plain trades,
// one row per tick or one row per second (merge mode). Shows the newest rows that fit.
class TTransactionPanel : public TCustomDrawDataPanel {
public:
    static constexpr std::uint8_t kMergeMode = 0;
    static constexpr std::uint8_t kTickMode = 1;
    static constexpr int kScrollBarWidth = 12;

    TTransactionPanel(TCanvas& canvas, IPanelHub& hub);

    std::uint8_t Mode = kTickMode;

    void HandOver(const TPanelQuote& quote, const TPanelStockDetail& detail) {
        snapshot_ = quote;
        detail_ = detail;
    }
    // Level-2 ticks for the hub's current security when it is no index and Shenzhen, or Shanghai
    // with the user's Level-2 preference.
    bool UsesLevel2Ticks() const;

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseWheelDown(TShiftState shift, TPoint mousePos, bool& handled) override;
    void MouseWheelUp(TShiftState shift, TPoint mousePos, bool& handled) override;

    void LayoutParts();
    const TRect& HeaderRect() const { return header_; }
    const TRect& ListRect() const { return list_; }
    TDrawScrollBar& ScrollBar() const { return *scrollBar_; }
    // The rows of the last paint (time or ordinal, price, lots, arrow per row).
    const std::vector<TBookCell>& Cells() const { return cells_; }
    int RowsShown() const { return rowsShown_; }

private:
    // One row as drawn.
    struct TRow {
        std::uint32_t time = 0;  // hhmmss
        float price = 0;
        float volume = 0;
        QString arrow;
        TColor arrowColor = 0;
    };

    void DrawHeader();
    void DrawDeals();
    void DrawLevel2Ticks();
    void DrawRows(const TRect& area, int first, int count, int firstOrdinal, TColor timeColor,
                  const std::function<TRow(int index)>& rowAt, const std::function<bool(int a, int b)>& sameTime);
    // Number of one-second rows of the ticks; kept while the tick array stays the same.
    int MergedCount(const TL2FullTransList& ticks);

    TPanelQuote snapshot_;
    TPanelStockDetail detail_;
    std::unique_ptr<TDrawScrollBar> scrollBar_;
    TRect header_, list_;
    std::vector<TBookCell> cells_;
    int rowsShown_ = 0;
    TL2FullTransList mergedSource_;  // the ticks the merged count belongs to
    int mergedCount_ = 0;
};

}  // namespace velmora
