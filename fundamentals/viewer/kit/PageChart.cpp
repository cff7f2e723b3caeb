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
#include <QPainterPath>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QSet>
#include <QStackedBarSeries>
#include <QTextDocument>
#include <QTextOption>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

constexpr int kAxisFont = 11;
constexpr int kLabelRoom = 12;  // around a value label's text: the axis's padding on both sides and a gap
constexpr int kLabelGap = 4;    // between two category labels side by side
constexpr int kCategoryPadding = 5;  // between the plot and its category labels
constexpr int kSmallestLegendFont = 9;
constexpr double kMarkedPieSize = 0.6;  // of the plot area, leaving room around the pie for its marks
constexpr int kLegendGap = 6;        // between a legend over the plot area and its top value label
constexpr double kMarksAbove = 100;  // the figures' place in the chart's stack: over the series
constexpr int kMarkGap = 3;          // between a bar's end and its figure
constexpr int kMarkEdgeGap = 6;      // between a figure beyond its bar and the plot area's edge, which the labels touch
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

// The decimals a picture writes: its placeholders after the point ("#,##0.###%": 3).
int PictureDecimals(const QString& picture) {
    int decimals = 0;
    bool quoted = false, after = false;
    for (const QChar c : picture) {
        if (c == '"' || c == '\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == ';') break;
        if (c == '.' && !after) {
            after = true;
        } else if (after && (c == '0' || c == '#')) {
            ++decimals;
        } else if (after && c != ',') {
            break;
        }
    }
    return decimals;
}

// The width of a category label's glyphs: labels side by side keep their gap between the glyphs
// (a text's advance holds the blank bearings of its first and last glyph).
double InkWidth(const QString& label) {
    QPainterPath glyphs;
    glyphs.addText(0, 0, ViewerFont(kAxisFont), label);
    return glyphs.boundingRect().width();
}

// A text colour that shows on `ground`.
QColor TextOn(const QColor& ground) { return ground.lightnessF() < 0.55 ? QColor(Qt::white) : QColor(Qt::black); }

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

bool TPageChart::OwnTitle() const {
    return !model_.title.isEmpty() && (model_.titleLeft || model_.title.contains(QStringLiteral("  ")));
}

void TPageChart::SetTitle(const QString& title) {
    model_.title = title;
    if ((titleText_ != nullptr) != OwnTitle()) {
        Build();
        return;
    }
    if (titleText_)
        titleText_->setPlainText(title);
    else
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

double TPageChart::CategorySpan() const { return std::max(CategoryCount(), 1) - 1 + 2 * side_; }

double TPageChart::CategoryMiddle(int place, double length) const { return (place + side_) * length / CategorySpan(); }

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
    // Without the page's picture: thousands separators, as many decimals as the steps need.
    const int decimals = step > 0 ? std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6) : 0;
    return FormattedFigure(QStringLiteral("#,##0") + (decimals > 0 ? '.' + QString(decimals, '0') : QString()), value);
}

std::optional<std::pair<double, double>> TPageChart::FittedRange() const {
    bool bars = false, percent = false;
    const auto extent = DataExtent(&bars, &percent);
    if (model_.valueRange) {
        // The page's range, and as far as a value beyond it: none is drawn off the labels. Bars
        // stand on 0, which the axis holds too: a bar cut off at a higher minimum reads shorter.
        if (!extent) return model_.valueRange;
        std::pair range{std::min(model_.valueRange->first, extent->first), std::max(model_.valueRange->second, extent->second)};
        if (bars && !percent) range = {std::min(range.first, 0.0), std::max(range.second, 0.0)};
        return range;
    }
    if (percent) return std::pair{0.0, 100.0};
    if (!extent) return std::nullopt;
    double low = extent->first, high = extent->second;
    if (bars) {
        // Bars grow from zero; the labels round the range out to their steps, and a figure beyond
        // the longest bar gets its room from the axis running on.
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
        return std::pair{low, high > low ? high : low + 1};
    }
    return std::pair{low, high > low ? high : low + 1};
}

std::optional<std::pair<double, double>> TPageChart::DataExtent(bool* barsOut, bool* percentOut) const {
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
            if (!std::isfinite(v)) continue;  // a missing value: nothing drawn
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
    *barsOut = bars;
    *percentOut = percent;
    if (!any) return std::nullopt;
    return std::pair{low, high};
}

