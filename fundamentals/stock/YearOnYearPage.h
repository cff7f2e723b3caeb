// The impairment provisions and equity changes pages: one fixed table of this report and the same report a year earlier.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "fundamentals/core/decoders/ReportPageFiles.h"
#include "fundamentals/viewer/kit/ListPage.h"

namespace corvane {

enum class TYearOnYearKind { Impairment, EquityChanges };

// A row of the table: a heading (no values), a value row (this report and a year earlier, in
// yuan) or a reason row (a text and "-").
struct TYearOnYearRow {
    enum Kind : std::uint8_t { Heading, Value, Reason } kind = Value;
    const char* caption = "";
    int section = 0;  // the impairment row, or the equity section
    int item = 0;     // the equity item (1-4); the reason's section for a reason row
};
const std::vector<TYearOnYearRow>& YearOnYearRows(TYearOnYearKind kind);

// The captions of the value columns for the report picked (0: none picked, or an empty date
// list): "本年数 (2006-12-31)" and "上年同期数 (2005-12-31)"; a year earlier that is no date
// (20070229) shows "(-)".
std::pair<QString, QString> YearOnYearCaptions(std::uint32_t selectedDate);

// The cells of the table's rows (caption, this report, a year earlier) in the unit's divisor.
std::vector<std::array<QString, 3>> ImpairmentCells(const f10::TStockJZZBData& data, double divisor);
std::vector<std::array<QString, 3>> EquityChangesCells(const f10::TStockQYZJData& data, double divisor);

class TYearOnYearFrame : public TListPage {
public:
    // `area`: the folder of the files' area ("Stock"; the convertible bonds use "Debt/ZZ").
    explicit TYearOnYearFrame(TYearOnYearKind kind, std::string_view area = f10::kStockArea);

    bool SameClassAs(const TChildBaseFrame& other) const override;
    TYearOnYearKind Kind() const { return kind_; }

private:
    void FillTable(TF10ListView* list, double divisor);

    TYearOnYearKind kind_;
    f10::TDatedReportItemBase* item_ = nullptr;
    std::function<std::vector<std::array<QString, 3>>(double divisor)> cells_;
};

}  // namespace corvane
