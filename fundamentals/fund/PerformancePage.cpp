// The fund management company's results page.
#include "fundamentals/fund/PerformancePage.h"

#include <QLabel>
#include <algorithm>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/GridFill.h"
#include "fundamentals/viewer/kit/PageFormat.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::Custom;
using fund::F;
using fund::kCentre;
using fund::kRight;
using Fund = f10::TFundGSYJ_List;

// Shows a fund company's results: two line charts above two fund tables, each table with a total
// row, for closed-end and open-end funds. The constructor builds the widgets and the data item;
// the item's ready callback posts message 1125, which PageMessage turns into FillData. FillData
// rewrites charts, manager line, tables and totals from one record, or from an empty one, and ends
// with Layout, which stacks everything by measured heights. The Kind value picks the chart, table
// and total row, and is compared with the Kind of the record's funds.
constexpr std::uint32_t WM_PERFORMANCE_DATA = 1125;
constexpr int kPerformanceMargin = 12;
constexpr int kPerformanceTitleHeight = 41;
constexpr int kLineTitleHeight = 20;
constexpr int kChartHeight = 122;
constexpr int kTopHeight = 25;
constexpr int kPerformanceSeparator = 16;
constexpr int kPerformanceTotalHeight = 26;

using platform::U;

// A cell holding something other than a double gives empty text, since get_if returns null for it.
// Four places match the average that FillData writes in the total row.
QString PerformanceFourPlaces(const TCell& cell) {
    const auto* value = std::get_if<double>(&cell);
    return value ? QString::fromStdString(f10::FormatAmount(*value, 4)) : QString();
}
// Ignores the cell, so the open-end table shows "-" for the scale whatever the record holds;
// FillData writes the same "-" into that column's total.
QString Dash(const TCell&) { return U("-"); }

// Both tables share captions, order and widths and differ only in how code and scale are shown.
// The total row depends on that order: its first column is 210 wide for name and code (130 + 80),
// so its columns 1, 3, 4 and 5 sum the detail columns 2, 4, 5 and 6.
std::vector<TField<Fund>> FieldsOf(bool closedEnd) {
    using R = Fund;
    std::vector<TField<R>> fields = {
        F<R>(U("基金名称"), TValueFormat::Text, [](const R& r) { return r.Name; }, kCentre, 130),
        closedEnd ? F<R>(U("基金代码"), TValueFormat::Text, [](const R& r) { return r.Code; }, kCentre, 80)
                  : Custom<R>(U("基金代码"), [](const R& r) { return r.Code; }, &fund::PlainCell, kCentre, 80),
        closedEnd ? F<R>(U("基金规模(亿)"), TValueFormat::Number, [](const R& r) { return r.Size; }, kRight, 90)
                  : Custom<R>(U("基金规模(亿)"), [](const R& r) { return r.Size; }, &Dash, kRight, 90),
        Custom<R>(U("基金成立日期"), [](const R& r) { return r.FoundingDate; }, &fund::DateCell, kCentre, 110),
        Custom<R>(U("单位净值(元)"), [](const R& r) { return r.UnitValue; }, &PerformanceFourPlaces, kRight, 90),
        F<R>(U("最近三月业绩"), TValueFormat::Percent, [](const R& r) { return r.Last3Months; }, kRight, 90),
        F<R>(U("最近一年业绩"), TValueFormat::Percent, [](const R& r) { return r.LastYear; }, kRight, 0),
    };
    return fields;
}

}  // namespace

const std::vector<TField<Fund>>& TFundGSYJFrame::Fields(Kind kind) {
    // Both lists are built on the first call and live until the program ends, so the returned
    // reference stays valid.
    static const std::vector<TField<Fund>> closedEnd = FieldsOf(true), openEnd = FieldsOf(false);
    return kind == ClosedEnd ? closedEnd : openEnd;
}

