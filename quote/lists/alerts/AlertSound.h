// The alert monitor's sound: "System/alert.dat" of the program folder, played without waiting.
#pragma once

#include <filesystem>

namespace velmora {

// Plays one sound file through the system's audio output. A missing file, a missing sound part
// or no sound device is not an error: nothing is heard. The sound part (the library with the
// audio output, beside the program) is loaded and the effect made on the first play of an
// existing file.
class TAlertSound {
public:
    explicit TAlertSound(std::filesystem::path file);
    ~TAlertSound();
    TAlertSound(const TAlertSound&) = delete;
    TAlertSound& operator=(const TAlertSound&) = delete;

    void Play();
    int Plays() const { return plays_; }  // how often it was asked to play
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    void* effect_ = nullptr;  // the sound part's effect
    int plays_ = 0;
};

}  // namespace velmora
