// The bar series: ex-rights adjustment, period conversion, averages, indicators, extents, chips.
#include "quote/charts/technical/BaseKLine.h"

#include <algorithm>
#include <cmath>

#include "quote/charts/technical/TechRoutines.h"
#include "quote/hub/store/HistoryDataCenter.h"

namespace velmora::charts {

namespace {

// The bar columns as plain arrays while they are being changed.
struct TBarColumns {
    // One index addresses the same bar in every column, so a change in length has to be made to
    // all seven.
    std::vector<std::uint32_t> dates;
    std::vector<float> open, high, low, close, amount, volume;

    explicit TBarColumns(const THisData2& bars)
        : dates(bars.dates.Items()), open(bars.open.Items()), high(bars.high.Items()), low(bars.low.Items()),
          close(bars.close.Items()), amount(bars.amount.Items()), volume(bars.volume.Items()) {}

    // Moves the columns out, so the object is spent afterwards and must not be read again.
    void StoreInto(THisData2& bars) {
        bars.dates.Replace(std::move(dates));
        bars.open.Replace(std::move(open));
        bars.high.Replace(std::move(high));
        bars.low.Replace(std::move(low));
        bars.close.Replace(std::move(close));
        bars.amount.Replace(std::move(amount));
        bars.volume.Replace(std::move(volume));
    }
};

// Days since 1970-01-01 of a yyyymmdd date.
std::int64_t DayNumber(std::uint32_t date) {
    std::int64_t y = date / 10000, m = date / 100 % 100, d = date % 100;
    // The year is counted from March, which puts the leap day at its end. 19700101 becomes year
    // 1969 with day-of-year 306, and the sum below comes to 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Sunday 1 ... Saturday 7.
int WeekDay(std::uint32_t date) {
    const std::int64_t days = DayNumber(date);  // 1970-01-01 was a Thursday
    // The second modulo keeps the result positive for dates before 1970. Day 0 gives 4 + 1 = 5, a
    // Thursday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

// Cents of a price: the 32-bit float product, ties to even; a value that cannot be converted
// counts as 0.
std::int32_t Cents(float price) {
    const float cents = price * 100.0f;
    // The limit of 2e9 lies below the largest 32-bit integer, about 2.147e9, so the cast below
    // cannot overflow. NaN and infinity are caught here as well.
    if (!std::isfinite(cents) || std::fabs(cents) > 2e9f) return 0;
    return static_cast<std::int32_t>(routines::RoundEven(cents));
}

}  // namespace

// --- TBaseTech --------------------------------------------------------------------------------

void TBaseTech::Calc(const THisData2& bars) {
    if (!engine_) return;
    // The engine works on the series it was last given, so the data must be set before either
    // calculation. Without an engine the old values stay as they are.
    engine_->SetData(bars);
    if (bars.Size() == 0) {
        values_.clear();
        return;
    }
    engine_->Calc(name_, values_);
    // Markers are derived from the lines, so this has to follow Calc.
    engine_->CalcMarkers(name_, values_, markers_);
}

void TBaseTech::CalcRange(std::int64_t first, std::int64_t last, std::int64_t warmup, const THisData2& bars,
                          const std::vector<std::int64_t>& lineWarmups) {
    // Starting values beyond any expected figure, so the first value folded in replaces them. If
    // nothing is folded they remain, and a later max or min with real prices ignores them.
    maxValue = -10000000.0f;
    minValue = 10000000.0f;
    // Values before the warm-up are left out of the extent. With a warm-up of 35 and an early line
    // at 26, a view from bar 0 folds that line from 26 and the others from 35.
    const std::int64_t start = std::max(first, warmup);
    auto fold = [&](const std::vector<float>& line, std::int64_t from) {
        maxValue = RangeMax(line, from, last, maxValue);
        minValue = RangeMin(line, from, last, minValue);
    };
    for (std::size_t i = 0; i < values_.size(); ++i)
        fold(values_[i], i < lineWarmups.size() ? std::max(first, lineWarmups[i]) : start);
    // Indicators drawn over the bars share their scale, so the bar prices must fit into the same
    // extent.
    const TIndicatorEntry* entry = FindIndicator(name_);
    if (entry && entry->overBars && !values_.empty())
        for (const auto* column : {&bars.open, &bars.high, &bars.low, &bars.close}) fold(column->Items(), start);
}

// --- TBaseKLine -------------------------------------------------------------------------------

bool HasPriceLines(const std::string& techName) {
    return techName == "EXPMA" || techName == "TWR" || techName == "SAR" || techName == "BOLL" || techName == "TREND";
}

TBaseKLine::TBaseKLine() : TBaseKLine(TTechParamFactory::GetTechParam(), TTechEngineFactory::GetEngine()) {}

// Both holders are built from the engine_ member, not the moved-from argument, so engine_ has to
// be declared before them in the class.
TBaseKLine::TBaseKLine(TTechParam& params, std::shared_ptr<ITechCalcEngine> engine)
    : params_(params), engine_(std::move(engine)), techHolder_(engine_, "MACD"), specialHolder_(engine_, "") {
    auto create = [this](const char* section, auto& averages) {
        TTechParamData data;
        params_.GetParam(section, data);
        // With no such section the slots stay null, which is why users of these arrays test each
        // pointer. With a section, every slot gets an average, and those without a parameter get
        // period 0.
        if (data.name.empty()) return;
        for (std::size_t i = 0; i < averages.size(); ++i)
            averages[i] = std::make_unique<TPMA>(i < data.params.size() ? ClampMAPeriod(data.params[i].value) : 0);
    };
    create("MA1", priceMAs_);
    create("VOLMA", volumeMAs_);
    if (engine_) engine_->SetTechParam(&params_);
}

// Keeps the untouched history in source_, from which Recalc can rebuild the shown bars after a
// change of period or adjustment. An empty history clears the shown bars and results.
void TBaseKLine::SetHistory(const THisData2& history) {
    if (history.dates.Size() > 0) {
        THistoryDataCenter::CopyHisData(history, source_);
        Recalc();
    } else {
        bars_.Clear();
        Clear();
    }
}

// An index outside the series returns a zeroed bar, so callers need no range check of their own.
THisData TBaseKLine::GetBar(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(bars_.Size())) return {};
    const std::size_t i = static_cast<std::size_t>(index);
    return {static_cast<std::int32_t>(bars_.dates[i]), bars_.open[i], bars_.high[i], bars_.low[i],
            bars_.close[i], bars_.amount[i], bars_.volume[i]};
}

int TBaseKLine::CountLongMAs() const {
    return static_cast<int>(std::count_if(priceMAs_.begin(), priceMAs_.end(), [](const auto& ma) { return ma && ma->Period() > 2; }));
}

void TBaseKLine::SetTechName(const std::string& name) {
    techName_ = name;
    techHolder_.SetName(name);
}

void TBaseKLine::SetSpecialName(const std::string& name) {
    specialName_ = name;
    specialHolder_.SetName(name);
}

void TBaseKLine::Recalc() {
    // Always starts again from source_, because the next two steps change the bars in place;
    // running them on bars_ twice would adjust prices twice. Adjustment comes before conversion,
    // since a weekly or monthly bar could already mix prices from both sides of an ex-date.
    // Averages and indicators then use the converted bars.
    THistoryDataCenter::CopyHisData(source_, bars_);
    ApplyQuan(bars_, quanList, quanDirection, quanBaseDate);
    ConvertPeriod(bars_, period);
    for (auto& ma : priceMAs_)
        if (ma) ma->Period() < 1 ? ma->Clear() : ma->Calc(bars_.close.Items());
    for (auto& ma : volumeMAs_)
        if (ma) ma->Period() < 1 ? ma->Clear() : ma->Calc(bars_.volume.Items());
    // The engine is shared by every chart: a series without a snapshot (an index) hands an empty
    // one, or it would read the Level-2 days of whatever security was computed last.
    for (TBaseTech* holder : {&techHolder_, &specialHolder_}) {
        holder->SetStockData(stock_);
        holder->Calc(bars_);
    }
}

// Recomputes the main indicator alone, on bars_ as Recalc left them. The snapshot is handed over
// again first because other charts use the same engine.
void TBaseKLine::RecalcTech() {
    techHolder_.SetStockData(stock_);
    techHolder_.Calc(bars_);
}

void TBaseKLine::RecalcSpecial() {
    specialHolder_.SetStockData(stock_);
    specialHolder_.Calc(bars_);
}

// Creates the slot if construction left it null. A period below 1 switches the average off by
// emptying its line; an index past the array is ignored.
void TBaseKLine::SetPriceMAPeriod(std::size_t i, std::int32_t period) {
    if (i >= priceMAs_.size()) return;
    if (!priceMAs_[i]) priceMAs_[i] = std::make_unique<TPMA>(0);
    priceMAs_[i]->SetPeriod(period);
    period < 1 || bars_.Size() == 0 ? priceMAs_[i]->Clear() : priceMAs_[i]->Calc(bars_.close.Items());
}

void TBaseKLine::SetVolumeMAPeriod(std::size_t i, std::int32_t period) {
    if (i >= volumeMAs_.size()) return;
    if (!volumeMAs_[i]) volumeMAs_[i] = std::make_unique<TPMA>(0);
    volumeMAs_[i]->SetPeriod(period);
    period < 1 || bars_.Size() == 0 ? volumeMAs_[i]->Clear() : volumeMAs_[i]->Calc(bars_.volume.Items());
}

void TBaseKLine::Clear() {
    for (auto& ma : priceMAs_)
        if (ma) ma->Clear();
    for (auto& ma : volumeMAs_)
        if (ma) ma->Clear();
    bars_.Clear();
    for (TBaseTech* holder : {&techHolder_, &specialHolder_}) {
        holder->Calc(bars_);
        holder->SetStockData(stock_);
    }
}

// Number of leading bars whose indicator values are not yet meaningful. MACD with 12, 26, 9 needs
// 26 + 9 = 35, DMA with 10, 50 needs 10 + 50 = 60, and others take their widest parameter. A
// missing parameter counts as 0.
std::int64_t TBaseKLine::Warmup(const std::string& name) const {
    TTechParamData data;
    params_.GetParam(name, data);
    std::vector<std::int64_t> p;
    for (std::size_t i = 0; i < data.params.size(); ++i) p.push_back(params_.UserValue(name, i, 1));
    auto at = [&p](std::size_t i) { return i < p.size() ? p[i] : 0; };
    const std::int64_t widest = p.empty() ? 0 : *std::max_element(p.begin(), p.end());
    if (name == "MACD") return std::max(at(0), at(1)) + at(2);
    if (name == "DMA") return at(0) + std::max(at(0), at(1));
    if (name == "BOLL") return 2 * widest;
    return widest;
}

std::vector<std::int64_t> TBaseKLine::EarlyLineWarmups(const std::string& name) const {
    // MACD's DIF is drawn once the longer average has its bars; DEA and the bars follow later.
    if (name != "MACD") return {};
    return {std::max(params_.UserValue(name, 0, 1), params_.UserValue(name, 1, 1))};
}

// Finds the price and volume extremes of the visible bars, then widens the price scale for certain
// overlay indicators. The indicator must have been calculated beforehand. A range without bars
// leaves the previous results in place.
void TBaseKLine::CalcVisibleRange(std::int64_t first, std::int64_t last) {
    const std::int64_t n = static_cast<std::int64_t>(bars_.Size());
    // Only bars that exist are looked at.
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, n - 1);
    if (last < first) return;
    const auto &H = bars_.high.Items(), &L = bars_.low.Items(), &V = bars_.volume.Items();
    rangeHigh = H[first], rangeLow = L[first];
    rangeHighIndex = rangeLowIndex = first;
    rangeMaxVolume = V[first];
    for (std::int64_t i = first + 1; i <= last; ++i) {
        // The strict comparison keeps the earliest bar when several share the same high; the lows
        // work likewise.
        if (H[i] > rangeHigh) rangeHigh = H[i], rangeHighIndex = i;
        if (L[i] < rangeLow) rangeLow = L[i], rangeLowIndex = i;
        rangeMaxVolume = std::max(rangeMaxVolume, V[i]);
    }
    techHolder_.CalcRange(first, last, Warmup(techName_), bars_, EarlyLineWarmups(techName_));
    if (techName_ == "EXPMA" || techName_ == "TWR" || techName_ == "SAR" || techName_ == "BOLL") {
        // With a bar high of 12.40 and an upper line at 12.90 the top becomes 12.90. If the
        // indicator has no values, its starting extremes leave the bar range as it is.
        rangeTop = std::max(rangeHigh, techHolder_.maxValue);
        rangeBottom = std::min(rangeLow, techHolder_.minValue);
    }
}

// Builds a volume profile with one cell per cent of price. Each bar adds its full lots to every
// cell between its low and high, without dividing them among the cells.
void TBaseKLine::CalcVolumeChip(std::int64_t first, std::int64_t last, TVolumeChip& chip) {
    chip_.cells.clear();
    chip_.count = 0;
    chip_.maxVolume = 0;
    const std::int64_t n = static_cast<std::int64_t>(bars_.Size());
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, n - 1);
    // An empty range hands back a profile with no cells and a count of 0.
    if (last < first) {
        chip = chip_;
        return;
    }
    const auto &H = bars_.high.Items(), &L = bars_.low.Items(), &V = bars_.volume.Items();
    float top = 0, bottom = 10000000.0f;
    for (std::int64_t i = first; i <= last; ++i) top = std::max(top, H[i]), bottom = std::min(bottom, L[i]);
    const std::int32_t topCents = Cents(top), bottomCents = Cents(bottom);
    // Both ends count: 10.00 to 10.03 is 1000 to 1003, four cells. The subtraction is done in 64
    // bits because two 32-bit cent values can lie further apart than 32 bits hold.
    const std::int64_t cells = static_cast<std::int64_t>(topCents) - bottomCents + 1;
    // Bounds the allocation. A count below 1 can arise when a price that cannot be converted was
    // turned into 0 cents.
    if (cells > kMaxChipCells || cells <= 0) return;
    chip_.cells.assign(static_cast<std::size_t>(cells), 0.0f);
    chip_.base = chip_.low = bottomCents;
    chip_.high = topCents;
    chip_.count = static_cast<std::int32_t>(cells);
    for (std::int64_t i = first; i <= last; ++i) {
        // Clamped so that a price converted to 0 cents cannot index outside the cells. In a
        // profile starting at 1000, a bar from 10.01 to 10.02 with volume 500 adds 5 to cells 1
        // and 2.
        const std::int64_t from = std::max<std::int64_t>(Cents(L[i]) - bottomCents, 0);
        const std::int64_t to = std::min<std::int64_t>(Cents(H[i]) - bottomCents, cells - 1);
        const float lots = V[i] / 100;
        for (std::int64_t c = from; c <= to; ++c) chip_.cells[c] += lots;
    }
    for (float v : chip_.cells) chip_.maxVolume = std::max(chip_.maxVolume, v);
    chip = chip_;
}

