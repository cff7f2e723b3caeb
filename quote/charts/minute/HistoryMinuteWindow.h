// The floating window that shows one past trading day of a security as an intraday chart.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "quote/charts/minute/HistoryMinuteGraph.h"
#include "quote/panels/Canvas.h"

namespace common {
class TCallbackToken;
}

namespace velmora {

// The day's records come from the minute cache file when it holds the whole day; otherwise (and
// after an incomplete file) the market server is asked, and its answer is shown and cached. The
// answer is handed to the window on the user-interface thread and applies only to the day and
// security it was asked for.
class THistoryMinuteWindow : public QWidget {
    Q_OBJECT

public:
    explicit THistoryMinuteWindow(IMinuteChartHub& hub, QWidget* parent = nullptr);
    ~THistoryMinuteWindow() override;

    // Re-targets the window at a day (yyyymmdd) of a security.
    void ShowDay(std::int32_t day, std::int64_t code);
    void SetPrevClose(float value);
    // Shows the window above the others.
    void ShowOnTop();

    std::int32_t Day() const { return day_; }
    std::int64_t Security() const { return security_; }
    float PrevCloseValue() const { return prevClose_; }
    const std::vector<TL2LocadMinuteData>& Minutes() const { return minutes_; }
    THistoryMinuteGraph& Graph() const { return *graph_; }
    // Server requests sent since the window was created.
    int RequestCount() const { return requests_; }
    // The path of the current day's cache file (empty for a code text that cannot name a file).
    std::filesystem::path CachePath() const;
    // The records the hub delivered for (day, code); runs on the user-interface thread.
    void OnDayMinutes(std::int32_t day, std::int64_t code, const std::vector<TL2LocadMinuteData>& records);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RequestDayMinutes();
    bool ReadMinuteFile(const std::filesystem::path& path);

    IMinuteChartHub& hub_;
    TCanvas canvas_;
    QImage bitmap_;
    std::unique_ptr<THistoryMinuteGraph> graph_;
    std::int32_t day_ = 0;
    std::int64_t security_ = 0;
    float prevClose_ = 0;
    std::vector<TL2LocadMinuteData> minutes_;
    std::shared_ptr<common::TCallbackToken> token_;
    int requests_ = 0;
};

}  // namespace velmora
