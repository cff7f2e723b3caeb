// The check of what a window draws: each fixture is a small page, once laid out so that every text
// shows and once made wrong on purpose; the check must list the wrong one and nothing else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <optional>

#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "support/DrawnCheck.h"

using namespace corvane;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A date the kit's owner-drawn list cannot show when the list is narrowed (the kit fits its
// columns to their texts, but not past the list's width).
void KitList(QWidget& page, bool wrong) {
    auto* list = new TF10ListView(&page);
    list->setObjectName("lvDates");
    list->SetColumns({{U("公告日期"), 120}, {U("内容"), 0}});
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, U("2026年12月14日"));
    row->setText(1, U("分红"));
    list->setGeometry(10, 10, wrong ? 60 : 360, 60);
}

// The kit's header caption wider than its fixed section.
void KitHeader(QWidget& page, bool wrong) {
    auto* list = new TF10ListView(&page);
    list->setObjectName("lvPremium");
    list->SetColumns({{U("升贴水值(元)"), 110}, {U("日期"), 0}});
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, U("0.25"));
    row->setText(1, U("2026-12-14"));
    list->setGeometry(10, 10, wrong ? 50 : 360, 60);
}

// A plain list elides what its column cannot hold.
void PlainList(QWidget& page, bool wrong) {
    auto* list = new QTreeWidget(&page);
    list->setObjectName("lvDeals");
    list->setColumnCount(2);
    list->setHeaderLabels({U("名称"), U("金额")});
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, 90);
    list->setColumnWidth(1, wrong ? 60 : 150);
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, U("东泰银行"));
    row->setText(1, U("1877499900.00"));
    list->setGeometry(10, 10, 300, 120);
}

// A label narrower than its text.
void Label(QWidget& page, bool wrong) {
    auto* label = new QLabel(U("上市地点：上海证券交易所"), &page);
    label->setObjectName("lbPlace");
    label->setGeometry(10, 10, wrong ? 70 : 300, 20);
}

// A floating panel over a list that reaches below its page.
void Float(QWidget& page, bool wrong) {
    auto* list = new QTreeWidget(&page);
    list->setGeometry(0, 0, 380, 200);
    auto* panel = new QFrame(&page);
    panel->setObjectName("pnlFloat");
    panel->setFrameShape(QFrame::Box);
    panel->setGeometry(40, wrong ? 180 : 60, 200, 100);
    auto* close = new QLabel(U("关闭该窗口"), panel);
    close->setGeometry(0, 80, 200, 20);
    close->setAlignment(Qt::AlignCenter);
    panel->raise();
}

// A page that asks for its label to be elided: not listed, however short.
void DeclaredElision(QWidget& page, bool wrong) {
    auto* label = new QLabel(&page);
    label->setGeometry(10, 10, 60, 20);
    const QString text = U("华泽商业银行股份有限公司");
    label->setText(wrong ? text : label->fontMetrics().elidedText(text, Qt::ElideRight, 60));
    label->setProperty("drawncheck_elides", true);
}

// A banded amount list without scroll bars whose last columns lie past its right edge, with no
// row to show them; the right one is wide enough.
void ColumnsBeyondTheList(QWidget& page, bool wrong) {
    auto* list = new QTreeWidget(&page);
    list->setObjectName("lvSeats");
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHeaderLabels({U("操盘场所"), U("金额(万元)"), U("比例")});
    list->header()->setStretchLastSection(false);
    for (int c = 0; c < 3; ++c) list->setColumnWidth(c, 110);
    list->setGeometry(10, 10, wrong ? 200 : 360, 120);
}

