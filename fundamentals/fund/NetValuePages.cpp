// The fund's net-value, premium and money-fund income pages.
#include "fundamentals/fund/NetValuePages.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "fundamentals/core/F10Texts.h"
#include "fundamentals/core/decoders/FundFiles.h"
#include "fundamentals/fund/FundModuleFiles.h"
#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/stock/StockPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::Custom;
using fund::kCentre;
using fund::kRight;
using NetValueRow = TNetValueRow;

// ListPlan puts both numbers into the plan and the constructor's hooks post them, so the two
// places must use the same constants.
constexpr std::uint32_t WM_NET_VALUE_DATA = 1124;
constexpr std::uint32_t WM_NET_VALUE_DATELIST = 1125;
constexpr unsigned kRisingBar = 2241535;
constexpr unsigned kFallingBar = 40720;
constexpr int kButtonRow = 24;

using platform::U;

// A cell that holds no double gives an empty text, not a zero.
QString NetValueFourPlaces(const TCell& cell) {
    const auto* value = std::get_if<double>(&cell);
    return value ? QString::fromStdString(f10::FormatAmount(*value, 4)) : QString();
}
// The value is not scaled, so it must already be in percent: 2.5 stands for 2.5%, not 250%.
QString TwoPlacesPercent(const TCell& cell) {
    const auto* value = std::get_if<double>(&cell);
    return value ? QString::fromStdString(f10::FormatAmount(*value, 2)) + "%" : QString();
}
// A money fund's page draws a zero income or yield as "-".
QString FourPlacesOrDash(const TCell& cell) {
    // The test is on the formatted text, not the number, so a value too small to show in four
    // places, such as 0.00001, also becomes a dash.
    const QString text = NetValueFourPlaces(cell);
    return text == U("0.0000") ? U("-") : text;
}
// The dash stands alone, without the percent sign that follows a number.
QString FourPlacesPercentOrDash(const TCell& cell) {
    const QString text = NetValueFourPlaces(cell);
    return text == U("0.0000") ? U("-") : text + "%";
}

TField<NetValueRow> DateField() {
    return Custom<NetValueRow>(U("截止日期"), [](const NetValueRow& r) { return r.Date; }, &fund::DateCell, kCentre, 120);
}
// `index` is a slot of TNetValueRow::Values. What a slot holds is decided by the function that
// builds the rows, so a plan and its rows must agree: on the premium page slot 2 is the premium
// and slot 3 its rate.
TField<NetValueRow> ValueField(const char* caption, int index, QString (*format)(const TCell&), int width = 0) {
    return Custom<NetValueRow>(U(caption), [index](const NetValueRow& r) { return r.Values[static_cast<std::size_t>(index)]; }, format,
                       kRight, width);
}

// The part of the plan the three pages share. They differ in module, title, height when empty and
// fields, and all of them choose by year.
TListPagePlan ListPlan(TModule module, const char* title, int emptyHeight,
                       const std::vector<TField<NetValueRow>>& fields) {
    TListPagePlan plan;
    plan.module = module;
    plan.width = 680;
    plan.title = U(title);
    plan.dates = true;
    plan.dateCaption = U(" 选择年份 ");
    // The columns are copied from the very fields that FillRecords later writes, so headings and
    // cells cannot fall out of step.
    for (const TField<NetValueRow>& field : fields) plan.columns.push_back(field.column);
    plan.emptyHeight = emptyHeight;
    plan.dateListMessage = WM_NET_VALUE_DATELIST;
    plan.dataMessage = WM_NET_VALUE_DATA;
    return plan;
}

