// The impairment provisions and equity changes pages.
#include "fundamentals/stock/YearOnYearPage.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using platform::U;
// Shows one fixed table with two value columns, a report and the same report a year earlier, for
// two kinds of statement. A static row plan gives each row its caption and its indices into the
// decoded data; the cell functions walk that plan and turn it into texts, and the frame puts those
// texts into the list. Plan and cells are matched by position, so they must keep the same length
// and order. The kind picks the plan, the data item and the page layout, while the area changes
// the data source and some widths.
QString Money(double value, double divisor) { return QString::fromStdString(f10::FormatAmountIn(value, divisor)); }

std::vector<TYearOnYearRow> ImpairmentRows() {
    static const char* const captions[] = {
        "一、坏账准备合计", "   其中：应收账款", "         其他应收款", "二、短期投资跌价准备合计",
        "   其中：股票投资", "         债券投资", "三、存货跌价准备合计", "   其中：库存商品",
        "         原材料", "四、长期投资减值准备合计", "   其中：长期股权投资", "         长期债券投资",
        "五、固定资产减值准备合计", "   其中：房屋、建筑物", "         机器设备", "六、无形资产减值准备",
        "   其中：专利权", "         商标权", "七、在建工程减值准备", "八、委托贷款减值准备"};
    std::vector<TYearOnYearRow> rows;
    // The row number doubles as the index into the data, so the captions must stay in the order of
    // the decoded figures, and the limit must match their number.
    for (int r = 0; r < 20; ++r) rows.push_back({TYearOnYearRow::Value, captions[r], r, 0});
    return rows;
}

// Builds 35 rows: five sections of a heading, four values and a reason, then a sixth section
// without a reason. Section 2 with item 3, for instance, lands at row 2 * 6 + 3 = 15.
std::vector<TYearOnYearRow> EquityRows() {
    static const char* const headings[] = {"一、股本：", "二、资本公积：", "三、盈余公积：",
                                           "四、法定公益金：", "五、未分配利润：", "六、股东权益合计："};
    static const char* const items[2][5] = {{"    期初数", "    本期增加", "    本期减少", "    期末数", "    变动原因"},
                                            {"   期初数", "   本期增加", "   本期减少", "   期末数", "   变动原因"}};
    std::vector<TYearOnYearRow> rows;
    for (int s = 0; s < 6; ++s) {
        rows.push_back({TYearOnYearRow::Heading, headings[s], s, 0});
        // The second section's captions are indented by three blanks instead of four, hence its
        // own set.
        const auto& captions = items[s == 1 ? 1 : 0];
        // Items count from 1 in the data and captions from 0, so item 1 takes captions[0].
        for (int k = 1; k <= 4; ++k) rows.push_back({TYearOnYearRow::Value, captions[k - 1], s, k});
        if (s < 5) rows.push_back({TYearOnYearRow::Reason, captions[4], s, s});
    }
    return rows;
}

}  // namespace

// Both plans are built on the first call and live until the program ends, so the returned
// reference may be kept.
const std::vector<TYearOnYearRow>& YearOnYearRows(TYearOnYearKind kind) {
    static const std::vector<TYearOnYearRow> impairment = ImpairmentRows();
    static const std::vector<TYearOnYearRow> equity = EquityRows();
    return kind == TYearOnYearKind::Impairment ? impairment : equity;
}

std::pair<QString, QString> YearOnYearCaptions(std::uint32_t selectedDate) {
    if (selectedDate == 0) return {U("本年数"), U("上年同期数")};
    const auto text = [](std::int64_t date) {
        return QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(date)));
    };
    // Taking 10000 off a yyyymmdd number lowers the year alone: 20061231 becomes 20051231. The
    // widening comes first so that the subtraction is signed and a value below 10000 cannot wrap
    // round.
    return {U("本年数 (") + text(selectedDate) + U(")"),
            U("上年同期数 (") + text(static_cast<std::int64_t>(selectedDate) - 10000) + U(")")};
}

std::vector<std::array<QString, 3>> ImpairmentCells(const f10::TStockJZZBData& data, double divisor) {
    std::vector<std::array<QString, 3>> cells;
    for (const TYearOnYearRow& row : YearOnYearRows(TYearOnYearKind::Impairment))
        cells.push_back({U(row.caption), Money(data.Current(row.section), divisor), Money(data.PriorYear(row.section), divisor)});
    return cells;
}

