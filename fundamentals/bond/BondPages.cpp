// The government-bond and corporate-bond pages.
#include "fundamentals/bond/BondPages.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <string>

#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "platform/GbText.h"

namespace corvane {
namespace {

using f10::TDebt_GZ_FXZLData;
using f10::TDebt_GZ_GKXXData;
using f10::TDebt_GZ_ZQFXData;
using f10::TDebt_QZ_FXZLBlock;
using f10::TDebt_QZ_FXZLData;
using f10::TDebt_QZ_GKXXData;
using f10::TDebt_QZ_Guarantee;
using f10::TDebtRateChange;

// Builds the bond pages from tables of fields, where a field holds a caption and the way to read
// and format one value of a record. Profile, issue and interest pages run such tables over the
// record their item holds at that moment, at construction and again when data arrives. The
// related-bond pages fill sortable rows instead, and the notices page loads titles first and then
// the text of the chosen one. The closures keep plain pointers to the item and the page's widgets,
// which live as long as the page that owns them.
template <class R, class F>
auto Text(F R::*member) {
    // The closure holds the member and not a record, so one static table serves whatever record is
    // shown later.
    return std::function<std::string(const R&)>([member](const R& r) { return (r.*member).Text(); });
}
template <class R, class F>
auto Number(F R::*member) {
    // Widens float and integer members to double, the type that AmountField's formatter takes out
    // of the cell with std::get.
    return std::function<double(const R&)>([member](const R& r) { return static_cast<double>(r.*member); });
}
template <class R, class F>
auto Whole(F R::*member) {
    // Widens to 64 bits, which the formatters of WholeField and DateField expect in the cell.
    return std::function<std::int64_t(const R&)>([member](const R& r) { return static_cast<std::int64_t>(r.*member); });
}

// --- Profile --------------------------------------------------------------------------------------

const std::vector<TField<TDebt_GZ_GKXXData>>& TreasuryProfileFields() {
    using R = TDebt_GZ_GKXXData;
    // Built at the first call and kept for the life of the program; LabelTablePage's Fill holds a
    // reference to the returned table, so it must not become a local one.
    static const std::vector<TField<R>> fields = {
        GbField<R>("债券简称", Text(&R::ShortName)),
        GbField<R>("债券交易代码", Text(&R::Code)),
        GbField<R>("债券名称", Text(&R::Name)),
        GbField<R>("品种类别", Text(&R::Kind)),
        AmountField<R>("债券面值", Number(&R::FaceValue), "元"),
        WholeField<R>("债券年限", Whole(&R::Years), "年"),
        DateField<R>("起息日期", Whole(&R::InterestStart)),
        DateField<R>("止息日期", Whole(&R::InterestEnd)),
        DateField<R>("上市日期", Whole(&R::ListingDate)),
        DateField<R>("到期日期", Whole(&R::MaturityDate)),
        AmountField<R>("到期收益率", Number(&R::Yield), "%"),
        GbField<R>("计息方式", Text(&R::InterestMode)),
    };
    return fields;
}

// Row by row, left pair then right pair.
const std::vector<TField<TDebt_QZ_GKXXData>>& CorporateProfileFields() {
    using R = TDebt_QZ_GKXXData;
    // The position decides the place: with two pairs, field 5 (债券年限) goes to row 2, columns 2 and
    // 3. The 14 fields make 7 rows, and one inserted in the middle moves those after it to the
    // other side.
    static const std::vector<TField<R>> fields = {
        GbField<R>("债券名称", Text(&R::Name)),
        GbField<R>("债券公司名称", Text(&R::Company)),
        GbField<R>("品种类别", Text(&R::Kind)),
        GbField<R>("债券交易代码", Text(&R::Code)),
        AmountField<R>("债券面值", Number(&R::FaceValue), "元"),
        WholeField<R>("债券年限", Whole(&R::Years), "年"),
        DateField<R>("起息日期", Whole(&R::InterestStart), kRight),
        DateField<R>("止息日期", Whole(&R::InterestEnd), kRight),
        DateField<R>("上市日期 ", Whole(&R::ListingDate), kRight),
        DateField<R>("到期日期", Whole(&R::MaturityDate), kRight),
        AmountField<R>("到期收益率", Number(&R::Yield), "%"),
        GbField<R>("计息方式", Text(&R::InterestMode)),
        GbField<R>("信用等级", Text(&R::CreditRating)),
        GbField<R>("信用评级机构", Text(&R::RatingAgency)),
    };
    return fields;
}

// A page of one label table filled from the record of its item.
template <class File>
std::unique_ptr<TBondPage> LabelTablePage(TModule module, int width, const char* title, int pairs,
                                          const std::vector<TField<typename File::TRecord>>& fields, int labelWidth) {
    auto item = f10::NewBondItem<File>(FilesOf(module));
    // Taken before the item is released to the page, because Fill needs the typed item and the
    // page keeps it as a base pointer.
    auto* data = item.get();
    TBondPagePlan plan{module, width, QString::fromUtf8(title), {}};
    plan.sections.push_back({{}, {}, LabelColumns(pairs, labelWidth, 0), false, 53, "TLDetail"});
    auto page = std::make_unique<TBondPage>(plan, f10::TF10ItemPtr<f10::TSingleFileItemBase>(item.release()));
    TBondPage* self = page.get();
    // The result of Data() lives until the call ends, so the record stays held while the table is
    // filled. The fields are captured by reference and must be one of the static tables.
    page->Fill = [self, data, &fields, pairs] { FillLabelTable(self->List(0), *data->Data(), fields, pairs); };
    // Filled at once so that the labels stand before any data arrives. A data message refits the
    // page by itself, but this direct call needs the Relayout after it.
    page->Fill();
    page->Relayout();
    return page;
}

// --- Issue ----------------------------------------------------------------------------------------

// The issue's terms: the same rows for both families after the first, the issuer's name.
template <class R, class Name>
const std::vector<TField<R>>& IssueFields(const char* issuerCaption, Name R::*issuer) {
    // There is one static table per pair of template types, so the caption and the issuer member
    // count just at the first call for that pair. A second caller with the same types but another
    // caption would get the first table.
    static const std::vector<TField<R>> fields = {
        GbField<R>(issuerCaption, Text(issuer)),
        GbField<R>("上市市场", Text(&R::Market)),
        AmountField<R>("计划发行规模", Number(&R::Planned), "亿元"),
        AmountField<R>("实际发行规模", Number(&R::Actual), "亿元"),
        DateField<R>("发行日期", Whole(&R::IssueDate)),
        AmountField<R>("发行价格", Number(&R::Price), "元"),
        DateField<R>("上市日期", Whole(&R::ListingDate)),
        DateField<R>("起息日期", Whole(&R::InterestStart)),
        WholeField<R>("债券年限", Whole(&R::Years), "年"),
        GbField<R>("计息方式", Text(&R::InterestMode)),
    };
    return fields;
}
const std::vector<TField<TDebt_GZ_FXZLData>>& TreasuryIssueFields() {
    return IssueFields("发行主体", &TDebt_GZ_FXZLData::Issuer);
}
using TIssueBlock = TDebt_QZ_FXZLBlock;
const std::vector<TField<TIssueBlock>>& CorporateIssueFields() {
    return IssueFields("发债公司全称", &TIssueBlock::CompanyName);
}

const std::vector<TField<TIssueBlock>>& IssuerFields() {
    using R = TIssueBlock;
    // Three fields in two pairs make two rows, the second with its right half empty.
    static const std::vector<TField<R>> fields = {
        GbField<R>("公司法定名称", Text(&R::LegalName)),
        GbField<R>("法人代表", Text(&R::LegalRepresentative)),
        GbField<R>("注册地址", Text(&R::Address)),
    };
    return fields;
}

const std::vector<TField<TDebt_QZ_Guarantee>>& GuaranteeFields() {
    using R = TDebt_QZ_Guarantee;
    // This table gives both the list's columns, through ColumnsOf, and its cells, through
    // FillRecords, so captions and values stay in the same order.
    static const std::vector<TField<R>> fields = {
        DateField<R>("公告日期", Whole(&R::NoticeDate)),
        GbField<R>("担保人类型", Text(&R::GuarantorType)),
        GbField<R>("担保人名称", Text(&R::Guarantor)),
        GbField<R>("担保期限", Text(&R::Term), kRight),
        GbField<R>("担保方式", Text(&R::Method)),
    };
    return fields;
}

template <class R>
std::vector<TColumnPlan> ColumnsOf(const std::vector<TField<R>>& fields) {
    std::vector<TColumnPlan> columns;
    // The field's own width is dropped for 0; InterestPlan therefore sets the width of its first
    // column again.
    for (const TField<R>& field : fields) columns.push_back({field.column.caption, 0, field.column.align});
    return columns;
}

std::unique_ptr<TBondPage> CorporateIssuePage() {
    auto item = f10::NewBondItem<f10::TDebt_QZ_FXZLFile>(FilesOf(66));
    auto* data = item.get();
    TBondPagePlan plan{66, 681, QStringLiteral(" 发行资料 "), {}};
    // The order of the sections is the index that Fill passes to List(): the issue terms 0, the
    // issuer 1, the guarantees 2.
    plan.sections.push_back({{}, {}, LabelColumns(2, 100, 0), false, 53, "TLDetail"});
    std::vector<TColumnPlan> issuer = LabelColumns(2, 100, 0);
    for (TColumnPlan& column : issuer) column.style |= csNoDash;  // the issuer table shows its texts as they are
    plan.sections.push_back({QStringLiteral(" 债券发行人 "), {}, issuer, false, 53, "TLFXR"});
    plan.sections.push_back({QStringLiteral(" 债券担保资料 "), {}, ColumnsOf(GuaranteeFields()), true, 53, "TLList"});
    auto page = std::make_unique<TBondPage>(plan, f10::TF10ItemPtr<f10::TSingleFileItemBase>(item.release()));
    TBondPage* self = page.get();
    page->Fill = [self, data] {
        // Held in a local, so that the three lists come from one record even if the item gets a
        // new one meanwhile.
        const auto record = data->Data();
        FillLabelTable(self->List(0), record->Issue, CorporateIssueFields(), 2);
        FillLabelTable(self->List(1), record->Issue, IssuerFields(), 2);
        FillRecords(self->List(2), record->Guarantees, GuaranteeFields());
    };
    page->Fill();
    page->Relayout();
    return page;
}

// --- Interest -------------------------------------------------------------------------------------

// The explanation offers its link unless it is empty or "无".
QString RateNoteLink(const std::string& note) {
    // Compared after conversion, because the stored note is not yet Unicode text.
    const QString text = TChildBaseFrame::ConvertText(note);
    return text.isEmpty() || text == QStringLiteral("无") ? QString() : TBondInterestPage::kLinkText;
}

const std::vector<TField<TDebt_GZ_ZQFXData>>& InterestFields() {
    using R = TDebt_GZ_ZQFXData;
    // 利率说明 must stay field 6: in two pairs it lands in row 3 with its value in column 1, and the
    // page's constructor and FocusMoved look for the link there. That cell holds the link text or
    // nothing, while the explanation itself stays in the record.
    static const std::vector<TField<R>> fields = {
        WholeField<R>("年付息次数", Whole(&R::PaymentsPerYear), "次"),
        AmountField<R>("基准利率", Number(&R::BaseRate), "%"),
        AmountField<R>("递进利率", Number(&R::StepRate), "%"),
        AmountField<R>("基本利差", Number(&R::Spread), "%"),
        AmountField<R>("票面利率", Number(&R::CouponRate), "%"),
        GbField<R>("付息方式", Text(&R::PayMode)),
        {{QStringLiteral("利率说明"), 0, kCentre},
         TValueFormat::Custom,
         [](const R& r) { return TCell{r.RateNote}; },
         [](const TCell& c) { return RateNoteLink(std::get<std::string>(c)); }},
        GbField<R>("计息方式", Text(&R::InterestMode)),
        GbField<R>("付息日", Text(&R::PayDay)),
        DateField<R>("到期日", Whole(&R::MaturityDate)),
    };
    return fields;
}

// A rate change with its place in the list, counted from 1, so that the 序号 column can be a field
// like the others.
struct TNumberedRate {
    int number;
    TDebtRateChange rate;
};
const std::vector<TField<TNumberedRate>>& RateFields() {
    using R = TNumberedRate;
    static const std::vector<TField<R>> fields = {
        {{QStringLiteral("序号"), 50, kCentre}, TValueFormat::Text, [](const R& r) { return TCell{std::int64_t{r.number}}; }},
        DateField<R>("起息日期", [](const R& r) { return std::int64_t{r.rate.From}; }),
        DateField<R>("止息日期", [](const R& r) { return std::int64_t{r.rate.To}; }),
        AmountField<R>("适用利率", [](const R& r) { return double{r.rate.Rate}; }, "%"),
        GbField<R>("利率变动原因", [](const R& r) { return r.rate.Reason.Text(); }, kLeft),
    };
    return fields;
}

TBondPagePlan InterestPlan(TBondFamily family) {
    const bool treasury = family == TBondFamily::Treasury;
    TBondPagePlan plan{static_cast<TModule>(treasury ? 59 : 68), 636, QStringLiteral(" 付息记录 "), {}};
    plan.sections.push_back({{}, {}, LabelColumns(2, 100, 0), false, 53, "TLDetail"});
    plan.sections.push_back({QStringLiteral(" 利率变动情况 "), {}, ColumnsOf(RateFields()), true, 53, "TLList"});
    // ColumnsOf gave this column 0, so the number column gets its 50 back here.
    plan.sections.back().columns[0].width = 50;
    return plan;
}

// Both families' items are returned as the common base, but TBondInterestPage casts them back to
// one record type, so both files must decode into that type.
f10::TF10ItemPtr<f10::TSingleFileItemBase> InterestItem(TBondFamily family) {
    if (family == TBondFamily::Treasury) return f10::TF10ItemPtr<f10::TSingleFileItemBase>(f10::NewBondItem<f10::TDEBT_GZ_ZQFXFile>(FilesOf(59)).release());
    return f10::TF10ItemPtr<f10::TSingleFileItemBase>(f10::NewBondItem<f10::TDEBT_QZ_ZQFXFile>(FilesOf(68)).release());
}

}  // namespace

std::unique_ptr<TBondPage> NewBondProfilePage(TBondFamily family) {
    // Treasury bonds get one pair per row, so 12 fields make 12 rows; corporate bonds get two
    // pairs on a wider page.
    if (family == TBondFamily::Treasury)
        return LabelTablePage<f10::TDebt_GZ_GKXXFile>(58, 581, " 概况信息 ", 1, TreasuryProfileFields(), 150);
    return LabelTablePage<f10::TDebt_QZ_GKXXFile>(67, 681, " 概况信息 ", 2, CorporateProfileFields(), 100);
}

std::unique_ptr<TBondPage> NewBondIssuePage(TBondFamily family) {
    if (family == TBondFamily::Treasury)
        return LabelTablePage<f10::TDebt_GZ_FXZLFile>(57, 581, " 发行资料 ", 1, TreasuryIssueFields(), 150);
    // The corporate page has issuer and guarantee tables besides the terms, which LabelTablePage
    // with its single list cannot hold.
    return CorporateIssuePage();
}

TBondInterestPage::TBondInterestPage(TBondFamily family) : TBondPage(InterestPlan(family), InterestItem(family)) {
    // The cast is not checked at run time; it relies on InterestItem making items of this record
    // type for both families.
    item_ = static_cast<f10::TSingleFileItem<TDebt_GZ_ZQFXData>*>(DataItem());
    note_ = new TNotePanel(QStringLiteral("详细信息"), this);
    note_->setObjectName("pnlFloat");
    note_->hide();
    TF10ListView* detail = List(0);
    detail->SetCellFocus(true);
    detail->setMouseTracking(true);
    // Item views receive mouse events on their viewport, so the filter goes there and not on the
    // list.
    detail->viewport()->installEventFilter(this);
    // The note belongs to one cell, so changes of row and of column are both followed. FocusMoved
    // may run twice for one move, which does no harm since it starts by hiding the note.
    connect(detail, &QTreeWidget::currentItemChanged, this,
            [this, detail](QTreeWidgetItem* row) { FocusMoved(row, detail->currentColumn()); });
    connect(detail->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this, detail](const QModelIndex& index) {
                // The index is invalid when the list loses its current cell, for instance when it
                // is emptied.
                if (index.isValid()) FocusMoved(detail->currentItem(), index.column());
            });
    // The base page calls this on a click, on a new security and before a refill, so the note does
    // not stay open over data it no longer belongs to.
    OnHideFloats = [this] { note_->hide(); };
    Fill = [this] {
        const auto record = item_->Data();
        FillLabelTable(List(0), *record, InterestFields(), 2);
        // The link cell in blue, underlined.
        QTreeWidgetItem* row = List(0)->topLevelItem(3);
        // The flag is passed in both cases, so a cell whose new record has no explanation is set
        // as a plain one.
        TF10ListView::SetLinkCell(row, 1, row->text(1) == kLinkText);
        std::vector<TNumberedRate> rates;
        for (std::size_t i = 0; i < record->RateChanges.size(); ++i)
            rates.push_back({static_cast<int>(i + 1), record->RateChanges[i]});
        FillRecords(List(1), rates, RateFields());
    };
    // The base constructor laid the page out while the lists were still empty, so it is filled and
    // fitted again here.
    Fill();
    Relayout();
}

