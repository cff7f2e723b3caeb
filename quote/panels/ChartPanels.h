// Side panels that hold the chart window's charts: one past day's intraday chart and a K-line chart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "quote/panels/ChartInterfaces.h"
#include "quote/panels/CustomDrawPanel.h"
#include "quote/panels/PanelHub.h"

namespace velmora {

// One trading day of a security: read from its minute cache file, asked for from the hub while the
// file holds less than a whole day, and written back when the hub delivers.
//
// A delivery names the security and date it was asked for. It reaches the user-interface thread
// as a posted message; there it is written under that security and date and shown only while the
// panel still shows that day, so a late reply never lands under a security or date chosen since.
class TMinuteDayPanel : public TCustomDrawDataPanel {
public:
    TMinuteDayPanel(TCanvas& canvas, IPanelHub& hub, const TChartMakers& makers = ChartMakers());
    ~TMinuteDayPanel() override;

    // Takes a day of the panel's security (the containers pass the code table's trading date) from
    // the cache and asks the hub for what it lacks; the next paint shows it. A refresh, never a
    // paint, calls it.
    void ShowDay(std::int32_t date);
    void LoadDay(std::int32_t date, std::int64_t code);
    // Draws the day taken last.
    void Paint() override;
    void RequestDay(std::int32_t date, std::int64_t code);
    // A delivery for (code, date), on the user-interface thread; an empty one changes nothing.
    void MinutesArrived(std::int64_t code, std::int32_t date, const std::vector<TL2LocadMinuteData>& minutes);
    bool LoadMinuteFile(const std::filesystem::path& file);
    bool SaveMinuteFile(const std::filesystem::path& file) const;
    // The cache file of a security and day; empty when the code table does not know the security.
    std::filesystem::path MinuteFilePath(std::int32_t date, std::int64_t code) const;

    void SetColors(const ColorBlock& block) override;
    std::int32_t Date() const { return date_; }
    const std::vector<TL2LocadMinuteData>& Minutes() const { return minutes_; }
    IHistoryMinuteChart* Chart() const { return chart_.get(); }

protected:
    // Gives the chart the previous close of a snapshot's code-table item.
    void TakeReference(const TPanelQuote& snapshot);

    TPanelQuote snapshot_;

private:
    std::unique_ptr<IHistoryMinuteChart> chart_;
    std::vector<TL2LocadMinuteData> minutes_;
    std::int32_t date_ = 0;
    class TMailbox;
    std::shared_ptr<common::TCallbackToken> token_;
    std::unique_ptr<TMailbox> mailbox_;  // takes the deliveries to the user-interface thread
};

namespace indexprice {

// Tab "走势" of the index container: the index's own day.
class TIndexMinute : public TMinuteDayPanel {
public:
    using TMinuteDayPanel::TMinuteDayPanel;
    void Paint() override;
};

}  // namespace indexprice

namespace stockprice {

// Tab "指" of the stock container: the market's main index; the container sets its security and
// hands it the index's snapshot before it paints.
class TIndexMinute : public TMinuteDayPanel {
public:
    using TMinuteDayPanel::TMinuteDayPanel;
    void HandOver(const TPanelQuote& snapshot) {
        snapshot_ = snapshot;
        TakeReference(snapshot);
    }
};

// Tab "势" of the stock container while the chart window shows K-lines: the stock's own day.
class TStockMinute : public TMinuteDayPanel {
public:
    using TMinuteDayPanel::TMinuteDayPanel;
    void Paint() override;
};

}  // namespace stockprice

// A K-line chart of day bars with MACD and volume panes, small candles and a dense price scale.
class TKLinePanel : public TCustomDrawDataPanel {
public:
    static constexpr int kPixelsPerDivision = 20;
    static constexpr int kZoomLevel = 16;

    TKLinePanel(TCanvas& canvas, IPanelHub& hub, const TChartMakers& makers = ChartMakers());
    ~TKLinePanel() override;

    // What the containers do at a refresh: the chart gets the security, and bars it lacks are asked
    // for with its period.
    void PrepareChart(std::int64_t code);
    void Paint() override;
    void SetColors(const ColorBlock& block) override;
    IHistoryChart* Chart() const { return chart_.get(); }

private:
    std::unique_ptr<IHistoryChart> chart_;
};

class TStockHistory : public TKLinePanel {
public:
    using TKLinePanel::TKLinePanel;
};

class TIndexHistory : public TKLinePanel {
public:
    using TKLinePanel::TKLinePanel;
};

}  // namespace velmora
