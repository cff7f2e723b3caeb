// The news and comment channel page: time segments, article titles, the chosen article.
#pragma once

#include <QString>
#include <cstdint>

#include "fundamentals/core/items/NewsItem.h"
#include "fundamentals/viewer/ChildBaseFrame.h"

class QComboBox;
class QLabel;
class QTreeWidget;

namespace corvane {

class TArticleView;
class TF10ListView;

// The drop-down text of a file-list period ("2005年 第23周", "2005年 第2季度", "2005年", "2005年3月",
// a date for type 0).
QString NewsPeriodCaption(std::uint32_t periodType, std::int32_t period);

// One page class for every channel: the channel picks the folder, the list's columns and the
// module. Messages: 1124 the file list, 1125 the titles, 1126 the article.
class TIndexNewsFrame : public TChildBaseFrame {
public:
    TIndexNewsFrame();

    std::optional<TPageFamily> Family() const override { return TPageFamily::News; }
    // The channel: columns and module at once, the folder with the next SetInnerCode.
    void SetKind(int channel) override;
    void SetTitle(const QString& title) override;
    void SetInnerCode(std::int64_t innerCode) override;

    int Channel() const { return channel_; }
    QComboBox* TimeList() const { return TimeListCombobox_; }
    QTreeWidget* TitleList() const;
    QLabel* ArticleTitle() const { return lblTitle_; }
    TArticleView* Article() const { return WebContent_; }
    f10::TNewsItem* Item() const { return item_; }

protected:
    void PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillTimeList();
    void FillTitleList();
    void ShowArticle();
    void TimeChosen();
    void RowChosen();

    int channel_ = 0;
    f10::TNewsItem* item_ = nullptr;
    QWidget* topBar_;
    QLabel* lblName_;
    QLabel* lblTimeList_;
    QComboBox* TimeListCombobox_;
    TF10ListView* TLList_;
    QWidget* pnlTitle_;
    QLabel* lblTitle_;
    TArticleView* WebContent_;
};

}  // namespace corvane