void TBondInterestPage::FocusMoved(QTreeWidgetItem* row, int column) {
    // Hidden before the tests, so that a move to any other cell closes the note.
    note_->hide();
    if (!row || column != 1 || row->text(1) != kLinkText) return;
    note_->Title()->setText(row->text(0));
    // The explanation as stored, without the link.
    note_->ShowNote(ConvertText(item_->Data()->RateNote));
    // Page coordinates, since the page is the note's parent; raise() then brings it above the
    // panels.
    note_->setGeometry(121, 127, 277, 173);
    note_->show();
    note_->raise();
}

bool TBondInterestPage::eventFilter(QObject* watched, QEvent* event) {
    TF10ListView* detail = List(0);
    if (watched == detail->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            QTreeWidgetItem* row = detail->itemAt(at);
            const int column = detail->columnAt(at.x());
            const bool link = row && column == 1 && row->text(1).trimmed() == kLinkText;
            // Off the link the hot cell is cleared with a null row and -1, so the highlight goes
            // as soon as the mouse leaves the text's cell.
            detail->SetHotCell(link ? row : nullptr, link ? 1 : -1);
            detail->viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (event->type() == QEvent::Leave) {
            detail->SetHotCell(nullptr, -1);
            detail->viewport()->unsetCursor();
        }
    }
    // The event is passed on in each case, so the list still handles its own mouse moves.
    return TBondPage::eventFilter(watched, event);
}