// The same list scrolling sideways: every column can be scrolled to, however narrow the list.
void ColumnsScrolledTo(QWidget& page, bool wrong) {
    ColumnsBeyondTheList(page, true);
    auto* list = page.findChild<QTreeWidget*>("lvSeats");
    list->setHorizontalScrollBarPolicy(wrong ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// A profile column of the kit's list where only "点击查看" opens a profile: a "-" in the link's
// style invites a click that opens nothing.
void LinkStyledPlaceholder(QWidget& page, bool wrong) {
    auto* list = new TF10ListView(&page);
    list->setObjectName("lvSponsors");
    list->SetColumns({{U("发起人名称"), 120}, {U("发起人简介"), 0, Qt::AlignCenter}});
    for (const char* profile : {"点击查看", "-"}) {
        auto* row = new QTreeWidgetItem(list);
        row->setText(0, U("发起人"));
        row->setText(1, U(profile));
        TF10ListView::SetLinkCell(row, 1, wrong || row->text(1) == U("点击查看"));
    }
    list->setGeometry(10, 10, 360, 100);
}

// --- Charts ---

QChartView* NewChart(QWidget& page, const char* name, QAbstractSeries* series) {
    auto* view = new QChartView(&page);
    view->setObjectName(name);
    view->chart()->addSeries(series);
    view->setGeometry(0, 0, 380, 200);
    return view;
}

QPieSeries* TwoFunds() {
    auto* pie = new QPieSeries;
    pie->append(U("基金1"), 20.63);
    pie->append(U("基金2"), 79.37);
    return pie;
}

// A pie whose page asks for a legend: drawn, or left out.
void DeclaredLegend(QWidget& page, bool wrong) {
    QChartView* view = NewChart(page, "chrNow", TwoFunds());
    view->setProperty("drawncheck_legend", true);
    view->chart()->legend()->setVisible(!wrong);
}

// A pie whose foot is a line of text under it, or only its hint.
void PieFoot(QWidget& page, bool wrong) {
    QChartView* view = NewChart(page, "chrTop10", TwoFunds());
    view->chart()->legend()->setVisible(false);
    view->setProperty("drawncheck_foot", U("十大股东持股比例"));
    if (wrong) {
        view->setToolTip(U("十大股东持股比例"));
        return;
    }
    auto* foot = new QGraphicsTextItem(U("十大股东持股比例"), view->chart());
    foot->document()->setDocumentMargin(0);
    foot->setPos(130, 175);
}

// A pie's legend entry: the label, a gap and the part; or the part glued to the label.
void PieLegendGap(QWidget& page, bool wrong) {
    QPieSeries* pie = TwoFunds();
    QChartView* view = NewChart(page, "chrNow", pie);
    view->chart()->legend()->setAlignment(Qt::AlignRight);
    const QList<QLegendMarker*> markers = view->chart()->legend()->markers(pie);
    for (qsizetype i = 0; i < markers.size(); ++i) {
        const QPieSlice* slice = pie->slices().at(i);
        const QString share = QString::number(slice->percentage() * 100, 'f', 2) + '%';
        markers[i]->setLabel(slice->label() + (wrong ? QString() : QStringLiteral("  ")) + share);
    }
}

// A bar's figure in the chart's own labels: a large one comes out in scientific notation.
void ScientificMark(QWidget& page, bool wrong) {
    auto* set = new QBarSet(U("基金净值"));
    *set << (wrong ? 7828978.5 : 78.5);
    auto* bars = new QBarSeries;
    bars->append(set);
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    QChartView* view = NewChart(page, "chrHistory", bars);
    view->chart()->legend()->hide();
}

// Six periods under their bars: each labelled, or the newest left without its label.
void CategoryLabels(QWidget& page, bool wrong) {
    auto* set = new QBarSet(U("份额"));
    *set << 3 << 4 << 5 << 4 << 6 << 7;
    auto* bars = new QBarSeries;
    bars->append(set);
    QChartView* view = NewChart(page, "chrChange", bars);
    view->chart()->legend()->hide();
    auto* periods = new QCategoryAxis;
    periods->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    periods->setRange(-0.5, 5.5);
    for (int i = 0; i < (wrong ? 5 : 6); ++i) periods->append(QStringLiteral("%1月").arg(i + 1), i);
    auto* values = new QValueAxis;
    values->setRange(0, 8);
    view->chart()->addAxis(periods, Qt::AlignBottom);
    view->chart()->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(periods);
    bars->attachAxis(values);
}

// The figures of two small bars side by side: apart, or one over the other.
void MarksApart(QWidget& page, bool wrong) {
    auto* set = new QBarSet(U("股本"));
    *set << 1 << 2;
    auto* bars = new QBarSeries;
    bars->append(set);
    QChartView* view = NewChart(page, "chrHistory", bars);
    view->chart()->legend()->hide();
    auto* values = new QValueAxis;
    values->setRange(0, 8);
    values->setLabelsVisible(false);
    view->chart()->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(values);
    for (int i = 0; i < 2; ++i) {
        auto* mark = new QGraphicsTextItem(QStringLiteral("12,345.6"), view->chart());
        mark->document()->setDocumentMargin(0);
        mark->setPos(150 + (wrong ? 10 : 80) * i, 100);
    }
}

// --- What a chart means: charts that record what they draw, as the page kit's do ---

// A chart with a fixed plot area (60, 20)-(360, 160), as the kit records it: the value axis's
// picture and the categories' labels.
QChartView* RecordedChart(QWidget& page, const char* name, QAbstractSeries* series, const char* picture,
                          const QStringList& categories) {
    QChartView* view = NewChart(page, name, series);
    view->chart()->legend()->hide();
    view->chart()->setMargins({});
    view->chart()->setPlotArea(QRectF(60, 20, 300, 140));
    view->setProperty(TPageChart::kValuePictureProperty, QString::fromUtf8(picture));
    view->setProperty(TPageChart::kCategoriesProperty, categories);
    return view;
}

// Value labels on their gridlines: `labels` are (text, value) pairs; the categories run -0.5 .. n - 0.5.
void ValueAxis(QChartView* view, QAbstractSeries* series, double low, double high,
               const std::vector<std::pair<const char*, double>>& labels, int categories) {
    auto* values = new QCategoryAxis;
    values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    values->setStartValue(low);
    values->setRange(low, high);
    for (const auto& [text, at] : labels) values->append(QString::fromUtf8(text), at);
    auto* places = new QCategoryAxis;
    places->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    places->setRange(-0.5, categories - 0.5);
    places->setLabelsVisible(false);  // the kit draws its category labels itself
    view->chart()->addAxis(places, Qt::AlignBottom);
    view->chart()->addAxis(values, Qt::AlignLeft);
    series->attachAxis(places);
    series->attachAxis(values);
}

QLineSeries* Rates(std::initializer_list<double> values) {
    auto* line = new QLineSeries;
    int x = 0;
    for (const double v : values) line->append(x++, v);
    return line;
}

// A rate axis in steps of 1.5 labelled as whole percent ("2%" at 1.5), or in steps of 2.
void LabelsAtTheirGridlines(QWidget& page, bool wrong) {
    QLineSeries* line = Rates({0, 3, 4.5});
    QChartView* view = RecordedChart(page, "chrTrend", line, "#,##0%", {});
    if (wrong)
        ValueAxis(view, line, 0, 6, {{"0%", 0}, {"2%", 1.5}, {"3%", 3}, {"5%", 4.5}, {"6%", 6}}, 3);
    else
        ValueAxis(view, line, 0, 6, {{"0%", 0}, {"2%", 2}, {"4%", 4}, {"6%", 6}}, 3);
}

// A line reaching past the highest label: the axis labelled to 6%, or only to 4%.
void PointsInsideTheLabels(QWidget& page, bool wrong) {
    QLineSeries* line = Rates({0, 3, 5.5});
    QChartView* view = RecordedChart(page, "chrTrend", line, "#,##0%", {});
    std::vector<std::pair<const char*, double>> labels = {{"0%", 0}, {"2%", 2}, {"4%", 4}};
    if (!wrong) labels.push_back({"6%", 6});
    ValueAxis(view, line, 0, 6, labels, 3);
}

// A range from -2% to 4% with its base labelled, or without.
void BaseLabelled(QWidget& page, bool wrong) {
    QLineSeries* line = Rates({-2, 0, 4});
    QChartView* view = RecordedChart(page, "chrTrend", line, "#,##0%", {});
    std::vector<std::pair<const char*, double>> labels = {{"-2%", -2}, {"2%", 2}, {"4%", 4}};
    if (!wrong) labels.insert(labels.begin() + 1, {"0%", 0});
    ValueAxis(view, line, -2, 4, labels, 3);
}

// A rate axis labelled at -20% .. 10% whose first gridline starts at the lowest label, or at
// -15% where nothing is labelled.
void GridlineWithoutLabel(QWidget& page, bool wrong) {
    QLineSeries* line = Rates({-12, 0, 8});
    QChartView* view = RecordedChart(page, "chrTrend", line, "#,##0%", {});
    ValueAxis(view, line, -22, 12, {{"-20%", -20}, {"-10%", -10}, {"0%", 0}, {"10%", 10}}, 3);
    auto* values = qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Vertical).value(0));
    values->remove(QStringLiteral("-20%"));
    values->remove(QStringLiteral("-10%"));
    values->remove(QStringLiteral("0%"));
    values->remove(QStringLiteral("10%"));
    values->setStartValue(wrong ? -15 : -22);
    for (const auto& [text, at] : {std::pair{"-20%", -20.0}, {"-10%", -10.0}, {"0%", 0.0}, {"10%", 10.0}})
        values->append(QString::fromUtf8(text), at);
}

