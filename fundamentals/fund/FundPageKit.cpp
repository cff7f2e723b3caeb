// What the fund pages share.
#include "fundamentals/fund/FundPageKit.h"

#include "fundamentals/core/F10Texts.h"

namespace corvane::fund {

QString DateCell(const TCell& cell) {
    const auto* date = std::get_if<std::int64_t>(&cell);
    return QString::fromStdString(f10::TTimeUtil::IntToDateText(date ? *date : 0));
}

QString PlainCell(const TCell& cell) {
    const auto* text = std::get_if<std::string>(&cell);
    return text ? QString::fromLatin1(text->c_str()) : QString();
}

QString WholeCell(const TCell& cell) {
    const auto* value = std::get_if<double>(&cell);
    return value ? QString::fromStdString(f10::FormatAmount(*value, 0)) : QString();
}

}  // namespace corvane::fund
