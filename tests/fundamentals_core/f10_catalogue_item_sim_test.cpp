// The catalogue-then-content item against the HTTP test server: what is fetched, when, and what
// the page is told.
#include "fundamentals/core/items/CatalogueItems.h"
#include "fundamentals_core/F10Fixtures.h"
#include "fundamentals_core/F10ItemsHarness.h"
#include "platform/GbText.h"

using namespace f10test;
using f10::kStatusData;
using f10::kStatusEmpty;

namespace {

// These strings are built in declaration order, each from the ones above it, so the code must stay
// first. The titles path comes to Stock/RCGG/600000/600000_Titles.F10, and the tests look up
// request counts under exactly that text.
const std::string kCode = "600000";
const std::string kFolder = "Stock/RCGG/" + kCode + "/";
const std::string kTitlesFile = kFolder + kCode + "_Titles.F10";
// For 1002 this gives Stock/RCGG/600000/600000_1002_Content.F10. It is spelled out apart from the
// item's file table, so a wrong path requested by the item shows up as a count of zero here.
std::string ContentFile(int id) { return kFolder + kCode + "_" + std::to_string(id) + "_Content.F10"; }

// The company documents' shape and, on the same files, the fund issue pages' shape (the catalogue
// in mode 2, refreshed with the document).
const f10::TCatalogueFiles kDocuments{.Folder = "Stock/RCGG", .FileClass = 10, .CatalogueKind = 17,
                                      .CatalogueFile = "%s_Titles.F10", .ContentKind = 18};
// Folder, class, kinds and file name equal those of kDocuments, so a difference in request counts
// between the two comes from the catalogue mode and RefreshCatalogue alone.
const f10::TCatalogueFiles kIssueShape{.Folder = "Stock/RCGG", .FileClass = 10, .CatalogueKind = 17,
                                       .CatalogueFile = "%s_Titles.F10",
                                       .CatalogueMode = f10::kFetchCacheThenFresh, .ContentKind = 18,
                                       .RefreshCatalogue = true};

using DocumentsItem = f10::TCatalogueItem<f10::TStockGSWDTitleData>;

// By default HasData stays unset, and then the catalogue's arrival reports no status. With the
// flag, a catalogue that has at least one title reports data by itself, before a document is
// chosen.
f10::TF10ItemPtr<DocumentsItem> NewItem(const f10::TCatalogueFiles& files, bool catalogueSetsStatus = false) {
    f10::TRecordDecoder<f10::TStockGSWDTitleData> catalogue{f10::TStockGSWDFile::LoadTitles, nullptr};
    if (catalogueSetsStatus) catalogue.HasData = [](const f10::TStockGSWDTitleData& r) { return !r.Titles.empty(); };
    return f10::MakeItem<DocumentsItem>(files, catalogue, f10::TStockGSWDFile::LoadContent);
}

// The counters are atomic and the list is locked, so the item may call back from a thread other
// than the test's. Read the list through Statuses(), which copies it under the lock; the bare
// member has no such protection.
struct Events {
    std::atomic<int> catalogue{0};
    std::atomic<int> content{0};
    std::vector<std::uint8_t> statuses;
    std::mutex m;
    std::vector<std::uint8_t> Statuses() {
        std::lock_guard lock(m);
        return statuses;
    }
};

// Call this before the first code is set, or early notifications go uncounted. The code table and
// config are passed as raw pointers that env holds, which is why each test declares env before the
// item: it is then destroyed after it.
void Wire(F10Environment& env, DocumentsItem& item, Events& events) {
    item.SetCodeTable(env.codeTable.get());
    item.SetConfig(env.config.get());
    item.SetOnStatus([&events](std::uint8_t s) {
        std::lock_guard lock(events.m);
        events.statuses.push_back(s);
    });
    item.SetOnCatalogueReady([&events](f10::TF10DataItem&) { ++events.catalogue; });
    item.SetOnContentReady([&events](f10::TF10DataItem&) { ++events.content; });
}

}  // namespace

TEST(CatalogueItem, CatalogueThenChosenDocumentFromCacheOnceFetched) {
    F10Environment env;
    auto item = NewItem(kDocuments);
    Events events;
    Wire(env, *item, events);

    item->SetInnerCode(env.InnerCode(kCode));
    env.Settle();
    EXPECT_EQ(env.Gets(kTitlesFile), 1u);
    const auto catalogue = item->Catalog();
    ASSERT_EQ(catalogue->Titles.size(), 3u);
    EXPECT_EQ(catalogue->Titles[1].DocumentNo, 1002);
    EXPECT_TRUE(events.Statuses().empty()) << "the catalogue leaves the status to the document";

    item->SelectDocument(1002);
    env.Settle();
    EXPECT_EQ(env.Gets(ContentFile(1002)), 1u);
    EXPECT_EQ(item->CurrentDocument(), 1002);
    EXPECT_NE(platform::GbToUtf8(item->Content()->Text).find("公告正文"), std::string::npos);
    EXPECT_EQ(events.Statuses().back(), kStatusData);
    EXPECT_TRUE(env.Cached(ContentFile(1002)));

    // A document once fetched is read from the cache; the catalogue comes fresh on each security.
    item->SelectDocument(1001);
    env.Settle();
    // 1002 is chosen again only after 1001 has loaded, so a count that stays at 1 shows the cache
    // answering, not the item still holding its last document.
    item->SelectDocument(1002);
    env.Settle();
    EXPECT_EQ(env.Gets(ContentFile(1002)), 1u);
    EXPECT_EQ(env.Gets(ContentFile(1001)), 1u);
    // The code is the same as before, yet setting it counts as a new security: the titles are
    // fetched again and the choice goes back to 0.
    item->SetInnerCode(env.InnerCode(kCode));
    env.Settle();
    EXPECT_EQ(env.Gets(kTitlesFile), 2u);
    EXPECT_EQ(item->CurrentDocument(), 0) << "a new security forgets the chosen document";
}

