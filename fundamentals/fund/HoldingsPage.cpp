// The fund holdings page.
#include "fundamentals/fund/HoldingsPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageFormat.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::Custom;
using fund::F;
using fund::kCentre;
using fund::kLeft;
using fund::kRight;
using HoldingsRow = TFundHoldingRow;

// Shows a fund's holdings at a report date as a full table, with two pies, a list of the largest
// holdings and a history chart above it. When a record is filled in, the table is written first
// and FillCharts then copies the largest holdings into top_, from which the pies and the tree are
// made. The tree's current node is the shared selection: a click or Step moves it, and ShowHistory
// reads it to draw that holding's bars. SetHistoryView switches those bars between share and
// number held.
constexpr std::uint32_t WM_HOLDINGS_DATA = 1124;
constexpr std::uint32_t WM_HOLDINGS_DATELIST = 1125;
// Upper bound of top_, and so of the tree nodes that can be chosen; a record with fewer holdings
// simply gives fewer nodes.
constexpr std::size_t kTopCount = 10;
constexpr std::size_t kHistoryBars = 8;
constexpr int kPieWidth = 200;
constexpr int kTreeWidth = 170;
// Used for the pie slice and for the tree node of the remainder, so both read alike.
const QString kRest = QStringLiteral("其它");

using platform::U;

// Zero, a negative value and a cell that holds no double at all come out as "-", so a missing
// share does not look like a measured 0%.
QString PercentOrDash(const TCell& cell) {
    const auto* value = std::get_if<double>(&cell);
    return value && *value > 0 ? AmountText(*value) + "%" : U("-");
}
// Same rule as PercentOrDash but with three decimal places, which keeps small shares of the whole
// capital readable.
QString ThreePlacesPercentOrDash(const TCell& cell) {
    const auto* value = std::get_if<double>(&cell);
    return value && *value > 0 ? AmountText(*value, 3) + "%" : U("-");
}
QString Whole(const TCell& cell) {
    const auto* value = std::get_if<std::int64_t>(&cell);
    return value ? QString::number(*value) : QString();
}

TListPagePlan HoldingsPlan() {
    return {.module = 32, .width = 720, .title = U(" 基金持仓 "), .dates = true, .dateCaption = U(" 公布日期"),
            .caption = U("　表中紫色文字为基金对个股持仓变化情况，黑色文字为基金对债券持仓变化的情况"),
            .columns = FieldColumns(TFundTZMXFrame::Fields()), .emptyHeight = 55,
            .footnote = U("　说明：本栏数据完全取自基金公开发布的定期报告"), .dashZeros = true,
            .dateListMessage = WM_HOLDINGS_DATELIST, .dataMessage = WM_HOLDINGS_DATA};
}

// First and third quarter reports (31 March, 30 September) against half-year and annual ones.
bool QuarterReport(std::uint32_t date) { return date % 10000 == 331 || date % 10000 == 930; }

}  // namespace

// Name, code and amounts come from the stock inside the row, while the first column shows the
// number that Fill gives it. The two share columns have their own formatters because a share that
// is not positive is to read "-".
const std::vector<TField<HoldingsRow>>& TFundTZMXFrame::Fields() {
    static const std::vector<TField<HoldingsRow>> fields = {
        Custom<HoldingsRow>(U("序号"), [](const HoldingsRow& r) { return static_cast<std::int32_t>(r.number); }, &Whole, kCentre, 40),
        F<HoldingsRow>(U("持仓名称"), TValueFormat::Text, [](const HoldingsRow& r) { return r.stock.Name; }, kLeft, 90),
        Custom<HoldingsRow>(U("代码"), [](const HoldingsRow& r) { return r.stock.Code; }, &fund::PlainCell, kCentre, 70),
        F<HoldingsRow>(U("市值(万元)"), TValueFormat::Number, [](const HoldingsRow& r) { return r.stock.MarketValue; }, kRight, 90),
        F<HoldingsRow>(U("占净值比例(%)"), TValueFormat::Percent, [](const HoldingsRow& r) { return r.stock.NetShare; }, kRight, 90),
        F<HoldingsRow>(U("持仓数(万股/张)"), TValueFormat::Number, [](const HoldingsRow& r) { return r.stock.Holding; }, kRight, 100),
        Custom<HoldingsRow>(U("占流通盘(A股)比例"), [](const HoldingsRow& r) { return r.stock.FloatShare; }, &PercentOrDash, kRight, 110),
        Custom<HoldingsRow>(U("占总股本比例"), [](const HoldingsRow& r) { return r.stock.TotalShare; }, &ThreePlacesPercentOrDash, kRight, 0),
    };
    return fields;
}

