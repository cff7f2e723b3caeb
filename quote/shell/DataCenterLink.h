// The shell's and the views' way to the market data hub, and the joining of the two hubs.
#pragma once

#include "quote/views/ShellHub.h"

namespace velmora {

class TControlCenter;
class TDataCenter;

// The application shell's and the views' way to the market data hub.
class TDataCenterLink final : public IShellHub {
 public:
  explicit TDataCenterLink(TDataCenter& hub) : hub_(hub) {}

  std::int64_t CurrentSecurity() const override;
  void SetCurrentSecurity(std::int64_t code) override;
  void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) override;
  std::int64_t NextSecurity() override;
  std::int64_t PriorSecurity() override;
  bool IsIndex(std::int64_t code) const override;
  std::string GetCodeText(std::int64_t code) const override;
  std::string GetSecurityName(std::int64_t code) const override;
  TAllIndexNowData GetIndexNow(std::int64_t code) const override;
  TAllStockNowData GetStockNow(std::int64_t code) const override;
  void CancelPendingRequests() override;
  void RequestMarketIndexes() override;
  void Logout() override;
  bool SaveSnapshots() override;
  std::shared_ptr<common::ITickerbook> Tickerbook() const override;
  std::shared_ptr<common::IVerbary> Verbary() const override;

 private:
  TDataCenter& hub_;
};

// Joins the two hubs: the command hub reaches the market data hub through `link`, and the data
// arrivals of the market data hub go to the command hub's DataArrived.
void ConnectHubs(TDataCenter& hub, TDataCenterLink& link, TControlCenter& center);

}  // namespace velmora
