// The view behind a browser host, as the web part (a library loaded on first use) provides it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <map>

class QWidget;

namespace velmora {

class TBrowserHost;
struct TBrowserSettings;

// One web page in a widget. The host owns it and lays out its holder, a child of the host.
class IWebView {
public:
    virtual ~IWebView() = default;

    // The page's widget (the web engine's view).
    virtual QWidget* Widget() = 0;
    // What the host lays out: the page's widget, or a widget that holds it.
    virtual QWidget* Holder() = 0;
    virtual void Navigate(const QUrl& url) = 0;
    virtual void NavigatePost(const QUrl& url, const QByteArray& body,
                              const std::map<QByteArray, QByteArray>& headers) = 0;
    virtual void SetHtml(const QString& html, const QUrl& base) = 0;
    virtual void Stop() = 0;
    virtual QUrl Url() const = 0;
    virtual QString Title() const = 0;
    // Runs a script in the page; `done` gets its result.
    virtual void RunScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    // False while no one can see the page (its window covered, hidden or minimised): it then
    // draws nothing and its scripts and timers rest until it is seen again.
    virtual void SetSeen(bool seen) = 0;
    // Whether the element of the page with the focus takes typed text (a text field, a password
    // field too).
    virtual bool TextFieldFocused() const = 0;
};

// The web part's one export: a view for the host, with the host's settings, reporting to the
// host's callbacks (navigation, title, progress, load, context menu).
using TCreateWebView = IWebView* (*)(TBrowserHost& host, const TBrowserSettings& settings);
inline constexpr const char* kCreateWebViewName = "VelmoraCreateWebView";
inline constexpr const char* kWebPartFile = "libvelmora_web.so";

}  // namespace velmora
