// The Level-2 intraday chart of the chart window: price, average and volume over the 251-point
// minute axis, with its optional Level-2 layers, data box, tabs and pop-up menu.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "quote/charts/minute/MinuteChartHub.h"
#include "quote/charts/minute/MinuteGeometry.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/panels/BaseGraph.h"
#include "quote/panels/CommandSink.h"
#include "quote/panels/CustomDrawPanel.h"

class QAction;

namespace velmora {

class TOrderDetailPanel;

// Tags of the pop-up menu's items.
enum TMinuteMenuTag : int {
    kTagAddCustomStock = 1100, kTagBelongModul = 1200, kTagF10 = 1300, kTagKLine = 1400,
    kTagBuyDetails = 1410, kTagSellDetails = 1420,
    kTagAuction = 1500, kTagPriceVolume = 1600, kTagTunnel = 1700, kTagOperatingLines = 1800,
    kTagZigZag = 1900, kTagOrderChips = 2000,
};

class TL2MinuteGraph : public TBaseGraph {
public:
    static constexpr int kBoxWidth = 60;
    static constexpr int kBoxHeight = 150;

    TL2MinuteGraph(TCanvas& canvas, std::int64_t code, IMinuteChartHub& hub, IPanelHub& panels);
    ~TL2MinuteGraph() override;

    float TopPrice = 0;
    float BottomPrice = 0;
    int GridCount = 3;
    float MaxVolume = 0;
    QString Title;
    bool BiasTab = false;
    TUserProfile Profile;
    int AxisStart = 10;
    int LatestMinute = 0;
    int AuctionWidth = 0;
    int CursorX = 0;
    int CursorIndex = 0;
    bool CursorShown = false;
    float CursorPrice = 0, CursorAverage = 0, CursorRef = 0;
    float CursorVolume = 0, CursorAmount = 0;
    float CursorChange = 0;
    bool CursorThreeDecimals = false;
    float CursorBidBias = 0, CursorOfferBias = 0, CursorBiasDiff = 0;
    bool CursorBiasValid = false;
    int BoxLeft = 2000, BoxTop = 2000;
    bool DraggingBox = false;
    bool MarkerSelected = false;
    TL2PriceTransList PriceLevels;
    std::int64_t DetailSecurity = 0;
    TRect DetailRect;
    // Where the pop-up menu's commands go: "加入到自选股", "所属板块", "个股资料[F9]", "K线", and a
    // repaint of the chart after a layer was switched (nowhere while unset).
    ICommandSink* Commands = nullptr;

    void LoadData() override;
    void Paint() override;
    void MouseDown(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(QWidget* sender, TShiftState shift, int x, int y) override;
    void MouseUp(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick(QWidget* sender, int x, int y) override;

    // Keyboard cursor of the host.
    void CursorLeft();
    void CursorRight();
    void GoFirst();
    void GoLast();

    bool IsOverInfoBox(int x, int y) const;
    // The info-mine marker of today under the point: its place in the list.
    bool HitInfoMineMarker(int x, int y, int& index) const;
    void TabChanged();
    void ApplyAuctionSwitch();

    // Pop-up menu.
    void EnablePopupItems();
    void PopupMenuPopup();
    void PopupItemClick(int tag);
    QAction* MenuItem(int tag) const;
    // Order-detail pop-up at (x, y) in chart coordinates.
    void ShowBuyOrderDetails(int x, int y);
    void ShowSellOrderDetails(int x, int y);

    TCustomDrawTabs& Tabs() const { return *tabs_; }
    TOrderDetailPanel& DetailPanel() const { return *detailPanel_; }
    float DetailPrice() const { return detailPrice_; }
    const TMinuteChartData& Data() const { return data_; }
    // Whether a repaint is wanted after the last input event.
    bool RepaintWanted() const { return Handled != 0; }
    // Every text the last paint drew, in order (for the tests and the pictures).
    const std::vector<TDrawnText>& DrawnTexts() const { return texts_.texts; }

private:
    void Execute(const TCommand& command);
    // The cursor line at x within the axis, and the minute it stands on.
    void PlaceCursorAt(int x);
    void BuildPopupMenu();
    void ShowOrderDetails(std::int16_t side, int x, int y);
    bool IsStock() const { return data_.code != 0 && !data_.isIndex; }
    bool IsIndexChart() const { return data_.isIndex; }
    float PrevClose() const { return data_.item.prevClose; }
    TMinuteAxis Axis() const;
    void StockRange();
    void IndexRange();
    void DrawFrameAndGrid();
    void DrawTitle();
    void DrawLabels(const TMinuteAxis& axis);
    void DrawPriceLines(const TMinuteAxis& axis);
    void DrawVolumeBars(const TMinuteAxis& axis);
    void DrawCursorAndBox(const TMinuteAxis& axis);
    void DrawTabs();
    // Layers.
    void DrawTunnel(const TMinuteAxis& axis);
    void DrawBiasText();
    void DrawZigZag(const TMinuteAxis& axis);
    void DrawPriceHistogram(const TMinuteAxis& axis);
    void DrawOrderChips(const TMinuteAxis& axis);
    void DrawOperatingLines(const TMinuteAxis& axis);
    void DrawBiasPane(const TMinuteAxis& axis);
    void DrawMarkers(const TMinuteAxis& axis);
    bool MarkerShown(const TNewsMineDateIndexListItem& item) const;
    int MarkerX(const TNewsMineDateIndexListItem& item) const;

    IMinuteChartHub& hub_;
    TMinuteChartData data_;
    std::unique_ptr<TCustomDrawTabs> tabs_;
    std::unique_ptr<TOrderDetailPanel> detailPanel_;
    QAction* buyDetailItem_ = nullptr;
    QAction* sellDetailItem_ = nullptr;
    float detailPrice_ = 0;
    TTextLog texts_;
};

}  // namespace velmora
