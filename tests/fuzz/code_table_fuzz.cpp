// libFuzzer target of the code table ("System\CodeTable.dat" once unpacked): the decoder and the
// soundness check the base-data download applies before it replaces the file.

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/Tickerbook.h"
#include "quote/hub/store/BaseDataFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> plain(data, size);
    common::CodeTableFile table;
    const bool decoded = common::CodeTableFile::Decode(plain, table);
    const bool sound = velmora::IsSoundCodeTable(plain);
    if (sound && (!decoded || table.items.empty())) __builtin_trap();
    if (!decoded) return 0;
    if (common::CodeTableFile::kHeaderSize + table.items.size() * common::CodeTableFile::kItemSize > size)
        __builtin_trap();
    platform::Bytes encoded;
    if (table.Encode(encoded)) {
        common::CodeTableFile again;
        if (!common::CodeTableFile::Decode(encoded, again) || again.items.size() != table.items.size()) __builtin_trap();
    }
    return 0;
}
