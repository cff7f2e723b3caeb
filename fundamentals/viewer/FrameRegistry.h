// Which frame class shows which page: filled by the page folders.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "fundamentals/viewer/ModuleTable.h"

namespace corvane {

class TChildBaseFrame;

// Page classes that show several modules, told apart by a kind or channel.
enum class TPageFamily : std::uint8_t {
    News,           // news and comment columns, by channel
    Documents,      // company and fund documents, kinds 1-6
    CodeList,       // code lists, kinds 1-2
    TradeRanking,   // trade rankings, kinds 1-5
    MarketRanking,  // rankings, kinds 1-6
    Boards,         // board statistics, kinds 1-4
    NewStocks,      // new issues and listings, kinds 1-2
};

using TFrameFactory = std::function<std::unique_ptr<TChildBaseFrame>()>;

// Module number -> page class, and family -> page class. A container asks it for the page of an
// action; every module and family a container shows has its page registered by a page folder.
class TFrameRegistry {
public:
    void RegisterModule(TModule module, TFrameFactory factory);
    void RegisterFamily(TPageFamily family, TFrameFactory factory);
    // Forgets every registration.
    void Clear();

    // A new page of a registered module or family. Asking for one that no page folder registered
    // is a programming error (a broken contract); unchecked, the answer is no page, and the
    // container keeps the page it shows.
    std::unique_ptr<TChildBaseFrame> CreateModule(TModule module) const;
    std::unique_ptr<TChildBaseFrame> CreateFamily(TPageFamily family) const;
    bool HasModule(TModule module) const { return modules_.count(module) != 0; }
    bool HasFamily(TPageFamily family) const { return families_.count(family) != 0; }

private:
    std::map<TModule, TFrameFactory> modules_;
    std::map<TPageFamily, TFrameFactory> families_;
};

// The registry of the process.
TFrameRegistry& FrameRegistry();

}  // namespace corvane
