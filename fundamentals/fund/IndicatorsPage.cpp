// The fund financial indicators page.
#include "fundamentals/fund/IndicatorsPage.h"

#include <QLabel>
#include <algorithm>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using IndicatorsRec = f10::TFundCWZBData;
using fund::F;
using fund::kRight;

// Shows one report's financial indicators in three label-and-value grids under a title bar with a
// date box. A single table of cells says where each value goes, and both the labels and the
// numbers are written from it. The data item announces its dates and its record by messages, which
// PageMessage turns into FillDateList and FillData. Choosing a date goes back to the item, whose
// next record comes in by the same route. Layout follows each fill and sizes the page to its rows.
constexpr std::uint32_t WM_INDICATORS_DATELIST = 1124;
constexpr std::uint32_t WM_INDICATORS_DATA = 1125;
constexpr int kIndicatorsMargin = 12;
constexpr int kIndicatorsTitleHeight = 40;

using platform::U;

// Describes one value cell: column is where the number goes, with its label one column to the
// left, and value is the index into the record's Values. The lambda copies the index because it is
// called long after this function has returned.
TGridCell<IndicatorsRec> IndicatorCell(int list, int row, int column, const char* label, int value, bool percent = false) {
    return {list, row, column,
            F<IndicatorsRec>(U(label), percent ? TValueFormat::Percent : TValueFormat::Number,
                   [value](const IndicatorsRec& r) { return r.Values[value]; }, kRight)};
}

}  // namespace

// Places Values 0 to 13, one cell each, with numbers in columns 1 and 3. The row numbers must stay
// below the row counts given to the grids in the constructor: 4, 3 and 1.
const std::vector<TGridCell<IndicatorsRec>>& TFundCWZBFrame::Cells() {
    static const std::vector<TGridCell<IndicatorsRec>> cells = {
        IndicatorCell(Income, 0, 1, "净收益(万元)", 0),         IndicatorCell(Income, 0, 3, "折合净收益(元)", 1),
        IndicatorCell(Income, 1, 1, "单位净收益(元)", 2),       IndicatorCell(Income, 1, 3, "折合单位净收益(元)", 3),
        IndicatorCell(Income, 2, 1, "可分配净收益(万元)", 4),   IndicatorCell(Income, 2, 3, "可分配收益率", 5, true),
        IndicatorCell(Income, 3, 1, "单位可分配净收益(元)", 6), IndicatorCell(NetValue, 0, 1, "资产净值(万元)", 7),
        IndicatorCell(NetValue, 0, 3, "单位资产净值(元)", 8),   IndicatorCell(NetValue, 1, 1, "净资产收益率", 9, true),
        IndicatorCell(NetValue, 1, 3, "净值增长率", 10, true),  IndicatorCell(NetValue, 2, 1, "累计净值增长率", 11, true),
        IndicatorCell(Assets, 0, 1, "资产总值(万元)", 12),      IndicatorCell(Assets, 0, 3, "股东权益比例", 13, true),
    };
    return cells;
}

