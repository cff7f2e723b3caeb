// The results forecast, related companies, audit opinions and related-party trades pages.
#include "fundamentals/stock/DisclosurePages.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using platform::U;
// Fills four disclosure pages from their data items. The forecast page lays out its own widgets;
// the other three give TListPage a plan of columns and a Fill function that writes the rows. When
// an item has data, its callback posts a page message, and the widgets are filled in answer to
// that message rather than inside the callback. The audit and trades pages also keep the records
// of their last fill, and a click finds its record there by row index, so rows and records must
// stay in the same order.
QString TrimmedRight(QString text) {
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}
// On the trades page this text is also the test for a cell that opens something, so the cells must
// be written with this same constant.
const QString kLinkText = QStringLiteral("点击查看");

// These two numbers serve the forecast and related companies pages. The audit and trades plans use
// 1125 for their data, so what a number means depends on the page that receives it.
constexpr std::uint32_t WM_DISCLOSURE_DATA = 1124;
constexpr std::uint32_t WM_DISCLOSURE_DATELIST = 1125;
constexpr int kDisclosureMargin = 12;

// A memo list: one column of lines, no header, no border.
QTreeWidget* NewMemoList(QWidget* parent, const char* name) {
    // Both scroll bars are switched off below, so the caller has to give the list the full height
    // of its lines or the rest is out of reach. The parent owns the list.
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderHidden(true);
    list->setColumnCount(1);
    list->setFrameShape(QFrame::NoFrame);
    list->setRootIsDecorated(false);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setWordWrap(true);
    return list;
}

// Takes the first row's height for all rows and leaves one row spare: three rows of 20 pixels give
// 20 * (3 + 1) = 80. An empty list has no row to measure, so the font's height plus 4 stands in
// and the result is one blank row.
int MemoListHeight(QTreeWidget* list) {
    const int rows = list->topLevelItemCount();
    const int row = rows > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height() + 4;
    return row * (rows + 1);
}

}  // namespace

// --- Results forecast ---------------------------------------------------------------------------

std::array<QString, 3> ForecastSummary(const f10::TStockYJYGData& data) {
    if (data.Period == 0) return {U("-"), U("-"), U("-")};
    QString period;
    // Period is a yyyymmdd number: 20041231 % 10000 gives 1231 and 20041231 / 10000 gives 2004,
    // hence "2004年年报前瞻". A month and day that end no quarter leave the second part empty, and the
    // cell shows just the year.
    switch (data.Period % 10000) {
        case 331: period = U("一季报前瞻"); break;
        case 630: period = U("中报前瞻"); break;
        case 930: period = U("三季报前瞻"); break;
        case 1231: period = U("年报前瞻"); break;
        default: break;
    }
    return {QString::number(data.Period / 10000) + U("年") + period, GbText(data.Kind.Text()),
            QString::fromStdString(f10::FormatAmount(data.PreviousEps, 2))};
}

std::array<QString, 2> ForecastTexts(const f10::TStockYJYGData& data) {
    // The blanks are cut before the test for empty, so a text made of blanks alone also gets the
    // "未公布" wording.
    const QString reason = TrimmedRight(GbText(data.Reason));
    const QString result = TrimmedRight(GbText(data.Result));
    return {reason.isEmpty() ? U("未公布原因") : reason, result.isEmpty() ? U("未公布结果") : result};
}

