// The fund profile page.
#include "fundamentals/fund/ProfilePage.h"

#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

using Rec = f10::TFundJJGKData;
using fund::Custom;
using fund::DateCell;
using fund::F;
using Format = TValueFormat;

constexpr std::uint32_t WM_SHOWDATA = 1125;
constexpr int kMargin = 12;
constexpr int kListWidth = 645;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QString Years(const TCell& cell) {
    const auto* years = std::get_if<std::int64_t>(&cell);
    return QString::number(years ? *years : 0) + U("年");
}
QString OneParagraph(const TCell& cell) {
    const auto* text = std::get_if<std::string>(&cell);
    return text ? TChildBaseFrame::ConvertText(*text).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')) : QString();
}

TGridCell<Rec> C(TFundJJGKFrame::List list, int row, int column, TField<Rec> field) {
    return {list, row, column, std::move(field)};
}

}  // namespace

const std::vector<TGridCell<Rec>>& TFundJJGKFrame::Cells() {
    using L = TFundJJGKFrame;
    static const std::vector<TGridCell<Rec>> cells = {
        C(L::Fund1, 0, 1, F<Rec>(U("基金简称"), Format::Text, [](const Rec& r) { return r.A.ShortName; })),
        C(L::Fund1, 0, 3, Custom<Rec>(U("基金代码"), [](const Rec& r) { return r.A.Code; }, &fund::PlainCell)),
        C(L::Fund1, 0, 5, F<Rec>(U("基金类型"), Format::Text, [](const Rec& r) { return r.A.FundType; })),
        C(L::Fund1, 1, 1, F<Rec>(U("投资风格"), Format::Text, [](const Rec& r) { return r.A.Style; })),
        C(L::Fund1, 1, 3, F<Rec>(U("最新净值(元)"), Format::Number, [](const Rec& r) { return r.A.NetValue; })),
        C(L::Fund1, 1, 5, F<Rec>(U("累计净值(元)"), Format::Number, [](const Rec& r) { return r.A.TotalValue; })),
        C(L::Fund1, 2, 1, F<Rec>(U("升贴水率"), Format::Percent, [](const Rec& r) { return r.A.PremiumRate; })),
        C(L::Fund1, 2, 3, F<Rec>(U("累计分红(元)"), Format::Number, [](const Rec& r) { return r.A.Dividends; })),
        C(L::Fund1, 2, 5, F<Rec>(U("单笔赎回份额下限(份)"), Format::Number, [](const Rec& r) { return r.A.MinRedemption; })),
        C(L::Fund1, 3, 1, Custom<Rec>(U("日常赎回起始日"), [](const Rec& r) { return r.A.RedemptionStart; }, &DateCell)),
        C(L::Fund1, 3, 3, F<Rec>(U("申购费率上限"), Format::Percent, [](const Rec& r) { return r.A.MaxSubscriptionFee; })),
        C(L::Fund1, 3, 5, F<Rec>(U("赎回费率上限"), Format::Percent, [](const Rec& r) { return r.A.MaxRedemptionFee; })),
        C(L::Fund2, 0, 1, F<Rec>(U("最新分红"), Format::Text, [](const Rec& r) { return r.A.LatestDividend; })),
        C(L::Fund2, 1, 1, F<Rec>(U("投资目标"), Format::Text, [](const Rec& r) { return r.InvestmentTarget; })),
        C(L::Fund2, 2, 1, F<Rec>(U("投资范围"), Format::Text, [](const Rec& r) { return r.InvestmentScope; })),
        C(L::Base1, 0, 1, F<Rec>(U("基金名称"), Format::Text, [](const Rec& r) { return r.B.Name; })),
        C(L::Base1, 1, 1, F<Rec>(U("基金管理公司"), Format::Text, [](const Rec& r) { return r.B.Company; })),
        C(L::Base1, 2, 1, F<Rec>(U("地址"), Format::Text, [](const Rec& r) { return r.B.Address; })),
        C(L::Base2, 0, 1, F<Rec>(U("邮编"), Format::Text, [](const Rec& r) { return r.B.PostCode; })),
        C(L::Base2, 0, 3, F<Rec>(U("上市交易所"), Format::Text, [](const Rec& r) { return r.B.Exchange; })),
        C(L::Base2, 1, 1, F<Rec>(U("联系人"), Format::Text, [](const Rec& r) { return r.B.Contact; })),
        C(L::Base2, 1, 3, F<Rec>(U("邮件"), Format::Text, [](const Rec& r) { return r.B.Email; })),
        C(L::Base2, 2, 1, F<Rec>(U("电话"), Format::Text, [](const Rec& r) { return r.B.Phone; })),
        C(L::Base2, 2, 3, F<Rec>(U("传真"), Format::Text, [](const Rec& r) { return r.B.Fax; })),
        C(L::Base2, 3, 1, F<Rec>(U("管理费率"), Format::Percent, [](const Rec& r) { return r.B.ManagementFee; })),
        C(L::Base2, 3, 3, F<Rec>(U("托管费率"), Format::Percent, [](const Rec& r) { return r.B.CustodyFee; })),
        C(L::Base2, 4, 1, Custom<Rec>(U("发行日期"), [](const Rec& r) { return r.B.IssueDate; }, &DateCell)),
        C(L::Base2, 4, 3, Custom<Rec>(U("上市日期"), [](const Rec& r) { return r.B.ListingDate; }, &DateCell)),
        C(L::Base2, 5, 1, F<Rec>(U("发行方式"), Format::Text, [](const Rec& r) { return r.B.IssueMethod; })),
        C(L::Base2, 5, 3, F<Rec>(U("发行对象"), Format::Text, [](const Rec& r) { return r.B.IssueTarget; })),
        C(L::Base2, 6, 1, F<Rec>(U("发行份额(亿)"), Format::Number, [](const Rec& r) { return r.B.IssueShares; })),
        C(L::Base2, 6, 3, F<Rec>(U("募集资金(亿)"), Format::Number, [](const Rec& r) { return r.B.Raised; })),
        C(L::Base2, 7, 1, F<Rec>(U("发行费用(万)"), Format::Number, [](const Rec& r) { return r.B.IssueCost; })),
        C(L::Base2, 7, 3, Custom<Rec>(U("存续期"), [](const Rec& r) { return r.B.Duration; }, &Years)),
        C(L::Base2, 8, 1, Custom<Rec>(U("基金成立日"), [](const Rec& r) { return r.B.FoundingDate; }, &DateCell)),
        C(L::Base2, 8, 3, Custom<Rec>(U("基金到期日"), [](const Rec& r) { return r.B.ExpiryDate; }, &DateCell)),
        C(L::Base2, 9, 1, F<Rec>(U("基金发起人"), Format::Text, [](const Rec& r) { return r.B.Sponsors; })),
        C(L::Base2, 9, 3, F<Rec>(U("基金托管人"), Format::Text, [](const Rec& r) { return r.B.Custodian; })),
        C(L::Base2, 10, 1, F<Rec>(U("发行协调人"), Format::Text, [](const Rec& r) { return r.B.IssueCoordinator; })),
        C(L::Base2, 10, 3, F<Rec>(U("经办律师"), Format::Text, [](const Rec& r) { return r.B.Lawyers; })),
        C(L::Base2, 11, 1, F<Rec>(U("上市推荐人"), Format::Text, [](const Rec& r) { return r.B.ListingSponsor; })),
        C(L::Base2, 11, 3, F<Rec>(U("经办会计师"), Format::Text, [](const Rec& r) { return r.B.Accountants; })),
        C(L::Base3, 0, 1, Custom<Rec>(U("公司简介"), [](const Rec& r) { return r.CompanyProfile; }, &OneParagraph)),
    };
    return cells;
}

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
    lists_[Fund1] = NewGridList(sections_[0], "TLFund1", 4, {115, 100, 105, 100, 125, 100}, {0, 2, 4});
    lists_[Fund2] = NewGridList(sections_[0], "TLFund2", 3, {115, 530}, {0});
    lists_[Base1] = NewGridList(sections_[1], "TLBase1", 3, {115, 530}, {0});
    lists_[Base2] = NewGridList(sections_[1], "TLBase2", 12, {115, 207, 115, 208}, {0, 2});
    lists_[Base3] = NewGridList(sections_[1], "TLBase3", 1, {115, 530}, {0});
    for (TF10ListView* list : lists_) list->setFixedWidth(kListWidth);

    auto item = fund::NewSingleItem<f10::TFundJJGKFile>(kFundJJGKFiles, &fund::StampPositive<Rec>);
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(WM_SHOWDATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    ResetView();
    ShowData();
}

