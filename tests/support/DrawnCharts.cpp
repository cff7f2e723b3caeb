// The check of drawn charts.
#include "support/DrawnCharts.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainterPath>
#include <QPieSeries>
#include <QPieSlice>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTreeWidget>
#include <QXYSeries>
#include <QGraphicsScene>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace drawncheck {
namespace {

constexpr double kSlack = 1.0;      // pixels a text may reach past its room (antialiasing)
constexpr double kBarPixels = 2.5;  // how far a bar's end may lie from its figure's place
constexpr double kFigureReach = 8;  // pixels between a bar's end and its figure beyond it, at most
// This data slot of a scene item holds its kind as a string. Besides "legend", the checks below
// read "category" and "mark" from the same slot through KitText.
constexpr int kLegendKey = 0;       // a chart drawing its own legend marks its items so
constexpr double kTextsApart = 6;   // pixels between a figure and a text on its line, at least
constexpr double kLabelsApart = 3;  // pixels between two value labels side by side, at least
constexpr double kInsideGap = 3;    // pixels a figure inside its bar keeps from either end

// One text as it appears on screen. The item pointer is borrowed from the scene, so these records
// hold only as long as the chart is not laid out again or destroyed.
struct TDrawnText {
    const QGraphicsTextItem* item;
    QString text;
    QRectF rect;  // the glyphs' box in the view's coordinates
    bool legend;
};

// The legend clips its entries to its box (the rest would need scrolling): those are not drawn.
bool InsideLegend(const QLegend& legend, const QGraphicsItem& text, const QRectF& scene) {
    return legend.sceneBoundingRect().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(scene);
}

// Builds the path that names a chart in a finding, from root down to the widget. Widgets without
// an object name are left out: root "report", an unnamed splitter and a view "sales" give
// "report/sales".
QString Where(const QWidget* root, const QWidget* widget) {
    QStringList names;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty()) names.prepend(w->objectName());
        if (w == root) break;
    }
    return names.join('/');
}

// The single source of texts for all checks and for the Drawn... functions: it walks the scene's
// text items, drops what shows nothing, and gives each box in view coordinates so that boxes can
// be compared with the plot area and the viewport.
std::vector<TDrawnText> DrawnTexts(const QChartView& view) {
    std::vector<TDrawnText> texts;
    const QLegend* legend = view.chart() ? view.chart()->legend() : nullptr;
    for (QGraphicsItem* item : view.items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->opacity() <= 0) continue;
        const QString plain = text->toPlainText();
        // A label of nothing but zero-width spaces has characters yet leaves no mark. Other texts
        // keep such spaces in their stored string, so a comparison by name has to strip them
        // itself.
        if (QString(plain).remove(QChar(0x200B)).trimmed().isEmpty()) continue;  // drawn as nothing
        const double margin = text->document() ? text->document()->documentMargin() : 0;
        // A text item's bounding box includes the document's margin on every side. Without taking
        // it off, neighbouring labels would seem to overlap: with a margin of 4, a box of 60 by 22
        // holds glyphs in 52 by 14.
        const QRectF scene = text->sceneBoundingRect().adjusted(margin, margin, -margin, -margin);
        const QRectF rect = view.mapFromScene(scene).boundingRect();
        const bool qtLegend = legend && legend->isVisible() && legend->isAncestorOf(text);
        // An entry scrolled out of Qt's legend is left out here, which is how CheckTexts later
        // finds its marker without a text and reports it as not drawn.
        if (qtLegend && !InsideLegend(*legend, *text, scene)) continue;
        const bool ownLegend = text->data(kLegendKey).toString() == QStringLiteral("legend");
        texts.push_back({text, plain, rect, qtLegend || ownLegend});
    }
    return texts;
}

// The single ellipsis character counts anywhere in the text, three dots only at its end.
bool Elided(const QString& text) { return text.contains(QChar(0x2026)) || text.endsWith(QStringLiteral("...")); }

QString Shown(const QStringList& texts) { return '"' + texts.join(QStringLiteral("\", \"")) + '"'; }

