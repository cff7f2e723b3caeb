// What the bond pages share: a page of stacked label tables and lists filled from one file, and
// the field tables that fill them.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/core/items/BondItems.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/TableFill.h"

class QLabel;

namespace corvane {

// One list of a bond page, in its own framed panel, with a title bar above it when it has a
// caption. A label table holds `pairs` label/value column pairs; a record list holds `columns`.
struct TBondSection {
    QString caption;      // the title bar above the panel (" 债券担保资料 "); "" for none
    QString hint;         // a line above the list inside the panel ("点击各项指标可进行排序")
    std::vector<TColumnPlan> columns;
    bool header = false;  // the column captions shown
    int emptyHeight = 53; // the panel without rows
    const char* name = "TLDetail";
};

struct TBondPagePlan {
    TModule module = 0;
    int width = 600;
    QString title;  // " 概况信息 "
    std::vector<TBondSection> sections;
};

// The page: a title bar, then each section's list in its panel, each panel just high enough for
// its rows. The item's data event posts 1125; its handler runs Fill and fits the panels. The page
// takes the security by inner code or by code text and hands it to its item.
class TBondPage : public TChildBaseFrame {
public:
    TBondPage(const TBondPagePlan& plan, f10::TF10ItemPtr<f10::TSingleFileItemBase> item);

    std::function<void()> Fill;

    void SetInnerCode(std::int64_t innerCode) override;
    void SetCode(const std::string& codeText) override;
    void DoClick() override;
    // One page class serves several modules: the module tells them apart.
    bool SameClassAs(const TChildBaseFrame& other) const override {
        return TChildBaseFrame::SameClassAs(other) && other.Module() == Module();
    }

    TF10ListView* List(int section) const { return lists_[section]; }
    QWidget* Panel(int section) const { return panels_[section]; }
    QLabel* TitleLabel() const { return title_; }
    // Lays the sections out again, each panel fitted to its list.
    void Relayout();
    // Hides floating panels of the page (a new fill, a click beside them).
    std::function<void()> OnHideFloats;

    static constexpr int kTitleHeight = 41;
    static constexpr int kCaptionHeight = 32;
    static constexpr int kMargin = 12;
    static constexpr int kBottomHeight = 55;
    static constexpr int kHintHeight = 33;

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;

private:
    TBondPagePlan plan_;
    QLabel* title_ = nullptr;
    std::vector<QWidget*> captions_;
    std::vector<QWidget*> panels_;
    std::vector<QLabel*> hints_;
    std::vector<TF10ListView*> lists_;
};

// The files a bond module's page reads.
inline const f10::TModuleFiles& FilesOf(TModule module) { return *f10::BondModuleFiles(module); }

// --- Field tables ---------------------------------------------------------------------------------

inline constexpr Qt::Alignment kCentre = Qt::AlignCenter;
inline constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// A record's text, shown as stored (an empty one drawn "-").
template <class R>
TField<R> GbField(const char* label, std::function<std::string(const R&)> text, Qt::Alignment align = kCentre) {
    return {{QString::fromUtf8(label), 0, align}, TValueFormat::Text, [text](const R& r) { return TCell{text(r)}; }};
}
// "%-.2n" followed by a unit ("元", "亿元", "%"): "0.00元" is a value like any other.
template <class R>
TField<R> AmountField(const char* label, std::function<double(const R&)> value, const char* unit,
                      Qt::Alignment align = kRight) {
    const QString suffix = QString::fromUtf8(unit);
    return {{QString::fromUtf8(label), 0, align},
            TValueFormat::Custom,
            [value](const R& r) { return TCell{value(r)}; },
            [suffix](const TCell& c) { return QString::fromStdString(f10::FormatAmount(std::get<double>(c))) + suffix; }};
}
// A whole number followed by its unit ("年", "次").
template <class R>
TField<R> WholeField(const char* label, std::function<std::int64_t(const R&)> value, const char* unit,
                     Qt::Alignment align = kRight) {
    const QString suffix = QString::fromUtf8(unit);
    return {{QString::fromUtf8(label), 0, align},
            TValueFormat::Custom,
            [value](const R& r) { return TCell{value(r)}; },
            [suffix](const TCell& c) { return QString::number(std::get<std::int64_t>(c)) + suffix; }};
}
// A yyyymmdd date as "2007年03月05日"; 0 and dates outside 1900-2099 "-".
template <class R>
TField<R> DateField(const char* label, std::function<std::int64_t(const R&)> value, Qt::Alignment align = kCentre) {
    return {{QString::fromUtf8(label), 0, align},
            TValueFormat::Custom,
            [value](const R& r) { return TCell{value(r)}; },
            [](const TCell& c) { return QString::fromStdString(f10::TTimeUtil::IntToDateText(std::get<std::int64_t>(c))); }};
}

// The columns of a label table of `pairs` label/value pairs: labels in the band colour.
std::vector<TColumnPlan> LabelColumns(int pairs, int labelWidth, int valueWidth);

// Fills a label table: field i goes to row i / pairs, its label into column 2 * (i % pairs) and
// its value beside it, aligned as the field says.
template <class R>
void FillLabelTable(TF10ListView* list, const R& record, const std::vector<TField<R>>& fields, int pairs) {
    TListFill fill(list);
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        if (i % pairs == 0) row = new QTreeWidgetItem(list);
        const int column = 2 * (i % pairs);
        row->setText(column, fields[i].column.caption);
        row->setText(column + 1, FieldText(fields[i], record, 1));
        row->setTextAlignment(column + 1, fields[i].column.align);
    }
}

}  // namespace corvane
