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
#include <numeric>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

constexpr int kAxisFont = 11;
constexpr int kLabelRoom = 12;  // around a value label's text: the axis's padding on both sides and a gap
constexpr int kLabelGap = 6;    // between two category labels side by side
constexpr int kCategoryPadding = 5;  // between the plot and its category labels
constexpr int kSmallestLegendFont = 9;
constexpr double kMarkedPieSize = 0.6;  // of the plot area, leaving room around the pie for its marks
constexpr int kLegendGap = 6;        // between a legend over the plot area and its top value label
constexpr QChar kInvisible(0x200B);  // drawn as nothing: the category axis's one label, keeping the labels' room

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

// A value axis's labels show whole when each has 1/(n + 1) of the axis's length less the padding
// (the axis cuts them to that).
int ValueLabelsThatFit(double length, double need) { return std::max(0, static_cast<int>(length / need) - 1); }

// The categories that keep their labels when only every `step`th has room: from the oldest on,
// and the newest always, in place of the last one before it that would crowd it.
std::vector<int> ThinnedPlaces(int count, int step) {
    std::vector<int> places;
    if (count <= 0) return places;
    for (int place = 0; place < count; place += step) places.push_back(place);
    if (places.back() != count - 1) {
        if (places.size() > 1 && count - 1 - places.back() < step) places.pop_back();
        places.push_back(count - 1);
    }
    return places;
}

QGraphicsTextItem* NewChartText(QGraphicsItem* parent, const QString& text, int pixels, const char* key) {
    auto* item = new QGraphicsTextItem(parent);
    item->document()->setDocumentMargin(0);
    item->setFont(ViewerFont(pixels));
    item->setPlainText(text);
    item->setDefaultTextColor(Qt::black);
    item->setData(TPageChart::kLegendKey, QString::fromLatin1(key));
    return item;
}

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
    if (!model_.valueFormat.isEmpty()) return FormattedFigure(model_.valueFormat, value);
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
    setProperty("drawncheck_legend", model_.legend);  // for the check of what is drawn
    chart->setTitle(model_.title.toHtmlEscaped());
    chart->setPlotArea(QRectF());
    chart->removeAllSeries();
    for (const TMark& mark : marks_) delete mark.text;
    marks_.clear();
    for (const auto& [slice, text] : sliceMarks_) delete text;
    sliceMarks_.clear();
    for (QGraphicsTextItem* text : categoryTexts_) delete text;
    categoryTexts_.clear();
    categoryLabels_.clear();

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
            if (model_.valueMarks) {
                // Under the marks' room the pie keeps to the middle of the plot area.
                pie->setPieSize(kMarkedPieSize);
                for (QPieSlice* slice : pie->slices())
                    sliceMarks_.emplace_back(
                        slice, NewChartText(chart, PieShareText(slice->percentage() * 100), kAxisFont, "mark"));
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
            // The figures are the view's own marks: Qt's labels write large values in scientific notation.
            group->setLabelsVisible(false);
            if (!s.points.empty()) barGroups.emplace_back(s.kind, group);
            onAxes.push_back(group);
        }
        group->append(set);
        // The figures of the points' bars (a share of 100 % says its figure by its length).
        if (model_.valueMarks && s.kind != TSeriesKind::PercentBar)
            for (std::size_t i = 0; i < s.points.size(); ++i) {
                const TChartPoint& p = s.points[i];
                const int place = Place(p.at >= 0 ? static_cast<int>(p.at) : static_cast<int>(i));
                marks_.push_back({NewChartText(chart, FormattedFigure(model_.markFormat, p.value), kAxisFont, "mark"),
                                  group, set, place});
            }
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

