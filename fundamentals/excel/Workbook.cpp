// Writing a sheet as a workbook file (.xlsx) through libxlsxwriter, and where exports go.
#include "fundamentals/excel/Workbook.h"

#include <unistd.h>

#include <map>
#include <system_error>

#include "fundamentals/excel/Progress.h"
#include "fundamentals/excel/XlsxLibrary.h"
#include "platform/Paths.h"

namespace excel {

namespace {

// Turns a sheet into an .xlsx file and relays export progress. SaveExport creates the export
// folder, picks an unused name and calls WriteWorkbook, which fills a temporary workbook through
// FillWorksheet and renames it into place only if each step succeeded. TFormats lives for one
// workbook and shares one library format among cells of equal style. The progress receiver is a
// single program-wide function object held here; SetProgressReceiver replaces it and SendProgress
// does nothing while it is empty.
TProgressReceiver& Receiver() {
    static TProgressReceiver receiver;
    return receiver;
}

// A name part of a file name: no path separator and no control character.
std::string FileNamePart(std::string_view text) {
    // Separators go first and leading dots afterwards, so "../a" becomes "..a" and then "a". Bytes
    // from 0x80 up pass, which keeps UTF-8 text whole. The result may be empty.
    std::string part;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) continue;
        part += c;
    }
    while (!part.empty() && part.front() == '.') part.erase(part.begin());
    return part;
}

// The formats of one workbook, one per distinct cell style; the default style has none.
class TFormats {
public:
    TFormats(const XlsxApi& api, lxw_workbook* book) : api_(api), book_(book) {}

    // Returns the library's format for a style, creating it on first use. Null stands for the
    // default style, which the write calls take as no format. The workbook owns the formats, so
    // none may be used after it is closed.
    lxw_format* Of(const TCellStyle& style) {
        // Neighbouring cells mostly share their style: the last one is looked at first.
        if (last_ && *last_ == style) return lastFormat_;
        if (style == TCellStyle{}) return nullptr;
        auto [at, added] = formats_.try_emplace(style, nullptr);
        if (added) {
            lxw_format* format = api_.workbook_add_format(book_);
            if (style.Color) api_.format_set_font_color(format, *style.Color);
            if (style.Bold) api_.format_set_bold(format);
            if (style.Centered) {
                api_.format_set_align(format, LXW_ALIGN_CENTER);
                api_.format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            }
            if (!style.NumberFormat.empty()) api_.format_set_num_format(format, style.NumberFormat.c_str());
            at->second = format;
        }
        // Pointing at the key is sound because std::map never moves its nodes when others are
        // inserted.
        last_ = &at->first;
        lastFormat_ = at->second;
        return at->second;
    }

private:
    const XlsxApi& api_;
    lxw_workbook* book_;
    std::map<TCellStyle, lxw_format*> formats_;
    const TCellStyle* last_ = nullptr;  // a key of formats_
    lxw_format* lastFormat_ = nullptr;
};

// Fills the worksheet from the sheet; the first error of the library, or LXW_NO_ERROR.
lxw_error FillWorksheet(const XlsxApi& api, lxw_worksheet* ws, TFormats& formats, const TSheet& sheet) {
    lxw_error error = LXW_NO_ERROR;
    // Keeps the first error but lets the filling go on, so later successes cannot hide it and the
    // workbook still reaches its close.
    const auto keep = [&error](lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    };
    // Merging comes before the cells because worksheet_merge_range writes its own empty string to
    // the first cell; the title written later replaces it. Sheet positions count from 1 and the
    // library's from 0.
    for (const TMerge& m : sheet.Merges()) {
        const TCell* first = sheet.Find(m.FirstRow, m.FirstColumn);
        keep(api.worksheet_merge_range(ws, static_cast<lxw_row_t>(m.FirstRow - 1), static_cast<lxw_col_t>(m.FirstColumn - 1),
                                       static_cast<lxw_row_t>(m.LastRow - 1), static_cast<lxw_col_t>(m.LastColumn - 1), "",
                                       first ? formats.Of(first->Style) : nullptr));
    }
    for (int row = 1; row <= sheet.RowCount(); ++row)
        for (int column = 1; column <= sheet.ColumnCount(row); ++column) {
            const TCell& cell = *sheet.Find(row, column);
            const auto r = static_cast<lxw_row_t>(row - 1);
            const auto c = static_cast<lxw_col_t>(column - 1);
            lxw_format* format = formats.Of(cell.Style);
            switch (cell.What) {
                case TCell::Text: keep(api.worksheet_write_string(ws, r, c, cell.String.c_str(), format)); break;
                case TCell::Number: keep(api.worksheet_write_number(ws, r, c, cell.Amount, format)); break;
                case TCell::Date: {
                    // The day is a decimal yyyymmdd number: 20241231 splits into 2024, 1231 % 100
                    // style remainders giving month 12, and day 31.
                    lxw_datetime day{static_cast<int>(cell.Day / 10000), static_cast<int>(cell.Day / 100 % 100),
                                     static_cast<int>(cell.Day % 100), 0, 0, 0};
                    keep(api.worksheet_write_datetime(ws, r, c, &day, format));
                    break;
                }
                case TCell::Blank:
                    // An empty cell matters to the file only when it carries a style.
                    if (format) keep(api.worksheet_write_blank(ws, r, c, format));
                    break;
            }
        }
    for (int row = 1; row <= sheet.LastRow(); ++row)
        if (const auto height = sheet.RowHeight(row))
            keep(api.worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), *height, nullptr));
    for (int column = 1; column <= sheet.LastColumn(); ++column)
        if (const auto width = sheet.ColumnWidth(column))
            keep(api.worksheet_set_column(ws, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1),
                                          *width, nullptr));
    const auto selRow = static_cast<lxw_row_t>(sheet.SelectedRow() - 1);
    const auto selColumn = static_cast<lxw_col_t>(sheet.SelectedColumn() - 1);
    api.worksheet_set_selection(ws, selRow, selColumn, selRow, selColumn);
    return error;
}

}  // namespace

