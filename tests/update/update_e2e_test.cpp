// The whole update in real processes: the client, run from an installation folder against the
// simulated servers, finds a newer library, downloads it and hands over to the launcher, which
// waits for the client to end, replaces the library, records its version and starts the client again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "common/TestFolder.h"
#include "common/UpdateFolder.h"
#include "common/VersionList.h"
#include "platform/ProcessStart.h"
#include "platform/qt/SingleInstance.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/SessionHandlers.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleUpdateFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kCaption[] = "澜石投资信息平台";

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = 240s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
}

ino_t InodeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// An installation as a user has it: the client, the launcher and the libraries in one folder
// (hard links of the build's files where the file system allows, else copies).
void Install(const fs::path& from, const fs::path& to) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        const bool wanted = name == "velmora" || name == "pellion" ||
                            (name.starts_with("lib") && entry.path().extension() == ".so");
        if (!wanted || !entry.is_regular_file()) continue;
        fs::create_hard_link(entry.path(), to / name, error);
        if (error) fs::copy_file(entry.path(), to / name, error);
        ASSERT_FALSE(error) << name << ": " << error.message();
    }
}

class UpdateEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "update_e2e_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);  // for the single-instance lock
    }
    void SetUp() override {
        install_ = fs::path(E2E_SCRATCH) / std::to_string(::getpid());
        fs::remove_all(install_);
        fs::create_directories(install_ / "System");
        fs::create_directories(install_ / "tmp");
        Install(fs::path(VELMORA_PROGRAM).parent_path(), install_);

        // The server offers the client's own updater library as version 2, mandatory.
        std::ifstream library(install_ / "librenfold.so", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(library)), std::istreambuf_iterator<char>());
        const std::string key = sim::WriteUpdateFiles(web_.Path(), 2, {{.name = "librenfold.so", .content = bytes, .kind = 2}});
        std::ofstream(install_ / "System/UpdatePublisher.pem") << key;
        http_ = std::make_unique<sim::HttpSimServer>(web_.Path());
        sim::RegisterMarketHandlers(market_, sample_);
        sim::SimAccount account;
        account.NewestVersion = 2;
        sim::RegisterLoginHandler(market_, account);

        const std::string web = http_->Url("/");
        std::ofstream ini(install_ / "System/Setwell.ini");
        ini << "[Servers]\nCount=1\nServer1=sim=127.0.0.1:" << market_.Port() << "\nIndex=0\n"
            << "[Addresses]\nDataURL=" << http_->Url("") << "\nInfoURL=" << web << "\nNewsURL=" << web
            << "\nWebURL=" << web << "\nF10URL=" << web << "\nTextF10URL=" << web << "\nUpdateURL=" << web
            << "\nNewsMinePath=" << web << "NewsMine/\n[Program]\n";
        for (const char* host : {"HomePageURL", "ExchangeInfoURL", "WebInfoHost", "ExpertChatHost", "ForumHost",
                                 "HelpArchiveHost", "AddOnHost", "WebProductHost", "SimTradeHost", "SignOnHost"})
            ini << host << "=" << http_->Url("") << "\n";
    }
    void TearDown() override {
        for (const auto pid : started_)
            if (platform::ProcessRunning(pid)) platform::KillProcess(pid);
        http_.reset();
        std::error_code error;
        fs::remove_all(install_, error);
    }

    // The client's lock holder, as the launcher sees it.
    std::optional<qint64> RunningClient() {
        return platform::SingleInstance(QString::fromUtf8(kCaption), nullptr, Locks()).FirstProcessId();
    }
    // The clients' lock folder, named absolutely.
    QString Locks() const { return QString::fromStdString((install_ / "tmp").string()); }

    fs::path install_;
    TestFolder web_;
    sim::SampleMarket sample_;
    sim::MarketServer market_;
    std::unique_ptr<sim::HttpSimServer> http_;
    std::vector<platform::ProcessId> started_;
};

TEST_F(UpdateEndToEnd, TheLauncherReplacesALibraryRecordsItAndRestartsTheClient) {
    const fs::path library = install_ / "librenfold.so";
    const ino_t before = InodeOf(library);
    ::chmod(library.c_str(), 0755);
    const fs::path log = install_ / "standin.log";

    // Only the first client gets the user stand-in; the processes it starts go without it. It is
    // started as the demo starts it: from another folder, with a temporary folder given relative
    // to that one; the launcher starts the next client in the program folder.
    // The rest of its variables reach the processes it starts as well.
    // The preloaded libraries go by name, found in a folder of their own: ld.so splits its list of
    // them at blanks, which the build folder's path may hold.
    const fs::path preloads = install_ / "preload";
    fs::create_directories(preloads);
    std::string preload;
    for (const fs::path& library : {fs::path(ASAN_RUNTIME), fs::path(USER_STANDIN)}) {
        if (library.empty()) continue;
        fs::create_symlink(library, preloads / library.filename());
        preload += (preload.empty() ? "" : " ") + library.filename().string();
    }
    const char* libraryPath = std::getenv("LD_LIBRARY_PATH");
    const auto first = platform::StartProgram(
        (install_ / "velmora").string(), {}, install_.parent_path(),
        {{"TMPDIR", (install_.filename() / "tmp").string()},
         {"LD_PRELOAD", preload},
         {"LD_LIBRARY_PATH", preloads.string() + (libraryPath && *libraryPath ? ":" + std::string(libraryPath) : "")},
         {"UPDATE_STANDIN_LOG", log.string()},
         {"QTWEBENGINE_DISABLE_SANDBOX", "1"},
         {"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu"}});
    ASSERT_TRUE(first);
    started_.push_back(*first);

    // The client checks, downloads and hands over; the launcher records the version once the
    // library is in place.
    const auto installedList = common::InstalledListPath(install_);
    ASSERT_TRUE(WaitFor([&] {
        const auto record = common::FindVersionRecord(common::ReadVersionListFile(installedList).Records, "librenfold.so");
        return record && record->Version == 2;
    })) << ReadFile(log);
    EXPECT_EQ(common::ReadVersionListFile(installedList).Stamp, 2);
    EXPECT_TRUE(WaitFor([&] { return !platform::ProcessRunning(*first); }));

    // A new client holds the lock where the first one held it: the launcher started it again.
    std::optional<qint64> restarted;
    ASSERT_TRUE(WaitFor([&] {
        restarted = RunningClient();
        return restarted && *restarted != *first;
    }));
    started_.push_back(*restarted);

    EXPECT_NE(InodeOf(library), before);  // replaced by a new file, not written over
    EXPECT_EQ(ReadFile(library), ReadFile(fs::path(VELMORA_PROGRAM).parent_path() / "librenfold.so"));
    struct stat info {};
    ASSERT_EQ(::stat(library.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_FALSE(fs::exists(common::UpdateFolderPath(install_) / "librenfold.so"));
    EXPECT_FALSE(fs::exists(common::PendingListPath(install_)));
    EXPECT_EQ(ReadFile(log), std::to_string(*first) + " 登录\n" + std::to_string(*first) + " 开始下载\n" +
                                 std::to_string(*first) + " 完成\n");

    // The restarted client closes on the launcher's request, without a question.
    bool taken = false;
    EXPECT_TRUE(WaitFor(
        [&] {
            return taken =
                       taken ||
                       platform::SingleInstance(QString::fromUtf8(kCaption), nullptr, Locks()).AskFirstToClose(1000);
        },
        60s));
    EXPECT_TRUE(WaitFor([&] { return !platform::ProcessRunning(*restarted); }));
}

}  // namespace
