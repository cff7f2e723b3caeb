// The data items against the HTTP test server: fetch policy, whom answers reach, cache and lifetime.
#include <algorithm>
#include <future>
#include <random>

#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"

using namespace f10test;
using f10::kStatusData;
using f10::kStatusEmpty;
using f10::kStatusOffline;

namespace {

const std::string kShareCode = "600000";

// An item that runs the fetch policy on the audit file and counts where the file was decoded:
// on this (the user-interface) thread from the cache, on the worker from the server.
class FetchProbeItem final : public f10::TF10DataItem {
public:
    ~FetchProbeItem() override { Detach(); }
    void Fetch(std::uint8_t mode, bool force) {
        SetFolders("Stock/SJYJ", true);
        const std::string name = CodeText() + "_Audit.F10";
        FetchFile(mode, LocalFolder() + name, force, RemoteFolder() + name);
    }
    void Clear() override {}
    void Refresh() override {}

    std::atomic<int> fromCache{0};
    std::atomic<int> fromServer{0};

protected:
    bool ParseData(std::span<const std::uint8_t> content) override {
        auto header = f10::PeekHeader(content);
        if (!header || !Accepts(*header)) return false;
        ++(std::this_thread::get_id() == ui_ ? fromCache : fromServer);
        return true;
    }
    bool Accepts(const f10::TF10FileHeader& h) const override { return h.FileClass == 7 && h.RecordKind == 14; }

private:
    const std::thread::id ui_ = std::this_thread::get_id();
};

std::size_t Count(const std::vector<std::uint8_t>& statuses, std::uint8_t kind) {
    return static_cast<std::size_t>(std::count(statuses.begin(), statuses.end(), kind));
}

// Requests for fundamentals files (the test's own settling requests left out).
std::size_t FileRequests(const sim::HttpSimServer& server) {
    std::size_t n = 0;
    for (const auto& r : server.Requests()) n += r.path.starts_with("/Stock/") ? 1 : 0;
    return n;
}

}  // namespace

TEST(F10Items, FetchModeTable) {
    F10Environment env;
    const std::string file = F10Environment::Audit(kShareCode);
    struct Row {
        int mode;
        bool online, cached, force;
        bool fromCache, fromServer, offlinePicture;
    } rows[] = {
        // Mode 0: fresh when on line, else the cache; Force changes nothing.
        {0, true, true, false, false, true, false},
        {0, true, true, true, false, true, false},
        {0, true, false, false, false, true, false},
        {0, true, false, true, false, true, false},
        {0, false, true, false, true, false, false},
        {0, false, true, true, true, false, false},
        {0, false, false, false, false, false, true},
        {0, false, false, true, false, false, true},
        // Mode 1: the cache first; Force, or nothing cached, downloads.
        {1, true, true, false, true, false, false},
        {1, true, true, true, false, true, false},
        {1, true, false, false, false, true, false},
        {1, true, false, true, false, true, false},
        {1, false, true, false, true, false, false},
        {1, false, true, true, false, false, false},  // the centre refuses off line; what is shown stays
        {1, false, false, false, false, false, true},
        {1, false, false, true, false, false, true},
        // Mode 2: the cache at once and, on line, the server as well; Force skips the cache.
        {2, true, true, false, true, true, false},
        {2, true, true, true, false, true, false},
        {2, true, false, false, false, true, false},
        {2, true, false, true, false, true, false},
        {2, false, true, false, true, false, false},
        {2, false, true, true, false, false, false},
        {2, false, false, false, false, false, true},
        {2, false, false, true, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << (row.online ? " on line" : " off line")
                                        << (row.cached ? " cached" : " not cached") << (row.force ? " forced" : ""));
        env.SetOnline(row.online);
        std::filesystem::remove(env.CacheFile(file));
        if (row.cached) env.Cache(file, env.ServerBytes(file));
        const std::size_t gets = env.Gets(file);

        PageProbe probe;
        auto item = f10::MakeItem<FetchProbeItem>();
        env.Wire(*item, probe);
        item->SetInnerCode(env.InnerCode(kShareCode));
        item->Fetch(static_cast<std::uint8_t>(row.mode), row.force);
        env.Settle();

        EXPECT_EQ(item->fromCache, row.fromCache ? 1 : 0);
        EXPECT_EQ(item->fromServer, row.fromServer ? 1 : 0);
        EXPECT_EQ(env.Gets(file) - gets, row.fromServer ? 1u : 0u);
        EXPECT_EQ(Count(probe.Statuses(), kStatusOffline), row.offlinePicture ? 1u : 0u);
    }
}

