// Helpers of the libFuzzer targets: a scratch folder of their own and input written as a file.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

namespace fuzzsupport {

// A folder below the system's temporary folder, one per process, created on first use under a name
// no other process has (a process id is not: another user's run may have left a folder under it)
// and removed when the process ends normally.
inline const std::filesystem::path& ScratchFolder() {
    struct Scratch {
        std::filesystem::path path;
        Scratch() {
            std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                throw std::filesystem::filesystem_error("mkdtemp", pattern,
                                                        std::error_code(errno, std::generic_category()));
            path = pattern;
        }
        ~Scratch() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static const Scratch folder;
    return folder.path;
}

inline void WriteInput(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first input byte picks one of `choices`; the rest is the data.
struct Choice {
    std::size_t Pick = 0;
    std::span<const std::uint8_t> Rest;
};
inline Choice Choose(const std::uint8_t* data, std::size_t size, std::size_t choices) {
    if (size == 0) return {0, {}};
    return {data[0] % choices, std::span<const std::uint8_t>(data + 1, size - 1)};
}

// Two files from one input: the first two bytes (little-endian) say where the rest divides.
struct TwoFiles {
    std::span<const std::uint8_t> First, Second;
};
inline TwoFiles SplitInTwo(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return {};
    const std::span<const std::uint8_t> input(data + 2, size - 2);
    const std::size_t cut = std::min<std::size_t>(data[0] | data[1] << 8, input.size());
    return {input.first(cut), input.subspan(cut)};
}

}  // namespace fuzzsupport
