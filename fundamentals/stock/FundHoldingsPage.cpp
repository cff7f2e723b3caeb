// The fund holdings page.
#include "fundamentals/stock/FundHoldingsPage.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

// Shows which funds hold a stock at a chosen report date, with a chart of the total holding over
// time, a pie of the share held and a floating chart for one fund. The data item reports through
// three posted messages, and PageMessage gives each its own refill: holdings, total history or
// date list. FundRows, FundPie and the two bar functions turn records into plain values, and the
// frame's methods draw them. FillHoldings keeps the record in shown_ and an index into it in each
// row, which ClickCell uses to find the clicked fund, so rows and shown_ must be replaced
// together.
constexpr std::uint32_t WM_HOLDINGS = 1124;
// The dividends page gives the same number another meaning. Each page decodes these numbers in its
// own PageMessage, so they need to be distinct only within one page.
constexpr std::uint32_t WM_FUND_HOLDINGS_HISTORY = 1125;
constexpr std::uint32_t WM_FUND_HOLDINGS_DATELIST = 1126;
constexpr TModule kFundPortfolioModule = 32;
constexpr int kFundHoldingsTitleHeight = 25;
constexpr int kChartsHeight = 260;
constexpr int kHistoryWidth = 520;
// The floating history panel: its least width, its chart's and its close bar's heights, and the
// room of the close button in its caption.
constexpr int kHistoryPanelWidth = 420, kHistoryChartHeight = 190, kHistoryCloseHeight = 26;
constexpr int kHistoryButton = 22;
// The two report colours also carry meaning: FillHistory tells the kind of a report by comparing a
// bar's colour with kQuarterColour. They must stay different from each other.
constexpr unsigned kHalfYearColour = 0xE29650;
constexpr unsigned kQuarterColour = 0x25C1FF;
constexpr unsigned kCompanyColour = 0xF7FBFF;
// Rows are grouped by company, so a row's position is not the fund's index in the record. The
// index is stored under this role in column 0.
constexpr int kFundIndexRole = Qt::UserRole + 70;
// These positions must match the order given to SetColumns in the constructor. Columns 3 and 4 are
// written by plain number in FillHoldings.
constexpr int kColumnCompany = 0, kColumnName = 1, kColumnShares = 2, kColumnInnerCode = 5;

using platform::U;

}  // namespace

// The remainder keeps month and day: 20240331 gives 331 and 20240930 gives 930, both quarterly.
// Any other date, such as 20240630 or 20241231, counts as a half-year or annual report.
bool IsQuarterReport(std::uint32_t date) { return date % 10000 == 331 || date % 10000 == 930; }
unsigned FundReportColour(std::uint32_t date) { return IsQuarterReport(date) ? kQuarterColour : kHalfYearColour; }

// Groups funds by company with one heading row each. Companies stay in the order of their first
// fund, but each later fund goes directly under the heading, so the further funds of a company end
// up reversed: A1, B1, A2, A3 becomes A1, A3, A2, B1.
std::vector<TFundRow> FundRows(const std::vector<f10::TStockJJCCInFundRec>& funds) {
    std::vector<TFundRow> rows;
    for (std::size_t i = 0; i < funds.size(); ++i) {
        const std::string company = funds[i].Company.Text();
        const auto head = std::find_if(rows.begin(), rows.end(), [&](const TFundRow& row) {
            // Only heading rows are compared, so the search finds the top of a group and not a row
            // inside it.
            return row.companyShown && funds[row.fund].Company.Text() == company;
        });
        if (head == rows.end()) {
            rows.push_back({i, true, false});
        } else {
            // The flag is set before the insert, because inserting into a vector can invalidate
            // head. It marks companies with more than one fund.
            head->companyHeadsGroup = true;
            rows.insert(head + 1, {i, false, false});
        }
    }
    return rows;
}

