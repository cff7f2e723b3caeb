// The Level-2 statistics window: tabs, threshold menus, the timed refresh, lists, colours, sorting.
#include "quote/lists/statistics/Level2NowWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "common/ClientMessages.h"
#include "quote/hub/PriceDecimals.h"
#include "quote/hub/TimeUtil.h"
#include "quote/lists/statistics/IndustryTable.h"
#include "quote/panels/Canvas.h"
#include "quote/panels/ColorTheme.h"
#include "quote/views/CommandHub.h"
#include "quote/views/KeyCodes.h"
#include "quote/views/ToolWindowPlace.h"

namespace velmora {
namespace {

using common::messages::WM_LEVEL2NOW_REFRESH;
// Keeps four lists of Level-2 figures current through a loop in two halves. A timer tick, a tab
// change or a menu choice sends the request; the hub's sink later posts WM_LEVEL2NOW_REFRESH, and
// RefreshCurrentTab refills the visible list from what the hub then holds. Both halves use the
// same stored thresholds, rate and industry_, so these are set before a request goes out. Rows
// carry their security or industry index under this role, and clicks work from that instead of the
// text. The running flag and window handle are shared with the sink.
constexpr int kCodeRole = Qt::UserRole;  // a row's security, or an industry row's table index
// What a list cell draws beside its text: the item's margins and the grid.
constexpr int kCellPadding = 12;

// NaN and infinity become 0.00, because a text like "nan" parses as a number that orders against
// nothing.
QString Fixed2(double value) { return QString::number(std::isfinite(value) ? value : 0.0, 'f', 2); }

// A price with the decimals the quote table shows for the security: 0.906 stays 0.906.
QString PriceText(double value, const TStatSecurity& security) {
    return QString::number(std::isfinite(value) ? value : 0.0, 'f', PriceDecimals(security.market, security.kind));
}

// A text as a number for sorting: arrows dropped, "-" and "--" read as 0.
bool SortNumber(QString text, double& value) {
    text.remove(QStringLiteral("↑")).remove(QStringLiteral("↓"));
    if (text == QStringLiteral("-") || text == QStringLiteral("--")) text = QStringLiteral("0");
    bool ok = false;
    // The whole text must parse: "12.50" succeeds, while a name or "12abc" fails and sends
    // CompareCells to the text comparison.
    value = text.toDouble(&ok);
    return ok;
}

// By value, 9.50 comes before 10.20, which a text comparison would turn round. One cell that is no
// number is enough to compare both as text.
int CompareCells(const QString& a, const QString& b) {
    double x = 0, y = 0;
    if (SortNumber(a, x) && SortNumber(b, y)) return x < y ? -1 : x > y ? 1 : 0;
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// A row that sorts by value where both cells are numbers, then by the name ascending.
class TStatRow : public QTreeWidgetItem {
public:
    // The base constructor puts the row into the list at once, and the list owns it. Rows are
    // therefore created with sorting off, or setting a text could move a row that is still being
    // filled.
    TStatRow(QTreeWidget* list, int lastTieColumn) : QTreeWidgetItem(list), lastTieColumn_(lastTieColumn) {}

    bool operator<(const QTreeWidgetItem& other) const override {
        const QTreeWidget* list = treeWidget();
        const int column = list ? list->sortColumn() : 0;
        const int first = CompareCells(text(column), other.text(column));
        if (first != 0) return first < 0;  // the list reverses it for a descending sort
        int tie = QString::compare(text(1), other.text(1), Qt::CaseInsensitive);
        // Matters where column 1 does not settle the order: the deals list falls back on the time,
        // the industry list on the name. Lists that pass 1 merely repeat the comparison before.
        if (tie == 0) tie = QString::compare(text(lastTieColumn_), other.text(lastTieColumn_), Qt::CaseInsensitive);
        // The ties stay ascending whatever the order of the sorted column.
        const bool descending = list && list->header()->sortIndicatorOrder() == Qt::DescendingOrder;
        // For a descending sort the list swaps the operands, so the answer is swapped here too.
        // With equal values in rows "A" and "B", B < A is then true, which the list reads as A
        // coming first.
        return descending ? tie > 0 : tie < 0;
    }

private:
    int lastTieColumn_;
};

std::string HmsText(std::int32_t hms) { return TTimeUtil::HmsToText(hms); }

// The refresh sign, 16 pixels in maroon: a pause sign while refreshing, a play sign while stopped.
// Drawn here: the fonts at hand need not have the pause sign, and a missing one shows as a box.
QPixmap RefreshSign(bool running) {
    QPixmap sign(16, 16);
    sign.fill(Qt::transparent);
    QPainter painter(&sign);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x80, 0, 0));
    if (running) {
        // The bars span 3 to 7 and 9 to 13, leaving a gap of 2 and equal margins of 3 in the 16
        // pixels.
        painter.drawRect(QRectF(3, 2, 4, 12));
        painter.drawRect(QRectF(9, 2, 4, 12));
    } else {
        painter.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(14, 8), QPointF(4, 14)}));
    }
    return sign;
}

}  // namespace

