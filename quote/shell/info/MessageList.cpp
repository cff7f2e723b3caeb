// The instant-message list window.
#include "quote/shell/info/MessageList.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTextBrowser>
#include <QTimeZone>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <set>

#include "quote/views/ToolWindowPlace.h"

namespace velmora {
namespace {

// Shows instant messages as a list above the text of the chosen one. FillList copies the source's
// two lists into rows, with text, length and id in hidden columns, and ShowRow reads them back
// from there, so picking a row needs no second look at the source's lists. currentId_ carries the
// choice, 0 meaning that none was made, and both Open methods set it before they fill. While
// filling_ is set, the list's change signal is ignored.
enum Column { colDate = 0, colTitle = 1, colText = 2, colLength = 3, colId = 4 };

// The value is a wall-clock date and time: counted without a zone, whose offset in 1899 (local mean
// time in most places) would shift every later time by minutes.
QDateTime DateTimeOf(double dateTime) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    // The day count becomes milliseconds, rounded to the nearest so that a binary fraction just
    // under a full minute does not fall back to the minute before. 1.5 gives 129600000 ms, which
    // is 1899-12-31 12:00.
    return epoch.addMSecs(static_cast<qint64>(std::llround(dateTime * 86400000.0)));
}

}  // namespace

QString MessageDateText(double dateTime) {
    return DateTimeOf(dateTime).toString(QStringLiteral("yyyy年MM月dd日 hh:mm"));
}

QString MessageTextHtml(const QString& text) {
    // The text is the sender's, shown as text: markup in it is not run.
    QString html = text.toHtmlEscaped();
    // The pair goes before the lone line feed, or each "\r" would be left behind: "a\r\nb" becomes
    // "a<br>b". Both come after the escaping, which would otherwise turn the inserted tags into
    // visible text.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // Runs of spaces would collapse to one in HTML. This may follow the breaks only because "<br>"
    // holds no space; a tag with attributes would be torn apart here.
    html.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    return html;
}

TFrmJSXX::TFrmJSXX(std::shared_ptr<IInstantMessageSource> source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source)) {
    setWindowTitle(QStringLiteral("即时消息列表"));
    resize(600, 520);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(5);
    list_->setHeaderLabels({QStringLiteral("日期"), QStringLiteral("标题"), QString(), QString(), QString()});
    list_->setColumnWidth(colDate, 157);
    list_->setColumnWidth(colTitle, 415);
    // These columns are the row's data store, read back by column number in ShowRow and in the
    // searches by id.
    for (int hidden : {colText, colLength, colId}) list_->setColumnHidden(hidden, true);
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
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    lblDate_ = new QLabel(this);
    lblDate_->setTextFormat(Qt::PlainText);
    text_ = new QTextBrowser(this);
    text_->setOpenLinks(false);
    auto* title = new QHBoxLayout;
    title->addWidget(picture_);
    title->addWidget(lblTitle_, 1);
    title->addWidget(lblDate_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 2);
    layout->addLayout(title);
    layout->addWidget(text_, 3);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling_ || !item) return;
        // The id is stored before ShowRow runs, because ShowRow marks currentId_ as read, not the
        // row it is given.
        currentId_ = item->text(colId).toInt();
        ShowRow(list_->indexOfTopLevelItem(item));
        list_->viewport()->update();
    });
}

void TFrmJSXX::FillList() {
    filling_ = true;
    list_->clear();
    if (source_) {
        // The whole list holds today's messages too: each message is listed once, with today's.
        std::set<std::int32_t> listed;
        for (const auto& messages : {source_->TodayMessages(), source_->MessageList()}) {
            for (const TInstantMessage& m : messages) {
                // insert reports false for an id already listed. Today's 5 and 6 followed by a
                // list of 4 and 5 give the rows 5, 6, 4.
                if (!listed.insert(m.id).second) continue;
                const QString text = QString::fromStdString(m.text);
                auto* row = new QTreeWidgetItem(list_);
                row->setText(colDate, MessageDateText(m.dateTime));
                row->setText(colTitle, QString::fromStdString(m.title));
                row->setText(colText, text);
                row->setText(colLength, QString::number(text.size()));
                row->setText(colId, QString::number(m.id));
            }
        }
    }
    filling_ = false;
    if (list_->topLevelItemCount() == 0) return;
    int row = 0;
    if (currentId_ != 0) {
        // -1 tells an id that was not found from a match in row 0.
        row = -1;
        for (int i = 0; i < list_->topLevelItemCount(); ++i) {
            if (list_->topLevelItem(i)->text(colId).toInt() == currentId_) {
                row = i;
                break;
            }
        }
        if (row < 0) return;  // the message is gone: nothing shown
    }
    // Selecting the row would run the change handler, which would store the first row's id and so
    // turn "no choice" into a choice. The signal is muted and ShowRow called directly instead.
    filling_ = true;
    list_->setCurrentItem(list_->topLevelItem(row));
    filling_ = false;
    ShowRow(row);
}

void TFrmJSXX::ShowRow(int row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item) return;
    picture_->show();
    lblTitle_->setText(item->text(colTitle));
    lblDate_->setText(item->text(colDate));
    const QString text = item->text(colText);
    if (!text.isEmpty() && item->text(colLength).toInt() > 0) {
        text_->clear();
        text_->setHtml(MessageTextHtml(text));
    }
    // With no choice made nothing is marked here; showEvent marks the first row for that case.
    if (currentId_ != 0 && source_) source_->MarkMessageRead(currentId_);
}

void TFrmJSXX::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PlaceOnFirstShow(*this, placed_);  // inside the main window, never over its menus
    if (currentId_ == 0 && list_->topLevelItemCount() > 0 && source_)
        source_->MarkMessageRead(list_->topLevelItem(0)->text(colId).toInt());
}

void TFrmJSXX::OpenFromStatusLine() {
    currentId_ = 0;
    // Filling comes before show(), since showEvent takes the id to mark from the first row.
    FillList();
    show();
    raise();
    activateWindow();
}

void TFrmJSXX::OpenMessage(std::int32_t id) {
    currentId_ = id;
    // Marked here and not left to ShowRow, because FillList returns before ShowRow when the id is
    // in neither list.
    if (source_) source_->MarkMessageRead(id);
    FillList();
    show();
    raise();
    activateWindow();
}

}  // namespace velmora