TEST(F10Items, DatedModuleShowsTheDateListThenTheChosenReport) {
    F10Environment env;
    const auto& dates = env.files.reportDates;
    PageProbe probe;
    auto item = NewRelatedItem();
    env.Wire(*item, probe);

    item->SetInnerCode(env.InnerCode(kShareCode));
    EXPECT_EQ(probe.DatesReady(), 1);  // Clear empties the page at once, before any file arrives
    ASSERT_TRUE(probe.WaitFor([&] { return probe.datesReady == 2; }));
    EXPECT_EQ(item->DateList()->Dates, dates);
    EXPECT_EQ(item->DateList()->Count, dates.size());
    env.Settle();  // decoded first, then cached
    // Kept exactly as the server sent it.
    EXPECT_EQ(env.CacheBytes(F10Environment::RelatedDates(kShareCode)), env.ServerBytes(F10Environment::RelatedDates(kShareCode)));

    // Nothing is chosen yet: a refresh asks for nothing.
    const std::size_t before = FileRequests(*env.server);
    item->Refresh();
    env.Settle();
    EXPECT_EQ(FileRequests(*env.server), before);

    item->SelectDate(dates[0]);
    ASSERT_TRUE(probe.WaitFor([&] { return probe.dataReady == 3; }));  // Clear, the choice, the report
    auto report = item->Data();
    EXPECT_EQ(report->Stamp, static_cast<std::int32_t>(dates[0]));
    EXPECT_FALSE(report->Rows.empty());
    EXPECT_EQ(probe.Statuses().back(), kStatusData);
    const std::string first = F10Environment::Related(kShareCode, dates[0]);
    env.Settle();
    EXPECT_EQ(env.CacheBytes(first), env.ServerBytes(first));

    // Chosen again, the report comes from the cache at once, without a request.
    item->SelectDate(dates[1]);
    ASSERT_TRUE(probe.WaitFor([&] { return probe.dataReady == 5; }));
    item->SelectDate(dates[0]);
    EXPECT_EQ(probe.DataReady(), 7);
    EXPECT_EQ(item->Data()->Stamp, static_cast<std::int32_t>(dates[0]));
    EXPECT_EQ(env.Gets(first), 1u);

    // A refresh asks the server again and keeps the report shown meanwhile.
    item->Refresh();
    EXPECT_FALSE(item->Data()->Rows.empty());
    env.Settle();
    EXPECT_EQ(env.Gets(first), 2u);
    EXPECT_FALSE(item->Data()->Rows.empty());

    // A report without rows shows the no-data picture.
    item->SelectDate(env.files.emptyReportDate);
    ASSERT_TRUE(probe.WaitFor([&] { return probe.statuses.back() == kStatusEmpty; }));
    EXPECT_TRUE(item->Data()->Rows.empty());
}

// A date list whose download failed, with nothing cached, leaves the page without a report to
// refresh: a refresh asks for the list again. Once it came, a refresh leaves it.
TEST(F10Items, ARefreshAsksAgainForADateListThatDidNotCome) {
    F10Environment env;
    const std::string list = F10Environment::RelatedDates(kShareCode);
    const std::string served = env.ServerBytes(list);
    std::filesystem::remove(env.ServerFile(list));
    PageProbe probe;
    auto item = NewRelatedItem();
    env.Wire(*item, probe);
    item->SetInnerCode(env.InnerCode(kShareCode));
    env.Settle();
    ASSERT_TRUE(probe.WaitFor([&] { return !probe.statuses.empty() && probe.statuses.back() == kStatusEmpty; }));
    EXPECT_EQ(env.Gets(list), 1u);

    WriteFile(env.ServerFile(list), served);
    item->Refresh();
    ASSERT_TRUE(probe.WaitFor([&] { return probe.datesReady == 2; }));
    EXPECT_EQ(item->DateList()->Dates, env.files.reportDates);
    EXPECT_EQ(env.Gets(list), 2u);

    item->Refresh();
    env.Settle();
    EXPECT_EQ(env.Gets(list), 2u);
}

