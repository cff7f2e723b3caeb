// The web part: the browser host's view on the web engine, built as a library of its own that the
// program loads the first time a page is shown.
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QOpenGLContext>
#include <QPointer>
#include <QQuickWidget>
#include <QSurfaceFormat>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include "quote/shell/browser/BrowserHost.h"
#include "quote/shell/browser/WebView.h"

// Qt Gui's setter of the global share context (exported for the web engine; no public header).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace velmora {
namespace {

// The web engine draws through an OpenGL context shared with the windows, which Qt otherwise
// makes for every start when the application object is created. Made here, with the first page,
// as Qt would have made it; it stays until the process ends.
void ShareOpenGLContexts() {
    if (QOpenGLContext::globalShareContext()) return;
    auto* shared = new QOpenGLContext;
    shared->setFormat(QSurfaceFormat::defaultFormat());
    shared->create();
    qt_gl_set_global_share_context(shared);
}

// The schemes the engine loads itself; any other goes to the desktop when followed.
bool EngineScheme(const QString& scheme) {
    static const QStringList kSchemes = {QStringLiteral("http"),  QStringLiteral("https"), QStringLiteral("file"),
                                         QStringLiteral("about"), QStringLiteral("data"),  QStringLiteral("blob"),
                                         QStringLiteral("qrc")};
    return kSchemes.contains(scheme);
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

// A followed link of an own scheme reaches the page's navigation as a URL, which reads the part
// after "//" as a host: "stock://000002.2/" would arrive as "stock://2.0.0.2/", "zorvc://3" as
// "zorvc://0.0.0.3". The page's link is therefore taken in the page itself, where its address is
// still as written, and sent on as "SCHEME:" followed by the whole address percent-encoded
// (no "//", so nothing in it is read as a host).
QString OwnLinkScript(const QStringList& ownSchemes) {
    QStringList literals;
    for (const QString& scheme : ownSchemes) literals << JsString(scheme);
    return QStringLiteral("(function(){var own=[%1];"
                          "window.addEventListener('click',function(e){"
                          "if(e.defaultPrevented||!(e.target instanceof Element))return;"
                          "var link=e.target.closest('a[href],area[href]');if(!link)return;"
                          "var address=link.href,colon=address.indexOf(':');"
                          "if(colon<1||own.indexOf(address.slice(0,colon).toLowerCase())<0)return;"
                          "e.preventDefault();"
                          "window.location.assign(address.slice(0,colon)+':'+encodeURIComponent(address));"
                          "});})();")
        .arg(literals.join(QLatin1Char(',')));
}

// The address an own-scheme navigation stands for: the link's own address when the page's click
// handler above sent it, else the URL as it reads.
QString OwnAddress(const QUrl& url) {
    if (url.authority().isEmpty()) {
        const QString inner = url.path(QUrl::FullyDecoded);
        const QString prefix = url.scheme() + QStringLiteral("://");
        if (inner.startsWith(prefix, Qt::CaseInsensitive)) return inner;
    }
    return url.toString();
}

// The page tells where its focus is: whether the focused element takes typed text. Its words
// come as console messages with this prefix.
constexpr QLatin1StringView kTextFieldNote("velmora-text-field:");
const char kTextFieldScript[] =
    "(function(){"
    "function takesText(e){if(!e||e.disabled||e.readOnly)return false;if(e.isContentEditable)return true;"
    "if(e.tagName==='TEXTAREA')return true;if(e.tagName!=='INPUT')return false;"
    "return ['button','checkbox','radio','submit','reset','image','file','color','range','hidden']"
    ".indexOf((e.type||'text').toLowerCase())<0;}"
    "function tell(){console.debug('velmora-text-field:'+(takesText(document.activeElement)?1:0));}"
    "document.addEventListener('focusin',tell,true);"
    "document.addEventListener('focusout',function(){setTimeout(tell,0);},true);"
    "})();";

// The page that asks the host before each main-frame navigation and hands the navigations to an
// own scheme to the host's own-link hook, and notes whether its focused element takes text.
class TBrowserPage : public QWebEnginePage {
public:
    TBrowserPage(TBrowserHost& host, const TBrowserSettings& settings, QObject* parent)
        : QWebEnginePage(parent), host_(host), ownSchemes_(settings.ownSchemes) {
        QWebEngineScript focus;
        focus.setName(QStringLiteral("hostTextField"));
        focus.setInjectionPoint(QWebEngineScript::DocumentCreation);
        focus.setWorldId(QWebEngineScript::ApplicationWorld);
        focus.setRunsOnSubFrames(true);
        focus.setSourceCode(QString::fromLatin1(kTextFieldScript));
        scripts().insert(focus);
        connect(this, &QWebEnginePage::loadStarted, this, [this] { textField_ = false; });
        for (QString& scheme : ownSchemes_) scheme = scheme.toLower();
        if (ownSchemes_.isEmpty()) return;
        // The engine asks about a scheme it does not load only when a person followed the link;
        // the window's own links are the window's whoever follows them (refused below otherwise).
        QWebEnginePage::settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
        QWebEngineScript links;
        links.setName(QStringLiteral("hostOwnLinks"));
        links.setInjectionPoint(QWebEngineScript::DocumentCreation);
        links.setWorldId(QWebEngineScript::ApplicationWorld);
        links.setRunsOnSubFrames(false);
        links.setSourceCode(OwnLinkScript(ownSchemes_));
        scripts().insert(links);
    }

    bool TextField() const { return textField_; }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        if (message.startsWith(kTextFieldNote)) {
            textField_ = message.endsWith(QLatin1Char('1'));
            return;
        }
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        const QString scheme = url.scheme().toLower();
        if (ownSchemes_.contains(scheme)) {
            if (isMainFrame && host_.onOwnLink) host_.onOwnLink(OwnAddress(url));
            return false;
        }
        bool cancel = false;
        if (isMainFrame && host_.onBeforeNavigate) host_.onBeforeNavigate(url, cancel);
        if (ownSchemes_.isEmpty()) return !cancel;
        return !cancel && EngineScheme(scheme);
    }

private:
    TBrowserHost& host_;
    QStringList ownSchemes_;
    bool textField_ = false;  // the focused element takes typed text
};

// Keeps the page's window as large as its holder.
class TFollowHolderSize final : public QObject {
public:
    TFollowHolderSize(QWidget& surface, QWidget& holder) : QObject(&holder), surface_(&surface) {
        holder.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            const QSize size = static_cast<QWidget*>(watched)->size();
            if (surface_ && surface_->size() != size) surface_->resize(size);
        }
        return false;
    }

private:
    QPointer<QWidget> surface_;  // goes before the holder
};

