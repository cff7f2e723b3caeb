// The chart view of the pages.
#include "fundamentals/viewer/kit/PageChart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QSet>
#include <QStackedBarSeries>
#include <QTextDocument>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

constexpr int kAxisFont = 11;
constexpr int kLabelRoom = 12;  // around an axis label's text: the axis's padding on both sides and a gap
constexpr int kSmallestLegendFont = 9;
constexpr QChar kInvisible(0x200B);  // makes equal labels distinct for the axis, drawn as nothing

bool IsBars(TSeriesKind kind) { return kind != TSeriesKind::Pie && kind != TSeriesKind::Line; }

QAbstractBarSeries* NewBarSeries(TSeriesKind kind) {
    switch (kind) {
        case TSeriesKind::HorizontalBar: return new QHorizontalBarSeries;
        case TSeriesKind::StackedBar: return new QStackedBarSeries;
        case TSeriesKind::PercentBar: return new QPercentBarSeries;
        default: return new QBarSeries;
    }
}

QCategoryAxis* NewLabelAxis() {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsFont(ViewerFont(kAxisFont));
    axis->setTitleFont(ViewerFont(kAxisFont));
    return axis;
}

void ClearLabels(QCategoryAxis* axis) {
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
}

void ActivateLayout(QChart* chart) {
    if (QGraphicsLayout* layout = chart->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// A label axis's labels fit whole when each has 1/(n + 1) of the axis's length less the padding.
int LabelsThatFit(double length, double need) { return std::max(0, static_cast<int>(length / need) - 1); }

}  // namespace

TPageChart::TPageChart(const TChartModel& model, QWidget* parent) : QChartView(parent) {
    auto* chart = new QChart;
    chart->setTitleFont(ViewerFont(12, true));
    chart->setBackgroundBrush(WinColor(kColorBase));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();  // the view draws its own legend, every entry of it
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    SetModel(model);
}

void TPageChart::SetModel(const TChartModel& model) {
    model_ = model;
    Build();
}

void TPageChart::SetSeries(std::vector<TChartSeries> series) {
    model_.series = std::move(series);
    Build();
}

void TPageChart::SetPoints(std::vector<TChartPoint> points, std::size_t series) {
    if (series >= model_.series.size()) model_.series.resize(series + 1);
    model_.series[series].points = std::move(points);
    Build();
}

void TPageChart::SetTitle(const QString& title) {
    model_.title = title;
    chart()->setTitle(title.toHtmlEscaped());
    Fit();
}

void TPageChart::SetRowsBeside(QTreeWidget* list) {
    if (rows_) {
        rows_->removeEventFilter(this);
        rows_->viewport()->removeEventFilter(this);
    }
    rows_ = list;
    if (list) {
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }
    Fit();
}

int TPageChart::CategoryCount() const {
    if (!model_.categories.isEmpty()) return static_cast<int>(model_.categories.size());
    int count = 0;
    for (const TChartSeries& s : model_.series) {
        if (s.kind == TSeriesKind::Pie) continue;
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const double at = s.points[i].at;
            count = std::max(count, (at >= 0 ? static_cast<int>(at) : static_cast<int>(i)) + 1);
        }
    }
    return count;
}

int TPageChart::Place(int index) const { return model_.reversed ? CategoryCount() - 1 - index : index; }

QString TPageChart::CategoryLabel(int index) const {
    if (!model_.categories.isEmpty()) return model_.categories.value(index);
    for (const TChartSeries& s : model_.series)
        if (s.kind != TSeriesKind::Pie && index < static_cast<int>(s.points.size()) && s.points[index].at < 0)
            return s.points[static_cast<std::size_t>(index)].label;
    return {};
}

QString TPageChart::ValueText(double value, double step) const {
    if (model_.valueText) return model_.valueText(value);
    if (!model_.valueFormat.isEmpty()) return QString::asprintf(model_.valueFormat.toUtf8().constData(), value);
    const int decimals = step > 0 ? std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6) : 0;
    return QString::number(value, 'f', decimals);
}

