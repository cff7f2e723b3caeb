// The fund first-issue and expansion pages.
#include "fundamentals/fund/IssuePages.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::Custom;
using fund::DateCell;
using fund::F;
using fund::kCentre;
using fund::kLeft;
using fund::kRight;
using Format = TValueFormat;
using Issue = f10::TFundSCFXData;
using Expansion = f10::TFundJJKMInfo;

// Both plans use this number as their data message. It must differ from WM_CONTENT, because
// PageMessage tells the two apart by number alone.
constexpr std::uint32_t WM_ISSUE_DATA = 1125;
constexpr std::uint32_t WM_CONTENT = 1126;
constexpr int kIssueSeparator = 41;
constexpr int kTitlesHeight = 24;

using platform::U;

TListPagePlan IssuePlan() {
    return {.module = 36, .width = 581, .title = U(" 基金首次发行 "),
            .columns = {{U("项目"), 160, kLeft, csTitle}, {U("内容"), 0, kLeft}}, .cellFocus = true, .dashZeros = true,
            .dataMessage = WM_ISSUE_DATA};
}

// Only the label column is planned here. The value columns, one per expansion, come with each fill
// through FillTransposedList.
TListPagePlan ExpansionPlan() {
    return {.module = 37, .width = 581, .title = U(" 基金扩募 "),
            .columns = {{U("年度"), TFundJJKMFrame::kLabelWidth, kLeft, csTitle}}, .cellFocus = true, .dashZeros = true,
            .dataMessage = WM_ISSUE_DATA};
}

// Gives an empty string for a record without documents. The fill of the first-issue page relies on
// that to leave the document cell without a link.
QString FirstTitle(const Issue& r) {
    return r.Documents.empty() ? QString() : TChildBaseFrame::ConvertText(r.Documents.front().Title.Text());
}

}  // namespace

// --- Either page --------------------------------------------------------------------------------

TFundOfferingPage::TFundOfferingPage(const TListPagePlan& plan, const char* contentTitle, int extraLines)
    : TListPage(plan), extraLines_(extraLines) {
    List()->setObjectName("TLDetail");
    ListPanel()->setObjectName("pnlDetail");
    // Wrapped text gives rows different heights. With uniform heights Qt would size every row like
    // the first and cut the longer values off.
    List()->setUniformRowHeights(false);
    List()->setWordWrap(true);
    pnlContent_ = new TNotePanel(U(contentTitle), nullptr);
    pnlContent_->setObjectName("pnlContent");
    pnlContent_->Title()->setObjectName("pnlContentTitle");
    // Hidden from the start: the panel takes room only once PageMessage has received a text to
    // show.
    pnlContent_->hide();
    SetTail(pnlContent_, kIssueSeparator);
}

// The callbacks only post a message, and the work is done when that message reaches PageMessage.
// TakeCatalogueItem calls this before SetDataItem, so both callbacks are in place when the page
// takes the item over.
void TFundOfferingPage::HookCatalogue(f10::TCatalogueItemBase* catalogue) {
    catalogue_ = catalogue;
    catalogue_->SetOnCatalogueReady([post = PostHook(Plan().dataMessage)](f10::TF10DataItem&) { post(); });
    catalogue_->SetOnContentReady([post = PostHook(WM_CONTENT)](f10::TF10DataItem&) { post(); });
}

// Handles the document text itself and leaves every other message, the plan's data message
// included, to TListPage.
void TFundOfferingPage::PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) {
    if (msg != WM_CONTENT) {
        TListPage::PageMessage(msg, wParam, lParam);
        return;
    }
    // The text of a document, shown whole; the panel is shown only for a text that is not empty.
    const auto content = catalogue_->Content();
    // Content that is null becomes an empty text, so it ends like an empty document, with the
    // panel hidden.
    const QString text = content ? ConvertText(content->Text) : QString();
    pnlContent_->hide();
    if (!text.isEmpty()) pnlContent_->ShowNote(text, extraLines_);
    // Runs on both outcomes, since the panel may have gone as well as come.
    Refit();
}

