// The top-ten holders pages.
#include "fundamentals/stock/HoldersPage.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/TableFill.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using f10::TTop10StockHolderRec;

// Each id links a ready callback set in the constructor to a Fill method chosen in PageMessage, so
// the four values must stay distinct within the page.
constexpr std::uint32_t WM_HOLDERS = 1124;
constexpr std::uint32_t WM_LAST12 = 1125;
constexpr std::uint32_t WM_HOLDERS_DATELIST = 1126;
constexpr std::uint32_t WM_NEWCHANGE = 1127;
constexpr int kHoldersTitleHeight = 25;
constexpr int kChartHeight = 241;
constexpr unsigned kBarColour = 0xEAB380;
const auto kHoldersRight = Qt::AlignRight | Qt::AlignVCenter;
const auto kHoldersLeft = Qt::AlignLeft | Qt::AlignVCenter;

using platform::U;

// The plans are built on the first call and live until the program ends, so references into them
// stay valid. Their order matters at one point: HolderPagePlan falls back to the first entry.
const std::vector<THolderPagePlan>& Plans() {
    const auto centre = Qt::AlignCenter;
    // The entries are filled by position, so a new value must stand at the same place in each of
    // them as in THolderPagePlan. Every column list starts with an untitled margin column, which
    // AddHolderRow skips. The remaining columns must keep the order in which FillHolders and
    // SelectHolder pass their texts.
    static const std::vector<THolderPagePlan> plans = {
        {f10::THolderKind::All, 2, " 大股东", "当前报告期", "占10大股东比例", "十大股东持股比例", "大股东持股占总股本比例",
         " 最近12个报告期持股", " 大股东列表（表一）", "　持股历史情况表（表二）",
         "　【点击股东名称可在下方查看该股东持有该股的历史情况和持有其他股票情况】", "持股比例", "报告期", 14, "", true,
         true, true, "　持股历史情况图", "持股数(万股)", "持有其他股票情况（表三），双击股票代码可以看该股票的资料", 241, 480,
         {{QString(), 12}, {U("排名"), 50, centre}, {U("股东名称"), 0, kHoldersLeft, csLink}, {U("持股数(股)"), 130, kHoldersRight},
          {U("持股比例"), 100, kHoldersRight}, {U("股票类型"), 110, centre}},
         {{QString(), 12}, {U("报告期"), 100, centre}, {U("排名"), 40, centre}, {U("持股数(股)"), 110, kHoldersRight}, {U("持股比例"), 90, kHoldersRight},
          {U("增/减数量(股)"), 0, kHoldersRight}},
         {{QString(), 12}, {U("代码"), 90, centre}, {U("名称"), 150, centre}, {U("持股数(股)"), 150, kHoldersRight}, {U("持股比例"), 120, kHoldersRight},
          {U("持股类型"), 0, centre}},
         true, false, false, false},
        {f10::THolderKind::Tradable, 5, " 流通股东 ", " 当前报告期 ", "占10大股东比例", "占十大流通股东比例",
         "占总流通股本比例", " 最近12个报告期持股 ", " 流通股东列表（表一）", "　  持股历史情况表（表二）",
         "　　【点击股东名称可在下方查看该股东持有该股的历史情况和持有其他股票情况】", "占流通盘比例", "报告日期", 12,
         "最新公告股东变化表", false, false, true, "　持股历史情况图", "持股数(万股)",
         "持有其他股票情况（表三），双击股票代码可以看该股票的资料", 241, 480,
         {{QString(), 12}, {U("排名"), 50, centre}, {U("股东名称"), 0, kHoldersLeft, csLink}, {U("持股数(股)"), 130, kHoldersRight},
          {U("占流通盘比例"), 100, kHoldersRight}, {U("股票类型"), 110, centre}},
         {{QString(), 12}, {U("报告期"), 100, centre}, {U("排名"), 40, centre}, {U("持股数(股)"), 110, kHoldersRight},
          {U("占流通盘比例"), 90, kHoldersRight}, {U("增/减数量(股)"), 0, kHoldersRight}},
         {{QString(), 12}, {U("代码"), 90, centre}, {U("名称"), 150, centre}, {U("持股数(股)"), 150, kHoldersRight},
          {U("占流通盘比例"), 120, kHoldersRight}, {U("持股类型"), 0, centre}},
         true, false, false, false},
        {f10::THolderKind::ConvertibleBond, 91, " 十大持有人 ", " 当前报告期 ", "占十大持有人比例", "", "", "",
         " 十大持有人列表 （表一）", "　持有历史情况表（表二）", "　【点击持有人名称可在下方查看详情】", "持有比例", "报告期",
         14, "", false, true, false, "　持有历史情况图", "持有数(万张)",
         "持有其他转债情况（表三），双击转债代码可以看其资料", 233, 385,
         {{QString(), 1}, {U("排名"), 49, centre, csNoDash}, {U("持有人名称"), 292, kHoldersLeft, csLink | csNoDash},
          {U("持有量(张)"), 91, kHoldersRight, csNoDash}, {U("持有比例"), 70, kHoldersRight, csNoDash}},
         {{QString(), 1}, {U("报告期"), 89, centre, csNoDash}, {U("持有数(张)"), 83, kHoldersRight, csNoDash},
          {U("持有比例"), 57, kHoldersRight, csNoDash}},
         {{QString(), 1}, {U("代码"), 83, centre, csNoDash}, {U("名称"), 190, centre, csNoDash}, {U("持有数(张)"), 117, kHoldersRight, csNoDash},
          {U("持有比例"), 97, kHoldersRight, csNoDash}, {U("持有类型"), 178, centre, csNoDash}},
         false, true, true, true},
    };
    return plans;
}

