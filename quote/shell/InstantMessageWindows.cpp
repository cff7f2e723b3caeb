// The instant-message notifier, the message list and the hub feeds of the main window's status line.
#include "quote/shell/InstantMessageWindows.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/GbText.h"
#include "quote/hub/DataCenter.h"
#include "quote/shell/MainWindow.h"

namespace velmora {
namespace {

QString FromGb(const std::string& gb) { return QString::fromStdString(platform::GbToUtf8(gb)); }

}  // namespace

TStatusFeed HubStatusFeed(TDataCenter& hub) {
    TStatusFeed feed;
    feed.messages = [&hub] { return TMessageCounts{hub.UnreadMessageCount(), hub.MessageCount()}; };
    feed.headlines = [&hub] {
        std::vector<std::string> names;
        for (const TNewsHeadline& h : hub.NewsHeadlines()) names.push_back(platform::GbToUtf8(h.name));
        return names;
    };
    return feed;
}

void WireMessageTimer(TfrmMain& window, TDataCenter& hub) {
    window.messagesChanged = [&hub] { return hub.MessagesChanged(); };
    window.requestMessageUpdate = [&hub] { hub.RequestMessageUpdate(); };
}

TMessageListWindow::TMessageListWindow(TDataCenter& hub, QWidget* parent)
    : QDialog(parent), hub_(hub), list_(new QTreeWidget(this)), text_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("MessageList"));
    setWindowTitle(QStringLiteral("即时信息"));
    resize(520, 420);
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("标题")});
    list_->setRootIsDecorated(false);
    list_->header()->resizeSection(0, 130);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 2);
    layout->addWidget(text_, 1);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { ShowSelected(); });
}

void TMessageListWindow::FillList(std::int32_t id) {
    const TJSXX today = hub_.TodayMessages();
    QSignalBlocker block(list_);
    list_->clear();
    QTreeWidgetItem* current = nullptr;
    for (const TJSXXInfo& m : today.messages) {
        auto* item = new QTreeWidgetItem(list_, {QString::fromStdString(FormatDateTime(m.dateTime)), FromGb(m.title)});
        item->setData(0, Qt::UserRole, m.id);
        QFont font = item->font(1);
        font.setBold(m.read == 0);
        item->setFont(1, font);
        if (!current && (m.id == id || id == 0)) current = item;
    }
    if (!current && list_->topLevelItemCount() > 0) current = list_->topLevelItem(0);
    list_->setCurrentItem(current);
    ShowSelected();
}

void TMessageListWindow::ShowSelected() {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) {
        text_->clear();
        return;
    }
    const std::int32_t id = item->data(0, Qt::UserRole).toInt();
    for (const TJSXXInfo& m : hub_.TodayMessages().messages) {
        if (m.id != id) continue;
        text_->setPlainText(FromGb(m.text));
        break;
    }
    hub_.MarkMessageRead(id);
    QFont font = item->font(1);
    font.setBold(false);
    item->setFont(1, font);
}

TMessageNotifier::TMessageNotifier(TJSXXInfo message, TDataCenter& hub, TMessageListWindow* list, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      message_(std::move(message)),
      hub_(hub),
      list_(list) {
    setObjectName(QStringLiteral("MessageNotifier"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(181, 117);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("background:#FFFBE6; border:1px solid #C8A040;"));
    auto* caption = new QLabel(QStringLiteral("操作提示"), this);
    caption->setGeometry(8, 8, 165, 20);
    auto* title = new QLabel(FromGb(message_.title), this);
    title->setObjectName(QStringLiteral("MessageTitle"));
    title->setWordWrap(true);
    title->setGeometry(16, 38, 145, 59);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() - width(), area.bottom() - height());
    }
    QTimer::singleShot(kShowMs, this, [this] { close(); });
}

void TMessageNotifier::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    hub_.MarkMessageRead(message_.id);
    if (list_) {
        list_->FillList(message_.id);
        list_->show();
        list_->raise();
    }
    close();
}

}  // namespace velmora