TYJYGFrame::TYJYGFrame(std::string_view area) {
    SetModule(10);
    setFixedWidth(kWidth);
    SetBackground(this, kColorBase);
    QLabel* title = nullptr;
    auto* titleBar = NewTitleBar(this, U(" 业绩预告 "), 41, &title);
    titleBar->setObjectName("pnlTitle");
    titleBar->setGeometry(0, 0, kWidth, 41);
    auto* dateLabel = new QLabel(area == f10::kConvertibleArea ? U(" 预告日期 ") : U(" 公告日期 "), titleBar);
    dateLabel->setObjectName("Label2");
    // The label sits just left of the combo: with a width of 833 the combo starts at 833 - 12 -
    // 121 = 700, and the label runs from 620 to 698.
    dateLabel->setGeometry(kWidth - kDisclosureMargin - 121 - 80, 0, 78, 41);
    dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ComboDateList_ = new TDateCombo(titleBar);
    ComboDateList_->setObjectName("ComboDateList");
    ComboDateList_->setGeometry(kWidth - kDisclosureMargin - 121, 10, 121, 22);
    // Choosing a date asks the item for it and draws nothing here; the page is written again when
    // the data message comes.
    ComboDateList_->OnDateChosen = [this](std::uint32_t date) { item_->SelectDate(date); };

    TLSummary_ = new TF10ListView(this);
    TLSummary_->setObjectName("TLSummary");
    TLSummary_->SetColumns({{U("报告期"), 159, Qt::AlignCenter},
                            {U("预告类型"), 252, Qt::AlignCenter},
                            {U("上期每股收益(元)"), 0, Qt::AlignRight | Qt::AlignVCenter}});
    TLSummary_->SetDashZeros(true);
    // The single summary row is made once, here. ShowData rewrites it through topLevelItem(0), so
    // it has to exist before the ShowData call at the end of the constructor.
    auto* summary = new QTreeWidgetItem(TLSummary_);
    if (area == f10::kConvertibleArea) {
        // The bond's summary cells may be retyped (a double click or F2); an edit changes only
        // what is shown, the next fill writes the forecast again.
        summary->setFlags(summary->flags() | Qt::ItemIsEditable);
        TLSummary_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    }
    reasonTitle_ = NewTitleBar(this, U(" 预告业绩改变原因"), 30);
    TLReason_ = NewMemoList(this, "TLReason");
    effectTitle_ = NewTitleBar(this, U(" 预告业绩结果"), 30);
    TLEffect_ = NewMemoList(this, "TLEffect");

    auto item = f10::NewForecastItem(area);
    // SetDataItem takes ownership below, so the typed pointer must be read before the move. It
    // does not own the item.
    item_ = item.get();
    item_->SetOnDatesReady([post = PostHook(WM_DISCLOSURE_DATELIST)](f10::TF10DataItem&) { post(); });
    item_->SetOnDataReady([post = PostHook(WM_DISCLOSURE_DATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // Shows the item's initial state, so that the page has its texts and a height before a
    // security is set.
    ShowData();
}

void TYJYGFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TYJYGFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_DISCLOSURE_DATELIST) FillDates();
    if (msg == WM_DISCLOSURE_DATA) ShowData();
}

void TYJYGFrame::FillDates() {
    const bool any = ComboDateList_->Fill(item_->DateList()->Dates, [](std::uint32_t date) {
        return QString::fromStdString(f10::TTimeUtil::IntToDateText(date));
    });
    // With dates in the combo the page waits for the data message. An empty list offers no date to
    // choose, so the page is refreshed at once and does not keep the earlier security's forecast.
    if (!any) ShowData();
}

void TYJYGFrame::ShowData() {
    const auto data = item_->Data();
    const auto summary = ForecastSummary(*data);
    QTreeWidgetItem* row = TLSummary_->topLevelItem(0);
    for (int c = 0; c < 3; ++c) {
        row->setText(c, summary[c]);
        row->setTextAlignment(c, TLSummary_->Columns()[c].align);
    }
    const auto texts = ForecastTexts(*data);
    FillTreeListFromMemo(texts[0], TLReason_);
    FillTreeListFromMemo(texts[1], TLEffect_);
    // Has to follow the fills, because the heights are computed from the rows now in the lists.
    Relayout();
}

// Stacks the parts from the top with y as the running edge. With a summary 60 high and both memo
// lists 40 high: the summary is at 41, the reason's title at 41 + 60 + 8 = 109, its list at 151,
// the result's title at 203, its list at 245, and the page ends at 297 + 41 = 338.
void TYJYGFrame::Relayout() {
    int y = 41;
    const int width = kWidth - 2 * kDisclosureMargin;
    TLSummary_->setGeometry(kDisclosureMargin, y, width, TLSummary_->height());
    // The height is fixed before the next line reads it; the parts below would otherwise be placed
    // by the height of the previous fill.
    TLSummary_->setFixedHeight(TLSummary_->ContentHeight(40));
    y += TLSummary_->height() + 8;
    for (auto [title, list] : {std::pair{reasonTitle_, TLReason_}, std::pair{effectTitle_, TLEffect_}}) {
        title->setGeometry(0, y, kWidth, 30);
        y += 30 + 12;
        list->setGeometry(kDisclosureMargin, y, width, MemoListHeight(list));
        y += list->height() + 12;
    }
    setFixedHeight(y + 41);
}

// --- Related companies ----------------------------------------------------------------------------

int RelatedCompare(const QString& a, const QString& b, int column) {
    if (column == 1 || column == 2) {
        const auto number = [](const QString& text) {
            QString digits = text.section(QLatin1Char('%'), 0, 0);
            digits.remove(QLatin1Char(','));
            return digits.trimmed().toDouble();
        };
        const double x = number(a), y = number(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Comparing the UTF-8 bytes orders the texts by code point, which is not a dictionary or
    // pinyin order but is the same under every locale.
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return x < y ? -1 : (x > y ? 1 : 0);
}

namespace {

// A row of the related companies that sorts by RelatedCompare.
class TRelatedRowItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The tree's sort calls this operator. It states the ascending order alone; for a descending
    // sort Qt turns the comparison round. An item outside a tree has no sort column and compares
    // by column 0.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return RelatedCompare(text(column), other.text(column), column) < 0;
    }
};

// Runs as the argument of the base's constructor, before the page's own members exist, so it must
// not depend on them. The column order is relied on elsewhere: FillRows writes cells 0 to 3 in
// this order, and RelatedCompare reads columns 1 and 2 as percentages.
TListPagePlan RelatedPlan() {
    TListPagePlan plan;
    plan.module = 8;
    plan.width = 833;
    plan.title = U(" 关联公司 ");
    plan.dates = true;
    plan.dateCaption = U(" 变动日期 ");
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    plan.columns = {{U("关联方名称"), 0},
                    {U("本公司所占关联方股权比例"), 170, right},
                    {U("关联方占本公司股权比例"), 170, right},
                    {U("与本公司关联关系"), 150, Qt::AlignCenter}};
    plan.emptyHeight = 52;
    plan.dateListMessage = WM_DISCLOSURE_DATELIST;
    plan.dataMessage = WM_DISCLOSURE_DATA;
    return plan;
}

}  // namespace

TGLGSFrame::TGLGSFrame() : TListPage(RelatedPlan()) {
    List()->setObjectName("TLList");
    // The columns keep their widths: a long name or relation wraps and its row grows, at whatever
    // width the list has.
    List()->setUniformRowHeights(false);
    List()->setWordWrap(true);
    item_ = TakeDatedItem(f10::NewRelatedCompaniesItem());
    // The combo's entries show the year and the report period: 20041231 gives 2004, followed by
    // the item's period text.
    DateText = [](std::uint32_t date) {
        return QString::number(date / 10000) + QString::fromStdString(f10::TF10DataItem::ReportPeriodText(date));
    };
    Fill = [this](TF10ListView* list, double) { FillRows(list); };
    // A header sends sectionClicked for clickable sections, so the connection below depends on
    // this.
    List()->header()->setSectionsClickable(true);
    connect(List()->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortBy(column); });
}