// A list cell's figure: thousands separators, a unit or "%" around it; "-" is nothing.
std::optional<double> Figure(QString text) {
    text = text.trimmed();
    // A dash stands for an empty figure and counts as 0, so one such cell does not disqualify its
    // whole column in CheckBarsBesideRows.
    if (text == QStringLiteral("-")) return 0.0;
    text.remove(',');
    qsizetype begin = 0;
    while (begin < text.size() && !(text[begin].isDigit() || text[begin] == '-' || text[begin] == '.')) ++begin;
    qsizetype end = begin;
    while (end < text.size() && (text[end].isDigit() || text[end] == '-' || text[end] == '.' || text[end] == 'e'))
        ++end;
    bool ok = false;
    const double value = text.mid(begin, end - begin).toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// Checks that hold for any chart, with no properties recorded on the view: texts whole and inside
// the chart, no overlaps outside the plot area, no repeated axis labels, and an entry for each
// marker of Qt's legend. It needs a view with a chart, which ChartFindings makes sure of.
void CheckTexts(const QChartView& view, const QString& where, std::vector<TChartFinding>& findings) {
    const QChart* chart = view.chart();
    const QRectF plot = view.mapFromScene(chart->plotArea()).boundingRect();
    const QRectF room = QRectF(view.viewport()->rect()).adjusted(-kSlack, -kSlack, kSlack, kSlack);
    const std::vector<TDrawnText> texts = DrawnTexts(view);
    // One finding a text at most: an elided text is not reported again for reaching out of the
    // chart.
    for (const TDrawnText& t : texts) {
        if (Elided(t.text))
            findings.push_back({where, QStringLiteral("elided text \"%1\"").arg(t.text)});
        else if (!room.contains(t.rect))
            findings.push_back({where, QStringLiteral("text \"%1\" reaches out of the chart").arg(t.text)});
    }
    // The marks on the bars inside the plot area: the plot area cuts what reaches past it.
    const QRectF plotRoom = plot.adjusted(-kSlack, -kSlack, kSlack, kSlack);
    // Where a text belongs is decided by its centre. One centred in the plot area must fit in it
    // whole; one centred outside is a label, a title or the like and is compared with its
    // neighbours below.
    for (const TDrawnText& t : texts)
        if (!t.legend && plot.contains(t.rect.center()) && !plotRoom.contains(t.rect))
            findings.push_back({where, QStringLiteral("text \"%1\" cut by the plot area").arg(t.text)});
    // Labels, titles and legend entries.
    std::vector<const TDrawnText*> outside;
    for (const TDrawnText& t : texts)
        if (t.legend || !plot.contains(t.rect.center())) outside.push_back(&t);
    for (std::size_t a = 0; a < outside.size(); ++a)
        for (std::size_t b = a + 1; b < outside.size(); ++b) {
            // Boxes may touch or share up to 2 pixels in either direction, since a line's box is
            // somewhat larger than its glyphs. Only an overlap wider and higher than that counts.
            const QRectF both = outside[a]->rect.intersected(outside[b]->rect);
            if (both.width() > 2 && both.height() > 2)
                findings.push_back(
                    {where, QStringLiteral("texts \"%1\" and \"%2\" overlap").arg(outside[a]->text, outside[b]->text)});
        }
    // An axis's labels are the texts of one parent; a repeated one says nothing.
    std::map<const QGraphicsItem*, QStringList> axes;
    for (const TDrawnText* t : outside)
        if (!t->legend) axes[t->item->parentItem()] << t->text;
    // A set drops duplicates, so it is smaller than the list as soon as one label repeats. Steps
    // of 0.5 written without decimals could give 0, 1, 1, 2: four labels, three distinct.
    for (const auto& [parent, labels] : axes)
        if (QSet<QString>(labels.begin(), labels.end()).size() < labels.size())
            findings.push_back({where, QStringLiteral("axis labels repeat: %1").arg(Shown(labels))});
    // Every legend entry drawn whole.
    const QLegend* legend = chart->legend();
    // A hidden legend of Qt's has no entries to look for. A chart that draws its own legend is
    // checked by CheckDeclaredLegend instead.
    if (!legend || !legend->isVisible()) return;
    for (QLegendMarker* marker : legend->markers()) {
        if (!marker->isVisible() || marker->label().trimmed().isEmpty()) continue;
        const QString label = marker->label();
        bool drawn = false;
        for (const TDrawnText& t : texts) {
            if (!t.legend) continue;
            // An elided entry still counts as drawn when what is left of it begins the label, as
            // "Operating inc…" does for "Operating income". The cut itself was already reported
            // above, so the same entry does not give two findings.
            QString prefix = t.text;
            prefix.remove(QChar(0x2026));
            if (prefix.endsWith(QStringLiteral("..."))) prefix.chop(3);
            // A legend draws its labels as rich text: runs of blanks show as one.
            if (t.text.simplified() == label.simplified() ||
                (Elided(t.text) && label.simplified().startsWith(prefix.simplified())))
                drawn = true;
        }
        if (!drawn) findings.push_back({where, QStringLiteral("legend entry \"%1\" not drawn").arg(label)});
    }
}

// The list whose rows the horizontal bars of `view` stand beside: visible, at the chart's side,
// sharing most of its height, with a row per bar.
QTreeWidget* ListBeside(QWidget* root, const QChartView& view, int bars) {
    // The list and the chart may sit in different parents, so both are compared in global
    // coordinates.
    const QRect chart(view.mapToGlobal(QPoint(0, 0)), view.size());
    QTreeWidget* best = nullptr;
    // The comparison below is strict, so the list may stand at most 12 pixels away; of several,
    // the nearest wins.
    int bestGap = 13;
    for (QTreeWidget* list : root->findChildren<QTreeWidget*>()) {
        if (!list->isVisible() || list->topLevelItemCount() != bars) continue;
        const QRect rect(list->mapToGlobal(QPoint(0, 0)), list->size());
        // The gap is measured on both sides of the chart and the smaller one taken. QRect::right()
        // is the last pixel inside, hence the + 1: a list from 0 with width 200 ends at 199, and a
        // chart starting at 205 is 5 pixels away.
        const int gap = std::min(std::abs(rect.right() + 1 - chart.left()), std::abs(chart.right() + 1 - rect.left()));
        const int shared = std::min(rect.bottom(), chart.bottom()) - std::max(rect.top(), chart.top());
        // The two must share more than half the height of the shorter one: with heights of 300 and
        // 400, more than 150 pixels. This keeps out a list that merely stands near a corner of the
        // chart.
        if (gap < bestGap && shared * 2 > std::min(rect.height(), chart.height())) {
            best = list;
            bestGap = gap;
        }
    }
    return best;
}

// A bar measured off the screen. Its value is read back from where its end was painted, not taken
// from the bar set, so that a bar drawn in the wrong place is noticed.
struct TDrawnBar {
    double top, bottom;  // global y
    double value;
};

// Checks that each bar stands beside the list row it belongs to. It reads the bars off the scene,
// finds the list column whose figures they follow, then goes down the rows and compares each
// figure with the bar at the same height. If the chart has no such list or no such column, there
// is nothing to compare and it reports nothing.
void CheckBarsBesideRows(QWidget* root, const QChartView& view, const QString& where,
                         std::vector<TChartFinding>& findings) {
    QChart* chart = view.chart();
    const QHorizontalBarSeries* series = nullptr;
    QBarSet* set = nullptr;
    int sets = 0;
    for (QAbstractSeries* s : chart->series())
        if (auto* bars = qobject_cast<QHorizontalBarSeries*>(s))
            for (QBarSet* b : bars->barSets())
                if (b->count() > 0) {
                    series = bars;
                    set = b;
                    ++sets;
                }
    // A row can be matched to one bar only. With several filled sets, or none, the pairing has no
    // meaning and the check does not apply.
    if (sets != 1) return;
    QTreeWidget* list = ListBeside(root, view, set->count());
    if (!list) return;

    // The bars as drawn: rectangles in the set's colours inside the plot area.
    const QRectF plot = chart->plotArea();
    // The place bars start from. If the axis does not include 0, they start at the edge of the
    // plot area, which the clamp reproduces. The const_cast is there because Qt's mapping
    // functions take a pointer to a non-const series.
    const double zero = std::clamp(chart->mapToPosition(QPointF(0, 0), const_cast<QHorizontalBarSeries*>(series)).x(),
                                   plot.left(), plot.right());
    std::vector<TDrawnBar> bars;
    const QLegend* legend = chart->legend();
    for (QGraphicsItem* item : view.items()) {
        const auto* rect = dynamic_cast<const QGraphicsRectItem*>(item);
        if (!rect || !rect->isVisible() || (legend && legend->isAncestorOf(rect))) continue;
        const QColor colour = rect->brush().color();
        // A selected bar is painted in the set's other colour and has to be recognised as well.
        if (colour != set->color() && colour != set->selectedColor()) continue;
        const QRectF scene = rect->sceneBoundingRect();
        if (!plot.adjusted(-1, -1, 1, 1).contains(scene.center())) continue;
        // The end farther from zero carries the value: the right one for a positive bar, the left
        // one for a negative one.
        const double far =
            std::abs(scene.left() - zero) > std::abs(scene.right() - zero) ? scene.left() : scene.right();
        const double value =
            chart->mapToValue(QPointF(far, scene.center().y()), const_cast<QHorizontalBarSeries*>(series)).x();
        const QPoint top = view.mapToGlobal(view.mapFromScene(QPointF(scene.left(), scene.top())));
        const QPoint bottom = view.mapToGlobal(view.mapFromScene(QPointF(scene.left(), scene.bottom())));
        bars.push_back({double(top.y()), double(bottom.y()), value});
    }
    // Two points one pixel apart, mapped back to values, give the axis's resolution. An axis of 0
    // to 1000 over 500 pixels makes 2 a pixel, and with kBarPixels a tolerance of 5.
    const double perPixel = std::abs(
        chart->mapToValue(QPointF(plot.left() + 1, plot.top()), const_cast<QHorizontalBarSeries*>(series)).x() -
        chart->mapToValue(QPointF(plot.left(), plot.top()), const_cast<QHorizontalBarSeries*>(series)).x());
    const double tolerance = perPixel * kBarPixels;

    // The column the bars follow: its figures, sorted and scaled by one factor, are the bars' values.
    std::vector<double> drawn;
    // Both the set's values and each column's figures are sorted before they are compared, so the
    // column is found even when the bars are in the wrong order. That wrong order is then reported
    // row by row below.
    for (int i = 0; i < set->count(); ++i) drawn.push_back(set->at(i));
    std::sort(drawn.begin(), drawn.end());
    int column = -1;
    double factor = 0;
    // A column has to fit within the tolerance to be taken at all. After that each candidate must
    // do at least as well as the best so far, so of two equal columns the later one is used.
    double bestError = tolerance;
    for (int c = 0; c < list->columnCount(); ++c) {
        // A column squeezed to 2 pixels or less counts as hidden, since no one can read its
        // figures beside the bars.
        if (list->isColumnHidden(c) || list->columnWidth(c) <= 2) continue;
        std::vector<double> figures;
        bool all = true;
        for (int r = 0; r < list->topLevelItemCount() && all; ++r) {
            const auto f = Figure(list->topLevelItem(r)->text(c));
            if (f)
                figures.push_back(*f);
            else
                all = false;
        }
        // One cell that holds no figure rules the column out. This leaves as many figures as there
        // are bars, which the pairwise comparison below relies on.
        if (!all || figures.empty()) continue;
        std::sort(figures.begin(), figures.end());
        // In a sorted list the value of greatest magnitude is at one of the ends; it is returned
        // with its sign.
        const auto largest = [](const std::vector<double>& v) {
            return std::abs(v.front()) > std::abs(v.back()) ? v.front() : v.back();
        };
        if (largest(figures) == 0) continue;
        // The chart may draw the column in another unit. A largest figure of 2,000,000 against a
        // largest bar of 2,000 gives a factor of 0.001. A column of zeros has no factor, and a
        // negative one would turn the order round, so both are passed over.
        const double k = largest(drawn) / largest(figures);
        if (k <= 0) continue;
        double error = 0;
        for (std::size_t i = 0; i < figures.size(); ++i) error = std::max(error, std::abs(drawn[i] - k * figures[i]));
        if (error <= bestError) {
            bestError = error;
            column = c;
            factor = k;
        }
    }
    if (column < 0) return;

    const QString header = list->headerItem() ? list->headerItem()->text(column) : QString();
    // From here on the order counts: rows are taken from the top, each with the bar that crosses
    // the middle of the row on the screen.
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = list->topLevelItem(r);
        const QRect rowRect = list->visualItemRect(row);
        const double middle = list->viewport()->mapToGlobal(rowRect.center()).y();
        // The row's figure on the scale of the bars. The column was chosen because all its cells
        // hold figures, so the fallback of 0 is not expected to be used.
        const double expected = factor * Figure(row->text(column)).value_or(0);
        const TDrawnBar* beside = nullptr;
        for (const TDrawnBar& bar : bars)
            if (bar.top <= middle && middle <= bar.bottom) beside = &bar;
        // Some lists leave the first column blank; the second then names the row in the finding.
        QString name = row->text(0).isEmpty() && list->columnCount() > 1 ? row->text(1) : row->text(0);
        if (!beside) {
            // A figure too small to be seen may well have no bar. With a tolerance of 5, a row
            // worth 3 passes without one and a row worth 40 does not.
            if (std::abs(expected) > tolerance)
                findings.push_back(
                    {where,
                     QStringLiteral("no bar beside row %1 (%2) of %3").arg(r + 1).arg(name, list->objectName())});
            continue;
        }
        // The message divides the bar's value by the factor, so that both numbers are in the
        // list's unit and can be compared by eye.
        if (std::abs(beside->value - expected) > tolerance)
            findings.push_back({where, QStringLiteral("the bar beside row %1 (%2) of %3 shows %4, the row's %5 says %6")
                                           .arg(r + 1)
                                           .arg(name, list->objectName())
                                           .arg(beside->value / factor)
                                           .arg(header, row->text(column).trimmed())});
    }
}

