// The dividends and placements page.
#include "fundamentals/stock/DividendsPage.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/TableFill.h"

namespace corvane {
namespace {

using f10::TStockFHSP_ZF;

// Builds and fills a page showing the dividends, rights issues, additional issues and yearly
// scheme texts of a stock or convertible bond, all read from one data record. The constructor
// creates the widgets, gives the data item a callback that posts WM_DIVIDENDS_SHOWDATA, and fills
// the page once; PageMessage answers that message with ShowData. ShowData refills the four lists,
// LayoutDetail then stacks the sections by their row heights, and the chosen view is shown last
// because ShowDetailView reads the height LayoutDetail has just set. Which view is chosen is kept
// nowhere but in the current index of the page stack.
constexpr std::uint32_t WM_DIVIDENDS_SHOWDATA = 1125;
constexpr int kDividendsMargin = 12;
// 860 - 4 * 12 = 812 pixels. Both views put the page stack at x = 24, so the same 24 pixels stay
// free on the right.
constexpr int kDividendsListWidth = TFHSPFrame::kWidth - 4 * kDividendsMargin;
constexpr int kDividendsTitleHeight = 37;
// The hint label is 4 pixels higher than this. NewSection adds the 4 to the label and FitSection
// adds it to the section's height, so the two sums must change together.
constexpr int kHintHeight = 12;
constexpr int kLabelColumn = 120;
// ListedDividends compares the whole status with this text, while YearWithStatus only looks for it
// inside the status. A longer status that merely contains it gets the parentheses but is not
// filtered as a proposal.
const QString kProposal = QStringLiteral("预案");

// Takes a date packed in one integer, such as 20240315 for 15 March 2024, and writes it with
// dashes. The additional issues format their dates with LongDateText instead.
QString DashDate(std::int32_t yyyymmdd) {
    return QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(yyyymmdd)));
}

const auto kCentre = Qt::AlignCenter;
const auto kDividendsRight = Qt::AlignRight | Qt::AlignVCenter;

// ShowData writes cells by position: 0 the year, 1 to 3 cash, bonus and reserve, 4 to 8 the five
// dates. It also takes the cell alignment from this table for bonds too, so the bond's table must
// keep the same order and alignments and may differ only in widths and captions.
const std::vector<TColumnPlan> kDividendColumns = {
    {QStringLiteral("分红年度"), 130, kCentre}, {QStringLiteral("分红(元)*"), 80, kDividendsRight},
    {QStringLiteral("送股*"), 55, kDividendsRight},       {QStringLiteral("公积金转增*"), 80, kDividendsRight},
    {QStringLiteral("公告日期"), 85, kCentre},   {QStringLiteral("股权登记日"), 85, kCentre},
    {QStringLiteral("除权除息日"), 85, kCentre}, {QStringLiteral("新增股份上市日"), 105, kCentre},
    {QStringLiteral("派息日"), 0, kCentre}};
// Positions again matter to ShowData: 0 the year, 1 the ratio, 2 the price, 3 to 8 the six dates.
// The bond's table below follows the same order.
const std::vector<TColumnPlan> kRightsColumns = {
    {QStringLiteral("配股年度"), 130, kCentre},  {QStringLiteral("比例*"), 50, kDividendsRight},
    {QStringLiteral("配股价(元)"), 80, kDividendsRight}, {QStringLiteral("公告日期"), 85, kCentre},
    {QStringLiteral("股权登记日"), 85, kCentre}, {QStringLiteral("除权日"), 85, kCentre},
    {QStringLiteral("缴款起始日"), 85, kCentre}, {QStringLiteral("缴款截止日"), 85, kCentre},
    {QStringLiteral("配股流通上市日"), 0, kCentre}};
