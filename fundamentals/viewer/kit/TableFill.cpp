// Table-driven filling of the pages' lists.
#include "fundamentals/viewer/kit/TableFill.h"

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

namespace corvane {

// Turns one record value into its cell text, looking at the kind of value before the format: an
// empty cell gives an empty string and a stored text is converted whatever the format. Numbers
// become doubles and go through the format, where the divisor counts for Money alone.
QString ValueText(const TCell& cell, TValueFormat format, double divisor) {
    if (std::holds_alternative<std::monostate>(cell)) return QString();
    if (const auto* text = std::get_if<std::string>(&cell)) return TChildBaseFrame::ConvertText(*text);
    const double value = std::holds_alternative<double>(cell) ? std::get<double>(cell)
                                                              : static_cast<double>(std::get<std::int64_t>(cell));
    switch (format) {
        case TValueFormat::Money: return QString::fromStdString(f10::FormatAmountIn(value, divisor));
        case TValueFormat::Percent: return QString::fromStdString(f10::FormatAmount(value)) + QLatin1Char('%');
        case TValueFormat::Integer: return QString::fromStdString(f10::FormatAmount(value, 0));
        case TValueFormat::Text:
            // An integer prints as plain digits, 1234567 without separators; a double falls
            // through to the amount form.
            if (const auto* whole = std::get_if<std::int64_t>(&cell)) return QString::number(*whole);
            return QString::fromStdString(f10::FormatAmount(value));
        default: return QString::fromStdString(f10::FormatAmount(value));
    }
}

}  // namespace corvane
