// The simulated market server as a program: velmora-sim [--port N] (default 27501), on 127.0.0.1
// only, answering from the sample market until interrupted. The accepted login account is the
// sample account unless VELMORA_SIM_USER and VELMORA_SIM_PASSWORD name another.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/sim/Loopback.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/SessionHandlers.h"

namespace {

bool ParsePort(const char* text, std::uint16_t& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: velmora-sim [--port N]   (default %u, 0 = any free port)\n", sim::kDefaultMarketPort);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint16_t port = sim::kDefaultMarketPort;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            if (!ParsePort(argv[++i], port)) return Usage();
        } else if (arg.rfind("--port=", 0) == 0) {
            if (!ParsePort(argv[i] + 7, port)) return Usage();
        } else {
            return Usage();
        }
    }

    sim::StopSignals stop;  // before the server's threads start, so they inherit it

    try {
        const sim::SampleMarket market;
        sim::MarketServer server(port);
        sim::RegisterMarketHandlers(server, market);
        const char* user = std::getenv("VELMORA_SIM_USER");
        const char* password = std::getenv("VELMORA_SIM_PASSWORD");
        if (user && password) {
            sim::SimAccount account;
            account.UserName = user;
            account.Password = password;
            sim::RegisterLoginHandler(server, account);
        }
        std::printf("market server on 127.0.0.1:%u\n", server.Port());
        std::fflush(stdout);
        stop.Wait();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