TFundGSYJFrame::TFundGSYJFrame() {
    SetModule(31);
    setFixedWidth(kWidth);
    SetBackground(this, kColorBase);
    auto* title = NewTitleBar(this, U(" 基金管理公司业绩 "), kPerformanceTitleHeight);
    title->setObjectName("pnlTitle");
    title->setGeometry(0, 0, kWidth, kPerformanceTitleHeight);

    chartPanel_ = NewSectionPanel(this);
    chartPanel_->setObjectName("RzPanel2");
    // A company's name as long as its field wraps the titles that name it: their panels grow.
    lineTitle_ = new QLabel(chartPanel_);
    lineTitle_->setObjectName("pnlLineTitle");
    lineTitle_->setWordWrap(true);
    const char* chartNames[KindCount] = {"ChartFB", "ChartKF"};
    for (int k = 0; k < KindCount; ++k) {
        charts_[k] = new TPageChart({}, chartPanel_);
        charts_[k]->setObjectName(chartNames[k]);
    }

    listTitle_ = NewTitleBar(this, U(" 基金管理情况 "), 40);
    listTitle_->setObjectName("RzPanel4");
    detailPanel_ = NewSectionPanel(this);
    detailPanel_->setObjectName("pnlDetail");
    manager_ = new QLabel(detailPanel_);
    manager_->setObjectName("pnlTop");
    manager_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    manager_->setWordWrap(true);
    const char* detailNames[KindCount] = {"TLFBDetail", "TLKFDetail"};
    const char* totalNames[KindCount] = {"TLFBTotal", "TLKFTotal"};
    const char* bands[KindCount] = {"封闭式基金", "开放式基金"};
    for (int k = 0; k < KindCount; ++k) {
        details_[k] = new TF10ListView(detailPanel_);
        details_[k]->setObjectName(detailNames[k]);
        SetFieldColumns(details_[k], Fields(static_cast<Kind>(k)));
        // The band spans the seven columns that FieldsOf returns; a column added there must be
        // counted here.
        details_[k]->SetBands({{U(bands[k]), 0, 7}});
        // Under the detail columns: name and code, scale, founding date, the last three.
        totals_[k] = NewGridList(detailPanel_, totalNames[k], 1, {210, 90, 110, 90, 90, 0}, {0, 1, 2, 3, 4, 5});
        totals_[k]->SetDashZeros(false);
    }

    auto item = fund::NewSingleItem<f10::TFundGSYJFile>(kFundGSYJFiles, &fund::StampPositive<f10::TFundGSYJData>);
    // The raw pointer is taken before the item moves to the base class, because the local is empty
    // after the move.
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(WM_PERFORMANCE_DATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    ResetView();
    FillData();
}

// Writes only the captions in columns 0 and 2. FillData clears and fills 1, 3, 4 and 5, so neither
// disturbs the other's cells.
void TFundGSYJFrame::ResetView() {
    for (TF10ListView* total : totals_) {
        total->topLevelItem(0)->setText(0, U("总       计"));
        total->topLevelItem(0)->setText(2, U("平  均"));
    }
}

void TFundGSYJFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

QString TFundGSYJFrame::Manager() const { return manager_->text(); }
QString TFundGSYJFrame::ChartTitle() const { return lineTitle_->text(); }

void TFundGSYJFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_PERFORMANCE_DATA) FillData();
}

void TFundGSYJFrame::FillData() {
    // Painting stays off until Layout is done, so no half-filled page shows. An early return added
    // in between would leave the page without updates.
    setUpdatesEnabled(false);
    // The pointer is held for the whole method because rec refers into its record. Without data
    // rec is the empty record, and the same steps then clear the charts, tables and totals.
    const auto data = item_->Data();
    const f10::TFundGSYJData empty;
    const f10::TFundGSYJData& rec = data ? *data : empty;
    const QString company = ConvertText(rec.Company.Text());
    lineTitle_->setText(data ? " " + company + U("旗下各基金平均单位净值变化趋势图 ") : QString());
    // Each chart the average unit net values in yuan, the unit its title names; a series with
    // no value at its oldest point leaves that chart empty only.
    const std::vector<f10::TFundGSYJ_Compare>* series[KindCount] = {&rec.ClosedEnd, &rec.OpenEnd};
    const char* kinds[KindCount] = {"封闭式基金", "开放式基金"};
    for (int k = 0; k < KindCount; ++k) {
        TChartModel model;
        // One title string carries both the unit and the kind of fund, held apart by 88 spaces.
        model.title = U("元") + QString(88, ' ') + U(kinds[k]);
        model.titleLeft = true;
        model.reversed = true;  // rows come newest first: the oldest at the left
        model.valueFormat = U("0.00");
        TChartSeries line{TSeriesKind::Line, U("累计净值"), WinColor(255), {}};
        const auto& rows = *series[k];
        // Newest first makes back() the oldest point: averages of 1.25, 1.10 and 0 draw nothing,
        // though two have values. The model is set even then, with an empty line, so the former
        // fund's curve goes.
        const bool drawn = !rows.empty() && rows.back().AverageValue != 0;
        for (std::size_t i = 0; drawn && i < rows.size(); ++i)
            line.points.push_back({rows[i].AverageValue,
                                   QString::fromStdString(f10::TTimeUtil::DateToSepText(
                                       '-', f10::TTimeUtil::IntToDate(rows[i].Date))),
                                   line.colour});
        model.series = {line};
        charts_[k]->SetModel(model);
    }
    QString manager;
    if (data) {
        manager = U("基金管理人：") + company;
        // front() is the newest row. The date comes from the open-end history alone; without one
        // the line names only the manager.
        if (!rec.OpenEnd.empty())
            manager += U("        最新数据日期") + QString::fromStdString(f10::TTimeUtil::IntToDateText(rec.OpenEnd.front().Date));
    }
    manager_->setText(manager);
    for (int k = 0; k < KindCount; ++k) {
        std::vector<Fund> funds;
        for (const Fund& f : rec.Funds)
            if (f.Kind == k) funds.push_back(f);
        FillRecords(details_[k], funds, Fields(static_cast<Kind>(k)));
        QTreeWidgetItem* total = totals_[k]->topLevelItem(0);
        // Cleared before the test for no funds, or the totals of the former record would stay
        // under an empty table.
        for (int c : {1, 3, 4, 5}) total->setText(c, QString());
        if (funds.empty()) continue;
        double size = 0, value = 0, months = 0, year = 0;
        for (const Fund& f : funds) {
            size += f.Size;
            value += f.UnitValue;
            months += f.Last3Months;
            year += f.LastYear;
        }
        // Plain averages, not weighted by scale: unit values 1.2 and 1.3 give 1.25 whatever the
        // sizes. The division is sound because an empty list has already left the loop body.
        const double n = static_cast<double>(funds.size());
        total->setText(1, k == ClosedEnd ? AmountText(size) : U("-"));
        total->setText(3, AmountText(value / n, 4));
        total->setText(4, AmountText(months / n) + "%");
        total->setText(5, AmountText(year / n) + "%");
    }
    // Comes after the texts and rows are written, since the heights are measured from them.
    Layout();
    setUpdatesEnabled(true);
    // The callback is tested because the constructor's own FillData runs before an owner can have
    // set it.
    if (data && rec.Stamp != 0 && !rec.Funds.empty() && OnExportEnabled) OnExportEnabled(true);
}