void TGLGSFrame::SortBy(int column) {
    if (column <= 0 || column > 3) return;
    // The first click on a column sorts descending, the next one ascending, and so on in turn;
    // another column starts at descending again. Clicks on 1, 1, 2 give descending, ascending,
    // descending. The order is worked out before sortColumn_ changes, because it compares with the
    // previous column.
    order_ = column == sortColumn_ && order_ == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    sortColumn_ = column;
    List()->sortItems(column, order_);
}

void TGLGSFrame::FillRows(TF10ListView* list) {
    TListFill fill(list);
    const auto data = item_->Data();
    for (const f10::TStockGLGS& rec : data->Rows) {
        // This item type brings RelatedCompare into the sort. A plain tree item would compare the
        // shares as text and put "9.50%" above "51.00%".
        auto* row = new TRelatedRowItem(list);
        row->setText(0, GbText(rec.Name.Text()));
        row->setText(1, QString::fromStdString(f10::FormatAmount(rec.OwnShare, 2)) + U("%"));
        row->setText(2, QString::fromStdString(f10::FormatAmount(rec.TheirShare, 2)) + U("%"));
        row->setText(3, GbText(rec.Relation.Text()));
        for (int c = 0; c < 4; ++c) row->setTextAlignment(c, list->Columns()[c].align);
    }
    // The new rows stand in the order of the data, so the earlier sort is forgotten and the next
    // click on any sortable column starts at descending.
    sortColumn_ = -1;
}

// --- Audit opinions -------------------------------------------------------------------------------

QString AuditDetailTitle(const QString& period, const QString& name, std::string_view area) {
    return period + U(" ") + name + (area == f10::kConvertibleArea ? U("公司审计结果说明") : U("审计结果说明"));
}