TEST(F10Items, SingleFileModuleShowsTheCacheAtOnceThenTheServer) {
    F10Environment env;
    const std::string file = F10Environment::Audit(kShareCode);
    env.Cache(file, env.ServerBytes(file));
    PageProbe probe;
    auto item = NewAuditItem();
    env.Wire(*item, probe);

    item->SetInnerCode(env.InnerCode(kShareCode));
    EXPECT_EQ(probe.DataReady(), 2);  // Clear, then the cached file, inside the call
    ASSERT_EQ(item->Data()->Rows.size(), 3u);
    EXPECT_EQ(item->Data()->Rows[1].Kind, platform::Utf8ToGb("标准无保留意见"));
    ASSERT_TRUE(probe.WaitFor([&] { return probe.dataReady == 3; }));  // and the server's
    EXPECT_EQ(env.Gets(file), 1u);
    EXPECT_EQ(probe.Statuses(), (std::vector<std::uint8_t>{kStatusData, kStatusData}));
}

TEST(F10Items, AReportAnsweredAfterALaterDateWasChosenIsNeverShown) {
    F10Environment env;
    const auto& dates = env.files.reportDates;
    PageProbe probe;
    auto item = NewRelatedItem();
    env.Wire(*item, probe);
    item->SetInnerCode(env.InnerCode(kShareCode));
    ASSERT_TRUE(probe.WaitFor([&] { return probe.datesReady == 2; }));

    const std::string earlier = F10Environment::Related(kShareCode, dates[1]);
    const std::string later = F10Environment::Related(kShareCode, dates[0]);
    env.server->HoldReplies("/" + earlier);
    item->SelectDate(dates[1]);
    ASSERT_TRUE(env.server->WaitForArrivals("/" + earlier, 1, 20s));
    item->SelectDate(dates[0]);
    env.server->ReleaseReplies("/" + earlier);
    env.Settle();

    EXPECT_EQ(item->Data()->Stamp, static_cast<std::int32_t>(dates[0]));
    EXPECT_EQ(probe.DataReady(), 4);  // Clear, two choices, the later report; never the earlier one
    EXPECT_FALSE(env.Cached(earlier));
    EXPECT_TRUE(env.Cached(later));
}

TEST(F10Items, TwoItemsInTurnOnlyTheSecondIsParsedAndCached) {
    F10Environment env;
    PageProbe firstProbe, secondProbe;
    auto first = NewRelatedItem();
    auto second = NewAuditItem();
    env.Wire(*first, firstProbe);
    env.Wire(*second, secondProbe);

    const std::string firstFile = F10Environment::RelatedDates(kShareCode);
    env.server->HoldReplies("/" + firstFile);
    first->SetInnerCode(env.InnerCode(kShareCode));
    ASSERT_TRUE(env.server->WaitForArrivals("/" + firstFile, 1, 20s));
    second->SetInnerCode(env.InnerCode(kShareCode));
    env.server->ReleaseReplies("/" + firstFile);
    env.Settle();

    EXPECT_EQ(firstProbe.DatesReady(), 1);  // only its own Clear
    EXPECT_TRUE(first->DateList()->Dates.empty());
    EXPECT_FALSE(env.Cached(firstFile));
    EXPECT_EQ(secondProbe.DataReady(), 2);
    EXPECT_EQ(second->Data()->Rows.size(), 3u);
    EXPECT_TRUE(env.Cached(F10Environment::Audit(kShareCode)));
}

