// Serves a folder over HTTP on 127.0.0.1 for the demo: velmora-httpsim [--sample-info] [--ignore-range] FOLDER [PORT]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "tools/sim/Loopback.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Files.h"
#include "tools/sim/http/SampleInfoFiles.h"
#include "tools/sim/http/SampleResearchFiles.h"
#include "tools/sim/http/SampleTextF10Files.h"
#include "tools/sim/http/SampleUpdateFiles.h"
#include "tools/sim/http/SampleWebWindowFiles.h"

int main(int argc, char** argv) {
    // --sample-info first writes the sample market's info files (info mines, messages, news,
    // private placement, web-service pages, institution lists, the web windows' pages and signed
    // add-ons, the update server's version list with signed update files, the fundamentals tree,
    // the text fundamentals) into the folder. --ignore-range answers range requests with the
    // whole file, as a server without ranges does.
    bool sampleInfo = false;
    bool ignoreRange = false;
    for (;;) {
        if (argc > 1 && std::strcmp(argv[1], "--sample-info") == 0) {
            sampleInfo = true;
        } else if (argc > 1 && std::strcmp(argv[1], "--ignore-range") == 0) {
            ignoreRange = true;
        } else {
            break;
        }
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: velmora-httpsim [--sample-info] [--ignore-range] FOLDER [PORT]   (default port 27580)\n");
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
        if (sampleInfo) {
            sim::WriteSampleInfoFiles(sim::SampleMarket{}, argv[1]);
            sim::WriteSampleResearchFiles(sim::SampleMarket{}, argv[1]);
            sim::WriteSampleWebWindowFiles(argv[1]);
            sim::WriteSampleUpdateFiles(argv[1]);
            sim::WriteSampleF10Files(sim::SampleMarket{}, argv[1]);
            sim::WriteSampleTextF10Files(sim::SampleMarket{}, argv[1]);
        }
        sim::HttpSimServer server(argv[1], static_cast<std::uint16_t>(port));
        server.SetIgnoreRange(ignoreRange);
        server.SetLogSink([](const std::string& line) { std::cout << line + "\n" << std::flush; });
        std::cout << "Serving " << argv[1] << " on " << server.Url("/") << std::endl;
        stop.Wait();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
