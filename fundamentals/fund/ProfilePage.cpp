// The fund profile page.
#include "fundamentals/fund/ProfilePage.h"

#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using ProfileRec = f10::TFundJJGKData;
using fund::Custom;
using fund::DateCell;
using fund::F;
using Format = TValueFormat;

// Shows a fund's profile as five grids of labels and values in two titled sections. One table,
// Cells, ties each value cell to its label, its record field and its format; ResetView writes the
// labels from it and ShowData the values, so the two cannot drift apart. Data arrives through the
// item's callback, which posts message 1125 for PageMessage to answer with ShowData. ShowData then
// overwrites four cells with "-" unless the fund is a money fund, and lays the page out again.
constexpr std::uint32_t WM_PROFILE_SHOWDATA = 1125;
constexpr int kProfileMargin = 12;
constexpr int kProfileListWidth = 645;

using platform::U;

// A term of 15 gives "15年"; a cell holding something other than an integer gives "-", as a zero
// does.
QString Years(const TCell& cell) {
    const auto* years = std::get_if<std::int64_t>(&cell);
    // An open-end fund has no term: none is no "0年".
    if (!years || *years == 0) return QStringLiteral("-");
    return QString::number(*years) + U("年");
}
// Takes out the line feeds and carriage returns left after ConvertText and puts no space in their
// place, so the text before and after a break joins directly. A cell without text gives an empty
// string.
QString OneParagraph(const TCell& cell) {
    const auto* text = std::get_if<std::string>(&cell);
    return text ? TChildBaseFrame::ConvertText(*text).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')) : QString();
}

// row and column are those of the value, not of its label. The values stand in the odd columns,
// each to the right of its label in an even one.
TGridCell<ProfileRec> ProfileCell(TFundJJGKFrame::List list, int row, int column, TField<ProfileRec> field) {
    return {list, row, column, std::move(field)};
}

}  // namespace

