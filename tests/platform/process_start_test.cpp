// Starting programs: arguments as given, the working folder, a session of its own, nothing inherited.
#include "platform/ProcessStart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Checks program starts by running real commands, mostly shell scripts whose result files are read
// back. Each test gets an empty folder and passes it as the script's working folder; the script
// creates "done" as its last step. Await polls for that marker before it reads a result, so a
// half-written file is not compared. The marker stays until TearDown, so several results of one
// run can be read one after the other.
class ProcessStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("velmora-process-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left under the same name would still hold "done", and Await would return old
        // results at once.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The file's text once the started program has finished writing it (it writes "done" last).
    std::string Await(const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (fs::exists(folder_ / "done")) {
                std::ifstream in(folder_ / name);
                return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // No script writes this text, so a program that never finishes fails the comparison
        // instead of hanging the test.
        return "(timed out)";
    }

    fs::path folder_;
};

TEST_F(ProcessStartTest, ArgumentsReachTheProgramAsGivenInItsFolderAndSession) {
    // $$ is the shell's own process id, and field 6 of its stat line is its session id.
    const std::string script = R"(printf '%s|' "$@" > args; pwd > folder; echo $$ > pid; cut -d' ' -f6 /proc/$$/stat > sid; touch done)";
    // The "sh" after the script becomes $0, so "$@" starts at "a b".
    const auto pid = platform::StartProgram("/bin/sh", {"-c", script, "sh", "a b", "$(touch x)", "--root", "/r"}, folder_);
    ASSERT_TRUE(pid);
    EXPECT_EQ(Await("args"), "a b|$(touch x)|--root|/r|");
    EXPECT_EQ(Await("folder"), folder_.string() + "\n");
    EXPECT_EQ(Await("pid"), std::to_string(*pid) + "\n");
    EXPECT_EQ(Await("sid"), std::to_string(*pid) + "\n");  // it leads a session of its own
    // A file "x" would mean that the argument had been evaluated as shell text.
    EXPECT_FALSE(fs::exists(folder_ / "x"));
    EXPECT_NE(fs::current_path(), folder_);
}

TEST_F(ProcessStartTest, GivenVariablesAreSetOverTheInheritedOnesInTheStartedProgramOnly) {
    const std::string inheritedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // With HOME unset, env prints no such line, so nothing is expected for it.
    const std::string home = std::getenv("HOME") ? "HOME=" + std::string(std::getenv("HOME")) + "\n" : "";
    ASSERT_TRUE(platform::StartProgram(
        "/bin/sh", {"-c", "env | grep -E '^(PATH|HOME|VELMORA_GIVEN|TMPDIR)=' | sort > env; touch done"}, folder_,
        {{"TMPDIR", "/a folder/tmp"}, {"VELMORA_GIVEN", "a=b c"}}));
    // Given ones (a new name, and a value with '=' and a blank) and inherited ones, each once.
    EXPECT_EQ(Await("env"), home + "PATH=" + inheritedPath + "\nTMPDIR=/a folder/tmp\nVELMORA_GIVEN=a=b c\n");
    EXPECT_EQ(std::getenv("VELMORA_GIVEN"), nullptr);  // not in this process
}

TEST_F(ProcessStartTest, NoDescriptorOfTheStarterIsInherited) {
    // A descriptor that would survive exec: a lock file or socket left open like this one.
    const int fd = ::open((folder_ / "held.lock").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // A fixed, high number gives the script one known path to test, away from the low numbers a
    // shell uses itself.
    ASSERT_EQ(::dup2(fd, 200), 200);
    ASSERT_TRUE(platform::StartProgram("/bin/sh", {"-c", "if [ -e /proc/self/fd/200 ]; then echo held; else echo free; fi > fd; touch done"},
                                       folder_));
    EXPECT_EQ(Await("fd"), "free\n");
    ::close(200);
    ::close(fd);
}

TEST_F(ProcessStartTest, WhatCannotStartGivesNothingAndARunningProcessCanBeEnded) {
    EXPECT_FALSE(platform::StartProgram("", {}));
    EXPECT_FALSE(platform::StartProgram((folder_ / "no-such-program").string(), {}));
    // The program exists, so only the missing folder can make this start fail.
    EXPECT_FALSE(platform::StartProgram("/bin/sh", {"-c", "true"}, folder_ / "no-such-folder"));

    const auto pid = platform::StartProgram("/bin/sleep", {"60"});
    ASSERT_TRUE(pid);
    EXPECT_TRUE(platform::ProcessRunning(*pid));
    EXPECT_TRUE(platform::KillProcess(*pid));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The process may still be seen for a moment after the kill, so its end is polled for.
    while (platform::ProcessRunning(*pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(platform::ProcessRunning(*pid));
    // To POSIX kill, 0 means the caller's own process group, so it must not pass for a process.
    EXPECT_FALSE(platform::ProcessRunning(0));
    EXPECT_FALSE(platform::AskProcessToEnd(0));
}

}  // namespace
