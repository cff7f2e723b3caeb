// The alert monitor window: its controls, timers, list fills, latest-alert bar and docking.
#include "quote/lists/alerts/AlertMonitor.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "platform/GbText.h"
#include "quote/lists/alerts/AlertListModel.h"
#include "quote/views/KeyCodes.h"
#include "quote/views/ToolWindowPlace.h"

namespace velmora {
namespace {

// Shows the merged alerts in a frameless tool window that floats or docks beside the main window.
// Timers request alerts, merge them into the book, refresh the current tab and update the detail
// panel. A tab click or a refresh leads through ShowTab to FillList, which merges first and then
// fills the model, while a merge also offers the latest alert to the bar. The links supply what
// lies outside the window, and an empty link switches its feature off. Controls must be built
// before widths are worked out, because these are measured from the list.
constexpr int kClientWidth = 274;
constexpr int kClientHeight = 617;
constexpr int kTitleHeight = 25;
constexpr int kButtonRowHeight = 24;
constexpr int kTabColumnWidth = 41;
constexpr int kBarHeight = 27;
// Serves both as the width of the painted frame and as the layout's margin, so the controls start
// just inside the frame.
constexpr int kBorder = 5;
constexpr int kTabImageWidth = 36;
constexpr int kTabImageHeight = 56;
constexpr QRgb kFrameColor = 0x04BED5;
constexpr QRgb kTitleColor = 0x1C2C54;

// The tabs: label in two lines, the filter each shows, and whether the form shows it.
struct TabRow {
    const char* label;
    TAlertTypes types;
    TDisplayType kind;
    bool fills;
    bool visible;
};
// The position in this table is the tab number used by tab_ and ClickTab. The filter of types 1,
// 2, 7, 8 and 9 is 0x386. For the dtFight tab the type filter has no effect, since Passes looks
// only at where the alert came from.
constexpr TabRow kTabs[TfrmAdvStocks::kTabCount] = {
    {"集合\n竞价", AlertTypes({10}), TDisplayType::dtChange, true, true},
    {"机构\n异动", AlertTypes({1, 2, 7, 8, 9}), TDisplayType::dtChange, true, true},
    {"盘中\n出击", 0, TDisplayType::dtFight, true, false},
    {"金眼\n盯盘", 0, TDisplayType::dtChange, true, false},
    {"研报\n提示", AlertTypes({6}), TDisplayType::dtChange, true, true},
};

QPixmap TabPicture(bool selected) {
    QPixmap picture(kTabImageWidth, kTabImageHeight);
    // A new pixmap holds undefined pixels, which would show outside the rounded corners.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(selected ? 0xF0C040 : 0x3A4A6A));
    painter.setBrush(QColor(selected ? 0x8A5A10 : 0x18203A));
    painter.drawRoundedRect(QRectF(1, 1, kTabImageWidth - 2, kTabImageHeight - 2), 5, 5);
    return picture;
}

QLabel* BarText(QWidget* parent, const QString& text, QRgb color) {
    auto* label = new QLabel(text, parent);
    // Padding to six digits matters for colours with leading zeros: 0x00FFFF would otherwise come
    // out as "ffff", which is not the same style-sheet colour.
    label->setStyleSheet(QStringLiteral("color: #%1;").arg(color, 6, 16, QLatin1Char('0')));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

void TPressLabel::mousePressEvent(QMouseEvent* event) {
    if (onPress) onPress();
    QLabel::mousePressEvent(event);
}

// The book takes its look-up from links_, not from the moved parameter, and the model refers to
// the book. Members are initialised in the order of their declaration, so links_, book_ and model_
// have to be declared in that order.
TfrmAdvStocks::TfrmAdvStocks(TAlertMonitorLinks links, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      links_(std::move(links)),
      book_(links_.lookup),
      model_(std::make_unique<TAlertListModel>(book_)) {
    setWindowTitle(QString::fromUtf8("盘中监控系统"));
    setObjectName(QStringLiteral("frmAdvStocks"));
    BuildControls();
    // Comes after BuildControls, because FloatingWidth reads column widths and font metrics from
    // the list.
    resize(FloatingWidth(kClientWidth + 2 * kBorder), kClientHeight + 2 * kBorder);
    timReq_.setInterval(kRequestInterval);
    timGetData_.setInterval(kMergeInterval);
    timHint_.setInterval(kHintInterval);
    timTabClick_.setInterval(kTabInterval);
    connect(&timReq_, &QTimer::timeout, this, [this] { RequestAlerts(); });
    connect(&timGetData_, &QTimer::timeout, this, [this] { MergeAlerts(); });
    connect(&timHint_, &QTimer::timeout, this, [this] { RefreshDetail(); });
    connect(&timTabClick_, &QTimer::timeout, this, [this] { RefreshTab(); });
    // The merge timer is not started here; it starts with the others in SetTimersEnabled when the
    // window is shown. Until then RequestAlerts does nothing, as it checks for visibility.
    timReq_.start();
    timHint_.start();
    timTabClick_.start();
}

TfrmAdvStocks::~TfrmAdvStocks() {
    if (followed_) followed_->removeEventFilter(this);
}

int TfrmAdvStocks::FloatingWidth(int design) const {
    // Text wins over the design's width: beside the fixed columns and the scroll bar, the name
    // column holds a name of four characters.
    int fixed = 0;
    for (int column : {0, 2, 3}) fixed += list_->columnWidth(column);
    const int bar = list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    const int name = list_->fontMetrics().horizontalAdvance(QString::fromUtf8("四字名称")) + 8;
    // With a frame of 1, a scroll bar of 16, fixed columns of 200 and a name of 60 the sum is 10 +
    // 41 + 2 + 16 + 200 + 60 = 329, which wins over a design width of 284.
    return std::max(design, 2 * kBorder + kTabColumnWidth + 2 * list_->frameWidth() + bar + fixed + name);
}

void TfrmAdvStocks::BuildControls() {
    setStyleSheet(QStringLiteral("TfrmAdvStocks, QWidget#client { background: black; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetNoConstraint);  // docked it is a strip narrower than its controls

    // Title row: the picture that drags the window, the dock and close buttons.
    auto* titleRow = new QWidget(this);
    titleRow->setFixedHeight(kTitleHeight);
    titleRow->setStyleSheet(QStringLiteral("background: #%1; color: white;").arg(kTitleColor, 6, 16, QLatin1Char('0')));
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(4, 0, 2, 0);
    title_ = new TPressLabel(windowTitle(), titleRow);
    title_->onPress = [this] {
        // A docked window follows the main window and must not be dragged away. The handle is null
        // until the native window has been created.
        if (!docking_ && windowHandle()) windowHandle()->startSystemMove();
    };
    dock_ = new QToolButton(titleRow);
    dock_->setText(QStringLiteral("⇔"));
    dock_->setToolTip(QString::fromUtf8("停靠"));
    close_ = new QToolButton(titleRow);
    close_->setText(QStringLiteral("×"));
    close_->setToolTip(QString::fromUtf8("关闭"));
    connect(dock_, &QToolButton::clicked, this, [this] { ToggleDocking(); });
    connect(close_, &QToolButton::clicked, this, [this] { CloseMonitor(); });
    titleLayout->addWidget(title_, 1);
    titleLayout->addWidget(dock_);
    titleLayout->addWidget(close_);
    outer->addWidget(titleRow);

    // Button row.
    auto* buttonRow = new QWidget(this);
    buttonRow->setFixedHeight(kButtonRowHeight);
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(2);
    showAll_ = new QPushButton(QString::fromUtf8("显示全部内容"), buttonRow);
    settings_ = new QPushButton(QString::fromUtf8("设  置"), buttonRow);
    for (QPushButton* button : {showAll_, settings_}) {
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("color: white; background: #202840;"));
        buttonLayout->addWidget(button);
    }
    connect(showAll_, &QPushButton::clicked, this, [this] { ShowAll(); });
    connect(settings_, &QPushButton::clicked, this, [this] {
        if (links_.runSettings) links_.runSettings();
    });
    outer->addWidget(buttonRow);

    // Tab column, list and detail panel.
    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("client"));
    auto* middleLayout = new QHBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    tabColumn_ = new QWidget(middle);
    tabColumn_->setFixedWidth(kTabColumnWidth);
    int y = 4;
    for (int i = 0; i < kTabCount; ++i) {
        auto* image = new TPressLabel(tabColumn_);
        auto* label = new TPressLabel(QString::fromUtf8(kTabs[i].label), tabColumn_);
        image->setPixmap(TabPicture(i == tab_));
        image->setGeometry(kTabColumnWidth - kTabImageWidth, y, kTabImageWidth, kTabImageHeight);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white;"));
        label->adjustSize();
        label->move(image->x() + (kTabImageWidth - label->width()) / 2, y + (kTabImageHeight - label->height()) / 2);
        // The label lies on top of the picture and takes the presses that land on it, so both need
        // the same action.
        image->onPress = label->onPress = [this, i] { ClickTab(i); };
        image->setVisible(kTabs[i].visible);
        label->setVisible(kTabs[i].visible);
        // Only visible tabs use up height: the first two stand at 4 and 66, and the last at 128,
        // with no gap for the two hidden ones.
        if (kTabs[i].visible) y += kTabImageHeight + 6;
        tabImages_[static_cast<std::size_t>(i)] = image;
        tabLabels_[static_cast<std::size_t>(i)] = label;
    }
    middleLayout->addWidget(tabColumn_);
    auto* listArea = new QVBoxLayout;
    listArea->setSpacing(0);
    list_ = new QTreeView(middle);
    list_->setModel(model_.get());
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own sorting stays off; the header handler below calls the model and sets the
    // indicator itself.
    list_->setSortingEnabled(false);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(true);
    list_->header()->setSortIndicator(0, Qt::AscendingOrder);
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // A click on the column already sorted upwards turns it downwards; any other click sorts
        // upwards. So repeated clicks on one column alternate, and a new column starts ascending.
        const bool ascending = !(model_->SortColumn() == static_cast<TAlertColumn>(section) && model_->Ascending());
        const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
        list_->header()->setSortIndicator(section, order);
        model_->sort(section, order);
    });
    list_->setStyleSheet(QStringLiteral(
        "QTreeView { background: black; color: white; alternate-background-color: black; }"
        "QHeaderView::section { background: #101010; color: #D2C009; font-weight: bold; border: 1px solid #303030; }"));
    for (int column = kAlertVisibleColumns; column < kAlertColumnCount; ++column) list_->setColumnHidden(column, true);
    // Time, code and type keep the width of their widest text; the name takes what is left, so the
    // list reads whole at the window's width without a sideways bar.
    const QFontMetrics metrics(list_->font());
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->header()->setStretchLastSection(false);
    list_->header()->setMinimumSectionSize(8);
    for (const auto& [column, widest] : {std::pair{0, QStringLiteral("00:00")}, std::pair{2, QStringLiteral("000000")},
                                         std::pair{3, QStringLiteral("集合竞价异动")}}) {
        list_->header()->setSectionResizeMode(column, QHeaderView::Fixed);
        list_->setColumnWidth(column, metrics.horizontalAdvance(widest) + 8);
    }
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The filter sees key presses before the list does, so PassKey can take them for the program's
    // key handling.
    list_->installEventFilter(this);
    connect(list_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        // A row number leads to a merged position through the model, and that position to the
        // alert; the row must not index the alerts directly, since the list is filtered and
        // sorted.
        const std::int64_t code = book_.Alerts()[model_->AlertAt(index.row())].innerCode;
        if (book_.Security(code).known && links_.selectSecurity) links_.selectSecurity(code);
    });
    listArea->addWidget(list_, 1);
    detail_ = new QFrame(middle);
    detail_->setStyleSheet(QStringLiteral("QFrame { background: #101828; } QLabel { color: white; }"));
    auto* detailLayout = new QVBoxLayout(detail_);
    detailLayout->setContentsMargins(4, 4, 4, 4);
    detailName_ = new QLabel(detail_);
    detailName_->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold;"));
    detailText_ = new QLabel(detail_);
    detailText_->setWordWrap(true);
    detailLayout->addWidget(detailName_);
    detailLayout->addWidget(detailText_, 1);
    detail_->hide();
    listArea->addWidget(detail_);
    middleLayout->addLayout(listArea, 1);
    outer->addWidget(middle, 1);

