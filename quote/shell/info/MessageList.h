// The instant-message list window with the message text.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "quote/shell/info/InstantMessageSource.h"

class QLabel;
class QTextBrowser;
class QTreeWidget;

namespace velmora {

// "yyyy年mm月dd日 hh:mm" of a date-time (days since 1899-12-30).
QString MessageDateText(double dateTime);
// The message text as the page shows it: HTML-escaped, line breaks and spaces kept.
QString MessageTextHtml(const QString& text);

// "即时消息列表": today's messages, then the message list, with the chosen message's title,
// date and text. One instance, shown again and again.
class TFrmJSXX : public QWidget {
public:
    explicit TFrmJSXX(std::shared_ptr<IInstantMessageSource> source, QWidget* parent = nullptr);

    void SetSource(std::shared_ptr<IInstantMessageSource> source) { source_ = std::move(source); }
    // The message to focus on the next fill; 0: the first.
    void SetCurrentMessage(std::int32_t id) { currentId_ = id; }
    std::int32_t CurrentMessage() const { return currentId_; }
    // Refills the list from the hub's two lists and focuses the current message.
    void FillList();
    // The opening from the status line: no current message, filled, shown.
    void OpenFromStatusLine();
    // The opening from a notifier: that message focused, marked read, shown.
    void OpenMessage(std::int32_t id);

    QTreeWidget* List() const { return list_; }
    QLabel* TitleLabel() const { return lblTitle_; }
    QLabel* DateLabel() const { return lblDate_; }
    QTextBrowser* Text() const { return text_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowRow(int row);

    std::shared_ptr<IInstantMessageSource> source_;
    std::int32_t currentId_ = 0;
    bool filling_ = false;
    bool placed_ = false;
    QTreeWidget* list_;
    QLabel* picture_;
    QLabel* lblTitle_;
    QLabel* lblDate_;
    QTextBrowser* text_;
};

}  // namespace velmora