// Builds the widgets first, then connects their signals, and joins the hub's sink last, when the
// lists a refresh fills are there. It neither sends a request nor starts the timer; showEvent does
// both.
TfrmLevel2Now::TfrmLevel2Now(std::unique_ptr<ILevel2NowHub> hub, ICommandHub& commands, QWidget* parent)
    : TLevel2StatWindowBase(parent), hub_(std::move(hub)), commands_(commands) {
    setWindowTitle(QStringLiteral("Level-2统计数据"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(620, 209);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    headerStrip_ = new QWidget(this);
    headerStrip_->setFixedHeight(6);
    headerStrip_->setCursor(Qt::SizeAllCursor);
    headerStrip_->setAutoFillBackground(true);
    // The strip is a plain widget, so its presses come to this window through eventFilter, which
    // starts the window move.
    headerStrip_->installEventFilter(this);
    layout->addWidget(headerStrip_);

    auto* headerRow = new QHBoxLayout();
    headerRow->setSpacing(0);
    header_ = new QTabBar(this);
    header_->setFixedHeight(21);
    QFont bold = font;
    bold.setBold(true);
    header_->setFont(bold);
    header_->setDrawBase(false);
    const std::pair<const char*, const char*> tabs[] = {{"活跃行业", "当日各行业换手率排序"},
                                                        {"活跃个股", "最近30秒个股成交笔数排序"},
                                                        {"大单提示", "当日个股的大单提示"},
                                                        {"换手率提示", "当日个股换手率提示"}};
    for (const auto& [caption, hint] : tabs) {
        const int index = header_->addTab(QString::fromUtf8(caption));
        header_->setTabToolTip(index, QString::fromUtf8(hint));
    }
    header_->installEventFilter(this);
    headerRow->addWidget(header_);
    headerRow->addStretch();
    runningLabel_ = new QLabel(this);
    runningLabel_->setCursor(Qt::PointingHandCursor);
    runningLabel_->installEventFilter(this);
    headerRow->addWidget(runningLabel_);
    layout->addLayout(headerRow);

    pages_ = new QStackedWidget(this);
    auto* industryPage = new QWidget(pages_);
    auto* industryLayout = new QHBoxLayout(industryPage);
    industryLayout->setContentsMargins(0, 0, 0, 0);
    industryLayout->setSpacing(0);
    auto* industryColumn = new QVBoxLayout();
    industryColumn->setSpacing(0);
    auto* band = new QLabel(QStringLiteral("选择行业"), industryPage);
    band->setAlignment(Qt::AlignCenter);
    band->setStyleSheet(QStringLiteral("background:black;color:white;"));
    industryColumn->addWidget(band);
    industryList_ = MakeList(industryPage, {{"行业名称", 138}, {"换手率", 149}});
    industryList_->setFixedWidth(289);
    // The longest industry name reads whole: its column takes what it needs of the list's width.
    int widestIndustry = 0;
    for (const TIndustry& industry : kIndustries)
        widestIndustry = std::max(widestIndustry, industryList_->fontMetrics().horizontalAdvance(QString::fromUtf8(industry.name)));
    const int nameWidth = std::max(138, widestIndustry + kCellPadding);
    industryList_->setColumnWidth(0, nameWidth);
    // Turnover gets what the name leaves: with a frame of 1 and a name column of 138 that is 289 -
    // 2 - 138 = 149.
    industryList_->setColumnWidth(1, 289 - 2 * industryList_->frameWidth() - nameWidth);
    industryList_->header()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background:black;color:lime;font-weight:bold;}"));
    industryColumn->addWidget(industryList_);
    industryLayout->addLayout(industryColumn);
    industryStocks_ = MakeList(industryPage, {{"序号", 76}, {"股票名称", 82}, {"现价", 70}, {"跌涨幅", 70}});
    industryLayout->addWidget(industryStocks_);
    pages_->addWidget(industryPage);
    activity_ = MakeList(pages_, {{"时间", 77}, {"股票名称", 112}, {"成交价", 61}, {"成交笔数", 67}, {"所属行业", 218}});
    bigDeals_ = MakeList(pages_, {{"时间", 77}, {"股票名称", 112}, {"成交价", 61}, {"成交手数", 67}, {"成交金额", 81},
                                  {"所属行业", 218}});
    // An amount of a big deal reaches nine figures before the point: its column holds them, and
    // the industry column beside it gives up what it takes, so that the list keeps its width.
    const int amount = std::max(81, bigDeals_->fontMetrics().horizontalAdvance(QStringLiteral("000000000.00")) + kCellPadding);
    bigDeals_->setColumnWidth(4, amount);
    // If the amount needs 93, the industry gets 218 - 12 = 206, and the pair still adds up to 299.
    bigDeals_->setColumnWidth(5, 218 - (amount - 81));
    highRate_ = MakeList(pages_, {{"时间", 66}, {"股票名称", 97}, {"换手率", 52}, {"成交价", 58}, {"成交手数", 69},
                                  {"成交金额", 125}, {"所属行业", 149}});
    // The industry reads whole here too: the amount column gives up what the industry takes, down
    // to a nine-figure amount (more once the list's width is known, see FitTurnoverColumns).
    highRateIndustryWidth_ = std::max(149, widestIndustry + kCellPadding);
    amountWidth_ = amount;
    // Say the industry needs 170 and an amount 93: the industry wants 21 more and the amount can
    // spare 32, so 21 move. The columns become 104 and 170, together 274 as before.
    const int amountGiven = std::min(highRateIndustryWidth_ - 149, std::max(0, 125 - amount));
    highRate_->setColumnWidth(kHighRateAmountColumn, 125 - amountGiven);
    highRate_->setColumnWidth(kHighRateIndustryColumn, highRateIndustryWidth_);
    // This list starts sorted by time; the others keep the order of the reply until a header is
    // clicked.
    highRate_->sortByColumn(0, Qt::AscendingOrder);
    // Pages must be added in the order of the tabs, since one index selects both.
    for (QTreeWidget* list : {activity_, bigDeals_, highRate_}) pages_->addWidget(list);
    layout->addWidget(pages_);

    // Threshold menus: a title that does nothing, then the values as tags.
    struct MenuRow {
        const char* title;
        std::vector<std::pair<const char*, int>> items;
        void (TfrmLevel2Now::*choose)(int);
    };
    const MenuRow menus[] = {
        {"显示每30秒____笔？",
         {{"　　　50笔以上", 50}, {"　　　100笔以上", 100}, {"　　　500笔以上", 500}, {"　　　1000笔以上", 1000}},
         &TfrmLevel2Now::ChooseActivity},
        {"单笔成交____手以上？", {{"500手", 500}, {"1000手", 1000}, {"2000手", 2000}, {"5000手", 5000}},
         &TfrmLevel2Now::ChooseBigDeal},
        {"换手率超过____？", {{"0.01%", 1}, {"0.02%", 2}, {"0.03%", 3}, {"0.04%", 4}, {"0.05%", 5}},
         &TfrmLevel2Now::ChooseHandRate},
    };
    // Entry m belongs to tab m + 1, as ThresholdMenu expects. The menus have no Qt parent, so the
    // unique_ptr is their only owner.
    for (std::size_t m = 0; m < 3; ++m) {
        menus_[m] = std::make_unique<QMenu>();
        // The title carries tag 0 and is connected to nothing, so choosing it leaves the threshold
        // alone.
        menus_[m]->addAction(QString::fromUtf8(menus[m].title))->setData(0);
        for (const auto& [caption, tag] : menus[m].items) {
            QAction* action = menus_[m]->addAction(QString::fromUtf8(caption));
            action->setData(tag);
            // The method pointer and the tag are captured by value, because the menu table is gone
            // when the constructor ends.
            connect(action, &QAction::triggered, this, [this, choose = menus[m].choose, tag = tag] { (this->*choose)(tag); });
        }
    }

    // Connected only now because adding the first tab already changes the current index, and
    // ShowTab would have run before pages_ existed.
    connect(header_, &QTabBar::currentChanged, this, [this](int tab) { ShowTab(tab); });
    // industry_ is set before the request, as FillIndustryStockList compares it with the current
    // row. The old stocks stay in view until the next refresh message.
    connect(industryList_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (!item) return;
        industry_ = item->data(0, kCodeRole).toInt();
        hub_->RequestIndustryStocks(industry_);
    });
    connect(industryStocks_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item) SelectSecurityByCode(item->data(0, kCodeRole).toLongLong());
    });
    connect(industryStocks_->header(), &QHeaderView::sortIndicatorChanged, this, [this] {
        for (int i = 0; i < industryStocks_->topLevelItemCount(); ++i) {
            industryStocks_->topLevelItem(i)->setText(0, QString::number(i + 1));
        }
    });
    const std::pair<QTreeWidget*, int> alertLists[] = {
        {activity_, kActivityIndustryColumn}, {bigDeals_, kBigDealIndustryColumn}, {highRate_, kHighRateIndustryColumn}};
    // A double click selects the row's security. A single click counts only in the industry
    // column, whose position differs from list to list and so is captured with the list.
    for (const auto& [list, column] : alertLists) {
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
            if (item) SelectSecurityByCode(item->data(0, kCodeRole).toLongLong());
        });
        connect(list, &QTreeWidget::itemClicked, this, [this, list = list, industryColumn = column](QTreeWidgetItem* item, int at) {
            AlertListClicked(*list, industryColumn, item, at);
        });
    }

    timer_.setInterval(kRefreshInterval);
    connect(&timer_, &QTimer::timeout, this, &TfrmLevel2Now::TimerTick);

    SetRunning(true);
    // The colours must be loaded before ApplyColors, which reads them by index.
    colors_ = TColorTheme::Create()->Colors();
    ApplyColors();
    // The hub's sink posts to the window while it exists; the destructor takes the handle away.
    sinkWindow_ = std::make_shared<std::atomic<platform::WindowHandle>>(Register());
    // The sink captures shared copies of the handle and the flag, not this: nothing takes it out
    // of the hub again, so it may be called after the window is gone. While refreshing is stopped
    // it posts nothing, and the lists stay as they are even if a reply comes.
    hub_->AddLevel2ListsSink([window = sinkWindow_, running = running_] {
        if (running->load()) platform::PostMessage(window->load(), WM_LEVEL2NOW_REFRESH);
    });
}

