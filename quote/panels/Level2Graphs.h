// Level-2 panels of the chart's strip: the order queues at the best prices and the rankings.
#pragma once

#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

#include "common/RecordCodec.h"
#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/PanelHub.h"

namespace velmora {

// The individual orders queued at the best bid (Side 0) or the best ask (Side 1), one number per
// order. For 1500 ms after the queue's volumes changed (and after creation) the panel is fresh:
// changed, removed and new orders are highlighted; the end of that period repaints the active view.
class TOrderDetailPanel : public TCustomDrawDataPanel {
public:
    static constexpr int kFreshMilliseconds = 1500;
    static constexpr int kBoldLots = 500;
    static constexpr std::uint8_t kChanged = 1;
    static constexpr std::uint8_t kRemoved = 255;

    TOrderDetailPanel(TCanvas& canvas, IPanelHub& hub);
    ~TOrderDetailPanel() override;

    std::uint8_t Side = 0;  // 0 best bid, 1 best ask

    void Paint() override;
    // Forgets the queue and ends the fresh period at once: the new security's first queue is shown
    // without highlights.
    void SetSecurity(std::int64_t key) override;

    bool Fresh() const { return fresh_; }
    const QTimer& FreshTimer() const { return freshTimer_; }
    // The timer's end of the fresh period: no more highlights, and the active view repaints.
    void EndFreshPeriod();

    // Where the last paint put each drawn order (its cell) and the "..." marker; for tests.
    struct TDrawnCell {
        TRect cell;
        int lots = 0;
        bool bold = false;
        bool struckOut = false;
        TColor textColor = 0;
        TColor fillColor = 0;
    };
    const std::vector<TDrawnCell>& DrawnCells() const { return drawnCells_; }
    bool MoreMarkDrawn() const { return moreMarkDrawn_; }
    TPoint MoreMarkAt() const { return moreMarkAt_; }
    // The best level's line the last paint drew ("买一：…"); empty when it drew none.
    const QString& Headline() const { return headline_; }

private:
    void DrawBalloon(int anchorX, int anchorY, const QString& text);

    bool fresh_ = true;
    std::vector<TL2SubOrder> shown_;
    std::vector<TL2SubOrder> current_;
    QTimer freshTimer_;
    std::vector<TDrawnCell> drawnCells_;
    bool moreMarkDrawn_ = false;
    TPoint moreMarkAt_;
    QString headline_;
};

// The two order-detail panels side by side: best bid on the left, best ask on the right.
class TOrderQueueGraph : public TCustomDrawDataPanel {
public:
    TOrderQueueGraph(TCanvas& canvas, IPanelHub& hub);

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void SetSecurity(std::int64_t key) override;

    TOrderDetailPanel& BuyPanel() const { return *buyPanel_; }
    TOrderDetailPanel& SellPanel() const { return *sellPanel_; }

private:
    std::unique_ptr<TOrderDetailPanel> buyPanel_;
    std::unique_ptr<TOrderDetailPanel> sellPanel_;
};

// One entry of the hub's 1440-byte Level-2 ranking block.
struct TL2RankEntry {
    std::int64_t innerCode = 0;
    float price = 0;
    float value = 0;

    static constexpr std::size_t kSize = 16;
    static constexpr auto Fields() { return std::tuple{&TL2RankEntry::innerCode, &TL2RankEntry::price, &TL2RankEntry::value}; }
    bool operator==(const TL2RankEntry&) const = default;
};
VELMORA_RECORD_SIZE(TL2RankEntry, 16);

inline constexpr int kRankGroups = 9;
inline constexpr int kRankEntries = 10;
inline constexpr int kRankRowsShown = 6;
using TL2Rankings = std::array<std::array<TL2RankEntry, kRankEntries>, kRankGroups>;
static_assert(kRankGroups * kRankEntries * TL2RankEntry::kSize == kL2RankSize);

// Nine groups of ten entries, in block order.
TL2Rankings DecodeRankings(const TL2RankBlock& block);

// Three ranking tables side by side; a click on a shown entry announces its security.
class TRankingGraphBase : public TCustomDrawDataPanel {
public:
    TRankingGraphBase(TCanvas& canvas, IPanelHub& hub);

    // Asks for the ranking block; the next paint shows the answer.
    void RefreshData() override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

    int ColumnWidth() const { return columnWidth_; }
    const TL2Rankings& Rankings() const { return rankings_; }

protected:
    struct TColumnTexts {
        QString title;
        QString valueHead;
    };
    virtual int GroupOf(int column) const = 0;
    virtual TColumnTexts TextsOf(int column) const = 0;
    virtual int ValueInset() const = 0;  // the value ends this far left of the price column
    virtual int PriceInset() const = 0;  // the price ends this far left of the right edge

private:
    // What a shown row needs beyond its entry, looked up before anything is drawn.
    struct TRowSecurity {
        QString name;
        double prevClose = -1;
    };
    using TColumnSecurities = std::array<TRowSecurity, kRankRowsShown>;

    void PaintColumn(int column, int x, int right, int top, const TColumnSecurities& securities);

    int columnWidth_ = 0;
    TL2Rankings rankings_{};
};

// The market's order rankings of the buy (RankSide 0) or sell (1) side: total orders, total
// cancellations and the largest single cancellation.
class TOrderRankingGraph : public TRankingGraphBase {
public:
    using TRankingGraphBase::TRankingGraphBase;
    void SetRankSide(std::uint8_t side) { rankSide_ = side; }
    std::uint8_t RankSide() const { return rankSide_; }

protected:
    int GroupOf(int column) const override { return column + (rankSide_ == 0 ? 3 : 6); }
    TColumnTexts TextsOf(int column) const override;
    int ValueInset() const override { return 10; }
    int PriceInset() const override { return 15; }

private:
    std::uint8_t rankSide_ = 0;
};

// The market's largest trades by volume and by amount, and the most trades.
class TNowDealRankGraph : public TRankingGraphBase {
public:
    using TRankingGraphBase::TRankingGraphBase;

protected:
    int GroupOf(int column) const override { return column; }
    TColumnTexts TextsOf(int column) const override;
    int ValueInset() const override { return 15; }
    int PriceInset() const override { return 20; }
};

}  // namespace velmora
