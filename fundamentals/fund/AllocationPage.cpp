// The fund asset allocation page.
#include "fundamentals/fund/AllocationPage.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageFormat.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::F;
using fund::kLeft;
using fund::kRight;
using Asset = f10::TFundZCTZ_ListRec;

// Shows one fund record of asset classes as two pies, a pair of growth lines, two amount labels
// and a list with clickable class names. The constructor lays out the widgets, takes the dated
// item and installs the Dates and Fill handlers. Fill writes the list rows and then calls
// FillCharts, which fetches the record from item_ again, as ClickCell does before it opens the
// float. item_ therefore has to be set before any of these runs. Refilling hides the float and the
// hint panel, which may still show what belonged to the earlier record.
constexpr std::uint32_t WM_ALLOCATION_DATA = 1124;
constexpr std::uint32_t WM_ALLOCATION_DATELIST = 1125;
// Rows of the record looked at for the pies, not slices drawn: a row that matches neither pie
// still uses up one of the ten.
constexpr std::size_t kAllocationPieRows = 10;
constexpr unsigned kAllocationHistoryBar = 0xE29650;
constexpr int kHintHeight = 22;  // the "绘图说明" link's row under the line chart

using platform::U;

TListPagePlan AllocationPlan() {
    // The columns come from the same Fields() table that Fill hands to FillRecords, so headings
    // and cell values keep one order.
    return {.module = 45, .width = 684, .title = U(" 资产配置及调整 "), .dates = true, .dateCaption = U(" 选择日期 "),
            .columns = FieldColumns(TFundZCTZFrame::Fields()), .emptyHeight = 93, .footnote = fund::kDisclosureNote,
            .dateListMessage = WM_ALLOCATION_DATELIST, .dataMessage = WM_ALLOCATION_DATA};
}

// The allocation pies: a legend of plain labels under each, on the page's ground.
TChartModel AllocationPie(const QString& title) {
    TChartModel model = PieChartModel(title);
    model.legend = true;
    model.legendSide = Qt::AlignBottom;
    model.legendColour = WinColor(16448250);
    model.legendRows = 11;
    return model;
}

}  // namespace

const std::vector<QColor>& TFundZCTZFrame::AssetPalette() {
    // Eleven colours for the ten rows the pies look at, so the modulo in FillCharts does not wrap
    // and no two slices share a colour. Shortening this list below ten would make colours repeat.
    static const std::vector<QColor> colours = ChartColours(
        {0x60A4F4, 0x5ACDA2, 0xDDCDBF, 0x25C1FF, 0x00A5FF, 0x698CFF, 0xE29650, 0x3361FF, 0x7280FA, 0xB9DAFF, 0x8CE6F0});
    return colours;
}

const std::vector<TField<Asset>>& TFundZCTZFrame::Fields() {
    using A = Asset;
    // No "-" on this page: zeros keep their digits.
    static const std::vector<TField<A>> fields = {
        F<A>(U("项目"), TValueFormat::Text, [](const A& a) { return a.Item; }, kLeft, 130, csNoDash),
        F<A>(U("占资产净值比例"), TValueFormat::Percent, [](const A& a) { return a.Share; }, kRight, 100, csNoDash),
        F<A>(U("总值(万元)"), TValueFormat::Number, [](const A& a) { return a.Total; }, kRight, 110, csNoDash),
        F<A>(U("持仓变动"), TValueFormat::Text, [](const A& a) { return a.Change; }, kLeft, 80, csNoDash),
        F<A>(U("占资产净值比例变动"), TValueFormat::Percent, [](const A& a) { return a.ShareChange; }, kRight, 120, csNoDash),
        F<A>(U("总值变动(万元)"), TValueFormat::Number, [](const A& a) { return a.TotalChange; }, kRight, 0, csNoDash),
    };
    return fields;
}

