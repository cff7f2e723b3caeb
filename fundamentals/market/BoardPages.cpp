// The board statistics and financial ranking pages.
#include "fundamentals/market/BoardPages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/market/MarketKinds.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/PageFormat.h"

namespace corvane {
namespace {

// Runs two market pages that load dated files and redraw on posted messages. The board page serves
// several kinds from separate folders: SetKind only notes the kind, and the next SetInnerCode
// makes a matching item and starts it. The ranking page has a single folder, so its item is made
// once in the constructor; a click on an indicator's caption picks another ready-ranked list from
// the record in hand, without a new load. In both pages the base class owns the item and item_ is
// a plain pointer to it.
constexpr std::uint32_t kBoardDataMessage = 1124;
constexpr std::uint32_t kDatesMessage = 1125;


// A kind missing from the table arrives as null and gets an empty folder; SetInnerCode does not
// start the item in that case.
f10::TModuleFiles BoardFiles(const TBoardKind* row) {
    return f10::TModuleFiles{.Folder = row ? row->Folder : std::string_view{}, .FileClass = 84, .DataKind = 101,
                             .DataFile = "%d_IndexBoard.F10", .DateListFile = "DateList.F10", .PerSecurity = false,
                             .FreshLatest = true};
}

TListPagePlan BoardPlan() {
    TListPagePlan plan;
    plan.width = 640;
    plan.title = QStringLiteral(" 概念板块 ");
    plan.dates = true;
    plan.dateCaption = QStringLiteral(" 变动日期 ");
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The first caption is only a start value, replaced by SetKind with the kind's own. The order
    // of the columns is the order of the cells in FillRows.
    plan.columns = {{QStringLiteral("概念"), 90},
                    {QStringLiteral("上市公司数量"), 60, right},
                    {QStringLiteral("平均总股本(万股)"), 50, right},
                    {QStringLiteral("平均流通股本(万股)"), 55, right},
                    {QStringLiteral("平均每股收益(元)"), 56, right},
                    {QStringLiteral("平均每股净资产(元)"), 65, right},
                    {QStringLiteral("平均主营业务收入(万元)"), 75, right},
                    {QStringLiteral("平均净资产收益率"), 60, right}};
    plan.autoWidth = true;
    plan.headerLines = 2;
    plan.emptyHeight = 70;
    plan.dateListMessage = kDatesMessage;
    plan.dataMessage = kBoardDataMessage;
    return plan;
}

// The order is a contract: entry k heads column k + 3, and the same k picks the ranked list in
// ChooseColumn and the value in a row's Indicators.
const QStringList kIndicators = {QStringLiteral("每股收益增长率"),   QStringLiteral("每股净资产增长率"),
                                 QStringLiteral("净资产收益率"),     QStringLiteral("净资产收益率增长率"),
                                 QStringLiteral("主营业务收入增长率"), QStringLiteral("主营利润增长率"),
                                 QStringLiteral("净利润增长率"),     QStringLiteral("股东权益增长率")};

}  // namespace

QString ReportDateText(std::uint32_t date) {
    // 20060331 / 10000 gives 2006; the text of the report period is appended to that year.
    return QString::number(date / 10000) + QString::fromStdString(f10::TF10DataItem::ReportPeriodText(date));
}

// --- Board statistics -------------------------------------------------------------------------------

TIndexBoardFrame::TIndexBoardFrame() : TListPage(BoardPlan()) {
    List()->setObjectName("TLInfo");
    // No item exists until the first SetInnerCode, so the two date callbacks test for null.
    Dates = [this] { return item_ ? item_->DateList()->Dates : std::vector<std::uint32_t>{}; };
    DateText = [](std::uint32_t date) { return ReportDateText(date); };
    RequestDate = [this](std::uint32_t date) { if (item_) item_->SelectDate(date); };
    Fill = [this](TF10ListView* list, double) { FillRows(list); };
    SetKind(0);
}

void TIndexBoardFrame::MakeItem() {
    // One folder per kind: the item is made for the kind shown.
    auto item = f10::MakeItem<TBoardItem>(BoardFiles(FindKind(kBoardKinds, kind_)),
                                          f10::TRecordDecoder<f10::TIndexBoardData>{
                                              f10::TIndexBoardFile::LoadFromStream,
                                              [](const f10::TIndexBoardData& r) { return !r.Boards.empty(); }});
    // The pointer is taken before the move below empties the local owner.
    item_ = item.get();
    // The hooks post a message instead of touching the widgets, so the page is updated when that
    // message is handled.
    item_->SetOnDatesReady([post = PostHook(kDatesMessage)](f10::TF10DataItem&) { post(); });
    item_->SetOnDataReady([post = PostHook(kBoardDataMessage)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // A new item knows nothing of what was given to its predecessor, so the kept code table and
    // configuration are handed over again.
    if (codeTable_) item_->SetCodeTable(codeTable_.get());
    if (config_) item_->SetConfig(config_.get());
    // Marks which kind the item belongs to; SetInnerCode compares it with kind_ and keeps the item
    // while they agree.
    itemKind_ = kind_;
}

// Changes module and heading only. Rows and files stay those of the former kind until SetInnerCode
// follows, so call the two in that order. An unknown kind gets module 0 and leaves the heading as
// it was.
void TIndexBoardFrame::SetKind(int kind) {
    kind_ = kind;
    const TBoardKind* row = FindKind(kBoardKinds, kind);
    SetModule(row ? row->Module : 0);
    // Column is passed with its length, as a string view need not end in a zero byte.
    if (row) List()->headerItem()->setText(0, QString::fromUtf8(row->Column.data(), static_cast<int>(row->Column.size())));
}

void TIndexBoardFrame::SetInnerCode(std::int64_t innerCode) {
    // Must precede the use of item_ below: on the first call this is what creates it.
    if (itemKind_ != kind_) MakeItem();
    TChildBaseFrame::SetInnerCode(innerCode);
    {
        // A fill without rows; the inner block ends it before Refit runs.
        TListFill fill(List());
    }
    Refit();
    if (FindKind(kBoardKinds, kind_)) item_->SetInnerCode(innerCode);
    else DateCombo()->clear();
}

void TIndexBoardFrame::FillRows(TF10ListView* list) {
    TListFill fill(list);
    const auto data = item_->Data();
    for (const f10::TIndexBoard& board : data->Boards) {
        auto* row = new QTreeWidgetItem(list, {ConvertText(board.Name.Text()), QString::number(board.Companies),
                                               AmountText(board.AverageShares), AmountText(board.AverageTradableShares),
                                               AmountText(board.AverageEarnings), AmountText(board.AverageNetAssets),
                                               AmountText(board.AverageRevenue), PercentText(board.AverageReturnOnEquity)});
        // Column 0, the board's name, keeps the default left alignment.
        for (int c = 1; c < 8; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// --- Financial ranking --------------------------------------------------------------------------------

TIndexFinanceFrame::TIndexFinanceFrame() {
    SetModule(166);
    setFixedWidth(kWidth);
    pnlTop1_ = new QWidget(this);
    pnlTop1_->setObjectName("pnlTop1");
    auto* bar = new QHBoxLayout(pnlTop1_);
    bar->setContentsMargins(12, 4, 12, 4);
    lblTitle_ = new QLabel(QStringLiteral(" 财务数据 "), pnlTop1_);
    lblTitle_->setObjectName("lblTitle");
    SetTitleLook(lblTitle_);
    bar->addWidget(lblTitle_);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral(" 变动日期 "), pnlTop1_));
    ComboDateList_ = new TDateCombo(pnlTop1_);
    ComboDateList_->setObjectName("ComboDateList");
    ComboDateList_->setMinimumWidth(113);
    // item_ is still unset here; the lambda reads it through this only when a date is chosen,
    // after the constructor has set it.
    ComboDateList_->OnDateChosen = [this](std::uint32_t date) { item_->SelectDate(date); };
    bar->addWidget(ComboDateList_);
    pnlInfo_ = new QWidget(this);
    pnlInfo_->setObjectName("pnlInfo");
    auto makeList = [this](const char* name, const QString& band) {
        auto* list = new TF10ListView(pnlInfo_);
        list->setObjectName(name);
        std::vector<TColumnPlan> columns = {{QStringLiteral("序号"), 40, Qt::AlignCenter},
                                            {QStringLiteral("代码"), 60, Qt::AlignCenter},
                                            {QStringLiteral("证券名称"), 60, Qt::AlignCenter}};
        for (const QString& caption : kIndicators) columns.push_back({caption, 75, Qt::AlignRight | Qt::AlignVCenter});
        list->SetColumns(columns);
        // One band spans the whole list: three fixed columns and eight indicators make 11.
        list->SetBands({{band, 0, 11}});
        // Columns fitted to the list's width, captions on up to two lines.
        list->SetAutoWidth(true);
        list->SetHeaderLines(2);
        // The indicator captions are the choices: blue and underlined.
        for (int c = 3; c < 11; ++c) list->SetHeaderLook(c, Qt::blue, true);
        list->header()->setSectionsClickable(true);
        // Both lists lead to the same method, so a click in either market re-ranks both by the
        // same indicator.
        connect(list->header(), &QHeaderView::sectionClicked, this, [this](int column) { ChooseColumn(column); });
        return list;
    };
    TLInfo_SH_ = makeList("TLInfo_SH", QStringLiteral("沪市"));
    TLInfo_SZ_ = makeList("TLInfo_SZ", QStringLiteral("深市"));
    note_ = new QLabel(QStringLiteral("数据说明：各项增长率为与上年同期相比的增长率，净资产收益率为报告期数据。"), pnlInfo_);
    note_->setObjectName("lblNote");

    auto item = f10::MakeItem<TFinanceRankItem>(
        f10::TModuleFiles{.Folder = "Index/CWSJ", .FileClass = 89, .DataKind = 106,
                          .DataFile = "%d_IndexFinanceRank.F10", .DateListFile = "DateList.F10", .PerSecurity = false},
        f10::TRecordDecoder<f10::TIndexFinanceRankData>{f10::TIndexFinanceRankFile::LoadFromStream,
                                                        [](const f10::TIndexFinanceRankData& r) { return r.Stamp > 0; }});
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(kBoardDataMessage)](f10::TF10DataItem&) { post(); });
    item_->SetOnDatesReady([post = PostHook(kDatesMessage)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // Comes last because the layout measures both lists and places the note.
    Relayout();
}

void TIndexFinanceFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TIndexFinanceFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == kDatesMessage) {
        ComboDateList_->Fill(item_->DateList()->Dates, [](std::uint32_t d) { return ReportDateText(d); });
    } else if (msg == kBoardDataMessage) {
        ShowRanking(item_->Data());
    }
}

void TIndexFinanceFrame::ShowRanking(std::shared_ptr<const f10::TIndexFinanceRankData> data) {
    // Holding the record keeps it alive for later clicks on the captions, whatever the item loads
    // meanwhile.
    shown_ = std::move(data);
    chosen_ = 0;
    ChooseColumn(3);  // a new file shows the ranking by the first indicator
}

void TIndexFinanceFrame::ChooseColumn(int column) {
    // Columns 0 to 2 (number, code, name) have no ranking, so clicks on them change nothing.
    if (column < 3 || column > 10) return;
    // Set before the fills, since FillList colours the chosen column by it. A click on column 5
    // gives k = 2: both lists show their third ranking with column 5 in blue.
    chosen_ = column;
    if (!shown_) shown_ = item_->Data();
    // List k of a market is ranked by indicator k + 1, the indicator of column k + 3.
    const auto k = static_cast<std::size_t>(column - 3);
    FillList(TLInfo_SH_, shown_->Shanghai[k]);
    FillList(TLInfo_SZ_, shown_->Shenzhen[k]);
    Relayout();
}

void TIndexFinanceFrame::FillList(TF10ListView* list, const std::vector<f10::TIndexFinanceRank>& rows) {
    TListFill fill(list);
    int number = 0;
    for (const f10::TIndexFinanceRank& rank : rows) {
        // The number is the row's place in the file's list; nothing is sorted here, so the file's
        // order is the ranking.
        QStringList cells = {QString::number(++number), QString::fromStdString(rank.Code.Text()), ConvertText(rank.Name.Text())};
        for (double value : rank.Indicators) cells << PercentText(value);
        auto* row = new QTreeWidgetItem(list, cells);
        for (int c = 0; c < 3; ++c) row->setTextAlignment(c, Qt::AlignCenter);
        for (int c = 3; c < 11; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        row->setForeground(chosen_, Qt::blue);
    }
}

// Stacks both lists and the note from the top down and fits the page to them, so it has to run
// after every change of rows. With list heights 100 and 200, y goes 12, 124, 336: the note sits at
// 336, the panel is 361 high and the page 33 + 336 + 35 = 404.
void TIndexFinanceFrame::Relayout() {
    constexpr int kTop = 33, kMargin = 12;
    const int w = kWidth - 2 * kMargin;
    pnlTop1_->setGeometry(0, 0, kWidth, kTop);
    int y = kMargin;
    for (TF10ListView* list : {TLInfo_SH_, TLInfo_SZ_}) {
        // The list gets its final width first, with its old height, so that ContentHeight is asked
        // at the width the list will have.
        list->setGeometry(kMargin, y, w, list->height());
        const int height = list->ContentHeight(70);
        list->setGeometry(kMargin, y, w, height);
        y += height + kMargin;
    }
    note_->setGeometry(kMargin, y, w, 20);
    pnlInfo_->setGeometry(0, kTop, kWidth, y + 25);
    setFixedHeight(kTop + y + 35);
}

}  // namespace corvane
