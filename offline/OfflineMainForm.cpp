// The offline download window: pages of catalogues and securities, the run on a worker thread.
#include "offline/OfflineMainForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ChineseText.h"
#include "platform/GbText.h"

namespace stashel {
namespace {

// Turns ticked catalogue modules, selected securities and a chosen period into a list of
// TModuleJob, and has a TDownloadRun work through it on a worker thread. Showing the window
// rebuilds the module trees; StartDownload then locks the pages, collects the jobs and starts the
// thread. Status, progress and the final result come back as queued calls on the window's thread,
// where Finish joins the worker and ReturnToIdle unlocks the pages. The thread holds a bare
// pointer to the object owned by run_, so every path that drops run_ joins the worker first,
// including closing the window in mid-run.
constexpr int kModuleRole = Qt::UserRole;
// Must stay Qt::UserRole, because QComboBox::addItem stores its user data under that role. Sharing
// the number with kModuleRole does no harm: one is read from combo boxes, the other from tree
// items.
constexpr int kValueRole = Qt::UserRole;

QString Text(const char* utf8) { return QString::fromUtf8(common::TChinese::ConvertPChar(utf8)); }
QString Text(const std::string& utf8) { return QString::fromStdString(common::TChinese::ConvertString(utf8)); }

struct MarketKind {
    std::uint8_t market;
    std::uint8_t kind;
};

// The six security pages: object names, the code table's (market, kind) pairs in list order, and
// the market-wide news module that runs without securities (0: none).
struct SecurityPageRow {
    TCataloguePage page;
    const char* tab;
    const char* caption;
    std::vector<MarketKind> pairs;
    // Zero cannot match a real module, since CheckedJobs drops tree rows whose module number is 0.
    int marketWideModule;
};

// Row i describes security page i, which is tab i + 1 and trees_[i + 1], because the index page
// comes first. The constructor, FillSecurityLists, CheckedJobs and StartDownload rely on that
// order.
const std::array<SecurityPageRow, TfrmOfflineMain::kSecurityPages>& SecurityPageRows() {
    static const std::array<SecurityPageRow, TfrmOfflineMain::kSecurityPages> rows{{
        {TCataloguePage::Stock, "tsStock", "个股档案下载", {{2, 2}, {2, 4}, {1, 2}, {1, 4}}, 0},
        {TCataloguePage::Fund, "tsFund", "基金档案下载", {{2, 6}, {1, 6}, {7, 6}}, 53},
        {TCataloguePage::DebtGZ, "tsDebtGZ", "国债档案下载", {{2, 7}, {1, 7}}, 61},
        {TCataloguePage::DebtQZ, "tsDebtQZ", "企债档案下载", {{2, 8}, {1, 8}}, 70},
        {TCataloguePage::DebtHG, "tsDebtHG", "国债回购档案下载", {{2, 11}, {1, 11}}, 76},
        {TCataloguePage::DebtZZ, "tsDebtZZ", "可转债档案下载", {{2, 10}, {1, 10}}, 0},
    }};
    return rows;
}

// Indexed by the TCataloguePage value, so the order has to follow the enum.
constexpr const char* kTreeNames[kCataloguePageCount] = {"ctIndexCatalogs",   "ctStockCatalogs",   "ctFundCatalogs",
                                                         "ctDebtGZCatalogs",  "ctDebtQZCatalogs",  "ctDebtHGCatalogs",
                                                         "ctDebtZZCatalogs"};

// Blocks in a nested event loop, so calls queued by the worker can still run while the box is
// open; callers must recheck state such as run_ afterwards.
QMessageBox::StandardButton Box(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
                                QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, owner);
    box.setObjectName(QStringLiteral("OfflineMessage"));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

TOfflinePrompts MessageBoxPrompts() {
    return {
        [](QWidget* owner, const QString& caption, const QString& text) {
            return Box(owner, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No) ==
                   QMessageBox::Yes;
        },
        [](QWidget* owner, const QString& caption, const QString& text) {
            Box(owner, QMessageBox::Warning, caption, text, QMessageBox::Ok);
        },
        [](QWidget* owner, const QString& caption, const QString& text) {
            Box(owner, QMessageBox::Information, caption, text, QMessageBox::Ok);
        },
    };
}

// Builds the widgets and fills the period lists. The security lists stay empty until the caller
// invokes FillSecurityLists, and the module trees until the window is shown.
TfrmOfflineMain::TfrmOfflineMain(common::ISetwellCenter* config, common::ITickerbook* codeTable,
                                 TOfflinePrompts prompts)
    : config_(config), codeTable_(codeTable), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("TfrmOfflineMain"));
    setWindowTitle(Text("数据下载"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(533, 366);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pageModules"));
    pages_->setUsesScrollButtons(false);
    pages_->addTab(BuildIndexPage(), Text("财经档案下载"));
    for (int i = 0; i < kSecurityPages; ++i) {
        const auto& row = SecurityPageRows()[static_cast<std::size_t>(i)];
        pages_->addTab(BuildSecurityPage(i, row.tab), Text(row.caption));
    }

    pnlProgress_ = new QWidget(this);
    pnlProgress_->setObjectName(QStringLiteral("pnlProgress"));
    auto* progress = new QVBoxLayout(pnlProgress_);
    progress->setContentsMargins(0, 0, 0, 0);
    pbDetail_ = new QProgressBar(pnlProgress_);
    pbDetail_->setObjectName(QStringLiteral("pbDetail"));
    lblStatus_ = new QLabel(Text("正在更新："), pnlProgress_);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setAlignment(Qt::AlignCenter);
    pbTotalDown_ = new QProgressBar(pnlProgress_);
    pbTotalDown_->setObjectName(QStringLiteral("pbTotalDown"));
    for (QProgressBar* bar : {pbDetail_, pbTotalDown_}) {
        bar->setTextVisible(false);
        bar->setFixedHeight(12);
        bar->setValue(0);
    }
    progress->addWidget(pbDetail_);
    progress->addWidget(lblStatus_);
    progress->addWidget(pbTotalDown_);
    pnlProgress_->hide();

    auto* bar = new QHBoxLayout;
    btnStart_ = new QPushButton(Text("开始下载"), this);
    btnStart_->setObjectName(QStringLiteral("btnStartDownload"));
    btnStop_ = new QPushButton(Text("停止下载"), this);
    btnStop_->setObjectName(QStringLiteral("btnStop"));
    btnStop_->setEnabled(false);
    btnClose_ = new QPushButton(Text("退出"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    bar->addStretch();
    bar->addWidget(btnStart_);
    bar->addWidget(btnStop_);
    bar->addWidget(btnClose_);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then start
    // or stop a download.
    for (QPushButton* button : {btnStart_, btnStop_, btnClose_}) button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(pages_, 1);
    layout->addWidget(pnlProgress_);
    layout->addLayout(bar);

    connect(btnStart_, &QPushButton::clicked, this, &TfrmOfflineMain::StartDownload);
    connect(btnStop_, &QPushButton::clicked, this, &TfrmOfflineMain::StopDownload);
    connect(btnClose_, &QPushButton::clicked, this, &TfrmOfflineMain::reject);

    // Needs the combo boxes that BuildIndexPage and BuildSecurityPage created above.
    FillMonthLists();
    FillYearLists();
}

// Stop comes first so that the join waits only for the run to reach its end. Destroying a
// std::thread that is still joinable would terminate the program.
TfrmOfflineMain::~TfrmOfflineMain() {
    if (run_) run_->Stop();
    JoinWorker();
}

// The tree is created without a parent; the page's layout adopts it when the caller adds it.
QTreeWidget* TfrmOfflineMain::NewTree(const char* name) {
    auto* tree = new QTreeWidget;
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    tree->setFixedWidth(169);
    tree->setIndentation(19);
    tree->setRootIsDecorated(false);
    QFont font = tree->font();
    font.setPixelSize(13);
    tree->setFont(font);
    // The root of a tree stays open; groups may collapse.
    connect(tree, &QTreeWidget::itemCollapsed, tree, [](QTreeWidgetItem* item) {
        if (!item->parent()) item->setExpanded(true);
    });
    return tree;
}

QWidget* TfrmOfflineMain::BuildIndexPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsIndex"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    trees_[0] = NewTree(kTreeNames[0]);
    layout->addWidget(trees_[0]);
    auto* right = new QVBoxLayout;
    startMonth_ = new QComboBox(page);
    startMonth_->setObjectName(QStringLiteral("ComboIndexDateList"));
    endMonth_ = new QComboBox(page);
    endMonth_->setObjectName(QStringLiteral("ComboIndexEndDateList"));
    right->addWidget(new QLabel(Text("选择起始月份"), page));
    right->addWidget(startMonth_);
    right->addWidget(new QLabel(Text("选择截止月份"), page));
    right->addWidget(endMonth_);
    right->addStretch();
    layout->addLayout(right, 1);
    return page;
}

// Takes the security page number, 0 to 5, while the matching tree sits one place higher. The three
// name tables below follow the row order of SecurityPageRows.
QWidget* TfrmOfflineMain::BuildSecurityPage(int index, const char* name) {
    static constexpr const char* kYears[] = {"ComboStockYearList", "ComboFundYearList", "comboDebtGZYearList",
                                             "ComboDebtQZYearList", "ComboDebtHGYearList", "ComboDebtZZYearList"};
    static constexpr const char* kLists[] = {"ListStockCode", "ListFundCode", "ListDebtGZCode",
                                             "ListDebtQZCode", "ListDebtHGCode", "ListDebtZZCode"};
    static constexpr const char* kCounters[] = {"lblStockSelected", "lblFundSelected", "lblDebtGZSelected",
                                                "lblDebtQZSelected", "lblDebtHGSelected", "lblDebtZZSelected"};
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    trees_[static_cast<std::size_t>(index + 1)] = NewTree(kTreeNames[index + 1]);
    layout->addWidget(trees_[static_cast<std::size_t>(index + 1)]);

    SecurityPage& s = security_[static_cast<std::size_t>(index)];
    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    s.years = new QComboBox(page);
    s.years->setObjectName(QString::fromLatin1(kYears[index]));
    auto* all = new QPushButton(Text("选择全部"), page);
    auto* none = new QPushButton(Text("取消选择"), page);
    all->setObjectName(QStringLiteral("btnSelectAll"));
    none->setObjectName(QStringLiteral("btnSelectNone"));
    s.counter = new QLabel(Text(std::to_string(0) + "个被选中"), page);
    s.counter->setObjectName(QString::fromLatin1(kCounters[index]));
    top->addWidget(new QLabel(Text("数据年度"), page));
    top->addWidget(s.years);
    top->addWidget(all);
    top->addWidget(none);
    top->addWidget(s.counter, 1);
    s.list = new QListWidget(page);
    s.list->setObjectName(QString::fromLatin1(kLists[index]));
    s.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Spares the view from measuring each row, which matters when a list holds a whole market.
    s.list->setUniformItemSizes(true);
    right->addLayout(top);
    right->addWidget(s.list, 1);
    layout->addLayout(right, 1);

    connect(s.list, &QListWidget::itemSelectionChanged, this, [this, index] { UpdateCounter(index); });
    connect(all, &QPushButton::clicked, this, [this, index] { security_[static_cast<std::size_t>(index)].list->selectAll(); });
    connect(none, &QPushButton::clicked, this, [this, index] { security_[static_cast<std::size_t>(index)].list->clearSelection(); });
    return page;
}

// Gives null for the index page, which has no securities: its enum value 0 becomes index -1.
QListWidget* TfrmOfflineMain::SecurityList(TCataloguePage page) const {
    const int index = static_cast<int>(page) - 1;
    return index >= 0 ? security_[static_cast<std::size_t>(index)].list : nullptr;
}

// Offers the current month and the 23 before it, newest first. The item data is year * 100 +
// month, so March 2024 is stored as 202403.
void TfrmOfflineMain::FillMonthLists() {
    const QDate today = QDate::currentDate();
    int year = today.year();
    int month = today.month();
    for (QComboBox* combo : {startMonth_, endMonth_}) combo->clear();
    for (int i = 0; i < 24; ++i) {
        const QString text = Text(std::to_string(year) + "年" + std::to_string(month) + "月");
        for (QComboBox* combo : {startMonth_, endMonth_}) combo->addItem(text, year * 100 + month);
        // Steps over the turn of the year: after 202401 the month drops to 0 and becomes 12 of
        // 2023, giving 202312.
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    startMonth_->setCurrentIndex(0);
    endMonth_->setCurrentIndex(0);
}

void TfrmOfflineMain::FillYearLists() {
    for (auto& s : security_) {
        s.years->clear();
        // Runs from the current year down to 1991, with the plain year as item data.
        for (int year = QDate::currentDate().year(); year > 1990; --year)
            s.years->addItem(Text(std::to_string(year) + " 年度"), year);
        s.years->setCurrentIndex(0);
    }
}

// Refills every list from scratch, so a second call adds no duplicates. Without a code table the
// lists are left empty.
void TfrmOfflineMain::FillSecurityLists() {
    for (auto& s : security_) s.list->clear();
    if (!codeTable_) return;
    try {
        for (int i = 0; i < kSecurityPages; ++i) {
            QListWidget* list = security_[static_cast<std::size_t>(i)].list;
            // The order of the pairs decides the order in the list: the stock page shows all of
            // (2, 2) before (2, 4), then market 1.
            for (const MarketKind& pair : SecurityPageRows()[static_cast<std::size_t>(i)].pairs) {
                for (std::int64_t inner : codeTable_->ListByMarketKind(pair.market, pair.kind)) {
                    common::TTickerbookItem item;
                    if (!codeTable_->GetItem(codeTable_->IndexOf(inner), item)) continue;
                    // The code must come first, followed by a blank, because CheckedJobs cuts it
                    // back out of this text. The name is converted from GB to UTF-8 for display.
                    list->addItem(QString::fromStdString(codeTable_->GetCode(inner) + " " + platform::GbToUtf8(item.name)));
                }
            }
            UpdateCounter(i);
        }
    } catch (const std::exception&) {
        // The lists filled so far stay.
    }
}

// Rebuilds each tree from its flat, depth-marked rows with everything unticked, so earlier ticks
// are lost.
void TfrmOfflineMain::BuildCatalogues() {
    for (int p = 0; p < kCataloguePageCount; ++p) {
        QTreeWidget* tree = trees_[static_cast<std::size_t>(p)];
        tree->clear();
        const TCatalogue catalogue = CatalogueOf(static_cast<TCataloguePage>(p));
        // Pages without a catalogue keep an empty tree.
        if (catalogue.Root.empty()) continue;
        auto* root = new QTreeWidgetItem(tree, {QString::fromUtf8(catalogue.Root.data(), static_cast<int>(catalogue.Root.size()))});
        std::vector<QTreeWidgetItem*> parents{root};
        for (const TCatalogueRow& row : catalogue.Rows) {
            // parents holds the path from the root to the latest item, and cutting it to Depth
            // leaves the new row's parent last. After a depth 3 row the path has four entries; a
            // following depth 2 row cuts it to two, the root and the current depth 1 group. Depth
            // must be at least 1 and may exceed the previous row's by at most one, or there is no
            // valid parent to take.
            parents.resize(static_cast<std::size_t>(row.Depth));
            auto* item = new QTreeWidgetItem(parents.back(),
                                             {QString::fromUtf8(row.Caption.data(), static_cast<int>(row.Caption.size()))});
            // Group rows get no data, which CheckedJobs later reads back as 0.
            if (row.Module != 0) item->setData(0, kModuleRole, row.Module);
            parents.push_back(item);
        }
        // Done once the tree is complete. With auto-tristate, ticking a group ticks everything
        // below it, and a group whose children differ shows as partly checked.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            (*it)->setFlags((*it)->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            (*it)->setCheckState(0, Qt::Unchecked);
        }
        root->setExpanded(true);
    }
}

void TfrmOfflineMain::showEvent(QShowEvent* event) {
    BuildCatalogues();
    // Hides the four debt tabs, whose catalogues are empty. Giving one of them a catalogue means
    // changing this bound as well.
    for (int page = 3; page < kCataloguePageCount; ++page) pages_->setTabVisible(page, false);
    pages_->setCurrentIndex(0);
    for (int i = 0; i < kSecurityPages; ++i) UpdateCounter(i);
    QDialog::showEvent(event);
}

void TfrmOfflineMain::UpdateCounter(int index) {
    const SecurityPage& s = security_[static_cast<std::size_t>(index)];
    s.counter->setText(Text(std::to_string(s.list->selectedItems().size()) + "个被选中"));
}

// Makes one job per ticked module of the given tab, in tree order, each with its own copy of the
// periods and codes. The index page yields a range of months and no codes; a security page yields
// a single year.
std::vector<TModuleJob> TfrmOfflineMain::CheckedJobs(int page) const {
    std::vector<int> periods;
    std::vector<std::string> codes;
    int marketWide = 0;
    if (page == 0) {
        periods = MonthRange(startMonth_->currentData(kValueRole).toInt(), endMonth_->currentData(kValueRole).toInt());
    } else {
        const SecurityPage& s = security_[static_cast<std::size_t>(page - 1)];
        periods = {s.years->currentData(kValueRole).toInt()};
        // In list order, each item's code text up to its first blank.
        for (int row = 0; row < s.list->count(); ++row) {
            QListWidgetItem* item = s.list->item(row);
            // Reverses the text built in FillSecurityLists: "600000 Name" gives "600000", and
            // blanks inside the name do not matter.
            if (item->isSelected()) codes.push_back(item->text().section(QLatin1Char(' '), 0, 0).toStdString());
        }
        marketWide = SecurityPageRows()[static_cast<std::size_t>(page - 1)].marketWideModule;
    }
    std::vector<TModuleJob> jobs;
    for (QTreeWidgetItemIterator it(trees_[static_cast<std::size_t>(page)]); *it; ++it) {
        const int module = (*it)->data(0, kModuleRole).toInt();
        // Skips groups, including fully ticked ones, as their modules are visited as items of
        // their own.
        if (module == 0 || (*it)->checkState(0) != Qt::Checked) continue;
        TModuleJob job;
        job.Module = static_cast<std::uint8_t>(module);
        job.Caption = (*it)->text(0).toStdString();
        job.Periods = periods;
        // The market-wide module keeps its codes empty, so it runs once per period however many
        // securities are selected.
        if (module != marketWide) job.Codes = codes;
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// Validates the choice, then hands it to a worker thread. The controls are locked before the
// checks, so each early exit has to go through ReturnToIdle or Finish to unlock them.
void TfrmOfflineMain::StartDownload() {
    // worker_ stays joinable until Finish joins it, even after the run itself has returned.
    // Assigning a new thread to it before then would terminate the program.
    if (Running()) return;
    pnlProgress_->show();
    btnStart_->setEnabled(false);
    btnStop_->setEnabled(true);
    pages_->setEnabled(false);
    pbDetail_->setValue(0);
    const int page = pages_->currentIndex();
    // Values in the form year * 100 + month compare in calendar order across years, as in 202312 <
    // 202401.
    if (page == 0 && endMonth_->currentData(kValueRole).toInt() < startMonth_->currentData(kValueRole).toInt()) {
        prompts_.warn(this, Text("警告"), Text("您选择的起始月份和截止月份不正确，请您重新选择。"));
        ReturnToIdle();
        return;
    }
    std::vector<TModuleJob> jobs = CheckedJobs(page);
    if (jobs.empty()) {
        // With nothing ticked there is no worker to join, and the user still gets the end message,
        // for a result of zero modules.
        Finish(TRunResult{});
        return;
    }
    // A file of a security needs a security: nothing is asked for without one.
    const bool securityFiles = page > 0 && std::any_of(jobs.begin(), jobs.end(), [&](const TModuleJob& job) {
        return job.Module != SecurityPageRows()[static_cast<std::size_t>(page - 1)].marketWideModule;
    });
    // On the fund page, module 53 alone passes without a selection. Together with module 35 and no
    // selection it is refused, and neither is downloaded.
    if (securityFiles && std::none_of(jobs.begin(), jobs.end(), [](const TModuleJob& job) { return !job.Codes.empty(); })) {
        prompts_.warn(this, Text("警告"), Text("没有选择证券，请您在列表中选择要下载的证券。"));
        ReturnToIdle();
        return;
    }
    std::string base = config_ ? config_->GetF10URL() : std::string();
    QPointer<TfrmOfflineMain> self(this);
    // Carries a call from the worker to the window's thread, since widgets may only be touched
    // there. The call is copied into the queued event, so its data outlives the worker's stack
    // frame.
    auto post = [self](auto call) {
        QMetaObject::invokeMethod(self.data(), [self, call] { if (self) call(*self); }, Qt::QueuedConnection);
    };
    TRunEvents events;
    events.Status = [post](const std::string& text) {
        post([text](TfrmOfflineMain& form) { form.lblStatus_->setText(QString::fromStdString(text)); });
    };
    events.Total = [post](int maximum, int position) {
        post([=](TfrmOfflineMain& form) {
            // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at
            // least 1.
            form.pbTotalDown_->setMaximum(std::max(maximum, 1));
            form.pbTotalDown_->setValue(position);
        });
    };
    events.Detail = [post](int maximum, int position) {
        post([=](TfrmOfflineMain& form) {
            form.pbDetail_->setMaximum(std::max(maximum, 1));
            // QProgressBar ignores a value beyond its maximum, so the position is capped to show a
            // full bar instead.
            form.pbDetail_->setValue(std::min(position, std::max(maximum, 1)));
        });
    };
    run_ = std::make_unique<TDownloadRun>(std::move(base), config_, std::move(jobs), std::move(events));
    TDownloadRun* run = run_.get();
    worker_ = std::thread([run, post] {
        const TRunResult result = run->Run();
        post([run, result](TfrmOfflineMain& form) {
            // Closing the window in mid-run has already joined the worker and reset run_; the
            // completion still in the queue then finds no match and shows no end message.
            if (form.run_.get() == run) form.Finish(result);
        });
    });
}

void TfrmOfflineMain::StopDownload() {
    if (!run_) return;
    // The run may end while the question is open, and Finish then resets run_, hence the second
    // test.
    if (prompts_.ask(this, Text("停止下载"), Text("是否要停止下载数据？")) && run_) run_->Stop();
}

// Normal end of a run, on the window's thread; also used when there was nothing to run.
void TfrmOfflineMain::Finish(const TRunResult& result) {
    // Queuing this call was the worker's last act, so the wait is short. It must precede the
    // reset, which destroys the object the thread was using.
    JoinWorker();
    run_.reset();
    pbTotalDown_->setValue(pbTotalDown_->maximum());
    prompts_.inform(this, Text("完成"), Text(EndMessage(result)));
    ReturnToIdle();
}

// Undoes the locking done by StartDownload. It also clears the security selections, so after a
// warning the user has to select again, while ticks and periods stay.
void TfrmOfflineMain::ReturnToIdle() {
    btnStop_->setEnabled(false);
    btnStart_->setEnabled(true);
    pnlProgress_->hide();
    pages_->setEnabled(true);
    for (int i = 0; i < kSecurityPages; ++i) {
        security_[static_cast<std::size_t>(i)].list->clearSelection();
        UpdateCounter(i);
    }
}

void TfrmOfflineMain::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

// Closing during a run stops it and waits for the worker: the host may unload the library next.
void TfrmOfflineMain::reject() {
    // Skips Finish, so no end message appears. The join cannot deadlock, because the worker only
    // queues its calls and never waits for this thread. The controls are reset because the same
    // window may be shown again.
    if (run_) {
        run_->Stop();
        JoinWorker();
        run_.reset();
        ReturnToIdle();
    }
    QDialog::reject();
}

// Ends the run before QDialog::closeEvent, which calls reject() on a visible dialog; reject() then
// finds run_ empty and just closes.
void TfrmOfflineMain::closeEvent(QCloseEvent* event) {
    if (run_) {
        run_->Stop();
        JoinWorker();
        run_.reset();
        ReturnToIdle();
    }
    QDialog::closeEvent(event);
}

}  // namespace stashel
