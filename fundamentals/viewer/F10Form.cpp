// The base of the container forms.
#include "fundamentals/viewer/F10Form.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <filesystem>

#include "common/F10Viewer.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/ControlCenter.h"
#include "fundamentals/viewer/FrameRegistry.h"
#include "fundamentals/viewer/ModuleTree.h"
#include "fundamentals/viewer/NavigateFrame.h"
#include "fundamentals/viewer/ScrollBox.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "platform/GbText.h"
#include "platform/Paths.h"
#include "platform/qt/TypingFocus.h"
#include "platform/qt/VirtualKeys.h"

namespace corvane {
namespace {

// Width of the whole left column, size bar included: BuildLayout gives the tree panel 201 - 10 =
// 191 pixels and the bar takes the other 10.
constexpr int kTreePanelWidth = 201;
constexpr int kSizeBarWidth = 10;
constexpr int kToolbarHeight = 29;
constexpr int kF10FormTitleHeight = 68;

// The form the download centre's progress goes to (the one that showed a page last).
platform::WindowHandle g_progressForm = platform::kNoWindow;

// Tells by caption text whether a tree node or action stands for one of the two host charts. Such
// entries open no page: RunAction leaves title and tree selection alone for them, and AllowSelect
// refuses their nodes. The test is "contains", so a caption with extra text around the words still
// counts, and changing a chart caption in a plan changes how it behaves.
bool IsChartCaption(const QString& text) {
    return text.contains(QStringLiteral("分时走势")) || text.contains(QStringLiteral("历史K线"));
}
bool IsChartCaption(const std::string& text) { return IsChartCaption(QString::fromStdString(text)); }

// The bar beside the tree panel: dragging sizes the panel; a click on its hot spot (the middle
// half) closes or opens it, and opens a panel narrower than 56 pixels at 220.
class TSizeBar : public QWidget {
public:
    TSizeBar(QWidget* panel, QWidget* parent) : QWidget(parent), panel_(panel) {
        setObjectName("RzSizePanelBar");
        setFixedWidth(kSizeBarWidth);
        setCursor(Qt::SplitHCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), WinColor(14607332));
        const QRect hot = HotSpot();
        // The painted grip is narrower than the area that reacts: the bar is 10 pixels wide, 3 are
        // cut off on each side, so 4 are drawn, while a click counts across the full 10.
        p.fillRect(hot.adjusted(3, 0, -3, 0), QColor(0x9A, 0xA8, 0xBC));
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Global coordinates, because the bar itself moves while the panel is resized; positions
        // relative to the bar would shift under the mouse.
        pressX_ = event->globalPosition().toPoint().x();
        // A closed panel counts as width 0, whatever fixed width it still has, so dragging it open
        // starts at the edge.
        startWidth_ = panel_->isVisible() ? panel_->width() : 0;
        moved_ = false;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int dx = event->globalPosition().toPoint().x() - pressX_;
        // Movements under 3 pixels still count as a click. Once the threshold is passed, moved_
        // stays set until the next press, so dragging back near the start is followed too and does
        // not turn into a click.
        if (std::abs(dx) < 3 && !moved_) return;
        moved_ = true;
        // From a panel of 191 pixels, a drag of -200 gives -9, clamped to 0: the panel is hidden,
        // and its fixed width is kept at 1 at the least. A drag of +500 stops at 600.
        const int width = std::clamp(startWidth_ + dx, 0, 600);
        panel_->setVisible(width > 0);
        panel_->setFixedWidth(std::max(width, 1));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (moved_ || !HotSpot().contains(event->position().toPoint())) return;
        // An open panel of 40 pixels is widened to 220 and stays open. One of 191 is hidden with
        // its fixed width untouched, so the next click shows it at 191 again.
        if (panel_->isVisible() && panel_->width() < 56) {
            panel_->setFixedWidth(220);
        } else {
            panel_->setVisible(!panel_->isVisible());
        }
    }

private:
    // For a bar 400 pixels high this is the strip of 200 pixels that starts at 100.
    QRect HotSpot() const { return QRect(0, height() / 4, width(), height() / 2); }

