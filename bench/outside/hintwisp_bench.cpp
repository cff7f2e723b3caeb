// The keyboard wizard's list while a code is typed, over a market of 5,000 securities and the
// typed commands: the work of one key press; and one key over generated tables of 5,000 and
// 50,000 securities, with the first key after a new table (which indexes it) apart.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "common/Hintwisp.h"
#include "outside/GeneratedCodeTable.h"
#include "tools/sim/SampleMarket.h"

namespace {

void BM_TypeACode(benchmark::State& state) {
  sim::SampleMarket market{sim::SampleMarketOptions{1, 5000, 20261214}};
  auto file = std::filesystem::temp_directory_path() / ("velmora-bench-wizard-" + std::to_string(::getpid()) + ".dat");
  market.WriteCodeTable(file);
  auto book = common::CreateTickerbookObject();
  book->LoadFromFile(file);
  std::filesystem::remove(file);
  auto verbary = common::CreateVerbaryObject();
  for (int i = 0; i < 100; ++i) verbary->RegisterCommand(std::to_string(i), [](const std::string&) {});
  auto wizard = common::CreateHintwispObject();
  wizard->SetTickerbook(book);
  wizard->SetVerbary(verbary);
  const common::TKeyDownHandler keys = wizard->GetKeyDownHandler();

  for (auto _ : state) {
    for (char c : {'6', '0', '0'}) {  // three key presses, each matching the whole table again
      std::uint16_t key = static_cast<std::uint16_t>(c);
      keys(key, 0);
    }
    benchmark::DoNotOptimize(wizard->Entries());
    wizard->Close();
  }
  state.SetItemsProcessed(state.iterations() * 3);  // key presses
}
BENCHMARK(BM_TypeACode);

// A wizard over a generated table of `count` securities and 100 typed commands.
struct GeneratedWizard {
    std::shared_ptr<common::ITickerbook> book = common::CreateTickerbookObject();
    std::shared_ptr<common::IVerbary> verbary = common::CreateVerbaryObject();
    std::shared_ptr<common::IHintwisp> wizard = common::CreateHintwispObject();
    std::filesystem::path file;

    explicit GeneratedWizard(std::size_t count) {
        file = std::filesystem::temp_directory_path() /
               ("velmora-bench-wizard-" + std::to_string(::getpid()) + "-" + std::to_string(count) + ".dat");
        outsidetest::WriteCodeTable(outsidetest::GeneratedCodeTable(count, 0x9E3779B97F4A7C15ull), file);
        book->LoadFromFile(file);
        for (int i = 0; i < 100; ++i) verbary->RegisterCommand(std::to_string(i), [](const std::string&) {});
        wizard->SetTickerbook(book);
        wizard->SetVerbary(verbary);
    }
    ~GeneratedWizard() { std::filesystem::remove(file); }
    void Press(char c) {
        std::uint16_t key = static_cast<std::uint16_t>(c);
        wizard->GetKeyDownHandler()(key, 0);
    }
};

// One key press, over what people type: codes digit by digit and pinyin initials letter by letter.
void BM_WizardKey(benchmark::State& state) {
    GeneratedWizard w(static_cast<std::size_t>(state.range(0)));
    const common::TKeyDownHandler keys = w.wizard->GetKeyDownHandler();
    const std::string typed[] = {"600519", "000001", "300750", "ABC", "GHD", "K12", "9", "HE2"};
    std::size_t presses = 0;
    w.Press('6');  // the first key indexes the table
    w.wizard->Close();
    for (auto _ : state) {
        for (const std::string& text : typed) {
            for (char c : text) {
                std::uint16_t key = static_cast<std::uint16_t>(c);
                keys(key, 0);
                ++presses;
            }
            benchmark::DoNotOptimize(w.wizard->Selected());
            w.wizard->Close();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(presses));  // items: key presses
}
BENCHMARK(BM_WizardKey)->Arg(5000)->Arg(50000);

// The first key after a table was loaded: the table is indexed then.
void BM_WizardFirstKeyAfterLoad(benchmark::State& state) {
    GeneratedWizard w(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.wizard->Close();
        w.book->LoadFromFile(w.file);
        state.ResumeTiming();
        w.Press('6');
    }
}
BENCHMARK(BM_WizardFirstKeyAfterLoad)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
