// The share structure page.
#include "fundamentals/stock/ShareStructurePage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

// Each message stands for one kind of data becoming ready. The hooks set in the constructor only
// post it, and PageMessage then runs the matching fill: structure, history or date list. A fill
// reads the current data from item_ and rebuilds its widgets from scratch.
constexpr std::uint32_t WM_STRUCTURE = 1124;
constexpr std::uint32_t WM_SHARE_STRUCTURE_HISTORY = 1125;
constexpr std::uint32_t WM_SHARE_STRUCTURE_DATELIST = 1126;
constexpr int kShareStructureTitleHeight = 25;
constexpr int kRowHeight = 20;
constexpr int kPieWidth = 330;
constexpr unsigned kCellColour = 0xF9F9F9;
// A total of 0 divides by the largest single-precision value: every ratio is then a tiny number.
constexpr double kNoTotal = 3.4e38;

// StructureItems holds the indices into these two palettes. They are used unchecked, so a new
// colour index there must stay below 6 for the proportion pie and below 19 for the structure pie.
const std::array<unsigned, 6> kProportionPalette = {0x25C1FF, 0x00A5FF, 0x698CFF, 0xCBC0FF, 0x8CE6F0, 0xEAB380};
const std::array<unsigned, 19> kStructurePalette = {0x25C1FF, 0x00A5FF, 0x698CFF, 0xCBC0FF, 0x8CE6F0,
                                                    0x993366, 0xBB9191, 0xCCCCCC, 0x009999, 0x005199,
                                                    0xEEBB77, 0x5EBD2F, 0xCD5A6A, 0x504400, 0x3AAF3A,
                                                    0x5ACDA2, 0x663366, 0x99CCAA, 0x138206};

// The history chart's series: caption, colour, the row's amount.
struct THistorySeries {
    const char* caption;
    unsigned colour;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    double (*amount)(const f10::TStockGBJGChange&);
    bool alwaysShown;
};
const THistorySeries kHistorySeries[] = {
    {"流通A股", 0x00BFFF, [](const f10::TStockGBJGChange& r) { return r.TradableA; }, false},
    {"流通B股", 0xADADAD, [](const f10::TStockGBJGChange& r) { return r.TradableB; }, false},
    {"流通H股", 0x5ACDA2, [](const f10::TStockGBJGChange& r) { return r.TradableH; }, false},
    {"其他流通股", 0x7280FA, [](const f10::TStockGBJGChange& r) { return r.TradableOther; }, false},
    {"总股本", 0xEAB380, [](const f10::TStockGBJGChange& r) { return r.Total; }, true},
};

using platform::U;

// The fixed top of 4 and height of 22 match those of the combos, so captions and combos line up
// inside the 30 pixel strips. The parent owns the label.
QLabel* Caption(QWidget* parent, const char* text, int x, int width) {
    auto* label = new QLabel(U(text), parent);
    label->setGeometry(x, 4, width, 22);
    return label;
}

// The order of the two entries matters: the handlers of both combos take index 0 as change dates
// and anything else as report dates.
QComboBox* TypeCombo(QWidget* parent, const char* name, int x) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems({U("变动日期"), U("报告日期")});
    combo->setCurrentIndex(0);
    combo->setGeometry(x, 4, 90, 22);
    return combo;
}

}  // namespace

// Only an exact 0 becomes a dash; a tiny amount still goes through AmountText as a number.
QString FormatShareAmount(double amount) { return amount == 0 ? QStringLiteral("-") : AmountText(amount, 2); }

QString FormatShareRatio(double ratio) {
    if (ratio == 0) return QStringLiteral("-");
    if (ratio >= 0.001) return AmountText(ratio * 100, 2) + '%';
    return AmountText(ratio * 1000, 2) + U("‰");
}