// A page hidden behind another may still finish a step of its own (its dates arrived, it picks a
// report): that late request is never queued and never takes the shown page's answer.
TEST(F10Items, AnItemPutAsideAsksForNothingAndLeavesTheAnswersToTheShownPage) {
    F10Environment env;
    PageProbe hiddenProbe, shownProbe;
    auto hidden = NewRelatedItem();
    auto shown = NewAuditItem();
    env.Wire(*hidden, hiddenProbe);
    env.Wire(*shown, shownProbe);
    hidden->SetInnerCode(env.InnerCode(kShareCode));
    ASSERT_TRUE(hiddenProbe.WaitFor([&] { return hiddenProbe.datesReady == 2; }));
    env.Settle();

    const std::string audit = F10Environment::Audit(kShareCode);
    env.server->HoldReplies("/" + audit);
    shown->SetInnerCode(env.InnerCode(kShareCode));
    ASSERT_TRUE(env.server->WaitForArrivals("/" + audit, 1, 20s));
    hidden->PutAside();
    const std::uint32_t date = env.files.reportDates[0];
    hidden->SelectDate(date);
    env.server->ReleaseReplies("/" + audit);
    env.Settle();

    EXPECT_EQ(env.Gets(F10Environment::Related(kShareCode, date)), 0u);
    EXPECT_EQ(shown->Data()->Rows.size(), 3u);
    EXPECT_TRUE(env.Cached(audit));

    // Given its security again, the page asks as before.
    hidden->SetInnerCode(env.InnerCode(kShareCode));
    env.Settle();
    hidden->SelectDate(date);
    ASSERT_TRUE(hiddenProbe.WaitFor([&] { return !hiddenProbe.statuses.empty() && hiddenProbe.statuses.back() == kStatusData; }));
    EXPECT_EQ(env.Gets(F10Environment::Related(kShareCode, date)), 1u);
}

TEST(F10Items, AnAddressAskedForAgainAnswersItsLatestRequester) {
    F10Environment env;
    PageProbe firstProbe, secondProbe;
    auto first = NewRelatedItem();
    auto second = NewRelatedItem();
    env.Wire(*first, firstProbe);
    env.Wire(*second, secondProbe);

    const std::string file = F10Environment::RelatedDates(kShareCode);
    env.server->HoldReplies("/" + file);
    first->SetInnerCode(env.InnerCode(kShareCode));
    ASSERT_TRUE(env.server->WaitForArrivals("/" + file, 1, 20s));
    second->SetInnerCode(env.InnerCode(kShareCode));  // the same address, still being fetched
    env.server->ReleaseReplies("/" + file);
    env.Settle();

    EXPECT_EQ(env.Gets(file), 1u);
    EXPECT_EQ(firstProbe.DatesReady(), 1);
    EXPECT_EQ(secondProbe.DatesReady(), 2);
    EXPECT_EQ(second->DateList()->Dates, env.files.reportDates);
    EXPECT_TRUE(env.Cached(file));
}

// A page whose date list shows twice (the message of the emptied list read once the list came)
// chooses its first date twice. The second choice may come while the first report's answer is
// being delivered: past the transfer, not yet cached. It is answered from that reply, never
// fetched again, and the report shows.
TEST(F10Items, AFileAskedForAgainWhileItsAnswerIsDeliveredIsNotFetchedAgain) {
    F10Environment env;
    const std::uint32_t date = env.files.reportDates[0];
    const std::string file = F10Environment::Related(kShareCode, date);
    PageProbe probe;
    auto item = NewRelatedItem();
    env.Wire(*item, probe);
    item->SetInnerCode(env.InnerCode(kShareCode));
    ASSERT_TRUE(probe.WaitFor([&] { return probe.datesReady == 2; }));

    // The worker is held where the report is decoded, before it is cached.
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        int delivered = 0;
        bool open = false;
    };
    auto gate = std::make_shared<Gate>();
    item->SetOnDataReady([gate, ui = std::this_thread::get_id()](f10::TF10DataItem&) {
        if (std::this_thread::get_id() == ui) return;  // the choice empties the report at once
        std::unique_lock lock(gate->m);
        ++gate->delivered;
        gate->cv.notify_all();
        gate->cv.wait(lock, [&] { return gate->open; });
    });
    const auto open = [&] {
        std::lock_guard lock(gate->m);
        gate->open = true;
        gate->cv.notify_all();
    };
    item->SelectDate(date);
    {
        std::unique_lock lock(gate->m);
        if (!gate->cv.wait_for(lock, 20s, [&] { return gate->delivered == 1; })) {
            lock.unlock();
            open();
            FAIL() << "the report never arrived";
        }
    }
    EXPECT_FALSE(env.Cached(file));
    item->SelectDate(date);
    open();
    env.Settle();

    EXPECT_EQ(env.Gets(file), 1u);
    EXPECT_EQ(item->Data()->Stamp, static_cast<std::int32_t>(date));
    EXPECT_FALSE(item->Data()->Rows.empty());
    EXPECT_EQ(probe.Statuses().back(), kStatusData);
    EXPECT_EQ(env.CacheBytes(file), env.ServerBytes(file));
}

