// The alert monitor's merge and list fill: a whole day of alerts, and the few new ones of the
// next request merged onto it.
#include <benchmark/benchmark.h>

#include "lists/alerts/FakeAlertLists.h"
#include "quote/lists/alerts/AlertBook.h"
#include "quote/lists/alerts/AlertListModel.h"

namespace {

using namespace velmora;

constexpr int kDayAlerts = 20000;
constexpr int kSecurities = 3000;

velmora::TAlertStock DayAlert(int i) {
    const int seconds = 9 * 3600 + 30 * 60 + i * 14400 / (kDayAlerts + 100);
    const std::int32_t time = seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
    return alerttest::Alert(time, 1 + (i * 7919) % kSecurities, static_cast<std::uint8_t>(1 + i % 10),
                            "\xB4\xF3\xB5\xA5\xC2\xF2\xC8\xEB");
}

bool Lookup(std::int64_t code, std::string& name, std::string& text) {
    name = "S" + std::to_string(code);
    text = std::to_string(600000 + code);
    return true;
}

alerttest::FakeAlertLists DayLists() {
    alerttest::FakeAlertLists lists;
    for (int i = 0; i < 200; ++i) lists.attack.push_back(DayAlert(i));
    for (int i = 0; i < kDayAlerts; ++i) lists.unusual.push_back(DayAlert(i));
    return lists;
}

// The first merge of the day and the fill of "显示全部内容" (every alert, sorted by time).
void BM_MergeAndFillADay(benchmark::State& state) {
    const alerttest::FakeAlertLists lists = DayLists();
    for (auto _ : state) {
        TAlertBook book(Lookup);
        book.Merge(lists);
        TAlertListModel model(book);
        model.Fill(0, TDisplayType::dtAll);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_MergeAndFillADay)->Unit(benchmark::kMillisecond);

// Ten new alerts merged onto a day of them (the merge timer's work); with `fill` the list of the
// tab showing every unusual alert takes them in too.
void BM_MergeTenNewAlerts(benchmark::State& state) {
    const bool fill = state.range(0) != 0;
    alerttest::FakeAlertLists lists = DayLists();
    TAlertBook book(Lookup);
    book.Merge(lists);
    TAlertListModel model(book);
    model.Fill(0xFFFF, TDisplayType::dtChange);
    const TAlertBook day = book;
    int next = kDayAlerts;
    for (auto _ : state) {
        state.PauseTiming();
        lists.unusual.resize(kDayAlerts);
        for (int i = 0; i < 10; ++i) lists.Append(DayAlert(next + i));
        book = day;
        if (fill) model.Fill(0xFFFF, TDisplayType::dtChange);
        state.ResumeTiming();
        book.Merge(lists);
        if (fill) model.Fill(0xFFFF, TDisplayType::dtChange);
        benchmark::DoNotOptimize(book.Latest());
    }
}
BENCHMARK(BM_MergeTenNewAlerts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
