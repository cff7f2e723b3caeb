// The floating history panel of the allocation pages.
#include "fundamentals/fund/TrendFloat.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {
using platform::U;
}  // namespace

// Fills and runs a small panel that is built once, starts hidden and is reused for each row whose
// history is asked for. Dated rows pass through ShowDated, which turns dates into month labels, to
// ShowTrend, which gives both charts new models and brings the panel up. Growth figures are worked
// out here from the raw values, so callers pass amounts and not percentages. Closing only hides
// the panel; its charts keep their last models.
TChartModel GrowthLinesModel(const QString& title, const QString& first, const QString& second,
                             const std::vector<double>& a, const std::vector<double>& b, const QStringList& labels) {
    TChartModel model;
    model.title = title;
    model.reversed = true;  // rows come newest first: the oldest at the left
    model.legend = true;
    model.legendSide = Qt::AlignTop;
    model.valueFormat = U("#,##0%");
    TChartSeries one{TSeriesKind::Line, first, WinColor(255), {}};
    TChartSeries two{TSeriesKind::Line, second, WinColor(0xFF0000), {}};
    const std::vector<double> ga = GrowthLine(a), gb = GrowthLine(b);
    // One empty line drops the points of both, but the model still carries the two named series.
    if (!ga.empty() && !gb.empty()) {
        // Stops at the shorter line; a point beyond the last label gets an empty one.
        for (std::size_t i = 0; i < ga.size() && i < gb.size(); ++i) {
            const QString label = i < static_cast<std::size_t>(labels.size()) ? labels[static_cast<qsizetype>(i)] : QString();
            one.points.push_back({ga[i], label, one.colour});
            two.points.push_back({gb[i], label, two.colour});
        }
    }
    model.series = {one, two};
    return model;
}

TTrendFloat::TTrendFloat(const TTitles& titles, QWidget* parent) : QFrame(parent), titles_(titles) {
    setObjectName("pnlFloat");
    setFrameShape(QFrame::Box);
    SetBackground(this, 15461355);
    resize(kWidth, kHeight);
    auto* close = new QToolButton(this);
    close->setObjectName("btnHideHistory");
    close->setText(U("×"));
    close->setGeometry(kWidth - 22, 2, 20, 18);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    barChart_ = new TPageChart(
        BarChartModel(titles.bars, TSeriesKind::Bar, titles.barSeries, WinColor(titles.barColour)), this);
    barChart_->setObjectName("chrProportion");
    barChart_->setGeometry(2, 22, kWidth / 2 - 4, kHeight - 44);
    lineChart_ = new TPageChart({}, this);
    lineChart_->setObjectName("chrTrend");
    lineChart_->setGeometry(kWidth / 2, 22, kWidth / 2 - 2, kHeight - 44);
    noTrend_ = new QLabel(U("暂无数据"), this);
    noTrend_->setObjectName("pnlFloatNoData");
    noTrend_->setAlignment(Qt::AlignCenter);
    // Covers exactly the line chart's area and, being created later, lies above it when visible.
    noTrend_->setGeometry(lineChart_->geometry());
    auto* bottom = new QLabel(U("关闭该窗口"), this);
    bottom->setObjectName("RzPanel15");
    bottom->setAlignment(Qt::AlignCenter);
    bottom->setGeometry(0, kHeight - 20, kWidth, 20);
    // A QLabel has no clicked signal, so the panel watches the label's mouse events itself.
    bottom->installEventFilter(this);
    // An explicit hide is needed: Qt would otherwise show this child together with its parent.
    hide();
}

void TTrendFloat::ShowTrend(const std::vector<std::pair<QString, double>>& bars, const std::vector<double>& first,
                            const std::vector<double>& second, const QStringList& labels) {
    TChartModel model = BarChartModel(titles_.bars, TSeriesKind::Bar, titles_.barSeries, WinColor(titles_.barColour));
    model.reversed = true;  // rows come newest first: the oldest at the left
    model.valueFormat = U("#,##0.###%");
    model.series[0].points = LabelledPoints(bars);
    barChart_->SetModel(model);
    // Decided by the number of rows alone, before any growth is computed.
    noTrend_->setVisible(first.empty());
    lineChart_->SetModel(GrowthLinesModel(titles_.lines, titles_.first, titles_.second, first, second, labels));
    // Siblings created after the panel would otherwise cover it.
    raise();
    show();
}

void TTrendFloat::ShowDated(const std::vector<std::pair<std::uint32_t, double>>& bars, const std::vector<TDatedPair>& trend) {
    std::vector<std::pair<QString, double>> labelled;
    for (const auto& [date, value] : bars) labelled.emplace_back(MonthText(date), value);
    std::vector<double> first, second;
    QStringList labels;
    // The three lists grow in step, so index i is the same row in each.
    for (const TDatedPair& t : trend) {
        first.push_back(t.first);
        second.push_back(t.second);
        labels << MonthText(t.date);
    }
    ShowTrend(labelled, first, second, labels);
}

// Only the right edge is held: on a page 692 wide, x = 300 becomes 692 - 472 = 220, while y is
// taken as given.
void TTrendFloat::PlaceAt(QPoint at, int pageWidth) { move(std::min(at.x(), pageWidth - kWidth), at.y()); }

bool TTrendFloat::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on the bottom label only, so the watched object needs no test.
    if (event->type() == QEvent::MouseButtonRelease) hide();
    return QFrame::eventFilter(watched, event);
}

const TChartModel& TTrendFloat::Bars() const { return barChart_->Model(); }
const TChartModel& TTrendFloat::Lines() const { return lineChart_->Model(); }
// isHidden reads the label's own flag; isVisible would also be false whenever the panel itself is
// hidden.
bool TTrendFloat::WithoutTrend() const { return !noTrend_->isHidden(); }

}  // namespace corvane