void SetProgressReceiver(TProgressReceiver receiver) { Receiver() = std::move(receiver); }

void SendProgress(std::uint32_t message, std::int32_t wParam, std::int32_t lParam) {
    if (Receiver()) Receiver()(message, wParam, lParam);
}

fs::path ExportFolder() { return platform::RootFolder() / "Export"; }

fs::path ExportFilePath(std::string_view caption, std::string_view code, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = FileNamePart(caption);
    const std::string codePart = FileNamePart(code);
    if (!codePart.empty()) base += "_" + codePart;
    base += std::string("_") + stamp;
    fs::path file = ExportFolder() / (base + ".xlsx");
    std::error_code ec;
    // The first clash gets "-2", the next "-3". When the existence test itself fails it returns
    // false, which ends the loop with the current name.
    for (int n = 2; fs::exists(file, ec); ++n) file = ExportFolder() / (base + "-" + std::to_string(n) + ".xlsx");
    return file;
}

bool ExcelAvailable() {
    if (!LoadXlsx()) return false;
    std::error_code ec;
    fs::create_directories(ExportFolder(), ec);
    // An existing folder is not enough; the process must also have write permission on it.
    return fs::is_directory(ExportFolder(), ec) && ::access(ExportFolder().c_str(), W_OK) == 0;
}

TExportResult WriteWorkbook(const TSheet& sheet, const fs::path& file, std::string_view title) {
    TExportResult result;
    result.File = file;
    const XlsxApi* api = LoadXlsx();
    if (!api) {
        result.Message = kNoSpreadsheet;
        return result;
    }
    const fs::path temp = platform::TempFileBeside(file);
    lxw_workbook_options options{};
    lxw_workbook* book = api->workbook_new_opt(temp.c_str(), &options);
    // This value stands if the workbook cannot be created, so a null book takes the failure path
    // below.
    lxw_error error = LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (book) {
        // The view need not end in a null byte, so the library gets a terminated copy.
        const std::string titleText(title);
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(titleText.c_str());
        api->workbook_set_properties(book, &properties);
        lxw_worksheet* ws = api->workbook_add_worksheet(book, nullptr);
        TFormats formats(*api, book);
        error = ws ? FillWorksheet(*api, ws, formats, sheet) : LXW_ERROR_MEMORY_MALLOC_FAILED;
        // Closing writes the file and frees the workbook, whatever went before.
        const lxw_error closed = api->workbook_close(book);
        if (error == LXW_NO_ERROR) error = closed;
    }
    std::error_code ec;
    if (error == LXW_NO_ERROR) {
        // The temporary file lies beside the target, so the rename stays within one folder and a
        // reader never sees a half-written workbook under the final name.
        fs::rename(temp, file, ec);
        if (!ec) {
            result.Written = true;
            return result;
        }
    }
    // Reached after a library error or a failed rename. The outcome of the removal is ignored,
    // since the export has already failed.
    fs::remove(temp, ec);
    result.Message = std::string(kCannotWrite) + file.string();
    return result;
}

TExportResult SaveExport(const TSheet& sheet, std::string_view caption, std::string_view code) {
    std::error_code ec;
    fs::create_directories(ExportFolder(), ec);
    return WriteWorkbook(sheet, ExportFilePath(caption, code, std::time(nullptr)), caption);
}

}  // namespace excel