std::optional<std::pair<double, double>> TPageChart::FittedRange() const {
    if (model_.valueRange) return model_.valueRange;
    bool any = false, bars = false, percent = false;
    double low = 0, high = 0;
    std::vector<double> above, below;  // stacked bars: the sums on each side of zero per category
    const auto take = [&](double v) {
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    };
    for (const TChartSeries& s : model_.series) {
        if (s.kind == TSeriesKind::Pie) continue;
        bars = bars || IsBars(s.kind);
        percent = percent || (s.kind == TSeriesKind::PercentBar && !s.points.empty());
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const double v = s.points[i].value;
            if (s.kind != TSeriesKind::StackedBar) {
                take(v);
                continue;
            }
            const auto at = static_cast<std::size_t>(s.points[i].at >= 0 ? s.points[i].at : static_cast<double>(i));
            if (above.size() <= at) {
                above.resize(at + 1);
                below.resize(at + 1);
            }
            (v >= 0 ? above[at] : below[at]) += v;
        }
    }
    for (std::size_t i = 0; i < above.size(); ++i) {
        take(below[i]);
        take(above[i]);
    }
    if (percent) return std::pair{0.0, 100.0};
    if (!any) return std::nullopt;
    if (bars) {
        // Bars grow from zero, with a little room beyond the longest.
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
        return std::pair{low < 0 ? low * 1.1 : low, high > low ? high * 1.1 : low + 1};
    }
    return std::pair{low, high > low ? high : low + 1};
}

void TPageChart::Build() {
    QChart* chart = this->chart();
    chart->setTitle(model_.title.toHtmlEscaped());
    chart->setPlotArea(QRectF());
    chart->removeAllSeries();

    const int count = CategoryCount();
    horizontal_ = false;
    bool pieDone = false, anyBars = false;
    std::vector<QAbstractSeries*> onAxes;
    std::vector<std::pair<TSeriesKind, QAbstractBarSeries*>> barGroups;
    for (const TChartSeries& s : model_.series) {
        if (s.kind == TSeriesKind::Pie) {
            if (pieDone) continue;  // one pie a chart
            pieDone = true;
            auto* pie = new QPieSeries;
            for (const TChartPoint& p : s.points) {
                QPieSlice* slice = pie->append(p.label, std::max(0.0, p.value));
                // An invalid colour leaves the slice the chart's own.
                if (p.colour.isValid()) slice->setColor(p.colour);
                slice->setLabelFont(ViewerFont());
            }
            connect(pie, &QPieSeries::clicked, this, [this, pie](QPieSlice* slice) {
                if (OnPointClicked) OnPointClicked(static_cast<int>(pie->slices().indexOf(slice)));
            });
            chart->addSeries(pie);
            if (!model_.foot.isEmpty()) setToolTip(model_.foot);
            continue;
        }
        if (s.kind == TSeriesKind::Line) {
            auto* line = new QLineSeries;
            line->setName(s.name);
            line->setPen(QPen(s.colour, 2, s.style));
            line->setPointsVisible(s.marks);
            for (std::size_t i = 0; i < s.points.size(); ++i) {
                const double at = s.points[i].at >= 0 ? s.points[i].at : static_cast<double>(i);
                line->append(model_.reversed ? count - 1 - at : at, s.points[i].value);
            }
            onAxes.push_back(line);
            continue;
        }
        anyBars = true;
        horizontal_ = horizontal_ || s.kind == TSeriesKind::HorizontalBar;
        auto* set = new QBarSet(s.name);
        set->setColor(s.colour);
        set->setBorderColor(s.colour.darker(120));
        set->setLabelColor(Qt::black);  // the figures stand after the bars, on the chart's ground
        std::vector<double> values(static_cast<std::size_t>(s.points.empty() ? 0 : count), 0.0);
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const TChartPoint& p = s.points[i];
            values[static_cast<std::size_t>(Place(p.at >= 0 ? static_cast<int>(p.at) : static_cast<int>(i)))] = p.value;
        }
        for (double v : values) *set << v;
        // A second colour: the bars of points coloured otherwise.
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const QColor c = s.points[i].colour;
            if (!c.isValid() || c == s.colour) continue;
            set->setSelectedColor(c);
            set->selectBar(Place(s.points[i].at >= 0 ? static_cast<int>(s.points[i].at) : static_cast<int>(i)));
        }
        // Bars of one kind share a series; a series without points only gives the legend its entry.
        QAbstractBarSeries* group = nullptr;
        if (!s.points.empty())
            for (auto& [kind, bars] : barGroups)
                if (kind == s.kind) group = bars;
        if (!group) {
            group = NewBarSeries(s.kind);
            group->setBarWidth(model_.barWidth);
            if (model_.valueMarks) {
                group->setLabelsVisible(true);
                group->setLabelsFormat(QStringLiteral("@value"));
                group->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);  // the bar's figure after its end
            }
            if (!s.points.empty()) barGroups.emplace_back(s.kind, group);
            onAxes.push_back(group);
        }
        group->append(set);
    }
    for (QAbstractSeries* series : onAxes) chart->addSeries(series);
    BuildAxes(!onAxes.empty(), anyBars);
    for (QAbstractSeries* series : onAxes) {
        series->attachAxis(categoryAxis_);
        series->attachAxis(valueAxis_);
    }
    BuildLegend();
    Fit();
}

