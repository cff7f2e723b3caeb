// The K-line chart's read interface over the program's hub, with the sample market's code table.
#include "hub/SampleMarketHub.h"
#include "quote/charts/kline/HubKLineSource.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora::test {
namespace {

class KLineHubSourceTest : public hubtest::SampleMarketHub {};

TEST_F(KLineHubSourceTest, SnapshotsLookUpsAndProfileKeysComeFromTheHub) {
    charts::THubKLineSource source(*hub);
    const sim::SampleSecurity& share = First(common::kKindAShare);
    const std::int64_t code = share.InnerCode();
    EXPECT_FALSE(source.IsIndex(code));
    EXPECT_TRUE(source.IsIndex(charts::kMarketIndexKey));
    TStockData stock;
    source.GetStockData(std::uint8_t{1}, stock, code);
    EXPECT_EQ(stock.item.innerCode, code);
    TIndexData index;
    source.GetIndexData(std::uint8_t{1}, index, charts::kMarketIndexKey);
    EXPECT_EQ(index.item.innerCode, charts::kMarketIndexKey);
    EXPECT_EQ(source.TradeDate(), hub->Tables().CodeTableDate());
    EXPECT_DOUBLE_EQ(source.VolumeToLots(1200, code), 12);
    // The chart's switches are the profile's keys, read on every paint.
    EXPECT_FALSE(source.ProfileFlag("ShowZigZag"));
    source.SetProfileFlag("ShowZigZag", true);
    EXPECT_TRUE(hub->UserProfile().GetShowZigZag());
    EXPECT_TRUE(source.ProfileFlag("ShowZigZag"));
    source.SetProfileFlag("ShowZigZag", false);
}

}  // namespace
}  // namespace velmora::test
