// The chart window's right-hand column: a title line over the stock or the index container.
#pragma once

#include <memory>

#include "quote/panels/BaseGraph.h"
#include "quote/panels/IndexPrice.h"
#include "quote/panels/StockPrice.h"

namespace velmora {

// The name and code of the security in large letters.
class TTitlePanel : public TCustomDrawDataPanel {
public:
    TTitlePanel(TCanvas& canvas, IPanelHub& hub);
    void Paint() override;
    int PanelHeight() const { return height_; }
    // What the last paint wrote: the name and the code text.
    const QString& NameText() const { return name_; }
    const QString& CodeText() const { return code_; }

private:
    int height_ = 0;
    QString name_, code_;
};

// Fills the column the chart host gives it (kWidth pixels at its right edge). It owns no timer:
// every paint copies a fresh snapshot of the security out of the hub first.
class TPricePanelGraph : public TBaseGraph {
public:
    static constexpr int kWidth = 219;

    TPricePanelGraph(TCanvas& canvas, IPanelHub& hub, std::int64_t key, const TChartMakers& makers = ChartMakers());
    ~TPricePanelGraph() override;

    // Where the containers' menus and double clicks go; both share it.
    void SetCommandSink(ICommandSink* sink);
    // The chart window's mode, which decides the small chart of the trend tabs.
    void SetChartMode(std::uint8_t mode);

    void SetColors(const ColorBlock& block) override;
    void LoadData() override;
    void SetSecurity(std::int64_t key) override;
    void Paint() override;
    void MouseDown(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(QWidget* sender, TShiftState shift, int x, int y) override;
    void MouseUp(QWidget*, TMouseButton, TShiftState, int, int) override {}
    void DblClick(QWidget* sender, int x, int y) override;

    bool NeedsRefresh() const { return true; }
    void RefreshStockPanel();
    void Layout();

    // The "盘口" button's box for the current rectangle, and whether a point counts as on it.
    TRect BoxRect() const;
    bool OnBox(int x, int y) const;
    // Whether the button is drawn: the hub's current security is a Shenzhen non-index one.
    bool ShowsBox() const;

    std::int16_t Cursor = crDefault;
    TTitlePanel& Title() const { return *title_; }
    stockprice::TStockPrice& StockContainer() const { return *stock_; }
    indexprice::TIndexPrice& IndexContainer() const { return *index_; }
    const TPanelQuote& IndexSnapshot() const { return indexSnapshot_; }

private:
    IPanelHub& hub_;
    ICommandSink* commands_ = nullptr;
    std::unique_ptr<TTitlePanel> title_;
    std::unique_ptr<indexprice::TIndexPrice> index_;
    std::unique_ptr<stockprice::TStockPrice> stock_;
    TPanelQuote indexSnapshot_;
};

}  // namespace velmora
