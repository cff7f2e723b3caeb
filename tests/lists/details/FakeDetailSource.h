// A hub of one security for the detail windows' tests: ticks, deals by price, cancellations,
// minutes and bars set by the test; it records the requests.
#pragma once

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "quote/lists/details/DetailSource.h"
#include "quote/panels/CommandSink.h"

namespace detailtest {

using namespace velmora;

// Appends to a shared list.
template <typename T>
void Push(velmora::SharedList<T>& list, std::type_identity_t<T> item) {
    // T is deduced from the list alone, so a caller can pass a braced record such as {10.f, 0, 0,
    // 0} and have it converted to the list's element type.
    list.Mutate([&](std::vector<T>& items) { items.push_back(item); });
}


// A hub of one stock with a day of ticks, deals by price and cancellations; it records requests.
class FakeSource : public IDetailSource {
public:
    // Lives outside the source because a view takes its source by unique_ptr: the test keeps this
    // struct to fill in data and read the requests, and must keep it alive as long as a source
    // refers to it.
    struct State {
        std::int64_t code = 7;
        bool index = false;
        std::vector<TL2FullTrans> ticks;
        TDealSnapshot snapshot;
        TL2LocadMinuteList minutes;
        std::int32_t stamp = 0;
        THisData2 bars;
        std::vector<std::string> requests;
    };
    explicit FakeSource(State& state) : s_(state) {}

    std::int64_t CurrentSecurity() const override { return s_.code; }
    bool IsIndex(std::int64_t) const override { return s_.index; }
    bool HasCodeTable() const override { return true; }
    std::string SecurityName(std::int64_t) const override { return s_.snapshot.name; }
    TDealSnapshot DealSnapshot(std::int64_t) const override { return s_.snapshot; }
    void GetTicks(std::vector<TL2FullTrans>& ticks, std::int32_t& total, std::int32_t count, std::int32_t start,
                  std::int64_t) override {
        // The output has count records, or none when count is negative, and slots outside the day
        // stay default-made. With 5 ticks, start 3 and count 4 it holds ticks 3 and 4, then two
        // blank records.
        ticks.assign(static_cast<std::size_t>(std::max(count, 0)), TL2FullTrans{});
        for (std::int32_t i = 0; i < count; ++i) {
            // Added in 64 bits so that a start near the 32-bit limit cannot overflow; a negative
            // sum fails the range check below.
            const std::int64_t at = static_cast<std::int64_t>(start) + i;
            if (at >= 0 && at < static_cast<std::int64_t>(s_.ticks.size())) ticks[std::size_t(i)] = s_.ticks[std::size_t(at)];
        }
        // With no ticks the caller's total keeps its old value instead of becoming 0.
        if (!s_.ticks.empty()) total = static_cast<std::int32_t>(s_.ticks.size());
    }
    void RequestPriceLevelDeals(std::int64_t) override { s_.requests.push_back("10015"); }
    void RequestTicks(std::int32_t count, std::int32_t start, bool noBackFill, std::int64_t) override {
        // Count 50 and start 0 with noBackFill are recorded as "10014 50 0 once".
        s_.requests.push_back("10014 " + std::to_string(count) + " " + std::to_string(start) + (noBackFill ? " once" : ""));
    }
    void RequestCancelDetails(std::int64_t) override { s_.requests.push_back("10016 both"); }
    void IndexMinutes(std::int64_t, TL2LocadMinuteList& minutes, std::int32_t& stamp) const override {
        minutes = s_.minutes;
        stamp = s_.stamp;
    }
    void RequestMinutes(std::int64_t) override { s_.requests.push_back("minutes"); }
    void RequestMarketIndexes() override { s_.requests.push_back("indexes"); }
    void GetStockData(std::uint8_t period, TStockData& out, std::int64_t) override {
        // The period is only echoed: the bars are the same whichever one is asked for.
        out.period = period;
        out.bars = s_.bars;
    }
    void GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t) override {
        out.period = period;
        out.bars = s_.bars;
    }
    double TurnoverRate(double volume, std::int64_t) const override { return volume / 1e8; }

private:
    State& s_;
};

class RecordingSink : public ICommandSink {
public:
    bool Execute(const TCommand& command) override {
        commands.push_back(command);
        return true;
    }
    std::vector<TCommand> commands;
};

}  // namespace detailtest