// A net value's bar of 1.2: on an axis labelled from 0, or from 0.5 with the bar starting below it.
void BarBaseLabelled(QWidget& page, bool wrong) {
    auto* set = new QBarSet(QString());
    *set << 1.2;
    auto* bars = new QBarSeries;
    bars->append(set);
    QChartView* view = RecordedChart(page, "chrHistory", bars, "#,##0.####", {});
    if (wrong)
        ValueAxis(view, bars, 0.5, 1.5, {{"0.5", 0.5}, {"1", 1}, {"1.5", 1.5}}, 1);
    else
        ValueAxis(view, bars, 0, 1.5, {{"0", 0}, {"0.5", 0.5}, {"1", 1}, {"1.5", 1.5}}, 1);
}

// One bar of 2,920.92 on an axis 0 .. 4,000 and its figure over the bar's end: the whole figure
// drawn over the bar in a colour that shows, or the figure under the bar, or only its end.
void FigureOnItsBar(QWidget& page, const char* text, bool under, QColor colour) {
    auto* set = new QBarSet(QString());
    set->setColor(QColor(0xFF, 0x33, 0x22));
    *set << 2920.92;
    auto* bars = new QBarSeries;
    bars->append(set);
    QChartView* view = RecordedChart(page, "chrHistory", bars, "#,##0.##", {});
    ValueAxis(view, bars, 0, 4000, {{"0", 0}, {"2,000", 2000}, {"4,000", 4000}}, 1);
    auto* figure = new QGraphicsTextItem(QString::fromUtf8(text), view->chart());
    figure->document()->setDocumentMargin(0);
    figure->setData(TPageChart::kLegendKey, QStringLiteral("mark"));
    figure->setData(TPageChart::kFigureKey, 2920.92);
    figure->setData(TPageChart::kPictureKey, QStringLiteral("#,##0.##"));
    figure->setDefaultTextColor(colour);
    figure->setZValue(under ? -50 : 100);
    figure->setPos(180, 80);  // over the bar: 160 .. 260 across, from 57.6 down
}
void CoveredFigure(QWidget& page, bool wrong) { FigureOnItsBar(page, "2,920.92", wrong, Qt::black); }
void UnseenFigure(QWidget& page, bool wrong) {
    FigureOnItsBar(page, "2,920.92", false, wrong ? QColor(0xFF, 0x55, 0x44) : QColor(Qt::black));
}
void CutFigure(QWidget& page, bool wrong) { FigureOnItsBar(page, wrong ? "920.92" : "2,920.92", false, Qt::black); }

