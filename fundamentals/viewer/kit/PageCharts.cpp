// The pie and bar charts of the fundamentals pages.
#include "fundamentals/viewer/kit/PageCharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QCategoryAxis>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <algorithm>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// The axes of a line chart: category axes, whose labels sit on the values they name.
QCategoryAxis* LabelAxis(QChart* chart, Qt::Alignment side) {
    // Clears the side before adding to it. removeAxis hands ownership of the axis back to the
    // caller, so it is deleted here; without this step a second call would stack another axis on
    // the same side.
    for (QAbstractAxis* axis : chart->axes(side == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical)) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsFont(ViewerFont());
    chart->addAxis(axis, side);
    return axis;
}

}  // namespace

// The chart starts with no lines and a placeholder value axis from -0.1 to 0.1, so that ValueRange
// and ValueLabels have an axis to read before the page gives its data.
TLineChart::TLineChart(const QString& title, QWidget* parent) : QChartView(parent) {
    setChart(NewPageChart(title));
    chart()->legend()->setFont(ViewerFont());
    setRenderHint(QPainter::Antialiasing);
    SetLines({}, {});
    SetValueAxis(-0.1, 0.1, [](double v) { return QString::number(v); });
}

void TLineChart::SetTitle(const QString& title) { chart()->setTitle(title); }

// Replaces the lines and the bottom axis but keeps the value axis. The new lines are attached to
// whichever value axis is there, and SetValueAxis attaches the lines that are there, so the two
// may be called in either order.
void TLineChart::SetLines(const std::vector<TLine>& lines, const QStringList& xLabels) {
    QChart* chart = this->chart();
    chart->removeAllSeries();
    QCategoryAxis* x = LabelAxis(chart, Qt::AlignBottom);
    for (int i = 0; i < xLabels.size(); ++i) x->append(xLabels[i], i);
    // Leaves half a place free at both ends: four labels give -0.5 to 3.5. With no labels the
    // range is -0.5 to 0.5, so it does not collapse.
    x->setRange(-0.5, std::max<qsizetype>(xLabels.size(), 1) - 0.5);
    for (const TLine& line : lines) {
        auto* series = new QLineSeries;
        series->setName(line.name);
        QPen pen(line.colour, 2, line.style);
        series->setPen(pen);
        series->setPointsVisible(true);  // a line of one point still shows
        for (const QPointF& point : line.points) series->append(point);
        // The series must belong to the chart before attachAxis, which works only between a series
        // and an axis of the same chart.
        chart->addSeries(series);
        series->attachAxis(x);
        for (QAbstractAxis* y : chart->axes(Qt::Vertical)) series->attachAxis(y);
    }
}

// Rebuilds the value axis from scratch, since the labels are categories placed at fixed values.
// QCategoryAxis accepts a label text once, so `label` has to give different texts for different
// ticks.
void TLineChart::SetValueAxis(double low, double high, const std::function<QString(double)>& label, int ticks) {
    QCategoryAxis* y = LabelAxis(chart(), Qt::AlignLeft);
    y->setRange(low, high);
    // Keeps the division below away from zero; even then both ends get a label.
    ticks = std::max(ticks, 1);
    for (int i = 0; i <= ticks; ++i) {
        // From 0 to 10 with 5 ticks the labels sit at 0, 2, 4, 6, 8 and 10; for i = 3 this is 0 +
        // 10 * 3 / 5 = 6.
        const double value = low + (high - low) * i / ticks;
        y->append(label(value), value);
    }
    // The lines were attached to the axis just deleted and need the new one to be scaled by it.
    for (QLineSeries* series : Series()) series->attachAxis(y);
}

std::pair<double, double> TLineChart::ValueRange() const {
    for (QAbstractAxis* axis : chart()->axes(Qt::Vertical))
        if (auto* y = qobject_cast<QCategoryAxis*>(axis)) return {y->min(), y->max()};
    return {0, 0};
}

QStringList TLineChart::ValueLabels() const {
    for (QAbstractAxis* axis : chart()->axes(Qt::Vertical))
        if (auto* y = qobject_cast<QCategoryAxis*>(axis)) return y->categoriesLabels();
    return {};
}

// The lines come in the order SetLines added them. The chart owns them, and the next SetLines
// deletes them, so callers must not keep the pointers.
std::vector<QLineSeries*> TLineChart::Series() const {
    std::vector<QLineSeries*> lines;
    for (QAbstractSeries* series : chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(series)) lines.push_back(line);
    return lines;
}

std::vector<QColor> ChartColours(const std::vector<unsigned>& bgr) {
    std::vector<QColor> colours;
    for (unsigned value : bgr) colours.push_back(WinColor(value));
    return colours;
}

TPieChart::TPieChart(const QString& title, const QString& foot, QWidget* parent) : QChartView(parent) {
    QChart* chart = NewPageChart(title);
    // The chart takes ownership in addSeries. SetSlices empties this series instead of replacing
    // it, so the pointer from Series() stays good for as long as the chart keeps the series.
    series_ = new QPieSeries;
    chart->addSeries(series_);
    chart->legend()->setVisible(false);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    // The foot is kept as a dynamic property, which Foot() reads back.
    setProperty("foot", foot);
    setToolTip(foot);
}

QString TPieChart::Foot() const { return property("foot").toString(); }