void TFundJJGKFrame::ResetView() { WriteGridLabels<Rec>(lists_, Cells()); }

QString TFundJJGKFrame::Value(List list, int row, int labelColumn) const {
    return lists_[list]->topLevelItem(row)->text(labelColumn + 1);
}

void TFundJJGKFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TFundJJGKFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_SHOWDATA) ShowData();
}

void TFundJJGKFrame::ShowData() {
    setUpdatesEnabled(false);
    const std::shared_ptr<const Rec> data = item_->Data();
    const Rec empty;
    FillGrid<Rec>(lists_, data ? *data : empty, Cells());
    // The terms of daily redemption and subscription are a money fund's only.
    const bool moneyFund = codeTable_ && InnerCode() != 0 && (codeTable_->GetMarket(InnerCode()) & 0xFF) == kMoneyFundMarket;
    if (!moneyFund)
        for (auto [row, column] : MoneyFundCells()) lists_[Fund1]->topLevelItem(row)->setText(column, U("-"));
    Layout();
    setUpdatesEnabled(true);
}

void TFundJJGKFrame::Layout() {
    int y = 0;
    const std::vector<std::vector<List>> sectionLists = {{Fund1, Fund2}, {Base1, Base2, Base3}};
    for (int s = 0; s < 2; ++s) {
        titleBars_[s]->setGeometry(0, y, kWidth, titleBars_[s]->height());
        y += titleBars_[s]->height();
        int inner = kMargin;
        for (List l : sectionLists[s]) {
            lists_[l]->move(kMargin, inner);
            FitRowsToText(lists_[l]);
            const int height = ListRowsBottom(lists_[l]) + 3;
            lists_[l]->setFixedHeight(height);
            inner += height;
        }
        const int sectionHeight = inner + kMargin + 13;
        sections_[s]->setGeometry(0, y, kWidth, sectionHeight);
        y += sectionHeight;
    }
    setFixedHeight(y + 66);
}

}  // namespace corvane