void TPageChart::PlaceMarks() {
    if (marks_.empty()) return;
    const QRectF plot = chart()->plotArea();
    std::vector<QRectF> placed;
    for (const TMark& mark : marks_) {
        // Where the bar ends: bars of one category side by side, each 1/n of the bar width, or
        // stacked on those before it on its side of zero (as Qt places them).
        const QList<QBarSet*> sets = mark.group->barSets();
        const qsizetype index = sets.indexOf(mark.set);
        const double value = mark.set->at(mark.place);
        double at = mark.place, base = 0;
        if (mark.group->type() == QAbstractSeries::SeriesTypeStackedBar) {
            for (qsizetype k = 0; k < index; ++k)
                if (const double v = sets[k]->at(mark.place); (v >= 0) == (value >= 0)) base += v;
        } else {
            const double width = mark.group->barWidth() / static_cast<double>(sets.size());
            at += -mark.group->barWidth() / 2 + (static_cast<double>(index) + 0.5) * width;
        }
        const double end = base + value;
        const QSizeF size = mark.text->boundingRect().size();
        QRectF box;
        if (horizontal_) {
            const QPointF p = chart()->mapToPosition(QPointF(end, at), mark.group);
            const double x = value >= 0 ? p.x() + 3 : p.x() - 3 - size.width();
            box = QRectF(QPointF(x, p.y() - size.height() / 2), size);
        } else {
            const QPointF p = chart()->mapToPosition(QPointF(at, end), mark.group);
            const double y = value >= 0 ? p.y() - 2 - size.height() : p.y() + 2;
            box = QRectF(QPointF(p.x() - size.width() / 2, y), size);
        }
        // Figures of neighbouring bars never on top of each other: a mark that meets one moves on
        // past it, away from the bars' base.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF& other : placed) {
                if (!box.intersects(other.adjusted(-1, -1, 1, 1))) continue;
                if (horizontal_)
                    box.moveLeft(value >= 0 ? other.right() + 4 : other.left() - 4 - box.width());
                else
                    box.moveTop(value >= 0 ? other.top() - 1 - box.height() : other.bottom() + 1);
                moved = true;
            }
        }
        // Inside the plot area, over the bar's end where the room beyond it is short.
        box.moveLeft(std::clamp(box.left(), plot.left(), std::max(plot.left(), plot.right() - box.width())));
        box.moveTop(std::clamp(box.top(), plot.top(), std::max(plot.top(), plot.bottom() - box.height())));
        placed.push_back(box);
        mark.text->setPos(box.topLeft());
    }
}

void TPageChart::PlaceSliceMarks() {
    if (sliceMarks_.empty()) return;
    const QRectF plot = chart()->plotArea();
    const double radius = std::min(plot.width(), plot.height()) / 2 * kMarkedPieSize;
    const QPointF centre = plot.center();
    std::vector<QRectF> placed;
    for (const auto& [slice, text] : sliceMarks_) {
        // Beside the middle of its slice's arc, outward; a mark that would lie on another, or
        // reach past the plot area, moves out along its ray, and is left out where it still does.
        const double angle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
        const QSizeF size = text->boundingRect().size();
        const QPointF ray(std::sin(angle), -std::cos(angle));
        QRectF box;
        bool fits = false;
        for (double out = radius + 3; !fits && out < radius + 3 + 3 * size.height(); out += 3) {
            box = QRectF(QPointF(), size);
            box.moveCenter(centre + ray * out + QPointF(ray.x() * size.width() / 2, ray.y() * size.height() / 2));
            fits = plot.contains(box) && std::none_of(placed.begin(), placed.end(), [&box](const QRectF& other) {
                       return box.intersects(other.adjusted(-1, -1, 1, 1));
                   });
        }
        text->setVisible(fits && slice->value() > 0);
        if (!text->isVisible()) continue;
        placed.push_back(box);
        text->setPos(box.topLeft());
    }
}

