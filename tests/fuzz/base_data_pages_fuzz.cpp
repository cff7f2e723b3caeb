// libFuzzer target of the base-data page replies: the first byte picks the layout (code table,
// finance, text); the rest is one reply, taken by a running paged download.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "quote/hub/store/BaseDataFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [pick, reply] = fuzzsupport::Choose(data, size, 3);
    const velmora::TPageLayout layouts[] = {velmora::TPageLayout::CodeTable, velmora::TPageLayout::Finance,
                                            velmora::TPageLayout::Text};
    const velmora::TPageLayout layout = layouts[pick];
    const std::size_t recordSize = velmora::PageRecordSize(layout);
    if (auto page = velmora::DecodePage(layout, reply)) {
        if (page->Count > 0 && page->Data.size() != static_cast<std::size_t>(page->Count) * recordSize) __builtin_trap();
        if (!page->Data.empty() && (page->Data.data() < reply.data() || page->Data.data() + page->Data.size() > reply.data() + reply.size()))
            __builtin_trap();
    }
    velmora::TPagedDownload download(layout, 1000);
    const std::uint32_t chain = download.Start();
    const auto outcome = download.Take(chain, reply);
    if (outcome.Result == velmora::TPagedDownload::Step::Done && outcome.Data.size() % recordSize != 0) __builtin_trap();
    return 0;
}