// --- Related-bond lists ---------------------------------------------------------------------------

const std::vector<TBondListMember>& BondListMembers() {
    using T = TBondFamily;
    // The fourth value is the column the list is sorted by at first, counted in BondListColumns: 2
    // is 发行人, 4 is 到期日 and 7 is 付息方式. Moving a column means changing these numbers too.
    static const std::vector<TBondListMember> members = {
        {62, T::Treasury, " 相同发行人 ", 2, false, f10::TDebt_GZ_TFXRFile::LoadFromStream},
        {63, T::Treasury, " 相近到期日 ", 4, false, f10::TDebt_GZ_XJQXFile::LoadFromStream},
        {64, T::Treasury, " 相同付息方式 ", 7, false, f10::TDebt_GZ_XTFXFile::LoadFromStream},
        {71, T::Corporate, " 相同发行人 ", 2, true, f10::TDebt_QZ_TFXRFile::LoadFromStream},
        {72, T::Corporate, " 相近到期日 ", 4, false, f10::TDebt_QZ_XJQXFile::LoadFromStream},
        {73, T::Corporate, " 相同付息方式 ", 7, false, f10::TDebt_QZ_XTFXFile::LoadFromStream},
    };
    return members;
}

// Gives -1, 0 or 1. Columns 5, 6 and 8 (amount, coupon rate, remaining years) compare as numbers,
// since as text "10.5" would come before "9.5"; the others compare as text.
int BondListCompare(const QString& a, const QString& b, int column) {
    if (column == 5 || column == 6 || column == 8) {
        // The leading number: reading stops at the first character that cannot continue it.
        const auto number = [](const QString& text) {
            // "3.25%" is cut to "3.25" and gives 3.25. An empty text gives 0, and so does a lone
            // "-", for which std::stod throws. The cast to unsigned char is needed because isdigit
            // must not get a negative value.
            const std::string s = text.trimmed().toStdString();
            std::size_t end = 0;
            while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.' ||
                                      ((s[end] == '-' || s[end] == '+') && end == 0)))
                ++end;
            try {
                return end > 0 ? std::stod(s.substr(0, end)) : 0.0;
            } catch (...) {
                return 0.0;
            }
        };
        const double x = number(a), y = number(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // As stored: the GB2312 bytes, unsigned.
    const std::string x = platform::Utf8ToGb(a.toStdString()), y = platform::Utf8ToGb(b.toStdString());
    // With a signed char a lead byte such as 0xB0 would count as negative and sort before ASCII
    // letters. A 0 here just means "not less"; the next line tells equal from greater.
    const int order = std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                                   [](char l, char r) { return static_cast<unsigned char>(l) < static_cast<unsigned char>(r); })
                          ? -1
                          : 0;
    return order != 0 ? order : (x == y ? 0 : 1);
}