QStringList TPageChart::MarkTexts() const {
    QStringList texts;
    for (const TMark& mark : marks_) texts << mark.text->toPlainText();
    for (const auto& [slice, text] : sliceMarks_)
        if (text->isVisible()) texts << text->toPlainText();
    return texts;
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
    ClearLabels(categoryAxis_);
    if (model_.categoryLabels && count > 0) categoryAxis_->append(QString(kInvisible), 0);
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
    delete legendGround_;
    legendGround_ = nullptr;
    if (!model_.legend) return;
    std::vector<std::pair<QColor, QString>> entries;
    for (QAbstractSeries* series : chart()->series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            for (QPieSlice* slice : pie->slices())
                entries.emplace_back(slice->color(), model_.legendShares
                                                         ? PieLegendText(slice->label(), slice->percentage() * 100)
                                                         : slice->label());
        } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets())
                if (!set->label().isEmpty()) entries.emplace_back(set->color(), set->label());
        } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
            if (!line->name().isEmpty()) entries.emplace_back(line->pen().color(), line->name());
        }
    }
    if (model_.legendReversed) std::reverse(entries.begin(), entries.end());
    if (model_.legendColour.isValid() && !entries.empty()) {
        legendGround_ = new QGraphicsRectItem(chart());
        legendGround_->setBrush(model_.legendColour);
        legendGround_->setPen(Qt::NoPen);
    }
    for (const auto& [colour, text] : entries) {
        auto* box = new QGraphicsRectItem(chart());
        box->setBrush(colour);
        box->setPen(QPen(colour.darker(130)));
        auto* label = NewChartText(chart(), text, model_.legendFont, "legend");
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
        for (const TLegendItem& item : legend_) item.text->show();
        const QFont font = ViewerFont(pixels);
        const QFontMetrics metrics(font);
        const double pitch = metrics.height() + 2;
        const double box = metrics.height() - 4;
        const double boxWidth = model_.legendBoxWidth > 0 ? model_.legendBoxWidth : box;
        std::vector<double> widths;
        for (const TLegendItem& item : legend_)
            widths.push_back(boxWidth + 4 + metrics.horizontalAdvance(item.text->toPlainText()) + 10);
        const auto n = static_cast<int>(legend_.size());
        std::vector<QPointF> at;
        std::vector<double> heights(static_cast<std::size_t>(n), pitch);
        for (const TLegendItem& item : legend_) item.text->setTextWidth(-1);
        double width = 0, height = 0;
        // An entry wider than its room takes smaller type first, then wraps onto lines of its own.
        const auto wrapWiderThan = [&](double most) {
            bool wrapped = false;
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (widths[k] <= most) continue;
                QGraphicsTextItem* text = legend_[k].text;
                text->setFont(font);
                text->setTextWidth(std::max(box, most - boxWidth - 14));
                widths[k] = most;
                heights[k] = std::max(pitch, text->boundingRect().height());
                wrapped = true;
            }
            return wrapped;
        };
        if (side && pixels <= kSmallestLegendFont && wrapWiderThan(area.width() * 0.6)) {
            // Wrapped entries stand in one column, each as high as its lines.
            const double room = area.height() - margins.top() - margins.bottom() - titleHeight;
            width = *std::max_element(widths.begin(), widths.end());
            height = std::accumulate(heights.begin(), heights.end(), 0.0);
            const double left =
                model_.legendSide & Qt::AlignLeft ? margins.left() : area.width() - margins.right() - width;
            double y = margins.top() + titleHeight + std::max(0.0, (room - height) / 2);
            for (int i = 0; i < n; ++i) {
                at.emplace_back(left, y);
                y += heights[static_cast<std::size_t>(i)];
            }
        } else if (side) {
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
            if (pixels > kSmallestLegendFont && *std::max_element(widths.begin(), widths.end()) > room) continue;
            wrapWiderThan(room);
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
            // Entries beyond the legend's rows are not drawn.
            if (model_.legendRows > 0 && static_cast<int>(rows.size()) > model_.legendRows) {
                if (pixels > kSmallestLegendFont) continue;
                for (std::size_t r = static_cast<std::size_t>(model_.legendRows); r < rows.size(); ++r)
                    for (int i : rows[r]) legend_[static_cast<std::size_t>(i)].text->hide();
                rows.resize(static_cast<std::size_t>(model_.legendRows));
            }
            std::vector<double> rowHeights;
            for (const std::vector<int>& row : rows) {
                double rowHeight = pitch;
                for (int i : row) rowHeight = std::max(rowHeight, heights[static_cast<std::size_t>(i)]);
                rowHeights.push_back(rowHeight);
            }
            height = std::accumulate(rowHeights.begin(), rowHeights.end(), 0.0);
            if (height > area.height() * 0.4 && pixels > kSmallestLegendFont) continue;
            const double top = model_.legendSide & Qt::AlignTop ? margins.top() + titleHeight
                                                                : area.height() - margins.bottom() - height;
            at.resize(static_cast<std::size_t>(n));
            double y = top;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                double rowWidth = 0;
                for (int i : rows[r]) rowWidth += widths[static_cast<std::size_t>(i)];
                double x = margins.left() + std::max(0.0, (room - rowWidth) / 2);
                for (int i : rows[r]) {
                    at[static_cast<std::size_t>(i)] = QPointF(x, y);
                    x += widths[static_cast<std::size_t>(i)];
                }
                y += rowHeights[r];
            }
        }
        QRectF ground;
        for (int i = 0; i < n; ++i) {
            const TLegendItem& item = legend_[static_cast<std::size_t>(i)];
            item.box->setVisible(item.text->isVisible());
            if (!item.text->isVisible()) continue;
            const QPointF p = at[static_cast<std::size_t>(i)];
            item.box->setPos(0, 0);
            item.box->setRect(p.x(), p.y() + (pitch - box) / 2, boxWidth, box);
            item.text->setFont(font);
            item.text->setPos(p.x() + boxWidth + 4, p.y() + (pitch - metrics.height()) / 2);
            ground |= QRectF(p, QSizeF(widths[static_cast<std::size_t>(i)], heights[static_cast<std::size_t>(i)]));
        }
        if (legendGround_) {
            legendGround_->setPos(0, 0);
            legendGround_->setRect(ground.adjusted(-2, -1, 2, 1));
        }
        return side ? width + 4 : height + 2;
    }
}