// Looks back from the bar before index for one whose close differs from its open and reports its
// direction. If bar 4 is flat and bar 3 fell, index 5 gives false. With no such bar the answer is
// true.
bool TBaseKLine::PrevBarRising(std::int64_t index) const {
    const std::int64_t n = static_cast<std::int64_t>(bars_.Size());
    if (index >= n) return true;
    for (std::int64_t j = std::min(index, n) - 1; j >= 0; --j)
        if (bars_.close[j] != bars_.open[j]) return bars_.close[j] > bars_.open[j];
    return true;
}

// Restates prices across ex-rights dates: direction 0 raises the bars from each record onward, any
// other direction lowers the bars before it. A base date of 0 turns adjustment off. The list must
// be in ascending date order, as the loops at the end rely on it.
void TBaseKLine::ApplyQuan(THisData2& bars, const std::vector<TQuanData>& list, std::uint8_t direction,
                           std::int32_t baseDate) {
    if (baseDate == 0 || bars.Size() == 0) return;
    TBarColumns b(bars);
    const std::size_t n = b.dates.size();
    auto apply = [&](const TQuanData& q) {
        // Share figures are per ten shares, so 3 bonus shares give s = 0.3. The cash amount is
        // used as it stands.
        const float s = (q.bonusShares + q.transferredShares) / 10, d = q.cashDividend, r = q.rightsShares / 10,
                    p = q.rightsPrice;
        // The record's bar: the first bar on or after its date (a non-trading day moves to the next).
        const std::size_t k = static_cast<std::size_t>(
            std::lower_bound(b.dates.begin(), b.dates.end(), static_cast<std::uint32_t>(std::max(q.date, 0))) -
            b.dates.begin());
        // A record later than the last bar changes nothing.
        if (k >= n) return;
        auto prices = [&](std::size_t i, auto change) {
            for (float* x : {&b.open[i], &b.high[i], &b.low[i], &b.close[i]}) *x = change(*x);
        };
        if (direction == 0) {
            // Bar k already trades at the new price, so it is included here, while the downward
            // loop stops just short of it. With s = 0.3 and d = 0.5, a price of 10 becomes 13 and
            // then 13.5. Volume is divided by the share factor in turn.
            for (std::size_t i = k; i < n; ++i) {
                if (s != 0) prices(i, [s](float x) { return x * (1 + s); }), b.volume[i] /= 1 + s;
                if (r != 0 && p != 0) prices(i, [r, p](float x) { return x * (1 + r) - p * r; }), b.volume[i] /= 1 + r;
                if (d != 0) prices(i, [d](float x) { return x + d; });
            }
        } else {
            // Exactly the upward steps undone in reverse order: 13.5 less 0.5 is 13, and 13 / 1.3
            // is 10. Swapping the steps would give different prices. A record at the first bar has
            // nothing before it to change.
            for (std::size_t i = k; i-- > 0;) {
                if (d != 0) prices(i, [d](float x) { return x - d; });
                if (r != 0 && p != 0) prices(i, [r, p](float x) { return (x + p * r) / (1 + r); }), b.volume[i] *= 1 + r;
                if (s != 0) prices(i, [s](float x) { return x / (1 + s); }), b.volume[i] *= 1 + s;
            }
        }
    };
    // Each record must act on prices still in the terms of its own date, before the records that
    // lie between it and the base: upward the newest first, downward the oldest first. The other
    // order leaves a step at every ex-date once a later record multiplies an earlier cash dividend.
    if (direction == 0) {
        // Say a cash dividend of 1 is followed by a doubling of shares, with closes of 20 before
        // the doubling and 10 after. Newest first gives 10 * 2 + 1 = 21, matching 20 + 1; oldest
        // first would give 22.
        for (auto q = list.rbegin(); q != list.rend(); ++q)
            if (q->date >= baseDate) apply(*q);
    } else {
        for (const TQuanData& q : list)
            if (q.date <= baseDate) apply(q);
    }
    b.StoreInto(bars);
}

