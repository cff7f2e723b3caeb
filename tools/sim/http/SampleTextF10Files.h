// The text fundamentals of the sample market for the simulated HTTP server.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "tools/sim/SampleMarket.h"

namespace sim {

// One security's two text-fundamentals files, unpacked: the title file (16-byte head with the
// title count at 10, then sixteen 256-byte entries: title at 11, section offset at 155 and length
// at 159) and the text file (the sections' GB2312 text one after the other).
struct SampleTextF10 {
    std::vector<std::string> titles;  // UTF-8, in file order
    platform::Bytes titleFile;
    platform::Bytes textFile;
};
// A share's sections carry the figures of its fundamentals pages (its newest report, holders,
// capital, dividends, company); an index's describe it. The figures are the market's kind (else
// those of the scope around: SampleFiguresScope).
SampleTextF10 SampleTextF10Of(const SampleMarket& market, const SampleSecurity& security);

// Writes the files of every A share and index below `folder` in the server's layout, packed as
// the server sends them: "sourceSHa/600000.F10" and "sourceSHa/600000.TXT" (Shenzhen
// "sourceSZa"). With `onlyCodes`, only the securities of those code texts. Throws
// std::runtime_error when a file cannot be written.
void WriteSampleTextF10Files(const SampleMarket& market, const std::filesystem::path& folder,
                             const std::vector<std::string>& onlyCodes = {});

}  // namespace sim
