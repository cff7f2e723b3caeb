// The trend view's chart as data.
#include "fundamentals/analysis/TrendChart.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "fundamentals/core/F10Texts.h"

namespace corvane {
namespace {

// Turns rows of statement values into chart lines with points, pens, date labels and a padded
// value range. TrendChart walks the columns backwards, because dates arrive newest first while x
// grows with time, and picks each line's pen by its index. TrendAxisText formats axis values on
// its own and shares no state with it.
const QColor kColours[] = {QColor(0, 153, 0), QColor(235, 0, 0), QColor(255, 0, 255), QColor(0, 0, 102),
                           QColor(0, 0, 255)};
constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
constexpr int kColourCount = 5;
constexpr double kPresent = 1e-8;

QString DateLabel(std::uint32_t date) {
    return QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(date)));
}

}  // namespace

QColor TrendColour(int line) { return kColours[std::max(line, 0) % kColourCount]; }

Qt::PenStyle TrendStyle(int line) { return kStyles[(std::max(line, 0) / kColourCount) % 4]; }

TTrendChartData TrendChart(const std::vector<QString>& names, const excel::TMatrix& matrix,
                           const std::vector<std::uint32_t>& dates, double divisor, bool percent) {
    TTrendChartData chart;
    chart.Percent = percent;
    if (divisor == 0) divisor = 1;
    const int count = static_cast<int>(dates.size());
    for (int k = count - 1; k >= 0; --k) chart.XLabels << DateLabel(dates[static_cast<std::size_t>(k)]);
    double low = 0;
    double high = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        TTrendLine line{names[i], TrendColour(static_cast<int>(i)), TrendStyle(static_cast<int>(i)), {}};
        const std::vector<double> empty;
        // A name without a matrix row still gets a line, only without points, so line indexes keep
        // matching the names.
        const std::vector<double>& values = i < matrix.size() ? matrix[i] : empty;
        double current = 0;
        double base = 0;
        for (int k = count - 1; k >= 0; --k) {
            const double v = static_cast<std::size_t>(k) < values.size() ? values[static_cast<std::size_t>(k)] : 0;
            if (std::fabs(v) > kPresent) {
                current = v;
                if (base == 0) base = v;
            }
            if (current == 0) continue;
            double y;
            // Dividing by the absolute base keeps a shrinking loss positive: -200 to -100 gives
            // +50.
            if (percent) {
                // Hundredths of a percent, halves to the even neighbour (the default rounding mode).
                y = std::nearbyint((current - base) * 10000 / std::fabs(base)) / 100;
                low = std::min(low, y);
                high = std::max(high, y);
            } else {
                y = current / divisor;
                // Here 0 means "no bound yet", so an all-positive chart is not stretched down to
                // 0.
                low = low == 0 ? y : std::min(low, y);
                high = high == 0 ? y : std::max(high, y);
            }
            line.Points.emplace_back(count - 1 - k, y);
        }
        chart.Lines.push_back(std::move(line));
    }
    if (low == 0 && high == 0) {
        chart.Low = -0.1;
        chart.High = 0.1;
    } else if (low == high) {
        // A negative value swaps the two products, hence min and max: -200 gives -210 to -190.
        chart.Low = std::min(low * 0.95, low * 1.05);
        chart.High = std::max(low * 0.95, low * 1.05);
    } else {
        const double span = high - low;
        chart.Low = low - span * 0.05;
        chart.High = high + span * 0.03;
    }
    return chart;
}

QString TrendAxisText(double value, bool percent) {
    std::string text = f10::FormatAmount(value, 3);
    // Without this test "100" would be stripped to "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return QString::fromStdString(text) + (percent ? QStringLiteral("%") : QString());
}

}  // namespace corvane
