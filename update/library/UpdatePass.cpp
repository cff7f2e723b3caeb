// One download pass of the update list.
#include "update/library/UpdatePass.h"

#include <system_error>

#include "common/Signature.h"
#include "common/UpdateFolder.h"
#include "common/download/UpdaterDownloads.h"
#include "platform/GbText.h"
#include "platform/Paths.h"

namespace updater {
namespace fs = std::filesystem;

namespace {

// Empties the update folder (creating it when missing): what a pass stores is all it holds.
bool PrepareUpdateFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // create_directories returns false for a folder that is already there, so this test decides,
    // not its result. It also catches a plain file of that name.
    if (!fs::is_directory(folder, error)) return false;
    for (const auto& entry : fs::directory_iterator(folder, error)) fs::remove_all(entry.path(), error);
    return true;
}

}  // namespace

// center_ is built from source_, so source_ must be declared before it in the class.
TUpdatePass::TUpdatePass(TUpdateSource source)
    : source_(std::move(source)), center_(common::CreateUpdaterDownCenter(source_.config, source_.http)) {}

TUpdatePass::~TUpdatePass() = default;

// Called from the window's thread while Run works on another.
void TUpdatePass::Cut() { center_->Disconnect(); }

TUpdatePass::FileEnd TUpdatePass::FetchFile(const common::TNewReleaseSoft& record, const TPassEvents& events) {
    const std::string name = common::LocalUpdateFileName(record);
    // Refusals and a missing key are settled before any download, as another attempt would not
    // change them.
    if (name.empty() || !common::TargetFolderOf(source_.programFolder, record.TargetDir)) return FileEnd::Refused;
    if (source_.publisherKey.empty()) return FileEnd::NoKey;
    const fs::path file = common::UpdateFolderPath(source_.programFolder) / name;
    const std::string url = UpdateFileUrl(source_, name);
    const std::int64_t expected = record.Size;

    const auto showProgress = [&](common::TWorkMode mode, std::int64_t count) {
        // Only received bytes are reported, and the total is the list's size, not one the server
        // announced.
        if (mode == common::TWorkMode::wmRead && events.progress) events.progress(count, expected);
    };
    // Each attempt overwrites this, so the caller learns of the last failure: a wrong size
    // followed by an empty answer gives Failed.
    FileEnd end = FileEnd::Failed;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (events.fileStarted) events.fileStarted(name, expected);
        // The file stays in memory, new for each attempt, and reaches the disk only after its
        // length and signature have passed.
        platform::MemoryStream content;
        center_->OnWork = showProgress;
        center_->Download(url, content);
        center_->OnWork = nullptr;  // the signature is no part of the file's progress
        // Only the whole file of the list: whatever the server announced, the length must be the list's.
        if (content.Empty()) {
            // An empty answer is Failed, not WrongSize, even for a record of size 0, which
            // therefore can never be stored.
            end = FileEnd::Failed;
            continue;
        }
        if (static_cast<std::int64_t>(content.Size()) != expected) {
            end = FileEnd::WrongSize;
            continue;
        }
        // A failed signature download has no test of its own: whatever came goes to
        // VerifySignature, and an answer other than Good is BadSignature.
        platform::MemoryStream signature;
        center_->Download(url + ".sig", signature);
        const std::string_view bytes(reinterpret_cast<const char*>(content.Data().data()), content.Size());
        const std::string_view sig(reinterpret_cast<const char*>(signature.Data().data()), signature.Size());
        if (common::VerifySignature(bytes, sig, source_.publisherKey) != common::TSignatureCheck::Good) {
            end = FileEnd::BadSignature;
            continue;
        }
        if (platform::WriteFileAtomic(file, bytes.data(), bytes.size(), platform::FileAccess::KeepExisting,
                                      platform::FileSync::Flush))
            return FileEnd::Stored;
        end = FileEnd::Failed;
    }
    // A file that failed its check is not kept.
    std::error_code error;
    fs::remove(file, error);
    return end;
}

TPassResult TUpdatePass::Run(const std::vector<TPassRow>& rows, const std::atomic<bool>& stop, const TPassEvents& events) {
    TPassResult result;
    if (!PrepareUpdateFolder(common::UpdateFolderPath(source_.programFolder))) {
        result.failed = true;
        result.reason = "不能建立升级目录";
        return result;
    }
    // The stop flag is read between rows only, so a file in progress is finished first. A stopped
    // pass is not marked as failed.
    for (std::size_t row = 0; row < rows.size() && !stop.load(); ++row) {
        if (events.rowStarted) events.rowStarted(row);
        const auto& record = rows[row].record;
        if (rows[row].ticked) {
            const FileEnd end = FetchFile(record, events);
            // The first failure ends the pass; files stored before it stay in the folder and in
            // result.fetched. FileEnd::Failed sets no reason, so the window then shows "下载错误"
            // without a message.
            if (end != FileEnd::Stored) {
                const std::string name = platform::GbToUtf8(record.FileName);
                result.failed = true;
                if (end == FileEnd::BadSignature) result.reason = "升级文件" + name + "签名校验失败，已删除，不能升级";
                if (end == FileEnd::NoKey) result.reason = "没有设置升级文件发布者的公钥，不能升级";
                if (end == FileEnd::Refused) result.reason = "升级文件" + name + "的名称或目标目录无效，不能升级";
                if (end == FileEnd::WrongSize) result.reason = "升级文件" + name + "大小不符，不能升级";
                return result;
            }
            common::TNewReleaseSoft stored;
            stored.FileName = record.FileName.substr(0, common::TNewReleaseSoft::kNameCapacity);
            stored.Version = record.Version;
            result.fetched.push_back(stored);
        }
        // Reached by unticked rows too, but not by a row that failed, which therefore keeps its
        // '1' status in the window.
        if (events.rowDone) events.rowDone(row);
    }
    return result;
}

}  // namespace updater