// --- Legends, figures and category labels ------------------------------------------------------

const char* const kDeclaresLegend = "drawncheck_legend";

// The pointers go into the caller's vector, which must outlive the result and not grow meanwhile.
std::vector<const TDrawnText*> LegendTexts(const std::vector<TDrawnText>& texts) {
    std::vector<const TDrawnText*> legend;
    for (const TDrawnText& t : texts)
        if (t.legend) legend.push_back(&t);
    return legend;
}

// Applies only to views that carry the property. It counts the entries the chart ought to have and
// the legend texts found, whether Qt's legend or the chart itself drew them.
void CheckDeclaredLegend(const QChartView& view, const std::vector<TDrawnText>& texts, const QString& where,
                         std::vector<TChartFinding>& findings) {
    if (!view.property(kDeclaresLegend).toBool()) return;
    // A pie needs an entry for each slice, a bar series one for each set with a label, any other
    // series one if it has a name. Sets and series without a name are not expected in the legend.
    int expected = 0;
    QString what = QStringLiteral("series");
    for (QAbstractSeries* series : view.chart()->series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            expected += static_cast<int>(pie->count());
            what = QStringLiteral("slices");
        } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets()) expected += set->label().isEmpty() ? 0 : 1;
        } else if (!series->name().isEmpty()) {
            ++expected;
        }
    }
    const int drawn = static_cast<int>(LegendTexts(texts).size());
    // More texts than entries are accepted, as a chart may split an entry or add a heading; only
    // too few are a finding.
    if (expected == 0 || drawn >= expected) return;
    findings.push_back({where, drawn == 0 ? QStringLiteral("declares a legend and draws none (%1 %2)").arg(expected).arg(what)
                                          : QStringLiteral("draws %1 legend entries for %2 %3").arg(drawn).arg(expected).arg(what)});
}

// A pie's legend may write each slice's share after its label. This compares that share with the
// slice itself, so that the numbers cannot drift from the picture.
void CheckPieLegendTexts(const QChartView& view, const std::vector<TDrawnText>& texts, const QString& where,
                         std::vector<TChartFinding>& findings) {
    // What may follow the label: at least one blank, a number and a percent sign, as in "
    // 12.50%". Without the blank, label and share would read as one word.
    static const QRegularExpression share(QStringLiteral("^\\s+(-?[0-9][0-9,]*(?:\\.[0-9]+)?)%$"));
    for (QAbstractSeries* series : view.chart()->series()) {
        auto* pie = qobject_cast<QPieSeries*>(series);
        if (!pie) continue;
        for (const TDrawnText* entry : LegendTexts(texts)) {
            const QString text = entry->text.trimmed();
            // The slice whose label the entry begins with, the longest label where several do.
            const QPieSlice* slice = nullptr;
            // Labels can begin with one another. With slices "Bank" and "Bank loans", the entry
            // "Bank loans  30.00%" begins with both, and the shorter one would leave "loans" in
            // front of the share.
            for (const QPieSlice* s : pie->slices()) {
                const QString label = s->label().trimmed();
                if (!label.isEmpty() && text.startsWith(label) &&
                    (!slice || label.size() > slice->label().trimmed().size()))
                    slice = s;
            }
            if (!slice) continue;
            const QString label = slice->label().trimmed();
            const QString rest = text.mid(label.size());
            // An entry that is just the label gives no share, so there is nothing to verify.
            if (rest.isEmpty()) continue;
            const QRegularExpressionMatch match = share.match(rest);
            if (!match.hasMatch()) {
                findings.push_back({where, QStringLiteral("legend entry \"%1\" is not the label \"%2\", a gap and its part")
                                               .arg(text, label)});
                continue;
            }
            const double part = QString(match.captured(1)).remove(',').toDouble();
            // Room for rounding to two decimals and little more: 33.33% passes for a third of the
            // pie, 33% does not. Qt gives the share as a fraction, hence the factor of 100.
            if (std::abs(part - slice->percentage() * 100) > 0.011)
                findings.push_back({where, QStringLiteral("legend entry \"%1\" gives %2% where the slice is %3% of the pie")
                                               .arg(text)
                                               .arg(part)
                                               .arg(slice->percentage() * 100, 0, 'f', 2)});
        }
    }
}

// Looks at every drawn text, legend and labels included, since an exponent such as 1.5e+06 can
// come from any number formatted without a fixed notation.
void CheckScientificFigures(const std::vector<TDrawnText>& texts, const QString& where,
                            std::vector<TChartFinding>& findings) {
    for (const TDrawnText& t : texts)
        if (IsScientific(t.text))
            findings.push_back({where, QStringLiteral("figure \"%1\" drawn in scientific notation").arg(t.text)});
}

// The number of categories: the most bars of a set, or points of a line.
int Categories(const QChart& chart, bool* across) {
    // The widest series decides. A pie adds nothing, so a chart of pies alone has 0 categories and
    // its caller stops there.
    int count = 0;
    *across = false;
    for (QAbstractSeries* series : chart.series()) {
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            *across = *across || bars->type() == QAbstractSeries::SeriesTypeHorizontalBar ||
                      bars->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar ||
                      bars->type() == QAbstractSeries::SeriesTypeHorizontalPercentBar;
            for (QBarSet* set : bars->barSets()) count = std::max(count, static_cast<int>(set->count()));
        } else if (auto* line = qobject_cast<QXYSeries*>(series)) {
            count = std::max(count, static_cast<int>(line->count()));
        }
    }
    return count;
}

// Works for any chart, as it does not need the category names: it divides the plot area into equal
// shares and looks which of them has a label beside it. CheckCategoriesLabelled is the stricter
// check for charts that record their names.
void CheckCategoryLabels(const QChartView& view, const std::vector<TDrawnText>& texts, const QString& where,
                         std::vector<TChartFinding>& findings) {
    const QChart& chart = *view.chart();
    bool across = false;  // bars lying along the rows: the categories down the left side
    const int count = Categories(chart, &across);
    if (count == 0) return;
    const QList<QAbstractAxis*> axes = chart.axes(across ? Qt::Vertical : Qt::Horizontal);
    if (axes.isEmpty() || !axes.front()->isVisible() || !axes.front()->labelsVisible()) return;
    // Titles stand beside the plot area just as labels do. Left in, a title would pass for the
    // label of some category.
    QStringList titles{chart.title()};
    for (QAbstractAxis* axis : chart.axes()) titles << axis->titleText();
    const QRectF plot = view.mapFromScene(chart.plotArea()).boundingRect();
    // Each category's share of the axis: 600 pixels for 12 categories make 50 each.
    const double slot = (across ? plot.height() : plot.width()) / count;
    std::vector<bool> labelled(static_cast<std::size_t>(count), false);
    double widest = 0;
    int drawn = 0;
    for (const TDrawnText& t : texts) {
        if (t.legend || titles.contains(t.text)) continue;
        const bool beside = across ? t.rect.right() <= plot.left() + 1 : t.rect.top() >= plot.bottom() - 1;
        if (!beside) continue;
        const double along = across ? t.rect.center().y() - plot.top() : t.rect.center().x() - plot.left();
        // The share the label's centre falls into: at 130 pixels with shares of 50 it is number 2,
        // the third. The clamp keeps a label centred slightly past the plot's edge with the first
        // or last category.
        const int at = std::clamp(static_cast<int>(std::floor(along / slot)), 0, count - 1);
        labelled[static_cast<std::size_t>(at)] = true;
        widest = std::max(widest, across ? t.rect.height() : t.rect.width());
        ++drawn;
    }
    const int shown = static_cast<int>(std::count(labelled.begin(), labelled.end(), true));
    if (shown == count) return;
    if (drawn == 0) {
        findings.push_back({where, QStringLiteral("no category label drawn for %1 categories").arg(count)});
        return;
    }
    // Room: a label and a gap (wider between labels side by side) in each category's share of the axis.
    if (widest + (across ? 4 : 8) <= slot) {
        findings.push_back({where, QStringLiteral("%1 of %2 categories labelled though each has the room (%3 px for a label of %4 px)")
                                       .arg(shown)
                                       .arg(count)
                                       .arg(qRound(slot))
                                       .arg(qRound(widest))});
        return;
    }
    // Where labels have to be thinned out, the first and the last must stay, since they tell what
    // range the axis covers. If both are missing, the finding names the first.
    if (!labelled.front() || !labelled.back())
        findings.push_back({where, QStringLiteral("the %1 category of %2 has no label")
                                       .arg(!labelled.front() ? QStringLiteral("first") : QStringLiteral("last"))
                                       .arg(count)});
}