// The share lists show a figure the file leaves out as "-"; the bond's show the file's figures as
// they are (`asIs`), its holdings of 0 included.
QString SharesText(double shares, bool asIs) {
    // HolderFigure tests for zero alone, so a negative change in the history list keeps its sign
    // and digits.
    const QString text = AmountText(shares, 0);
    return asIs ? text : HolderFigure(shares, text);
}
// The holders and change lists ask for separators; the history and other-holdings lists do not.
QString Percent(double percent, bool separators, bool asIs) {
    const QString text = PercentText(percent, separators);
    return asIs ? text : HolderFigure(percent, text);
}
// As it is, a rank of 0 shows as "0"; otherwise RankText turns 0 and negative ranks into "-".
QString Rank(int rank, bool asIs) { return asIs ? QString::number(rank) : RankText(rank); }

// What is set here besides the series' kind, marks, points and the value range outlives every
// refill, because FillLast12 edits a copy of the chart's model and sets it back.
TPageChart* NewLast12Chart(QWidget* parent, const char* title) {
    TChartModel model = BarChartModel(U(title), TSeriesKind::Bar, U(title), WinColor(kBarColour));
    model.foot = U("报告日期");
    model.reversed = true;  // the file's first period at the right end
    return new TPageChart(model, parent);
}

}  // namespace

// A kind without a plan gets the first one, that of the share's ten largest holders, so the result
// always refers to a real plan.
const THolderPagePlan& HolderPagePlan(f10::THolderKind kind) {
    for (const THolderPagePlan& plan : Plans())
        if (plan.kind == kind) return plan;
    return Plans().front();
}

// The bond's rest slice has its own index and must be tested before the modulo, which would
// otherwise give it a holder's colour. Its number is the grey 0xDDDDDD. Other indexes wrap around
// the palette: 12 gives entry 1.
unsigned HolderSliceColour(int index) {
    return index == kBondOtherSlice ? 14540253u : HolderPalette()[static_cast<std::size_t>(index) % 11];
}

// Eleven colours cover ten holders and the rest: with ten holders HolderPies gives the holders 0
// to 9 and the rest 10, so no two slices share a colour.
const std::array<unsigned, 11>& HolderPalette() {
    static const std::array<unsigned, 11> palette = {0x60A4F4, 0x5ACDA2, 0xDDCDBF, 0x25C1FF, 0x00A5FF, 0x698CFF,
                                                     0xE29650, 0xADADAD, 0x7280FA, 0xB9DAFF, 0x8CE6F0};
    return palette;
}

// Builds both pies from the last holder to the first, the rest leading the second pie. ClickSlice
// relies on this order to get from a slice back to a row. Shares and percents below zero are drawn
// as 0, though the percents enter the sum as they are.
THolderPies HolderPies(const std::vector<TTop10StockHolderRec>& holders, const QString& prefix, bool restBelowHundred) {
    THolderPies pies;
    const int n = static_cast<int>(holders.size());
    // Without holders both pies stay empty; going on would draw a rest of 100 percent.
    if (n == 0) return pies;
    double sum = 0;
    for (const TTop10StockHolderRec& holder : holders) sum += holder.Percent;
    // The rest is left out where it would be negative. The flag decides the case of exactly 100:
    // when set, no slice is added, otherwise a slice of 0 is. Ten holders with 62.5 percent
    // together leave a rest of 37.5 in colour 10.
    if (restBelowHundred ? sum < 100 : sum <= 100) pies.inTotal.push_back({U("其他"), 100 - sum, n % 11});
    // The colour follows the holder's place in the file, not its place in the pie, so a holder has
    // the same colour in both pies.
    for (int i = n - 1; i >= 0; --i) {
        const QString label = prefix + QString::number(holders[i].Rank);
        pies.top10.push_back({label, std::max(0.0, holders[i].Shares), i % 11});
        pies.inTotal.push_back({label, std::max(0.0, holders[i].Percent), i % 11});
    }
    return pies;
}

// Unlike HolderPies this keeps the file's order and puts the rest last. An empty list gives a
// single rest slice of 100.
std::vector<THolderSlice> BondHolderPie(const std::vector<TTop10StockHolderRec>& holders) {
    std::vector<THolderSlice> slices;
    float sum = 0;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        // The sum is kept in single precision, and both the test against 100 and the size of the
        // rest use that rounded value.
        sum += static_cast<float>(holders[i].Percent);
        // The one-digit ranks get one blank more than rank 10, so the labels have the same number
        // of characters.
        const QString blanks = holders[i].Rank == 10 ? QStringLiteral(" ") : QStringLiteral("  ");
        slices.push_back({U("持有人") + QString::number(holders[i].Rank) + blanks, std::max(0.0, holders[i].Percent),
                          static_cast<int>(i % 11)});
    }
    // A sum of exactly 100 still adds the rest, with the value 0; above 100 it would be negative
    // and is left out.
    if (sum <= 100) slices.push_back({U("其他     "), 100 - static_cast<double>(sum), kBondOtherSlice});
    return slices;
}

// A count of 0 stands for no figure and shows as "-", without the blank that follows a number.
QString HolderCountText(double count) { return count != 0 ? AmountText(count, 0) + ' ' : QStringLiteral("-"); }
QString AverageHoldingText(double shares) { return shares != 0 ? AmountText(shares, 2) + ' ' : QStringLiteral("-"); }

