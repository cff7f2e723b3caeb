// Joins the market data hub and the command hub.
#include "quote/shell/DataCenterLink.h"

#include "quote/hub/DataCenter.h"
#include "quote/hub/quotes/QuoteService.h"
#include "quote/hub/session/SessionService.h"
#include "quote/hub/tables/BrowseList.h"
#include "quote/hub/tables/SecurityTables.h"
#include "quote/shell/ControlCenter.h"

namespace velmora {

// Passes each call of the shell's hub interface straight on to the part of the market data hub
// that answers it: browsing to Browse(), code lookups to Tables(), quotes to Quotes(). The link
// keeps no state beyond its reference to the hub, so the hub must outlive it. ConnectHubs closes
// the circle: commands travel to the hub through the link, and data arrivals travel back through a
// sink into the command hub.
std::int64_t TDataCenterLink::CurrentSecurity() const { return hub_.Browse().CurrentSecurity(); }
void TDataCenterLink::SetCurrentSecurity(std::int64_t code) { hub_.Browse().SetCurrentSecurity(code); }
void TDataCenterLink::SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) { hub_.Browse().SetBrowseList(codes, code); }
std::int64_t TDataCenterLink::NextSecurity() { return hub_.Browse().NextSecurity(); }
std::int64_t TDataCenterLink::PriorSecurity() { return hub_.Browse().PriorSecurity(); }
bool TDataCenterLink::IsIndex(std::int64_t code) const { return hub_.Tables().IsIndex(code); }
std::string TDataCenterLink::GetCodeText(std::int64_t code) const { return hub_.Tables().GetCodeText(code); }
std::string TDataCenterLink::GetSecurityName(std::int64_t code) const { return hub_.Tables().GetSecurityName(code); }
TAllIndexNowData TDataCenterLink::GetIndexNow(std::int64_t code) const { return hub_.Quotes().GetIndexNow(code); }
TAllStockNowData TDataCenterLink::GetStockNow(std::int64_t code) const { return hub_.Quotes().GetStockNow(code); }
void TDataCenterLink::CancelPendingRequests() { hub_.CancelPendingRequests(); }
void TDataCenterLink::RequestMarketIndexes() { hub_.Quotes().RequestMarketIndexes(); }
void TDataCenterLink::Logout() { hub_.Session().Logout(); }
bool TDataCenterLink::SaveSnapshots() { return hub_.Quotes().SaveSnapshots(); }
std::shared_ptr<common::ITickerbook> TDataCenterLink::Tickerbook() const { return hub_.Tickerbook(); }
std::shared_ptr<common::IVerbary> TDataCenterLink::Verbary() const { return hub_.Verbary(); }

void ConnectHubs(TDataCenter& hub, TDataCenterLink& link, TControlCenter& center) {
  center.SetHub(&link);
  // The sink holds `center` by reference, so `center` must live for as long as the hub can still
  // report arrivals. The link is given to `center` first, so an arrival that comes as soon as the
  // sink is set finds it already there.
  hub.SetDataArrivedSink([&center](TDataArrivedKind kind, std::uint8_t reserved, std::int64_t code) {
    center.DataArrived(kind, reserved, code);
  });
}

}  // namespace velmora
