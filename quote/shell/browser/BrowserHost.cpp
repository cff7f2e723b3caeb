// The embedded browser host: the web part's view, the keys typed into it and whether it is seen.
#include "quote/shell/browser/BrowserHost.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

#include "quote/shell/browser/WebPart.h"
#include "quote/shell/browser/WebView.h"

namespace velmora {

namespace {

TBrowserHost::KeyHook& KeyHookSlot() {
    static TBrowserHost::KeyHook hook;
    return hook;
}

QMdiSubWindow* SubWindowOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return nullptr;
}

// True when a window above the host's own in the work area's stack hides all of it (the work
// area's windows are maximised: the active one hides every other), or its own has no size.
bool CoveredInWorkArea(QWidget* host, QMdiArea* area) {
    QMdiSubWindow* own = SubWindowOf(host);
    if (!own || !area) return false;
    // Un-maximised behind a maximised window, Qt may shrink it to nothing.
    if (own->geometry().isEmpty()) return true;
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);  // bottom first
    for (qsizetype i = stack.indexOf(own) + 1; i > 0 && i < stack.size(); ++i) {
        const QMdiSubWindow* above = stack[i];
        if (above->isVisible() && !above->isMinimized() && above->geometry().contains(own->geometry())) return true;
    }
    return false;
}

}  // namespace

void TBrowserHost::SetApplicationKeyHook(KeyHook hook) { KeyHookSlot() = std::move(hook); }
const TBrowserHost::KeyHook& TBrowserHost::ApplicationKeyHook() { return KeyHookSlot(); }

TBrowserHost::TBrowserHost(QWidget* parent, TBrowserSettings settings) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (TCreateWebView create = TWebPart::Factory()) view_.reset(create(*this, settings));
    if (!view_) {
        missing_ = new QLabel(TWebPart::Error(), this);
        missing_->setAlignment(Qt::AlignCenter);
        missing_->setWordWrap(true);
        layout->addWidget(missing_);
        return;
    }
    layout->addWidget(view_->Holder());
    WatchKeys(view_->Widget());
}

TBrowserHost::~TBrowserHost() {
    if (view_) view_->Stop();
}

void TBrowserHost::Navigate(const QUrl& url) {
    if (view_) view_->Navigate(url);
}

void TBrowserHost::NavigatePost(const QUrl& url, const QByteArray& body, const std::map<QByteArray, QByteArray>& headers) {
    if (view_) view_->NavigatePost(url, body, headers);
}

void TBrowserHost::SetHtml(const QString& html, const QUrl& base) {
    if (view_) view_->SetHtml(html, base);
}

void TBrowserHost::Stop() {
    if (view_) view_->Stop();
}

void TBrowserHost::RunScript(const QString& script, std::function<void(const QVariant&)> done) {
    if (view_) view_->RunScript(script, std::move(done));
    else if (done) done(QVariant());
}

QUrl TBrowserHost::Url() const { return view_ ? view_->Url() : QUrl(); }
QString TBrowserHost::Title() const { return view_ ? view_->Title() : QString(); }
QWidget* TBrowserHost::View() const { return view_ ? view_->Widget() : nullptr; }
bool TBrowserHost::TextFieldFocused() const { return view_ && view_->TextFieldFocused(); }

void TBrowserHost::WatchKeys(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) WatchKeys(child);
}

void TBrowserHost::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FollowWorkArea();
    UpdateSeen();
}

void TBrowserHost::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    UpdateSeen();
}

void TBrowserHost::FollowWorkArea() {
    // Minimising the main window does not hide its children: watch its state too.
    window()->installEventFilter(this);
    QMdiSubWindow* own = SubWindowOf(this);
    QMdiArea* area = own ? own->mdiArea() : nullptr;
    if (!area || area == area_) return;
    area_ = area;
    // The stack is settled once the activation is handled: look after it.
    connect(area, &QMdiArea::subWindowActivated, this,
            [this] { QTimer::singleShot(0, this, [this] { UpdateSeen(); }); });
}

void TBrowserHost::UpdateSeen() {
    const bool seen = isVisible() && !window()->isMinimized() && !CoveredInWorkArea(this, area_);
    if (seen == seen_ && seenSet_) return;
    seen_ = seen;
    seenSet_ = true;
    if (view_) view_->SetSeen(seen);
}

bool TBrowserHost::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && watched == window()) UpdateSeen();
    // The view makes its render widget later: watch it as it comes.
    if (event->type() == QEvent::ChildAdded && watched != window()) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) WatchKeys(child);
    }
    if (event->type() == QEvent::KeyPress && watched != window()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (onKeyPreview && onKeyPreview(*key)) return true;
        const KeyHook& hook = KeyHookSlot();
        if (applicationKeys && hook && hook(*key, TextFieldFocused())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