void TPageChart::BuildAxes(bool anySeries, bool bars) {
    QChart* chart = this->chart();
    // The axes stay while their sides do: an axis taken out of a chart leaves its labels drawn
    // until the event loop deletes them.
    const bool sidesChanged = categoryAxis_ && (categoryAxis_->alignment() == Qt::AlignLeft) != horizontal_;
    if (categoryAxis_ && (!anySeries || sidesChanged)) {
        for (QAbstractAxis* axis :
             {static_cast<QAbstractAxis*>(categoryAxis_), static_cast<QAbstractAxis*>(valueAxis_)}) {
            chart->removeAxis(axis);
            delete axis;
        }
        categoryAxis_ = valueAxis_ = nullptr;
    }
    if (!anySeries) return;
    if (!categoryAxis_) {
        categoryAxis_ = NewLabelAxis();
        valueAxis_ = NewLabelAxis();
        chart->addAxis(categoryAxis_, horizontal_ ? Qt::AlignLeft : Qt::AlignBottom);
        chart->addAxis(valueAxis_, horizontal_ ? Qt::AlignBottom : Qt::AlignLeft);
    }
    const int count = CategoryCount();
    // The foot is the bottom axis's title.
    categoryAxis_->setTitleText(horizontal_ ? QString() : model_.foot);
    valueAxis_->setTitleText(horizontal_ && !model_.foot.isEmpty() ? model_.foot : model_.valueTitle);
    // Figures standing on upright bars are wider than a narrow bar: room for the outer ones' halves.
    const double side = model_.valueMarks && bars && !horizontal_ ? 0.8 : 0.5;
    categoryAxis_->setStartValue(-side);
    categoryAxis_->setRange(-side, std::max(count, 1) - 1 + side);
    categoryAxis_->setGridLineVisible(!bars);
    categoryAxis_->setLabelsVisible(model_.categoryLabels);
    const auto range = FittedRange();
    valueAxis_->setStartValue(range ? range->first : 0);
    valueAxis_->setRange(range ? range->first : 0, range ? range->second : 1);
    ShowCategories(horizontal_ ? chart->plotArea().height() : chart->plotArea().width());
    ShowValues(model_.valueSteps + 1);
}

void TPageChart::BuildLegend() {
    for (const TLegendItem& item : legend_) {
        delete item.box;
        delete item.text;
    }
    legend_.clear();
    if (!model_.legend) return;
    std::vector<std::pair<QColor, QString>> entries;
    for (QAbstractSeries* series : chart()->series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            for (QPieSlice* slice : pie->slices())
                entries.emplace_back(slice->color(), model_.legendShares
                                                         ? slice->label() + PieShareText(slice->percentage() * 100)
                                                         : slice->label());
        } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets())
                if (!set->label().isEmpty()) entries.emplace_back(set->color(), set->label());
        } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
            if (!line->name().isEmpty()) entries.emplace_back(line->pen().color(), line->name());
        }
    }
    if (model_.legendReversed) std::reverse(entries.begin(), entries.end());
    for (const auto& [colour, text] : entries) {
        auto* box = new QGraphicsRectItem(chart());
        box->setBrush(colour);
        box->setPen(QPen(colour.darker(130)));
        auto* label = new QGraphicsTextItem(chart());
        label->document()->setDocumentMargin(0);
        label->setPlainText(text);
        label->setDefaultTextColor(Qt::black);
        label->setData(kLegendKey, QStringLiteral("legend"));
        box->setData(kLegendKey, QStringLiteral("legend"));
        legend_.push_back({box, label});
    }
}

