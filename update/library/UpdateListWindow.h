// The update list window: the offered files, their download into the update folder and the progress.
#pragma once

#include <QDialog>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "common/VersionList.h"
#include "update/library/UpdateCheck.h"
#include "update/library/UpdatePass.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace updater {

// Lists the offered files with a tick each; "开始下载" downloads the ticked ones on a worker
// thread while the window shows the file and its progress. A mandatory list (a record of a kind
// other than 0) has no close box, keeps its mandatory files ticked and cannot be stopped; an
// optional one may be stopped after the file being loaded ("是否中止升级？") or closed before the
// start. When it closes, a launcher downloaded with the files is put in place.
class TfrmUpdateList : public QDialog {
public:
    enum TState { stReady = 0, stDownloading = 1, stStopRequested = 2, stDone = 3 };

    struct Options {
        TUpdateSource source;
        // Information ("提示") and yes-or-no questions; message boxes unless tests answer.
        std::function<void(const QString& text)> inform;
        std::function<bool(const QString& text)> ask;
        std::function<void(const std::string& text)> warn;  // the launcher replacement's warnings
        std::chrono::milliseconds launcherRetryPause{500};
    };

    explicit TfrmUpdateList(Options options, QWidget* parent = nullptr);
    // Stops and waits for a pass still running (the window never closes before it ends).
    ~TfrmUpdateList() override;

    void LoadList(const std::vector<common::TNewReleaseSoft>& records);
    // Name and version of each file stored by the pass.
    const std::vector<common::TNewReleaseSoft>& Fetched() const { return fetched_; }
    bool Mandatory() const { return mandatory_; }
    TState State() const { return state_; }

    QTreeWidget* Files() const { return files_; }
    QPushButton* StartButton() const { return start_; }
    QLabel* FileNameLabel() const { return fileName_; }
    QLabel* ProgressLabel() const { return progress_; }
    QProgressBar* Bar() const { return bar_; }

    // Every close, accept and reject ends here: refused while the state does not allow it,
    // deferred until a stopped pass has ended; the result is OK once the pass is over.
    void done(int result) override;

private:
    void StartClicked();
    void StartPass();
    void PassEnded(const TPassResult& result);
    void SetStatus(std::size_t row, char status);
    void Retick(QTreeWidgetItem* item);
    bool CloseAllowed() const;

    Options options_;
    std::vector<common::TNewReleaseSoft> shown_;
    std::vector<common::TNewReleaseSoft> fetched_;
    bool mandatory_ = false;
    TState state_ = stReady;
    bool closeWhenDone_ = false;
    std::unique_ptr<TUpdatePass> pass_;
    std::atomic<bool> stop_{false};
    std::thread worker_;

    QTreeWidget* files_ = nullptr;
    QLabel* fileName_ = nullptr;
    QLabel* progress_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* close_ = nullptr;
};

// Shows the window modally with the records and returns 0 and the server's complete records of
// the stored files when it ended with OK, 2 when it was closed without success, -3 on an error.
TListOutcome RunUpdateListForm(TfrmUpdateList::Options options, const std::vector<common::TNewReleaseSoft>& records,
                               QWidget* parent = nullptr);

}  // namespace updater
