// News headlines from the news text.
#include "quote/hub/info/NewsHeadlines.h"

#include "quote/hub/info/WebPages.h"

namespace velmora {
namespace {

// The lines of a text whose line breaks are "|" (a final "|" ends the last line).
std::vector<std::string_view> BarLines(std::string_view text) {
    // Blank lines between two bars are kept: "a||b" gives "a", "" and "b". Dropping one would
    // shift the groups of three that ParseNewsList counts off.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t bar = text.find('|');
        lines.push_back(text.substr(0, bar));
        // Needed to end the loop: npos + 1 wraps to 0, so nothing would be removed.
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return lines;
}

}  // namespace

std::vector<TNewsHeadline> ParseNewsList(std::string_view text, TDateTime now) {
    std::string joined;
    joined.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') joined.push_back(c);
    // The lines are views into joined, which must stay alive and unchanged until the last headline
    // is built.
    const std::vector<std::string_view> lines = BarLines(joined);
    std::vector<TNewsHeadline> headlines;
    // An incomplete last group is dropped: 7 lines give two headlines, and so do 9.
    for (std::size_t i = 0; 3 * i + 3 < lines.size(); ++i) {
        const TDateTime when = ParseDateTime(lines[3 * i + 2]).value_or(now);
        const std::string time =
            DayNumber(when) == DayNumber(now) ? FormatHourMinute(when) : FormatMonthDayHourMinute(when);
        headlines.push_back(
            {"[" + time + "]" + std::string(TrimPageText(lines[3 * i + 3])), std::string(TrimPageText(lines[3 * i + 1]))});
    }
    return headlines;
}

}  // namespace velmora