// The position in this table is also the index into the snapshot's Amounts, so entries can't be
// reordered or inserted on their own. A level may be at most one deeper than that of the entry
// before, because FillStructure finds the parent from the order. Sums such as 流通股 have no pie
// label, as their parts are drawn instead. 非流通股 is a slice of the proportion pie only, while its
// parts go to the structure pie. The blanks ending a label separate it from the percentage added
// later.
const std::array<TStructureItem, 24>& StructureItems() {
    static const std::array<TStructureItem, 24> items = {{
        {"总股本", 0, nullptr, -1, -1},
        {"流通股", 1, nullptr, -1, -1},
        {"流通A股", 2, "流通A股  ", 0, 0},
        {"流通B股", 2, "流通B股  ", 1, 1},
        {"流通H股", 2, "流通H股  ", 2, 2},
        {"其他", 2, "其他  ", 3, 3},
        {"非流通股", 1, "非流通股  ", 4, -1},
        {"发起人股份", 2, nullptr, -1, -1},
        {"国家股", 3, "国家股  ", -1, 4},
        {"境内法人股", 3, "境内法人股  ", -1, 5},
        {"境外法人股", 3, "境外法人股  ", -1, 6},
        {"国有法人股", 3, "国有法人股  ", -1, 7},
        {"自然人持股", 3, "自然人持股  ", -1, 8},
        {"募集法人股", 2, "募集法人股  ", -1, 9},
        {"内部职工股", 2, "内部职工股  ", -1, 10},
        {"优先股", 2, "优先股  ", -1, 11},
        {"转配股", 2, "转配股  ", -1, 12},
        {"其他未流通股", 2, "其他未流通股  ", -1, 13},
        {"已发行未上市社会公众股", 1, "未上市公众股  ", 4, 14},
        {"配售法人股", 2, nullptr, -1, -1},
        {"战略投资者持有股份", 3, nullptr, -1, -1},
        {"一般法人股", 3, nullptr, -1, -1},
        {"证券投资基金持有股份", 3, nullptr, -1, -1},
        {"高管股", 2, nullptr, -1, -1},
    }};
    return items;
}

std::vector<TStructureRow> StructureRows(const f10::TStockGBJGData& data) {
    std::vector<TStructureRow> rows;
    const double total = data.Amounts[0];
    // With a total of 0, an amount of 5000 gives a ratio of about 1.5e-35, which is shown as a per
    // mille figure near 0 rather than failing on a division by zero. An amount of 0 still gives
    // "-".
    const double divisor = total == 0 ? kNoTotal : total;
    for (std::size_t i = 0; i < StructureItems().size(); ++i) {
        const TStructureItem& item = StructureItems()[i];
        const double amount = data.Amounts[i];
        // The total itself has no ratio, and it goes straight to AmountText, so a total of 0 is
        // printed as a number and not as "-".
        if (i == 0)
            rows.push_back({U(item.caption), 0, AmountText(amount, 2), QString()});
        else
            rows.push_back({U(item.caption), item.level, FormatShareAmount(amount), FormatShareRatio(amount / divisor)});
    }
    return rows;
}

// An item can give a slice to both pies, to one or to none, each pie with its own palette index.
// 流通A股 is in both, 国家股 only in the structure pie.
TStructurePies StructurePies(const f10::TStockGBJGData& data) {
    TStructurePies pies;
    for (std::size_t i = 0; i < StructureItems().size(); ++i) {
        const TStructureItem& item = StructureItems()[i];
        const double amount = data.Amounts[i];
        // Written as a negated comparison so that NaN is skipped too, along with zero and negative
        // amounts.
        if (!item.pieLabel || !(amount > 0.000001)) continue;
        if (item.structureColour >= 0)
            pies.structure.push_back({U(item.pieLabel), amount, kStructurePalette[item.structureColour]});
        if (item.proportionColour >= 0)
            pies.proportion.push_back({U(item.pieLabel), amount, kProportionPalette[item.proportionColour]});
    }
    return pies;
}