std::vector<std::array<QString, 3>> EquityChangesCells(const f10::TStockQYZJData& data, double divisor) {
    std::vector<std::array<QString, 3>> cells;
    for (const TYearOnYearRow& row : YearOnYearRows(TYearOnYearKind::EquityChanges)) {
        // Each case adds exactly one entry, because FillTable pairs cells and plan rows by index.
        // A new row kind needs a case here, or the rows after it would take the wrong style.
        switch (row.kind) {
            case TYearOnYearRow::Heading: cells.push_back({U(row.caption), QString(), QString()}); break;
            case TYearOnYearRow::Value:
                cells.push_back({U(row.caption), Money(data.Current(row.section, row.item), divisor),
                                 Money(data.PriorYear(row.section, row.item), divisor)});
                break;
            case TYearOnYearRow::Reason:
                cells.push_back({U(row.caption), GbText(data.Reasons[row.item]), QStringLiteral("-")});
                break;
        }
    }
    return cells;
}

namespace {

TListPagePlan YearOnYearPlan(TYearOnYearKind kind, std::string_view area) {
    const bool impairment = kind == TYearOnYearKind::Impairment;
    const bool bond = area == f10::kConvertibleArea;
    TListPagePlan plan;
    plan.module = impairment ? 19 : 20;
    plan.width = impairment ? 600 : 833;
    plan.title = impairment ? U(" 资产减值准备明细表 ") : U("  股东权益增减变动表 ");
    plan.dates = true;
    plan.units = true;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const int first = impairment ? 220 : 243;
    plan.columns = {{U("项目"), first, Qt::AlignLeft | Qt::AlignVCenter, csTitle},
                    {U("本年数"), (plan.width - 28 - first) / 2, right},
                    {U("上年同期数"), 0, right}};
    if (bond) {
        // The bond's impairment page keeps its own narrower size; both tables have their own widths.
        if (impairment) plan.width = 661;
        const int widths[2][3] = {{132, 217, 214}, {150, 140, 140}};
        // The flag serves as the index: false picks the equity widths, true the impairment ones.
        // These replace the widths worked out above, so the changed page width does not feed into
        // them.
        for (int c = 0; c < 3; ++c) plan.columns[c].width = widths[impairment][c];
    }
    return plan;
}

}  // namespace

TYearOnYearFrame::TYearOnYearFrame(TYearOnYearKind kind, std::string_view area)
    : TListPage(YearOnYearPlan(kind, area)), kind_(kind) {
    List()->setObjectName("TLInfo");
    EnableExportWithDates = true;
    if (kind == TYearOnYearKind::Impairment) {
        auto* held = TakeDatedItem(f10::NewImpairmentItem(area));
        item_ = held;
        // The lambda keeps the item's concrete type, which item_ loses as a base pointer. It holds
        // a plain pointer, so it must not be called once the item is freed, and Data() must be
        // non-null by the time it runs.
        cells_ = [held](double divisor) { return ImpairmentCells(*held->Data(), divisor); };
    } else {
        auto* held = TakeDatedItem(f10::NewEquityChangesItem(area));
        item_ = held;
        cells_ = [held](double divisor) { return EquityChangesCells(*held->Data(), divisor); };
    }
    DateText = [](std::uint32_t date) { return QString::fromStdString(f10::TTimeUtil::IntToDateText(date)); };
    Fill = [this](TF10ListView* list, double divisor) { FillTable(list, divisor); };
    // Comes last, when cells_, DateText and Fill are all in place.
    PostRefill();
}

bool TYearOnYearFrame::SameClassAs(const TChildBaseFrame& other) const {
    const auto* page = dynamic_cast<const TYearOnYearFrame*>(&other);
    // Both statements use this one class, so comparing types alone would let an impairment page
    // stand in for an equity changes page. For a frame of another class the cast gives null and
    // the answer is false.
    return page && page->kind_ == kind_;
}

void TYearOnYearFrame::FillTable(TF10ListView* list, double divisor) {
    // The captions follow the date picked, so they are set again on each fill; column 0 keeps its
    // caption from the plan.
    const auto [current, prior] = YearOnYearCaptions(DateCombo()->SelectedDate());
    list->headerItem()->setText(1, current);
    list->headerItem()->setText(2, prior);
    const auto& rows = YearOnYearRows(kind_);
    const std::vector<std::array<QString, 3>> cells = cells_(divisor);
    TListFill fill(list);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        // Passing the list as parent appends the row and gives the list ownership of it.
        auto* row = new QTreeWidgetItem(list, {cells[r][0], cells[r][1], cells[r][2]});
        // A reason reads from the left.
        const bool reason = rows[r].kind == TYearOnYearRow::Reason;
        row->setTextAlignment(1, reason ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        list->SetBoldRow(row, rows[r].kind == TYearOnYearRow::Heading);
    }
}

}  // namespace corvane
