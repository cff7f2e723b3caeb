// The version check's results, candidates, pending list and reminders, with fakes for the server,
// the prompt, the list window and the launcher.
#include <gtest/gtest.h>

#include "common/TestFolder.h"
#include "common/UpdateFolder.h"
#include "platform/IniFile.h"
#include "update/library/UpdateCheck.h"
#include "update/library/UpdateReminder.h"

namespace {

using common::TNewReleaseSoft;
using common::TVersionList;
using namespace updater;
using namespace std::chrono;

// Kind and target have defaults, so a case spells out only what it tests. The other fields are the
// same in every record, which lets the tests compare whole lists with ==.
TNewReleaseSoft File(const std::string& name, std::int32_t version, std::uint8_t kind = 0, const std::string& target = "") {
    return {name, version, 10, kind, "", 0, target};
}

// The program's world as the check sees it, recorded.
struct World {
    bool online = true;
    // Empty stands for a failed fetch, and a new World starts that way, so a case that should get
    // past the fetch has to set it.
    std::optional<TVersionList> server;
    bool due = true;
    bool answer = true;
    int windowResult = 0;
    // 99 is more than any list here offers, so by default the whole offer counts as stored.
    std::size_t windowFetches = 99;  // the window stores the first this many offered files
    bool launcherStarts = true;

    int fetches = 0, prompts = 0, windows = 0, launches = 0;
    std::vector<TNewReleaseSoft> offered;