// Both click handlers call this first, so a click that opens nothing still leaves the panel closed
// and empty.
void TFundOfferingPage::CloseDocument() {
    pnlContent_->hide();
    pnlContent_->Memo()->clear();
    pnlContent_->Title()->clear();
    Refit();
}

// Only asks for the text: the heading is set at once on the hidden panel, and the text follows
// later with WM_CONTENT. CloseDocument has to run before this call, as it would otherwise blank
// the new heading.
void TFundOfferingPage::OpenDocument(const QString& title, std::int32_t id) {
    pnlContent_->Title()->setText(title);
    catalogue_->SelectDocument(id);
}

// --- First issue --------------------------------------------------------------------------------

const std::vector<TGridCell<Issue>>& TFundSCFXFrame::Cells() {
    using R = Issue;
    // The number passed is the grid row of the field. The document row, 11, must stay equal to
    // kDocumentRow, by which the fill and ClickCell find it.
    const auto row = [](int r, TField<R> field) { return TGridCell<R>{0, r, 1, std::move(field)}; };
    static const std::vector<TGridCell<R>> cells = {
        row(0, F<R>(U("基金类型"), Format::Text, [](const R& r) { return r.FundType; })),
        row(1, F<R>(U("发行价格(元)"), Format::Number, [](const R& r) { return r.Price; })),
        row(2, F<R>(U("发行数量(亿份)"), Format::Number, [](const R& r) { return r.Amount; })),
        row(3, Custom<R>(U("发行日期"), [](const R& r) { return r.IssueDate; }, &DateCell)),
        row(4, Custom<R>(U("上市日期"), [](const R& r) { return r.ListingDate; }, &DateCell)),
        row(5, F<R>(U("主承销商"), Format::Text, [](const R& r) { return r.Underwriter; })),
        row(6, F<R>(U("上市推荐人"), Format::Text, [](const R& r) { return r.ListingSponsor; })),
        row(7, F<R>(U("发行方式"), Format::Text, [](const R& r) { return r.Method; })),
        row(8, F<R>(U("中签率"), Format::Percent, [](const R& r) { return r.LotRate; })),
        row(9, Custom<R>(U("有效申购户数(户)"), [](const R& r) { return r.Applicants; }, &fund::WholeCell)),
        row(10, Custom<R>(U("有效申购份额(份)"), [](const R& r) { return r.AppliedShares; }, &fund::WholeCell)),
        // The first document's title, written by the fill.
        row(11, TField<R>{{U("发行文档"), 0, kLeft}, Format::Custom, [](const R&) { return TCell{}; },
                          [](const TCell&) { return QString(); }}),
    };
    return cells;
}

TFundSCFXFrame::TFundSCFXFrame() : TFundOfferingPage(IssuePlan(), "发行文档全文", 2) {
    List()->setHeaderHidden(true);
    // A record passes only with a stamp of at least 1 when read as a signed number: 0 fails, and
    // so does a stamp that casts to a negative value.
    item_ = TakeCatalogueItem(f10::MakeItem<f10::TCatalogueItem<Issue>>(
        kFundSCFXFiles, f10::TRecordDecoder<Issue>{f10::TFundSCFXFile::LoadInfo, [](const Issue& r) { return static_cast<std::int32_t>(r.Stamp) >= 1; }},
        f10::TFundSCFXFile::LoadContent));
    Fill = [this](TF10ListView* list, double) {
        // An open text belongs to the record shown before, so it goes before the new one is drawn.
        Content()->hide();
        // The page shares ownership of the record it draws, so ClickCell later reads the documents
        // of what is on screen, whatever the item holds by then.
        shown_ = item_->Catalog();
        // Without a record an empty Issue is drawn, so the grid is filled either way. The
        // conditional yields a temporary, which the const reference keeps alive to the end of the
        // lambda.
        const Issue& rec = shown_ ? *shown_ : Issue{};
        FillGrid<Issue>(list, rec, Cells());
        const QString title = shown_ ? FirstTitle(*shown_) : QString();
        // Must come after FillGrid, whose formatter for this row returns an empty text and would
        // wipe the title.
        list->topLevelItem(kDocumentRow)->setText(1, title);
        TF10ListView::SetLinkCell(list->topLevelItem(kDocumentRow), 1, !title.isEmpty());
    };
    ForwardCellClicks([this](int row, int column) { ClickCell(row, column); });
    // Writes the row labels now, so the page has them before any record arrives.
    ResetView();
    Refit();
}

