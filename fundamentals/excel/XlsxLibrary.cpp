// libxlsxwriter loaded at run time by its soname.
#include "fundamentals/excel/XlsxLibrary.h"

#include "platform/SystemLibrary.h"

namespace excel {
namespace {

// Fills a table of libxlsxwriter function pointers by exported name and hands out one shared copy.
// LoadXlsx passes Bind to a function-local static, whose Get result is what callers receive. A
// pointer added to XlsxApi needs its own line here, or it stays at its null default.
void Bind(platform::TLibrarySymbols& s, XlsxApi& a) {
    s.Bind(a.workbook_new_opt, "workbook_new_opt");
    s.Bind(a.workbook_add_worksheet, "workbook_add_worksheet");
    s.Bind(a.workbook_add_format, "workbook_add_format");
    s.Bind(a.workbook_set_properties, "workbook_set_properties");
    s.Bind(a.workbook_close, "workbook_close");
    s.Bind(a.format_set_font_color, "format_set_font_color");
    s.Bind(a.format_set_bold, "format_set_bold");
    s.Bind(a.format_set_align, "format_set_align");
    s.Bind(a.format_set_num_format, "format_set_num_format");
    s.Bind(a.worksheet_write_string, "worksheet_write_string");
    s.Bind(a.worksheet_write_number, "worksheet_write_number");
    s.Bind(a.worksheet_write_datetime, "worksheet_write_datetime");
    s.Bind(a.worksheet_write_blank, "worksheet_write_blank");
    s.Bind(a.worksheet_merge_range, "worksheet_merge_range");
    s.Bind(a.worksheet_set_row, "worksheet_set_row");
    s.Bind(a.worksheet_set_column, "worksheet_set_column");
    s.Bind(a.worksheet_set_selection, "worksheet_set_selection");
    // The one member whose name differs from the symbol it is bound to.
    s.Bind(a.strerror, "lxw_strerror");
}

}  // namespace

const XlsxApi* LoadXlsx() {
    // Initialisation of a local static is thread-safe, so concurrent first calls share one table.
    // The pointer types come from the header at compile time, so that header has to match the
    // soname's ABI number, 4.
    static platform::TSystemLibrary<XlsxApi> xlsx("libxlsxwriter.so.4", "Spreadsheet export is unavailable", &Bind);
    return xlsx.Get();
}

}  // namespace excel
