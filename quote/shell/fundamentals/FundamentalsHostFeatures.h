// Registration of the two fundamentals hosts with the command hub.
#pragma once

namespace velmora {

class TControlCenter;

// The fundamentals viewer's host (F9, "资讯档案") and the text viewer's host (F10, "个股资讯").
void RegisterFundamentalsHosts(TControlCenter& center);

}  // namespace velmora