// Two bars side by side, 3 and 1, on an axis 0 .. 4 and the figure "3" at its own bar's end, or
// at `x`, `y` (its top left).
void FigureOfTwoBars(QWidget& page, std::optional<QPointF> at) {
    auto* three = new QBarSet(U("流通A股"));
    three->setColor(QColor(0x00, 0xBF, 0xFF));
    *three << 3;
    auto* one = new QBarSet(U("总股本"));
    one->setColor(QColor(0xEA, 0xB3, 0x80));
    *one << 1;
    auto* bars = new QBarSeries;
    bars->append(three);
    bars->append(one);
    QChartView* view = RecordedChart(page, "chrHistory", bars, "#,##0", {});
    ValueAxis(view, bars, 0, 4, {{"0", 0}, {"2", 2}, {"4", 4}}, 1);
    auto* figure = new QGraphicsTextItem(QStringLiteral("3"), view->chart());
    figure->document()->setDocumentMargin(0);
    figure->setData(TPageChart::kLegendKey, QStringLiteral("mark"));
    figure->setData(TPageChart::kFigureKey, 3.0);
    figure->setData(TPageChart::kPictureKey, QStringLiteral("#,##0"));
    figure->setZValue(100);
    // The bars: 135 .. 210 and 210 .. 285 across, the first up to 55, the second up to 125.
    const QSizeF size = figure->boundingRect().size();
    figure->setPos(at.value_or(QPointF(172 - size.width() / 2, 55 - 3 - size.height())));
}
// Over the other bar, or far above its own.
void FigureInItsBand(QWidget& page, bool wrong) {
    FigureOfTwoBars(page, wrong ? std::optional(QPointF(244, 100)) : std::nullopt);
}
void FigureAtItsBarsEnd(QWidget& page, bool wrong) {
    FigureOfTwoBars(page, wrong ? std::optional(QPointF(166, 22)) : std::nullopt);
}