// The bars name slots 0 and 1, the same ones the two value columns read. Growth as the trend makes
// DrawTrend turn both lines into growth ratios and lets the day button appear when the data has a
// daily series.
TNetValuePlan MakeJJJZPlan() {
    TNetValuePlan plan;
    plan.fields = {DateField(), ValueField("单位净值(元)", 0, &NetValueFourPlaces, 100), ValueField("累计净值(元)", 1, &NetValueFourPlaces)};
    plan.list = ListPlan(44, " 基金净值变化表 ", 40, plan.fields);
    plan.pageTitle = U(" 基金净值 ");
    plan.bars = {{U("基金净值"), 0, U("单位净值"), "JJJZbtn", U("#,##0.####元")},
                 {U("基金累计净值"), 1, U("累计净值"), "LJJZbtn", U("#,##0.####元")}};
    plan.axis = TNetValuePlan::Axis::NetValue;
    plan.trend = TNetValuePlan::Trend::Growth;
    plan.trendTitle = U("基金净值增长率折线图");
    plan.trendNames = {U("累计净值"), U("上证综指")};
    plan.trendHint = {U("\"基金净值增长率折线图\"规则说明："), U("1、以\"累计净值、上证综指\"的共同起始日为基点\"0\""),
                      U("2、累计净值连线规则：（当日累计净值－起始日累计净值）/起始日累计净值"),
                      U("3、上证综指连线规则：（当日上证收盘指数－起始日上证收盘指数）/起始日上证收盘指数"),
                      U("4、纵坐标最大值显示规则：（横坐标时间段内单位累计净值或上证综指最高值-起始值）/起始值"),
                      U("5、坐标数据为比值，无单位。"), QString(), U("该图形仅供参考，据此操作，责任自负。")};
    return plan;
}

// The rate, slot 3, is listed before the premium, slot 2, so the column order is not the slot
// order. With a single entry in `bars` the page gets no switch above them.
TNetValuePlan MakeSTSLPlan() {
    TNetValuePlan plan;
    plan.fields = {DateField(), ValueField("单位净值(元)", 0, &NetValueFourPlaces, 90), ValueField("市价(元)", 1, &NetValueFourPlaces, 90),
                   ValueField("升贴水率", 3, &TwoPlacesPercent, 80), ValueField("升贴水值(元)", 2, &NetValueFourPlaces)};
    plan.list = ListPlan(54, " 基金升贴水变化表 ", 40, plan.fields);
    plan.listName = "TLPremium";
    plan.pageTitle = U(" 基金升贴水 ");
    plan.bars = {{U("基金升贴水"), 2, {}, "", U("#,##0.####元")}};
    plan.trend = TNetValuePlan::Trend::Plain;
    plan.trendTitle = U("元                       基金净值与价格走势对比图");
    plan.trendNames = {U("基金净值"), U("基金价格")};
    // Makes RequestDate ask for the trend again with each year chosen.
    plan.trendWithYears = true;
    return plan;
}

// Sets neither a trend nor a page title, and its two bar series share one axis rule that starts at
// 0.
TNetValuePlan MakeSYQKPlan() {
    TNetValuePlan plan;
    plan.fields = {DateField(), ValueField("每万份基金单位收益(元)", 0, &FourPlacesOrDash, 150),
                   ValueField("最近七日收益所折算的年资产收益率", 1, &FourPlacesPercentOrDash)};
    plan.list = ListPlan(43, " 货币基金每万份收益", 468, plan.fields);
    // Wider than the form: the yield's caption shows whole beside the bars.
    plan.list.width = 704;
    plan.listName = "TLIncome";
    plan.bars = {{U("基金净值"), 0, U("每万份收益"), "SYQKbtn", U("#,##0.####元")},
                 {U("基金累计净值"), 1, U("七日年化收益率"), "LJJZbtn", U("#,##0.####%")}};
    plan.axis = TNetValuePlan::Axis::FromZero;
    return plan;
}

// The record test of all three pages. The branch is chosen at compile time, so a record type needs
// only one of the two members: the net-value data has Values, the premium data Rows.
template <class R>
bool HasRows(const R& r) {
    if constexpr (requires { r.Values; }) return !r.Values.empty();
    else return !r.Rows.empty();
}

