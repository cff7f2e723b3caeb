// The pie and bar charts of the fundamentals pages, on Qt Charts.
#pragma once

#include <QChartView>
#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "fundamentals/viewer/kit/ChartModel.h"

class QBarSeries;
class QLineSeries;
class QPieSeries;

namespace corvane {

// A pie with a title above and a foot text below; slices in the given colours, in turn.
class TPieChart : public QChartView {
public:
    TPieChart(const QString& title, const QString& foot, QWidget* parent = nullptr);

    void SetSlices(const std::vector<std::pair<QString, double>>& slices, const std::vector<QColor>& colours = {});
    // The slices of a model's pie series, in their colours.
    void SetPie(const TChartSeries& pie);
    QPieSeries* Series() const { return series_; }
    QString Foot() const;

private:
    QPieSeries* series_;
};

// Bars of one series over categories (report dates ...), vertical or horizontal; an axis may run
// backwards (the first entry at the right end, or at the top).
class TBarChart : public QChartView {
public:
    struct TOptions {
        QString title;
        QString foot;            // the category axis's title
        QString seriesName;
        QColor colour = QColor(0x80, 0xB3, 0xEA);
        bool horizontal = false;
        bool reversed = false;   // categories run from the far end
        bool legend = false;
        QColor negativeColour{};  // bars below zero in this colour (when valid)
        bool valueMarks = false;  // each bar labelled with its value
        QColor markedColour{};    // bars marked by SetBars in this colour (when valid)
    };
    explicit TBarChart(const TOptions& options, QWidget* parent = nullptr);

    // The bars; `marked[i]` draws bar i in the marked colour.
    void SetBars(const std::vector<std::pair<QString, double>>& bars, const std::vector<bool>& marked = {});
    // The same points as a line through them instead of bars (kept for later SetBars).
    void SetLines(bool lines);
    bool Lines() const { return lines_; }
    // The value axis runs from `low` to `high` (until the next SetBars).
    void SetValueRange(double low, double high);
    std::pair<double, double> ValueRange() const;
    int BarCount() const;
    // The bars shown (label, value), in the order given.
    const std::vector<std::pair<QString, double>>& Bars() const { return bars_; }
    // The colour bar `index` is drawn in.
    QColor BarColour(int index) const;
    const TOptions& Options() const { return options_; }

private:
    void Build();

    TOptions options_;
    std::vector<std::pair<QString, double>> bars_;
    std::vector<bool> marked_;
    bool lines_ = false;
};

// Lines over points whose x values are places along a labelled bottom axis (label i at x = i:
// report dates ...), with a legend entry per line and a value axis whose range and label texts
// the caller gives (thousands separators, a literal "%", which the axis's printf format cannot).
class TLineChart : public QChartView {
public:
    struct TLine {
        QString name;
        QColor colour;
        Qt::PenStyle style = Qt::SolidLine;
        std::vector<QPointF> points;
    };
    explicit TLineChart(const QString& title = {}, QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    void SetLines(const std::vector<TLine>& lines, const QStringList& xLabels);
    // The value axis from `low` to `high` with `ticks` + 1 labels written by `label`.
    void SetValueAxis(double low, double high, const std::function<QString(double)>& label, int ticks = 5);
    std::pair<double, double> ValueRange() const;
    QStringList ValueLabels() const;
    std::vector<QLineSeries*> Series() const;
};

// The colours of a chart's series in turn: Windows colour values ($BBGGRR).
std::vector<QColor> ChartColours(const std::vector<unsigned>& bgr);

}  // namespace corvane
