// The chart part: the institution stock pool's bar chart through Qt Charts, built as a library of
// its own that the program loads the first time the pool's window is made.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLinearGradient>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <vector>

#include "quote/shell/research/InstitutionChart.h"

namespace velmora {
namespace {

class TInstitutionChartView : public QChartView, public IInstitutionChart {
public:
    explicit TInstitutionChartView(QWidget* parent) : QChartView(new QChart, parent) {
        chart()->legend()->setAlignment(Qt::AlignTop);
        chart()->setAnimationOptions(QChart::NoAnimation);
        setRenderHint(QPainter::Antialiasing);
        placing_ = connect(chart(), &QChart::plotAreaChanged, this, [this] { PlaceMarks(); });
    }
    // The chart goes with the view's scene, after this class's members.
    ~TInstitutionChartView() override { disconnect(placing_); }

    QWidget* Widget() override { return this; }

    void Draw(const TInstitutionBars& bars) override {
        QChart* chart = this->chart();
        chart->removeAllSeries();
        for (QAbstractAxis* axis : chart->axes()) {
            chart->removeAxis(axis);
            delete axis;
        }
        chart->setTitle(bars.title);

        // Each set's bars shaded from light to full.
        auto* series = new QBarSeries;
        QStringList labels;
        // The axis draws its labels as rich text: the line break becomes <br>.
        for (const QString& label : bars.labels)
            labels << label.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        double highest = 0;
        for (const TInstitutionBars::Set& s : bars.sets) {
            auto* set = new QBarSet(s.title);
            QLinearGradient shade(0, 0, 1, 0);
            shade.setCoordinateMode(QGradient::ObjectMode);
            shade.setColorAt(0, s.color.lighter(160));
            shade.setColorAt(1, s.color);
            set->setBrush(shade);
            set->setColor(s.color);
            set->setLabelColor(Qt::black);
            for (const double value : s.values) {
                highest = std::max(highest, value);
                set->append(value);
            }
            series->append(set);
        }
        barWidth_ = bars.barWidth;
        series->setBarWidth(barWidth_);
        chart->addSeries(series);
        auto* axisX = new QBarCategoryAxis;
        axisX->append(labels);
        QFont small = axisX->labelsFont();
        small.setPixelSize(10);
        axisX->setLabelsFont(small);
        axisX->setTruncateLabels(false);
        chart->addAxis(axisX, Qt::AlignBottom);
        series->attachAxis(axisX);
        auto* axisY = new QValueAxis;
        axisY->setRange(0, highest > 0 ? highest * 1.1 : 1);
        axisY->applyNiceNumbers();
        axisY->setLabelFormat(QStringLiteral("%.0f"));
        axisY->setTruncateLabels(false);
        chart->addAxis(axisY, Qt::AlignLeft);
        series->attachAxis(axisY);
        PlaceMarks();
    }

    QStringList ValueMarks() const override {
        QStringList texts;
        for (const QGraphicsSimpleTextItem* mark : marks_) texts << mark->text();
        return texts;
    }

private:
    // Places the value marks ("###0") above the bars; again whenever the plot area moves.
    void PlaceMarks() {
        for (QGraphicsSimpleTextItem* mark : marks_) delete mark;
        marks_.clear();
        QChart* chart = this->chart();
        if (chart->series().isEmpty()) return;
        auto* series = static_cast<QBarSeries*>(chart->series().front());
        const QList<QBarSet*> sets = series->barSets();
        QFont font = chart->font();
        font.setPixelSize(10);
        const QFontMetrics metrics(font);
        for (int s = 0; s < sets.size(); ++s) {
            // The bars of a category share its width, side by side.
            const double offset = -barWidth_ / 2 + barWidth_ / (2.0 * sets.size()) + s * barWidth_ / sets.size();
            for (int i = 0; i < sets[s]->count(); ++i) {
                const double value = sets[s]->at(i);
                const QString text = QString::number(std::llround(value));
                const QPointF top = chart->mapToPosition(QPointF(i + offset, value), series);
                auto* mark = new QGraphicsSimpleTextItem(text, chart);
                mark->setFont(font);
                mark->setZValue(100);
                mark->setPos(top.x() - metrics.horizontalAdvance(text) / 2.0, top.y() - metrics.height());
                marks_.push_back(mark);
            }
        }
    }

    QMetaObject::Connection placing_;
    std::vector<QGraphicsSimpleTextItem*> marks_;
    double barWidth_ = 0.8;
};

}  // namespace
}  // namespace velmora

extern "C" __attribute__((visibility("default"))) velmora::IInstitutionChart* VelmoraCreateInstitutionChart(
    QWidget* parent) {
    return new velmora::TInstitutionChartView(parent);
}
