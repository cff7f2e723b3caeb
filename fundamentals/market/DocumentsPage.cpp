// The company and fund documents page.
#include "fundamentals/market/DocumentsPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/market/ArticleView.h"
#include "fundamentals/market/MarketKinds.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"

namespace corvane {
namespace {

// Lists a security's documents above and shows the text of the chosen one below. SetKind gives the
// item its files and SetInnerCode the security. The catalogue message leads to FillTypeList, which
// takes the catalogue into shown_, fills the drop-down and ends in ChooseType; that lists the
// titles and makes the first row current. A new current row goes through RowChosen to the item's
// SelectDocument, and the document message brings the text to ShowDocument. The list rows hold
// positions in shown_, so the two have to change together.
constexpr std::uint32_t kCatalogueMessage = 1124;
constexpr std::uint32_t kDocumentMessage = 1125;
constexpr int kDocumentsTopBarHeight = 41;
constexpr int kDocumentsListHeight = 173;
constexpr int kDocumentsHeadingHeight = 25;
constexpr int kDocumentsMargin = 9;
constexpr unsigned kDocumentsHeadingColour = 16772061;
// Each listed row knows the catalogue row it shows.
constexpr int kTitleRowRole = Qt::UserRole + 1;

}  // namespace

f10::TCatalogueFiles DocumentFiles(int kind) {
    const TDocumentKind* row = FindDocumentKind(kind);
    if (!row) return {};
    return f10::TCatalogueFiles{.Folder = row->Folder, .FileClass = 10, .CatalogueKind = 17,
                                .CatalogueFile = "%s_Titles.F10", .ContentKind = 18};
}

QString DocumentText(std::string_view gb) {
    QStringList lines = TChildBaseFrame::ConvertText(gb).split(QLatin1Char('\n'));
    // Trimming serves only for the test, so the indent of the first kept line and blank lines
    // further down survive: the lines "", "  ", "  A", "", "B" become "  A", "", "B". A text of
    // blank lines alone comes out empty.
    qsizetype first = 0;
    while (first < lines.size() && lines[first].trimmed().isEmpty()) ++first;
    lines.erase(lines.begin(), lines.begin() + first);
    return lines.join(QLatin1Char('\n'));
}

TGSWDFrame::TGSWDFrame() {
    resize(600, 500);
    topBar_ = new QWidget(this);
    lblName_ = NewNameLabel(topBar_);
    lblName_->setText(QStringLiteral(" 公司文档 "));
    pnlTypeList_ = new QWidget(topBar_);
    pnlTypeList_->setObjectName("pnlTypeList");
    auto* lblType = new QLabel(QStringLiteral(" 文章分类 "), pnlTypeList_);
    lblType->setGeometry(0, 10, 76, 22);
    WDTypeList_ = new QComboBox(pnlTypeList_);
    WDTypeList_->setObjectName("WDTypeList");
    WDTypeList_->setGeometry(78, 10, 99, 22);
    TLList_ = new TF10ListView(this);
    TLList_->setObjectName("TLList");
    TLList_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column order is relied on elsewhere: SetKind hides column 1, ChooseType fills and aligns
    // by position, and ShowDocument takes its heading from column 0.
    TLList_->SetColumns({{QStringLiteral("标题"), 0, Qt::AlignLeft | Qt::AlignVCenter},
                         {QStringLiteral("类型"), 69, Qt::AlignCenter},
                         {QStringLiteral("日期"), 95, Qt::AlignCenter}});
    TLList_->SetRowHeight(24);
    pnlTitle1_ = new QWidget(this);
    pnlTitle1_->setObjectName("pnlTitle1");
    pnlTitle1_->setAutoFillBackground(true);
    SetBackground(pnlTitle1_, kDocumentsHeadingColour);
    lblTitle_ = new QLabel(pnlTitle1_);
    lblTitle_->setObjectName("lblTitle");
    lblTitle_->setAlignment(Qt::AlignCenter);
    reditContent_ = new QPlainTextEdit(this);
    reditContent_->setObjectName("reditContent");
    reditContent_->setReadOnly(true);
    reditContent_->setFrameShape(QFrame::NoFrame);

    // activated comes only from the user's choice, not from setCurrentIndex, so FillTypeList and
    // ChooseType can move the drop-down without ChooseType being entered again.
    connect(WDTypeList_, qOverload<int>(&QComboBox::activated), this, [this](int index) { ChooseType(index); });
    // This signal also comes from setCurrentItem in code, which is how ChooseType gets the first
    // document loaded.
    connect(TLList_, &QTreeWidget::currentItemChanged, this, [this] { RowChosen(); });

    // The item starts without files; SetKind supplies them, and a later change of kind swaps them
    // in the same item.
    auto item = f10::MakeItem<TDocumentsItem>(
        f10::TCatalogueFiles{}, f10::TRecordDecoder<f10::TStockGSWDTitleData>{f10::TStockGSWDFile::LoadTitles, nullptr},
        f10::TStockGSWDFile::LoadContent);
    // The plain pointer is taken before the move below empties `item`.
    item_ = item.get();
    item_->SetOnCatalogueReady([post = PostHook(kCatalogueMessage)](f10::TF10DataItem&) { post(); });
    item_->SetOnContentReady([post = PostHook(kDocumentMessage)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
}

QTreeWidget* TGSWDFrame::TitleList() const { return TLList_; }

void TGSWDFrame::SetKind(int kind) {
    kind_ = kind;
    const TDocumentKind* row = FindDocumentKind(kind);
    // Done before the test for a row, so an unknown kind also takes the old files away from the
    // item; module, type panel and columns then stay as they were.
    item_->SetFiles(DocumentFiles(kind));
    if (!row) return;
    pnlTypeList_->setVisible(row->TypeFilter);
    TLList_->setColumnHidden(1, !row->TypeFilter);
    SetModule(row->Module);
    // Lays the page out without a real resize; the null event makes resizeEvent skip the base
    // handler.
    resizeEvent(nullptr);
}

void TGSWDFrame::SetTitle(const QString& title) { lblName_->setText(title); }

void TGSWDFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TGSWDFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == kCatalogueMessage) FillTypeList();
    else if (msg == kDocumentMessage) ShowDocument();
}

void TGSWDFrame::FillTypeList() {
    // The old rows go before shown_ is replaced, since their stored positions would mean other
    // titles in the new catalogue.
    reditContent_->clear();
    TLList_->clear();
    WDTypeList_->clear();
    lblTitle_->clear();
    shown_ = item_->Catalog();
    // This entry has no data, so ChooseType gets an invalid QVariant for it and filters nothing;
    // the entries after it carry their type number.
    WDTypeList_->addItem(QStringLiteral("显示全部"));
    for (const f10::TStockGSWDCatalog& type : shown_->Types)
        WDTypeList_->addItem(ConvertText(type.Name.Text()), type.TypeNo);
    WDTypeList_->setCurrentIndex(0);
    // Called directly because setCurrentIndex above does not emit activated.
    ChooseType(0);
}

void TGSWDFrame::ChooseType(int index) {
    // An index out of range returns before anything is cleared, so the page stays as it was.
    if (index < 0 || index >= WDTypeList_->count()) return;
    WDTypeList_->setCurrentIndex(index);
    reditContent_->clear();
    lblTitle_->clear();
    const QVariant filter = WDTypeList_->itemData(index);
    if (!shown_) shown_ = item_->Catalog();
    {
        // Keeps the refill from starting document loads through currentItemChanged. The block must
        // end before setCurrentItem below, whose signal has to get through.
        const QSignalBlocker quiet(TLList_);
        TListFill fill(TLList_);
        for (std::size_t i = 0; i < shown_->Titles.size(); ++i) {
            const f10::TStockGSWDTitles& title = shown_->Titles[i];
            if (filter.isValid() && title.TypeNo != filter.toInt()) continue;
            // The type by its whole number: ids of 256 and more name their own type.
            auto* row = new QTreeWidgetItem(
                TLList_, {ConvertText(title.Title.Text()), ConvertText(shown_->TypeName(title.TypeNo)),
                          QString::fromStdString(f10::TTimeUtil::IntToDateText(title.Date))});
            // Row and title positions differ once a type is chosen: with titles of types 3, 5, 3
            // and the filter at 3, the two rows store 0 and 2.
            row->setData(0, kTitleRowRole, static_cast<int>(i));
            row->setTextAlignment(1, Qt::AlignCenter);
            row->setTextAlignment(2, Qt::AlignCenter);
        }
    }
    // The first listed document at once.
    if (TLList_->topLevelItemCount() > 0) TLList_->setCurrentItem(TLList_->topLevelItem(0));
}

// Only requests the document, by its number; the text is shown when kDocumentMessage arrives.
void TGSWDFrame::RowChosen() {
    const QTreeWidgetItem* row = TLList_->currentItem();
    if (!row || !shown_) return;
    const int index = row->data(0, kTitleRowRole).toInt();
    if (index < 0 || index >= static_cast<int>(shown_->Titles.size())) return;
    item_->SelectDocument(shown_->Titles[static_cast<std::size_t>(index)].DocumentNo);
}

void TGSWDFrame::ShowDocument() {
    reditContent_->clear();
    lblTitle_->clear();
    reditContent_->setPlainText(DocumentText(item_->Content()->Text));
    // The heading comes from the row current at this moment, not from the loaded content; without
    // a current row it stays blank.
    if (const QTreeWidgetItem* row = TLList_->currentItem()) lblTitle_->setText(row->text(0));
}

void TGSWDFrame::resizeEvent(QResizeEvent* event) {
    if (event) TChildBaseFrame::resizeEvent(event);
    const int w = width() - 2 * kDocumentsMargin;
    topBar_->setGeometry(kDocumentsMargin, 0, w, kDocumentsTopBarHeight);
    // The 190 leaves room for the 180 pixel type panel and a gap of 10: at a page width of 600 the
    // name ends at 392 and the panel starts at 402.
    lblName_->setGeometry(0, 8, w - 190, 28);
    pnlTypeList_->setGeometry(w - 180, 0, 180, kDocumentsTopBarHeight);
    TLList_->setGeometry(kDocumentsMargin, kDocumentsTopBarHeight, w, kDocumentsListHeight);
    // The title column takes what the others leave (a column of the list without a width).
    const int top = kDocumentsTopBarHeight + kDocumentsListHeight + 8;
    pnlTitle1_->setGeometry(kDocumentsMargin, top, w, kDocumentsHeadingHeight);
    lblTitle_->setGeometry(4, 0, w - 8, kDocumentsHeadingHeight);
    // With top at 222 the text starts at 247, and a page 500 high leaves it 233 pixels; below a
    // height of 307 the floor of 40 applies.
    reditContent_->setGeometry(kDocumentsMargin, top + kDocumentsHeadingHeight, w, std::max(40, height() - top - kDocumentsHeadingHeight - 20));
}

}  // namespace corvane