void TPageChart::Build() {
    QChart* chart = this->chart();
    setProperty("drawncheck_legend", model_.legend);  // for the check of what is drawn
    chart->setTitle(OwnTitle() ? QString() : model_.title.toHtmlEscaped());
    chart->setPlotArea(QRectF());
    chart->removeAllSeries();
    delete titleText_;
    titleText_ = nullptr;
    if (OwnTitle()) {
        // Qt runs a title's blanks together, and they set a unit apart from the name: the view
        // draws this one, centred unless it is to start at the left.
        titleText_ = NewChartText(chart, model_.title, chart->titleFont().pixelSize(), "title");
        titleText_->setFont(chart->titleFont());
        if (!model_.titleLeft) {
            QTextOption option = titleText_->document()->defaultTextOption();
            option.setAlignment(Qt::AlignHCenter);
            titleText_->document()->setDefaultTextOption(option);
        }
    }
    for (const TMark& mark : marks_) delete mark.text;
    marks_.clear();
    for (const auto& [slice, text] : sliceMarks_) delete text;
    sliceMarks_.clear();
    for (QGraphicsTextItem* text : categoryTexts_) delete text;
    categoryTexts_.clear();
    categoryLabels_.clear();
    for (QGraphicsTextItem* text : valueTexts_) delete text;
    valueTexts_.clear();
    valueLabels_.clear();
    delete footText_;
    footText_ = nullptr;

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
                for (QPieSlice* slice : pie->slices()) {
                    QGraphicsTextItem* text = NewChartText(chart, PieShareText(slice->percentage() * 100), kAxisFont, "mark");
                    text->setData(kFigureKey, slice->percentage() * 100);
                    text->setData(kPictureKey, QStringLiteral("0.##%"));
                    sliceMarks_.emplace_back(slice, text);
                }
            }
            connect(pie, &QPieSeries::clicked, this, [this, pie](QPieSlice* slice) {
                if (OnPointClicked) OnPointClicked(static_cast<int>(pie->slices().indexOf(slice)));
            });
            chart->addSeries(pie);
            // A pie's foot: a line of text under it, centred on the chart.
            if (!model_.foot.isEmpty()) {
                footText_ = NewChartText(chart, model_.foot, kAxisFont, "foot");
                footText_->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
            }
            continue;
        }
        if (s.kind == TSeriesKind::Line) {
            auto* line = new QLineSeries;
            line->setName(s.name);
            line->setPen(QPen(s.colour, 2, s.style));
            line->setPointsVisible(s.marks);
            for (std::size_t i = 0; i < s.points.size(); ++i) {
                const double at = s.points[i].at >= 0 ? s.points[i].at : static_cast<double>(i);
                // A missing value leaves its category without a point.
                if (std::isfinite(s.points[i].value)) line->append(model_.reversed ? count - 1 - at : at, s.points[i].value);
            }
            onAxes.push_back(line);
            continue;
        }
        anyBars = true;
        horizontal_ = horizontal_ || s.kind == TSeriesKind::HorizontalBar;
        auto* set = new QBarSet(s.name);
        set->setColor(s.colour);
        // Without outlines a bar of a second colour shows no edge of the series' own colour.
        set->setBorderColor(model_.barOutlines ? s.colour.darker(120) : QColor(Qt::transparent));
        set->setLabelColor(Qt::black);  // the figures stand after the bars, on the chart's ground
        std::vector<double> values(static_cast<std::size_t>(s.points.empty() ? 0 : count), 0.0);
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const TChartPoint& p = s.points[i];
            // A missing value gets no bar: Qt draws none of 0.
            if (std::isfinite(p.value))
                values[static_cast<std::size_t>(Place(p.at >= 0 ? static_cast<int>(p.at) : static_cast<int>(i)))] = p.value;
        }
        for (double v : values) *set << v;
        // A second colour: the bars of points coloured otherwise.
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const QColor c = s.points[i].colour;
            if (!c.isValid() || c == s.colour || !std::isfinite(s.points[i].value)) continue;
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
                if (!std::isfinite(p.value)) continue;  // no bar, no figure
                const int place = Place(p.at >= 0 ? static_cast<int>(p.at) : static_cast<int>(i));
                QGraphicsTextItem* text = NewChartText(chart, FormattedFigure(model_.markFormat, p.value), kAxisFont, "mark");
                // Over the bars: a figure is never under one.
                text->setZValue(kMarksAbove);
                text->setData(kFigureKey, p.value);
                text->setData(kPictureKey, model_.markFormat);
                marks_.push_back({text, group, set, place});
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