    // The callbacks hold a pointer to this World, so it has to outlive the services and stay where
    // it is while they are in use.
    TUpdateCheckServices Services(const std::filesystem::path& folder) {
        TUpdateCheckServices s;
        s.programFolder = folder;
        s.online = [this] { return online; };
        // The comma counts the call first and then returns a copy of the list.
        s.fetchServerList = [this] { return ++fetches, server; };
        s.reminderDue = [this] { return due; };
        s.askUser = [this] { return ++prompts, answer; };
        s.runListWindow = [this](const std::vector<TNewReleaseSoft>& files) {
            ++windows;
            offered = files;
            TListOutcome outcome{windowResult, {}};
            // Only a window that ends with 0 reports stored files. min keeps the end iterator
            // inside the list: of three offered files, windowFetches 2 stores the first two, while
            // 99 stores three.
            if (windowResult == 0)
                outcome.fetched.assign(files.begin(), files.begin() + static_cast<long>(std::min(windowFetches, files.size())));
            return outcome;
        };
        // The attempt is counted even when the start fails, which is why the case of the launcher
        // that cannot start still expects one launch.
        s.startLauncher = [this] { return ++launches, launcherStarts; };
        return s;
    }
};

// The starting point of the cases: stamp 5, so a result that carries 9 took over the server's
// stamp and one that carries 5 kept the installed one.
const TVersionList kInstalled{5, {File("a.dll", 3), File("c.dll", 1, 0, "System\\")}};

// Every case gets its own folder and World, runs the check once, and is then judged by the return
// value, the two list files and the number of launches. Either list can be written without the
// other, so both are compared in each case.
TEST(UpdateCheck, ResultsAndWhatEachRecords) {
    struct Case {
        const char* what;
        // Changes a fresh World before the run. The cases that capture by reference use newerA and
        // threeNew below, which have to be declared ahead of the table.
        std::function<void(World&)> arrange;
        int result;
        std::optional<TVersionList> installed;  // the installed list afterwards; nothing: unchanged
        std::optional<TVersionList> pending;    // the pending list for the launcher; nothing: none
        int launches;
    };
    const TVersionList newerA{9, {File("a.dll", 4)}};
    // a.dll rises from 3 to 4, while b.dll and d.dll are missing locally. The server does not name
    // c.dll, yet it stays in the pending list: that list is the installed one with fetched records
    // replaced in place and new ones appended.
    const TVersionList threeNew{9, {File("a.dll", 4), File("b.dll", 1), File("d.dll", 1)}};
    // The pending stamp tells whether the offer was completed. With all three files fetched it is
    // the server's 9; with two it stays 5 and d.dll is left out, so the list does not pass for the
    // server's state. Skipped kind-1 records go straight into the installed list when the window
    // closes with 2, but through the pending list and the launcher when it ends with -3.
    const Case cases[] = {
        {"offline", [](World& w) { w.online = false; w.server = TVersionList{9, {File("a.dll", 4)}}; }, 4, {}, {}, 0},
        {"the server's list failed", [](World& w) { w.server.reset(); }, -2, {}, {}, 0},
        {"nothing new: the server's stamp is taken over", [](World& w) { w.server = TVersionList{9, {File("a.dll", 3)}}; },
         1, TVersionList{9, kInstalled.Records}, {}, 0},
        {"only a kind-1 file that is not installed: merged without a download",
         [](World& w) { w.server = TVersionList{9, {File("x.dll", 2, 1)}}; }, 1,
         TVersionList{9, {File("a.dll", 3), File("c.dll", 1, 0, "System\\"), File("x.dll", 2, 1)}}, {}, 0},
        {"optional, reminder not due", [&](World& w) { w.server = newerA; w.due = false; }, 3, {}, {}, 0},
        {"optional, declined", [&](World& w) { w.server = newerA; w.answer = false; }, 2, {}, {}, 0},
        {"list window closed without success", [&](World& w) { w.server = newerA; w.windowResult = 2; }, 2, {}, {}, 0},
        {"closed without success, a skipped kind-1 file is still merged",
         [](World& w) { w.server = TVersionList{9, {File("a.dll", 4), File("x.dll", 2, 1)}}; w.windowResult = 2; }, 2,
         TVersionList{5, {File("a.dll", 3), File("c.dll", 1, 0, "System\\"), File("x.dll", 2, 1)}}, {}, 0},
        {"all fetched: pending with the server's stamp, launcher started", [&](World& w) { w.server = threeNew; }, 0, {},
         TVersionList{9, {File("a.dll", 4), File("c.dll", 1, 0, "System\\"), File("b.dll", 1), File("d.dll", 1)}}, 1},
        {"two of three fetched: the installed stamp stays", [&](World& w) { w.server = threeNew; w.windowFetches = 2; }, 0,
         {}, TVersionList{5, {File("a.dll", 4), File("c.dll", 1, 0, "System\\"), File("b.dll", 1)}}, 1},
        {"window error with a skipped file: the launcher records it",
         [](World& w) { w.server = TVersionList{9, {File("a.dll", 4, 2), File("x.dll", 2, 1)}}; w.windowResult = -3; }, -3,
         {}, TVersionList{5, {File("a.dll", 3), File("c.dll", 1, 0, "System\\"), File("x.dll", 2, 1)}}, 1},
        {"window error and nothing skipped", [](World& w) { w.server = TVersionList{9, {File("a.dll", 4, 2)}}; w.windowResult = -3; },
         2, {}, {}, 0},
        {"the launcher cannot start: declined, the files stay",
         [&](World& w) { w.server = newerA; w.launcherStarts = false; }, 2, {},
         TVersionList{9, {File("a.dll", 4), File("c.dll", 1, 0, "System\\")}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each pass, so a pending list left by one case cannot satisfy or spoil
        // the next.
        TestFolder folder;
        const auto installedPath = common::InstalledListPath(folder.Path());
        ASSERT_TRUE(common::WriteLocalVersionList(installedPath, kInstalled));
        World world;
        c.arrange(world);
        EXPECT_EQ(RunUpdateCheck(world.Services(folder.Path())), c.result);
        // A case without an expected installed list demands that the file still equals kInstalled,
        // stamp included.
        EXPECT_EQ(common::ReadVersionListFile(installedPath), c.installed.value_or(kInstalled));
        const auto pendingPath = common::PendingListPath(folder.Path());
        // Existence is checked apart from the content, so a list written where none is expected
        // fails the case too.
        EXPECT_EQ(std::filesystem::exists(pendingPath), c.pending.has_value());
        if (c.pending) {
            EXPECT_EQ(common::ReadVersionListFile(pendingPath), *c.pending);
        }
        EXPECT_EQ(world.launches, c.launches);
        // The offline case does have a newer a.dll on the server, so zero fetches shows that the
        // check ends before it asks for the list.
        if (!world.online) {
            EXPECT_EQ(world.fetches, 0);
        }
    }
}

TEST(UpdateCheck, MandatoryFilesSkipThePromptAndKindOneNeedsItsTarget) {
    TestFolder folder;
    // The record's folder is written "System\\" while the file lies under System/ on disk, so the
    // check has to translate the separator to find it. x.dll gets no file and is left out of the
    // offer.
    WriteFile(folder / "System/c.dll", "installed");
    World world;
    // Kind 1 is offered only where its file is installed; kind 2 makes the list mandatory.
    world.server = TVersionList{9, {File("a.dll", 4), File("c.dll", 2, 1, "System\\"), File("x.dll", 2, 1), File("m.dll", 1, 2)}};
    world.due = false;  // mandatory updates never look at the reminder
    ASSERT_TRUE(common::WriteLocalVersionList(common::InstalledListPath(folder.Path()), kInstalled));
    EXPECT_EQ(RunUpdateCheck(world.Services(folder.Path())), 0);
    // The fake user would say yes, so a needless prompt would not change the result; only the
    // count reveals it.
    EXPECT_EQ(world.prompts, 0);
    // Stops the test here if the size is wrong, since the next lines index three entries.
    ASSERT_EQ(world.offered.size(), 3u);
    EXPECT_EQ(world.offered[0].FileName, "a.dll");
    EXPECT_EQ(world.offered[1].FileName, "c.dll");
    EXPECT_EQ(world.offered[2].FileName, "m.dll");
    // The skipped x.dll goes with the fetched files; offered and fetched alike: the server's stamp.
    const TVersionList pending = common::ReadVersionListFile(common::PendingListPath(folder.Path()));
    EXPECT_EQ(pending.Stamp, 9);
    EXPECT_TRUE(common::FindVersionRecord(pending.Records, "x.dll"));
}

TEST(UpdateCheck, CandidatesAreNewerOrMissingAndNeverHostile) {
    TestFolder folder;
    // Two names that differ only in case are two installed records with versions of their own.
    const TVersionList installed{1, {File("a.dll", 3), File("A.DLL", 4)}};
    // The refused records carry version 9 and are not installed, so only their name or folder can
    // keep them out: a separator of either kind in the name, no name, an absolute folder, one that
    // climbs upwards, or the name FileV2.Pending. old.dll with version -1 shows that a missing
    // file is a candidate whatever its version.
    const TVersionList server{2,
                              {File("a.dll", 4), File("b.dll", 1), File("A.DLL", 4), File("old.dll", -1),
                               File("../x", 9), File("a/b", 9), File("", 9), File("sub\\c.dll", 9),
                               File("e.dll", 9, 0, "/etc/"), File("f.dll", 9, 0, "..\\..\\"), File("FileV2.Pending", 9)}};
    const auto candidates = UpdateCandidates(folder.Path(), installed, server);
    std::vector<std::string> names;
    for (const auto& c : candidates) names.push_back(c.FileName);
    // a.dll is newer, b.dll and old.dll are missing; A.DLL is another file, as new as installed.
    EXPECT_EQ(names, (std::vector<std::string>{"a.dll", "b.dll", "old.dll"}));
}

// A target named twice is one download: the first record of it decides, the later are dropped.
TEST(UpdateCheck, EachTargetFileIsOfferedOnce) {
    TestFolder folder;
    // The folder exists in one spelling only, while the server's records below name it as
    // "System\\" and "system\\".
    std::filesystem::create_directories(folder.Path() / "System");
    // Nothing is installed, so version comparison drops none of these. b.dll 2 wins over b.dll 3
    // and B.DLL 4 because it comes first, not because it is newer. C.dll in "system\\" meets the
    // target of c.dll in "System\\", but c.dll 6 has no such folder and is a target of its own.
    // Names made of dots, with or without blanks, are no file names.
    const TVersionList server{2,
                              {File("b.dll", 2), File("b.dll", 3), File("B.DLL", 4), File("c.dll", 1, 0, "System\\"),
                               File("C.dll", 5, 0, "system\\"), File("c.dll", 6), File(".", 1), File("..", 1),
                               File(" . ", 1), File("...", 1)}};
    const auto candidates = UpdateCandidates(folder.Path(), TVersionList{}, server);
    std::vector<std::pair<std::string, int>> offered;
    for (const auto& c : candidates) offered.emplace_back(c.FileName, c.Version);
    // The versions tell the two c.dll entries apart: 1 is the one for System, 6 the other.
    EXPECT_EQ(offered, (std::vector<std::pair<std::string, int>>{{"b.dll", 2}, {"c.dll", 1}, {"c.dll", 6}}));
}

TEST(UpdateReminder, DatesInTheShortFormsAndTheWeekWithoutReminders) {
    const sys_days march9 = sys_days(2024y / March / 9);
    struct Case {
        const char* text;
        std::optional<sys_days> date;
    };
    // The year comes first, one separator is used throughout, and month and day may have one
    // digit; eight digits without separators and blanks around the date also pass. February 30 has
    // a valid form but is no calendar day, so it gives nothing.
    const Case cases[] = {
        {"2024-03-09", march9}, {"2024/3/9", march9}, {"2024.03.9", march9}, {"20240309", march9}, {" 2024-3-9 ", march9},
        {"2024-02-30", std::nullopt}, {"09/03/2024", std::nullopt}, {"2024-3", std::nullopt}, {"", std::nullopt},
        {"2024-03/09", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseReminderDate(c.text), c.date) << c.text;
    EXPECT_EQ(ReminderDateText(march9), "2024-03-09");

    TestFolder folder;
    const TUpdateReminder reminder(folder.Path());
    EXPECT_TRUE(reminder.ShouldNotify(march9));  // no file: remind
    // Stores the given day plus seven: March 9 becomes March 16.
    reminder.SaveNotify(false, march9);          // "一周内不提醒我"
    platform::IniFile ini(folder / "Update.Ini");
    EXPECT_EQ(ini.ReadString("Notify", "Notify"), "0");
    EXPECT_EQ(ini.ReadString("Notify", "NextNotifyDate"), "2024-03-16");
    EXPECT_FALSE(reminder.ShouldNotify(march9));
    // The stored date is itself still quiet: March 16 gives no reminder, March 17 does.
    EXPECT_FALSE(reminder.ShouldNotify(march9 + days(7)));
    EXPECT_TRUE(reminder.ShouldNotify(march9 + days(8)));
    // Switching reminders on again takes effect the same day, although the quiet week is not over.
    reminder.SaveNotify(true, march9);
    EXPECT_TRUE(reminder.ShouldNotify(march9));
    // A date nobody can read: the reminder is due.
    ini.WriteString("Notify", "Notify", "0");
    // Notify is 0 here, so only the date could hold the reminder back, and an unreadable one does
    // not.
    ini.WriteString("Notify", "NextNotifyDate", "morgen");
    // The reminder and this object meet only in the file, so the change has to be saved before the
    // next question.
    ASSERT_TRUE(ini.Save());
    EXPECT_TRUE(reminder.ShouldNotify(march9));
}

}  // namespace