namespace {

// The heading's height above the explanation and the height of the firm's strip below it. ClickRow
// adds both to the height of the lines to size the panel.
constexpr int kAuditDetailTop = 33;
constexpr int kAuditDetailBottom = 43;
constexpr int kAuditDetailGap = 48;  // the picture band between the list and the detail

TListPagePlan AuditPlan(std::string_view area) {
    TListPagePlan plan;
    plan.module = 9;
    plan.width = 833;
    plan.title = U(" 审计意见");
    plan.columns = {{U("报告期"), 94, Qt::AlignCenter},
                    {U("会计师事务所"), 250, Qt::AlignCenter},
                    {U("审计结果类别"), 138, Qt::AlignCenter},
                    {U("注册会计师"), 0, Qt::AlignCenter},
                    {U("审计结果说明"), 97, Qt::AlignCenter}};
    if (area == f10::kConvertibleArea) {
        // The bond's page is narrower, yet its firm column is wider. The column is changed by
        // index, so the firm has to stay second in the list above.
        plan.width = 765;
        plan.columns[1].width = 321;
    }
    plan.emptyHeight = 56;
    plan.dataMessage = 1125;
    return plan;
}

}  // namespace

// The area is kept because the detail's heading is worded by it at each click. It is a
// string_view, so the characters passed in must outlive the page.
TSJYJFrame::TSJYJFrame(std::string_view area) : TListPage(AuditPlan(area)), area_(area) {
    List()->setObjectName("TLAudit");
    // A long firm or accountants' name wraps in its column and its row grows.
    List()->setUniformRowHeights(false);
    List()->setWordWrap(true);
    const int width = Plan().width;
    // The frame shape can be set on a QFrame but not through pnlMemo_, which is a plain QWidget
    // pointer, hence the local variable.
    auto* memo = new QFrame;
    memo->setFrameShape(QFrame::Box);
    pnlMemo_ = memo;
    pnlMemo_->setObjectName("pnlMemo");
    SetBackground(pnlMemo_, kColorBase);
    pnlMemoTop_ = new QLabel(U("审计结果说明"), pnlMemo_);
    pnlMemoTop_->setObjectName("pnlMemoTop");
    pnlMemoTop_->setFont(ViewerFont(16));
    pnlMemoTop_->setStyleSheet(QStringLiteral("color: maroon; padding-left: 12px;"));
    SetBackground(pnlMemoTop_, 15138800);
    pnlMemoTop_->setGeometry(0, 0, width, kAuditDetailTop);
    auto* hide = new QToolButton(pnlMemo_);
    hide->setObjectName("btnHide");
    hide->setAutoRaise(true);
    hide->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    // On a page 833 wide the button starts at 833 - 62 - 12 = 759, which leaves 12 pixels at the
    // right edge; its top is (33 - 22) / 2 = 5, centred in the heading.
    hide->setGeometry(width - 62 - 12, (kAuditDetailTop - 22) / 2, 62, 22);
    // HideDetail closes the panel without touching the page's layout, so Refit has to follow it
    // here as it does in SetInnerCode and ClickRow.
    connect(hide, &QToolButton::clicked, this, [this] {
        HideDetail();
        Refit();
    });
    TLContent_ = NewMemoList(pnlMemo_, "TLContent");
    TLContent_->setFont(ViewerFont(14));
    TLContent_->setUniformRowHeights(false);
    pnlMemoBottom_ = new QLabel(pnlMemo_);
    pnlMemoBottom_->setObjectName("pnlMemoBottom");
    pnlMemoBottom_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pnlMemoBottom_->setStyleSheet(QStringLiteral("padding: 4px 12px;"));
    pnlMemo_->hide();
    SetTail(pnlMemo_, kAuditDetailGap);

    auto item = f10::NewAuditItem(area);
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(Plan().dataMessage)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    Fill = [this](TF10ListView* list, double) { FillRows(list); };
    // The signal hands over an item and ClickRow wants a row number. The index leads to the right
    // record as long as this list is not sorted; an item that is not at the top level gives -1,
    // which ClickRow treats as no row.
    connect(List(), &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { ClickRow(List()->indexOfTopLevelItem(item)); });
}

// The open detail belongs to the previous security, so it is closed before the code changes.
void TSJYJFrame::SetInnerCode(std::int64_t innerCode) {
    HideDetail();
    TListPage::SetInnerCode(innerCode);
    Refit();
}

