// Texts shared by the profile and point-and-figure charts.
#include "quote/charts/boxcharts/BoxChartText.h"

namespace velmora {

QString FormatPrice2(double value) { return QString::number(value, 'f', 2); }

QString ChineseDate(std::int32_t date) {
    return QStringLiteral("%1年%2月%3日").arg(date / 10000).arg(date / 100 % 100).arg(date % 100);
}

void DrawTooManyRows(TCanvas& canvas, int x, int y) {
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clWhite;
    canvas.TextOut(x, y, QStringLiteral("价格步长太小，价格行数超过了图形的高度，请加大步长"));
}

}  // namespace velmora