// The counterpart of the overlap check in CheckTexts, which leaves out texts centred in the plot
// area. Value labels are small and close together, so here more than 1 pixel each way is already a
// finding.
void CheckMarksApart(const QChartView& view, const std::vector<TDrawnText>& texts, const QString& where,
                     std::vector<TChartFinding>& findings) {
    const QRectF plot = view.mapFromScene(view.chart()->plotArea()).boundingRect();
    std::vector<const TDrawnText*> inside;
    for (const TDrawnText& t : texts)
        if (!t.legend && plot.contains(t.rect.center())) inside.push_back(&t);
    for (std::size_t a = 0; a < inside.size(); ++a)
        for (std::size_t b = a + 1; b < inside.size(); ++b) {
            const QRectF both = inside[a]->rect.intersected(inside[b]->rect);
            if (both.width() > 1 && both.height() > 1)
                findings.push_back({where, QStringLiteral("value labels \"%1\" and \"%2\" are drawn over each other")
                                               .arg(inside[a]->text, inside[b]->text)});
        }
}

// --- What a chart means -----------------------------------------------------------------------
// The kit's charts record what they draw: the value axis's picture and every category's label
// (view properties), and on each figure's text its value and picture.

const char* const kValuePicture = "drawncheck_valuepicture";
// A string list with one label for each category, in order: the index in the list is also the
// category's position on the axis.
const char* const kCategories = "drawncheck_categories";
// The line under the chart. If the property is not set or blank, CheckFoot has nothing to look
// for.
const char* const kFoot = "drawncheck_foot";
// Data slots on a figure's text item, next to slot 0 with its kind: here the unrounded value, in
// the next one the picture string it was written with.
constexpr int kFigureKey = 1;
constexpr int kPictureKey = 2;

// The two things about a number picture that the checks need: how finely a figure is rounded and
// whether it may contain separators.
struct TPicture {
    int decimals = 0;
    bool grouped = false;  // thousands separators
};