// The keyboard of the page's window. Qt gives the keys to the focus widget of the host's window
// (the page's window is not one it activates): the holder takes the focus when the page is
// clicked and hands the keys, the input method's events and its own focus changes to the view.
class TPageKeys final : public QObject {
public:
    TPageKeys(QWidget& holder, QWebEngineView& view) : QObject(&holder), holder_(&holder), view_(&view) {
        holder.setFocusPolicy(Qt::StrongFocus);
        holder.setAttribute(Qt::WA_InputMethodEnabled);
        holder.installEventFilter(this);
        Watch(view);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Either may be going (the view goes first).
        if (!holder_ || !view_) return false;
        if (watched != holder_) {
            if (event->type() == QEvent::MouseButtonPress) holder_->setFocus(Qt::MouseFocusReason);
            if (event->type() == QEvent::ChildAdded) Watch(*static_cast<QChildEvent*>(event)->child());
            return false;
        }
        QWidget* page = view_->focusProxy() ? view_->focusProxy() : view_.data();
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                QCoreApplication::sendEvent(page, event);
                return false;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::InputMethod:
            case QEvent::InputMethodQuery:
                QCoreApplication::sendEvent(page, event);
                return true;
            default:
                return false;
        }
    }

private:
    void Watch(QObject& object) {
        if (!object.isWidgetType()) return;
        object.installEventFilter(this);
        for (QObject* child : object.children()) Watch(*child);
    }
    QPointer<QWidget> holder_;
    QPointer<QWidget> view_;  // a widget only: it may be half gone
};