    QWidget* panel_;
    int pressX_ = 0;
    int startWidth_ = 0;
    bool moved_ = false;
};

// The object name matters: Button() and the constructor look the buttons up by it. Without a focus
// policy a click on the toolbar leaves the keyboard focus in the page or the tree.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& caption, QStyle::StandardPixmap picture) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame* Separator(QWidget* parent, const char* name = "") {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* CodeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(ViewerFont(16, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

// Builds the tree depth first in the order of the plan; a null parent means the top level. A node
// carries nothing but its caption, and FindAction and FindNode link nodes and actions by that
// text, so the captions in the plan's tree and in its actions must match exactly.
void AddNodes(const std::vector<TTreeNodePlan>& nodes, QTreeWidgetItem* parent, TModuleTree* tree) {
    for (const TTreeNodePlan& plan : nodes) {
        auto* node = new QTreeWidgetItem(QStringList{QString::fromStdString(plan.caption)});
        if (parent) {
            parent->addChild(node);
        } else {
            tree->addTopLevelItem(node);
        }
        AddNodes(plan.children, node, tree);
    }
}

}  // namespace

// The order matters. BuildLayout creates the tree, the labels and the toolbar buttons that the
// later steps use without a null check: BuildTree fills tree_, and ShowStartPage goes through
// ShowFrame, which disables three buttons by name.
TF10Frm::TF10Frm(const TContainerPlan& plan, QWidget* parent) : QWidget(parent), plan_(plan) {
    setObjectName(QString::fromStdString(plan.name));
    setFont(ViewerFont());
    SetBackground(this, kColorBase);
    Register();
    BuildLayout();
    BuildTree();  // OnCreate
    qApp->installEventFilter(this);  // key preview: the host's wizard sees keys first
    ShowStartPage();
    // The buttons are hidden rather than left out, because ShowFrame and the page callbacks reach
    // them by name on each form, with or without page buttons.
    if (!plan_.pageButtons) {
        for (const char* name : {"btnExport", "btnCompare", "btnTrend", "RzSpacer3"}) {
            if (QWidget* widget = findChild<QWidget*>(name)) widget->hide();
        }
    }
    module_ = plan_.start.module;
}

TF10Frm::~TF10Frm() {
    qApp->removeEventFilter(this);
    // Only the form whose handlers are installed may clear them. If another form has shown a page
    // since, g_progressForm holds that form's handle and its handlers must stay.
    if (g_progressForm == Handle()) {
        // The centre outlives the forms: it reports to no form any more.
        common::THttpDownCenter& center = f10::THttpDownCenterFactory::GetHttpDownCenter();
        center.SetWorkEvents(nullptr, nullptr, nullptr);
        g_progressForm = platform::kNoWindow;
    }
    Unregister();
    // The form owns both pages through raw pointers. They are deleted here, while the toolbar and
    // scroll box still exist, so a page that calls back during its destruction finds live widgets.
    // Qt takes a deleted widget out of its parent, so the later destruction of the children does
    // not free a page twice.
    delete previous_;
    delete current_;
    previous_ = current_ = nullptr;
}

