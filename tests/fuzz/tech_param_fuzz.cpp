// libFuzzer target of the indicator parameter files: whatever a user file holds, it is read in time
// linear in its size or found damaged, and a damaged one is replaced by the shipped values.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "quote/charts/technical/TechParam.h"

namespace {

using velmora::charts::TTechParam;

// Checks the parameter reader against itself: arbitrary bytes become the user file beside a
// well-formed shipped file, then a direct parse of the user file is compared with the object built
// on the folder. Each run rewrites both files first, so a replacement made for one input cannot
// reach the next.
const std::string kShipped =
    "[MA1]\r\nParamSet=N1[5],N2[10]\r\nLabels=G1\r\nCoorAttr=D\r\n"
    "[VOLMA]\r\nParamSet=N1[5],N2[10],N3[20]\r\n"
    "[MACD]\r\nFullName=M\r\nParamSet=SHORT[12],LONG[26],MID[9]\r\nLabels=DIF,DEA,MACD\r\nCoorAttr=f\r\n";

std::string ReadBack(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzzsupport::ScratchFolder() / "System";
    const std::span<const std::uint8_t> input(data, size);
    fuzzsupport::WriteInput(folder / "techparam.cfg",
                            std::span(reinterpret_cast<const std::uint8_t*>(kShipped.data()), kShipped.size()));
    fuzzsupport::WriteInput(folder / "userparam.cfg", input);
    (void)velmora::charts::SplitCommaText(std::string(reinterpret_cast<const char*>(data), size));

    // Has to run before the object is built: its constructor may overwrite this file, and a later
    // read would then parse the shipped text instead of the input.
    const auto read = TTechParam::ReadParamFile(folder / "userparam.cfg");
    TTechParam params(folder);
    // The file either parses or was replaced, so equal flags (both or neither) trap.
    if (params.UserFileReplaced() == read.has_value()) __builtin_trap();
    if (read && params.UserParams() != *read) __builtin_trap();
    if (params.UserFileReplaced() && ReadBack(folder / "userparam.cfg") != kShipped) __builtin_trap();
    for (const std::string& name : params.GetSectionNames()) {
        (void)params.UserValue(name, 0, 1);
        (void)params.NextIndicator(name);
        (void)params.PrevIndicator(name);
    }
    (void)params.SaveUserParams();
    return 0;
}