void TFundGSYJFrame::Layout() {
    // 700 less two margins of 12 leaves 676, the width at which both wrapping labels are measured
    // and the tables laid out.
    const int width = kWidth - 2 * kPerformanceMargin;
    const int lineTitle = std::max(kLineTitleHeight, lineTitle_->heightForWidth(width));
    lineTitle_->setGeometry(kPerformanceMargin, 0, width, lineTitle);
    for (int k = 0; k < KindCount; ++k) charts_[k]->setGeometry(0, lineTitle + k * kChartHeight, kWidth, kChartHeight);
    // A title wrapped to 36 pixels puts the charts at 36 and 158 and makes the panel 36 + 244 =
    // 280 high.
    chartPanel_->setGeometry(0, kPerformanceTitleHeight, kWidth, lineTitle + 2 * kChartHeight);
    // QRect's bottom() is the last row inside, hence the + 1: a panel at 41 and 280 high ends at
    // 320, and this title starts at 321.
    listTitle_->setGeometry(0, chartPanel_->geometry().bottom() + 1, kWidth, 40);
    detailPanel_->move(0, listTitle_->geometry().bottom() + 1);
    const int top = std::max(kTopHeight, manager_->heightForWidth(width));
    manager_->setGeometry(kPerformanceMargin, 0, width, top);
    // y runs inside detailPanel_. With both tables empty at 36 and a manager line of 25, the
    // totals stand at 61 and 139, the second after the separator of 16, and the panel is 165 + 20
    // = 185 high.
    int y = top;
    for (int k = 0; k < KindCount; ++k) {
        if (k == OpenEnd) y += kPerformanceSeparator;
        TF10ListView* detail = details_[k];
        // The width is set first, with the old height, so that the rows are measured at the width
        // they will have.
        detail->setGeometry(kPerformanceMargin, y, width, detail->height());
        // Empty: the designed height, or the header's where it is higher in this font.
        const int height = detail->topLevelItemCount() == 0 ? std::max(kEmptyListHeight, detail->EmptyHeight())
                                                             : ListRowsBottom(detail) + 3;
        detail->setFixedHeight(height);
        y += height;
        totals_[k]->setGeometry(kPerformanceMargin, y, width, kPerformanceTotalHeight);
        // The totals' texts change without a new layout of the row: their columns fit them again.
        totals_[k]->FitColumns();
        y += kPerformanceTotalHeight;
    }
    detailPanel_->setGeometry(0, detailPanel_->y(), kWidth, y + 20);
    setFixedHeight(detailPanel_->geometry().bottom() + 1 + 80);
}

}  // namespace corvane