void TFundSCFXFrame::ResetView() { WriteGridLabels<Issue>(List(), Cells()); }

void TFundSCFXFrame::ClickCell(int row, int column) {
    CloseDocument();
    // Only the value cell of the document row opens anything. A click on row 5, for example, has
    // already closed the panel above and ends here.
    if (row != kDocumentRow || column != 1 || !shown_ || shown_->Documents.empty()) return;
    const QString text = List()->topLevelItem(kDocumentRow)->text(1);
    if (text.isEmpty()) return;
    OpenDocument(text, shown_->Documents.front().DocumentNo);
}

// --- Expansions ---------------------------------------------------------------------------------

const std::vector<TField<Expansion>>& TFundJJKMFrame::Fields() {
    using E = Expansion;
    // The parameter types limit what each helper accepts: `whole` takes double members and `date`
    // 32-bit integers, while `amount` takes a member of whatever type F can read.
    const auto whole = [](const char* label, double E::*m) {
        return Custom<E>(U(label), m, &fund::WholeCell, kCentre);
    };
    const auto amount = [](const char* label, auto E::*m) { return F<E>(U(label), Format::Number, m, kCentre); };
    const auto date = [](const char* label, std::int32_t E::*m) { return Custom<E>(U(label), m, &DateCell, kCentre); };
    // One field makes one row of the transposed list, so the order here is the order of the labels
    // on the page.
    static const std::vector<TField<E>> fields = {
        whole("扩募配售总数(份)", &E::PlacedTotal),
        whole("向持有人派送(份)", &E::GivenToHolders),
        amount("配售价格(元)", &E::PlacingPrice),
        F<E>(
            U("配售比例"), Format::Percent, [](const E& e) { return e.PlacingRatio; }, kCentre),
        date("权益登记日期", &E::RecordDate),
        date("除权日期", &E::ExDate),
        date("持有人缴款起始日期", &E::HolderPayStart),
        date("持有人缴款截止日期", &E::HolderPayEnd),
        date("上市日期", &E::ListingDate),
        amount("募集资金合计(元)", &E::Raised),
        amount("配售费用(元)", &E::PlacingCost),
        amount("实际募集资金(元)", &E::NetRaised),
        F<E>(
            U("主承销商"), Format::Text, [](const E& e) { return e.Underwriter; }, kCentre),
        amount("持有人理论配售数量(份)", &E::HolderEntitled),
        amount("持有人实际认购数量(份)", &E::HolderSubscribed),
        amount("发起人认购价格(元)", &E::SponsorPrice),
        amount("发起人理论配售数量(份)", &E::SponsorEntitled),
        amount("发起人实际认购数量(份)", &E::SponsorSubscribed),
        amount("发起人认购剩余数量(份)", &E::SponsorRemainder),
        date("发起人缴款起始日期", &E::SponsorPayStart),
        date("发起人缴款截止日期", &E::SponsorPayEnd),
        amount("机构投资者认购数量(份)", &E::InstitutionSubscribed),
        amount("机构投资者认购价格(元)", &E::InstitutionPrice),
        date("机构投资者缴款起始日期", &E::InstitutionPayStart),
        date("机构投资者缴款截止日期", &E::InstitutionPayEnd),
        amount("主承销商余额包销数量(份)", &E::UnderwriterRemainder),
        date("主承销商余额认购缴款起始日期", &E::UnderwriterPayStart),
        date("主承销商余额认购缴款截止日期", &E::UnderwriterPayEnd),
        date("份额基准日期", &E::BaseDate),
        amount("基准份额(份)", &E::BaseShares),
        date("扩募说明书公告日期", &E::ProspectusDate),
    };
    return fields;
}

