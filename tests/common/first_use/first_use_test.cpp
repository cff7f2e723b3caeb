// libzip and libcrypto are opened by their first use, not linked: each check runs in a fresh
// process of this program, so that nothing loaded them before; once with the system's libraries,
// once with stand-ins of their sonames that export nothing (found first through LD_LIBRARY_PATH).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/TestFolder.h"
#include "common/Signature.h"
#include "common/Zip.h"

// POSIX leaves it to the program to declare this variable; RunChild copies the entries into the
// child's environment.
extern char** environ;

namespace {

// Set in a child's environment, kChild lets the FirstUseChild tests run; kArchive carries the path
// of a zip the parent made.
constexpr const char* kChild = "VELMORA_FIRST_USE_CHILD";
constexpr const char* kArchive = "VELMORA_FIRST_USE_ARCHIVE";

// An Ed25519 key and its signature over kContent, made once with the openssl tool.
constexpr const char* kContent = "program";
constexpr const char* kPem =
    "-----BEGIN PUBLIC KEY-----\n"
    "MCowBQYDK2VwAyEAc2FmIXiAewyzYYfqmDAV/NNEm8CX8tQT5Opv4PtQlnM=\n"
    "-----END PUBLIC KEY-----\n";
constexpr const char* kSignatureHex =
    "f298e82fee1cd97bc4fa97a66e7d2e80657ae17bdee5a020733f00229c7f76d8"
    "7c04c750629e896f8022c766add3f5a28264e72d44e36cc3b0dbd4218769f803";

// Turns the 128 hex digits into the 64 raw bytes of an Ed25519 signature.
std::string Signature() {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < std::char_traits<char>::length(kSignatureHex); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(kSignatureHex + i, 2), nullptr, 16));
    return bytes;
}

// Linux lists the files mapped into this process in /proc/self/maps with their paths, so a loaded
// library shows up there. The slash in the callers' text ties the match to the start of a name
// within the path.
bool Mapped(const char* part) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Runs one FirstUseChild test in a new process of this program, with `extra` added to its
// environment; its exit status.
int RunChild(const std::string& test, const std::vector<std::string>& extra) {
    std::vector<std::string> env = extra;
    env.push_back(std::string(kChild) + "=1");
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // The pointers are taken only once env is complete: adding to it later could move its strings
    // and leave them dangling. The list must end with a null pointer.
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=FirstUseChild." + test;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    // A result of -1 stands for a child that could not be started, could not be waited for or was
    // killed by a signal, so the callers' comparison with 0 fails in each case.
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FirstUse, EachLibraryIsMappedByItsFirstUse) {
    EXPECT_EQ(RunChild("LoadsEachOnFirstUse", {}), 0);
}

TEST(FirstUse, WithoutTheLibrariesNothingZipsAndNoSignatureIsGood) {
    TestFolder folder;
    const auto archive = folder.Path() / "a.zip";
    platform::MemoryStream page;
    page.Write("page", 4);
    ASSERT_TRUE(common::CreateZip()->ZipStream(page, archive, "page.txt"));
    EXPECT_EQ(RunChild("NothingPassesWithoutTheLibraries",
                       {"LD_LIBRARY_PATH=" STAND_IN_FOLDER, std::string(kArchive) + "=" + archive.string()}),
              0);
}

class FirstUseChild : public ::testing::Test {
protected:
    void SetUp() override {
        // In an ordinary run, other tests of the same process may already have loaded the
        // libraries, which would spoil the checks.
        if (!std::getenv(kChild)) GTEST_SKIP() << "run in a process of its own by FirstUse";
    }
};

TEST_F(FirstUseChild, LoadsEachOnFirstUse) {
    EXPECT_FALSE(Mapped("/libzip"));
    EXPECT_FALSE(Mapped("/libcrypto"));
    // The signature check goes first and maps libcrypto without libzip, so its presence cannot be
    // owed to the zip calls further down.
    EXPECT_EQ(common::VerifySignature(kContent, Signature(), kPem), common::TSignatureCheck::Good);
    EXPECT_TRUE(Mapped("/libcrypto"));
    EXPECT_FALSE(Mapped("/libzip"));

    TestFolder folder;
    platform::MemoryStream page;
    page.Write("page", 4);
    const auto zip = common::CreateZip();
    ASSERT_TRUE(zip->ZipStream(page, folder.Path() / "a.zip", "page.txt"));
    EXPECT_TRUE(Mapped("/libzip"));
    platform::MemoryStream back;
    ASSERT_TRUE(zip->UnzipToStream(folder.Path() / "a.zip", "page.txt", back));
    EXPECT_EQ(std::string(back.Data().begin(), back.Data().end()), "page");
}

TEST_F(FirstUseChild, NothingPassesWithoutTheLibraries) {
    // A right signature with a usable key: never Good when the check cannot run.
    EXPECT_EQ(common::VerifySignature(kContent, Signature(), kPem), common::TSignatureCheck::NoKey);

    const char* given = std::getenv(kArchive);
    // Stops the test here, because a path cannot be built from a null pointer.
    ASSERT_TRUE(given);
    const std::filesystem::path archive = given;
    TestFolder folder;
    const auto out = folder.Path() / "out";
    // Created empty before the calls, since the last check asks that no extraction left a file in
    // it.
    std::filesystem::create_directories(out);
    {
        std::ofstream(folder.Path() / "f.txt") << "text";
    }
    const auto zip = common::CreateZip();
    platform::MemoryStream page;
    page.Write("page", 4);
    std::vector<std::string> names;
    // CreateZip still hands out an object without the library; each operation on it has to report
    // the failure by returning false.
    EXPECT_FALSE(zip->ZipStream(page, folder.Path() / "new.zip", "page.txt"));
    EXPECT_FALSE(zip->ZipFile(folder.Path() / "f.txt", folder.Path() / "file.zip"));
    EXPECT_FALSE(zip->ZipFolder(folder.Path(), "txt", folder.Path() / "folder.zip"));
    EXPECT_FALSE(zip->UnzipAll(archive, out));
    EXPECT_FALSE(zip->UnzipAllWithPassword(archive, std::string("x"), out));
    EXPECT_FALSE(zip->UnzipMatching(archive, "*.txt", out));
    EXPECT_FALSE(zip->UnzipAllListing(archive, &names, out));
    EXPECT_FALSE(zip->UnzipAllListingWithPassword(archive, std::string("x"), out, &names));
    platform::MemoryStream back;
    EXPECT_FALSE(zip->UnzipToStream(archive, "page.txt", back));
    EXPECT_TRUE(back.Empty());
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

}  // namespace
