// The info-mine window.
#include "quote/shell/info/NewsInfoWindow.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "quote/shell/browser/BrowserHost.h"

namespace velmora {
namespace {

// Lists one security's info-mine items by category and shows the chosen item's page in a browser.
// Open keeps the security's date index, the date range and the clicked entry's time and category,
// rebuilds the tabs and then calls ListCategory. ListCategory, which a tab change runs too,
// filters the kept index and passes one row to ShowRow, which sends the browser to the address in
// the row's hidden column. Signals are muted during both rebuilds, so each ends with one explicit
// call.
QDate DateOf(double dateTime) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(dateTime))); }
// Drops the time of day and packs the date so that comparing the integers compares the dates.
// 45292.75, which is 18:00 on 2024-01-01, gives 20240101.
std::int32_t YmdOf(double dateTime) {
    const QDate date = DateOf(dateTime);
    return date.year() * 10000 + date.month() * 100 + date.day();
}
// Takes the packed date apart again: 20240305 gives 2024, then 202403 % 100 = 3, then 5, padded to
// "2024年03月05日".
QString YmdText(std::int32_t ymd) {
    return QStringLiteral("%1年%2月%3日")
        .arg(ymd / 10000, 4, 10, QLatin1Char('0'))
        .arg(ymd / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(ymd % 100, 2, 10, QLatin1Char('0'));
}
// Two padded hex digits per channel keep the text at six digits: 255, 128, 0 gives "#FF8000",
// where an unpadded 0 would shorten it.
QString ColorText(const QColor& color) {
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

enum NewsColumn { colNewsDate = 0, colNewsTitle = 1, colNewsAddress = 2 };

}  // namespace

// The category numbers do not follow the tab order (5 stands before 4), so a tab's category has to
// be read from its tab data, not worked out from its position. The tables are static, so the
// returned reference stays valid after the call.
const std::vector<TNewsMineTab>& NewsMineTabs(bool index) {
    static const std::vector<TNewsMineTab> indexTabs = {{6, "今日提示"}, {7, "一周备忘"}, {8, "宏观数据"}};
    static const std::vector<TNewsMineTab> stockTabs = {
        {1, "最新公告"}, {2, "相关新闻动态"}, {3, "研报"}, {5, "相关研报"}, {4, "股票评级历史预测数据"}};
    return index ? indexTabs : stockTabs;
}

QString NewsMineStyleSheet(const QString& fontFamily, int pointSize, const QColor& inactiveCaption) {
    const QString background = ColorText(Qt::white), text = ColorText(Qt::black);
    const QString font = QStringLiteral("font-family: \"%1\"; font-size: %2pt;").arg(fontFamily).arg(pointSize);
    // The first arg call fills %1 to %3, repeated places included; each later call fills the
    // lowest number still open, so the size must come before the caption colour.
    return QStringLiteral("body { background-color: %1; color: %2; %3 margin: 4px; }\n"
                          "h1 { font-size: %4pt; font-weight: bold; text-align: center; }\n"
                          "input#button { color: %2; %3 }\n"
                          ".ruled { border-bottom: 2px solid %5; padding-bottom: 6px; }\n")
        .arg(background, text, font)
        .arg(pointSize)
        .arg(ColorText(inactiveCaption));
}

TFrmNewsInfo::TFrmNewsInfo(std::shared_ptr<INewsMineSource> source, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), source_(std::move(source)) {
    setWindowTitle(QStringLiteral("信息地雷"));
    resize(640, 560);
    tabs_ = new QTabBar(this);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(3);
    list_->setHeaderLabels({QStringLiteral("日期"), QStringLiteral("标题"), QString()});
    list_->setColumnWidth(colNewsDate, 130);
    list_->setColumnHidden(colNewsAddress, true);
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setStyleSheet(QStringLiteral("QTreeWidget { background: white; alternate-background-color: #FFFFEE; }"
                                        "QTreeWidget::item:selected { background: #FFF3E6; color: black; }"));
    picture_ = new QLabel(this);
    picture_->setFixedSize(16, 16);
    picture_->setStyleSheet(QStringLiteral("background: #FF8000;"));
    picture_->hide();
    lblTitle_ = new QLabel(this);
    lblTitle_->setTextFormat(Qt::PlainText);  // sender's text, not markup
    lblDate_ = new QLabel(this);
    lblDate_->setTextFormat(Qt::PlainText);
    TBrowserSettings settings;
    // The style is worked out once, from the window's font and the palette at the time of
    // construction.
    settings.styleSheet = NewsMineStyleSheet(font().family(), font().pointSize(),
                                             QApplication::palette().color(QPalette::Inactive, QPalette::Window));
    settings.contextMenu = TBrowserSettings::ContextMenu::Host;
    settings.textSelection = false;
    browser_ = new TBrowserHost(this, settings);
    auto* title = new QHBoxLayout;
    title->addWidget(picture_);
    title->addWidget(lblTitle_, 1);
    title->addWidget(lblDate_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(list_, 2);
    layout->addLayout(title);
    layout->addWidget(browser_, 5);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        // The index is -1 when the bar has no current tab left, and then there is no category to
        // list.
        if (suppressTabChange_ || tab < 0) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ListCategory(tabs_->tabData(tab).toInt());
        QApplication::restoreOverrideCursor();
    });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item is null when the list loses its current row, so there is nothing to show.
        if (item) ShowRow(list_->indexOfTopLevelItem(item));
    });
}