namespace {

// QTreeWidget sorts its rows with operator<, so this override makes a click on a caption follow
// BondListCompare.
class TBondListRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        // An item outside a tree has no sort column; it compares by the first one.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return BondListCompare(text(column), other.text(column), column) < 0;
    }
};

// The order is fixed by position in several places: the cells in NewBondListPage, the numeric
// columns of BondListCompare, the hidden column 8 and the sort columns of BondListMembers.
std::vector<TColumnPlan> BondListColumns() {
    return {{QStringLiteral("债券简称"), 70, kCentre},      {QStringLiteral("债券代码"), 70, kCentre},
            {QStringLiteral("发行人"), 0, kCentre},         {QStringLiteral("发行日"), 80, kCentre},
            {QStringLiteral("到期日"), 80, kCentre},        {QStringLiteral("发行量(亿元)"), 95, kRight},
            {QStringLiteral("票面利率"), 70, kRight},       {QStringLiteral("付息方式"), 70, kCentre},
            {QStringLiteral("余期(年)"), 70, kRight}};
}

// BondListCompare compares the date columns as text, so their order in time depends on the year
// coming first and on months and days of two digits.
QString SepDate(std::int32_t yyyymmdd) {
    return QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(yyyymmdd)));
}

}  // namespace

// Returns null for a module that is not in BondListMembers, so a caller has to test the result.
std::unique_ptr<TBondPage> NewBondListPage(TModule module) {
    const auto& members = BondListMembers();
    const auto member = std::find_if(members.begin(), members.end(), [&](const TBondListMember& m) { return m.module == module; });
    if (member == members.end()) return nullptr;
    // The six modules share one record type and differ in the loader taken from the table.
    auto item = f10::NewBondItem<f10::TDebtBondListData>(FilesOf(module), member->load);
    auto* data = item.get();
    TBondPagePlan plan{module, 711, QString::fromUtf8(member->title), {}};
    plan.sections.push_back({{}, QStringLiteral("点击各项指标可进行排序"), BondListColumns(), true, 74, "TLDetail"});
    auto page = std::make_unique<TBondPage>(plan, f10::TF10ItemPtr<f10::TSingleFileItemBase>(item.release()));
    TF10ListView* list = page->List(0);
    // The remaining years are filled in but not shown.
    list->setColumnHidden(8, true);
    list->setSortingEnabled(true);
    list->SetSortColumnBlue(true);
    list->header()->setSectionsClickable(true);
    // The captions sort the list: blue and underlined; the columns fitted to the width.
    for (int c = 0; c < list->columnCount(); ++c) list->SetHeaderLook(c, Qt::blue, true);
    list->SetAutoWidth(true);
    const TBondListMember m = *member;
    list->sortByColumn(m.sortColumn, Qt::DescendingOrder);
    page->Fill = [list, data, m] {
        // With sorting on, the tree would move a row while its cells are still being set, and
        // would sort again for each one.
        list->setSortingEnabled(false);
        {
            TListFill fill(list);
            // Held while the rows are filled: a fresh download may publish another record meanwhile.
            const auto record = data->Data();
            for (const f10::TDebt_GZ_TFXR& bond : record->Bonds) {
                auto* row = new TBondListRow(list);
                const std::string code = bond.Code.Text();
                const QString cells[] = {
                    TChildBaseFrame::ConvertText(bond.ShortName.Text()),
                    m.codeConverted ? TChildBaseFrame::ConvertText(code) : QString::fromLatin1(code.data(), int(code.size())),
                    TChildBaseFrame::ConvertText(bond.Issuer.Text()),
                    SepDate(bond.IssueDate),
                    SepDate(bond.MaturityDate),
                    QString::number(bond.Amount, 'g', 15),
                    QString::fromStdString(f10::FormatAmount(bond.CouponRate)) + QLatin1Char('%'),
                    TChildBaseFrame::ConvertText(bond.PayMode.Text()),
                    QString::fromStdString(f10::FormatAmount(bond.RemainingYears)),
                };
                // Nine is the number of cells above and of columns in BondListColumns; the three
                // must change together.
                for (int c = 0; c < 9; ++c) {
                    row->setText(c, cells[c]);
                    row->setTextAlignment(c, list->Columns()[c].align);
                }
            }
        }
        list->setSortingEnabled(true);
        // Each refill goes back to the module's own column in descending order, so a sort chosen
        // by a click lasts until new data comes.
        list->sortByColumn(m.sortColumn, Qt::DescendingOrder);
    };
    // Fill is not run here: the list has no fixed labels to show, and its rows come with the data
    // message.
    return page;
}