TfrmLevel2Now::~TfrmLevel2Now() {
    // The handle is withdrawn before the window unregisters, so that a sink call from then on no
    // longer finds it.
    sinkWindow_->store(platform::kNoWindow);
    Unregister();
}

QTreeWidget* TfrmLevel2Now::MakeList(QWidget* parent, const std::vector<std::pair<const char*, int>>& columns) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setUniformRowHeights(true);
    list->setSortingEnabled(true);
    list->header()->setSectionsMovable(false);
    list->header()->setDefaultAlignment(Qt::AlignCenter);
    // The last column stretches over any room left, so its current width says nothing about what
    // it needs; FitTurnoverColumns uses a stored width for that reason.
    list->header()->setStretchLastSection(true);
    list->header()->setSortIndicatorShown(true);
    QStringList captions;
    for (const auto& [caption, width] : columns) captions << QString::fromUtf8(caption);
    list->setHeaderLabels(captions);
    for (std::size_t i = 0; i < columns.size(); ++i) list->setColumnWidth(int(i), columns[i].second);
    list->sortByColumn(-1, Qt::AscendingOrder);  // the reply's order until the user sorts
    list->setStyleSheet(QStringLiteral("QTreeWidget{background:black;color:white;gridline-color:gray;}"
                                       "QHeaderView::section{background:maroon;color:white;font-weight:bold;}"));
    return list;
}

