// The floating panel of a row's history: its share bars on the left, two growth lines against
// their oldest point on the right (a no-data picture in their place without trend rows).
#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "fundamentals/viewer/kit/ChartModel.h"
#include "fundamentals/viewer/kit/PageChart.h"

class QLabel;

namespace corvane {

// Two lines relative to their oldest row (the last) that is not 0, in percent, the first red and
// the second blue, the oldest at the left, their legend on top; no line at all when either is all 0.
TChartModel GrowthLinesModel(const QString& title, const QString& first, const QString& second,
                             const std::vector<double>& a, const std::vector<double>& b, const QStringList& labels);

class TTrendFloat : public QFrame {
public:
    struct TTitles {
        QString bars;       // the bar chart's title
        QString barSeries;  // its series
        unsigned barColour = 0;
        QString lines;      // the line chart's title
        QString first, second;
    };
    TTrendFloat(const TTitles& titles, QWidget* parent);

    // Shows the bars (label, value: a part in percent) and the two lines over `labels`; `trend`
    // false shows the no-data picture instead of the lines.
    void ShowTrend(const std::vector<std::pair<QString, double>>& bars, const std::vector<double>& first,
                   const std::vector<double>& second, const QStringList& labels);
    // A report row's history: its `History` rows as bars of member `bar`, its `Trend` rows as the
    // lines of members `first` and `second`, each labelled with its row's month.
    template <class Row, class Bar, class First, class Second>
    void ShowRow(const Row& row, Bar bar, First first, Second second) {
        std::vector<std::pair<std::uint32_t, double>> bars;
        for (const auto& h : row.History) bars.emplace_back(h.Date, h.*bar);
        std::vector<TDatedPair> trend;
        for (const auto& t : row.Trend) trend.push_back({t.Date, t.*first, t.*second});
        ShowDated(bars, trend);
    }
    // Moves to `at` (under a row's name, in the page's coordinates), inside the page's width.
    void PlaceAt(QPoint at, int pageWidth);

    const TChartModel& Bars() const;
    const TChartModel& Lines() const;
    bool WithoutTrend() const;

    static constexpr int kWidth = 472;
    static constexpr int kHeight = 227;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // "关闭该窗口" closes

private:
    struct TDatedPair {
        std::uint32_t date = 0;
        double first = 0, second = 0;
    };
    void ShowDated(const std::vector<std::pair<std::uint32_t, double>>& bars, const std::vector<TDatedPair>& trend);

    TTitles titles_;
    TPageChart* barChart_;
    TPageChart* lineChart_;
    QLabel* noTrend_;
};

}  // namespace corvane
