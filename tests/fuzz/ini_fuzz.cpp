// libFuzzer target of the INI file: whatever it holds, it reads without harm, is written back byte
// for byte, and a key written into it reads back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzsupport::ScratchFolder() / "fuzz.ini";
    fuzzsupport::WriteInput(file, {data, size});
    platform::IniFile ini(file, platform::IniFile::Options{false, platform::FileAccess::Default, platform::FileSync::None});
    if (ini.Text() != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
    for (const auto& section : ini.Sections())
        for (const auto& key : ini.Keys(section)) (void)ini.ReadInt(section, key, 0);
    if (!ini.WriteString("Fuzz Section", "Key", " value ")) __builtin_trap();
    if (!ini.Save()) return 0;
    platform::IniFile again(file);
    if (again.ReadString("Fuzz Section", "Key") != " value ") __builtin_trap();
    return 0;
}
