// The day-history download dialog "数据下载": its date rules, what a run reads, and the dialog.
#pragma once

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

#include "common/Tickerbook.h"
#include "quote/views/ViewBase.h"

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora {

class IHubServices;
class TUserProfile;

QDate DateOfYmd(std::int32_t ymd);
std::int32_t YmdOf(const QDate& date);

// The first date a new run offers: the day after the last run's end date when one was saved,
// otherwise the same day one year before the trading date (29 February becomes 28 February);
// never later than the trading date.
QDate HistoryStartDate(std::int32_t savedEndDate, std::int32_t tradeDate);

// What a run of dates [from, to] asks for, given the last completed trading day: the history of
// every security over [from, min(to, last completed)] unless from lies after that day, and today's
// bars whenever the chosen end lies after it. `total` is the progress bar's length.
struct THistoryDownloadPlan {
    bool fetchSecurities = false;
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool todayBars = false;
    int total = 0;
};
THistoryDownloadPlan PlanHistoryDownload(std::int32_t from, std::int32_t to, std::int32_t lastCompletedDay,
                                         int securities);

// Securities whose code-table item has 3 in the highest byte of its history word are left out.
bool SkippedByHistoryDownload(const common::TTickerbookItem& item);

// What the dialog reads and calls: the code table, the hub's blocking downloads (they keep the
// window messages flowing while they wait; true when a reply was stored) and the saved end date.
class IHistoryDownloadSource {
public:
    virtual ~IHistoryDownloadSource() = default;
    virtual std::int32_t TradeDate() const = 0;         // the code table's trading date
    virtual std::int32_t LastCompletedDay() const = 0;  // the code table's previous trading date
    virtual int Count() const = 0;
    virtual bool Item(int index, common::TTickerbookItem& item) const = 0;
    virtual std::string CodeText(std::int64_t code) const = 0;
    virtual bool DownloadHistory(std::int32_t from, std::int32_t to, std::int64_t code) = 0;
    virtual bool DownloadTodayBars() = 0;
    virtual std::int32_t SavedEndDate() const = 0;
    virtual void SaveEndDate(std::int32_t date) = 0;
};

// The source of the running program: the market data hub and the user profile.
class THubHistorySource final : public IHistoryDownloadSource {
public:
    THubHistorySource(IHubServices& hub, TUserProfile& profile) : hub_(hub), profile_(profile) {}
    std::int32_t TradeDate() const override;
    std::int32_t LastCompletedDay() const override;
    int Count() const override;
    bool Item(int index, common::TTickerbookItem& item) const override;
    std::string CodeText(std::int64_t code) const override;
    bool DownloadHistory(std::int32_t from, std::int32_t to, std::int64_t code) override;
    bool DownloadTodayBars() override;
    std::int32_t SavedEndDate() const override;
    void SaveEndDate(std::int32_t date) override;

private:
    IHubServices& hub_;
    TUserProfile& profile_;
};

// "数据下载": downloads the day bars of every security for a range of dates into the history
// files, security by security, then today's bars. The run lives inside the click on "执行"; the
// hub's blocking calls keep the dialog live, so "中止" and "退出" work while it runs. The end
// date is saved for the next run only when every download of a run came back.
class TfrmDataMan : public TfrmBase<QDialog> {
public:
    // Asked before "退出" ends a run: true for Yes.
    using AskExit = std::function<bool(QWidget* owner, const QString& text)>;

    TfrmDataMan(IHistoryDownloadSource& source, QWidget* owner = nullptr, AskExit ask = {});

    QDateEdit* StartDate() const { return start_; }
    QDateEdit* EndDate() const { return end_; }
    QPushButton* DownloadButton() const { return download_; }
    QPushButton* CancelButton() const { return cancel_; }
    QLabel* Status() const { return status_; }
    QProgressBar* Progress() const { return progress_; }
    bool Running() const { return running_; }

    // "执行" / "中止".
    void DownloadClick();
    // "退出" and Escape.
    void CancelClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void StartDateChanged();
    void EndDateChanged();
    void Run();

    IHistoryDownloadSource& source_;
    AskExit ask_;
    QDateEdit* start_;
    QDateEdit* end_;
    QPushButton* download_;
    QPushButton* cancel_;
    QLabel* status_;
    QProgressBar* progress_;
    bool running_ = false;
    bool stopped_ = false;
    bool closing_ = false;
};

}  // namespace velmora