// The page draws through OpenGL into a texture, and Qt composes a window that ever held such a
// widget through OpenGL from then on: the whole window at each repaint, in software on most
// machines, even while the page is hidden or gone. So the view lives in a window of its own (a
// top-level widget), embedded in the host as a native child window: that window alone is
// composed through OpenGL, and nothing is drawn while it is hidden; the host's window keeps
// drawing as any other.
class TWebEngineView final : public IWebView {
public:
    TWebEngineView(TBrowserHost& host, const TBrowserSettings& settings)
        : surface_(new QWidget), view_(new QWebEngineView(surface_)) {
        surface_->setAttribute(Qt::WA_QuitOnClose, false);
        auto* layout = new QVBoxLayout(surface_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        // Qt makes a window again when its first render-to-texture widget comes (the view makes
        // its own with the first page), and the embedding does not survive that: one is there,
        // hidden, before the window is made.
        (new QQuickWidget(surface_))->hide();
        surface_->winId();
        holder_ = QWidget::createWindowContainer(surface_->windowHandle(), &host);
        new TFollowHolderSize(*surface_, *holder_);
        new TPageKeys(*holder_, *view_);
        page_ = new TBrowserPage(host, settings, view_);
        view_->setPage(page_);
        page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, settings.scrollBars);
        switch (settings.contextMenu) {
            case TBrowserSettings::ContextMenu::Browser: break;
            case TBrowserSettings::ContextMenu::None: view_->setContextMenuPolicy(Qt::NoContextMenu); break;
            case TBrowserSettings::ContextMenu::Host:
                view_->setContextMenuPolicy(Qt::CustomContextMenu);
                QObject::connect(view_, &QWidget::customContextMenuRequested, view_, [this, &host](const QPoint& at) {
                    QMenu menu(&host);
                    if (host.onContextMenu) host.onContextMenu(menu);
                    if (!menu.isEmpty()) menu.exec(view_->mapToGlobal(at));
                });
                break;
        }
        InstallStyle(settings);
        QObject::connect(view_, &QWebEngineView::titleChanged, view_, [&host](const QString& title) {
            if (host.onTitleChanged) host.onTitleChanged(title);
        });
        QObject::connect(view_, &QWebEngineView::loadProgress, view_, [&host](int percent) {
            if (host.onProgress) host.onProgress(percent);
        });
        QObject::connect(view_, &QWebEngineView::loadFinished, view_, [&host](bool ok) {
            if (host.onLoadFinished) host.onLoadFinished(ok);
        });
    }
    ~TWebEngineView() override {
        view_->stop();
        // The page's window goes with its widget, before the holder (which would delete the
        // window under the widget).
        delete surface_;
        delete holder_;
    }

    bool TextFieldFocused() const override { return page_->TextField(); }
    QWidget* Widget() override { return view_; }
    QWidget* Holder() override { return holder_; }
    void Navigate(const QUrl& url) override { view_->load(url); }
    void NavigatePost(const QUrl& url, const QByteArray& body,
                      const std::map<QByteArray, QByteArray>& headers) override {
        QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
        request.setPostData(body);
        for (const auto& [name, value] : headers) request.setHeader(name, value);
        view_->load(request);
    }
    void SetHtml(const QString& html, const QUrl& base) override { view_->setHtml(html, base); }
    void Stop() override { view_->stop(); }
    QUrl Url() const override { return view_->url(); }
    QString Title() const override { return view_->title(); }
    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override {
        page_->runJavaScript(script, [done = std::move(done)](const QVariant& result) {
            if (done) done(result);
        });
    }

    void SetSeen(bool seen) override {
        // A page that never loaded draws nothing, and the engine does not take a page hidden and
        // frozen before its first load: it is left as it is.
        if (seen == seen_ || (!seen && view_->url().isEmpty())) return;
        seen_ = seen;
        // A frozen page must be invisible first; it wakes before it shows again.
        if (seen) {
            page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
            holder_->show();
        } else {
            holder_->hide();
            page_->setVisible(false);
            page_->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
        }
    }

private:
    void InstallStyle(const TBrowserSettings& settings) {
        QString css = settings.styleSheet;
        if (!settings.textSelection) css += QStringLiteral("\n* { user-select: none; -webkit-user-select: none; }");
        if (css.trimmed().isEmpty()) return;
        QWebEngineScript script;
        script.setName(QStringLiteral("hostStyle"));
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(true);
        script.setSourceCode(
            QStringLiteral("(function(){var s=document.createElement('style');s.id='hostStyle';"
                           "s.textContent=%1;(document.head||document.documentElement).appendChild(s);})();")
                .arg(JsString(css)));
        page_->scripts().insert(script);
    }

    QWidget* surface_;  // the page's own window
    QWebEngineView* view_;
    QWidget* holder_;   // the host's child that embeds the page's window
    TBrowserPage* page_;
    bool seen_ = true;
};

}  // namespace
}  // namespace velmora

extern "C" __attribute__((visibility("default"))) velmora::IWebView* VelmoraCreateWebView(
    velmora::TBrowserHost& host, const velmora::TBrowserSettings& settings) {
    velmora::ShareOpenGLContexts();
    return new velmora::TWebEngineView(host, settings);
}