void TF10Frm::BuildLayout() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The tree panel on the left, with its size bar.
    sizePanel_ = new QWidget(this);
    sizePanel_->setObjectName("RzSizePanel");
    sizePanel_->setFixedWidth(kTreePanelWidth - kSizeBarWidth);
    SetBackground(sizePanel_, kColorBase);
    auto* treeLayout = new QVBoxLayout(sizePanel_);
    treeLayout->setContentsMargins(10, 10, 0, 10);
    tree_ = new TModuleTree(*this, sizePanel_);
    SetBackground(tree_->viewport(), kColorBase);
    treeLayout->addWidget(tree_);
    outer->addWidget(sizePanel_);
    outer->addWidget(new TSizeBar(sizePanel_, this));

    auto* right = new QWidget(this);
    right->setObjectName("PanelRight");
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    outer->addWidget(right, 1);

    // Toolbar.
    auto* toolbar = new QWidget(right);
    toolbar->setObjectName("Toolbar");
    toolbar->setFixedHeight(kToolbarHeight);
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(2, 1, 2, 1);
    bar->setSpacing(1);
    QToolButton* prev = ToolButton(toolbar, "btnPrev", QStringLiteral("后退"), QStyle::SP_ArrowBack);
    prev->setEnabled(false);
    auto* menuButton = new QToolButton(toolbar);
    menuButton->setObjectName("btnMenu");
    menuButton->setArrowType(Qt::DownArrow);
    menuButton->setAutoRaise(true);
    menuButton->setFocusPolicy(Qt::NoFocus);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    historyMenu_ = new QMenu(menuButton);
    historyMenu_->setObjectName("PopupMenu");
    menuButton->setMenu(historyMenu_);
    // The menu is filled at the moment it opens, so it shows the history as it is then and nothing
    // has to update it when a page is recorded.
    connect(historyMenu_, &QMenu::aboutToShow, this, [this] { BuildHistoryMenu(); });
    QToolButton* next = ToolButton(toolbar, "btnNext", QStringLiteral("前进"), QStyle::SP_ArrowForward);
    next->setEnabled(false);
    QToolButton* home = ToolButton(toolbar, "btnHome", QStringLiteral("导航"), QStyle::SP_DirHomeIcon);
    QToolButton* refresh = ToolButton(toolbar, "btnRefresh", QStringLiteral("刷新"), QStyle::SP_BrowserReload);
    QToolButton* exportButton = ToolButton(toolbar, "btnExport", QStringLiteral("数据导出"), QStyle::SP_DialogSaveButton);
    QToolButton* compare = ToolButton(toolbar, "btnCompare", QStringLiteral("数据比较"), QStyle::SP_FileDialogDetailedView);
    QToolButton* trend = ToolButton(toolbar, "btnTrend", QStringLiteral("趋势比较"), QStyle::SP_FileDialogContentsView);
    QToolButton* help = ToolButton(toolbar, "btnHelp", QStringLiteral("帮助"), QStyle::SP_DialogHelpButton);
    help->hide();
    QToolButton* full = ToolButton(toolbar, "btnFullScreen", QStringLiteral("全屏"), QStyle::SP_TitleBarMaxButton);
    QToolButton* exit = ToolButton(toolbar, "btnExit", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    // These three start disabled and depend on the page shown: ShowFrame turns them off, and the
    // page turns them on again through its callbacks.
    for (QToolButton* b : {exportButton, compare, trend}) b->setEnabled(false);
    bar->addWidget(prev);
    bar->addWidget(menuButton);
    bar->addWidget(next);
    bar->addWidget(Separator(toolbar));
    bar->addWidget(home);
    bar->addWidget(refresh);
    bar->addWidget(Separator(toolbar));
    bar->addWidget(exportButton);
    bar->addWidget(compare);
    bar->addWidget(trend);
    bar->addWidget(Separator(toolbar, "RzSpacer3"));
    bar->addWidget(help);
    bar->addWidget(full);
    bar->addWidget(exit);
    bar->addStretch(1);
    rightLayout->addWidget(toolbar);

    connect(prev, &QToolButton::clicked, this, [this] { if (OnBack) OnBack(); });
    connect(next, &QToolButton::clicked, this, [this] { if (OnForward) OnForward(); });
    connect(home, &QToolButton::clicked, this, [this] { SelectFirstModule(); });
    connect(refresh, &QToolButton::clicked, this, [this] { RefreshFrame(); });
    connect(exportButton, &QToolButton::clicked, this, [this] { if (current_) current_->ShowExport(); });
    connect(compare, &QToolButton::clicked, this, [this] { if (current_) current_->ShowCompare(); });
    connect(trend, &QToolButton::clicked, this, [this] { if (current_) current_->ShowTrend(); });
    connect(full, &QToolButton::clicked, this, [this] { ShowFullScreen(); });
    connect(exit, &QToolButton::clicked, this, [this] {
        // The user's way out: Escape to the host wizard's key handler.
        std::uint16_t key = common::VK_ESCAPE;
        // The handler takes the key by reference and may set it to 0 to say it used it, hence the
        // local variable. PreviewKey reads that answer; here it is not needed.
        if (keyDown_) keyDown_(key, 0);
    });

    // Title: the page's caption with the hint, the security's name and code, the download bar.
    auto* title = new QWidget(right);
    title->setObjectName("RzPanelTitl");
    title->setFixedHeight(kF10FormTitleHeight);
    auto* panel1 = new QWidget(title);
    panel1->setObjectName("Panel1");
    panel1->setGeometry(0, 0, 2000, 25);
    lblItemName_ = new QLabel(QStringLiteral(" 快速导航"), panel1);
    lblItemName_->setObjectName("lblItemName");
    lblItemName_->setFont(ViewerFont(15, true));
    auto* hint = new QLabel(QStringLiteral("　　　　输入证券代码或名称首字母查看该证券相关信息  "), panel1);
    hint->setObjectName("RzLabel1");
    auto* panel1Layout = new QHBoxLayout(panel1);
    panel1Layout->setContentsMargins(4, 0, 4, 0);
    panel1Layout->addWidget(lblItemName_);
    panel1Layout->addWidget(hint, 1);
    lblCodeName_ = CodeLabel(title, "RzLabelCodeName", QStringLiteral("股票名称"));
    lblCodeNum_ = CodeLabel(title, "RzLabelCodeNum", QStringLiteral("股票代码"));
    auto* bevel = new QFrame(title);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    pnlProgressBar_ = new QWidget(title);
    pnlProgressBar_->setObjectName("pnlProgressBar");
    pnlProgressBar_->setFixedSize(252, 5);
    progressBar_ = new QProgressBar(pnlProgressBar_);
    progressBar_->setObjectName("ProgressBarDown");
    progressBar_->setGeometry(0, 0, 252, 5);
    progressBar_->setTextVisible(false);
    progressBar_->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: #e8e8e8; }"
                                               "QProgressBar::chunk { background: %1; }")
                                    .arg(WinColor(kColorProgress).name()));
    // The bar stays hidden until WM_F10_DOWNLOADBEGIN arrives and is hidden again by
    // WM_F10_DOWNLOADEND.
    pnlProgressBar_->hide();
    auto* titleLayout = new QVBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(0);
    titleLayout->addWidget(panel1);
    auto* codeRow = new QHBoxLayout;
    codeRow->setContentsMargins(6, 0, 6, 0);
    lblCodeName_->setMinimumWidth(78);
    codeRow->addWidget(lblCodeName_);
    codeRow->addWidget(lblCodeNum_, 1);
    codeRow->addWidget(pnlProgressBar_, 0, Qt::AlignRight | Qt::AlignBottom);
    titleLayout->addLayout(codeRow, 1);
    titleLayout->addWidget(bevel);
    rightLayout->addWidget(title);

    scrollBox_ = new TScrollBox(right);
    // A non-aligned page is centred by its position, not by a layout, so it must be placed again
    // whenever the scroll box changes size.
    scrollBox_->OnResized = [this] { PlaceCurrentFrame(); };
    scrollBox_->OnClicked = [this] { if (current_) current_->DoClick(); };
    rightLayout->addWidget(scrollBox_, 1);
}

