// The fund income statement and balance sheet.
#include "fundamentals/fund/StatementPages.h"

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/FundPageKit.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::F;
using fund::kLeft;
using fund::kRight;
using Income = f10::TFundLRFPData;
using Balance = f10::TFundZCFZData;

using platform::U;
// Turns the integer date that the page plan's date list carries into the text shown for it.
QString ReportDateText(std::uint32_t date) { return QString::fromStdString(f10::TTimeUtil::IntToDateText(date)); }

// Label i names Rows[i] of the income record, because FundIncomeCells uses one index for both. A
// label inserted, dropped or moved shifts the figures of those after it, and with fewer than 45
// texts the array would still compile but end in null pointers.
constexpr int kIncomeRows = 45;
const char* const kIncomeLabels[kIncomeRows] = {
    "一、收入", " 证券差价收入合计", "  股票差价收入", "  债券差价收入", "  国债差价收入", "  可转债差价收入",
    "  买入返售证券收入", " 投资收入合计", "  债券利息收入", "  存款利息收入", "  股息收入", "  回购利息收入",
    " 其他收入合计", "  发行(扩募)费用结余收入", "  申购冻结利息收入", "  其他收入", "  额定发行费用余额",
    "  额定扩募费用余额", "  扩募中向基金持有人送基金份额", "  扩募中发起人购买基金单位的溢价部分",
    "  基金资产移交基准日前未分配收益", "二、费用", "  管理费", "  业绩报酬", "  托管费", "  回购交易费用",
    "  卖出回购证券支出", "  其他费用合计", "    上市年费", "    会计师费", "    律师费", "    信息披露费",
    "    分红手续费", "    其他费用", "三、净收益", "  加：未实现利得", "        基金份额调整影响数",
    "四、基金经营业绩", "  收益分配", "  本期净收益", "   加：期初净收益", "   加：以前年度损益调整",
    "  可分配净收益", "  减：本期已分配净收益", " 期末基金未分配净收益"};

// A balance-sheet side: the label, and the value's index in the record's assets or liabilities
// (-1: a heading or an empty cell).
struct TBalanceRow {
    const char* left;
    int asset;
    const char* right;
    int liability;
};
// The grid row comes from the position in this table, while the figures are picked by index, so an
// empty right cell does not shift what follows. Counting from 0, row 12 shows asset 11 and no
// liability, and row 14 pairs asset 13 with liability 11.
const TBalanceRow kBalanceRows[] = {
    {"资产", -1, "负债", -1},
    {"  银行存款", 0, "  应付账款", 0},
    {"  清算备付金", 1, "  应付交易清算款", 1},
    {"  交易保证金", 2, "  应付基金管理费", 2},
    {"  应收账款", 3, "  应付基金托管费", 3},
    {"  应收交易清算款", 4, "  应付佣金", 4},
    {"  应收股利", 5, "  应付利息", 5},
    {"  应收利息", 6, "  应付收益", 6},
    {"  证券清算款", 7, "  其他应付款项", 7},
    {"  应收申购款", 8, "  卖出回购证券", 8},
    {"  其他应收款项", 9, "  预提费用", 9},
    {"  股票投资市值", 10, " 负债总计", 10},
    {"      股票投资成本", 11, "", -1},
    {"      股票投资估值增值", 12, "持有人权益", -1},
    {"  债券投资市值", 13, "  实收基金", 11},
    {"      债券投资成本", 14, "  未实现利得", 12},
    {"      买入返售债券", 15, "  未实现估值增值", 13},
    {"      债券投资估值增值", 16, "  未分配收益", 14},
    {"      可转换债券投资成本", 17, "", -1},
    {"      可转换债券投资估值增值", 18, " 持有人权益合计", 15},
    {"资产总计", 19, "负债及持有人权益合计", 16},
    {"*基金资产净值", 20, "*基金单位净值", 17},
};
// An index into Liabilities, not a grid row. It has to follow the last entry of kBalanceRows if
// the liabilities are renumbered.
constexpr int kUnitNetValue = 17;  // yuan per unit: no money unit divides it

