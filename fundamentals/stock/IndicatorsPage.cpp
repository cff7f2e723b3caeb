// The key financial indicators page.
#include "fundamentals/stock/IndicatorsPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cmath>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "fundamentals/viewer/kit/DateCombo.h"
#include "fundamentals/viewer/kit/ListView.h"
#include "fundamentals/viewer/kit/NotePanel.h"
#include "fundamentals/viewer/kit/PageChart.h"
#include "fundamentals/viewer/kit/TitledFloat.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

// The data item's callbacks post these two messages, and PageMessage turns them into ShowDates and
// ShowData. They must stay distinct, because PageMessage tells the two cases apart by number
// alone.
constexpr std::uint32_t WM_INDICATORS_DATELIST = 1124;
constexpr std::uint32_t WM_INDICATORS_DATA = 1125;
// Both colours are written $BBGGRR, with blue in the high byte: $25C1FF has red FF, green C1 and
// blue 25. They go through WinColor before a chart gets them.
constexpr unsigned kOrange = 2474495;  // $25C1FF
constexpr unsigned kBlue = 14849616;   // $E29650
// The figure that stands for "no value". IndicatorText honours it only for cells with
// unavailableAt9999 set, while SharePie treats it as missing for whichever cell it is given.
constexpr double kNotAvailable = 9999;
constexpr int kIndicatorsMargin = 12;
constexpr int kIndicatorsTitleHeight = 41;
constexpr int kBandHeight = 22;
constexpr int kIndicatorsSpacer = 13;
constexpr int kCaptionWidth = 120;
constexpr int kFloatTitleHeight = 21;
constexpr int kFloatBottomHeight = 26;
// The height of the history part when the share pie stands below it in the same float. Without the
// pie, ShowFloat gives the history the whole body instead.
constexpr int kHistoryHeight = 152;

using platform::U;