QColor TfrmLevel2Now::SchemeColor(int index) const { return ToQColor(colors_[std::size_t(index)]); }

// Picks the scheme colour by direction: 14 above the previous close, 16 below, 15 when equal. A
// price of 10.20 against a close of 10.00 gives 14.
QColor TfrmLevel2Now::ChangeColor(double price, double prevClose) const {
    // Without a previous close there is no direction; otherwise any positive price would count as
    // a rise.
    if (std::fabs(prevClose) <= 0.0001) return SchemeColor(15);
    return SchemeColor(price > prevClose ? 14 : price < prevClose ? 16 : 15);
}

// Stores the whole block first: colours of existing rows are not touched here and follow when
// their list is next filled.
void TfrmLevel2Now::SetColors(const ColorBlock& block) {
    colors_ = block;
    ApplyColors();
}

void TfrmLevel2Now::ApplyColors() {
    QPalette frame = palette();
    frame.setColor(QPalette::Window, SchemeColor(0));
    setPalette(frame);
    headerStrip_->setPalette(frame);
    header_->setStyleSheet(QStringLiteral("QTabBar{background:%1;}QTabBar::tab{background:%1;color:%2;padding:2px 8px;}"
                                          "QTabBar::tab:selected{background:%3;}")
                               .arg(SchemeColor(0).name(), SchemeColor(11).name(), SchemeColor(76).name()));
    for (QTreeWidget* list : {industryList_, industryStocks_, activity_, bigDeals_, highRate_}) {
        QPalette colours = list->palette();
        colours.setColor(QPalette::Highlight, SchemeColor(73));
        colours.setColor(QPalette::HighlightedText, SchemeColor(74));
        list->setPalette(colours);
    }
    // Added behind the rules from MakeList: of two equal rules the later wins, so the background
    // changes and the white text stays.
    industryList_->setStyleSheet(industryList_->styleSheet() +
                                 QStringLiteral("QTreeWidget{background:%1;}").arg(SchemeColor(0).name()));
}

// The message carries no data; it only says that the hub's lists changed, and the fillers fetch
// the rows themselves.
platform::LResult TfrmLevel2Now::HandleMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_LEVEL2NOW_REFRESH) RefreshCurrentTab();
    return 0;
}

void TfrmLevel2Now::showEvent(QShowEvent* event) {
    TLevel2StatWindowBase::showEvent(event);
    // Done once, on the first show, when the layout has real sizes to measure. It precedes the
    // placing, which then works with the final size.
    if (!sized_) {
        sized_ = true;
        FitIndustries();
        FitTurnoverColumns();
    }
    PlaceOnFirstShow(*this, placed_);  // inside the main window, never over its menus
    // A spontaneous show comes from the window system, as on restoring a minimised window. The
    // timer was not stopped for that hide, and the user's tab should stay.
    if (event->spontaneous()) return;
    if (header_->currentIndex() != kIndustryTab) {
        header_->setCurrentIndex(kIndustryTab);  // the tab change asks for its lists
    } else {
        pages_->setCurrentIndex(kIndustryTab);
        // The tab is already current, so no change signal will come and the request has to be made
        // directly.
        RequestCurrentTab();
    }
    timer_.start();
}

