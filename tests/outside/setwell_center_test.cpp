// Tests of the configuration centre.
#include "common/SetwellCenter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <thread>

#include "common/PackedStream.h"
#include "outside/TempRoot.h"
#include "platform/Bytes.h"

namespace {

using Centre = common::IL2SetwellCenter;

class SetwellCenterTest : public TempRootTest {
protected:
    std::filesystem::path ConfigFile() const { return root_ / "System" / "Setwell.ini"; }
    // Reads what has reached the disk, not what the centre holds in memory. Tests use it to tell
    // whether a value was stored, and in what form.
    std::string ConfigText() const {
        std::string text;
        platform::ReadWholeFile(ConfigFile(), text);
        return text;
    }
};

// Pins the values a centre hands out when no settings were stored before. The addresses all point
// at this machine, and the session starts offline with account class 'X'.
TEST_F(SetwellCenterTest, NewInstallationRunsAgainstTheLocalSimulators) {
    auto c = common::CreateSetwellCenterObject();
    EXPECT_EQ(c->GetServerList(), std::vector<std::string>{"本地行情=127.0.0.1:27501"});
    EXPECT_EQ(c->GetServerIndex(), 0);
    for (auto url : {c->GetF10URL(), c->GetTextF10URL(), c->GetUpdateURL(), c->GetInfoURL(), c->GetNewsURL(),
                     c->GetWebURL()})
        EXPECT_EQ(url, "http://127.0.0.1:27580/");
    // Unlike the six addresses above, the data address comes without a closing slash, so callers
    // add their own before the path.
    EXPECT_EQ(c->GetDataURL() + "/PrivatePlacement/PrivatePlacement.dat",
              "http://127.0.0.1:27580/PrivatePlacement/PrivatePlacement.dat");
    EXPECT_EQ(c->GetNewsMinePath(), "http://127.0.0.1:27580/NewsMine/");
    EXPECT_EQ(c->GetHotInfoURL(), "");
    EXPECT_EQ(c->GetAppFolder(), root_.string() + "/");
    EXPECT_EQ(c->GetImageFolder(), root_.string() + "/IMG/Kesh/");
    EXPECT_FALSE(c->GetOnline());
    EXPECT_EQ(c->GetAccountClass(), 'X');
    EXPECT_FALSE(c->GetUseProxy());
    EXPECT_EQ(c->GetProxyType(), 4);
    EXPECT_EQ(c->GetColorScheme(), 0);
    EXPECT_EQ(c->GetVersion(), 1);
}

// Every lasting value: a setter, a check of what the getter hands back.
struct Lasting {
    // Shown by SCOPED_TRACE, so that a failure inside the shared loops tells which setting it
    // belongs to.
    const char* name;
    std::function<void(Centre&)> set;
    // Takes the centre as const, so a check can only read. It has to expect exactly the value that
    // set stores, because it runs on the object just written and again on one loaded from the
    // file.
    std::function<void(const Centre&)> check;
};

// One table serves both halves of the round trip, so a new lasting setting needs just one more
// entry. The order matters to a reader of the table: server index 1 means the second of the two
// servers stored by the entry before it.
const std::vector<Lasting>& LastingValues() {
    // Several texts are chosen to be awkward for an ini file: outer spaces, quotes around '=' and
    // ';', backslashes and Chinese characters. Each has to come back unchanged, neither trimmed
    // nor split.
    static const std::vector<Lasting> values = {
        {"use proxy", [](Centre& c) { c.SetUseProxy(true); }, [](const Centre& c) { EXPECT_TRUE(c.GetUseProxy()); }},
        {"proxy type", [](Centre& c) { c.SetProxyType(3); }, [](const Centre& c) { EXPECT_EQ(c.GetProxyType(), 3); }},
        {"proxy host", [](Centre& c) { c.SetProxyHost(" proxy.local "); },
         [](const Centre& c) { EXPECT_EQ(c.GetProxyHost(), " proxy.local "); }},
        {"proxy port", [](Centre& c) { c.SetProxyPort(1080); }, [](const Centre& c) { EXPECT_EQ(c.GetProxyPort(), 1080); }},
        {"proxy user", [](Centre& c) { c.SetProxyUser("用户"); }, [](const Centre& c) { EXPECT_EQ(c.GetProxyUser(), "用户"); }},
        {"proxy password", [](Centre& c) { c.SetProxyPassword("\"p=w;d\""); },
         [](const Centre& c) { EXPECT_EQ(c.GetProxyPassword(), "\"p=w;d\""); }},
        {"proxy auth", [](Centre& c) { c.SetProxyAuth(true); }, [](const Centre& c) { EXPECT_TRUE(c.GetProxyAuth()); }},
        {"app folder", [](Centre& c) { c.SetAppFolder("/opt/velmora/"); },
         [](const Centre& c) { EXPECT_EQ(c.GetAppFolder(), "/opt/velmora/"); }},
        {"image folder", [](Centre& c) { c.SetImageFolder("/opt/velmora/IMG\\Kesh\\"); },
         [](const Centre& c) { EXPECT_EQ(c.GetImageFolder(), "/opt/velmora/IMG\\Kesh\\"); }},
        {"colour scheme", [](Centre& c) { c.SetColorScheme(3); }, [](const Centre& c) { EXPECT_EQ(c.GetColorScheme(), 3); }},
        {"classic style", [](Centre& c) { c.SetClassicStyle(true); },
         [](const Centre& c) { EXPECT_TRUE(c.GetClassicStyle()); }},
        {"level 2 SH", [](Centre& c) { c.SetLevel2SH(false); }, [](const Centre& c) { EXPECT_FALSE(c.GetLevel2SH()); }},
        {"servers", [](Centre& c) { c.SetServerList({"甲=10.0.0.1:7000", "乙=127.0.0.1:27502"}); },
         [](const Centre& c) {
             EXPECT_EQ(c.GetServerList(), (std::vector<std::string>{"甲=10.0.0.1:7000", "乙=127.0.0.1:27502"}));
         }},
        {"server index", [](Centre& c) { c.SetServerIndex(1); }, [](const Centre& c) { EXPECT_EQ(c.GetServerIndex(), 1); }},
    };
    return values;
}

// Stores each value, drops the centre and reads everything back through a new one. The inner block
// matters: while any reference lives, a further one would share its memory, and the file would not
// be tested at all.
TEST_F(SetwellCenterTest, LastingValuesRoundTripThroughTheFile) {
    {
        auto c = common::CreateSetwellCenterObject();
        for (const auto& v : LastingValues()) {
            SCOPED_TRACE(v.name);
            v.set(*c);
            v.check(*c);  // handed back at once
        }
        // Not part of the table above. It is looked up in the file's text further down, which pins
        // the key's name and the form 0 for false.
        c->SetLevel2SZ(false);
        c->SetUserName("trader");
        ASSERT_TRUE(c->SaveConfig());
    }
    auto again = common::CreateSetwellCenterObject();  // the last reference went: read from the file
    for (const auto& v : LastingValues()) {
        SCOPED_TRACE(v.name);
        v.check(*again);
    }
    EXPECT_NE(ConfigText().find("Level2SZ=0"), std::string::npos);
    // A shorter server list leaves no old lines behind; a value stored without SaveConfig is kept
    // when the last reference goes.
    again->SetServerList({"丙=127.0.0.1:1"});
    // The reference must go before the next line creates another. That release is what writes the
    // list, as SaveConfig is not called for it.
    again.reset();
    EXPECT_EQ(common::CreateSetwellCenterObject()->GetServerList(), std::vector<std::string>{"丙=127.0.0.1:1"});
}

// Two references must see one session. A positive user number puts it online. A negative one or
// zero takes it offline, and going offline also resets the account class to 'X'.
TEST_F(SetwellCenterTest, ReferencesShareOneSessionThatFollowsTheUserNumber) {
    auto hub = common::CreateSetwellCenterObject();
    auto viewer = common::CreateSetwellCenterObject();
    hub->SetAccountClass('A');
    // Too large for 32 bits, so a narrower type on the way would show. It is also long enough not
    // to turn up in the file by chance when the text is searched below.
    hub->SetUserNumber(123456789012);
    EXPECT_TRUE(viewer->GetOnline());
    EXPECT_EQ(viewer->GetAccountClass(), 'A');
    hub->SetUserNumber(-3);
    EXPECT_FALSE(viewer->GetOnline());
    EXPECT_EQ(viewer->GetAccountClass(), 'X');
    hub->SetUserNumber(0);
    EXPECT_FALSE(viewer->GetOnline());
    ASSERT_TRUE(hub->SaveConfig());
    EXPECT_EQ(ConfigText().find("123456789012"), std::string::npos);  // the session is not kept
}

// Output is captured before the centre is created and until after it is released, so anything
// printed while loading, saving or closing is covered too.
TEST_F(SetwellCenterTest, PasswordsStayOutOfLogsAndOthersCannotReadTheFile) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        auto c = common::CreateSetwellCenterObject();
        c->SetUserName("trader");
        c->SetPassword("account-secret");
        // Asking to remember the password must not change the outcome: the account password still
        // has to be missing from the file.
        c->SetRememberPassword(true);
        c->SetLoginParams("x=1&xx=2");
        c->SetUserId("u1");
        c->SetProxyPassword("proxy-secret");
        ASSERT_TRUE(c->SaveConfig());
    }
    std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // Both test passwords contain "secret", so one search covers the two of them.
    EXPECT_EQ(printed.find("secret"), std::string::npos);
    std::string text = ConfigText();
    EXPECT_EQ(text.find("account-secret"), std::string::npos);  // the account password is never stored
    // The proxy password does have to survive a restart and stands in the file as plain text,
    // which is why the file's access rights are checked next.
    EXPECT_NE(text.find("proxy-secret"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(ConfigFile().c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode. 0600 lets the owner read and write and gives
    // group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A line break inside a value would end its line in the ini file, and the rest would be read back
// as sections and keys of its own. Such a text has to be refused whole, not cut at the break.
TEST_F(SetwellCenterTest, TextsThatCannotBeStoredChangeNothing) {
    auto c = common::CreateSetwellCenterObject();
    c->SetProxyHost("proxy.local");
    // If it were stored, this would read back as a [Proxy] section that turns the proxy on. The
    // earlier host must stay, and the proxy must stay off.
    c->SetProxyHost("evil\n[Proxy]\nUse=1");
    EXPECT_EQ(c->GetProxyHost(), "proxy.local");
    EXPECT_FALSE(c->GetUseProxy());
    // In a list only the entry with the line break is dropped; its neighbours keep their order.
    c->SetServerList({"a=127.0.0.1:1", "b=x\nCount=99", "c=127.0.0.1:3"});
    EXPECT_EQ(c->GetServerList(), (std::vector<std::string>{"a=127.0.0.1:1", "c=127.0.0.1:3"}));
}

// The base host is a fallback. ApplyBaseHost leaves a list with entries alone, and fills an empty
// one with a single server under the name "默认行情".
TEST_F(SetwellCenterTest, BaseHostFillsOnlyAnEmptyServerList) {
    auto c = common::CreateSetwellCenterObject();
    c->SetBaseHost("127.0.0.1");
    c->ApplyBaseHost();
    EXPECT_EQ(c->GetServerList(), std::vector<std::string>{"本地行情=127.0.0.1:27501"});
    // A new installation already has one server, so the list has to be emptied before the fallback
    // can act.
    c->SetServerList({});
    c->ApplyBaseHost();
    EXPECT_EQ(c->GetServerList(), std::vector<std::string>{"默认行情=127.0.0.1:27501"});
    c->SetServerList({});
    // A host that brings its own port keeps it. Without one, as in the case above, 27501 is added.
    c->SetBaseHost("127.0.0.1:27999");
    c->ApplyBaseHost();
    EXPECT_EQ(c->GetServerList(), std::vector<std::string>{"默认行情=127.0.0.1:27999"});
}

TEST_F(SetwellCenterTest, ProgramSettingsHaveDefaultsTheFileMayReplace) {
    using common::ProgramSetting;
    {
        auto c = common::CreateSetwellCenterObject();
        EXPECT_EQ(c->GetProgramSetting(ProgramSetting::LoginAccountName), "tolam8361");
        EXPECT_EQ(c->GetProgramSetting(ProgramSetting::LoginAccountPassword), "583716");
        EXPECT_EQ(c->GetProgramSetting(ProgramSetting::WebTokenKey), "Tq3Wm8Zc");
        EXPECT_EQ(c->GetProgramSetting(ProgramSetting::DefaultMarketHost), "127.0.0.1");
        EXPECT_TRUE(c->GetProgramSetting(ProgramSetting::RegisterPageURL).ends_with("/register.faces"));
        // Count only marks the end of the settings, so asking for it must give an empty text
        // instead of reading past the defaults.
        EXPECT_EQ(c->GetProgramSetting(ProgramSetting::Count), "");
        c->SaveConfig();
    }
    // Reading a default writes nothing: the password is not put into the file.
    EXPECT_EQ(ConfigText().find("583716"), std::string::npos);
    // Replaces the whole file, after the block above has released its centre. Only two keys are
    // given, so the login password, which is missing here, must still come from its default.
    std::string text = "[Program]\nLoginAccountName=trader\nWebInfoHost=http://127.0.0.1:9\n";
    ASSERT_TRUE(platform::WriteFileAtomic(ConfigFile(), text.data(), text.size()));
    auto c = common::CreateSetwellCenterObject();
    EXPECT_EQ(c->GetProgramSetting(ProgramSetting::LoginAccountName), "trader");
    EXPECT_EQ(c->GetProgramSetting(ProgramSetting::WebInfoHost), "http://127.0.0.1:9");
    EXPECT_EQ(c->GetProgramSetting(ProgramSetting::LoginAccountPassword), "583716");
}

// The version is the stamp at the head of the packed version list. The bytes 0x41 0x01, low byte
// first, are 0x0141, or 65 + 256 = 321.
TEST_F(SetwellCenterTest, VersionComesFromTheInstalledVersionList) {
    auto c = common::CreateSetwellCenterObject();
    platform::Bytes list = {0x41, 0x01, 0x00, 0x00};  // stamp 321, no records
    ASSERT_TRUE(common::PackStreamToFile(platform::MemoryStream(list), root_ / "System" / "FileV2.dat",
                                         common::PackLevel::Default));
    // The path is given in Windows form. It must lead to the file just written below the test's
    // root folder.
    c->LoadVersionList(".\\System\\FileV2.dat");
    EXPECT_EQ(c->GetVersion(), 321);
    // A list that cannot be read must bring the version back to 1, and not leave the 321 of the
    // load before.
    c->LoadVersionList(".\\System\\Missing.dat");
    EXPECT_EQ(c->GetVersion(), 1);
}

TEST_F(SetwellCenterTest, ThreadsReadAndWriteAtOnce) {
    auto c = common::CreateSetwellCenterObject();
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i) {
            c->SetProxyHost("host" + std::to_string(i));
            c->SetProxyPort(i);
            // Odd rounds go online and even ones offline, so the session keeps changing under the
            // reader.
            c->SetUserNumber(i % 2 ? i : -3);
            c->SetServerList({"s=127.0.0.1:" + std::to_string(i)});
            // Saves in rounds 0, 100 and 200, so writing the file also runs against the reads.
            if (i % 100 == 0) c->SaveConfig();
        }
    });
    // Created while the writer may already be running: taking another reference has to work in the
    // middle of changes as well.
    auto reader = common::CreateSetwellCenterObject();
    for (int i = 0; i < 300; ++i) {
        const std::string host = reader->GetProxyHost();  // once: the writer may store between two reads
        // The reader may see no host yet or one of the writer's, but never a mixture. rfind with
        // position 0 tests for the prefix without searching the rest of the text.
        EXPECT_EQ(host.rfind("host", 0) == 0 || host.empty(), true);
        reader->GetOnline();
        // Both the default list and each of the writer's lists hold one server, so two would mean
        // that a half-replaced list was seen.
        EXPECT_LE(reader->GetServerList().size(), 1u);
        reader->GetProxyPort();
    }
    // The last round is 299, and its host is certain to be visible only once the writer has been
    // joined.
    writer.join();
    EXPECT_EQ(reader->GetProxyHost(), "host299");
    EXPECT_TRUE(c->SaveConfig());
}

}  // namespace
