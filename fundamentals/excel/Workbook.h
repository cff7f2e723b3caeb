// Writing a sheet as a workbook file (.xlsx) and where exported workbooks go.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "fundamentals/excel/Sheet.h"

namespace excel {

namespace fs = std::filesystem;

inline constexpr std::string_view kMessageCaption = "系统提示";
inline constexpr std::string_view kNoSpreadsheet = "没有EXCEL,请安装";
inline constexpr std::string_view kCannotWrite = "无法写入文件：";

// What an export did: the file written, or the message to show (caption kMessageCaption).
struct TExportResult {
    bool Written = false;
    fs::path File;
    std::string Message;
};

// The folder of exported workbooks: "Export" under the program's root folder.
fs::path ExportFolder();
// A new file in the export folder named from the caption, the code and the time
// ("多股比较－资产负债表_600000_20241231-093000.xlsx"); path separators and control characters of
// the names are left out, and a name already taken gets a number.
fs::path ExportFilePath(std::string_view caption, std::string_view code, std::time_t when);

// True when libxlsxwriter could be opened and the export folder can be written.
bool ExcelAvailable();

// Writes the sheet as the one worksheet of a new workbook whose title property is `title`,
// through a temporary file beside `file` renamed over it: a failed write leaves no partial file.
TExportResult WriteWorkbook(const TSheet& sheet, const fs::path& file, std::string_view title);

// Writes the sheet to a new file of the export folder named after `caption` and `code`.
TExportResult SaveExport(const TSheet& sheet, std::string_view caption, std::string_view code);

}  // namespace excel
