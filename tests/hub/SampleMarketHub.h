// A hub logged in to the simulated market for tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "common/PackedStream.h"
#include "common/TestFolder.h"
#include "platform/Paths.h"
#include "quote/hub/DataCenter.h"
#include "quote/hub/store/LocalData.h"
#include "quote/hub/tables/SecurityTables.h"
#include "tools/sim/SampleMarket.h"

namespace hubtest {

// What the hub's data-arrived sink heard.
struct Heard {
    velmora::TDataArrivedKind kind;
    std::int64_t code;
    bool operator==(const Heard&) const = default;
};

// The program's hub over a fresh root folder holding the code table of a sample market of 300
// securities; its data-arrived sink records what it hears (from any thread).
class SampleMarketHub : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetRootFolder(dir.Path());
        velmora::TLocalData::CreateFolders(dir.Path());
        platform::MemoryStream plain;
        ASSERT_TRUE(market.CodeTable().Encode(plain.Data()));
        ASSERT_TRUE(common::PackStreamToFile(plain, dir / "System/CodeTable.dat", common::PackLevel::Default));
        hub = velmora::GetDataCenter();
        hub->SetDataArrivedSink([this](velmora::TDataArrivedKind kind, std::uint8_t, std::int64_t code) {
            std::lock_guard guard(heardLock_);
            heard_.push_back({kind, code});
        });
    }
    void TearDown() override {
        velmora::FreeDataCenter();
        platform::DrainMessages();
    }

    std::vector<Heard> HeardSoFar() const {
        std::lock_guard guard(heardLock_);
        return heard_;
    }
    void ForgetHeard() {
        std::lock_guard guard(heardLock_);
        heard_.clear();
    }
    const sim::SampleSecurity& First(std::uint8_t kind, int skip = 0) const {
        for (const auto& s : market.Securities())
            if (s.kind == kind && skip-- == 0) return s;
        throw std::logic_error("no such security");
    }
    velmora::TStockData Stock(std::int64_t code) const {
        auto lock = hub->Tables().Lock();
        return hub->Tables().StockAt(hub->Tables().FindSecurity(code));
    }
    velmora::TIndexData Index(std::int64_t code) const {
        auto lock = hub->Tables().Lock();
        return hub->Tables().IndexAt(hub->Tables().FindSecurity(code));
    }

    TestFolder dir;
    sim::SampleMarket market{sim::SampleMarketOptions{5, 300, 20261214}};
    velmora::TDataCenter* hub = nullptr;

private:
    mutable std::mutex heardLock_;
    std::vector<Heard> heard_;
};

}  // namespace hubtest