double TPageChart::CategoryLabelRoom() const {
    const QFontMetrics metrics(ViewerFont(kAxisFont));
    if (horizontal_) return metrics.height() + 2;  // labels stacked down the left side
    int widest = 1;
    for (int i = 0; i < CategoryCount(); ++i) widest = std::max(widest, metrics.horizontalAdvance(CategoryLabel(i)));
    return widest + kLabelGap;
}

QMargins TPageChart::EndLabelsRoom() const {
    // Beside the plot the labels' width; under it, the labels of the first and last category are
    // centred on them and reach half their width past: the chart's sides keep that room.
    const int count = CategoryCount();
    if (!categoryAxis_ || !model_.categoryLabels || count == 0) return {};
    const QRectF plot = chart()->plotArea();
    const QFontMetrics metrics(ViewerFont(kAxisFont));
    if (horizontal_) {
        int widest = 0;
        for (int i = 0; i < count; ++i) widest = std::max(widest, metrics.horizontalAdvance(CategoryLabel(i)));
        return {std::max(0, static_cast<int>(std::ceil(widest + kCategoryPadding + 2 - plot.left()))), 0, 0, 0};
    }
    const double slot = plot.width() / count;
    const double left = metrics.horizontalAdvance(CategoryLabel(Place(0))) / 2.0 - slot / 2 - plot.left() + 2;
    const double right = metrics.horizontalAdvance(CategoryLabel(Place(count - 1))) / 2.0 - slot / 2 -
                         (chart()->size().width() - plot.right()) + 2;
    return {std::max(0, static_cast<int>(std::ceil(left))), 0, std::max(0, static_cast<int>(std::ceil(right))), 0};
}

bool TPageChart::ShowCategories(double length) {
    // The view draws the category labels itself: the axis would cut each to 1/(n + 1) of its
    // length, whatever room the categories have.
    const int count = CategoryCount();
    std::vector<std::pair<int, QString>> placed;
    if (model_.categoryLabels && count > 0 && length > 0) {
        // Every category its label where each has its room; else every step-th, whole numbers of
        // categories apart, the oldest and the newest always.
        const double slot = length / count;
        const int step = std::max(1, static_cast<int>(std::ceil(CategoryLabelRoom() / slot - 1e-9)));
        QSet<QString> taken;
        for (int place : ThinnedPlaces(count, step)) {
            QString label = CategoryLabel(model_.reversed ? count - 1 - place : place);
            while (taken.contains(label)) label += kInvisible;  // equal labels stay distinct, as drawn
            taken.insert(label);
            placed.emplace_back(place, label);
        }
    }
    if (placed == categoryLabels_) return false;
    for (QGraphicsTextItem* text : categoryTexts_) delete text;
    categoryTexts_.clear();
    categoryLabels_ = placed;
    for (const auto& [place, label] : placed) categoryTexts_.push_back(NewChartText(chart(), label, kAxisFont, "category"));
    return false;  // the axis keeps its room: the layout stays
}

void TPageChart::PlaceCategoryLabels() {
    const int count = CategoryCount();
    if (count == 0) return;
    const QRectF plot = chart()->plotArea();
    for (std::size_t i = 0; i < categoryTexts_.size(); ++i) {
        QGraphicsTextItem* text = categoryTexts_[i];
        const QSizeF size = text->boundingRect().size();
        const double middle = categoryLabels_[i].first + 0.5;
        if (horizontal_)
            text->setPos(plot.left() - kCategoryPadding - size.width(),
                         plot.bottom() - middle * plot.height() / count - size.height() / 2);
        else
            text->setPos(plot.left() + middle * plot.width() / count - size.width() / 2, plot.bottom() + kCategoryPadding);
    }
}

bool TPageChart::FirstLabelHangsLeft() const {
    // A label under the first category reaching left past the plot would meet the lowest value
    // label, centred on the plot's bottom edge: that value label is left out then.
    if (horizontal_ || categoryLabels_.empty() || categoryLabels_.front().first != 0) return false;
    const double slot = chart()->plotArea().width() / CategoryCount();
    return QFontMetrics(ViewerFont(kAxisFont)).horizontalAdvance(categoryLabels_.front().second) / 2.0 > slot / 2 - 2;
}