// Reads the first section of a picture: "#,##0.00;(#,##0.00)" gives two decimals and separators.
// Scanning stops at the semicolon, so the section for negative figures cannot add to the count of
// decimals.
TPicture ReadPicture(const QString& picture) {
    TPicture read;
    bool quoted = false, after = false;
    for (const QChar c : picture) {
        // Text in quotes is literal. A dot or comma within it must not be taken for a decimal
        // point or a separator.
        if (c == '"' || c == '\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == ';') break;
        if (c == '.' && !after) {
            after = true;
        } else if (c == ',' && !after) {
            read.grouped = true;
        } else if (after && (c == '0' || c == '#')) {
            // Optional places count as well, so "0.0#" gives two decimals. The first character
            // after them that is neither a place nor a comma, such as a percent sign, ends the
            // picture.
            ++read.decimals;
        } else if (after && c != ',') {
            break;
        }
    }
    return read;
}

// The figure a text writes: one number, its separators where the picture puts them; none when
// the text holds no such figure.
std::optional<double> WrittenFigure(const QString& text, bool grouped) {
    static const QRegularExpression number(QStringLiteral("-?[0-9][0-9,]*(?:\\.[0-9]+)?"));
    static const QRegularExpression groups(QStringLiteral("^-?[0-9]{1,3}(?:,[0-9]{3})*(?:\\.[0-9]+)?$"));
    QRegularExpressionMatchIterator all = number.globalMatch(text);
    if (!all.hasNext()) return std::nullopt;
    const QString figure = all.next().captured(0);
    // A second number makes the text ambiguous: "2024-05" reads as 2024 and -05, and so counts as
    // no figure.
    if (all.hasNext()) return std::nullopt;
    // Commas are accepted only if the picture has them and they divide the digits in threes:
    // "1,234.5" passes, "12,34" does not. A figure without any comma is not refused, even if the
    // picture would put one.
    if (figure.contains(',') && (!grouped || !groups.match(figure).hasMatch())) return std::nullopt;
    bool ok = false;
    const double value = QString(figure).remove(',').toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

bool KitText(const TDrawnText& t, const char* key) { return t.item->data(kLegendKey).toString() == QLatin1String(key); }

// The bars, lines and axes of a chart as it maps them.
struct TPlotted {
    // The first line or bar series found. Qt needs a series to know which axes a point refers to;
    // it stays null for a pie, and the callers stop or leave out their mapping then.
    QAbstractSeries* mapping = nullptr;  // a series on the chart's axes
    bool across = false;                 // bars lying along the rows: the values run left to right
    // For stacked bars these are the ends of the stacks, not the single parts, because the ends
    // decide how far the axis has to reach.
    std::vector<double> values;          // every value drawn: the lines' points and the bars' ends
    std::vector<QBarSet*> sets;
};

// Gathers once what the checks of values, figures and categories need to turn pixels into values
// and to know the bars by their colours.
TPlotted Plotted(const QChart& chart) {
    TPlotted plotted;
    for (QAbstractSeries* series : chart.series()) {
        if (auto* line = qobject_cast<QXYSeries*>(series)) {
            plotted.mapping = plotted.mapping ? plotted.mapping : series;
            for (const QPointF& p : line->points()) plotted.values.push_back(p.y());
        } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            plotted.mapping = plotted.mapping ? plotted.mapping : series;
            const auto type = bars->type();
            plotted.across = plotted.across || type == QAbstractSeries::SeriesTypeHorizontalBar ||
                             type == QAbstractSeries::SeriesTypeHorizontalStackedBar ||
                             type == QAbstractSeries::SeriesTypeHorizontalPercentBar;
            const bool stacked = type == QAbstractSeries::SeriesTypeStackedBar ||
                                 type == QAbstractSeries::SeriesTypeHorizontalStackedBar;
            // Percent bars are drawn as shares of a whole, so their raw values do not lie on the
            // axis. Neither values nor sets are taken, and DrawnBars finds no bars for them.
            if (type == QAbstractSeries::SeriesTypePercentBar || type == QAbstractSeries::SeriesTypeHorizontalPercentBar)
                continue;
            // Positive and negative parts stack away from 0 on separate sides. Parts of 30, -10
            // and 20 in one category end at 50 and at -10, not at 40.
            std::vector<double> above, below;
            for (QBarSet* set : bars->barSets()) {
                plotted.sets.push_back(set);
                for (int i = 0; i < set->count(); ++i) {
                    if (!stacked) {
                        plotted.values.push_back(set->at(i));
                        continue;
                    }
                    const auto at = static_cast<std::size_t>(i);
                    // Sets may differ in length, so the sums grow as needed; new places start at
                    // 0.
                    above.resize(std::max(above.size(), at + 1));
                    below.resize(std::max(below.size(), at + 1));
                    (set->at(i) >= 0 ? above[at] : below[at]) += set->at(i);
                }
            }
            // A category with nothing on one side contributes a 0 there. It is the base its stack
            // stands on, and it has to lie in the labelled range too.
            plotted.values.insert(plotted.values.end(), above.begin(), above.end());
            plotted.values.insert(plotted.values.end(), below.begin(), below.end());
        }
    }
    return plotted;
}

QString FigureText(double value) { return QString::number(value, 'g', 10); }

// A value read off the drawing: as many decimals as a pixel tells apart.
QString PixelText(double value, double perPixel) {
    // At 0.04 a pixel two decimals are shown, at 25 a pixel none: more digits would claim a
    // precision the drawing does not have. Without a usable resolution it falls back to six.
    const int decimals = perPixel > 0 ? std::clamp(static_cast<int>(std::ceil(-std::log10(perPixel))), 0, 12) : 6;
    QString text = QString::number(value, 'f', decimals);
    // Zeros are dropped only behind a decimal point; otherwise 1200 would turn into 12.
    if (text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

// The bars as the scene draws them: filled rectangles in a set's colours, legend boxes aside.
std::vector<const QGraphicsRectItem*> DrawnBars(const QChartView& view, const TPlotted& plotted) {
    std::vector<const QGraphicsRectItem*> bars;
    for (QGraphicsItem* item : view.items()) {
        const auto* rect = dynamic_cast<const QGraphicsRectItem*>(item);
        // A bar of 0 has an empty rectangle and is not listed, so callers cannot count on one bar
        // for each value.
        if (!rect || !rect->isVisible() || rect->rect().isEmpty() ||
            rect->data(kLegendKey).toString() == QStringLiteral("legend"))
            continue;
        const QColor colour = rect->brush().color();
        for (QBarSet* set : plotted.sets)
            if (rect->brush().style() != Qt::NoBrush && (colour == set->color() || colour == set->selectedColor())) {
                bars.push_back(rect);
                // Two sets may share a colour. One match is enough, or the same rectangle would be
                // listed twice.
                break;
            }
    }
    return bars;
}

// The values a pixel spans along the value axis.
double ValuePerPixel(QChart& chart, const TPlotted& plotted) {
    // One step of a pixel both ways, mapped to values, of which the part along the value axis is
    // kept. The sign is dropped because values grow upwards while pixels count downwards.
    const QPointF pixel = chart.mapToValue(QPointF(1, 1), plotted.mapping) - chart.mapToValue(QPointF(0, 0), plotted.mapping);
    return std::abs(plotted.across ? pixel.x() : pixel.y());
}

// The values a drawn bar spans along the value axis, the lower first.
std::pair<double, double> BarSpan(QChart& chart, const TPlotted& plotted, const QGraphicsRectItem& bar) {
    const QRectF scene = bar.mapToScene(bar.rect()).boundingRect();
    const QPointF a = chart.mapToValue(scene.topLeft(), plotted.mapping);
    const QPointF b = chart.mapToValue(scene.bottomRight(), plotted.mapping);
    // std::minmax returns references to its arguments, which are temporaries here. The declared
    // return type copies the two numbers before those are gone; with auto as the return type the
    // caller would read dead objects.
    return std::minmax(plotted.across ? a.x() : a.y(), plotted.across ? b.x() : b.y());
}

// (a) Each value label is the value at its gridline, in the axis's picture; every value drawn lies
// within the labelled range, every bar's base too; 0 is labelled where the range holds it.
void CheckValueLabels(const QChartView& view, const std::vector<TDrawnText>& texts, const QString& where,
                      std::vector<TChartFinding>& findings) {
    // Needs the recorded picture, so it applies only to charts that store one. It first collects
    // the value labels and compares each with its place, then uses the range they cover to judge
    // the values, the bars' bases and the bars' length.
    const QVariant recorded = view.property(kValuePicture);
    if (!recorded.isValid()) return;
    QChart& chart = *view.chart();
    const TPlotted plotted = Plotted(chart);
    if (!plotted.mapping || plotted.values.empty()) return;
    const TPicture picture = ReadPicture(recorded.toString());
    QStringList titles{chart.title()};
    for (QAbstractAxis* axis : chart.axes()) titles << axis->titleText();
    const QRectF plot = view.mapFromScene(chart.plotArea()).boundingRect();
    // Turns a point of the view into a value: to the scene first, then through the axes. The
    // rounding to a whole pixel is part of the reason for the tolerance below.
    const auto valueAt = [&](const QPointF& inView) {
        const QPointF value = chart.mapToValue(view.mapToScene(inView.toPoint()), plotted.mapping);
        return plotted.across ? value.x() : value.y();
    };
    std::vector<double> labelled;
    std::vector<const TDrawnText*> row;
    for (const TDrawnText& t : texts) {
        if (t.legend || KitText(t, "category") || KitText(t, "mark") || titles.contains(t.text)) continue;
        // With bars along the rows the value axis lies at the bottom, otherwise at the left; what
        // is not on that side is no value label.
        const bool beside = plotted.across ? t.rect.top() >= plot.bottom() - 1 : t.rect.right() <= plot.left() + 1;
        if (!beside) continue;
        const std::optional<double> written = WrittenFigure(t.text, picture.grouped);
        if (!written) {
            findings.push_back({where, QStringLiteral("value label \"%1\" is no figure of the axis's picture").arg(t.text)});
            continue;
        }
        const QPointF centre = t.rect.center();
        const double at = valueAt(centre);
        const QPointF next = plotted.across ? centre + QPointF(1, 0) : centre + QPointF(0, 1);
        // The resolution is measured where the label stands, by moving one pixel along the axis.
        const double perPixel = std::abs(valueAt(next) - at);
        // On an axis of 0 to 1000 over 400 pixels, one pixel is 2.5 and the tolerance 6.25: a
        // label "500" may stand at 495 but not at 490. The tiny second term absorbs rounding of
        // large values.
        if (std::abs(*written - at) > 2.5 * perPixel + 1e-9 * std::abs(at))
            findings.push_back({where, QStringLiteral("value label \"%1\" stands at the gridline of %2").arg(t.text, FigureText(at))});
        // A label at the wrong place was reported but still counts for the range, because a reader
        // takes the range from what the labels say.
        labelled.push_back(*written);
        row.push_back(&t);
    }
    // Side by side along the bottom, the labels keep apart: "-40,000-20,000" reads as neither.
    if (plotted.across) {
        std::sort(row.begin(), row.end(), [](const TDrawnText* a, const TDrawnText* b) { return a->rect.left() < b->rect.left(); });
        for (std::size_t k = 0; k + 1 < row.size(); ++k)
            if (row[k + 1]->rect.left() - row[k]->rect.right() < kLabelsApart)
                findings.push_back({where, QStringLiteral("value labels \"%1\" and \"%2\" run together").arg(row[k]->text, row[k + 1]->text)});
    }
    if (labelled.empty()) {
        findings.push_back({where, QStringLiteral("no value label for %1 values drawn").arg(plotted.values.size())});
        return;
    }
    const auto [low, high] = std::minmax_element(labelled.begin(), labelled.end());
    const double slack = 1e-6 * std::max(*high - *low, std::abs(*high));
    int outside = 0;
    double farthest = *low;
    for (const double v : plotted.values) {
        if (v >= *low - slack && v <= *high + slack) continue;
        // The finding names one value for all that lie outside: the one farthest from the middle
        // of the range, which shows best how much the axis lacks.
        if (outside++ == 0 || std::abs(v - (*low + *high) / 2) > std::abs(farthest - (*low + *high) / 2)) farthest = v;
    }
    if (outside > 0)
        findings.push_back({where, QStringLiteral("%1 value(s) drawn outside the labelled range %2 .. %3, as far as %4")
                                       .arg(outside)
                                       .arg(FigureText(*low), FigureText(*high), FigureText(farthest))});
    // A bar's base is its end nearer to 0, as drawn: a bar starting off the labels reads as longer
    // or shorter than it is.
    const double basePixels = 1.5;
    const double baseSlack = basePixels * ValuePerPixel(chart, plotted);
    int offBase = 0;
    double farthestBase = *low;
    for (const QGraphicsRectItem* bar : DrawnBars(view, plotted)) {
        const auto [from, to] = BarSpan(chart, plotted, *bar);
        // A bar from -30 to -5 has its base at -5. A bar that starts from 0 has an end at or next
        // to 0, and that one is taken.
        const double base = std::abs(from) < std::abs(to) ? from : to;
        if (base >= *low - baseSlack && base <= *high + baseSlack) continue;
        if (offBase++ == 0 || std::abs(base - (*low + *high) / 2) > std::abs(farthestBase - (*low + *high) / 2))
            farthestBase = base;
    }
    if (offBase > 0)
        findings.push_back({where, QStringLiteral("%1 bar(s) stand on a base outside the labelled range %2 .. %3, as far as %4")
                                       .arg(offBase)
                                       .arg(FigureText(*low), FigureText(*high), PixelText(farthestBase, baseSlack / basePixels))});
    // The bars fill a good part of the labelled range: an axis running far past them shrinks them
    // to a corner of the plot. Three labels a nice step apart, one past a small value on the far
    // side of 0, may leave the bars a quarter of it.
    if (const auto drawn = DrawnBars(view, plotted); !drawn.empty() && *high > *low) {
        // The span covers all bars together, from the lowest end to the highest. Bars from 0 to 20
        // under labels from 0 to 100 fill a fifth and are reported; from 0 to 30 they pass.
        double from = 0, to = 0;
        bool first = true;
        for (const QGraphicsRectItem* bar : drawn) {
            const auto [a, b] = BarSpan(chart, plotted, *bar);
            from = first ? a : std::min(from, a);
            to = first ? b : std::max(to, b);
            first = false;
        }
        if (to - from < 0.25 * (*high - *low))
            findings.push_back({where, QStringLiteral("the bars span %1 .. %2 of the labelled range %3 .. %4")
                                           .arg(PixelText(from, baseSlack / basePixels), PixelText(to, baseSlack / basePixels),
                                                FigureText(*low), FigureText(*high))});
    }
    // Labels -50 and 50 without a 0 between them leave the reader to guess where the sign changes.
    // Comparing exactly is right here, as the values were parsed from text and "0.00" gives
    // precisely 0.
    if (*low < 0 && *high > 0 && std::none_of(labelled.begin(), labelled.end(), [](double v) { return v == 0; }))
        findings.push_back({where, QStringLiteral("the labelled range %1 .. %2 holds 0 and does not label it").arg(FigureText(*low), FigureText(*high))});
}

// Relative luminance as the web's accessibility guidelines define it: each channel is made linear,
// then weighted by how bright the eye sees it. Black gives 0, white 1.
double Luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double x = Luminance(a), y = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The ratio
    // runs from 1 for equal colours to 21 for black on white.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

bool SegmentMeets(QLineF segment, const QRectF& rect) {
    // The ends are tested first because a short segment wholly inside the rectangle crosses none
    // of its sides.
    if (rect.contains(segment.p1()) || rect.contains(segment.p2())) return true;
    const QLineF sides[] = {{rect.topLeft(), rect.topRight()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()},
                            {rect.bottomLeft(), rect.topLeft()}};
    for (const QLineF& side : sides)
        if (segment.intersects(side, nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

// (b) Each figure is its value in its picture, and nothing lies over it: no bar drawn above it,
// none under it in a colour it does not show on, no line through it, no other text on it.
void CheckFigures(const QChartView& view, const std::vector<TDrawnText>& texts, const QString& where,
                  std::vector<TChartFinding>& findings) {
    // Takes each figure the kit marked and asks in turn: is it the right number, is it at its own
    // bar, can it be read on what lies under it, and is it clear of lines and other texts. Figures
    // inside and beyond their bars are collected on the way and compared with each other at the
    // end.
    QChart& chart = *view.chart();
    const TPlotted plotted = Plotted(chart);
    const QRectF plot = view.mapFromScene(chart.plotArea()).boundingRect();
    const std::vector<const QGraphicsRectItem*> bars = DrawnBars(view, plotted);
    QStringList insideBars, beyondRoomyBars;
    for (const TDrawnText& t : texts) {
        // Texts without a recorded value are left alone; there would be nothing to compare them
        // with.
        if (!KitText(t, "mark") || !t.item->data(kFigureKey).isValid()) continue;
        const double value = t.item->data(kFigureKey).toDouble();
        const QString picture = t.item->data(kPictureKey).toString();
        const TPicture read = ReadPicture(picture);
        const std::optional<double> written = WrittenFigure(t.text, read.grouped);
        const double unit = std::pow(10.0, -read.decimals);
        // Half a unit of the last decimal is the most that rounding can change. With two decimals,
        // 12.345 may be written 12.34 or 12.35, but 12.36 is reported. A wrong number is not
        // checked for its place as well.
        if (!written || std::abs(*written - value) > unit * 0.5001 + 1e-9 * std::abs(value)) {
            findings.push_back({where, QStringLiteral("figure \"%1\" is not %2 in the picture \"%3\"").arg(t.text, FigureText(value), picture)});
            continue;
        }
        // Beside its own bar: across the axis within the band that bar takes (the bar as long as
        // its value), along it at the bar's end, beyond it or inside it; a figure pushed on past
        // other bars reads as theirs. A bar of 0 is drawn as nothing: no band to find.
        if (value != 0 && !bars.empty()) {
            // The figure's position across the bars, that is, which bar it belongs to: its height
            // if the bars lie along the rows, else its place from left to right.
            const double across = plotted.across ? t.rect.center().y() : t.rect.center().x();
            const double slack = 2.5 * ValuePerPixel(chart, plotted) + 1e-9 * std::abs(value);
            // Along the value axis, away from the bar's base.
            const double sign = value > 0 ? 1 : -1;
            // Measures distance in the direction the bar grows, so that one comparison serves all
            // four directions. Upright bars need the minus because view coordinates grow
            // downwards.
            const auto along = [&](const QPointF& p) { return sign * (plotted.across ? p.x() : -p.y()); };
            // The edge of the figure that faces the bar's base. Inside the bar this lies before
            // the bar's end, which makes the distance tested below negative.
            const double near = std::min(along(t.rect.topLeft()), along(t.rect.bottomRight()));
            const auto ownBar = std::find_if(bars.begin(), bars.end(), [&](const QGraphicsRectItem* bar) {
                const QRectF drawn = view.mapFromScene(bar->mapToScene(bar->rect())).boundingRect();
                const double first = plotted.across ? drawn.top() : drawn.left();
                const double last = plotted.across ? drawn.bottom() : drawn.right();
                const auto [from, to] = BarSpan(chart, plotted, *bar);
                const double end = std::max(along(drawn.topLeft()), along(drawn.bottomRight()));
                // Three conditions together: the figure is level with the bar, the bar is as long
                // as the value, and the figure starts at most kFigureReach pixels past its end.
                // The length tells the parts of a stack apart, as they share one band.
                return across >= first - 0.5 && across <= last + 0.5 && std::abs(to - from - std::abs(value)) <= slack &&
                       near - end <= kFigureReach;
            });
            if (ownBar == bars.end()) {
                findings.push_back({where, QStringLiteral("figure \"%1\" lies outside the band of its bar").arg(t.text)});
            } else {
                // Inside its bar or wholly beyond its end: a figure across the end reads as neither.
                const QRectF bar = view.mapFromScene((*ownBar)->mapToScene((*ownBar)->rect())).boundingRect();
                const double barFrom = plotted.across ? bar.left() : bar.top();
                const double barTo = plotted.across ? bar.right() : bar.bottom();
                // The glyph box is taken in by a pixel at both ends, so a figure that just touches
                // the bar's end is not said to lie across it.
                const double from = plotted.across ? t.rect.left() + 1 : t.rect.top() + 1;
                const double to = plotted.across ? t.rect.right() - 1 : t.rect.bottom() - 1;
                // Inside means between both ends with half a pixel to spare. If it is not inside
                // but still meets the bar, it lies across an end; if it does not meet it, it
                // stands beyond.
                const bool inside = from >= barFrom - 0.5 && to <= barTo + 0.5;
                if (!inside && to > barFrom + 0.5 && from < barTo - 0.5)
                    findings.push_back({where, QStringLiteral("figure \"%1\" lies across the end of its bar").arg(t.text)});
                else if (inside)
                    insideBars << t.text;
                else if (barTo - barFrom >= to - from + 2 + 2 * kInsideGap)
                    beyondRoomyBars << t.text;
            }
        }
        const QRectF glyphs = t.rect.adjusted(1, 1, -1, -1);
        // The same box in scene coordinates, which is where the lines' points are mapped to
        // further down.
        const QRectF scene = view.mapToScene(glyphs.toRect()).boundingRect();
        for (const QGraphicsRectItem* bar : bars) {
            const QRectF drawn = view.mapFromScene(bar->sceneBoundingRect()).boundingRect();
            const QRectF both = drawn.intersected(glyphs);
            if (both.width() <= 1 || both.height() <= 1) continue;
            // Which of the two the scene paints last where they meet.
            const QList<QGraphicsItem*> stack =
                view.scene()->items(view.mapToScene(both.center().toPoint()), Qt::IntersectsItemShape, Qt::DescendingOrder);
            const qsizetype barAt = stack.indexOf(const_cast<QGraphicsRectItem*>(bar));
            const qsizetype textAt = stack.indexOf(const_cast<QGraphicsTextItem*>(t.item));
            if (barAt >= 0 && (textAt < 0 || barAt < textAt)) {
                findings.push_back({where, QStringLiteral("figure \"%1\" is covered by a bar").arg(t.text)});
                break;
            }
            // A text on top of a bar also has to stand out from it. Below a contrast of 3 to 1 the
            // digits are hard to tell from the bar.
            if (Contrast(t.item->defaultTextColor(), bar->brush().color()) < 3) {
                findings.push_back({where, QStringLiteral("figure \"%1\" stands on a bar in a colour that does not show").arg(t.text)});
                break;
            }
        }
        for (QAbstractSeries* series : chart.series()) {
            auto* line = qobject_cast<QXYSeries*>(series);
            if (!line || !line->isVisible()) continue;
            const QList<QPointF> points = line->points();
            bool crossed = false;
            // Goes along the line piece by piece and stops at the first that meets the figure, so
            // each line gives at most one finding for it.
            for (qsizetype i = 0; i + 1 < points.size() && !crossed; ++i)
                crossed = SegmentMeets(QLineF(chart.mapToPosition(points[i], line), chart.mapToPosition(points[i + 1], line)), scene);
            if (crossed) findings.push_back({where, QStringLiteral("figure \"%1\" is crossed by the line \"%2\"").arg(t.text, line->name())});
        }
        // Other figures inside the plot are compared by the check of marks apart. A text on the
        // figure's line keeps a gap wider than a blank: else the two read as one ("2024.09 -23,336.07").
        for (const TDrawnText& other : texts) {
            if (&other == &t || (plot.contains(other.rect.center()) && plot.contains(t.rect.center()))) continue;
            const QRectF both = other.rect.intersected(t.rect);
            if (both.width() > 1 && both.height() > 1) {
                findings.push_back({where, QStringLiteral("figure \"%1\" lies on the text \"%2\"").arg(t.text, other.text)});
                continue;
            }
            // How much of their height the two texts share. Above half of the lower one they count
            // as standing on one line, and only then does the gap between them matter.
            const double line = std::min(t.rect.bottom(), other.rect.bottom()) - std::max(t.rect.top(), other.rect.top());
            // One of the two differences is the real gap and the other is negative, so the greater
            // is right whichever text comes first.
            const double gap = std::max(other.rect.left() - t.rect.right(), t.rect.left() - other.rect.right());
            if (line > std::min(t.rect.height(), other.rect.height()) / 2 && gap < kTextsApart)
                findings.push_back({where, QStringLiteral("figure \"%1\" runs into the text \"%2\" (%3 px apart)")
                                               .arg(t.text, other.text)
                                               .arg(gap, 0, 'f', 1)});
        }
    }
    // One rule a chart as far as the room allows: where figures stand inside their bars, none
    // stands beyond a bar that would hold it.
    if (!insideBars.isEmpty() && !beyondRoomyBars.isEmpty())
        findings.push_back({where, QStringLiteral("figures %1 stand beyond bars that hold them, %2 inside theirs")
                                       .arg(Shown(beyondRoomyBars), Shown(insideBars))});
}

// The width of a text's glyphs, their outlines from the first to the last.
double InkWidth(const QFont& font, const QString& text) {
    // The outline leaves out the blank space a font keeps before and after its glyphs, which the
    // advance includes. Gaps between labels are judged by what is seen.
    QPainterPath glyphs;
    glyphs.addText(0, 0, font, text);
    return glyphs.boundingRect().width();
}

// (c) Every category whose label would fit, centred under its category and apart from every
// other text, has it; each label drawn stands under its own category.
void CheckCategoriesLabelled(const QChartView& view, const std::vector<TDrawnText>& texts, const QString& where,
                             std::vector<TChartFinding>& findings) {
    // Uses the recorded names to check both directions: a drawn label must belong to the nearest
    // category, and a category without one must really lack the room. The room is found by laying
    // out the missing label as it would be drawn and looking for texts in its way.
    const QStringList categories = view.property(kCategories).toStringList();
    QChart& chart = *view.chart();
    const TPlotted plotted = Plotted(chart);
    if (categories.isEmpty() || !plotted.mapping) return;
    const QRectF plot = view.mapFromScene(chart.plotArea()).boundingRect();
    // The centre of a category in view coordinates. Categories stand at the whole numbers 0, 1, 2
    // and so on along their axis.
    const auto middle = [&](int place) {
        const QPointF at = view.mapFromScene(chart.mapToPosition(
            plotted.across ? QPointF(0, place) : QPointF(place, 0), plotted.mapping));
        return plotted.across ? at.y() : at.x();
    };
    const int count = static_cast<int>(categories.size());
    std::vector<bool> labelled(static_cast<std::size_t>(count), false);
    // Taken from the labels that are drawn, so a missing one is measured in the same font and on
    // the same line.
    std::optional<QFont> font;
    std::optional<double> under;  // where the labels' tops (or right ends) lie
    for (const TDrawnText& t : texts) {
        if (!KitText(t, "category")) continue;
        // Zero-width spaces may be added to a drawn label without being seen; the recorded name
        // does not have them.
        const QString label = QString(t.text).remove(QChar(0x200B));
        const double along = plotted.across ? t.rect.center().y() : t.rect.center().x();
        int nearest = 0;
        for (int p = 1; p < count; ++p)
            if (std::abs(middle(p) - along) < std::abs(middle(nearest) - along)) nearest = p;
        if (categories[nearest] != label) {
            findings.push_back({where, QStringLiteral("category label \"%1\" stands under \"%2\"").arg(label, categories[nearest])});
            // A misplaced label does not count for the category it stands under, which may then be
            // reported as missing its own.
            continue;
        }
        labelled[static_cast<std::size_t>(nearest)] = true;
        font = t.item->font();
        under = plotted.across ? t.rect.right() : t.rect.top();
    }
    if (!font) {
        // None drawn: each would stand in the axis's font beside the plot area, as the kit draws them.
        const QList<QAbstractAxis*> axes = chart.axes(plotted.across ? Qt::Vertical : Qt::Horizontal);
        if (axes.isEmpty()) return;
        font = axes.front()->labelsFont();
        under = plotted.across ? plot.left() - 2 : plot.bottom() + 2;
    }
    const QFontMetricsF metrics(*font);
    const QRectF room = QRectF(view.viewport()->rect());
    for (int p = 0; p < count; ++p) {
        if (labelled[static_cast<std::size_t>(p)] || categories[p].trimmed().isEmpty()) continue;
        const QRectF ink = metrics.tightBoundingRect(categories[p]);
        // The width is the advance, which decides how the text is centred; the height is that of
        // the glyphs, without the spare space of a line.
        const QSizeF size(metrics.horizontalAdvance(categories[p]), ink.height());
        const double inkWidth = InkWidth(*font, categories[p]);
        QRectF box(QPointF(), size);
        if (plotted.across) {
            box.moveRight(*under);
            box.moveTop(middle(p) - size.height() / 2);
        } else {
            box.moveTop(*under);
            box.moveLeft(middle(p) - size.width() / 2);
        }
        // Down the left side the plot gives way to the labels' width: only a row's height is room.
        if (plotted.across ? box.top() < room.top() || box.bottom() > room.bottom() : !room.contains(box)) continue;
        // Side by side, a gap of 4 px (half on each) between the glyphs: a text's advance holds
        // the bearings of its first and last glyph, blank already.
        const auto inked = [](const QRectF& rect, double width) {
            return QRectF(rect.center().x() - width / 2, rect.top(), width, rect.height());
        };
        // Half of the gap is added to each text, so the two halves just touch at the least
        // distance. Glyphs ending at 100 and starting at 104 leave room; starting at 103 they
        // overlap by 1 and do not. Rows need only a pixel each.
        const QRectF needs = plotted.across ? box.adjusted(0, -1, 0, 1) : inked(box, inkWidth).adjusted(-2, 0, 2, 0);
        bool free = true;
        // Texts of every kind can be in the way, legend and titles included, not just other
        // labels.
        for (const TDrawnText& t : texts) {
            const QRectF other = plotted.across
                                     ? t.rect.adjusted(0, -1, 0, 1)
                                     : inked(t.rect, InkWidth(t.item->font(), t.text)).adjusted(-2, 0, 2, 0);
            if (other.intersected(needs).width() > 0.5 && other.intersected(needs).height() > 0.5) free = false;
        }
        if (free)
            findings.push_back({where, QStringLiteral("category \"%1\" has the room for its label and none is drawn (%2 px for %3 px)")
                                           .arg(categories[p])
                                           .arg(qRound(plotted.across ? plot.height() / count : plot.width() / count))
                                           .arg(qRound(plotted.across ? size.width() : inkWidth))});
    }
}

// A category axis draws a gridline and a tick where each category starts: inside the axis's range
// every one of them stands at a labelled value (the end of a category).
void CheckGridlines(const QChartView& view, const QString& where, std::vector<TChartFinding>& findings) {
    // Only axes built from named ranges are looked at; on these a range ends at the value its
    // label names, and the next one starts there.
    for (QAbstractAxis* axis : view.chart()->axes()) {
        auto* categories = qobject_cast<QCategoryAxis*>(axis);
        if (!categories || !categories->isVisible() || (!categories->isGridLineVisible() && !categories->isLineVisible()))
            continue;
        const QStringList labels = categories->categoriesLabels();
        const double low = categories->min(), high = categories->max();
        const double slack = (high - low) * 1e-6;
        for (const QString& label : labels) {
            const double start = categories->startValue(label);
            // The ends of the axis are its border, not gridlines, and need no label for this
            // check.
            if (start <= low + slack || start >= high - slack) continue;
            // With labels ending at 0, 50 and 100, the range that starts at 50 is covered by the
            // label "50". A range starting at 25, where no other ends, draws a line without a
            // figure.
            const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const QString& other) {
                return std::abs(categories->endValue(other) - start) <= slack;
            });
            if (!labelled)
                findings.push_back({where, QStringLiteral("a gridline at %1 has no value label").arg(FigureText(start))});
        }
    }
}

// The chart's foot, drawn as one text (a pie's line under it, an axis's title).
void CheckFoot(const QChartView& view, const std::vector<TDrawnText>& texts, const QString& where,
               std::vector<TChartFinding>& findings) {
    // Runs of blanks count as one on both sides, so line breaks and padding do not matter. The
    // foot must be one text: split over two items, neither equals it.
    const QString foot = view.property(kFoot).toString().simplified();
    if (foot.isEmpty()) return;
    const bool drawn = std::any_of(texts.begin(), texts.end(),
                                   [&](const TDrawnText& t) { return !t.legend && t.text.simplified() == foot; });
    if (!drawn) findings.push_back({where, QStringLiteral("foot \"%1\" is not drawn").arg(foot)});
}

void CheckLegendsFiguresAndCategories(const QChartView& view, const QString& where,
                                      std::vector<TChartFinding>& findings) {
    // The texts are collected once and shared by the checks, which only read them. Several keep
    // pointers into this vector, so it must not change until they are done.
    const std::vector<TDrawnText> texts = DrawnTexts(view);
    CheckDeclaredLegend(view, texts, where, findings);
    CheckPieLegendTexts(view, texts, where, findings);
    CheckScientificFigures(texts, where, findings);
    CheckCategoryLabels(view, texts, where, findings);
    CheckMarksApart(view, texts, where, findings);
    CheckValueLabels(view, texts, where, findings);
    CheckFigures(view, texts, where, findings);
    CheckCategoriesLabelled(view, texts, where, findings);
    CheckFoot(view, texts, where, findings);
    CheckGridlines(view, where, findings);
}

}  // namespace

bool IsScientific(const QString& text) {
    // An exponent needs digits on both sides of the letter: "1.2e+06" matches, "3e" does not.
    // Static, so the pattern is compiled once.
    static const QRegularExpression scientific(QStringLiteral("[0-9](?:\\.[0-9]+)?[eE][+-]?[0-9]+"));
    return scientific.match(text).hasMatch();
}

// Runs all checks on each chart under root, in a fixed order. An empty result can also mean that
// nothing was looked at: a null root has no charts and hidden ones are skipped, so the window has
// to be shown first.
std::vector<TChartFinding> ChartFindings(QWidget* root) {
    std::vector<TChartFinding> findings;
    if (!root) return findings;
    QList<QChartView*> views = root->findChildren<QChartView*>();
    // findChildren leaves out root itself, which may be a chart view.
    if (auto* self = qobject_cast<QChartView*>(root)) views.prepend(self);
    for (QChartView* view : views) {
        if (!view->isVisible() || !view->chart() || view->size().isEmpty()) continue;
        const QString where = Where(root, view);
        CheckTexts(*view, where, findings);
        CheckBarsBesideRows(root, *view, where, findings);
        CheckLegendsFiguresAndCategories(*view, where, findings);
    }
    return findings;
}

// One line for each finding, its place first; without findings the text is empty, so it can serve
// directly as the message of a failed test.
QString FindingsText(const std::vector<TChartFinding>& findings) {
    QStringList lines;
    for (const TChartFinding& f : findings) lines << f.where + QStringLiteral(": ") + f.what;
    return lines.join('\n');
}

namespace {

// Brings texts into reading order, as the scene lists them by how they are stacked. Takes a copy
// because it sorts.
QStringList Ordered(std::vector<TDrawnText> texts, bool byX) {
    std::sort(texts.begin(), texts.end(), [byX](const TDrawnText& a, const TDrawnText& b) {
        const QPointF p = a.rect.center(), q = b.rect.center();
        if (byX) return p.x() < q.x();
        // Centres within 2 pixels in height count as one line and are read from left to right;
        // glyph boxes on a line can differ by that much.
        return std::abs(p.y() - q.y()) > 2 ? p.y() < q.y() : p.x() < q.x();
    });
    QStringList out;
    for (const TDrawnText& t : texts) out << t.text;
    return out;
}

}  // namespace

// Covers Qt's own legend as well as one the chart draws, line by line from the top.
QStringList DrawnLegend(const QChartView& chart) {
    std::vector<TDrawnText> legend;
    for (const TDrawnText& t : DrawnTexts(chart))
        if (t.legend) legend.push_back(t);
    return Ordered(legend, false);
}

// Pairs each legend text with the colour box in front of it. Only boxes marked as legend are
// considered, so an entry of Qt's own legend may keep a null box and an unset colour.
std::vector<TDrawnLegendEntry> DrawnLegendEntries(const QChartView& chart) {
    std::vector<TDrawnLegendEntry> entries;
    std::vector<const QGraphicsRectItem*> boxes;
    for (QGraphicsItem* item : chart.items())
        if (const auto* box = dynamic_cast<const QGraphicsRectItem*>(item);
            box && box->isVisible() && box->data(kLegendKey).toString() == QStringLiteral("legend"))
            boxes.push_back(box);
    for (const TDrawnText& t : DrawnTexts(chart)) {
        if (!t.legend) continue;
        TDrawnLegendEntry entry{t.text, t.rect, {}, {}};
        // The entry's box: the nearest one left of the text on its line.
        double gap = 1e9;
        for (const QGraphicsRectItem* box : boxes) {
            const QRectF rect = chart.mapFromScene(box->mapToScene(box->rect())).boundingRect();
            const double apart = t.rect.left() - rect.right();
            // A box may reach into the text by kSlack at most, must be nearer than the best so
            // far, and level with the text within half its height. With boxes 4 and 90 pixels to
            // the left, the one at 4 is taken, which matters when entries stand side by side.
            if (apart < -kSlack || apart >= gap ||
                std::abs(rect.center().y() - t.rect.center().y()) > t.rect.height() / 2)
                continue;
            gap = apart;
            entry.box = rect;
            entry.colour = box->brush().color();
        }
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const TDrawnLegendEntry& a, const TDrawnLegendEntry& b) {
        // Sorted by column, then downwards. The box gives the column, since boxes line up; an
        // entry without one uses the start of its text.
        const double ax = a.box.isNull() ? a.rect.left() : a.box.left(),
                     bx = b.box.isNull() ? b.rect.left() : b.box.left();
        return std::abs(ax - bx) > 2 ? ax < bx : a.rect.center().y() < b.rect.center().y();
    });
    return entries;
}

// What stands in the plot area, such as the figures at the bars. Like the two functions below it
// needs a view that holds a chart.
QStringList DrawnPlotTexts(const QChartView& chart) {
    const QRectF plot = chart.mapFromScene(chart.chart()->plotArea()).boundingRect();
    std::vector<TDrawnText> inside;
    for (const TDrawnText& t : DrawnTexts(chart))
        if (!t.legend && plot.contains(t.rect.center())) inside.push_back(t);
    return Ordered(inside, false);
}

// From left to right, whatever the height. Besides the axis labels this returns a title or foot
// below the plot area; a text may start up to a pixel above its edge.
QStringList DrawnBottomTexts(const QChartView& chart) {
    const QRectF plot = chart.mapFromScene(chart.chart()->plotArea()).boundingRect();
    std::vector<TDrawnText> below;
    for (const TDrawnText& t : DrawnTexts(chart))
        if (!t.legend && t.rect.top() >= plot.bottom() - 1) below.push_back(t);
    return Ordered(below, true);
}

// Texts that end at or before the plot's left edge, from the top down, with the same pixel of
// tolerance as at the bottom.
QStringList DrawnLeftTexts(const QChartView& chart) {
    const QRectF plot = chart.mapFromScene(chart.chart()->plotArea()).boundingRect();
    std::vector<TDrawnText> left;
    for (const TDrawnText& t : DrawnTexts(chart))
        if (!t.legend && t.rect.right() <= plot.left() + 1) left.push_back(t);
    return Ordered(left, false);
}

}  // namespace drawncheck
