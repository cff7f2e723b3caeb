// Parses the simulated market server's command line and puts its faults into the server.

#include "tools/sim/FaultPlan.h"

#include "tools/sim/SessionHandlers.h"

#include <charconv>

namespace sim {
namespace {

// Turns the argument list into a SimCommandLine and sets up a market server from it. The parser
// takes the switches in order and stops at the first bad one with a message and no result, so a
// half-read command line never reaches the server. Settings for the whole server go into the reply
// shape, while faults of single request types are collected in a list. SimMarketService then
// builds the market and the server, registers the handlers and applies the faults last.
constexpr std::size_t kDefaultWriteChunk = 16;

// The whole text must be a number that fits T. Empty text, "12x", a leading space or plus sign,
// and 70000 for a 16-bit port all fail. `value` may already have been written when this returns
// false, as with "12x".
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// "TYPE[:N]" or, with a value, "TYPE=VALUE[:N]": the type, the value and how many requests
// (0: all of them).
bool ParseTypeSwitch(std::string_view text, bool withValue, std::int32_t& type, std::int32_t& value, int& times) {
    // 0 stands for no count given, which is why an explicit ":0" is refused below.
    times = 0;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        if (!ParseNumber(text.substr(colon + 1), times) || times <= 0) return false;
        // The count is cut off before the value is read, since ParseNumber accepts nothing after
        // the digits. "12=-3:2" gives times 2, then value -3, then type 12.
        text = text.substr(0, colon);
    }
    if (withValue) {
        const auto equals = text.find('=');
        if (equals == std::string_view::npos || !ParseNumber(text.substr(equals + 1), value)) return false;
        text = text.substr(0, equals);
    }
    // The type must be positive, while the value before it may be zero or negative.
    return ParseNumber(text, type) && type > 0;
}

}  // namespace

// The defaults in this text are typed by hand, such as the 16 of kDefaultWriteChunk, and must be
// changed along with the constants. ParseSimCommandLine has no branch for -h or --help, so its
// caller has to answer them first.
std::string SimUsage() {
    return "usage: velmora-sim [--port N] [switches]   (port 27501 by default, 0 = any free port)\n"
           "The simulated market server on 127.0.0.1, answering from the sample market.\n"
           "  -h, --help              this text\n"
           "  --delay MS              every reply waits MS milliseconds\n"
           "  --close-after BYTES     a connection is closed once BYTES reply bytes went out on it\n"
           "  --split records         every sub-record of a reply in a packet of its own\n"
           "  --split mid[:BYTES]     every packet written in pieces of BYTES bytes (16 by default)\n"
           "  --reverse               the sub-records of a reply in reverse order\n"
           "  --error TYPE=CODE[:N]   requests of TYPE answered with error CODE (only the next N)\n"
           "  --silent TYPE[:N]       requests of TYPE never answered (only the next N)\n"
           "  --cut TYPE[:N]          the connection closes in the middle of the reply to TYPE\n"
           "  --single-login          a second login of an account drops the first one's connection\n"
           "  --compress-from BYTES   replies of at least BYTES bytes are compressed (1024; 0 = never)\n"
           "  --plain-base-data       the whole code table and finance file as plain content, not packed\n"
           "  --still-quotes          every quote is the day's close (by default quotes move)\n"
           "  --newest-version N      the login reply announces program version N (1 by default)\n"
           "  --trade-date YYYYMMDD   the sample day (by default the last trading day up to today)\n"
           "  --market-wide-figures   the finance file, the funds' units and the quotes' ratios of the figures\n"
           "                          the HTTP server's fundamentals show with its --market-wide-figures\n";
}