// Builds all widgets first, then the data item and its hooks, and fills last. The order matters:
// FillStructure ends in Relayout, which also measures the history list and chart, so these must
// exist before the first fill.
TGBJGFrame::TGBJGFrame() {
    SetModule(3);
    setFixedWidth(kWidth);

    pnlChange_ = new QWidget(this);
    pnlChange_->setObjectName("pnlChange");
    pnlDateList_ = new QWidget(pnlChange_);
    pnlDateList_->setObjectName("pnlDateList");
    Caption(pnlDateList_, "查询历史股本变动", 12, 110)->setFont(ViewerFont(12, true));
    Caption(pnlDateList_, "您可以按", 125, 55);
    ComboBoxDateType_ = TypeCombo(pnlDateList_, "ComboBoxDateType", 180);
    comboDateList_ = new TDateCombo(pnlDateList_);
    comboDateList_->setObjectName("comboDateList");
    comboDateList_->setGeometry(280, 4, 150, 22);
    comboDateList_->OnDateChosen = [this](std::uint32_t date) { SelectDate(date); };
    // The activated signal comes only from a choice by the user, so the setCurrentIndex call
    // inside SetDateType doesn't lead back here.
    connect(ComboBoxDateType_, &QComboBox::activated, this, [this](int index) { SetDateType(index == 0); });

    pnlPie_ = new QWidget(pnlChange_);
    pnlPie_->setObjectName("pnlPie");
    // One model serves both pies and only the title differs. FillStructure later changes the title
    // of the structure pie alone.
    TChartModel pie = PieChartModel({});
    pie.legend = true;
    pie.legendSide = Qt::AlignRight;
    pie.title = U(" 最新股本结构图 ");
    chrStructure_ = new TPageChart(pie, pnlPie_);
    chrStructure_->setObjectName("chrStructure");
    pie.title = U(" 流通、非流通股比例图 ");
    chrProportion_ = new TPageChart(pie, pnlPie_);
    chrProportion_->setObjectName("chrProportion");
    // The title bar also hands out its label through tableCaption_, which FillStructure needs to
    // name the date shown.
    tableTitle_ = NewTitleBar(pnlChange_, U(" 最新股本结构表 "), kShareStructureTitleHeight, &tableCaption_);
    TLChange_ = new QTreeWidget(pnlChange_);
    TLChange_->setObjectName("TLChange");
    TLChange_->setHeaderLabels({U("项目"), U("数量(万股)"), U("占总股本比例")});
    TLChange_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    TLChange_->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    TLChange_->setItemsExpandable(false);  // the tree never collapses
    TLChange_->setRootIsDecorated(false);
    TLChange_->setIndentation(14);
    TLChange_->setUniformRowHeights(true);
    TLChange_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TLChange_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TLChange_->setSelectionMode(QAbstractItemView::SingleSelection);
    TLChange_->setColumnWidth(0, 190);
    TLChange_->setColumnWidth(1, 110);
    // Barring expansion stops only collapsing by the user. A node collapsed from code is opened
    // again here, as Relayout reserves height for all 24 rows.
    connect(TLChange_, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* node) { node->setExpanded(true); });

    pnlHistory_ = new QWidget(this);
    pnlHistory_->setObjectName("pnlHistory");
    auto* historyTypes = new QWidget(pnlHistory_);
    historyTypes->setObjectName("pnlHistoryDateType");
    historyTypes->setGeometry(0, 0, kWidth, 30);
    Caption(historyTypes, "查询历史股本变化", 12, 110)->setFont(ViewerFont(12, true));
    Caption(historyTypes, "您可以按", 125, 55);
    ComboBoxHisotryDateType_ = TypeCombo(historyTypes, "ComboBoxHisotryDateType", 180);
    connect(ComboBoxHisotryDateType_, &QComboBox::activated, this, [this](int index) { SetHistoryType(index == 0); });
    historyTitle_ = NewTitleBar(pnlHistory_, U(" 股本结构变化一览 "), kShareStructureTitleHeight);
    TLHistory_ = new QTreeWidget(pnlHistory_);
    TLHistory_->setObjectName("TLHistory");
    TLHistory_->setHeaderLabels({U("变动日期"), U("变动原因"), U("总股本(万股)"), U("流通A股(万股)"), U("变动说明")});
    // The hidden columns take no part in the visible list, yet FillHistory still writes the two
    // amounts into columns 2 and 3.
    for (int column : {2, 3, 4}) TLHistory_->setColumnHidden(column, true);
    TLHistory_->setRootIsDecorated(false);
    TLHistory_->setUniformRowHeights(true);
    TLHistory_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TLHistory_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TLHistory_->setColumnWidth(0, 110);
    chartTitle_ = NewTitleBar(pnlHistory_, U(" 股本数量变化图 "), kShareStructureTitleHeight);
    // The lasting settings of the history chart. FillHistory later replaces only the series and
    // the value range.
    TChartModel history;
    history.legend = true;
    history.valueMarks = true;
    history.markFormat = U("###0.###");
    history.barWidth = 0.8;
    history.valueTitle = U("股本数量(单位：万股)");
    chrHistory_ = new TPageChart(history, pnlHistory_);
    chrHistory_->setObjectName("chrHistory");

    auto item = f10::NewShareStructureItem();
    // The plain pointer is taken before SetDataItem receives the item, since the local variable is
    // given up there. item_ owns nothing and is valid only while the base class keeps the item.
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(WM_STRUCTURE)](f10::TF10DataItem&) { post(); });
    item_->SetOnSideReady(f10::kHistorySide, [post = PostHook(WM_SHARE_STRUCTURE_HISTORY)](f10::TF10DataItem&) { post(); });
    item_->SetOnDatesReady([post = PostHook(WM_SHARE_STRUCTURE_DATELIST)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // The first fills run before a security is set here, so each fill has to cope with empty data.
    FillDateList();
    FillStructure();
    FillHistory();
}

void TGBJGFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

// Nothing is redrawn here; the table and pies change when WM_STRUCTURE arrives.
void TGBJGFrame::SelectDate(std::uint32_t date) { item_->SelectDate(date); }

void TGBJGFrame::SetDateType(bool changeDates) {
    // Keeps the combo in step when the call comes from code; after a choice by the user the index
    // is already right.
    ComboBoxDateType_->setCurrentIndex(changeDates ? 0 : 1);
    item_->SetDateListFile(changeDates ? f10::kChangeDatesFile : f10::kReportDatesFile);
}

void TGBJGFrame::SetHistoryType(bool changeHistory) {
    ComboBoxHisotryDateType_->setCurrentIndex(changeHistory ? 0 : 1);
    // The first two headings change at once, while the rows below them are replaced only when
    // FillHistory runs.
    TLHistory_->headerItem()->setText(0, changeHistory ? U("变动日期") : U("报告日期"));
    TLHistory_->headerItem()->setText(1, changeHistory ? U("变动原因") : U("报告类型"));
    item_->SetSideFile(f10::kHistorySide, changeHistory ? f10::kChangeHistoryFile : f10::kReportHistoryFile);
}

void TGBJGFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    switch (msg) {
        case WM_STRUCTURE: FillStructure(); break;
        case WM_SHARE_STRUCTURE_HISTORY: FillHistory(); break;
        case WM_SHARE_STRUCTURE_DATELIST: FillDateList(); break;
        default: break;
    }
}

