// The one statement page: a date combo, a unit menu, four sheets of row-table lists, a note panel.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "fundamentals/core/items/StatementItems.h"
#include "fundamentals/core/statements/StatementRows.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

class QLabel;
class QStackedWidget;
class QTreeWidgetItem;

namespace corvane {

class TDateCombo;
class TF10ListView;
class TNotePanel;
class TUnitButton;

// What sets one statement's page apart from the others. The row tables come from the statement's
// layouts (fundamentals/core/statements); everything else a page does is the same for all.
struct TStatementPolicy {
    enum class TBold : std::uint8_t { ByLabel, ByRow };  // the heading's label cell, or the whole row
    enum class TNotePlacement : std::uint8_t { FixedLeft, RightAligned };  // the panel's left edge

    f10::TStatement statement;
    TModule module;
    QString title;                    // the title bar's caption, with its blanks
    std::array<int, 4> heights;       // the sheet's panel height per layout slot
    std::array<int, 4> valueColumns;  // one-half lists: 2 current and prior year, 1 current year only
    std::array<bool, 4> headers;      // lists with a column header (and its captions)
    std::array<bool, 4> notes;        // lists whose noted rows open notes
    std::array<TBold, 4> bold;
    std::array<unsigned, 4> headerColour;  // the header's colour ($BBGGRR), 0 for the style's
    std::array<bool, 4> rewriteLabels;     // lists whose labels are written again at every fill
    TNotePlacement notePlacement = TNotePlacement::FixedLeft;
    int noteLeft = 93;
    // The record offset of the company's total external guarantees (in 10,000 yuan) by
    // generation, shown in a line below the list when positive; kNoOffset for none.
    std::array<std::uint32_t, 2> guarantee{f10::kNoOffset, f10::kNoOffset};
    // The dialogs' class names and captions, by kind: export, compare, trend.
    std::array<QString, 3> dialogClasses;
    std::array<QString, 3> dialogCaptions;
    // The folder of the files' area ("Stock"; the convertible bonds' issuers "Debt/ZZ").
    std::string_view area = "Stock";
    // Whether a date list raises the container's export, compare and trend buttons.
    bool offersDialogs = true;
    // Whether a report before 2007 dates its column captions too (the convertible bond's income
    // statement keeps the bare "本年数" and "上年同期数" there).
    bool datedPre2007Captions = true;
};

// Column captions of a report: "本年数 (2006-12-31)" and "上年同期数 (2005-12-31)", the same month
// and day a year earlier; the bare captions for date 0 or an empty date list.
std::array<QString, 2> StatementCaptions(std::uint32_t reportDate, bool emptyDateList);

// The page. Messages: 1124 the date list arrived, 1125 a report (or a unit change) to show.
class TStatementFrame : public TChildBaseFrame {
public:
    explicit TStatementFrame(const TStatementPolicy& policy);

    void SetInnerCode(std::int64_t innerCode) override;
    void ResetView() override;
    void DoClick() override;
    void ShowExport() override;
    void ShowCompare() override;
    void ShowTrend() override;
    // For the page cache each statement's page is a class of its own.
    bool SameClassAs(const TChildBaseFrame& other) const override;

    const TStatementPolicy& Policy() const { return policy_; }
    f10::TStatementItem* Item() const { return item_; }
    std::uint32_t ReportDate() const { return reportDate_; }
    // Chooses a report as the date combo does.
    void SelectReport(std::uint32_t date);
    // Focuses a cell as a click does (notes and links open from it).
    void ClickCell(f10::TLayoutSlot slot, int row, int column);

    TF10ListView* List(f10::TLayoutSlot slot) const { return lists_[static_cast<int>(slot)]; }
    TF10ListView* ShownList() const;
    f10::TLayoutSlot ShownSlot() const;
    QWidget* InfoPanel() const { return pnlInfo_; }
    TDateCombo* DateCombo() const { return dateCombo_; }
    TUnitButton* UnitButton() const { return unitButton_; }
    TNotePanel* Note() const { return note_; }
    QLabel* GuaranteeLine() const { return pnlBottom_; }

    // Wider than the forms' 601: the longest item captions of the cash flows beside both years'
    // amounts and their dated captions show whole.
    static constexpr int kWidth = 621;
    static constexpr int kTitleBarHeight = 41;
    static constexpr int kUnitBarHeight = 33;
    static constexpr int kGuaranteeHeight = 20;
    static constexpr std::uint32_t WM_DATELIST = 1124;
    static constexpr std::uint32_t WM_REPORT = 1125;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

    // Hooks of a statement with more than the common page (the income statement's breakdown).
    // After a fill of the list in `slot` from `rec`.
    virtual void AfterFill(f10::TLayoutSlot slot, const std::shared_ptr<const f10::TStatementRecord>& rec) {}
    // A focused value cell that is not a note; true when the statement opened something for it.
    virtual bool OpenCell(f10::TLayoutSlot slot, int row, int column) { return false; }
    // Every date list, fill and close hides the page's floating panels.
    virtual void HideFloating();

    QWidget* Center() const { return pnlInfo_; }

private:
    void FillDateList();
    void FillReport();
    void ClearValues(f10::TGeneration generation);
    void ShowNote(f10::TLayoutSlot slot, QTreeWidgetItem* node, int column, std::uint32_t note);
    void Place(int height);
    // The dialog's setters in the order every statement hands them over.
    void HandOver(int kind);
    // The page's two row lists of its variant, its report's generation last.
    template <typename Dialog>
    void HandOverRows(Dialog& dialog) const;

    TStatementPolicy policy_;
    f10::TStatementItem* item_ = nullptr;
    std::uint32_t reportDate_ = 0;
    // The records of the last fill (notes read from the record shown).
    std::array<std::shared_ptr<const f10::TStatementRecord>, 2> shown_;
    QWidget* titleBar_;
    QLabel* title_;
    TDateCombo* dateCombo_;
    QWidget* pnlInfo_;
    QWidget* pnlTop_;
    TUnitButton* unitButton_;
    QStackedWidget* pcInfo_;
    QLabel* pnlBottom_;
    std::array<TF10ListView*, 4> lists_{};
    TNotePanel* note_;
};

}  // namespace corvane