// Holds what the two statements have in common. The callers add their own extras, a fixed height
// or a footnote, to the returned plan before they build the page from it.
TListPagePlan StatementPlan(TModule module, const char* title, std::vector<TColumnPlan> columns) {
    TListPagePlan plan;
    plan.module = module;
    plan.width = 700;
    plan.title = U(title);
    plan.dates = true;
    plan.units = true;
    plan.columns = std::move(columns);
    plan.dateListMessage = 1124;
    plan.dataMessage = 1125;
    return plan;
}

// A grid row's label cell alone (a heading without a value, or an empty right side).
template <class R>
TGridCell<R> LabelOnly(int row, int column, const char* label) {
    // The caller passes the label's column and the cell is placed one to the right, where a value
    // would stand: column 2 gives a cell in column 3, the same as for the liabilities that have
    // figures.
    TGridCell<R> cell{0, row, column + 1, {}};
    cell.field.column.caption = U(label);
    cell.field.format = TValueFormat::Custom;
    // The custom formatter returns empty text, so the value column stays blank beside a heading
    // instead of showing a number.
    cell.field.custom = [](const TCell&) { return QString(); };
    return cell;
}

template <class R>
bool Stamped(const R& r) {
    // The constructor hands this to the dated item as the test of a decoded record: a stamp of 0
    // does not pass.
    return r.Stamp > 0;
}

}  // namespace

const std::vector<TGridCell<Income>>& FundIncomeCells() {
    // Built on the first call and kept until the program ends. TFundStatementFrame stores a
    // reference to this vector, so a list returned by value would leave the page with a dangling
    // one.
    static const std::vector<TGridCell<Income>> cells = [] {
        std::vector<TGridCell<Income>> c;
        for (int i = 0; i < kIncomeRows; ++i) {
            // The index is captured by value because the getter runs long after the loop has
            // ended.
            c.push_back({0, i, 1, F<Income>(U(kIncomeLabels[i]), TValueFormat::Money,
                                            [i](const Income& r) { return r.Rows[i].ThisYear; }, kRight)});
            // Last year's figure shares the row with this year's. Its caption is empty because the
            // cell before it already carries the row's label.
            c.push_back({0, i, 2, F<Income>(QString(), TValueFormat::Money,
                                            [i](const Income& r) { return r.Rows[i].LastYear; }, kRight)});
        }
        return c;
    }();
    return cells;
}

const std::vector<TGridCell<Balance>>& FundBalanceCells() {
    static const std::vector<TGridCell<Balance>> cells = [] {
        std::vector<TGridCell<Balance>> c;
        int row = 0;
        for (const TBalanceRow& r : kBalanceRows) {
            if (r.asset < 0) {
                c.push_back(LabelOnly<Balance>(row, 0, r.left));
            } else {
                const int a = r.asset;
                c.push_back({0, row, 1, F<Balance>(U(r.left), TValueFormat::Money,
                                                   [a](const Balance& b) { return b.Assets[a]; }, kRight)});
            }
            if (r.liability < 0) {
                c.push_back(LabelOnly<Balance>(row, 2, r.right));
            } else {
                const int l = r.liability;
                // Money values are divided by the chosen unit, plain numbers are not. With a unit
                // of 10,000, a total of 20,000,000 shows as 2,000 while a net value of 1.05 per
                // unit stays 1.05.
                const auto format = l == kUnitNetValue ? TValueFormat::Number : TValueFormat::Money;
                c.push_back({0, row, 3, F<Balance>(U(r.right), format,
                                                   [l](const Balance& b) { return b.Liabilities[l]; }, kRight)});
            }
            ++row;
        }
        return c;
    }();
    return cells;
}

const std::vector<QString>& FundIncomeHeadings() {
    // Written without the leading spaces of the row labels, since ResetView trims a label before
    // it looks it up here. A label reworded in the row table must be reworded here too, or it
    // loses its bold type.
    static const std::vector<QString> headings = {U("一、收入"), U("二、费用"), U("三、净收益"), U("四、基金经营业绩"),
                                                  U("期末基金未分配净收益")};
    return headings;
}

