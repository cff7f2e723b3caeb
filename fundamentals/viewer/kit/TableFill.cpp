// Table-driven filling of the pages' lists.
#include "fundamentals/viewer/kit/TableFill.h"

#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/PageFormat.h"

namespace corvane {

QString CellText(const TCell& cell, TValueFormat format, std::uint32_t divisor) {
    if (std::holds_alternative<std::monostate>(cell)) return QString();
    if (const auto* text = std::get_if<std::string>(&cell)) return TChildBaseFrame::ConvertText(*text);
    const double value = std::holds_alternative<double>(cell) ? std::get<double>(cell)
                                                              : static_cast<double>(std::get<std::int64_t>(cell));
    switch (format) {
        case TValueFormat::Money: return QString::fromStdString(MoneyText(value, divisor));
        case TValueFormat::Percent: return QString::fromStdString(FormatNumber(value)) + QLatin1Char('%');
        case TValueFormat::Integer: return QString::fromStdString(FormatNumber(value, 0));
        case TValueFormat::Text:
            if (const auto* whole = std::get_if<std::int64_t>(&cell)) return QString::number(*whole);
            return QString::fromStdString(FormatNumber(value));
        default: return QString::fromStdString(FormatNumber(value));
    }
}

}  // namespace corvane
