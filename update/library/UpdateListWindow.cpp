// The update list window: rows, the download pass on a worker thread, stop and close rules.
#include "update/library/UpdateListWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/GbText.h"
#include "update/library/LauncherStart.h"
#include "update/library/SizeText.h"

namespace updater {
namespace {

// Shows the offered records as rows, downloads the ticked ones on a worker thread and collects
// what was stored. Tree rows and shown_ share their positions, so LoadList must run before the
// pass starts. The worker gets a copy of the rows and reports back through queued calls, which
// keeps widgets, state_ and fetched_ on the window's thread; stop_ is atomic because both threads
// use it. PassEnded joins the worker and sets stDone, and done() holds back a close until the
// state permits it. RunUpdateListForm runs the window and turns its end into an outcome.
enum Column { colName = 0, colVersion = 1, colSize = 2, colDownload = 3, colStatus = 4 };

// List file names are GB bytes; Qt gets them by way of UTF-8.
QString FromGb(const std::string& bytes) { return QString::fromStdString(platform::GbToUtf8(bytes)); }

QFrame* Line(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

TfrmUpdateList::TfrmUpdateList(Options options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      options_(std::move(options)) {
    // Only callbacks the caller left empty get a message box. The lambdas hold this, which is
    // sound because options_ belongs to the window and goes with it.
    if (!options_.inform)
        options_.inform = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("提示"), text); };
    if (!options_.ask)
        options_.ask = [this](const QString& text) {
            return QMessageBox::question(this, QStringLiteral("提示"), text, QMessageBox::Yes | QMessageBox::No) ==
                   QMessageBox::Yes;
        };
    if (!options_.warn)
        options_.warn = [this](const std::string& text) {
            QMessageBox::information(this, QStringLiteral("警告"), QString::fromStdString(text));
        };
    setObjectName(QStringLiteral("TfrmUpdateList"));
    setWindowTitle(QStringLiteral("Auto Update"));
    setFixedSize(425, 350);
    QFont font(QStringLiteral("新宋体"));
    font.setPixelSize(12);
    setFont(font);

    // The top strip: "自动升级" on a light band with a picture at the right.
    auto* strip = new QFrame(this);
    strip->setFixedHeight(41);
    strip->setAutoFillBackground(true);
    QPalette stripColours = strip->palette();
    stripColours.setColor(QPalette::Window, QColor(250, 250, 250));
    strip->setPalette(stripColours);
    auto* title = new QLabel(QStringLiteral("自动升级"), strip);
    QFont titleFont(QStringLiteral("黑体"));
    titleFont.setPixelSize(24);
    title->setFont(titleFont);
    auto* stripPicture = new QLabel(strip);
    stripPicture->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 2, 8, 2);
    stripLayout->addWidget(title);
    stripLayout->addStretch(1);
    stripLayout->addWidget(stripPicture);

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    auto* listTitle = new QLabel(QStringLiteral("主站可供升级的文件列表:"), this);

