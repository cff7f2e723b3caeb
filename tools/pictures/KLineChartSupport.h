// What the K-line chart's tests, pictures and benchmarks share: the sample market's bars behind the
// chart's read interface, the shipped indicator parameters and a scratch root folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/Paths.h"
#include "quote/charts/technical/TechParam.h"
#include "tools/pictures/SimKLineSource.h"

namespace velmora::charts {

struct TKLineChartWorld {
    std::filesystem::path root;
    sim::SampleMarket market{sim::SampleMarketOptions{5, 120, 20261214}};
    sim::MarketDay day{market};
    TSimKLineSource source{day};

    // `techparamFile` is the shipped techparam.cfg; the root folder is a fresh scratch folder,
    // or `keepRoot` when given (a restart in the same folder).
    explicit TKLineChartWorld(const std::filesystem::path& techparamFile, std::filesystem::path keepRoot = {}) {
        static int counter = 0;
        root = keepRoot.empty() ? std::filesystem::temp_directory_path() /
                                      ("velmora-kline-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))
                                : keepRoot;
        std::filesystem::create_directories(root / "System");
        std::filesystem::copy_file(techparamFile, root / "System" / "techparam.cfg",
                                   std::filesystem::copy_options::overwrite_existing);
        platform::SetRootFolder(root);
        TTechParamFactory::Reset(root / "System");
    }

    // The first security of a kind in a market.
    std::int64_t First(std::uint8_t kind, std::uint8_t market) const {
        for (const auto& s : market_().Securities())
            if (s.kind == kind && s.market == market) return s.InnerCode();
        return 0;
    }

private:
    const sim::SampleMarket& market_() const { return market; }
};

}  // namespace velmora::charts
