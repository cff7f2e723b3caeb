// What a page's chart shows, apart from how it is drawn: series of points with value, label and
// colour, the category and value axes and the legend. Pages fill a model, tests read it, the one
// chart view of the kit (`TPageChart`) draws it: pies, bars and lines alike.
#pragma once

#include <QColor>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

struct TChartPoint {
    double value = 0;  // NaN: missing, no bar, figure or point drawn (the category keeps its label)
    QString label;
    QColor colour;   // invalid: the series' colour
    double at = -1;  // the category the point stands on; below 0: its index in the series
};

// Bar series of one kind share their categories: bars side by side, stacked or stacked to 100 %.
enum class TSeriesKind : std::uint8_t { Pie, Bar, HorizontalBar, Line, StackedBar, PercentBar };

struct TChartSeries {
    TSeriesKind kind = TSeriesKind::Line;
    QString name;
    QColor colour;
    std::vector<TChartPoint> points;
    Qt::PenStyle style = Qt::SolidLine;  // lines
    bool marks = false;                  // lines: a mark on each point
};

struct TChartModel {
    QString title;
    bool titleLeft = false;  // the title at the left (a unit, blanks, then the name); a title's blanks are always kept
    std::vector<TChartSeries> series;
    std::optional<std::pair<double, double>> valueRange;  // none: the axis fits the points
    bool reversed = false;  // the categories run from the far end (the first point at the right, or at the top)
    bool barOutlines = true;  // bars outlined in a darker shade of their series' colour
    // The value axis's labels: a FormatFloat picture ("#,##0.####元"); empty: as many decimals as the
    // steps need.
    QString valueFormat;
    // The value axis's labels where a picture cannot write them.
    std::function<QString(double)> valueText;
    int valueSteps = 5;      // at most this many steps between value labels; fewer where they would not fit
    QString valueTitle;      // the value axis's title
    QString foot;            // bars and lines: the category axis's title; a pie: the text under it
    QStringList categories;  // the category labels; empty: the labels of the longest series' points
    bool categoryLabels = true;
    bool valueMarks = false;  // each bar labelled with its value; each slice of a pie with its part of the pie
    // The value axis runs on for every bar's figure to stand beyond its bar while the bars keep a
    // quarter of it (else half of it); past that the figures go inside the bars that hold them.
    bool marksBeyond = false;
    QString markFormat = QStringLiteral("#,##0.###");  // the value marks' FormatFloat picture
    double barWidth = 0.5;    // of a category's room
    bool legend = false;
    Qt::Alignment legendSide = Qt::AlignBottom;
    bool legendReversed = false;
    bool legendShares = false;  // a pie's legend gives each slice's part of the pie after its label
    QColor legendColour;        // the legend's ground; invalid: the chart's
    int legendRows = 0;         // a legend under or over the chart: at most this many rows; 0: as many as it needs
    int legendBoxWidth = 0;     // the colour boxes' width in pixels; 0: square, as high as the text
    int legendFont = 11;        // pixels
    QMargins margins{4, 4, 4, 4};
};

// The colours of a chart's series in turn: Windows colour values ($BBGGRR).
std::vector<QColor> ChartColours(const std::vector<unsigned>& bgr);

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

// Points of (label, value) pairs, coloured in turn by `colours` (none: the series' colour).
std::vector<TChartPoint> LabelledPoints(const std::vector<std::pair<QString, double>>& values,
                                        const std::vector<QColor>& colours = {});

// A part of a pie in a legend: two decimals at most, trailing zeros dropped, and "%".
QString PieShareText(double percent);
// A pie's legend entry with the slice's part: the label, a gap, the part ("基金1  20.63%").
QString PieLegendText(const QString& label, double percent);
// The text of a figure through a FormatFloat picture.
QString FormattedFigure(const QString& picture, double value);

// Growth of each value against the series' oldest one that is not 0 (rows run newest first), in
// percent and single precision: (v - base) / base x 100; NaN (no point) for the rows older than
// the base. Empty when every value is 0.
std::vector<double> GrowthLine(const std::vector<double>& values);

// The value axis of bars from `low` to `high`: from min(floor, a little below the smallest) to
// `headroom` x the largest; none without bars or with nothing above zero.
std::optional<std::pair<double, double>> BarAxis(const std::vector<double>& values, double floor, double headroom);

// The set-up of a pie chart: one pie series, no legend.
TChartModel PieChartModel(const QString& title, const QString& foot = {});
// A pie whose legend at its right gives each slice's part of the pie.
TChartModel SharesPieModel(const QString& title);
// The set-up of a chart of one bar (or line) series in `colour`.
TChartModel BarChartModel(const QString& title, TSeriesKind kind, const QString& name, QColor colour);

}  // namespace corvane
