// A page folder for the tests: the related-companies module as a table-driven list page on the
// generic dated-report item, against the HTTP test server's sample tree.
#include <QString>
#include <memory>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/viewer/FrameRegistry.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/TableFill.h"
#include "fundamentals_core/F10ItemsHarness.h"

namespace corvane {
namespace {

using f10test::RelatedRow;

// Each entry pairs a column with its value format and cell getter. Plan() copies the columns and
// Fill hands the same table to FillRecords, so headers and cells can't drift apart. The static is
// built on the first call and lives until exit, so the returned reference stays valid.
const std::vector<TField<RelatedRow>>& RelatedFields() {
    static const std::vector<TField<RelatedRow>> fields = {
        {{QStringLiteral("公司名称"), 0}, TValueFormat::Text, [](const RelatedRow& r) { return TCell{r.Name.Text()}; }},
        {{QStringLiteral("参控比例"), 90, Qt::AlignRight | Qt::AlignVCenter}, TValueFormat::Percent,
         [](const RelatedRow& r) { return TCell{r.Share}; }},
        {{QStringLiteral("关联关系"), 160, Qt::AlignCenter}, TValueFormat::Text,
         [](const RelatedRow& r) { return TCell{r.Relation.Text()}; }},
    };
    return fields;
}

class TRelatedTestPage : public TListPage {
public:
    // Static because its result is the base constructor's argument, needed before any member such
    // as item_ exists.
    static TListPagePlan Plan() {
        TListPagePlan plan;
        plan.module = 8;
        plan.title = QStringLiteral(" 关联公司 ");
        plan.dates = true;
        for (const auto& field : RelatedFields()) plan.columns.push_back(field.column);
        plan.emptyHeight = 56;
        return plan;
    }

    TRelatedTestPage() : TListPage(Plan()) {
        auto item = f10test::NewRelatedItem();
        // The raw pointer must be taken before the move into SetDataItem below, which leaves the
        // local empty. item_ doesn't own the item; the hooks and lambdas of this page reach it
        // through that pointer.
        item_ = item.get();
        item_->SetOnDatesReady([post = PostHook(1124)](f10::TF10DataItem&) { post(); });
        item_->SetOnDataReady([post = PostHook(1125)](f10::TF10DataItem&) { post(); });
        SetDataItem(std::move(item));
        Dates = [this] { return item_->DateList()->Dates; };
        DateText = [](std::uint32_t date) { return QString::fromStdString(f10::TTimeUtil::IntToDateText(date)); };
        RequestDate = [this](std::uint32_t date) { item_->SelectDate(date); };
        // Rows are read through item_ at each call, not captured here, so a fill shows the data
        // the item holds at that moment.
        Fill = [this](TF10ListView* list, double divisor) {
            FillRecords(list, item_->Data()->Rows, RelatedFields(), divisor);
        };
    }

private:
    f10test::RelatedItem* item_;
};

}  // namespace

void RegisterTestPages(TFrameRegistry& registry) {
    registry.RegisterModule(8, [] { return std::make_unique<TRelatedTestPage>(); });
}

}  // namespace corvane
