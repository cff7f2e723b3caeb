// The embedded browser host on QtWebEngine.
#include "quote/shell/browser/BrowserHost.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace velmora {

// The page that asks the host before each main-frame navigation.
class TBrowserPage : public QWebEnginePage {
public:
    TBrowserPage(TBrowserHost& host, QObject* parent) : QWebEnginePage(parent), host_(host) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame || !host_.onBeforeNavigate) return true;
        bool cancel = false;
        host_.onBeforeNavigate(url, cancel);
        return !cancel;
    }

private:
    TBrowserHost& host_;
};

namespace {

TBrowserHost::KeyHook& KeyHookSlot() {
    static TBrowserHost::KeyHook hook;
    return hook;
}

// A JavaScript string literal of the text.
QString JsString(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    quoted.replace(QLatin1Char('\r'), QString());
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

void TBrowserHost::SetApplicationKeyHook(KeyHook hook) { KeyHookSlot() = std::move(hook); }
const TBrowserHost::KeyHook& TBrowserHost::ApplicationKeyHook() { return KeyHookSlot(); }

TBrowserHost::TBrowserHost(QWidget* parent, TBrowserSettings settings)
    : QWidget(parent), settings_(std::move(settings)) {
    view_ = new QWebEngineView(this);
    page_ = new TBrowserPage(*this, view_);
    view_->setPage(page_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, settings_.scrollBars);
    switch (settings_.contextMenu) {
        case TBrowserSettings::ContextMenu::Browser: break;
        case TBrowserSettings::ContextMenu::None: view_->setContextMenuPolicy(Qt::NoContextMenu); break;
        case TBrowserSettings::ContextMenu::Host:
            view_->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
                QMenu menu(this);
                if (onContextMenu) onContextMenu(menu);
                if (!menu.isEmpty()) menu.exec(view_->mapToGlobal(at));
            });
            break;
    }
    InstallStyle();
    connect(view_, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        if (onTitleChanged) onTitleChanged(title);
    });
    connect(view_, &QWebEngineView::loadProgress, this, [this](int percent) {
        if (onProgress) onProgress(percent);
    });
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (onLoadFinished) onLoadFinished(ok);
    });
    WatchKeys(view_);
}

TBrowserHost::~TBrowserHost() { view_->stop(); }

void TBrowserHost::InstallStyle() {
    QString css = settings_.styleSheet;
    if (!settings_.textSelection) css += QStringLiteral("\n* { user-select: none; -webkit-user-select: none; }");
    if (css.trimmed().isEmpty()) return;
    QWebEngineScript script;
    script.setName(QStringLiteral("hostStyle"));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QStringLiteral("(function(){var s=document.createElement('style');s.id='hostStyle';"
                                        "s.textContent=%1;(document.head||document.documentElement).appendChild(s);})();")
                             .arg(JsString(css)));
    page_->scripts().insert(script);
}

void TBrowserHost::Navigate(const QUrl& url) { view_->load(url); }

void TBrowserHost::NavigatePost(const QUrl& url, const QByteArray& body, const std::map<QByteArray, QByteArray>& headers) {
    QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
    request.setPostData(body);
    for (const auto& [name, value] : headers) request.setHeader(name, value);
    view_->load(request);
}

void TBrowserHost::SetHtml(const QString& html, const QUrl& base) { view_->setHtml(html, base); }
void TBrowserHost::Stop() { view_->stop(); }
QUrl TBrowserHost::Url() const { return view_->url(); }
QString TBrowserHost::Title() const { return view_->title(); }

void TBrowserHost::WatchKeys(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) WatchKeys(child);
}


bool TBrowserHost::eventFilter(QObject* watched, QEvent* event) {
    // The view makes its render widget later: watch it as it comes.
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) WatchKeys(child);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (onKeyPreview && onKeyPreview(*key)) return true;
        const KeyHook& hook = KeyHookSlot();
        if (applicationKeys && hook && hook(*key)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