// --- Notices --------------------------------------------------------------------------------------

namespace {
constexpr std::uint32_t WM_NOTICE_TITLES = 1124;
// The same number as the message of the other bond pages; there is no clash, because this class
// handles its messages in its own PageMessage.
constexpr std::uint32_t WM_NOTICE_CONTENT = 1125;
}  // namespace

TBondNoticesPage::TBondNoticesPage(int kind) {
    SetBackground(this, kColorBase);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 0, 9, 20);
    layout->setSpacing(0);
    auto* titleBar = new QLabel(QStringLiteral(" 债券公告 "), this);
    titleBar->setObjectName("lblType");
    titleBar->setFixedHeight(41);
    titleBar->setFont(ViewerFont(15, true));
    QPalette palette = titleBar->palette();
    palette.setColor(QPalette::WindowText, WinColor(235));
    titleBar->setPalette(palette);
    layout->addWidget(titleBar);
    list_ = new TF10ListView(this);
    list_->setObjectName("TLList");
    list_->SetColumns({{QStringLiteral("标题"), 0, kLeft}, {QStringLiteral("日期"), 95, kCentre}});
    list_->SetRowHeight(24);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setFixedHeight(173);
    layout->addWidget(list_);
    layout->addSpacing(8);
    heading_ = new QLabel(this);
    heading_->setObjectName("lblTitle");
    heading_->setFixedHeight(31);
    heading_->setAlignment(Qt::AlignCenter);
    heading_->setAutoFillBackground(true);
    SetBackground(heading_, 16772061);
    layout->addWidget(heading_);
    content_ = new QPlainTextEdit(this);
    content_->setObjectName("reditContent");
    content_->setReadOnly(true);
    content_->setFrameShape(QFrame::NoFrame);
    content_->setMinimumHeight(200);
    layout->addWidget(content_, 1);
    resize(700, 560);
    SetClientAligned(true);

    auto item = f10::MakeItem<f10::TBondNoticesItem>();
    item_ = item.get();
    // Titles and text arrive separately: the first message fills the list and chooses a notice,
    // the second shows its text.
    item_->SetOnTitles([post = PostHook(WM_NOTICE_TITLES)](f10::TF10DataItem&) { post(); });
    item_->SetOnContent([post = PostHook(WM_NOTICE_CONTENT)](f10::TF10DataItem&) { post(); });
    SetDataItem(f10::TF10ItemPtr<f10::TF10DataItem>(item.release()));
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* row) { ChooseRow(row); });
    // Comes last because SetKind uses item_, and the hooks should be in place before the item gets
    // its kind.
    SetKind(kind);
}

