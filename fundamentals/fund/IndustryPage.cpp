// The fund industry allocation page.
#include "fundamentals/fund/IndustryPage.h"

#include <QLabel>
#include <QLegend>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::F;
using fund::kCentre;
using fund::kRight;
using Industry = f10::TFundHYTZ_ListRec;

// Shows how a fund's money is spread over industries: a pie of the largest ones above a table of
// them all. The data item delivers the record for the chosen date, and Fill writes the table and
// then the pie from it. A click on an industry's name opens a floating panel with that industry's
// history. The panel is hidden whenever dates, rows or the clicked cell change, so it does not
// outlast the row it belongs to.
constexpr std::uint32_t WM_INDUSTRY_DATA = 1124;
constexpr std::uint32_t WM_INDUSTRY_DATELIST = 1125;
// Caps the slices taken from the record's Top10; a shorter list gives fewer.
constexpr std::size_t kIndustryPieRows = 10;
constexpr unsigned kIndustryHistoryBar = 14849616;

using platform::U;

TListPagePlan IndustryPlan() {
    return {.module = 34, .width = 684, .title = U(" 行业投资组合 "), .dates = true, .dateCaption = U(" 选择日期"),
            .columns = FieldColumns(TFundHYTZFrame::Fields()), .emptyHeight = 55, .footnote = fund::kDisclosureNote,
            .dateListMessage = WM_INDUSTRY_DATELIST, .dataMessage = WM_INDUSTRY_DATA};
}

}  // namespace

// The link style on the first column goes with ClickCell, which answers column 0 alone; if the
// names move to another column, change both.
const std::vector<TField<Industry>>& TFundHYTZFrame::Fields() {
    using I = Industry;
    // No "-" on this page: zeros keep their digits; the names open their history.
    static const std::vector<TField<I>> fields = {
        F<I>(U("项目"), TValueFormat::Text, [](const I& i) { return i.Industry; }, kCentre, 200, csLink | csNoDash),
        F<I>(U("占净值比例"), TValueFormat::Percent, [](const I& i) { return i.NetShare; }, kRight, 90, csNoDash),
        F<I>(U("市值(万元)"), TValueFormat::Number, [](const I& i) { return i.MarketValue; }, kRight, 100, csNoDash),
        F<I>(U("持仓变动"), TValueFormat::Text, [](const I& i) { return i.Change; }, kCentre, 70, csNoDash),
        F<I>(U("占净值比例变动"), TValueFormat::Percent, [](const I& i) { return i.NetShareChange; }, kRight, 100, csNoDash),
        F<I>(U("市值变动(万元)"), TValueFormat::Number, [](const I& i) { return i.MarketValueChange; }, kRight, 0, csNoDash),
    };
    return fields;
}

TFundHYTZFrame::TFundHYTZFrame() : TListPage(IndustryPlan()) {
    List()->setObjectName("TLIndustry");
    ListPanel()->setObjectName("pnlTL");
    const int width = Plan().width;

    auto* charts = new QWidget;
    charts->setObjectName("pnlChart");
    TChartModel pie = SharesPieModel(U("基金投资组合中前十大行业占总净值比例"));
    pieChart_ = new TPageChart(pie, charts);
    pieChart_->setObjectName("chrJZZB");
    pieChart_->setGeometry(0, 0, width, 230);
    fund::NewTableHeading(charts, U(" 行业配置及调整表 "), "Label2", 230);
    SetAbove(charts, kChartHeight);

    float_ = new TTrendFloat({U("行业投资净值占比变化图"), U("持股数量"), kIndustryHistoryBar, U("基金净值与行业投资净值变化趋势图"),
                              U("基金净值变化趋势"), U("行业投资净值占比变化趋势")},
                             this);
    HoldFloat(float_);
    ForwardCellClicks([this](int row, int column) { ClickCell(row, column); });

    item_ = TakeDatedItem(
        fund::NewDatedItem<f10::TFundHYTZFile>(kFundHYTZFiles, &fund::StampPositive<f10::TFundHYTZData>));
    DateText = &fund::ComboDateText;
    // The capture copies the handler found in Dates before the new one replaces it. Calling the
    // member itself from inside would recurse without end; the copy keeps the former behaviour and
    // its result.
    Dates = [this, dates = Dates] {
        float_->hide();
        return dates();
    };
    Fill = [this](TF10ListView* list, double) {
        float_->hide();
        const auto data = item_->Data();
        const std::vector<Industry> none;
        // Rows are written in the record's own order, which lets ClickCell use a list row as an
        // index into Industries.
        FillRecords(list, data ? data->Industries : none, Fields());
        FillPie();
        EnableExportWith(data && !data->Industries.empty());
    };
    FillPie();
}

// Two spaces follow each name, and the remainder's label has them as well, so the entries match.
void TFundHYTZFrame::FillPie() {
    const auto data = item_->Data();
    std::vector<std::pair<QString, double>> shares;
    if (data)
        for (std::size_t i = 0; i < data->Top10.size() && i < kIndustryPieRows; ++i)
            shares.emplace_back(ConvertText(data->Top10[i].Industry.Text()) + QStringLiteral("  "), data->Top10[i].NetShare);
    pieChart_->SetSeries({SharePie(shares, U("其它  "))});
}

// Hiding comes first, so a click on another column or outside the rows closes the panel. The
// remaining tests keep the index within the current record, which may be absent.
void TFundHYTZFrame::ClickCell(int row, int column) {
    float_->hide();
    const auto data = item_->Data();
    if (column != 0 || row < 0 || !data || row >= static_cast<int>(data->Industries.size())) return;
    // The panel is anchored at the lower right corner of the name cell, converted to the page's
    // coordinates because the panel is a child of the page and not of the list.
    const QRect cell = List()->visualRect(List()->indexFromItem(List()->topLevelItem(row), 0));
    const QPoint at = List()->mapTo(this, QPoint(cell.right(), cell.bottom()));
    float_->PlaceAt(at, Plan().width);
    // The member pointers tell the panel which fields of the history records to draw: the share
    // for the bars, then net value and industry share for the trend.
    float_->ShowRow(data->Industries[static_cast<std::size_t>(row)], &f10::TFundHYTZ_Proportion::NetShare,
                    &f10::TFundHYTZ_Trend::NetValue, &f10::TFundHYTZ_Trend::IndustryShare);
}

}  // namespace corvane