// A refresh while a file of the page is still being answered: that download may carry the
// server's file from before the refresh, so the page shows what the server holds after it. The
// related-companies module with a side file refreshed with it.
namespace {

struct SideRec {
    std::int32_t Stamp = 0;
};
void LoadSide(std::span<const std::uint8_t> content, SideRec& rec) {
    f10::TF10Reader in(content);
    if (in.OpenBody(6, 20)) rec.Stamp = in.I32();
}
// An audit file of one opinion dated `date`, whose explanation is `note`.
void WriteAuditOpinion(sim::F10FileWriter& audit, std::int32_t date, const std::string& note) {
    audit.Body().I32(date);
    audit.Text("", 101);
    audit.Body().U16(1);
    audit.Body().I32(date);
    audit.Text("", 111);
    audit.Text("", 41);
    audit.Text("", 101);
    audit.CountedText16(note);
}
constexpr f10::TSideFile kRefreshedSide[] = {{.Kind = 20, .Name = "%s_Side.F10", .Refreshed = true}};
const f10::TModuleFiles kRelatedWithSide{
    .Folder = "Stock/GLGS", .FileClass = 6, .DataKind = 13, .DataFile = "%s_%d.F10", .Sides = kRefreshedSide};
using SideItem = f10::TDatedReportItem<RelatedRec, SideRec>;

}  // namespace

