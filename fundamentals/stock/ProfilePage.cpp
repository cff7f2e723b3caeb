// The company profile page.
#include "fundamentals/stock/ProfilePage.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <functional>
#include <vector>

#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/GridFill.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/NotePanel.h"

namespace corvane {
namespace {

using f10::TStockGSGKData;
using ProfileRec = TStockGSGKData;

// The data item's ready callback posts this message and PageMessage answers it with ShowData, so a
// new record reaches the grids by way of the page's message handler.
constexpr std::uint32_t WM_PROFILE_SHOWDATA = 1125;
constexpr int kProfileMargin = 12;
// 669 - 2 * 12 = 645 pixels, the total that the column widths of a grid in kGrids must add up to.
constexpr int kProfileListWidth = TGSGKFrame::kWidth - 2 * kProfileMargin;
constexpr int kLabelWidth = 115;
// OnStock1Cell compares the cell's text with this same constant, so the text written by the fill
// and the text that opens the panel cannot drift apart.
const QString kDetails = QStringLiteral("查看详情");

// One label of a grid and the value shown beside it.
struct TProfileCell {
    TGSGKFrame::List list;
    int row;
    int column;  // the label's column; the value is in the next one
    const char* caption;
    // Must also work on a default-constructed record, because ShowData runs it on one when the
    // item has no data.
    std::function<QString(const ProfileRec&)> value;
};

QString Text(std::string_view gb) { return GbText(gb); }
QString Num(double v) { return AmountText(v); }
// Turns a semicolon-separated list into one parted by spaces: "a;b" is shown as "a b".
QString Separated(std::string_view gb) { return Text(gb).replace(QLatin1Char(';'), QLatin1Char(' ')); }

// The one table behind both passes over the grids: ResetView writes the captions from it and
// ShowData the values. A new cell needs just an entry here, but its row must exist in kGrids and
// its column must leave room for the value at column + 1, since both passes use topLevelItem(row)
// without a null check.
const std::vector<TProfileCell>& Cells() {
    using L = TGSGKFrame;
    // Built on the first call and kept. The caption of Stock1 row 4, column 0 is the A-share
    // wording; ShowData rewrites it to suit the security.
    static const std::vector<TProfileCell> cells = {
        {L::Stock1, 0, 0, "股票简称", [](const ProfileRec& r) { return Text(r.Identity.ShortName.Text()); }},
        {L::Stock1, 0, 2, "证券代码", [](const ProfileRec& r) { return QString::fromLatin1(r.Identity.Code.Text()); }},
        {L::Stock1, 0, 4, "上市地点", [](const ProfileRec& r) { return Text(r.Identity.ListingPlace.Text()); }},
        {L::Stock1, 1, 0, "所属行业", [](const ProfileRec& r) { return Text(r.Identity.Industry.Text()); }},
        {L::Stock1, 1, 2, "所属地域", [](const ProfileRec& r) { return Text(r.Identity.Region.Text()); }},
        {L::Stock1, 1, 4, "所属热点", [](const ProfileRec&) { return kDetails; }},
        {L::Stock1, 2, 0, "每股收益(元)", [](const ProfileRec& r) { return Num(r.Figures[ProfileRec::kEps]); }},
        {L::Stock1, 2, 2, "每股净资产(元)", [](const ProfileRec& r) { return Num(r.Figures[ProfileRec::kNetAssets]); }},
        {L::Stock1, 2, 4, "每股现金含量(元)", [](const ProfileRec& r) { return Num(r.Figures[ProfileRec::kCash]); }},
        {L::Stock1, 3, 0, "每股资本公积金(元)", [](const ProfileRec& r) { return Num(r.Figures[ProfileRec::kCapitalReserve]); }},
        {L::Stock1, 3, 2, "每股盈余公积(元)", [](const ProfileRec& r) { return Num(r.Figures[ProfileRec::kSurplusReserve]); }},
        {L::Stock1, 3, 4, "每股未分配利润(元)", [](const ProfileRec& r) { return Num(r.Figures[ProfileRec::kUndistributed]); }},
        {L::Stock1, 4, 0, "流通A股(万股)", [](const ProfileRec& r) { return Num(r.Figures[ProfileRec::kTradableShares]); }},
        {L::Stock1, 4, 2, "总股本(万股)", [](const ProfileRec& r) { return Num(r.Figures[ProfileRec::kTotalShares]); }},
        {L::Stock1, 4, 4, "股东户数(户)", [](const ProfileRec& r) { return QString::number(r.Shareholders); }},
        {L::Stock2, 0, 0, "最新分红方案", [](const ProfileRec& r) { return Text(r.Texts[ProfileRec::kDividendScheme]); }},
        {L::Stock2, 1, 0, "最新配股增发方案", [](const ProfileRec& r) { return Text(r.Texts[ProfileRec::kRightsScheme]); }},
        {L::Stock2, 2, 0, "最新增发方案", [](const ProfileRec& r) { return Text(r.Texts[ProfileRec::kAdditionalScheme]); }},
        {L::Stock2, 3, 0, "业绩前瞻", [](const ProfileRec& r) { return Text(r.Texts[ProfileRec::kOutlook]); }},
        {L::Stock2, 4, 0, "主营业务", [](const ProfileRec& r) { return Text(r.Texts[ProfileRec::kMainBusiness]); }},
        {L::Stock2, 5, 0, "公司最新日常公告", [](const ProfileRec& r) { return Text(r.Texts[ProfileRec::kDailyNotice]); }},
        {L::Company1, 0, 0, "中文名称", [](const ProfileRec& r) { return Text(r.Identity.NameCn.Text()); }},
        {L::Company1, 1, 0, "英文名称", [](const ProfileRec& r) { return Text(r.Identity.NameEn.Text()); }},
        {L::Company1, 2, 0, "注册地址", [](const ProfileRec& r) { return Text(r.Identity.RegisteredAddress.Text()); }},
        {L::Company1, 3, 0, "办公地址", [](const ProfileRec& r) { return Text(r.Identity.OfficeAddress.Text()); }},
        {L::Company2, 0, 0, "所在地区", [](const ProfileRec& r) { return Text(r.Identity.Area.Text()); }},
        {L::Company2, 0, 2, "邮编", [](const ProfileRec& r) { return Text(r.Identity.PostCode.Text()); }},
        {L::Company2, 1, 0, "E-MALL", [](const ProfileRec& r) { return Separated(r.Identity.Emails.Text()); }},
        {L::Company2, 1, 2, "主页地址", [](const ProfileRec& r) { return Separated(r.Identity.HomePages.Text()); }},
        {L::Company2, 2, 0, "区号", [](const ProfileRec& r) { return Text(r.Identity.AreaCode.Text()); }},
        {L::Company2, 2, 2, "注册资本(万元)", [](const ProfileRec& r) { return Num(r.Identity.Capital); }},
        {L::Company2, 3, 0, "电话", [](const ProfileRec& r) { return Text(r.Identity.Phone.Text()); }},
        {L::Company2, 3, 2, "工商登记号码", [](const ProfileRec& r) { return Text(r.Identity.RegistrationNumber.Text()); }},
        {L::Company2, 4, 0, "传真", [](const ProfileRec& r) { return Text(r.Identity.Fax.Text()); }},
        {L::Company2, 4, 2, "成立时间", [](const ProfileRec& r) { return LongDateText(r.Identity.Founded); }},
        {L::Company2, 5, 0, "联系人", [](const ProfileRec& r) { return Text(r.Identity.Contact.Text()); }},
        {L::Company2, 5, 2, "经办律师", [](const ProfileRec& r) { return Text(r.Identity.LawFirm.Text()); }},
        {L::Company2, 6, 0, "法人代表", [](const ProfileRec& r) { return Text(r.Identity.LegalPerson.Text()); }},
        {L::Company2, 6, 2, "经办会计师", [](const ProfileRec& r) { return Text(r.Identity.Accountant.Text()); }},
        {L::Company2, 7, 0, "总经理", [](const ProfileRec& r) { return Text(r.Identity.GeneralManager.Text()); }},
        {L::Company2, 7, 2, "经办评估人员", [](const ProfileRec& r) { return Text(r.Identity.Appraiser.Text()); }},
        {L::Company3, 0, 0, "公司简介",
         [](const ProfileRec& r) { return Text(r.Texts[ProfileRec::kIntroduction]).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); }},
        {L::First, 0, 0, "发行方式", [](const ProfileRec& r) { return Text(r.FirstIssue.Method.Text()); }},
        {L::First, 0, 2, "发行时间", [](const ProfileRec& r) { return LongDateText(r.FirstIssue.IssueDate); }},
        {L::First, 0, 4, "上市时间", [](const ProfileRec& r) { return LongDateText(r.FirstIssue.ListingDate); }},
        {L::First, 1, 0, "发行价(元)", [](const ProfileRec& r) { return Num(r.FirstIssue.Price); }},
        {L::First, 1, 2, "发行量(万股)", [](const ProfileRec& r) { return Num(r.FirstIssue.Shares); }},
        {L::First, 1, 4, "募集资金合计(万元)", [](const ProfileRec& r) { return Num(r.FirstIssue.Raised); }},
        {L::First, 2, 0, "发行市盈率(倍)", [](const ProfileRec& r) { return Num(r.FirstIssue.PriceEarnings); }},
        {L::First, 2, 2, "发行费用(万元)", [](const ProfileRec& r) { return Num(r.FirstIssue.Costs); }},
        {L::First, 2, 4, "中签比率", [](const ProfileRec& r) { return Num(r.FirstIssue.LotteryRate) + QLatin1Char('%'); }},
        {L::First, 3, 0, "主承销商", [](const ProfileRec& r) { return Text(r.FirstIssue.Underwriter.Text()); }},
        {L::First, 3, 2, "上市推荐人", [](const ProfileRec& r) { return Text(r.FirstIssue.Sponsor.Text()); }},
        {L::First, 3, 4, "发行后总股本(万股)", [](const ProfileRec& r) { return Num(r.FirstIssue.SharesAfter); }},
    };
    return cells;
}

// The grids: rows, and the widths of their label/value column pairs.
struct TGridPlan {
    int rows;
    // The label columns are not listed here; NewGrid puts one of kLabelWidth before each of these.
    std::vector<int> valueWidths;  // one per label/value pair
};
// Indexed by TGSGKFrame::List, so the order must follow that enum. With labels of 115 the rows all
// come to 645: 3 * (115 + 100), 115 + 530, and 2 * 115 + 207 + 208.
const TGridPlan kGrids[TGSGKFrame::ListCount] = {
    {5, {100, 100, 100}},  // TLStock1
    {6, {530}},            // TLStock2
    {4, {530}},            // TLCompany1
    {8, {207, 208}},       // TLCompany2
    {1, {530}},            // TLCompany3
    {4, {100, 100, 100}},  // TLFirst
};

// Flattens the pairs into plain columns: value widths {207, 208} become widths {115, 207, 115,
// 208} with labels at columns {0, 2}.
TF10ListView* NewGrid(QWidget* parent, const TGridPlan& grid) {
    std::vector<int> widths, labels;
    for (int width : grid.valueWidths) {
        // Taken before the label's width is pushed, so the size at this moment is the label's own
        // column index.
        labels.push_back(static_cast<int>(widths.size()));
        widths.push_back(kLabelWidth);
        widths.push_back(width);
    }
    TF10ListView* list = NewGridList(parent, "", grid.rows, widths, labels);
    list->setFixedWidth(kProfileListWidth);
    return list;
}

}  // namespace