void TFrmNewsInfo::Open(std::int64_t code, int entry, std::int32_t firstDate, std::int32_t lastDate) {
    code_ = code;
    entry_ = entry;
    firstDate_ = firstDate;
    lastDate_ = lastDate;
    const bool index = source_ && source_->IsIndex(code);
    index_ = source_ ? source_->DateIndex(code) : TNewsMineDateIndexItem{};
    const auto entries = index_.entries;
    // Cleared first, so that an entry out of range does not inherit the previous opening's choice.
    // Category 0 matches none of the tabs.
    selectedDateTime_ = 0;
    selectedCategory_ = 0;
    if (entry >= 0 && static_cast<std::size_t>(entry) < entries.Size()) {
        selectedDateTime_ = entries[static_cast<std::size_t>(entry)].dateTime;
        selectedCategory_ = entries[static_cast<std::size_t>(entry)].category;
    }
    setWindowTitle(QStringLiteral("  ") + QString::fromStdString(index_.code) + QStringLiteral(" 信息地雷(") +
                   YmdText(firstDate) + QStringLiteral(" - ") + YmdText(lastDate) + QStringLiteral(")"));
    // Removing tabs, adding the first one and choosing the current one can each signal a tab
    // change, which would list a category while the bar is half built.
    suppressTabChange_ = true;
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (const TNewsMineTab& tab : NewsMineTabs(index)) {
        const int at = tabs_->addTab(QString::fromUtf8(tab.caption));
        tabs_->setTabData(at, tab.category);
        if (tab.category == selectedCategory_) tabs_->setCurrentIndex(at);
    }
    suppressTabChange_ = false;
    // Called directly because the tab signals were muted. The index, range and clicked time must
    // be set by now, as the filter reads them.
    ListCategory(selectedCategory_);
    show();
    raise();
}

void TFrmNewsInfo::ListCategory(std::int32_t category) {
    list_->setUpdatesEnabled(false);
    // Holds until the method returns, so clearing the list and setting the current item below do
    // not run ShowRow through the signal; the page is loaded once, by the call at the end.
    const QSignalBlocker quiet(list_);
    list_->clear();
    int remembered = -1;
    for (const TNewsMineDateIndexListItem& item : index_.entries) {
        const std::int32_t ymd = YmdOf(item.dateTime);
        // Both ends of the range count, and the time of day does not: with a last date of
        // 20240105, an item of 23:00 that day is still listed. Items without an address have no
        // page to open and are left out.
        if (ymd < firstDate_ || ymd > lastDate_ || item.category != category || item.address.empty()) continue;
        auto* row = new QTreeWidgetItem(list_);
        row->setText(colNewsDate, YmdText(ymd));
        row->setText(colNewsTitle, QString::fromStdString(item.title));
        row->setText(colNewsAddress, QString::fromStdString(item.address));
        // Exact comparison of doubles works here because the remembered value was copied from an
        // entry of this same index. The row was appended on construction, so its position is the
        // count less one; of several equal times the first wins.
        if (remembered < 0 && item.dateTime == selectedDateTime_) remembered = list_->topLevelItemCount() - 1;
    }
    list_->setUpdatesEnabled(true);
    if (list_->topLevelItemCount() == 0) {
        lblTitle_->clear();
        lblDate_->clear();
        picture_->hide();
        browser_->Navigate(QUrl(QStringLiteral("about:blank")));
        return;
    }
    // The clicked item is usually missing under another category's tab, and the first row is then
    // taken.
    const int row = remembered >= 0 ? remembered : 0;
    list_->setCurrentItem(list_->topLevelItem(row));
    ShowRow(row);
}

void TFrmNewsInfo::ShowRow(int row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item) return;
    picture_->show();
    lblTitle_->setText(item->text(colNewsTitle));
    lblDate_->setText(item->text(colNewsDate));
    const QString address = item->text(colNewsAddress);
    browser_->Navigate(QUrl(address.isEmpty() ? QStringLiteral("about:blank") : address));
}

}  // namespace velmora
