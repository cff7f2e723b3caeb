// The Level-2 order-book view in the MDI area, opened by its typed command.
#pragma once

#include <memory>
#include <string>

#include "quote/panels/HubPanelSource.h"
#include "quote/views/orderbook/OrderBookHost.h"
#include "quote/views/ViewBase.h"

namespace velmora {

class ICommandHub;
class IFeatureRegistry;
class IHubServices;

// The typed command that opens the order-book view of the hub's current security.
inline constexpr char kOrderBookCommand[] = "L2";
inline constexpr char kOrderBookViewName[] = "orderbook";

// The order-book panel and the Level-2 strip of the hub's current security. Its refresh asks
// for the full order queues and the strip's data; a repaint shows what has arrived. The panel's
// "返回" puts it away through the command hub, which brings back the view it covered.
class TfrmOrderBook : public TfrmBaseMDI {
 public:
  static constexpr std::int32_t kNewestTicks = 200;

  TfrmOrderBook(IHubServices& hub, ICommandHub& commandHub, QWidget* parent = nullptr);
  ~TfrmOrderBook() override;

  void RefreshData() override;
  TOrderBookHost& Host() const { return *host_; }
  THubPanelSource& Source() const { return *source_; }

 private:
  IHubServices& hub_;
  std::unique_ptr<THubPanelSource> source_;
  TOrderBookHost* host_ = nullptr;  // a child widget
};

// Adds the typed command that shows the order-book view.
void RegisterOrderBookFeature(IFeatureRegistry& registry);

}  // namespace velmora