void TF10Frm::BuildTree() {
    AddNodes(plan_.tree, nullptr, tree_);
    tree_->expandAll();
}

// Gives nullptr for an unknown name, and the Enable methods use the result directly. A button
// renamed in BuildLayout must be renamed there too.
QToolButton* TF10Frm::Button(const char* name) const { return findChild<QToolButton*>(name); }

// --- Security, settings -----------------------------------------------------------------------

void TF10Frm::SetInnerCode(std::int64_t innerCode) {
    AdoptInnerCode(innerCode);
    if (current_) current_->SetInnerCode(innerCode);
}

// The code is recorded even without a code table, but the labels then keep their old text. With a
// table that does not know the code, the name label is cleared. A page shown later gets the
// recorded code from ShowFrame.
void TF10Frm::AdoptInnerCode(std::int64_t innerCode) {
    innerCode_ = innerCode;
    if (!codeTable_) return;
    lblCodeNum_->setText(QString::fromStdString(codeTable_->GetCode(innerCode)));
    common::TTickerbookItem item;
    const int index = codeTable_->IndexOf(innerCode);
    std::string name;
    // The name may be padded: it ends at the first NUL byte or after 33 bytes, whichever comes
    // first. With the NUL at position 8, 8 bytes are kept; without one, find returns npos and the
    // minimum is 33. The cut is made on the GB bytes, before the conversion to UTF-8.
    if (index >= 0 && codeTable_->GetItem(index, item)) name = item.name.substr(0, std::min<std::size_t>(33, item.name.find('\0')));
    lblCodeName_->setText(QString::fromStdString(platform::GbToUtf8(name)));
}

// The labels are not filled here. To show number and name for a security, set the table before
// AdoptInnerCode runs for it.
void TF10Frm::SetCodeTable(std::shared_ptr<common::ITickerbook> table) {
    codeTable_ = std::move(table);
    if (current_) current_->SetCodeTable(codeTable_);
}

void TF10Frm::SetConfig(std::shared_ptr<common::ISetwellCenter> config) {
    config_ = std::move(config);
    if (current_) current_->SetConfig(config_);
}

// --- The page cache ------------------------------------------------------------------------

