// Joins the market data hub and the command hub.
#include "quote/shell/DataCenterLink.h"

#include "quote/shell/ControlCenter.h"

namespace velmora {

void ConnectHubs(TDataCenter& hub, TDataCenterLink& link, TControlCenter& center) {
  center.SetHub(&link);
  hub.SetDataArrivedSink([&center](TDataArrivedKind kind, std::uint8_t reserved, std::int64_t code) {
    center.DataArrived(kind, reserved, code);
  });
}

}  // namespace velmora
