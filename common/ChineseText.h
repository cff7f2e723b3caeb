// The one pass every shown Chinese text goes through before it reaches the screen.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Status lines, labels, message texts and captions pass through here. Texts are shown exactly as
// stored (Simplified Chinese), so the conversion gives every text back unchanged; it never
// allocates beyond the copy, fails or keeps state, and may be called from any thread.
class TChinese {
public:
    TChinese() = delete;
    static std::string ConvertString(std::string_view text) { return std::string(text); }
    static const char* ConvertPChar(const char* text) { return text; }
};

}  // namespace common
