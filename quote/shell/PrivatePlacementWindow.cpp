// The private-placement window "私募揭秘".
#include "quote/shell/PrivatePlacementWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

#include "platform/GbText.h"
#include "common/ClientMessages.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/shell/ControlCenter.h"
#include "platform/qt/Utf8Text.h"

namespace velmora {
namespace {

using platform::U;
// Runs a window of three stacked pages: the shareholders, a list of stocks and the history of one
// shareholder. The source supplies lists_, first from the saved files and later as fresh copies
// when the data message arrives, and a page takes its rows from lists_ when it is opened. Clicks
// lead from a shareholder to its stocks or history, and a chosen stock or history row is resolved
// to an inner code and handed to the action callbacks. Texts stay GB bytes in lists_ and are
// converted for display, then converted back for the code lookup.
QString Gb(const std::string& bytes) { return QString::fromStdString(platform::GbToUtf8(bytes)); }
// Seven significant digits, without trailing zeros: 1500.5 stays 1500.5, and from ten million on
// the text takes exponent form, 12345678 becoming 1.234568e+07. The numeric sort parses that form
// too.
QString Number(float value) { return QString::number(static_cast<double>(value), 'g', 7); }
QString Fixed2(float value) { return QString::asprintf("%.2f", static_cast<double>(value)); }

const QColor kEvenRow(255, 255, 238);  // scheme value 0xEEFFFF
const QColor kFocusedRow(255, 242, 230);  // 15135487

// A row whose numeric columns sort by value; the other columns keep the text order.
class TNumericItem : public QTreeWidgetItem {
public:
    TNumericItem(const QStringList& texts, const std::set<int>& numeric) : QTreeWidgetItem(texts), numeric_(numeric) {}
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (!numeric_.count(column)) return QTreeWidgetItem::operator<(other);
        return Value(text(column)) < Value(other.text(column));
    }

private:
    // The sort reads the number back from the cell text, so a percent sign has to go first:
    // "12.50%" compares as 12.5.
    static double Value(QString text) {
        text.remove(QLatin1Char('%'));
        return text.trimmed().toDouble();  // "-" and other words count as 0
    }
    // Only a reference is kept, so the set must outlive the items. The constants below do; a
    // temporary set would not.
    const std::set<int>& numeric_;
};

// Column indexes compared by value, following the header order given to MakeList in the
// constructor. When a column is moved there, these sets must follow. Stock codes count as numbers,
// so "000002" sorts as 2.
const std::set<int> kStockNumeric{1, 3, 4, 5};
const std::set<int> kHolderNumeric{2, 3};
const std::set<int> kHistoryNumeric{0, 1, 3, 4, 5, 6};

QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& columns) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromUtf8(name));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setSortingEnabled(true);
    // Column -1 means no sort column: rows keep the order they were added in until a header is
    // clicked.
    list->sortByColumn(-1, Qt::AscendingOrder);
    list->header()->setSectionsClickable(true);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Highlight, kFocusedRow);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    list->setPalette(palette);
    return list;
}

void AddRows(QTreeWidget& list, const std::vector<QStringList>& rows, const std::set<int>& numeric) {
    // With sorting on, the tree would place new rows by its sort column instead of in the order
    // given.
    list.setSortingEnabled(false);
    list.clear();
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* item = new TNumericItem(rows[i], numeric);
        // The stripe colour belongs to the item and not to its position, so it moves along with
        // the row when the list is sorted.
        const QColor background = i % 2 == 0 ? kEvenRow : QColor(Qt::white);
        for (int c = 0; c < rows[i].size(); ++c) item->setBackground(c, background);
        items.push_back(item);
    }
    list.addTopLevelItems(items);
    // No row starts as the current one, so choosing any row of the stock list, the first included,
    // counts as a change and reaches StockFocused.
    list.setCurrentItem(nullptr);
    list.setSortingEnabled(true);
    list.sortByColumn(-1, Qt::AscendingOrder);
}

