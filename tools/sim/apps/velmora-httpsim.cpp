// Serves a folder over HTTP on 127.0.0.1 for the demo: velmora-httpsim FOLDER [PORT]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "tools/sim/Loopback.h"
#include "tools/sim/http/HttpSimServer.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FOLDER [PORT]   (default port 27580)\n", argv[0]);
        return 2;
    }
    unsigned long port = 27580;
    if (argc == 3) {
        char* end = nullptr;
        port = std::strtoul(argv[2], &end, 10);
        if (*end != '\0' || port == 0 || port > 65535) {
            std::fprintf(stderr, "bad port: %s\n", argv[2]);
            return 2;
        }
    }
    // Wait for Ctrl-C or a termination request on this thread; the server runs on its own.
    sim::StopSignals stop;
    try {
        sim::HttpSimServer server(argv[1], static_cast<std::uint16_t>(port));
        server.SetLogSink([](const std::string& line) { std::cout << line + "\n" << std::flush; });
        std::cout << "Serving " << argv[1] << " on " << server.Url("/") << std::endl;
        stop.Wait();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