    // The latest-alert bar, covered by the shape that takes its clicks.
    auto* barRow = new QWidget(this);
    barRow->setFixedHeight(kBarHeight);
    barRow->setStyleSheet(QStringLiteral("background: #101010;"));
    auto* barLayout = new QHBoxLayout(barRow);
    barLayout->setContentsMargins(4, 0, 4, 0);
    // BarLabel numbers follow this order: time, name, code, type. ShowLatestAlert writes by these
    // numbers.
    barLabels_ = {BarText(barRow, QString::fromLatin1(TLatestAlertBar::kNoTime), 0xFFFFFF),
                  BarText(barRow, {}, 0xFFFF00), BarText(barRow, QString::fromLatin1(TLatestAlertBar::kNoCode), 0x00FFFF),
                  BarText(barRow, {}, 0xFF8080)};
    for (QLabel* label : barLabels_) barLayout->addWidget(label);
    barLayout->addStretch(1);
    barCover_ = new TPressLabel(barRow);
    barCover_->setAttribute(Qt::WA_TranslucentBackground);
    barCover_->setStyleSheet(QStringLiteral("background: transparent;"));
    barCover_->setCursor(Qt::PointingHandCursor);
    barCover_->onPress = [this] { ClickBar(); };
    outer->addWidget(barRow);
    barRow->installEventFilter(this);  // keeps the cover over the whole bar
}

// --- Operations ------------------------------------------------------------------------------------

void TfrmAdvStocks::SetTimersEnabled(bool on) {
    for (QTimer* timer : {&timReq_, &timGetData_, &timHint_, &timTabClick_}) {
        // Starting a timer that already runs begins its interval anew.
        if (on) timer->start();
        else timer->stop();
    }
}

void TfrmAdvStocks::RequestAlerts() {
    if (isVisible() && links_.requestAlerts) links_.requestAlerts();
}

void TfrmAdvStocks::MergeAlerts() {
    if (!links_.lists) return;
    // The result can be ignored here, because the model notices a rebuild by the book's generation
    // at its next fill.
    book_.Merge(*links_.lists);
    if (const auto latest = book_.Latest()) ShowLatestAlert(*latest);
}

void TfrmAdvStocks::FillList(TAlertTypes types, TDisplayType kind) {
    // The merge has to come before the fill, so that the model takes its positions from the
    // current alerts.
    MergeAlerts();
    list_->setUpdatesEnabled(false);
    model_->Fill(types, kind);
    list_->setUpdatesEnabled(true);
    list_->viewport()->update();
    // The fill resets the model, which clears the view's current row. A caller that wants another
    // row focuses it afterwards, as RefreshTab and ClickBar do.
    FocusRow(0);
    list_->setFocus();
}

void TfrmAdvStocks::ShowTab() {
    // While hidden nothing is redrawn or filled; tab_ still holds the choice for the next call.
    if (!isVisible()) return;
    for (int i = 0; i < kTabCount; ++i) {
        QLabel* image = TabImage(i);
        QLabel* label = TabLabel(i);
        image->setPixmap(TabPicture(i == tab_));
        image->move(tabColumn_->width() - image->width(), image->y());
        label->move(image->x() + (image->width() - label->width()) / 2, label->y());
    }
    // After ShowAll tab_ is -1: no tab picture is lit and the list keeps the rows it has.
    if (tab_ >= 0 && tab_ < kTabCount) {
        const TabRow& row = kTabs[tab_];
        // Tab 3 lists nothing: the unusual list with no type.
        FillList(row.types, row.kind);
    }
}

void TfrmAdvStocks::ShowLatestAlert(std::size_t index) {
    const TLatestAlertBar::Change change = bar_.Offer(book_, index);
    // When the bar does not take the alert, the labels stay as they are and no sound is played.
    if (!change.shown) return;
    BarLabel(0)->setText(QString::fromStdString(bar_.TimeText()));
    BarLabel(1)->setText(QString::fromStdString(bar_.Name()));
    // Sound, code text and the automatic opening depend on newSecurity; any other accepted change
    // refreshes just the time, name and type. The window opens itself only if it is hidden and the
    // setting, asked at that moment, allows it.
    if (change.newSecurity) {
        PlayAlertSound();
        BarLabel(2)->setText(QString::fromStdString(bar_.Code()));
        if (!isVisible() && links_.autoShowOn && links_.autoShowOn() && links_.showMonitor) links_.showMonitor();
    }
    BarLabel(3)->setText(QString::fromStdString(bar_.Type()));
}

void TfrmAdvStocks::PlayAlertSound() {
    if (links_.soundOn && links_.soundOn() && links_.playSound) links_.playSound();
}

// --- User actions ------------------------------------------------------------------------------------

void TfrmAdvStocks::ClickTab(int tab) {
    tab_ = tab;
    ShowTab();
}

void TfrmAdvStocks::ShowAll() {
    FillList(0, TDisplayType::dtAll);
    // Has to be cleared before ShowTab, which would otherwise refill the list with the filter of
    // the tab selected before.
    tab_ = -1;
    ShowTab();
}

void TfrmAdvStocks::ClickBar() {
    ShowAll();
    // The user may have sorted by another column, and the search below expects the latest times at
    // the bottom. Indicator and model are set separately because the view's own sorting is off.
    list_->header()->setSortIndicator(0, Qt::AscendingOrder);
    model_->sort(0, Qt::AscendingOrder);
    list_->setFocus();
    const int rows = model_->rowCount();
    if (rows == 0) return;
    // The latest alerts are at the end: the bar's security is looked for from the last row up;
    // when no row holds it the last row stays focused.
    FocusRow(rows - 1);
    for (int row = rows - 1; row >= 0; --row) {
        // Compares code texts, and the search runs upwards, so the first hit is the lowest row of
        // that security.
        if (book_.Security(book_.Alerts()[model_->AlertAt(row)].innerCode).code == bar_.Code()) {
            FocusRow(row);
            // Fills the detail panel at once instead of at the next tick of its timer.
            RefreshDetail();
            return;
        }
    }
}

void TfrmAdvStocks::ToggleDocking() {
    QWidget* main = MainWindow();
    docking_ = !docking_;
    // Without a main window the mode still changes but the geometry does not; PlaceFirstTime and
    // FollowMainWindow read the mode later.
    if (!main) return;
    const QRect frame = main->frameGeometry();
    if (docking_) {
        // A fixed size from earlier docking would clamp the new geometry, so the limits are lifted
        // first.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(frame.left() + kDockedFollowLeft, frame.top() + kDockedTop, kDockedWidth,
                    frame.height() - kDockedHeightLess);
        setFixedSize(size());  // a docked monitor cannot be resized
        // The filter is installed once per main window and stays after undocking, when
        // FollowMainWindow returns early because docking_ is false.
        if (followed_ != main) {
            if (followed_) followed_->removeEventFilter(this);
            followed_ = main;
            main->installEventFilter(this);
        }
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Undocking sets a new place and width but keeps the current height, so the window stays
        // as tall as it was when docked.
        setGeometry(frame.left() + kFloatingLeft, frame.top() + kFloatingTop, FloatingWidth(kFloatingWidth), height());
    }
}