void TGBJGFrame::FillDateList() {
    const auto dates = item_->DateList();
    // The callback is optional. An empty list leaves the export state as it was.
    if (!dates->Dates.empty() && OnExportEnabled) OnExportEnabled(true);
    comboDateList_->Fill(dates->Dates, [](std::uint32_t date) {
        return QString::fromStdString(f10::TTimeUtil::IntToDateText(date));
    });
}

void TGBJGFrame::FillStructure() {
    const auto data = item_->Data();
    TLChange_->setUpdatesEnabled(false);
    TLChange_->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const TStructureRow& row : StructureRows(*data)) {
        // The stack holds the path to the last node, so cutting it to the row's level leaves the
        // parent on top. 流通A股 at level 2 leaves two entries and hangs under 流通股; 流通B股 then drops
        // 流通A股 and gets the same parent; 非流通股 at level 1 leaves only 总股本. A jump of two levels
        // would put a null pointer on top, and the row would not enter the tree.
        parents.resize(row.level);
        auto* node = row.level == 0 ? new QTreeWidgetItem(TLChange_) : new QTreeWidgetItem(parents.back());
        node->setText(0, row.caption);
        node->setText(1, row.amount);
        node->setText(2, row.ratio);
        node->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        node->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        for (int c = 0; c < 3; ++c) {
            node->setBackground(c, WinColor(kCellColour));
            if (row.level == 0) node->setForeground(c, Qt::red);
            if (row.level == 1) node->setForeground(c, Qt::blue);
        }
        // Relayout multiplies the same row height, so the hint and the computed table height must
        // agree.
        node->setSizeHint(0, QSize(0, kRowHeight));
        parents.push_back(node);
    }
    TLChange_->expandAll();
    TLChange_->setUpdatesEnabled(true);

    // A past date's snapshot is not the newest: its captions name the date they show.
    const auto list = item_->DateList();
    const auto& dates = list->Dates;
    // A missing date or an empty list counts as newest. The test for a date of 0 or less must come
    // first, because the cast would turn a negative date into a huge one. The largest date is
    // searched for, so the list needs no order. With dates 20031231 and 20040630, a snapshot of
    // 20031231 is a past one.
    const bool newest = data->Date <= 0 || dates.empty() || static_cast<std::uint32_t>(data->Date) >= *std::max_element(dates.begin(), dates.end());
    const QString shown = newest ? QString() : U("（") + QString::fromStdString(f10::TTimeUtil::IntToDateText(data->Date)) + U("）");
    tableCaption_->setText(newest ? U(" 最新股本结构表 ") : U(" 股本结构表") + shown + ' ');
    chrStructure_->SetTitle(newest ? U(" 最新股本结构图 ") : U(" 股本结构图") + shown + ' ');

    const TStructurePies pies = StructurePies(*data);
    auto apply = [](TPageChart* pie, const std::vector<TStructureSlice>& slices) {
        // The legend gives each slice's part of the pie, with two decimals.
        double sum = 0;
        // The percentage relates to the slices drawn, not to the total capital, so it can differ
        // from the table's ratio. Slices of 30 and 10 give 75.00% and 25.00%. With no slices the
        // sum stays 0 and nothing is divided.
        for (const TStructureSlice& slice : slices) sum += std::max(0.0, slice.value);
        std::vector<TChartPoint> points;
        for (const TStructureSlice& slice : slices) {
            const double part = sum > 0 ? std::max(0.0, slice.value) / sum * 100 : 0;
            points.push_back({slice.value, slice.label + QString::number(part, 'f', 2) + '%', WinColor(slice.colour)});
        }
        pie->SetPoints(points);
    };
    apply(chrStructure_, pies.structure);
    apply(chrProportion_, pies.proportion);
    Relayout();
}