std::optional<SimCommandLine> ParseSimCommandLine(std::span<const std::string> args, std::string& error) {
    SimCommandLine line;
    // An alias into the result: what the branches write to `shape` lands in line.Faults.
    ReplyShape& shape = line.Faults.Shape;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        // "--name=value" or "--name value" for the switches that take one.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos &&
                                                 name.substr(0, equals) != "--error") {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // A new switch that takes a value must be named here as well as in the chain below, or
        // "--name value" would leave its value empty and read the next argument as a switch.
        const auto takesValue = [&] {
            return name == "--port" || name == "--delay" || name == "--close-after" || name == "--split" ||
                   name == "--error" || name == "--silent" || name == "--cut" || name == "--compress-from" ||
                   name == "--newest-version" || name == "--trade-date";
        };
        if (takesValue() && value.empty()) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            // Advancing i keeps the loop from reading the value as a switch. The next argument is
            // taken whatever it is, so "--port --reverse" ends as a bad value for --port.
            value = args[++i];
        }
        // The branches below may store a value before `ok` is looked at, because a failure returns
        // nothing and drops `line` with it.
        bool ok = true;
        std::int32_t type = 0, code = 0;
        int times = 0;
        std::size_t bytes = 0;
        if (name == "--port") {
            ok = ParseNumber(value, line.Port);
        } else if (name == "--delay") {
            int ms = 0;
            ok = ParseNumber(value, ms) && ms >= 0;
            shape.Delay = std::chrono::milliseconds(ms);
        } else if (name == "--close-after") {
            ok = ParseNumber(value, bytes) && bytes > 0;
            shape.CloseAfterBytes = bytes;
        } else if (name == "--split") {
            if (value == "records") {
                // Packets per sub-record and the write chunk are separate settings, so --split may
                // be given twice to have both.
                shape.PacketPerSubRecord = true;
            } else if (value == "mid") {
                shape.WriteChunk = kDefaultWriteChunk;
            } else if (value.rfind("mid:", 0) == 0) {
                // Skips the four characters of "mid:", so "mid:8" writes pieces of 8 bytes. Zero
                // is refused.
                ok = ParseNumber(std::string_view(value).substr(4), bytes) && bytes > 0;
                shape.WriteChunk = bytes;
            } else {
                ok = false;
            }
        } else if (name == "--reverse") {
            shape.Reversed = true;
        } else if (name == "--error") {
            ok = ParseTypeSwitch(value, true, type, code, times);
            Behaviour b = Behaviour::Refuse(code);
            b.Times = times;
            // Appended, not replaced: a type named twice keeps both entries in the order given.
            line.Faults.Behaviours.emplace_back(type, b);
        } else if (name == "--silent" || name == "--cut") {
            // No value is read for these two, so `code` stays 0 and goes unused.
            ok = ParseTypeSwitch(value, false, type, code, times);
            Behaviour b = name == "--silent" ? Behaviour::Silence() : Behaviour::CutMidReply();
            b.Times = times;
            line.Faults.Behaviours.emplace_back(type, b);
        } else if (name == "--single-login") {
            shape.DropDuplicateLogins = true;
        } else if (name == "--compress-from") {
            ok = ParseNumber(value, shape.CompressFrom);
        } else if (name == "--plain-base-data") {
            line.Handlers.PlainWholeFiles = true;
        } else if (name == "--newest-version") {
            ok = ParseNumber(value, line.NewestVersion) && line.NewestVersion > 0;
        } else if (name == "--trade-date") {
            // Being a number is not enough: IsValidSampleDate must accept the day too.
            ok = ParseNumber(value, line.TradeDate) && IsValidSampleDate(line.TradeDate);
        } else if (name == "--market-wide-figures") {
            line.Figures = SampleFigures::MarketWide;
        } else if (name == "--still-quotes") {
            line.Handlers.MovingQuotes = false;
        } else {
            // An unknown name never takes a following value, so i still points at the argument as
            // it was typed.
            error = "unknown switch " + args[i];
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
    return line;
}

// Behaviours reach the server in command-line order, so of two for one type the later is set last.
void ApplyFaultPlan(MarketServer& server, const FaultPlan& plan) {
    server.SetReplyShape(plan.Shape);
    for (const auto& [type, behaviour] : plan.Behaviours) server.SetBehaviour(type, behaviour);
}

// market_ is declared before server_, so it exists before the handlers are given it and is
// destroyed only after the server is gone.
SimMarketService::SimMarketService(const SimCommandLine& commandLine)
    : market_(SampleMarketOptions{.tradeDate = SampleDayOf(commandLine.TradeDate), .figures = commandLine.Figures}),
      server_(std::make_unique<MarketServer>(commandLine.Port)) {
    RegisterMarketHandlers(*server_, market_, commandLine.Handlers);
    SimAccount account;
    // The other fields of the account keep their defaults.
    account.NewestVersion = commandLine.NewestVersion;
    RegisterLoginHandler(*server_, account);
    ApplyFaultPlan(*server_, commandLine.Faults);
}

}  // namespace sim