// Two decimals in both forms: without separators 5.678 becomes "5.68%".
QString PercentText(double percent, bool separators) {
    return (separators ? AmountText(percent, 2) : QString::number(percent, 'f', 2)) + '%';
}

// The caller formats the text beforehand; the number serves only to tell whether there is a
// figure. The comparison is exact, so a tiny value that rounds to 0.00 still shows its text.
QString HolderFigure(double value, const QString& text) { return value != 0 ? text : QStringLiteral("-"); }
QString RankText(int rank) { return rank > 0 ? QString::number(rank) : QStringLiteral("-"); }

// A name of exactly `cut` characters stays whole, a longer one loses its end: with a cut of 4,
// ABCDE becomes 【ABCD...】. An empty name gives empty brackets, which is how the titles look when
// no holder is selected.
QString DetailTitle(const QString& name, int cut) {
    return U("【") + (name.size() > cut ? name.left(cut) + QStringLiteral("...") : name) + U("】");
}

// Scales the smallest and the largest value into the ends of the axis. The values 200 and 1000
// with the factors 0.1 and 1.05 give 20 to 1050, so the shortest bar keeps some length and the
// longest does not touch the edge.
std::pair<double, double> ValueAxisRange(const std::vector<double>& values, double lowFactor, double highFactor) {
    // An empty list has no smallest element to dereference, so it must leave here.
    if (values.empty()) return {0, 0};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {lowFactor * *low, highFactor * *high};
}

TF10ListView* NewHolderList(QWidget* parent, const char* name, const std::vector<TColumnPlan>& columns) {
    auto* list = new TF10ListView(parent);
    list->setObjectName(name);
    list->SetColumns(columns);
    return list;
}

// Text c goes into column c + 1, past the margin column, with the alignment the column plan gives.
// Texts beyond the last column are dropped: the bond's list has four columns after the margin, so
// the share type, the fifth text FillHolders passes, is not shown there. The row is returned for
// callers that colour it.
QTreeWidgetItem* AddHolderRow(TF10ListView* list, const QStringList& texts) {
    auto* row = new QTreeWidgetItem(list);
    for (int c = 0; c < texts.size() && c + 1 < list->columnCount(); ++c) {
        row->setText(c + 1, texts[c]);
        row->setTextAlignment(c + 1, list->Columns()[static_cast<std::size_t>(c + 1)].align);
    }
    return row;
}

// Slices carry colour indexes, which become real colours only here; an empty list leaves a pie
// series without points.
void ShowHolderSlices(TPageChart* pie, const std::vector<THolderSlice>& slices) {
    TChartSeries series{TSeriesKind::Pie, {}, {}, {}};
    for (const THolderSlice& slice : slices)
        series.points.push_back({slice.value, slice.label, WinColor(HolderSliceColour(slice.colour))});
    pie->SetSeries({series});
}

// HolderPies lists the rest first and then the last holder up to the first, so the legend is
// reversed to read from the first holder down to the rest.
TChartModel InTotalPieModel(const QString& title, const QString& foot) {
    TChartModel model = PieChartModel(title, foot);
    model.legend = true;
    model.legendSide = Qt::AlignLeft;
    model.legendReversed = true;
    return model;
}

// The list given as `rows` must be the one that Relayout puts at the same top as the chart, since
// the bars belong to its rows.
TPageChart* NewHolderHistoryChart(QWidget* parent, QTreeWidget* rows, const QString& title, const QString& foot) {
    TChartModel model = BarChartModel(title, TSeriesKind::HorizontalBar, {}, WinColor(kBarColour));
    model.foot = foot;
    model.reversed = true;  // the first entry at the top
    auto* chart = new TPageChart(model, parent);
    chart->setObjectName("chrHistory");
    chart->SetRowsBeside(rows);
    return chart;
}

// Works on a copy of the chart's model, so title, foot and direction stay as NewHolderHistoryChart
// set them and only points and range change.
void ShowHolderHistory(TPageChart* chart, const std::vector<f10::TStockHolderOnHistory>& history) {
    TChartModel model = chart->Model();
    model.series.front().points.clear();
    std::vector<double> values;
    for (const f10::TStockHolderOnHistory& entry : history) {
        // The file counts single shares or bonds and the chart tens of thousands: 1,250,000 is
        // drawn as 125.
        model.series.front().points.push_back({entry.Shares / 10000, MonthText(entry.Date), {}});
        values.push_back(entry.Shares / 10000);
    }
    // Without entries the axis keeps the range it had.
    if (!values.empty()) model.valueRange = ValueAxisRange(values, 0.1, 1.05);
    chart->SetModel(model);
}