// Merges bars into longer ones in place; periods other than those tested here leave the series
// unchanged. Bars must be in time order.
void TBaseKLine::ConvertPeriod(THisData2& bars, std::uint8_t period) {
    if (period != kPeriodWeek && period != kPeriodMonth && period != kPeriodMin15 && period != kPeriodMin30 &&
        period != kPeriodMin60)
        return;
    if (bars.Size() == 0) return;
    TBarColumns b(bars);
    const std::size_t n = b.dates.size();
    // The counts imply five-minute source bars: three make 15 minutes, six 30 and twelve 60. Only
    // the minute case below uses this number.
    const std::size_t groupSize = period == kPeriodMin15 ? 3 : period == kPeriodMin30 ? 6 : 12;
    std::size_t group = 0;       // index of the group being filled
    std::size_t groupStart = 0;  // its first source bar
    auto opensGroup = [&](std::size_t j) {
        const std::uint32_t date = b.dates[j], first = b.dates[groupStart];
        switch (period) {
            case kPeriodWeek:
                // Friday to Monday is only three days but the weekday falls from 6 to 2. The day
                // difference catches a gap such as Tuesday to Wednesday of the next week, where
                // the weekday rises.
                return DayNumber(date) - DayNumber(first) > 4 || WeekDay(date) < WeekDay(first);
            case kPeriodMonth:  // year and month, so that months of different years never merge
                return date / 100 != first / 100;
            default:  // minute bars restart with each day
                return j - groupStart >= groupSize || date / 10000 != first / 10000;
        }
    };
    // Bar 0 already stands as the start of group 0. Since group never exceeds j, writing a merged
    // bar cannot overwrite a source bar still to be read.
    for (std::size_t j = 1; j < n; ++j) {
        if (opensGroup(j)) {
            ++group;
            groupStart = j;
            b.dates[group] = b.dates[j], b.open[group] = b.open[j], b.high[group] = b.high[j];
            b.low[group] = b.low[j], b.close[group] = b.close[j], b.amount[group] = b.amount[j];
            b.volume[group] = b.volume[j];
            continue;
        }
        // A merged bar carries the date of its last source bar, while its open stays that of the
        // first.
        b.dates[group] = b.dates[j];
        b.high[group] = std::max(b.high[group], b.high[j]);
        b.low[group] = std::min(b.low[group], b.low[j]);
        b.close[group] = b.close[j];
        b.amount[group] += b.amount[j];
        b.volume[group] += b.volume[j];
    }
    const std::size_t groups = group + 1;
    // Entries past the last group are leftover source bars and must be cut from every column
    // alike.
    for (auto* column : {&b.open, &b.high, &b.low, &b.close, &b.amount, &b.volume}) column->resize(groups);
    b.dates.resize(groups);
    b.StoreInto(bars);
}

}  // namespace velmora::charts
