// The file download dialog "下载文件": one archive downloaded, unpacked beside itself and deleted.
#pragma once

#include <QDialog>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "common/download/HttpDownCenter.h"
#include "quote/views/ViewBase.h"

class QLabel;
class QProgressBar;

namespace velmora {

// "下载文件": downloads one zip archive with a progress bar, unpacks it into its own folder and
// deletes it. The download runs on a thread of its own while the dialog keeps the window messages
// flowing; closing the dialog cuts it. An archive with an entry that would land outside its folder
// is refused as a whole. Success() tells the caller the result.
class TfrmDownloadFile : public TfrmBase<QDialog> {
public:
    explicit TfrmDownloadFile(QWidget* owner = nullptr, common::THttpConfigSource config = {});
    ~TfrmDownloadFile() override;

    // Remembers the archive's path and creates its folder when missing.
    void SetTargetFile(const std::filesystem::path& path);
    void SetDisplayName(const QString& name) { displayName_ = name; }
    void SetSourceAddress(const std::string& address) { address_ = address; }
    // Downloads, unpacks and deletes the archive; the result is Success().
    void Run();
    bool Success() const { return success_; }

    QLabel* FileName() const { return fileName_; }
    QProgressBar* Progress() const { return progress_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Transfer;

    common::THttpBlockDownCenter downloader_;
    std::filesystem::path target_;
    QString displayName_;
    std::string address_;
    QLabel* fileName_;
    QProgressBar* progress_;
    std::shared_ptr<Transfer> transfer_;
    bool success_ = true;
};

// Runs the dialog as the command hub's file-download service does: true when the archive was
// downloaded and unpacked.
bool RunDownloadFile(QWidget* owner, common::THttpConfigSource config, const std::string& target,
                     const QString& title, const std::string& address);

}  // namespace velmora
