// The fund's top-ten holders page.
#include "fundamentals/fund/TopHoldersPage.h"

#include <QLabel>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/FundForm.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using f10::TTop10StockHolderRec;
using fund::kCentre;
using fund::kLeft;
using fund::kRight;

// The three messages keep the page's sources apart: the holders of a date, the list of dates, and
// the latest announcement, which PageMessage handles itself.
constexpr std::uint32_t WM_HOLDERS = 1124;
constexpr std::uint32_t WM_TOP_HOLDERS_DATELIST = 1126;
constexpr std::uint32_t WM_NEWCHANGE = 1127;
constexpr int kHeading = 23;
constexpr int kGap = 13;
constexpr int kNameCut = 14;
constexpr int kHistoryChartWidth = 305;

using platform::U;
// The file's figures; one it leaves out (0) shows "-" as the page's other missing figures do.
QString Units(double units) { return HolderFigure(units, AmountText(units, 0)); }
QString Percent(double percent, bool separators) { return HolderFigure(percent, PercentText(percent, separators)); }
QString ReportDate(std::uint32_t date) { return QString::fromStdString(f10::TTimeUtil::IntToDateText(date)); }

// Every list starts with a hidden 1-pixel column; the lists turn no text into "-" (the page writes
// its own "-" for a figure the file leaves out).
std::vector<TColumnPlan> Columns(std::initializer_list<TColumnPlan> shown) {
    // The hidden column moves each shown column up by one: the second column a caller lists has
    // index 2 in the widget. Code that addresses a column by number has to count it.
    std::vector<TColumnPlan> columns = {{QString(), 1, kLeft, csNoDash}};
    for (TColumnPlan column : shown) {
        // Added to the column's own style rather than replacing it, so a link column keeps csLink.
        column.style |= csNoDash;
        columns.push_back(column);
    }
    return columns;
}

TListPagePlan TopHoldersPlan() {
    TListPagePlan plan;
    plan.module = 41;
    plan.width = TFundSDCYFrame::kWidth;
    plan.title = U(" 基金十大持有人 ");
    plan.dates = true;
    plan.dateCaption = U(" 选择日期 ");
    plan.caption = U(" 十大持有人明细表　【点击可查看该持有人历史持有情况变化和持有其他基金情况】");
    plan.columns = Columns({{U("排名"), 49, kCentre}, {U("持有人名称"), 292, kLeft, csLink}, {U("持有数量(份)"), 91, kRight},
                            {U("持有比例"), 70, kRight}, {U("备注"), 0, kCentre}});
    plan.autoWidth = true;
    plan.emptyHeight = 62;
    plan.dateListMessage = WM_TOP_HOLDERS_DATELIST;
    plan.dataMessage = WM_HOLDERS;
    return plan;
}

// The capital pie's legend on the page's ground, with boxes 20 pixels wide.
TChartModel FundInTotalPieModel() {
    TChartModel model = InTotalPieModel(U("占总股本比例"), U("前十大持有人在总份额中比例"));
    model.legendColour = WinColor(kColorBase);
    model.legendBoxWidth = 20;
    return model;
}

// The page's three further lists are made here and so share one look. The main list is created by
// the base class and gets the same header colour in the constructor.
TF10ListView* NewTopHoldersList(QWidget* parent, const char* name, const std::vector<TColumnPlan>& columns) {
    TF10ListView* list = NewHolderList(parent, name, columns);
    list->SetHeaderColour(15987699);
    return list;
}

}  // namespace

