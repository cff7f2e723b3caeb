// Packing and unpacking of the compressed container.
#include "common/PackedStream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <istream>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "platform/Paths.h"

namespace common {
namespace {

using platform::Bytes;
using ByteSpan = std::span<const std::uint8_t>;

constexpr std::size_t kHeaderSize = 4;
// Deflate never shrinks data by more than 1032:1, so a stream shorter than length / 1032
// cannot hold what the header announces: refused without allocating anything.
constexpr std::size_t kMaxDeflateRatio = 1032;

int ZlibLevel(PackLevel level) {
    switch (level) {
        case PackLevel::Store: return Z_NO_COMPRESSION;
        case PackLevel::Fastest: return Z_BEST_SPEED;
        case PackLevel::Best: return Z_BEST_COMPRESSION;
        case PackLevel::Default: break;
    }
    return Z_DEFAULT_COMPRESSION;
}

bool AnnouncedLengthFits(std::size_t length, std::size_t streamSize) {
    return length <= kMaxPackedLength && length / kMaxDeflateRatio <= streamSize;
}

// The plain length a container announces, or nothing when the header is short or impossible.
std::optional<std::size_t> AnnouncedLength(ByteSpan container) {
    platform::ByteReader reader(container);
    const std::int32_t length = reader.I32();
    if (!reader.Ok() || length < 0 || !AnnouncedLengthFits(static_cast<std::size_t>(length), reader.Remaining()))
        return std::nullopt;
    return static_cast<std::size_t>(length);
}

// Inflates the zlib stream straight into `out`; true only when the stream ends exactly there
// with a good checksum. Bytes after the end of the stream are ignored.
bool InflateExactly(ByteSpan stream, std::span<std::uint8_t> out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(stream.size(), UINT_MAX));
    Bytef none = 0;  // zlib refuses a null output pointer even for no output
    z.next_out = out.empty() ? &none : out.data();
    z.avail_out = static_cast<uInt>(out.size());  // at most kMaxPackedLength
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END && z.avail_out == 0;
}

// Unpacks a container into `dest` at its position; on any failure `dest` is cleared.
bool UnpackInto(ByteSpan container, platform::MemoryStream& dest) {
    if (container.empty()) {
        dest.Clear();
        return true;
    }
    try {
        const auto length = AnnouncedLength(container);
        const std::size_t at = dest.Position();
        if (length) {
            if (at + *length > dest.Size()) dest.SetSize(at + *length);
            if (InflateExactly(container.subspan(kHeaderSize), std::span(dest.Data().data() + at, *length))) {
                dest.Seek(at + *length);
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
    }
    dest.Clear();
    return false;
}

ByteSpan AsBytes(const std::string& text) {
    return ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

void UnpackStream(platform::MemoryStream& stream) {
    const auto length = AnnouncedLength(stream.Data());
    if (!length) throw PackedStreamError("compressed container: bad length");
    Bytes plain(*length);
    if (!InflateExactly(ByteSpan(stream.Data()).subspan(kHeaderSize), plain))
        throw PackedStreamError("compressed container: damaged data");
    stream = platform::MemoryStream(std::move(plain));
}

bool UnpackStreamTo(const platform::MemoryStream& source, platform::MemoryStream& dest) {
    if (&source == &dest) {
        const Bytes copy = source.Data();
        return UnpackInto(copy, dest);
    }
    return UnpackInto(source.Data(), dest);
}

bool UnpackBytes(ByteSpan container, Bytes& plain) {
    plain.clear();
    if (container.empty()) return true;
    try {
        if (const auto length = AnnouncedLength(container)) {
            plain.resize(*length);
            if (InflateExactly(container.subspan(kHeaderSize), plain)) return true;
        }
    } catch (const std::bad_alloc&) {
    }
    plain.clear();
    return false;
}

bool PackStreamTo(const platform::MemoryStream& source, platform::MemoryStream& dest, PackLevel level) {
    const Bytes& plain = source.Data();
    if (plain.empty()) {
        dest.Clear();
        return true;
    }
    if (plain.size() > kMaxPackedLength) return false;
    try {
        uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
        Bytes container(kHeaderSize + packedSize);
        if (compress2(container.data() + kHeaderSize, &packedSize, plain.data(), static_cast<uLong>(plain.size()),
                      ZlibLevel(level)) != Z_OK)
            return false;
        container.resize(kHeaderSize + packedSize);
        platform::ByteWriter(container).PatchU32(0, static_cast<std::uint32_t>(plain.size()));
        dest.Write(container.data(), container.size());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool PackStreamToFile(const platform::MemoryStream& source, const std::filesystem::path& file, PackLevel level,
                      platform::FileSync sync) {
    try {
        platform::MemoryStream packed;
        if (!PackStreamTo(source, packed, level)) return false;
        return platform::WriteFileAtomic(file, packed.Data().data(), packed.Size(), platform::FileAccess::Default, sync);
    } catch (const std::exception&) {
        return false;
    }
}

bool LoadPackedFile(const std::filesystem::path& file, platform::MemoryStream& dest) {
    try {
        std::error_code ec;
        std::string content;
        if (!std::filesystem::is_regular_file(file, ec) || !platform::ReadWholeFile(file, content)) return false;
        const bool ok = UnpackInto(AsBytes(content), dest);
        dest.Seek(0);
        return ok;
    } catch (const std::exception&) {
        return false;  // the file could not be read: as if missing
    }
}

namespace {

// Inflates `in` into `prefix.Plain` (sized to the bytes wanted). With `whole` the stream must end
// exactly after them, as InflateExactly requires.
bool InflatePiecewise(std::istream& in, TPackedPrefix& prefix, bool whole) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    std::array<char, 64 * 1024> piece;
    Bytef spare = 0;  // after the wanted bytes: a byte written here means the stream is longer
    z.next_out = prefix.Plain.data();
    z.avail_out = static_cast<uInt>(prefix.Plain.size());  // at most kMaxPackedLength
    bool ok = false, past = false;
    for (;;) {
        if (z.avail_out == 0) {
            if (!whole) {  // the prefix is complete
                ok = true;
                break;
            }
            if (past) break;  // the stream goes on past its length
            past = true;
            z.next_out = &spare;
            z.avail_out = 1;
        }
        if (z.avail_in == 0) {
            in.read(piece.data(), piece.size());
            const auto got = in.gcount();
            if (got <= 0) break;  // the stream is cut short
            z.next_in = reinterpret_cast<Bytef*>(piece.data());
            z.avail_in = static_cast<uInt>(got);
        }
        const int rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            // Ended exactly after the announced length (a prefix's stream never ends that early).
            ok = whole && z.avail_out == (past ? 1u : 0u);
            break;
        }
        if (rc != Z_OK) break;
    }
    inflateEnd(&z);
    return ok;
}

}  // namespace

bool UnpackPrefix(std::istream& in, std::size_t limit, TPackedPrefix& prefix) {
    prefix = {};
    try {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0);
        if (size <= 0 || !in) return size == 0;
        std::array<char, kHeaderSize> header{};
        if (!in.read(header.data(), header.size())) return false;
        const std::int32_t length = platform::ByteReader(header.data(), header.size()).I32();
        if (length < 0 ||
            !AnnouncedLengthFits(static_cast<std::size_t>(length), static_cast<std::size_t>(size) - kHeaderSize))
            return false;
        prefix.Announced = static_cast<std::size_t>(length);
        prefix.Plain.resize(std::min(prefix.Announced, limit));
        if (InflatePiecewise(in, prefix, prefix.Whole())) return true;
    } catch (const std::exception&) {
    }
    prefix = {};
    return false;
}

bool LoadPackedFilePrefix(const std::filesystem::path& file, std::size_t limit, TPackedPrefix& prefix) {
    prefix = {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    return in && UnpackPrefix(in, limit, prefix);
}

}  // namespace common
