// Side panels through the program's hub and channel against the simulated market server.
#include <filesystem>

#include "hub/SampleMarketHub.h"
#include "quote/panels/ChartPanels.h"
#include "quote/panels/HubPanelSource.h"
#include "quote/panels/MinuteCache.h"
#include "tools/sim/MarketDay.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/QuoteHandlers.h"
#include "tools/sim/SessionHandlers.h"

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

// Runs an intraday panel from end to end: the fixture registers the simulator's login and quote
// handlers, points the hub at the server's local port and logs in. The test then asks the panel
// for a day, waits for the minutes to arrive through the message loop and checks the cache file
// they leave. Asking for the same day again must be served from that file, which is shown by the
// server's request count standing still.
class PanelsOnSimulator : public hubtest::SampleMarketHub {
protected:
    void SetUp() override {
        SampleMarketHub::SetUp();
        // Handlers and server address must be in place before the login below, which the simulator
        // has to answer.
        sim::RegisterLoginHandler(server, account);
        sim::RegisterQuoteHandlers(server, day);
        hub->Config()->SetServerList({"sim=127.0.0.1:" + std::to_string(server.Port())});
        hub->Config()->SetServerIndex(0);
        std::int32_t error = -1;
        ASSERT_EQ(hub->Login(account.UserName, account.Password, error), account.UserNumber);
    }

    const sim::SimAccount account{};
    std::shared_ptr<const sim::MarketDay> day = std::make_shared<sim::MarketDay>(market, 11);
    sim::MarketServer server;
};

TEST_F(PanelsOnSimulator, AnIntradayPanelFillsItsMinuteCacheFileFromTheServer) {
    const auto& share = First(common::kKindAShare);
    THubPanelSource source(*hub);
    TCanvas canvas;
    stockprice::TStockMinute panel(canvas, source);
    panel.SetSecurity(share.InnerCode());
    const std::filesystem::path file = panel.MinuteFilePath(20261210, share.InnerCode());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.parent_path().filename(), "20261210");
    EXPECT_EQ(file.filename(), share.code + ".dat");
    panel.ShowDay(20261210);
    ASSERT_TRUE(platform::PumpMessagesUntil([&] { return panel.Minutes().size() == 251; }, 10s));
    std::vector<TL2LocadMinuteData> stored;
    ASSERT_TRUE(minutecache::Load(file, stored));
    ASSERT_EQ(stored.size(), 251u);
    EXPECT_EQ(stored[100].price, day->Minutes(share, 20261210)[100].price);
    // The whole day now comes from the file: nothing more is asked for.
    const auto asked = [&] {
        // Counted per request, not per packet, since one packet can carry several.
        std::size_t n = 0;
        for (const auto& packet : server.Received())
            for (const auto& request : packet.Requests) n += request.Type == 10004;
        return n;
    };
    const std::size_t before = asked();
    panel.ShowDay(20261210);
    EXPECT_EQ(panel.Minutes().size(), 251u);
    // The condition is never true, so messages are pumped for the full 200 ms and a stray request
    // has time to reach the server.
    platform::PumpMessagesUntil([] { return false; }, 200ms);
    EXPECT_EQ(asked(), before);
}

}  // namespace
}  // namespace velmora::test