void TSJYJFrame::HideDetail() {
    TLContent_->clear();
    pnlMemoTop_->clear();
    pnlMemoBottom_->clear();
    pnlMemo_->hide();
}

void TSJYJFrame::FillRows(TF10ListView* list) {
    // The rows are about to be replaced, and an open detail would explain a row that is no longer
    // there.
    HideDetail();
    TListFill fill(list);
    // Holding the records here keeps them alive and matched to the rows on screen, even if the
    // item moves on to other data before the next fill.
    shown_ = item_->Data();
    for (const f10::TStockSJYJ& rec : shown_->Rows) {
        // An explanation of blanks alone counts as none and gets "-" without a link. ClickRow
        // makes the same test, and the two must agree, or a link would open nothing.
        const bool explained = !TrimmedRight(GbText(rec.Explanation)).isEmpty();
        auto* row = new QTreeWidgetItem(list, {QString::fromStdString(f10::TTimeUtil::ReportPeriodName(rec.Date)),
                                               GbText(rec.Firm.Text()), GbText(rec.Kind.Text()),
                                               GbText(rec.Accountants.Text()), explained ? kLinkText : U("-")});
        for (int c = 0; c < 5; ++c) row->setTextAlignment(c, Qt::AlignCenter);
        TF10ListView::SetLinkCell(row, 4, explained);
    }
}

// Closes the detail first and reopens it if the row has an explanation. A row without one, or an
// index outside the records, therefore just closes the panel. shown_ is null until the first fill,
// so it is tested before its rows.
void TSJYJFrame::ClickRow(int row) {
    HideDetail();
    if (shown_ && row >= 0 && row < static_cast<int>(shown_->Rows.size())) {
        const f10::TStockSJYJ& rec = shown_->Rows[row];
        const QString text = GbText(rec.Explanation);
        if (!TrimmedRight(text).isEmpty()) {
            QTreeWidgetItem* node = List()->topLevelItem(row);
            List()->setCurrentItem(node);
            pnlMemoTop_->setText(AuditDetailTitle(node->text(0), GbText(shown_->Name.Text()), area_));
            pnlMemoBottom_->setText(node->text(1) + U("　　　　　　"));
            const int width = Plan().width;
            // The width comes before the text because the height of a wrapped line depends on it:
            // 833 - 24 = 809 on the share's page, 765 - 24 = 741 on the bond's.
            TLContent_->setColumnWidth(0, width - 2 * kDisclosureMargin);
            TLContent_->setFixedWidth(width - 2 * kDisclosureMargin);
            FillTreeListFromMemo(text, TLContent_);
            // The rows must be fitted to their wrapped text before their bottom edge is measured;
            // the list, the firm's strip and the panel are all sized from that measure. With lines
            // of 100 the list takes 33 to 133, the firm 133 to 176, and the panel is 176 high.
            FitRowsToText(TLContent_);
            const int lines = ListRowsBottom(TLContent_);
            TLContent_->setGeometry(kDisclosureMargin, kAuditDetailTop, width - 2 * kDisclosureMargin, lines);
            pnlMemoBottom_->setGeometry(0, kAuditDetailTop + lines, width, kAuditDetailBottom);
            pnlMemo_->resize(width, kAuditDetailTop + lines + kAuditDetailBottom);
            pnlMemo_->show();
        }
    }
    // Reached on every path, since the panel may have closed, opened or changed its height.
    Refit();
}

// --- Related-party trades -----------------------------------------------------------------------

TTradeAmounts TradeAmounts(const std::vector<f10::TStockGLJY>& rows) {
    TTradeAmounts amounts;
    // Compares each row's unit with the first one's. Without rows all_of is true and front() is
    // not reached, so an empty list counts as having one unit and gets the label with "元" and no
    // cells.
    const bool oneUnit = std::all_of(rows.begin(), rows.end(), [&](const f10::TStockGLJY& row) {
        return row.Unit.Text() == rows.front().Unit.Text();
    });
    for (const f10::TStockGLJY& row : rows) {
        QString cell = QString::fromStdString(f10::FormatAmount(row.Amount, 2));
        // With the units 元, 元 and 美元 each cell carries its own unit, those in 元 too, and the label
        // is cleared below, since no single unit would be true of the whole column.
        if (!oneUnit) cell += GbText(row.Unit.Text());
        amounts.cells.push_back(cell);
    }
    amounts.unitLabel = U(" 单位：") + (rows.empty() ? U("元") : GbText(rows.front().Unit.Text()));
    if (!oneUnit) amounts.unitLabel.clear();
    return amounts;
}

