// Where the title links, their boxes and the frame around them go in the title area.
#pragma once

#include <vector>

namespace quillet {

struct TBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TBox&) const = default;
};

struct TTitleSpacing {
    int hGap = 4, hPad = 4, vGap = 4, vPad = 4;
};

// A link's own size (its caption's).
struct TLinkSize {
    int width = 0, height = 0;
};

struct TTitleArrangement {
    bool shown = false;        // false: no link, no box and no frame
    TBox frame;                // around every shown box
    std::vector<TBox> links;   // one per link shown
    std::vector<TBox> boxes;   // the box behind each link
};

inline constexpr int kLinksPerRow = 8;

// Links 0-7 form the first row, 8-15 the second, both left-aligned in one frame centred in the
// area: each link sits in a box hPad/vPad larger on every side, boxes hGap apart and hGap/vGap
// from the frame. Every size given is laid out (the caller passes at most sixteen).
TTitleArrangement ArrangeTitles(const std::vector<TLinkSize>& links, int areaWidth, int areaHeight,
                                TTitleSpacing spacing = {});

}  // namespace quillet