void TF10Frm::ShowFrame(std::unique_ptr<TChildBaseFrame> frame) {
    EnableExport(false);
    EnableCompare(false);
    EnableTrend(false);
    if (!frame) return;
    if (!current_) {
        // From here the raw pointer owns the page; it is freed either below, when it falls out of
        // the cache, or in the destructor.
        current_ = frame.release();
    } else if (frame->SameClassAs(*current_)) {
        frame.reset();  // the page shown stays and reloads
    } else if (previous_ && frame->SameClassAs(*previous_)) {
        frame.reset();
        std::swap(previous_, current_);  // back to the page before, at once
    } else {
        delete previous_;
        previous_ = current_;
        current_ = frame.release();
    }

    // A page from the cache already has its callbacks, so they are set only when empty. They
    // capture the form, which is sound because the form deletes its pages before it goes itself.
    if (!current_->OnExportEnabled) current_->OnExportEnabled = [this](bool on) { EnableExport(on); };
    if (!current_->OnCompareEnabled) current_->OnCompareEnabled = [this](bool on) { EnableCompare(on); };
    if (!current_->OnTrendEnabled) current_->OnTrendEnabled = [this](bool on) { EnableTrend(on); };
    // Hidden while it is adopted, scrolled and moved, so the page first appears at its new place.
    current_->hide();
    scrollBox_->Adopt(current_);
    scrollBox_->ScrollToTop();
    // PlaceCurrentFrame keeps the y of an ordinary page, and a page from the cache may still have
    // the offset it was scrolled to. Without this step it would come back at the old offset
    // although the scroll box is at the top.
    current_->move(current_->x(), 0);
    PlaceCurrentFrame();
    current_->show();
    current_->raise();
    // This runs whenever there is a page behind the current one, also when the page shown did not
    // change, so PutAside can be called repeatedly on a page already set aside.
    if (previous_) {
        previous_->hide();
        previous_->PutAside();
    }
    if (current_->Family()) current_->SetKind(0);  // the action sets the real kind afterwards
    PlaceCurrentFrame();

    // Table and configuration go first, since setting the inner code makes the page load and it
    // may need both by then.
    current_->SetCodeTable(codeTable_);
    current_->SetConfig(config_);
    // Without a security, that is with a code of 0 or less, the page is shown but gets no code.
    if (innerCode_ > 0) current_->SetInnerCode(innerCode_);
    HookDownloadProgress();
}

// A client-aligned page fills the viewport. Others are centred horizontally: a page of 600 in a
// viewport of 800 gets left 100, one of 1000 gets 0 and can be scrolled. Start pages are centred
// vertically as well; other pages keep their y, so a resize does not lose the scrolled position.
void TF10Frm::PlaceCurrentFrame() {
    if (!current_) return;
    const QSize box = scrollBox_->viewport()->size();
    if (current_->ClientAligned()) {
        current_->setGeometry(0, 0, box.width(), box.height());
    } else {
        const int left = std::max(0, (box.width() - current_->width()) / 2);
        const int top = IsStartModule(current_->Module()) ? std::max(0, (box.height() - current_->height()) / 2)
                                                          : current_->y();
        current_->move(left, top);
    }
    scrollBox_->UpdateCanvas();
}

// Points the download centre at this form. The handlers only post messages and touch no widget;
// the bar changes in HandleMessage, when the form processes them. The last form to call this gets
// the progress, and g_progressForm remembers which one that was for the destructor.
void TF10Frm::HookDownloadProgress() {
    common::THttpDownCenter& center = f10::THttpDownCenterFactory::GetHttpDownCenter();
    // The handlers hold the form's handle, never the form: a form gone drops them.
    const platform::WindowHandle self = Handle();
    // The sizes have 64 bits but QProgressBar works with int. A total of 3,000,000,000 is posted
    // as 2,147,483,647, and a negative one as 0.
    auto clamp = [](std::int64_t v) { return static_cast<platform::WParam>(std::clamp<std::int64_t>(v, 0, INT_MAX)); };
    // All three at once: a download that starts meanwhile shows and hides the bar of one form.
    center.SetWorkEvents(
        [self, clamp](common::TWorkMode, std::int64_t total) {
            platform::PostMessage(self, WM_F10_DOWNLOADBEGIN, clamp(total));
        },
        [self, clamp](common::TWorkMode, std::int64_t done) {
            platform::PostMessage(self, WM_F10_DOWNLOADWORK, clamp(done));
        },
        [self](common::TWorkMode) { platform::PostMessage(self, WM_F10_DOWNLOADEND); });
    g_progressForm = self;
}

platform::LResult TF10Frm::HandleMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam) {
    switch (msg) {
        case WM_F10_DOWNLOADBEGIN:
            pnlProgressBar_->show();
            pnlProgressBar_->raise();
            // At least 1, because a range of 0 to 0 turns a QProgressBar into a busy indicator.
            progressBar_->setRange(0, static_cast<int>(std::max<platform::WParam>(wParam, 1)));
            progressBar_->setValue(0);
            break;
        case WM_F10_DOWNLOADWORK:
            // QProgressBar ignores a value outside its range, so anything beyond the maximum is
            // cut to it and shows as a full bar. After a total of 0 the range is 0 to 1 and the
            // first progress above 0 fills it.
            progressBar_->setValue(static_cast<int>(std::min<platform::WParam>(wParam, progressBar_->maximum())));
            break;
        case WM_F10_DOWNLOADEND: pnlProgressBar_->hide(); break;
        default: break;
    }
    return 0;
}

