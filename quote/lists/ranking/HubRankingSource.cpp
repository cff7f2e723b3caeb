// The composite ranking's page copies, code-table items and requests over the program's hub.
#include "quote/lists/ranking/HubRankingSource.h"

#include "common/Tickerbook.h"
#include "platform/Bytes.h"
#include "platform/GbText.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/level2lists/Level2ListService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/store/UserProfile.h"

namespace velmora {

// Serves the ranking windows from the hub: a page's block becomes lists of entries, and an entry's
// code leads to its name and previous close. Decoding reads front to back, so the order code,
// price, value must match the block's 16-byte entries, 12 x 10 x 16 = 1920 bytes. The source holds
// just a reference to the hub, which must outlive it.
TRankingPage DecodeRankingPage(const TRankingPageBlock& block) {
    TRankingPage page{};
    platform::ByteReader in{std::span<const std::uint8_t>(block)};
    for (auto& list : page) {
        for (TRankingEntry& entry : list) {
            entry.code = in.I64();
            entry.price = in.F32();
            entry.value = in.F32();
        }
    }
    return page;
}

TRankingPageBlock THubRankingSource::GetRankingBlock(int page) const { return hub_.Level2Lists().GetRankingBlock(page); }

TRankingSecurity THubRankingSource::Security(std::int64_t code) const {
    TRankingSecurity security;
    common::TTickerbookItem item;
    const auto& table = hub_.Tickerbook();
    // Code 0 marks an empty place; with it, without a table or for an unknown code the default
    // item goes back, whose empty texts the panel draws as "--".
    if (code == 0 || !table || !table->GetItemByInnerCode(item, code)) return security;
    security.code = item.code;
    security.name = platform::GbToUtf8(item.name);
    security.kind = item.kind;
    security.prevClose = item.prevClose;
    return security;
}

void THubRankingSource::RequestRankingBlock(int page) { hub_.Level2Lists().Request(TLevel2ListService::RankingBlock, page); }

void THubRankingSource::RequestMarketIndexes() { hub_.Quotes().RequestMarketIndexes(); }

bool THubRankingSource::IsFlat() const { return hub_.UserProfile().GetIsFlat8183(); }

void THubRankingSource::SetFlat(bool flat) { hub_.UserProfile().SetIsFlat8183(flat); }

}  // namespace velmora
