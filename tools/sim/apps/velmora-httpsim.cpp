// Serves a folder over HTTP on 127.0.0.1 for the demo (velmora-httpsim --help).
#include <chrono>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/Loopback.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleInfoFiles.h"
#include "tools/sim/http/SampleResearchFiles.h"
#include "tools/sim/http/SampleUpdateFiles.h"
#include "tools/sim/http/SampleWebWindowFiles.h"

namespace {

// Checks the command line, serves a folder through HttpSimServer until a stop signal comes, and
// with --sample-info fills that folder while the server is already up. main looks for the help
// switch, then hands the arguments to Parse and gets back a filled CommandLine or an error text.
// The web window and update files are written before the server exists; the rest follow once it
// listens, since the info files need its address. Replies for older or absent files are held
// meanwhile. The exit code is 0 after help or a normal stop, 2 for a bad command line and 1 for an
// exception.
constexpr const char* kUsage =
    "usage: velmora-httpsim [options] FOLDER [PORT]   (port 27580 by default)\n"
    "Serves the files below FOLDER (an existing folder) on 127.0.0.1.\n"
    "  --sample-info          first writes the sample market's files into FOLDER: info mines, messages,\n"
    "                         news, web-service pages, the web windows' pages and signed add-ons, the\n"
    "                         update files, the fundamentals; the server listens while they are written\n"
    "                         and answers for a file once it is written\n"
    "  --market-wide-figures  with --sample-info: the fundamentals' figures as wide as a real market's\n"
    "                         (amounts of 12 digits, percentages in the millions, each name as long\n"
    "                         as the shortest field holding it, plans of three lines); start\n"
    "                         velmora-sim with it too\n"
    "  --still-quotes         with --sample-info: the day has closed, as velmora-sim's with the same\n"
    "                         switch, and its messages are all out; by default the day still trades\n"
    "                         beside velmora-sim's moving quotes, and the messages after its time wait\n"
    "  --trade-date YYYYMMDD  the sample day (by default the last trading day up to today)\n"
    "  --ignore-range         answer range requests with the whole file, as a server without ranges does\n"
    "  -h, --help             this text\n";

// The initial values are what a run without switches uses. tradeDate stays 0 when no --trade-date
// is given and is passed on to sim::SampleDayOf in main.
struct CommandLine {
    bool sampleInfo = false;
    bool ignoreRange = false;
    bool movingQuotes = true;  // velmora-sim's default
    sim::SampleFigures figures = sim::SampleFigures::Normal;
    std::int32_t tradeDate = 0;
    std::filesystem::path folder;
    std::uint16_t port = 27580;
};

// Succeeds only if the whole text is one number that fits T. from_chars stops at the first
// character it cannot use, so the end is checked as well as the error: for a 16-bit port "27580"
// passes, "27580x" leaves the x unread and "70000" is out of range.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Options and operands may be mixed in any order: the loop sorts them, and the checks that need
// the complete picture come after it. On the first problem it fills error and returns nothing.
std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--sample-info") {
            line.sampleInfo = true;
        } else if (arg == "--market-wide-figures") {
            line.figures = sim::SampleFigures::MarketWide;
        } else if (arg == "--still-quotes") {
            line.movingQuotes = false;
        } else if (arg == "--ignore-range") {
            line.ignoreRange = true;
        } else if (arg == "--trade-date") {
            // The bounds test stands first, so the next argument is read only when there is one.
            if (i + 1 >= args.size() || !ParseNumber(args[i + 1], line.tradeDate) || !sim::IsValidSampleDate(line.tradeDate)) {
                error = "--trade-date needs a date YYYYMMDD";
                return std::nullopt;
            }
            // Steps over the date, which would otherwise be collected as the folder.
            ++i;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // "-5" ends up here, so a negative port is reported as an unknown option. A lone "-"
            // is too short for this branch and counts as an operand.
            error = "unknown option " + arg;
            return std::nullopt;
        } else {
            operands.push_back(arg);
        }
    }
    // Checked after the loop so that the two switches may come in either order.
    if (line.figures == sim::SampleFigures::MarketWide && !line.sampleInfo) {
        error = "--market-wide-figures needs --sample-info";
        return std::nullopt;
    }
    if (operands.empty() || operands.size() > 2) {
        error = operands.empty() ? "no folder given" : "too many arguments";
        return std::nullopt;
    }
    line.folder = operands[0];
    std::error_code ec;
    // The error_code overload makes a folder that cannot be examined count as missing instead of
    // throwing; Parse runs outside main's try block.
    if (!std::filesystem::is_directory(line.folder, ec)) {
        error = "no such folder: " + operands[0];
        return std::nullopt;
    }
    // 0 fits the type and parses, so it has to be refused separately. Without a second operand the
    // default port stands.
    if (operands.size() == 2 && (!ParseNumber(operands[1], line.port) || line.port == 0)) {
        error = "bad port: " + operands[1];
        return std::nullopt;
    }
    return line;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs one writer, saying what it writes.
