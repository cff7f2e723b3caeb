// The research lists of the sample market for the simulated HTTP server.
#include "tools/sim/http/SampleResearchFiles.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "common/InnerCode.h"

namespace sim {
namespace {

// Builds an XML document of made-up institutional holdings and saves it under the served folder.
// Each A share gets one Holding, whose figures follow from its market value and the last three
// digits of its code, so the same market yields the same document. Those rows are then ranked six
// ways and cut to the top of each ranking. A Holding points into the market's own securities, so
// it must not outlive the market.
struct Holding {
    const SampleSecurity* security;
    double totalValue, incValue, newValue, decValue;  // 10 000 yuan
    int instCount;
    double shareProp;  // percent
};

// Works byte by byte, which leaves UTF-8 intact because multi-byte characters contain no ASCII
// bytes. Apostrophes may pass, since the attributes are double-quoted.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string SampleResearchFilesFigure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

std::string SampleInstitutionStocksXml(const SampleMarket& sample) {
    std::vector<Holding> holdings;
    for (const SampleSecurity& s : sample.Securities()) {
        if (s.kind != common::kKindAShare) continue;
        // Institutions hold a share of the circulating value that depends on the code.
        const int digits = std::stoi(s.code.substr(s.code.size() - 3));
        // Ranges from 5.0 to 64.9 percent: digits 123 give 4551 % 600 = 351, so 40.1.
        const double prop = 5.0 + (digits * 37 % 600) / 10.0;
        const double total = s.circulatingShares * s.prevClose * prop / 100.0;
        holdings.push_back({&s, total, total * ((digits * 13) % 40) / 100.0, total * ((digits * 7) % 25) / 100.0,
                            total * ((digits * 11) % 30) / 100.0, 3 + (digits * 17) % 120, prop});
    }
    struct List {
        const char* element;
        std::function<double(const Holding&)> key;
    };
    // TopWell ranks by institution count, with the percentage only breaking ties, as it stays
    // below 1000: 54 institutions at 40.1 percent give 54040.1.
    const List lists[] = {
        {"TopMarketValue", [](const Holding& h) { return h.totalValue; }},
        {"TopIncValue", [](const Holding& h) { return h.incValue; }},
        {"TopNewValue", [](const Holding& h) { return h.newValue; }},
        {"TopDecValue", [](const Holding& h) { return h.decValue; }},
        {"TopShareProp", [](const Holding& h) { return h.shareProp; }},
        {"TopWell", [](const Holding& h) { return h.instCount * 1000.0 + h.shareProp; }},
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<InfoData>\n";
    for (const List& list : lists) {
        // A fresh copy per list keeps ties in market order, whatever the previous list sorted by.
        std::vector<Holding> ranked = holdings;
        std::stable_sort(ranked.begin(), ranked.end(),
                         [&](const Holding& a, const Holding& b) { return list.key(a) > list.key(b); });
        if (ranked.size() > 15) ranked.resize(15);
        xml += std::string("  <") + list.element + ">\n";
        for (const Holding& h : ranked) {
            xml += "    <Stock Code=\"" + h.security->code + "\" Name=\"" + Escaped(h.security->name) +
                   "\" TotalValue=\"" + SampleResearchFilesFigure(h.totalValue) + "\" IncValue=\"" + SampleResearchFilesFigure(h.incValue) +
                   "\" NewValue=\"" + SampleResearchFilesFigure(h.newValue) + "\" DecValue=\"" + SampleResearchFilesFigure(h.decValue) +
                   "\" InstCount=\"" + std::to_string(h.instCount) + "\" ShareProp=\"" + SampleResearchFilesFigure(h.shareProp) +
                   "\"/>\n";
        }
        xml += std::string("  </") + list.element + ">\n";
    }
    xml += "</InfoData>\n";
    return xml;
}

void WriteSampleResearchFiles(const SampleMarket& sample, const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "InstStocks" / "InstStocks.xml";
    std::filesystem::create_directories(file.parent_path());
    // The folder must exist by now, as ofstream creates none; binary mode keeps the line ends as
    // written.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << SampleInstitutionStocksXml(sample);
}

}  // namespace sim
