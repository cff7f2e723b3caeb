// The fund unit structure and dividends pages.
#include "fundamentals/fund/StructurePages.h"

#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/kit/GridFill.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::Custom;
using fund::DateCell;
using fund::F;
using fund::kCentre;
using fund::kLeft;
using fund::kRight;
using StructureChange = f10::TFundFEJG;
using Dividend = f10::TFundFHSP;

// Both plans below use this number for their data message.
constexpr std::uint32_t WM_STRUCTURE_DATA = 1125;
constexpr int kScrollBarRoom = 16;

using platform::U;

const TColumnPlan kLabelColumn{U("项目序号"), TFundFEJGFrame::kLabelWidth, kLeft, csTitle};

TListPagePlan StructurePlan() {
    return {.module = 40, .width = 652, .title = U(" 基金份额结构 "), .columns = {kLabelColumn}, .cellFocus = true,
            .dashZeros = true, .dataMessage = WM_STRUCTURE_DATA};
}

// The columns come from the same Fields() that the fill uses, so captions and values cannot get
// out of step.
TListPagePlan DividendsPlan() {
    return {.module = 39, .width = 739, .title = U(" 基金分红 "), .columns = FieldColumns(TFundFHSPFrame::Fields()),
            .autoWidth = true, .emptyHeight = 71, .footnote = U("*数量为每10基金单位派送单位数量"), .dashZeros = true,
            .dataMessage = WM_STRUCTURE_DATA};
}

}  // namespace

const std::vector<TField<StructureChange>>& TFundFEJGFrame::Fields() {
    using C = StructureChange;
    const auto units = [](const char* label, double C::*m) {
        return F<C>(U(label), TValueFormat::Number, m, kRight);
    };
    // The order here is the order of the rows from top to bottom, because the list is transposed:
    // each field is a row and each change a column. The leading spaces in a label indent it under
    // the total it belongs to.
    static const std::vector<TField<C>> fields = {
        Custom<C>(U("变动日期"), [](const C& c) { return c.Date; }, &DateCell, kCentre),
        F<C>(U("份额变动原因"), TValueFormat::Text, [](const C& c) { return c.Reason; }, kCentre),
        units("总份额(万份)", &C::Total),
        units("  流通份额(万份)", &C::Tradable),
        units("    发起人持有(流通部分)(万份)", &C::SponsorTradable),
        units("    公众持有(万份)", &C::Public),
        units("    保险公司持有(万份)", &C::Insurers),
        units("  未流通份额(万份)", &C::NonTradable),
        units("    发起人持有(未流通部分)(万份)", &C::SponsorNonTradable),
    };
    return fields;
}

TFundFEJGFrame::TFundFEJGFrame() : TListPage(StructurePlan()) {
    List()->setObjectName("TLDetail");
    ListPanel()->setObjectName("pnlDetail");
    List()->setHeaderHidden(true);
    // A long reason wraps in its column and its row grows, at whatever width the columns take.
    List()->setUniformRowHeights(false);
    List()->setWordWrap(true);
    item_ = TakeSingleItem(
        fund::NewSingleItem<f10::TFundFEJGFile>(kFundFEJGFiles, [](const f10::TFundFEJGData& r) { return !r.Changes.empty(); }));
    Fill = [this](TF10ListView* list, double) {
        const auto data = item_->Data();
        // Holds pointers into the report, not copies. They stay valid because data keeps the
        // report alive until the fill returns; with no report the vector is empty and only the row
        // labels are listed.
        std::vector<const StructureChange*> changes;
        if (data)
            for (const StructureChange& c : data->Changes) changes.push_back(&c);
        // The label column takes 201 of the page's 652 pixels and leaves 451 for the changes. From
        // three changes on, each gets a third of that, about 150.
        FillTransposedList(changes, Fields(), {.fixedFrom = 3}, kScrollBarRoom);
        // Set again after each fill, so the header stays hidden whatever the fill does to the
        // columns.
        list->setHeaderHidden(true);
    };
    // A first fill without waiting for data, so the row labels are there at once. It must come
    // after item_ is set, since Fill reads it.
    Fill(List(), 1);
    Refit();
}

const std::vector<TField<Dividend>>& TFundFHSPFrame::Fields() {
    using D = Dividend;
    // The asterisk in the three amount captions refers to the plan's footnote: amounts are per 10
    // units, so 1.5 means 0.15 per unit.
    static const std::vector<TField<D>> fields = {
        F<D>(U("分红年度"), TValueFormat::Text, [](const D& d) { return d.Year; }, kCentre, 80),
        F<D>(U("分红预案(元)*"), TValueFormat::Number, [](const D& d) { return d.Proposed; }, kRight, 70),
        F<D>(U("实施方案(元)*"), TValueFormat::Number, [](const D& d) { return d.Paid; }, kRight, 70),
        F<D>(U("累计分红(元)*"), TValueFormat::Number, [](const D& d) { return d.Accumulated; }, kRight, 80),
        Custom<D>(U("权益登记日"), [](const D& d) { return d.RecordDate; }, &DateCell, kCentre, 80),
        Custom<D>(U("除息登记日"), [](const D& d) { return d.ExDate; }, &DateCell, kCentre, 80),
        Custom<D>(U("公告日"), [](const D& d) { return d.NoticeDate; }, &DateCell, kCentre, 0),
    };
    return fields;
}

TFundFHSPFrame::TFundFHSPFrame() : TListPage(DividendsPlan()) {
    List()->setObjectName("TLInfo");
    item_ = TakeSingleItem(
        fund::NewSingleItem<f10::TFundFHSPFile>(kFundFHSPFiles, [](const f10::TFundFHSPData& r) { return !r.Dividends.empty(); }));
    Fill = [this](TF10ListView* list, double) {
        const auto data = item_->Data();
        // A static object, so both branches below name an existing record and the expression binds
        // to it without copying the report.
        static const f10::TFundFHSPData kEmpty;
        FillRecords(list, (data ? *data : kEmpty).Dividends, Fields());
    };
}

}  // namespace corvane
