// The frame registry as the viewer library fills it: every page a container can show is
// registered by a page folder, and asking for a page nobody registered is a programming error.
#include <gtest/gtest.h>

#include <memory>

#include "common/Contracts.h"
#include "fundamentals/ViewerTestSupport.h"
#include "fundamentals/core/download/F10DownCentres.h"
#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/Containers.h"
#include "fundamentals/viewer/FrameRegistry.h"
#include "fundamentals/viewer/library/PageFolders.h"

using namespace corvane;

namespace {

class RegistryTest : public viewertest::ViewerTest {
protected:
    void TearDown() override {
        f10::THttpDownCenterFactory::FreeHttpDownCenter();
        f10::THttpBlockDownCenterFactory::FreeHttpBlockDownCenter();
        ViewerTest::TearDown();
    }
};

// Each action of each container (the fund's holds the money-market fund's yield page as well),
// and each start page built from a module, finds its page in the registry of the library; a
// module page carries its number, a family page the family and the number its kind gives.
TEST_F(RegistryTest, EveryContainersActionsFindTheirRegisteredPages) {
    TFrameRegistry registry;
    RegisterPageFolders(registry);
    int pages = 0;
    for (int form = 0; form < kFormCount; ++form) {
        const TContainerPlan& plan = ContainerPlanOf(static_cast<TFormKind>(form));
        SCOPED_TRACE(plan.name);
        if (plan.start.buttons.empty()) {
            ASSERT_TRUE(registry.HasModule(plan.start.module)) << int(plan.start.module);
            EXPECT_EQ(registry.CreateModule(plan.start.module)->Module(), plan.start.module);
        }
        for (const TActionPlan& action : plan.actions) {
            SCOPED_TRACE(action.name);
            if (action.page == TActionPage::Module) {
                ASSERT_TRUE(registry.HasModule(action.module)) << int(action.module);
                std::unique_ptr<TChildBaseFrame> page = registry.CreateModule(action.module);
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->Module(), action.module);
                ++pages;
            } else if (action.page == TActionPage::Family) {
                ASSERT_TRUE(registry.HasFamily(action.family)) << int(action.family);
                std::unique_ptr<TChildBaseFrame> page = registry.CreateFamily(action.family);
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->Family(), action.family);
                page->SetKind(action.kind);
                EXPECT_EQ(page->Module(), action.module) << action.kind;
                ++pages;
            }
        }
    }
    EXPECT_GT(pages, 0);
}

TEST_F(RegistryTest, APageNobodyRegisteredIsAProgrammingError) {
    TFrameRegistry registry;
    registry.RegisterModule(2, [] { return std::make_unique<TChildBaseFrame>(); });
    EXPECT_NE(registry.CreateModule(2), nullptr);
    if (!common::kContractsChecked) {
        EXPECT_EQ(registry.CreateModule(13), nullptr);
        EXPECT_EQ(registry.CreateFamily(TPageFamily::News), nullptr);
        return;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(registry.CreateModule(13), "contract broken: HasModule");
    EXPECT_DEATH(registry.CreateFamily(TPageFamily::News), "contract broken: HasFamily");
}

}  // namespace
