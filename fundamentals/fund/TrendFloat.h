// The floating panel of a row's history: its share bars on the left, two growth lines against
// their oldest point on the right (a no-data picture in their place without trend rows).
#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <vector>

#include "fundamentals/viewer/kit/ChartModel.h"
#include "fundamentals/viewer/kit/PageChart.h"

class QLabel;

namespace corvane {

// Two lines relative to their oldest row (the last), in percent, the first red and the second
// blue, the oldest at the left; no line at all when either base is 0.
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

    // Shows the bars (label, value) and the two lines over `labels`; `trend` false shows the
    // no-data picture instead of the lines.
    void ShowTrend(const std::vector<std::pair<QString, double>>& bars, const std::vector<double>& first,
                   const std::vector<double>& second, const QStringList& labels);

    const TChartModel& Bars() const;
    const TChartModel& Lines() const;
    bool WithoutTrend() const;

    static constexpr int kWidth = 472;
    static constexpr int kHeight = 227;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // "关闭该窗口" closes

private:
    TTitles titles_;
    TPageChart* barChart_;
    TPageChart* lineChart_;
    QLabel* noTrend_;
};

}  // namespace corvane
