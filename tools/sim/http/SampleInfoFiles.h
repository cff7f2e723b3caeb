// The HTTP data server's info files of the sample market: info mines, instant messages, news,
// private placement and the web-service pages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/sim/SampleMarket.h"

namespace sim {

struct SampleInfoOptions {
    int messageSet = 181;    // the instant-message set of a logged-in user
    // yyyymmdd of the files' "today"; 0: the market's trading day
    std::int32_t today = 0;
    std::string token = "TK20261214SIM";
    std::string baseUrl = "http://127.0.0.1:27580/";  // where the server serves the folder: the files' links
    // Beside the market server's moving quotes the day still trades (from the first move's time
    // on), so today's messages end before it; beside still quotes the day has closed.
    bool movingQuotes = false;
};

// Where the files lie under the served folder (the client's default addresses).
inline constexpr char kSampleInfoMineFolder[] = "NewsMineA";
inline constexpr char kSampleNewsFile[] = "newslist.txt";

// What the generated folder holds, for the tests.
struct SampleInfoFiles {
    std::int32_t date = 0;   // yyyymmdd the files' "today" is: the headlines', mines' and messages' day
    int todayMessages = 0;   // in "<set>TodayjsxxList.dat", all unread, ids 1..n, as far as the day has come
    int allMessages = 0;     // in "<set>jsxxList.dat"
    int headlines = 0;       // groups of the news list
    int mineEntriesPerFile = 0;  // groups per info-mine index file: one today, the rest earlier
    std::string firstHeadlineTitle;  // UTF-8
    std::string firstMessageText;    // UTF-8: today's first message, the opening comment
};

// Writes the files below `folder` (creating it); throws std::runtime_error when a file cannot be
// written. The same options give the same bytes.
SampleInfoFiles WriteSampleInfoFiles(const SampleMarket& market, const std::filesystem::path& folder,
                                     const SampleInfoOptions& options = {});

// The date-time text of the files ("yyyy-mm-dd hh:nn:ss") and its stored value (days since
// 1899-12-30).
std::string SampleDateTimeText(std::int32_t ymd, int hhmmss);
double SampleDateTimeValue(std::int32_t ymd, int hhmmss);

}  // namespace sim
