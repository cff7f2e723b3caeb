// Info-mine records of a security.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "common/SharedList.h"

// Info-mine records of a security: the list loaded from a "MineList.dat" file and the date index
// built from the downloaded index files.
namespace velmora {

struct TNewsMineItem {
    std::string text200;  // at most 200 bytes
    std::string text100;  // at most 100 bytes
    std::string text20;   // at most 20 bytes
    std::string body;     // the item text
    std::int32_t number = 0;
    double dateTime = 0;  // days since 1899-12-30, time as fraction
    bool operator==(const TNewsMineItem&) const = default;
};

struct TNewsMine {
    std::string code;  // at most 10 bytes
    std::int32_t count = 0;
    SharedList<TNewsMineItem> items;
    bool operator==(const TNewsMine&) const = default;
};

struct TNewsMineDateIndexListItem {
    std::int32_t category = 0;  // 1-8
    double dateTime = 0;        // days since 1899-12-30, time as fraction
    std::string title;
    std::string address;  // of the item's page
    bool operator==(const TNewsMineDateIndexListItem&) const = default;
};

struct TNewsMineDateIndexItem {
    std::string code;  // code text of the last index file parsed, at most 10 bytes
    std::int32_t count = 0;
    std::bitset<256> categories;  // bit c: category c has been parsed
    SharedList<TNewsMineDateIndexListItem> entries;
    bool operator==(const TNewsMineDateIndexItem&) const = default;
};

}  // namespace velmora