// Adding a field takes one entry here, but its place must exist in the grid the constructor makes:
// Base2, for example, has 12 rows, and the entries use rows 0 to 11. The list value is an index
// into lists_, so the entries also depend on the order of the List enum.
const std::vector<TGridCell<ProfileRec>>& TFundJJGKFrame::Cells() {
    using L = TFundJJGKFrame;
    // Built once, on the first call, and kept until the program ends; callers may hold the
    // reference.
    static const std::vector<TGridCell<ProfileRec>> cells = {
        ProfileCell(L::Fund1, 0, 1, F<ProfileRec>(U("基金简称"), Format::Text, [](const ProfileRec& r) { return r.A.ShortName; })),
        ProfileCell(L::Fund1, 0, 3, Custom<ProfileRec>(U("基金代码"), [](const ProfileRec& r) { return r.A.Code; }, &fund::PlainCell)),
        ProfileCell(L::Fund1, 0, 5, F<ProfileRec>(U("基金类型"), Format::Text, [](const ProfileRec& r) { return r.A.FundType; })),
        ProfileCell(L::Fund1, 1, 1, F<ProfileRec>(U("投资风格"), Format::Text, [](const ProfileRec& r) { return r.A.Style; })),
        ProfileCell(L::Fund1, 1, 3, F<ProfileRec>(U("最新净值(元)"), Format::Number, [](const ProfileRec& r) { return r.A.NetValue; })),
        ProfileCell(L::Fund1, 1, 5, F<ProfileRec>(U("累计净值(元)"), Format::Number, [](const ProfileRec& r) { return r.A.TotalValue; })),
        ProfileCell(L::Fund1, 2, 1, F<ProfileRec>(U("升贴水率"), Format::Percent, [](const ProfileRec& r) { return r.A.PremiumRate; })),
        ProfileCell(L::Fund1, 2, 3, F<ProfileRec>(U("累计分红(元)"), Format::Number, [](const ProfileRec& r) { return r.A.Dividends; })),
        ProfileCell(L::Fund1, 2, 5, F<ProfileRec>(U("单笔赎回份额下限(份)"), Format::Number, [](const ProfileRec& r) { return r.A.MinRedemption; })),
        ProfileCell(L::Fund1, 3, 1, Custom<ProfileRec>(U("日常赎回起始日"), [](const ProfileRec& r) { return r.A.RedemptionStart; }, &DateCell)),
        ProfileCell(L::Fund1, 3, 3, F<ProfileRec>(U("申购费率上限"), Format::Percent, [](const ProfileRec& r) { return r.A.MaxSubscriptionFee; })),
        ProfileCell(L::Fund1, 3, 5, F<ProfileRec>(U("赎回费率上限"), Format::Percent, [](const ProfileRec& r) { return r.A.MaxRedemptionFee; })),
        ProfileCell(L::Fund2, 0, 1, F<ProfileRec>(U("最新分红"), Format::Text, [](const ProfileRec& r) { return r.A.LatestDividend; })),
        ProfileCell(L::Fund2, 1, 1, F<ProfileRec>(U("投资目标"), Format::Text, [](const ProfileRec& r) { return r.InvestmentTarget; })),
        ProfileCell(L::Fund2, 2, 1, F<ProfileRec>(U("投资范围"), Format::Text, [](const ProfileRec& r) { return r.InvestmentScope; })),
        ProfileCell(L::Base1, 0, 1, F<ProfileRec>(U("基金名称"), Format::Text, [](const ProfileRec& r) { return r.B.Name; })),
        ProfileCell(L::Base1, 1, 1, F<ProfileRec>(U("基金管理公司"), Format::Text, [](const ProfileRec& r) { return r.B.Company; })),
        ProfileCell(L::Base1, 2, 1, F<ProfileRec>(U("地址"), Format::Text, [](const ProfileRec& r) { return r.B.Address; })),
        ProfileCell(L::Base2, 0, 1, F<ProfileRec>(U("邮编"), Format::Text, [](const ProfileRec& r) { return r.B.PostCode; })),
        ProfileCell(L::Base2, 0, 3, F<ProfileRec>(U("上市交易所"), Format::Text, [](const ProfileRec& r) { return r.B.Exchange; })),
        ProfileCell(L::Base2, 1, 1, F<ProfileRec>(U("联系人"), Format::Text, [](const ProfileRec& r) { return r.B.Contact; })),
        ProfileCell(L::Base2, 1, 3, F<ProfileRec>(U("邮件"), Format::Text, [](const ProfileRec& r) { return r.B.Email; })),
        ProfileCell(L::Base2, 2, 1, F<ProfileRec>(U("电话"), Format::Text, [](const ProfileRec& r) { return r.B.Phone; })),
        ProfileCell(L::Base2, 2, 3, F<ProfileRec>(U("传真"), Format::Text, [](const ProfileRec& r) { return r.B.Fax; })),
        ProfileCell(L::Base2, 3, 1, F<ProfileRec>(U("管理费率"), Format::Percent, [](const ProfileRec& r) { return r.B.ManagementFee; })),
        ProfileCell(L::Base2, 3, 3, F<ProfileRec>(U("托管费率"), Format::Percent, [](const ProfileRec& r) { return r.B.CustodyFee; })),
        ProfileCell(L::Base2, 4, 1, Custom<ProfileRec>(U("发行日期"), [](const ProfileRec& r) { return r.B.IssueDate; }, &DateCell)),
        ProfileCell(L::Base2, 4, 3, Custom<ProfileRec>(U("上市日期"), [](const ProfileRec& r) { return r.B.ListingDate; }, &DateCell)),
        ProfileCell(L::Base2, 5, 1, F<ProfileRec>(U("发行方式"), Format::Text, [](const ProfileRec& r) { return r.B.IssueMethod; })),
        ProfileCell(L::Base2, 5, 3, F<ProfileRec>(U("发行对象"), Format::Text, [](const ProfileRec& r) { return r.B.IssueTarget; })),
        ProfileCell(L::Base2, 6, 1, F<ProfileRec>(U("发行份额(亿)"), Format::Number, [](const ProfileRec& r) { return r.B.IssueShares; })),
        ProfileCell(L::Base2, 6, 3, F<ProfileRec>(U("募集资金(亿)"), Format::Number, [](const ProfileRec& r) { return r.B.Raised; })),
        ProfileCell(L::Base2, 7, 1, F<ProfileRec>(U("发行费用(万)"), Format::Number, [](const ProfileRec& r) { return r.B.IssueCost; })),
        ProfileCell(L::Base2, 7, 3, Custom<ProfileRec>(U("存续期"), [](const ProfileRec& r) { return r.B.Duration; }, &Years)),
        ProfileCell(L::Base2, 8, 1, Custom<ProfileRec>(U("基金成立日"), [](const ProfileRec& r) { return r.B.FoundingDate; }, &DateCell)),
        ProfileCell(L::Base2, 8, 3, Custom<ProfileRec>(U("基金到期日"), [](const ProfileRec& r) { return r.B.ExpiryDate; }, &DateCell)),
        ProfileCell(L::Base2, 9, 1, F<ProfileRec>(U("基金发起人"), Format::Text, [](const ProfileRec& r) { return r.B.Sponsors; })),
        ProfileCell(L::Base2, 9, 3, F<ProfileRec>(U("基金托管人"), Format::Text, [](const ProfileRec& r) { return r.B.Custodian; })),
        ProfileCell(L::Base2, 10, 1, F<ProfileRec>(U("发行协调人"), Format::Text, [](const ProfileRec& r) { return r.B.IssueCoordinator; })),
        ProfileCell(L::Base2, 10, 3, F<ProfileRec>(U("经办律师"), Format::Text, [](const ProfileRec& r) { return r.B.Lawyers; })),
        ProfileCell(L::Base2, 11, 1, F<ProfileRec>(U("上市推荐人"), Format::Text, [](const ProfileRec& r) { return r.B.ListingSponsor; })),
        ProfileCell(L::Base2, 11, 3, F<ProfileRec>(U("经办会计师"), Format::Text, [](const ProfileRec& r) { return r.B.Accountants; })),
        ProfileCell(L::Base3, 0, 1, Custom<ProfileRec>(U("公司简介"), [](const ProfileRec& r) { return r.CompanyProfile; }, &OneParagraph)),
    };
    return cells;
}

