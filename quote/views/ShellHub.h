// What the application shell asks of the market data hub.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "quote/hub/ViewHub.h"

namespace common {
class ITickerbook;
class IVerbary;
}  // namespace common

namespace velmora {

// What the application shell asks of the market data hub besides what the views read (the
// current security, names, now-blocks). User-interface thread only.
class IShellHub : public IViewHub {
 public:
  // Browse list: the current security (CurrentSecurity) and the list page up / page down move along.
  // Makes the security current and rebuilds the browse list around it.
  virtual void SetCurrentSecurity(std::int64_t code) = 0;
  // Takes the list (an empty one changes nothing) with `code` current when it is in it.
  virtual void SetBrowseList(std::span<const std::int64_t> codes, std::int64_t code) = 0;
  virtual std::int64_t NextSecurity() = 0;   // wraps at the end
  virtual std::int64_t PriorSecurity() = 0;  // wraps at the start

  // Drops queued requests of low priority and running downloads.
  virtual void CancelPendingRequests() = 0;
  // Asks for the snapshots of the two market indexes.
  virtual void RequestMarketIndexes() = 0;
  virtual void Logout() = 0;
  virtual bool SaveSnapshots() = 0;

  virtual std::shared_ptr<common::ITickerbook> Tickerbook() const = 0;
  virtual std::shared_ptr<common::IVerbary> Verbary() const = 0;
};

}  // namespace velmora