namespace {

TListPagePlan TradesPlan(std::string_view area) {
    TListPagePlan plan;
    plan.module = 11;
    plan.width = 833;
    plan.title = U(" 关联交易揭示 ");
    const auto centre = Qt::AlignCenter;
    // The content column must stay at index 5: FillRows puts the link there and ClickCell answers
    // to that column alone.
    plan.columns = {{U("公告日期"), 80, centre},
                    {U("关联方名称"), 160, centre},
                    {U("与本公司关联关系"), 0, centre},
                    {U("关联交易类型"), 150, centre},
                    {U("关联交易涉及金额"), 140, Qt::AlignRight | Qt::AlignVCenter, csNoDash},
                    {U("交易内容"), 60, centre}};
    if (area == f10::kConvertibleArea) {
        plan.width = 714;
        plan.title = U(" 关联交易揭示");
    }
    plan.emptyHeight = 53;
    plan.cellFocus = true;
    plan.note = U("详细交易内容");
    plan.dataMessage = 1125;
    return plan;
}

}  // namespace

TGLJYFrame::TGLJYFrame(std::string_view area) : TListPage(TradesPlan(area)) {
    List()->setObjectName("TLDetail");
    // The columns keep their widths: a long party, relation or kind wraps and its row grows.
    List()->setUniformRowHeights(false);
    List()->setWordWrap(true);
    // The unit label joins the title in its bar. This relies on the title's parent having a
    // layout, as the label is added to it below.
    lblDataUnit_ = new QLabel(U(" 单位：元"), TitleLabel()->parentWidget());
    lblDataUnit_->setObjectName("lblDataUnit");
    TitleLabel()->parentWidget()->layout()->addWidget(lblDataUnit_);
    auto item = f10::NewRelatedTradesItem(area);
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(Plan().dataMessage)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    Fill = [this](TF10ListView* list, double) { FillRows(list); };
    connect(List(), &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int column) { ClickCell(List()->indexOfTopLevelItem(item), column); });
}

void TGLJYFrame::FillRows(TF10ListView* list) {
    TListFill fill(list);
    // Kept for ClickCell, which reads the content from these records by row index, so the list
    // must not be reordered after the fill.
    shown_ = item_->Data();
    const TTradeAmounts amounts = TradeAmounts(shown_->Rows);
    lblDataUnit_->setText(amounts.unitLabel);
    // Rows in different units give an empty label, which is hidden so that it takes no room in the
    // title bar.
    lblDataUnit_->setVisible(!amounts.unitLabel.isEmpty());
    // Counts by index because amounts.cells runs parallel to the records, one cell for each row.
    for (std::size_t r = 0; r < shown_->Rows.size(); ++r) {
        const f10::TStockGLJY& rec = shown_->Rows[r];
        const bool content = !GbText(rec.Content).trimmed().isEmpty();
        auto* row = new QTreeWidgetItem(list, {QString::fromStdString(f10::TTimeUtil::IntToDateText(rec.Date)),
                                               GbText(rec.Party.Text()), GbText(rec.Relation.Text()),
                                               GbText(rec.TradeKind.Text()), amounts.cells[r],
                                               content ? kLinkText : U("-")});
        for (int c = 0; c < 6; ++c) row->setTextAlignment(c, list->Columns()[c].align);
        TF10ListView::SetLinkCell(row, 5, content);
    }
}

void TGLJYFrame::ClickCell(int row, int column) {
    // Any click first closes the open note, including one on another column or on a row without
    // content.
    Note()->hide();
    if (!shown_ || row < 0 || row >= static_cast<int>(shown_->Rows.size()) || column != 5) return;
    QTreeWidgetItem* node = List()->topLevelItem(row);
    // A cell showing "-" has no content to open. FillRows decided this from the trimmed text, so
    // the record need not be tested again.
    if (node->text(5) != kLinkText) return;
    List()->setCurrentItem(node, column);
    Note()->ShowNote(GbText(shown_->Rows[row].Content).trimmed());
    // visualItemRect answers in the viewport's coordinates, and the viewport lies below the
    // header; adding its position gives coordinates of the list itself. The rectangle spans the
    // whole row, not just the clicked cell.
    const QRect cell = List()->visualItemRect(node).translated(List()->viewport()->pos());
    PlaceNote(cell, false);
}

}  // namespace corvane