TFundZCTZFrame::TFundZCTZFrame() : TListPage(AllocationPlan()) {
    List()->setObjectName("TLInfo");
    ListPanel()->setObjectName("pnlTL");
    const int width = Plan().width;

    // The strip above the list. It is 241 high for the charts plus 40 for the heading and the two
    // amount labels, which gives the 281 of kChartsHeight; a change to one of these numbers has to
    // be carried through to the others.
    auto* charts = new QWidget;
    charts->setObjectName("pnlTop3");
    mainPieChart_ = new TPageChart(AllocationPie(U("基金资产配置明细")), charts);
    mainPieChart_->setObjectName("ChartGGX");
    mainPieChart_->setGeometry(0, 0, 182, 241);
    treasuryPieChart_ = new TPageChart(AllocationPie(U("国债及现金资产配置占比")), charts);
    treasuryPieChart_->setObjectName("ChartGXZ");
    treasuryPieChart_->setGeometry(182, 0, 172, 241);
    lines_ = new TPageChart({}, charts);
    lines_->setObjectName("LineChart");
    // Above the link at the bottom right: the link never lies on the chart's labels.
    lines_->setGeometry(354 + 24, 0, width - 354 - 24, 241 - kHintHeight);
    // The link sits in the chart strip, while its panel floats over the whole page and so is not
    // cut off at the strip's edge.
    hint_ = new TChartHint({U("绘图规则说明："), U("1、以\"资产净值、上证综指\"的共同起始日为基点\"0\""),
                            U("2、资产净值连线规则：（当期资产净值－起始期资产净值）/起始期净值净值"),
                            U("3、上证综指连线规则：（当日上证收盘指数－起始日上证收盘指数）/起始日上证收盘指数"),
                            U("4、纵坐标最大值显示规则：（横坐标时间段内资产净值或上证综指最高值-起始值）/起始值"),
                            U("5、 坐标数据为比值，无单位"), QString(), U("该图形仅供参考，据此操作，责任自负。")},
                           charts, this);
    hint_->setObjectName("Label3");
    hint_->setGeometry(width - 70, 241 - kHintHeight, 60, 20);
    fund::NewTableHeading(charts, U(" 基金资产配置明细表 "), "pnlTop2", 241);
    netAssets_ = new QLabel(charts);
    netAssets_->setObjectName("lblZCJZ");
    netAssets_->setGeometry(240, 241, 220, 40);
    valueChange_ = new QLabel(charts);
    valueChange_->setObjectName("lblSZBD");
    valueChange_->setGeometry(460, 241, width - 472, 40);
    SetAbove(charts, kChartsHeight);

    float_ = new TTrendFloat({U("占资产净值比例变化图"), U("持股数量"), kAllocationHistoryBar, U("占资产净值变化与上证综指走势叠加图"),
                              U("占资产净值变化"), U("上证综指走势")},
                             this);
    HoldFloat(float_);

    ForwardCellClicks([this](int row, int column) { ClickCell(row, column); });

    // Set before the handlers below, since Fill, FillCharts and ClickCell use item_ without a null
    // check.
    item_ = TakeDatedItem(
        fund::NewDatedItem<f10::TFundZCTZFile>(kFundZCTZFiles, &fund::StampPositive<f10::TFundZCTZData>));
    DateText = &fund::ComboDateText;
    // The init capture copies the handler that was installed before this assignment, so the
    // wrapper hides both panels and then runs that one. Calling the member Dates inside the body
    // instead would call the wrapper itself without end.
    Dates = [this, dates = Dates] {
        float_->hide();
        hint_->Panel()->hide();
        return dates();
    };
    // Without a record the list is filled from an empty vector, the charts are cleared through
    // FillCharts and the export is disabled. A record without classes disables the export as well.
    Fill = [this](TF10ListView* list, double) {
        float_->hide();
        hint_->Panel()->hide();
        const auto data = item_->Data();
        const std::vector<Asset> none;
        FillRecords(list, data ? data->Assets : none, Fields());
        // The names of the first two classes open their floating panel.
        for (int r = 0; r < std::min(2, list->topLevelItemCount()); ++r) TF10ListView::SetLinkCell(list->topLevelItem(r), 0, true);
        FillCharts();
        EnableExportWith(data && !data->Assets.empty());
    };
    // Runs once before any fill so that each pie already holds one series: MainPie() and
    // TreasuryPie() take series.front(), which needs at least one.
    FillCharts();
}

