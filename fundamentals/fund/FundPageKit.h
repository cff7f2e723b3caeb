// What the fund pages share: field makers for their tables and the makers of their data items.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "fundamentals/core/items/ModuleItems.h"
#include "fundamentals/viewer/kit/TableFill.h"

class QLabel;
class QWidget;

namespace corvane::fund {

inline const QString kLinkText = QStringLiteral("点击查看");
inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment kCentre = Qt::AlignCenter;
// The footnote of the pages whose charts draw the funds' reports.
inline const QString kDisclosureNote =
    QStringLiteral("说明：由于基金报表的内容披露规定是一个逐步完善的过程，因此历史上基金部分数据会出现不完整的情况，"
                   "从而造成相关图表的不完整。本栏目图表的制定遵从基金公开发布的数据。");

// The cell of a record's value: texts as their GB2312 bytes, numbers as doubles, dates as integers.
template <std::size_t N>
TCell Cell(const f10::TTextField<N>& text) { return TCell{text.Text()}; }
inline TCell Cell(const std::string& text) { return TCell{std::string(text.c_str())}; }
inline TCell Cell(double value) { return TCell{value}; }
inline TCell Cell(float value) { return TCell{static_cast<double>(value)}; }
inline TCell Cell(std::int32_t value) { return TCell{static_cast<std::int64_t>(value)}; }
inline TCell Cell(std::uint32_t value) { return TCell{static_cast<std::int64_t>(value)}; }

// Custom formats of the fund tables.
QString DateCell(const TCell& cell);      // yyyy年mm月dd日, "-" for 0 or an invalid date
QString PlainCell(const TCell& cell);     // a text as stored, not converted (codes)
QString WholeCell(const TCell& cell);     // "%-.0n": no decimals, thousands separated
// A report date in the date combo: yyyy年mm月dd日.
QString ComboDateText(std::uint32_t date);

// The holdings tables' colours: a stock's row in `stockColour`, a bond's in black.
void ColourHoldingRows(TF10ListView* list, unsigned stockColour, const std::function<bool(int row)>& stock);

// The heading between a page's charts and its table, in the title style, at `top` in the charts' panel.
QLabel* NewTableHeading(QWidget* charts, const QString& text, const char* name, int top);

// A field of record R: its caption (a label or a column caption), its format and its value (a
// function of the record or a member of it).
template <class R, class Get>
TField<R> F(const QString& caption, TValueFormat format, Get get, Qt::Alignment align = kLeft, int width = 0,
            unsigned style = csPlain) {
    TField<R> field;
    field.column = {caption, width, align, style};
    field.format = format;
    field.value = [get](const R& r) { return Cell(std::invoke(get, r)); };
    return field;
}
template <class R, class Get>
TField<R> Custom(const QString& caption, Get get, QString (*format)(const TCell&), Qt::Alignment align = kLeft,
                 int width = 0, unsigned style = csPlain) {
    TField<R> field = F<R>(caption, TValueFormat::Custom, get, align, width, style);
    field.custom = format;
    return field;
}

// A single-file item and a dated item of a module, on the decoder of its file.
template <class File>
auto NewSingleItem(const f10::TModuleFiles& files, bool (*hasData)(const typename File::TRecord&)) {
    using Rec = typename File::TRecord;
    return f10::MakeItem<f10::TSingleFileItem<Rec>>(files, f10::TRecordDecoder<Rec>{File::LoadFromStream, hasData});
}
template <class File>
auto NewDatedItem(const f10::TModuleFiles& files, bool (*hasData)(const typename File::TRecord&)) {
    using Rec = typename File::TRecord;
    return f10::MakeItem<f10::TDatedReportItem<Rec>>(files, f10::TRecordDecoder<Rec>{File::LoadFromStream, hasData});
}

// The status tests of the fund files.
template <class R>
bool StampPositive(const R& r) {
    return static_cast<std::int32_t>(r.Stamp) > 0;
}

}  // namespace corvane::fund
