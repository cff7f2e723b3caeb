// libFuzzer target of the chart drawings file: whatever it holds, it loads whole or is kept aside
// whole, what it loaded paints, and a loaded file saved and loaded again saves the same bytes.

#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "quote/charts/kline/DrawObjects.h"
#include "quote/panels/Canvas.h"

namespace {

using namespace velmora;
using namespace velmora::charts;

constexpr int kKinds = 5;  // lines, golden sections, channels, Gann fans, text notes

std::string ReadBack(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A price pane of 60 daily bars from 2026-01-05 between 9 and 21 yuan.
void SetPane(TKLineDrawInfoObj& info) {
    info.Left = 0, info.Top = 0, info.Right = 480, info.Bottom = 240;
    info.FirstBar = 0, info.LastBar = 59;
    info.Lowest = 9, info.Highest = 21;
    for (std::uint32_t day = 0; day < 60; ++day) info.Dates.push_back(20260105 + day);
}

// Paints the drawings of every security some kind holds.
void PaintAll(TDrawCenter& centre, TKLineDrawInfoObj& info, TCanvas& canvas) {
    QImage image(info.Right, info.Bottom, QImage::Format_RGB32);
    for (int kind = 0; kind < kKinds; ++kind) {
        const TBaseDrawObject& object = centre.Object(kind);
        for (int record = 0; record < object.GetRecordCount() && record < 4; ++record) {
            info.Security = object.GetRecordCode(record);
            centre.SecurityChanged(info);
            TCanvasScope scope(canvas, image);
            centre.DrawAll();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Text notes are drawn with fonts, which need the application object.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_drawings";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzsupport::ScratchFolder() / "drawings.dat";
    fuzzsupport::WriteInput(file, {data, size});
    TCanvas canvas;
    TKLineDrawInfoObj info;
    SetPane(info);
    TDrawCenter centre(canvas, info);
    centre.SetStoreFile(file);
    if (!centre.Load()) {
        for (int kind = 0; kind < kKinds; ++kind)
            if (centre.Object(kind).GetRecordCount() != 0) __builtin_trap();  // half a file
        // What could not be read was kept aside whole before anything could save over it.
        auto aside = file;
        aside += ".bad";
        if (size > 0 && (std::filesystem::exists(file) ||
                         ReadBack(aside) != std::string(reinterpret_cast<const char*>(data), size)))
            __builtin_trap();
        std::filesystem::remove(aside);
        return 0;
    }
    PaintAll(centre, info, canvas);
    if (!centre.Save()) return 0;
    const std::string saved = ReadBack(file);
    TDrawCenter again(canvas, info);
    again.SetStoreFile(file);
    if (!again.Load() || !again.Save() || ReadBack(file) != saved) __builtin_trap();
    return 0;
}
