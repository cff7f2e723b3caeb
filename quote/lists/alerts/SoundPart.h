// The sound part: the one library with Qt Multimedia, loaded beside the program the first time the
// alert sound is played, so that a start that plays nothing never maps the audio libraries.
#pragma once

namespace velmora {

// The part's exports (C linkage): an effect for one sound file (null when none can be made), its
// play without waiting, and its end.
using TOpenSound = void* (*)(const char* file);
using TPlaySound = void (*)(void* sound);
using TCloseSound = void (*)(void* sound);
inline constexpr const char* kOpenSoundName = "VelmoraOpenSound";
inline constexpr const char* kPlaySoundName = "VelmoraPlaySound";
inline constexpr const char* kCloseSoundName = "VelmoraCloseSound";
inline constexpr const char* kSoundPartFile = "libvelmora_sound.so";

}  // namespace velmora
