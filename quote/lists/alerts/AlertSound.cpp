// The alert monitor's sound, played through the sound part loaded on first use.
#include "quote/lists/alerts/AlertSound.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <system_error>

#include "quote/lists/alerts/SoundPart.h"

namespace velmora {
namespace {

struct SoundPart {
    bool tried = false;
    TOpenSound open = nullptr;
    TPlaySound play = nullptr;
    TCloseSound close = nullptr;
};

// The sound part, loaded once per process from the program's folder (by its full path only) and
// kept until the process ends (the audio back end keeps threads of its own); all null when it
// cannot be loaded.
const SoundPart& Part() {
    static SoundPart part;
    if (part.tried) return part;
    part.tried = true;
    const std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
    if (folder.empty() || !folder.is_absolute()) return part;
    void* library = dlopen((folder / kSoundPartFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return part;
    auto open = reinterpret_cast<TOpenSound>(dlsym(library, kOpenSoundName));
    auto play = reinterpret_cast<TPlaySound>(dlsym(library, kPlaySoundName));
    auto close = reinterpret_cast<TCloseSound>(dlsym(library, kCloseSoundName));
    if (!open || !play || !close) {
        dlclose(library);
        return part;
    }
    part.open = open;
    part.play = play;
    part.close = close;
    return part;
}

}  // namespace

TAlertSound::TAlertSound(std::filesystem::path file) : file_(std::move(file)) {}

TAlertSound::~TAlertSound() {
    if (effect_) Part().close(effect_);
}

void TAlertSound::Play() {
    ++plays_;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file_, error)) return;
    const SoundPart& part = Part();
    if (!part.open) return;
    if (!effect_) effect_ = part.open(file_.c_str());
    part.play(effect_);
}

}  // namespace velmora
