// The data items against the HTTP test server: the environment, a page stand-in and two modules.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "common/F10CachePaths.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "common/TestFolder.h"
#include "fundamentals/core/F10Reader.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "fundamentals/core/items/ModuleItems.h"
#include "platform/Paths.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleF10Files.h"

namespace f10test {

using namespace std::chrono_literals;

// The related-companies module (dated) and the audit-opinions module (one file), decoded as far
// as the tests look.
struct RelatedRow {
    f10::TTextField<104> Name;
    double Share = 0;
    double ShareInUs = 0;
    f10::TTextField<104> Relation;
    static constexpr std::size_t kSize = 224;
    static constexpr auto Fields() {
        return std::tuple{&RelatedRow::Name, &RelatedRow::Share, &RelatedRow::ShareInUs, &RelatedRow::Relation};
    }
};
VELMORA_RECORD_SIZE(RelatedRow, 224);

struct RelatedRec {
    std::int32_t Stamp = 0;
    std::vector<RelatedRow> Rows;
};

inline void LoadRelated(std::span<const std::uint8_t> content, RelatedRec& rec) {
    f10::TF10Reader in(content);
    if (!in.OpenBody(6, 13)) return;
    rec.Stamp = in.I32();
    in.Skip(4);
    rec.Rows = in.List16<RelatedRow>();
}

struct AuditRow {
    std::int32_t Date = 0;
    std::string Firm, Kind, Accountants, Note;
};
struct AuditRec {
    std::int32_t Stamp = 0;
    std::string Title;
    std::vector<AuditRow> Rows;
};

inline void LoadAudit(std::span<const std::uint8_t> content, AuditRec& rec) {
    f10::TF10Reader in(content);
    if (!in.OpenBody(7, 14)) return;
    rec.Stamp = in.I32();
    rec.Title = in.Text(101);
    rec.Rows = in.Rows16<AuditRow>([](f10::TF10Reader& r) {
        AuditRow row;
        row.Date = r.I32();
        row.Firm = r.Text(111);
        row.Kind = r.Text(41);
        row.Accountants = r.Text(101);
        row.Note = r.CountedText16();
        return row;
    });
}

inline const f10::TModuleFiles kRelatedFiles{.Folder = "Stock/GLGS", .FileClass = 6, .DataKind = 13, .DataFile = "%s_%d.F10"};
inline const f10::TModuleFiles kAuditFiles{.Folder = "Stock/SJYJ", .FileClass = 7, .DataKind = 14, .DataFile = "%s_Audit.F10"};

using RelatedItem = f10::TDatedReportItem<RelatedRec>;
using AuditItem = f10::TSingleFileItem<AuditRec>;

inline f10::TF10ItemPtr<RelatedItem> NewRelatedItem() {
    return f10::MakeItem<RelatedItem>(kRelatedFiles, f10::TRecordDecoder<RelatedRec>{
                                                         &LoadRelated, [](const RelatedRec& r) { return !r.Rows.empty(); }});
}
inline f10::TF10ItemPtr<AuditItem> NewAuditItem() {
    return f10::MakeItem<AuditItem>(kAuditFiles, f10::TRecordDecoder<AuditRec>{
                                                     &LoadAudit, [](const AuditRec& r) { return !r.Rows.empty(); }});
}

// What a page would see of its item: the events, the statuses, the thread of each.
class PageProbe {
public:
    void Attach(f10::TF10DataItem& item) {
        item.SetOnStatus([this](std::uint8_t kind) { Note([&] { statuses.push_back(kind); }); });
    }
    void Attach(f10::TDatedReportItemBase& item) {
        Attach(static_cast<f10::TF10DataItem&>(item));
        item.SetOnDatesReady([this](f10::TF10DataItem&) { Note([&] { ++datesReady; }); });
        item.SetOnDataReady([this](f10::TF10DataItem&) { Note([&] { ++dataReady; }); });
    }
    void Attach(f10::TSingleFileItemBase& item) {
        Attach(static_cast<f10::TF10DataItem&>(item));
        item.SetOnDataReady([this](f10::TF10DataItem&) { Note([&] { ++dataReady; }); });
    }

    // Waits (generously) until `done` holds, reading the counters under the probe's lock.
    bool WaitFor(const std::function<bool()>& done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s, done);
    }
    template <typename T>
    T Read(const std::function<T()>& read) {
        std::lock_guard lock(mutex_);
        return read();
    }
    int DatesReady() { return Read<int>([&] { return datesReady; }); }
    int DataReady() { return Read<int>([&] { return dataReady; }); }
    std::vector<std::uint8_t> Statuses() { return Read<std::vector<std::uint8_t>>([&] { return statuses; }); }
    void Reset() {
        std::lock_guard lock(mutex_);
        datesReady = dataReady = 0;
        statuses.clear();
    }

