// The alert monitor's sound.
#include "quote/lists/alerts/AlertSound.h"

#include <QSoundEffect>
#include <QUrl>
#include <system_error>

namespace velmora {

TAlertSound::TAlertSound(std::filesystem::path file) : file_(std::move(file)) {}

TAlertSound::~TAlertSound() = default;

void TAlertSound::Play() {
    ++plays_;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file_, error)) return;
    if (!effect_) {
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(file_.string())));
    }
    effect_->play();
}

}  // namespace velmora
