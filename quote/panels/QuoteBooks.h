// Quote books: the best bid and offer levels of a stock, price and volume per level.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/Level2Graphs.h"
#include "quote/panels/PanelHub.h"

namespace velmora {

// Texts of the security status character and of the trading-phase code; "未知" for any other.
QString SecurityStatusText(char code);
QString TradingPhaseText(std::uint8_t code);

// The rules both books share: the snapshot's cleaning, decimals, colours, texts, columns and
// level marks.
class TQuoteBookRules {
public:
    static constexpr float kPriceLimit = 1e10f;
    static constexpr float kVolumeLimit = 1e20f;

    // Every figure that is not a number becomes 0, and so do prices above 1e10 and volumes above 1e20.
    static TAllStockNowData Cleaned(const TAllStockNowData& now);

    TQuoteBookRules(const common::TTickerbookItem& item, const ColorBlock& colors);

    bool ThreeDecimals() const { return threeDecimals_; }
    // Flat when not a number, above 1e10, zero or equal to the previous close after rounding.
    TColor PriceColor(float value) const;
    QString PriceText(float value) const;
    bool SameAfterRounding(float a, float b) const;
    // "▲", "◆", "▼" or nothing after an offer (offer = true) or bid level 1-10.
    QString LevelMark(bool offer, int level, float price, float average) const;

private:
    double Rounded(float value) const;

    bool threeDecimals_ = false;
    float prevClose_ = 0;
    const ColorBlock& colors_;
};

// One drawn text of a book, kept for tests and pictures to read back.
struct TBookCell {
    QString text;
    TPoint at;  // where the text was placed: the right end for figures, the left end for labels and marks
    TColor color = 0;
};

namespace stockprice {

// The quote book at the top of the stock price panel: ten levels per side for Shenzhen stocks and,
// with the user's Level-2 preference, Shanghai stocks, five otherwise; totals rows per side; for
// Shenzhen stocks a status strip.
class TOffersPanel : public TCustomDrawDataPanel {
public:
    static constexpr int kGap = 3;
    static constexpr int kStatusStripHeight = 20;

    TOffersPanel(TCanvas& canvas, IPanelHub& hub);
    ~TOffersPanel() override;

    // The container hands over the stock's snapshot before each paint.
    void HandOver(const TPanelQuote& quote) { snapshot_ = quote; }
    const TPanelQuote& Snapshot() const { return snapshot_; }

    // Ten levels for the hub's current security: not an index, and Shenzhen or (with the Level-2
    // preference) Shanghai.
    bool TenLevels() const;
    // Whether the status strip shows: the hub's current security is a Shenzhen non-index.
    bool ShowsStatusStrip() const;
    // The height the container gives the book; stored and returned.
    int RequiredHeight();
    int RowHeight() const { return rowHeight_; }

    void Paint() override;
    void MouseMove(TShiftState shift, int x, int y) override;

    TOrderDetailPanel& Popup() const { return *popup_; }
    const std::vector<TBookCell>& Cells() const { return cells_; }

private:
    void PaintLevels(int levels, int top);

    TPanelQuote snapshot_;
    int rowHeight_ = 0;
    int requiredHeight_ = 0;
    std::unique_ptr<TOrderDetailPanel> popup_;
    std::vector<TBookCell> cells_;
};

}  // namespace stockprice

namespace pkpanel {

// The quote book of the order-book panel: ten levels per side under the title "实时委托".
class TOffersPanel : public TCustomDrawDataPanel {
public:
    static constexpr int kGap = 3;
    static constexpr int kTitleHeight = 20;

    TOffersPanel(TCanvas& canvas, IPanelHub& hub);

    void HandOver(const TPanelQuote& quote) { snapshot_ = quote; }
    int RowHeight() const { return rowHeight_; }
    void Paint() override;
    const std::vector<TBookCell>& Cells() const { return cells_; }

private:
    TPanelQuote snapshot_;
    int rowHeight_ = 0;
    std::vector<TBookCell> cells_;
};

}  // namespace pkpanel

}  // namespace velmora
