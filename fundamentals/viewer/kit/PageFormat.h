// How the lists of the fundamentals pages draw texts: dashes and change colours.
#pragma once

#include <string_view>

// Number texts, money units and date texts are the core's (fundamentals/core/F10Texts.h).
namespace corvane {

// Which cell texts a list draws as "-": "0.00" always; with `zerosToo` also "", "0" and "0.00%"
// (as f10::CellText shows them).
bool DrawnAsDash(std::string_view text, bool zerosToo);

// The number of a change column's text, without "%" and ",": 0 when it is none. Change cells are
// drawn red when it is 0 or more, green below 0.
double ChangeValue(std::string_view text);

}  // namespace corvane