// The href only makes the text clickable. The label does not open links by itself but emits
// linkActivated, whose handler ignores the target.
QLabel* Link(QWidget* parent, const QString& text) {
    auto* link = new QLabel(QStringLiteral("<a href=\"back\">%1</a>").arg(text), parent);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return link;
}

}  // namespace

// Integer division drops the remainder: 125999 yuan is shown as 12.
QString PlacementFunds(std::int32_t yuan) { return QString::number(yuan / 10000); }

// Tests the formatted text and not the number, so a ratio of 0.004, which Fixed2 writes as 0.00,
// also becomes a dash.
QString PlacementStockCell(const QString& text) {
    if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("0.00") ||
        text == QLatin1String("0.00%"))
        return QStringLiteral("-");
    return text;
}

// The callbacks hold references to both hubs, so the returned actions must not be used after
// either is gone.
TPlacementActions ProgramPlacementActions(IHubServices& hub, TControlCenter& commandHub) {
    TPlacementActions actions;
    actions.findSecurity = [&hub](const std::string& codeText) -> std::int64_t {
        // The shared pointer keeps the table alive during the scan. Without a table the loop does
        // not run and the result is 0, which the window treats as not found.
        const std::shared_ptr<common::ITickerbook> table = hub.Tickerbook();
        std::int64_t found = 0;
        common::TTickerbookItem item;
        for (int i = 0, n = table ? table->GetCount() : 0; i < n; ++i)
            if (table->GetItem(i, item) && item.code == codeText) found = item.innerCode;  // the last match
        return found;
    };
    actions.setCurrentSecurity = [&hub](std::int64_t code) { hub.Browse().SetCurrentSecurity(code); };
    actions.goToF10Module = [&commandHub](std::uint8_t module, std::int64_t code) {
        commandHub.GoToF10Module(module, code);
    };
    actions.showKLineChart = [&commandHub](std::int64_t code) {
        commandHub.Execute({.id = TCommandId::ShowKLineChart, .code = code});
    };
    return actions;
}

// --- The window --------------------------------------------------------------------------------

TFrmPrivatePlacement::TFrmPrivatePlacement(IPrivatePlacementSource& source, TPlacementActions actions, QWidget* owner)
    : TfrmBase<QWidget>(owner, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                   Qt::WindowCloseButtonHint),
      source_(source),
      actions_(std::move(actions)) {
    setWindowTitle(U("私募揭秘"));
    resize(710, 466);

    auto* group = new QListWidget(this);
    group->setObjectName(QStringLiteral("RzGroup1"));
    group->addItems({U("私募股东"), U("私募股票")});
    group->setFixedWidth(110);
    // Reacts to the click and not to a change of selection, so clicking the selected entry again
    // refills its page and also leads back from a detail page.
    connect(group, &QListWidget::itemClicked, this, [this, group](QListWidgetItem* item) {
        if (group->row(item) == 0) {
            ShowHolders();
        } else {
            ShowStocks();
        }
    });

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("Page"));
    // Builds one page with a header line above its list. A null back pointer gives a page without
    // the return link.
    auto page = [this](QLabel*& header, QLabel** back, QTreeWidget* list) {
        auto* widget = new QWidget(pages_);
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* top = new QHBoxLayout;
        header = new QLabel(widget);
        top->addWidget(header, 1);
        if (back) {
            *back = Link(widget, U("返回"));
            connect(*back, &QLabel::linkActivated, this, [this] { Back(); });
            top->addWidget(*back);
        }
        layout->addLayout(top);
        list->setParent(widget);
        layout->addWidget(list, 1);
        pages_->addWidget(widget);
    };
    stocks_ = MakeList(this, "TLStock",
                       {U("序号"), U("股票代码"), U("股票名称"), U("持股数量(股)"), U("持股比例(%)"), U("持股比例(%)")});
    stocks_->setColumnHidden(0, true);
    holders_ = MakeList(this, "TLPrivatePlacement",
                        {U("序号"), U("姓名"), U("操作资金(万元)"), U("操作股票只数"), U("个股细节"), U("历史")});
    history_ = MakeList(this, "TLHis",
                        {U("报告日期"), U("股票代码"), U("股票名称"), U("所在股十大流通股东排名"), U("持股数量(股)"),
                         U("持股比例"), U("股票类型"), U("新进增持")});
    history_->setColumnHidden(7, true);
    QLabel* holderHeader = nullptr;
    // The order of these calls fixes the page indexes and must match the Page enum: stocks 0,
    // holders 1, history 2. Otherwise setCurrentIndex would open the wrong page.
    page(stockHeader_, &stockBack_, stocks_);
    page(holderHeader, nullptr, holders_);
    holderHeader->setText(U("私募股东"));
    page(historyHeader_, &historyBack_, history_);

    connect(holders_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        holders_->setCurrentItem(item);
        HolderClicked(holders_->indexOfTopLevelItem(item), column);
    });
    connect(history_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { HistoryClicked(history_->indexOfTopLevelItem(item)); });
    // Follows the current item and not the click, so moving through the stocks with the arrow keys
    // also switches the security.
    connect(stocks_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { StockFocused(item); });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(pages_, 1);
    if (owner) move(owner->geometry().center() - rect().center());

    Register();
    source_.SetWindow(Handle());
    // Gives the first page something to show before the downloads requested in showEvent arrive.
    lists_ = source_.LoadSaved();
}

