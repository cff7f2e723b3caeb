// The sound part: the alert sound through Qt Multimedia, built as a library of its own that the
// program loads the first time the sound is played. No sound device is not an error: the effect
// then plays nothing.
#include <QSoundEffect>
#include <QString>
#include <QUrl>

#include "quote/lists/alerts/SoundPart.h"

extern "C" __attribute__((visibility("default"))) void* VelmoraOpenSound(const char* file) {
    if (!file) return nullptr;
    auto* effect = new QSoundEffect;
    effect->setSource(QUrl::fromLocalFile(QString::fromUtf8(file)));
    return effect;
}

extern "C" __attribute__((visibility("default"))) void VelmoraPlaySound(void* sound) {
    if (sound) static_cast<QSoundEffect*>(sound)->play();
}

extern "C" __attribute__((visibility("default"))) void VelmoraCloseSound(void* sound) {
    delete static_cast<QSoundEffect*>(sound);
}
