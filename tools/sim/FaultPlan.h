// The simulated market server's command line: its port, its data options and the faults it is
// told to show (for demos and manual tests of the client against a misbehaving server).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/SampleMarket.h"

namespace sim {

// Faults of the whole server and of single request types.
struct FaultPlan {
    ReplyShape Shape;
    std::vector<std::pair<std::int32_t, Behaviour>> Behaviours;  // by request type, in the given order
};

struct SimCommandLine {
    std::uint16_t Port = kDefaultMarketPort;
    // A real server's quotes move; --still-quotes makes every quote the day's close.
    MarketHandlerOptions Handlers{.MovingQuotes = true, .PlainWholeFiles = false};
    FaultPlan Faults;
    // The newest program version the login reply announces (--newest-version).
    std::int32_t NewestVersion = 1;
    // The sample day yyyymmdd (--trade-date); 0: the machine's date. A day without trading gives the
    // last trading day before it.
    std::int32_t TradeDate = 0;
    // --market-wide-figures: the figures the HTTP server's fundamentals show with the same switch.
    SampleFigures Figures = SampleFigures::Normal;
};

// Reads the switches (program name not included); nothing, with `error` set, for a bad one.
std::optional<SimCommandLine> ParseSimCommandLine(std::span<const std::string> args, std::string& error);
// The usage text, listing every switch.
std::string SimUsage();

// Puts the plan's faults into the server (its reply shape and per-type behaviours).
void ApplyFaultPlan(MarketServer& server, const FaultPlan& plan);

// The server as the program runs it: the sample market's handlers, then the faults.
class SimMarketService {
public:
    explicit SimMarketService(const SimCommandLine& commandLine);
    MarketServer& Server() { return *server_; }
    const SampleMarket& Market() const { return market_; }

private:
    SampleMarket market_;
    std::unique_ptr<MarketServer> server_;
};

}  // namespace sim