    // Under the lock only.
    int datesReady = 0;
    int dataReady = 0;
    std::vector<std::uint8_t> statuses;

private:
    template <typename F>
    void Note(F change) {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
};

// A client folder with its configuration, code table and the fundamentals cache, and the HTTP test
// server with the sample market's fundamentals tree. The viewer's download centre is the one the
// program uses (its factory); it is freed at the end.
class F10Environment {
public:
    F10Environment() {
        serverFolder_ = folder_.Path() / "server";
        clientFolder_ = folder_.Path() / "client";
        // The shares the tests use (every share's tree takes long under the sanitizers): the bank
        // 600000, 600016 and a general company.
        for (const sim::SampleSecurity& s : market.Securities())
            if (generalCode.empty() && s.kind == common::kKindAShare && s.market == common::kMarketShanghai && !sim::SampleFinancialCompany(s) &&
                !sim::IsSpecialTreatment(s))
                generalCode = s.code;
        files = sim::WriteSampleF10Files(market, serverFolder_, {"600000", "600016", generalCode});
        server = std::make_unique<sim::HttpSimServer>(serverFolder_);
        WriteFile(clientFolder_ / "System" / "Setwell.ini", "[Addresses]\nF10URL=" + server->Url("/") + "\n");
        oldRoot_ = platform::RootFolder();
        platform::SetRootFolder(clientFolder_);
        config = common::CreateSetwellCenterObject();
        config->SetUserNumber(1);
        market.WriteCodeTable(clientFolder_ / "CodeTable.dat");
        codeTable = common::CreateTickerbookObject();
        codeTable->LoadFromFile(clientFolder_ / "CodeTable.dat");
    }
    ~F10Environment() {
        f10::THttpDownCenterFactory::FreeHttpDownCenter();
        server->Stop();
        codeTable.reset();
        config.reset();
        platform::SetRootFolder(oldRoot_);
    }

    void SetOnline(bool online) { config->SetUserNumber(online ? 1 : -3); }

    template <typename Item>
    void Wire(Item& item, PageProbe& probe) {
        probe.Attach(item);
        item.SetCodeTable(codeTable.get());
        item.SetConfig(config.get());
    }

    // Returns once every download queued so far has been answered: a request the centre takes even
    // off line, at the lowest priority, is answered after all of them.
    void Settle() {
        struct State {
            std::mutex m;
            std::condition_variable cv;
            bool done = false;
        };
        auto state = std::make_shared<State>();
        common::TDataReq req;
        req.Context = "Login";
        req.Body = server->Url("/settle/" + std::to_string(++settles_));
        req.Priority = 0;
        req.Callback = common::TReqCallback([state](const std::string&, platform::MemoryStream&) {
            std::lock_guard lock(state->m);
            state->done = true;
            state->cv.notify_all();
        });
        f10::THttpDownCenterFactory::GetHttpDownCenter().AddTask(std::move(req));
        std::unique_lock lock(state->m);
        ASSERT_TRUE(state->cv.wait_for(lock, 30s, [&] { return state->done; }));
    }

    // A file of the tree: its path below the cache root, on the server and in the cache.
    static std::string Related(const std::string& code, std::uint32_t date) {
        return "Stock/GLGS/" + code + "/" + code + "_" + std::to_string(date) + ".F10";
    }
    static std::string RelatedDates(const std::string& code) { return "Stock/GLGS/" + code + "/" + code + "_DateList.F10"; }
    static std::string Audit(const std::string& code) { return "Stock/SJYJ/" + code + "/" + code + "_Audit.F10"; }

    std::filesystem::path ServerFile(const std::string& relative) const { return serverFolder_ / relative; }
    std::filesystem::path CacheFile(const std::string& relative) const { return common::F10CacheFile(relative); }
    std::string ServerBytes(const std::string& relative) const { return ReadFile(ServerFile(relative)); }
    std::string CacheBytes(const std::string& relative) const { return ReadFile(CacheFile(relative)); }
    bool Cached(const std::string& relative) const { return std::filesystem::exists(CacheFile(relative)); }
    void Cache(const std::string& relative, const std::string& bytes) const { WriteFile(CacheFile(relative), bytes); }
    std::size_t Gets(const std::string& relative) const { return server->RequestsFor("/" + relative).size(); }

    std::int64_t InnerCode(const std::string& code, std::uint8_t marketId = common::kMarketShanghai) const {
        return market.Find(code, marketId)->InnerCode();
    }

    sim::SampleMarket market;
    std::string generalCode;  // the first Shanghai share of a general company: the general layouts
    sim::SampleF10Files files;
    std::unique_ptr<sim::HttpSimServer> server;
    std::shared_ptr<common::IL2SetwellCenter> config;
    std::shared_ptr<common::ITickerbook> codeTable;

private:
    TestFolder folder_;
    std::filesystem::path serverFolder_, clientFolder_, oldRoot_;
    int settles_ = 0;
};

}  // namespace f10test
