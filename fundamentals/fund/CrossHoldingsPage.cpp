// The management company's cross holdings page.
#include "fundamentals/fund/CrossHoldingsPage.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLegend>
#include <QToolButton>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageFormat.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::kCentre;
using fund::kRight;

constexpr std::uint32_t WM_CROSS_HOLDINGS_DATA = 1124;
constexpr std::uint32_t WM_CROSS_HOLDINGS_DATELIST = 1125;
constexpr unsigned kCrossHoldingsHistoryBar = 15381376;
constexpr unsigned kRowOdd = 16777215;
constexpr unsigned kRowEven = 15663103;
constexpr TModule kHoldingsModule = 32;

using platform::U;

// Columns, bands and cell indices go together: FillStocks writes columns 0 to 9 by number, and
// ClickCell treats 0 as the stock and 5 as the fund. Moving or adding a column means changing all
// three places.
TListPagePlan CrossPlan() {
    TListPagePlan plan;
    plan.module = 46;
    plan.width = 760;
    plan.title = U(" 基金管理公司交叉持仓 ");
    plan.dates = true;
    plan.dateCaption = U(" 报告日期 ");
    plan.caption = QStringLiteral(" ");  // the company's name once a report arrives
    // No "-" on this page: zeros keep their digits.
    plan.columns = {{U("个股"), 90, kCentre, csNoDash},       {U("持仓量(万)"), 75, kRight, csNoDash},
                    {U("占A股比例"), 65, kRight, csNoDash},   {U("增减(万)"), 65, kCentre, csNoDash},
                    {U("增减比例"), 60, kRight, csNoDash},    {U("持有基金"), 100, kCentre, csNoDash},
                    {U("持有量(万)"), 70, kRight, csNoDash},  {U("占A股比例"), 65, kRight, csNoDash},
                    {U("增减(万)"), 65, kRight, csNoDash},    {U("增减比例"), 0, kRight, csNoDash}};
    // Each band gives its heading, first column and number of columns: 1 + 4 + 5 covers the ten
    // columns above, with the stock's own column left without a heading.
    plan.bands = {{QString(), 0, 1}, {U("合计数"), 1, 4}, {U("明细数"), 5, 5}};
    plan.emptyHeight = 91;
    plan.footnote = U("本栏目反映的是同一基金管理公司旗下的基金交叉持有某一只个股的情况，\r"
                      "即只有当个股被两只以及两只以上的基金持有时才做统计，对于只有一只基金持有的个股不在统计范围内。\r"
                      "所以对于考察本期和上期变动的数值“增减”和“增减比例”项目中，明细数相加不一定等于合计数。");
    plan.dateListMessage = WM_CROSS_HOLDINGS_DATELIST;
    plan.dataMessage = WM_CROSS_HOLDINGS_DATA;
    return plan;
}

// Closes the floating panel on a click of "关闭该窗口".
class TCloseOnClick : public QObject {
public:
    // The panel is both the filter's target and its QObject parent, so the filter is deleted with
    // the panel and panel_ can't outlive it.
    explicit TCloseOnClick(QWidget* panel) : QObject(panel), panel_(panel) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) panel_->hide();
        // The base filter returns false, so the label still receives the event after the panel is
        // hidden.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* panel_;
};

}  // namespace

