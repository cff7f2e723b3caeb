// A page of label/value grids filled from one file: the bond's basic data, issue, profile,
// conversion terms and interest pages are a plan of grids plus a table of cells.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/TableFill.h"

namespace corvane {

// Where a value sits in its cell. WrapLeft: left-aligned when its text wraps (the row is taller
// than one line), else centred.
enum class TCellAlign : std::uint8_t { Centre, Right, Left, WrapLeft };

// A grid: its rows and its column widths, label and value columns in turn. A grid with a header
// is a list of records (no fixed rows); its columns are fitted to their widest entry.
struct TGridPlan {
    const char* name;  // "TLDetail"
    int rows = 0;
    std::vector<int> widths;
    std::vector<QString> header{};  // captions: the grid shows a header
    int emptyHeight = 53;           // a list of records without rows: its section's height
};

// A framed section under its title bar, holding grids one below the other.
struct TSectionPlan {
    QString title;  // with its blanks (" 基本资料 ")
    std::vector<int> grids;
};

struct TLabelPagePlan {
    TModule module = 0;
    int width = 600;
    std::vector<TSectionPlan> sections;
    std::vector<TGridPlan> grids;
    int bottom = 55;  // the free space below the last section
};

// The value of a label in a grid: the label at (row, column), its value in the next column.
template <class Record>
struct TGridCell {
    int grid = 0;
    int row = 0;
    int column = 0;
    TField<Record> field;  // the label (column caption), the value and its format
    TCellAlign align = TCellAlign::Centre;
    bool dash = true;  // "", "0", "0.00" and "0.00%" drawn as "-"
};

// The field helpers of the cell tables. Numbers are "%-.2n" followed by the unit; dates
// yyyy年mm月dd日 ("-" for none).
template <class Record>
TField<Record> TextField(const char* caption, std::function<std::string(const Record&)> text) {
    return {{QString::fromUtf8(caption)}, TValueFormat::Text, [text](const Record& r) -> TCell { return text(r); }};
}
QString NumberWithUnit(const TCell& cell, const QString& unit);
QString IntegerWithUnit(const TCell& cell, const QString& unit);
QString DateOfCell(const TCell& cell);
template <class Record>
TField<Record> NumberField(const char* caption, std::function<double(const Record&)> value, const char* unit = "") {
    const QString suffix = QString::fromUtf8(unit);
    return {{QString::fromUtf8(caption)}, TValueFormat::Custom,
            [value](const Record& r) -> TCell { return value(r); },
            [suffix](const TCell& c) { return NumberWithUnit(c, suffix); }};
}
template <class Record>
TField<Record> IntegerField(const char* caption, std::function<std::int64_t(const Record&)> value, const char* unit) {
    const QString suffix = QString::fromUtf8(unit);
    return {{QString::fromUtf8(caption)}, TValueFormat::Custom,
            [value](const Record& r) -> TCell { return value(r); },
            [suffix](const TCell& c) { return IntegerWithUnit(c, suffix); }};
}
template <class Record>
TField<Record> DateField(const char* caption, std::function<std::int64_t(const Record&)> date) {
    return {{QString::fromUtf8(caption)}, TValueFormat::Custom, [date](const Record& r) -> TCell { return date(r); },
            &DateOfCell};
}
// A flag: `yes` when set, else `no`.
template <class Record>
TField<Record> FlagField(const char* caption, std::function<bool(const Record&)> flag, const char* yes, const char* no) {
    const QString texts[2] = {QString::fromUtf8(no), QString::fromUtf8(yes)};
    return {{QString::fromUtf8(caption)}, TValueFormat::Custom,
            [flag](const Record& r) -> TCell { return std::int64_t{flag(r) ? 1 : 0}; },
            [texts](const TCell& c) { return texts[std::get<std::int64_t>(c) != 0]; }};
}
// A text of the page's own making (a link text, a text changed before it shows).
template <class Record>
TField<Record> ShownField(const char* caption, std::function<QString(const Record&)> text) {
    // The text travels as UTF-8 bytes and comes back unchanged.
    return {{QString::fromUtf8(caption)}, TValueFormat::Custom,
            [text](const Record& r) -> TCell { return text(r).toStdString(); },
            [](const TCell& c) { return QString::fromStdString(std::get<std::string>(c)); }};
}

// The grids, their sections and the layout; the cells' places and alignments.
class TLabelGridPage : public TChildBaseFrame {
public:
    TF10ListView* Grid(int index) const { return grids_[index]; }
    int GridCount() const { return static_cast<int>(grids_.size()); }
    QWidget* Section(int index) const { return sections_[index]; }
    // The value beside a label as written, and as drawn.
    QString Value(int grid, int row, int labelColumn) const;
    QString Shown(int grid, int row, int labelColumn) const;
    const TLabelPagePlan& Plan() const { return plan_; }

    static constexpr std::uint32_t kDataMessage = 1125;

protected:
    explicit TLabelGridPage(const TLabelPagePlan& plan);

    struct TCellPlace {
        int grid, row, column;  // the value's place
        TCellAlign align;
        bool dash;
    };
    void AddCellPlace(const TCellPlace& place);
    // Sizes every row to its text, aligns the cells, then stacks the sections and sizes the page.
    void Layout();

private:
    TLabelPagePlan plan_;
    std::vector<TF10ListView*> grids_;
    std::vector<QWidget*> titleBars_;
    std::vector<QWidget*> sections_;
    std::vector<TCellPlace> places_;
};

// The page of one record: its single-file item, its cells; the values are written on the data
// message and emptied with the record (a new security empties the page before its file comes).
template <class Record>
class TRecordGridPage : public TLabelGridPage {
public:
    using TItem = f10::TSingleFileItem<Record>;

    TRecordGridPage(const TLabelPagePlan& plan, std::vector<TGridCell<Record>> cells, f10::TF10ItemPtr<TItem> item)
        : TLabelGridPage(plan), cells_(std::move(cells)) {
        for (const TGridCell<Record>& cell : cells_)
            AddCellPlace({cell.grid, cell.row, cell.column + 1, cell.align, cell.dash});
        item_ = item.get();
        item_->SetOnDataReady([post = PostHook(kDataMessage)](f10::TF10DataItem&) { post(); });
        SetDataItem(std::move(item));
        ResetView();
        Layout();
    }

    void ResetView() override {
        for (const TGridCell<Record>& cell : cells_)
            Grid(cell.grid)->topLevelItem(cell.row)->setText(cell.column, cell.field.column.caption);
    }
    void SetInnerCode(std::int64_t innerCode) override {
        TChildBaseFrame::SetInnerCode(innerCode);
        item_->SetInnerCode(innerCode);
    }
    TItem* Item() const { return item_; }

protected:
    // What the page shows besides its cells (lists of records, floating windows).
    virtual void FillMore(const Record&) {}

    void PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) override {
        if (msg != kDataMessage) return;
        const std::shared_ptr<const Record> data = item_->Data();
        const Record empty{};
        const Record& rec = data ? *data : empty;
        setUpdatesEnabled(false);
        for (const TGridCell<Record>& cell : cells_)
            Grid(cell.grid)->topLevelItem(cell.row)->setText(cell.column + 1, FieldText(cell.field, rec, 1));
        FillMore(rec);
        Layout();
        setUpdatesEnabled(true);
    }

private:
    std::vector<TGridCell<Record>> cells_;
    TItem* item_ = nullptr;
};

}  // namespace corvane
