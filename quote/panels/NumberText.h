// Number texts of the quote panels: fixed decimals rounded half away from zero, never "-0".
#pragma once

#include <QString>
#include <cmath>

namespace velmora {

// `value` with `decimals` decimals; what is not a number shows as 0.
inline QString FixedText(double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0.00"
    return QString::number(rounded, 'f', decimals);
}

// A fraction of at most two decimals without trailing zeros, then "%": 0.5 -> "0.5%", 100 -> "100%".
inline QString TrimmedPercentText(double percent) {
    QString text = FixedText(percent, 2);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text + QLatin1Char('%');
}

}  // namespace velmora
