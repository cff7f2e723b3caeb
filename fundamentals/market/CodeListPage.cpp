// The code-list page.
#include "fundamentals/market/CodeListPage.h"

#include <QLabel>

#include "common/F10CachePaths.h"
#include "fundamentals/market/ArticleView.h"
#include "fundamentals/market/MarketKinds.h"
#include "fundamentals/viewer/ControlCenter.h"
#include "fundamentals/viewer/ViewerStyle.h"

namespace corvane {
namespace {

// Shows one cached HTML list of codes per kind and turns clicks on its links into opening a
// security. SetKind only records the kind and its module; the SetInnerCode that follows remakes
// the data item if the kind has changed and passes it the code. When the item has data it posts
// kContentMessage, and PageMessage has ShowContent write and display the HTML. Clicks go from the
// view through ParseViewLink and the code table to ShowSecurity.
constexpr std::uint32_t kContentMessage = 1124;
constexpr int kCodeListTopBarHeight = 41;
constexpr int kCodeListMargin = 9;

// An unknown kind gives an empty folder with the other fields still filled, so the constructor can
// make an item for kind 0; SetInnerCode passes no code to such an item.
f10::TModuleFiles CodeListFiles(int kind) {
    const TCodeListKind* row = FindCodeListKind(kind);
    return f10::TModuleFiles{.Folder = row ? row->Folder : std::string_view{}, .FileClass = 81, .DataKind = 98,
                             .DataFile = "1_Content.F10", .PerSecurity = false};
}

}  // namespace

TViewLink ParseViewLink(const QString& url) {
    const QString lower = url.toLower();
    // The first "view:" counts, wherever it stands, and the 5 below is its length: in
    // "about:view:1234" it is found at 6, and the number is read from 11 on.
    const qsizetype at = lower.indexOf(QStringLiteral("view:"));
    if (at < 0) return {};
    bool ok = false;
    const long long number = lower.mid(at + 5).toLongLong(&ok, 10);
    TViewLink link{.IsView = true};
    // A letter after the digits fails the whole conversion, so "view:12a" is a view link with
    // Number 0. A value above INT32_MAX ends the same way instead of being cut by the cast.
    if (ok && number > 0 && number <= INT32_MAX) link.Number = static_cast<std::int32_t>(number);
    return link;
}

TIndexContentFrame::TIndexContentFrame() {
    resize(600, 500);
    topBar_ = new QWidget(this);
    lblName_ = NewNameLabel(topBar_);
    WebContent_ = new TArticleView(this);
    WebContent_->setObjectName("WebContent");
    // Only this page's view goes without a context menu; other pages keep theirs.
    WebContent_->setContextMenuPolicy(Qt::NoContextMenu);
    WebContent_->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    connect(WebContent_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { FollowLink(url); });
    ShowSecurity = [](std::int64_t innerCode) {
        TControlCenter& centre = TControlCenterFactory::ControlCenter();
        centre.ShowNavigation();
        centre.ShowSecurity(true, innerCode);
    };
    // Both calls work on kind 0, which has no row, so the page starts with no list and module 0.
    MakeItem();
    SetKind(0);
}

void TIndexContentFrame::MakeItem() {
    // A code list is one fixed file per kind: the item is made for the kind shown.
    auto item = f10::MakeItem<TCodeListItem>(
        CodeListFiles(kind_), f10::TRecordDecoder<f10::TNewsContentData>{
                                  f10::TIndexNewsFile::LoadContent,
                                  [](const f10::TNewsContentData& rec) { return !rec.Html.empty(); }});
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(kContentMessage)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // A remade item has not been given the table and configuration the page may already hold, so
    // they are passed on here.
    if (codeTable_) item_->SetCodeTable(codeTable_.get());
    if (config_) item_->SetConfig(config_.get());
    itemKind_ = kind_;
}

// The item keeps the files of the earlier kind until SetInnerCode runs, so a change of kind needs
// that call after it.
void TIndexContentFrame::SetKind(int kind) {
    kind_ = kind;
    const TCodeListKind* row = FindCodeListKind(kind);
    SetModule(row ? row->Module : 0);
}

void TIndexContentFrame::SetTitle(const QString& title) { lblName_->setText(title); }

void TIndexContentFrame::SetInnerCode(std::int64_t innerCode) {
    // Has to come before item_ is used below, or the code would go to the item of the earlier
    // kind.
    if (itemKind_ != kind_) MakeItem();
    TChildBaseFrame::SetInnerCode(innerCode);
    WebContent_->clear();
    if (FindCodeListKind(kind_)) item_->SetInnerCode(innerCode);
}

void TIndexContentFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == kContentMessage) ShowContent();
}

void TIndexContentFrame::ShowContent() {
    WebContent_->clear();
    const std::string folder = item_->LocalFolder();
    if (folder.empty()) return;
    const auto content = item_->Data();
    if (content->Html.empty()) return;
    WriteTempContent(common::F10CacheFile(folder), content->Html);
    WebContent_->ShowGbHtml(content->Html);
}

void TIndexContentFrame::FollowLink(const QUrl& url) {
    // Nothing navigates inside the view: a security link opens the security, the rest is dropped.
    const TViewLink link = ParseViewLink(url.toString());
    // The number leads to an inner code and that to a table row; an inner code of 0 counts as not
    // found.
    if (!link.IsView || link.Number <= 0 || !codeTable_) return;
    const std::int64_t innerCode = codeTable_->InnerCodeOfNumber(link.Number);
    if (innerCode == 0) return;
    common::TTickerbookItem item;
    if (!codeTable_->GetItemByInnerCode(item, innerCode)) return;
    const std::string_view name(item.name.c_str());
    if (name.find_first_not_of(' ') == std::string_view::npos) return;  // a row without a name is no security
    if (ShowSecurity) ShowSecurity(innerCode);
}

void TIndexContentFrame::resizeEvent(QResizeEvent* event) {
    if (event) TChildBaseFrame::resizeEvent(event);
    const int w = width() - 2 * kCodeListMargin;
    topBar_->setGeometry(kCodeListMargin, 0, w, kCodeListTopBarHeight);
    lblName_->setGeometry(0, 8, w, 28);
    // At 600 by 500 the view gets 582 by 439; in a page less than 101 pixels high the floor of 40
    // applies.
    WebContent_->setGeometry(kCodeListMargin, kCodeListTopBarHeight, w, std::max(40, height() - kCodeListTopBarHeight - 20));
}

}  // namespace corvane