// --- Actions and the tree ----------------------------------------------------------------------

const TActionPlan* TF10Frm::FindAction(const std::string& caption) const {
    for (const TActionPlan& action : plan_.actions) {
        if (action.caption == caption) return &action;
    }
    return nullptr;
}

QTreeWidgetItem* TF10Frm::FindNode(const std::string& caption) const {
    const QString text = QString::fromStdString(caption);
    for (QTreeWidgetItem* node : tree_->NodesInOrder()) {
        if (node->text(0) == text) return node;
    }
    return nullptr;
}

// The number is recorded even when no action has it; the page shown then stays. Number 0 marks an
// action without a module and is never matched.
void TF10Frm::GoToModule(TModule module) {
    module_ = module;
    for (const TActionPlan& action : plan_.actions) {
        if (action.module == module && module != 0) {
            RunAction(action);
            return;
        }
    }
}

void TF10Frm::ExecuteAction(const std::string& name) {
    for (const TActionPlan& action : plan_.actions) {
        if (action.name == name) {
            RunAction(action);
            return;
        }
    }
}

// Runs an action from outside the tree, such as a start page button or GoToModule. If a node with
// its caption exists and is not selected yet, the work is left to the selection, which comes back
// through NodeSelected. Otherwise the body runs directly and the page is recorded here. Pass a
// reference into plan_.actions, never a copy, since it is compared by address.
void TF10Frm::RunAction(const TActionPlan& action) {
    if (!IsChartCaption(action.caption)) {
        lblItemName_->setText(QString::fromStdString(action.caption) + QStringLiteral("："));
        QTreeWidgetItem* node = FindNode(action.caption);
        if (node && node != tree_->SelectedNode()) {
            // The tree follows; its selection runs the action and records the page. The action
            // then runs no second time (that would build the page twice and load it again).
            ranFromTree_ = nullptr;
            tree_->SelectNode(node);
            // The pointer was cleared just before the selection, so a value left from an earlier
            // click cannot match. It differs when the selection was refused or when the node is a
            // group, whose first child ran another action; then the body still has to run below.
            const bool ran = ranFromTree_ == &action;
            ranFromTree_ = nullptr;
            if (ran) return;
        }
    }
    RunActionBody(action);
    // Not run by the tree: the history records the page now shown, by its own module number
    // (a page whose action records no module number is not taken for the page before it).
    const bool showsPage = action.page != TActionPage::None && action.page != TActionPage::MinuteChart &&
                           action.page != TActionPage::KLineChart;
    if (showsPage && current_ && OnModuleShown) OnModuleShown(current_->Module(), innerCode_);
}

// Does the work of an action without touching the title, the tree or the history; RunAction and
// NodeSelected take care of those.
void TF10Frm::RunActionBody(const TActionPlan& action) {
    switch (action.page) {
        case TActionPage::None: return;
        case TActionPage::MinuteChart: PostMinuteChart(); return;
        case TActionPage::KLineChart: PostKLineChart(); return;
        case TActionPage::Start: ShowStartPage(); break;
        case TActionPage::Module:
            // A new page object is made each time, even if one of its class is cached; ShowFrame
            // then discards the new one.
            ShowFrame(FrameRegistry().CreateModule(action.module));
            // ShowFrame has already placed the page by its old alignment, so it must be placed
            // again once the alignment changes.
            if (current_ && action.fillClient) {
                current_->SetClientAligned(true);
                PlaceCurrentFrame();
            }
            if (current_ && !action.expandList.empty()) {
                if (auto* list = current_->findChild<QTreeWidget*>(QString::fromStdString(action.expandList))) {
                    list->expandAll();
                }
            }
            break;
        case TActionPage::Family: {
            // A page of the family that is already shown is kept, and only its kind, title and
            // code change below.
            if (!current_ || current_->Family() != action.family) {
                ShowFrame(FrameRegistry().CreateFamily(action.family));
            }
            if (!current_ || current_->Family() != action.family) return;  // no page of the family
            if (action.family == TPageFamily::CodeList) current_->SetKind(0);
            current_->SetKind(action.kind);
            current_->SetTitle(QString::fromStdString(action.title));
            if (action.fillClient) {
                current_->SetClientAligned(true);
                PlaceCurrentFrame();
            }
            // ShowFrame may have set the code already, but while the page was at kind 0. It is set
            // again now that the real kind and title are in place.
            current_->SetInnerCode(innerCode_);
            break;
        }
    }
    // Charts, empty actions and a family without a page return earlier, so they leave module_ as
    // it was. So does an action with number 0.
    if (action.module != 0) module_ = action.module;
}