TFundTZMXFrame::TFundTZMXFrame() : TListPage(HoldingsPlan()) {
    List()->setObjectName("TLStocks");
    ListPanel()->setObjectName("pnlFunds");

    // The chart widgets below are children of this panel, so Qt destroys them along with it;
    // SetAbove later places the panel over the list.
    auto* charts = new QWidget;
    charts->setObjectName("pnlCharts");
    stockPieChart_ = new TPageChart(PieChartModel(U("前十大持仓证券总体以及相互构成比例图")), charts);
    stockPieChart_->setObjectName("chrStockRate");
    stockPieChart_->setGeometry(0, 0, kPieWidth, kChartsHeight / 2);
    investPieChart_ = new TPageChart(PieChartModel(U("十大投资证券净值占基金净值比")), charts);
    investPieChart_->setObjectName("chrInvestRate");
    investPieChart_->setGeometry(0, kChartsHeight / 2, kPieWidth, kChartsHeight / 2);
    tree_ = new QTreeWidget(charts);
    tree_->setObjectName("StockTV");
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setGeometry(kPieWidth, 0, kTreeWidth, kChartsHeight);
    // A node that is not selectable can still become the current one, by keyboard for instance, so
    // the move is undone here. Signals are blocked while the old node is put back, or this handler
    // would run again for its own correction. The early return leaves the history as it is, since
    // the chosen holding has not changed.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (now && !(now->flags() & Qt::ItemIsSelectable)) {  // the remainder cannot be chosen
            const QSignalBlocker blocker(tree_);
            tree_->setCurrentItem(before);
            return;
        }
        ShowHistory();
    });

    // The history takes what the pies and the tree leave: it starts at 200 + 170 + 8 = 378 and is
    // 720 - 378 - 8 = 334 wide.
    const int right = kPieWidth + kTreeWidth + 8;
    const int rightWidth = Plan().width - right - 8;
    auto* heading = new QWidget(charts);
    heading->setObjectName("pnlHistoryTtitle");
    heading->setGeometry(right, 0, rightWidth, 26);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(U(" 基金持有"), heading));
    holdingName_ = new QLabel(heading);
    holdingName_->setObjectName("lblStockName");
    auto* previous = new QToolButton(heading);
    previous->setObjectName("BtnPreview");
    previous->setArrowType(Qt::LeftArrow);
    auto* next = new QToolButton(heading);
    next->setObjectName("BtnNext");
    next->setArrowType(Qt::RightArrow);
    connect(previous, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(next, &QToolButton::clicked, this, [this] { Step(1); });
    row->addWidget(previous);
    row->addWidget(holdingName_);
    row->addWidget(next);
    row->addWidget(new QLabel(U("变化图"), heading));
    row->addStretch(1);
    viewProportion_ = new QToolButton(heading);
    viewProportion_->setObjectName("btnViewProportion");
    viewProportion_->setText(U("%"));
    viewProportion_->setToolTip(U("切换到历史占流通A股比例"));
    viewCount_ = new QToolButton(heading);
    viewCount_->setObjectName("btnViewCount");
    viewCount_->setText(U("数"));
    viewCount_->setToolTip(U("切换到历史持股数量"));
    for (QToolButton* b : {viewProportion_, viewCount_}) {
        b->setCheckable(true);
        // Auto-exclusive buttons under one parent act as a group, so checking one releases the
        // other.
        b->setAutoExclusive(true);
        row->addWidget(b);
    }
    connect(viewProportion_, &QToolButton::clicked, this, [this] { SetHistoryView(true); });
    connect(viewCount_, &QToolButton::clicked, this, [this] { SetHistoryView(false); });
    historyChart_ = new TPageChart({}, charts);
    historyChart_->setObjectName("chrTotalHistory");
    // Between the 26 pixel heading and the 20 pixel note, 300 - 26 - 20 = 254 remain for the bars.
    historyChart_->setGeometry(right, 26, rightWidth, kChartsHeight - 26 - 20);
    auto* span = new QLabel(U("(该图显示基金两年内持股变化)"), charts);
    span->setObjectName("RzPanel14");
    span->setGeometry(right, kChartsHeight - 20, rightWidth, 20);
    SetAbove(charts, kChartsHeight);

    // Has to come before the FillCharts call at the end of the constructor, which reads the record
    // through item_.
    item_ = TakeDatedItem(
        fund::NewDatedItem<f10::TFundTZMXFile>(kFundTZMXFiles, &fund::StampPositive<f10::TFundTZMXData>));
    DateText = &fund::ComboDateText;
    Fill = [this](TF10ListView* list, double) {
        const auto data = item_->Data();
        // Rows keep the order of the record and are numbered from 1, as the size is read before
        // the row is added. Without a record the table is filled with no rows.
        std::vector<HoldingsRow> rows;
        if (data)
            for (const auto& stock : data->Holdings) rows.push_back({static_cast<int>(rows.size()) + 1, stock});
        FillRecords(list, rows, Fields());
        // The predicate refers to the local rows vector and is therefore good only while this Fill
        // runs. It relies on list row r showing rows[r].
        fund::ColourHoldingRows(list, kStockColour, [&rows](int r) { return !rows[static_cast<std::size_t>(r)].stock.IsBond(); });
        FillCharts();
        EnableExportWith(!rows.empty());
    };
    // Gives the charts their series before a record arrives. The history chart starts with an
    // empty model, and History() takes the front of the series list, which must not be empty.
    FillCharts();
}