std::pair<double, double> TPageChart::GroupShare(const QAbstractBarSeries* group) const {
    // Qt gives each bar series of a chart an equal share of a category's room, side by side in
    // the order they were added.
    int index = 0, count = 0;
    for (QAbstractSeries* series : chart()->series()) {
        if (!qobject_cast<QAbstractBarSeries*>(series)) continue;
        if (series == group) index = count;
        ++count;
    }
    if (count <= 1) return {1.0, 0.0};
    const double share = 1.0 / count;
    return {share, share * index + share / 2 - 0.5};
}

QPointF TPageChart::MarkEnd(const TMark& mark) const {
    // Bars of one category side by side, each 1/n of the bar width, or stacked on those before it
    // on its side of zero (as Qt places them).
    const QList<QBarSet*> sets = mark.group->barSets();
    const qsizetype index = sets.indexOf(mark.set);
    const double value = mark.set->at(mark.place);
    const auto [share, shift] = GroupShare(mark.group);
    double at = mark.place + shift, base = 0;
    if (mark.group->type() == QAbstractSeries::SeriesTypeStackedBar) {
        for (qsizetype k = 0; k < index; ++k)
            if (const double v = sets[k]->at(mark.place); (v >= 0) == (value >= 0)) base += v;
    } else {
        const double width = mark.group->barWidth() * share / static_cast<double>(sets.size());
        at += -mark.group->barWidth() * share / 2 + (static_cast<double>(index) + 0.5) * width;
    }
    return {at, base + value};
}

double TPageChart::BandWidth(const QAbstractBarSeries* group) const {
    const bool stacked = group->type() == QAbstractSeries::SeriesTypeStackedBar;
    return group->barWidth() * GroupShare(group).first / (stacked ? 1.0 : static_cast<double>(group->barSets().size()));
}

int TPageChart::HeightForFigures() const {
    // Bars lying along the rows: each figure stands in its bar's band, a line of type and a
    // pixel apart from the bars on either side.
    const QRectF plot = chart()->plotArea();
    if (!horizontal_ || marks_.empty() || plot.height() <= 0) return height();
    const double need = QFontMetrics(ViewerFont(kAxisFont)).height() + 4;
    double band = plot.height();
    for (const TMark& mark : marks_) band = std::min(band, BandWidth(mark.group) * plot.height() / CategorySpan());
    if (band >= need) return height();
    return height() + static_cast<int>(std::ceil(plot.height() * (need / band - 1)));
}