void TfrmLevel2Now::FitIndustries() {
    // Tall enough that the industry list shows every industry it can list (all but "O").
    QTreeWidgetItem* probe = industryList_->topLevelItemCount() == 0 ? new QTreeWidgetItem(industryList_, {QStringLiteral("行业")}) : nullptr;
    // The height of a row can only be measured on an existing one, hence the temporary row in an
    // empty list; deleting it also takes it out of the list.
    const int row = industryList_->sizeHintForRow(0);
    delete probe;
    const int rows = static_cast<int>(kIndustryCount) - 1;
    // With rows of 16 pixels and a viewport of 150, 22 industries need 352 + 2 = 354, so the
    // window grows by 204. It never shrinks here.
    const int grow = row * rows + 2 - industryList_->viewport()->height();
    if (grow > 0) resize(width(), height() + grow);
}

void TfrmLevel2Now::FitTurnoverColumns() {
    // Beside its vertical scroll bar the turnover list shows every column whole, so that the
    // longest industry reads whole without scrolling: the amount column gives up what is missing,
    // down to a nine-figure amount, and past that the window widens.
    QTreeWidget& list = *highRate_;
    const int last = list.columnCount() - 1;
    int columns = highRateIndustryWidth_;  // the last column's own need, not what stretches it
    for (int c = 0; c < last; ++c) columns += list.columnWidth(c);
    // Measured on the stack, as a list on a page not yet shown need not have its final width. The
    // scroll bar is counted even while hidden, because more rows will bring it up.
    const int shown = pages_->width() - 2 * list.frameWidth() - list.verticalScrollBar()->sizeHint().width();
    int missing = columns - shown;
    if (missing <= 0) return;
    const int amount = list.columnWidth(kHighRateAmountColumn);
    // If 18 pixels are missing and the amount column is 104 with a floor of 93, it gives 11 and
    // the window widens by the other 7.
    const int given = std::min(missing, std::max(0, amount - amountWidth_));
    list.setColumnWidth(kHighRateAmountColumn, amount - given);
    missing -= given;
    if (missing > 0) resize(width() + missing, height());
}

void TfrmLevel2Now::hideEvent(QHideEvent* event) {
    // The counterpart of showEvent: only a hide by the program stops the timer, so a minimised
    // window keeps asking.
    if (!event->spontaneous()) timer_.stop();
    TLevel2StatWindowBase::hideEvent(event);
}

// Escape closes the window; other keys with a virtual key code go to the command hub, so the
// program's shortcuts also work from here. The rest is left to the base class.
void TfrmLevel2Now::keyPressEvent(QKeyEvent* event) {
    std::uint16_t key = 0;
    common::TShiftState shift = 0;
    if (!VirtualKeyOf(*event, key, shift)) return TLevel2StatWindowBase::keyPressEvent(event);
    if (key == common::VK_ESCAPE) {
        close();
    } else {
        commands_.HandleKeyDown(key, shift);
    }
    event->accept();
}

bool TfrmLevel2Now::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return TLevel2StatWindowBase::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    // This branch does not consume the press: the tab bar still gets it and switches the tab,
    // which sends the request. The other two branches return true and end the event.
    if (watched == header_) {
        // Any button: the tab under the pointer shows its threshold menu (the press also picks it).
        if (QMenu* menu = ThresholdMenu(header_->tabAt(press->position().toPoint()))) menu->popup(press->globalPosition().toPoint());
    } else if (watched == runningLabel_) {
        SetRunning(!Running());
        return true;
    } else if (watched == headerStrip_ && press->button() == Qt::LeftButton) {
        // The native window handle is null until the window has been created, hence the test.
        if (QWindow* handle = windowHandle()) handle->startSystemMove();
        return true;
    }
    return TLevel2StatWindowBase::eventFilter(watched, event);
}

// The industry tab has no threshold and gives null, as does -1 for a press beside the tabs. The
// caller borrows the menu.
QMenu* TfrmLevel2Now::ThresholdMenu(int tab) { return tab >= 1 && tab <= 3 ? menus_[std::size_t(tab - 1)].get() : nullptr; }

void TfrmLevel2Now::ShowTab(int tab) {
    // The tab bar reports -1 when it has no current tab.
    if (tab < 0) return;
    pages_->setCurrentIndex(tab);
    RequestCurrentTab();
}

