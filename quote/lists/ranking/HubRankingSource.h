// The composite ranking's reads and requests over the program's hub.
#pragma once

#include "quote/lists/ranking/RankingHub.h"

namespace velmora {

class TDataCenter;

class THubRankingSource : public IRankingHub {
public:
    explicit THubRankingSource(TDataCenter& hub) : hub_(hub) {}

    TRankingPageBlock GetRankingBlock(int page) const override;
    TRankingSecurity Security(std::int64_t code) const override;
    void RequestRankingBlock(int page) override;
    void RequestMarketIndexes() override;
    bool IsFlat() const override;
    void SetFlat(bool flat) override;

private:
    TDataCenter& hub_;
};

}  // namespace velmora
