// The data item of a financial statement page: report dates, then one report in its generation.
#pragma once

#include <cstdint>
#include <memory>

#include "fundamentals/core/decoders/StatementFiles.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/core/items/Snapshot.h"

namespace f10 {

// One statement's item (income, balance sheet or cash flow) on the dated-report mechanism: the
// date list "%s_DateList.F10", the report "%s_%d.F10" of the chosen date. The date chosen decides
// the generation, when the report is asked for and when it is decoded. A report answered after
// another date was chosen is dropped unread, so an earlier report never lands in the generation
// of a later date.
//
// Every statement empties its record of the chosen generation (layout flag 255) and fires
// OnDataReady before it fetches, so a failed download never leaves the previous report under the
// new date. Clear empties the date list and both records (flag 255) and fires both events.
class TStatementItem final : public TDatedReportItemBase {
public:
    // `area`: the folder of the files' area ("Stock"; the convertible bonds' issuers "Debt/ZZ").
    explicit TStatementItem(TStatement statement, std::string_view area = "Stock");
    TStatementItem(common::THttpDownCenter& centre, TStatement statement, std::string_view area = "Stock");
    ~TStatementItem() override { Detach(); }

    TStatement Statement() const { return files_.Statement; }
    // Chooses a report date (0 chooses nothing); the same as SelectDate.
    void RequestReport(std::uint32_t date) { SelectDate(date); }
    // The date last chosen; 0 before the first choice and after Clear.
    std::uint32_t ReportDate() const { return CurrentDate(); }

    // The pre-2007 and the 2007-on records held now.
    std::shared_ptr<const TStatementRecord> Data() const { return old_.Get(); }
    std::shared_ptr<const TStatementRecord> DataNewRpt() const { return new_.Get(); }
    std::shared_ptr<const TStatementRecord> Record(TGeneration generation) const {
        return generation == TGeneration::Pre2007 ? Data() : DataNewRpt();
    }

private:
    bool DecodeReport(std::span<const std::uint8_t> content) override;
    void ClearReport() override;

    const TStatementFiles& files_;
    TSnapshot<TStatementRecord> old_;
    TSnapshot<TStatementRecord> new_;
};

}  // namespace f10