// Three years under three bars, each labelled, or the middle one left out with room for it; and
// a label under another year's bar.
void YearsUnderBars(QWidget& page, const QStringList& drawn) {
    auto* set = new QBarSet(QString());
    *set << 3 << 4 << 5;
    auto* bars = new QBarSeries;
    bars->append(set);
    const QStringList years = {U("2024年"), U("2025年"), U("2026年")};
    QChartView* view = RecordedChart(page, "chrHistory", bars, "#,##0.###%", years);
    ValueAxis(view, bars, 0, 6, {{"0%", 0}, {"2%", 2}, {"4%", 4}, {"6%", 6}}, 3);
    for (int place = 0; place < 3; ++place) {
        if (drawn.value(place).isEmpty()) continue;
        auto* label = new QGraphicsTextItem(drawn[place], view->chart());
        label->document()->setDocumentMargin(0);
        label->setData(TPageChart::kLegendKey, QStringLiteral("category"));
        label->setPos(60 + (place + 0.5) * 100 - label->boundingRect().width() / 2, 165);
    }
}
void CategoryWithRoom(QWidget& page, bool wrong) {
    YearsUnderBars(page, {U("2024年"), wrong ? QString() : U("2025年"), U("2026年")});
}
void CategoryMisplaced(QWidget& page, bool wrong) {
    YearsUnderBars(page, {U("2024年"), wrong ? U("2026年") : U("2025年"), wrong ? U("2025年") : U("2026年")});
}

