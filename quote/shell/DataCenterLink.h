// The shell's and the views' way to the market data hub, and the joining of the two hubs.
#pragma once

#include "quote/hub/DataCenter.h"
#include "quote/views/ShellHub.h"

namespace velmora {

class TControlCenter;

// The application shell's and the views' way to the market data hub.
class TDataCenterLink final : public IShellHub {
 public:
  explicit TDataCenterLink(TDataCenter& hub) : hub_(hub) {}

  std::int64_t CurrentSecurity() const override { return hub_.CurrentSecurity(); }
  void SetCurrentSecurity(std::int64_t code) override { hub_.SetCurrentSecurity(code); }
  void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) override { hub_.SetBrowseList(codes, code); }
  std::int64_t NextSecurity() override { return hub_.NextSecurity(); }
  std::int64_t PriorSecurity() override { return hub_.PriorSecurity(); }
  bool IsIndex(std::int64_t code) const override { return hub_.IsIndex(code); }
  std::string GetCodeText(std::int64_t code) const override { return hub_.GetCodeText(code); }
  std::string GetSecurityName(std::int64_t code) const override { return hub_.GetSecurityName(code); }
  TAllIndexNowData GetIndexNow(std::int64_t code) const override { return hub_.GetIndexNow(code); }
  TAllStockNowData GetStockNow(std::int64_t code) const override { return hub_.GetStockNow(code); }
  void CancelPendingRequests() override { hub_.CancelPendingRequests(); }
  void RequestMarketIndexes() override { hub_.RequestMarketIndexes(); }
  void Logout() override { hub_.Logout(); }
  bool SaveSnapshots() override { return hub_.SaveSnapshots(); }
  std::shared_ptr<common::ITickerbook> Tickerbook() const override { return hub_.Tickerbook(); }
  std::shared_ptr<common::IVerbary> Verbary() const override { return hub_.Verbary(); }

 private:
  TDataCenter& hub_;
};

// Joins the two hubs: the command hub reaches the market data hub through `link`, and the data
// arrivals of the market data hub go to the command hub's DataArrived.
void ConnectHubs(TDataCenter& hub, TDataCenterLink& link, TControlCenter& center);

}  // namespace velmora
