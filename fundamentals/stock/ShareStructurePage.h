// The share structure page: the capital at a date as a tree and two pies, and its changes.
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "fundamentals/core/decoders/HoldingPageFiles.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

class QComboBox;
class QLabel;
class QTreeWidget;

namespace corvane {

class TDateCombo;
class TPageChart;

// "-" for 0, else two decimals with thousands separators.
QString FormatShareAmount(double amount);
// A part of the total: "-" for 0; from 0.001 on in percent ("25.00%"), below it in per mille
// ("0.50‰").
QString FormatShareRatio(double ratio);

// An item of the structure tree, in the snapshot's order.
struct TStructureItem {
    const char* caption;
    int level;                // 0 the total capital, 1 its parts, ...
    const char* pieLabel;     // nullptr: no slice
    int proportionColour;     // -1: not in the proportion pie
    int structureColour;      // -1: not in the structure pie
};
const std::array<TStructureItem, 24>& StructureItems();

// What the table shows of a snapshot: per item its amount and ratio texts.
struct TStructureRow {
    QString caption;
    int level = 0;
    QString amount;
    QString ratio;
};
std::vector<TStructureRow> StructureRows(const f10::TStockGBJGData& data);

// A pie slice: label, value, palette colour.
struct TStructureSlice {
    QString label;
    double value = 0;
    unsigned colour = 0;
};
// The slices of the two pies: only amounts above one millionth.
struct TStructurePies {
    std::vector<TStructureSlice> proportion;
    std::vector<TStructureSlice> structure;
};
TStructurePies StructurePies(const f10::TStockGBJGData& data);

class TGBJGFrame : public TChildBaseFrame {
public:
    TGBJGFrame();

    void SetInnerCode(std::int64_t innerCode) override;
    void SelectDate(std::uint32_t date);
    // Dates of capital changes (true) or report dates; kept across securities.
    void SetDateType(bool changeDates);
    // The history by change dates (true) or by report dates; kept across securities.
    void SetHistoryType(bool changeHistory);

    TDateCombo* DateCombo() const { return comboDateList_; }
    QComboBox* DateTypeCombo() const { return ComboBoxDateType_; }
    QComboBox* HistoryTypeCombo() const { return ComboBoxHisotryDateType_; }
    QTreeWidget* Structure() const { return TLChange_; }
    QTreeWidget* History() const { return TLHistory_; }
    TPageChart* StructurePie() const { return chrStructure_; }
    TPageChart* ProportionPie() const { return chrProportion_; }
    TPageChart* HistoryChart() const { return chrHistory_; }
    QLabel* TableCaption() const { return tableCaption_; }

    static constexpr int kWidth = 833;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    void FillDateList();
    void FillStructure();
    void FillHistory();
    void Relayout();

    f10::TShareStructureItem* item_ = nullptr;
    QWidget* pnlChange_;
    QWidget* pnlDateList_;
    QComboBox* ComboBoxDateType_;
    TDateCombo* comboDateList_;
    QWidget* pnlPie_;
    TPageChart* chrStructure_;
    TPageChart* chrProportion_;
    QWidget* tableTitle_;
    QLabel* tableCaption_ = nullptr;
    QTreeWidget* TLChange_;
    QWidget* pnlHistory_;
    QComboBox* ComboBoxHisotryDateType_;
    QWidget* historyTitle_;
    QTreeWidget* TLHistory_;
    QWidget* chartTitle_;
    TPageChart* chrHistory_;
};

}  // namespace corvane