// Builds the float once, hidden, and hooks the page into TListPage through its function members.
// Dates clears what belongs to the old report, Fill puts a report into the list through
// FillStocks, and cell clicks go to ClickCell, which either fills and shows the float or moves to
// a fund's holdings.
TFundGSCCFrame::TFundGSCCFrame() : TListPage(CrossPlan()) {
    List()->setObjectName("TLInfo");
    List()->setSelectionMode(QAbstractItemView::NoSelection);
    Caption()->setFont(ViewerFont(14));

    float_ = new QFrame(this);
    float_->setObjectName("pnlFloat");
    float_->setFrameShape(QFrame::Box);
    SetBackground(float_, 15461355);
    float_->resize(kFloatWidth, kFloatHeight);
    auto* close = new QToolButton(float_);
    close->setObjectName("btnHideHistory");
    close->setText(U("×"));
    close->setGeometry(kFloatWidth - 22, 2, 20, 18);
    connect(close, &QToolButton::clicked, float_, &QWidget::hide);
    TChartModel pie = SharesPieModel(U("当期数据所占比例"));
    nowChart_ = new TPageChart(pie, float_);
    nowChart_->setObjectName("chrNow");
    // Half of 557 is 278 in whole numbers, so the pie spans x 2 to 276 and the bars 278 to 554.
    // Both run from y 22 to 218, which leaves room for the close button above and the 20 pixel
    // strip below.
    nowChart_->setGeometry(2, 22, kFloatWidth / 2 - 4, kFloatHeight - 44);
    TChartModel bars = BarChartModel(U("万股            最近持仓数据"), TSeriesKind::Bar, U("HistoryBar"),
                                     WinColor(kCrossHoldingsHistoryBar));
    bars.reversed = true;
    bars.valueMarks = true;
    bars.markFormat = U("#,##0.##");
    bars.valueFormat = U("#,##0");
    historyChart_ = new TPageChart(bars, float_);
    historyChart_->setObjectName("chrHistory");
    historyChart_->setGeometry(kFloatWidth / 2, 22, kFloatWidth / 2 - 2, kFloatHeight - 44);
    auto* bottom = new QLabel(U("关闭该窗口"), float_);
    bottom->setObjectName("RzPanel15");
    bottom->setAlignment(Qt::AlignCenter);
    bottom->setGeometry(0, kFloatHeight - 20, kFloatWidth, 20);
    // A QLabel has no clicked signal, hence the event filter.
    bottom->installEventFilter(new TCloseOnClick(float_));
    float_->hide();
    HoldFloat(float_);

    ForwardCellClicks([this](int row, int column) { ClickCell(row, column); });

    item_ = TakeDatedItem(
        fund::NewDatedItem<f10::TFundGSCCFile>(kFundGSCCFiles, &fund::StampPositive<f10::TFundGSCCData>));
    DateText = &fund::ComboDateText;
    // The capture copies the function Dates holds before the assignment, so dates() calls the
    // earlier one and not this lambda. Whatever sets Dates must therefore run before this line.
    Dates = [this, dates = Dates] {
        float_->hide();
        Caption()->clear();
        return dates();
    };
    Fill = [this](TF10ListView* list, double) { FillStocks(list); };
}

void TFundGSCCFrame::DoClick() {
    TListPage::DoClick();
    float_->hide();
}

// Turns the item's current record into rows: one per fund, with the stock's name and totals only
// on its first row. StockOfRow and ClickCell find their way back from a row to the record by this
// layout.
void TFundGSCCFrame::FillStocks(TF10ListView* list) {
    float_->hide();
    fundsPie_ = {};
    historyBars_ = {};
    // The shared pointer keeps this record alive while its rows are listed, so a later click reads
    // the same report that filled them.
    shown_ = item_->Data();
    // With no record the empty one stands in: the loop adds no rows and export is switched off.
    const f10::TFundGSCCData empty;
    const f10::TFundGSCCData& rec = shown_ ? *shown_ : empty;
    // The unit of the holdings below it: their columns are in 10,000 shares.
    Caption()->setText(shown_ ? ConvertText(rec.Company.Text()) + U("旗下基金交叉持仓情况  单位：万股") : QString());
    {
        // The fill object lives to the end of this block, so it is gone before EnableExportWith
        // runs.
        TListFill fill(list);
        int stock = 0;
        for (const f10::TFundGSCC_StockRec& share : rec.Shares) {
            // The colour follows the stock's number, not the row's, so all rows of one stock share
            // it.
            const unsigned colour = stock % 2 == 0 ? kRowOdd : kRowEven;  // the first stock white
            auto addRow = [&] {
                auto* row = new QTreeWidgetItem(list);
                for (int c = 0; c < list->columnCount(); ++c) {
                    row->setTextAlignment(c, list->Columns()[static_cast<std::size_t>(c)].align);
                    // Every cell is coloured, also those that stay blank on a stock's later rows,
                    // so the stripe has no gaps.
                    TF10ListView::SetMarkedCell(row, c, false, colour);
                }
                return row;
            };
            QTreeWidgetItem* row = addRow();
            row->setText(0, ConvertText(share.Share.Text()));
            row->setText(1, AmountText(share.Holding));
            row->setText(2, PercentText(share.Ratio));
            row->setText(3, AmountText(share.Change));
            row->setText(4, PercentText(share.ChangeRatio));
            TF10ListView::SetLinkCell(row, 0, !row->text(0).isEmpty());
            for (std::size_t j = 0; j < share.Funds.size(); ++j) {
                // The first fund shares the stock's row: three funds take three rows, and a stock
                // without funds still keeps its one.
                if (j > 0) row = addRow();
                const f10::TFundGSCC_Detail& fund = share.Funds[j];
                row->setText(5, ConvertText(fund.Fund.Text()));
                row->setText(6, AmountText(fund.Holding));
                row->setText(7, PercentText(fund.Ratio));
                row->setText(8, AmountText(fund.Change));
                row->setText(9, PercentText(fund.ChangeRatio));
                TF10ListView::SetLinkCell(row, 5, !row->text(5).isEmpty());
            }
            ++stock;
        }
    }
    EnableExportWith(!rec.Shares.empty());
}

