// The Level-2 statistics pages shown by the embedded browser.
#include "quote/shell/web/StatPageWebView.h"

#include "quote/shell/browser/BrowserHost.h"

namespace velmora {
namespace {

// The pages forbid the context menu themselves; the browser shows none either. Their links to a
// stock and to a day count are the window's, also when the page's script follows them.
TBrowserSettings StatPageSettings() {
    TBrowserSettings settings;
    settings.contextMenu = TBrowserSettings::ContextMenu::None;
    settings.ownSchemes = {QStringLiteral("stock"), QStringLiteral("zorvc")};
    return settings;
}

class TStatPageWebView : public IStatPageBrowser {
public:
    explicit TStatPageWebView(QWidget* parent)
        : host_(new TBrowserHost(parent, StatPageSettings())) {
        host_->onBeforeNavigate = [this](const QUrl& url, bool& cancel) {
            cancel = OnBeforeNavigate && OnBeforeNavigate(url.toString());
        };
        host_->onOwnLink = [this](const QString& address) {
            if (OnBeforeNavigate) OnBeforeNavigate(address);
        };
    }

    QWidget* Widget() override { return host_; }
    void ShowFile(const QString& path) override { host_->Navigate(QUrl::fromLocalFile(path)); }
    void ShowBlank() override { host_->Navigate(QUrl(QStringLiteral("about:blank"))); }
    QString Address() const override { return host_->Url().toString(); }
    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override {
        host_->RunScript(script, std::move(done));
    }

private:
    TBrowserHost* host_;
};

}  // namespace

std::unique_ptr<IStatPageBrowser> MakeStatPageWebView(QWidget* parent) { return std::make_unique<TStatPageWebView>(parent); }

}  // namespace velmora
