// Registration of the board dialogs and the group editors with the command hub.
#pragma once

#include <cstdint>
#include <functional>

#include "quote/views/BoardChoice.h"

namespace velmora {

class IFeatureRegistry;

// Sets the command hub's four hooks: the system boards "行业板块" and the boards of a security
// "所属板块" (each returns the picked board), the custom-board editor "板块管理" and the own-stock
// editor "自选股管理" (each modal, over the program's hub).
void RegisterBoardLists(IFeatureRegistry& registry, std::function<TBoardChoice()>& runStockModul,
                        std::function<TBoardChoice(std::int64_t code)>& runBelongModul,
                        std::function<void()>& runCustomBoardManager, std::function<void()>& runOwnStockManager);

}  // namespace velmora
