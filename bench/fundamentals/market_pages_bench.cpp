// The market pages' heavy fills: the financial ranking's two lists from a file of 16 lists of
// 2,000 rows, and the share-reform comparison filter over 5,000 rows with 20,000 memberships.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "fundamentals/market/BoardPages.h"
#include "fundamentals/market/ReformPages.h"
#include "fundamentals/viewer/kit/ListView.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Must come before the application is constructed, because the constructor chooses the
    // platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Every list gets the same codes and indicators, so the cost of a fill does not depend on which
// lists the page shows.
std::shared_ptr<const f10::TIndexFinanceRankData> Ranking() {
    auto data = std::make_shared<f10::TIndexFinanceRankData>();
    data->Stamp = 1;
    for (auto* market : {&data->Shanghai, &data->Shenzhen})
        for (auto& list : *market) {
            list.resize(2000);
            for (std::size_t i = 0; i < list.size(); ++i) {
                auto& row = list[i];
                const std::string code = std::to_string(600000 + i);
                // The code is a length plus characters in a fixed array, with no terminator
                // written; 600000 to 601999 all take six characters.
                row.Code.Length = static_cast<std::uint8_t>(code.size());
                std::copy(code.begin(), code.end(), row.Code.Bytes.begin());
                // No two indicators in a list are equal, and they grow with the row: row 1, k = 3
                // gives 11 / 7, about 1.57.
                for (std::size_t k = 0; k < 8; ++k) row.Indicators[k] = static_cast<double>(i * 8 + k) / 7.0;
            }
        }
    return data;
}

void FinanceRankingFill(benchmark::State& state) {
    App();
    corvane::TIndexFinanceFrame page;
    const auto data = Ranking();
    for (auto _ : state) {
        page.ShowRanking(data);
        benchmark::DoNotOptimize(page.Shanghai()->topLevelItemCount());
    }
    // Two lists of 2,000 rows are shown per fill.
    state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(FinanceRankingFill)->Unit(benchmark::kMillisecond);

void ComparisonFilter(benchmark::State& state) {
    corvane::TReformData data;
    const QString boards[] = {QStringLiteral("银行"), QStringLiteral("钢铁"), QStringLiteral("上海"), QStringLiteral("深圳")};
    for (int i = 0; i < 5000; ++i) {
        const QString code = QString::number(600000 + i);
        data.rows.push_back({code, {}, {}, {}, {}});
        // Each code joins all four boards under one number, starting at a different board: i = 7
        // gives 深圳7, 银行7, 钢铁7, 上海7. The position of a given board among a code's memberships thus
        // varies from row to row.
        for (int m = 0; m < 4; ++m) data.members.emplace_back(code, boards[(i + m) % 4] + QString::number(i % 50));
    }
    // Only the first filter carries a name. 银行7 belongs to the rows with i % 50 = 7, which is 100
    // of the 5,000.
    const std::array<QString, f10::rbCount> filters = {QStringLiteral("银行7"), QString(), QString(), QString()};
    for (auto _ : state) benchmark::DoNotOptimize(corvane::FilterReformRows(data, filters));
    // Items are the rows examined, not the rows that pass the filter.
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(ComparisonFilter)->Unit(benchmark::kMillisecond);

}  // namespace