TFundSDCYFrame::TFundSDCYFrame() : TListPage(TopHoldersPlan()) {
    List()->setObjectName("tlTop10Holder");
    List()->SetHeaderColour(15987699);
    ListPanel()->setObjectName("pnlHolder");

    // The two pies and the number of holders.
    auto* pies = new QWidget;
    pies->setObjectName("pnlTop10Pies");
    chrTop10_ = new TPageChart(PieChartModel(U("占10大股东比例"), U("前十大持有人持有比例比较")), pies);
    chrTop10_->setObjectName("chrTop10");
    chrTop10_->setGeometry(10, kHeading, kHistoryChartWidth, 170);
    chrTop10InTotal_ = new TPageChart(FundInTotalPieModel(), pies);
    chrTop10InTotal_->setObjectName("chrTop10InTotal");
    chrTop10InTotal_->setGeometry(kWidth / 2, kHeading, kWidth / 2 - 10, 170);
    // A click on a slice of this pie selects the holder in the list. The other pie has no click
    // handler, and its slices may include one for the remaining units, which has no row.
    chrTop10_->OnPointClicked = [this](int slice) { ClickSlice(slice); };
    (new QLabel(U("  持有人总数（户）："), pies))->setGeometry(10, kPiesHeight - 45, 130, 22);
    lblHolderCount_ = new QLabel(pies);
    lblHolderCount_->setObjectName("lblHolderCount");
    lblHolderCount_->setGeometry(140, kPiesHeight - 45, 150, 22);
    (new QLabel(U("户均持有数量（份）："), pies))->setGeometry(kWidth / 2, kPiesHeight - 45, 130, 22);
    lblAvgStockHold_ = new QLabel(pies);
    lblAvgStockHold_->setObjectName("lblAvgStockHold");
    lblAvgStockHold_->setGeometry(kWidth / 2 + 130, kPiesHeight - 45, 150, 22);
    SetAbove(pies, kPiesHeight);

    // The chosen holder: its history (table and bars) and its other funds; then the announcement.
    tail_ = new QWidget;
    tail_->setObjectName("pnlDetailContainer");
    pnlAddition_ = new QWidget(tail_);
    pnlAddition_->setObjectName("pnlAddition");
    pnlHistory_ = new QWidget(pnlAddition_);
    pnlHistory_->setObjectName("pnlHistory");
    const int listWidth = kWidth - kHistoryChartWidth;
    NewTitleBar(pnlHistory_, U("　持有历史情况表"), kHeading)->setGeometry(0, 0, 150, kHeading);
    lblHistoryList_ = new QLabel(pnlHistory_);
    lblHistoryList_->setObjectName("lblHistoryList");
    lblHistoryList_->setGeometry(150, 0, listWidth - 150, kHeading);
    TLHistory_ = NewTopHoldersList(pnlHistory_, "TLHistory",
                         Columns({{U("报告期"), 89, kCentre}, {U("排名"), 42, kCentre}, {U("持有数量(份)"), 83, kRight},
                                  {U("持有比例"), 57, kRight}, {U("增/减数量(份)"), 0, kRight}}));
    NewTitleBar(pnlHistory_, U("　持有历史情况图"), kHeading)->setGeometry(listWidth, 0, kHistoryChartWidth, kHeading);
    chrHistory_ = NewHolderHistoryChart(pnlHistory_, TLHistory_, U("报告期"));
    pnlOther_ = new QWidget(pnlAddition_);
    pnlOther_->setObjectName("pnlOther");
    NewTitleBar(pnlOther_, U("持有其他基金情况 点击基金名称可看到该基金的十大持有人情况"), kHeading)
        ->setGeometry(0, 0, 460, kHeading);
    lblHoldOther_ = new QLabel(pnlOther_);
    lblHoldOther_->setObjectName("lblHoldOther");
    lblHoldOther_->setGeometry(460, 0, kWidth - 460, kHeading);
    TLOther_ = NewTopHoldersList(pnlOther_, "TLOther",
                       Columns({{U("代码"), 83, kCentre}, {U("名称"), 190, kCentre}, {U("持有数量(份)"), 117, kRight},
                                {U("持有比例"), 97, kRight}, {U("备注"), 0, kCentre}}));
    connect(TLOther_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { OpenOther(TLOther_->indexOfTopLevelItem(row)); });
    pnlNewChange_ = new QWidget(tail_);
    pnlNewChange_->setObjectName("pnlNewChange");
    NewTitleBar(pnlNewChange_, U("最新公告股持有人变化情况"), kHeading)->setGeometry(0, 0, 220, kHeading);
    lblNewChange_ = new QLabel(pnlNewChange_);
    lblNewChange_->setObjectName("lblNewChange");
    lblNewChange_->setGeometry(220, 0, kWidth - 220, kHeading);
    tlNewChange_ = NewTopHoldersList(pnlNewChange_, "tlNewChange",
                           Columns({{U("公告日期"), 91, kCentre}, {U("排名"), 39, kCentre}, {U("持有人名称"), 269, kLeft},
                                    {U("持有数(份)"), 77, kRight}, {U("持有比例"), 58, kRight}, {U("股票类型"), 0, kCentre}}));
    // The height starts at 0 because nothing is filled yet. Relayout gives the tail its real
    // height after each fill.
    SetTail(tail_, 0);
    tail_->show();

    // Covers moves by mouse and keyboard alike. A null row, as when the list is emptied, becomes
    // -1, which SelectHolder treats as no holder.
    connect(List(), &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* row) { SelectHolder(row ? List()->indexOfTopLevelItem(row) : -1); });

    // One item carries two kinds of data: the dated holder records, where a record passes only
    // with a Count above 0, and the announcement as side 0, loaded by its own function.
    item_ = TakeDatedItem(f10::MakeItem<TFundSDCYItem>(
        kFundSDCYFiles,
        f10::TRecordDecoder<f10::TTop10HolderDataRec>{
            f10::TFundSDCYFile::LoadTop10Holders, [](const f10::TTop10HolderDataRec& rec) { return rec.Count > 0; }},
        f10::TFundSDCYFile::LoadNewChangeHolders));
    // The callback only posts a message. The widgets are filled later, when PageMessage receives
    // it.
    item_->SetOnSideReady(0, [post = PostHook(WM_NEWCHANGE)](f10::TF10DataItem&) { post(); });
    DateText = [](std::uint32_t date) { return ReportDate(date); };
    Fill = [this](TF10ListView* list, double) { FillHolders(list); };
    // These first fills must stay at the end. FillHolders goes through SelectHolder to Relayout,
    // which touches the widgets of all the tail's panels, and both fills read item_.
    FillHolders(List());
    FillNewChange();
}

