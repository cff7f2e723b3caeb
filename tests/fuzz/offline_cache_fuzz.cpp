// libFuzzer target of the offline downloader's choice of files: a run off line takes every index
// file (date lists, title lists, file lists, the first title page) from the cache as the input
// gives it, decodes it, and asks a server of the target's own on 127.0.0.1 for the files it
// names; that server answers every request with the second part of the input. A file is stored
// only when it unpacks and carries the class and kind the viewer reads.
// Input: a byte that picks the module, then the index file, "=====", the answer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "RawHttpServer.h"
#include "common/F10CachePaths.h"
#include "fundamentals/core/F10File.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "offline/OfflineObjects.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIndexNames[] = {"%s_DateList.F10", "%s_ChangeDates.F10", "%s_ReportDates.F10",
                                            "DateList.F10",    "%s_Titles.F10",      "FileList.F10",
                                            "Titles_1.F10",    "%s_Open.F10"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::TRawServer server;
    static const fs::path root = [] {
        platform::SetRootFolder(fuzzsupport::ScratchFolder());
        return fuzzsupport::ScratchFolder();
    }();
    if (size == 0) return 0;
    const auto modules = stashel::OfflineModules();
    const stashel::TOfflineModule& module = modules[data[0] % modules.size()];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t cut = rest.find("=====");
    const std::string_view index = rest.substr(0, cut);
    const std::string_view answer = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 5);
    server.SetReplies({{"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(answer.size()) + "\r\n\r\n" +
                        std::string(answer)}});

    const fs::path cache = common::F10CacheFile("");
    fs::remove_all(cache);
    for (std::string_view pattern : kIndexNames) {
        const std::string name = f10::FormatFileName(pattern, "600000");
        fuzzsupport::WriteInput(common::F10CacheFile(common::F10RelativePath(module.Folder, "600000", name)),
                                {reinterpret_cast<const std::uint8_t*>(index.data()), index.size()});
        fuzzsupport::WriteInput(common::F10CacheFile(common::F10RelativePath(module.Folder, "", name)),
                                {reinterpret_cast<const std::uint8_t*>(index.data()), index.size()});
    }
    stashel::TOfflineSession session("http://127.0.0.1:" + std::to_string(server.Port()) + "/", nullptr, false);
    auto object = stashel::OfflineModuleFactory(module.Module, session);
    if (!object) return 0;
    object->SetCode("600000");
    object->SetPeriod(2007);
    object->Download();

    // Whatever the run stored unpacks (no half file, no temporary left); the index files taken
    // from the cache stay as they were.
    for (const auto& entry : fs::recursive_directory_iterator(cache)) {
        if (!entry.is_regular_file()) continue;
        std::string bytes;
        if (!platform::ReadWholeFile(entry.path(), bytes)) __builtin_trap();
        if (bytes == index) continue;
        platform::Bytes content;
        if (!f10::UnpackF10(platform::Bytes(bytes.begin(), bytes.end()), content)) __builtin_trap();
    }
    return 0;
}
