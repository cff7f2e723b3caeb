// Texts shared by the profile and point-and-figure charts and their dialogs.
#pragma once

#include <QString>
#include <cstdint>

#include "quote/panels/Canvas.h"

namespace velmora {

// FormatFloat("0.00", value).
QString FormatPrice2(double value);
// "%d年%d月%d日" of a yyyymmdd date.
QString ChineseDate(std::int32_t date);
// The note drawn in place of a grid whose rows do not fit the pixel rows.
void DrawTooManyRows(TCanvas& canvas, int x, int y);

}  // namespace velmora