TEST(CatalogueItem, RefreshTable) {
    // Both counts are totals over the first load and the Refresh. A chosen document gives 2, one
    // fetch for the selection and one for the refresh, which does not settle for the cached copy.
    // The titles reach 2 only for the issue shape.
    struct Row {
        const char* name;
        const f10::TCatalogueFiles* files;
        bool choose;
        std::size_t titleGets, contentGets;
    } rows[] = {
        // Nothing chosen: no document is asked for (no file "0_Content" exists).
        {"documents, nothing chosen", &kDocuments, false, 1, 0},
        {"documents, chosen", &kDocuments, true, 1, 2},
        {"issue shape, nothing chosen", &kIssueShape, false, 2, 0},
        {"issue shape, chosen", &kIssueShape, true, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        F10Environment env;
        auto item = NewItem(*row.files);
        Events events;
        Wire(env, *item, events);
        item->SetInnerCode(env.InnerCode(kCode));
        env.Settle();
        if (row.choose) item->SelectDocument(1003);
        env.Settle();
        item->Refresh();
        env.Settle();
        EXPECT_EQ(env.Gets(kTitlesFile), row.titleGets);
        EXPECT_EQ(env.Gets(ContentFile(1003)), row.contentGets);
        EXPECT_EQ(env.Gets(ContentFile(0)), 0u);
    }
}

TEST(CatalogueItem, StatusOfCatalogueAndOfAnEmptyDocument) {
    F10Environment env;
    // A cached document of length 0 (class 10 kind 18: two words, a zero length) is no data.
    env.Cache(ContentFile(1001), [] {
        const auto bytes = Pack(Cat({Header(10, 18), U32(7), U32(8), U32(0)}));
        // The iterator pair carries over the zero bytes of the packed words; a string built from a
        // plain character pointer would end at the first of them.
        return std::string(bytes.begin(), bytes.end());
    }());
    auto item = NewItem(kDocuments, true);
    Events events;
    Wire(env, *item, events);
    item->SetInnerCode(env.InnerCode(kCode));
    env.Settle();
    EXPECT_EQ(events.Statuses(), std::vector<std::uint8_t>{kStatusData}) << "a catalogue with titles is data";
    item->SelectDocument(1001);
    env.Settle();
    // No request means that the cached file was taken as the answer: a document of length zero is
    // a valid result and not a cache miss.
    EXPECT_EQ(env.Gets(ContentFile(1001)), 0u);
    EXPECT_TRUE(item->Content()->Text.empty());
    EXPECT_EQ(events.Statuses().back(), kStatusEmpty);
}

TEST(CatalogueItem, UnsafeOrEmptyCodeTextOrNoFilesRequestNothing) {
    // These texts would leave the file path without a code or change its folders. Selecting and
    // refreshing are tried too, because either could start a request of its own.
    for (std::string_view code : {"", "..", "60/000", "600000\\x"}) {
        SCOPED_TRACE(std::string(code));
        F10Environment env;
        auto item = NewItem(kDocuments);
        Events events;
        Wire(env, *item, events);
        item->SetCode(code);
        item->SelectDocument(1001);
        item->Refresh();
        env.Settle();
        EXPECT_TRUE(env.server->Requests().size() <= 1u) << "only the test's own settling request";
        // The whole list is compared, so the three calls together must report empty exactly once.
        EXPECT_EQ(events.Statuses(), std::vector<std::uint8_t>{kStatusEmpty});
        EXPECT_GE(events.catalogue.load(), 1);
    }
    // A page without a kind: the item only clears.
    F10Environment env;
    auto item = NewItem(f10::TCatalogueFiles{});
    Events events;
    Wire(env, *item, events);
    item->SetInnerCode(env.InnerCode(kCode));
    env.Settle();
    EXPECT_EQ(env.server->Requests().size(), 1u);
    // Without files the page still gets one catalogue and one content notification, enough to
    // clear its view, but no status.
    EXPECT_TRUE(events.Statuses().empty());
    EXPECT_EQ(events.catalogue.load(), 1);
    EXPECT_EQ(events.content.load(), 1);
    // Then the files of a kind are set: the next security asks for them.
    item->SetFiles(kDocuments);
    item->SetInnerCode(env.InnerCode(kCode));
    env.Settle();
    EXPECT_EQ(env.Gets(kTitlesFile), 1u);
}