TEST(DrawnCheck, ListsEveryTextThatDoesNotFitAndNothingElse) {
    const struct {
        const char* name;
        std::function<void(QWidget&, bool)> build;
        const char* found;  // a part of the finding of the wrong page; null: none
    } cases[] = {
        {"owner-drawn cell", KitList, "lvDates: column 1 (公告日期), 1 row(s), row 1: \"2026年12月14日\" lies outside what the list shows"},
        {"owner-drawn header", KitHeader, "lvPremium: header \"升贴水值(元)\" lies outside what the list shows"},
        {"elided cell", PlainList, "is elided (the text is \"1877499900.00\")"},
        {"cut label", Label, "lbPlace: text \"上市地点：上海证券交易所\" reaches past its widget"},
        {"float below its page", Float, "pnlFloat: floating panel (200 x 100) reaches out of what its page shows: 80 px down"},
        {"declared elision", DeclaredElision, nullptr},
        {"column beyond a list that cannot scroll", ColumnsBeyondTheList,
         "lvSeats: column 3 (比例) lies beyond what the list shows and can scroll to"},
        {"column a scroll bar reaches", ColumnsScrolledTo,
         "lvSeats: column 3 (比例) lies beyond what the list shows and can scroll to"},
        {"link style without a link", LinkStyledPlaceholder,
         "lvSponsors: column 2 (发起人简介), row 2: \"-\" is drawn as a link where there is nothing to open"},
        {"declared legend left out", DeclaredLegend, "chrNow: declares a legend and draws none (2 slices)"},
        {"a foot drawn nowhere", PieFoot, "chrTop10: foot \"十大股东持股比例\" is not drawn"},
        {"legend share glued to its label", PieLegendGap, "legend entry \"基金120.63%\" is not the label \"基金1\", a gap and its part"},
        {"scientific notation", ScientificMark, "figure \"7.82898e+06\" drawn in scientific notation"},
        {"a category without its label", CategoryLabels, "5 of 6 categories labelled though each has the room"},
        {"marks over each other", MarksApart, "value labels \"12,345.6\" and \"12,345.6\" are drawn over each other"},
        {"a value label off its gridline", LabelsAtTheirGridlines, "chrTrend: value label \"2%\" stands at the gridline of 1."},
        {"a value beyond the labels", PointsInsideTheLabels, "chrTrend: 1 value(s) drawn outside the labelled range 0 .. 4, as far as 5.5"},
        {"a base without its label", BaseLabelled, "chrTrend: the labelled range -2 .. 4 holds 0 and does not label it"},
        {"a gridline where nothing is labelled", GridlineWithoutLabel,
         "chrTrend: a gridline at -15 has no value label"},
        {"a bar standing below the labels", BarBaseLabelled,
         "chrHistory: 1 bar(s) stand on a base outside the labelled range 0.5 .. 1.5, as far as 0"},
        {"a figure under its bar", CoveredFigure, "chrHistory: figure \"2,920.92\" is covered by a bar"},
        {"a figure that does not show on its bar", UnseenFigure,
         "chrHistory: figure \"2,920.92\" stands on a bar in a colour that does not show"},
        {"a figure cut short", CutFigure, "chrHistory: figure \"920.92\" is not 2920.92 in the picture \"#,##0.##\""},
        {"a figure beside another bar", FigureInItsBand, "chrHistory: figure \"3\" lies outside the band of its bar"},
        {"a figure far from its bar's end", FigureAtItsBarsEnd, "chrHistory: figure \"3\" lies outside the band of its bar"},
        {"a category without its label though it fits", CategoryWithRoom,
         "chrHistory: category \"2025年\" has the room for its label and none is drawn"},
        {"a category label under another category", CategoryMisplaced,
         "chrHistory: category label \"2026年\" stands under \"2025年\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool wrong : {false, true}) {
            QWidget page;
            page.setObjectName("page");
            page.setFont(ViewerFont());
            page.setFixedSize(380, 200);
            c.build(page, wrong);
            page.show();
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            const auto findings = drawncheck::DrawnFindings(&page);
            const QString text = drawncheck::FindingsText(findings);
            if (!wrong || !c.found) {
                EXPECT_TRUE(findings.empty()) << (wrong ? "wrong: " : "right: ") << text.toStdString();
            } else {
                EXPECT_TRUE(text.contains(U(c.found))) << text.toStdString();
            }
        }
    }
}

}  // namespace
