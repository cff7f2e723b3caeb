// The embedded browser host: one web view with the settings the program's windows use.
#pragma once

#include <QByteArray>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class QKeyEvent;
class QLabel;
class QMdiArea;

namespace velmora {

class IWebView;

// What a window asks of its browser.
struct TBrowserSettings {
    enum class ContextMenu { Browser, Host, None };
    QString styleSheet;  // CSS added to every page
    ContextMenu contextMenu = ContextMenu::Browser;
    bool textSelection = true;
    bool scrollBars = true;
    // Link schemes the window handles itself in onOwnLink (e.g. "stock"): every navigation of the
    // main frame to them goes there, whether a person or the page's script follows the link, and
    // none is ever followed or handed to the desktop. Such a window follows no other scheme the
    // engine does not load itself.
    QStringList ownSchemes;
};

// A web view wrapped for the windows that show pages: the style sheet injected into every page,
// the browser's, the host's or no context menu, text selection and scroll bars on or off, a
// navigation hook that may cancel, title and progress events, navigation with a POST body and
// headers, and key presses offered to the application's key hook first.
//
// The view comes from the web part, loaded when the first host is made (see TWebPart); without
// it the host shows why no page can be shown. A page that no one can see (its window covered by
// another window of the main window's work area, hidden or minimised) draws nothing and rests.
class TBrowserHost : public QWidget {
public:
    explicit TBrowserHost(QWidget* parent = nullptr, TBrowserSettings settings = {});
    ~TBrowserHost() override;

    void Navigate(const QUrl& url);
    void NavigatePost(const QUrl& url, const QByteArray& body, const std::map<QByteArray, QByteArray>& headers = {});
    // Shows the program's own HTML (the base address resolves relative links).
    void SetHtml(const QString& html, const QUrl& base = QUrl());
    void Stop();
    QUrl Url() const;
    QString Title() const;
    // Runs a script in the page; `done` gets its result (an empty value without the web part).
    void RunScript(const QString& script, std::function<void(const QVariant&)> done);
    // The web view's widget (a QWebEngineView); null when the web part could not be loaded.
    QWidget* View() const;
    // Whether the page is shown to the user now (false while covered, hidden or minimised).
    bool Seen() const { return seen_; }
    // Whether a text field of the page has the focus (the page tells it a moment after a click).
    bool TextFieldFocused() const;

    // Before every navigation of the main frame (links, scripts, redirects and Navigate) but those
    // to an own scheme: the address and a cancel flag; set it to refuse the navigation.
    std::function<void(const QUrl& url, bool& cancel)> onBeforeNavigate;
    // A navigation to one of the settings' own schemes, never followed: a link's address as the
    // page wrote it. (As a URL it would read differently: the host of "stock://000002.2/" is
    // taken for an IPv4 address and becomes "2.0.0.2".) A navigation that no link made, such as
    // a script setting the location, comes as its URL reads.
    std::function<void(const QString& address)> onOwnLink;
    std::function<void(const QString& title)> onTitleChanged;
    std::function<void(int percent)> onProgress;
    std::function<void(bool ok)> onLoadFinished;
    // The host's context menu (ContextMenu::Host): filled before it shows at the point.
    std::function<void(QMenu& menu)> onContextMenu;

    // Keys typed into this page, before the application's hook (a window's key preview); true
    // consumes the key.
    std::function<bool(QKeyEvent& event)> onKeyPreview;
    // False for the pages whose own forms take every key (login and account pages): the
    // application's hook below is then not asked.
    bool applicationKeys = true;

    // Keys typed into any embedded page go next to this hook, told whether a text field of the
    // page has the focus; true consumes the key (the page does not get it). The main window sets
    // it once for the whole program.
    using KeyHook = std::function<bool(QKeyEvent& event, bool textFieldFocused)>;
    static void SetApplicationKeyHook(KeyHook hook);
    static const KeyHook& ApplicationKeyHook();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void WatchKeys(QObject* object);
    // Follows the window stack of the work area the host sits in, once it is in one.
    void FollowWorkArea();
    void UpdateSeen();

    std::unique_ptr<IWebView> view_;
    QLabel* missing_ = nullptr;  // the reason, without the web part
    QPointer<QMdiArea> area_;
    bool seen_ = false;
    bool seenSet_ = false;  // the view was told once
};

}  // namespace velmora