    files_ = new QTreeWidget(this);
    files_->setColumnCount(5);
    files_->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("版本"), QStringLiteral("大小"),
                             QStringLiteral("下载"), QStringLiteral("状态")});
    files_->setRootIsDecorated(false);
    // Rows must stay in the order of shown_: SetStatus and StartPass use the tree's row number as
    // an index into it, so a sorted tree would mark and download the wrong records.
    files_->setSortingEnabled(false);
    // Narrower than the design's 100/94/100: in 425 pixels those left the name 84 and cut it.
    files_->setColumnWidth(colName, 84);
    files_->setColumnWidth(colVersion, 64);
    files_->setColumnWidth(colSize, 90);
    files_->setColumnWidth(colDownload, 48);
    // Holds the status character only; the user sees the status as the row's colour.
    files_->setColumnHidden(colStatus, true);
    files_->header()->setStretchLastSection(false);
    // The columns fit the window: the file name takes what the others leave, so it is not cut.
    files_->header()->setSectionResizeMode(colName, QHeaderView::Stretch);
    // itemChanged also fires for texts and colours set by code, so other columns are passed over
    // here, and the code that fills or repaints rows blocks the signal.
    connect(files_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == colDownload) Retick(item);
    });

    auto* progressTitle = new QLabel(QStringLiteral("下载进度"), this);
    fileName_ = new QLabel(this);
    progress_ = new QLabel(QStringLiteral("0/0"), this);
    progress_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the widest counts from the start: the counts arrive while the download runs, and a
    // label sized for "0/0" would show them cut until the layout caught up.
    constexpr std::int64_t kWidestCount = std::int64_t{9999} * 1048576;
    // For kWidestCount the text is "9,999.00MB / 9,999.00MB", measured in the font set on the
    // window above.
    progress_->setMinimumWidth(
        progress_->fontMetrics().horizontalAdvance(QString::fromStdString(ProgressText(kWidestCount, kWidestCount))));
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    // A range of 0 to 0 would turn the bar into a moving busy indicator, so the empty bar has a
    // maximum of 1.
    bar_->setRange(0, 1);
    bar_->setValue(0);
    start_ = new QPushButton(QStringLiteral("开始下载"), this);
    close_ = new QPushButton(QStringLiteral("取消"), this);
    close_->setVisible(false);
    connect(start_, &QPushButton::clicked, this, [this] { StartClicked(); });
    connect(close_, &QPushButton::clicked, this, [this] { close(); });

    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(listTitle, 1);
    auto* progressLine = new QHBoxLayout;
    progressLine->addWidget(progressTitle);
    progressLine->addWidget(fileName_, 1);
    progressLine->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(strip);
    layout->addWidget(Line(this));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addLayout(head);
    body->addWidget(files_, 1);
    body->addLayout(progressLine);
    body->addWidget(bar_);
    body->addWidget(Line(this));
    body->addLayout(buttons);
    layout->addLayout(body, 1);
}

TfrmUpdateList::~TfrmUpdateList() {
    // The flag comes first so that the pass takes up no further row, then Cut() disconnects the
    // transfer that may be running. The join must come before the members go: the worker still
    // uses pass_ and stop_, and destroying a joinable std::thread ends the program.
    stop_ = true;
    if (pass_) pass_->Cut();
    if (worker_.joinable()) worker_.join();
}

