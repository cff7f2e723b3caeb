// A table-driven list page: title bar with date combo, unit menu, one list sized to its rows.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "fundamentals/viewer/kit/TableFill.h"
#include "fundamentals/viewer/kit/UnitButton.h"

class QLabel;

namespace corvane {

class TFloatHolder;
struct TTransposedWidths;  // kit/GridFill.h, with FillTransposed

// What a list page is made of. A page of a later module is this table plus its data item and the
// hooks below.
struct TListPagePlan {
    TModule module = 0;
    int width = 600;
    QString title;                   // the title bar's caption, with its blanks (" 大股东 ")
    bool dates = false;              // a date combo in the title bar, after `dateCaption`
    QString dateCaption = QStringLiteral(" 报告期 ");
    bool units = false;              // the unit menu above the list
    QString caption;                 // a line above the list, inside its panel ("" for none)
    std::vector<TColumnPlan> columns;
    std::vector<TBandPlan> bands;
    bool autoWidth = false;          // columns scaled to fill the list's width
    int headerLines = 1;             // column captions wrapped onto up to this many lines
    int emptyHeight = 56;            // the list panel without rows
    int fixedHeight = 0;             // the list panel's height whatever its rows (0: fitted to them)
    QString footnote;                // a line under the list, inside its panel ("" for none)
    QString headnote;                // a text under the title bar, above the list ("" for none)
    bool cellFocus = false;          // the focus is on cells, not rows
    bool dashZeros = false;          // "", "0" and "0.00%" are drawn as "-" too
    QString note;                    // a floating note panel with this title ("" for none)
    // The messages the data item's events post to the page (its own choice of 1124-1127).
    std::uint32_t dateListMessage = 1124;
    std::uint32_t dataMessage = 1125;
};

// The page. On the date-list message it refills the combo from `Dates` (formatted by
// `DateText`), selects the first date and asks for it through `RequestDate`; on the data message
// it refills the list through `Fill` with the unit's divisor and fits the list's height. A new
// security resets the unit to 元 and hands the security to the data item.
class TListPage : public TChildBaseFrame {
public:
    explicit TListPage(const TListPagePlan& plan);

    std::function<std::vector<std::uint32_t>()> Dates;
    std::function<QString(std::uint32_t date)> DateText;
    std::function<void(std::uint32_t date)> RequestDate;
    std::function<void(TF10ListView* list, double divisor)> Fill;
    // Export may start once the date list has dates (pages with export).
    bool EnableExportWithDates = false;
    // Export, compare and trend may start once the date list has a date (statement-like pages).
    bool EnableAnalysisWithDates = false;
    // Room under the list for its horizontal scroll bar (a fill with columns beyond its width).
    int ScrollBarRoom = 0;

    void SetInnerCode(std::int64_t innerCode) override;
    void DoClick() override;
    void SetTitle(const QString& title) override;

    const TListPagePlan& Plan() const { return plan_; }
    TF10ListView* List() const { return list_; }
    TDateCombo* DateCombo() const { return dateCombo_; }
    TUnitButton* UnitButton() const { return unitButton_; }
    TNotePanel* Note() const { return note_; }
    QLabel* TitleLabel() const { return title_; }
    QWidget* ListPanel() const { return listPanel_; }
    QLabel* Footnote() const { return footnote_; }
    QLabel* Headnote() const { return headnote_; }
    // The line above the list (`TListPagePlan::caption`), for pages that rewrite it.
    QLabel* Caption() const { return caption_; }
    // A widget under the list, inside its panel (a total row, a note line), `height` high.
    void SetBottom(QWidget* widget, int height);
    // A widget under the list's panel (a document's text), `gap` below it; the page grows by its
    // height while it is shown.
    void SetTail(QWidget* widget, int gap);
    // A widget above the title bar (a page title, a chart over the whole history), `height` high.
    void SetHead(QWidget* widget, int height);
    // A widget between the title bar and the list's panel (charts of the chosen report), `height` high.
    void SetAbove(QWidget* widget, int height);
    // A widget at the list's right, as high as the list (bars beside the rows) and `below` more
    // (the bars' value axis under the last row), `width` wide.
    void SetSide(QWidget* widget, int width, int below = 0);
    // A floating panel of the page (a child of the page): kept inside the page, which grows to
    // hold it while it is shown. The note panel is held from the start.
    void HoldFloat(QWidget* panel);
    // Places the note panel for a cell of the list (`cell` in the list's coordinates): below the
    // cell; unless `belowOnly`, above it where below would pass the page's end and above is room.
    void PlaceNote(const QRect& cell, bool belowOnly);
    // The data message again: the list is refilled from what the item holds.
    void PostRefill();
    // Lays the page out again and fits the list panel to the rows.
    void Refit();
    // A click on a cell of the list, as the mouse gives it, goes to `click` as (row, column).
    void ForwardCellClicks(std::function<void(int row, int column)> click);

