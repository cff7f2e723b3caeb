// The analysis dialogs' loading of reports: one at a time in job order on a worker of its own,
// with the busy window's progress, so the user-interface thread stays free while it downloads.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "fundamentals/core/ExportLists.h"
#include "fundamentals/core/items/ExportDataItem.h"

namespace corvane {

class TReportLoader : public QObject {
public:
    using TDone = std::function<void(std::vector<f10::TStatementRecord> reports)>;
    // The dialog's end of a run, after `done` and also when it throws: then with the error's text.
    using TEnd = std::function<void(const std::optional<QString>& failure)>;

    TReportLoader(const f10::TStatementFiles& files, QObject* parent);
    ~TReportLoader() override;

    void SetTickerbook(std::shared_ptr<common::ITickerbook> table) { item_->SetTickerbook(std::move(table)); }
    void SetConfig(std::shared_ptr<common::ISetwellCenter> config) { item_->SetConfig(std::move(config)); }

    // Loads every job's report of `generation`; `done` then runs on the user-interface thread with
    // the reports that came, in job order, and `end` after it. The busy window, when shown, follows
    // the progress, and its Cancel button cancels the run; once the reports are in, the button
    // goes (the dialog's own work then cannot be stopped half way).
    void Start(const f10::TExportJobList& jobs, f10::TGeneration generation, TDone done, TEnd end);
    // Ends the run at once: the download under way is cut, no later job is loaded, `done` does not
    // run, and `end` runs now without a failure. The reports stored so far stay in the cache.
    void Cancel();
    bool Running() const { return running_; }

private:
    void Finished(std::uint64_t run);
    void JoinWorker();

    std::unique_ptr<f10::TExportDataItem> item_;
    f10::TGeneration generation_ = f10::TGeneration::Pre2007;  // fixed while a run loads
    // Only the worker adds to it while a run loads.
    std::vector<f10::TStatementRecord> collected_;
    TDone done_;
    TEnd end_;
    bool running_ = false;
    std::uint64_t run_ = 0;  // counts the runs: a cancelled run's late end is told from the next one's
    std::stop_source stop_;
    std::thread worker_;
};

// What a workbook run says when not one of its reports came: it writes nothing, since an empty
// workbook would pass for an export.
QString NoReportsMessage();

// While it lives, a workbook's filling progress goes to the busy window, user input waiting.
class TWorkbookProgress {
public:
    TWorkbookProgress();
    ~TWorkbookProgress();
    TWorkbookProgress(const TWorkbookProgress&) = delete;
    TWorkbookProgress& operator=(const TWorkbookProgress&) = delete;
};

}  // namespace corvane
