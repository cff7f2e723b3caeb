// The start-up picture.
#include "quote/shell/Splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "common/SetwellCenter.h"
#include "platform/Paths.h"
#include "quote/shell/PictureFile.h"

namespace velmora {
namespace {

// Shows the start-up picture and sets up the configuration's folders and version list in the same
// constructor, before the version text and picture are taken from it. This pointer is set by the
// constructor and cleared by the destructor, so Current and FreeCurrent follow the window whether
// a timer, a click or the login ends it.
TfrmSplash* gSplash = nullptr;

std::string ProgramFolder() {
    std::string folder = platform::RootFolder().string();
    // The slash matters because "IMG/Kesh/" is appended directly: "/opt/app" has to become
    // "/opt/app/".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

TfrmSplash::TfrmSplash(int closeAfterMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(new QLabel(this)),
      version_(new QLabel(this)) {
    gSplash = this;
    // Closing deletes the object, so a splash must be created with new, never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(430, 272);
    picture_->setGeometry(0, 0, 430, 272);

    auto config = common::CreateSetwellCenterObject();
    config->LoadVersionList(".\\system\\FileV2.dat");
    if (config->GetAppFolder() != ProgramFolder()) config->SetAppFolder(ProgramFolder());
    config->SetImageFolder(config->GetAppFolder() + "IMG/Kesh/");

    version_->setText(QStringLiteral("(C) %1 版").arg(config->GetVersion()));
    version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette versionColors = version_->palette();
    versionColors.setColor(QPalette::WindowText, Qt::white);
    version_->setPalette(versionColors);
    version_->setGeometry(329, 225, 91, 16);

    const auto file = platform::ResolvePath(config->GetImageFolder(), "splash.jpg");
    const QPixmap pixmap = PictureFile(file);
    // Without a picture the label stays empty and the white version text stands on the black
    // background.
    if (!pixmap.isNull()) picture_->setPixmap(pixmap);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    setPalette(colors);
    setAutoFillBackground(true);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(closeAfterMs);
    connect(&closeTimer_, &QTimer::timeout, this, &QWidget::close);
    closeTimer_.start();
}

TfrmSplash::~TfrmSplash() {
    // A newer splash may have taken the pointer over; its entry must survive this one's end.
    if (gSplash == this) gSplash = nullptr;
}

TfrmSplash* TfrmSplash::Current() { return gSplash; }

// Deleting null does nothing, so a call without an open splash has no effect.
void TfrmSplash::FreeCurrent() { delete gSplash; }

QString TfrmSplash::VersionText() const { return version_->text(); }

void TfrmSplash::mousePressEvent(QMouseEvent*) {
    // Deletion after close is deferred, so a running timer could still fire and close the window
    // again.
    closeTimer_.stop();
    close();
}

}  // namespace velmora
