// The stock container's related securities (tab "关"): one block of lines per bond or warrant.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/DrawScrollBar.h"
#include "quote/panels/PanelHub.h"

namespace velmora {

class TRelationStockPanel : public TCustomDrawDataPanel {
public:
    static constexpr int kScrollBarWidth = 15;

    struct TLine {
        QString text;
        TColor color = 0;
    };

    TRelationStockPanel(TCanvas& canvas, IPanelHub& hub);

    void HandOver(const TPanelStockDetail& detail) { detail_ = detail; }
    // Asks the hub for the latest prices of the related securities.
    void RefreshData() override;
    // The lines of the convertible bonds, bonds and both warrant lists, in that order. A list's
    // count beyond its array stops at the array's end.
    std::vector<TLine> BuildLines() const;

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    TDrawScrollBar& ScrollBar() const { return *scrollBar_; }
    // The lines drawn by the last paint, with their top-left corners.
    const std::vector<std::pair<TLine, TPoint>>& Drawn() const { return drawn_; }

private:
    TPanelStockDetail detail_;
    std::unique_ptr<TDrawScrollBar> scrollBar_;
    std::vector<std::pair<TLine, TPoint>> drawn_;
};

}  // namespace velmora
