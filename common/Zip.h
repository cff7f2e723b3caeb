// Zip and unzip of archives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"
#include "platform/Export.h"

namespace common {

// Zip and unzip of archives. Every operation returns true when it finished and false on any
// failure; the archive is always closed. Entries are written under their bare file name, each
// deflated or stored, whichever is smaller. Extraction never writes outside the target folder:
// an archive holding an entry that would (absolute, "..", drive or a symbolic link), or one past
// the extraction limits (TZipLimits), is refused as a whole before anything is written.
class COMMON_API IZip {
public:
    virtual ~IZip() = default;

    // When set, ZipFile deletes the zipped file and the unzip operations delete the archive
    // after a successful run. Off at creation.
    virtual void SetDeleteSource(bool value) = 0;
    virtual bool GetDeleteSource() const = 0;

    // Writes a new archive (replacing an old one) holding the stream as the one named entry.
    // False for an empty stream or when the archive's folder does not exist.
    virtual bool ZipStream(platform::MemoryStream& stream, const std::filesystem::path& archive,
                           std::string_view entryName) = 0;
    // Adds a file to an archive (created when missing; an entry of that name is replaced).
    // An empty archive name means the file's name with the extension ".zip".
    virtual bool ZipFile(const std::filesystem::path& file, const std::filesystem::path& archive) = 0;
    // Writes a new archive of every file of the folder matching "*." + extension, never the
    // archive itself.
    virtual bool ZipFolder(const std::filesystem::path& folder, std::string_view extension,
                           const std::filesystem::path& archive) = 0;
    // Extracts every entry with its stored path below the target folder, which must exist;
    // an empty target means the archive's folder.
    virtual bool UnzipAll(const std::filesystem::path& archive, const std::filesystem::path& target) = 0;
    // As UnzipAll, decrypting with the password; no password gives false.
    virtual bool UnzipAllWithPassword(const std::filesystem::path& archive, const std::optional<std::string>& password,
                                      const std::filesystem::path& target) = 0;
    // Empties the stream, extracts the named entry (any case) into it and rewinds it.
    virtual bool UnzipToStream(const std::filesystem::path& archive, std::string_view entryName,
                               platform::MemoryStream& stream) = 0;
    // Extracts the entries whose file name matches the mask directly into the target folder.
    virtual bool UnzipMatching(const std::filesystem::path& archive, std::string_view mask,
                               const std::filesystem::path& target) = 0;
    // Fills `names` (when given) with every entry name in archive order, then does UnzipAll.
    virtual bool UnzipAllListing(const std::filesystem::path& archive, std::vector<std::string>* names,
                                 const std::filesystem::path& target) = 0;
    virtual bool UnzipAllListingWithPassword(const std::filesystem::path& archive,
                                             const std::optional<std::string>& password,
                                             const std::filesystem::path& target,
                                             std::vector<std::string>* names) = 0;
    // True when the last unzip operation failed for what the archive is or holds (not an archive,
    // an entry outside the target, a link, past the limits): trying it again cannot help. False
    // after a success or a failure of the disk or the target folder.
    virtual bool LastUnzipRefused() const = 0;
};

// Bounds of extraction against archives that unpack to far more than they weigh. An archive
// whose entries go beyond them is refused as a whole before anything is written.
struct TZipLimits {
    // Uncompressed bytes of all entries one operation extracts.
    std::uint64_t MaxTotalSize = std::uint64_t{1} << 30;
    // Uncompressed size over compressed size, of each entry and of all entries one operation
    // extracts together, once that size is above RatioFreeSize.
    std::uint64_t MaxEntryRatio = 200;
    std::uint64_t RatioFreeSize = std::uint64_t{1} << 20;
};

COMMON_API std::shared_ptr<IZip> CreateZip(const TZipLimits& limits = {});

}  // namespace common
