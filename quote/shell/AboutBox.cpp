// The about box.
#include "quote/shell/AboutBox.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "common/SetwellCenter.h"

namespace velmora {
namespace {

// Builds the about dialog once, in the constructor, from fixed positions and the program settings.
// The site address is read there and kept, so a later click on the link label passes that same
// text to the callback given by the owner. The dialog watches the label through an event filter.
// Labels and frame are children of the dialog, which deletes them, so the plain pointers stay
// valid as long as it lives.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

}  // namespace

// CustomizeWindowHint turns off the default title bar, so the hints listed after it decide what
// appears: title, system menu and close button.
TfrmAbout::TfrmAbout(QWidget* owner, std::function<void(const std::string&)> openPage)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      openPage_(std::move(openPage)) {
    setWindowTitle(QStringLiteral("关于本系统"));
    // The children sit at absolute coordinates and no layout moves them, so the size must not
    // change.
    setFixedSize(356, 239);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto config = common::CreateSetwellCenterObject();
    using common::ProgramSetting;
    siteAddress_ = config->GetProgramSetting(ProgramSetting::ExchangeInfoURL);

    auto* icon = MakeLabel(this, {}, 16, 16, 32, 32);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));

    auto* name = MakeLabel(this, QApplication::applicationDisplayName(), 60, 14, 280, 28);
    QFont nameFont = name->font();
    nameFont.setPointSize(16);
    name->setFont(nameFont);
    // The number is 1E12BD in hexadecimal, ordered blue, green, red; the style sheet wants red
    // first, hence BD121E.
    name->setStyleSheet(QStringLiteral("color: #BD121E;"));  // the title's colour 1970877

    // The installed version: the number of the update list the installation last took (an update
    // raises it); the copyright holder is the first of the contact lines below.
    version_ = MakeLabel(this, QStringLiteral("版本：%1").arg(config->GetVersion()), 60, 48, 280, 18);

    link_ = MakeLabel(this, QString::fromStdString(siteAddress_), 60, 70, 200, 32);
    link_->setCursor(Qt::PointingHandCursor);
    link_->setStyleSheet(QStringLiteral("color: navy; text-decoration: underline;"));
    // A plain QLabel has no click signal, so its mouse events are caught in eventFilter.
    link_->installEventFilter(this);

    // Passing the three texts in one arg call fills all places at once; a percent sign with a
    // digit inside a setting is not replaced again.
    contacts_ = MakeLabel(this,
                          QStringLiteral("%1\n%2\n%3")
                              .arg(QString::fromStdString(config->GetProgramSetting(ProgramSetting::AboutCopyrightLine)),
                                   QString::fromStdString(config->GetProgramSetting(ProgramSetting::AboutTelephoneLine)),
                                   QString::fromStdString(config->GetProgramSetting(ProgramSetting::AboutEmailLine))),
                          16, 108, 324, 54);
    QFont bold = contacts_->font();
    bold.setBold(true);
    contacts_->setFont(bold);

    auto* notice = new QFrame(this);
    notice->setGeometry(12, 168, 332, 60);
    notice->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #A0A0A0; border-radius: 8px; }"));
    auto* noticeText = MakeLabel(notice,
                                 QStringLiteral("本系统受著作权法保护。未经许可，不得复制、修改或传播本系统的任何部分。"),
                                 8, 6, 316, 48);
    noticeText->setWordWrap(true);
    // QLabel derives from QFrame, so the frame's rule would also draw a border around the text
    // without this.
    noticeText->setStyleSheet(QStringLiteral("border: none;"));
}

QString TfrmAbout::VersionText() const { return version_->text(); }
QString TfrmAbout::ContactText() const { return contacts_->text(); }
QWidget* TfrmAbout::LinkPicture() const { return link_; }

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release of whichever button, and consumes it even when no callback was given.
    if (watched == link_ && event->type() == QEvent::MouseButtonRelease) {
        if (openPage_) openPage_(siteAddress_);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), like the title bar's button, and returns so that QDialog does
    // not handle the key as well.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace velmora
