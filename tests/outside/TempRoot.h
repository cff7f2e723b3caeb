// A temporary root folder for tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/Paths.h"

// A fresh root folder per test, removed afterwards. The program's start makes its root folder the
// current one: the test gives back the working folder and root folder it found, so that the next
// test of the same process does not work in a deleted folder.
class TempRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code error;
        cwd_ = std::filesystem::current_path(error);
        previousRoot_ = platform::RootFolder();
        // A name no other process has (a process id is not: another user's run may have left a
        // folder under it), with the test's name for whoever looks into the folder.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        // A death test's child runs the test again from its start and dies without a tear-down: it
        // makes its folder inside one named after its parent, which the parent removes.
        const bool deathTestChild = !GTEST_FLAG_GET(internal_run_death_test).empty();
        const std::filesystem::path base = deathTestChild ? ChildrenOf(getppid()) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(base, error);
        std::string pattern = (base / ("velmora-outside-" + name + "-XXXXXX")).string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << pattern;
        root_ = pattern;
        std::filesystem::create_directories(root_ / "System");
        platform::SetRootFolder(root_);
    }
    void TearDown() override {
        std::error_code error;
        if (!cwd_.empty()) std::filesystem::current_path(cwd_, error);
        platform::SetRootFolder(previousRoot_);
        std::filesystem::remove_all(root_, error);
        std::filesystem::remove_all(ChildrenOf(getpid()), error);
    }

    std::filesystem::path root_;

private:
    static std::filesystem::path ChildrenOf(pid_t parent) {
        return std::filesystem::temp_directory_path() / ("velmora-outside-children-of-" + std::to_string(parent));
    }

    std::filesystem::path cwd_;
    std::filesystem::path previousRoot_;
};