// Null data gives no rows. Only slots 0 and 1 carry values, the other two being 0. The income page
// uses this too, and there its plan captions the same two numbers as income per ten thousand units
// and seven-day yield.
std::vector<NetValueRow> RowsOf(const f10::TFundJJJZData* data) {
    std::vector<NetValueRow> rows;
    if (data)
        for (const auto& v : data->Values) rows.push_back({v.Date, {v.UnitValue, v.TotalValue, 0, 0}});
    return rows;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference returned stays valid
// for every page made from it.
const TNetValuePlan& FundJJJZPlan() {
    static const TNetValuePlan plan = MakeJJJZPlan();
    return plan;
}
const TNetValuePlan& FundSTSLPlan() {
    static const TNetValuePlan plan = MakeSTSLPlan();
    return plan;
}
const TNetValuePlan& FundSYQKPlan() {
    static const TNetValuePlan plan = MakeSYQKPlan();
    return plan;
}

std::unique_ptr<TNetValuePage> NewFundJJJZPage() {
    using Item = f10::TDatedReportItem<f10::TFundJJJZData, f10::TFundJJJZ_TrendData>;
    auto item = f10::MakeItem<Item>(kFundJJJZFiles,
                                    f10::TRecordDecoder<f10::TFundJJJZData>{f10::TFundJJJZFile::LoadList, &HasRows},
                                    f10::TFundJJJZFile::LoadTrend);
    // Taken before the item is moved into the page. The lambdas below keep this pointer, so they
    // may run only while the page holds the item.
    Item* raw = item.get();
    // The pointer returned by Data() lives until the whole expression is done, which keeps the
    // record alive while RowsOf copies from it.
    auto rows = [raw] { return RowsOf(raw->Data().get()); };
    auto trend = [raw] {
        TNetValueTrend t;
        const auto data = raw->Side<0>();
        if (!data) return t;
        // This field tells whether a daily series is offered; FillTrend shows or hides the day
        // button by it.
        t.daily = data->Spare1 != 0;
        // The order is that of the period numbers, 0 day, 1 week and 2 month, which the buttons
        // and SetPeriod use as well.
        const std::vector<f10::TFundJJJZ_Trend>* series[3] = {&data->Daily, &data->Weekly, &data->Monthly};
        // The line compares the total value, not the unit value, with the index close, as the
        // plan's names for the two lines say.
        for (int s = 0; s < 3; ++s)
            for (const auto& r : *series[s]) t.series[static_cast<std::size_t>(s)].push_back({r.Date, r.TotalValue, r.IndexClose});
        return t;
    };
    return std::make_unique<TNetValuePage>(FundJJJZPlan(), std::move(item), rows, trend);
}

std::unique_ptr<TNetValuePage> NewFundSTSLPage() {
    using Item = f10::TDatedReportItem<f10::TFundSTSLData, f10::TFundSTSL_TrendData>;
    auto item = f10::MakeItem<Item>(kFundSTSLFiles,
                                    f10::TRecordDecoder<f10::TFundSTSLData>{f10::TFundSTSLFile::LoadList, &HasRows},
                                    f10::TFundSTSLFile::LoadTrend);
    Item* raw = item.get();
    auto rows = [raw] {
        // The slot order here is what the fields and bars of MakeSTSLPlan count on: net value,
        // price, premium, rate.
        std::vector<NetValueRow> out;
        if (const auto data = raw->Data())
            for (const auto& r : data->Rows) out.push_back({r.Date, {r.NetValue, r.Price, r.Premium, r.PremiumRate}});
        return out;
    };
    auto trend = [raw] {
        TNetValueTrend t;
        const auto data = raw->Side<0>();
        if (!data) return t;
        // Series 0 stays empty, as there is no daily data here. SetPeriod therefore never settles
        // on period 0 for a Plain trend.
        for (const auto& r : data->Weekly) t.series[1].push_back({r.Date, r.NetValue, r.Price});
        for (const auto& r : data->Monthly) t.series[2].push_back({r.Date, r.NetValue, r.Price});
        return t;
    };
    return std::make_unique<TNetValuePage>(FundSTSLPlan(), std::move(item), rows, trend);
}

// Reads its records with the net-value decoder but from its own files, and passes no trend
// function.
std::unique_ptr<TNetValuePage> NewFundSYQKPage() {
    using Item = f10::TDatedReportItem<f10::TFundJJJZData>;
    auto item = f10::MakeItem<Item>(kFundSYQKFiles,
                                    f10::TRecordDecoder<f10::TFundJJJZData>{f10::TFundJJJZFile::LoadList, &HasRows});
    Item* raw = item.get();
    return std::make_unique<TNetValuePage>(FundSYQKPlan(), std::move(item),
                                           [raw] { return RowsOf(raw->Data().get()); }, nullptr);
}

// Builds the page from top to bottom as the plan asks, then hooks the item and hands it over.
// `item_` is taken from `item` before the move near the end, and everything in between uses the
// raw pointer.
TNetValuePage::TNetValuePage(const TNetValuePlan& plan, f10::TF10ItemPtr<f10::TDatedReportItemBase> item,
                             std::function<std::vector<TNetValueRow>()> rows, std::function<TNetValueTrend()> trend)
    : TListPage(plan.list), member_(plan), item_(item.get()), rows_(std::move(rows)), trend_(std::move(trend)) {
    List()->setObjectName(member_.listName);
    ListPanel()->setObjectName("pnlTL");

    // The trend over the whole history, under the page's title.
    if (member_.trend != TNetValuePlan::Trend::None || !member_.pageTitle.isEmpty()) {
        auto* head = new QWidget;
        head->setObjectName("pnlChart");
        auto* column = new QVBoxLayout(head);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Adds up the fixed heights of the parts for SetHead: 33 for a title, then 24 for the
        // buttons and kTrendHeight for the chart. A part added to the head has to add its height
        // here too.
        int height = 0;
        if (!member_.pageTitle.isEmpty()) {
            auto* title = NewTitleBar(head, member_.pageTitle, 33);
            title->setObjectName("pnlTop1");
            title->setFixedHeight(33);
            column->addWidget(title);
            height += 33;
        }
        if (member_.trend != TNetValuePlan::Trend::None) {
            auto* tools = new QWidget(head);
            auto* row = new QHBoxLayout(tools);
            row->setContentsMargins(12, 0, 12, 0);
            if (!member_.trendHint.isEmpty()) {
                trendHint_ = new TChartHint(member_.trendHint, tools, this);
                row->addWidget(trendHint_);
            }
            row->addStretch(1);
            const char* names[3] = {"DayBtn", "WeekBtn", "MonthBtn"};
            const char* captions[3] = {"日", "周", "月"};
            // The loop index is the period number given to SetPeriod, so names and captions must
            // keep the order day, week, month.
            for (int p = 0; p < 3; ++p) {
                auto* button = new QToolButton(tools);
                button->setObjectName(names[p]);
                button->setText(U(captions[p]));
                button->setCheckable(true);
                // Qt makes such buttons exclusive among those with the same parent, so these three
                // and the bar switches, which sit on another widget, do not uncheck each other.
                button->setAutoExclusive(true);
                connect(button, &QToolButton::clicked, this, [this, p] { SetPeriod(p); });
                row->addWidget(button);
                periodButtons_[static_cast<std::size_t>(p)] = button;
            }
            // The day series only where the trend offers it.
            periodButtons_[0]->setVisible(member_.trend == TNetValuePlan::Trend::Growth);
            tools->setFixedHeight(kButtonRow);
            column->addWidget(tools);
            trendChart_ = new TPageChart({}, head);
            trendChart_->setObjectName("LineChart");
            trendChart_->setFixedHeight(kTrendHeight);
            column->addWidget(trendChart_);
            height += kButtonRow + kTrendHeight;
        }
        SetHead(head, height);
    }

    // The bars beside the rows, with the switch between the two series above them.
    auto* side = new QWidget;
    side->setObjectName("chrHistoryPanel");
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(0);
    // With one series there is nothing to switch: `barButtons_` stays empty, and the loop over it
    // in ShowBars does nothing.
    if (member_.bars.size() > 1) {
        auto* switches = new QWidget(side);
        auto* row = new QHBoxLayout(switches);
        row->setContentsMargins(4, 0, 4, 0);
        for (std::size_t b = 0; b < member_.bars.size(); ++b) {
            auto* button = new QToolButton(switches);
            button->setObjectName(member_.bars[b].buttonName);
            button->setText(member_.bars[b].button);
            button->setCheckable(true);
            button->setAutoExclusive(true);
            // The first button stands for the first series and the other for the second, since
            // ShowBars knows only these two.
            connect(button, &QToolButton::clicked, this, [this, b] { ShowBars(b == 0); });
            row->addWidget(button);
            barButtons_.push_back(button);
        }
        switches->setFixedHeight(kButtonRow);
        sideColumn->addWidget(switches);
    }
    bars_ = new TPageChart({}, side);
    bars_->setObjectName("chrHistory");
    bars_->SetRowsBeside(List());
    sideColumn->addWidget(bars_, 1);
    SetSide(side, kBarWidth, kBarAxisHeight);

    // Before the list of years has come it is null, and the page then offers no years.
    Dates = [this] {
        const auto list = item_->DateList();
        return list ? list->Dates : std::vector<std::uint32_t>{};
    };
    DateText = [](std::uint32_t year) { return QString::number(year) + U("年"); };
    RequestDate = [this](std::uint32_t year) {
        // The drawing rules belong to the chart as it was: another year closes them.
        if (trendHint_) trendHint_->Panel()->hide();
        item_->SelectDate(year);
        // Where the plan asks for it, the trend is fetched along with the year. Its arrival comes
        // back as kTrendMessage and ends in FillTrend.
        if (member_.trendWithYears) item_->RequestSide(0);
    };
    EnableAnalysisWithDates = true;
    Fill = [this](TF10ListView* list, double) { FillRows(list); };

    // The hooks are set before SetDataItem, so they are in place once the page takes the item.
    // Each one only posts a message, which PageMessage or the base class then handles.
    item_->SetOnDatesReady([post = PostHook(WM_NET_VALUE_DATELIST)](f10::TF10DataItem&) { post(); });
    item_->SetOnDataReady([post = PostHook(WM_NET_VALUE_DATA)](f10::TF10DataItem&) { post(); });
    if (member_.trend != TNetValuePlan::Trend::None)
        item_->SetOnSideReady(0, [post = PostHook(kTrendMessage)](f10::TF10DataItem&) { post(); });
    SetDataItem(std::move(item));
    // Needs `bars_` and `rows_`, both set by now. It brings list and bars to a defined state
    // before the first message.
    FillRows(List());
    Refit();
    // 0 is only a request: for a Plain trend SetPeriod turns it into 1, the weekly series.
    if (trendChart_) SetPeriod(0);
}

// One class serves three modules, so two pages count as the same only if their module numbers
// match too.
bool TNetValuePage::SameClassAs(const TChildBaseFrame& other) const {
    return TListPage::SameClassAs(other) && other.Module() == Module();
}

const TChartModel& TNetValuePage::BarModel() const { return bars_->Model(); }

// A page without a trend chart returns a static empty model, so the reference is valid in either
// case.
const TChartModel& TNetValuePage::TrendModel() const {
    static const TChartModel kNone;
    return trendChart_ ? trendChart_->Model() : kNone;
}

void TNetValuePage::PageMessage(std::uint32_t msg, platform::WParam wParam, platform::LParam lParam) {
    if (msg == kTrendMessage) FillTrend();
    else TListPage::PageMessage(msg, wParam, lParam);
}

// Keeps the rows in `shown_`, from which ShowBars can redraw on a switch without asking for them
// again. Every fill goes back to the first series, also after the user had chosen the second.
void TNetValuePage::FillRows(TF10ListView* list) {
    shown_ = rows_ ? rows_() : std::vector<TNetValueRow>{};
    FillRecords(list, shown_, member_.fields);
    bars_->setVisible(!shown_.empty());
    ShowBars(true);
}

// Draws one of the plan's series from the rows last filled. The plan must have at least one entry
// in `bars`.
void TNetValuePage::ShowBars(bool first) {
    // With fewer than two series the first is forced, so entry 1 is never read where it does not
    // exist.
    firstBars_ = first || member_.bars.size() < 2;
    const TNetValuePlan::Bars& plan = member_.bars[firstBars_ ? 0 : 1];
    TChartModel model;
    TChartSeries series{TSeriesKind::HorizontalBar, plan.name, WinColor(kRisingBar), {}};
    std::vector<double> values;
    for (const TNetValueRow& row : shown_) {
        const double value = row.Values[static_cast<std::size_t>(plan.value)];
        // Zero counts as rising: 0 and 0.01 get the first colour, -0.01 the second.
        series.points.push_back({value, QString(), WinColor(value >= 0 ? kRisingBar : kFallingBar)});
        values.push_back(value);
    }
    model.series.push_back(series);
    model.reversed = true;  // bar i beside row i: the first at the top
    model.categoryLabels = false;
    model.valueMarks = true;
    model.markFormat = U("0.0000");  // four decimals each, as the list beside the bars writes them
    model.valueFormat = plan.axisFormat;
    if (member_.axis == TNetValuePlan::Axis::NetValue) {
        model.valueRange = BarAxis(values, 0.5, 1.2);
    } else if (member_.axis == TNetValuePlan::Axis::FromZero) {
        // Only the upper end of the computed range is used, the lower end being fixed at 0. If
        // BarAxis gives no range, the model's valueRange stays unset.
        if (const auto range = BarAxis(values, 0, 1.2)) model.valueRange = std::pair{0.0, range->second};
    }
    bars_->SetModel(model);
    // Needed because a fill also calls this, without a click having checked the button. For button
    // 1 the test (b == 0) is false, so it is checked exactly when the second series is shown.
    for (std::size_t b = 0; b < barButtons_.size(); ++b) barButtons_[b]->setChecked((b == 0) == firstBars_);
}

// Runs when trend data arrives, and only then is it known whether there is a daily series.
void TNetValuePage::FillTrend() {
    if (!trendChart_) return;
    if (member_.trend == TNetValuePlan::Trend::Growth) {
        const bool daily = trend_ && trend_().daily;
        periodButtons_[0]->setVisible(daily);
        // Without daily data a page still on the day period moves to the week; a week or month
        // already chosen stays.
        if (!daily && period_ == 0) period_ = 1;
    }
    SetPeriod(period_);
}

// Brings the number into the range the trend offers before anything uses it as an index. For
// Plain, 0 becomes 1 and 2 stays 2; otherwise 1 and 2 stay and anything else becomes 0.
void TNetValuePage::SetPeriod(int period) {
    if (member_.trend == TNetValuePlan::Trend::Plain) period_ = period == 2 ? 2 : 1;
    else period_ = (period == 1 || period == 2) ? period : 0;
    // The buttons are null on a page without a trend. setChecked does not emit clicked, so marking
    // the button does not call SetPeriod again.
    for (int p = 0; p < 3; ++p)
        if (periodButtons_[static_cast<std::size_t>(p)]) periodButtons_[static_cast<std::size_t>(p)]->setChecked(p == period_);
    DrawTrend();
}

void TNetValuePage::DrawTrend() {
    if (!trendChart_) return;
    TChartModel model;
    model.title = member_.trendTitle;
    model.reversed = true;
    model.legend = true;
    model.valueFormat = member_.trend == TNetValuePlan::Trend::Growth ? U("#,##0%") : U("0.00");
    TChartSeries first{TSeriesKind::Line, member_.trendNames[0], WinColor(255), {}};
    TChartSeries second{TSeriesKind::Line, member_.trendNames[1], WinColor(0xFF0000), {}};
    const TNetValueTrend trend = trend_ ? trend_() : TNetValueTrend{};
    // `period_` is a direct index into the three series, which is why SetPeriod limits it first.
    // `trend` is a local copy and has to outlive this reference.
    const auto& rows = trend.series[static_cast<std::size_t>(period_)];
    std::vector<double> a, b;
    QStringList labels;
    for (const auto& row : rows) {
        a.push_back(row.First);
        b.push_back(row.Second);
        labels << QString::fromStdString(f10::TTimeUtil::DateToSepText('-', f10::TTimeUtil::IntToDate(row.Date)));
    }
    if (member_.trend == TNetValuePlan::Trend::Growth) {
        // Both lines start from their oldest row that is not 0; a line of zeros draws neither.
        std::vector<double> ga = GrowthLine(a), gb = GrowthLine(b);
        // If either line has no starting value both are dropped, because the loop below runs over
        // the length of `a` and reads `b` at the same index.
        if (ga.empty() || gb.empty()) {
            ga.clear();
            gb.clear();
        }
        a = std::move(ga);
        b = std::move(gb);
    }
    // `b` and `labels` must be at least as long as `a`, and GrowthLine has to leave row i at place
    // i, or the dates would belong to other points.
    for (std::size_t i = 0; i < a.size(); ++i) {
        first.points.push_back({a[i], labels[static_cast<qsizetype>(i)], first.colour});
        second.points.push_back({b[i], labels[static_cast<qsizetype>(i)], second.colour});
    }
    // The series are copied into the model here, so their points must be complete by now.
    model.series = {first, second};
    trendChart_->SetModel(model);
}

}  // namespace corvane