TFundCWZBFrame::TFundCWZBFrame() {
    SetModule(48);
    setFixedWidth(kWidth);
    SetBackground(this, kColorBase);
    QLabel* title = nullptr;
    auto* titleBar = NewTitleBar(this, U(" 基金财务指标 "), kIndicatorsTitleHeight, &title);
    titleBar->setObjectName("pnlTitle");
    titleBar->setGeometry(0, 0, kWidth, kIndicatorsTitleHeight);
    auto* period = new QLabel(U(" 报告期 "), titleBar);
    period->setGeometry(kWidth - kIndicatorsMargin - 124 - 70, 0, 68, kIndicatorsTitleHeight);
    period->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    comboDateList_ = new TDateCombo(titleBar);
    comboDateList_->setObjectName("comboDateList");
    comboDateList_->setGeometry(kWidth - kIndicatorsMargin - 124, 9, 124, 22);
    comboDateList_->OnDateChosen = [this](std::uint32_t date) { item_->SelectDate(date); };

    pnlTL_ = NewSectionPanel(this);
    pnlTL_->setObjectName("pnlTL");
    // These three arrays follow the order of the List enum, which Cells() uses to address the
    // grids.
    const char* names[ListCount] = {"TLsyfx", "TLjzfx", "TLzcjg"};
    const char* bands[ListCount] = {"收益分析", "净值分析", "资产结构分析"};
    const int rows[ListCount] = {4, 3, 1};
    for (int l = 0; l < ListCount; ++l) {
        lists_[l] = NewGridList(pnlTL_, names[l], rows[l], {130, 138, 130, 138}, {0, 2});
        lists_[l]->setHeaderHidden(false);
        lists_[l]->SetBands({{U(bands[l]), 0, 4}});
        lists_[l]->setFixedWidth(kWidth - 2 * kIndicatorsMargin);
    }

    auto item = fund::NewDatedItem<f10::TFundCWZBFile>(kFundCWZBFiles, &fund::StampPositive<IndicatorsRec>);
    // The plain pointer is taken before the item is moved into SetDataItem, as the local owner is
    // empty afterwards.
    item_ = item.get();
    // The hooks only post a message number; the filling itself is done in PageMessage.
    item_->SetOnDatesReady([post = PostHook(WM_INDICATORS_DATELIST)](f10::TF10DataItem&) { post(); });
    item_->SetOnDataReady([post = PostHook(WM_INDICATORS_DATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    ResetView();
    FillData();
}

void TFundCWZBFrame::ResetView() {
    WriteGridLabels<IndicatorsRec>(lists_, Cells());
    // The cells beside no label and no value stay empty, not "-".
    for (int l = 0; l < ListCount; ++l) {
        for (int r = 0; r < lists_[l]->topLevelItemCount(); ++r) {
            for (int c = 0; c < lists_[l]->columnCount(); ++c) {
                // A cell counts as used if it holds a value or is the label just left of one. Row
                // 3 of the income grid has a single entry at column 1, so columns 0 and 1 are used
                // and 2 and 3 stay blank.
                const bool used = std::any_of(Cells().begin(), Cells().end(), [&](const TGridCell<IndicatorsRec>& cell) {
                    return cell.list == l && cell.row == r && (cell.column == c || cell.column - 1 == c);
                });
                TF10ListView::SetPlainCell(lists_[l]->topLevelItem(r), c, !used);
            }
        }
    }
}

void TFundCWZBFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TFundCWZBFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_INDICATORS_DATELIST) FillDateList();
    if (msg == WM_INDICATORS_DATA) FillData();
}

void TFundCWZBFrame::FillDateList() {
    // Empties the value columns and leaves the labels, so the numbers of an earlier report do not
    // stand under a new date list while its record is awaited.
    for (TF10ListView* list : lists_)
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            for (int c : {1, 3}) list->topLevelItem(r)->setText(c, QString());
    const bool any = comboDateList_->Fill(item_->DateList()->Dates, [](std::uint32_t date) {
        return QString::fromStdString(f10::TTimeUtil::IntToDateText(date));
    });
    if (any) {
        if (OnExportEnabled) OnExportEnabled(true);
        if (OnCompareEnabled) OnCompareEnabled(true);
        if (OnTrendEnabled) OnTrendEnabled(true);
    }
}

void TFundCWZBFrame::FillData() {
    const auto data = item_->Data();
    // Without a record an empty one is passed instead, so the grids are written in the same way in
    // both cases.
    FillGrid<IndicatorsRec>(lists_, data ? *data : IndicatorsRec{}, Cells());
    Layout();
}

// Stacks the grids with 13 pixels between them and none after the last. For heights 100, 80 and
// 40, y runs 12, 125, 218 and ends at 258; the panel is then 270 high and the page 40 + 258 + 12 +
// 40 = 350.
void TFundCWZBFrame::Layout() {
    int y = kIndicatorsMargin;
    for (int l = 0; l < ListCount; ++l) {
        lists_[l]->move(kIndicatorsMargin, y);
        const int height = ListRowsBottom(lists_[l]) + 3;
        lists_[l]->setFixedHeight(height);
        y += height + (l + 1 < ListCount ? 13 : 0);
    }
    pnlTL_->setGeometry(0, kIndicatorsTitleHeight, kWidth, y + kIndicatorsMargin);
    setFixedHeight(kIndicatorsTitleHeight + y + kIndicatorsMargin + 40);
}

}  // namespace corvane
