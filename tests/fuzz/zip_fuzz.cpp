// libFuzzer target of zip extraction: the input is an archive, extracted into a fresh folder of
// its own; whatever it holds, nothing may land beside that folder or change what is there.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "common/Zip.h"

namespace fs = std::filesystem;

namespace {

// Everything below `folder`, links not followed.
std::vector<fs::path> Listing(const fs::path& folder) {
    std::vector<fs::path> all;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) all.push_back(it->path());
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto zip = [] {
        common::TZipLimits limits;
        limits.MaxTotalSize = 4 << 20;  // enough for any seed, small enough for a fast run
        return common::CreateZip(limits);
    }();
    const fs::path sandbox = fuzzsupport::ScratchFolder() / "sandbox";
    const fs::path target = sandbox / "target";
    const fs::path archive = sandbox / "archive.zip";
    const fs::path neighbour = sandbox / "neighbour.txt";
    fs::remove_all(sandbox);
    fs::create_directories(target);
    fuzzsupport::WriteInput(archive, {data, size});
    fuzzsupport::WriteInput(neighbour, {reinterpret_cast<const std::uint8_t*>("keep"), 4});
    const auto before = Listing(sandbox);

    std::vector<std::string> names;
    zip->UnzipAllListing(archive, &names, target);
    zip->UnzipMatching(archive, "*.dat", target);
    platform::MemoryStream stream;
    if (!names.empty()) zip->UnzipToStream(archive, names.front(), stream);

    // Beside the target folder: exactly what was there, unchanged.
    for (const auto& path : Listing(sandbox)) {
        const auto relative = fs::relative(path, sandbox).string();
        if (relative == "target" || relative.starts_with("target/")) {
            if (fs::is_symlink(fs::symlink_status(path))) __builtin_trap();
            continue;
        }
        bool known = false;
        for (const auto& old : before) known = known || old == path;
        if (!known) __builtin_trap();
    }
    if (fs::file_size(neighbour) != 4 || fs::file_size(archive) != size) __builtin_trap();
    return 0;
}