// The convertible bond's tables: their own widths, and "转赠" in the reserve column's caption.
const std::vector<TColumnPlan> kBondDividendColumns = {
    {QStringLiteral("分红年度"), 80, kCentre},    {QStringLiteral("分红(元)*"), 90, kDividendsRight},
    {QStringLiteral("送股*"), 60, kDividendsRight},         {QStringLiteral("公积金转赠*"), 0, kDividendsRight},
    {QStringLiteral("公告日期"), 120, kCentre},    {QStringLiteral("股权登记日"), 120, kCentre},
    {QStringLiteral("除权除息日"), 120, kCentre},  {QStringLiteral("新增股份上市日"), 160, kCentre},
    {QStringLiteral("派息日"), 0, kCentre}};
const std::vector<TColumnPlan> kBondRightsColumns = {
    {QStringLiteral("配股年度"), 85, kCentre},     {QStringLiteral("比例*"), 50, kDividendsRight},
    {QStringLiteral("配股价(元)"), 90, kDividendsRight},    {QStringLiteral("公告日期"), 0, kCentre},
    {QStringLiteral("股权登记日"), 0, kCentre},    {QStringLiteral("除权日"), 0, kCentre},
    {QStringLiteral("缴款起始日"), 0, kCentre},    {QStringLiteral("缴款截止日"), 0, kCentre},
    {QStringLiteral("配股流通上市日"), 125, kCentre}};

// The rows of the transposed additional-issue table: one per field, a column per issue.
const std::vector<TField<TStockFHSP_ZF>>& IssueFields() {
    using F = TField<TStockFHSP_ZF>;
    // The returned formatter keeps only the pointer to the suffix, which is enough because string
    // literals are passed and they live as long as the program. It reads the cell as a double, so
    // it has to be paired with the getter d.
    auto number = [](const char* suffix) {
        return [suffix](const TCell& c) { return AmountText(std::get<double>(c)) + QString::fromUtf8(suffix); };
    };
    // Reads the cell as a 64-bit integer and so belongs with the getter i, which widens the
    // record's 32-bit dates to that type. Pairing it with d would ask the cell for a type it does
    // not hold.
    auto date = [](const TCell& c) { return LongDateText(std::get<std::int64_t>(c)); };
    // Turns a pointer to a member into a getter for that member. The inner lambda copies the
    // pointer, because the static table below outlives this call.
    auto d = [](double TStockFHSP_ZF::*m) { return [m](const TStockFHSP_ZF& r) { return TCell{r.*m}; }; };
    auto i = [](std::int32_t TStockFHSP_ZF::*m) { return [m](const TStockFHSP_ZF& r) { return TCell{std::int64_t{r.*m}}; }; };
    // Built on the first call and shared by ResetView, which takes the captions, and ShowData,
    // which takes the values. The first field has no getter and formats to an empty text; ShowData
    // writes that row itself, since its text joins two members, the year and the status. It must
    // therefore stay first.
    static const std::vector<F> fields = {
        {{QStringLiteral("增发年度"), 0, kCentre}, TValueFormat::Custom, nullptr, [](const TCell&) { return QString(); }},
        {{QStringLiteral("发行股票种类"), 0, kCentre}, TValueFormat::Text,
         [](const TStockFHSP_ZF& r) { return TCell{r.ShareKind.Text()}; }},
        {{QStringLiteral("公开总发行数量"), 0, kDividendsRight}, TValueFormat::Custom, d(&TStockFHSP_ZF::PublicShares), number("万股")},
        {{QStringLiteral("人民币发行价格"), 0, kDividendsRight}, TValueFormat::Custom, d(&TStockFHSP_ZF::Price), number("元")},
        {{QStringLiteral("实际募集资金"), 0, kDividendsRight}, TValueFormat::Custom, d(&TStockFHSP_ZF::Raised), number("万元")},
        {{QStringLiteral("对老股东配售比例"), 0, kDividendsRight}, TValueFormat::Custom, d(&TStockFHSP_ZF::PlacementRatio), number("")},
        {{QStringLiteral("网下配售数量"), 0, kDividendsRight}, TValueFormat::Custom, d(&TStockFHSP_ZF::OfflineShares), number("万股")},
        {{QStringLiteral("上网发行数量"), 0, kDividendsRight}, TValueFormat::Custom, d(&TStockFHSP_ZF::OnlineShares), number("万股")},
        {{QStringLiteral("股权登记日"), 0, kCentre}, TValueFormat::Custom, i(&TStockFHSP_ZF::RecordDate), date},
        {{QStringLiteral("增发起始日"), 0, kCentre}, TValueFormat::Custom, i(&TStockFHSP_ZF::StartDate), date},
        {{QStringLiteral("除权日"), 0, kCentre}, TValueFormat::Custom, i(&TStockFHSP_ZF::ExDate), date},
        {{QStringLiteral("增发股上市日"), 0, kCentre}, TValueFormat::Custom, i(&TStockFHSP_ZF::ListingDate), date},
        {{QStringLiteral("承销方式"), 0, kCentre}, TValueFormat::Text,
         [](const TStockFHSP_ZF& r) { return TCell{r.Underwriting.Text()}; }},
    };
    return fields;
}