void TGBJGFrame::FillHistory() {
    const auto history = item_->Side<f10::kHistorySide>();
    const auto& rows = history->Rows;
    TLHistory_->setUpdatesEnabled(false);
    TLHistory_->clear();
    // The list runs backwards, with the last record on top, while the chart below takes the rows
    // in stored order.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        auto* node = new QTreeWidgetItem(TLHistory_);
        node->setText(0, QString::fromStdString(f10::TTimeUtil::IntToDateText(it->Date)));
        node->setText(1, U("　") + GbText(it->Reason.Text()));
        node->setText(2, AmountText(it->Total, 2));
        node->setText(3, AmountText(it->TradableA, 2));
        node->setTextAlignment(0, Qt::AlignCenter);
        for (int c = 0; c < 2; ++c) node->setBackground(c, WinColor(kCellColour));
        node->setSizeHint(0, QSize(0, kRowHeight));
    }
    TLHistory_->setUpdatesEnabled(true);

    std::vector<TChartSeries> series;
    // The maximum covers all series, including those left out of the chart below.
    double high = 0;
    for (const f10::TStockGBJGChange& row : rows)
        for (const THistorySeries& s : kHistorySeries) high = std::max(high, s.amount(row));
    // The last row decides which tradable series are shown.
    for (const THistorySeries& s : kHistorySeries) {
        // Without rows only the total remains, as a series with no points.
        if (!s.alwaysShown && (rows.empty() || !(s.amount(rows.back()) > 0))) continue;
        TChartSeries bars{TSeriesKind::HorizontalBar, U(s.caption), WinColor(s.colour), {}};
        for (const f10::TStockGBJGChange& row : rows) {
            // An amount of 0 is missing (the list shows "-"): no bar and no figure of 0.
            const double amount = s.amount(row);
            // A point is added even when the amount is missing, so every series has one point for
            // each row and the bars of a date stay together.
            bars.points.push_back({amount == 0 ? std::nan("") : amount, MonthText(row.Date), {}});
        }
        series.push_back(std::move(bars));
    }
    // Starting from the chart's present model keeps the legend, mark format, bar width and axis
    // title from the constructor.
    TChartModel model = chrHistory_->Model();
    model.series = std::move(series);
    // The axis runs past the longest bar to leave room for its figure: a maximum of 10000 gives 0
    // to 16000. Without a positive amount it is 0 to 1, so the range is never empty.
    model.valueRange = std::pair{0.0, high > 0 ? 1.6 * high : 1.0};
    chrHistory_->SetModel(model);
    Relayout();
}

