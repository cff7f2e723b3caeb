// libFuzzer target of the update server's version list: the packed list as downloaded, its
// records, and the names and folders the updater would take from them.
// Input: the downloaded bytes (a packed container); its plain content is tried as well.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "FuzzSupport.h"
#include "common/UpdateFolder.h"
#include "common/VersionList.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// What the update check and the launcher take from each record: a name that names one file, a
// folder inside the program folder; and the list written and read back is the same list.
void Records(const common::TVersionList& list) {
    static const std::filesystem::path program = [] {
        const auto folder = fuzzsupport::ScratchFolder() / "App";
        std::filesystem::create_directories(folder / "System");
        return folder;
    }();
    for (const auto& record : list.Records) {
        const std::string name = common::LocalUpdateFileName(record);
        Check(name.empty() || common::IsSafeUpdateFileName(name));
        if (const auto folder = common::TargetFolderOf(program, record.TargetDir)) {
            const auto relative = folder->lexically_relative(program);
            Check(!relative.empty() && *relative.begin() != "..");
        }
    }
    Check(common::DecodePlainVersionList(common::EncodeVersionList(list)) == list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    if (const auto list = common::DecodeVersionList(input)) {
        Check(list->Records.size() <= common::kMaxVersionRecords);
        Records(*list);
    }
    Records(common::DecodePlainVersionList(input));
    return 0;
}