// Sets the flag that the sink and TimerTick read; the timer itself is left running. Sign and tool
// tip both tell what the next click will do.
void TfrmLevel2Now::SetRunning(bool running) {
    running_->store(running);
    // A pause sign while refreshing, a play sign while stopped.
    runningLabel_->setPixmap(RefreshSign(running));
    runningLabel_->setToolTip(running ? QStringLiteral("停止刷新") : QStringLiteral("继续刷新"));
}

void TfrmLevel2Now::ChooseActivity(int tag) {
    if (tag <= 0) return;
    // Stored before the request, because FillActivityList reads the hub with this same value when
    // the reply comes.
    activityThreshold_ = tag;
    hub_->RequestActiveStocks(activityThreshold_);
}

void TfrmLevel2Now::ChooseBigDeal(int tag) {
    if (tag <= 0) return;
    bigDealThreshold_ = tag;
    hub_->RequestBigDealStocks(bigDealThreshold_);
}

void TfrmLevel2Now::ChooseHandRate(int tag) {
    if (tag <= 0) return;
    // Tags are whole hundredths of a percent: the entry "0.03%" has tag 3 and gives a rate of
    // 0.03, in percent, not as a fraction.
    handRate_ = tag * 0.01;
    hub_->RequestHighTurnoverStocks(handRate_);
}

// While stopped the tick does nothing but the timer goes on, so refreshing resumes without a
// restart. Stopping it around the request makes the next interval count from the end of the
// request.
void TfrmLevel2Now::TimerTick() {
    if (!Running()) return;
    timer_.stop();
    RequestCurrentTab();
    timer_.start();
}

void TfrmLevel2Now::RequestCurrentTab() {
    switch (header_->currentIndex()) {
        case kIndustryTab:
            hub_->RequestIndustryStats();
            // Both lists of the tab are asked for together, the stocks for whichever industry was
            // last chosen.
            hub_->RequestIndustryStocks(industry_);
            break;
        case kActivityTab: hub_->RequestActiveStocks(activityThreshold_); break;
        case kBigDealTab: hub_->RequestBigDealStocks(bigDealThreshold_); break;
        case kHighRateTab: hub_->RequestHighTurnoverStocks(handRate_); break;
        default: break;
    }
}

void TfrmLevel2Now::RefreshCurrentTab() {
    // An exception from a filler is held here, so that it does not escape through the message
    // handler into the event loop.
    try {
        switch (pages_->currentIndex()) {
            case kIndustryTab:
                // The industries are rebuilt every fourth time only, but an empty list at once: the
                // stocks beside it are those of an industry it shows.
                if (++refreshCount_ >= 4 || industryList_->topLevelItemCount() == 0) {
                    FillIndustryList();
                    refreshCount_ = 0;
                }
                FillIndustryStockList();
                break;
            case kActivityTab: FillActivityList(); break;
            case kBigDealTab: FillBigDealList(); break;
            case kHighRateTab: FillHighRateList(); break;
            default: break;
        }
    } catch (const std::exception&) {
        // The next message tries again.
    }
}

// Empties a list, lets fill add its rows and puts both scroll positions back. The user's current
// row is not kept: the last row becomes current.
template <typename Fill>
void TfrmLevel2Now::RebuildKeepingScroll(QTreeWidget& list, Fill&& fill) {
    const int position = list.verticalScrollBar()->value();
    // Focusing a row scrolls to its first column: the list stays where the user scrolled it.
    const int across = list.horizontalScrollBar()->value();
    list.setUpdatesEnabled(false);
    // Off while rows are added, so that none moves under the filler's hands; switching it on again
    // sorts once by the column the user chose.
    list.setSortingEnabled(false);
    list.clear();
    fill();
    list.setSortingEnabled(true);
    list.setUpdatesEnabled(true);
    if (const int rows = list.topLevelItemCount(); rows > 0) list.setCurrentItem(list.topLevelItem(rows - 1));
    // Restored after the current row is set, since that scrolls too. If the list became shorter,
    // the scroll bar limits the value to its new range.
    list.verticalScrollBar()->setValue(position);
    list.horizontalScrollBar()->setValue(across);
}

void TfrmLevel2Now::FillActivityList() {
    // Fetched before the list is cleared, so that a failing read leaves the old rows on show.
    const std::vector<THighActivityStocks> rows = hub_->GetActiveStocks(activityThreshold_);
    RebuildKeepingScroll(*activity_, [&] {
        for (const THighActivityStocks& element : rows) {
            const TStatSecurity security = hub_->Security(element.innerCode);
            auto* row = new TStatRow(activity_, 1);
            row->setData(0, kCodeRole, qlonglong(element.innerCode));
            row->setText(0, QString::fromStdString(HmsText(element.time)));
            row->setText(1, QString::fromStdString(security.name));
            row->setText(2, PriceText(element.price, security));
            row->setText(3, QString::number(element.tradeCount));
            row->setText(4, QString::fromUtf8(IndustryCodeToName(security.industry)));
            const QColor change = ChangeColor(element.price, security.prevClose);
            // One colour for each column in order; price and trade count share the colour of the
            // price's direction.
            const QColor colours[] = {SchemeColor(11), SchemeColor(60), change, change, SchemeColor(14)};
            for (int c = 0; c < 5; ++c) row->setForeground(c, colours[c]);
        }
    });
}