    static constexpr int kTitleBarHeight = 41;
    static constexpr int kUnitBarHeight = 33;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;
    // The page takes a dated report item: its events post the plan's date-list and data messages,
    // the combo lists its dates and a chosen date asks it for that date's report.
    template <class Item>
    Item* TakeDatedItem(f10::TF10ItemPtr<Item> item) {
        Item* held = item.get();
        held->SetOnDatesReady([post = PostHook(plan_.dateListMessage)](f10::TF10DataItem&) { post(); });
        held->SetOnDataReady([post = PostHook(plan_.dataMessage)](f10::TF10DataItem&) { post(); });
        SetDataItem(std::move(item));
        Dates = [held] {
            const auto list = held->DateList();
            return list ? list->Dates : std::vector<std::uint32_t>{};
        };
        RequestDate = [held](std::uint32_t date) { held->SelectDate(date); };
        return held;
    }
    // The page takes an item of one file: its event posts the plan's data message.
    template <class Item>
    Item* TakeSingleItem(f10::TF10ItemPtr<Item> item) {
        Item* held = item.get();
        held->SetOnDataReady([post = PostHook(plan_.dataMessage)](f10::TF10DataItem&) { post(); });
        SetDataItem(std::move(item));
        return held;
    }
    // Fills the list with a column per record (FillTransposed, kit/GridFill.h) beside the plan's first column: the
    // records' width by `rule` in the list's room; from the fourth record a horizontal scroll bar,
    // `scrollRoom` high under the list.
    template <class Record>
    void FillTransposedList(const std::vector<const Record*>& records, const std::vector<TField<Record>>& fields,
                            const TTransposedWidths& rule, int scrollRoom, const std::vector<QString>& headers = {}) {
        const int width = PrepareTransposed(static_cast<int>(records.size()), rule, scrollRoom);
        FillTransposed(list_, plan_.columns.front(), records, fields, width, headers);
    }
    // Export may start once a report shows rows.
    void EnableExportWith(bool rows) {
        if (rows && OnExportEnabled) OnExportEnabled(true);
    }

private:
    void FillDates();
    void FillData();
    // The scroll bar and its room for `count` records; returns their column width.
    int PrepareTransposed(int count, const TTransposedWidths& rule, int scrollRoom);
    // The plan's width, or more where the list's columns need more to show their texts whole (a
    // list without scroll bars: the page grows and its scroll box scrolls sideways).
    int FittedWidth() const;

    TListPagePlan plan_;
    QWidget* titleBar_ = nullptr;
    QLabel* title_ = nullptr;
    TDateCombo* dateCombo_ = nullptr;
    QWidget* unitBar_ = nullptr;
    TUnitButton* unitButton_ = nullptr;
    QWidget* listPanel_ = nullptr;
    TF10ListView* list_ = nullptr;
    TNotePanel* note_ = nullptr;
    TFloatHolder* floats_ = nullptr;
    QLabel* footnote_ = nullptr;
    QLabel* headnote_ = nullptr;
    QLabel* caption_ = nullptr;
    QWidget* bottom_ = nullptr;
    int bottomHeight_ = 0;
    QWidget* tail_ = nullptr;
    int tailGap_ = 0;
    QWidget* head_ = nullptr;
    int headHeight_ = 0;
    QWidget* side_ = nullptr;
    QWidget* above_ = nullptr;
    int aboveHeight_ = 0;
    int sideWidth_ = 0;
    int sideBelow_ = 0;
};

}  // namespace corvane
