// Test equipment of the updater: a program folder, the simulated update server, waiting on the event loop.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "common/TestFolder.h"
#include "common/VersionList.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleUpdateFiles.h"
#include "update/library/UpdateSource.h"
#include "support/EventWait.h"

namespace updatetest {

// Handles events until `done()` or a generous limit.
inline bool ProcessUntil(const std::function<bool()>& done, int limitMs = 30000) {
    return testsupport::ProcessEventsUntil(done, limitMs);
}

// Waits without an event loop until `done()` or a generous limit.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A program folder and an update server on 127.0.0.1 that serves the files written with Serve.
class UpdateServerTest : public ::testing::Test {
protected:
    void SetUp() override { http_ = std::make_unique<sim::HttpSimServer>(web_.Path()); }
    void TearDown() override { http_.reset(); }

    // The server's list and signed files; the program trusts the server's key.
    void Serve(std::int32_t stamp, const std::vector<sim::SampleUpdateFile>& files) {
        key_ = sim::WriteUpdateFiles(web_.Path(), stamp, files);
    }
    updater::TUpdateSource Source() const {
        updater::TUpdateSource source;
        source.programFolder = program_.Path();
        source.baseUrl = http_->Url("/");
        source.publisherKey = key_;
        return source;
    }
    // The server's record of a file, as the list offers it.
    common::TNewReleaseSoft Listed(const std::string& name) const {
        const auto list = common::ReadVersionListFile(web_ / "FileV2.Dat");
        const auto record = common::FindVersionRecord(list.Records, name);
        EXPECT_TRUE(record) << name;
        return record.value_or(common::TNewReleaseSoft{});
    }
    std::vector<common::TNewReleaseSoft> AllListed() const {
        return common::ReadVersionListFile(web_ / "FileV2.Dat").Records;
    }

    TestFolder program_;
    TestFolder web_;
    std::unique_ptr<sim::HttpSimServer> http_;
    std::string key_;
};

}  // namespace updatetest