// Pairs of row and value column in Fund1: the least redemption, the redemption start, and the
// upper limits of the subscription and redemption fees. They repeat positions from Cells, so
// moving one of those four entries means changing its pair here, or the dash lands on another
// value.
const std::vector<std::pair<int, int>>& TFundJJGKFrame::MoneyFundCells() {
    static const std::vector<std::pair<int, int>> cells = {{2, 5}, {3, 1}, {3, 3}, {3, 5}};
    return cells;
}

TFundJJGKFrame::TFundJJGKFrame() {
    SetModule(35);
    setFixedWidth(kWidth);
    SetBackground(this, kColorBase);
    titleBars_[0] = NewTitleBar(this, U(" 基金概况 "), 33);
    titleBars_[0]->setObjectName("RzPanel2");
    titleBars_[1] = NewTitleBar(this, U(" 基本信息 "), 33);
    titleBars_[1]->setObjectName("pnlTop1");
    sections_[0] = NewSectionPanel(this);
    sections_[0]->setObjectName("pnlFund");
    sections_[1] = NewSectionPanel(this);
    sections_[1]->setObjectName("pnlBase");
    // The column widths of each grid add up to kProfileListWidth: 115 + 100 + 105 + 100 + 125 +
    // 100 = 645 here, 115 + 530 and 115 + 207 + 115 + 208 below. Change them together. The last
    // argument names the label columns.
    lists_[Fund1] = NewGridList(sections_[0], "TLFund1", 4, {115, 100, 105, 100, 125, 100}, {0, 2, 4});
    lists_[Fund2] = NewGridList(sections_[0], "TLFund2", 3, {115, 530}, {0});
    lists_[Base1] = NewGridList(sections_[1], "TLBase1", 3, {115, 530}, {0});
    lists_[Base2] = NewGridList(sections_[1], "TLBase2", 12, {115, 207, 115, 208}, {0, 2});
    lists_[Base3] = NewGridList(sections_[1], "TLBase3", 1, {115, 530}, {0});
    // One width for all five, so that the grids of a section line up under each other.
    for (TF10ListView* list : lists_) list->setFixedWidth(kProfileListWidth);

    auto item = fund::NewSingleItem<f10::TFundJJGKFile>(kFundJJGKFiles, &fund::StampPositive<ProfileRec>);
    // Taken before the move below, which leaves the local empty; the base class has the item from
    // then on.
    item_ = item.get();
    // The callback fills nothing itself: it only sends the message, and PageMessage does the work.
    item_->SetOnDataReady([post = PostHook(WM_PROFILE_SHOWDATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // Needs the five grids made above. The labels go in first; ShowData then runs without waiting
    // for a record, which gives the page its values for an empty profile and its first height.
    ResetView();
    ShowData();
}

void TFundJJGKFrame::ResetView() { WriteGridLabels<ProfileRec>(lists_, Cells()); }

// Takes the label's column and reads the cell to its right: Value(Fund1, 1, 2) returns column 3,
// the latest net value. The row must exist in that grid, because topLevelItem returns null for
// others and the result is not tested.
QString TFundJJGKFrame::Value(List list, int row, int labelColumn) const {
    return lists_[list]->topLevelItem(row)->text(labelColumn + 1);
}

// Both calls are needed: ShowData asks the page's own InnerCode for the market, while the record
// comes from the item.
void TFundJJGKFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TFundJJGKFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_PROFILE_SHOWDATA) ShowData();
}

void TFundJJGKFrame::ShowData() {
    // Holds back painting while cells are filled, dashed and laid out, so the money-fund values
    // never flash up on another fund's page. Each path must reach the call that turns it on again.
    setUpdatesEnabled(false);
    // The shared pointer keeps the record alive while the grid is filled, even if the item takes a
    // new one meanwhile.
    const std::shared_ptr<const ProfileRec> data = item_->Data();
    // Stands in when nothing is loaded, so every cell is written again and no value of the former
    // fund remains.
    const ProfileRec empty;
    FillGrid<ProfileRec>(lists_, data ? *data : empty, Cells());
    // The terms of daily redemption and subscription are a money fund's only.
    const bool moneyFund = codeTable_ && InnerCode() != 0 && (codeTable_->GetMarket(InnerCode()) & 0xFF) == kMoneyFundMarket;
    // Must follow FillGrid, which would write the record's values over the dashes. Only the low
    // byte of the market counts: 0x0107 & 0xFF is 7, a money fund. Without a code table, or with
    // inner code 0, the market is unknown and the dashes are shown.
    if (!moneyFund)
        for (auto [row, column] : MoneyFundCells()) lists_[Fund1]->topLevelItem(row)->setText(column, U("-"));
    // Repeated after each fill, because wrapped texts can change the height a grid needs.
    Layout();
    setUpdatesEnabled(true);
}

void TFundJJGKFrame::Layout() {
    // The sections are given from top to bottom, each with its title bar and its grids in the
    // order they stack.
    const int y = StackSections({{titleBars_[0], sections_[0], {lists_[Fund1], lists_[Fund2]}},
                                 {titleBars_[1], sections_[1], {lists_[Base1], lists_[Base2], lists_[Base3]}}},
                                kWidth, kProfileMargin);
    // The page's fixed height follows the stacked sections, with 66 pixels left free below them.
    setFixedHeight(y + 66);
}

}  // namespace corvane