bool TPageChart::PlaceMarks() {
    if (marks_.empty()) return false;
    const QRectF plot = chart()->plotArea();
    // The bars as drawn: a figure stands on none but its own.
    const auto barRect = [this](const TMark& mark) {
        const QPointF end = MarkEnd(mark);
        const double half = BandWidth(mark.group) / 2;
        const double base = end.y() - mark.set->at(mark.place);
        const QPointF a = horizontal_ ? QPointF(base, end.x() - half) : QPointF(end.x() - half, base);
        const QPointF b = horizontal_ ? QPointF(end.y(), end.x() + half) : QPointF(end.x() + half, end.y());
        return QRectF(chart()->mapToPosition(a, mark.group), chart()->mapToPosition(b, mark.group)).normalized();
    };
    std::vector<QRectF> bars;
    for (const TMark& mark : marks_) bars.push_back(barRect(mark));
    const auto barEnd = [&](const TMark& mark) {
        const QPointF at = MarkEnd(mark);
        return chart()->mapToPosition(horizontal_ ? QPointF(at.y(), at.x()) : at, mark.group);
    };
    // Beyond the bar's end, across the bars inside the plot area; a figure that meets another
    // figure or another bar moves on past it, away from the bars' base.
    const auto beyond = [&](std::size_t m, const std::vector<QRectF>& placed) {
        const TMark& mark = marks_[m];
        const double value = mark.set->at(mark.place);
        const QPointF end = barEnd(mark);
        const QSizeF size = mark.text->boundingRect().size();
        QRectF box;
        if (horizontal_) {
            const double x = value >= 0 ? end.x() + kMarkGap : end.x() - kMarkGap - size.width();
            box = QRectF(QPointF(x, end.y() - size.height() / 2), size);
            box.moveTop(std::clamp(box.top(), plot.top(), std::max(plot.top(), plot.bottom() - box.height())));
        } else {
            const double y = value >= 0 ? end.y() - kMarkGap - size.height() : end.y() + kMarkGap;
            box = QRectF(QPointF(end.x() - size.width() / 2, y), size);
            // A figure wider than its bar keeps the edge gap from the value axis's labels beside the plot.
            const double left = plot.left() + kMarkEdgeGap;
            box.moveLeft(std::clamp(box.left(), left, std::max(left, plot.right() - kMarkEdgeGap - box.width())));
        }
        for (int turns = 0, moved = 1; moved && turns < 100; ++turns) {
            moved = 0;
            std::vector<QRectF> others = placed;
            for (std::size_t b = 0; b < bars.size(); ++b)
                if (b != m && bars[b].width() > 0.5 && bars[b].height() > 0.5) others.push_back(bars[b]);
            for (const QRectF& other : others) {
                if (!box.intersects(other.adjusted(-1, -1, 1, 1))) continue;
                if (horizontal_)
                    box.moveLeft(value >= 0 ? other.right() + 2 : other.left() - 2 - box.width());
                else
                    box.moveTop(value >= 0 ? other.top() - 2 - box.height() : other.bottom() + 2);
                moved = 1;
            }
        }
        return box;
    };
    // A figure beyond its bar keeps its gap from the plot area's edge too: else it runs into the
    // category labels and the axis beside it.
    const QRectF room = horizontal_ ? plot.adjusted(kMarkEdgeGap - 0.5, -0.5, 0.5 - kMarkEdgeGap, 0.5)
                                    : plot.adjusted(-0.5, kMarkEdgeGap - 0.5, 0.5, 0.5 - kMarkEdgeGap);
    const auto holds = [&](std::size_t m) {
        const QSizeF size = marks_[m].text->boundingRect().size();
        return horizontal_ ? bars[m].width() >= size.width() + 2 * kMarkGap : bars[m].height() >= size.height() + 2 * kMarkGap;
    };
    // One rule a chart: every figure beyond its bar where each has the room; else inside each bar
    // that holds its figure, and beyond the bars too short for theirs.
    bool allBeyond = true;
    {
        std::vector<QRectF> placed;
        for (std::size_t m = 0; m < marks_.size(); ++m) {
            placed.push_back(beyond(m, placed));
            allBeyond = allBeyond && room.contains(placed.back());
        }
    }
    bool short_ = !allBeyond;
    std::vector<QRectF> placed;
    for (std::size_t m = 0; m < marks_.size(); ++m) {
        TMark& mark = marks_[m];
        const double value = mark.set->at(mark.place);
        const QPointF end = barEnd(mark);
        const QSizeF size = mark.text->boundingRect().size();
        QRectF box = beyond(m, placed);
        mark.reach = horizontal_ ? (value >= 0 ? box.right() - end.x() : end.x() - box.left())
                                 : (value >= 0 ? end.y() - box.top() : box.bottom() - end.y());
        QColor colour = Qt::black;
        if (!allBeyond && holds(m)) {
            if (horizontal_)
                box.moveLeft(value >= 0 ? end.x() - kMarkGap - size.width() : end.x() + kMarkGap);
            else
                box.moveTop(value >= 0 ? end.y() + kMarkGap : end.y() - kMarkGap - size.height());
            const QColor ground = mark.set->isBarSelected(mark.place) ? mark.set->selectedColor() : mark.set->color();
            colour = TextOn(ground);
        } else if (!room.contains(box)) {
            // Neither beyond nor inside: the axis has to leave it the room.
            box.moveLeft(std::clamp(box.left(), plot.left(), std::max(plot.left(), plot.right() - box.width())));
            box.moveTop(std::clamp(box.top(), plot.top(), std::max(plot.top(), plot.bottom() - box.height())));
        }
        mark.text->setDefaultTextColor(colour);
        placed.push_back(box);
        mark.text->setPos(box.topLeft());
    }
    return short_;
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
    side_ = model_.valueMarks && bars && !horizontal_ ? 0.8 : 0.5;
    categoryAxis_->setStartValue(-side_);
    categoryAxis_->setRange(-side_, std::max(count, 1) - 1 + side_);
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
    QMargins margins = model_.margins;
    // Clear of a pie's foot.
    if (footText_) margins.setBottom(margins.bottom() + static_cast<int>(std::ceil(footText_->boundingRect().height())));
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
        if (side && wrapWiderThan(area.width() * 0.6)) {
            // Wrapped entries stand in one column, each as high as its lines, in the page's type
            // while they fit the chart's height.
            const double room = area.height() - margins.top() - margins.bottom() - titleHeight;
            width = *std::max_element(widths.begin(), widths.end());
            height = std::accumulate(heights.begin(), heights.end(), 0.0);
            if (height > room && pixels > kSmallestLegendFont) continue;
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
    double widest = 1;
    for (int i = 0; i < CategoryCount(); ++i) widest = std::max(widest, InkWidth(CategoryLabel(i)));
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
    const double first = CategoryMiddle(0, plot.width());
    const double left = metrics.horizontalAdvance(CategoryLabel(Place(0))) / 2.0 - first - plot.left() + 2;
    const double right = metrics.horizontalAdvance(CategoryLabel(Place(count - 1))) / 2.0 - first -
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
        const double slot = length / CategorySpan();
        const int step = std::max(1, static_cast<int>(std::ceil(CategoryLabelRoom() / slot - 1e-9)));
        std::vector<int> places = ThinnedPlaces(count, step);
        // Then every other label that has its room between those beside it.
        const QFontMetrics metrics(ViewerFont(kAxisFont));
        const auto extent = [&](int place) {
            const QString label = CategoryLabel(model_.reversed ? count - 1 - place : place);
            return (horizontal_ ? metrics.height() + 2 : InkWidth(label) + kLabelGap) / 2.0;
        };
        for (std::size_t k = 0; k + 1 < places.size(); ++k)
            for (int place = places[k] + 1; place < places[k + 1]; ++place) {
                const double middle = CategoryMiddle(place, length);
                if (CategoryMiddle(places[k], length) + extent(places[k]) <= middle - extent(place) &&
                    middle + extent(place) <= CategoryMiddle(places[k + 1], length) - extent(places[k + 1])) {
                    places.insert(places.begin() + static_cast<std::ptrdiff_t>(k) + 1, place);
                    break;
                }
            }
        QSet<QString> taken;
        for (int place : places) {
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
        const int place = categoryLabels_[i].first;
        if (horizontal_)
            text->setPos(plot.left() - kCategoryPadding - size.width(),
                         plot.bottom() - CategoryMiddle(place, plot.height()) - size.height() / 2);
        else
            text->setPos(plot.left() + CategoryMiddle(place, plot.width()) - size.width() / 2, plot.bottom() + kCategoryPadding);
    }
}

bool TPageChart::FirstLabelHangsLeft() const {
    // A label under the first category reaching left past the plot would meet the lowest value
    // label, centred on the plot's bottom edge: that value label is left out then.
    if (horizontal_ || categoryLabels_.empty() || categoryLabels_.front().first != 0) return false;
    return QFontMetrics(ViewerFont(kAxisFont)).horizontalAdvance(categoryLabels_.front().second) / 2.0 >
           CategoryMiddle(0, chart()->plotArea().width()) - 2;
}

std::optional<TPageChart::TValueLabels> TPageChart::NiceLabels(double low, double high, int most, bool whole) const {
    // Steps of 1, 2 or 5 times a power of ten, no finer than the picture writes: every label is
    // the value at its gridline, and the labels run from a multiple of the step at or below the
    // lowest value to one at or above the highest.
    if (high < low) std::swap(low, high);
    const int decimals = whole ? 0 : model_.valueFormat.isEmpty() || model_.valueText ? 6 : PictureDecimals(model_.valueFormat);
    most = std::max(most, 3);  // a range about zero takes three labels whatever the step
    std::optional<TValueLabels> crowded;
    const int from = std::max(-decimals, static_cast<int>(std::floor(std::log10(std::max((high - low) / most, 1e-12)))) - 1);
    for (int power = from; power < 20; ++power) {
        for (const int digit : {1, 2, 5}) {
            const double step = power < 0 ? digit / std::pow(10.0, -power) : digit * std::pow(10.0, power);
            TValueLabels labels{step, static_cast<long long>(std::floor(low / step + 1e-9)),
                                static_cast<long long>(std::ceil(high / step - 1e-9))};
            if (labels.last <= labels.first) labels.last = labels.first + 1;
            if (labels.last - labels.first + 1 > most) continue;
            QSet<QString> texts;
            int widest = 0;
            const QFontMetrics metrics(valueAxis_->labelsFont());
            for (long long i = labels.first; i <= labels.last; ++i) {
                const QString text = ValueText(static_cast<double>(i) * step, step);
                texts.insert(text);
                widest = std::max(widest, metrics.horizontalAdvance(text));
            }
            const int count = static_cast<int>(labels.last - labels.first + 1);
            if (texts.size() != count) continue;  // "1%, 1%, 0%" says nothing
            if (!crowded) crowded = labels;
            // Along a horizontal axis, drawn by the view, the labels keep apart: centred on their
            // gridlines between the axis's ends, which leave the end labels their halves.
            if (horizontal_) {
                const double first = metrics.horizontalAdvance(ValueText(static_cast<double>(labels.first) * step, step));
                const double last = metrics.horizontalAdvance(ValueText(static_cast<double>(labels.last) * step, step));
                const double span = chart()->plotArea().width() - first / 2 - last / 2 - 4;
                if (span < (count - 1) * (widest + kLabelGap)) continue;
            }
            return labels;
        }
    }
    return crowded;  // none keeps apart: the fewest labels there are
}

std::pair<double, double> TPageChart::AxisEnds(const TValueLabels& labels, const QStringList& texts) const {
    const double low = static_cast<double>(labels.first) * labels.step, high = static_cast<double>(labels.last) * labels.step;
    const QRectF plot = chart()->plotArea();
    const double length = horizontal_ ? plot.width() : plot.height();
    if (length <= 0 || texts.isEmpty()) return {low, high};
    // An end label is centred on its gridline: where it would reach past the plot area's sides,
    // into the title or onto the first category's label, the axis runs on a little past it.
    const QFontMetrics metrics(valueAxis_->labelsFont());
    double before = 0, after = 0;
    if (horizontal_) {
        // Qt draws no label of a horizontal axis that reaches past the plot area's sides.
        before = metrics.horizontalAdvance(texts.front()) / 2.0 + 2;
        after = metrics.horizontalAdvance(texts.back()) / 2.0 + 2;
    } else {
        after = metrics.height() / 2.0 + 1;
        before = FirstLabelHangsLeft() ? metrics.height() / 2.0 + 1 : 0;
    }
    // Qt leaves out a label at the very end of its axis: the axis runs on at least a pixel.
    before = std::max(before, 1.0);
    after = std::max(after, 1.0);
    const double span = (high - low) * length / std::max(length / 2, length - before - after);
    return {low - before * span / length, high + after * span / length};
}

bool TPageChart::ShowValues(int most) {
    valueRoom_ = most;
    auto range = FittedRange();
    QStringList labels;
    std::vector<double> at;
    std::pair<double, double> ends = range.value_or(std::pair{0.0, 1.0});
    if (range && most > 0) {
        // Qt cuts a vertical axis's labels to 40 % of the chart's width: figures in the millions
        // there drop the decimals their steps do not need.
        const bool whole = !horizontal_ && WidestValueLabel() + kLabelRoom > 0.4 * width();
        const QRectF plot = chart()->plotArea();
        const double length = horizontal_ ? plot.width() : plot.height();
        const std::pair<double, double> bars = *range;
        bool homeless = false;  // a figure with room neither inside its bar nor beyond it
        for (int round = 0; round < 4; ++round) {
            const auto nice = NiceLabels(range->first, range->second, std::min(model_.valueSteps + 1, most), whole);
            if (!nice) break;
            // The axis runs on for the figures only while the bars keep half of its labelled
            // range (else the figures go inside their bars), or a quarter of it for a figure
            // with room neither beyond its bar nor inside it, or for figures wanted beyond.
            const double keep = model_.marksBeyond || homeless ? 0.25 : 0.5;
            if (round > 0 && bars.second - bars.first < keep * static_cast<double>(nice->last - nice->first) * nice->step) break;
            labels.clear();
            at.clear();
            for (long long i = nice->first; i <= nice->last; ++i) {
                at.push_back(static_cast<double>(i) * nice->step);
                labels << ValueText(at.back(), nice->step);
            }
            ends = AxisEnds(*nice, labels);
            const double span = ends.second - ends.first;
            if (round == 0)
                homeless = std::any_of(marks_.begin(), marks_.end(), [&](const TMark& mark) {
                    const QSizeF size = mark.text->boundingRect().size();
                    const double figure = horizontal_ ? size.width() : size.height();
                    const double end = MarkEnd(mark).y();
                    const double bar = std::abs(mark.set->at(mark.place)) / span * length;
                    const double beyond = (end >= 0 ? ends.second - end : end - ends.first) / span * length;
                    return bar < figure + 2 * kMarkGap && beyond < figure + kMarkGap + kMarkEdgeGap;
                });
            // The bars' figures beyond their ends: the axis runs on where they need the room.
            bool further = false;
            for (const TMark& mark : marks_) {
                const double end = MarkEnd(mark).y();
                const double room = length - kMarkEdgeGap - mark.reach;
                if (mark.reach <= 0 || room < length / 3) continue;  // none, or it goes inside its bar
                // Where some figure has room neither beyond nor inside, the others go inside the
                // bars that hold them: the axis runs on for those that do not.
                const QSizeF size = mark.text->boundingRect().size();
                const double bar = std::abs(mark.set->at(mark.place)) / span * length;
                if (homeless && bar >= (horizontal_ ? size.width() : size.height()) + 2 * kMarkGap) continue;
                if (end >= 0 && (end - ends.first) / span * length > room) {
                    range->second = std::max(range->second, ends.first + (end - ends.first) * length / room);
                    further = true;
                } else if (end < 0 && (ends.second - end) / span * length > room) {
                    range->first = std::min(range->first, ends.second - (ends.second - end) * length / room);
                    further = true;
                }
            }
            if (!further) break;
        }
    }
    // The axis draws a gridline where its first label's room starts: at the axis's end, never
    // at an end the axis had before (a start the axis keeps while it has labels).
    const bool moved = ends != std::pair{valueAxis_->min(), valueAxis_->max()} ||
                       (!valueAxis_->categoriesLabels().isEmpty() &&
                        valueAxis_->startValue(valueAxis_->categoriesLabels().front()) != ends.first);
    if (moved) {
        ClearLabels(valueAxis_);
        valueAxis_->setStartValue(ends.first);
        valueAxis_->setRange(ends.first, ends.second);
    }
    labelled_ = at.empty() ? std::pair{0.0, 0.0} : std::pair{at.front(), at.back()};
    if (!moved && labels == valueLabels_) return false;
    valueLabels_ = labels;
    ClearLabels(valueAxis_);
    for (QGraphicsTextItem* text : valueTexts_) delete text;
    valueTexts_.clear();
    valueAt_ = at;
    for (int j = 0; j < labels.size(); ++j) {
        // Along a horizontal axis Qt cuts each label to 1/(n + 1) of the length: the view draws
        // them, the axis keeps their room and gridlines under labels drawn as nothing.
        valueAxis_->append(horizontal_ ? QString(j + 1, kInvisible) : labels[j], at[static_cast<std::size_t>(j)]);
        if (horizontal_) valueTexts_.push_back(NewChartText(chart(), labels[j], valueAxis_->labelsFont().pixelSize(), "value"));
    }
    return true;
}

void TPageChart::PlaceValueLabels() {
    if (valueTexts_.empty() || valueLabels_.isEmpty()) return;
    const QRectF plot = chart()->plotArea();
    for (std::size_t j = 0; j < valueTexts_.size() && j < valueAt_.size(); ++j) {
        const double x = chart()->mapToPosition(QPointF(valueAt_[j], 0), LabelledSeries()).x();
        QGraphicsTextItem* text = valueTexts_[j];
        text->setPos(x - text->boundingRect().width() / 2, plot.bottom() + kCategoryPadding);
    }
}

QAbstractSeries* TPageChart::LabelledSeries() const {
    for (QAbstractSeries* series : chart()->series())
        if (!qobject_cast<QPieSeries*>(series)) return series;
    return nullptr;
}

int TPageChart::WidestShownValue(int pixels) const {
    const QFontMetrics metrics(ViewerFont(pixels));
    int widest = 0;
    for (const QString& label : valueLabels_) widest = std::max(widest, metrics.horizontalAdvance(label));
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
    if (footText_) footText_->setTextWidth(std::max(1, width() - 4));
    // The legend's room: beside a pie out of its plot area (the title keeps the chart's width),
    // else in the margin on its side.
    const int legend = static_cast<int>(std::ceil(PlaceLegend()));
    const bool side = model_.legendSide & (Qt::AlignLeft | Qt::AlignRight);
    const bool top = !side && (model_.legendSide & Qt::AlignTop);
    QMargins margins = model_.margins;
    if (titleText_) {
        titleText_->setTextWidth(std::max(1, width() - margins.left() - margins.right()));
        titleText_->setPos(margins.left(), margins.top());
        margins.setTop(margins.top() + static_cast<int>(std::ceil(titleText_->boundingRect().height())) + 2);
    }
    double footHeight = 0;
    if (footText_) {
        footHeight = footText_->boundingRect().height();
        footText_->setPos(2, height() - margins.bottom() - footHeight);
        margins.setBottom(margins.bottom() + static_cast<int>(std::ceil(footHeight)));
    }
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
            changed = ShowValues(horizontal_ ? model_.valueSteps + 1
                                             : ValueLabelsThatFit(plot.height(), across(pixels))) ||
                      changed;
            if (!changed) break;
            ActivateLayout(chart);
        }
        // The categories' labels for the plot area as it ends up.
        const QRectF plot = chart->plotArea();
        ShowCategories(horizontal_ ? plot.height() : plot.width());
    }
    PlaceCategoryLabels();
    PlaceValueLabels();
    // A figure without room beyond its bar: the value axis runs on for it, then it is placed again.
    for (int round = 0; PlaceMarks() && categoryAxis_ && round < 3; ++round) {
        if (ShowValues(valueRoom_)) {
            ActivateLayout(chart);
            PlaceCategoryLabels();
        }
        PlaceValueLabels();
    }
    PlaceSliceMarks();
    Record();
    fitting_ = false;
}