// The first show opens inside the main window, never over its menus and tool bars (without a
// window manager a window would open at the screen's top left); later the user's place is kept.
void TfrmAdvStocks::PlaceFirstTime() {
    QWidget* main = MainWindow();
    if (!main) return;
    // Set only once a main window was found, so a show without one leaves the placing to a later
    // show.
    placed_ = true;
    if (docking_) {
        FollowMainWindow();
        return;
    }
    const QRect frame = main->frameGeometry();
    const QRect area = WorkArea(main);
    // A point left of or above the work area moves to its edge; the right and bottom edges are not
    // considered.
    move(std::max(frame.left() + kFloatingLeft, area.left()), std::max(frame.top() + kFloatingTop, area.top()));
}

void TfrmAdvStocks::FollowMainWindow() {
    QWidget* main = MainWindow();
    if (!docking_ || !main) return;
    const QRect frame = main->frameGeometry();
    // The size was fixed at the last call. If the main window has grown from 700 to 900 in height,
    // the old maximum would hold the strip at its former height.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(frame.left() + kDockedFollowLeft, frame.top() + kDockedTop, width(),
                frame.height() - kDockedHeightLess);
    setFixedSize(size());
}

void TfrmAdvStocks::CloseMonitor() {
    // Stops requests and merges along with the refreshes. Book and rows are kept, and the next
    // show starts the timers again.
    SetTimersEnabled(false);
    hide();
}

