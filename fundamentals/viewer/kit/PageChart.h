// The one chart view of the pages and views: draws a `TChartModel` (pies, bars, lines) on Qt
// Charts. The view places the categories itself (a reversed model runs from the far end on
// screen), shows as many category labels as fit whole, value labels at the values of their
// gridlines in steps the value picture writes exactly (the labelled range holding every value),
// each bar's figure whole beyond its end or inside it (one way a chart as far as the room allows), draws
// a legend whose every entry fits (in columns, a long entry wrapped, smaller type only where
// the room is short), and can
// put bar i beside row i of a list.
#pragma once

#include <QChartView>
#include <QPointer>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "fundamentals/viewer/kit/ChartModel.h"

class QAbstractBarSeries;
class QAbstractSeries;
class QBarSet;
class QCategoryAxis;
class QGraphicsRectItem;
class QGraphicsTextItem;
class QLineSeries;
class QPieSeries;
class QPieSlice;
class QTreeWidget;

namespace corvane {

class TPageChart : public QChartView {
public:
    explicit TPageChart(const TChartModel& model = {}, QWidget* parent = nullptr);

    void SetModel(const TChartModel& model);
    const TChartModel& Model() const { return model_; }
    // The series, or the points of one series, anew; the rest of the model stays.
    void SetSeries(std::vector<TChartSeries> series);
    void SetPoints(std::vector<TChartPoint> points, std::size_t series = 0);
    void SetTitle(const QString& title);

    // The least height at which each figure of bars lying along the rows stands in its bar's
    // band, the chart's plot area grown for it; the height it has where they do.
    int HeightForFigures() const;

    // The bars stand beside the rows of `list`: the first series' point i beside row i, as long as
    // the list has a row per point.
    void SetRowsBeside(QTreeWidget* list);

    // A click on point `index` of the first series (a pie's slice).
    std::function<void(int index)> OnPointClicked;

    // What is drawn.
    QPieSeries* Pie() const;
    std::vector<QLineSeries*> LineSeries() const;
    int BarCount() const;
    std::vector<std::pair<QString, double>> Bars() const;  // (label, value) of the first series, in model order
    QColor BarColour(int index) const;                     // bar `index` in model order
    std::pair<double, double> ValueRange() const;  // the values of the lowest and the highest value label
    QStringList ValueLabels() const;
    QStringList CategoryLabels() const;
    QStringList MarkTexts() const;  // the bars' value marks, series by series; the pie's drawn marks
    QStringList LegendTexts() const;
    QString Foot() const { return model_.foot; }

    // For checks of what is drawn: the data key the legend's items carry ("legend"), as the
    // figures ("mark") and category labels ("category") do; a figure's value and its picture.
    static constexpr int kLegendKey = 0;
    static constexpr int kFigureKey = 1;
    static constexpr int kPictureKey = 2;
    // The view's properties naming the value axis's picture (empty: the page writes the labels itself) and
    // every category's label in the order of their places, as the chart has them to draw.
    static constexpr const char* kValuePictureProperty = "drawncheck_valuepicture";
    static constexpr const char* kCategoriesProperty = "drawncheck_categories";
    // The foot the chart has to show (a pie's text under it, the category axis's title).
    static constexpr const char* kFootProperty = "drawncheck_foot";

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TLegendItem {
        QGraphicsRectItem* box;
        QGraphicsTextItem* text;
    };
    // A bar's figure: the bar is the value at `place` of `set` in `group`.
    struct TMark {
        QGraphicsTextItem* text;
        QAbstractBarSeries* group;
        QBarSet* set;
        int place;
        double reach = 0;  // pixels its figure takes beyond the bar's end, where it stands beyond it
    };
    // The value axis's labels: at whole multiples of `step`, from `first` to `last` of them.
    struct TValueLabels {
        double step = 0;
        long long first = 0, last = 0;
    };

