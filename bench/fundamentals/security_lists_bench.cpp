// The security picker and the compare dialog's security list filled from a board of 1,000 members,
// against a plain QListWidget and a QStandardItemModel filled with the same texts (checkable for
// the security list) with the same build flags; both opened on a large board catalogue (below).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QListView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "common/BoardCatalogFiles.h"
#include "common/PackedStream.h"
#include "common/Tickerbook.h"
#include "fundamentals/analysis/SecurityList.h"
#include "fundamentals/analysis/SecurityPicker.h"
#include "fundamentals/viewer/ViewerServices.h"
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

// A root folder with a code table of 1,000 Shanghai A shares, the first the reference.
struct TCodeTableFolder {
    std::filesystem::path root;
    std::shared_ptr<common::ITickerbook> table;
    std::int64_t reference = 0;

    explicit TCodeTableFolder(const char* name) {
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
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
    }
};

// A 64-byte catalogue entry of the stock side.
void WriteCatalogEntry(platform::ByteWriter& w, std::size_t id, const std::string& name, std::size_t parent,
                       std::uint8_t level) {
    std::string field = platform::Utf8ToGb(name);
    w.I32(static_cast<std::int32_t>(id));
    w.U8(static_cast<std::uint8_t>(field.size()));
    field.resize(51, '\0');
    w.Write(field.data(), field.size());
    w.I32(static_cast<std::int32_t>(parent));
    w.U8(level);
    w.U8(1);
    w.U16(0);
}