TF10ListView* DividendsNewList(QWidget* parent, const char* name, const std::vector<TColumnPlan>& columns) {
    auto* list = new TF10ListView(parent);
    list->setObjectName(name);
    list->SetColumns(columns);
    list->SetDashZeros(true);
    list->setFixedWidth(kDividendsListWidth);
    return list;
}

// A section of the detail view: title bar, list, hint.
QWidget* NewSection(QWidget* parent, const QString& title, const QString& hint, TF10ListView* list) {
    // The list was made with another parent and moves into the section here. The order of the next
    // steps counts: setParent puts a widget at the origin of its new parent, so the move below the
    // title bar has to follow it.
    auto* section = new QWidget(parent);
    NewTitleBar(section, title, kDividendsTitleHeight)->setGeometry(0, 0, kDividendsListWidth, kDividendsTitleHeight);
    list->setParent(section);
    list->move(0, kDividendsTitleHeight);
    auto* label = new QLabel(hint, section);
    // FitSection finds the label again by this object name, which saves a member per section.
    label->setObjectName("hint");
    label->setFont(ViewerFont(12));
    label->setFixedHeight(kHintHeight + 4);
    return section;
}

// Sizes a section: hidden (height 0) without rows, else title, the list's rows and the hint.
int FitSection(QWidget* section, TF10ListView* list, int listHeight, int top) {
    // The height adds up as 37 for the title, the list's height, and 16 for the hint: a list of
    // 100 pixels gives 153. The caller adds the returned height to its running top. Hiding an
    // empty section is left to LayoutDetail.
    auto* hint = section->findChild<QLabel*>("hint");
    list->setFixedHeight(listHeight);
    hint->move(0, kDividendsTitleHeight + listHeight);
    const int height = kDividendsTitleHeight + listHeight + kHintHeight + 4;
    section->setGeometry(0, top, kDividendsListWidth, height);
    return height;
}

}  // namespace

std::vector<std::size_t> ListedDividends(const f10::TStockFHSPData& rec) {
    std::vector<std::size_t> listed;
    for (std::size_t i = 0; i < rec.Dividends.size(); ++i) {
        const auto& row = rec.Dividends[i];
        const bool proposal = GbText(row.Status.Text()) == kProposal;
        // The test is on the index in the record, not on the rows kept so far. If row 0 is dropped
        // for having no amounts, a proposal at index 1 is still skipped.
        if (i > 0 && proposal) continue;
        // Only a proposal at index 0 can pass here with all three amounts zero, which is the case
        // ShowData words as "不分配不转增".
        if (row.Cash == 0 && row.Bonus == 0 && row.Reserve == 0 && !proposal) continue;
        listed.push_back(i);
    }
    // Indexes are returned instead of copies, so they are valid only for the record passed in.
    return listed;
}

QString YearWithStatus(std::int32_t year, const QString& status) {
    QString text = QString::number(year);
    // For example 2023 with the status "预案" gives "2023(预案)", while any status holding neither
    // text gives plain "2023".
    if (status.contains(kProposal) || status.contains(QStringLiteral("未通过"))) text += "(" + status + ")";
    return text;
}