void TfrmAdvStocks::RefreshDetail() {
    const QModelIndex current = list_->currentIndex();
    // The panel shows only while the list has the keyboard focus, so it disappears at the next
    // tick after the user moves elsewhere.
    if (model_->rowCount() == 0 || !list_->hasFocus() || !current.isValid()) {
        detail_->hide();
        return;
    }
    const TAlertStock& alert = book_.Alerts()[model_->AlertAt(current.row())];
    const TAlertSecurity& security = book_.Security(alert.innerCode);
    detailName_->setText(QString::fromStdString(security.name).left(33) + QLatin1Char(' ') +
                         QString::fromStdString(security.code));
    QString text = QString::fromStdString(platform::GbToUtf8(alert.text));
    // Indents every further line by two spaces, to match the two put before the first line below.
    text.replace(QLatin1Char('\n'), QStringLiteral("\n  "));
    detailText_->setText(QStringLiteral("  ") + text);
    detail_->show();
}

void TfrmAdvStocks::RefreshTab() {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid()) return;
    // Read before ShowTab, whose fill puts the focus on row 0. The number is kept, not the alert,
    // so another alert may stand there once new rows have been sorted in.
    const int row = current.row();
    // ShowTab merges only when it fills, that is with the window visible and a tab selected; this
    // call covers the other cases.
    MergeAlerts();
    ShowTab();
    list_->viewport()->update();
    if (isVisible()) list_->setFocus();
    // If the list became shorter than this row, the focus stays where the fill put it.
    if (row < model_->rowCount()) FocusRow(row);
}

