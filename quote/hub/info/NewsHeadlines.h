// The news headlines of the broadcast line and how a news text becomes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quote/hub/DateTimeText.h"

namespace velmora {

// One headline of the broadcast line: name "[hh:nn]title" (or "[mm-dd hh:nn]title" for another
// day), value the link. Texts stay the bytes of the news file.
struct TNewsHeadline {
    std::string name;
    std::string link;
    bool operator==(const TNewsHeadline&) const = default;
};

// The headlines of a news text: CR and LF removed, "|" starting a new line; line 0 is not used,
// each following group of three lines is link, date and time, title. A time that does not parse
// counts as `now`; `now` also decides which times are today's.
std::vector<TNewsHeadline> ParseNewsList(std::string_view text, TDateTime now);

}  // namespace velmora
