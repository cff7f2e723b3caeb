// Helpers for the shell tests.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "outside/TempRoot.h"
#include "platform/Paths.h"
#include "quote/panels/Color.h"
#include "quote/panels/ColorTheme.h"
#include "support/EventWait.h"

namespace shelltest {

// The folder first on the shell test program's search path (that program defines it): a program
// put there is found before the system's. The test program sets its search path and its temporary
// folder once, before any thread; a test never changes the environment.
std::filesystem::path FirstOnPath();

// A fresh root folder per test with the default colour scheme selected.
class ShellTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        theme_->SelectScheme(0);
    }

    std::shared_ptr<velmora::TColorTheme> theme_ = velmora::TColorTheme::Create();
};

inline velmora::TColor PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return velmora::ColorFromRgb(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

// How many pixels of the area have the colour.
inline int CountColor(const QImage& image, QRect area, velmora::TColor color) {
    area &= image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += PixelAt(image, x, y) == color;
    return count;
}

// The leftmost column of the area holding a pixel of the colour; -1 when none.
inline int LeftmostOf(const QImage& image, QRect area, velmora::TColor color) {
    area &= image.rect();
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (PixelAt(image, x, y) == color) return x;
    return -1;
}

// The text of a file of /proc; empty when it cannot be read. A thread's files go when the thread
// ends, also while they are read (a stream's read then throws).
inline std::string ProcText(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char chunk[1024];
    ssize_t got = 0;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(got));
    ::close(fd);
    return got < 0 ? std::string() : text;
}

// Runs the event loop until `done()` or the limit. The default limit is generous: a program
// test shares a two-core machine with others, and a wait that holds returns at once.
inline bool ProcessUntil(const std::function<bool()>& done, int limitMs = 20000) {
    return testsupport::ProcessEventsUntil(done, limitMs);
}

// Saves a picture into the folder scripts/pictures.sh names; nothing when it names none.
inline void SavePicture(const QImage& image, const char* name) {
    const QByteArray folder = qgetenv("VELMORA_PICTURES_DIR");
    if (folder.isEmpty()) return;
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(folder) + "/" + QString::fromUtf8(name))) << name;
}

}  // namespace shelltest
