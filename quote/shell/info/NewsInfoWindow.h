// The info-mine window: one security's info-mine items of one category and date range.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "quote/hub/records/NewsMineRecords.h"
#include "quote/shell/info/NewsMineSource.h"

class QLabel;
class QTabBar;
class QTreeWidget;

namespace velmora {

class TBrowserHost;

// One tab of the window: category number and caption.
struct TNewsMineTab {
    std::int32_t category;
    const char* caption;
};
// The tabs of an index and of any other security, in tab order.
const std::vector<TNewsMineTab>& NewsMineTabs(bool index);

// The style sheet of the info-mine pages: font, colours and the ruled class.
QString NewsMineStyleSheet(const QString& fontFamily, int pointSize, const QColor& inactiveCaption);

// "信息地雷": opened by a click on an info-mine marker; lists the items of the clicked entry's
// category within the date range and shows the chosen item's page. Modeless, on top, one
// instance shown again and again.
class TFrmNewsInfo : public QWidget {
public:
    explicit TFrmNewsInfo(std::shared_ptr<INewsMineSource> source, QWidget* parent = nullptr);

    // The clicked entry (its position in the security's date index) and the range (yyyymmdd).
    void Open(std::int64_t code, int entry, std::int32_t firstDate, std::int32_t lastDate);
    // Lists the category's items; the tab change runs it too.
    void ListCategory(std::int32_t category);

    QTabBar* Tabs() const { return tabs_; }
    QTreeWidget* List() const { return list_; }
    QLabel* TitleLabel() const { return lblTitle_; }
    QLabel* DateLabel() const { return lblDate_; }
    TBrowserHost& Browser() const { return *browser_; }

private:
    void ShowRow(int row);

    std::shared_ptr<INewsMineSource> source_;
    std::int64_t code_ = 0;
    int entry_ = 0;
    std::int32_t firstDate_ = 0;
    std::int32_t lastDate_ = 0;
    TNewsMineDateIndexItem index_;
    double selectedDateTime_ = 0;
    std::int32_t selectedCategory_ = 0;
    bool suppressTabChange_ = false;
    QTabBar* tabs_;
    QTreeWidget* list_;
    QLabel* picture_;
    QLabel* lblTitle_;
    QLabel* lblDate_;
    TBrowserHost* browser_;
};

}  // namespace velmora