std::vector<std::pair<QString, double>> FundPie(const std::vector<f10::TStockJJCCInFundRec>& funds) {
    double sum = 0;
    for (const f10::TStockJJCCInFundRec& fund : funds) sum += fund.PercentOfTradable;
    // The clamp keeps both slices between 0 and 100. Shares of 30 and 5 give 35 and 65, a sum of
    // 104 gives 100 and 0, and no funds at all give 0 and 100.
    const double held = std::clamp(sum, 0.0, 100.0);
    return {{U("基金持仓 "), held}, {U("非基金持仓"), 100 - held}};
}

std::vector<TFundBar> TotalHistoryBars(const std::vector<f10::TStockJJCCHistory>& rows, bool percent) {
    std::vector<TFundBar> bars;
    // Takes the first 12 rows in their given order; the chart's reversed setting puts the first
    // one at the right end. FundHistoryBars takes the last 12 instead.
    for (std::size_t i = 0; i < rows.size() && i < 12; ++i)
        bars.push_back({MonthText(rows[i].Date), percent ? rows[i].Percent : rows[i].Shares, FundReportColour(rows[i].Date)});
    return bars;
}

std::vector<TFundBar> FundHistoryBars(const std::vector<f10::TStockJJCCHistory>& rows) {
    std::vector<TFundBar> bars;
    const std::size_t start = rows.size() > 12 ? rows.size() - 12 : 0;
    // Walks from the last row back to start. With 15 rows start is 3, and rows 14 down to 3 are
    // taken. Counting i one above the row it reads lets the unsigned loop end at 0 without
    // wrapping, and an empty history gives no bars.
    for (std::size_t i = rows.size(); i > start; --i)
        bars.push_back({MonthText(rows[i - 1].Date), rows[i - 1].Shares, FundReportColour(rows[i - 1].Date)});
    return bars;
}

