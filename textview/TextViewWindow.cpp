// The text viewer's window and its two data files.
#include "textview/TextViewWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/F10CachePaths.h"
#include "common/PackedStream.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "platform/qt/TypingFocus.h"
#include "platform/qt/VirtualKeys.h"

namespace quillet {
namespace {

// Shows one security's section titles and text out of two packed files, downloaded when online and
// read from the cache otherwise. ShowSecurity notes the security and picks the way; replies are
// stored in the cache first and then applied through a queued call on the window's thread. A title
// click and an arrived text both end in ShowSection, which reads the cached text again and cuts
// out the range held in table_. The table, market_ and code_ therefore have to belong to the same
// security, and a result that no longer matches what is shown is dropped.
constexpr std::uint8_t kTitlePriority = 2;
constexpr std::uint8_t kTextPriority = 0;
constexpr int kTopHeight = 109;
constexpr int kHeaderHeight = 31;

QFont ViewerFont(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Plain widgets paint with the Window roles and text edits with Base and Text, so both pairs are
// set. Without autofill a child widget would let its parent's background show through.
void Colour(QWidget* widget, QColor background, QColor text) {
    QPalette palette = widget->palette();
    for (auto role : {QPalette::Window, QPalette::Base}) palette.setColor(role, background);
    for (auto role : {QPalette::WindowText, QPalette::Text}) palette.setColor(role, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The title area lays its links out again whenever its size changes.
class TTitleArea : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Empty until the constructor has created titles_, which the layout needs; a resize before
        // that is only passed to QWidget.
        if (OnResize) OnResize();
    }
};

// Writes a reply as it came (still packed) over the cached file; a failed write only costs the cache.
void StoreReply(const std::string& relative, const platform::MemoryStream& packed) {
    const auto file = common::F10CacheFile(relative);
    if (!platform::EnsureParentFolder(file)) return;
    // Written atomically because ShowCached and ShowSection read these same files and must not
    // meet a half-written one.
    platform::WriteFileAtomic(file, packed.Data().data(), packed.Size());
}

// False when the packed data cannot be unpacked, unpacks to nothing or does not read as a title
// table; callers must not use the table then.
bool UnpackTitles(const platform::MemoryStream& packed, TTitleTable& table) {
    platform::MemoryStream plain;
    if (!common::UnpackStreamTo(packed, plain) || plain.Empty()) return false;
    return ReadTitleFile(plain.Data(), table);
}

}  // namespace

// Each function looks the centre up when it is called and keeps no reference, so a centre freed
// and made anew between two viewers is picked up.
TTextViewRequests LibraryRequests() {
    return {[](common::TDataReq req) { f10::TTextViewDownCenter::Get().AddTask(std::move(req)); },
            [] { f10::TTextViewDownCenter::Get().ClearTasks(); },
            [] { f10::TTextViewDownCenter::Get().ResetProxy(); }};
}

TfrmF10TXTView::TfrmF10TXTView(QWidget* parent, TTextViewRequests requests)
    : QWidget(parent), requests_(std::move(requests)) {
    setWindowFlag(Qt::FramelessWindowHint);
    setFont(ViewerFont(12));
    Colour(this, Qt::black, Qt::cyan);
    resize(790, 541);

    auto* top = new QWidget(this);
    // Of the fixed 109 pixels the header takes 31 and the title area the remaining 78. At the
    // initial height of 541 the text gets 432, and all further growth.
    top->setFixedHeight(kTopHeight);
    Colour(top, Qt::black, Qt::cyan);
    header_ = new QLabel(QStringLiteral("Code Name"), top);
    header_->setFixedHeight(kHeaderHeight);
    header_->setFont(ViewerFont(29, true));
    header_->setAlignment(Qt::AlignCenter);
    Colour(header_, Qt::black, Qt::cyan);
    auto* area = new TTitleArea(top);
    titleArea_ = area;
    Colour(titleArea_, Qt::black, Qt::cyan);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(header_);
    topLayout->addWidget(titleArea_, 1);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Colour(text_, Qt::black, Qt::yellow);
    // A text edit draws its text on a separate viewport widget, which needs its own background
    // fill.
    text_->viewport()->setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(text_, 1);

    titles_ = std::make_unique<TTitleMgr>(titleArea_);
    titles_->OnClick = [this](int index) { ShowSection(index); };
    // Connected only after titles_ exists, since LayoutTitles uses it.
    area->OnResize = [this] { LayoutTitles(); };
    qApp->installEventFilter(this);  // key preview: the wizard sees every key typed outside a text input first
}

TfrmF10TXTView::~TfrmF10TXTView() {
    qApp->removeEventFilter(this);
    // No completion touches the window from here on; one running now ends first.
    token_->Cancel();
    // Comes after the cancel: a request that completes before the queue is cleared then finds its
    // token cancelled.
    if (requests_.ClearTasks) requests_.ClearTasks();
}

// The key handler is fetched once and kept. A null wizard leaves it empty, which turns the key
// preview in eventFilter off.
void TfrmF10TXTView::SetWizard(std::shared_ptr<common::IHintwisp> wizard) {
    wizard_ = std::move(wizard);
    keyDown_ = wizard_ ? wizard_->GetKeyDownHandler() : common::TKeyDownHandler();
}

void TfrmF10TXTView::ResetProxy() {
    if (requests_.ResetProxy) requests_.ResetProxy();
}

void TfrmF10TXTView::FitToParent() {
    // Stays 3 pixels short of the parent each way: a parent of 800 by 600 gives 797 by 597.
    // Without a parent the geometry is left alone.
    if (QWidget* parent = parentWidget()) setGeometry(0, 0, parent->width() - 3, parent->height() - 3);
}

void TfrmF10TXTView::ShowSecurity(std::int64_t innerCode) {
    innerCode_ = innerCode;
    // Travels by value with both requests, so a late reply still knows which security it was asked
    // for. Without a code table the market stays 0 and the code empty.
    TAsked asked{innerCode, 0, {}};
    if (codeTable_) {
        asked.code = codeTable_->GetCode(innerCode);
        asked.market = codeTable_->GetMarket(innerCode);
        common::TTickerbookItem item;
        codeTable_->GetItem(codeTable_->IndexOf(innerCode), item);
        // Ends the name at its first NUL; with none, find gives npos and substr takes the whole.
        std::string name = item.name.substr(0, item.name.find('\0'));
        if (name.size() > 33) name.resize(33);
        header_->setText(QString::fromStdString(platform::GbToUtf8(asked.code + "  " + name)));
    }
    // ShowSection finds the text file through these two members, so they are set before anything
    // is asked for or shown.
    market_ = asked.market;
    code_ = asked.code;
    // Another market, or a code text that cannot name a file, has no files to ask for.
    if (common::TextViewerTitleFile(asked.market, asked.code).empty()) {
        ShowNoData();
        return;
    }
    // A missing config counts as offline.
    if (config_ && config_->GetOnline()) {
        QueueRequests(asked);
    } else {
        ShowCached(asked);
    }
}

void TfrmF10TXTView::QueueRequests(const TAsked& asked) {
    if (!requests_.AddTask || !config_) return;
    const std::string base = config_->GetTextF10URL();
    common::TDataReq title;
    title.Context = asked.code;
    title.Body = common::F10RemoteAddress(base, common::TextViewerTitleFile(asked.market, asked.code));
    title.Priority = kTitlePriority;
    // The callback holds a bare pointer to the window; the token is what keeps it from running
    // once the destructor has cancelled it.
    title.Callback = common::TReqCallback(
        [this, asked](const std::string&, platform::MemoryStream& reply) { TitleFileArrived(asked, reply); }, token_);
    common::TDataReq text;
    text.Context = asked.code;
    // The text has one name on the server and another in the cache (TextViewerTextFile), whereas
    // the title file uses the same name for both.
    text.Body = common::F10RemoteAddress(base, common::TextViewerRemoteTextFile(asked.market, asked.code));
    text.Priority = kTextPriority;
    text.Callback = common::TReqCallback(
        [this, asked](const std::string&, platform::MemoryStream& reply) { TextFileArrived(asked, reply); }, token_);
    requests_.AddTask(std::move(title));
    requests_.AddTask(std::move(text));
}

void TfrmF10TXTView::ShowCached(const TAsked& asked) {
    std::string cached;
    if (!platform::ReadWholeFile(common::F10CacheFile(common::TextViewerTitleFile(asked.market, asked.code)),
                                 cached)) {
        text_->setPlainText(QString::fromUtf8(kNoLocalData));
        return;
    }
    const platform::MemoryStream packed(platform::Bytes(cached.begin(), cached.end()));
    TTitleTable table;
    const bool readable = UnpackTitles(packed, table);
    // Called directly, not queued as for a reply, because the cache is read on the window's own
    // thread.
    ApplyTitles(asked, readable, table);
    // Titles without their text: the previous security's text must not stay under them.
    if (!ShowSection(0)) text_->clear();
}

void TfrmF10TXTView::TitleFileArrived(const TAsked& asked, platform::MemoryStream& packed) {
    TTitleTable table;
    const bool readable = UnpackTitles(packed, table);
    // Only a reply that unpacks into a table replaces the cached file, so a bad one leaves the
    // earlier copy in place.
    if (readable) StoreReply(common::TextViewerTitleFile(asked.market, asked.code), packed);
    // Widgets may be touched only on their own thread, hence the queued call. With the window as
    // its context, Qt discards the call if the window is deleted first.
    QMetaObject::invokeMethod(
        this, [this, asked, readable, table] { ApplyTitles(asked, readable, table); }, Qt::QueuedConnection);
}

void TfrmF10TXTView::TextFileArrived(const TAsked& asked, platform::MemoryStream& packed) {
    const bool arrived = !packed.Empty();
    // Stored before ApplyText is queued, because that step gets the text from the cached file and
    // not from the reply. Unlike the titles, the text is checked only for being non-empty.
    if (arrived) StoreReply(common::TextViewerTextFile(asked.market, asked.code), packed);
    QMetaObject::invokeMethod(this, [this, asked, arrived] { ApplyText(asked, arrived); }, Qt::QueuedConnection);
}

void TfrmF10TXTView::ApplyTitles(const TAsked& asked, bool readable, const TTitleTable& table) {
    if (!Shown(asked)) return;
    if (!readable) {
        // No sections are known now: the previous security's ranges must not cut this text.
        table_ = {};
        titleArea_->hide();
        return;
    }
    table_ = table;
    LayoutTitles();
}

void TfrmF10TXTView::ApplyText(const TAsked& asked, bool arrived) {
    if (!Shown(asked)) return;
    if (!arrived) {
        text_->clear();
        header_->setText(QString::fromUtf8(kNoData));
        return;
    }
    ShowSection(0);
}

// An emptied table makes LayoutTitles arrange zero titles, so no link of the previous security
// stays clickable.
void TfrmF10TXTView::ShowNoData() {
    table_ = {};
    LayoutTitles();
    text_->clear();
    header_->setText(QString::fromUtf8(kNoData));
}

void TfrmF10TXTView::LayoutTitles() {
    // Showing the area may resize it, which lays the titles out again: once is enough.
    if (layingOut_) return;
    layingOut_ = true;
    titleArea_->setUpdatesEnabled(false);
    // Also undoes the hide that ApplyTitles does for an unreadable table.
    titleArea_->show();
    for (int i = 0; i < table_.count; ++i)
        titles_->SetTitle(i, QString::fromStdString(platform::GbToUtf8(table_.entries[i].title)));
    titles_->Arrange(table_.count);
    titleArea_->setUpdatesEnabled(true);
    layingOut_ = false;
}

// Returns false and leaves the text box untouched when there is nothing to show; ShowCached relies
// on that to clear it.
bool TfrmF10TXTView::ShowSection(int index) {
    // Guards the entries array, whose size is kMaxTitles, and not table_.count: section 0 is also
    // asked for when no titles are known.
    if (index < 0 || index >= static_cast<int>(kMaxTitles)) return false;
    const std::string relative = common::TextViewerTextFile(market_, code_);
    if (relative.empty()) return false;
    platform::MemoryStream plain;
    const auto file = common::F10CacheFile(relative);
    std::error_code ec;
    // The error code keeps a missing or unreachable file from throwing; it simply counts as not
    // there.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    common::LoadPackedFile(file, plain);
    const std::string_view bytes(reinterpret_cast<const char*>(plain.Data().data()), plain.Size());
    // The section is cut from the raw bytes and converted afterwards, because conversion to UTF-8
    // changes lengths and would shift the ranges.
    text_->setPlainText(QString::fromStdString(platform::GbToUtf8(SectionText(bytes, table_.entries[index]))));
    return true;
}

bool TfrmF10TXTView::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application, the filter sees the events of every object, so anything but a
    // key press on a widget leaves here first.
    if (event->type() != QEvent::KeyPress || !keyDown_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Once per key: at the widget that gets it first, when that widget is this window or inside it.
    if (widget != QApplication::focusWidget() || (widget != this && !isAncestorOf(widget))) return false;
    if (platform::TakesTypedKeys(widget)) return false;  // a text input keeps what is typed into it
    std::uint16_t key = 0;
    std::uint8_t shift = 0;
    if (!platform::VirtualKeyOf(*static_cast<QKeyEvent*>(event), key, shift)) return false;
    keyDown_(key, shift);
    // A key that is 0 after the handler has run counts as used up, and true stops the event. Any
    // other value lets the focused widget handle the key as usual.
    return key == 0;
}

}  // namespace quillet
