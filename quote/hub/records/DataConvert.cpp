// Quote records as sent converted into now-blocks.
#include "quote/hub/records/DataConvert.h"

namespace velmora {
namespace {

// Adds in double, so the ten float volumes are rounded to float only once, at the end.
float SumOfVolumes(const std::array<TPriceLevel, 10>& levels) {
    double sum = 0;
    for (const auto& level : levels) sum += level.volume;
    return static_cast<float>(sum);
}

}  // namespace

void TDataConvert::ClearNowBlock(TAllStockNowData& block) { block = TAllStockNowData{}; }

void TDataConvert::ClearNowBlock(TAllIndexNowData& block) { block = TAllIndexNowData{}; }

// The clear wipes whatever the block held, so a caller must fill in the previous close and derived
// figures after this call, not before it.
void TDataConvert::SnapshotToNowBlock(const TStockSnapshot& snapshot, TAllStockNowData& block) {
    ClearNowBlock(block);
    block.price = snapshot.price;
    block.open = snapshot.open;
    block.bids = snapshot.bids;
    block.offers = snapshot.offers;
    block.bidVolumeSum = SumOfVolumes(snapshot.bids);
    block.offerVolumeSum = SumOfVolumes(snapshot.offers);
    // One zero is enough to stop here: with price 0 and open 10.5 the block keeps open 10.5, while
    // high, low and volume stay 0 from the clear.
    if (snapshot.price == 0 || snapshot.open == 0) {
        // No trade yet: the book is all there is to show.
        return;
    }
    block.high = snapshot.high;
    block.low = snapshot.low;
    block.volume = snapshot.volume;
    block.amount = snapshot.amount;
    block.volumeA = snapshot.volumeA;
    block.volumeB = snapshot.volumeB;
    block.totalOfferVolume = snapshot.totalOfferVolume;
    block.averageOfferPrice = snapshot.averageOfferPrice;
    block.totalBidVolume = snapshot.totalBidVolume;
    block.averageBidPrice = snapshot.averageBidPrice;
    block.tradeCount = snapshot.tradeCount;
    block.flag = snapshot.flag;
    block.pe1 = snapshot.pe1;
    block.pe2 = snapshot.pe2;
}

// Unlike the stock conversion this does not clear the block, which is how the breadth counts
// already in it survive.
void TDataConvert::IndexRecordToNowBlock(const TIndexQuoteRecord& record, float prevClose, TAllIndexNowData& block) {
    block.value = record.value;
    block.value2 = record.value;
    block.prevClose = prevClose;
    block.open = record.open;
    block.high = record.high;
    block.low = record.low;
    block.volume = record.volume;
    block.amount = record.amount;
    block.unused40 = 0;
    block.unused44 = 0;
    // Guards the division below. A previous close of 3000 and a value of 3030 give a change of 30
    // and 1 percent.
    if (prevClose > 0 && record.value > 0) {
        const double change = static_cast<double>(record.value) - prevClose;
        block.change = static_cast<float>(change);
        block.changePercent = static_cast<float>(change / prevClose * 100);
    } else {
        // Set explicitly, since the uncleared block would otherwise keep the change of an earlier
        // quote.
        block.change = 0;
        block.changePercent = 0;
    }
}

}  // namespace velmora