bool TPageChart::ShowValues(int most) {
    const auto range = FittedRange();
    QStringList labels;
    std::vector<double> at;
    // A label at an end of the axis is centred on the plot's edge and reaches past it: along a
    // vertical axis into the title, along a horizontal one over the chart's sides. The top label,
    // and both end labels of a horizontal axis, are left out.
    const int first = horizontal_ || FirstLabelHangsLeft() ? 1 : 0;
    const int skipped = first + 1;
    if (range && most > 0) {
        const auto [low, high] = *range;
        // Qt cuts a vertical axis's labels to 40 % of the chart's width: figures in the millions
        // there drop the decimals their steps do not need.
        const bool whole = !horizontal_ && WidestValueLabel() + kLabelRoom > 0.4 * width();
        // The most steps whose labels all differ ("1%, 1%, 0%" says nothing).
        for (int k = std::min(model_.valueSteps, most - 1 + skipped); k >= 2 && labels.isEmpty(); --k) {
            QStringList texts;
            std::vector<double> values;
            const double step = (high - low) / k;
            for (int j = first; j < k; ++j) {
                const double value = low + (high - low) * j / k;
                values.push_back(whole && step >= 1 ? std::round(value) : value);
                texts << ValueText(values.back(), step);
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

int TPageChart::WidestShownValue(int pixels) const {
    const QFontMetrics metrics(ViewerFont(pixels));
    int widest = 0;
    for (const QString& label : valueAxis_->categoriesLabels()) widest = std::max(widest, metrics.horizontalAdvance(label));
    return widest;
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
    const bool top = !side && (model_.legendSide & Qt::AlignTop);
    QMargins margins = model_.margins;
    if (legend > 0 && (categoryAxis_ || !side) && !top) {
        if (model_.legendSide & Qt::AlignLeft)
            margins.setLeft(margins.left() + legend);
        else if (model_.legendSide & Qt::AlignRight)
            margins.setRight(margins.right() + legend);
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
    if (const QMargins room = EndLabelsRoom(); !room.isNull()) {
        chart->setMargins(margins + room);
        chart->setPlotArea(QRectF());
        ActivateLayout(chart);
    }
    if (const auto span = RowsSpan()) {
        const QRectF plot = chart->plotArea();
        chart->setPlotArea(QRectF(plot.left(), span->first, plot.width(), span->second - span->first));
        ActivateLayout(chart);
    }
    if (legend > 0 && top) {
        // Under the title, however many lines it takes: the plot area gives up its top.
        QRectF plot = chart->plotArea();
        const double down = plot.top() - legend_.front().box->sceneBoundingRect().top() + 2;
        for (const TLegendItem& item : legend_) {
            item.box->moveBy(0, down);
            item.text->moveBy(0, down);
        }
        if (legendGround_) legendGround_->moveBy(0, down);
        plot.setTop(plot.top() + legend + kLegendGap);
        chart->setPlotArea(plot);
        ActivateLayout(chart);
    }
    if (categoryAxis_) {
        // Labels that fit whole: fewer of them where the room is short. Twice, as the plot area
        // follows the value labels' width.
        for (int pass = 0; pass < 2; ++pass) {
            const QRectF plot = chart->plotArea();
            // A vertical axis too short for two labels takes them in smaller type.
            const auto across = [](int pixels) { return QFontMetrics(ViewerFont(pixels)).height() + kLabelRoom - 3; };
            // So does one whose labels are wider than Qt leaves them (40 % of the chart's width).
            const int pixels = !horizontal_ && (ValueLabelsThatFit(plot.height(), across(kAxisFont)) < 2 ||
                                                WidestShownValue(kAxisFont) + kLabelRoom > 0.4 * width())
                                   ? kSmallestLegendFont
                                   : kAxisFont;
            bool changed = pixels != valueAxis_->labelsFont().pixelSize();
            valueAxis_->setLabelsFont(ViewerFont(pixels));
            changed = ShowCategories(horizontal_ ? plot.height() : plot.width()) || changed;
            changed = ShowValues(horizontal_ ? ValueLabelsThatFit(plot.width(), WidestValueLabel() + kLabelRoom)
                                             : ValueLabelsThatFit(plot.height(), across(pixels))) ||
                      changed;
            if (!changed) break;
            ActivateLayout(chart);
        }
    }
    PlaceCategoryLabels();
    PlaceMarks();
    PlaceSliceMarks();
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
    QStringList labels;
    for (const auto& [place, label] : categoryLabels_) labels << QString(label).remove(kInvisible);
    return labels;
}

QStringList TPageChart::LegendTexts() const {
    QStringList texts;
    for (const TLegendItem& item : legend_) texts << item.text->toPlainText();
    return texts;
}

}  // namespace corvane
