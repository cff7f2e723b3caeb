// The pie and bar charts of the fundamentals pages.
#include "fundamentals/viewer/kit/PageCharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <algorithm>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

QChart* PlainChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(ViewerFont(12, true));
    chart->setBackgroundBrush(WinColor(kColorBase));
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

}  // namespace

std::vector<QColor> ChartColours(const std::vector<unsigned>& bgr) {
    std::vector<QColor> colours;
    for (unsigned value : bgr) colours.push_back(WinColor(value));
    return colours;
}

TPieChart::TPieChart(const QString& title, const QString& foot, QWidget* parent) : QChartView(parent) {
    QChart* chart = PlainChart(title);
    series_ = new QPieSeries;
    chart->addSeries(series_);
    chart->legend()->setVisible(false);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setProperty("foot", foot);
    setToolTip(foot);
}

QString TPieChart::Foot() const { return property("foot").toString(); }

void TPieChart::SetSlices(const std::vector<std::pair<QString, double>>& slices, const std::vector<QColor>& colours) {
    series_->clear();
    int i = 0;
    for (const auto& [label, value] : slices) {
        QPieSlice* slice = series_->append(label, std::max(0.0, value));
        if (!colours.empty()) slice->setColor(colours[i % colours.size()]);
        slice->setLabelFont(ViewerFont());
        ++i;
    }
}

TBarChart::TBarChart(const TOptions& options, QWidget* parent) : QChartView(parent), options_(options) {
    setChart(PlainChart(options.title));
    setRenderHint(QPainter::Antialiasing);
    SetBars({});
}

void TBarChart::SetBars(const std::vector<std::pair<QString, double>>& bars, const std::vector<bool>& marked) {
    bars_ = bars;
    marked_ = marked;
    Build();
}

void TBarChart::SetLines(bool lines) {
    if (lines_ == lines) return;
    lines_ = lines;
    Build();
}

void TBarChart::SetValueRange(double low, double high) {
    for (QAbstractAxis* axis : chart()->axes(options_.horizontal ? Qt::Horizontal : Qt::Vertical))
        if (auto* values = qobject_cast<QValueAxis*>(axis)) values->setRange(low, high);
}

std::pair<double, double> TBarChart::ValueRange() const {
    for (QAbstractAxis* axis : chart()->axes(options_.horizontal ? Qt::Horizontal : Qt::Vertical))
        if (auto* values = qobject_cast<QValueAxis*>(axis)) return {values->min(), values->max()};
    return {0, 0};
}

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
        if (options_.markedColour.isValid() && index < static_cast<int>(marked_.size()) && marked_[index])
            set->selectBar(index);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    QAbstractSeries* series = nullptr;
    if (lines_) {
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
    valueAxis->setRange(low < 0 ? low * 1.1 : low, high > low ? high * 1.1 : low + 1);
    valueAxis->setLabelsFont(ViewerFont(11));
    chart->addAxis(categoryAxis, options_.horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, options_.horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);
    chart->legend()->setVisible(options_.legend);
}

int TBarChart::BarCount() const { return static_cast<int>(bars_.size()); }

QColor TBarChart::BarColour(int index) const {
    const auto series = chart()->series();
    if (series.isEmpty()) return {};
    const auto* bars = qobject_cast<const QAbstractBarSeries*>(series.front());
    if (!bars) return options_.colour;
    if (bars->barSets().isEmpty()) return {};
    QBarSet* set = bars->barSets().front();
    return set->isBarSelected(index) ? set->selectedColor() : set->color();
}

}  // namespace corvane
