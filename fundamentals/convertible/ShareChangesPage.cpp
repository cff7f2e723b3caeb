// The convertible bond's share changes page: 100 % bars of the converted shares and the changes.
#include <QHeaderView>
#include <QPercentBarSeries>

#include "fundamentals/convertible/ConvertiblePages.h"
#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/PageChart.h"

namespace corvane {
namespace {

using f10::TDebt_ZZ_FEBD;

// Pixels, stacked from the top: the first title bar takes 0 to 40, the chart 40 to 257 and the
// list's title bar 257 to 297. The list panel starts there, and its height depends on the rows.
constexpr int kWidth = 614;
constexpr int kShareChangesMargin = 12;
constexpr int kShareChangesTitleHeight = 40;
constexpr int kChartHeight = 217;
constexpr int kEmptyListHeight = 53;

// The three parts of a bar, in the chart's order, with their colours ($BBGGRR).
struct TBarPart {
    const char* title;
    unsigned colour;
    // A pointer to member, so that one loop in FillData can read all three parts of a history row.
    double f10::TDebt_ZZ_FEBDHis::*value;
};
// Series p of the chart belongs to kParts[p]: the constructor adds the series in this order and
// FillData reads the values by the same index. The colours are decimal: 42495 is $00A5FF, so blue
// 0, green 165 and red 255.
constexpr TBarPart kParts[] = {
    {"期初已转份额占比", 14849616, &f10::TDebt_ZZ_FEBDHis::ConvertedBefore},
    {"本期转股份额占比", 13421772, &f10::TDebt_ZZ_FEBDHis::ConvertedNow},
    {"未转股份额占比", 42495, &f10::TDebt_ZZ_FEBDHis::Unconverted},
};

// Built on the first call and shared from then on. The constructor makes the columns from it and
// FillData the rows, so captions and values keep the same order. The reason must stay first,
// because FillData searches column 0 for the bond's rows.
const std::vector<TField<TDebt_ZZ_FEBD>>& ChangeFields() {
    using C = TDebt_ZZ_FEBD;
    constexpr Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // std::get throws when the cell holds another type, so the two date getters below convert to
    // std::int64_t explicitly.
    auto date = [](const TCell& cell) { return LongDateText(std::get<std::int64_t>(cell)); };
    // Amounts of 0 read "0.00": this list replaces no text by "-".
    static const std::vector<TField<C>> fields = {
        {{QStringLiteral("变动原因"), 80, centre, csNoDash}, TValueFormat::Text,
         [](const C& c) -> TCell { return c.Reason.Text(); }},
        {{QStringLiteral("本期转股份额(万元)"), 110, right, csNoDash}, TValueFormat::Number,
         [](const C& c) -> TCell { return c.ConvertedNow; }},
        {{QStringLiteral("期初已转份额(万元)"), 110, right, csNoDash}, TValueFormat::Number,
         [](const C& c) -> TCell { return c.ConvertedBefore; }},
        {{QStringLiteral("尚未转股份额(万元)"), 110, right, csNoDash}, TValueFormat::Number,
         [](const C& c) -> TCell { return c.Unconverted; }},
        {{QStringLiteral("变动日期"), 90, centre, csNoDash}, TValueFormat::Custom,
         [](const C& c) -> TCell { return std::int64_t{c.ChangeDate}; }, date},
        {{QStringLiteral("公告日期"), 90, centre, csNoDash}, TValueFormat::Custom,
         [](const C& c) -> TCell { return std::int64_t{c.NoticeDate}; }, date},
    };
    return fields;
}

}  // namespace

// Builds the chart without points and the list with its columns only; FillData fills both once the
// data message arrives. Layout comes last because it needs the list, its title bar and its panel.
TDebt_ZZ_FEBDFrame::TDebt_ZZ_FEBDFrame() {
    SetModule(88);
    setFixedWidth(kWidth);
    NewTitleBar(this, QStringLiteral(" 可转债份额变动 "), kShareChangesTitleHeight)->setGeometry(0, 0, kWidth, kShareChangesTitleHeight);

    pnlChart_ = NewSectionPanel(this);
    pnlChart_->setObjectName("pnlChart");
    pnlChart_->setGeometry(0, kShareChangesTitleHeight, kWidth, kChartHeight);
    TChartModel model;
    model.title = QStringLiteral("可转债份额变动示意图");
    model.margins = QMargins(5, 0, 5, 0);
    model.legend = true;
    model.legendSide = Qt::AlignRight;
    model.legendColour = WinColor(kColorBase);
    model.legendBoxWidth = 10;
    model.legendRows = 11;
    model.valueFormat = QStringLiteral("#,##0%");
    for (const TBarPart& part : kParts)
        model.series.push_back({TSeriesKind::PercentBar, QString::fromUtf8(part.title), WinColor(part.colour), {}});
    chart_ = new TPageChart(model, pnlChart_);
    chart_->setObjectName("Chart");
    chart_->setGeometry(1, 1, kWidth - 2, kChartHeight - 2);

    listTitle_ = NewTitleBar(this, QString(), kShareChangesTitleHeight);
    pnlTL_ = NewSectionPanel(this);
    pnlTL_->setObjectName("pnlTL");
    list_ = new TF10ListView(pnlTL_);
    list_->setObjectName("TLDetail");
    SetFieldColumns(list_, ChangeFields());
    // Wrapped text can make one row taller than the next; with uniform heights Qt would size every
    // row like the first.
    list_->setUniformRowHeights(false);
    list_->setWordWrap(true);
    list_->move(kShareChangesMargin, kShareChangesMargin);
    // 614 - 2 * 12 = 590, exactly the sum of the column widths in ChangeFields (80 + 3 * 110 + 2 *
    // 90). Change one and the other must follow.
    list_->setFixedWidth(kWidth - 2 * kShareChangesMargin);
    // The row colours follow the selection at once.
    connect(list_, &QTreeWidget::currentItemChanged, list_->viewport(), qOverload<>(&QWidget::update));

    auto item = f10::NewConvertibleChangesItem();
    // Taken before the item is moved into SetDataItem; item_ does not own it and only serves
    // SetInnerCode and FillData.
    item_ = item.get();
    item_->SetOnDataReady([post = PostHook(kDataMessage)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    Layout();
}

void TDebt_ZZ_FEBDFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    item_->SetInnerCode(innerCode);
}

void TDebt_ZZ_FEBDFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == kDataMessage) FillData();
}

