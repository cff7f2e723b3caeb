// The update server of the simulated HTTP server: a version list, the update files and their signatures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct SampleUpdateFile {
    std::string name{};         // the name on the server and in the list (UTF-8 here, GB2312 in the list)
    std::string content{};
    std::int32_t version = 2;
    std::uint8_t kind = 0;      // 0 optional, 1 only where the file is installed, others mandatory
    std::string targetDir{};    // as the list writes it ("System\\"); empty: the program folder
    bool zipped = false;
    enum class Signature { Good, None, Wrong } signature = Signature::Good;
    std::optional<std::int32_t> listedSize{};  // the size in the list; the content's by default
};

// Writes below `folder` each file and (unless told otherwise) its detached Ed25519 signature
// "<name>.sig", and the list "FileV2.Dat" (stamp `stamp`) naming them in the given order. The
// publisher's public key goes to "UpdatePublisher.pem" in `folder`; a fresh key each call.
// Returns the key's PEM text.
std::string WriteUpdateFiles(const std::filesystem::path& folder, std::int32_t stamp,
                             const std::vector<SampleUpdateFile>& files);

// The demo's update, version 2: "UpdateNotes.txt" for the program folder and "Help.zip", a zipped
// page unpacked into "Help\", both optional.
std::string WriteSampleUpdateFiles(const std::filesystem::path& folder);

}  // namespace sim