void TfrmLevel2Now::FillBigDealList() {
    const std::vector<TBigDealStocks> rows = hub_->GetBigDealStocks(bigDealThreshold_);
    RebuildKeepingScroll(*bigDeals_, [&] {
        for (const TBigDealStocks& element : rows) {
            const TStatSecurity security = hub_->Security(element.innerCode);
            // The second tie column is the time, so equal deals of one security stay in order of
            // time.
            auto* row = new TStatRow(bigDeals_, 0);
            row->setData(0, kCodeRole, qlonglong(element.innerCode));
            row->setText(0, QString::fromStdString(HmsText(element.time)));
            row->setText(1, QString::fromStdString(security.name));
            row->setText(2, PriceText(element.price, security));
            // Rounded to whole lots and written without exponent: 499.6 shows as 500.
            row->setText(3, QString::number(std::round(double(element.volume)), 'f', 0));
            row->setText(4, Fixed2(BigDealAmount(element)));
            row->setText(5, QString::fromUtf8(IndustryCodeToName(security.industry)));
            const QColor change = ChangeColor(element.price, security.prevClose);
            const QColor colours[] = {SchemeColor(11), SchemeColor(60), change, change, change, SchemeColor(14)};
            for (int c = 0; c < 6; ++c) row->setForeground(c, colours[c]);
        }
    });
}

void TfrmLevel2Now::FillHighRateList() {
    const std::vector<THighHandRateStocks> rows = hub_->GetHighTurnoverStocks(handRate_);
    RebuildKeepingScroll(*highRate_, [&] {
        for (const THighHandRateStocks& element : rows) {
            const TStatSecurity security = hub_->Security(element.innerCode);
            auto* row = new TStatRow(highRate_, 1);
            row->setData(0, kCodeRole, qlonglong(element.innerCode));
            row->setText(0, QString::fromStdString(HmsText(element.time)));
            row->setText(1, QString::fromStdString(security.name));
            row->setText(2, Fixed2(element.rate));
            row->setText(3, PriceText(element.price, security));
            // Without circulating shares the traded volume cannot be derived; the "-" shown
            // instead sorts as 0.
            if (security.circulatingShares > 0) {
                // Circulating shares count in 10,000: x rate% x 100 gives the traded shares (in the
                // single precision of the fields, so 0.05 % of 10,000 is 50,000 shares exactly).
                const float shares = security.circulatingShares * element.rate * 100.0f;
                row->setText(4, QString::number(std::round(hub_->VolumeToLots(shares, element.innerCode)), 'f', 0));
                // With 10,000 units, a rate of 0.05 and a price of 10.00 this is 50,000 x 10,
                // shown as 500000.00.
                row->setText(5, Fixed2(shares * element.price));  // single precision too
            } else {
                row->setText(4, QStringLiteral("-"));
                row->setText(5, QStringLiteral("-"));
            }
            row->setText(6, QString::fromUtf8(IndustryCodeToName(security.industry)));
            const QColor change = ChangeColor(element.price, security.prevClose);
            const QColor colours[] = {SchemeColor(11), SchemeColor(60), SchemeColor(60), change, change, change, SchemeColor(14)};
            for (int c = 0; c < 7; ++c) row->setForeground(c, colours[c]);
        }
    });
}

void TfrmLevel2Now::FillIndustryList() {
    const QTreeWidgetItem* focused = industryList_->currentItem();
    // The row is remembered by its text, because clear() below destroys the items and leaves the
    // pointer dangling.
    const QString remembered = focused ? focused->text(0) : QString();
    const auto stats = hub_->GetIndustryStats();
    industryList_->setUpdatesEnabled(false);
    industryList_->setSortingEnabled(false);
    industryList_->clear();
    for (const TIndustryStat& stat : stats) {
        // The record names its industry by code, whatever its place in the reply.
        const int index = IndustryIndexOf(QString::fromStdString(stat.code).trimmed().toStdString());
        // A code that is not in the table is dropped, and so is the "O" entry, which is why
        // FitIndustries counts one row less.
        if (index < 0 || index == kOtherIndustry) continue;
        auto* row = new TStatRow(industryList_, 0);
        row->setData(0, kCodeRole, index);
        row->setText(0, QString::fromUtf8(kIndustries[std::size_t(index)].name));
        // Turnover arrives as a fraction: 0.0123 shows as 1.23.
        row->setText(1, Fixed2(double(stat.turnover) * 100));
    }
    industryList_->setSortingEnabled(true);
    industryList_->setUpdatesEnabled(true);
    const int rows = industryList_->topLevelItemCount();
    if (rows == 0) return;
    // On the first fill no industry was current, so the top row is taken.
    if (remembered.isEmpty()) {
        industryList_->setCurrentItem(industryList_->topLevelItem(0));
    } else {
        const QList<QTreeWidgetItem*> found = industryList_->findItems(remembered, Qt::MatchExactly, 0);
        if (found.isEmpty()) {
            // The remembered industry is no longer listed. With no current row,
            // FillIndustryStockList shows no stocks rather than those of another industry.
            industryList_->setCurrentItem(nullptr);
        } else {
            const int position = industryList_->indexOfTopLevelItem(found.first());
            // Making a row current scrolls no further than needed to show it. Going through row 0
            // first brings the list to its top, where one of the first ten rows is likely to be in
            // view already.
            if (position <= 9) industryList_->setCurrentItem(industryList_->topLevelItem(0));  // shows the top
            industryList_->setCurrentItem(found.first());
        }
    }
    // industry_ follows the row now current, so the next request and the stock list beside it
    // speak of the same industry.
    if (const QTreeWidgetItem* current = industryList_->currentItem()) industry_ = current->data(0, kCodeRole).toInt();
}

