// The alert monitor's sound: "System/alert.dat" of the program folder, played without waiting.
#pragma once

#include <filesystem>
#include <memory>

class QSoundEffect;

namespace velmora {

// Plays one sound file through the system's audio output. A missing file or no sound device is
// not an error: nothing is heard. The effect is made on the first play.
class TAlertSound {
public:
    explicit TAlertSound(std::filesystem::path file);
    ~TAlertSound();

    void Play();
    int Plays() const { return plays_; }  // how often it was asked to play
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::unique_ptr<QSoundEffect> effect_;
    int plays_ = 0;
};

}  // namespace velmora
