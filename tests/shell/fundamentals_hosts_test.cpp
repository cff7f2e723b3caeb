// The fundamentals viewer's host binds only what the library it is given offers, and only from
// exactly that file.
#include <gtest/gtest.h>

#include <QApplication>

#include "quote/shell/ControlCenter.h"
#include "quote/shell/fundamentals/FundamentalsHost.h"

namespace {

using velmora::TF10ChildForm;

TEST(FundamentalsHost, LoadsOnlyTheGivenFileAndSkipsWhatItLacks) {
    velmora::TControlCenter& center = *velmora::GetControlCenter();
    const std::filesystem::path viewer = TF10ChildForm::DefaultLibrary();
    ASSERT_TRUE(std::filesystem::exists(viewer)) << "the test program's folder holds the viewer";
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(viewer.parent_path());
    const struct {
        const char* what;
        std::filesystem::path library;
        bool loaded;
    } cases[] = {
        {"missing", viewer.parent_path() / "no-such-library.so", false},
        {"a bare name, although the current folder has it", viewer.filename(), false},
        {"a library without the viewer's exports", OFFLINE_STUB, true},
    };
    for (const auto& c : cases) {
        auto* host = new TF10ChildForm(center, c.library);
        EXPECT_EQ(host->LibraryLoaded(), c.loaded) << c.what;
        EXPECT_EQ(host->windowTitle(), QStringLiteral("资讯档案"));
        // Nothing to call: showing, moving to a module, resizing and closing do nothing.
        host->ShowSecurity(42);
        host->GoToModule(3, 42);
        host->resize(640, 480);
        host->show();
        QApplication::processEvents();
        EXPECT_EQ(host->GetShownSecurity(), 42) << c.what;
        EXPECT_TRUE(host->Panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) << c.what;
        delete host;
    }
    std::filesystem::current_path(cwd);
}

}  // namespace
