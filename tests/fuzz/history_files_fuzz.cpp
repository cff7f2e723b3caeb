// libFuzzer target of the history files: the day and five-minute bar files (once unpacked) and
// the two text files of ex-rights figures and former names. The first byte picks the file kind.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "quote/hub/store/HistoryFiles.h"
#include "quote/hub/store/HistoryTextFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [pick, rest] = fuzzsupport::Choose(data, size, 3);
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    switch (pick) {
    case 0: {
        std::vector<velmora::THisData> bars;
        if (velmora::THistoryFiles::Decode(rest, bars) != velmora::THistoryFiles::ReadResult::Read) {
            if (!bars.empty()) __builtin_trap();
        }
        break;
    }
    case 1: {
        velmora::TQuan quan;
        velmora::THistoryTextFiles::ParseQuanText(text, quan);
        break;
    }
    default: {
        velmora::THisStockName names;
        velmora::THistoryTextFiles::ParseHisNameText(text, names);
        for (std::size_t cut = 0; cut < text.size() && cut < 64; cut += 7)
            (void)velmora::THistoryTextFiles::SplitTextLine(text.substr(cut));
        break;
    }
    }
    return 0;
}
