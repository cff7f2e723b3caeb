// Lookups on decoded document catalogues.
#include "fundamentals/core/decoders/DocumentFiles.h"

namespace f10 {

std::string TStockGSWDTitleData::TypeName(std::int32_t typeNo) const {
    for (const auto& type : Types)
        if (type.TypeNo == typeNo) return type.Name.Text();
    return {};
}

}  // namespace f10
