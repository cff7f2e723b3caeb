// The K-line chart's read interface over the market data hub.
#include "quote/charts/kline/HubKLineSource.h"

#include "platform/GbText.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/basedata/BaseDataService.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/hub/tables/SecurityTables.h"

namespace velmora::charts {

namespace {
// The section of the chart's Boolean profile keys.
constexpr std::string_view kProfileSection = "User Setting";
}  // namespace

bool THubKLineSource::IsIndex(std::int64_t code) const { return hub_.Tables().IsIndex(code); }

// Hands the caller's snapshot straight to the quote service without clearing it first.
// TKLineModel::LoadData therefore empties the bars itself before it asks for a share.
void THubKLineSource::GetStockData(std::uint8_t period, TStockData& out, std::int64_t code) {
    hub_.Quotes().GetStockData(period, out, code);
}

void THubKLineSource::GetIndexData(std::uint8_t period, TIndexData& out, std::int64_t code) {
    hub_.Quotes().GetIndexData(period, out, code);
}

// The trade date is the date of the code table, not the clock of the machine.
std::int32_t THubKLineSource::TradeDate() const { return hub_.Tables().CodeTableDate(); }

void THubKLineSource::RequestHistory(std::uint8_t period, std::int64_t code) { hub_.Quotes().RequestHistory(period, code); }

void THubKLineSource::RequestQuote(std::int64_t code) { hub_.Quotes().RequestQuote(code); }

// The base data gives names in a GB encoding; they are converted here so that callers of the
// interface get UTF-8.
std::string THubKLineSource::NameAtDate(std::int32_t date, std::int64_t code) const {
    return platform::GbToUtf8(hub_.BaseData().GetNameAtDate(date, code));
}

double THubKLineSource::VolumeToLots(double volume, std::int64_t code) const { return hub_.Tables().VolumeToLots(volume, code); }

double THubKLineSource::TurnoverRate(double volume, std::int64_t code) const {
    return hub_.Quotes().CalcTurnoverRate(volume, code);
}

// Passes false as the default, so a flag without a stored value reads as off. SetProfileFlag
// writes under the same section, which keeps the two in step.
bool THubKLineSource::ProfileFlag(std::string_view key) const {
    return hub_.UserProfile().ReadBool(kProfileSection, key, false);
}

void THubKLineSource::SetProfileFlag(std::string_view key, bool on) {
    hub_.UserProfile().WriteBool(kProfileSection, key, on);
}

}  // namespace velmora::charts
