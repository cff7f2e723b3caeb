// The alert monitor's sound, played through the sound part loaded on first use.
#include "quote/lists/alerts/AlertSound.h"

#include <system_error>

#include "platform/qt/ProgramPart.h"
#include "quote/lists/alerts/SoundPart.h"

namespace velmora {
namespace {

// The sound part, loaded once per process on the first play and kept until the process ends (the
// audio back end keeps threads of its own).
platform::TProgramPart& Part() {
    static platform::TProgramPart part(kSoundPartFile, {kOpenSoundName, kPlaySoundName, kCloseSoundName});
    return part;
}

template <typename F>
F Export(const char* name) {
    return reinterpret_cast<F>(Part().Export(name));
}

}  // namespace

TAlertSound::TAlertSound(std::filesystem::path file) : file_(std::move(file)) {}

TAlertSound::~TAlertSound() {
    if (effect_) Export<TCloseSound>(kCloseSoundName)(effect_);
}

void TAlertSound::Play() {
    ++plays_;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file_, error)) return;
    if (!Part().Load()) return;
    if (!effect_) effect_ = Export<TOpenSound>(kOpenSoundName)(file_.c_str());
    Export<TPlaySound>(kPlaySoundName)(effect_);
}

}  // namespace velmora