void TFundSDCYFrame::SetInnerCode(std::int64_t innerCode) {
    // Dropped before the lists are emptied, so a change of the current row on the way finds no
    // record and selects nobody.
    holders_.reset();
    {
        // Fills that add no rows: they leave both lists empty, so the former fund's holders are
        // gone before the base class switches to the new code.
        TListFill fill(List());
        TListFill changes(tlNewChange_);
    }
    pies_ = {};
    chrTop10_->SetPoints({});
    chrTop10InTotal_->SetPoints({});
    // Empties the history, the other funds and their titles, and lays the tail out again without
    // them.
    SelectHolder(-1);
    TListPage::SetInnerCode(innerCode);
}

void TFundSDCYFrame::PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) {
    if (msg == WM_NEWCHANGE) FillNewChange();
    else TListPage::PageMessage(msg, wParam, lParam);
}

void TFundSDCYFrame::FillHolders(TF10ListView* list) {
    // Replaced before the list is refilled, because SelectHolder looks up rows in holders_ and has
    // to see the record that the new rows come from. The member also keeps rec valid for the rest
    // of this method.
    holders_ = item_->Data();
    const f10::TTop10HolderDataRec& rec = *holders_;
    lblHolderCount_->setText(rec.HolderCount > 0 ? AmountText(rec.HolderCount, 0) + ' ' : QStringLiteral("-"));
    lblAvgStockHold_->setText(rec.AverageHolding > 0 ? AmountText(rec.AverageHolding, 2) + ' ' : QStringLiteral("-"));
    {
        TListFill fill(list);
        for (const TTop10StockHolderRec& holder : rec.Holders)
            AddHolderRow(list, {RankText(holder.Rank), ConvertText(holder.Name.Text()), Units(holder.Shares),
                                Percent(holder.Percent, true), ConvertText(holder.ShareType.Text())});
    }
    // The rest of the units only while the ten hold less than all of them.
    pies_ = HolderPies(rec.Holders, U("持有人"), true);
    ShowHolderSlices(chrTop10_, pies_.top10);
    ShowHolderSlices(chrTop10InTotal_, pies_.inTotal);
    // The detail still shows a holder of the previous record, so it is filled again for the
    // current row even if that row has not changed. Without a current row it is cleared.
    QTreeWidgetItem* current = list->currentItem();
    SelectHolder(current ? list->indexOfTopLevelItem(current) : -1);
    EnableExportWith(!rec.Holders.empty());
}

