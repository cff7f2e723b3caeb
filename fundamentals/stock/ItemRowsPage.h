// The inventory detail and receivables ageing pages: a report's rows of items as a list.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "fundamentals/core/decoders/ReportPageFiles.h"
#include "fundamentals/viewer/kit/ListPage.h"

namespace corvane {

enum class TItemRowsKind { Inventory, Ageing };

// The combo's text of a report date: inventory "2007年报", "2007 05.15"; ageing "2007年06月30日".
QString ItemRowsDateText(TItemRowsKind kind, std::uint32_t date);

// Which row's unit the inventory's captions show: the share's page takes the first row's, the
// convertible bond's the last row's.
enum class TCaptionUnit { FirstRow, LastRow };
// The inventory's value captions from a row's unit ("期初金额(元)" ...); none without rows (the
// captions shown stay).
std::optional<std::array<QString, 4>> InventoryCaptions(const f10::TStockCHMXData& data,
                                                        TCaptionUnit unit = TCaptionUnit::FirstRow);
std::vector<std::array<QString, 5>> InventoryCells(const f10::TStockCHMXData& data);

// The ageing bands over the closing and opening columns: "期末数 (2007-06-30)" and
// "期初数 (2006-12-31)" for a report picked, else "期末数" and "期初数".
std::pair<QString, QString> AgeingBands(std::uint32_t selectedDate);
// The ageing rows in file order and, when there are any, the totals row "合计" (shares "100%"
// when their sum is above 0, else "0.00%").
std::vector<std::array<QString, 7>> AgeingCells(const f10::TStockZLFXData& data);

class TItemRowsFrame : public TListPage {
public:
    // `area`: the folder of the files' area ("Stock"; the convertible bonds use "Debt/ZZ").
    explicit TItemRowsFrame(TItemRowsKind kind, std::string_view area = f10::kStockArea);

    bool SameClassAs(const TChildBaseFrame& other) const override;
    TItemRowsKind Kind() const { return kind_; }

private:
    void FillRows(TF10ListView* list);

    TItemRowsKind kind_;
    TCaptionUnit captionUnit_;
    f10::TDatedReportItemBase* item_ = nullptr;
    f10::TInventoryItem* inventory_ = nullptr;
    f10::TAgeingItem* ageing_ = nullptr;
};

}  // namespace corvane
