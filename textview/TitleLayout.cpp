// Laying out the title links in one or two rows.
#include "textview/TitleLayout.h"

#include <algorithm>

namespace quillet {

// Turns caption sizes into positions for the links, their boxes and the surrounding frame, without
// touching a widget. One pass over the links sums the row widths, which fix the centred frame; a
// second pass places each link from the frame's corner. An empty list returns with shown still
// false.
TTitleArrangement ArrangeTitles(const std::vector<TLinkSize>& links, int areaWidth, int areaHeight,
                                TTitleSpacing s) {
    TTitleArrangement out;
    const int count = static_cast<int>(links.size());
    if (count <= 0) return out;
    out.shown = true;

    int rowWidth[2] = {s.hGap, s.hGap};
    // With the default spacing of 4, two links 30 wide give 4 + 2 * (30 + 8 + 4) = 88.
    for (int i = 0; i < count; ++i) rowWidth[i / kLinksPerRow > 0 ? 1 : 0] += links[i].width + 2 * s.hPad + s.hGap;
    if (count <= kLinksPerRow) rowWidth[1] = 0;
    const int rows = count <= kLinksPerRow ? 1 : 2;
    out.frame.width = std::max(rowWidth[0], rowWidth[1]);
    out.frame.left = (areaWidth - out.frame.width) / 2;
    out.frame.height = s.vGap + rows * (links[0].height + 2 * s.vPad + s.vGap);
    out.frame.top = (areaHeight - out.frame.height) / 2;

    int left = 0;
    for (int i = 0; i < count; ++i) {
        if (i % kLinksPerRow == 0) left = out.frame.left + s.hGap + s.hPad;
        const TLinkSize& size = links[i];
        // The second row adds a caption, two paddings and a gap: 28 lower for captions 16 high.
        const int top = i < kLinksPerRow ? out.frame.top + s.vGap + s.vPad
                                         : out.frame.top + size.height + 3 * s.vPad + 2 * s.vGap;
        out.links.push_back({left, top, size.width, size.height});
        out.boxes.push_back({left - s.hPad, top - s.vPad, size.width + 2 * s.hPad, size.height + 2 * s.vPad});
        left += size.width + 2 * s.hPad + s.hGap;
    }
    return out;
}

}  // namespace quillet