TJJCCFrame::TJJCCFrame() {
    SetModule(6);
    setFixedWidth(kWidth);

    auto* titleRow = new QWidget(this);
    titleRow->setGeometry(0, 0, kWidth, 30);
    QLabel* caption = nullptr;
    NewTitleBar(titleRow, U(" 报告期 "), 30, &caption)->setGeometry(0, 0, 80, 30);
    ComboDateList_ = new TDateCombo(titleRow);
    ComboDateList_->setObjectName("ComboDateList");
    ComboDateList_->setGeometry(80, 4, 150, 22);
    ComboDateList_->OnDateChosen = [this](std::uint32_t date) { SelectDate(date); };
    NewTitleBar(titleRow, U(" 基金持仓 "), 30)->setGeometry(235, 0, 200, 30);

    RzPanel1_ = new QWidget(this);
    RzPanel1_->setObjectName("RzPanel1");
    RzPanel1_->setGeometry(0, 30, kWidth, kChartsHeight);
    TChartModel total;
    total.legend = true;
    total.reversed = true;  // the first row at the right end
    chrTotalHistory_ = new TPageChart(total, RzPanel1_);
    chrTotalHistory_->setObjectName("chrTotalHistory");
    // The chart ends 20 pixels above the panel's bottom, which leaves the strip for the footnote
    // label below.
    chrTotalHistory_->setGeometry(0, 0, kHistoryWidth, kChartsHeight - 20);
    btnViewProportion_ = new QToolButton(RzPanel1_);
    btnViewCount_ = new QToolButton(RzPanel1_);
    btnViewProportion_->setObjectName("btnViewProportion");
    btnViewCount_->setObjectName("btnViewCount");
    btnViewProportion_->setText(U("%"));
    btnViewCount_->setText(U("量"));
    btnViewProportion_->setToolTip(U("切换到历史占流通A股比例"));
    btnViewCount_->setToolTip(U("切换到历史持股数量"));
    btnViewProportion_->setGeometry(kHistoryWidth - 60, 4, 26, 22);
    btnViewCount_->setGeometry(kHistoryWidth - 32, 4, 26, 22);
    // The buttons are checkable but in no exclusive group, so SetChartMode sets the state of both.
    for (auto* button : {btnViewProportion_, btnViewCount_}) button->setCheckable(true);
    connect(btnViewProportion_, &QToolButton::clicked, this, [this] { SetChartMode(true); });
    connect(btnViewCount_, &QToolButton::clicked, this, [this] { SetChartMode(false); });
    auto* foot = new QLabel(U("注：季报中基金只公布占其持仓净值前十名的个股"), RzPanel1_);
    foot->setGeometry(8, kChartsHeight - 20, kHistoryWidth, 20);
    TChartModel percentPie = PieChartModel(U("占流通A股比例图"));
    percentPie.legend = true;
    percentPie.valueMarks = true;
    chrPercent_ = new TPageChart(percentPie, RzPanel1_);
    chrPercent_->setObjectName("chrPercent");
    chrPercent_->setGeometry(kHistoryWidth, 0, kWidth - kHistoryWidth, kChartsHeight);

    detailTitle_ = NewTitleBar(this, U(" 基金持仓明细 "), kFundHoldingsTitleHeight);
    pnlFunds_ = new QWidget(this);
    pnlFunds_->setObjectName("pnlFunds");
    TLFunds_ = new TF10ListView(pnlFunds_);
    TLFunds_->setObjectName("TLFunds");
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    TLFunds_->SetColumns({{U("基金管理公司"), 0},
                          {U("基金名称"), 180, Qt::AlignLeft | Qt::AlignVCenter, csLink},
                          {U("持股数量（万股）"), 150, right, csLink},
                          {U("占基金净值比例"), 0, right},
                          {U("占个股流通A股比例"), 150, right},
                          {QString(), 0}});
    // Column 3 is filled but not shown. The last column is hidden as well and carries the inner
    // code as text for ClickCell.
    TLFunds_->setColumnHidden(3, true);
    TLFunds_->setColumnHidden(kColumnInnerCode, true);
    TLFunds_->SetCellFocus(true);
    // The item is turned into a row number, which is -1 for an item that is not at the top level;
    // ClickCell accepts that as no row.
    connect(TLFunds_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int column) { ClickCell(TLFunds_->indexOfTopLevelItem(item), column); });

    // The floating panel of one fund's history, laid out for its caption when it is shown.
    pnlHistory_ = new QFrame(this);
    pnlHistory_->setObjectName("pnlHistory");
    static_cast<QFrame*>(pnlHistory_)->setFrameShape(QFrame::Box);
    SetBackground(pnlHistory_, kColorNote);
    pnlTop_ = new QLabel(pnlHistory_);
    pnlTop_->setObjectName("pnlTop");
    pnlTop_->setText(U("基金历史持仓变化图"));
    pnlTop_->setAlignment(Qt::AlignCenter);
    pnlTop_->setWordWrap(true);
    // Clear of the close button on the right, centred all the same.
    pnlTop_->setContentsMargins(kHistoryButton, 0, kHistoryButton, 0);
    SetBackground(pnlTop_, kColorNoteTitle);
    // A child of the caption, so it moves with it. The caption sits at the panel's origin, and
    // LayOutHistory can use the same coordinates for both.
    hideHistory_ = new QToolButton(pnlTop_);
    hideHistory_->setObjectName("btnHideHistory");
    hideHistory_->setText(QStringLiteral("×"));
    hideHistory_->setAutoRaise(true);
    connect(hideHistory_, &QToolButton::clicked, this, &TJJCCFrame::HideHistory);
    TChartModel one = BarChartModel(U("万股"), TSeriesKind::Bar, U("持股数量"), WinColor(kHalfYearColour));
    one.foot = U("日期");
    chrOneHistory_ = new TPageChart(one, pnlHistory_);
    chrOneHistory_->setObjectName("chrOneHistory");
    closeHistory_ = new QToolButton(pnlHistory_);
    closeHistory_->setObjectName("RzPanel13");
    closeHistory_->setText(U("关闭历史窗口"));
    closeHistory_->setAutoRaise(true);
    connect(closeHistory_, &QToolButton::clicked, this, &TJJCCFrame::HideHistory);
    // Needs the caption, both close buttons and the chart to exist, so it comes after all of them.
    LayOutHistory();
    pnlHistory_->hide();

    auto item = f10::NewFundHoldingsItem();
    // The plain pointer is kept before the owner is moved into SetDataItem; item_ does not own the
    // object.
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(WM_HOLDINGS)](f10::TF10DataItem&) { post(); });
    item_->SetOnSideReady(f10::kHistorySide, [post = PostHook(WM_FUND_HOLDINGS_HISTORY)](f10::TF10DataItem&) { post(); });
    item_->SetOnDatesReady([post = PostHook(WM_FUND_HOLDINGS_DATELIST)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // This and the two calls after it read from item_, so they must follow its creation.
    // SetChartMode also draws the total history for the first time.
    SetChartMode(false);
    FillDateList();
    FillHoldings();
}

void TJJCCFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
    // An open panel would still show a fund of the previous stock.
    pnlHistory_->hide();
}