TFundJJKMFrame::TFundJJKMFrame() : TFundOfferingPage(ExpansionPlan(), "基金扩募书全文", 0) {
    tlList_ = new TF10ListView;
    tlList_->setObjectName("TLList");
    tlList_->SetColumns({{U("标题"), 271, kLeft}, {U("日期"), 0, kCentre}});
    tlList_->SetBands({{U("基金扩募书列表"), 0, 2}});
    tlList_->SetRowHeight(kTitlesHeight);

    // The test passes only a record with at least one expansion; documents alone are not enough.
    item_ = TakeCatalogueItem(f10::MakeItem<f10::TCatalogueItem<f10::TFundJJKMData>>(
        kFundJJKMFiles,
        f10::TRecordDecoder<f10::TFundJJKMData>{f10::TFundJJKMFile::LoadInfo,
                                                [](const f10::TFundJJKMData& r) { return !r.Expansions.empty(); }},
        f10::TFundJJKMFile::LoadContent));
    Fill = [this](TF10ListView* list, double) {
        Content()->hide();
        shown_ = item_->Catalog();
        // These pointers lead into the record held by shown_, so shown_ must be set first and stay
        // unchanged until the list is filled.
        std::vector<const Expansion*> expansions;
        std::vector<QString> headers;
        if (shown_)
            for (const Expansion& e : shown_->Expansions) {
                expansions.push_back(&e);
                // Pushed together with the expansion, so header i always belongs to column i.
                headers.push_back(DateCell(fund::Cell(e.Date)));
            }
        // Three columns of 150 beside the 180 of the labels make 630, already more than the page's
        // 581. Two columns instead share the roughly 400 left beside the labels.
        FillTransposedList(expansions, Fields(), {.fixedFrom = 3, .fixedWidth = 150}, 17, headers);
        FillDocuments();
    };
    // The column is ignored, so a click on the title or on the date opens the document.
    connect(tlList_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* row, int) { ClickDocument(tlList_->indexOfTopLevelItem(row)); });
    // Called directly, without waiting for a message: Fill accepts a null record, and this first
    // run also gives the document list its place through SetBottom.
    Fill(List(), 1);
    Refit();
}

void TFundJJKMFrame::FillDocuments() {
    {
        // The inner braces end the TListFill before the rows are counted and measured below.
        TListFill fill(tlList_);
        if (shown_)
            for (const f10::TFundJJKMTitle& t : shown_->Documents) {
                // Each document gets a row, even one with an empty title or date, because
                // ClickDocument uses the row number as the index into Documents.
                auto* row = new QTreeWidgetItem(tlList_, {ConvertText(t.Title.Text()), DateCell(fund::Cell(t.Date))});
                row->setTextAlignment(1, kCentre);
            }
    }
    // An empty list gets height 0 rather than the height of its headings alone.
    const int height = tlList_->topLevelItemCount() == 0 ? 0 : tlList_->ContentHeight(0);
    SetBottom(tlList_, height);
    tlList_->setVisible(height > 0);  // after SetBottom, which shows it
}

void TFundJJKMFrame::ClickDocument(int row) {
    CloseDocument();
    // The row is -1 when the clicked item is not a top-level one, and the upper bound keeps the
    // index inside Documents.
    if (!shown_ || row < 0 || row >= static_cast<int>(shown_->Documents.size())) return;
    // Column 1 is the date: a document whose date cell is empty does not open.
    if (tlList_->topLevelItem(row)->text(1).isEmpty()) return;
    OpenDocument(tlList_->topLevelItem(row)->text(0), shown_->Documents[row].DocumentNo);
}

}  // namespace corvane