void TfrmLevel2Now::FillIndustryStockList() {
    // Only the stocks of the industry chosen in the list: none while it shows none.
    const QTreeWidgetItem* chosen = industryList_->currentItem();
    // The two can differ, as when the arrow keys moved the current row without a click; the stocks
    // of industry_ would then stand beside the wrong name.
    const bool shown = chosen && chosen->data(0, kCodeRole).toInt() == industry_;
    const std::vector<TL2IndustryStocks> rows = shown ? hub_->GetIndustryStocks(industry_) : std::vector<TL2IndustryStocks>{};
    industryStocks_->setUpdatesEnabled(false);
    industryStocks_->setSortingEnabled(false);
    industryStocks_->clear();
    for (const TL2IndustryStocks& element : rows) {
        const TStatSecurity security = hub_->Security(element.innerCode);
        auto* row = new TStatRow(industryStocks_, 1);
        row->setData(0, kCodeRole, qlonglong(element.innerCode));
        row->setText(1, security.name.empty() ? QStringLiteral("-") : QString::fromStdString(security.name));
        // A price of zero means there is nothing to show yet; computed, it would read as a fall of
        // 100 %.
        if (std::fabs(element.price) <= 0.0001) {
            row->setText(2, QStringLiteral("-"));
            row->setText(3, QStringLiteral("-"));
        } else {
            row->setText(2, PriceText(element.price, security));
            // 10.50 against a close of 10.00 gives 5.00. The test for zero avoids the division.
            row->setText(3, security.prevClose == 0 ? QStringLiteral("-")
                                                    : Fixed2((element.price - security.prevClose) * 100 / security.prevClose));
        }
        const QColor change = ChangeColor(element.price, security.prevClose);
        const QColor colours[] = {SchemeColor(11), SchemeColor(11), change, change};
        for (int c = 0; c < 4; ++c) row->setForeground(c, colours[c]);
    }
    industryStocks_->setSortingEnabled(true);
    industryStocks_->setUpdatesEnabled(true);
    // Numbered last, after sorting is on again, because the number is the row's place and not part
    // of the reply.
    for (int i = 0; i < industryStocks_->topLevelItemCount(); ++i) {
        industryStocks_->topLevelItem(i)->setText(0, QString::number(i + 1));
    }
}

void TfrmLevel2Now::AlertListClicked(QTreeWidget&, int industryColumn, QTreeWidgetItem* item, int column) {
    // A click outside the industry column only selects the row.
    if (!item || column != industryColumn) return;
    const TStatSecurity security = hub_->Security(item->data(0, kCodeRole).toLongLong());
    const int index = IndustryIndexOf(security.industry);
    // A security that is unknown or has no listed code gives a negative index and leaves the tab
    // as it is.
    if (index >= 0) ShowIndustry(index);
}

// Switches to the industry tab and makes the row with this table index current. If no row has it,
// the current row and industry_ stay unchanged.
void TfrmLevel2Now::ShowIndustry(int index) {
    // The tab change already requests the lists, still for the old industry_; the request further
    // down then asks for the new one.
    header_->setCurrentIndex(kIndustryTab);
    pages_->setCurrentIndex(kIndustryTab);
    for (int i = 0; i < industryList_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = industryList_->topLevelItem(i);
        // A row that is already current needs no second request, since the tab change has just
        // asked for its stocks.
        if (row->data(0, kCodeRole).toInt() != index || row == industryList_->currentItem()) continue;
        industryList_->setCurrentItem(row);
        industry_ = index;
        hub_->RequestIndustryStocks(index);
        return;
    }
}

void TfrmLevel2Now::SelectSecurityByCode(std::int64_t code) {
    // Rows are listed even when their security is not in the code table; a click on such a row
    // sends no command.
    if (!hub_->Security(code).known) return;
    commands_.Execute({.id = TCommandId::SelectSecurity, .code = code});
}

}  // namespace velmora
