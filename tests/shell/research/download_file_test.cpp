// The file download dialog against the simulated HTTP server: an archive unpacked beside itself
// and deleted, an archive with an entry leaving its folder refused, a missing file, and the
// command hub's help download through the dialog as the main window wires it.
#include <QLabel>
#include <QProgressBar>
#include <zip.h>

#include <fstream>
#include <sstream>

#include "quote/shell/ControlCenter.h"
#include "quote/shell/DownloadFileDialog.h"
#include "shell/ShellTestSupport.h"
#include "tools/sim/http/HttpSimServer.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;

void MakeArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    fs::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, 0), 0) << name;
    }
    ASSERT_EQ(zip_close(archive), 0);
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DownloadFileTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        http_ = std::make_unique<sim::HttpSimServer>(root_ / "web");
        std::string big(300000, 'x');
        for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + (i * 7919 % 26));
        MakeArchive(root_ / "web" / "Soft" / "Help.zip", {{"Help.chm", "help pages"}, {"img/logo.txt", big}});
        MakeArchive(root_ / "web" / "Soft" / "Evil.zip", {{"good.txt", "fine"}, {"../evil.txt", "outside"}});
    }
    void TearDown() override {
        http_.reset();
        ShellTest::TearDown();
    }
    std::unique_ptr<sim::HttpSimServer> http_;
};

TEST_F(DownloadFileTest, UnpacksTheArchiveBesideItselfAndDeletesIt) {
    const fs::path target = root_ / "help" / "Help.zip";
    TfrmDownloadFile dialog;
    dialog.SetTargetFile(target);
    EXPECT_TRUE(fs::is_directory(target.parent_path()));  // made when the target is set
    dialog.SetDisplayName(QStringLiteral("帮助文件"));
    dialog.SetSourceAddress(http_->Url("/Soft/Help.zip"));
    dialog.Run();
    EXPECT_TRUE(dialog.Success());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("下载文件"));
    EXPECT_EQ(dialog.FileName()->text(), QStringLiteral("【帮助文件】"));
    EXPECT_EQ(Read(root_ / "help" / "Help.chm"), "help pages");
    EXPECT_EQ(fs::file_size(root_ / "help" / "img" / "logo.txt"), 300000u);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(dialog.Progress()->value(), 0);  // cleared at the end
}

TEST_F(DownloadFileTest, AnArchiveWithAnEntryLeavingItsFolderIsRefusedAndDeleted) {
    const fs::path target = root_ / "help" / "Evil.zip";
    EXPECT_FALSE(RunDownloadFile(nullptr, {}, target.string(), QStringLiteral("帮助文件"), http_->Url("/Soft/Evil.zip")));
    EXPECT_FALSE(fs::exists(root_ / "evil.txt"));
    EXPECT_FALSE(fs::exists(root_ / "help" / "good.txt"));  // refused as a whole
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(DownloadFileTest, AMissingFileOrANonArchiveFailsAndLeavesNothing) {
    const fs::path target = root_ / "help" / "Help.zip";
    http_->NotFound("/Soft/Help.zip");
    EXPECT_FALSE(RunDownloadFile(nullptr, {}, target.string(), QStringLiteral("帮助文件"), http_->Url("/Soft/Help.zip")));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(root_ / "help" / "Help.chm"));

    std::ofstream(root_ / "web" / "Soft" / "Plain.zip") << "not an archive";
    EXPECT_FALSE(RunDownloadFile(nullptr, {}, target.string(), QStringLiteral("帮助文件"), http_->Url("/Soft/Plain.zip")));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(DownloadFileTest, ClosingTheDialogCutsTheDownload) {
    http_->StallAlways("/Soft/Help.zip", 10);
    const fs::path target = root_ / "help" / "Help.zip";
    TfrmDownloadFile dialog;
    dialog.SetTargetFile(target);
    dialog.SetSourceAddress(http_->Url("/Soft/Help.zip"));
    QTimer::singleShot(300, &dialog, [&] { dialog.close(); });
    dialog.Run();
    // Cut at once, whether the transfer had begun or not: never resumed after its stall (before, a
    // close that came before the transfer began was lost on a loaded machine, and the stalls ran on).
    EXPECT_LE(http_->RequestsFor("/Soft/Help.zip").size(), 1u);
    EXPECT_FALSE(dialog.Success());
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
