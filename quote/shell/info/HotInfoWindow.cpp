// The latest-information window.
#include "quote/shell/info/HotInfoWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <system_error>

#include "quote/shell/browser/BrowserHost.h"

namespace velmora {

// Builds a small topmost dialog of fixed size and chooses its page once, in the constructor, from
// the address it is given. The close button, a key press and the one-shot timer all end in
// close(), so a caller waiting in exec() returns at whichever comes first. The timer stays idle
// until SetCloseTime starts it.
TfrmHotinfo::TfrmHotinfo(const std::string& address, const QString& caption, const std::filesystem::path& root,
                         const std::filesystem::path& imageFolder, const QString& homeName,
                         const QString& homeAddress)
    : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle(caption.isEmpty() ? QStringLiteral("最新信息") : caption);
    setWindowOpacity(235.0 / 255.0);
    setFixedSize(477, 286);
    image1_ = new QLabel(this);
    image1_->setFixedWidth(120);
    const QPixmap picture(QString::fromStdString((imageFolder / "hotinfo.jpg").string()));
    // A picture that fails to load gives a null pixmap; the label then stays blank but keeps its
    // 120 pixels.
    if (!picture.isNull()) image1_->setPixmap(picture);
    browser_ = new TBrowserHost(this);
    lblHomePage_ = new QLabel(this);
    // Both values are escaped because they land in rich text, where a quote in the address would
    // end the href early. The two-argument arg() fills both places in one pass, so a "%2" inside
    // the address is not replaced.
    lblHomePage_->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(homeAddress.toHtmlEscaped(), homeName.toHtmlEscaped()));
    lblHomePage_->setOpenExternalLinks(true);
    closeButton_ = new QPushButton(QStringLiteral("关  闭"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(image1_);
    top->addWidget(browser_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblHomePage_, 1);
    bottom->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
    // Any key closes the window, also one typed while the page has the focus.
    browser_->onKeyPreview = [this](QKeyEvent&) {
        close();
        return true;
    };
    tmrClose_.setSingleShot(true);
    connect(&tmrClose_, &QTimer::timeout, this, &QDialog::close);

    const QString text = QString::fromStdString(address);
    if (address.empty()) {
        const auto file = root / "System" / "hotinfo.html";
        std::error_code error;
        // With an error code, exists() returns false on failure instead of throwing, and the
        // browser is then given no page.
        if (std::filesystem::exists(file, error))
            browser_->Navigate(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    } else if (text.toLower().contains(QStringLiteral("http"))) {
        browser_->Navigate(QUrl(text));
    } else {
        std::error_code error;
        if (std::filesystem::exists(address, error)) browser_->Navigate(QUrl::fromLocalFile(text));
    }
}

TfrmHotinfo::~TfrmHotinfo() { browser_->Stop(); }

void TfrmHotinfo::SetCloseTime(int milliseconds) {
    // Each call starts the countdown afresh: 60000 set again after 40 seconds closes the window 60
    // seconds from that second call.
    tmrClose_.stop();
    tmrClose_.setInterval(milliseconds);
    tmrClose_.start();
}

void TfrmHotinfo::keyPressEvent(QKeyEvent*) { close(); }

}  // namespace velmora