// A plan without buttons starts with a registered module page. One with buttons gets a navigation
// page built from the plan, whose buttons name actions and come back through ExecuteAction.
void TF10Frm::ShowStartPage() {
    const TStartPagePlan& start = plan_.start;
    if (start.buttons.empty()) {
        ShowFrame(FrameRegistry().CreateModule(start.module));
        return;
    }
    // A button whose name matches no action gets an empty caption.
    auto captionOf = [this](const std::string& name) {
        for (const TActionPlan& action : plan_.actions) {
            if (action.name == name) return action.caption;
        }
        return std::string();
    };
    ShowFrame(std::make_unique<TNavigateFrame>(start, captionOf, [this](const std::string& name) { ExecuteAction(name); }));
}

// Refusing the selected node keeps its page from loading twice. Chart nodes never become the
// selection, so the tree goes on marking the page shown; NodeClicked serves them instead.
bool TF10Frm::AllowSelect(QTreeWidgetItem* node) {
    return node != tree_->SelectedNode() && !IsChartCaption(node->text(0));
}

void TF10Frm::NodeSelected(QTreeWidgetItem* node) {
    if (node->childCount() > 0) {
        tree_->SelectNode(node->child(0));  // a group opens its first page
        return;
    }
    if (const TActionPlan* action = FindAction(node->text(0).toStdString())) {
        if (!IsChartCaption(action->caption)) {
            lblItemName_->setText(QString::fromStdString(action->caption) + QStringLiteral("："));
        }
        RunActionBody(*action);
        // Tells a waiting RunAction which action the selection has run, so that it neither runs
        // nor records it again.
        ranFromTree_ = action;
    }
    // Records the page now shown by its own module number. RunAction returns without recording
    // when the tree did the work, so one action gives one entry.
    if (current_ && OnModuleShown) OnModuleShown(current_->Module(), innerCode_);
}

void TF10Frm::NodeClicked(QTreeWidgetItem* node) {
    if (node->text(0).contains(QStringLiteral("分时走势"))) {
        PostMinuteChart();
    } else if (node->text(0).contains(QStringLiteral("历史K线"))) {
        PostKLineChart();
    }
}

void TF10Frm::SelectFirstModule() {
    if (tree_->topLevelItemCount() > 0) tree_->SelectNode(tree_->topLevelItem(0));
}

// Each time the form is shown, groups the user had closed are opened again and the tree starts at
// its top.
void TF10Frm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    tree_->expandAll();
    tree_->verticalScrollBar()->setValue(0);
}

// --- Toolbar services --------------------------------------------------------------------------

void TF10Frm::RefreshFrame() {
    if (current_) current_->RefreshData();
}

void TF10Frm::ShowHelp() {
    if (!current_) return;
    const std::filesystem::path file = platform::LocalPath("Help\\help.chm");
    std::error_code ec;
    // The overload with an error code reports a missing or unreadable path as false instead of
    // throwing. The file is checked before the page's context, so the message appears even for a
    // page with no help topic; such a page, with context 0, opens nothing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        ViewerServices().inform(this, QStringLiteral("帮助文件丢失，无法打开！"));
        return;
    }
    if (const int context = HelpContextOf(current_->Module())) ViewerServices().openHelp(file.string(), context);
}

void TF10Frm::EnableExport(bool value) { Button("btnExport")->setEnabled(value); }
void TF10Frm::EnableCompare(bool value) { Button("btnCompare")->setEnabled(value); }
void TF10Frm::EnableTrend(bool value) { Button("btnTrend")->setEnabled(value); }

// The inner code has 64 bits and travels in two halves, the low one in wParam and the high one in
// lParam. The unsigned cast keeps a low half such as 0x80000000 from being sign-extended in a
// wider wParam.
void TF10Frm::PostMinuteChart() {
    platform::PostMessage(ApplicationWindow(), common::WM_F10_MINUTECHART,
                          static_cast<std::uint32_t>(common::InnerCodeLow(innerCode_)), common::InnerCodeHigh(innerCode_));
}

void TF10Frm::PostKLineChart() {
    platform::PostMessage(ApplicationWindow(), common::WM_F10_KLINECHART,
                          static_cast<std::uint32_t>(common::InnerCodeLow(innerCode_)), common::InnerCodeHigh(innerCode_));
}

