// The news and comment channel page.
#include "fundamentals/market/NewsPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "common/F10CachePaths.h"
#include "fundamentals/core/F10Texts.h"
#include "fundamentals/market/ArticleView.h"
#include "fundamentals/market/MarketKinds.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"

namespace corvane {
namespace {

// Shows a news channel as a chain of three steps: the periods in the drop-down, the titles of the
// chosen period and the article of the chosen title. Each step asks the data item for the next
// one, and the item's callbacks post messages that PageMessage turns into the matching fill
// method. Every step also picks its first entry by itself, so a freshly filled page runs through
// to its first article without a click. SetKind selects the channel first, and the SetInnerCode
// that follows puts its folder to use.
constexpr std::uint32_t kFileListMessage = 1124;
constexpr std::uint32_t kTitlesMessage = 1125;
constexpr std::uint32_t kArticleMessage = 1126;
constexpr int kNewsTopBarHeight = 41;
constexpr int kNewsListHeight = 196;
constexpr int kNewsHeadingHeight = 27;
constexpr int kNewsMargin = 9;
constexpr unsigned kNewsHeadingColour = 16772061;

QString GbText(std::string_view gb) { return TChildBaseFrame::ConvertText(gb); }


}  // namespace

QString NewsPeriodCaption(std::uint32_t periodType, std::int32_t period) {
    return QString::fromStdString(f10::NewsPeriodText(periodType, period));
}

TIndexNewsFrame::TIndexNewsFrame() {
    resize(600, 500);
    topBar_ = new QWidget(this);
    lblName_ = NewNameLabel(topBar_);
    lblTimeList_ = new QLabel(QStringLiteral(" 时间分段 "), topBar_);
    TimeListCombobox_ = new QComboBox(topBar_);
    TimeListCombobox_->setObjectName("TimeListCombobox");
    // Lets eventFilter see the drop-down's key presses before the drop-down handles them.
    TimeListCombobox_->installEventFilter(this);
    TLList_ = new TF10ListView(this);
    TLList_->setObjectName("TLList");
    TLList_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TLList_->SetColumns({{QStringLiteral("作者"), 80, Qt::AlignCenter},
                         {QStringLiteral("题目"), 0, Qt::AlignLeft | Qt::AlignVCenter},
                         {QStringLiteral("备注"), 95, Qt::AlignCenter},
                         {QStringLiteral("日期"), 50, Qt::AlignCenter}});
    TLList_->SetRowHeight(24);
    pnlTitle_ = new QWidget(this);
    pnlTitle_->setObjectName("pnlTitle");
    pnlTitle_->setAutoFillBackground(true);
    SetBackground(pnlTitle_, kNewsHeadingColour);
    lblTitle_ = new QLabel(pnlTitle_);
    lblTitle_->setObjectName("lblTitle");
    lblTitle_->setAlignment(Qt::AlignCenter);
    WebContent_ = new TArticleView(this);
    WebContent_->setObjectName("WebContent");

    // The activated signal comes only from a choice by the user, not from setCurrentIndex or from
    // adding entries, so filling the drop-down does not request a page for each change.
    connect(TimeListCombobox_, qOverload<int>(&QComboBox::activated), this, [this](int) { TimeChosen(); });
    connect(TLList_, &QTreeWidget::currentItemChanged, this, [this] { RowChosen(); });

    auto item = f10::MakeItem<f10::TNewsItem>();
    // The plain pointer is taken before the item is moved into SetDataItem below. It owns nothing
    // and serves the calls that need the TNewsItem type.
    item_ = item.get();
    item_->SetOnFileList([post = PostHook(kFileListMessage)](f10::TF10DataItem&) { post(); });
    item_->SetOnTitles([post = PostHook(kTitlesMessage)](f10::TF10DataItem&) { post(); });
    item_->SetOnContent([post = PostHook(kArticleMessage)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // Comes last because SetKind uses item_ and lays out all the widgets made above.
    SetKind(0);
}

QTreeWidget* TIndexNewsFrame::TitleList() const { return TLList_; }

void TIndexNewsFrame::SetKind(int channel) {
    channel_ = channel;
    // Null for a channel without a row in the table; the page then gets module 0 and an empty
    // folder.
    const TNewsChannel* row = FindNewsChannel(channel);
    // Experts' and institutions' views name their author; other channels show the title alone.
    if (channel == 51) {
        TLList_->headerItem()->setText(0, QStringLiteral("专家名称"));
        TLList_->headerItem()->setText(1, QStringLiteral("最近观点"));
        TLList_->SetPlannedWidth(0, 50);
        TLList_->setColumnHidden(0, false);
        TLList_->setColumnHidden(2, true);
    } else if (channel == 52) {
        TLList_->headerItem()->setText(0, QStringLiteral("机构名称"));
        TLList_->headerItem()->setText(1, QStringLiteral("机构观点"));
        TLList_->headerItem()->setText(2, QStringLiteral("趋势"));
        TLList_->SetPlannedWidth(0, 50);
        TLList_->SetPlannedWidth(2, 20);
        TLList_->setColumnHidden(0, false);
        TLList_->setColumnHidden(2, false);
    } else {
        TLList_->headerItem()->setText(1, QStringLiteral("题目"));
        // Each of the three branches sets the visibility of columns 0 and 2, so a page that is
        // switched between channels keeps nothing from the one before. The captions of hidden
        // columns can stay as they were.
        TLList_->setColumnHidden(0, true);
        TLList_->setColumnHidden(2, true);
    }
    TLList_->setColumnHidden(1, false);
    TLList_->setColumnHidden(3, false);
    TLList_->SetPlannedWidth(3, 50);
    SetModule(row ? row->Module : 0);
    if (row) item_->SetChannelFolder(row->Folder, row->PerSecurity);
    else item_->SetChannelFolder({}, false);
    // Lays the page out again for the new columns; the null event makes resizeEvent skip the base
    // handler.
    resizeEvent(nullptr);
}

void TIndexNewsFrame::SetTitle(const QString& title) { lblName_->setText(title); }

void TIndexNewsFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TIndexNewsFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    switch (msg) {
        case kFileListMessage: FillTimeList(); break;
        case kTitlesMessage: FillTitleList(); break;
        case kArticleMessage: ShowArticle(); break;
        default: break;
    }
}

void TIndexNewsFrame::FillTimeList() {
    TLList_->clear();
    TimeListCombobox_->clear();
    lblTitle_->clear();
    WebContent_->clear();
    const auto list = item_->FileList();
    // The entry for the latest titles carries page number 1, while the entries below it carry
    // their period as the value passed to SelectPage.
    if (!list->Periods.empty()) TimeListCombobox_->addItem(QStringLiteral("最新"), 1);
    for (const f10::TNewsFileList& row : list->Periods)
        TimeListCombobox_->addItem(NewsPeriodCaption(list->PeriodType, row.Period), row.Period);
    // This entry has no data attached, so currentData() is invalid and TimeChosen requests
    // nothing.
    if (list->Periods.empty()) TimeListCombobox_->addItem(QStringLiteral("日期列表为空"));
    TimeListCombobox_->setCurrentIndex(0);
    // Called directly because setCurrentIndex does not raise activated; without it the titles
    // would wait for a click.
    TimeChosen();
}

void TIndexNewsFrame::TimeChosen() {
    const QVariant page = TimeListCombobox_->currentData();
    if (page.isValid() && page.toInt() > 0) item_->SelectPage(page.toInt());
}

void TIndexNewsFrame::FillTitleList() {
    lblTitle_->clear();
    WebContent_->clear();
    const auto titles = item_->Titles();
    {
        // The block ends the fill before the first row is made current below, which triggers
        // RowChosen and with it the request for the article.
        TListFill fill(TLList_);
        for (const f10::TTitles& title : titles->Titles) {
            auto* row = new QTreeWidgetItem(TLList_, {GbText(title.Author.Text()).trimmed(), GbText(title.Title.Text()),
                                                      GbText(title.Note.Text()),
                                                      DayText(title.DateTime)});
            row->setTextAlignment(0, Qt::AlignCenter);
            row->setTextAlignment(2, Qt::AlignCenter);
            row->setTextAlignment(3, Qt::AlignCenter);
        }
    }
    // The first title's article at once.
    if (TLList_->topLevelItemCount() > 0) TLList_->setCurrentItem(TLList_->topLevelItem(0));
}

void TIndexNewsFrame::RowChosen() {
    // Rows are added in the order of Titles, so the row's position is also its index there. With
    // no current row, as after a clear, the position is -1 and nothing is requested.
    const int index = TLList_->indexOfTopLevelItem(TLList_->currentItem());
    const auto titles = item_->Titles();
    // The titles are fetched anew here and may be fewer than the rows on show, hence the upper
    // bound.
    if (index < 0 || index >= static_cast<int>(titles->Titles.size())) return;
    item_->SelectArticle(titles->Titles[static_cast<std::size_t>(index)].ArticleNo);
}

void TIndexNewsFrame::ShowArticle() {
    // Cleared before the checks, so an article without a folder or text leaves the pane blank and
    // not showing the previous one.
    WebContent_->clear();
    const std::string folder = item_->LocalFolder();
    if (folder.empty()) return;
    const auto article = item_->Article();
    if (article->Html.empty()) return;
    // The copy for other programs; the page shows the text whether or not it could be written.
    WriteTempContent(common::F10CacheFile(folder), article->Html);
    WebContent_->ShowGbHtml(article->Html);
    // Column 1 holds the title in every channel, whichever columns are hidden.
    if (QTreeWidgetItem* row = TLList_->currentItem()) lblTitle_->setText(row->text(1));
}

bool TIndexNewsFrame::eventFilter(QObject* watched, QEvent* event) {
    // Page Up and Page Down would jump to other periods in the drop-down: swallowed.
    if (watched == TimeListCombobox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) return true;
    }
    return TChildBaseFrame::eventFilter(watched, event);
}

void TIndexNewsFrame::resizeEvent(QResizeEvent* event) {
    // Null when SetKind calls this only to place the widgets.
    if (event) TChildBaseFrame::resizeEvent(event);
    const int w = width() - 2 * kNewsMargin;
    topBar_->setGeometry(kNewsMargin, 0, w, kNewsTopBarHeight);
    lblName_->setGeometry(0, 8, w - 190, 28);
    TimeListCombobox_->setGeometry(w - 112, 10, 112, 22);
    lblTimeList_->setGeometry(w - 190, 10, 76, 22);
    TLList_->setGeometry(kNewsMargin, kNewsTopBarHeight, w, kNewsListHeight);
    // The title column takes what the others leave (a column of the list without a width).
    const int top = kNewsTopBarHeight + kNewsListHeight + 8;
    // The heading bar and the article stack below the list: with a height of 500, top is 41 + 196
    // + 8 = 245, the bar ends at 272 and the article gets 500 - 245 - 27 - 20 = 208. On a low page
    // the article keeps at least 40 and may run past the lower edge.
    pnlTitle_->setGeometry(kNewsMargin, top, w, kNewsHeadingHeight);
    lblTitle_->setGeometry(4, 0, w - 8, kNewsHeadingHeight);
    WebContent_->setGeometry(kNewsMargin, top + kNewsHeadingHeight, w, std::max(40, height() - top - kNewsHeadingHeight - 20));
}

}  // namespace corvane