void TPieChart::SetSlices(const std::vector<std::pair<QString, double>>& slices, const std::vector<QColor>& colours) {
    series_->clear();
    int i = 0;
    for (const auto& [label, value] : slices) {
        // A negative value becomes an empty slice instead of being left out, so slice numbers
        // still match the input.
        QPieSlice* slice = series_->append(label, std::max(0.0, value));
        // An invalid colour leaves the slice the chart's own.
        if (!colours.empty() && colours[i % colours.size()].isValid()) slice->setColor(colours[i % colours.size()]);
        slice->setLabelFont(ViewerFont());
        ++i;
    }
}

// Gives SetSlices exactly one colour per point, so the colours do not wrap round here.
void TPieChart::SetPie(const TChartSeries& pie) {
    std::vector<std::pair<QString, double>> slices;
    std::vector<QColor> colours;
    for (const TChartPoint& p : pie.points) {
        slices.emplace_back(p.label, p.value);
        colours.push_back(p.colour);
    }
    SetSlices(slices, colours);
}

TBarChart::TBarChart(const TOptions& options, QWidget* parent) : QChartView(parent), options_(options) {
    setChart(NewPageChart(options.title));
    setRenderHint(QPainter::Antialiasing);
    SetBars({});
}

// Both lists are copied because SetLines builds the chart again from them later.
void TBarChart::SetBars(const std::vector<std::pair<QString, double>>& bars, const std::vector<bool>& marked) {
    bars_ = bars;
    marked_ = marked;
    Build();
}

void TBarChart::SetLines(bool lines) {
    // An unneeded rebuild would also throw away a range set by SetValueRange, as Build makes a new
    // value axis.
    if (lines_ == lines) return;
    lines_ = lines;
    Build();
}

// The values run along the bottom when the bars are horizontal and up the left side otherwise.
void TBarChart::SetValueRange(double low, double high) {
    for (QAbstractAxis* axis : chart()->axes(options_.horizontal ? Qt::Horizontal : Qt::Vertical))
        if (auto* values = qobject_cast<QValueAxis*>(axis)) values->setRange(low, high);
}

std::pair<double, double> TBarChart::ValueRange() const {
    for (QAbstractAxis* axis : chart()->axes(options_.horizontal ? Qt::Horizontal : Qt::Vertical))
        if (auto* values = qobject_cast<QValueAxis*>(axis)) return {values->min(), values->max()};
    return {0, 0};
}

// Makes series and axes anew from the stored bars, marks and options, so a change to any of them
// takes effect through this one path.
void TBarChart::Build() {
    const auto& bars = bars_;
    QChart* chart = this->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* set = new QBarSet(options_.seriesName);
    set->setColor(options_.colour);
    set->setBorderColor(options_.colour.darker(120));
    QStringList categories;
    double low = 0, high = 0;
    // A bar set has a single selected colour, shared by negative and marked bars. The marked
    // colour is set second and replaces the negative one when both are valid.
    if (options_.negativeColour.isValid()) set->setSelectedColor(options_.negativeColour);
    if (options_.markedColour.isValid()) set->setSelectedColor(options_.markedColour);
    auto* line = new QLineSeries;
    line->setName(options_.seriesName);
    line->setColor(options_.colour);
    line->setPointsVisible(true);
    for (const auto& [category, value] : bars) {
        const int index = set->count();
        categories << category;
        *set << value;
        line->append(index, value);
        if (value < 0 && options_.negativeColour.isValid()) set->selectBar(index);
        // The marks may be fewer than the bars; bars beyond the end of the list count as unmarked.
        if (options_.markedColour.isValid() && index < static_cast<int>(marked_.size()) && marked_[index])
            set->selectBar(index);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    QAbstractSeries* series = nullptr;
    if (lines_) {
        // The loop filled both forms, but the chart will own just the one added to it, so the
        // other is deleted here.
        delete set;
        series = line;
    } else {
        delete line;
        auto* barSeries = options_.horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                              : static_cast<QAbstractBarSeries*>(new QBarSeries);
        barSeries->append(set);
        if (options_.valueMarks) {
            barSeries->setLabelsVisible(true);
            barSeries->setLabelsFormat(QStringLiteral("@value"));
        }
        series = barSeries;
    }
    chart->addSeries(series);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    categoryAxis->setTitleText(options_.foot);
    categoryAxis->setReverse(options_.reversed);
    categoryAxis->setLabelsFont(ViewerFont(11));
    auto* valueAxis = new QValueAxis;
    // Both limits started at 0, so zero is in the range. Bars of 50 and -20 give about -22 to 55,
    // a tenth of room at each end; with no bars or all zeros the range is 0 to 1.
    valueAxis->setRange(low < 0 ? low * 1.1 : low, high > low ? high * 1.1 : low + 1);
    valueAxis->setLabelsFont(ViewerFont(11));
    chart->addAxis(categoryAxis, options_.horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, options_.horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    // Attached after the series and both axes have joined the chart, as attachAxis requires.
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);
    chart->legend()->setVisible(options_.legend);
}

int TBarChart::BarCount() const { return static_cast<int>(bars_.size()); }

// Asks the bar set itself instead of repeating the rules of Build, so the answer follows the
// selection made there.
QColor TBarChart::BarColour(int index) const {
    const auto series = chart()->series();
    if (series.isEmpty()) return {};
    const auto* bars = qobject_cast<const QAbstractBarSeries*>(series.front());
    // Drawn as a line, the points share the one series colour, and marks do not show.
    if (!bars) return options_.colour;
    if (bars->barSets().isEmpty()) return {};
    QBarSet* set = bars->barSets().front();
    return set->isBarSelected(index) ? set->selectedColor() : set->color();
}

}  // namespace corvane
