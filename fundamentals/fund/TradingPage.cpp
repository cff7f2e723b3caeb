// The fund trading statistics page.
#include "fundamentals/fund/TradingPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QPlainTextEdit>

#include "fundamentals/fund/FundPageKit.h"
#include "fundamentals/viewer/ViewerStyle.h"
#include "platform/qt/Utf8Text.h"

namespace corvane {
namespace {

using fund::F;
using fund::kCentre;
using fund::kRight;
using Seat = f10::TFundCPTJ;

// Builds the fund trading page: a plan for the banded table, a pie of one trade type's shares
// above it, and the links between the two. A dated item supplies the record; Fill writes its rows
// through Fields and returns the pie to the first type. From then on the combo is the single
// switch: a click on a band's caption moves the combo, and the combo's change signal calls
// DrawPie. Table, bands, combo and pie share one type index, 0 to 4.
constexpr std::uint32_t WM_TRADING_DATA = 1124;
constexpr std::uint32_t WM_TRADING_DATELIST = 1125;
constexpr int kTypes = 5;

using platform::U;

// The order is that of a seat's Bands: the band captions and the combo both take their type index
// from the position here.
const QStringList& TypeNames() {
    static const QStringList names = {U("股票国债成交"), U("股票成交"), U("国债成交"), U("回购成交"), U("佣金")};
    return names;
}

TListPagePlan TradingPlan() {
    TListPagePlan plan;
    plan.module = 47;
    // Wider than the form: the venues, the five bands' amounts and ratios show whole.
    plan.width = 692;
    plan.title = U(" 基金操盘统计 ");
    plan.dates = true;
    plan.dateCaption = U(" 报告日期 ");
    plan.caption = U("  点击下方表头的链接可以切换上方的图例");
    // Columns come from Fields, so headings and cells cannot drift apart. Column 0 is the venue;
    // type t takes columns 1 + 2t and 2 + 2t, so the last type (4) has columns 9 and 10.
    for (const TField<Seat>& field : TFundCPTJFrame::Fields()) plan.columns.push_back(field.column);
    plan.bands.push_back({QString(), 0, 1});
    for (int t = 0; t < kTypes; ++t) {
        // The captions choose the pie's type: blue, the two trade kinds in between lighter.
        const QColor colour = t == 1 || t == 2 ? WinColor(16612439) : QColor(Qt::blue);
        plan.bands.push_back({TypeNames()[t], 1 + 2 * t, 2, colour, true});
    }
    plan.autoWidth = true;
    plan.emptyHeight = 86;
    plan.dateListMessage = WM_TRADING_DATELIST;
    plan.dataMessage = WM_TRADING_DATA;
    return plan;
}

}  // namespace

const std::vector<TField<Seat>>& TFundCPTJFrame::Fields() {
    static const std::vector<TField<Seat>> fields = [] {
        // No "-" on this page: "0.00" and "0.00%" stay.
        std::vector<TField<Seat>> f = {
            F<Seat>(U("操盘场所"), TValueFormat::Text, [](const Seat& s) { return s.Venue; }, kCentre, 0, csNoDash)};
        for (std::size_t t = 0; t < kTypes; ++t) {
            // t is captured by value because the getters live on in the static list after the loop
            // has ended.
            f.push_back(F<Seat>(U("金额(万元)"), TValueFormat::Number, [t](const Seat& s) { return s.Bands[t].Amount; },
                                kRight, 70, csNoDash));
            f.push_back(F<Seat>(U("比例"), TValueFormat::Percent, [t](const Seat& s) { return s.Bands[t].Ratio; }, kRight,
                                60, csNoDash));
        }
        return f;
    }();
    return fields;
}

TChartSeries TFundCPTJFrame::SeatPie(const std::vector<Seat>& rows, int type) {
    TChartSeries pie{TSeriesKind::Pie, U("PercentPie"), {}, {}};
    if (type < 0 || type >= kTypes) return pie;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double share = rows[i].Bands[static_cast<std::size_t>(type)].Ratio;
        // The colour goes by the row: a seat without a slice leaves its colour unused.
        if (share > 0) pie.points.push_back({share, ConvertText(rows[i].Venue.Text()) + QStringLiteral("  "), SeatColour(i)});
    }
    return pie;
}

TFundCPTJFrame::TFundCPTJFrame() : TListPage(TradingPlan()) {
    List()->setObjectName("TLInfo");
    List()->SetHeaderColour(15987699);
    const int width = Plan().width;

    auto* charts = new QWidget;
    charts->setObjectName("pnlChart");
    TChartModel pie = SharesPieModel({});
    pie.legendFont = 12;
    pie.legendColour = WinColor(kColorBase);
    pie.legendBoxWidth = 10;
    pieChart_ = new TPageChart(pie, charts);
    pieChart_->setObjectName("chrPercent");
    pieChart_->setGeometry(0, 0, width, 224);
    auto* typeCaption = new QLabel(U(" 分类查看 "), charts);
    typeCaption->setObjectName("RzPanel2");
    typeCaption->setGeometry(8, 6, 64, 22);
    types_ = new QComboBox(charts);
    types_->setObjectName("ComboTypeList");
    types_->addItems(TypeNames());
    types_->setGeometry(72, 6, 120, 22);
    // Connected after addItems, which already changes the index from -1 to 0: DrawPie reads item_,
    // still null at that point.
    connect(types_, &QComboBox::currentIndexChanged, this, [this](int type) {
        if (type >= 0) DrawPie(type);
    });
    hint_ = new TChartHint({U("    本图显示的是本基金在不同席位上交易的情况，用户可"), U("以通过点击图表左上方的下拉菜单或者点击下方表格的蓝色"),
                            U("字体的表头可以分别查看基金在指定报告期内在不同券商席"), U("位上交易各类证券的分类统计。")},
                           charts, this);
    hint_->setGeometry(width - 70, 224 - 24, 60, 20);
    SetAbove(charts, kChartHeight);

    List()->OnBandClicked = [this](int band) {
        // Band 0 is the venue's blank band and chooses nothing; band 3 gives combo index 2.
        if (band >= 1 && band <= kTypes) types_->setCurrentIndex(band - 1);
    };

    item_ = TakeDatedItem(fund::NewDatedItem<f10::TFundCPTJFile>(
        kFundCPTJFiles, [](const f10::TFundCPTJData& rec) { return !rec.Rows.empty(); }));
    DateText = &fund::ComboDateText;
    // Wraps the Dates callback in place at this moment, so it must stay below TakeDatedItem for
    // the page's item to be the one asked.
    Dates = [this, dates = Dates] {
        hint_->Panel()->hide();
        types_->setCurrentIndex(0);
        return dates();
    };
    Fill = [this](TF10ListView* list, double) {
        hint_->Panel()->hide();
        const auto data = item_->Data();
        const std::vector<Seat> none;
        FillRecords(list, data ? data->Rows : none, Fields());
        // Every fill shows the first type again.
        const QSignalBlocker quiet(types_);
        // The signal is blocked and the pie drawn by hand, because the combo emits nothing when it
        // already stands at 0 and the new record would leave the old pie.
        types_->setCurrentIndex(0);
        DrawPie(0);
        EnableExportWith(data && !data->Rows.empty());
    };
    DrawPie(0);
}

void TFundCPTJFrame::DrawPie(int type) {
    if (type < 0 || type >= kTypes) return;
    const auto data = item_->Data();
    // Without a record an empty pie replaces the series, so slices of an earlier record do not
    // linger.
    pieChart_->SetSeries({SeatPie(data ? data->Rows : std::vector<Seat>{}, type)});
}

}  // namespace corvane