void TJJCCFrame::SelectDate(std::uint32_t date) { item_->SelectDate(date); }

void TJJCCFrame::SetChartMode(bool percent) {
    // The mode is stored so that a history arriving later is drawn in the same unit.
    percent_ = percent;
    // A click on the button already checked has unchecked it by the time this runs; setting both
    // states puts that right.
    btnViewCount_->setChecked(!percent);
    btnViewProportion_->setChecked(percent);
    chrTotalHistory_->SetTitle(percent ? U("%             占流通A股比例变化图") : U("万股                数量变化图"));
    // Switching only redraws the history at hand: TotalHistoryBars picks the other figure from the
    // same rows.
    FillHistory();
}

void TJJCCFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    switch (msg) {
        case WM_HOLDINGS: FillHoldings(); break;
        case WM_FUND_HOLDINGS_HISTORY: FillHistory(); break;
        case WM_FUND_HOLDINGS_DATELIST: FillDateList(); break;
        default: break;
    }
}

void TJJCCFrame::FillDateList() {
    pnlHistory_->hide();
    const auto dates = item_->DateList();
    ComboDateList_->Fill(dates->Dates, [](std::uint32_t date) {
        return QString::fromStdString(f10::TTimeUtil::IntToDateText(date));
    });
}

void TJJCCFrame::FillHoldings() {
    pnlHistory_->hide();
    // Holding the record here keeps the one the rows were built from, so their stored indexes
    // still fit when a click comes later, even if the item has moved on to other data.
    shown_ = item_->Data();
    const auto& funds = shown_->Funds;
    {
        TListFill fill(TLFunds_);
        const auto right = Qt::AlignRight | Qt::AlignVCenter;
        for (const TFundRow& plan : FundRows(funds)) {
            const f10::TStockJJCCInFundRec& fund = funds[plan.fund];
            auto* row = new QTreeWidgetItem(TLFunds_);
            row->setData(0, kFundIndexRole, static_cast<qulonglong>(plan.fund));
            if (plan.companyShown) row->setText(kColumnCompany, GbText(fund.Company.Text()));
            // Only a heading with further funds under it is marked and coloured. A company with a
            // single fund gets an unmarked cell.
            TF10ListView::SetMarkedCell(row, kColumnCompany, plan.companyHeadsGroup,
                                        plan.companyHeadsGroup ? kCompanyColour : 0);
            row->setText(kColumnName, GbText(fund.FundName.Text()));
            row->setText(kColumnShares, AmountText(fund.Shares, 2));
            row->setText(3, AmountText(fund.PercentOfNetValue, 2) + '%');
            row->setText(4, AmountText(fund.PercentOfTradable, 2) + '%');
            // Without a code table the inner code is 0, which ClickCell takes as no place to go
            // to.
            const std::int64_t inner = codeTable_ ? codeTable_->InnerCodeOfNumber(fund.Number) : 0;
            row->setText(kColumnInnerCode, QString::number(inner));
            for (int c = 2; c <= 4; ++c) row->setTextAlignment(c, right);
        }
    }
    if (TLFunds_->topLevelItemCount() > 0 && OnExportEnabled) OnExportEnabled(true);
    // Here the colours only tell the slices apart, the funds' share first and the rest second.
    // They say nothing about the kind of report.
    chrPercent_->SetPoints(LabelledPoints(FundPie(funds), {WinColor(kHalfYearColour), WinColor(kQuarterColour)}));
    // The list's height depends on the new rows, so the page is measured again after the fill.
    Relayout();
}