// Places everything from top to bottom by the current contents; FillStructure and FillHistory both
// end with it. The tree and the history list have no scroll bars, so their heights must hold all
// rows.
void TGBJGFrame::Relayout() {
    const int header = TLChange_->header()->sizeHint().height();
    // The 24 is the number of entries in StructureItems and must change with it.
    const int tableHeight = kRowHeight * 24 + header + 2 * TLChange_->frameWidth();
    // Adds the date strip of 30, the title bar and a gap of 8 below the table.
    const int changeHeight = tableHeight + 30 + kShareStructureTitleHeight + 8;
    pnlChange_->setGeometry(0, 0, kWidth, changeHeight);
    pnlDateList_->setGeometry(0, 0, kWidth, 30);
    pnlPie_->setGeometry(0, 30, kPieWidth, changeHeight - 30);
    chrStructure_->setGeometry(0, 0, kPieWidth, pnlPie_->height() / 2 - 20);
    // The lower pie takes what the upper one leaves: of a panel 500 high, the upper gets 230 and
    // the lower 270.
    chrProportion_->setGeometry(0, chrStructure_->height(), kPieWidth, pnlPie_->height() - chrStructure_->height());
    tableTitle_->setGeometry(kPieWidth, 30, kWidth - kPieWidth, kShareStructureTitleHeight);
    TLChange_->setGeometry(kPieWidth, 30 + kShareStructureTitleHeight, kWidth - kPieWidth, tableHeight);

    const int rows = TLHistory_->topLevelItemCount();
    // An empty list keeps a height of 44. Ten rows take 200 plus the header and 4 more.
    const int listHeight = rows == 0 ? 44 : rows * kRowHeight + TLHistory_->header()->sizeHint().height() + 4;
    int bodyHeight = std::max(listHeight, 260);
    historyTitle_->setGeometry(0, 30, 380, kShareStructureTitleHeight);
    TLHistory_->setGeometry(0, 30 + kShareStructureTitleHeight, 380, listHeight);
    // The reason column takes what the date column of 110 leaves of the list's 380, less 4, which
    // is 266.
    TLHistory_->setColumnWidth(1, 380 - 110 - 4);
    chartTitle_->setGeometry(380, 30, kWidth - 380, kShareStructureTitleHeight);
    chrHistory_->setGeometry(380, 30 + kShareStructureTitleHeight, kWidth - 380, bodyHeight);
    // Five series of bars to a date are thin: the chart grows until each figure fits its bar's band.
    if (const int figures = chrHistory_->HeightForFigures(); figures > bodyHeight) {
        // bodyHeight must grow with the chart, since the heights of the panel and of the whole
        // frame are derived from it below.
        bodyHeight = figures;
        chrHistory_->setGeometry(380, 30 + kShareStructureTitleHeight, kWidth - 380, bodyHeight);
    }
    pnlHistory_->setGeometry(0, changeHeight, kWidth, 30 + kShareStructureTitleHeight + bodyHeight + 8);
    setFixedHeight(changeHeight + pnlHistory_->height() + 10);
}

}  // namespace corvane
