// The fund holdings changes page.
#include "fundamentals/fund/HoldingChangesPage.h"

#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::Custom;
using fund::F;
using fund::kCentre;
using fund::kLeft;
using fund::kRight;
using FundHoldingChange = f10::TFundCCTZ;

constexpr std::uint32_t WM_HOLDING_CHANGES_DATA = 1124;
constexpr std::uint32_t WM_HOLDING_CHANGES_DATELIST = 1125;
constexpr std::uint8_t kStock = 0;
constexpr std::uint8_t kBond = 1;

using platform::U;

TListPagePlan ChangesPlan() {
    TListPagePlan plan;
    plan.module = 33;
    plan.width = 700;
    plan.title = U(" 基金持仓调整 ");
    plan.dates = true;
    plan.dateCaption = U(" 报告期 ");
    for (const TField<FundHoldingChange>& field : TFundCCTZFrame::Fields()) plan.columns.push_back(field.column);
    plan.caption = U("表中紫色文字为基金对个股持仓变化情况，黑色文字为基金对债券持仓变化的情况");
    plan.footnote = U("说明：本栏数据来源于基金公开发布的半年报与年报。");
    plan.emptyHeight = 66;
    plan.dashZeros = true;
    plan.dateListMessage = WM_HOLDING_CHANGES_DATELIST;
    plan.dataMessage = WM_HOLDING_CHANGES_DATA;
    return plan;
}

}  // namespace

const std::vector<TField<FundHoldingChange>>& TFundCCTZFrame::Fields() {
    using C = FundHoldingChange;
    static const std::vector<TField<C>> fields = {
        F<C>(U("证券名称"), TValueFormat::Text, [](const C& c) { return c.Name; }, kLeft, 120),
        Custom<C>(U("证券代码"), [](const C& c) { return c.Code; }, &fund::PlainCell, kCentre, 70),
        F<C>(U("变动类型"), TValueFormat::Text, [](const C& c) { return c.ChangeType; }, kCentre, 80),
        F<C>(U("持仓变动(万股/张)"), TValueFormat::Number, [](const C& c) { return c.HoldingChange; }, kRight, 110),
        F<C>(U("增减幅度"), TValueFormat::Percent, [](const C& c) { return c.ChangeRate; }, kRight, 80),
        F<C>(U("市值变动(万元)"), TValueFormat::Number, [](const C& c) { return c.ValueChange; }, kRight, 100),
        F<C>(U("净值占比变动"), TValueFormat::Percent, [](const C& c) { return c.NetShareChange; }, kRight, 0),
    };
    return fields;
}

TFundCCTZFrame::TFundCCTZFrame() : TListPage(ChangesPlan()) {
    List()->setObjectName("TLInfo");
    auto item = fund::NewDatedItem<f10::TFundCCTZFile>(kFundCCTZFiles,
                                                       [](const f10::TFundCCTZData& r) { return !r.Changes.empty(); });
    item_ = item.get();
    item_->SetOnDatesReady([post = PostHook(WM_HOLDING_CHANGES_DATELIST)](f10::TF10DataItem&) { post(); });
    item_->SetOnDataReady([post = PostHook(WM_HOLDING_CHANGES_DATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    Dates = [this] {
        const auto list = item_->DateList();
        return list ? list->Dates : std::vector<std::uint32_t>{};
    };
    DateText = [](std::uint32_t date) { return fund::DateCell(TCell{static_cast<std::int64_t>(date)}); };
    RequestDate = [this](std::uint32_t date) { item_->SelectDate(date); };
    Fill = [this](TF10ListView* list, double) {
        const auto data = item_->Data();
        std::vector<FundHoldingChange> rows;
        stockCount_ = 0;
        // Stocks, then bonds; a row of any other type is not shown.
        for (std::uint8_t type : {kStock, kBond})
            if (data)
                for (const FundHoldingChange& c : data->Changes)
                    if (c.Kind == type) {
                        rows.push_back(c);
                        stockCount_ += type == kStock;
                    }
        FillRecords(list, rows, Fields());
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                list->topLevelItem(r)->setForeground(c, r < stockCount_ ? WinColor(kStockColour) : QColor(Qt::black));
        if (data && !data->Changes.empty() && OnExportEnabled) OnExportEnabled(true);
    };
}

}  // namespace corvane