void TJJCCFrame::FillHistory() {
    const auto history = item_->Side<f10::kHistorySide>();
    const std::vector<TFundBar> bars = TotalHistoryBars(history->Rows, percent_);
    // Two stacked series, each bar in one of them: the legend names both kinds of report.
    TChartSeries halfYear{
        TSeriesKind::StackedBar, U("基金年报或半年报持有该股的数据统计"), WinColor(kHalfYearColour), {}};
    TChartSeries quarter{
        TSeriesKind::StackedBar, U("基金一季度或三季度持有该股的数据统计"), WinColor(kQuarterColour), {}};
    for (const TFundBar& bar : bars) {
        const bool isQuarter = bar.colour == kQuarterColour;
        // Both series get a point for each bar, with 0 in the one that does not apply, so they
        // stay aligned by position. A quarterly bar of 120 adds 0 to halfYear and 120 to quarter,
        // and the stack shows 120.
        halfYear.points.push_back({isQuarter ? 0.0 : bar.value, bar.label, {}});
        quarter.points.push_back({isQuarter ? bar.value : 0.0, bar.label, {}});
    }
    chrTotalHistory_->SetSeries({halfYear, quarter});
}

// The shares column opens the history panel, and a click anywhere else closes it. The name column
// also leads to the fund's own page. The row may be out of range: it then has no node, and the
// panel is just hidden.
void TJJCCFrame::ClickCell(int row, int column) {
    QTreeWidgetItem* node = row >= 0 ? TLFunds_->topLevelItem(row) : nullptr;
    const bool hasFund = node && shown_;
    if (node) TLFunds_->setCurrentItem(node, column);
    // The index comes from the row's stored role and is checked against shown_ before use. The 0
    // for a missing fund is never used, since the next test returns first.
    const std::size_t index = hasFund ? node->data(0, kFundIndexRole).toULongLong() : 0;
    if (!hasFund || index >= shown_->Funds.size()) {
        pnlHistory_->hide();
        return;
    }
    if (column == kColumnShares) {
        const f10::TStockJJCCInFundRec& fund = shown_->Funds[index];
        common::TTickerbookItem security;
        // When the code table is missing or does not know the stock, the caption shows empty
        // brackets in place of its name.
        const bool known = codeTable_ && codeTable_->GetItem(codeTable_->IndexOf(InnerCode()), security);
        pnlTop_->setText(U("[") + node->text(kColumnName) + U("]对[") + (known ? GbText(security.name) : QString()) +
                         U("]历史持仓变化图"));
        std::vector<TChartPoint> bars;
        for (const TFundBar& bar : FundHistoryBars(fund.History))
            bars.push_back({bar.value, bar.label, WinColor(bar.colour)});
        chrOneHistory_->SetPoints(bars);
        // Must follow setText, since the panel's width and height are worked out from the caption.
        LayOutHistory();
        // visualItemRect answers in the coordinates of the viewport, which begins below the header
        // and inside the frame. Both are added before mapTo turns the point into page coordinates,
        // and the + 1 leads to the first pixel under the row.
        const QRect cell = TLFunds_->visualItemRect(node);
        const QPoint below = TLFunds_->mapTo(this, QPoint(0, cell.bottom() + 1 + TLFunds_->header()->height() +
                                                                 TLFunds_->frameWidth()));
        // Under the clicked row, the whole panel on the page: the page grows for it where it
        // would reach past the page's bottom, and its scroll box shows it.
        pnlHistory_->move(std::min(200, kWidth - pnlHistory_->width()), below.y());
        // The page only grows at this point, with 10 pixels left under the panel. HideHistory
        // brings the height back through Relayout.
        if (pnlHistory_->geometry().bottom() + 10 > height()) setFixedHeight(pnlHistory_->geometry().bottom() + 10);
        pnlHistory_->show();
        pnlHistory_->raise();
        // Once the scroll box has laid out its bars for the taller page (a bar that appears
        // narrows what it shows).
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                // A delay of 0 runs this after the pending events. With scroll as the context
                // object the call is dropped if the scroll area is destroyed first, and the
                // QPointer with the visibility test covers a panel deleted or closed in the
                // meantime.
                QTimer::singleShot(0, scroll, [scroll, panel = QPointer<QWidget>(pnlHistory_)] {
                    if (panel && panel->isVisible()) scroll->ensureWidgetVisible(panel, 0, 0);
                });
                // Only the nearest enclosing scroll area is moved.
                break;
            }
    } else {
        pnlHistory_->hide();
    }
    if (column == kColumnName) {
        const std::int64_t inner = node->text(kColumnInnerCode).toLongLong();
        // An unknown fund has 0 in the hidden column, and text that is not a number also reads as
        // 0, so both stay on this page.
        if (inner > 0) GoToSecurityModule(kFundPortfolioModule, inner);
    }
}

