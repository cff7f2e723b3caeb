// The simulated market server as a program: velmora-sim [--port N] [switches] (port 27501 by
// default), on 127.0.0.1 only, answering from the sample market until interrupted; the switches
// (velmora-sim --help) switch on its faults. The accepted login account is the sample account
// unless VELMORA_SIM_USER and VELMORA_SIM_PASSWORD name another.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tools/sim/FaultPlan.h"
#include "tools/sim/Loopback.h"
#include "tools/sim/SessionHandlers.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(sim::SimUsage().c_str(), stdout);
            return 0;
        }
    }
    std::string error;
    const auto commandLine = sim::ParseSimCommandLine(args, error);
    if (!commandLine) {
        std::fprintf(stderr, "velmora-sim: %s\n%s", error.c_str(), sim::SimUsage().c_str());
        return 2;
    }

    sim::StopSignals stop;  // before the server's threads start, so they inherit it

    try {
        sim::SimMarketService service(*commandLine);
        const char* user = std::getenv("VELMORA_SIM_USER");
        const char* password = std::getenv("VELMORA_SIM_PASSWORD");
        if (user && password) {
            sim::SimAccount account;
            account.UserName = user;
            account.Password = password;
            account.NewestVersion = commandLine->NewestVersion;
            sim::RegisterLoginHandler(service.Server(), account);
        }
        std::printf("market server on 127.0.0.1:%u, sample day %d\n", service.Server().Port(), service.Market().TradeDate());
        std::fflush(stdout);
        stop.Wait();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