// The order matters: the grids must exist before ResetView writes captions into their rows, and
// the callback is set before the item is handed to the base class.
TGSGKFrame::TGSGKFrame() {
    SetModule(13);
    setFixedWidth(kWidth);
    const QString titles[3] = {QStringLiteral(" 简明证券概况 "), QStringLiteral(" 公司基本信息 "), QStringLiteral(" 首次发行状况 ")};
    for (int s = 0; s < 3; ++s) {
        titleBars_[s] = NewTitleBar(this, titles[s], s == 0 ? 41 : 33);
        sections_[s] = NewSectionPanel(this);
    }
    // Gives the section of each list in enum order: the two stock grids, the three company grids,
    // then the first issue. Layout stacks the lists under the same sections, so the two groupings
    // must change together.
    const int sectionOf[ListCount] = {0, 0, 1, 1, 1, 2};
    for (int l = 0; l < ListCount; ++l) lists_[l] = NewGrid(sections_[sectionOf[l]], kGrids[l]);
    lists_[Stock1]->setObjectName("TLStock1");
    lists_[Stock2]->setObjectName("TLStock2");
    lists_[Company1]->setObjectName("TLCompany1");
    lists_[Company2]->setObjectName("TLCompany2");
    lists_[Company3]->setObjectName("TLCompany3");
    lists_[First]->setObjectName("TLFirst");

    // A child of the first section, placed by hand over its grids; Layout does not move it.
    pnlContent_ = new TNotePanel(QStringLiteral("所属热点详细信息"), sections_[0]);
    pnlContent_->setObjectName("pnlContent");
    pnlContent_->setGeometry(512, 52, 150, 112);
    pnlContent_->hide();

    auto* stock1 = lists_[Stock1];
    // Two signals lead to the same handler. A move of the current cell, by keyboard too, arrives
    // here; a click on the cell that is already current changes nothing in the selection model and
    // arrives through itemClicked. A click that does both runs the handler twice, with the same
    // result.
    connect(stock1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnStock1Cell(current.row(), current.column()); });
    connect(stock1, &QTreeWidget::itemClicked, this, [this, stock1](QTreeWidgetItem* item, int column) {
        OnStock1Cell(stock1->indexOfTopLevelItem(item), column);
    });
    auto* stock2 = lists_[Stock2];
    connect(stock2, &QTreeWidget::itemClicked, this, [this, stock2](QTreeWidgetItem* item, int column) {
        OnStock2Click(stock2->indexOfTopLevelItem(item), column);
    });
    // Row 1, column 5 is the value beside the label at column 4. Its text is the same for all
    // records, so the link is set once, unlike the daily notice's, which ShowData sets on each
    // fill.
    TF10ListView::SetLinkCell(stock1->topLevelItem(1), 5, true);

    auto item = f10::NewProfileItem();
    // The plain pointer is taken before the move below empties `item`; the page uses it afterwards
    // without owning it.
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(WM_PROFILE_SHOWDATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    ResetView();
    Layout();
}

