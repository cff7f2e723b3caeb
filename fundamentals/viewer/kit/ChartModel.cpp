// The chart model and its shared pieces.
#include "fundamentals/viewer/kit/ChartModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/FloatFormat.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {

// Supplies the colours, series, axis ranges and texts that go into a chart model, and draws
// nothing itself. The palettes are built on first use and shared from then on; they and a caller's
// own list pass through WinColor. The model makers return a part-filled TChartModel whose one
// series has no points yet, and SharesPieModel builds on PieChartModel.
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

std::vector<QColor> ChartColours(const std::vector<unsigned>& bgr) {
    std::vector<QColor> colours;
    for (unsigned value : bgr) colours.push_back(WinColor(value));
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

// Index 29 gets the last colour and index 30 an invalid one; the palette does not start again as
// it does in SharePie.
QColor SeatColour(std::size_t index) { return index < SeatPalette().size() ? SeatPalette()[index] : QColor(); }

TChartSeries SharePie(const std::vector<std::pair<QString, double>>& shares, const QString& rest) {
    TChartSeries pie;
    pie.kind = TSeriesKind::Pie;
    const auto& palette = SlicePalette();
    double sum = 0;
    for (const auto& [label, share] : shares) {
        // A negative share counts as 0 but keeps its point, label and turn in the palette. With
        // 0.0 as the first argument, std::max also turns NaN into 0, which keeps it out of the
        // sum.
        const double value = std::max(0.0, share);
        pie.points.push_back({value, label, palette[pie.points.size() % palette.size()]});
        sum += value;
    }
    // Shares of 60 and 25 leave a slice of 15; no shares at all give one slice of 100.
    if (sum < 100) pie.points.push_back({100 - sum, rest, RemainderColour()});
    return pie;
}

std::vector<TChartPoint> LabelledPoints(const std::vector<std::pair<QString, double>>& values,
                                        const std::vector<QColor>& colours) {
    std::vector<TChartPoint> points;
    for (const auto& [label, value] : values)
        points.push_back({value, label, colours.empty() ? QColor() : colours[points.size() % colours.size()]});
    return points;
}

QString PieShareText(double percent) {
    // The two fixed decimals ensure a point at which the dropping of zeros stops: 20.50 becomes
    // 20.5%, and 100.00 becomes 100%, not 1%.
    QString text = QString::number(percent, 'f', 2);
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    return text + '%';
}

QString PieLegendText(const QString& label, double percent) {
    return label.trimmed() + QStringLiteral("  ") + PieShareText(percent);
}

QString FormattedFigure(const QString& picture, double value) {
    return QString::fromStdString(common::FormatFloat(picture.toStdString(), value));
}

std::vector<double> GrowthLine(const std::vector<double>& values) {
    // The oldest row that is not 0: a share that starts at nothing grows from where it begins.
    std::size_t start = values.size();
    while (start > 0 && static_cast<float>(values[start - 1]) == 0) --start;
    if (start == 0) return {};
    // For 150, 120, 100, 0 the search stops at start 3 and the base is 100, so the line is 50, 20,
    // 0, NaN. The zero test used the same single precision, so this divisor is not 0.
    const float base = static_cast<float>(values[start - 1]);
    std::vector<double> line;
    line.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        line.push_back(i < start ? static_cast<float>((static_cast<float>(values[i]) - base) / base * 100)
                                 : std::numeric_limits<double>::quiet_NaN());
    return line;
}

std::optional<std::pair<double, double>> BarAxis(const std::vector<double>& values, double floor, double headroom) {
    if (values.empty()) return std::nullopt;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    if (*high <= 0) return std::nullopt;
    // The absolute value moves the bound down for either sign: 50 gives 45, -20 gives -22. With a
    // floor of 0 the axis starts at 0 or at -22.
    const double below = *low - std::abs(*low) * 0.1;
    return std::pair{std::min(floor, below), *high * headroom};
}

TChartModel PieChartModel(const QString& title, const QString& foot) {
    TChartModel model;
    model.title = title;
    model.foot = foot;
    model.series.push_back({TSeriesKind::Pie, {}, {}, {}});
    return model;
}

TChartModel SharesPieModel(const QString& title) {
    TChartModel model = PieChartModel(title);
    model.legend = true;
    model.legendSide = Qt::AlignRight;
    model.legendShares = true;
    return model;
}

TChartModel BarChartModel(const QString& title, TSeriesKind kind, const QString& name, QColor colour) {
    TChartModel model;
    model.title = title;
    model.series.push_back({kind, name, colour, {}});
    return model;
}

}  // namespace corvane