void TPageChart::Record() {
    // The check of what a chart means reads the value labels in this picture and finds each
    // category's label among these.
    setProperty(kValuePictureProperty, model_.valueText             ? QString()
                                       : model_.valueFormat.isEmpty() ? QStringLiteral("#,##0.######")
                                                                      : model_.valueFormat);
    // Labels left out stay recorded: the check finds a category whose label fits and is not drawn.
    QStringList categories;
    for (int place = 0; place < CategoryCount(); ++place) categories << CategoryLabel(Place(place));
    setProperty(kCategoriesProperty, categories);
    // A chart without axes or pie (no series yet) has nothing to put its foot under.
    setProperty(kFootProperty, categoryAxis_ || footText_ ? model_.foot : QString());
}

QString TPageChart::WrappedTitle(const QMargins& margins) const {
    // A title wider than the chart goes on as many lines as it needs, never cut.
    const QFontMetrics metrics(chart()->titleFont());
    const double room = width() - margins.left() - margins.right() - 24;  // less the title's padding
    const QString& title = model_.title;
    if (titleText_) return {};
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

std::pair<double, double> TPageChart::ValueRange() const { return valueAxis_ ? labelled_ : std::pair{0.0, 0.0}; }

QStringList TPageChart::ValueLabels() const { return valueAxis_ ? valueLabels_ : QStringList(); }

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