TFHSPFrame::TFHSPFrame(std::string_view area) {
    SetModule(14);
    setFixedWidth(kWidth);
    auto* buttons = new QButtonGroup(this);
    btnOne_ = new QPushButton(QStringLiteral("查询分红送配方案详情"), this);
    btnOne_->setObjectName("btnOne");
    btnTwo_ = new QPushButton(QStringLiteral("按年度进行查询"), this);
    btnTwo_->setObjectName("btnTwo");
    for (QPushButton* button : {btnOne_, btnTwo_}) {
        button->setCheckable(true);
        button->setFixedSize(158, 20);
        button->setCursor(Qt::PointingHandCursor);
        // A button group is exclusive by default, so checking one button unchecks the other. The
        // views rely on this and set only their own button.
        buttons->addButton(button);
    }
    btnOne_->move(8, 23);
    btnTwo_->move(170, 23);
    btnOne_->setChecked(true);
    // The views call setChecked themselves, which does not emit clicked, so a click cannot run its
    // handler twice.
    connect(btnOne_, &QPushButton::clicked, this, [this] { ShowDetailView(); });
    connect(btnTwo_, &QPushButton::clicked, this, [this] { ShowByYearView(); });

    pages_ = new QStackedWidget(this);
    pages_->setObjectName("PageControl");
    detailPage_ = new QWidget;
    SetBackground(detailPage_, kColorBase);
    const bool bond = area == f10::kConvertibleArea;
    tlFhsg_ = DividendsNewList(detailPage_, "TLfhsg", bond ? kBondDividendColumns : kDividendColumns);
    tlPg_ = DividendsNewList(detailPage_, "TLpg", bond ? kBondRightsColumns : kRightsColumns);
    // The bond's lists fit their columns to their width.
    tlFhsg_->SetAutoWidth(bond);
    tlPg_->SetAutoWidth(bond);
    // Starts with the caption column alone. ShowData adds one column per issue, and LayoutDetail
    // reads a column count of 1 as no issues.
    tlZf_ = DividendsNewList(detailPage_, "TLzf", {{QStringLiteral("项目序号"), kLabelColumn, kDividendsRight, csTitle}});
    tlZf_->setHeaderHidden(true);
    dividendsSection_ = NewSection(detailPage_, QStringLiteral(" 分红送股 "),
                                   QStringLiteral("*说明：表中数字为 每10股派(/送/转)的比例"), tlFhsg_);
    rightsSection_ = NewSection(detailPage_, QStringLiteral(" 配股 "), QStringLiteral("*说明：表中数字为 每10股配股比例"), tlPg_);
    additionalSection_ = NewSection(detailPage_, QStringLiteral(" 增发 "), QStringLiteral("*说明：表中数字为 每10股配售比例"), tlZf_);
    // The order of the addWidget calls fixes the indexes: 0 is the detail view and 1 the schemes
    // by year. ShowData and both view methods use these numbers.
    pages_->addWidget(detailPage_);
    tlScheme_ = DividendsNewList(nullptr, "TLScheme", {{QStringLiteral("年度"), 66, kCentre}, {QStringLiteral("分红送配方案"), 0}});
    tlScheme_->SetDashZeros(false);
    // Scheme texts wrap over a varying number of lines, so the rows may not share one height.
    tlScheme_->setUniformRowHeights(false);
    tlScheme_->setWordWrap(true);
    auto* schemePage = new QWidget;
    SetBackground(schemePage, kColorBase);
    tlScheme_->setParent(schemePage);
    pages_->addWidget(schemePage);

    auto item = f10::NewDividendsItem(area);
    // The plain pointer is taken before the move below empties the local owner. From then on item_
    // only refers to the object and does not own it.
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(WM_DIVIDENDS_SHOWDATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // The caption rows have to be there before the first ShowData, which also runs without data
    // and then shows empty lists.
    ResetView();
    ShowData();
}

void TFHSPFrame::ResetView() {
    // The labels of the additional issues' rows, in column 0.
    TListFill fill(tlZf_);
    for (const auto& field : IssueFields()) (new QTreeWidgetItem(tlZf_))->setText(0, field.column.caption);
}

// ShowData is not called here directly. The new code goes to the data item, and its ready callback
// brings the refill through PageMessage.
void TFHSPFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TFHSPFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_DIVIDENDS_SHOWDATA) ShowData();
}