// The code table and one board holding all its shares.
struct TSample : TCodeTableFolder {
    TSample() : TCodeTableFolder("velmora-security-lists-bench") {
        platform::SetRootFolder(root);
        // 行业板块 (1) > 银行 (10); every share a member of 10.
        platform::MemoryStream catalogs, members;
        platform::ByteWriter w(catalogs.Data());
        WriteCatalogEntry(w, 1, "行业板块", 0, 1);
        WriteCatalogEntry(w, kBoard, "银行", 1, 2);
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

// --- Opening on a large board catalogue --------------------------------------------------------
// The compare dialog's security list and the picker opened on a catalogue at its ceilings
// (common/BoardCatalogFiles.h: 200,000 entries; 200,000 members with 2,000,000 board ids in all)
// and on one far past them (4,000,000 entries, 1,000,000 members). Each iteration creates the
// window, fills it as its caller does, shows it, runs the event loop, and closes it. Counters: the
// memory in use (the allocator's: a resident set that reuses freed pages hides it) while the window
// is open ("open MB") and once it is closed ("kept MB"), and the resident set's growth over the
// first opening ("first rss MB"). Anchor: a bare dialog with an empty tree and list, opened and
// closed the same way.

double InUseMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The code table and a catalogue of `entries`: 1,000 top-level entries with the boards shared out
// below them; `members` securities on `boards` boards each, the first 1,000 the shares of the
// table, every one on boards of the first top-level entry (which the picker lists when it opens).
struct TCatalogueFolder : TCodeTableFolder {
    TCatalogueFolder(const char* name, std::size_t entries, std::size_t members, std::size_t boards)
        : TCodeTableFolder(name) {
        constexpr std::size_t kTops = 1000;
        {
            platform::MemoryStream catalogs;
            catalogs.Data().reserve(entries * common::TBoardCatalog::kSize);
            platform::ByteWriter w(catalogs.Data());
            // Top t (id t + 1) is followed by its boards (ids from kTops + 1 on).
            const std::size_t perTop = (entries - kTops) / kTops;
            std::size_t board = kTops + 1;
            for (std::size_t t = 0; t < kTops; ++t) {
                WriteCatalogEntry(w, t + 1, "分类" + std::to_string(t), 0, 1);
                const std::size_t count = t + 1 == kTops ? entries - kTops - perTop * (kTops - 1) : perTop;
                for (std::size_t b = 0; b < count; ++b, ++board)
                    WriteCatalogEntry(w, board, "板块" + std::to_string(board), t + 1, 2);
            }
            WritePacked(root / "System" / "catas.dat", catalogs);
        }
        platform::MemoryStream list;
        platform::ByteWriter m(list.Data());
        for (std::size_t n = 0; n < members; ++n) {
            m.I32(static_cast<std::int32_t>(600000 + n));
            m.U8(1);
            m.U16(static_cast<std::uint16_t>(boards));
            for (std::size_t b = 0; b < boards; ++b) m.U32(static_cast<std::uint32_t>(kTops + 1 + (n + b) % 100));
        }
        WritePacked(root / "System" / "stocks.dat", list);
    }
};

const TCatalogueFolder& AtCeilings() {
    static const TCatalogueFolder folder("velmora-board-catalogue-bench-ceilings", common::kMaxCatalogEntries,
                                         common::kMaxMemberEntries,
                                         common::kMaxMemberBoardIds / common::kMaxMemberEntries);
    return folder;
}

// The size of the report: 4,000,000 entries (256 MB unpacked), 1,000,000 members.
const TCatalogueFolder& FarPast() {
    static const TCatalogueFolder folder("velmora-board-catalogue-bench-far-past", 4'000'000, 1'000'000, 1);
    return folder;
}

// Runs `open` (which creates, fills and shows a window and returns it) and `close` per iteration.
template <class Open>
void Measure(benchmark::State& state, const TCatalogueFolder* folder, Open open) {
    App();
    if (folder) platform::SetRootFolder(folder->root);
    // A cut catalogue's message would wait for a click: here it is only counted.
    int told = 0;
    corvane::ViewerServices().message = [&told](QWidget*, const QString&, const QString&, bool) { ++told; };
    double openMb = 0, keptMb = 0, firstRssMb = -1;
    for (auto _ : state) {
        const double before = InUseMb(), rssBefore = ResidentMb();
        {
            auto window = open(folder);
            QCoreApplication::processEvents();
            benchmark::DoNotOptimize(window.get());
            state.PauseTiming();
            openMb += InUseMb() - before;
            if (firstRssMb < 0) firstRssMb = ResidentMb() - rssBefore;
            window->close();
        }
        QCoreApplication::processEvents();
        keptMb += InUseMb() - before;
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["open MB"] = openMb / n;
    state.counters["kept MB"] = keptMb / n;
    state.counters["first rss MB"] = firstRssMb;
    state.counters["messages"] = told / n;
}

std::unique_ptr<QWidget> OpenSecurityList(const TCatalogueFolder* folder) {
    auto list = std::make_unique<corvane::TSecurityList>(corvane::TSecurityListParams{});
    list->SetTickerbook(folder->table);
    list->SetInnerCode(folder->reference);
    list->FillBoards();
    list->resize(300, 500);
    list->show();
    return list;
}

std::unique_ptr<QWidget> OpenPicker(const TCatalogueFolder* folder) {
    auto picker = std::make_unique<corvane::TfrmAddOtherStock>();
    picker->ListKinds = corvane::plShares;
    picker->SetTickerbook(folder->table);
    picker->show();
    return picker;
}

void CompareListAtCeilings(benchmark::State& state) { Measure(state, &AtCeilings(), OpenSecurityList); }
void PickerAtCeilings(benchmark::State& state) { Measure(state, &AtCeilings(), OpenPicker); }
void CompareListFarPast(benchmark::State& state) { Measure(state, &FarPast(), OpenSecurityList); }
void PickerFarPast(benchmark::State& state) { Measure(state, &FarPast(), OpenPicker); }

void AnchorBareDialog(benchmark::State& state) {
    Measure(state, nullptr, [](const TCatalogueFolder*) {
        auto dialog = std::make_unique<QDialog>();
        auto* row = new QHBoxLayout(dialog.get());
        row->addWidget(new QTreeView(dialog.get()));
        row->addWidget(new QListView(dialog.get()));
        dialog->resize(640, 420);
        dialog->show();
        return dialog;
    });
}

BENCHMARK(AnchorBareDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(CompareListAtCeilings)->Unit(benchmark::kMillisecond);
BENCHMARK(PickerAtCeilings)->Unit(benchmark::kMillisecond);
BENCHMARK(CompareListFarPast)->Unit(benchmark::kMillisecond);
BENCHMARK(PickerFarPast)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
