// The instant-message notifier, the message list and the hub feeds of the main window's status line.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "quote/hub/InstantMessages.h"
#include "quote/shell/StatusBar.h"

class QLabel;
class QTextBrowser;
class QTreeWidget;

namespace velmora {

class TDataCenter;
class TfrmMain;

// The status line's feed from the hub: today's message counters and the news headline names
// (converted to UTF-8), each read under the hub's locks.
TStatusFeed HubStatusFeed(TDataCenter& hub);

// Sets the main window's message-timer hooks to the hub's stamp flag and stamp download.
void WireMessageTimer(TfrmMain& window, TDataCenter& hub);

// Today's instant messages: one row per message (time, title); the selected message's text
// shows below the list and the message is marked read.
class TMessageListWindow : public QDialog {
public:
    TMessageListWindow(TDataCenter& hub, QWidget* parent);
    // Fills the list again from the hub and selects the message `id` (the first row when absent).
    void FillList(std::int32_t id = 0);
    QTreeWidget* List() const { return list_; }
    QTextBrowser* TextView() const { return text_; }

private:
    void ShowSelected();

    TDataCenter& hub_;
    QTreeWidget* list_;
    QTextBrowser* text_;
};

// The small notifier in the bottom-right corner of the screen for a new instant message: the
// title, a click on it opens the message list at the message; it closes itself after a while.
class TMessageNotifier : public QWidget {
public:
    static constexpr int kShowMs = 15000;
    // `owner` (the main window) takes the notifier down with it; it is still a window of its own.
    TMessageNotifier(TJSXXInfo message, TDataCenter& hub, TMessageListWindow* list, QWidget* owner);
    const TJSXXInfo& Message() const { return message_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TJSXXInfo message_;
    TDataCenter& hub_;
    QPointer<TMessageListWindow> list_;
};

}  // namespace velmora
