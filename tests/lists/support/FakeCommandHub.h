// A command hub that records the commands and keys the list windows hand it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quote/views/CommandHub.h"

namespace liststest {

// Execute and HandleKeyDown append what they are handed to two public vectors, which a test reads
// directly or, for the commands, as bare ids through Ids(). The rest of the interface is inert:
// view and shell lookups give null pointers, and the current view is fixed to the graph.
class FakeCommandHub : public velmora::ICommandHub {
public:
    bool Execute(const velmora::TCommand& command) override {
        commands.push_back(command);
        return true;
    }
    // The key comes by reference but is only read, so the caller's value is unchanged afterwards.
    void HandleKeyDown(std::uint16_t& key, common::TShiftState) override { keys.push_back(key); }
    velmora::IShellHub* Hub() const override { return nullptr; }
    velmora::TChildWindowType CurrentView() const override { return velmora::cwtGraph; }
    void ShowChildWindow(velmora::TChildWindowType) override {}
    QWidget* View(velmora::TChildWindowType) const override { return nullptr; }
    QWidget* EnsureView(velmora::TChildWindowType) override { return nullptr; }
    void RefreshView(QWidget*) override {}
    void PostRepaint(velmora::TChildWindowType) override {}
    QWidget* ShowFeatureView(const std::string&, const velmora::TViewCreator&) override { return nullptr; }
    void PutAwayFeatureView(QWidget*) override {}

    std::vector<velmora::TCommandId> Ids() const {
        std::vector<velmora::TCommandId> ids;
        for (const auto& c : commands) ids.push_back(c.id);
        return ids;
    }

    std::vector<velmora::TCommand> commands;
    std::vector<std::uint16_t> keys;
};

}  // namespace liststest
