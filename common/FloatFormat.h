// Numbers written through a picture of digit placeholders, as the design's FormatFloat writes them:
// "#,##0.####元" gives "5,998,540.8元" for 5998540.8. Never in scientific notation, whatever the width.
#pragma once

#include <string>
#include <string_view>

#include "platform/Export.h"

namespace common {

// The picture's parts: "0" a digit always written, "#" a digit written when it counts, the first
// "." the decimal point, a "," before it thousands separators, text in quotes and every other
// character as it stands. Up to three sections split by ";": positive, negative (written without
// the minus sign) and zero. The integer part shows all its digits whatever the placeholders; the
// decimals are rounded half away from zero to as many places as the picture has after the point,
// trailing "#" places left out. An empty picture writes the value with as many decimals as it needs.
COMMON_API std::string FormatFloat(std::string_view picture, double value);

}  // namespace common
