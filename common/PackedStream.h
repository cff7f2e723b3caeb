// The compressed container of local files, replies and downloaded files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <stdexcept>

#include "platform/Bytes.h"
#include "platform/Export.h"
#include "platform/Paths.h"

// The compressed container that wraps the local data files, compressed replies, version lists
// and fundamentals files: an int32 little-endian plain length followed by one zlib stream
// whose inflated content is exactly that many bytes.
namespace common {

// Compression levels of the packing operations; the system's writers all use Default.
enum class PackLevel : std::uint8_t { Store = 0, Fastest = 1, Default = 2, Best = 3 };

// A container announcing more than this is treated as damaged, before anything is allocated.
inline constexpr std::uint32_t kMaxPackedLength = 256u << 20;

class COMMON_API PackedStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the stream's content (a container) with its plain bytes and rewinds it.
// Throws PackedStreamError, leaving the stream as it was, when the container is damaged.
COMMON_API void UnpackStream(platform::MemoryStream& stream);

// Unpacks the whole of `source` and writes the plain bytes at `dest`'s position.
// An empty source clears `dest`; a damaged one clears it and returns false. Never throws.
COMMON_API bool UnpackStreamTo(const platform::MemoryStream& source, platform::MemoryStream& dest);

// Unpacks a container held in memory into `plain`, without copying the container first.
// An empty container gives no bytes; a damaged one leaves `plain` empty and returns false.
// Never throws.
COMMON_API bool UnpackBytes(std::span<const std::uint8_t> container, platform::Bytes& plain);

// Packs the whole of `source` and writes the container at `dest`'s position.
// An empty source clears `dest` (no container for no data). A source too large for the
// container is refused: false, `dest` untouched.
COMMON_API bool PackStreamTo(const platform::MemoryStream& source, platform::MemoryStream& dest,
                             PackLevel level);

// Packs `source` into the file (an empty source gives an empty file), creating its folders.
// The old file, read-only or not, is replaced only once the new one is completely written;
// on failure it is kept and false is returned. Never throws. User files pass FileSync::Flush.
COMMON_API bool PackStreamToFile(const platform::MemoryStream& source, const std::filesystem::path& file,
                                 PackLevel level, platform::FileSync sync = platform::FileSync::None);

// Reads a packed file and unpacks it into `dest` (as UnpackStreamTo), then rewinds `dest`.
// A missing or unreadable file leaves `dest` unchanged. False unless the file held a sound
// container (or was empty). Never throws.
COMMON_API bool LoadPackedFile(const std::filesystem::path& file, platform::MemoryStream& dest);

// The start of a container's plain bytes, inflated as the container is read piece by piece, so
// that a large container costs no more time and memory than the bytes kept.
struct TPackedPrefix {
    platform::Bytes Plain;      // at most the limit
    std::size_t Announced = 0;  // the plain length the header gives
    bool Whole() const { return Plain.size() == Announced; }
};
// Keeps at most `limit` plain bytes. A container within the limit is checked whole, as
// UnpackBytes checks it; past the limit the rest is neither read nor checked. An empty container
// gives no bytes; a damaged one leaves `prefix` empty and returns false. Never throws.
COMMON_API bool UnpackPrefix(std::istream& container, std::size_t limit, TPackedPrefix& prefix);
// The same of a file; a missing or unreadable file gives no bytes and false.
COMMON_API bool LoadPackedFilePrefix(const std::filesystem::path& file, std::size_t limit, TPackedPrefix& prefix);

}  // namespace common
