// The compare view's grid for 200 securities x 235 contents: filling it (texts and column widths)
// and sorting it by a content column, against a plain QStandardItemModel + QSortFilterProxyModel
// filled with the same texts and sorted on the same numbers.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include "fundamentals/analysis/CompareView.h"
#include "fundamentals/analysis/ResultGrid.h"
#include "fundamentals/core/F10Texts.h"

namespace {

constexpr int kSecurities = 200;
constexpr int kContents = 235;

// QApplication keeps references to argc and argv, so they are static and live as long as it does.
// The platform variable must be set before the constructor runs, since that is where Qt picks its
// plugin; offscreen needs no display.
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct TData {
    QStringList captions;
    std::vector<excel::TSecurity> securities;
    excel::TMatrix matrix;
};

// The lambda runs once, on the first call; later calls return the same object, so the grid and the
// anchor work on identical numbers.
const TData& Data() {
    static const TData data = [] {
        TData d;
        for (int j = 0; j < kContents; ++j) d.captions << QStringLiteral("项目%1").arg(j);
        for (int i = 0; i < kSecurities; ++i) {
            d.securities.push_back({600000 + i, "name", std::to_string(600000 + i)});
            // One value per content. For i = 0, j = 1 the value is (104729 % 200003 - 100000) *
            // 1234.5 = 5837950.5; for i = 0, j = 0 the test on 7 gives 0. The largest products
            // stay far below the int limit.
            std::vector<double> row;
            // Every seventh value missing; the others spread over signs and magnitudes.
            for (int j = 0; j < kContents; ++j) row.push_back((i * 31 + j) % 7 == 0 ? 0 : ((i * 7919 + j * 104729) % 200003 - 100000) * 1234.5);
            d.matrix.push_back(std::move(row));
        }
        return d;
    }();
    return data;
}

std::vector<corvane::TResultRow> Rows() {
    const TData& d = Data();
    return corvane::CompareRows(d.securities, d.matrix, corvane::NonZeroAverages(d.matrix, kContents));
}

// Rows() is called inside the loop, so the time covers the averages and the building of the rows
// as well as the grid's own fill.
void ResultGridFill(benchmark::State& state) {
    App();
    corvane::TResultGrid grid(2);
    // The same divisor the anchor applies by hand, so both sides show amounts on one scale.
    grid.Model()->SetUnit(1e4);
    for (auto _ : state) {
        grid.SetData(Data().captions, Rows());
        benchmark::DoNotOptimize(grid.columnWidth(kContents));
    }
    // An item here is a cell: 200 * 235 = 47,000 per iteration.
    state.SetItemsProcessed(state.iterations() * kSecurities * kContents);
}
BENCHMARK(ResultGridFill)->Unit(benchmark::kMillisecond);

void ResultGridSort(benchmark::State& state) {
    App();
    corvane::TResultGrid grid(2);
    grid.Model()->SetUnit(1e4);
    grid.SetData(Data().captions, Rows());
    int column = 1;
    for (auto _ : state) {
        grid.SortBy(column);
        // Steps through columns 1 to 235 and wraps: 235 % 235 + 1 = 1. Column 0 is left out, and
        // consecutive iterations sort by different columns, so none repeats the sort just done.
        column = column % kContents + 1;
        benchmark::DoNotOptimize(grid.TextAt(1, column));
    }
    state.SetItemsProcessed(state.iterations() * kSecurities);
}
BENCHMARK(ResultGridSort)->Unit(benchmark::kMicrosecond);

// The anchor: the same texts in items, the shown numbers as sort data, Qt's own sort.
void StandardModelFill(benchmark::State& state) {
    App();
    const std::vector<corvane::TResultRow> rows = Rows();
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Sorting reads the double kept under this role; the display texts would compare as strings,
    // where "10" comes before "9".
    proxy.setSortRole(Qt::UserRole);
    QTableView view;
    view.setModel(&proxy);
    for (auto _ : state) {
        // clear() deletes the previous iteration's items and also drops the columns and header
        // labels, so both are set again before the rows go in.
        model.clear();
        model.setColumnCount(kContents + 1);
        model.setHorizontalHeaderLabels(QStringList{QString()} + Data().captions);
        for (const corvane::TResultRow& row : rows) {
            QList<QStandardItem*> items{new QStandardItem(row.Name)};
            for (double value : row.Values) {
                auto* item = new QStandardItem(QString::fromStdString(f10::FormatAmount(value / 1e4)));
                item->setData(value / 1e4, Qt::UserRole);
                items << item;
            }
            // The model takes ownership of the items here, which is why nothing in the loop
            // deletes them.
            model.appendRow(items);
        }
        view.resizeColumnsToContents();
        benchmark::DoNotOptimize(view.columnWidth(kContents));
    }
    state.SetItemsProcessed(state.iterations() * kSecurities * kContents);
}
BENCHMARK(StandardModelFill)->Unit(benchmark::kMillisecond);

// The items are built once before the loop and no view is attached, so only the proxy's sort and
// one read are timed.
void StandardModelSort(benchmark::State& state) {
    App();
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setSortRole(Qt::UserRole);
    for (const corvane::TResultRow& row : Rows()) {
        QList<QStandardItem*> items{new QStandardItem(row.Name)};
        for (double value : row.Values) {
            auto* item = new QStandardItem(QString::fromStdString(f10::FormatAmount(value / 1e4)));
            item->setData(value / 1e4, Qt::UserRole);
            items << item;
        }
        model.appendRow(items);
    }
    int column = 1;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        proxy.sort(column, order);
        column = column % kContents + 1;
        // The order flips on each step while the column advances. As 235 is odd, a column sorted
        // ascending in one pass is sorted descending in the next.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        benchmark::DoNotOptimize(proxy.index(1, column).data());
    }
    state.SetItemsProcessed(state.iterations() * kSecurities);
}
BENCHMARK(StandardModelSort)->Unit(benchmark::kMicrosecond);

}  // namespace