void TJJCCFrame::HideHistory() {
    pnlHistory_->hide();
    Relayout();  // the page the float made taller ends under its list again
}

void TJJCCFrame::LayOutHistory() {
    // As wide as the caption on one line, up to the page's width; a longer caption wraps.
    const int caption = pnlTop_->fontMetrics().horizontalAdvance(pnlTop_->text()) + 2 * kHistoryButton + 8;
    // A caption needing 352 pixels still gives the least width of 420, and one needing 552 gives
    // 552. Beyond the page's width the panel stops growing and the caption wraps.
    const int width = std::clamp(caption, kHistoryPanelWidth, kWidth);
    // Asked for the final width, so wrapped lines are counted. One short line gives at least 24,
    // and the whole panel is then 24 + 190 + 26 = 240 high.
    const int top = std::max(24, pnlTop_->heightForWidth(width) + 4);
    pnlTop_->setGeometry(0, 0, width, top);
    // Centred in the caption's height: for 24 pixels the button starts at 2.
    hideHistory_->setGeometry(width - kHistoryButton, (top - 20) / 2, 20, 20);
    chrOneHistory_->setGeometry(0, top, width, kHistoryChartHeight);
    closeHistory_->setGeometry(0, top + kHistoryChartHeight, width, kHistoryCloseHeight);
    pnlHistory_->resize(width, top + kHistoryChartHeight + kHistoryCloseHeight);
}

// Stacks the title and the list under the charts and derives the page's height from the list's
// rows. It also undoes any extra height that ClickCell gave the page for the floating panel.
void TJJCCFrame::Relayout() {
    int y = 30 + kChartsHeight;
    detailTitle_->setGeometry(0, y, kWidth, kFundHoldingsTitleHeight);
    y += kFundHoldingsTitleHeight;
    TLFunds_->resize(kWidth, TLFunds_->height());
    const int listHeight = TLFunds_->ContentHeight(TLFunds_->header()->sizeHint().height() + 4);
    TLFunds_->setGeometry(0, 0, kWidth, listHeight);
    pnlFunds_->setGeometry(0, y, kWidth, listHeight + 8);
    y += pnlFunds_->height();
    // The least height is 30 + 260 + 25 + 250 = 565. A list of 100 pixels would need only 433 and
    // gets 565, while one of 400 gives 315 + 408 + 10 = 733.
    setFixedHeight(std::max(y + 10, 30 + kChartsHeight + kFundHoldingsTitleHeight + 250));
}

}  // namespace corvane