TFrmPrivatePlacement::~TFrmPrivatePlacement() {
    // Undoes the constructor's steps in reverse: the source gives up the handle before the
    // receiver is unregistered.
    source_.SetWindow(platform::kNoWindow);
    Unregister();
}

platform::LResult TFrmPrivatePlacement::HandleMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    // The new lists are shown when a page is filled next; the page on view stays.
    if (msg == WM_PRIVATEPLACEMENT_DATA) lists_ = source_.Copy();
    return 0;
}

void TFrmPrivatePlacement::showEvent(QShowEvent* event) {
    TfrmBase<QWidget>::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. They must neither request the downloads again nor throw the user back to the first
    // page.
    if (event->spontaneous()) return;
    source_.RequestDownloads();
    ShowHolders();
}

int TFrmPrivatePlacement::CurrentPage() const { return pages_->currentIndex(); }

void TFrmPrivatePlacement::ShowHolders() {
    FillHolders();
    pages_->setCurrentIndex(kHolderPage);
}

void TFrmPrivatePlacement::FillHolders() {
    std::vector<QStringList> rows;
    int number = 0;
    for (const TPlacementHolder& h : lists_.holders) {
        // Column 0 holds the entry's position plus one, and HolderClicked subtracts that one to
        // find the entry. It must stay a plain running number in the order of lists_.holders.
        rows.push_back({QString::number(++number), Gb(h.name), PlacementFunds(h.funds),
                        QString::number(h.stocks.size()), U("明细"), U("历史明细")});
    }
    AddRows(*holders_, rows, kHolderNumeric);
    for (int i = 0; i < holders_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = holders_->topLevelItem(i);
        // Columns 4 and 5 are drawn like links because HolderClicked responds to just these two.
        // The indexes in both places must agree.
        for (int c : {4, 5}) {
            QFont font = item->font(c);
            font.setUnderline(true);
            item->setFont(c, font);
            item->setForeground(c, QColor(Qt::blue));
        }
    }
}

void TFrmPrivatePlacement::FillStockRows(const std::vector<TPlacementStockRow>& rows, bool amountsInTenThousands) {
    // Clearing and refilling the list can change its current item. The flag makes StockFocused
    // ignore that, so that filling the page does not switch the program's security.
    filling_ = true;
    std::vector<QStringList> texts;
    int number = 0;
    for (const TPlacementStockRow& s : rows) {
        // A shareholder's amounts are divided by 10000 and truncated, 1234567 giving 123; anything
        // below 10000 gives 0 and ends up as a dash. The stock list shows its value with two
        // decimals.
        const QString amount = amountsInTenThousands
                                   ? QString::number(static_cast<std::int64_t>(static_cast<double>(s.amount) / 10000))
                                   : Fixed2(s.amount);
        texts.push_back({QString::number(++number), Gb(s.code), Gb(s.name), PlacementStockCell(Number(s.shares)),
                         PlacementStockCell(Fixed2(s.ratio)), PlacementStockCell(amount)});
    }
    AddRows(*stocks_, texts, kStockNumeric);
    filling_ = false;
}

