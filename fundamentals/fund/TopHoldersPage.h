// The ten largest holders of a fund's units at a report date: their two pies, the number of
// holders, the table of the ten, the chosen holder's history and other funds, and the holders of
// the latest announcement.
#pragma once

#include <memory>
#include <vector>

#include "fundamentals/core/decoders/HolderFiles.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/stock/HoldersPage.h"
#include "fundamentals/viewer/kit/ListPage.h"
#include "fundamentals/viewer/kit/PageChart.h"

class QLabel;

namespace corvane {

using TFundSDCYItem = f10::TDatedReportItem<f10::TTop10HolderDataRec, f10::TTop10NewChangeDataRec>;

class TFundSDCYFrame : public TListPage, public THolderWidgets {
public:
    TFundSDCYFrame();

    void SetInnerCode(std::int64_t innerCode) override;
    // The holder of a row of the holders' table in the detail area (-1: none).
    void SelectHolder(int row);
    // A click on slice `index` of the pie of the ten.
    void ClickSlice(int index);
    // The double click on a row of the holder's other funds.
    void OpenOther(int row);

    const THolderPies& Pies() const { return pies_; }
    QWidget* NewChangeContainer() const { return tail_; }

    static constexpr int kWidth = 700;
    static constexpr int kPiesHeight = 250;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillHolders(TF10ListView* list);
    void FillNewChange();
    QString FundName(std::int64_t innerCode) const;
    void Relayout();

    TFundSDCYItem* item_ = nullptr;
    std::shared_ptr<const f10::TTop10HolderDataRec> holders_;
    int shownHolder_ = -1;
    THolderPies pies_;
    QWidget* tail_;
};

}  // namespace corvane