// Writes captions and leaves the value cells as they are. It also puts back the A-share caption if
// ShowData had changed it for a B share.
void TGSGKFrame::ResetView() {
    for (const TProfileCell& cell : Cells())
        lists_[cell.list]->topLevelItem(cell.row)->setText(cell.column, QString::fromUtf8(cell.caption));
}

// The label column is the even one of the pair: Value(Company2, 0, 2) reads column 3.
QString TGSGKFrame::Value(List list, int row, int labelColumn) const {
    return lists_[list]->topLevelItem(row)->text(labelColumn + 1);
}

// The panel is closed at once because its text belongs to the previous security.
void TGSGKFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    pnlContent_->hide();
    item_->SetInnerCode(innerCode);
}

void TGSGKFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_PROFILE_SHOWDATA) ShowData();
}

// Refills all value cells, the share caption, the notice link and the hot-topic text, then lays
// the page out again, since the new texts may need other heights.
void TGSGKFrame::ShowData() {
    setUpdatesEnabled(false);
    pnlContent_->hide();
    const std::shared_ptr<const ProfileRec> rec = item_->Data();
    // Stands in for a missing record, so old values are overwritten and do not linger. `rec`
    // shares ownership and keeps the record alive for as long as `r` refers to it.
    const ProfileRec empty;
    const ProfileRec& r = rec ? *rec : empty;
    for (TF10ListView* list : lists_) list->setUpdatesEnabled(false);
    for (const TProfileCell& cell : Cells())
        lists_[cell.list]->topLevelItem(cell.row)->setText(cell.column + 1, cell.value(r));
    // B shares trade their tradable shares as B shares.
    const bool bShare = codeTable_ && InnerCode() != 0 && codeTable_->GetKind(InnerCode()) == 4;
    // Written on each fill, not just for B shares, so that going from a B share to an A share
    // restores the caption. Without a code table or an inner code it reads A.
    lists_[Stock1]->topLevelItem(4)->setText(0, QStringLiteral("流通") + (bShare ? "B" : "A") + QStringLiteral("股(万股)"));
    // The daily notice opens the daily notices; drawn as a link when there is one.
    TF10ListView::SetLinkCell(lists_[Stock2]->topLevelItem(5), 1, !lists_[Stock2]->topLevelItem(5)->text(1).isEmpty());
    const QString topics = Text(r.Identity.HotTopics.Text());
    // Trimming serves the blank test alone; topics that hold text are passed on with their spacing
    // intact.
    pnlContent_->ShowNote(topics.trimmed().isEmpty() ? QStringLiteral("暂无") : topics);
    // A fill must leave the panel closed; it is opened by OnStock1Cell.
    pnlContent_->hide();
    // The lists may paint again before the layout, but the page itself waits until after it, so
    // the new texts and heights appear together.
    for (TF10ListView* list : lists_) list->setUpdatesEnabled(true);
    Layout();
    setUpdatesEnabled(true);
}