void TBondNoticesPage::SetKind(int kind) {
    const f10::TBondNoticeKind* family = f10::BondNoticeKindOf(kind);
    // An unknown kind leaves the page with module 0, though the item is still told the kind.
    SetModule(family ? family->module : 0);
    item_->SetKind(kind);
}

void TBondNoticesPage::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TBondNoticesPage::SetCode(const std::string& codeText) {
    TChildBaseFrame::SetCode(codeText);
    // CodeText() is read after the base call has stored the new code.
    item_->SetCode(CodeText());
}

void TBondNoticesPage::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_NOTICE_TITLES) FillTitleList();
    if (msg == WM_NOTICE_CONTENT) ShowDocument();
}

void TBondNoticesPage::FillTitleList() {
    // Cleared before the titles are read, so that a security without notices does not keep the
    // previous one's text.
    content_->clear();
    heading_->clear();
    const auto titles = item_->Titles();
    {
        // Emptying and filling the list changes its current row, which would call ChooseRow on a
        // half-filled list. The blocker is declared before the fill and so outlives it, covering
        // what the fill does at its end.
        const QSignalBlocker quiet(list_);
        TListFill fill(list_);
        for (const f10::TStockGSWDTitles& title : titles->Titles) {
            auto* row = new QTreeWidgetItem(list_);
            row->setText(0, ConvertText(title.Title.Text()));
            row->setText(1, QString::fromStdString(f10::TTimeUtil::IntToDateText(title.Date)));
            row->setTextAlignment(1, kCentre);
        }
    }
    // The first notice at once.
    if (list_->topLevelItemCount() > 0) {
        // Signals stay blocked while the row is set, and ChooseRow is called directly, so the
        // first document is asked for exactly once.
        const QSignalBlocker quiet(list_);
        list_->setCurrentItem(list_->topLevelItem(0));
        ChooseRow(list_->topLevelItem(0));
    }
}

void TBondNoticesPage::ChooseRow(QTreeWidgetItem* row) {
    if (!row) return;
    // The list is not sorted, so a row's position is also its index in the titles.
    const int index = list_->indexOfTopLevelItem(row);
    const auto titles = item_->Titles();
    // The item may hold a newer, shorter list of titles than the one shown, hence the range check.
    // The text follows with the content message.
    if (index >= 0 && index < static_cast<int>(titles->Titles.size())) item_->SelectDocument(titles->Titles[index].DocumentNo);
}

void TBondNoticesPage::ShowDocument() {
    content_->clear();
    heading_->clear();
    // Split at line feeds alone: "a\r\nb" gives "a\r" and "b", and the loop below takes off the
    // carriage return. The blank-line test already works before that, since trimmed() drops it
    // too.
    QStringList lines = ConvertText(item_->Content()->Text).split(QLatin1Char('\n'));
    // Blank lines before the text are not shown.
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty()) lines.removeFirst();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    content_->setPlainText(lines.join(QLatin1Char('\n')));
    // The heading is the title of the row that is current when the text arrives.
    if (QTreeWidgetItem* row = list_->currentItem()) heading_->setText(row->text(0));
}

}  // namespace corvane
