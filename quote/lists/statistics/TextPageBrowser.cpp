// The statistics pages in a text browser: the page file's HTML, links asked before they are followed.
#include <QFile>
#include <QTextBrowser>
#include <QUrl>

#include "platform/GbText.h"
#include "quote/lists/statistics/StatPageBrowser.h"

namespace velmora {
namespace {

// Shows a page file in a QTextBrowser and puts navigations to OnBeforeNavigate first, both clicked
// links and files loaded by ShowFile. A link the callback does not cancel is followed only if it
// names a local file. Address() changes when a page is really shown or blanked, so a cancelled
// load leaves it alone.
class TTextPageBrowser : public IStatPageBrowser {
public:
    explicit TTextPageBrowser(QWidget* parent) : view_(new QTextBrowser(parent)) {
        // Otherwise the text browser would follow links itself, before the callback could cancel
        // them.
        view_->setOpenLinks(false);
        QObject::connect(view_, &QTextBrowser::anchorClicked, view_, [this](const QUrl& url) {
            const QString address = url.toString();
            if (OnBeforeNavigate && OnBeforeNavigate(address)) return;
            if (url.isLocalFile()) ShowFile(url.toLocalFile());
        });
    }

    QWidget* Widget() override { return view_; }

    void ShowFile(const QString& path) override {
        QFile file(path);
        if (OnBeforeNavigate && OnBeforeNavigate(QUrl::fromLocalFile(path).toString())) return;
        if (!file.open(QIODevice::ReadOnly)) return ShowBlank();
        const QByteArray bytes = file.readAll();
        // The page file is GB-encoded, as PageFileBytes writes it, while setHtml needs Unicode
        // text.
        view_->setHtml(QString::fromStdString(platform::GbToUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())))));
        address_ = QUrl::fromLocalFile(path).toString();
    }

    void ShowBlank() override {
        view_->clear();
        address_ = QStringLiteral("about:blank");
    }

    QString Address() const override { return address_; }

    void RunScript(const QString&, std::function<void(const QVariant&)> done) override {
        // An invalid value still reaches the caller, so code waiting for a result goes on.
        if (done) done(QVariant());
    }

private:
    // Owned by its Qt parent, not by this object.
    QTextBrowser* view_;
    QString address_ = QStringLiteral("about:blank");
};

}  // namespace

std::unique_ptr<IStatPageBrowser> MakeTextPageBrowser(QWidget* parent) { return std::make_unique<TTextPageBrowser>(parent); }

}  // namespace velmora