void TFHSPFrame::ShowData() {
    // Painting stays off while the lists are emptied, refilled and resized. Nothing returns early
    // before the matching call at the end, which a new exit would have to repeat.
    setUpdatesEnabled(false);
    // The local shared pointer keeps the record alive for the whole method, including the
    // addresses collected in records further down. Without data the static empty record stands in,
    // so the code below needs no null checks.
    const std::shared_ptr<const f10::TStockFHSPData> data = item_->Data();
    static const f10::TStockFHSPData kEmpty;
    const f10::TStockFHSPData& rec = data ? *data : kEmpty;
    {
        TListFill fill(tlFhsg_);
        for (std::size_t i : ListedDividends(rec)) {
            const auto& r = rec.Dividends[i];
            auto* row = new QTreeWidgetItem(tlFhsg_);
            row->setText(0, YearWithStatus(r.Year, GbText(r.Status.Text())));
            if (r.Cash != 0 || r.Bonus != 0 || r.Reserve != 0) {
                row->setText(1, AmountText(r.Cash));
                row->setText(2, AmountText(r.Bonus));
                row->setText(3, AmountText(r.Reserve));
            } else {
                row->setText(1, QStringLiteral("不分配不转增"));
            }
            const std::int32_t dates[] = {r.Announced, r.RecordDate, r.ExDate, r.ListingDate, r.PayDate};
            // Five dates go to columns 4 to 8, in the order of the array.
            for (int d = 0; d < 5; ++d) row->setText(4 + d, DashDate(dates[d]));
            for (int c = 0; c < 9; ++c) row->setTextAlignment(c, kDividendColumns[c].align);
        }
    }
    {
        TListFill fill(tlPg_);
        for (const auto& r : rec.Rights) {
            auto* row = new QTreeWidgetItem(tlPg_);
            row->setText(0, YearWithStatus(r.Year, GbText(r.Status.Text())));
            row->setText(1, AmountText(r.Ratio));
            row->setText(2, AmountText(r.Price));
            const std::int32_t dates[] = {r.Announced, r.RecordDate, r.ExDate, r.PayFrom, r.PayTo, r.ListingDate};
            for (int d = 0; d < 6; ++d) row->setText(3 + d, DashDate(dates[d]));
            for (int c = 0; c < 9; ++c) row->setTextAlignment(c, kRightsColumns[c].align);
        }
    }
    // One column per additional issue: the full width for one or two, 150 pixels from three on.
    const int issues = static_cast<int>(rec.Additional.size());
    std::vector<TColumnPlan> columns = {{QStringLiteral("项目序号"), kLabelColumn, kDividendsRight, csTitle}};
    // One issue gets 812 - 120 - 2 = 690 pixels and two get 692 / 2 - 2 = 344 each. The inner test
    // on issues also prevents a division by zero.
    const int width = issues >= 3 ? 150 : issues > 0 ? (kDividendsListWidth - kLabelColumn) / issues - 2 : 0;
    for (int k = 0; k < issues; ++k) columns.push_back({QString(), width, kCentre});
    tlZf_->SetColumns(columns);
    std::vector<const TStockFHSP_ZF*> records;
    for (const auto& r : rec.Additional) records.push_back(&r);
    // The columns must be set first, since each record fills the column one to the right of its
    // index; column 0 holds the captions.
    FillFields(tlZf_, records, IssueFields());
    for (int k = 0; k < issues; ++k)
        tlZf_->topLevelItem(0)->setText(k + 1, YearWithStatus(rec.Additional[k].Year, GbText(rec.Additional[k].Status.Text())));
    // The limit of more than 3 issues is repeated in LayoutDetail, which adds the height for the
    // scroll bar. Changing one without the other would leave a gap or cover the last row.
    tlZf_->setHorizontalScrollBarPolicy(issues > 3 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    {
        TListFill fill(tlScheme_);
        for (const auto& s : rec.Schemes) {
            auto* row = new QTreeWidgetItem(tlScheme_);
            row->setText(0, QString::number(s.Year) + QStringLiteral("年"));
            row->setText(1, GbText(s.Text).trimmed());
            row->setTextAlignment(0, kCentre);
            row->setData(1, Qt::TextAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
        }
    }
    LayoutDetail();
    // Showing the current view again is needed even though it stays the same, because its height
    // follows the new rows.
    if (pages_->currentIndex() == 0) ShowDetailView(); else ShowByYearView();
    setUpdatesEnabled(true);
}

void TFHSPFrame::LayoutDetail() {
    int y = 0;
    // This section stays visible without rows, with 19 pixels left for its list. Only the two
    // sections below are hidden when empty.
    const int dividends = tlFhsg_->topLevelItemCount() == 0 ? 19 : ListRowsBottom(tlFhsg_) + 3;
    y += FitSection(dividendsSection_, tlFhsg_, dividends, y);
    if (tlPg_->topLevelItemCount() == 0) {
        // y is not advanced, so the next section moves up into the free place.
        rightsSection_->setGeometry(0, y, kDividendsListWidth, 0);
        rightsSection_->hide();
    } else {
        rightsSection_->show();
        y += FitSection(rightsSection_, tlPg_, ListRowsBottom(tlPg_) + 3, y);
    }
    if (tlZf_->columnCount() <= 1) {
        additionalSection_->setGeometry(0, y, kDividendsListWidth, 0);
        additionalSection_->hide();
    } else {
        additionalSection_->show();
        // Room for the horizontal scroll bar when the issues do not fit.
        const int extra = tlZf_->columnCount() - 1 > 3 ? 19 : 3;
        y += FitSection(additionalSection_, tlZf_, ListRowsBottom(tlZf_) + extra, y);
    }
    // With no rows at all this is 37 + 19 + 16 + 30 = 102 pixels high, and ShowDetailView takes
    // its height from here.
    detailPage_->setFixedSize(kDividendsListWidth, y + 30);
}

void TFHSPFrame::ShowDetailView() {
    btnOne_->setChecked(true);
    pages_->setCurrentIndex(0);
    const int height = detailPage_->height();
    pages_->setGeometry(2 * kDividendsMargin, 23 + 20 + kDividendsMargin, kDividendsListWidth, height);
    // QRect::bottom() is top + height - 1, hence the + 1. A detail page of 102 pixels under the
    // top of 55 gives a frame of 55 + 102 + 60 = 217.
    setFixedHeight(pages_->geometry().bottom() + 1 + kDividendsMargin + 48);
}

void TFHSPFrame::ShowByYearView() {
    btnTwo_->setChecked(true);
    pages_->setCurrentIndex(1);
    // The width comes before FitRowsToText, because the number of wrapped lines depends on it, and
    // the total height is read only after the rows are fitted.
    tlScheme_->setFixedWidth(kDividendsListWidth);
    FitRowsToText(tlScheme_);
    // The 21 pixels are room below the list and are taken off again for the list itself: without
    // schemes the page is 61 high and the list 40.
    const int height = tlScheme_->topLevelItemCount() == 0 ? 61 : ListRowsBottom(tlScheme_) + 21;
    tlScheme_->setGeometry(0, 0, kDividendsListWidth, height - 21);
    pages_->setGeometry(2 * kDividendsMargin, 23 + 20 + kDividendsMargin, kDividendsListWidth, height);
    setFixedHeight(pages_->geometry().bottom() + 1 + kDividendsMargin + 48);
}

}  // namespace corvane
