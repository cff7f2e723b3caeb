// The chart model and its shared pieces.
#include "fundamentals/viewer/kit/ChartModel.h"

#include <QBarCategoryAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <limits>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {

const std::vector<QColor>& SlicePalette() {
    static const std::vector<QColor> colours = [] {
        std::vector<QColor> c;
        for (unsigned bgr : {6333684u, 5950882u, 14536127u, 2474495u, 42495u, 6917375u, 14849616u, 3367423u, 7504122u,
                             12180223u})
            c.push_back(WinColor(bgr));
        return c;
    }();
    return colours;
}

QColor RemainderColour() { return WinColor(14540253); }

const std::vector<QColor>& SeatPalette() {
    static const std::vector<QColor> colours = [] {
        std::vector<QColor> c;
        for (unsigned bgr : {0x60A4F4u, 0xADADADu, 0x5ACDA2u, 0x99CC99u, 0xDDCDBFu, 0x25C1FFu, 0xB9DAFFu, 0x666666u,
                             0xE29650u, 0x504480u, 0x9874B8u, 0x79B6F8u, 0x35BAF9u, 0x93A4B8u, 0x799A52u, 0x4BE7CBu,
                             0xCD5A6Au, 0x698CFFu, 0x8CE6F0u, 0xFEECBCu, 0x996600u, 0x7280FAu, 0x07E6F8u, 0x00A5FFu,
                             0x8AA29Cu, 0x3361FFu, 0xD0AF66u, 0x91B8A9u, 0x758CCEu, 0xA59A7Fu})
            c.push_back(WinColor(bgr));
        return c;
    }();
    return colours;
}

QColor SeatColour(std::size_t index) { return index < SeatPalette().size() ? SeatPalette()[index] : QColor(); }

TChartSeries SharePie(const std::vector<std::pair<QString, double>>& shares, const QString& rest) {
    TChartSeries pie;
    pie.kind = TSeriesKind::Pie;
    const auto& palette = SlicePalette();
    double sum = 0;
    for (const auto& [label, share] : shares) {
        const double value = std::max(0.0, share);
        pie.points.push_back({value, label, palette[pie.points.size() % palette.size()]});
        sum += value;
    }
    if (sum < 100) pie.points.push_back({100 - sum, rest, RemainderColour()});
    return pie;
}

std::vector<double> GrowthLine(const std::vector<double>& values) {
    if (values.empty()) return {};
    const float base = static_cast<float>(values.back());
    if (base == 0) return {};
    std::vector<double> line;
    line.reserve(values.size());
    for (double v : values) line.push_back(static_cast<float>((static_cast<float>(v) - base) / base * 100));
    return line;
}

std::optional<std::pair<double, double>> BarAxis(const std::vector<double>& values, double floor, double headroom) {
    if (values.empty()) return std::nullopt;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    if (*high <= 0) return std::nullopt;
    const double below = *low - std::abs(*low) * 0.1;
    return std::pair{std::min(floor, below), *high * headroom};
}

QChart* NewPageChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(ViewerFont(12, true));
    chart->setBackgroundBrush(WinColor(kColorBase));
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

TModelChart::TModelChart(QWidget* parent) : QChartView(parent) {
    setChart(NewPageChart());
    setRenderHint(QPainter::Antialiasing);
    SetModel({});
}

void TModelChart::SetModel(const TChartModel& model) {
    model_ = model;
    QChart* chart = this->chart();
    chart->setTitle(model.title);
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* categories = new QBarCategoryAxis;
    categories->setReverse(model.reversed);
    categories->setLabelsFont(ViewerFont(11));
    auto* values = new QValueAxis;
    values->setLabelFormat(model.valueFormat);
    values->setLabelsFont(ViewerFont(11));
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    QStringList labels;
    for (const TChartSeries& s : model.series) {
        auto* line = new QLineSeries;
        line->setName(s.name);
        line->setColor(s.colour);
        for (int i = 0; i < static_cast<int>(s.points.size()); ++i) {
            const TChartPoint& p = s.points[static_cast<std::size_t>(i)];
            line->append(i, p.value);
            if (labels.size() <= i) labels << p.label;
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
        chart->addSeries(line);
        line->attachAxis(categories);
        line->attachAxis(values);
    }
    categories->append(labels);
    // Without points the axis keeps its own range (no range from the empty start values).
    if (model.valueRange) values->setRange(model.valueRange->first, model.valueRange->second);
    else if (low <= high) values->setRange(low, high > low ? high : low + 1);
    chart->legend()->setVisible(model.legend);
}

}  // namespace corvane