double TPageChart::PlaceLegend() {
    const QMargins margins = model_.margins;
    if (legend_.empty()) return 0;
    const QSizeF area = chart()->size();
    const double titleHeight = model_.title.isEmpty() ? 0 : QFontMetrics(chart()->titleFont()).height() + 8;
    const bool side = model_.legendSide & (Qt::AlignLeft | Qt::AlignRight);
    // Every entry whole: in columns beside the chart, or rows under it; smaller type only where
    // even that leaves the chart too little room.
    for (int pixels = model_.legendFont;; --pixels) {
        const QFont font = ViewerFont(pixels);
        const QFontMetrics metrics(font);
        const double pitch = metrics.height() + 2;
        const double box = metrics.height() - 4;
        std::vector<double> widths;
        for (const TLegendItem& item : legend_)
            widths.push_back(box + 4 + metrics.horizontalAdvance(item.text->toPlainText()) + 10);
        const auto n = static_cast<int>(legend_.size());
        std::vector<QPointF> at;
        double width = 0, height = 0;
        if (side) {
            const double room = area.height() - margins.top() - margins.bottom() - titleHeight;
            const int rows = std::max(1, static_cast<int>(room / pitch));
            const int columns = (n + rows - 1) / rows;
            const int used = (n + columns - 1) / columns;
            const double column = *std::max_element(widths.begin(), widths.end());
            width = columns * column;
            height = used * pitch;
            const double left =
                model_.legendSide & Qt::AlignLeft ? margins.left() : area.width() - margins.right() - width;
            const double top = margins.top() + titleHeight + std::max(0.0, (room - height) / 2);
            for (int i = 0; i < n; ++i) at.emplace_back(left + (i / used) * column, top + (i % used) * pitch);
            if (width > area.width() * 0.6 && pixels > kSmallestLegendFont) continue;
        } else {
            const double room = area.width() - margins.left() - margins.right();
            std::vector<std::vector<int>> rows(1);
            double used = 0;
            for (int i = 0; i < n; ++i) {
                if (used > 0 && used + widths[static_cast<std::size_t>(i)] > room) {
                    rows.emplace_back();
                    used = 0;
                }
                rows.back().push_back(i);
                used += widths[static_cast<std::size_t>(i)];
            }
            height = static_cast<double>(rows.size()) * pitch;
            if (height > area.height() * 0.4 && pixels > kSmallestLegendFont) continue;
            const double top = model_.legendSide & Qt::AlignTop ? margins.top() + titleHeight
                                                                : area.height() - margins.bottom() - height;
            at.resize(static_cast<std::size_t>(n));
            for (std::size_t r = 0; r < rows.size(); ++r) {
                double rowWidth = 0;
                for (int i : rows[r]) rowWidth += widths[static_cast<std::size_t>(i)];
                double x = margins.left() + std::max(0.0, (room - rowWidth) / 2);
                for (int i : rows[r]) {
                    at[static_cast<std::size_t>(i)] = QPointF(x, top + static_cast<double>(r) * pitch);
                    x += widths[static_cast<std::size_t>(i)];
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            const TLegendItem& item = legend_[static_cast<std::size_t>(i)];
            const QPointF p = at[static_cast<std::size_t>(i)];
            item.box->setRect(p.x(), p.y() + (pitch - box) / 2, box, box);
            item.text->setFont(font);
            item.text->setPos(p.x() + box + 4, p.y() + (pitch - metrics.height()) / 2);
        }
        return side ? width + 4 : height + 2;
    }
}

bool TPageChart::ShowCategories(double length) {
    const int count = CategoryCount();
    std::vector<std::pair<int, QString>> placed;
    if (model_.categoryLabels && count > 0 && length > 0) {
        // Labels a whole number of categories apart, so that none overlaps the next, and half a
        // label away from the ends, which they would hang over.
        const QFontMetrics metrics(ViewerFont(kAxisFont));
        double need = metrics.height() + kLabelRoom;
        if (!horizontal_) {
            int widest = 1;
            for (int i = 0; i < count; ++i) widest = std::max(widest, metrics.horizontalAdvance(CategoryLabel(i)));
            need = widest + kLabelRoom;
        }
        const double slot = length / count;
        const int step = std::max(1, static_cast<int>(std::ceil(need / slot)));
        const int edge = std::max(0, static_cast<int>(std::ceil(need / 2 / slot - 0.5)));
        const int span = count - 1 - 2 * edge;
        const int shown = span < 0 ? 0 : std::min(span / step + 1, LabelsThatFit(length, need));
        const int offset = (count - 1 - (shown - 1) * step) / 2;
        QSet<QString> taken;
        for (int k = 0; k < shown; ++k) {
            const int place = offset + k * step;
            QString label = CategoryLabel(model_.reversed ? count - 1 - place : place);
            while (taken.contains(label)) label += kInvisible;
            taken.insert(label);
            placed.emplace_back(place, label);
        }
    }
    QStringList labels;
    for (const auto& [place, label] : placed) labels << label;
    if (labels == categoryAxis_->categoriesLabels()) return false;
    ClearLabels(categoryAxis_);
    for (const auto& [place, label] : placed) categoryAxis_->append(label, place);
    return true;
}

bool TPageChart::ShowValues(int most) {
    const auto range = FittedRange();
    QStringList labels;
    std::vector<double> at;
    // A label at an end of the axis is centred on the plot's edge and reaches past it: along a
    // vertical axis into the title, along a horizontal one over the chart's sides. The top label,
    // and both end labels of a horizontal axis, are left out.
    const int first = horizontal_ ? 1 : 0;
    const int skipped = first + 1;
    if (range && most > 0) {
        const auto [low, high] = *range;
        // The most steps whose labels all differ ("1%, 1%, 0%" says nothing).
        for (int k = std::min(model_.valueSteps, most - 1 + skipped); k >= 2 && labels.isEmpty(); --k) {
            QStringList texts;
            std::vector<double> values;
            for (int j = first; j < k; ++j) {
                values.push_back(low + (high - low) * j / k);
                texts << ValueText(values.back(), (high - low) / k);
            }
            if (QSet<QString>(texts.begin(), texts.end()).size() == texts.size()) {
                labels = texts;
                at = values;
            }
        }
        if (labels.isEmpty()) {  // room for one label, or none that differ: the middle one
            labels << ValueText((low + high) / 2, high - low);
            at.push_back((low + high) / 2);
        }
    }
    if (labels == valueAxis_->categoriesLabels()) return false;
    ClearLabels(valueAxis_);
    for (int j = 0; j < labels.size(); ++j) valueAxis_->append(labels[j], at[static_cast<std::size_t>(j)]);
    return true;
}

int TPageChart::WidestValueLabel() const {
    const QFontMetrics metrics(ViewerFont(kAxisFont));
    int widest = 0;
    const auto range = FittedRange();
    if (!range) return 0;
    const int steps = std::max(model_.valueSteps, 1);
    for (int j = 0; j <= steps; ++j) {
        const double v = range->first + (range->second - range->first) * j / steps;
        widest = std::max(widest, metrics.horizontalAdvance(ValueText(v, (range->second - range->first) / steps)));
    }
    return widest;
}

std::optional<std::pair<double, double>> TPageChart::RowsSpan() const {
    if (!rows_ || !horizontal_) return std::nullopt;
    const int count = CategoryCount();
    if (count == 0 || rows_->topLevelItemCount() != count) return std::nullopt;
    const QRect first = rows_->visualItemRect(rows_->topLevelItem(0));
    const QRect last = rows_->visualItemRect(rows_->topLevelItem(count - 1));
    if (first.isEmpty() || last.isEmpty()) return std::nullopt;
    QWidget* viewport = rows_->viewport();
    const int top = mapFromGlobal(viewport->mapToGlobal(first.topLeft())).y();
    const int bottom = mapFromGlobal(viewport->mapToGlobal(last.bottomLeft())).y() + 1;
    return std::pair{double(top), double(bottom)};
}

void TPageChart::Fit() {
    if (fitting_ || size().isEmpty()) return;
    fitting_ = true;
    QChart* chart = this->chart();
    if (chart->size().toSize() != size()) chart->resize(size());
    // The legend's room: beside a pie out of its plot area (the title keeps the chart's width),
    // else in the margin on its side.
    const int legend = static_cast<int>(std::ceil(PlaceLegend()));
    const bool side = model_.legendSide & (Qt::AlignLeft | Qt::AlignRight);
    QMargins margins = model_.margins;
    if (legend > 0 && (categoryAxis_ || !side)) {
        if (model_.legendSide & Qt::AlignLeft)
            margins.setLeft(margins.left() + legend);
        else if (model_.legendSide & Qt::AlignRight)
            margins.setRight(margins.right() + legend);
        else if (model_.legendSide & Qt::AlignTop)
            margins.setTop(margins.top() + legend);
        else
            margins.setBottom(margins.bottom() + legend);
    }
    chart->setMargins(margins);
    chart->setTitle(WrappedTitle(margins));
    chart->setPlotArea(QRectF());
    ActivateLayout(chart);
    if (legend > 0 && !categoryAxis_ && side) {
        QRectF plot = chart->plotArea();
        if (model_.legendSide & Qt::AlignLeft)
            plot.setLeft(std::max(plot.left(), double(margins.left() + legend)));
        else
            plot.setRight(std::min(plot.right(), chart->size().width() - margins.right() - legend));
        chart->setPlotArea(plot);
        ActivateLayout(chart);
    }
    if (const auto span = RowsSpan()) {
        const QRectF plot = chart->plotArea();
        chart->setPlotArea(QRectF(plot.left(), span->first, plot.width(), span->second - span->first));
        ActivateLayout(chart);
    }
    if (categoryAxis_) {
        // Labels that fit whole: fewer of them where the room is short. Twice, as the plot area
        // follows the value labels' width.
        const QFontMetrics metrics(ViewerFont(kAxisFont));
        const double across = metrics.height() + kLabelRoom;  // a label's room along a vertical axis
        for (int pass = 0; pass < 2; ++pass) {
            const QRectF plot = chart->plotArea();
            bool changed = ShowCategories(horizontal_ ? plot.height() : plot.width());
            changed = ShowValues(horizontal_ ? LabelsThatFit(plot.width(), WidestValueLabel() + kLabelRoom)
                                             : LabelsThatFit(plot.height(), across)) ||
                      changed;
            if (!changed) break;
            ActivateLayout(chart);
        }
    }
    fitting_ = false;
}

QString TPageChart::WrappedTitle(const QMargins& margins) const {
    // A title wider than the chart goes on as many lines as it needs, never cut.
    const QFontMetrics metrics(chart()->titleFont());
    const double room = width() - margins.left() - margins.right() - 24;  // less the title's padding
    const QString& title = model_.title;
    if (title.isEmpty() || metrics.horizontalAdvance(title) <= room) return title.toHtmlEscaped();
    QStringList lines{QString()};
    for (const QChar c : title) {
        if (!lines.back().isEmpty() && metrics.horizontalAdvance(lines.back() + c) > room) lines << QString();
        lines.back() += c;
    }
    for (QString& line : lines) line = line.trimmed().toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

void TPageChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    Fit();
}

void TPageChart::moveEvent(QMoveEvent* event) {
    QChartView::moveEvent(event);
    if (rows_) Fit();
}

void TPageChart::showEvent(QShowEvent* event) {
    QChartView::showEvent(event);
    Fit();
}

bool TPageChart::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::LayoutRequest: Fit(); break;
        default: break;
    }
    return QChartView::eventFilter(watched, event);
}

