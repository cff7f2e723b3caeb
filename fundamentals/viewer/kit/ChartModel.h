// What a page's chart shows, apart from how it is drawn: series of points with value, label and
// colour, and the value axis. Pages fill a model, tests read it, the chart widgets render it.
#pragma once

#include <QChartView>
#include <QColor>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

struct TChartPoint {
    double value = 0;
    QString label;
    QColor colour;  // invalid: the series' colour
};

enum class TSeriesKind : std::uint8_t { Pie, Bar, HorizontalBar, Line, StackedBar };

struct TChartSeries {
    TSeriesKind kind = TSeriesKind::Line;
    QString name;
    QColor colour;
    std::vector<TChartPoint> points;
};

struct TChartModel {
    QString title;
    std::vector<TChartSeries> series;
    std::optional<std::pair<double, double>> valueRange;  // none: the axis fits the points
    bool reversed = false;      // the categories run from the far end (the first point at the right)
    QString valueFormat = QStringLiteral("%.0f");  // the value axis's labels (QValueAxis format)
    bool legend = false;
};

// The colours of the pies' slices in turn, and of the remainder slice.
const std::vector<QColor>& SlicePalette();
QColor RemainderColour();
// The 30 colours of the seat pies; from the 31st slice on the chart picks its own colour.
const std::vector<QColor>& SeatPalette();
// The colour of seat slice `index`: the palette's, invalid (the chart's own) from the 31st on.
QColor SeatColour(std::size_t index);

// A pie of shares in percent, in the slice palette, with a remainder slice `rest` of 100 - sum
// added only while the sum is below 100. No slice is negative.
TChartSeries SharePie(const std::vector<std::pair<QString, double>>& shares, const QString& rest);

// Growth of each value against the series' oldest one (its last row), in percent and single
// precision: (v - base) / base x 100. Empty when the base is 0.
std::vector<double> GrowthLine(const std::vector<double>& values);

// The value axis of bars from `low` to `high`: from min(floor, a little below the smallest) to
// `headroom` x the largest; none without bars or with nothing above zero.
std::optional<std::pair<double, double>> BarAxis(const std::vector<double>& values, double floor, double headroom);

// The frame every chart of the pages draws in: the pages' background, narrow margins, no animation
// and the title in the bold title font.
QChart* NewPageChart(const QString& title = {});

// Line series of a model on a category axis of the points' labels.
class TModelChart : public QChartView {
public:
    explicit TModelChart(QWidget* parent = nullptr);
    void SetModel(const TChartModel& model);
    const TChartModel& Model() const { return model_; }

private:
    TChartModel model_;
};

}  // namespace corvane
