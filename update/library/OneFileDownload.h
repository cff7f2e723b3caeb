// The download of one file with a small window that shows the module's name and the progress.
#pragma once

#include <QDialog>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "common/SetwellCenter.h"
#include "common/download/HttpDownCenter.h"

class QLabel;
class QProgressBar;

namespace updater {

// A borderless window that downloads an address into a file on a worker thread and closes only
// once the worker has reported: accepted when the file was written, rejected otherwise. The file
// is replaced only by a whole download (an empty or cut-short reply leaves it as it was).
class TfrmDownLoadFile : public QDialog {
public:
    TfrmDownLoadFile(std::string address, std::filesystem::path file, const std::string& moduleName,
                     const common::ICommonConfigCenter* config, common::THttpClientOptions http,
                     QWidget* parent = nullptr);
    ~TfrmDownLoadFile() override;

    QLabel* DescriptionLabel() const { return description_; }
    QLabel* ProgressLabel() const { return progress_; }
    QProgressBar* Bar() const { return bar_; }
    bool Reported() const { return reported_; }

    // Refused until the worker has reported.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Finished(bool ok);

    std::string address_;
    std::filesystem::path file_;
    std::unique_ptr<common::THttpBlockDownCenter> center_;
    std::thread worker_;
    std::atomic<std::int64_t> maximum_{0};
    bool reported_ = false;

    QLabel* description_ = nullptr;
    QLabel* progress_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

// Downloads `address` into `file` (relative names below the program folder) while the window
// shows `moduleName`: 1 when the file was downloaded and written, 0 otherwise, also while
// offline and for an empty address or file name (no window then).
int DownloadOneFile(const common::ICommonConfigCenter& config, const std::string& address, const std::string& file,
                    const std::string& moduleName, common::THttpClientOptions http, QWidget* parent = nullptr);

}  // namespace updater