    void Build();
    void BuildAxes(bool anySeries, bool bars);
    bool PlaceMarks();  // whether a figure found no room beyond its bar
    // Where the bar of `mark` ends, in values along both axes (category, value).
    QPointF MarkEnd(const TMark& mark) const;
    // A bar series' share of a category's room and the shift of its middle from the category's.
    std::pair<double, double> GroupShare(const QAbstractBarSeries* group) const;
    // The room across the axis, in categories, of one bar of `group`.
    double BandWidth(const QAbstractBarSeries* group) const;
    void PlaceSliceMarks();
    void PlaceCategoryLabels();
    void BuildLegend();
    void Fit();
    double PlaceLegend();  // the legend's width beside the chart, or its height above or under it
    QString WrappedTitle(const QMargins& margins) const;
    // The title is drawn by the view (its blanks kept), not by Qt.
    bool OwnTitle() const;
    int CategoryCount() const;
    // The category axis's length in categories, and where the middle of place `place` lies along
    // `length` pixels of it from the axis's start.
    double CategorySpan() const;
    double CategoryMiddle(int place, double length) const;
    int Place(int index) const;
    QString CategoryLabel(int index) const;
    QString ValueText(double value, double step) const;
    std::optional<std::pair<double, double>> FittedRange() const;
    // The least and the greatest value drawn (stacked bars: their sums on each side of zero).
    std::optional<std::pair<double, double>> DataExtent(bool* bars, bool* percent) const;
    // The vertical span of the list's rows in this view's coordinates; none when they do not match the bars.
    std::optional<std::pair<double, double>> RowsSpan() const;
    bool ShowCategories(double length);  // as many labels as fit along `length` pixels
    double CategoryLabelRoom() const;     // along the axis, a category label and its gap
    QMargins EndLabelsRoom() const;       // what the chart's sides lack for the end labels
    bool ShowValues(int most);
    // The fewest labels in steps the value picture writes exactly that cover `low` .. `high`
    // with at most `most` labels.
    std::optional<TValueLabels> NiceLabels(double low, double high, int most, bool whole) const;
    // The axis's ends around the labels: room for the end labels and the bars' figures.
    std::pair<double, double> AxisEnds(const TValueLabels& labels, const QStringList& texts) const;
    void Record();  // what is drawn, for the check of what a chart means
    void PlaceValueLabels();  // a horizontal value axis's labels, drawn by the view
    QAbstractSeries* LabelledSeries() const;  // a series on the axes, for their mapping
    bool FirstLabelHangsLeft() const;
    int WidestValueLabel() const;
    // The widest of the value labels shown, in type of `pixels`.
    int WidestShownValue(int pixels) const;

    TChartModel model_;
    QPointer<QTreeWidget> rows_;
    QCategoryAxis* categoryAxis_ = nullptr;
    QCategoryAxis* valueAxis_ = nullptr;
    std::vector<TLegendItem> legend_;
    QGraphicsRectItem* legendGround_ = nullptr;
    std::vector<TMark> marks_;
    std::vector<std::pair<QPieSlice*, QGraphicsTextItem*>> sliceMarks_;
    std::vector<std::pair<int, QString>> categoryLabels_;  // (place, label) of the labels drawn
    std::vector<QGraphicsTextItem*> categoryTexts_;
    bool horizontal_ = false;  // bars lie along the rows: the categories on the left
    int valueRoom_ = 0;  // the most value labels that fit along the axis
    std::pair<double, double> labelled_{0, 0};
    QStringList valueLabels_;                    // the value labels shown
    std::vector<double> valueAt_;                // their values
    std::vector<QGraphicsTextItem*> valueTexts_;  // a horizontal axis's labels as the view draws them
    QGraphicsTextItem* footText_ = nullptr;       // a pie's foot
    QGraphicsTextItem* titleText_ = nullptr;      // a title at the left
    double side_ = 0.5;  // the category axis's room before the first and after the last category
    bool fitting_ = false;
};

}  // namespace corvane
