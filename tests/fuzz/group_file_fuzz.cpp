// libFuzzer target of the custom stock group file ("Data\Group\ZXG.dat" once unpacked).

#include <cstddef>
#include <cstdint>
#include <span>

#include "quote/hub/store/CustomStockFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::TCustomStockData groups;
    const auto status = velmora::TCustomStockFile::DecodePlain(std::span<const std::uint8_t>(data, size), groups);
    if (status != velmora::GroupFileStatus::Loaded) return 0;
    // What was read is written back and reads the same.
    const platform::Bytes encoded = velmora::TCustomStockFile::EncodePlain(groups);
    velmora::TCustomStockData again;
    if (velmora::TCustomStockFile::DecodePlain(encoded, again) != velmora::GroupFileStatus::Loaded) __builtin_trap();
    if (again.groups.size() != groups.groups.size()) __builtin_trap();
    return 0;
}