void TFundSDCYFrame::SelectHolder(int row) {
    // An empty holder stands in when the row is out of range or no record is held, so the same
    // code below clears both lists, the chart and the titles.
    static const TTop10StockHolderRec kNone;
    const bool has = holders_ && row >= 0 && row < static_cast<int>(holders_->Holders.size());
    const TTop10StockHolderRec& holder = has ? holders_->Holders[static_cast<std::size_t>(row)] : kNone;
    // OpenOther uses this index later to find the funds behind the rows of TLOther_. It is either
    // -1 or a valid position in holders_.
    shownHolder_ = has ? row : -1;
    {
        TListFill fill(TLHistory_);
        for (const f10::TStockHolderOnHistory& entry : holder.History)
            AddHolderRow(TLHistory_, {ReportDate(entry.Date), RankText(entry.Rank), Units(entry.Shares),
                                      Percent(entry.Percent, false), Units(entry.Change)});
    }
    ShowHolderHistory(chrHistory_, holder.History);
    {
        TListFill fill(TLOther_);
        for (const f10::TStockHolderOnOther& other : holder.Others) {
            // The file names a fund by its number, which the code table turns into an inner code.
            // Without a table the row is still added, with code and name empty.
            const std::int64_t inner = codeTable_ ? codeTable_->InnerCodeOfNumber(other.SecurityNumber) : 0;
            QTreeWidgetItem* added = AddHolderRow(
                TLOther_, {codeTable_ ? QString::fromStdString(codeTable_->GetCode(inner)) : QString(), FundName(inner),
                           Units(other.Shares), Percent(other.Percent, false), ConvertText(other.HoldingType.Text())});
            // Index 2 is the fund name, counting the hidden first column. Blue marks it as
            // something to open, which a double click on the row does.
            added->setForeground(2, QBrush(Qt::blue));
        }
    }
    const QString title = DetailTitle(ConvertText(holder.Name.Text()), kNameCut);
    lblHistoryList_->setText(title);
    lblHoldOther_->setText(title);
    // Both lists may have gained or lost all their rows, and that decides which panels show and
    // how tall the tail is.
    Relayout();
}

QString TFundSDCYFrame::FundName(std::int64_t innerCode) const {
    common::TTickerbookItem security;
    if (!codeTable_) return {};
    const int index = codeTable_->IndexOf(innerCode);
    // Empty text for a code the table does not hold or cannot read, so callers can use the result
    // without a check.
    return index >= 0 && codeTable_->GetItem(index, security) ? ConvertText(security.name) : QString();
}

void TFundSDCYFrame::ClickSlice(int index) {
    if (index < 0) return;
    // Slices run in the opposite order to the rows. With 10 points, slice 0 is row 9 and slice 9
    // is row 0.
    const int row = static_cast<int>(chrTop10_->Model().series.front().points.size()) - 1 - index;
    QTreeWidgetItem* node = List()->topLevelItem(row);
    // Qt returns null for a row outside the list, so a slice without a matching row is ignored.
    if (!node) return;
    List()->setCurrentItem(node);
    // Setting the current item reports a change only if the row was not current already. The
    // direct call fills the detail in either case.
    SelectHolder(row);
}

void TFundSDCYFrame::OpenOther(int row) {
    if (!holders_ || shownHolder_ < 0 || !codeTable_) return;
    // Rows of TLOther_ were added in the order of Others, so the row number is also the index
    // here.
    const auto& others = holders_->Holders[static_cast<std::size_t>(shownHolder_)].Others;
    if (row < 0 || row >= static_cast<int>(others.size())) return;
    const std::int64_t fund = codeTable_->InnerCodeOfNumber(others[static_cast<std::size_t>(row)].SecurityNumber);
    // A fund of the other kind does not list this page: its start page, as for its code typed.
    const bool moneyFund = (codeTable_->GetMarket(fund) & 0xFF) == kMoneyFundMarket;
    GoToSecurityModule(TFundFrm::ListsModule(moneyFund, Module()) ? Module() : kFundStartModule, fund);
}