void TfrmUpdateList::LoadList(const std::vector<common::TNewReleaseSoft>& records) {
    // Without this, setCheckState below would call Retick for a row whose position is not stored
    // yet.
    const QSignalBlocker quiet(files_);
    files_->clear();
    shown_.clear();
    mandatory_ = false;
    for (const auto& record : records) {
        shown_.push_back(record);
        auto* item = new QTreeWidgetItem(files_);
        item->setText(colName, FromGb(record.FileName));
        item->setText(colVersion, QString::number(record.Version));
        item->setText(colSize, QString::fromStdString(SizeColumnText(record.Size)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(colDownload, Qt::Checked);
        item->setData(colName, Qt::UserRole, static_cast<int>(shown_.size()));  // its position, from 1
        // One record that is not optional makes the whole list mandatory: kinds 0, 0, 1 give true,
        // and the optional rows can still be unticked.
        mandatory_ = mandatory_ || record.Kind != common::kKindOptional;
        SetStatus(shown_.size() - 1, '0');
    }
    close_->setEnabled(!mandatory_);
    // A mandatory list has no close box: it closes once the pass is over.
    setWindowFlag(Qt::WindowCloseButtonHint, !mandatory_);
    // Changing a window flag hides a window that is already on screen, so the list has to be
    // loaded before exec(), as RunUpdateListForm does.
    setWindowFlag(Qt::WindowSystemMenuHint, !mandatory_);
}

// '0' is waiting, '1' being handled, '2' handled. A row outside the tree returns before shown_ is
// indexed.
void TfrmUpdateList::SetStatus(std::size_t row, char status) {
    QTreeWidgetItem* item = files_->topLevelItem(static_cast<int>(row));
    if (!item) return;
    // The blocker puts back the state it found, so a call from inside LoadList leaves the signals
    // blocked there.
    const QSignalBlocker quiet(files_);
    item->setText(colStatus, QString(QChar(status)));
    // Mandatory files red, others black; the file being handled red, handled files grey.
    QColor colour = shown_[row].Kind != common::kKindOptional ? Qt::red : Qt::black;
    if (status == '1') colour = Qt::red;
    if (status == '2') colour = Qt::gray;
    for (int column = 0; column < colStatus; ++column) item->setForeground(column, colour);
}

void TfrmUpdateList::Retick(QTreeWidgetItem* item) {
    // Positions count from 1 because an item without stored data reads as 0, which the next line
    // turns away.
    const int position = item->data(colName, Qt::UserRole).toInt();
    if (position < 1 || position > static_cast<int>(shown_.size())) return;
    // A mandatory file cannot be left out.
    if (shown_[position - 1].Kind != common::kKindOptional && item->checkState(colDownload) != Qt::Checked) {
        // Putting the tick back is a change of its own and would otherwise raise itemChanged and
        // enter Retick again.
        const QSignalBlocker quiet(files_);
        item->setCheckState(colDownload, Qt::Checked);
    }
}

// The one button starts, stops, hurries the close or finishes, depending on state_. The state only
// moves forward, so a window runs at most one pass.
void TfrmUpdateList::StartClicked() {
    switch (state_) {
        case stReady: StartPass(); break;
        case stDownloading:
            if (mandatory_) {
                options_.inform(QStringLiteral("此次升级为必选项，不能中止"));
            } else if (options_.ask(QStringLiteral("是否中止升级？")) && state_ == stDownloading) {
                // The question box runs its own event loop, so PassEnded may arrive while it is
                // open. Had the state been set back from stDone, done() would wait for a pass that
                // is already over; hence the second look at state_ after the answer.
                start_->setText(QStringLiteral("关闭"));
                state_ = stStopRequested;
                stop_ = true;  // after the file being loaded
            }
            break;
        case stStopRequested:
            // Closing now keeps only what is stored from here on.
            fetched_.clear();
            // PassEnded does the closing. The rowDone of the file in progress is queued ahead of
            // it, so that file still gets into fetched_.
            closeWhenDone_ = true;
            break;
        case stDone: done(QDialog::Accepted); break;
    }
}

void TfrmUpdateList::StartPass() {
    start_->setText(QStringLiteral("中止"));
    state_ = stDownloading;
    fetched_.clear();
    // Unticked rows go along as well, so that row numbers in the events match the tree. The ticks
    // are read here once; changing them later has no effect on the pass.
    std::vector<TPassRow> rows;
    for (int row = 0; row < files_->topLevelItemCount(); ++row)
        rows.push_back({shown_[static_cast<std::size_t>(row)],
                        files_->topLevelItem(row)->checkState(colDownload) == Qt::Checked});
    // The pass takes a copy of the source, as done() still needs options_.source. It is created
    // before the thread, which uses it through pass_.
    pass_ = std::make_unique<TUpdatePass>(options_.source);

    // The pass reports from its thread; the window changes on its own.
    TPassEvents events;
    // Queued calls run in the order they were posted, so a row's start, progress and end reach the
    // window in sequence.
    events.rowStarted = [this](std::size_t row) {
        QMetaObject::invokeMethod(this, [this, row] { SetStatus(row, '1'); }, Qt::QueuedConnection);
    };
    // name refers to a string local to FetchFile, so the queued call carries its own copy.
    events.fileStarted = [this](const std::string& name, std::int64_t expected) {
        QMetaObject::invokeMethod(
            this,
            [this, name, expected] {
                fileName_->setText(QString::fromStdString(name));
                bar_->setRange(0, static_cast<int>(std::max<std::int64_t>(expected, 1)));
                // Each new attempt at a file announces it again, which takes the bar back to the
                // start.
                bar_->setValue(0);
            },
            Qt::QueuedConnection);
    };
    events.progress = [this](std::int64_t received, std::int64_t expected) {
        QMetaObject::invokeMethod(
            this,
            [this, received, expected] {
                if (expected <= 0) return;
                progress_->setText(QString::fromStdString(ProgressText(received, expected)));
                // Bytes beyond the list's size leave the bar where it is; FetchFile turns such a
                // file down by its length.
                if (received <= bar_->maximum()) bar_->setValue(static_cast<int>(received));
            },
            Qt::QueuedConnection);
    };
    // rows is copied into this handler before the thread's lambda below moves the original away.
    events.rowDone = [this, rows](std::size_t row) {
        QMetaObject::invokeMethod(
            this,
            [this, row, ticked = rows[row].ticked] {
                // Unticked rows are reported done too: they turn grey but must not count as
                // fetched.
                if (ticked) {
                    common::TNewReleaseSoft stored;
                    stored.FileName = shown_[row].FileName;
                    stored.Version = shown_[row].Version;
                    fetched_.push_back(stored);
                }
                SetStatus(row, '2');
            },
            Qt::QueuedConnection);
    };
    // Assigning to a worker_ that is still joinable would end the program; StartPass is reached
    // only from stReady, so that cannot happen.
    worker_ = std::thread([this, rows = std::move(rows), events = std::move(events)] {
        const TPassResult result = pass_->Run(rows, stop_, events);
        QMetaObject::invokeMethod(this, [this, result] { PassEnded(result); }, Qt::QueuedConnection);
    });
}

void TfrmUpdateList::PassEnded(const TPassResult& result) {
    // Posting this call was the worker's last act, so the wait is short.
    if (worker_.joinable()) worker_.join();
    state_ = stDone;
    start_->setText(QStringLiteral("完成"));
    // A failed pass ends in stDone as well, and files stored before the failure still count. If
    // the second of three files fails, the first stays in fetched_ and the window closes as
    // accepted.
    if (result.failed) fileName_->setText(QStringLiteral("下载错误"));
    if (!result.reason.empty()) options_.inform(QString::fromStdString(result.reason));
    if (closeWhenDone_) done(QDialog::Accepted);
}

bool TfrmUpdateList::CloseAllowed() const {
    // A mandatory list cannot be closed even before the start. An optional one is held only while
    // downloading; after a stop request done() puts the close off instead of refusing it.
    if (mandatory_) return state_ == stDone;
    return state_ != stDownloading;
}

void TfrmUpdateList::done(int result) {
    if (!CloseAllowed()) return;
    if (state_ == stStopRequested) {
        closeWhenDone_ = true;  // once the file being loaded is finished
        return;
    }
    // Runs on each real close, even if no pass was started, and while the window is still open, as
    // the default warning box has it as its parent.
    ReplaceLauncherFromUpdate(options_.source.programFolder, {options_.launcherRetryPause, options_.warn});
    // The argument is ignored and the state decides: Escape after a finished pass still accepts,
    // so the stored files are not lost to the caller.
    QDialog::done(state_ == stDone ? QDialog::Accepted : QDialog::Rejected);
}

TListOutcome RunUpdateListForm(TfrmUpdateList::Options options, const std::vector<common::TNewReleaseSoft>& records,
                               QWidget* parent) {
    TListOutcome outcome;
    try {
        TfrmUpdateList window(std::move(options), parent);
        window.LoadList(records);
        if (window.exec() != QDialog::Accepted) return {crDeclined, {}};
        // No launcher has been started here; 0 is the success value on which RunUpdateCheck goes
        // on to start it.
        outcome.result = crLauncherStarted;
        // The caller gets the server's whole records (kind, zip flag, target folder) of the stored files.
        for (const auto& stored : window.Fetched())
            if (const auto full = common::FindVersionRecord(records, stored.FileName)) outcome.fetched.push_back(*full);
    } catch (...) {
        // An exception drops the names gathered so far, so the caller sees an error with no files.
        return {crListError, {}};
    }
    return outcome;
}

}  // namespace updater
