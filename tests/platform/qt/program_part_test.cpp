// A part of the program loaded on first use: from the program's folder only, once per process
// (from several threads at once), and not at all when an export is missing.
#include "platform/qt/ProgramPart.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/QtTestApp.h"

namespace {

using platform::TProgramPart;
using TAnswer = int (*)();

bool Mapped(const std::string& file) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(file) != std::string::npos) return true;
    return false;
}

TEST(ProgramPart, LoadsFromTheProgramsFolderWithItsExports) {
    App();
    TProgramPart part("libvelmora_test_part.so", {"VelmoraTestPartAnswer", "VelmoraTestPartSecond"});
    const std::string file = QCoreApplication::applicationDirPath().toStdString() + "/libvelmora_test_part.so";
    EXPECT_EQ(part.File(), file);
    EXPECT_FALSE(part.Loaded());
    EXPECT_EQ(part.Export("VelmoraTestPartAnswer"), nullptr);
    ASSERT_TRUE(part.Load()) << part.Error().toStdString();
    EXPECT_TRUE(Mapped(file));
    EXPECT_TRUE(part.Error().isEmpty());
    const auto answer = reinterpret_cast<TAnswer>(part.Export("VelmoraTestPartAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(part.Export("NotNamedAtConstruction"), nullptr);
}

// Whatever thread asks first, the part is loaded once and every caller gets the same export.
TEST(ProgramPart, ThreadsAskingAtOnceShareOneLoad) {
    App();
    TProgramPart part("libvelmora_test_part.so", {"VelmoraTestPartAnswer"});
    std::vector<void*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = part.Load() ? part.Export("VelmoraTestPartAnswer") : nullptr; });
    for (std::thread& thread : threads) thread.join();
    ASSERT_NE(seen[0], nullptr) << part.Error().toStdString();
    for (void* export_ : seen) EXPECT_EQ(export_, seen[0]);
}

TEST(ProgramPart, NoPartWithoutItsFileOrOneOfItsExports) {
    App();
    struct Case {
        const char* name;
        const char* file;
        const char* missingExport;  // empty: the library itself is not loaded
        const char* inError;
    } cases[] = {
        {"no file in the program's folder", "libvelmora_no_such_part.so", "", "libvelmora_no_such_part.so"},
        // On the search path but not beside the program: not taken from elsewhere.
        {"a library of the system", "libm.so.6", "", "libm.so.6"},
        {"an export missing", "libvelmora_test_part_one.so", "VelmoraTestPartSecond", "VelmoraTestPartSecond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProgramPart part(c.file, {"VelmoraTestPartAnswer", "VelmoraTestPartSecond"});
        EXPECT_FALSE(part.Load());
        EXPECT_FALSE(part.Load());  // the first answer stays
        EXPECT_FALSE(part.Loaded());
        EXPECT_EQ(part.Export("VelmoraTestPartAnswer"), nullptr);
        EXPECT_EQ(part.MissingExport().toStdString(), c.missingExport);
        EXPECT_TRUE(part.Error().contains(QString::fromLatin1(c.inError))) << part.Error().toStdString();
    }
    // The library without the export was closed again.
    EXPECT_FALSE(Mapped("libvelmora_test_part_one.so"));
}

}  // namespace
