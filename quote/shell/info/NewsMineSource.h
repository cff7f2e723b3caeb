// What the info-mine window reads of the hub's info-mine data.
#pragma once

#include <cstdint>

#include "quote/hub/records/NewsMineRecords.h"

namespace velmora {

// A security's info-mine date index, copied under the hub's table lock (titles in UTF-8), and
// whether the security is an index (which decides the window's tabs).
class INewsMineSource {
public:
    virtual ~INewsMineSource() = default;
    virtual bool IsIndex(std::int64_t code) const = 0;
    virtual TNewsMineDateIndexItem DateIndex(std::int64_t code) const = 0;
};

}  // namespace velmora