TEST(F10Items, ARefreshDuringTheDownloadOfAFileShowsTheFileAsItIsNow) {
    sim::F10FileWriter audit(7, 14);
    WriteAuditOpinion(audit, 20261231, "later");
    sim::F10FileWriter dates(6, 0);
    dates.Body().U32(1);
    dates.Body().U16(1);
    dates.Body().U32(20261231);
    sim::F10FileWriter earlierSide(6, 20), laterSide(6, 20);
    earlierSide.Body().I32(1);
    laterSide.Body().I32(2);
    const std::string side = "Stock/GLGS/" + kShareCode + "/" + kShareCode + "_Side.F10";

    struct Case {
        const char* name;
        bool sideItem;
        std::string file;
        sim::F10FileWriter* later;
        int held;  // the transfer held: the date list goes before the side file
        std::function<bool(f10::TF10DataItem&)> showsLater;
    };
    const Case cases[] = {
        {"a single file", false, F10Environment::Audit(kShareCode), &audit, 1,
         [](f10::TF10DataItem& item) {
             const auto rec = static_cast<AuditItem&>(item).Data();
             return rec->Rows.size() == 1 && rec->Rows[0].Note == "later";
         }},
        {"a date list not yet taken", true, F10Environment::RelatedDates(kShareCode), &dates, 1,
         [](f10::TF10DataItem& item) {
             return static_cast<SideItem&>(item).DateList()->Dates == std::vector<std::uint32_t>{20261231};
         }},
        {"a side file", true, side, &laterSide, 2,
         [](f10::TF10DataItem& item) { return static_cast<SideItem&>(item).Side<0>()->Stamp == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F10Environment env;
        earlierSide.Save(env.ServerFile(side));

        // The worker is held once the file has arrived whole, before its answer is delivered.
        struct Gate {
            std::mutex m;
            std::condition_variable cv;
            int ends = 0;
            bool open = false;
        };
        auto gate = std::make_shared<Gate>();
        common::THttpDownCenter& centre = f10::THttpDownCenterFactory::GetHttpDownCenter();
        centre.SetOnWorkEnd([gate, held = c.held](common::TWorkMode) {
            std::unique_lock lock(gate->m);
            if (++gate->ends != held) return;
            gate->cv.notify_all();
            gate->cv.wait(lock, [&] { return gate->open; });
        });
        const auto open = [&] {
            std::lock_guard lock(gate->m);
            gate->open = true;
            gate->cv.notify_all();
        };

        PageProbe probe;
        std::shared_ptr<f10::TF10DataItem> item;
        if (c.sideItem) {
            auto sideItem =
                f10::MakeItem<SideItem>(kRelatedWithSide, f10::TRecordDecoder<RelatedRec>{&LoadRelated}, &LoadSide);
            env.Wire(*sideItem, probe);
            item = std::move(sideItem);
        } else {
            auto auditItem = NewAuditItem();
            env.Wire(*auditItem, probe);
            item = std::move(auditItem);
        }
        item->SetInnerCode(env.InnerCode(kShareCode));
        {
            std::unique_lock lock(gate->m);
            if (!gate->cv.wait_for(lock, 20s, [&] { return gate->ends >= c.held; })) {
                lock.unlock();
                open();
                FAIL() << "the download never arrived";
            }
        }
        c.later->Save(env.ServerFile(c.file));
        item->Refresh();
        open();
        env.Settle();
        centre.SetOnWorkEnd(nullptr);

        EXPECT_TRUE(c.showsLater(*item));
        EXPECT_EQ(env.CacheBytes(c.file), env.ServerBytes(c.file));
    }
}

// Run under AddressSanitizer: a callback reaching the freed item would be reported.
TEST(F10Items, AnItemDestroyedWhileItsDownloadIsQueuedOrRunningIsNeverCalledBack) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "queued");
        F10Environment env;
        const std::string file = F10Environment::RelatedDates(kShareCode);
        // Queued: another download holds the worker while the item's waits behind it.
        const std::string held = running ? file : F10Environment::Audit(kShareCode);
        env.server->HoldReplies("/" + held);
        PageProbe blockerProbe, probe;
        auto blocker = NewAuditItem();
        env.Wire(*blocker, blockerProbe);
        if (!running) {
            blocker->SetInnerCode(env.InnerCode(kShareCode));
            ASSERT_TRUE(env.server->WaitForArrivals("/" + held, 1, 20s));
        }
        auto item = NewRelatedItem();
        env.Wire(*item, probe);
        item->SetInnerCode(env.InnerCode(kShareCode));
        if (running) {
            ASSERT_TRUE(env.server->WaitForArrivals("/" + held, 1, 20s));
        }
        item.reset();
        env.server->ReleaseReplies("/" + held);
        env.Settle();

        EXPECT_EQ(probe.DatesReady(), 1);  // its Clear, before it went
        EXPECT_TRUE(probe.Statuses().empty());
        EXPECT_FALSE(env.Cached(file));
    }
}

