// The alert sound in a program that does not link the audio libraries (as the client does not):
// they enter the process with the sound part on the first play of an existing sound file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdint>
#include <fstream>
#include <string>

#include "outside/TempRoot.h"
#include "quote/lists/alerts/AlertSound.h"

namespace {

using namespace velmora;

bool Mapped(const char* part) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// A short PCM wave file: 16-bit mono at 8 kHz, a tenth of a second of silence.
void WriteWave(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t samples = 800, bytes = samples * 2;
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
}

using AlertSoundTest = TempRootTest;

// One test, as the part is loaded once per process.
TEST_F(AlertSoundTest, TheSoundPartAndTheAudioLibrariesComeWithTheFirstPlayOfAnExistingFile) {
    if (Mapped("libvelmora_sound")) GTEST_SKIP() << "an earlier test of this process loaded the sound part";
    EXPECT_FALSE(Mapped("libQt6Multimedia"));

    // No file: counted, nothing loaded.
    TAlertSound missing(root_ / "System" / "alert.dat");
    missing.Play();
    EXPECT_EQ(missing.Plays(), 1);
    EXPECT_FALSE(Mapped("libvelmora_sound"));
    EXPECT_FALSE(Mapped("libQt6Multimedia"));

    // A file: the part is loaded from the program's folder and plays it (no sound device is not an
    // error); the next play uses the same effect.
    WriteWave(root_ / "System" / "alert.dat");
    {
        TAlertSound sound(root_ / "System" / "alert.dat");
        sound.Play();
        sound.Play();
        EXPECT_EQ(sound.Plays(), 2);
        const std::string part = QCoreApplication::applicationDirPath().toStdString() + "/libvelmora_sound.so";
        EXPECT_TRUE(Mapped(part.c_str())) << part;
        EXPECT_TRUE(Mapped("libQt6Multimedia"));
        QCoreApplication::processEvents();
    }
    // A file that went: counted, nothing played.
    std::filesystem::remove(root_ / "System" / "alert.dat");
    missing.Play();
    EXPECT_EQ(missing.Plays(), 2);
}

}  // namespace
