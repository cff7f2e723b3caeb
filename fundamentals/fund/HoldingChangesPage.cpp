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

// Lists how a fund's holdings changed at a chosen report date, on top of the generic list page.
// The plan gives the base page its texts, columns and message numbers, and the constructor adds a
// dated data item and a Fill callback. Fill reads the item's current record, regroups its rows
// with stocks ahead of bonds, writes them, then colours the leading rows using the stock count it
// has just taken.
constexpr std::uint32_t WM_HOLDING_CHANGES_DATA = 1124;
constexpr std::uint32_t WM_HOLDING_CHANGES_DATELIST = 1125;
// Compared with the Kind of a change record; Fill also walks the two values in this order, which
// puts the stocks on top.
constexpr std::uint8_t kStock = 0;
constexpr std::uint8_t kBond = 1;

using platform::U;

TListPagePlan ChangesPlan() {
    return {.module = 33, .width = 700, .title = U(" 基金持仓调整 "), .dates = true, .dateCaption = U(" 报告期 "),
            .caption = U("表中紫色文字为基金对个股持仓变化情况，黑色文字为基金对债券持仓变化的情况"),
            .columns = FieldColumns(TFundCCTZFrame::Fields()), .emptyHeight = 66,
            .footnote = U("说明：本栏数据来源于基金公开发布的半年报与年报。"), .dashZeros = true,
            .dateListMessage = WM_HOLDING_CHANGES_DATELIST, .dataMessage = WM_HOLDING_CHANGES_DATA};
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays good. The plan takes its columns from here and Fill its cells, which keeps headings and
// values in step.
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
    // The predicate is true for a record with at least one change. The pointer must be kept before
    // Fill runs, since Fill reads the record through it.
    item_ = TakeDatedItem(fund::NewDatedItem<f10::TFundCCTZFile>(
        kFundCCTZFiles, [](const f10::TFundCCTZData& r) { return !r.Changes.empty(); }));
    DateText = &fund::ComboDateText;
    Fill = [this](TF10ListView* list, double) {
        const auto data = item_->Data();
        std::vector<FundHoldingChange> rows;
        // Fill runs again for other dates, so the count starts from zero each time; otherwise the
        // purple would reach down into the bonds.
        stockCount_ = 0;
        // Stocks, then bonds; a row of any other type is not shown.
        for (std::uint8_t type : {kStock, kBond})
            if (data)
                for (const FundHoldingChange& c : data->Changes)
                    if (c.Kind == type) {
                        rows.push_back(c);
                        // The comparison adds 1 for a stock and 0 for a bond. Kinds 1, 0, 2, 0
                        // give the rows stock, stock, bond and a count of 2, so rows 0 and 1 turn
                        // purple.
                        stockCount_ += type == kStock;
                    }
        FillRecords(list, rows, Fields());
        fund::ColourHoldingRows(list, kStockColour, [this](int r) { return r < stockCount_; });
        EnableExportWith(data && !data->Changes.empty());
    };
}

}  // namespace corvane
