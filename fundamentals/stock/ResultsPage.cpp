// The results overview page.
#include "fundamentals/stock/ResultsPage.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/PageFormat.h"
#include "fundamentals/viewer/kit/TableFill.h"

namespace corvane {
namespace {

using f10::TStockYJZK;

// Posted by the data item's ready callback; PageMessage answers it with ShowData, which picks a
// filter and so refills the table and both charts.
constexpr std::uint32_t WM_RESULTS_SHOWDATA = 1124;
constexpr int kResultsMargin = 18;
constexpr int kResultsTitleHeight = 25;
constexpr int kTableWidth = 480;
constexpr int kResultsSpacer = 36;
// Holds the row's index in the record's Rows. With a filter on, the third row of the table need
// not be the third of the record, so ClickCell reads the index from here.
constexpr int kResultsRowIndexRole = Qt::UserRole + 60;
// WinColor takes the red part from the lowest byte: 2241535 is 0x2233FF, that is red 0xFF, green
// 0x33, blue 0x22.
constexpr unsigned kPositive = 2241535;  // red
constexpr unsigned kNegative = 40720;    // green
// Indexed by quarter - 1 through the colours of TQuarterDetail, so it needs four entries.
const std::vector<unsigned> kSlicePalette = {14849616, 5950882, 14536127, 2474495};

// This table and the next two are indexed by PeriodKind, 1 to 4 for the quarter ends and 0 for any
// other date. In kButtonTexts the index is the filter, where 0 means all periods.
const char* const kPeriodTexts[5] = {"", "一季报", "中报", "三季报", "年报"};
const char* const kLatestTexts[5] = {"", "一季季报", "中报", "三季季报", "年报"};
const char* const kQuarterTexts[5] = {"", "一季", "二季", "三季", "四季"};
const char* const kButtonTexts[5] = {"全部", "一季报", "中报", "三季报", "年报"};

// The column order is relied on elsewhere: FillPeriods charts columns 1, 2 and 3 by index,
// ClickCell answers to column 0, and the constructor renames column 1 for the bonds.
const std::vector<TField<TStockYJZK>>& PeriodFields() {
    using F = TField<TStockYJZK>;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    static const std::vector<F> fields = {
        {{QStringLiteral("报告期"), 90, Qt::AlignCenter, csLink}, TValueFormat::Custom,
         [](const TStockYJZK& r) { return TCell{std::int64_t{r.Date}}; },
         [](const TCell& c) {
             // 20010930 gives 20010930 / 10000 = 2001 and kind 3, so the cell reads "2001年三季报".
             const auto date = static_cast<std::int32_t>(std::get<std::int64_t>(c));
             return QStringLiteral("%1年").arg(date / 10000) + QString::fromUtf8(kPeriodTexts[PeriodKind(date)]);
         }},
        {{QStringLiteral("每股收益 (单位:元)"), 110, right}, TValueFormat::Number,
         [](const TStockYJZK& r) { return TCell{r.Eps}; }},
        {{QStringLiteral("当年累计净利润完成情况"), 150, right}, TValueFormat::Number,
         [](const TStockYJZK& r) { return TCell{r.YearProfit}; }},
        {{QStringLiteral("当期完成的净利润"), 0, right}, TValueFormat::Number,
         [](const TStockYJZK& r) { return TCell{r.PeriodProfit}; }},
    };
    return fields;
}

TPageChart* NewBars(QWidget* parent, QTreeWidget* rows, const QString& foot) {
    // The colour here is the series' own; ResultBars also gives each point a colour by its sign.
    TChartModel model = BarChartModel({}, TSeriesKind::HorizontalBar, {}, WinColor(kPositive));
    model.foot = foot;
    model.barOutlines = false;  // a loss's green bar with no red edge
    model.valueMarks = true;
    model.marksBeyond = true;  // each figure beyond its bar: the axis leaves it the room
    model.valueFormat = QStringLiteral("#,##0.##");
    // The figures as the list beside them writes them: two decimals each, "19,466.80".
    model.markFormat = QStringLiteral("#,##0.00");
    auto* chart = new TPageChart(model, parent);
    chart->SetRowsBeside(rows);
    return chart;
}

// The bars of the rows, a loss in green.
std::vector<TChartPoint> ResultBars(const std::vector<std::pair<QString, double>>& bars) {
    // Zero counts as positive. A NaN, which FillPeriods uses for a dash, is not below zero either
    // and takes the red, though it has no bar to show it.
    std::vector<TChartPoint> points;
    for (const auto& [label, value] : bars)
        points.push_back({value, label, WinColor(value < 0 ? kNegative : kPositive)});
    return points;
}

}  // namespace

// Looks at month and day alone: 20010630 % 10000 = 630, kind 2. Dates that are not a quarter's
// last day, 0 among them, give 0.
int PeriodKind(std::int32_t yyyymmdd) {
    switch (static_cast<std::uint32_t>(yyyymmdd) % 10000) {
        case 331: return 1;
        case 630: return 2;
        case 930: return 3;
        case 1231: return 4;
        default: return 0;
    }
}

// Takes the largest date, so the rows may come in any order. For 20010331 the result is filter 1
// with the label "2001年一季季报"; if the latest date is no quarter end, the label is the year alone
// and the filter is 0, all periods.
TLatestReport LatestReport(const std::vector<TStockYJZK>& rows) {
    std::uint32_t latest = 0;
    for (const TStockYJZK& row : rows) latest = std::max(latest, static_cast<std::uint32_t>(row.Date));
    // Reached with no rows or with dates that are all 0.
    if (latest == 0) return {0, QStringLiteral("没有数据")};
    const int kind = PeriodKind(static_cast<std::int32_t>(latest));
    return {kind, QString::number(latest / 10000) + QStringLiteral("年") + QString::fromUtf8(kLatestTexts[kind])};
}

// Walks the rows backwards and inserts each at the front, so rows, slices and colours end up in
// the record's own order.
TQuarterDetail QuarterDetail(const std::vector<TStockYJZK>& rows, int year) {
    TQuarterDetail detail;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->Date / 10000 != year) continue;
        const int quarter = PeriodKind(it->Date);
        // A single negative quarter is enough: a pie cannot show a negative share, so
        // ShowQuarterDetail then puts a message in its place.
        if (it->PeriodProfit < 0) detail.loss = true;
        const QString text = QString::fromUtf8(kQuarterTexts[quarter]);
        // A date that is no quarter end still gets a row, with an empty name, but no slice. This
        // also keeps quarter - 1 within the palette.
        if (quarter > 0) {
            detail.slices.insert(detail.slices.begin(), {text, it->PeriodProfit});
            // Added together with the slice, so the two lists stay in step. A quarter keeps its
            // colour when others are missing: with the second and fourth alone the indexes are 1
            // and 3.
            detail.colours.insert(detail.colours.begin(), quarter - 1);
        }
        detail.rows.insert(detail.rows.begin(), {text, it->PeriodProfit});
    }
    return detail;
}

