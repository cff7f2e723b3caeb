// The update server of the simulated HTTP server.
#include "tools/sim/http/SampleUpdateFiles.h"

#include <fstream>

#include "common/PackedStream.h"
#include "common/VersionList.h"
#include "common/Zip.h"
#include "platform/GbText.h"
#include "tools/sim/http/SigningKey.h"

namespace sim {
namespace {

// Publishes a set of update files into a folder the simulated server can serve. WriteUpdateFiles
// stores each file, signs it as its entry asks and adds a record to a version list, which is
// packed and written once the files are there. One key made per call signs the whole set and its
// public half is stored beside the list, so signatures and PEM file from different calls do not
// fit together. WriteSampleUpdateFiles prepares the demo's contents and hands them to
// WriteUpdateFiles. This helper writes raw bytes, so it serves texts, archives and signatures
// alike.
void SampleUpdateFilesWrite(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

std::string WriteUpdateFiles(const std::filesystem::path& folder, std::int32_t stamp,
                             const std::vector<SampleUpdateFile>& files) {
    const SigningKey key;
    common::TVersionList list;
    list.Stamp = stamp;
    for (const auto& file : files) {
        SampleUpdateFilesWrite(folder / file.name, file.content);
        // The signature covers the bytes as served, so for a zipped file it is the archive that is
        // signed, not what it unpacks to.
        if (file.signature == SampleUpdateFile::Signature::Good) SampleUpdateFilesWrite(folder / (file.name + ".sig"), key.Sign(file.content));
        // A well-formed signature by the right key, but over other bytes, so only checking it
        // against the content reveals the mismatch. With None neither branch runs and no signature
        // is written.
        if (file.signature == SampleUpdateFile::Signature::Wrong)
            SampleUpdateFilesWrite(folder / (file.name + ".sig"), key.Sign(file.content + "changed"));
        common::TNewReleaseSoft record;
        record.FileName = platform::Utf8ToGb(file.name);
        record.Version = file.version;
        // A given listedSize changes only the list: content of 10 bytes listed as 12 is still
        // stored as 10, which lets a size mismatch be staged.
        record.Size = file.listedSize.value_or(static_cast<std::int32_t>(file.content.size()));
        record.Kind = file.kind;
        record.Zipped = file.zipped ? 1 : 0;
        record.TargetDir = platform::Utf8ToGb(file.targetDir);
        list.Records.push_back(record);
    }
    platform::MemoryStream packed;
    common::PackStreamTo(platform::MemoryStream(common::EncodeVersionList(list)), packed, common::PackLevel::Default);
    SampleUpdateFilesWrite(folder / "FileV2.Dat", std::string(packed.Data().begin(), packed.Data().end()));
    const std::string pem = key.PublicPem();
    SampleUpdateFilesWrite(folder / "UpdatePublisher.pem", pem);
    return pem;
}

std::string WriteSampleUpdateFiles(const std::filesystem::path& folder) {
    // The help page travels zipped; the archive is made once, in a scratch folder beside the list.
    const auto scratch = folder / "update-scratch";
    std::filesystem::create_directories(scratch);
    platform::MemoryStream page(platform::Bytes{});
    const std::string html = "<html><head><meta charset=\"utf-8\"><title>升级说明</title></head>"
                             "<body><p>版本 2：新的帮助页。</p></body></html>";
    page.Write(html.data(), html.size());
    std::string archive;
    // The stream reading the archive back is closed at the end of this block, before the scratch
    // folder is removed; an open file could block the removal on Windows.
    if (common::CreateZip()->ZipStream(page, scratch / "Help.zip", "update.html")) {
        std::ifstream in(scratch / "Help.zip", std::ios::binary);
        archive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code error;
    // The error_code form does not throw, so a scratch folder that cannot be deleted does not stop
    // the update from being written.
    std::filesystem::remove_all(scratch, error);

    // Version, kind and signature keep their defaults here and for the archive, so both are
    // version 2, optional and correctly signed.
    SampleUpdateFile notes{.name = "UpdateNotes.txt", .content = "版本 2：自动升级已启用。\n"};
    SampleUpdateFile help{.name = "Help.zip", .content = archive, .targetDir = "Help\\", .zipped = true};
    return WriteUpdateFiles(folder, 2, {notes, help});
}

}  // namespace sim