// --- Events ------------------------------------------------------------------------------------------

void TfrmAdvStocks::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore from the minimised state,
    // and needs no new placing or request.
    if (event->spontaneous()) return;
    if (!placed_) PlaceFirstTime();
    // Requests and merges at once, so that the window does not wait for the first ticks of its
    // timers.
    RequestAlerts();
    MergeAlerts();
    SetTimersEnabled(true);
}

void TfrmAdvStocks::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QPen(QColor(kFrameColor), kBorder));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its line, so moving the rectangle in by half the width, 2.5 of 5, puts
    // the stroke exactly on the outer 5 pixels.
    painter.drawRect(QRectF(rect()).adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0));
}

// Returns true when the key was taken. The four movement keys and keys without a virtual code are
// left to the widget; any other key counts as taken even when no key handler is linked.
bool TfrmAdvStocks::PassKey(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down: return false;  // the list's own
        default: break;
    }
    std::uint16_t key = 0;
    common::TShiftState shift = 0;
    if (!VirtualKeyOf(*event, key, shift)) return false;
    if (links_.keys) links_.keys->HandleKeyDown(key, shift);
    return true;
}

void TfrmAdvStocks::keyPressEvent(QKeyEvent* event) {
    if (PassKey(event)) event->accept();
    else QWidget::keyPressEvent(event);
}

bool TfrmAdvStocks::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the key from the list, so its built-in search by typing does not react
    // to keys meant for the program.
    if (watched == list_ && event->type() == QEvent::KeyPress) return PassKey(static_cast<QKeyEvent*>(event));
    // The event is not swallowed, so the main window still handles its own move or resize.
    if (watched == followed_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) FollowMainWindow();
    // The list's filter is installed before the cover is created, so events can arrive here while
    // the cover is still missing.
    if (barCover_ && watched == barCover_->parentWidget() && event->type() == QEvent::Resize) {
        barCover_->setGeometry(barCover_->parentWidget()->rect());
        barCover_->raise();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmAdvStocks::FocusRow(int row) {
    // Covers the empty list too, where FillList still asks for row 0.
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex index = model_->index(row, 0);
    list_->setCurrentIndex(index);
    // Selects the whole row explicitly, whatever the selection was before.
    list_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(index);
}

// Asked anew at each call and may be null, so callers check the result before using it.
QWidget* TfrmAdvStocks::MainWindow() const { return links_.mainWindow ? links_.mainWindow() : nullptr; }

}  // namespace velmora