void TF10Frm::BuildHistoryMenu() {
    if (!OnHistoryList) return;
    QStringList lines;
    int selected = -1;
    OnHistoryList(lines, selected);
    // Clearing deletes the old items, which the menu owns, and their connections with them. Each
    // new item passes on its row number, so the lines must be in the order that OnHistoryPick
    // expects. With selected at -1 no item is ticked.
    historyMenu_->clear();
    for (int i = 0; i < lines.size(); ++i) {
        QAction* item = historyMenu_->addAction(lines[i]);
        item->setCheckable(true);
        item->setChecked(i == selected);
        connect(item, &QAction::triggered, this, [this, i] { if (OnHistoryPick) OnHistoryPick(i); });
    }
}

// Lends the scroll box with the live page to a modal dialog instead of building a second page.
// exec() blocks until the dialog closes, and then the box returns to the form.
void TF10Frm::ShowFullScreen() {
    QDialog view(this, Qt::Tool);
    view.setObjectName("FullScreenView");
    SetBackground(&view, kColorBase);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        view.setGeometry(0, 0, work.width(), work.height());
    }
    view.setWindowState(Qt::WindowMaximized);
    view.setWindowTitle(lblCodeNum_->isVisible()
                            ? QStringLiteral("[全屏查看](%1)%2").arg(lblCodeNum_->text(), lblCodeName_->text())
                            : QStringLiteral("[全屏查看]"));
    QWidget* home = scrollBox_->parentWidget();
    auto* homeLayout = static_cast<QVBoxLayout*>(home->layout());
    // Read before the dialog's layout takes the box, since afterwards the home layout no longer
    // contains it.
    const int index = homeLayout->indexOf(scrollBox_);
    auto* layout = new QVBoxLayout(&view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollBox_);
    RefreshFrame();
    view.exec();
    // Must happen before view is destroyed at the end of the method: as a child of the dialog, the
    // scroll box would be deleted with it, and the current page too. The stretch of 1 is the one
    // BuildLayout gave it.
    homeLayout->insertWidget(index, scrollBox_, 1);
    scrollBox_->show();
    RefreshFrame();
}

// --- Keys -------------------------------------------------------------------------------------

bool TF10Frm::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees the events of every object. Windows that are not
    // widgets get key events as well, and those are passed over here.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QWidget::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // isAncestorOf looks only within one window, so keys pressed in a dialog above the form,
    // including the view of ShowFullScreen, are not previewed.
    if (widget != this && !isAncestorOf(widget)) return false;
    // A key not used travels up the parents and passes here again: preview it once, at the
    // widget that got it first.
    auto* key = static_cast<QKeyEvent*>(event);
    // A new event can reuse the address of an old one, so the timestamp must match too, and the
    // widget must be a parent of the one that got the key first. A key pressed in a page is thus
    // previewed there and let through at the scroll box and the form.
    if (key == previewed_.event && key->timestamp() == previewed_.timestamp && previewed_.at &&
        widget != previewed_.at && widget->isAncestorOf(previewed_.at)) {
        return false;
    }
    // Noted before the tests below, so a key left to a text input is not previewed at the input's
    // parents either.
    previewed_ = {key, key->timestamp(), widget};
    // A text input or a cell editor with the focus keeps every key: it is being typed into.
    if (platform::TakesTypedKeys(widget)) return false;
    std::uint16_t number = 0;
    std::uint8_t shift = 0;
    if (!platform::VirtualKeyOf(*key, number, shift)) return false;
    return PreviewKey(watched, number, shift);
}

// Returning true swallows the key, false lets the widget have it. The order decides who comes
// first: a focused drop-down for its movement keys, then the host's handler, then the tree.
bool TF10Frm::PreviewKey(QObject* watched, std::uint16_t& key, std::uint8_t shift) {
    // A drop-down of a page with the focus keeps the keys that move in it: the paging keys step
    // through its entries there, not to the next security.
    if (qobject_cast<QComboBox*>(watched)) {
        switch (key) {
            case common::VK_PRIOR: case common::VK_NEXT: case common::VK_HOME: case common::VK_END:
            case common::VK_UP: case common::VK_DOWN:
                return false;
            default: break;
        }
    }
    if (keyDown_) {
        keyDown_(key, shift);
        // The handler sets the key to 0 when it has used it; otherwise the key goes on.
        if (key == 0) return true;
    }
    if (watched == tree_) {
        switch (key) {
            case common::VK_PRIOR: case common::VK_NEXT:
            case common::VK_LEFT: case common::VK_UP: case common::VK_RIGHT: case common::VK_DOWN:
                return true;  // the tree keeps them
            default: break;
        }
    }
    return false;
}

}  // namespace corvane
