// Decimal numbers read from texts.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace velmora {

// The text without blanks (spaces, tabs, carriage returns) around it.
inline std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A number written in decimal (a sign allowed, blanks around it ignored, nothing else); empty when
// the text is not one or does not fit in T.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace velmora
