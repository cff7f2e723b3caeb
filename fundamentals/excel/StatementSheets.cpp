// The trend and compare sheets of the three statements.
#include "fundamentals/excel/StatementSheets.h"

#include <cmath>
#include <optional>

#include "fundamentals/excel/Labels.h"
#include "fundamentals/excel/Progress.h"
#include "fundamentals/excel/XlsxLibrary.h"
#include "platform/GbText.h"

namespace excel {

namespace {

// Builds the trend sheet (one label, securities by report dates) and the compare sheet (securities
// by labels) from a list of statement records and saves them as workbooks. The Export functions
// check that the spreadsheet library loads, have TrendSheet or CompareSheet make the sheet, and
// pass it to SaveExport. Values come through BuildTrend and BuildCompare, where ValueOf joins the
// record from FindReport with the offsets from OffsetsOf. A missing value is 0 along that path,
// and the sheets leave zeros unwritten. CloseSheet runs last because it measures the text already
// there.
constexpr TStatementDescriptor kDescriptors[] = {
    {f10::TStatement::Income, "趋势比较－利润分配表",
     "TALVEN MARKETS GROUP DATA--个股档案--利润分配表--趋势比较  单位:元", "多股比较－利润及利润分配表",
     "TALVEN MARKETS GROUP DATA--个股档案--利润及利润分配表--多股比较  单位:元"},
    {f10::TStatement::BalanceSheet, "趋势比较－资产负债表",
     "TALVEN MARKETS GROUP DATA--个股档案--资产负债表--趋势比较  单位:元", "多股比较－资产负债表",
     "TALVEN MARKETS GROUP DATA--个股档案--资产负债表--多股比较  单位:元"},
    {f10::TStatement::CashFlow, "趋势比较－现金流量表",
     "TALVEN MARKETS GROUP DATA--个股档案--现金流量表--趋势比较  单位:元", "多股比较－现金流量表",
     "TALVEN MARKETS GROUP DATA--个股档案--现金流量表--多股比较  单位:元"},
};

constexpr int kTitleColumns = 10;  // A..J

TCellStyle Colored(std::uint32_t color, std::string_view format = {}) {
    TCellStyle style;
    style.Color = color;
    style.NumberFormat = format;
    return style;
}

// The name as the sheet shows it: UTF-8, through the display conversion.
std::string ShownName(const TSecurity& security) { return ConvertText(platform::GbToUtf8(security.Name)); }

// The first security in the list is the reference named in row 2; an empty list gives an empty
// name.
std::string ReferenceName(std::span<const TSecurity> securities) {
    return securities.empty() ? std::string() : ShownName(securities.front());
}

// Rows 1 and 2: the title over A1:J1 and the second row's text over A2:J2.
TSheet OpenSheet(std::string_view title, std::string secondRow) {
    TSheet sheet;
    // Being merged across columns, the title and the second row do not widen column A when it is
    // fitted.
    sheet.Merge(1, 1, 1, kTitleColumns);
    sheet.SetRowHeight(1, 30);
    sheet.SetRowHeight(2, 20);
    sheet.SetText(1, 1, std::string(title));
    TCellStyle& titleStyle = sheet.Style(1, 1);
    titleStyle.Color = kBlue;
    titleStyle.Centered = true;
    sheet.Merge(2, 1, 2, kTitleColumns);
    sheet.SetText(2, 1, std::move(secondRow));
    sheet.Style(2, 1).Color = kBlue;
    return sheet;
}

void CloseSheet(TSheet& sheet, int columns) {
    // Column A holds the names, hence one more than the value columns: five dates fit columns 1 to
    // 6.
    for (int column = 1; column <= columns + 1; ++column) sheet.FitColumn(column);
    sheet.Select(1, 1);
}

// Takes the first match in list order. Without a date the first record of the security counts,
// whatever its period. The pointer leads into reports.Records, so the list must outlive it
// unchanged.
const f10::TStatementRecord* FindReport(const TReportList& reports, std::int32_t security, const std::uint32_t* date) {
    for (const f10::TStatementRecord& report : reports.Records)
        if (report.Stamp() == security && (!date || report.ReportDate() == *date)) return &report;
    return nullptr;
}

// A label's offsets in the generation's financial and general tables, looked up once.
struct TLabelOffsets {
    std::optional<std::uint32_t> Financial, General;
};
// Both tables are asked, since the layout is known per record and not per list; a label may be
// found in one and not in the other.
TLabelOffsets OffsetsOf(const TStatementDescriptor& statement, const TReportList& reports, std::string_view label) {
    return {LabelTable(statement.Statement, reports.Generation, true).Find(label),
            LabelTable(statement.Statement, reports.Generation, false).Find(label)};
}

// Returns 0 for no report, a layout flag other than 0 or 1, a label its layout lacks, and a value
// that is not finite, so callers cannot tell these from a true zero.
double ValueOf(const f10::TStatementRecord* report, const TLabelOffsets& label) {
    if (!report) return 0;
    const std::uint8_t flag = report->LayoutFlag();
    const std::optional<std::uint32_t> offset = flag == 0 ? label.Financial : flag == 1 ? label.General : std::nullopt;
    if (!offset) return 0;
    const double value = report->Value(*offset);
    return std::isfinite(value) ? value : 0;
}

// Replaces the cell's whole style by the one given, with its number format overridden by the
// amount format.
void WriteValue(TSheet& sheet, int row, int column, double value, TCellStyle style = {}) {
    sheet.SetNumber(row, column, value);
    style.NumberFormat = kAmountFormat;
    sheet.Style(row, column) = style;
}

}  // namespace

const TStatementDescriptor& Descriptor(f10::TStatement statement) {
    // The table is indexed by the enum's value, so its entries must stay in the order of
    // TStatement.
    return kDescriptors[static_cast<std::size_t>(statement)];
}

std::vector<std::uint32_t> TrendDates(const TReportList& reports) {
    std::vector<std::uint32_t> dates;
    for (const f10::TStatementRecord& report : reports.Records)
        if (dates.empty() || report.ReportDate() != dates.back()) dates.push_back(report.ReportDate());
    return dates;
}

// Gives the same number as one cell of BuildTrend, but looks the label up anew on each call.
double FindTrendValue(const TStatementDescriptor& statement, const TReportList& reports, std::int32_t security,
                      std::uint32_t date, std::string_view label) {
    return ValueOf(FindReport(reports, security, &date), OffsetsOf(statement, reports, label));
}

double FindCompareValue(const TStatementDescriptor& statement, const TReportList& reports, std::int32_t security,
                        std::string_view label) {
    return ValueOf(FindReport(reports, security, nullptr), OffsetsOf(statement, reports, label));
}

TMatrix BuildTrend(const TStatementDescriptor& statement, const TReportList& reports,
                   std::span<const TSecurity> securities, std::span<const std::uint32_t> dates, std::string_view label) {
    // One row per security and one column per date, in the order of the spans; TrendSheet turns
    // these indexes straight into sheet positions.
    TMatrix matrix(securities.size(), std::vector<double>(dates.size(), 0.0));
    const TLabelOffsets offsets = OffsetsOf(statement, reports, label);
    for (std::size_t r = 0; r < securities.size(); ++r)
        for (std::size_t d = 0; d < dates.size(); ++d)
            matrix[r][d] = ValueOf(FindReport(reports, securities[r].Number, &dates[d]), offsets);
    return matrix;
}

TMatrix BuildCompare(const TStatementDescriptor& statement, const TReportList& reports,
                     std::span<const TSecurity> securities, std::span<const std::string> labels) {
    TMatrix matrix(securities.size(), std::vector<double>(labels.size(), 0.0));
    std::vector<TLabelOffsets> offsets;
    for (const std::string& label : labels) offsets.push_back(OffsetsOf(statement, reports, label));
    for (std::size_t r = 0; r < securities.size(); ++r) {
        // The report is found once per security, not once per label.
        const f10::TStatementRecord* report = FindReport(reports, securities[r].Number, nullptr);
        for (std::size_t c = 0; c < labels.size(); ++c) matrix[r][c] = ValueOf(report, offsets[c]);
    }
    return matrix;
}

TSheet TrendSheet(const TStatementDescriptor& statement, const TReportList& reports,
                  std::span<const TSecurity> securities, std::span<const std::uint32_t> dates, std::string_view label) {
    const TMatrix matrix = BuildTrend(statement, reports, securities, dates, label);
    const auto rows = static_cast<std::int32_t>(matrix.size());
    // The count of rows done runs from 0 here to `rows` in the loop below, also when a row has no
    // value to write.
    SendProgress(kFillingMessage, rows, 0);
    TSheet sheet = OpenSheet(statement.TrendTitle,
                             "比较指标: " + std::string(label) + "  参照股票: " + ReferenceName(securities));
    // Row 3 takes the dates from column B on and column A the names from row 4 on, so matrix[0][0]
    // lands in B4.
    for (std::size_t d = 0; d < dates.size(); ++d) {
        const int column = static_cast<int>(d) + 2;
        sheet.SetDate(3, column, dates[d]);
        sheet.Style(3, column) = Colored(kRed, kDateFormat);
    }
    for (std::size_t i = 0; i < securities.size(); ++i) {
        sheet.SetText(static_cast<int>(i) + 4, 1, ShownName(securities[i]));
        sheet.Style(static_cast<int>(i) + 4, 1).Color = kBlue;
    }
    for (std::size_t r = 0; r < matrix.size(); ++r) {
        SendProgress(kFillingMessage, rows, static_cast<std::int32_t>(r) + 1);
        for (std::size_t d = 0; d < matrix[r].size(); ++d)
            if (matrix[r][d] != 0) WriteValue(sheet, static_cast<int>(r) + 4, static_cast<int>(d) + 2, matrix[r][d]);
    }
    CloseSheet(sheet, static_cast<int>(dates.size()));
    return sheet;
}

TSheet CompareSheet(const TStatementDescriptor& statement, const TReportList& reports,
                    std::span<const TSecurity> securities, std::span<const std::string> labels) {
    const TMatrix matrix = BuildCompare(statement, reports, securities, labels);
    const auto rows = static_cast<std::int32_t>(matrix.size());
    SendProgress(kFillingMessage, rows, 0);
    // The period is read from the first record and stands for the whole list; the 0 of an empty
    // list makes DateText give "-".
    const std::uint32_t period = reports.Records.empty() ? 0 : reports.Records.front().ReportDate();
    TSheet sheet = OpenSheet(statement.CompareTitle,
                             "报告期: " + DateText(period) + "  参照股票: " + ReferenceName(securities));
    sheet.SetText(4, 1, "平均值");
    sheet.Style(4, 1).Color = kBlue;
    for (std::size_t c = 0; c < labels.size(); ++c) {
        const int column = static_cast<int>(c) + 2;
        sheet.SetText(3, column, labels[c]);
        sheet.Style(3, column).Color = kRed;
        double sum = 0;
        int count = 0;
        // The average counts just the securities with a value: 10, 0 and 20 give 30 / 2 = 15, not
        // 10. A true zero is left out as well.
        for (const auto& row : matrix)
            if (row[c] != 0) {
                sum += row[c];
                ++count;
            }
        // With no value in the column nothing is divided; the average's cell gets its colour and
        // stays blank.
        if (count != 0) WriteValue(sheet, 4, column, sum / count, Colored(kBlue));
        else sheet.Style(4, column).Color = kBlue;
    }
    // Row 4 is taken by the averages, so the securities start at row 5, one lower than in the
    // trend sheet.
    for (std::size_t i = 0; i < securities.size(); ++i) sheet.SetText(static_cast<int>(i) + 5, 1, ShownName(securities[i]));
    for (std::size_t r = 0; r < matrix.size(); ++r) {
        SendProgress(kFillingMessage, rows, static_cast<std::int32_t>(r) + 1);
        for (std::size_t c = 0; c < matrix[r].size(); ++c)
            if (matrix[r][c] != 0) WriteValue(sheet, static_cast<int>(r) + 5, static_cast<int>(c) + 2, matrix[r][c]);
    }
    CloseSheet(sheet, static_cast<int>(labels.size()));
    return sheet;
}

namespace {

std::string_view ReferenceCode(std::span<const TSecurity> securities) {
    return securities.empty() ? std::string_view() : std::string_view(securities.front().Code);
}

}  // namespace

TExportResult ExportTrend(const TStatementDescriptor& statement, const TReportList& reports,
                          std::span<const TSecurity> securities, std::span<const std::uint32_t> dates,
                          std::string_view label) {
    // Checked before the sheet is built, so a failed load returns the message without any progress
    // sent or records searched.
    if (!LoadXlsx()) return {false, {}, std::string(kNoSpreadsheet)};
    return SaveExport(TrendSheet(statement, reports, securities, dates, label), statement.TrendCaption,
                      ReferenceCode(securities));
}

TExportResult ExportCompare(const TStatementDescriptor& statement, const TReportList& reports,
                            std::span<const TSecurity> securities, std::span<const std::string> labels) {
    // As in ExportTrend, the load comes before CompareSheet, which does the costly work.
    if (!LoadXlsx()) return {false, {}, std::string(kNoSpreadsheet)};
    return SaveExport(CompareSheet(statement, reports, securities, labels), statement.CompareCaption,
                      ReferenceCode(securities));
}

}  // namespace excel
