// The single-file download: its results, the file it keeps or replaces, the window that waits.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>
#include <sys/stat.h>

#include "UpdateTestSupport.h"
#include "common/download/UpdaterDownloads.h"
#include "update/library/OneFileDownload.h"

namespace {

namespace fs = std::filesystem;
using updatetest::ProcessUntil;

// The configuration's on-line flag; everything else as the configuration centre's defaults.
class Config final : public common::ICommonConfigCenter {
public:
    // The cases switch this directly; the setters below ignore what they are given.
    bool online = true;
    bool GetOnline() const override { return online; }
    void SetUserNumber(std::int64_t) override {}
    void SetUserName(std::string_view) override {}
    void SetPassword(std::string_view) override {}
    void SetRememberPassword(bool) override {}
    char GetAccountClass() const override { return 'A'; }
    void SetAccountClass(char) override {}
    void SetLoginParams(std::string_view) override {}
    int GetVersion() const override { return 1; }
    // Without a proxy the requests go straight to the test server.
    bool GetUseProxy() const override { return false; }
    void SetUseProxy(bool) override {}
    int GetProxyType() const override { return 4; }
    void SetProxyType(int) override {}
    std::string GetProxyHost() const override { return ""; }
    void SetProxyHost(std::string_view) override {}
    int GetProxyPort() const override { return 0; }
    void SetProxyPort(int) override {}
    std::string GetProxyUser() const override { return ""; }
    void SetProxyUser(std::string_view) override {}
    std::string GetProxyPassword() const override { return ""; }
    void SetProxyPassword(std::string_view) override {}
    bool GetProxyAuth() const override { return false; }
    void SetProxyAuth(bool) override {}
    std::string GetAppFolder() const override { return ""; }
    void SetAppFolder(std::string_view) override {}
    std::string GetUpdateURL() const override { return ""; }
};

class OneFileDownloadTest : public updatetest::UpdateServerTest {
protected:
    // Blocks until the download has ended and returns its result: 1 when the file was stored, 0
    // otherwise.
    int Download(const std::string& address, const std::string& file, const char* module = "行情模块") {
        return updater::DownloadOneFile(config_, address, file, module, common::UpdaterHttpOptions());
    }
    Config config_;
};

TEST_F(OneFileDownloadTest, ResultsAndTheFileTheyLeave) {
    // 300 * 1024 = 307200 bytes, so the content check also covers a body much larger than a single
    // network read.
    const std::string body(300 * 1024, 'm');
    WriteFile(web_ / "mod.bin", body);
    WriteFile(web_ / "short.bin", std::string(100000, 's'));
    // The list below calls this a body shorter than announced: only part of the 100000 bytes
    // arrives in a reply, and a partial file must not replace the old one.
    http_->CutAlways("/short.bin", 2000);
    const auto target = program_ / "Data/mod.bin";
    // In every case that gives 0 the target must still read "old", whether the download was never
    // started or broke off.
    struct Case {
        const char* what;
        bool online;
        std::string address;
        std::string file;
        int result;
        std::string content;  // of the target afterwards
    };
    const Case cases[] = {
        {"offline", false, http_->Url("/mod.bin"), target.string(), 0, "old"},
        {"no address", true, "", target.string(), 0, "old"},
        {"no file name", true, http_->Url("/mod.bin"), "", 0, "old"},
        {"missing on the server", true, http_->Url("/none.bin"), target.string(), 0, "old"},
        {"a body shorter than announced", true, http_->Url("/short.bin"), target.string(), 0, "old"},
        {"downloaded over a read-only file", true, http_->Url("/mod.bin"), target.string(), 1, body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(target, "old");
        ::chmod(target.c_str(), 0444);
        // Read by GetOnline through config_, so it has to be set before Download is called.
        config_.online = c.online;
        EXPECT_EQ(Download(c.address, c.file), c.result);
        // The last case succeeds although the target has mode 0444, which an ordinary user cannot
        // open for writing; the new content has to take the file's place instead.
        EXPECT_EQ(ReadFile(target), c.content);
    }
}

TEST_F(OneFileDownloadTest, TheWindowShowsTheModuleAndClosesOnlyWithTheResult) {
    WriteFile(web_ / "slow.bin", std::string(100000, 's'));
    http_->StallAlways("/slow.bin", 1000);
    common::THttpClientOptions http = common::UpdaterHttpOptions();
    // A stalled reply is given up after 300 ms without data, and a single fruitless resume is
    // allowed, so the failure comes quickly instead of after the default times.
    http.ReadTimeout = std::chrono::milliseconds(300);
    http.MaxFruitlessResumes = 1;
    updater::TfrmDownLoadFile window(http_->Url("/slow.bin"), program_ / "slow.bin", "行情模块", &config_, http);
    EXPECT_EQ(window.DescriptionLabel()->text(), QStringLiteral("模块名称：行情模块"));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    window.show();
    // Both ways out are tried, since QDialog takes the Escape key through reject and the window's
    // close button through close.
    window.close();
    window.reject();
    EXPECT_TRUE(window.isVisible());  // the download has not reported yet
    // The failure is reported through the event loop, and only that report may hide the window.
    ASSERT_TRUE(ProcessUntil([&] { return window.Reported(); }));
    EXPECT_FALSE(window.isVisible());
    // Rejected here stands for the failed download; the earlier close and reject calls did not end
    // the dialog.
    EXPECT_EQ(window.result(), QDialog::Rejected);
    // What had arrived before the stall is not left under the target's name.
    EXPECT_FALSE(fs::exists(program_ / "slow.bin"));
}

}  // namespace
