// The stock container's Level-2 statistics: deal sizes, big orders and big cancellations as pies.
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/PanelHub.h"
#include "quote/panels/QuoteBooks.h"

namespace velmora {

// A pie of fractions, counter-clockwise from three o'clock, each wedge labelled with its percentage.
class TCirclePie : public TCustomDrawPanel {
public:
    struct TSlice {
        float fraction = 0;  // of the whole, 0 to 1
        TColor color = 0;
    };

    explicit TCirclePie(TCanvas& canvas) : TCustomDrawPanel(canvas) {}

    std::vector<TSlice> Slices;

    void Paint() override;
    // The labels of the last paint, placed by their top-left corners.
    const std::vector<TBookCell>& Labels() const { return labels_; }

private:
    std::vector<TBookCell> labels_;
};

// Three statistics of one stock behind the tabs "成交", "大单" and "撤单": a pie and a table.
class TTransStat : public TCustomDrawDataPanel {
public:
    // The slice colours; they do not follow the colour scheme.
    static const std::array<TColor, 6> kSliceColors;

    TTransStat(TCanvas& canvas, IPanelHub& hub);
    ~TTransStat() override;

    void HandOver(const TPanelStockDetail& detail) { detail_ = detail; }
    // Asks the hub for the active tab's statistic of the panel's security.
    void RefreshData() override;
    void TabChanged(int oldIndex, int newIndex);

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

    void LayoutParts();
    TCustomDrawTabs& Tabs() const { return *tabs_; }
    TCirclePie& Pie() const { return *pie_; }
    const TRect& TextArea() const { return textArea_; }
    // The table's texts of the last paint.
    const std::vector<TBookCell>& Cells() const { return cells_; }

private:
    struct TTableRow {
        const char* label;
        float amount;
        TColor color;
    };
    // Without figures (no reply yet) the rows show their labels only.
    void DrawTable(const char* title, const std::vector<TTableRow>& rows, float total, bool shares, bool figures);
    void DrawDealStat();
    void DrawTwoSided(const char* title, const char* buyLabel, const char* sellLabel, float buy, float sell,
                      bool arrived);

    TPanelStockDetail detail_;
    std::unique_ptr<TCustomDrawTabs> tabs_;
    std::unique_ptr<TCirclePie> pie_;
    TRect textArea_;
    std::vector<TBookCell> cells_;
};

}  // namespace velmora