void TFundSDCYFrame::FillNewChange() {
    const auto rec = item_->Side<0>();
    // Stamp serves here as the number of the fund the announcement belongs to, not as a date. If
    // it cannot be resolved, the title is just the empty brackets.
    const std::int64_t fund = codeTable_ ? codeTable_->InnerCodeOfNumber(static_cast<std::int32_t>(rec->Stamp)) : 0;
    lblNewChange_->setText(U("【") + FundName(fund) + U("】"));
    {
        TListFill fill(tlNewChange_);
        for (const f10::TTopNewChangeHolder& entry : rec->Entries)
            AddHolderRow(tlNewChange_,
                         {ReportDate(entry.Date), RankText(entry.Rank), ConvertText(entry.Name.Text()),
                          Units(entry.Shares), Percent(entry.Percent, true), ConvertText(entry.ShareType.Text())});
    }
    Relayout();
}

// Stacks the visible panels from top to bottom. detail adds up the heights inside pnlAddition_,
// and y those inside tail_. It has to run after each change to one of the three lists, as their
// row counts drive it.
void TFundSDCYFrame::Relayout() {
    const int listWidth = kWidth - kHistoryChartWidth;
    const bool history = TLHistory_->topLevelItemCount() > 0;
    const bool other = TLOther_->topLevelItemCount() > 0;
    // Shown before they are sized: a list never shown yet lays its rows out wrong.
    pnlHistory_->setVisible(history);
    pnlOther_->setVisible(other);
    pnlAddition_->setVisible(history || other);
    int detail = 0;
    if (history) {
        // The list gets its final width before its content height is asked for, so the height is
        // measured for the width it will have.
        TLHistory_->resize(listWidth, TLHistory_->height());
        const int listHeight = TLHistory_->ContentHeight(0);
        // The chart needs room for its axis below the rows and is never lower than 160 pixels.
        // With a short history the panel is then 23 + 160 + 13 = 196 high.
        const int height = std::max(listHeight + kHolderHistoryAxisHeight, 160);
        TLHistory_->setGeometry(0, kHeading, listWidth, listHeight);
        chrHistory_->setGeometry(listWidth, kHeading, kHistoryChartWidth, height);
        pnlHistory_->setGeometry(0, 0, kWidth, kHeading + height + 13);
        detail += pnlHistory_->height();
    }
    if (other) {
        TLOther_->resize(kWidth, TLOther_->height());
        const int listHeight = TLOther_->ContentHeight(0);
        TLOther_->setGeometry(0, kHeading, kWidth, listHeight);
        // Placed at detail, which is below the history, or at the top when there is no history.
        pnlOther_->setGeometry(0, detail, kWidth, kHeading + listHeight + 13);
        detail += pnlOther_->height();
    }
    pnlAddition_->setGeometry(0, kGap, kWidth, detail);
    // With only that 196-pixel history, y is 13 + 196 = 209. An announcement list of 60 pixels
    // then starts its panel at 222 with a height of 96, and the tail ends at 318.
    int y = history || other ? kGap + detail : 0;
    // The announcement: shown exactly when it has rows, else its container is 1 pixel high.
    const bool changes = tlNewChange_->topLevelItemCount() > 0;
    if (changes) {
        tlNewChange_->resize(kWidth, tlNewChange_->height());
        const int listHeight = tlNewChange_->ContentHeight(0);
        tlNewChange_->setGeometry(0, kHeading, kWidth, listHeight);
        pnlNewChange_->setGeometry(0, y + kGap, kWidth, kHeading + listHeight + 13);
        y += kGap + pnlNewChange_->height();
    } else {
        y += 1;
    }
    pnlNewChange_->setVisible(changes);
    tail_->resize(kWidth, y);
    // Comes last, because the page is fitted around the height the tail has just been given.
    Refit();
}

}  // namespace corvane