// clang-format off
constexpr TIndicatorCell kCells[] = {
        {0, 0, 1, 8, "每股收益(元)", TIndicatorFormat::PerShare, TIndicatorPopup::None, false,
         ""},
        {0, 1, 1, 16, "每股收益-摊薄(元)", TIndicatorFormat::PerShare, TIndicatorPopup::None, false,
         ""},
        {0, 2, 1, 24, "每股收益-扣除(元)", TIndicatorFormat::PerShare, TIndicatorPopup::None, false,
         ""},
        {0, 3, 1, 32, "每股资本公积金(元)", TIndicatorFormat::PerShare, TIndicatorPopup::None, false,
         ""},
        {0, 4, 1, 40, "每股盈余公积金(元)", TIndicatorFormat::PerShare, TIndicatorPopup::None, false,
         ""},
        {0, 0, 3, 48, "每股净资产(元)", TIndicatorFormat::PerShare, TIndicatorPopup::None, false,
         ""},
        {0, 1, 3, 56, "每股净资产-调整(元)", TIndicatorFormat::PerShare, TIndicatorPopup::None, false,
         ""},
        {0, 2, 3, 64, "每股现金含量(元)", TIndicatorFormat::PerShare, TIndicatorPopup::None, false,
         ""},
        {0, 3, 3, 72, "每股未分配利润(元)", TIndicatorFormat::PerShare, TIndicatorPopup::None, false,
         ""},
        {0, 4, 3, 80, "每股可分配利润(元)", TIndicatorFormat::PerShare, TIndicatorPopup::None, false,
         ""},
        {1, 0, 1, 88, "净资产收益率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "净资产收益率=净利润÷净资产×100％ 这个指标考察净资产对于利润的贡献程度，表示股东资产获取回报的程度，数值越高越好"},
        {1, 1, 1, 112, "资产利润率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "资产利润率=总利润÷总资产×100％ 这个指标代表总资产获取回报的程度，数值越高越好"},
        {1, 2, 1, 184, "净利润率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "净利润率=净利润÷主营业务收入×100％ 表明企业主业的盈利能力"},
        {1, 0, 3, 208, "净资产收益率-加权*", TIndicatorFormat::Percent, TIndicatorPopup::None, false,
         "净资产收益率-加权(%)=净利润÷经过加权调整后的净资产×100％ 比净资产收益率更能贴切表现出净资产对于利润的贡献程度，数值越高越好"},
        {1, 1, 3, 136, "资产净利率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "资产净利率=净利润÷总资产×100％ 这个指标表示总资产的获纯利的程度，数值越高越好"},
        {1, 2, 3, 160, "净资产收益率增长率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "考察净资产收益率增长的程度，保持稳定的数值或者持续增长表明企业处于良性发展阶段，如果这个数值在下降，则表明企业增长的速度在放缓"},
        {2, 0, 1, 224, "主营收入增长率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "主营收入增长率=(本期主营业务收入-上期主营业务收入)÷上期主营业务收入×100％ 从公司主业增长状况考察企业的成长性，这个数值越高越好"},
        {2, 1, 1, 248, "税前利润增长率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "税前利润增长率=(本期利润总额-上期利润总额)÷上期利润总额×100％ 从公司利润总额增长状况考察企业的成长性，这个数值越高越好"},
        {2, 2, 1, 272, "总资产增长率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "总资产增长率=(本期总资产-上期总资产)÷上期总资产×100％ 从公司总资产增长状况考察企业的成长性，这个数值越高越好"},
        {2, 0, 3, 296, "主营利润增长率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "主营利润增长率=(本期主营利润-上期主营利润)÷上期主营利润×100％ 从公司主业利润增长状况考察企业的成长性，这个数值越高越好"},
        {2, 1, 3, 320, "净利润增长率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "净利润增长率=(本期净利润-上期净利润)÷上期净利润×100％ 从公司净利润增长状况考察企业的成长性，这个数值越高越好"},
        {2, 2, 3, 344, "股东权益增长率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "股东权益增长率=(本期股东权益-上期股东权益)÷上期股东权益×100％ 从公司股东权益增长状况考察企业的成长性，这个数值越高越好"},
        {3, 0, 1, 368, "经营毛利率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "经营毛利率=主营业务利润÷主营业务收入×100％ 考察公司主业的获利能力，这是企业利润的基础，数值越高表明公司主业获利能力越高"},
        {3, 1, 1, 392, "经营净利率", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         ""},
        {3, 0, 3, 416, "主营成本比例*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "主营成本比例=主营业务成本÷主营业务收入×100％ 考察公司主业取得一份收入需要付出的代价，这个比例越低越好"},
        {3, 1, 3, 440, "主营业务可靠性比例*", TIndicatorFormat::Percent, TIndicatorPopup::History, true,
         "主营业务可靠性比例=销售商品提供劳务收到的现金÷主营业务收入×100％表明主营业务收入当中得到可靠的现金收入支持的比例"},
        {4, 0, 1, 464, "营业费用比例*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "营业费用比例=营业费用÷主营业务收入×100％ 考察公司取得单位营业额需要支出的营业费用，这个比例越小越好"},
        {4, 1, 1, 488, "财务费用比例*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "财务费用比例=财务费用÷主营业务收入×100％ 考察公司取得单位营业额需要支出的财务费用，这个比例越小越好"},
        {4, 2, 1, 512, "应收账款周转率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "应收账款周转率=主营业务收入÷应收账款平均余额 这个比率代表按照公司当前的销售情况，考察应收账款的周转次数，表明公司在销售方面对赊账的管理能力，这个比率越高表明公司在这个方面的状况越好"},
        {4, 3, 1, 536, "存货周转率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "存货周转率=主营业务收入÷存货平均余额 表明公司存货管理情况，代表在当前销售状况下，存货在一年内的平平均周转次数，这个数值越高越好，考察历史情况，这个数值变化的趋势最好是向上。"},
        {4, 0, 3, 560, "管理费用比例*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "管理费用比例=管理费用÷主营业务收入×100％ 考察公司取得单位营业额需要支出的管理费用，这个比例越小越好"},
        {4, 1, 3, 584, "总资产周转率*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "总资产周转率=主营业务收入÷总资产 这个比率代表按照公司当前的销售情况，公司全部资产每年可以周转多少次，这个比率越高表明公司经营的状况越好"},
        {4, 2, 3, 608, "应收款周转(天)*", TIndicatorFormat::Number, TIndicatorPopup::None, false,
         "应收账款周转天=365×应收账款平均余额÷主营业务收入 近似代表应收账款回收所需要平均天数，表明公司在销售方面对赊账的管理能力，这个数值越低表明公司在这个方面的状况越好"},
        {4, 3, 3, 616, "存货周转(天)*", TIndicatorFormat::Number, TIndicatorPopup::None, false,
         "存货周转天数=365×存货平均余额÷主营业务收入  代表存货周转一次所需要的天数，数值越小，表明企业存货管理得水平越高"},
        {5, 0, 1, 624, "主营收入现金含量*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "主营收入现金含量=销售商品提供劳务收到的现金÷主营业务收入×100％ 表明主业收入获得现金支持程度，在85％～130％比较合理，过低则存在收入虚构的可能。过高，可能为收回以前年度应收款所致，或有主业收入隐匿的可能，请分析预收账款在内的和收入相关科目"},
        {5, 0, 3, 648, "净利润现金含量*", TIndicatorFormat::Percent, TIndicatorPopup::History, false,
         "净利润现金含量=经营性现金流量净额÷净利润×100％ 表明净利润获得现金支持程度，反应净利润的可靠程度。在85％～130％之间比较合理，过低，则利润可靠性不高。过高，可能为收回以前年度应收款所致，或有利润隐匿的可能，请分析包含预收账款在内的和主业收入相关科目"},
        {6, 0, 1, 672, "现金流动负债比*", TIndicatorFormat::Percent, TIndicatorPopup::None, false,
         "该项为现金资产和流动负债得比率，考察企业直接用现金偿付流动负债的能力。比值越大越好最好能大于1，表明企业短期内毫无偿付危机"},
        {6, 1, 1, 680, "流动比*", TIndicatorFormat::Percent, TIndicatorPopup::None, false,
         "流动比=流动资产÷流动负债×100％。从流动资产上考察对流动负债的偿还能力 比值越大越好，要求数值最好能大于1，表明企业短期内不存在偿付债务的危机，本指标比速动比率比要求要低"},
        {6, 2, 1, 688, "长期负债资产比*", TIndicatorFormat::Percent, TIndicatorPopup::None, false,
         "长期资产负债比=考察长期资产和长期负债之间的比率，前者大于后者，表明长期负债的偿还比较有保障"},
        {6, 3, 1, 696, "资产负债率*", TIndicatorFormat::Percent, TIndicatorPopup::Share, false,
         "资产负债率=负债总额÷资产总额 表明负债在资产当中所占比率，在30％到70％之间是正常范围，如果过低表明企业利用财务杠杆的能力较弱，如果过高则表明企业财务状况有危险，存在偿付危机的可能"},
        {6, 0, 3, 704, "速动比*", TIndicatorFormat::Percent, TIndicatorPopup::None, false,
         "速动比=(动资产－存货)÷流动负债×100％。从速动资产上考察对流动负债的偿还能力 比值越大越好，要求数值最好能大于1，表明企业短期内不存在偿付债务的危机，本指标比现金流动负债比要求要低"},
        {6, 1, 3, 712, "流动负债率*", TIndicatorFormat::Percent, TIndicatorPopup::None, false,
         "流动负债率=流动负债÷负债总额×100％ 流动负债占负债总额当中的比例，这个比例越小越好"},
        {6, 2, 3, 720, "负债权益比*", TIndicatorFormat::Percent, TIndicatorPopup::None, false,
         "负债权益比＝负债总额÷股东权益×100％，数值最好小于100％ 数值越大表明公司的负债越高，风险越高，对于金融类个股可以适当提高到10倍左右"},
        {7, 0, 1, 728, "股东权益比*", TIndicatorFormat::Percent, TIndicatorPopup::ShareAndHistory, false,
         "股东权益比=股东权益÷总资产×100％ 表明股东权益在总资产当中的比例，在30％到70％之间是正常范围，如果过高表明企业利用财务杠杆的能力较弱，如果过低则表明企业财务状况有危险，存在偿付危机的可能"},
        {7, 1, 1, 752, "关联占用比例*", TIndicatorFormat::Percent, TIndicatorPopup::ShareAndHistory, true,
         "关联交易占用比例=其他应收款÷股东权益×100％ 表明股东权益当中，被关联公司可能侵占的比例"},
        {7, 0, 3, 776, "固定比*", TIndicatorFormat::Percent, TIndicatorPopup::ShareAndHistory, false,
         "固定比=固定资产÷总资产×100％ 表明固定资产在总资产当中的比例，不同的行业有不用的数值，但是总体上看这个比例不应过高，从发展趋势上看不应上升，应当保持稳定或者下降"},
        {7, 1, 3, 800, "资产可靠性系数*", TIndicatorFormat::Percent, TIndicatorPopup::ShareAndHistory, true,
         "资本可靠性系数=100％-(其他应收款+应收账款+待处理流动资产净损失+待处理固定资产净损失+开办费+长期待摊费用+待摊费用)÷总资产×100％  企业资产当中去除变现能力差的资产和可能存在问题的资产之后在总资产当中的比例，这个比例越高表明企业资产的可靠性越高"},
};
// clang-format on

const TIndicatorCell* CellAt(int list, int row, int column) {
    // A linear search by list, row and value column; captions have no entries of their own, so
    // callers pass 1 or 3. The grid has gaps: list 6 has an entry for row 3 at column 1 but none
    // at column 3.
    for (const TIndicatorCell& cell : kCells)
        if (cell.list == list && cell.row == row && cell.column == column) return &cell;
    // A position without an indicator gives null, which ClickCell takes as nothing to open.
    return nullptr;
}

// In the grid a star tells the reader that the caption can be clicked for an explanation; in a
// pop-up's title it would mean nothing. remove() edits in place, so it works on a copy: "流动比*"
// gives "流动比" and leaves the cell's caption alone.
QString CaptionWithoutStars(const QString& caption) { return QString(caption).remove(QLatin1Char('*')).trimmed(); }

}  // namespace

// The span refers to the constant table itself, so it stays valid for the whole run and nobody has
// to free it.
std::span<const TIndicatorCell> IndicatorCells() { return kCells; }

// Makes the text of a value cell from the figure at the cell's offset in the record. Only Percent
// adds a sign; PerShare and Number both come out as the bare amount with two decimals.
QString IndicatorText(const TIndicatorCell& cell, const f10::TStockCWZBData& data) {
    const double value = data.At(cell.offset);
    // This test precedes the formatting, so a flagged cell shows "-" without a percent sign. In a
    // cell without the flag 9999 is an ordinary figure and is formatted as one.
    if (cell.unavailableAt9999 && value == kNotAvailable) return QStringLiteral("-");
    QString text = QString::fromStdString(f10::FormatAmount(value, 2));
    if (cell.format == TIndicatorFormat::Percent) text += QLatin1Char('%');
    return text;
}

// Builds what the float shows for three years from the same indicator's figures. The texts end in
// "%" whatever the cell's format, so only Percent cells may have a history pop-up, as is the case
// in kCells.
THistoryView HistoryView(const QString& caption, std::uint32_t date, double current, double oneYearEarlier,
                         double twoYearsEarlier) {
    // The page's own figures: in single precision a figure in the millions would read otherwise
    // than the cell that opened the float.
    const double values[3] = {twoYearsEarlier, oneYearEarlier, current};
    THistoryView view;
    view.title = CaptionWithoutStars(caption);
    view.footer = U("数据来源：") + QString::fromStdString(f10::TF10DataItem::ReportPeriodText(date));
    // The date is a number in the form yyyymmdd, so dividing by 10000 leaves the year: 20230630
    // gives 2023, and the bars are labelled 2021年, 2022年 and 2023年.
    const int year = static_cast<int>(date / 10000);
    const unsigned colours[3] = {kOrange, kBlue, kOrange};
    // The bars run from the oldest year at the left to the report's year; values[i] belongs to
    // year - 2 + i, so the array's order and this formula must change together.
    for (int i = 0; i < 3; ++i) view.bars.push_back({QString::number(year - 2 + i) + U("年"), values[i], colours[i]});
    // The table runs the other way, newest first: for 2023 its rows are 2023年, 2022年, 2021年, while
    // the index still pairs each year with its own value.
    for (int i = 2; i >= 0; --i)
        view.rows.emplace_back(QString::number(year - 2 + i) + U("年"),
                               QString::fromStdString(f10::FormatAmount(values[i], 2)) + QLatin1Char('%'));
    return view;
}

// Splits a percentage into the part and the rest of 100, both without labels: 45 gives 45 and 55.
// An empty result means there is nothing to draw.
std::vector<std::pair<QString, double>> SharePie(double value) {
    // Both cases must be caught before the clamp: 9999 would become a full pie of 100, and a NaN
    // would pass through the clamp into both slices.
    if (std::isnan(value) || value == kNotAvailable) return {};
    // Ratios can lie outside 0 to 100, and a pie cannot show that: 130 is drawn as 100 and 0, and
    // -5 as 0 and 100. The cell in the list still shows the real figure.
    const double share = std::clamp(value, 0.0, 100.0);
    return {{QString(), share}, {QString(), 100 - share}};
}

// Places a pop-up directly below the cell with left edges aligned, or above it or right-aligned
// with it where it would run past the area. `cell` is relative to the list and `listPos` is the
// list's place in the area, so the result is in the area's coordinates.
QPoint PopupPlace(const QRect& cell, const QPoint& listPos, const QSize& popup, const QSize& area) {
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. With the list
    // at y 100 and a cell at 40 of height 20, bottom() is 59 and the pop-up starts at 160.
    int top = listPos.y() + cell.bottom() + 1;
    // In that example a pop-up 130 high in an area 280 high would end at 290, so it goes above the
    // cell instead: 100 + 40 - 130 = 10.
    if (area.height() < top + popup.height()) top = listPos.y() + cell.top() - popup.height();
    int left = listPos.x() + cell.left();
    if (area.width() < left + popup.width()) left = listPos.x() + cell.right() + 1 - popup.width();
    return {left, top};
}

// The order of construction matters: the lists and their rows come first, then the links and
// pop-ups, then ResetView, which writes into the rows and places pnlBottom_. The data item comes
// last, because ShowDates and ShowData use all of these widgets.
TCWZBFrame::TCWZBFrame(std::string_view area) {
    SetModule(15);
    setFixedWidth(kWidth);
    SetBackground(this, kColorBase);

    QLabel* title = nullptr;
    auto* titleBar = NewTitleBar(this, U(" 重要财务指标"), kIndicatorsTitleHeight, &title);
    titleBar->setObjectName("pnlTitle");
    title->setObjectName("lblTitle");
    titleBar->setGeometry(0, 0, kWidth, kIndicatorsTitleHeight);
    auto* dateLabel = new QLabel(U("报告期"), titleBar);
    dateLabel->setObjectName("lblDate1");
    // The label ends 4 pixels left of the date box: it starts 50 before the box and is 46 wide.
    dateLabel->setGeometry(kWidth - kIndicatorsMargin - 123 - 50, 0, 46, kIndicatorsTitleHeight);
    dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    comboDateList_ = new TDateCombo(titleBar);
    comboDateList_->setObjectName("comboDateList");
    comboDateList_->setGeometry(kWidth - kIndicatorsMargin - 123, 10, 123, 22);
    // The date is kept as well as passed on, because ShowFloat needs it later to name the three
    // years and the report period of a history.
    comboDateList_->OnDateChosen = [this](std::uint32_t date) {
        selectedDate_ = date;
        item_->SelectDate(date);
    };

    // What the two margins and two caption columns leave is shared by the two value columns, less
    // 2 pixels each.
    const int valueWidth = (kWidth - 2 * kIndicatorsMargin - 2 * kCaptionWidth) / 2 - 2;
    for (int l = 0; l < static_cast<int>(kIndicatorLists.size()); ++l) {
        bands_[l] = new QLabel(U(kIndicatorLists[l].band), this);
        bands_[l]->setAlignment(Qt::AlignCenter);
        bands_[l]->setFont(ViewerFont(12, true));
        SetBackground(bands_[l], kColorBand);
        auto* list = new TF10ListView(this);
        lists_[l] = list;
        list->setObjectName(kIndicatorLists[l].name);
        list->setHeaderHidden(true);
        const auto right = Qt::AlignRight | Qt::AlignVCenter;
        const unsigned titleStyle = csTitle | csNoDash;
        // List 8 is the exception among the lists: a single column that holds the dividend plan as
        // text, with no captions, no indicator cells and no click handling. The other lists hold
        // two pairs of caption and value, with values in columns 1 and 3.
        if (l == 8) {
            list->SetColumns({{QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, csNoDash}});
        } else {
            // The per-share values show their zeros; the others show "-" for 0, "0.00" and "0.00%".
            const unsigned valueStyle = l == 0 ? csNoDash : csPlain;
            list->SetColumns({{QString(), kCaptionWidth, Qt::AlignLeft | Qt::AlignVCenter, titleStyle},
                              {QString(), valueWidth, right, valueStyle},
                              {QString(), kCaptionWidth, Qt::AlignLeft | Qt::AlignVCenter, titleStyle},
                              {QString(), 0, right, valueStyle}});
            list->SetDashZeros(l != 0);
            list->SetCellFocus(true);
        }
        // The rows are made here once and for all; later code only changes their texts and finds
        // them by the row numbers of kCells. The row counts in kIndicatorLists must therefore
        // cover each row that kCells names.
        for (int r = 0; r < kIndicatorLists[l].rows; ++r) {
            auto* row = new QTreeWidgetItem(list);
            for (int c = 1; c < list->columnCount(); c += 2) row->setTextAlignment(c, right);
        }
        // The handler gets the list's number by value and works out the row from the clicked item,
        // which gives the same coordinates as kCells uses.
        if (l < 8) {
            // A click on the focused cell opens its pop-up again.
            connect(list, &QTreeWidget::itemClicked, this, [this, l](QTreeWidgetItem* item, int column) {
                ClickCell(l, lists_[l]->indexOfTopLevelItem(item), column);
            });
        }
    }
    // Value cells that open a pop-up are links.
    for (const TIndicatorCell& cell : kCells)
        if (cell.popup != TIndicatorPopup::None)
            TF10ListView::SetLinkCell(lists_[cell.list]->topLevelItem(cell.row), cell.column, true);
    pnlBottom_ = new QLabel(U("点击包含 * 的表格可查看该数据项说明"), this);
    pnlBottom_->setObjectName("pnlBottom");
    pnlBottom_->setAlignment(Qt::AlignCenter);

    // The float of an indicator's history and share.
    const TTitledFloat history = NewTitledFloat(this, kFloatWidth, kFloatTitleHeight, "btnHideHistory",
                                                QRect(kFloatWidth - kFloatTitleHeight, 0, kFloatTitleHeight, kFloatTitleHeight));
    // The panel is a child of the frame, so it can be moved in the frame's own coordinates, which
    // is what Place calculates.
    pnlFloat_ = history.panel;
    pnlFloatTop_ = history.title;
    pnlHistory_ = new QWidget(pnlFloat_);
    pnlHistory_->setObjectName("pnlHistory");
    TLHis_ = new TF10ListView(pnlHistory_);
    TLHis_->setObjectName("TLHis");
    TLHis_->SetColumns({{U("年份"), 60, Qt::AlignCenter}, {U("数值"), 59, Qt::AlignRight | Qt::AlignVCenter}});
    TLHis_->SetDashZeros(true);
    TChartModel historyModel = BarChartModel(U("连续三年同期历史数据"), TSeriesKind::Bar, {}, WinColor(kOrange));
    historyModel.valueFormat = U("#,##0.###%");
    chrHistory_ = new TPageChart(historyModel, pnlHistory_);
    chrHistory_->setObjectName("chrHistory");
    historyFoot_ = new QLabel(pnlHistory_);
    historyFoot_->setObjectName("chrHistoryFoot");
    historyFoot_->setAlignment(Qt::AlignCenter);
    TChartModel now = PieChartModel(U("当期数据所占比例"));
    // The slices from SharePie have no labels, so the marks on the pie show values.
    now.valueMarks = true;
    chrNow_ = new TPageChart(now, pnlFloat_);
    chrNow_->setObjectName("chrNow");
    auto* close = new QToolButton(pnlFloat_);
    close->setObjectName("pnlFloatBottom");
    close->setText(U("关闭该窗口"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, pnlFloat_, &QWidget::hide);
    floatClose_ = close;
    pnlFloat_->hide();

    pnlHint_ = new TNotePanel(QString(), this);
    pnlHint_->setObjectName("pnlHint");
    pnlHint_->setFixedWidth(284);

    // The captions go in before any data: ClearLists and ShowData touch only the value columns, so
    // what is written here stays across dates and securities.
    ResetView();
    auto item = f10::NewIndicatorsItem(area);
    // The plain pointer is taken before the item is moved into SetDataItem; afterwards the local
    // `item` can no longer be used to reach it.
    item_ = item.get();
    // The callbacks only post a message and leave the widgets alone; the page is updated when
    // PageMessage handles it. Both are set before the item is handed over.
    item_->SetOnDatesReady([post = PostHook(WM_INDICATORS_DATELIST)](f10::TF10DataItem&) { post(); });
    item_->SetOnDataReady([post = PostHook(WM_INDICATORS_DATA)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // Gives the page its first state without waiting for a message. ShowDates must come first,
    // since it clears the value cells that ShowData then fills.
    ShowDates();
    ShowData();
}

void TCWZBFrame::ResetView() {
    // An entry names its value column, and the caption belongs in the column just left of it:
    // value column 3 has its caption in column 2. The stars are kept here.
    for (const TIndicatorCell& cell : kCells)
        lists_[cell.list]->topLevelItem(cell.row)->setText(cell.column - 1, U(cell.caption));
    Relayout();
}

// Open pop-ups describe the previous security, so they are closed before the item is switched. The
// cells are not filled here; that happens when the item's messages arrive.
void TCWZBFrame::SetInnerCode(std::int64_t innerCode) {
    TChildBaseFrame::SetInnerCode(innerCode);
    HidePopups();
    item_->SetInnerCode(innerCode);
}

void TCWZBFrame::DoClick() { HidePopups(); }

void TCWZBFrame::HidePopups() {
    pnlFloat_->hide();
    pnlHint_->hide();
}

// The messages carry no data: the handlers read the item's state at the time the message is
// handled, so a late message shows what the item holds then.
void TCWZBFrame::PageMessage(std::uint32_t msg, platform::WParam, platform::LParam) {
    if (msg == WM_INDICATORS_DATELIST) ShowDates();
    if (msg == WM_INDICATORS_DATA) ShowData();
}

// Empties the value cells along with refilling the date box, so that no figures stand beside a new
// list of dates until ShowData runs.
void TCWZBFrame::ShowDates() {
    HidePopups();
    ClearLists();
    const auto dates = item_->DateList();
    const bool any = comboDateList_->Fill(dates->Dates, [](std::uint32_t date) {
        return QString::fromStdString(f10::TTimeUtil::IntToDateText(date));
    });
    // Export, comparison and trend are switched on only once there is at least one report date.
    // The host need not set these callbacks, so each is tested before the call.
    if (any) {
        if (OnExportEnabled) OnExportEnabled(true);
        if (OnCompareEnabled) OnCompareEnabled(true);
        if (OnTrendEnabled) OnTrendEnabled(true);
    }
}

// Clears the value columns 1 and 3 and skips the captions, which nothing would write again. The
// one-column list starts at column 0 instead, because its only column is the value.
void TCWZBFrame::ClearLists() {
    for (TF10ListView* list : lists_) {
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            for (int c = list->columnCount() == 1 ? 0 : 1; c < list->columnCount(); c += 2) list->topLevelItem(r)->setText(c, QString());
    }
}

void TCWZBFrame::ShowData() {
    HidePopups();
    ClearLists();
    // Kept beyond this call so that a pop-up opened later takes its figures from the same record
    // as the cells. It is dereferenced at once, so Data() has to give a record even for the call
    // from the constructor, before a security is set.
    shown_ = item_->Data();
    for (const TIndicatorCell& cell : kCells)
        lists_[cell.list]->topLevelItem(cell.row)->setText(cell.column, IndicatorText(cell, *shown_));
    lists_[8]->topLevelItem(0)->setText(0, GbText(shown_->DividendPlan.Text()));
}

// Decides what a click opens: a value cell opens the float with history or share, a caption opens
// the explanation. Pop-ups are closed before the checks, so a click that opens nothing still
// dismisses the one that was open.
void TCWZBFrame::ClickCell(int list, int row, int column) {
    HidePopups();
    if (list < 0 || list >= 8 || row < 0 || row >= lists_[list]->topLevelItemCount()) return;
    lists_[list]->setCurrentItem(lists_[list]->topLevelItem(row), column);
    // The per-share figures of list 0 have neither a pop-up nor an explanation; the click only
    // moves the focus.
    if (list == 0) return;
    const bool valueColumn = column == 1 || column == 3;
    // A click on a caption is looked up through the value to its right: column 0 becomes 1 and
    // column 2 becomes 3. An empty half of a row finds no entry and ends here.
    const TIndicatorCell* cell = CellAt(list, row, valueColumn ? column : column + 1);
    if (!cell) return;
    if (valueColumn) {
        // ShowFloat reads shown_ without testing it, so this is the check it relies on.
        if (cell->popup == TIndicatorPopup::None || !shown_) return;
        ShowFloat(*cell, U(cell->caption));
        // Must follow ShowFloat, which fixes the float's size: Place needs it to decide whether
        // the float fits below the cell.
        Place(pnlFloat_, list, row, column);
    } else if (*cell->hint) {
        pnlHint_->Title()->setText(CaptionWithoutStars(U(cell->caption)));
        pnlHint_->ShowNote(U(cell->hint));
        // The memo wraps: the panel takes the lines it shows.
        const QFontMetrics metrics(pnlHint_->Memo()->font());
        // The panel is 284 wide, so the text is measured at 272, leaving 12 for the memo's edges.
        const int wrapWidth = std::max(1, pnlHint_->width() - 12);
        // The measured height divided by the line spacing gives the number of wrapped lines. The
        // rectangle is made very tall so that only its width limits the text, and the lower bounds
        // of 1 rule out a division by zero and a panel of no lines.
        const int lines = std::max(1, metrics.boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap,
                                                           U(cell->hint)).height() /
                                          std::max(1, metrics.lineSpacing()));
        // Two lines are added to those counted: five lines at a pixel size of 12 make 84, plus the
        // title and bottom bars. The height must be set before Place, which decides from it
        // between below and above.
        pnlHint_->setFixedHeight(std::abs(pnlHint_->Memo()->font().pixelSize()) * (lines + 2) + TNotePanel::kTitleHeight +
                                 TNotePanel::kBottomHeight);
        Place(pnlHint_, list, row, column);
    }
}

// Fills and arranges the float for one cell; ClickCell then places it. It needs a record in shown_
// and a cell whose pop-up is not None. The same widgets serve each cell, so every part is either
// refilled or emptied here.
void TCWZBFrame::ShowFloat(const TIndicatorCell& cell, const QString& caption) {
    const double current = shown_->At(cell.offset);
    const bool history = cell.popup == TIndicatorPopup::History || cell.popup == TIndicatorPopup::ShareAndHistory;
    const bool share = cell.popup == TIndicatorPopup::Share || cell.popup == TIndicatorPopup::ShareAndHistory;
    pnlFloatTop_->setText(CaptionWithoutStars(caption));
    // The tall form is only for cells that show both parts, one above the other.
    const int height = history && share ? kFloatTallHeight : kFloatShortHeight;
    pnlFloat_->setFixedSize(kFloatWidth, height);
    pnlHistory_->setVisible(history);
    chrNow_->setVisible(share);
    // Series are emptied only where nothing new replaces them (a rebuild over a fresh one leaves
    // stale axis labels behind).
    if (!history) chrHistory_->SetPoints({});
    if (!share) chrNow_->SetPoints({});
    // Done even when there is no history to show, so the years of the last cell do not remain in
    // the hidden table.
    TLHis_->clear();
    const int body = height - kFloatTitleHeight - kFloatBottomHeight;
    if (history) {
        // An indicator with a history takes three places 8 apart: the report's figure, one year
        // earlier and two years earlier. For offset 88 these are 88, 96 and 104, and the next
        // indicator starts at 112. Giving a history pop-up to a cell without these places, such as
        // offset 40, would show its neighbours' figures.
        const THistoryView view = HistoryView(caption, selectedDate_, current, shown_->At(cell.offset + 8),
                                              shown_->At(cell.offset + 16));
        std::vector<TChartPoint> bars;
        for (const auto& bar : view.bars) bars.push_back({bar.value, bar.label, WinColor(bar.colour)});
        chrHistory_->SetPoints(bars);
        historyFoot_->setText(view.footer);
        TListFill fill(TLHis_);
        for (const auto& [year, value] : view.rows) {
            auto* row = new QTreeWidgetItem(TLHis_, {year, value});
            row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Alone, the history takes the float's whole body: its foot stays above the close bar.
        const int historyHeight = share ? kHistoryHeight : body;
        pnlHistory_->setGeometry(0, kFloatTitleHeight, kFloatWidth, historyHeight);
        // The list as wide as its figures need (growth rates run to millions of percent).
        const int listWidth = std::max(123, TLHis_->LeastWidth());
        TLHis_->setGeometry(2, 4, listWidth, historyHeight - 8);
        // The chart takes what the table leaves and ends 2 pixels before the float's edge. The 16
        // pixels kept free at the bottom are for historyFoot_: at a height of 152 the chart ends
        // at 136, where the foot begins.
        chrHistory_->setGeometry(listWidth + 4, 0, kFloatWidth - listWidth - 6, historyHeight - 16);
        historyFoot_->setGeometry(listWidth + 4, historyHeight - 16, kFloatWidth - listWidth - 6, 16);
    }
    if (share) {
        // The conversion to single precision keeps 9999 exactly, so SharePie still recognises a
        // missing figure.
        chrNow_->SetPoints(LabelledPoints(SharePie(static_cast<float>(current)), {WinColor(kOrange), WinColor(kBlue)}));
        // Below a history the pie starts at 21 + 152 = 173, otherwise at 21 right under the title.
        // Its height is whatever remains down to the close bar.
        const int top = kFloatTitleHeight + (history ? kHistoryHeight : 0);
        chrNow_->setGeometry(0, top, kFloatWidth, kFloatTitleHeight + body - top);
    }
    floatClose_->setGeometry(0, height - kFloatBottomHeight, kFloatWidth, kFloatBottomHeight);
    pnlFloat_->show();
    pnlFloat_->raise();
}

// Finds the cell's rectangle and moves the pop-up beside it. The pop-up must already have its
// final size.
void TCWZBFrame::Place(QWidget* popup, int list, int row, int column) {
    TF10ListView* view = lists_[list];
    // This gives the row's place and height; the horizontal extent is replaced below by the
    // column's, which the header knows even while it is hidden.
    QRect cell = view->visualItemRect(view->topLevelItem(row));
    const int left = view->header()->sectionPosition(column);
    cell.setLeft(left);
    // Must come after setLeft, which keeps the right edge and so changes the width.
    cell.setWidth(view->header()->sectionSize(column));
    // From the viewport's coordinates to those of the list; PopupPlace then adds the list's own
    // position in the frame.
    cell.translate(view->viewport()->pos());
    popup->move(PopupPlace(cell, view->pos(), popup->size(), size()));
    popup->raise();
}

// Stacks a band and its list for each group, top to bottom, and fits the frame's height to the
// result. The first band is at 41 and its list at 63; were that list 100 high, the next band would
// start at 63 + 100 + 13 = 176.
void TCWZBFrame::Relayout() {
    int y = kIndicatorsTitleHeight;
    for (int l = 0; l < static_cast<int>(lists_.size()); ++l) {
        bands_[l]->setGeometry(kIndicatorsMargin, y, kWidth - 2 * kIndicatorsMargin, kBandHeight);
        y += kBandHeight;
        TF10ListView* list = lists_[l];
        // Sets the place and the full width with the old height, so that the rows are measured at
        // the width they will have; the height follows below.
        list->setGeometry(kIndicatorsMargin, y, kWidth - 2 * kIndicatorsMargin, list->height());
        // The lists show no header: their height is that of their rows.
        const int height = list->ContentHeight(20) - list->header()->sizeHint().height();
        list->setFixedHeight(height);
        y += height + kIndicatorsSpacer;
    }
    pnlBottom_->setGeometry(kIndicatorsMargin, y, kWidth - 2 * kIndicatorsMargin, 24);
    // The frame ends one margin below the hint line, so the page's height depends on the heights
    // of all the lists.
    setFixedHeight(y + 24 + kIndicatorsMargin);
}

}  // namespace corvane