const std::vector<QString>& FundBalanceHeadings() {
    static const std::vector<QString> headings = {U("资产"), U("负债"), U("负债总计"), U("持有人权益"),
                                                  U("持有人权益合计"), U("负债及持有人权益合计"), U("资产总计")};
    return headings;
}

template <class File>
TFundStatementFrame<File>::TFundStatementFrame(const TListPagePlan& plan, const f10::TModuleFiles& files,
                                                 const std::vector<TGridCell<Record>>& cells,
                                                 const std::vector<QString>& headings)
    : TListPage(plan), cells_(cells), headings_(headings) {
    List()->setObjectName("TLInfo");
    DateCombo()->setObjectName("comboDateList");
    item_ = TakeDatedItem(fund::NewDatedItem<File>(files, &Stamped<Record>));
    EnableAnalysisWithDates = true;
    DateText = &ReportDateText;
    Fill = [this](TF10ListView* list, double divisor) {
        // The local pointer keeps the report alive during the fill. Without a report a default
        // record is used, so the value cells are written again and do not keep the figures of an
        // earlier one.
        const auto data = item_->Data();
        FillGrid<Record>(list, data ? *data : Record{}, cells_, divisor);
    };
    // Inside the constructor this call reaches this class's own version. It reads cells_ and
    // headings_, which the initialiser list has set, and it comes before Refit so that the page is
    // fitted with its rows in place.
    ResetView();
    Refit();
}

template <class File>
void TFundStatementFrame<File>::ResetView() {
    // Labels go first: the loop below works on the rows and texts this call leaves in the list.
    WriteGridLabels<Record>(List(), cells_);
    for (int r = 0; r < List()->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = List()->topLevelItem(r);
        // Only title columns are compared, so a value never turns bold. " 负债总计" matches once
        // trimmed, while "  应付账款" matches nothing and is set to plain type explicitly.
        for (int c = 0; c < List()->columnCount(); ++c)
            if (List()->Columns()[c].style & csTitle)
                TF10ListView::SetBoldCell(row, c, std::find(headings_.begin(), headings_.end(), row->text(c).trimmed()) != headings_.end());
    }
}

std::unique_ptr<TFundLRFPFrame> NewFundIncomePage() {
    TListPagePlan plan = StatementPlan(50, " 基金利润及利润分配表 ",
                                       {{U("项目"), 260, kLeft, csTitle}, {U("本年数"), 0, kRight}, {U("上年数"), 0, kRight}});
    // The 45 rows of 17 pixels set below take 765 of these 839 pixels, so a change to the row
    // count or row height has to be matched here.
    plan.fixedHeight = 839;
    auto page = std::make_unique<TFundLRFPFrame>(plan, kFundLRFPFiles, FundIncomeCells(), FundIncomeHeadings());
    page->List()->SetRowHeight(17);
    return page;
}

std::unique_ptr<TFundZCFZFrame> NewFundBalancePage() {
    // Labels stand in columns 0 and 2 and values in 1 and 3, the positions that FundBalanceCells
    // writes to.
    TListPagePlan plan = StatementPlan(49, " 基金资产负债表 ",
                                       {{U("资    产"), 180, kLeft, csTitle},
                                        {QString(), 0, kRight},
                                        {U("负债及持有人权益"), 160, kLeft, csTitle},
                                        {QString(), 0, kRight}});
    plan.footnote = U("说明：标注\"*\"的数据项日期为报表日期");
    return std::make_unique<TFundZCFZFrame>(plan, kFundZCFZFiles, FundBalanceCells(), FundBalanceHeadings());
}

// The member functions are defined in this source file, so these two instantiations are what other
// files link against. A page for a further file type needs its own line here.
template class TFundStatementFrame<f10::TFundLRFPFile>;
template class TFundStatementFrame<f10::TFundZCFZFile>;

}  // namespace corvane