void TFrmPrivatePlacement::ShowStocks() {
    stockHeader_->setText(U("私募股票"));
    // The stock page is shared with HolderClicked, so each way into it has to set both the header
    // and the visibility of the return link.
    stockBack_->hide();
    // Only the first entry of the stock file is shown. The test for empty comes first because
    // front() on an empty vector is undefined.
    FillStockRows(lists_.stocks.empty() ? std::vector<TPlacementStockRow>{} : lists_.stocks.front().stocks, false);
    pages_->setCurrentIndex(kStockPage);
}

void TFrmPrivatePlacement::HolderClicked(int row, int column) {
    QTreeWidgetItem* item = holders_->topLevelItem(row);
    if (!item) return;
    // The row's number leads back to the entry whatever the list's sort order.
    const int entry = item->text(0).toInt() - 1;
    if (entry < 0 || entry >= static_cast<int>(lists_.holders.size())) return;
    const TPlacementHolder& holder = lists_.holders[static_cast<std::size_t>(entry)];
    if (column == 4) {
        stockBack_->show();
        stockHeader_->setText(U("私募股东 - ") + Gb(holder.name) + U(" - 持有股票"));
        FillStockRows(holder.stocks, true);
        pages_->setCurrentIndex(kStockPage);
    } else if (column == 5) {
        historyBack_->show();
        historyHeader_->setText(U("私募股东 - ") + Gb(holder.name) + U(" - 历史信息"));
        const QString name = Gb(holder.name);
        std::vector<QStringList> rows;
        for (const TPlacementHistory& h : lists_.history) {
            // Shareholders and history come from separate files and are joined by name alone,
            // ignoring case. Without a match the history page opens empty.
            if (Gb(h.name).compare(name, Qt::CaseInsensitive) != 0) continue;
            for (const TPlacementHistoryRow& r : h.items) {
                // The code is stored as an integer, and padding restores its leading zeros, 2
                // becoming 000002, so that the lookup can match the code text.
                rows.push_back({QString::number(r.reportDate), QString::asprintf("%06d", r.stockCode), Gb(r.stockName),
                                QString::number(r.rank), Number(r.shares), Fixed2(r.ratio),
                                r.shareKind == 1 ? U("A股流通股") : U("B股流通股"), Number(r.added)});
            }
            break;  // the first entry of that name
        }
        AddRows(*history_, rows, kHistoryNumeric);
        pages_->setCurrentIndex(kHistoryPage);
    }
}

std::int64_t TFrmPrivatePlacement::Find(const QString& codeText) const {
    // Calling an empty std::function throws, so a missing callback is reported as 0, not found.
    if (!actions_.findSecurity) return 0;
    return actions_.findSecurity(platform::Utf8ToGb(codeText.toStdString()));
}

void TFrmPrivatePlacement::StockFocused(QTreeWidgetItem* item) {
    if (filling_ || !item) return;
    const std::int64_t code = Find(item->text(1));
    if (code == 0) return;
    if (actions_.setCurrentSecurity) actions_.setCurrentSecurity(code);
    if (actions_.goToF10Module) actions_.goToF10Module(kF10Module, code);
}

void TFrmPrivatePlacement::HistoryClicked(int row) {
    QTreeWidgetItem* item = history_->topLevelItem(row);
    if (!item || item->text(1) == QLatin1String("-")) return;
    const std::int64_t code = Find(item->text(1));
    if (code != 0 && actions_.showKLineChart) actions_.showKLineChart(code);
}

// Refills the shareholder page and does not merely switch to it, so lists that arrived in the
// meantime appear now.
void TFrmPrivatePlacement::Back() { ShowHolders(); }

}  // namespace velmora