// Counts the rows with a stock name from the top down to this one. With two funds under the first
// stock and three under the second, row 3 has names above it on rows 0 and 2, so the count is 2
// and the result 1.
int TFundGSCCFrame::StockOfRow(int row) const {
    int stocks = 0;
    for (int r = 0; r <= row && r < List()->topLevelItemCount(); ++r)
        if (!List()->topLevelItem(r)->text(0).isEmpty()) ++stocks;
    return stocks - 1;
}

void TFundGSCCFrame::ClickCell(int row, int column) {
    float_->hide();
    fundsPie_ = {};
    historyBars_ = {};
    // topLevelItem gives null for a row outside the list, so such a click only closes the float.
    QTreeWidgetItem* node = List()->topLevelItem(row);
    if (!node || !shown_) return;
    if (column == 0 && !node->text(0).isEmpty()) {
        ShowStockCharts(StockOfRow(row));
        const QRect cell = List()->visualRect(List()->indexFromItem(node, 0));
        const QPoint at = List()->mapTo(this, QPoint(cell.right(), cell.top() + 5));
        // The float opens at the right edge of the name's cell but is held inside the page's
        // width: 760 - 557 lets x reach 203 at most.
        float_->move(std::min(at.x(), Plan().width - kFloatWidth), at.y());
        float_->raise();
        float_->show();
    } else if (column == 5 && codeTable_) {
        // The fund by its name as the record holds it: an unknown name does nothing.
        const int stock = StockOfRow(row);
        // Walks up to the row with the stock's name; the distance is the fund's index. For a stock
        // that starts on row 2, a click on row 4 gives 2, its third fund.
        int first = row;
        while (first > 0 && List()->topLevelItem(first)->text(0).isEmpty()) --first;
        const auto& funds = shown_->Shares[static_cast<std::size_t>(stock)].Funds;
        const auto j = static_cast<std::size_t>(row - first);
        // A stock without funds has a row but no entry at index 0, so a click there ends here.
        if (j >= funds.size()) return;
        const std::int32_t number = codeTable_->NumberOfCode(funds[j].Fund.Text());
        if (number > 0) GoToSecurityModule(kHoldingsModule, codeTable_->InnerCodeOfNumber(number));
    }
}

// Needs shown_ to be set, which ClickCell checks first. The series are kept in members as well as
// handed to the charts, so FundsPie and HistoryBars report what is drawn.
void TFundGSCCFrame::ShowStockCharts(int stock) {
    if (stock < 0 || stock >= static_cast<int>(shown_->Shares.size())) return;
    const f10::TFundGSCC_StockRec& share = shown_->Shares[static_cast<std::size_t>(stock)];
    fundsPie_ = {TSeriesKind::Pie, U("NowPie"), {}, {}};
    for (std::size_t j = 0; j < share.Funds.size(); ++j)
        fundsPie_.points.push_back({share.Funds[j].Holding, ConvertText(share.Funds[j].Fund.Text()), SeatColour(j)});
    nowChart_->SetSeries({fundsPie_});
    historyBars_ = {TSeriesKind::Bar, U("HistoryBar"), WinColor(kCrossHoldingsHistoryBar), {}};
    for (const f10::TFundGSCC_Last6& h : share.History)
        historyBars_.points.push_back({h.Holding, MonthText(h.Date), historyBars_.colour});
    historyChart_->SetSeries({historyBars_});
}

}  // namespace corvane
