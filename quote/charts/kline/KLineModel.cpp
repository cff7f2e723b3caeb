// State and geometry of the K-line chart.
#include "quote/charts/kline/KLineModel.h"

#include <algorithm>
#include <cmath>

#include "quote/hub/TimeUtil.h"

namespace velmora::charts {

// Loads the bars of one security and of the market index, and derives what painters and hit tests
// share: pane rectangles, the visible range, value ranges and pixel conversions. Prepare runs a
// frame in fixed order: load, lay out the panes, count the bars that fit, place the range, scale
// the axes; each step reads members that the earlier ones set. Loading compares new bars with kept
// copies, so that averages and indicators are recomputed only after a change. The cursor and the
// region end are held as an index and as a date, and the date finds the bar again when the series
// changes.
double PriceStepUnit(int index) {
    static constexpr double kUnits[] = {0.01, 0.1, 1, 10, 100, 1000, 10000, 100000};
    // Three consecutive step indices share one unit: index 4 gives 4 / 3 = 1 and so 0.1. Negative
    // indices use the first unit, and 21 and above use the last.
    return index >= 21 ? kUnits[7] : kUnits[std::clamp(index, 0, 20) / 3];
}

namespace {

bool SameBars(const THisData2& a, const THisData2& b) {
    if (a.Size() != b.Size()) return false;
    // Columns that share storage are equal without a look at their values, which spares the full
    // comparison when the same snapshot is read again.
    if (a.dates.SharesWith(b.dates) && a.close.SharesWith(b.close) && a.open.SharesWith(b.open) &&
        a.high.SharesWith(b.high) && a.low.SharesWith(b.low) && a.volume.SharesWith(b.volume) &&
        a.amount.SharesWith(b.amount))
        return true;
    return a == b;
}

// The day series the Level-2 indicators read from the snapshot.
template <typename List>
bool SameList(const List& a, const List& b) {
    return a.SharesWith(b) || a == b;
}

bool SameLevel2Series(const TStockData& a, const TStockData& b) {
    // The inner code is compared too: two securities whose lists are both empty would otherwise
    // count as the same series.
    return a.item.innerCode == b.item.innerCode && SameList(a.handRates, b.handRates) &&
           SameList(a.innerOuter, b.innerOuter) && SameList(a.tractorNums, b.tractorNums) &&
           SameList(a.bigOrders, b.bigOrders) && SameList(a.relativeChange, b.relativeChange);
}

bool IsMinutePeriod(std::uint8_t period) { return period >= kPeriodMin5 && period <= kPeriodMin60; }

// Minute stamps are mmddhhmm without a year; as yyyymmddhhmm they order across a new year. The
// newest bar lies in the trade date's year (the year before when its month and day come later);
// each step back over a new year takes one off.
std::vector<std::uint64_t> MinuteMoments(const TBaseKLine& series, std::int32_t tradeDate) {
    const std::size_t n = series.GetBarCount();
    std::vector<std::uint64_t> moments(n);
    std::uint32_t year = std::uint32_t(tradeDate / 10000), later = std::uint32_t(tradeDate % 10000);
    // Walks from the newest bar to the oldest. With trade date 20240103, stamp 1030935 becomes
    // 202401030935; the older stamp 12291500 has 1229 > 103, so the year drops to 2023 and it
    // becomes 202312291500.
    for (std::size_t i = n; i-- > 0;) {
        const auto stamp = static_cast<std::uint32_t>(series.GetBar(std::int64_t(i)).date);
        if (stamp / 10000 > later) --year;
        later = stamp / 10000;
        moments[i] = (std::uint64_t(year) * 10000 + later) * 10000 + stamp % 10000;
    }
    return moments;
}

// Days are yyyymmdd, minute stamps mmddhhmm (below 13000000): a date tells which it is.
bool IsMinuteStamp(std::uint32_t date) { return date < 13000000; }

// The day (yyyymmdd) of a minute stamp, in the year that the trade date gives it.
std::uint32_t DayOfStamp(std::uint32_t stamp, std::int32_t tradeDate) {
    // With trade date 20240103, stamp 12291500 has month and day 1229, later than 103, and so
    // gives 20231229. A stamp is taken to be less than a year old.
    const std::uint32_t monthDay = stamp / 10000, year = std::uint32_t(tradeDate / 10000);
    return (monthDay > std::uint32_t(tradeDate % 10000) ? year - 1 : year) * 10000 + monthDay;
}

}  // namespace

TKLineModel::TKLineModel(IKLineSource* source, TTechParam& params, std::shared_ptr<ITechCalcEngine> engine)
    : Source(source), KLine(params, engine), IndexKLine(params, engine), params_(params) {}

// --- data and settings -------------------------------------------------------------------------

void TKLineModel::LoadIndexInto(std::int64_t key) {
    // Fills the snapshot Index and passes its bars to IndexKLine only when they differ from the
    // last ones, the period changed or the series is still empty. An index takes no ex-rights
    // adjustment, hence the base date 0.
    Source->GetIndexData(Period, Index, key);
    IndexKLine.code = static_cast<std::int32_t>(key);
    IndexKLine.quanBaseDate = 0;
    IndexKLine.period = Period;
    if (!SameBars(Index.bars, lastIndexBars_) || IndexKLine.GetBarCount() == 0 || IndexKLine.period != lastIndexPeriod_) {
        lastIndexPeriod_ = IndexKLine.period;
        IndexKLine.SetHistory(Index.bars);
        lastIndexBars_ = Index.bars;
    }
}

void TKLineModel::LoadData() {
    // Without a source the model keeps all it had.
    if (Source == nullptr) return;
    IsIndexShown = Source->IsIndex(Key);
    THisData2 bars;
    TStockData series = lastSeries_;
    std::int32_t baseDate = 0;
    if (IsIndexShown) {
        Source->GetIndexData(Period, Index, Key);
        bars = Index.bars;
        KLine.quanList.clear();
        // A shown index goes into IndexKLine as well as into KLine, so the region's comparison
        // with the index then reads the shown index itself.
        if (!SameBars(Index.bars, lastIndexBars_) || IndexKLine.GetBarCount() == 0 || Period != lastIndexPeriod_) {
            IndexKLine.period = Period;
            lastIndexPeriod_ = Period;
            IndexKLine.quanBaseDate = 0;
            IndexKLine.SetHistory(Index.bars);
            lastIndexBars_ = Index.bars;
        }
        ThreeDecimals = false;
        // An index has no Level-2 day series: its indicator pane reads an empty snapshot, not the
        // share shown before.
        KLine.SetStockData(TStockData{});
        series = TStockData{};
    } else {
        // The hub leaves the bars of a copy alone for a security the code table does not know:
        // cleared first, such a security shows no bars rather than the previous security's.
        Stock.bars.Clear();
        Source->GetStockData(Period, Stock, Key);
        bars = Stock.bars;
        // Kinds 3 to 6 get three decimals; AdjustRanges then lets a grid row go down to 0.001
        // instead of 0.01.
        ThreeDecimals = Stock.item.kind >= 3 && Stock.item.kind <= 6;
        if (Period <= kPeriodMonth) {
            KLine.SetQuanList(Stock.exRights.Items());
            if (AutoQuan) {
                // An automatic base date is 19910101 for direction 0 and the trade date for the
                // other direction.
                baseDate = QuanDirection == 0 ? 19910101 : Source->TradeDate();
            } else if (Key == PreviousKey) {
                // A manual base date is used only while Key equals PreviousKey; otherwise it is
                // reset and baseDate stays 0.
                baseDate = static_cast<std::int32_t>(ManualQuanDate);
            } else {
                ManualQuanDate = 0;
            }
            LoadIndexInto(kMarketIndexKey);
            KLine.SetStockData(Stock);
            series = Stock;
        } else {
            // Beyond the month period the bars get neither an ex-rights list nor a base date.
            KLine.quanList.clear();
            // The Level-2 indicators read the day series of the snapshot in every period.
            KLine.SetStockData(Stock);
            series = Stock;
        }
    }
    // Needed for the minute periods. In the periods up to the month a share has loaded the index
    // above already, and this second call finds equal bars and recomputes nothing.
    if (IndexSuperposed && !IsIndexShown) LoadIndexInto(kMarketIndexKey);
    KLine.code = static_cast<std::int32_t>(Key);
    KLine.period = Period;
    KLine.quanDirection = QuanDirection;
    KLine.quanBaseDate = baseDate;
    // The series recomputes its averages and indicator only when its bars or settings changed.
    if (reload_ || !SameBars(bars, lastBars_) || Period != lastPeriod_ || QuanDirection != lastDirection_ ||
        baseDate != lastBaseDate_ || !SameLevel2Series(series, lastSeries_)) {
        KLine.SetHistory(bars);
        lastSeries_ = series;
        // The old indices may point at other days in the new series. The move waits for
        // SetVisibleRange, because the cursor is also clamped to the visible range, which is not
        // known yet.
        cursorToRelocate_ = true;
        reload_ = false;
        lastBars_ = bars;
        lastPeriod_ = Period;
        lastDirection_ = QuanDirection;
        lastBaseDate_ = baseDate;
    }
    BarCount = static_cast<std::int64_t>(KLine.GetBarCount());
}

void TKLineModel::RequestSuperposedIndex() {
    // An index gets no second index laid over it, so there is nothing to ask for then.
    if (Source == nullptr || !IndexSuperposed || Source->IsIndex(Key)) return;
    Source->RequestHistory(kPeriodDay, kMarketIndexKey);
    Source->RequestQuote(kMarketIndexKey);
}

void TKLineModel::SetSecurity(std::int64_t key) {
    PreviousKey = Key;
    Key = key;
    // Forces a recomputation even if the new security's bars equal the kept ones, for instance
    // when both are empty.
    reload_ = true;
    LoadData();
}

void TKLineModel::SetTechName(const std::string& name) {
    // These three are drawn from the special values, which widen the price range in
    // CalcValueRanges. They leave TechName alone, so the indicator pane keeps its indicator.
    if (name == "CPYH" || name == "CPEH" || name == "HJLP") {
        KLine.SetSpecialName(name);
        KLine.RecalcSpecial();
        return;
    }
    TechName = name;
    KLine.SetTechName(name);
    KLine.RecalcTech();
}

void TKLineModel::SetPeriod(std::uint8_t period) {
    if (period == Period) return;
    Period = period;
    KLine.period = period;
    IndexKLine.period = period;
    // Loads nothing itself: the flag and the emptied index copy make the next LoadData take the
    // new period's bars as changed.
    reload_ = true;
    lastIndexBars_ = {};
}

void TKLineModel::SelectMAGroup(int n) {
    MAGroup = n;
    // Group 0 switches the seven averages off with period 0 and returns early, so the period and
    // the special indicator stay as they are.
    if (n == 0) {
        for (std::size_t i = 0; i < 7; ++i) {
            KLine.SetPriceMAPeriod(i, 0);
            IndexKLine.SetPriceMAPeriod(i, 0);
        }
        return;
    }
    KLine.SetSpecialName("");
    KLine.RecalcSpecial();
    TTechParamData data;
    params_.GetParam("MA" + std::to_string(n), data);
    // The first letter of the group's coordinate attribute picks the chart period: M for month, W
    // for week, and day for other letters or an empty attribute. Choosing group 2 reads the entry
    // "MA2" and can thus change the period.
    const char letter = data.coorAttr.empty() ? 0 : data.coorAttr[0];
    SetPeriod(letter == 'M' ? kPeriodMonth : letter == 'W' ? kPeriodWeek : kPeriodDay);
    // Both series get the same periods, so that they stay alike. Entries beyond the parameter list
    // keep their period.
    for (std::size_t i = 0; i < 7 && i < data.params.size(); ++i) {
        KLine.SetPriceMAPeriod(i, ClampMAPeriod(data.params[i].value));
        IndexKLine.SetPriceMAPeriod(i, ClampMAPeriod(data.params[i].value));
    }
}

void TKLineModel::ReloadVolumeMA() {
    TTechParamData data;
    params_.GetParam("VOLMA", data);
    // Takes at most three periods from the "VOLMA" entry, for the shown series and the index
    // alike.
    for (std::size_t i = 0; i < 3 && i < data.params.size(); ++i) {
        KLine.SetVolumeMAPeriod(i, ClampMAPeriod(data.params[i].value));
        IndexKLine.SetVolumeMAPeriod(i, ClampMAPeriod(data.params[i].value));
    }
}

void TKLineModel::SetQuanDirection(std::uint8_t direction) {
    // Recomputes nothing here: the next LoadData sees that the direction differs from the last one
    // used and rebuilds the series.
    QuanDirection = direction;
    KLine.quanDirection = direction;
}

// --- geometry ----------------------------------------------------------------------------------

void TKLineModel::CalcLayout() {
    const int L = Bounds.Left, T = Bounds.Top, R = Bounds.Right, B = Bounds.Bottom, H = B - T;
    TitleRect = {L + 2, T, R - 60, T + 16};
    DateRect = {L + 2, B - 15, R - 60, B - 1};
    // Left and right are set for all three panes in every layout, because CalcVisibleCount and
    // BarAtX measure with KLineRect even in layout 4, which places only the indicator pane
    // vertically.
    for (TRect* pane : {&KLineRect, &VolumeRect, &TechRect}) {
        pane->Left = L + 2;
        pane->Right = R - 60;
    }
    switch (Layout) {
    case 0: {
        // With T = 0, H = 463 and ratios 0.5 and 0.2, U is 400: the price pane spans 30 to 230,
        // the volume pane 244 to 324, and the indicator pane takes the rest, 338 to 447. The
        // minimum heights 40 and 35 win over the ratios in a low window.
        const int U = H - 63;
        KLineRect.Top = T + 30;
        KLineRect.Bottom = KLineRect.Top + std::max(40, Nearest(U * double(KRatio0)));
        VolumeRect.Top = KLineRect.Bottom + 14;
        VolumeRect.Bottom = VolumeRect.Top + std::max(35, Nearest(U * double(VolumeRatio0)));
        TechRect.Top = VolumeRect.Bottom + 14;
        TechRect.Bottom = DateRect.Top - 1;
        break;
    }
    case 1:
        KLineRect.Top = T + 30;
        KLineRect.Bottom = KLineRect.Top + std::max(40, Nearest((H - 49) * double(KRatio1)));
        VolumeRect.Top = KLineRect.Bottom + 14;
        VolumeRect.Bottom = DateRect.Top - 1;
        break;
    case 2:
        KLineRect.Top = T + 30;
        KLineRect.Bottom = B - 16;
        break;
    case 3:
        KLineRect.Top = T + 30;
        KLineRect.Bottom = KLineRect.Top + std::max(40, Nearest((H - 49) * double(KRatio3)));
        TechRect.Top = KLineRect.Bottom + 14;
        TechRect.Bottom = DateRect.Top - 1;
        break;
    case 4:
        TechRect.Top = T + 30;
        TechRect.Bottom = B - 16;
        break;
    default:
        break;
    }
    // One division per GridSpacing pixels, but at least 8: a height of 400 with spacing 40 gives
    // 10. GridSpacing must not be 0.
    if (Layout <= 3) PriceDivisions = std::max(8, KLineRect.Height() / GridSpacing);
}

void TKLineModel::DragPaneSplit() {
    const int T = Bounds.Top, B = Bounds.Bottom, H = B - T;
    switch (Layout) {
    case 1:
    case 3: {
        // The upper pane keeps at least 40 pixels, but the limit from the bottom is applied last
        // and wins when both cannot hold.
        KLineRect.Bottom = std::min(std::max(SplitY, KLineRect.Top + 40), B - (Layout == 1 ? 90 : 40));
        // Stored over the same H - 49 that CalcLayout multiplies by, so the next layout gives back
        // the dragged height, provided the minimum of 40 does not apply.
        const float ratio = float(KLineRect.Height()) / float(H - 49);
        TRect& below = Layout == 1 ? VolumeRect : TechRect;
        (Layout == 1 ? KRatio1 : KRatio3) = ratio;
        below.Top = KLineRect.Bottom + 14;
        below.Bottom = DateRect.Top - 1;
        break;
    }
    case 0: {
        const int U = H - 63;
        KLineRect.Top = TitleRect.Bottom + 14;
        // Split 0 moves the line under the price pane: the volume pane slides along with its
        // height, and the indicator pane gives or takes the space. The other split moves the line
        // between volume and indicator and leaves the price pane alone.
        if (SplitIndex == 0) {
            KLineRect.Bottom = std::min(std::max(SplitY, KLineRect.Top + 40), B - 120);
            VolumeRect.Top = KLineRect.Bottom + 14;
            int height = Nearest(U * double(VolumeRatio0));
            if (height <= 34) height = 35;
            VolumeRect.Bottom = std::min(VolumeRect.Top + height, B - 38);
            KRatio0 = float(KLineRect.Height()) / float(U);
        } else {
            VolumeRect.Bottom = std::min(std::max(SplitY, VolumeRect.Top + 35), B - 85);
        }
        TechRect.Top = VolumeRect.Bottom + 14;
        TechRect.Bottom = DateRect.Top - 1;
        // Stored for both splits, since the limit B - 38 may also have shortened the volume pane
        // while the upper line was dragged.
        VolumeRatio0 = float(VolumeRect.Height()) / float(U);
        break;
    }
    default:
        break;
    }
}

std::int64_t TKLineModel::CalcVisibleCount() {
    // The pitch counts eighths of a pixel, which allows bar distances that are not whole pixels. A
    // pane 801 pixels wide with pitch 64 holds 800 * 8 / 64 = 100 bars.
    const std::int64_t cap = (std::int64_t(KLineRect.Right - KLineRect.Left - 1) * 8) / kZoomTable[ZoomLevel].pitch;
    const std::int64_t n = BarCount;
    WantsHistory = false;
    if (n < 2) {
        WantsHistory = true;
        return n;
    }
    if (Period >= kPeriodDay && Period <= kPeriodMonth) {
        // Looks at the second-newest bar, which exists because n is at least 2 here. If weekdays
        // are counted between it and the trade date, history is asked for.
        const auto date = static_cast<std::int32_t>(KLine.GetBar(n - 2).date);
        if (Source != nullptr && TTimeUtil::WeekdaysBetweenYmd(date, Source->TradeDate()) > 0) {
            WantsHistory = true;
            return std::min(cap, n);
        }
        if (cap > n) {
            WantsHistory = true;
            return n;
        }
        // With enough bars for the window, more are asked for only when the left edge is within
        // the first three. FirstIndex still holds the value of the previous range here.
        WantsHistory = FirstIndex < 3;
        return cap;
    }
    if (Period >= kPeriodMin5 && Period <= kPeriodMin60) {
        WantsHistory = true;
        return std::min(cap, n);
    }
    return 1;
}

// Takes the range as it would be without scrolling and shifts it by ScrollOffset, which is
// negative towards older bars. With 500 bars and 100 visible, 400 to 499 and offset -50 give 350
// to 449.
void TKLineModel::SetVisibleRange(std::int64_t a, std::int64_t c) {
    FirstIndex = a + ScrollOffset;
    // Corrects the offset before LastIndex is computed from it, so the window keeps its width:
    // offset -450 becomes -400 and the range 0 to 99. Done later, the right end would fall at 49.
    if (FirstIndex < 0) {
        FirstIndex = 0;
        ScrollOffset = -a;
    }
    LastIndex = c + ScrollOffset;
    if (LastIndex > BarCount - 1) {
        LastIndex = BarCount - 1;
        ScrollOffset = BarCount - c - 1;
    }
    CandleWidth = kZoomTable[ZoomLevel].width;
    BarPitch = kZoomTable[ZoomLevel].pitch;
    HalfWidth = CandleWidth >> 1;
    // Must follow the assignments above, because KeepCursorDates clamps the cursor to FirstIndex
    // and LastIndex.
    if (cursorToRelocate_) {
        KeepCursorDates();
        cursorToRelocate_ = false;
    }
}

bool TKLineModel::Prepare() {
    LoadData();
    CalcLayout();
    VisibleCount = CalcVisibleCount();
    SetVisibleRange(BarCount - VisibleCount, BarCount - 1);
    KLine.CalcVisibleRange(FirstIndex, LastIndex);
    // Without bars the range comes out as 0 to -1 and false is returned. The value ranges are then
    // not recalculated, and their clamps rely on an ordered range.
    if (LastIndex < FirstIndex || FirstIndex < 0 || LastIndex < 0) return false;
    CalcValueRanges();
    return true;
}

void TKLineModel::CalcValueRanges() {
    MaxPrice = KLine.rangeHigh;
    MinPrice = KLine.rangeLow;
    // The special lines share the price pane, so their visible values widen its range; otherwise
    // they could run out of the pane. A line may be shorter than the series.
    if (!KLine.SpecialName().empty()) {
        const auto& lines = KLine.GetSpecialValues();
        for (const auto& line : lines)
            for (std::int64_t i = FirstIndex; i <= LastIndex && i < std::int64_t(line.size()); ++i) {
                MaxPrice = std::max(MaxPrice, line[std::size_t(i)]);
                MinPrice = std::min(MinPrice, line[std::size_t(i)]);
            }
    }
    MaxVolume = KLine.rangeMaxVolume;
    TechMax = KLine.TechHolder().maxValue;
    TechMin = KLine.TechHolder().minValue;
    // Comes before AdjustRanges, which widens the price range by the index's rise and fall found
    // here.
    if (IndexSuperposed) CalcSuperposedSeries();
    AdjustRanges();
}

// The bars over which share and index are compared: the selected region if there is one, else the
// visible range. The region may have been dragged either way, so its ends are put in order.
// FirstIndex must not exceed LastIndex.
void TKLineModel::AlignmentRange(std::int64_t& first, std::int64_t& last) const {
    if (RegionSelected) {
        const auto a = std::clamp(CursorIndex, FirstIndex, LastIndex);
        const auto b = std::clamp(RegionEndIndex, FirstIndex, LastIndex);
        first = std::min(a, b);
        last = std::max(a, b);
    } else {
        first = FirstIndex;
        last = LastIndex;
    }
}

// Collects one index close for each bar of the alignment range, matched by date, and the highest
// and lowest close relative to the base. With base 3000 and closes between 2940 and 3150 the rise
// is 0.05 and the fall -0.02.
void TKLineModel::CalcSuperposedSeries() {
    if (IsIndexShown) {
        IndexCloses.clear();
        return;
    }
    std::int64_t first = 0, last = 0;
    AlignmentRange(first, last);
    if (first == last) {
        IndexMaxRise = IndexMaxFall = 0;
        return;
    }
    const auto& index = IndexKLine.Bars();
    const std::int64_t m = static_cast<std::int64_t>(index.Size());
    const std::uint32_t firstDate = DateOf(first);
    std::int64_t at = 0;
    while (at < m && index.dates[std::size_t(at)] != firstDate) ++at;
    IndexCloses.clear();
    // If the first date is missing from the index, or is its last bar, no line can be drawn: the
    // closes stay empty, and AdjustRanges skips the index.
    if (at >= m || at == m - 1) {
        IndexMaxRise = IndexMaxFall = 0;
        return;
    }
    // A 0 that remains marks a bar whose date the index lacks.
    IndexCloses.assign(std::size_t(last - first + 1), 0.0f);
    IndexCloses[0] = index.close[std::size_t(at)];
    // The base is the index's close before the range, matching the share's base in AdjustRanges;
    // the very first index bar serves as its own base.
    IndexBase = at > 0 ? index.close[std::size_t(at - 1)] : index.close[std::size_t(at)];
    float hi = IndexCloses[0], lo = IndexCloses[0];
    for (std::int64_t k = first + 1; k <= last; ++k) {
        const std::uint32_t date = DateOf(k);
        // Resumes at the last match, as both series run in date order. A missing date leaves the
        // position unchanged, so the next bar can still be found.
        std::int64_t j = at;
        while (j < m && index.dates[std::size_t(j)] != date) ++j;
        if (j < m) {
            at = j;
            const float close = index.close[std::size_t(j)];
            IndexCloses[std::size_t(k - first)] = close;
            hi = std::max(hi, close);
            lo = std::min(lo, close);
        }
    }
    if (IndexBase > 0) {
        IndexMaxRise = (hi - IndexBase) / IndexBase;
        IndexMaxFall = (lo - IndexBase) / IndexBase;
    } else {
        IndexMaxRise = IndexMaxFall = 0;
    }
}

void TKLineModel::AdjustRanges() {
    MaxVolume *= 1.05f;
    auto margins = [this] {
        // Adds 3.5 percent of the span on both sides: 10 to 20 becomes 9.65 to 20.35.
        const float span = MaxPrice - MinPrice;
        MaxPrice += 0.035f * span;
        MinPrice -= 0.035f * span;
    };
    if (Layout <= 3) {
        margins();
        const float minimum = ThreeDecimals ? 0.001f : 0.01f;
        // Gives each division at least one price step. A flat price of 10 with 8 divisions gets
        // the range 9.92 to 10, which also keeps PriceY from dividing by zero.
        if ((MaxPrice - MinPrice) / float(PriceDivisions) < minimum) MinPrice = MaxPrice - float(PriceDivisions) * minimum;
        if (IndexSuperposed && !IndexCloses.empty()) {
            std::int64_t first = 0, last = 0;
            AlignmentRange(first, last);
            if (first != last) {
                const float base = first > 0 ? KLine.GetBar(first - 1).close : KLine.GetBar(first).close;
                if (base != 0) {
                    // Widens the share's range to the index's percentages. With base 10 and a top
                    // of 10.30 the share shows 0.03; an index rise of 0.05 lifts the top to 10.50.
                    // The margins are added again only if an end moved.
                    const float up = (MaxPrice - base) / base, down = (MinPrice - base) / base;
                    bool changed = false;
                    if (up < IndexMaxRise) MaxPrice = base * (1 + IndexMaxRise), changed = true;
                    if (down > IndexMaxFall) MinPrice = base * (1 + IndexMaxFall), changed = true;
                    if (changed) margins();
                }
            }
        }
    }
    if (Layout == 0 || Layout == 3 || Layout == 4) {
        TTechParamData data;
        params_.GetParam(TechName, data);
        // These coordinate attributes ask for a fixed axis from 0 to 100 in place of the range of
        // the values, except for indicators with price lines.
        if ((data.coorAttr == "p" || data.coorAttr == "-p") && !HasPriceLines(TechName)) {
            TechMax = 100;
            TechMin = 0;
        }
    }
}

std::int64_t TKLineModel::BarAtX(int x) const {
    // Inverts the bar pitch in eighths of a pixel: 20 pixels into the pane with pitch 64 is 20 * 8
    // / 64 = 2 bars after FirstIndex. Points beside the bars give the nearest end of the range.
    const std::int64_t b = FirstIndex + (std::int64_t(x - KLineRect.Left - 1) * 8) / BarPitch;
    return std::clamp(b, FirstIndex, std::max(FirstIndex, LastIndex));
}

int TKLineModel::PriceY(double p) const {
    // The top edge is MaxPrice: with a range of 10 to 20 and a height of 200, price 15 lies 100
    // pixels down. Prices outside the range are not clamped and land outside the pane.
    return KLineRect.Top + Nearest(KLineRect.Height() * (double(MaxPrice) - p) / (double(MaxPrice) - MinPrice));
}

int TKLineModel::VolumeY(double v) const {
    return VolumeRect.Top + Nearest(VolumeRect.Height() * (double(MaxVolume) - v) / MaxVolume);
}

int TKLineModel::TechY(double v) const {
    // Unlike PriceY, values beyond the range are held at the edge, so that curves stay within the
    // pane.
    v = std::clamp(v, double(TechMin), double(TechMax));
    return TechRect.Top + Nearest(TechRect.Height() * (double(TechMax) - v) / (double(TechMax) - TechMin));
}

float TKLineModel::PriceAtY(int y) const {
    // The result 0 means that the point is not inside the price pane; callers must not take it for
    // a price.
    if (y < KLineRect.Top + 1 || y > KLineRect.Bottom - 1 || KLineRect.Height() == 0) return 0;
    return MinPrice + float(KLineRect.Bottom - y) * (MaxPrice - MinPrice) / float(KLineRect.Height());
}

std::uint32_t TKLineModel::GetFirstVisibleDate() const {
    // The date 0 stands for no visible bar, here and in GetLastVisibleDate.
    return FirstIndex >= 0 && FirstIndex < BarCount ? DateOf(FirstIndex) : 0;
}

std::uint32_t TKLineModel::GetLastVisibleDate() const {
    return LastIndex >= 0 && LastIndex < BarCount ? DateOf(LastIndex) : 0;
}

// --- view operations ---------------------------------------------------------------------------

void TKLineModel::ZoomIn() {
    if (Painted && ZoomLevel < kMaxZoomLevel) ++ZoomLevel;
}

void TKLineModel::ZoomOut() {
    if (!Painted) return;
    if (ZoomLevel > 0) --ZoomLevel;
    // Recounted at once, because cursor moves before the next Prepare read VisibleCount.
    VisibleCount = CalcVisibleCount();
}

void TKLineModel::CursorLeft(bool ctrl) {
    if (!Painted) return;
    // With ctrl the step is about a tenth of the window: 100 visible bars give 11.
    const std::int64_t step = ctrl ? VisibleCount / 10 + 1 : 1;
    if (CursorShown) {
        CursorIndex -= step;
        if (CursorIndex < FirstIndex) {
            // Never further back than the first bar of the series.
            const std::int64_t room = FirstIndex;
            // Scrolls by the step, but by no more bars than lie before the window: with FirstIndex
            // 5 and step 11 it moves 5.
            ScrollOffset -= std::min(step, room);
            SetVisibleRange(BarCount - VisibleCount, BarCount - 1);
            CursorIndex = FirstIndex;
        }
    } else {
        // A hidden cursor appears at the newest visible bar, or step - 1 bars before it with ctrl.
        CursorIndex = std::max(FirstIndex, LastIndex - (step - 1));
        CursorShown = CursorFollowsMouse = true;
    }
    // The date must follow each move, since KeepCursorDates finds the bar by it after a reload.
    CursorDate = DateOf(CursorIndex);
}

void TKLineModel::CursorRight(bool ctrl) {
    if (!Painted) return;
    const std::int64_t step = ctrl ? VisibleCount / 10 + 1 : 1;
    if (CursorShown) {
        CursorIndex += step;
        if (CursorIndex > LastIndex) {
            // An offset of 0 has the newest bar at the right edge, so scrolling stops there.
            ScrollOffset = std::min<std::int64_t>(0, ScrollOffset + step);
            SetVisibleRange(BarCount - VisibleCount, BarCount - 1);
            CursorIndex = LastIndex;
        }
    } else {
        // A hidden cursor appears at the left end, whatever the step.
        CursorIndex = FirstIndex;
        CursorShown = true;
    }
    CursorDate = DateOf(CursorIndex);
}

void TKLineModel::GoFirst() {
    if (!Painted) return;
    if (CursorShown) {
        CursorIndex = FirstIndex;
        CursorDate = DateOf(CursorIndex);
    } else {
        // Without a cursor the call changes to the previous indicator instead; GoLast does the
        // same with the next one.
        SetTechName(params_.PrevIndicator(TechName));
    }
}

void TKLineModel::GoLast() {
    if (!Painted) return;
    if (CursorShown) {
        CursorIndex = LastIndex;
        CursorDate = DateOf(CursorIndex);
    } else {
        SetTechName(params_.NextIndicator(TechName));
    }
}

void TKLineModel::ZoomToRegion() {
    // The dates are taken first, because SetVisibleRange may move both indices when a relocation
    // is pending.
    const std::uint32_t cursorDate = DateOf(CursorIndex), endDate = DateOf(RegionEndIndex);
    const std::int64_t lo = std::min(CursorIndex, RegionEndIndex), hi = std::max(CursorIndex, RegionEndIndex);
    int level = -1;
    // Tries the levels from the widest bars down and takes the first that holds the region with a
    // little room. If the region fits at no level, the view stays unchanged.
    for (int z = kMaxZoomLevel; z >= 0; --z) {
        const std::int64_t cap = (std::int64_t(KLineRect.Width() - 1) * 8) / kZoomTable[z].pitch;
        if (cap > hi - lo + 2) {
            level = z;
            break;
        }
    }
    if (level < 0) return;
    ZoomLevel = level;
    VisibleCount = CalcVisibleCount();
    // Centres the region: with 120 visible bars and a region from 200 to 300 the window starts at
    // 200 - (120 - 100) / 2 = 190 and ends at 309.
    std::int64_t first = lo - (VisibleCount - (hi - lo)) / 2;
    std::int64_t last = first + VisibleCount - 1;
    if (last > BarCount - 1) {
        last = BarCount - 1;
        first = last - VisibleCount + 1;
    }
    // Expresses the window as a shift from the newest bar: with 500 bars and last 309 the offset
    // is -190, and SetVisibleRange arrives at 190 to 309 again.
    ScrollOffset = std::min<std::int64_t>(0, last - BarCount + 1);
    SetVisibleRange(BarCount - VisibleCount, BarCount - 1);
    auto find = [this](std::uint32_t date) -> std::int64_t {
        for (std::int64_t i = 0; i < BarCount; ++i)
            if (DateOf(i) == date) return i;
        return 0;
    };
    CursorIndex = find(cursorDate);
    RegionEndIndex = find(endDate);
}

void TKLineModel::LocateCursorByDate() {
    auto locate = [this](std::uint32_t date, std::int64_t& index) {
        // A date outside the series leaves the index as it was. Inside it, the bar of that date is
        // taken, or the next later one; afterwards the index is held within the visible range.
        if (BarCount > 0 && date >= DateOf(0) && date <= DateOf(BarCount - 1)) {
            std::int64_t i = 0;
            while (i < BarCount && DateOf(i) < date) ++i;
            index = i;
        }
    };
    locate(CursorDate, CursorIndex);
    CursorIndex = std::clamp(CursorIndex, FirstIndex, std::max(FirstIndex, LastIndex));
    if (RegionSelected) locate(RegionEndDate, RegionEndIndex);
    RegionEndIndex = std::clamp(RegionEndIndex, FirstIndex, std::max(FirstIndex, LastIndex));
}

void TKLineModel::KeepCursorDates() {
    if (BarCount <= 0) return;
    const std::int32_t tradeDate = Source != nullptr ? Source->TradeDate() : 0;
    const bool minutes = IsMinutePeriod(Period);
    const std::vector<std::uint64_t> moments = minutes ? MinuteMoments(KLine, tradeDate) : std::vector<std::uint64_t>{};
    const auto at = [&](std::uint32_t date) -> std::int64_t {
        if (!minutes) {
            // A cursor that comes from a minute period has a minute stamp, which must become a day
            // before it can be compared with day bars.
            if (IsMinuteStamp(date)) date = DayOfStamp(date, tradeDate);
            // Finds the first bar on or after the date, or the last bar when all are older.
            std::int64_t i = 0;
            while (i < BarCount - 1 && DateOf(i) < date) ++i;
            return i;
        }
        // A day (the cursor came from the day periods and has not moved since) stays a day while
        // the minute history arrives: its last minute bar, or the bar before it when it has none.
        if (!IsMinuteStamp(date)) {
            // Minute 2400 closes the day: 20240103 gives 202401032400, and the bar before the
            // first later one is that day's last. If all bars are later, index 0 is used.
            const auto after = std::upper_bound(moments.begin(), moments.end(), std::uint64_t(date) * 10000 + 2400);
            return std::max<std::int64_t>(after - moments.begin() - 1, 0);
        }
        const std::uint64_t moment = std::uint64_t(DayOfStamp(date, tradeDate)) * 10000 + date % 10000;
        const auto on = std::lower_bound(moments.begin(), moments.end(), moment);
        return std::min<std::int64_t>(on - moments.begin(), BarCount - 1);
    };
    // Only the indices change. CursorDate and RegionEndDate stay, so a later load with more
    // history can still find the exact bars.
    CursorIndex = at(CursorDate);
    if (RegionSelected) RegionEndIndex = at(RegionEndDate);
    ClampCursor();
}

void TKLineModel::ClampCursor() {
    // The inner max keeps the upper bound from falling below the lower one when the range is
    // empty, as std::clamp requires.
    CursorIndex = std::clamp(CursorIndex, FirstIndex, std::max(FirstIndex, LastIndex));
    RegionEndIndex = std::clamp(RegionEndIndex, FirstIndex, std::max(FirstIndex, LastIndex));
}

// --- shared by painters and hit tests ----------------------------------------------------------

std::vector<TAxisTick> TKLineModel::PriceAxis() const {
    std::vector<TAxisTick> ticks;
    const double span = double(MaxPrice) - MinPrice;
    if (span <= 0 || KLineRect.Height() <= 0) return ticks;
    const double c = span / PriceDivisions;
    // Picks the first listed step that is at least one division's share of the span, or the last
    // one if none is large enough.
    int i = 21;
    for (int k = 0; k < 22; ++k)
        if (kPriceSteps[std::size_t(k)] >= c) {
            i = k;
            break;
        }
    auto rowOf = [&](double v) { return KLineRect.Bottom - Nearest(KLineRect.Height() * (v - MinPrice) / span); };
    // Walks the grid values upwards and returns how many rows fall in the pane; with a null list
    // it merely counts, so a step can be tried before it is used.
    auto walk = [&](int index, std::vector<TAxisTick>* out) {
        const double unit = PriceStepUnit(index), step = kPriceSteps[std::size_t(index)];
        int counted = 0;
        // Starts at or below the bottom on a multiple of the unit: 9.65 with unit 0.1 starts at
        // 9.6. Rows within 5 pixels of the bottom are skipped.
        for (double v = std::trunc(MinPrice / unit) * unit;; v += step) {
            const int y = rowOf(v);
            if (y <= KLineRect.Top) break;
            if (y < KLineRect.Bottom - 5) {
                ++counted;
                if (out) out->push_back({v, y});
            }
        }
        return counted;
    };
    const int counted = walk(i, nullptr);
    // More than 7 rows move to the next coarser step, 3 or fewer to the next finer one. This
    // happens once, so the final count may still lie outside those limits.
    if (counted > 7 && i < 21) ++i;
    else if (counted <= 3 && i >= 1) --i;
    walk(i, &ticks);
    return ticks;
}

std::vector<TDateTick> TKLineModel::DateTicks() const {
    std::vector<TDateTick> ticks;
    if (LastIndex < FirstIndex || LastIndex < 1) return ticks;
    const bool days = Period <= kPeriodMonth;
    auto key = [&](std::uint32_t date) {
        return days ? int(date / 100 % 100) : int(date % 100000000 / 10000);  // month, or month and day
    };
    int lastX = KLineRect.Right + 60;
    const int gap = DateTickGap();
    // Goes from right to left, so the newest labels win when space is short. A tick belongs to bar
    // c + 1, the first of its month or day, which leaves the first visible bar without one.
    for (std::int64_t c = LastIndex - 1; c >= FirstIndex; --c) {
        const std::uint32_t newer = DateOf(c + 1), date = DateOf(c);
        if (key(date) != key(newer) && BarX(c) < lastX - gap) {
            if (days) ticks.push_back({c + 1, int(newer / 100 % 100), int(newer % 100), int(newer / 10000)});
            else ticks.push_back({c + 1, int(newer % 100000000 / 1000000), int(newer % 1000000 / 10000), 0});
            lastX = BarX(c);
        }
    }
    return ticks;
}

std::uint32_t TKLineModel::SnapToBarDate(std::uint32_t date) const {
    for (std::int64_t i = FirstIndex; i <= LastIndex; ++i) {
        if (i <= 0) {
            if (date < DateOf(i)) return DateOf(i);
        } else if (date > DateOf(i - 1) && date < DateOf(i)) {
            return DateOf(i);
        }
    }
    return date;
}

// Sums up the bars lo to hi, both included; lo must not exceed hi, and both must be valid indices.
// The first bar sets the starting values, and the loop adds the others.
TRegionFigures TKLineModel::RegionFigures(std::int64_t lo, std::int64_t hi) const {
    TRegionFigures f;
    const THisData first = KLine.GetBar(lo);
    // The first bar of the series has no close before it, so its open is the base of the change.
    f.prev = lo > 0 ? KLine.GetBar(lo - 1).close : first.open;
    f.open = first.open;
    f.high = first.high, f.low = first.low, f.highBar = f.lowBar = lo;
    f.volume = first.volume, f.amount = first.amount;
    // A bar that closes at its open counts as rising or falling by what PrevBarRising says, so
    // each bar lands in exactly one of the two counts.
    const bool firstRises = first.close > first.open || (first.close == first.open && KLine.PrevBarRising(lo));
    (firstRises ? f.rising : f.falling)++;
    double closes = first.close;
    for (std::int64_t k = lo + 1; k <= hi; ++k) {
        const THisData bar = KLine.GetBar(k);
        if (bar.high > f.high) f.high = bar.high, f.highBar = k;
        if (bar.low < f.low) f.low = bar.low, f.lowBar = k;
        f.volume += bar.volume;
        f.amount += bar.amount;
        closes += bar.close;
        const bool rises = bar.close > bar.open || (bar.close == bar.open && KLine.PrevBarRising(k));
        (rises ? f.rising : f.falling)++;
    }
    f.close = KLine.GetBar(hi).close;
    const auto base = std::uint32_t(KLine.quanBaseDate);
    // With the adjustment's base date inside the region the average is the plain mean of the
    // closes, so 10, 11 and 12 give 11; otherwise it is amount over volume, or 0 without volume.
    if (base >= DateOf(lo) && base <= DateOf(hi)) f.average = float(closes / double(hi - lo + 1));
    else f.average = f.volume == 0 ? 0.0f : float(f.amount / f.volume);
    if (f.prev > 0) {
        f.change = f.close - f.prev;
        // With a previous close of 10, a close of 10.5, a high of 10.8 and a low of 9.8 the change
        // is 5 percent and the amplitude 10 percent.
        f.changePercent = f.change / f.prev * 100;
        f.amplitude = (f.high - f.low) / f.prev * 100;
    }
    if (!IsIndexShown && Source != nullptr) f.turnover = Source->TurnoverRate(f.volume, Key) * 100;
    // The market index over the same dates.
    const auto& index = IndexKLine.Bars();
    const std::size_t m = index.Size();
    // The index must reach over both ends of the region; otherwise its figures keep their initial
    // values.
    if (m > 0 && index.dates[0] <= DateOf(lo) && index.dates[m - 1] >= DateOf(hi)) {
        std::size_t s = 0;
        while (s < m && index.dates[s] < DateOf(lo)) ++s;
        const float base = s > 0 ? index.close[s - 1] : index.open[s];
        const float open = index.open[s];
        float high = index.high[s], low = index.low[s];
        std::size_t e = s;
        // Runs to the first index bar on or after the region's last date, widening high and low on
        // the way. The check above ensures that such a bar exists.
        while (e < m && index.dates[e] < DateOf(hi)) {
            ++e;
            if (e < m) high = std::max(high, index.high[e]), low = std::min(low, index.low[e]);
        }
        const float end = e < m ? index.close[e] : 0;
        if (open != 0 && end != 0 && f.prev != 0 && base != 0) {
            f.indexChange = end - base;
            f.indexChangePercent = f.indexChange / base * 100;
            // If the index stayed above its base throughout, the gap counts too: base 3000, low
            // 3030 and high 3090 give 90 / 3000 = 3 percent, not 2.
            if (high > 0 && low > 0) f.indexAmplitude = (base < low ? high - base : high - low) / base * 100;
        }
    }
    return f;
}

void TKLineModel::ZigZag(std::vector<float>& H, std::vector<float>& L) const {
    // The turning points depend only on the bars and the last visible one: kept between paints.
    const auto& bars = KLine.Bars();
    // Tests for shared storage and not for equal values: bars that were rebuilt with the same
    // numbers are simply calculated again.
    if (zigzagLast_ == LastIndex && zigzagBars_.high.SharesWith(bars.high) && zigzagBars_.low.SharesWith(bars.low) &&
        zigzagBars_.Size() == bars.Size()) {
        H = zigzagHigh_;
        L = zigzagLow_;
        return;
    }
    CalcZigZag(H, L);
    zigzagBars_ = bars;
    zigzagLast_ = LastIndex;
    zigzagHigh_ = H;
    zigzagLow_ = L;
}

// Leaves a price in H or L at each turning point and 0 elsewhere. The first pass marks candidates
// from the newest bar back; the second thins them out until highs and lows alternate.
void TKLineModel::CalcZigZag(std::vector<float>& H, std::vector<float>& L) const {
    const std::int64_t n = LastIndex + 1;
    H.assign(std::size_t(std::max<std::int64_t>(n, 0)), 0.0f);
    L.assign(H.size(), 0.0f);
    if (n <= 0) return;
    const auto& bars = KLine.Bars();
    for (std::int64_t j = n - 1; j >= 0; --j) {
        const float high = bars.high[std::size_t(j)], low = bars.low[std::size_t(j)];
        // These starting values let bar 0, which has no earlier bars, pass both tests below. With
        // positive prices it is then marked twice, and the second pass drops it.
        float hh = 0, ll = 3.4e38f;
        for (std::int64_t k = std::max<std::int64_t>(0, j - 12); k < j; ++k) {
            hh = std::max(hh, bars.high[std::size_t(k)]);
            ll = std::min(ll, bars.low[std::size_t(k)]);
        }
        // The tolerance is 2 percent of the bar's middle price: low 9.8 and high 10.2 give 0.2. A
        // bar is a candidate if it comes that close to the extreme of the 12 bars before it, or
        // goes beyond it.
        const float thr = (low + high) / 2 * 2 / 100;
        if (hh - high < thr) {
            H[std::size_t(j)] = std::max(high, hh);
            // Clears lower highs on the next three bars, which were marked earlier because the
            // pass runs backwards. The lows below are treated the same way.
            for (std::int64_t k = j + 1; k <= j + 3 && k < n; ++k)
                if (H[std::size_t(k)] != 0 && H[std::size_t(k)] < H[std::size_t(j)]) H[std::size_t(k)] = 0;
        }
        if (low - ll < thr) {
            L[std::size_t(j)] = std::min(low, ll);
            for (std::int64_t k = j + 1; k <= j + 3 && k < n; ++k)
                if (L[std::size_t(k)] != 0 && L[std::size_t(k)] > L[std::size_t(j)]) L[std::size_t(k)] = 0;
        }
    }
    for (std::int64_t k = n - 1; k >= 0; --k) {
        auto& h = H[std::size_t(k)];
        auto& l = L[std::size_t(k)];
        // A bar marked as both high and low gives no direction and is dropped.
        if (h != 0 && l != 0) {
            h = l = 0;
            continue;
        }
        if (h == 0 && l == 0) continue;
        const bool high = h != 0;
        auto& own = high ? H : L;
        auto& other = high ? L : H;
        // Of the run of same-kind turning points up to the next opposite one, keep the extreme.
        std::int64_t best = k;
        for (std::int64_t i = k + 1; i < n; ++i) {
            if (other[std::size_t(i)] != 0 && own[std::size_t(i)] == 0) break;
            if (own[std::size_t(i)] == 0) continue;
            // With highs of 10.5 at bar 40 and 10.9 at bar 44 and no low between them, bar 44
            // stays. Of two equal prices the earlier bar is kept.
            const bool better = high ? own[std::size_t(i)] > own[std::size_t(best)] : own[std::size_t(i)] < own[std::size_t(best)];
            if (better) {
                own[std::size_t(best)] = 0;
                best = i;
            } else {
                own[std::size_t(i)] = 0;
            }
        }
    }
}

std::vector<std::int32_t> TKLineModel::Params(const std::string& name) const {
    TTechParamData data;
    params_.GetParam(name, data);
    std::vector<std::int32_t> p;
    for (const auto& item : data.params) p.push_back(item.value);
    return p;
}

std::int64_t TKLineModel::LegendWarmup() const {
    const auto p = Params(TechName);
    // A parameter that is missing from the list counts as 0.
    auto at = [&p](std::size_t i) -> std::int64_t { return i < p.size() ? p[i] : 0; };
    const std::int64_t widest = p.empty() ? 0 : *std::max_element(p.begin(), p.end());
    // The second smoothing starts after the slower average: parameters 12, 26 and 9 give 26 + 9 =
    // 35. DMA with 10 and 50 gives 10 + 50 = 60, and BOLL with a widest parameter of 20 gives 40.
    if (TechName == "MACD") return std::max(at(0), at(1)) + at(2);
    if (TechName == "DMA") return at(0) + std::max(at(0), at(1));
    if (TechName == "BOLL") return 2 * widest;
    return widest;
}

std::int64_t TKLineModel::LegendWarmup(std::size_t line) const {
    // The first MACD line needs just the slower of its two averages, 26 bars for 12, 26 and 9; the
    // other lines wait for the full count.
    if (TechName != "MACD" || line != 0) return LegendWarmup();
    const auto p = Params(TechName);
    return p.size() < 2 ? LegendWarmup() : std::max<std::int64_t>(p[0], p[1]);
}

}  // namespace velmora::charts