TEST(F10Items, OnlyDownloadsThatUnpackAndCarryTheItemsClassAreCached) {
    F10Environment env;
    const std::string file = F10Environment::Audit(kShareCode);
    const std::string sound = env.ServerBytes(file);
    std::string damaged = sound;
    damaged.back() = static_cast<char>(damaged.back() ^ 0xFF);
    sim::F10FileWriter otherClass(22, 14);  // a fund file under a stock name
    otherClass.Body().I32(1);
    const auto other = otherClass.Packed();
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a container", "no fundamentals file here"},
        {"damaged container", damaged},
        {"another class", std::string(other.begin(), other.end())},
        {"empty reply", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(env.ServerFile(file), c.bytes);
        PageProbe probe;
        auto item = NewAuditItem();
        env.Wire(*item, probe);
        item->SetInnerCode(env.InnerCode(kShareCode));
        env.Settle();
        EXPECT_FALSE(env.Cached(file));
        EXPECT_EQ(probe.Statuses(), std::vector<std::uint8_t>{kStatusEmpty});
        EXPECT_EQ(probe.DataReady(), 1);
    }

    // A cached file that does not unpack counts as not cached: off line the page shows the
    // offline picture; on line the file is fetched and the cache mended.
    WriteFile(env.ServerFile(file), sound);
    env.Cache(file, damaged);
    env.SetOnline(false);
    PageProbe offlineProbe;
    auto offlineItem = NewAuditItem();
    env.Wire(*offlineItem, offlineProbe);
    offlineItem->SetInnerCode(env.InnerCode(kShareCode));
    EXPECT_EQ(offlineProbe.Statuses(), std::vector<std::uint8_t>{kStatusOffline});

    env.SetOnline(true);
    PageProbe onlineProbe;
    auto onlineItem = NewAuditItem();
    env.Wire(*onlineItem, onlineProbe);
    onlineItem->SetInnerCode(env.InnerCode(kShareCode));
    env.Settle();
    EXPECT_EQ(onlineProbe.Statuses(), std::vector<std::uint8_t>{kStatusData});
    EXPECT_EQ(env.CacheBytes(file), sound);
    // Replaced by renaming a complete temporary file: none is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(env.CacheFile(file).parent_path()))
        EXPECT_FALSE(platform::IsLeftoverTempFile(entry.path().filename().string())) << entry.path();
}

TEST(F10Items, AFailedDownloadKeepsWhatIsShownAndFallsBackToTheCache) {
    F10Environment env;
    const std::string audit = F10Environment::Audit(kShareCode);
    const std::string dates = F10Environment::RelatedDates(kShareCode);

    // A page showing its file keeps it when a refresh fails.
    PageProbe auditProbe;
    auto auditItem = NewAuditItem();
    env.Wire(*auditItem, auditProbe);
    auditItem->SetInnerCode(env.InnerCode(kShareCode));
    ASSERT_TRUE(auditProbe.WaitFor([&] { return auditProbe.dataReady == 2; }));
    env.server->NotFound("/" + audit);
    auditProbe.Reset();
    auditItem->Refresh();
    env.Settle();
    EXPECT_TRUE(auditProbe.Statuses().empty());
    EXPECT_EQ(auditItem->Data()->Rows.size(), 3u);

    // A date list is always fetched when on line; when the server fails, the cached one is shown.
    env.Cache(dates, env.ServerBytes(dates));
    env.server->NotFound("/" + dates);
    PageProbe cachedProbe;
    auto cachedItem = NewRelatedItem();
    env.Wire(*cachedItem, cachedProbe);
    cachedItem->SetInnerCode(env.InnerCode(kShareCode));
    env.Settle();
    EXPECT_EQ(env.Gets(dates), 1u);
    EXPECT_EQ(cachedItem->DateList()->Dates, env.files.reportDates);
    EXPECT_EQ(Count(cachedProbe.Statuses(), kStatusEmpty), 0u);

    // With nothing cached the page shows that there is no data.
    std::filesystem::remove(env.CacheFile(dates));
    PageProbe emptyProbe;
    auto emptyItem = NewRelatedItem();
    env.Wire(*emptyItem, emptyProbe);
    emptyItem->SetInnerCode(env.InnerCode(kShareCode));
    env.Settle();
    EXPECT_EQ(emptyProbe.Statuses(), std::vector<std::uint8_t>{kStatusEmpty});
    EXPECT_TRUE(emptyItem->DateList()->Dates.empty());
}

TEST(F10Items, AnOldFormatFileIsFetchedAgainOnLineAndShowsNothingOffLine) {
    F10Environment env;
    const std::string file = F10Environment::Audit(kShareCode);
    sim::F10FileWriter old(7, 14, 1, 9);
    old.Body().I32(20070101);
    const auto oldBytes = old.Packed();
    env.Cache(file, std::string(oldBytes.begin(), oldBytes.end()));

    env.SetOnline(false);
    PageProbe offlineProbe;
    auto offlineItem = NewAuditItem();
    env.Wire(*offlineItem, offlineProbe);
    offlineItem->SetInnerCode(env.InnerCode(kShareCode));
    EXPECT_EQ(offlineProbe.DataReady(), 1);  // its Clear only
    EXPECT_TRUE(offlineProbe.Statuses().empty());

    env.SetOnline(true);
    PageProbe probe;
    auto item = NewAuditItem();
    env.Wire(*item, probe);
    item->SetInnerCode(env.InnerCode(kShareCode));
    env.Settle();
    EXPECT_EQ(env.Gets(file), 1u);  // the fetch of the old file and the page's own fetch are one download
    EXPECT_EQ(item->Data()->Rows.size(), 3u);
    EXPECT_EQ(env.CacheBytes(file), env.ServerBytes(file));
}