void Writing(const char* what, const std::function<void()>& write) {
    // endl flushes, so the line is visible before the possibly long write begins.
    std::cout << "writing " << what << " ..." << std::endl;
    write();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Searched before Parse runs, so help is shown even beside arguments that Parse would refuse.
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    std::string error;
    const auto line = Parse(args, error);
    if (!line) {
        std::fprintf(stderr, "velmora-httpsim: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // Wait for Ctrl-C or a termination request on this thread; the server runs on its own.
    sim::StopSignals stop;
    try {
        const auto start = std::chrono::steady_clock::now();
        const std::filesystem::path& folder = line->folder;
        // Files stamped from a second before this start on are this start's (file times run on a
        // coarse clock). The publishers' keys first: the demo hands their public halves to the
        // client as soon as the server listens.
        const auto since = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
        if (line->sampleInfo) {
            Writing("the web windows' pages and signed add-ons", [&] { sim::WriteSampleWebWindowFiles(folder); });
            Writing("the update files", [&] { sim::WriteSampleUpdateFiles(folder); });
        }
        sim::HttpSimServer server(folder, line->port);
        server.SetIgnoreRange(line->ignoreRange);
        // The connection threads call this, possibly at the same moment. The line break is joined
        // to the text first so that a line goes out in one insertion.
        server.SetLogSink([](const std::string& text) { std::cout << text + "\n" << std::flush; });
        if (line->sampleInfo) server.HoldStaleReplies(since);
        std::cout << "Serving " << folder.string() << " on " << server.Url("/") << std::endl;
        if (line->sampleInfo) {
            std::cout << "replies for files older than this start wait until the sample files are written" << std::endl;
            const sim::SampleMarket market{sim::SampleMarketOptions{.tradeDate = sim::SampleDayOf(line->tradeDate), .figures = line->figures}};
            // Needs the running server, as the base URL put into these files contains its port.
            Writing("the info files", [&] { sim::WriteSampleInfoFiles(market, folder, {.baseUrl = server.Url("/"), .movingQuotes = line->movingQuotes}); });
            Writing("the research files", [&] { sim::WriteSampleResearchFiles(market, folder); });
            Writing("the fundamentals and their text pages", [&] { sim::WriteSampleF10Files(market, folder, {}, line->figures); });
            std::printf("sample files of %d written in %.1f s; answering\n", market.TradeDate(), SecondsSince(start));
            std::fflush(stdout);
            // Requests for files that still do not exist have been waiting too; from here on they
            // get their 404.
            server.ReleaseStaleReplies();
        }
        stop.Wait();
    } catch (const std::exception& e) {
        // The server is local to the try block, so its destructor has already stopped it and
        // joined its threads, held replies included, when a failed writer is reported here.
        std::fprintf(stderr, "velmora-httpsim: %s\n", e.what());
        return 1;
    }
    return 0;
}