QString TFundTZMXFrame::HoldingName() const { return holdingName_->text(); }
QString TFundTZMXFrame::HistoryTitle() const { return historyChart_->Model().title; }
const TChartSeries& TFundTZMXFrame::StockPie() const { return stockPieChart_->Model().series.front(); }
const TChartSeries& TFundTZMXFrame::InvestPie() const { return investPieChart_->Model().series.front(); }
const TChartSeries& TFundTZMXFrame::History() const { return historyChart_->Model().series.front(); }

// Rebuilds the pies, the tree and the history from the current record. The order matters: top_ is
// filled first, because the pies, the nodes and ShowHistory depend on it.
void TFundTZMXFrame::FillCharts() {
    const auto data = item_->Data();
    top_.clear();
    if (data)
        for (std::size_t i = 0; i < data->Top10.size() && i < kTopCount; ++i) top_.push_back(data->Top10[i]);
    std::vector<std::pair<QString, double>> shares;
    for (const auto& rec : top_) shares.emplace_back(ConvertText(rec.Name.Text()), rec.NetShare);
    // With no holdings the pie gets no points, so the tree stays empty too and no remainder is
    // shown for a missing record.
    const TChartSeries investPie =
        shares.empty() ? TChartSeries{TSeriesKind::Pie, {}, {}, {}} : SharePie(shares, kRest);
    // The stock pie is the invest pie without its remainder. With ten holdings and eleven points
    // the last point is dropped; with ten points nothing is removed.
    TChartSeries stockPie = investPie;
    if (stockPie.points.size() > top_.size()) stockPie.points.pop_back();  // the ten among themselves
    stockPieChart_->SetSeries({stockPie});
    investPieChart_->SetSeries({investPie});

    // Clearing the tree and setting its current node would otherwise fire the selection handler
    // while the tree is half built. The block lasts to the end of the function, hence the direct
    // call to ShowHistory.
    const QSignalBlocker blocker(tree_);
    tree_->clear();
    for (std::size_t i = 0; i < investPie.points.size(); ++i) {
        const TChartPoint& p = investPie.points[i];
        // Node i stands for top_[i], and a node past the end of top_ is the remainder. Step and
        // ShowHistory depend on this match of indexes.
        const bool rest = i >= top_.size();
        auto* node = new QTreeWidgetItem(tree_, {rest ? kRest + " " + AmountText(p.value) + "%" : p.label + " " + AmountText(p.value) + "%"});
        if (rest) node->setFlags(Qt::ItemIsEnabled);  // the remainder cannot be chosen
        // The nodes read as links (the selected one in the selection's text colour, which the view
        // gives it), the last in plain text.
        if (i + 1 < investPie.points.size()) {
            QFont font = tree_->font();
            font.setUnderline(true);
            node->setFont(0, font);
            node->setForeground(0, WinColor(kColorHotLight));
        }
    }
    if (!top_.empty()) tree_->setCurrentItem(tree_->topLevelItem(0));
    ShowHistory();
    // Each refill goes back to the number held, whichever view was chosen before, and brings the
    // two buttons into line with it.
    SetHistoryView(false);
}

