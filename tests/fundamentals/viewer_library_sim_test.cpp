// The viewer library with a page folder of the tests, against the HTTP test server: a page fills
// from the server through the library, and the host's order ends clean with downloads queued
// and one running when the library is destroyed and unloaded.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

#include "common/F10Viewer.h"
#include "fundamentals/core/F10Texts.h"
#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals_core/F10ItemsHarness.h"

using viewertest::ProcessUntil;

namespace {

class LibraryOnSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallQtMessageLoop();
        handle_ = dlopen(CORVANE_TEST_PAGES_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        wizard_->SetTickerbook(env_.codeTable);
        panel_.show();
    }
    void TearDown() override {
        if (!handle_) return;
        Procedure(common::kDestroyF10Name)();
        EXPECT_EQ(dlclose(handle_), 0);
    }

    template <class F>
    F Find(const char* name) const {
        return reinterpret_cast<F>(dlsym(handle_, name));
    }
    common::TF10Procedure Procedure(const char* name) const { return Find<common::TF10Procedure>(name); }
    // The host's order up to its first security.
    void Start(std::int64_t code) {
        Find<common::TF10Initialization>(common::kF10InitializationName)(0, panel_.Handle(), wizard_, env_.codeTable,
                                                                          env_.config);
        Procedure(common::kF10ResetProxyServerName)();
        Find<common::TF10ShowInnerCode>(common::kF10ShowInnerCodeName)(code);
        Procedure(common::kF10ChangeWindowPosName)();
    }
    void GoTo(std::int64_t code, std::uint32_t module) {
        Find<common::TF10GoToModule>(common::kF10GoToModuleName)(code, module);
    }
    QTreeWidget* List() const { return panel_.findChild<QTreeWidget*>("lstInfo"); }
    QComboBox* Dates() const { return panel_.findChild<QComboBox*>("comboDateList"); }

    f10test::F10Environment env_;
    std::shared_ptr<common::IHintwisp> wizard_ = common::CreateHintwispObject();
    viewertest::HostPanel panel_;
    void* handle_ = nullptr;
};

TEST_F(LibraryOnSimulator, APageFillsFromTheServerThroughTheLibrary) {
    const std::int64_t pufa = env_.InnerCode("600000");
    Start(pufa);
    GoTo(pufa, 8);
    ASSERT_TRUE(ProcessUntil([&] { return List() && List()->topLevelItemCount() > 0; }, 30000));
    ASSERT_EQ(Dates()->count(), static_cast<int>(env_.files.reportDates.size()));
    EXPECT_EQ(Dates()->itemText(0).toStdString(), f10::TTimeUtil::IntToDateText(env_.files.reportDates.front()));
    EXPECT_FALSE(List()->topLevelItem(0)->text(0).isEmpty());
    EXPECT_TRUE(List()->topLevelItem(0)->text(1).endsWith('%'));
    EXPECT_TRUE(env_.Cached(f10test::F10Environment::RelatedDates("600000")));
}

TEST_F(LibraryOnSimulator, RefreshDownloadsThePageAgainAndNavigateGoesToTheStartPage) {
    const std::int64_t pufa = env_.InnerCode("600000");
    Start(pufa);
    GoTo(pufa, 8);
    ASSERT_TRUE(ProcessUntil([&] { return List() && List()->topLevelItemCount() > 0; }, 30000));
    const std::string report = f10test::F10Environment::Related("600000", env_.files.reportDates.front());
    ASSERT_TRUE(ProcessUntil([&] { return env_.Gets(report) == 1; }, 30000));
    Procedure(common::kF10RefreshDataName)();  // a forced new download of the report shown
    ASSERT_TRUE(ProcessUntil([&] { return env_.Gets(report) == 2; }, 30000));

    Procedure(common::kF10GotoNavigateName)();
    QWidget* stock = panel_.findChild<QWidget*>("TStockFrm");
    EXPECT_EQ(stock->findChild<QLabel*>("lblItemName")->text(), QStringLiteral("快速导航："));
    EXPECT_NE(stock->findChild<QWidget*>("btnGSGK"), nullptr);
    EXPECT_TRUE(stock->findChild<QWidget*>("btnGSGK")->isVisible());
}

TEST_F(LibraryOnSimulator, DestroyEndsWithDownloadsQueuedAndOneRunning) {
    const std::string stalled = "/" + f10test::F10Environment::RelatedDates("600000");
    env_.server->StallAlways(stalled, 10);
    const std::int64_t pufa = env_.InnerCode("600000");
    Start(pufa);
    GoTo(pufa, 8);  // its date list stalls on the worker
    ASSERT_TRUE(ProcessUntil([&] { return !env_.server->RequestsFor(stalled).empty(); }, 30000));
    // More securities on the same page: their date lists queue behind the stalled one.
    int queued = 0;
    for (const sim::SampleSecurity& s : env_.market.Securities()) {
        if (s.kind != common::kKindAShare || s.code == "600000" || ++queued > 4) continue;
        GoTo(s.InnerCode(), 8);
    }
    ASSERT_GE(queued, 4);
    Procedure(common::kDestroyF10Name)();
    EXPECT_TRUE(panel_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(dlclose(handle_), 0);  // nothing of the library may run from here on
    handle_ = nullptr;
    // The queued date lists were never asked for.
    EXPECT_EQ(env_.server->Requests().size(), env_.server->RequestsFor(stalled).size());
}

}  // namespace