// Builds all the widgets first and calls ShowData last, because that call already sets labels,
// buttons, table, charts and heights.
TYJZKFrame::TYJZKFrame(std::string_view area) {
    SetModule(7);
    setFixedWidth(kWidth);
    pnlAll_ = new QWidget(this);
    QLabel* title = nullptr;
    QWidget* titleBar = NewTitleBar(pnlAll_, QStringLiteral(" 历年收益状况对照表"), kResultsTitleHeight, &title);
    titleBar->setGeometry(0, 0, kWidth, kResultsTitleHeight);
    auto* latestCaption = new QLabel(QStringLiteral("最新报告期："), titleBar);
    latestCaption->setGeometry(170, 0, 75, kResultsTitleHeight);
    lblLastReportDate_ = new QLabel(titleBar);
    lblLastReportDate_->setObjectName("lblLastReportDate");
    lblLastReportDate_->setGeometry(245, 0, 120, kResultsTitleHeight);
    QPalette red = lblLastReportDate_->palette();
    red.setColor(QPalette::WindowText, WinColor(235));
    lblLastReportDate_->setPalette(red);
    // A button group is exclusive by default, so checking one button in SetPeriodFilter unchecks
    // the previous one.
    auto* group = new QButtonGroup(this);
    // In the bar: first quarter, interim, third quarter, annual, all.
    const int order[5] = {1, 2, 3, 4, 0};
    for (int i = 0; i < 5; ++i) {
        const int filter = order[i];
        auto* button = new QPushButton(QString::fromUtf8(kButtonTexts[filter]), titleBar);
        button->setCheckable(true);
        button->setFixedSize(75, 20);
        // Buttons are 75 wide at steps of 80. The last one, at i = 4, starts at kWidth - 93 and so
        // ends at the right margin of 18.
        button->move(kWidth - kResultsMargin - 4 * 80 - 75 + i * 80, 2);
        group->addButton(button);
        // `clicked` is not sent by setChecked, so SetPeriodFilter can check the button without
        // being called again.
        connect(button, &QPushButton::clicked, this, [this, filter] { SetPeriodFilter(filter); });
        // Stored by filter and not by place in the bar, as SetPeriodFilter looks it up.
        buttons_[filter] = button;
    }

    tlProfits_ = new TF10ListView(pnlAll_);
    tlProfits_->setObjectName("TLProfits");
    // A copy, so the changes for the bonds leave the shared list alone. FillPeriods keeps using
    // the shared one, which works because the captions and widths differ but not the order of
    // columns.
    std::vector<TField<TStockYJZK>> fields = PeriodFields();
    if (area == f10::kConvertibleArea) {
        // The bond's page names the earnings by their unit and keeps its own widths.
        fields[1].column.caption = QStringLiteral("每股收益（元）");
        const int widths[4] = {85, 60, 116, 106};
        for (int c = 0; c < 4; ++c) fields[c].column.width = widths[c];
    }
    SetFieldColumns(tlProfits_, fields);
    tlProfits_->SetCellFocus(true);
    // The height of 100 is provisional; FillPeriods sets it from the rows.
    tlProfits_->setGeometry(kResultsMargin, kResultsTitleHeight + kResultsMargin, kTableWidth, 100);
    connect(tlProfits_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        ClickCell(tlProfits_->indexOfTopLevelItem(item), column);
    });
    auto chartTitle = [this](const QString& text, int left, int width) {
        auto* label = new QLabel(text, pnlAll_);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(left, kResultsTitleHeight + kResultsMargin, width, 20);
        return label;
    };
    const int chartsLeft = kResultsMargin + kTableWidth;
    chartTitle(QStringLiteral("每股收益图"), chartsLeft, 157);
    chrEarning_ = NewBars(pnlAll_, tlProfits_, QStringLiteral("单位：元"));
    chrEarning_->setObjectName("chrEarning");
    // The text is left empty here because it depends on the filter; SetPeriodFilter writes it.
    profitTitle_ = chartTitle(QString(), chartsLeft + 157, 160);
    profitTitle_->setObjectName("pnlProfitChartTitle");
    chrProfits_ = NewBars(pnlAll_, tlProfits_, QStringLiteral("单位：百万元"));
    chrProfits_->setObjectName("chrProfits");

    // The floating panel of a year's quarters.
    pnlQuarter_ = new QFrame(this);
    pnlQuarter_->setObjectName("pnlQuarter");
    static_cast<QFrame*>(pnlQuarter_)->setFrameShape(QFrame::Box);
    SetBackground(pnlQuarter_, kColorNote);
    pnlQuarter_->setGeometry(112, 0, 385, 216);
    pnlYearTitle_ = new QLabel(pnlQuarter_);
    pnlYearTitle_->setObjectName("pnlYearTitle");
    pnlYearTitle_->setAlignment(Qt::AlignCenter);
    pnlYearTitle_->setGeometry(0, 0, 385, 24);
    SetBackground(pnlYearTitle_, kColorNoteTitle);
    auto* close = new QToolButton(pnlYearTitle_);
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    close->setGeometry(385 - 22, 2, 20, 20);
    connect(close, &QToolButton::clicked, pnlQuarter_, &QWidget::hide);
    tlQuarter_ = new TF10ListView(pnlQuarter_);
    tlQuarter_->setObjectName("TLQuarter");
    tlQuarter_->SetColumns({{QStringLiteral("报告期"), 66, Qt::AlignCenter},
                            {QStringLiteral("当期净利润（元）"), 0, Qt::AlignRight | Qt::AlignVCenter}});
    tlQuarter_->SetBands({{QStringLiteral("年度"), 0, 2}});
    // The 216 pixels of the panel are split into a title of 24, a body of 166 and a bottom bar of
    // 26; the list takes 181 of the 385 across and the pie the other 204.
    tlQuarter_->setGeometry(0, 24, 181, 216 - 24 - 26);
    TChartModel quarters = PieChartModel(QStringLiteral("各季度利润构成情况"));
    quarters.legend = true;
    quarters.legendFont = 12;
    quarters.legendColour = WinColor(kColorNote);
    chrQuarter_ = new TPageChart(quarters, pnlQuarter_);
    chrQuarter_->setObjectName("chrQuarter");
    chrQuarter_->setGeometry(181, 24, 385 - 181, 216 - 24 - 26);
    lblCannotDraw_ = new QLabel(QStringLiteral("因公司出现季节性亏损\n\n无法用构成图展示利润构成"), pnlQuarter_);
    lblCannotDraw_->setObjectName("lblCannotDraw");
    lblCannotDraw_->setAlignment(Qt::AlignCenter);
    // Covers exactly the pie's place; ShowQuarterDetail shows one of the two.
    lblCannotDraw_->setGeometry(chrQuarter_->geometry());
    lblCannotDraw_->hide();
    auto* hideBar = new QLabel(QStringLiteral("关闭该窗口"), pnlQuarter_);
    hideBar->setAlignment(Qt::AlignCenter);
    hideBar->setCursor(Qt::PointingHandCursor);
    SetBackground(hideBar, kColorBase);
    hideBar->setGeometry(0, 216 - 26, 385, 26);
    pnlQuarter_->hide();

    auto item = f10::NewResultsItem(area);
    // Kept before the move below; ShowData reads the record through this pointer, so it must be
    // set before the first call.
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(WM_RESULTS_SHOWDATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    ShowData();
}

void TYJZKFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

// A click on the page's blank areas (the quarter panel's bottom bar included) closes the panel.
void TYJZKFrame::DoClick() { pnlQuarter_->hide(); }

void TYJZKFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_RESULTS_SHOWDATA) ShowData();
}

// Takes over the item's current record and starts again from its latest period, dropping a filter
// the user had chosen.
void TYJZKFrame::ShowData() {
    pnlQuarter_->hide();
    // Held as a member because the table's rows store indexes into this very record; ClickCell
    // must look them up in the record that was shown.
    shown_ = item_->Data();
    static const f10::TStockYJZKData kEmpty;
    const f10::TStockYJZKData& rec = shown_ ? *shown_ : kEmpty;
    // Every new file shows the periods of the latest report's kind.
    const TLatestReport latest = LatestReport(rec.Rows);
    lblLastReportDate_->setText(latest.label);
    // Also fills the table and the charts, so no separate call is needed.
    SetPeriodFilter(latest.filter);
    // Export is switched on here and not off again when a later record is empty.
    if (rec.Stamp > 0 && OnExportEnabled) OnExportEnabled(true);
}

// The filter must be 0 to 4, as it indexes the buttons. The chart's title changes with it, since
// FillPeriods charts the year's running profit for one kind of period and the single period's
// profit for all of them.
void TYJZKFrame::SetPeriodFilter(int filter) {
    filter_ = filter;
    pnlQuarter_->hide();
    profitTitle_->setText(filter != 0 ? QStringLiteral("当年累计净利润完成情况") : QStringLiteral("当期完成净利润图"));
    buttons_[filter]->setChecked(true);
    FillPeriods();
}