// Moves the current node and leaves the redrawing to the tree's selection handler. At either end
// nothing happens: with ten holdings, index 9 plus 1 gives 10 and index 0 minus 1 gives -1, and
// both are turned away.
void TFundTZMXFrame::Step(int by) {
    if (tree_->topLevelItemCount() == 0) return;
    const int index = tree_->indexOfTopLevelItem(tree_->currentItem()) + by;
    if (index < 0 || index >= static_cast<int>(top_.size())) return;  // never onto the remainder
    tree_->setCurrentItem(tree_->topLevelItem(index));
}

void TFundTZMXFrame::ShowHistory() {
    // The first and third quarters' bars in one colour, the half years' in the other; the second
    // series holds no bar and gives the legend the half years' entry.
    TChartModel model;
    model.title = proportion_ ? U("占流通A股比例（%）") : U("持仓数量（万股/张）");
    model.legend = true;
    TChartSeries quarters{TSeriesKind::Bar, U("基金一季度、三季度持有该证券的数据统计"), WinColor(kQuarterColour), {}};
    const TChartSeries halfYears{
        TSeriesKind::Bar, U("基金年报、半年报持有该证券的数据统计"), WinColor(kHalfYearColour), {}};
    holdingName_->clear();
    // With no current node the index is -1; the name then stays empty and the chart is drawn
    // without bars, so nothing of an earlier holding remains.
    const int index = tree_->currentItem() ? tree_->indexOfTopLevelItem(tree_->currentItem()) : -1;
    if (index >= 0 && index < static_cast<int>(top_.size())) {
        const auto& rec = top_[static_cast<std::size_t>(index)];
        holdingName_->setText(ConvertText(rec.Name.Text()));
        for (std::size_t i = 0; i < rec.History.size() && i < kHistoryBars; ++i) {
            const auto& h = rec.History[i];
            // A date is a number of the form yyyymmdd. 20230630 gives 2023 and, from 202306 % 100,
            // month 6 padded to "06", so the label is "2023.06". Its last four digits, 630, are
            // neither 331 nor 930, so the bar takes the half-year colour.
            const QString label = QString::number(h.Date / 10000) + "." + QString("%1").arg(h.Date / 100 % 100, 2, 10, QChar('0'));
            quarters.points.push_back({proportion_ ? h.FloatShare : h.Holding, label,
                                       WinColor(QuarterReport(h.Date) ? kQuarterColour : kHalfYearColour)});
        }
    }
    model.series = {quarters, halfYears};
    historyChart_->SetModel(model);
}

void TFundTZMXFrame::SetHistoryView(bool proportion) {
    // Set ahead of ShowHistory, which reads it to choose the title and the value of each bar.
    proportion_ = proportion;
    // Qt refuses to uncheck the checked button of an exclusive group. Going back to numbers, this
    // call therefore has no effect and the next one, by checking the other button, releases this
    // one.
    viewProportion_->setChecked(proportion);
    viewCount_->setChecked(!proportion);
    ShowHistory();
}

}  // namespace corvane