QPieSeries* TPageChart::Pie() const {
    for (QAbstractSeries* series : chart()->series())
        if (auto* pie = qobject_cast<QPieSeries*>(series)) return pie;
    return nullptr;
}

std::vector<QLineSeries*> TPageChart::LineSeries() const {
    std::vector<QLineSeries*> lines;
    for (QAbstractSeries* series : chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(series)) lines.push_back(line);
    return lines;
}

int TPageChart::BarCount() const { return static_cast<int>(Bars().size()); }

std::vector<std::pair<QString, double>> TPageChart::Bars() const {
    std::vector<std::pair<QString, double>> bars;
    for (const TChartSeries& s : model_.series) {
        if (s.kind == TSeriesKind::Pie) continue;
        for (const TChartPoint& p : s.points) bars.emplace_back(p.label, p.value);
        break;
    }
    return bars;
}

QColor TPageChart::BarColour(int index) const {
    for (QAbstractSeries* series : chart()->series()) {
        auto* bars = qobject_cast<QAbstractBarSeries*>(series);
        if (!bars || bars->barSets().isEmpty()) continue;
        QBarSet* set = bars->barSets().front();
        return set->isBarSelected(Place(index)) ? set->selectedColor() : set->color();
    }
    for (const TChartSeries& s : model_.series)
        if (s.kind != TSeriesKind::Pie) return s.colour;
    return {};
}

std::pair<double, double> TPageChart::ValueRange() const {
    return valueAxis_ ? std::pair{valueAxis_->min(), valueAxis_->max()} : std::pair{0.0, 0.0};
}

QStringList TPageChart::ValueLabels() const { return valueAxis_ ? valueAxis_->categoriesLabels() : QStringList(); }

QStringList TPageChart::CategoryLabels() const {
    QStringList labels = categoryAxis_ ? categoryAxis_->categoriesLabels() : QStringList();
    for (QString& label : labels) label.remove(kInvisible);
    return labels;
}

QStringList TPageChart::LegendTexts() const {
    QStringList texts;
    for (const TLegendItem& item : legend_) texts << item.text->toPlainText();
    return texts;
}

}  // namespace corvane