void TYJZKFrame::FillPeriods() {
    static const f10::TStockYJZKData kEmpty;
    const f10::TStockYJZKData& rec = shown_ ? *shown_ : kEmpty;
    // Rows whose date is no quarter end stay out even under filter 0.
    auto shown = [this](const TStockYJZK& row) {
        const int kind = PeriodKind(row.Date);
        return kind != 0 && (filter_ == 0 || filter_ == kind);
    };
    {
        // The block ends the fill before the charts are set and the table's height is measured.
        TListFill fill(tlProfits_);
        const auto& fields = PeriodFields();
        for (std::size_t i = 0; i < rec.Rows.size(); ++i) {
            if (!shown(rec.Rows[i])) continue;
            auto* row = new QTreeWidgetItem(tlProfits_);
            row->setData(0, kResultsRowIndexRole, static_cast<qulonglong>(i));
            for (int c = 0; c < static_cast<int>(fields.size()); ++c) {
                row->setText(c, FieldText(fields[c], rec.Rows[i], 1));
                row->setTextAlignment(c, fields[c].column.align);
            }
        }
    }
    // A figure the table leaves out ("-") gets no bar and no figure either. A bar is its row's
    // figure as the table writes it: the chart's picture rounds a half cent up, the table's may not.
    const auto& fields = PeriodFields();
    // Reads the figure back from the table's text, so "19,466.80" loses its comma and becomes
    // 19466.8 before scaling. NaN stands for no bar. If the text does not read as a number, the
    // record's own value is used; the columns passed in must therefore hold doubles, which 1, 2
    // and 3 do.
    const auto bar = [&fields](const TStockYJZK& row, int column, double scale) {
        QString text = FieldText(fields[column], row, 1);
        if (DrawnAsDash(text.toStdString(), false)) return std::nan("");
        bool read = false;
        const double shown = text.remove(',').toDouble(&read);
        return (read ? shown : std::get<double>(fields[column].value(row))) / scale;
    };
    std::vector<std::pair<QString, double>> earnings, profits;
    // Runs from the last row to the first, so the points are in the reverse of the table's order.
    for (auto it = rec.Rows.rbegin(); it != rec.Rows.rend(); ++it) {
        if (!shown(*it)) continue;
        const QString label = MonthText(it->Date);
        earnings.emplace_back(label, bar(*it, 1, 1));
        // Column 2 is the year's running profit and column 3 the period's own, matching the title
        // set in SetPeriodFilter. The scale suits the chart's unit of a million: 25,300,000
        // becomes 25.3.
        profits.emplace_back(label, bar(*it, filter_ != 0 ? 2 : 3, 1000000.0));
    }
    chrEarning_->SetPoints(ResultBars(earnings));
    chrProfits_->SetPoints(ResultBars(profits));

    const int tableHeight = ListRowsBottom(tlProfits_);
    tlProfits_->setFixedHeight(tableHeight);
    // With few rows the charts still get a usable height. For a body of 120 they start at 63 and
    // are 136 high, ending at 199, and pnlAll_ is 217 high, which leaves the margin of 18 below
    // them.
    const int bodyHeight = std::max(tableHeight, 120);
    const int chartsTop = kResultsTitleHeight + kResultsMargin + 20;
    chrEarning_->setGeometry(kResultsMargin + kTableWidth, chartsTop, 157, bodyHeight + kResultsSpacer - 20);
    chrProfits_->setGeometry(kResultsMargin + kTableWidth + 157, chartsTop, 160, bodyHeight + kResultsSpacer - 20);
    const int allHeight = kResultsTitleHeight + kResultsMargin + bodyHeight + kResultsSpacer + kResultsMargin;
    pnlAll_->setGeometry(0, 0, kWidth, allHeight);
    // The extra 208 make room for the quarter panel, which opens beneath the clicked row and may
    // hang below the table.
    setFixedHeight(allHeight + 208);
}