// Builds the widgets first, then the data item with its callbacks, and fills the page last. The
// order is needed: the Fill methods read item_, and they end in Relayout, which touches the panels
// and lists of the whole page.
THoldersFrame::THoldersFrame(f10::THolderKind kind) : plan_(HolderPagePlan(kind)) {
    SetModule(plan_.module);
    setFixedWidth(kWidth);

    // The date, the two pies and the last periods.
    pnlChart_ = new QWidget(this);
    pnlChart_->setObjectName("pnlChart");
    QWidget* pieAreaTitle = NewTitleBar(pnlChart_, U(plan_.pieAreaTitle), kHoldersTitleHeight);
    pieAreaTitle->setGeometry(0, 0, 400, kHoldersTitleHeight);
    dateCaption_ = new QLabel(U(plan_.dateCaption), pnlChart_);
    dateCaption_->setGeometry(12, 28, 80, 22);
    ComboDateList_ = new TDateCombo(pnlChart_);
    ComboDateList_->setObjectName("ComboDateList");
    ComboDateList_->setGeometry(95, 28, 150, 22);
    ComboDateList_->OnDateChosen = [this](std::uint32_t date) { SelectDate(date); };
    // The bond's one pie has its legend beside it with each slice's part.
    TChartModel top10 = plan_.capitalAndPeriods ? PieChartModel(U(plan_.top10Title), U(plan_.top10Foot))
                                                : SharesPieModel(U(plan_.top10Title));
    // The bond page has no capital pie and no period charts, so its one pie takes the full width
    // down to the end of the chart area.
    if (!plan_.capitalAndPeriods) top10.margins = QMargins(25, 0, 25, 0);
    chrTop10_ = new TPageChart(top10, pnlChart_);
    chrTop10_->setObjectName("chrTop10");
    chrTop10_->setGeometry(0, 54, 200, 156);
    if (!plan_.capitalAndPeriods) chrTop10_->setGeometry(0, 54, kWidth, plan_.chartHeight - 54);
    chrTop10InTotal_ = new TPageChart(InTotalPieModel(U("占总股本比例"), U(plan_.inTotalFoot)), pnlChart_);
    chrTop10InTotal_->setObjectName("chrTop10InTotal");
    chrTop10InTotal_->setGeometry(200, 54, 200, 156);
    // The chart reports the place of the slice in the pie, which ClickSlice turns into a row of
    // the list.
    chrTop10_->OnPointClicked = [this](int slice) { ClickSlice(slice); };
    (new QLabel(U("  股东总数（户）："), pnlChart_))->setGeometry(0, 214, 110, 22);
    lblHolderCount_ = new QLabel(pnlChart_);
    lblHolderCount_->setObjectName("lblHolderCount");
    lblHolderCount_->setGeometry(110, 214, 85, 22);
    (new QLabel(U("户均持股数量（股）："), pnlChart_))->setGeometry(195, 214, 125, 22);
    lblAvgStockHold_ = new QLabel(pnlChart_);
    lblAvgStockHold_->setObjectName("lblAvgStockHold");
    lblAvgStockHold_->setGeometry(320, 214, 80, 22);

    NewTitleBar(pnlChart_, U(plan_.last12Title), kHoldersTitleHeight)->setGeometry(410, 0, kWidth - 410, kHoldersTitleHeight);
    // A button group is exclusive by default, so checking one of the two buttons releases the
    // other.
    auto* group = new QButtonGroup(this);
    btnNumber_ = new QPushButton(U("股东数"), pnlChart_);
    btnAvg_ = new QPushButton(U("平均持股数"), pnlChart_);
    btnNumber_->setObjectName("btnNumber");
    btnAvg_->setObjectName("btnAvg");
    for (auto* button : {btnNumber_, btnAvg_}) {
        button->setCheckable(true);
        group->addButton(button);
    }
    btnNumber_->setGeometry(420, 28, 80, 22);
    btnAvg_->setGeometry(505, 28, 80, 22);
    connect(btnNumber_, &QPushButton::clicked, this, [this] { ShowLast12Page(0); });
    connect(btnAvg_, &QPushButton::clicked, this, [this] { ShowLast12Page(1); });
    btnViewLine_ = new QToolButton(pnlChart_);
    btnViewBar_ = new QToolButton(pnlChart_);
    btnViewLine_->setObjectName("btnViewLine");
    btnViewBar_->setObjectName("btnViewBar");
    btnViewLine_->setText(U("线"));
    btnViewBar_->setText(U("柱"));
    btnViewLine_->setToolTip(U("切换到线状图"));
    btnViewBar_->setToolTip(U("切换到柱状图"));
    btnViewLine_->setGeometry(kWidth - 60, 28, 26, 22);
    btnViewBar_->setGeometry(kWidth - 32, 28, 26, 22);
    // These two are in no group, and a click on a checkable button toggles it even when it is
    // already down. SetChartStyle therefore sets both checks after every click.
    for (auto* button : {btnViewLine_, btnViewBar_}) button->setCheckable(true);
    connect(btnViewLine_, &QToolButton::clicked, this, [this] { SetChartStyle(true); });
    connect(btnViewBar_, &QToolButton::clicked, this, [this] { SetChartStyle(false); });
    PageLast12_ = new QStackedWidget(pnlChart_);
    PageLast12_->setObjectName("PageLast12");
    PageLast12_->setGeometry(410, 54, kWidth - 410, kChartHeight - 54);
    chrLast12HolderCount_ = NewLast12Chart(PageLast12_, "股东数");
    chrLast12HolderCount_->setObjectName("chrLast12HolderCount");
    chrLast12AvgCount_ = NewLast12Chart(PageLast12_, "平均持股数");
    chrLast12AvgCount_->setObjectName("chrLast12AvgCount");
    PageLast12_->addWidget(chrLast12HolderCount_);
    PageLast12_->addWidget(chrLast12AvgCount_);
    if (plan_.kind == f10::THolderKind::All)  // the other page leaves its buttons out of step
        connect(PageLast12_, &QStackedWidget::currentChanged, this, [this](int page) {
            // Setting the checks from the page shown keeps the buttons right also when
            // ShowLast12Page is called without a click.
            btnNumber_->setChecked(page == 0);
            btnAvg_->setChecked(page == 1);
        });
    // The stack already stands on its first page when the signal above is connected, so the first
    // button has to be checked here.
    btnNumber_->setChecked(true);
    // Hiding must come after the children are created, as it walks over those that exist. The
    // hidden labels and charts are still there and the Fill methods go on writing to them. Only
    // direct children are visited; the two period charts disappear with their stack.
    if (!plan_.capitalAndPeriods)
        for (QWidget* child : pnlChart_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != pieAreaTitle && child != dateCaption_ && child != ComboDateList_ && child != chrTop10_) child->hide();

    // Table one.
    pnlHolder_ = new QWidget(this);
    pnlHolder_->setObjectName(plan_.kind == f10::THolderKind::All ? "pnlHolder" : "pnlHolderList");
    NewTitleBar(pnlHolder_, U(plan_.holdersTitle), kHoldersTitleHeight)->setGeometry(0, 0, kWidth, kHoldersTitleHeight);
    auto* hint = new QLabel(U(plan_.hint), pnlHolder_);
    hint->setGeometry(0, kHoldersTitleHeight, kWidth, 20);
    const QString percent = U(plan_.percentCaption);
    tlTop10Holder_ = NewHolderList(pnlHolder_, "tlTop10Holder", plan_.holderColumns);
    tlTop10Holder_->SetAutoWidth(plan_.holdersFitWidth);
    // The new current item is null when no row is current; -1 then empties the detail area.
    connect(tlTop10Holder_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) {
        SelectHolder(row ? tlTop10Holder_->indexOfTopLevelItem(row) : -1);
    });

    // The selected holder: its history (table two and chart) and its other holdings (table three).
    pnlAddition_ = new QWidget(this);
    pnlAddition_->setObjectName(plan_.kind == f10::THolderKind::All ? "pnlAddition" : "pnlDetail");
    pnlHistory_ = new QWidget(pnlAddition_);
    pnlHistory_->setObjectName("pnlHistory");
    QLabel* historyTitle = nullptr;
    const int historyWidth = plan_.historyWidth;
    NewTitleBar(pnlHistory_, U(plan_.historyTitle), kHoldersTitleHeight, &historyTitle)->setGeometry(0, 0, historyWidth, kHoldersTitleHeight);
    historyTitle->setFixedWidth(200);
    lblHistoryList_ = new QLabel(pnlHistory_);
    lblHistoryList_->setObjectName("lblHistoryList");
    // Right after the caption as drawn (at most where the form has it), so that a holder's name fits.
    const int historyListLeft = std::min(210, 12 + historyTitle->sizeHint().width() + 4);
    lblHistoryList_->setGeometry(historyListLeft, 0, historyWidth - historyListLeft, kHoldersTitleHeight);
    TLHistory_ = NewHolderList(pnlHistory_, "TLHistory", plan_.historyColumns);
    QLabel* chartTitle = nullptr;
    NewTitleBar(pnlHistory_, U(plan_.historyChartCaption), kHoldersTitleHeight, &chartTitle)
        ->setGeometry(historyWidth, 0, kWidth - historyWidth, kHoldersTitleHeight);
    chartTitle->setFixedWidth(150);
    lblHistoryChartTitle_ = new QLabel(pnlHistory_);
    lblHistoryChartTitle_->setObjectName("lblHistoryChartTitle");
    lblHistoryChartTitle_->setGeometry(historyWidth + 150, 0, kWidth - historyWidth - 150, kHoldersTitleHeight);
    chrHistory_ = NewHolderHistoryChart(pnlHistory_, TLHistory_, U(plan_.historyChartTitle), U(plan_.historyFoot));
    pnlOther_ = new QWidget(pnlAddition_);
    pnlOther_->setObjectName("pnlOther");
    QLabel* otherTitle = nullptr;
    NewTitleBar(pnlOther_, U(plan_.otherTitle), kHoldersTitleHeight, &otherTitle)
        ->setGeometry(0, 0, kWidth, kHoldersTitleHeight);
    otherTitle->setFixedWidth(520);
    lblHoldOther_ = new QLabel(pnlOther_);
    lblHoldOther_->setObjectName("lblHoldOther");
    lblHoldOther_->setGeometry(530, 0, kWidth - 530, kHoldersTitleHeight);
    TLOther_ = NewHolderList(pnlOther_, "TLOther", plan_.otherColumns);
    connect(TLOther_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { OpenOther(TLOther_->indexOfTopLevelItem(row)); });

    // The latest announcement's changes.
    pnlNewChange_ = new QWidget(this);
    pnlNewChange_->setObjectName("pnlNewChange");
    QLabel* changeTitle = nullptr;
    NewTitleBar(pnlNewChange_, U("最新公告股东变化情况"), kHoldersTitleHeight, &changeTitle)->setGeometry(0, 0, kWidth, kHoldersTitleHeight);
    changeTitle->setFixedWidth(200);
    lblNewChange_ = new QLabel(pnlNewChange_);
    lblNewChange_->setObjectName("lblNewChange");
    lblNewChange_->setGeometry(210, 0, kWidth - 210, kHoldersTitleHeight);
    tlNewChange_ = NewHolderList(pnlNewChange_, "tlNewChange",
                           {{QString(), 12}, {U("公告日期"), 100, Qt::AlignCenter}, {U("排名"), 40, Qt::AlignCenter},
                            {U("股东名称"), 0, kHoldersLeft}, {U("持股数(股)"), 120, kHoldersRight}, {percent, 90, kHoldersRight},
                            {U("股票类型"), 100, Qt::AlignCenter}});

    auto item = f10::NewHoldersItem(plan_.kind);
    // The plain pointer is taken before SetDataItem receives the ownership; it is valid as long as
    // the frame keeps that item.
    item_ = item.get();
    // The callbacks ignore the item they are given and only post a message; the Fill method that
    // PageMessage then calls reads the data from item_.
    item_->SetOnDataReady([post = PostHook(WM_HOLDERS)](f10::TF10DataItem&) { post(); });
    item_->SetOnSideReady(f10::kLast12Side, [post = PostHook(WM_LAST12)](f10::TF10DataItem&) { post(); });
    item_->SetOnDatesReady([post = PostHook(WM_HOLDERS_DATELIST)](f10::TF10DataItem&) { post(); });
    item_->SetOnSideReady(f10::kNewChangeSide, [post = PostHook(WM_NEWCHANGE)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // The fills run before a security is chosen and dereference what the item returns, so the item
    // must give records, if empty ones, from the start. They bring the page to its empty layout.
    SetChartStyle(false);
    FillDateList();
    FillHolders();
    FillLast12();
    FillNewChange();
}

// Empties the page before the item learns of the new security, so figures of the previous one do
// not stand under the new one while its data is awaited.
void THoldersFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    {
        // Nothing is added during this fill, which leaves the list empty. The block ends the fill
        // before the code after it goes on.
        TListFill fill(tlNewChange_);
    }
    pnlNewChange_->hide();
    chrTop10_->SetPoints({});
    chrTop10InTotal_->SetPoints({});
    chrLast12HolderCount_->SetPoints({});
    chrLast12AvgCount_->SetPoints({});
    // Must precede SelectHolder, which treats a missing record as no holder and so clears the
    // details.
    holders_.reset();
    {
        TListFill fill(tlTop10Holder_);
        // The placeholder has no record behind it; selecting it shows empty details, because
        // holders_ is null at that time.
        if (plan_.placeholderRow) new QTreeWidgetItem(tlTop10Holder_);
    }
    SelectHolder(-1);
    // Last, so that whatever the item reports for the new security meets a page already cleared.
    item_->SetInnerCode(innerCode);
}

