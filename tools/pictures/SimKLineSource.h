// The K-line chart's read interface over the sample market's 20 years of day bars and its
// 5-minute bars, without a hub: for the chart's pictures, tests and benchmarks.
#pragma once

#include <map>
#include <set>
#include <string>

#include "quote/charts/kline/KLineSource.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/SampleMarket.h"

namespace velmora::charts {

// Serves the chart's read calls from one sample market day, with no request to wait for. A read
// looks the security up by its inner code, where kind 1 marks an index, fills in its item and
// attaches the bar arrays. Bars are built on first use and cached, day bars apart from 5-minute
// bars. Ex-rights records, information-mine items and flags are public, to be filled by the caller
// before a load. The MarketDay is held by reference and must outlive this object.
class TSimKLineSource : public IKLineSource {
public:
    explicit TSimKLineSource(const sim::MarketDay& day, int minuteDays = 20) : day_(day), minuteDays_(minuteDays) {}

    // A security of the sample market by code and market.
    std::int64_t Key(const char* code, std::uint8_t market) const {
        const sim::SampleSecurity* s = day_.Market().Find(code, market);
        return s ? s->InnerCode() : 0;
    }
    const sim::SampleSecurity* Find(std::int64_t key) const {
        // The pointer goes into the market's own list and Bars keys its cache by that address, so
        // the list must not be rebuilt while this source is in use.
        for (const auto& s : day_.Market().Securities())
            if (s.InnerCode() == key) return &s;
        return nullptr;
    }
    // Ex-rights records given to a stock.
    std::map<std::int64_t, std::vector<TQuanData>> exRights;
    // Information-mine items given to a stock.
    std::map<std::int64_t, std::vector<TNewsMineDateIndexListItem>> newsMine;
    // The transparent std::less<> lets ProfileFlag search with a string_view without building a
    // string.
    std::set<std::string, std::less<>> flags;
    // Counts RequestHistory calls, which do nothing else here: the bars are complete from the
    // first read.
    int historyRequests = 0;

    bool IsIndex(std::int64_t code) const override {
        const auto* s = Find(code);
        return s != nullptr && s->kind == 1;
    }
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) override {
        const auto* s = Find(code);
        // An unknown code or an index clears the whole of `out`, so nothing of a stock loaded
        // before stays in it.
        if (s == nullptr || s->kind == 1) {
            out = TStockData{};
            return;
        }
        out.item = s->ToItem();
        out.period = period;
        out.bars = Bars(*s, period);
        // Looked up with find, not operator[], so that reading a stock without records adds no
        // empty entry to the public map.
        auto q = exRights.find(code);
        out.exRights = TQuanDataList(q == exRights.end() ? std::vector<TQuanData>{} : q->second);
        auto n = newsMine.find(code);
        out.newsMineIndex.entries =
            SharedList<TNewsMineDateIndexListItem>(n == newsMine.end() ? std::vector<TNewsMineDateIndexListItem>{} : n->second);
    }
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code) override {
        const auto* s = Find(code);
        // Here `out` is left as the caller passed it when the code is unknown or not an index.
        if (s == nullptr || s->kind != 1) return;
        out.item = s->ToItem();
        out.period = period;
        out.bars = Bars(*s, period);
    }
    std::int32_t TradeDate() const override { return day_.Market().TradeDate(); }
    void RequestHistory(std::uint8_t, std::int64_t) override { ++historyRequests; }
    void RequestQuote(std::int64_t) override {}
    std::string NameAtDate(std::int32_t, std::int64_t code) const override {
        const auto* s = Find(code);
        return s ? s->name : std::string();
    }
    double VolumeToLots(double volume, std::int64_t code) const override {
        const auto* s = Find(code);
        // Reverses the lots-to-shares step in Bars: 12300 shares at a lot of 100 are 123 lots. An
        // unknown code counts 100 to the lot.
        return volume / (s ? sim::MarketDay::LotSize(s->kind) : 100.0);
    }
    double TurnoverRate(double volume, std::int64_t code) const override {
        const auto* s = Find(code);
        // circulatingShares counts in units of ten thousand. With 10000 of them, a volume of
        // 5000000 gives 0.05, a fraction and not a percentage. The lower bound keeps a missing
        // share count from dividing by zero.
        return s && s->circulatingShares > 0.01f ? volume / (double(s->circulatingShares) * 10000) : 0;
    }
    bool ProfileFlag(std::string_view key) const override { return flags.find(key) != flags.end(); }
    void SetProfileFlag(std::string_view key, bool on) override {
        if (on) flags.emplace(key);
        else if (auto it = flags.find(key); it != flags.end()) flags.erase(it);
    }

private:
    // Day bars for periods 1-3 (the series converts them), 5-minute bars of the last days otherwise;
    // built once per security and kind of period, so repeated loads share the arrays.
    THisData2 Bars(const sim::SampleSecurity& s, std::uint8_t period) {
        const bool minutes = period >= 4;
        // A map reference stays valid when other entries are added, so the series is filled in
        // place through it.
        auto& cached = cache_[{&s, minutes}];
        // A series that came out empty is not taken as cached and is built again at the next call.
        if (cached.Size() > 0) return cached;
        std::vector<std::uint32_t> dates;
        std::vector<float> open, high, low, close, amount, volume;
        const float lot = sim::MarketDay::LotSize(s.kind);
        auto add = [&](const sim::MarketDay::Bar& b, std::uint32_t date) {
            dates.push_back(date), open.push_back(b.open), high.push_back(b.high), low.push_back(b.low);
            close.push_back(b.close), amount.push_back(b.amount), volume.push_back(b.lots * lot);
        };
        const auto days = day_.DayBars(s);
        if (!minutes) {
            for (const auto& b : days) add(b, std::uint32_t(b.date));
        } else {
            // The unsigned subtraction would wrap on a short history, hence the comparison first:
            // 250 days with minuteDays 20 start at index 230, 12 days at 0.
            const std::size_t from = days.size() > std::size_t(minuteDays_) ? days.size() - std::size_t(minuteDays_) : 0;
            for (std::size_t d = from; d < days.size(); ++d) {
                const auto bars = day_.FiveMinuteBars(s, days[d].date);
                for (std::size_t k = 0; k < bars.size(); ++k) {
                    // 09:35 ... 11:30, 13:05 ... 15:00
                    int minute = 9 * 60 + 35 + int(k) * 5;
                    // Bar 23 ends the morning at 11:30; bar 24 jumps over the lunch break to
                    // 13:05.
                    if (k >= 24) minute = 13 * 60 + 5 + int(k - 24) * 5;
                    const std::uint32_t mmdd = std::uint32_t(days[d].date % 10000);
                    // The stamp is month, day, hour and minute: 20260630 at 13:05 becomes 6301305.
                    // The year is dropped because with it the number would not fit 32 bits.
                    add(bars[k], mmdd * 10000 + std::uint32_t(minute / 60 * 100 + minute % 60));
                }
            }
        }
        cached.dates = SharedList<std::uint32_t>(std::move(dates));
        cached.open = SharedList<float>(std::move(open));
        cached.high = SharedList<float>(std::move(high));
        cached.low = SharedList<float>(std::move(low));
        cached.close = SharedList<float>(std::move(close));
        cached.amount = SharedList<float>(std::move(amount));
        cached.volume = SharedList<float>(std::move(volume));
        return cached;
    }

    const sim::MarketDay& day_;
    int minuteDays_;
    std::map<std::pair<const sim::SampleSecurity*, bool>, THisData2> cache_;
};

}  // namespace velmora::charts
