// How the lists of the fundamentals pages draw texts: dashes and change colours.
#pragma once

#include <QString>
#include <string_view>

#include "fundamentals/core/F10Texts.h"

// Number texts, money units and date texts are the core's (fundamentals/core/F10Texts.h).
namespace corvane {

// Which cell texts a list draws as "-": "0.00" always; with `zerosToo` also "", "0" and "0.00%"
// (as f10::CellText shows them).
bool DrawnAsDash(std::string_view text, bool zerosToo);

// The number of a change column's text, without "%" and ",": 0 when it is none. Change cells are
// drawn red when it is 0 or more, green below 0.
double ChangeValue(std::string_view text);

// An amount with thousands separators and `decimals` places ("1,234.50"), and the same with "%".
inline QString AmountText(double value, int decimals = 2) { return QString::fromStdString(f10::FormatAmount(value, decimals)); }
inline QString PercentText(double value) { return AmountText(value) + QLatin1Char('%'); }

}  // namespace corvane
