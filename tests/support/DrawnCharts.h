// What the charts under a window draw, read from the scene that Qt Charts paints (the items'
// texts and geometry), never from a page's model:
// - axis labels, titles and legend entries that are elided ("2026-…", "2...") or reach out of
//   the chart, and labels that overlap;
// - value axes whose labels repeat ("1%, 1%, 0%");
// - legend entries of the chart that Qt's legend does not draw (no room left for them); a chart
//   that draws its own legend marks the legend's items with data 0 = "legend", and its entries
//   must lie whole inside the chart like every other text;
// - horizontal bars beside a list (a visible list at the chart's side with a row per bar): the
//   bar drawn beside row i must show the figure of row i in the list column the bars follow
//   (found as the column whose figures, scaled alike, are the bars' lengths);
// - a chart that declares a legend (the view's property "drawncheck_legend": true) and draws
//   none, or fewer entries than the pie has slices (or the chart named series);
// - a pie's legend entry that is neither the slice's label nor the label, a gap and the slice's
//   part in percent ("基金1  20.63%", never "基金120.63%"), or gives another part;
// - any figure drawn in scientific notation ("7.82898e+06");
// - a category axis that leaves categories without their label though each has the room, or
//   that drops the label of its first or last category; value marks drawn over each other;
// - what a chart of the page kit means, from its own record of what it drew (the value axis's
//   picture and every category's label as view properties, each figure's value and picture on its
//   text): a value label that is not the value at its gridline in that picture, values drawn
//   outside the labelled range, a bar standing on a base outside it, a range holding 0 without
//   labelling it; value labels side by side without a gap; a figure that is not its value in its
//   picture, that stands outside its own bar's band or away from its end, across its bar's end,
//   that a bar covers (or stands under in a colour it does not show on), a line crosses, another
//   text lies on or crowds on its line; figures beyond bars that would hold them where others of
//   the chart stand inside theirs; a category without its label where the label,
//   centred under it, would keep its glyphs apart from every other text inside the chart, and a
//   label under another category than its own; a foot the chart names ("drawncheck_foot") that is
//   drawn nowhere; a category axis's gridline inside its range where no value is labelled.
// Self-contained: Qt Widgets and Qt Charts only, so a test of any program can call it.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QChartView;
class QWidget;

namespace drawncheck {

struct TChartFinding {
    QString where;  // the object names from the window down to the chart, "/"-separated
    QString what;   // what is wrong, with the text or row concerned
};

// Every finding of the charts shown under `root` (hidden charts are skipped).
std::vector<TChartFinding> ChartFindings(QWidget* root);

// Whether a text holds a figure in scientific notation ("7.82898e+06").
bool IsScientific(const QString& text);

// The findings one per line, for a test's failure message.
QString FindingsText(const std::vector<TChartFinding>& findings);

// The texts of a chart's legend as drawn, top to bottom, then left to right.
QStringList DrawnLegend(const QChartView& chart);

// An entry of a legend that a chart draws itself, in the view's coordinates: its text, the
// text's box, and the colour box beside it with its colour.
struct TDrawnLegendEntry {
    QString text;
    QRectF rect;
    QRectF box;
    QColor colour;
};
// Such a legend's entries by their left edge, then top to bottom: down each column of a legend
// beside the chart, then the next column.
std::vector<TDrawnLegendEntry> DrawnLegendEntries(const QChartView& chart);

// The texts drawn inside the plot area (the marks), top to bottom.
QStringList DrawnPlotTexts(const QChartView& chart);

// The texts drawn under the plot area (the bottom axis's labels and title), left to right.
QStringList DrawnBottomTexts(const QChartView& chart);

// The texts drawn left of the plot area (the left axis's labels and title), top to bottom.
QStringList DrawnLeftTexts(const QChartView& chart);

}  // namespace drawncheck
