// The stock container's tables of today's trading figures and of the security's finance figures.
#pragma once

#include <QString>
#include <vector>

#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/PanelHub.h"
#include "quote/panels/QuoteBooks.h"

namespace velmora {

// Fourteen figures of today's trading in two columns of seven rows, right below the quote book.
class TMarketDataPanel : public TCustomDrawDataPanel {
public:
    TMarketDataPanel(TCanvas& canvas, IPanelHub& hub);

    // The container hands over the stock's snapshot before each paint.
    void HandOver(const TPanelQuote& quote) { snapshot_ = quote; }
    // The height the container lays the panel out with: seven rows.
    int RequiredHeight() const { return requiredHeight_; }
    int RowHeight() const { return rowHeight_; }

    void Paint() override;
    const std::vector<TBookCell>& Cells() const { return cells_; }

    // Flat for 0 and for a value equal to the previous close after rounding, else rise or fall.
    static int ValueColorIndex(float value, float prevClose, bool threeDecimals);

private:
    TPanelQuote snapshot_;
    int rowHeight_ = 0;
    int requiredHeight_ = 0;
    std::vector<TBookCell> cells_;
};

// Which twelve labels the finance table shows.
enum class TFinanceLabelSet : std::uint8_t { Stock, Bond, Fund, Warrant, None };

// Twelve fundamental figures of the security with their labels (tab "财").
class TFinancePanel : public TCustomDrawDataPanel {
public:
    TFinancePanel(TCanvas& canvas, IPanelHub& hub);

    void HandOver(const TPanelQuote& quote, const TPanelStockDetail& detail) {
        snapshot_ = quote;
        detail_ = detail;
    }
    // Shenzhen non-index current securities choose by the panel security's class, all others the
    // stock set.
    TFinanceLabelSet LabelSet() const;
    static QString Label(TFinanceLabelSet set, int row);  // row 0-11
    // "-" for a suspended stock or a ratio of 0, "亏损" below 0.
    static QString EarningsRatioText(float price, float ratio);

    void Paint() override;
    const std::vector<TBookCell>& Cells() const { return cells_; }

private:
    TPanelQuote snapshot_;
    TPanelStockDetail detail_;
    std::vector<TBookCell> cells_;
};

}  // namespace velmora
