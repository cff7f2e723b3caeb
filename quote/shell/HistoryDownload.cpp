// The day-history download dialog "数据下载".
#include "quote/shell/HistoryDownload.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "platform/GbText.h"
#include "platform/WindowMessages.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/SecurityTables.h"
#include "platform/qt/Utf8Text.h"

namespace velmora {
namespace {

using platform::U;

}  // namespace

// Splits the number by decimal places: 20240315 gives year 2024, month 202403 % 100 = 3 and day
// 15. Zero or an impossible day gives an invalid QDate, which callers must test for.
QDate DateOfYmd(std::int32_t ymd) { return QDate(ymd / 10000, ymd / 100 % 100, ymd % 100); }

// The reverse of DateOfYmd: 2024 * 10000 + 3 * 100 + 15 = 20240315. An invalid date gives 0.
std::int32_t YmdOf(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

QDate HistoryStartDate(std::int32_t savedEndDate, std::int32_t tradeDate) {
    const QDate trade = DateOfYmd(tradeDate);
    QDate start;
    if (savedEndDate != 0 && DateOfYmd(savedEndDate).isValid()) {
        // With a trading date of 20240315, a saved 20240313 offers 20240314. A saved 20240315
        // would offer the 16th, which the last line pulls back to the 15th.
        start = DateOfYmd(savedEndDate).addDays(1);
    } else {
        // 29 February 2024 must become 28 February 2023, because 2023 has no 29th and QDate would
        // be invalid.
        const int day = (trade.month() == 2 && trade.day() == 29) ? 28 : trade.day();
        start = QDate(trade.year() - 1, trade.month(), day);
    }
    return (trade.isValid() && (!start.isValid() || start > trade)) ? trade : start;
}

// Expects from <= to, which the dialog's two date handlers maintain. Example: from 20240311, to
// 20240315, last completed day 20240314 and 5000 securities gives history up to the 14th, today's
// bars, and a total of 5001 steps.
THistoryDownloadPlan PlanHistoryDownload(std::int32_t from, std::int32_t to, std::int32_t lastCompletedDay,
                                         int securities) {
    THistoryDownloadPlan plan;
    plan.from = from;
    plan.to = to;
    plan.todayBars = lastCompletedDay < to;
    // The whole range lies after the last completed day, so there is no history to fetch and
    // today's bars are the single step.
    if (lastCompletedDay < from) {
        plan.total = 1;
        return plan;
    }
    plan.fetchSecurities = true;
    plan.total = securities;
    if (lastCompletedDay < to) {
        plan.to = lastCompletedDay;
        plan.total = securities + 1;
    }
    return plan;
}

bool SkippedByHistoryDownload(const common::TTickerbookItem& item) {
    // The whole top byte is compared: 0x03001234 is skipped, 0x13001234 is not.
    return (static_cast<std::uint32_t>(item.historyWord) >> 24) == 3;
}

// --- The hub's source --------------------------------------------------------------------------

std::int32_t THubHistorySource::TradeDate() const { return hub_.Tables().CodeTableDate(); }
// The previous trading date counts as the last completed day, so bars of the trading date itself
// come from DownloadTodayBars and not from the history.
std::int32_t THubHistorySource::LastCompletedDay() const { return hub_.Tickerbook()->GetPrevTradeDate(); }
int THubHistorySource::Count() const { return hub_.Tickerbook()->GetCount(); }
bool THubHistorySource::Item(int index, common::TTickerbookItem& item) const {
    return hub_.Tickerbook()->GetItem(index, item);
}
std::string THubHistorySource::CodeText(std::int64_t code) const { return hub_.Tables().GetCodeText(code); }
bool THubHistorySource::DownloadHistory(std::int32_t from, std::int32_t to, std::int64_t code) {
    return hub_.Quotes().DownloadHistory(from, to, code);
}
bool THubHistorySource::DownloadTodayBars() { return hub_.Quotes().DownloadTodayBars(); }
std::int32_t THubHistorySource::SavedEndDate() const { return profile_.GetHistoryEndDate(); }
void THubHistorySource::SaveEndDate(std::int32_t date) { profile_.SetHistoryEndDate(date); }

// --- The dialog --------------------------------------------------------------------------------

TfrmDataMan::TfrmDataMan(IHistoryDownloadSource& source, QWidget* owner, AskExit ask)
    : TfrmBase<QDialog>(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      source_(source),
      ask_(std::move(ask)) {
    if (!ask_) {
        ask_ = [](QWidget* parent, const QString& text) {
            return QMessageBox::information(parent, U("数据下载"), text, QMessageBox::Yes | QMessageBox::No) ==
                   QMessageBox::Yes;
        };
    }
    setWindowTitle(U("数据下载"));
    setFixedSize(329, 144);
    setWindowOpacity(220.0 / 255.0);

    const QDate trade = DateOfYmd(source_.TradeDate());
    start_ = new QDateEdit(this);
    end_ = new QDateEdit(this);
    for (QDateEdit* edit : {start_, end_}) {
        edit->setDisplayFormat(U("yyyy年MM月dd日"));
        edit->setCalendarPopup(true);
        if (trade.isValid()) edit->setMaximumDate(trade);
    }
    end_->setDate(trade);
    start_->setDate(HistoryStartDate(source_.SavedEndDate(), source_.TradeDate()));
    // Connected only after both dates are set, so the handlers can't shift the initial values
    // while one of them is still unset.
    connect(start_, &QDateEdit::dateChanged, this, [this] { StartDateChanged(); });
    connect(end_, &QDateEdit::dateChanged, this, [this] { EndDateChanged(); });

    download_ = new QPushButton(U("执行"), this);
    cancel_ = new QPushButton(U("退出"), this);
    // Qt makes buttons in a dialog auto-default, and Enter in a date field would then start a run.
    download_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    connect(download_, &QPushButton::clicked, this, [this] { DownloadClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelClick(); });
    status_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    status_->hide();
    progress_->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(U("起始日期"), this), 0, 0);
    grid->addWidget(start_, 0, 1);
    grid->addWidget(download_, 0, 2);
    grid->addWidget(new QLabel(U("终止日期"), this), 1, 0);
    grid->addWidget(end_, 1, 1);
    grid->addWidget(cancel_, 1, 2);
    grid->addWidget(status_, 2, 0, 1, 3);
    grid->addWidget(progress_, 3, 0, 1, 3);
    if (owner) move(owner->geometry().center() - rect().center());
}

void TfrmDataMan::StartDateChanged() {
    // Moving the end date fires EndDateChanged in turn, which finds the two dates equal and stops
    // there.
    if (start_->date() > end_->date()) end_->setDate(start_->date());
}

void TfrmDataMan::EndDateChanged() {
    if (end_->date() < start_->date()) start_->setDate(end_->date());
}

void TfrmDataMan::DownloadClick() {
    if (running_) {
        // Only lowers the flag. This click is handled inside one of Run's blocking calls, so Run
        // sees the change when that call returns.
        running_ = false;
        stopped_ = true;
        return;
    }
    Run();
}

// `running_` tells the loop whether to go on; `stopped_` and `closing_` record why it ended.
// Clicks arrive while a download waits, so any of the three can change during a source call and
// must be read again afterwards.
void TfrmDataMan::Run() {
    progress_->show();
    status_->show();
    start_->setEnabled(false);
    end_->setEnabled(false);
    stopped_ = false;
    closing_ = false;
    running_ = true;
    download_->setText(U("中止"));
    platform::PumpMessages();

    // Kept apart from the plan, whose end may be cut back to the last completed day. The date
    // saved at the end is the one the user chose.
    const std::int32_t endDate = YmdOf(end_->date());
    const THistoryDownloadPlan plan =
        PlanHistoryDownload(YmdOf(start_->date()), endDate, source_.LastCompletedDay(), source_.Count());
    progress_->setRange(0, std::max(plan.total, 1));
    progress_->setValue(0);
    int failures = 0;
    if (plan.fetchSecurities) {
        const int count = source_.Count();
        for (int i = 0; i < count && running_; ++i) {
            common::TTickerbookItem item;
            // An item that can't be read is passed over without counting as a failure.
            if (!source_.Item(i, item)) continue;
            if (!SkippedByHistoryDownload(item)) {
                status_->setText(U("正在下载[") + QString::fromStdString(source_.CodeText(item.innerCode)) + U("]"));
                if (!source_.DownloadHistory(plan.from, plan.to, item.innerCode)) ++failures;
            }
            // Skipped securities advance the bar too, since the plan's total counts them.
            progress_->setValue(i + 1);
        }
    }
    if (running_ && plan.todayBars) {
        status_->setText(U("下载当天的K线"));
        platform::PumpMessages();
        if (!source_.DownloadTodayBars()) ++failures;
        progress_->setValue(progress_->maximum());
    }

    running_ = false;
    // Tested by reason and not by `running_`, so a stop during the very last download still counts
    // as a stop and leaves the saved date alone.
    if (stopped_) {
        status_->setText(U("用户中止"));
    } else if (closing_) {
        // The controls are restored before closing, so the dialog is usable if it is shown again.
        start_->setEnabled(true);
        end_->setEnabled(true);
        download_->setText(U("执行"));
        done(QDialog::Rejected);
        return;
    } else if (failures > 0) {
        // Some securities brought nothing: the next run starts from the same date again.
        status_->setText(U("下载完成，%1项数据未能下载").arg(failures));
    } else {
        status_->setText(U("下载完成"));
        // Reached only with no failures and no stop. Saving after a partial run would make the
        // next one start past the missing days.
        source_.SaveEndDate(endDate);
    }
    start_->setEnabled(true);
    end_->setEnabled(true);
    download_->setText(U("执行"));
}

void TfrmDataMan::CancelClick() {
    if (!running_) {
        done(QDialog::Rejected);
        return;
    }
    // `running_` is tested again after the answer: if the run ended in the meantime, the dialog
    // stays open and shows its result. Otherwise Run itself closes the dialog, once the current
    // download has returned.
    if (ask_(this, U("正在下载数据，是否退出？")) && running_) {
        running_ = false;
        closing_ = true;
    }
}

void TfrmDataMan::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        CancelClick();
        return;
    }
    TfrmBase<QDialog>::keyPressEvent(event);
}

void TfrmDataMan::closeEvent(QCloseEvent* event) {
    if (running_) {
        // Closing now would take the dialog away while Run is still working with it, so the event
        // is refused and the question is asked instead.
        event->ignore();
        CancelClick();
        return;
    }
    TfrmBase<QDialog>::closeEvent(event);
}

// Sends Qt's own ways of rejecting a dialog through the same question. CancelClick must therefore
// leave through done(); calling reject() there would recurse.
void TfrmDataMan::reject() { CancelClick(); }

}  // namespace velmora