const TChartModel& TFundZCTZFrame::NetAssetsLines() const { return lines_->Model(); }
QString TFundZCTZFrame::NetAssetsText() const { return netAssets_->text(); }
QString TFundZCTZFrame::ValueChangeText() const { return valueChange_->text(); }

// Falls back on a default record when there is none, so the one path both draws and clears. The
// amount labels test data itself and turn blank rather than show a zero.
void TFundZCTZFrame::FillCharts() {
    const auto data = item_->Data();
    const f10::TFundZCTZData empty;
    const f10::TFundZCTZData& rec = data ? *data : empty;
    std::vector<double> assets, index;
    QStringList labels;
    // The three lists grow together, one entry per trend row, so an index means the same date in
    // both lines and in the labels.
    for (const auto& row : rec.WorthTrend) {
        assets.push_back(row.NetAssets);
        index.push_back(row.IndexClose);
        labels << MonthText(row.Date);
    }
    lines_->SetModel(GrowthLinesModel(U("资产净值与上证综指变化率对比"), U("资产净值"), U("上证综指"), assets, index, labels));

    // Class names are compared whole after conversion and trimming, and a row found in neither
    // list is left out of both pies. The combined class 国债及现金 belongs to the main pie, while 国债
    // and 现金 go to the second one.
    static const QStringList mainClasses = {U("股票"), U("国债及现金"), U("除国债以外债券"), U("其他资产")};
    static const QStringList treasuryClasses = {U("国债"), U("现金"), U("金融债")};
    TChartSeries mainPie{TSeriesKind::Pie, U("PieGGX"), {}, {}};
    TChartSeries treasuryPie{TSeriesKind::Pie, U("PieGXZ"), {}, {}};
    for (std::size_t i = 0; i < rec.Assets.size() && i < kAllocationPieRows; ++i) {
        const QString name = ConvertText(rec.Assets[i].Item.Text()).trimmed();
        // The colour follows the row in the record, not the position in the pie. If 国债 is row 2,
        // it takes the third colour although it may be the first slice of its pie.
        const TChartPoint slice{rec.Assets[i].Share, name, AssetPalette()[i % AssetPalette().size()]};
        if (mainClasses.contains(name))
            mainPie.points.push_back(slice);
        else if (treasuryClasses.contains(name))
            treasuryPie.points.push_back(slice);
    }
    mainPieChart_->SetSeries({mainPie});
    treasuryPieChart_->SetSeries({treasuryPie});
    netAssets_->setText(data ? U("资产净值(万元)：") + AmountText(rec.NetAssets) : QString());
    valueChange_->setText(data ? U("市值变动(万元)：") + AmountText(rec.ValueChange) : QString());
}

// Hides the float first, so a click anywhere else in the table closes it. Only the name cells of
// rows 0 and 1 go on, the same two that Fill marks as links, and the row is also checked against
// the record, which may hold fewer classes.
void TFundZCTZFrame::ClickCell(int row, int column) {
    float_->hide();
    const auto data = item_->Data();
    if (column != 0 || row < 0 || row > 1 || !data || row >= static_cast<int>(data->Assets.size())) return;
    QTreeWidgetItem* node = List()->topLevelItem(row);
    const QRect cell = List()->visualItemRect(node);
    // The lower right corner of the name cell, converted to page coordinates because the float is
    // a child of the page and not of the list.
    const QPoint at = List()->mapTo(this, QPoint(List()->columnWidth(0), cell.bottom()));
    float_->PlaceAt(at, Plan().width);
    float_->ShowRow(data->Assets[static_cast<std::size_t>(row)], &f10::TFundZCTZ_Proportion::Share,
                    &f10::TFundZCTZ_Trend::Share, &f10::TFundZCTZ_Trend::NetValue);
}

}  // namespace corvane
