// Stands in for the offline downloader library: records its calls in the file named by
// VELMORA_OFFLINE_STUB_LOG. Built once with both exports and once without FreeOfflineForm.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"

namespace {
void Record(const std::string& line) {
  if (const char* file = std::getenv("VELMORA_OFFLINE_STUB_LOG")) std::ofstream(file, std::ios::app) << line << '\n';
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void CreateOfflineForm(std::uint64_t appHandle,
                                                                           common::ISetwellCenter* config,
                                                                           common::ITickerbook* codeTable) {
  Record("create " + std::to_string(appHandle) + " online=" + std::to_string(config && config->GetOnline()) +
         " items=" + std::to_string(codeTable ? codeTable->GetCount() : -1));
}

#ifndef STUB_WITHOUT_FREE
extern "C" __attribute__((visibility("default"))) void FreeOfflineForm() { Record("free"); }
#endif
