// The keyboard wizard's list while a code is typed, over a market of 5,000 securities and the
// typed commands: the work of one key press.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "common/Hintwisp.h"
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

}  // namespace