// Stacks the three sections by their lists' heights and fixes the page's height 25 pixels below
// the last one.
void TGSGKFrame::Layout() {
    const int y = StackSections({{titleBars_[0], sections_[0], {lists_[Stock1], lists_[Stock2]}},
                                 {titleBars_[1], sections_[1], {lists_[Company1], lists_[Company2], lists_[Company3]}},
                                 {titleBars_[2], sections_[2], {lists_[First]}, 12}},
                                kWidth, kProfileMargin);
    setFixedHeight(y + 25);
}

// Hides first, so moving to another cell closes the panel. The text test keeps it closed before
// the first fill, when the cell is still empty.
void TGSGKFrame::OnStock1Cell(int row, int column) {
    pnlContent_->hide();
    if (row == 1 && column == 5 && lists_[Stock1]->topLevelItem(1)->text(5) == kDetails) {
        pnlContent_->show();
        pnlContent_->raise();
    }
}

// Row 5, column 1 is the value cell of the daily notice; a click elsewhere in this grid just
// closes the hot-topic panel.
void TGSGKFrame::OnStock2Click(int row, int column) {
    pnlContent_->hide();
    if (row == 5 && column == 1) GoToSecurityModule(kModuleDailyNotices, InnerCode());
}

}  // namespace corvane