// One class serves three pages, so the type alone does not tell them apart and the kind is
// compared too. A frame of another class makes the cast give null and the answer false.
bool THoldersFrame::SameClassAs(const TChildBaseFrame& other) const {
    const auto* holders = dynamic_cast<const THoldersFrame*>(&other);
    return holders && holders->plan_.kind == plan_.kind;
}

// Changes no widget itself; the page follows when the item reports the data of that date.
void THoldersFrame::SelectDate(std::uint32_t date) { item_->SelectDate(date); }

void THoldersFrame::SetChartStyle(bool lines) {
    // Must be set before FillLast12, which reads it to choose bars or lines.
    lines_ = lines;
    FillLast12();  // the same points as bars or as lines
    btnViewLine_->setChecked(lines);
    btnViewBar_->setChecked(!lines);
}

void THoldersFrame::ShowLast12Page(int page) {
    PageLast12_->setCurrentIndex(page);
    // The button of the page shown gets the plain arrow, the other one the hand that marks it as
    // clickable.
    btnNumber_->setCursor(page == 0 ? Qt::ArrowCursor : Qt::PointingHandCursor);
    btnAvg_->setCursor(page == 1 ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void THoldersFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    switch (msg) {
        case WM_HOLDERS: FillHolders(); break;
        case WM_LAST12: FillLast12(); break;
        case WM_HOLDERS_DATELIST: FillDateList(); break;
        case WM_NEWCHANGE: FillNewChange(); break;
        default: break;
    }
}

void THoldersFrame::FillDateList() {
    const auto dates = item_->DateList();
    ComboDateList_->Fill(dates->Dates, [](std::uint32_t date) {
        return QString::fromStdString(f10::TTimeUtil::IntToDateText(date));
    });
}

void THoldersFrame::FillHolders() {
    // The record is kept because the rows refer to it by index: SelectHolder and OpenOther later
    // read from the very record the list was filled from.
    holders_ = item_->Data();
    const f10::TTop10HolderDataRec& rec = *holders_;
    lblHolderCount_->setText(HolderCountText(rec.HolderCount));
    lblAvgStockHold_->setText(AverageHoldingText(rec.AverageHolding));
    // Entries the file announces but lacks show as rows without names or figures.
    std::vector<TTop10StockHolderRec> holders(rec.Holders.begin(), rec.Holders.end());
    // With 10 announced and 8 present, two default records are added; the larger number is taken
    // so that a count that is too low drops no holder. The pies use the padded list as well, so
    // their slices still match the rows. The added rows lie beyond holders_->Holders, and
    // SelectHolder shows no details for them.
    holders.resize(std::max<std::size_t>(rec.Count, rec.Holders.size()));
    {
        TListFill fill(tlTop10Holder_);
        for (const TTop10StockHolderRec& holder : holders)
            AddHolderRow(tlTop10Holder_,
                         {Rank(holder.Rank, AsIs()), GbText(holder.Name.Text()), SharesText(holder.Shares, AsIs()),
                          Percent(holder.Percent, true, AsIs()), GbText(holder.ShareType.Text())});
    }
    const THolderPies pies = HolderPies(holders);
    if (plan_.capitalAndPeriods) {
        ShowHolderSlices(chrTop10_, pies.top10);
        ShowHolderSlices(chrTop10InTotal_, pies.inTotal);
    } else {
        ShowHolderSlices(chrTop10_, BondHolderPie(holders));  // its legend gives each slice's part
    }
    // The details still come from the former record, so they are filled again for the current row,
    // or emptied if there is none.
    SelectHolder(tlTop10Holder_->currentItem() ? tlTop10Holder_->indexOfTopLevelItem(tlTop10Holder_->currentItem()) : -1);
    // The hook may be unset; it is only switched on here, and an empty list leaves it alone.
    if (!holders.empty() && OnExportEnabled) OnExportEnabled(true);
    Relayout();
}

// Fills history, chart, other holdings and titles for one row. A row outside the record, -1
// included, runs through the same steps with an empty holder, which clears everything without a
// second branch.
void THoldersFrame::SelectHolder(int row) {
    static const TTop10StockHolderRec kNone;
    const bool has = holders_ && row >= 0 && row < static_cast<int>(holders_->Holders.size());
    const TTop10StockHolderRec& holder = has ? holders_->Holders[row] : kNone;
    // OpenOther uses this index to find the holdings that table three shows.
    shownHolder_ = has ? row : -1;
    {
        TListFill fill(TLHistory_);
        for (const f10::TStockHolderOnHistory& entry : holder.History) {
            const QString date = QString::fromStdString(f10::TTimeUtil::IntToDateText(entry.Date));
            // The texts must match the plan's history columns by place: five with rank and change,
            // three without.
            if (plan_.historyRankAndChange)
                AddHolderRow(TLHistory_, {date, Rank(entry.Rank, AsIs()), SharesText(entry.Shares, AsIs()),
                                          Percent(entry.Percent, false, AsIs()), SharesText(entry.Change, AsIs())});
            else
                AddHolderRow(TLHistory_,
                             {date, SharesText(entry.Shares, AsIs()), Percent(entry.Percent, false, AsIs())});
        }
    }
    ShowHolderHistory(chrHistory_, holder.History);
    {
        TListFill fill(TLOther_);
        for (const f10::TStockHolderOnOther& other : holder.Others) {
            // Without a code table the row still appears, with code and name blank.
            const std::int64_t inner = codeTable_ ? codeTable_->InnerCodeOfNumber(other.SecurityNumber) : 0;
            QTreeWidgetItem* added =
                AddHolderRow(TLOther_, {codeTable_ ? QString::fromStdString(codeTable_->GetCode(inner)) : QString(),
                                        OtherName(inner, other.SecurityNumber), SharesText(other.Shares, AsIs()),
                                        Percent(other.Percent, false, AsIs()), GbText(other.HoldingType.Text())});
            // Column 2 is the name: column 0 is the margin and column 1 the code.
            if (plan_.otherNamesBlue) added->setForeground(2, QBrush(Qt::blue));
        }
    }
    const QString title = DetailTitle(GbText(holder.Name.Text()), plan_.nameCut);
    lblHistoryList_->setText(title);
    // The name whole: the label reaches over the chart title's leading blank where it must.
    lblHistoryList_->resize(std::max(plan_.historyWidth - lblHistoryList_->x(), lblHistoryList_->sizeHint().width()),
                            lblHistoryList_->height());
    // The chart's title bar was created later and would lie over the end of a long name.
    lblHistoryList_->raise();
    lblHistoryChartTitle_->setText(title);
    lblHoldOther_->setText(title);
    // The row counts have changed, and they decide which detail panels are visible.
    Relayout();
}

// Looks the security up by inner code first. If that fails and the plan allows it, the number
// written as decimal text is tried as a code, so 113001 is sought as "113001". With no match the
// name is empty.
QString THoldersFrame::OtherName(std::int64_t innerCode, std::int32_t number) const {
    if (!codeTable_) return {};
    common::TTickerbookItem security;
    if (codeTable_->GetItemByInnerCode(security, innerCode)) return GbText(security.name);
    if (!plan_.otherNameByNumberText) return {};
    const int index = codeTable_->IndexOfCode(std::to_string(number));
    return index >= 0 && codeTable_->GetItem(index, security) ? GbText(security.name) : QString();
}

void THoldersFrame::ClickSlice(int index) {
    if (!plan_.sliceSelectsHolder || index < 0) return;
    // HolderPies put the last holder first: of ten slices, slice 0 is row 9 and slice 9 is row 0.
    // An index past the end gives a negative row, for which the list has no item.
    const int row = static_cast<int>(chrTop10_->Model().series.front().points.size()) - index - 1;
    QTreeWidgetItem* node = tlTop10Holder_->topLevelItem(row);
    if (!node) return;
    tlTop10Holder_->setCurrentItem(node);
    // Called directly as well, because setCurrentItem signals nothing when the row is already the
    // current one.
    SelectHolder(row);
}

void THoldersFrame::OpenOther(int row) {
    // Needs the record, a selected holder and the code table; shownHolder_ is an index into
    // holders_ that SelectHolder has checked.
    if (!holders_ || shownHolder_ < 0 || !codeTable_) return;
    const auto& others = holders_->Holders[shownHolder_].Others;
    if (row < 0 || row >= static_cast<int>(others.size())) return;
    // Passes this page's own module, so the other security is opened at the same kind of page.
    GoToSecurityModule(Module(), codeTable_->InnerCodeOfNumber(others[row].SecurityNumber));
}

void THoldersFrame::FillLast12() {
    const auto rec = item_->Side<f10::kLast12Side>();
    // The member pointer names the figure to draw, so both charts share one routine and cannot
    // differ in style or range.
    const auto show = [this, &rec](TPageChart* chart, double f10::TTop10HolderNum::*field) {
        TChartModel model = chart->Model();
        TChartSeries& series = model.series.front();
        series.kind = lines_ ? TSeriesKind::Line : TSeriesKind::Bar;
        series.marks = lines_;
        series.points.clear();
        std::vector<double> values;
        for (const f10::TTop10HolderNum& period : rec->Periods) {
            series.points.push_back({period.*field, MonthText(period.Date), {}});
            values.push_back(period.*field);
        }
        // Without periods the range is removed, whereas ShowHolderHistory keeps the former one.
        // Values from 20000 to 50000 give an axis from 200 to 52500.
        model.valueRange = values.empty() ? std::nullopt : std::optional(ValueAxisRange(values, 0.01, 1.05));
        chart->SetModel(model);
    };
    show(chrLast12HolderCount_, &f10::TTop10HolderNum::HolderCount);
    show(chrLast12AvgCount_, &f10::TTop10HolderNum::AverageHolding);
}

// Empty when there is no code table or no entry for the security; the title of the changes then
// shows empty brackets.
QString THoldersFrame::SecurityName() const {
    common::TTickerbookItem security;
    if (!codeTable_ || !codeTable_->GetItem(codeTable_->IndexOf(InnerCode()), security)) return {};
    return GbText(security.name);
}

// Fills the list before Relayout, which shows the panel when the list has rows and hides it
// otherwise.
void THoldersFrame::FillNewChange() {
    const auto rec = item_->Side<f10::kNewChangeSide>();
    lblNewChange_->setText(U("【") + SecurityName() + U("】") + U(plan_.newChangeSuffix));
    {
        TListFill fill(tlNewChange_);
        for (const f10::TTopNewChangeHolder& entry : rec->Entries)
            AddHolderRow(tlNewChange_,
                         {QString::fromStdString(f10::TTimeUtil::IntToDateText(entry.Date)), Rank(entry.Rank, AsIs()),
                          GbText(entry.Name.Text()), SharesText(entry.Shares, AsIs()),
                          Percent(entry.Percent, true, AsIs()), GbText(entry.ShareType.Text())});
    }
    Relayout();
}

// Stacks the panels from top to bottom, with y as the top of the next one, and fits the frame to
// the sum. It must run after every change in the number of rows, because heights and visibility
// are taken from the lists.
void THoldersFrame::Relayout() {
    pnlChart_->setGeometry(0, 0, kWidth, plan_.chartHeight);
    int y = plan_.chartHeight;
    // Table one.
    const int top = kHoldersTitleHeight + 20;
    // The widths are set first, so that ContentHeight below measures the lists at their final
    // width.
    tlTop10Holder_->resize(kWidth, tlTop10Holder_->height());
    const int historyWidth = plan_.historyWidth;
    TLHistory_->resize(historyWidth, TLHistory_->height());
    TLOther_->resize(kWidth, TLOther_->height());
    tlNewChange_->resize(kWidth, tlNewChange_->height());
    // The title bar and the hint take 45, so the value passed is 17.
    const int holdersHeight = tlTop10Holder_->ContentHeight(62 - top);
    tlTop10Holder_->setGeometry(0, top, kWidth, holdersHeight);
    pnlHolder_->setGeometry(0, y, kWidth, top + holdersHeight + 8);
    y += pnlHolder_->height();
    // The detail area: each part shown exactly when its table has rows.
    const bool history = TLHistory_->topLevelItemCount() > 0;
    const bool other = TLOther_->topLevelItemCount() > 0;
    int detail = 0;
    if (history) {
        const int listHeight = TLHistory_->ContentHeight(0);
        // The chart is higher than the list by the room of its axis, so the bars can stand beside
        // the rows; with few rows it still gets 180.
        const int height = std::max(listHeight + kHolderHistoryAxisHeight, 180);
        TLHistory_->setGeometry(0, kHoldersTitleHeight, historyWidth, listHeight);
        chrHistory_->setGeometry(historyWidth, kHoldersTitleHeight, kWidth - historyWidth, height);
        pnlHistory_->setGeometry(0, 0, kWidth, kHoldersTitleHeight + height + 8);
        detail += pnlHistory_->height();
    }
    if (other) {
        const int listHeight = TLOther_->ContentHeight(0);
        TLOther_->setGeometry(0, kHoldersTitleHeight, kWidth, listHeight);
        // Without a history `detail` is still 0 and this panel moves up to the top of the detail
        // area.
        pnlOther_->setGeometry(0, detail, kWidth, kHoldersTitleHeight + listHeight + 8);
        detail += pnlOther_->height();
    }
    pnlHistory_->setVisible(history);
    pnlOther_->setVisible(other);
    pnlAddition_->setVisible(history || other);
    pnlAddition_->setGeometry(0, y, kWidth, detail);
    // isVisible would be false as long as the frame itself is not shown and the height would be
    // lost; isVisibleTo tells whether the panel will be seen once the frame is.
    y += pnlAddition_->isVisibleTo(this) ? detail : 0;
    // The latest changes: shown exactly when there are some.
    const bool changes = tlNewChange_->topLevelItemCount() > 0;
    const int changeHeight = changes ? tlNewChange_->ContentHeight(0) : 0;
    tlNewChange_->setGeometry(0, kHoldersTitleHeight, kWidth, changeHeight);
    // Without changes the hidden panel keeps a height of 1, which is not added to y.
    pnlNewChange_->setGeometry(0, y, kWidth, changes ? kHoldersTitleHeight + changeHeight + 8 : 1);
    pnlNewChange_->setVisible(changes);
    y += changes ? pnlNewChange_->height() : 0;
    // The frame's height follows its content, with 10 left free at the bottom.
    setFixedHeight(y + 10);
}

}  // namespace corvane