// Closes the panel on any click and opens it again for a period's cell in column 0. A row of -1 or
// one past the end finds no node and ends here.
void TYJZKFrame::ClickCell(int row, int column) {
    pnlQuarter_->hide();
    QTreeWidgetItem* node = row >= 0 ? tlProfits_->topLevelItem(row) : nullptr;
    if (!node || column != 0 || !shown_) return;
    tlProfits_->setCurrentItem(node, column);
    const auto index = node->data(0, kResultsRowIndexRole).toULongLong();
    const int year = index < shown_->Rows.size() ? shown_->Rows[index].Date / 10000 : 0;
    ShowQuarterDetail(year);
    const QRect cell = tlProfits_->visualItemRect(node);
    // visualItemRect counts from the list's viewport, so the header's height and the frame are
    // added to get a position in the list before mapping it to the page. The panel's top then
    // meets the bottom of the clicked row.
    const QPoint below = tlProfits_->mapTo(this, QPoint(0, cell.bottom() + 1 + tlProfits_->header()->height() +
                                                               tlProfits_->frameWidth()));
    pnlQuarter_->move(112, below.y());
    pnlQuarter_->show();
    pnlQuarter_->raise();
}

// Fills the panel without showing it; ClickCell places and shows it afterwards.
void TYJZKFrame::ShowQuarterDetail(int year) {
    const TQuarterDetail detail = QuarterDetail(shown_ ? shown_->Rows : std::vector<TStockYJZK>{}, year);
    pnlYearTitle_->setText(QStringLiteral("%1年各季度利润构成").arg(year));
    std::vector<QColor> colours;
    // The indexes run from 0 to 3, because QuarterDetail stores a colour for real quarters alone.
    for (int index : detail.colours) colours.push_back(WinColor(kSlicePalette[index]));
    chrQuarter_->SetPoints(LabelledPoints(detail.slices, colours));
    {
        TListFill fill(tlQuarter_);
        for (const auto& [text, profit] : detail.rows) {
            auto* row = new QTreeWidgetItem(tlQuarter_);
            row->setText(0, text);
            row->setText(1, AmountText(profit));
            row->setTextAlignment(0, Qt::AlignCenter);
            row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // The list of quarters is filled in both cases, so the figures of a year with a loss can still
    // be read beside the message.
    chrQuarter_->setVisible(!detail.loss);
    lblCannotDraw_->setVisible(detail.loss);
}

}  // namespace corvane
