// The security picker and the compare dialog's security list filled from a board of 1,000 members,
// against a plain QListWidget and a QStandardItemModel filled with the same texts (checkable for
// the security list) with the same build flags.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <filesystem>

#include "common/PackedStream.h"
#include "common/Tickerbook.h"
#include "fundamentals/analysis/SecurityList.h"
#include "fundamentals/analysis/SecurityPicker.h"
#include "platform/Bytes.h"
#include "platform/GbText.h"
#include "platform/Paths.h"

namespace {

constexpr int kMembers = 1000;
constexpr std::int32_t kBoard = 10;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void WritePacked(const std::filesystem::path& file, const platform::MemoryStream& plain) {
    std::filesystem::create_directories(file.parent_path());
    common::PackStreamToFile(plain, file, common::PackLevel::Default);
}

// A root folder with a code table of 1,000 Shanghai A shares and one board holding them all.
struct TSample {
    std::filesystem::path root;
    std::shared_ptr<common::ITickerbook> table;
    std::int64_t reference = 0;

    TSample() {
        root = std::filesystem::temp_directory_path() / "velmora-security-lists-bench";
        std::filesystem::remove_all(root);
        platform::SetRootFolder(root);
        common::CodeTableFile file;
        file.tradeDate = file.secondDate = 20261214;
        for (int i = 0; i < kMembers; ++i) {
            common::TTickerbookItem item;
            item.code = std::to_string(600000 + i);
            item.kind = common::kKindAShare;
            item.market = common::kMarketShanghai;
            item.innerCode = common::InnerCodeOf(item.code, item.market, item.kind);
            item.name = platform::Utf8ToGb("股票" + std::to_string(i));
            item.secondName = "GP";
            file.items.push_back(item);
        }
        reference = file.items.front().innerCode;
        platform::MemoryStream codes;
        file.Encode(codes.Data());
        WritePacked(root / "CodeTable.dat", codes);
        table = common::CreateTickerbookObject();
        table->LoadFromFile(root / "CodeTable.dat");

        // 行业板块 (1) > 银行 (10); every share a member of 10.
        platform::MemoryStream catalogs, members;
        auto entry = [&](std::int32_t id, const char* name, std::int32_t parent, std::uint8_t level) {
            platform::ByteWriter w(catalogs.Data());
            const std::string gb = platform::Utf8ToGb(name);
            w.I32(id);
            w.U8(static_cast<std::uint8_t>(gb.size()));
            std::string field = gb;
            field.resize(51, '\0');
            w.Write(field.data(), field.size());
            w.I32(parent);
            w.U8(level);
            w.U8(1);
            w.U16(0);
        };
        entry(1, "行业板块", 0, 1);
        entry(kBoard, "银行", 1, 2);
        platform::ByteWriter m(members.Data());
        for (int i = 0; i < kMembers; ++i) {
            m.I32(600000 + i);
            m.U8(1);
            m.U16(1);
            m.U32(kBoard);
        }
        WritePacked(root / "System" / "catas.dat", catalogs);
        WritePacked(root / "System" / "stocks.dat", members);
    }
    QStringList Texts(bool picker) const {
        QStringList texts;
        for (int i = 0; i < kMembers; ++i)
            texts << (picker ? QStringLiteral(" %1 [股票%2]").arg(600000 + i).arg(i) : QStringLiteral("股票%1").arg(i));
        return texts;
    }
};

const TSample& Sample() {
    static const TSample sample;
    return sample;
}

void SecurityListBoard(benchmark::State& state) {
    App();
    const TSample& sample = Sample();
    corvane::TSecurityList list(corvane::TSecurityListParams{});
    list.SetTickerbook(sample.table);
    list.SetInnerCode(sample.reference);
    list.FillBoards();
    list.resize(300, 500);
    list.show();
    for (auto _ : state) {
        list.ChooseBoard(1);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list.Items()->Count());
    }
    state.counters["entries"] = list.Items()->Count();
}
BENCHMARK(SecurityListBoard)->Unit(benchmark::kMillisecond);

void PickerBoard(benchmark::State& state) {
    App();
    const TSample& sample = Sample();
    corvane::TfrmAddOtherStock picker;
    picker.SetTickerbook(sample.table);
    picker.show();
    const QModelIndex board = picker.Tree()->model()->index(0, 0, picker.Tree()->model()->index(0, 0));
    for (auto _ : state) {
        picker.ChooseNode(board);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(picker.Members()->Count());
    }
    state.counters["entries"] = picker.Members()->Count();
}
BENCHMARK(PickerBoard)->Unit(benchmark::kMillisecond);

// Anchors: the same texts in a checkable QListWidget and a QStandardItemModel under a QListView.
void AnchorListWidget(benchmark::State& state) {
    App();
    const QStringList texts = Sample().Texts(false);
    QListWidget widget;
    widget.resize(300, 500);
    widget.show();
    for (auto _ : state) {
        widget.clear();
        for (const QString& text : texts) {
            auto* item = new QListWidgetItem(text, &widget);
            item->setCheckState(Qt::Unchecked);
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(widget.count());
    }
}
BENCHMARK(AnchorListWidget)->Unit(benchmark::kMillisecond);

void AnchorStandardItemModel(benchmark::State& state) {
    App();
    const QStringList texts = Sample().Texts(true);
    QStandardItemModel model;
    QListView view;
    view.setModel(&model);
    view.setUniformItemSizes(true);
    view.resize(300, 500);
    view.show();
    for (auto _ : state) {
        model.clear();
        QList<QStandardItem*> items;
        for (const QString& text : texts) items << new QStandardItem(text);
        model.appendColumn(items);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(AnchorStandardItemModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
