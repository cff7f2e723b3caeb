// The trend view's chart as data: a line per security over the report dates, in values divided by
// the unit or in percent change against the security's first value, and the value axis's range.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "fundamentals/excel/StatementSheets.h"

namespace corvane {

struct TTrendLine {
    QString Name;
    QColor Colour;
    Qt::PenStyle Style = Qt::SolidLine;
    std::vector<std::pair<double, double>> Points;  // (x, y); x 0 is the oldest date
};

struct TTrendChartData {
    std::vector<TTrendLine> Lines;
    QStringList XLabels;  // "2006-12-31" at x 0 ...
    double Low = -0.1;
    double High = 0.1;
    bool Percent = false;
};

// Line i's colour: green, red, fuchsia, dark blue, blue in turn; lines 6-10 dashed, 11-15 dotted,
// 16-20 dash-dotted.
QColor TrendColour(int line);
Qt::PenStyle TrendStyle(int line);

// `matrix` rows follow `names`, columns follow `dates` (the newest first, as the page lists them).
// A value counts when |v| > 1e-8; a line starts at its first such value and repeats its last one
// where a later date has none.
TTrendChartData TrendChart(const std::vector<QString>& names, const excel::TMatrix& matrix,
                           const std::vector<std::uint32_t>& dates, double divisor, bool percent);

// The value axis's texts: "#,##0.###" (thousands separators, at most three decimals), with a
// literal "%" in percent mode.
QString TrendAxisText(double value, bool percent);

}  // namespace corvane