TEST(F10Items, ACodeTextThatCannotNameAFileAsksForNothing) {
    F10Environment env;
    for (const char* code : {"../x", "60 000", "", "1234567890", "a/b", "６０"}) {
        SCOPED_TRACE(code);
        PageProbe probe;
        auto item = NewRelatedItem();
        env.Wire(*item, probe);
        item->SetCode(code);
        env.Settle();
        EXPECT_EQ(probe.Statuses(), std::vector<std::uint8_t>{kStatusEmpty});
        EXPECT_TRUE(item->LocalFolder().empty());
        EXPECT_TRUE(item->RemoteFolder().empty());
    }
    EXPECT_EQ(FileRequests(*env.server), 0u);
    EXPECT_FALSE(std::filesystem::exists(common::F10CacheFile("")));

    // The placeholder security of six zeros: what the server answers is never shown or kept.
    const std::string placeholder = F10Environment::RelatedDates("000000");
    sim::F10FileWriter list(6, 0);
    list.Body().U32(1);
    list.Body().U16(1);
    list.Body().U32(20071231);
    list.Save(env.ServerFile(placeholder));
    PageProbe probe;
    auto item = NewRelatedItem();
    env.Wire(*item, probe);
    item->SetCode("000000");
    env.Settle();
    EXPECT_EQ(env.Gets(placeholder), 1u);
    EXPECT_EQ(probe.DatesReady(), 1);
    EXPECT_FALSE(env.Cached(placeholder));
}

// The viewer's centre stalls after 5 s without data; each case waits for one stall.
TEST(F10Items, AStalledDownloadResumesFromWhereItStopped) {
    F10Environment env;
    const std::string file = F10Environment::Audit(kShareCode);
    // An audit file whose explanation does not compress, so that 10000 bytes are only a part of it.
    std::mt19937 random(7);
    std::string note(40000, '\0');
    for (char& c : note) c = static_cast<char>(random());
    sim::F10FileWriter big(7, 14);
    WriteAuditOpinion(big, 20071231, note);
    big.Save(env.ServerFile(file));
    const std::string path = "/" + file;

    struct Case {
        const char* name;
        bool ignoreRange;
        int resumedStatus;
    } cases[] = {
        {"the rest from byte 5904", false, 206},
        {"a 200 to the range request replaces the kept bytes", true, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(env.CacheFile(file));
        env.server->ResetControls();
        env.server->SetIgnoreRange(c.ignoreRange);
        env.server->StallOnce(path, 10000);
        const std::size_t before = env.server->RequestsFor(path).size();
        PageProbe probe;
        auto item = NewAuditItem();
        env.Wire(*item, probe);
        item->SetInnerCode(env.InnerCode(kShareCode));
        ASSERT_TRUE(probe.WaitFor([&] { return probe.dataReady == 2; }));

        const auto requests = env.server->RequestsFor(path);
        ASSERT_EQ(requests.size(), before + 2);
        EXPECT_FALSE(requests[before].rangeStart);
        EXPECT_EQ(requests[before + 1].rangeStart, 5904u);
        EXPECT_EQ(requests[before + 1].status, c.resumedStatus);
        ASSERT_EQ(item->Data()->Rows.size(), 1u);
        EXPECT_EQ(item->Data()->Rows[0].Note, note.substr(0, 0xFFFF));
        env.Settle();  // the file is cached after the page was told, on the worker
        EXPECT_EQ(env.CacheBytes(file), env.ServerBytes(file));
    }
}