// Null when the chart holds no percent bars, so the result needs a test.
QPercentBarSeries* TDebt_ZZ_FEBDFrame::Bars() const {
    for (QAbstractSeries* series : chart_->chart()->series())
        if (auto* bars = qobject_cast<QPercentBarSeries*>(series)) return bars;
    return nullptr;
}

QStringList TDebt_ZZ_FEBDFrame::Dates() const {
    QStringList dates;
    // FillData gives each series the same dates, so the first one stands for all. front() relies
    // on the constructor having added the series.
    for (const TChartPoint& p : chart_->Model().series.front().points) dates << p.label;
    return dates;
}

void TDebt_ZZ_FEBDFrame::FillData() {
    const std::shared_ptr<const f10::TDebt_ZZ_FEBDData> data = item_->Data();
    // Without data an empty record runs through the same steps, which clears the bars and the rows
    // of the bond shown before.
    const f10::TDebt_ZZ_FEBDData empty;
    const f10::TDebt_ZZ_FEBDData& rec = data ? *data : empty;

    // The history is stored newest first; the bars run oldest first.
    std::vector<TChartSeries> series = chart_->Model().series;
    // Edits a copy in which titles and colours stay and only the points are replaced. A history
    // row with the values 20, 5 and 75 adds one point to each of the three series, and together
    // they make one full bar.
    for (std::size_t p = 0; p < series.size(); ++p) {
        series[p].points.clear();
        for (auto row = rec.History.rbegin(); row != rec.History.rend(); ++row)
            series[p].points.push_back(
                {(*row).*(kParts[p].value),
                 QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(row->Date))),
                 {}});
    }
    chart_->SetSeries(std::move(series));

    FillRecords(list_, rec.Changes, ChangeFields());
    const QString bond = QStringLiteral("可转债");
    // Reads the text already in column 0, so it has to follow FillRecords. A matching row is
    // coloured in every column.
    for (int r = 0; r < list_->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = list_->topLevelItem(r);
        if (!row->text(0).contains(bond)) continue;
        for (int c = 0; c < list_->columnCount(); ++c) TF10ListView::SetMarkedCell(row, c, false, kBondRowColour);
    }
    Layout();
}

void TDebt_ZZ_FEBDFrame::Layout() {
    int y = kShareChangesTitleHeight + kChartHeight;
    listTitle_->setGeometry(0, y, kWidth, kShareChangesTitleHeight);
    y += kShareChangesTitleHeight;
    int height = kEmptyListHeight;
    // With rows, a list 100 high gives a panel of 100 + 24 + 15 = 139 and a page of 297 + 139 + 48
    // = 484. Without rows the page is 297 + 53 + 48 = 398 high.
    if (list_->topLevelItemCount() > 0) {
        const int listHeight = ListRowsBottom(list_);
        list_->setFixedHeight(listHeight);
        height = listHeight + 2 * kShareChangesMargin + 15;
    } else {
        // Leaves room for the header line and the frame only.
        list_->setFixedHeight(list_->header()->sizeHint().height() + 2 * list_->frameWidth());
    }
    pnlTL_->setGeometry(0, y, kWidth, height);
    setFixedHeight(y + height + 48);
}

}  // namespace corvane
