// Parameter files: reading, sorting, the user copy, saving, name cycling, clamping and the shipped file.
#include <gtest/gtest.h>

#include <set>

#include "charts/ChartsTestSupport.h"
#include "platform/GbText.h"
#include "quote/charts/technical/TechEngine.h"
#include "quote/charts/technical/TechParam.h"

using namespace velmora::charts;
using namespace chartstest;

namespace {

// GB2312 bytes of the texts used below.
const std::string kMacdName = "\xD6\xB8\xCA\xFD\xC6\xBD\xBB\xAC";             // 指数平滑
const std::string kSixChars = "\xB6\xCC\xCF\xDF\xBE\xF9\xCF\xDF\xD7\xE9\xB1\xF0";  // 短线均线组别 (12 bytes)

// Sorting moves these sections, so tests that index the loaded set use the sorted places: 0 MA1, 1
// MA2, 2 VOLMA, 3 ASI, 4 Boll, 5 macd.
const std::string kFile =
    "[macd]\r\nFullName=" + kMacdName + "\r\nParamSet=SHORT[12],LONG[x26],\"MID SIGNAL[9]\",NOBRACKET\r\n"
    "Labels=DIF,DEA," + kSixChars + "\r\nCoorAttr=f\r\nNote=kept\r\n\r\n"
    "[MA2]\r\nParamSet=ABCDEFGHIJKL[7]\r\nLabels=G2\r\nCoorAttr=W\r\n\r\n"
    "[Boll]\r\nFullName=B\r\nLabels=MID\r\n\r\n"
    "[MA1]\r\nParamSet=N1[5]\r\nLabels=G1\r\n\r\n"
    "[VOLMA]\r\nParamSet=N1[5],N2[10],N3[20]\r\n\r\n"
    "[ASI]\r\n";

TEST(TechParamFile, SectionsKeysAndItemsAsTheFileSaysThem) {
    TempFolder folder;
    folder.Write("techparam.cfg", kFile);
    const TTechParamSet set = TTechParam::LoadFromFile(folder.Path() / "techparam.cfg");
    // Moving-average groups, then the volume averages, then the rest without regard to case.
    std::vector<std::string> names;
    for (const auto& s : set) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"MA1", "MA2", "VOLMA", "ASI", "Boll", "macd"}));

    const TTechParamData& macd = set[5];
    EXPECT_EQ(macd.fullName, kMacdName);
    EXPECT_EQ(macd.coorAttr, "f");
    // Four items in, four out: an item that cannot be read still takes its place, so the
    // parameters after it keep their index.
    ASSERT_EQ(macd.params.size(), 4u);
    EXPECT_EQ(macd.params[0], (TTechParamItem{"SHORT", 12}));
    EXPECT_EQ(macd.params[1], (TTechParamItem{"LONG", 0}));  // not a number
    EXPECT_EQ(macd.params[2], (TTechParamItem{"MID SIGNAL", 9}));  // quoted item keeps its blank
    EXPECT_EQ(macd.params[3], (TTechParamItem{"", 0}));  // no bracket
    ASSERT_EQ(macd.labels.size(), 3u);
    EXPECT_EQ(macd.labels[2].text, kSixChars.substr(0, 10));  // five characters, never half of one
    EXPECT_EQ(set[1].params[0], (TTechParamItem{"ABCDEFGHIJ", 7}));  // 12 characters cut to 10
    EXPECT_TRUE(set[4].params.empty());  // Boll has no ParamSet
    EXPECT_TRUE(set[3].labels.empty());
}

TEST(TechParamFile, CommaTextSplitsAndJoinsLikeTheFiles) {
    // A blank outside quotes separates items as a comma does, and a comma followed by a blank
    // counts once. Inside quotes both are plain text and a doubled quote stands for one. A
    // trailing comma leaves an empty last item, while an empty text has no items. The rows with a
    // NUL state their length, 13 and 1, because a string built from the bare literal would end
    // before it.
    struct Case {
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b, c", {"a", "b", "c"}},
        {"\"a b\",\"say \"\"hi\"\"\"", {"a b", "say \"hi\""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"", {}},
        {std::string("N1[5],\0N2[10]", 13), {"N1[5]", ""}},  // a NUL ends the text
        {std::string("\0", 1), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
    // Joining quotes the items that splitting would otherwise break, those with a blank, a comma
    // or a quote; N[5] stays bare.
    EXPECT_EQ(JoinCommaText({"N[5]", "A B[3]", "x,y", "q\""}), "N[5],\"A B[3]\",\"x,y\",\"q\"\"\"");
}

TEST(TechParamFile, MissingShippedFileRaisesTheInstallMessageAndIsRetried) {
    TempFolder folder;
    // The factory's state is shared by the whole process, so the test points it at its own folder
    // and resets it again at the end, before that folder is removed.
    TTechParamFactory::Reset(folder.Path());
    try {
        TTechParamFactory::GetTechParam();
        FAIL() << "no exception";
    } catch (const TTechParamMissing& e) {
        EXPECT_STREQ(e.what(), "技术参数配置文件未找到，请重新安装软件。");
    }
    folder.Write("techparam.cfg", kFile);
    // The same call now succeeds without another Reset, so the failed attempt must not be
    // remembered.
    EXPECT_EQ(TTechParamFactory::GetTechParam().GetSectionNames().size(), 6u);
    TTechParamFactory::Reset();
}

TEST(TechParamFile, DuplicateSectionsAndKeysReadAsTheFirst) {
    TempFolder folder;
    // Names match without regard to case, so paramset repeats ParamSet and [ma1] repeats [MA1].
    // The first of each wins: N1 is 5, not 6 or 7, and two sections remain.
    folder.Write("techparam.cfg", "[MA1]\nParamSet=N1[5]\nparamset=N1[6]\n[ma1]\nParamSet=N1[7]\n[B]\n");
    const TTechParamSet set = TTechParam::LoadFromFile(folder.Path() / "techparam.cfg");
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].name, "MA1");
    EXPECT_EQ(set[0].params, (std::vector<TTechParamItem>{{"N1", 5}}));
}

TEST(TechParamFile, ADamagedUserFileIsKeptAsideAndReplacedByTheShippedValues) {
    // The one section here is well formed, so size alone condemns this file; the loop stops at the
    // first length above kTechParamFileMax.
    std::string large = "[MA1]\nParamSet=N1[9]\n";
    while (large.size() <= kTechParamFileMax) large += "; padding of a file grown past any parameter file\n";
    struct Case {
        const char* title;
        std::string user;
    };
    const Case cases[] = {
        // Before, the comma splitter never passed the NUL: the client hung while memory grew.
        {"a NUL inside a ParamSet value", std::string("[MA1]\nParamSet=N1[9],\0N2[10]\n", 29)},
        {"a NUL in a section name", std::string("[M\0A1]\nParamSet=N1[9]\n", 22)},
        {"no section at all", "ParamSet=N1[9]\n"},
        {"empty", ""},
        {"larger than any parameter file", large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TempFolder folder;
        folder.Write("techparam.cfg", kFile);
        folder.Write("userparam.cfg", c.user);
        // Constructing is enough to trigger the repair. Once it returns, the bad text stands
        // unchanged in userparam.cfg.bad, userparam.cfg holds the shipped bytes, and MA1 gives the
        // shipped 5 although several of the damaged texts say 9.
        TTechParam params(folder.Path());
        EXPECT_TRUE(params.UserFileReplaced());
        EXPECT_EQ(params.UserParams(), params.DefaultParams());
        EXPECT_EQ(params.UserValue("MA1", 0, 1), 5);
        EXPECT_EQ(folder.Read("userparam.cfg"), kFile);
        EXPECT_EQ(folder.Read("userparam.cfg.bad"), c.user);
        // The replacement reads as a sound file from then on.
        EXPECT_FALSE(TTechParam(folder.Path()).UserFileReplaced());
    }
    TempFolder sound;
    sound.Write("techparam.cfg", kFile);
    sound.Write("userparam.cfg", "[MA1]\nParamSet=N1[9]\n");
    EXPECT_FALSE(TTechParam(sound.Path()).UserFileReplaced());
    EXPECT_FALSE(fs::exists(sound.Path() / "userparam.cfg.bad"));
}

TEST(TechParamFile, ADamagedShippedFileRaisesTheInstallMessage) {
    TempFolder folder;
    // A damaged user file is repaired from the shipped one, but here there is nothing to fall back
    // on, so the constructor throws. It must do so without leaving a user copy, or the damaged
    // text would become the user's file.
    folder.Write("techparam.cfg", std::string("[MA1]\nParamSet=N1[5],\0\n", 23));
    try {
        TTechParam params(folder.Path());
        FAIL() << "no exception";
    } catch (const TTechParamMissing& e) {
        EXPECT_STREQ(e.what(), "技术参数配置文件已损坏，请重新安装软件。");
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "userparam.cfg"));
}

TEST(TechParamFile, UserFileIsACopyMadeOnceAndNeverOverwritten) {
    TempFolder folder;
    folder.Write("techparam.cfg", kFile);
    { TTechParam params(folder.Path()); }
    EXPECT_EQ(folder.Read("userparam.cfg"), kFile);

    folder.Write("userparam.cfg", "[MA1]\nParamSet=N1[9]\n");
    TTechParam params(folder.Path());
    EXPECT_EQ(folder.Read("userparam.cfg"), "[MA1]\nParamSet=N1[9]\n");
    TTechParamData data;
    params.GetParam("MA1", data);
    EXPECT_EQ(data.params[0].value, 9);
    params.GetDefaultParam("MA1", data);
    EXPECT_EQ(data.params[0].value, 5);
}

TEST(TechParamFile, ChangesReachTheFileOnlyWhenSaved) {
    TempFolder folder;
    folder.Write("techparam.cfg", kFile);
    folder.Write("userparam.cfg",
                 "; own notes\n[MA1]\nFullName=G\nParamSet=N1[5]\nLabels=G1\nColour=red\n\n[ASI]\n\n[Boll]\nFullName=B\n");
    {
        TTechParam params(folder.Path());
        TTechParamData data;
        params.GetParam("MA1", data);
        data.params = {{"N1", 8}, {"N 2", 13}};
        data.labels = {{"Mine"}};
        data.coorAttr = "M";
        params.SetParam("MA1", data);
        params.SetParam("NOPE", data);  // unknown: nothing
        // A second object reads the file afresh and still finds 5, because SetParam changes only
        // the values held by the object it is called on.
        TTechParam restarted(folder.Path());
        restarted.GetParam("MA1", data);
        EXPECT_EQ(data.params[0].value, 5) << "not saved yet";

        // A section added by someone else meanwhile survives the save.
        folder.Write("userparam.cfg", folder.Read("userparam.cfg") + "\n[Extra]\nKey=1\n");
        // A read-only file must not stop the save, and afterwards the owner can write to it again.
        fs::permissions(folder.Path() / "userparam.cfg", fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
        // The save works on the file as it is now, not as it was when the object was built, or
        // [Extra] would be lost. Keys already there change in place, a new one such as CoorAttr
        // goes to the end of its section, and FullName is written even when empty, as [ASI] shows.
        ASSERT_TRUE(params.SaveUserParams());
    }
    // Written key by key into the existing text: unknown keys, comments and sections stay; sections
    // without parameters or labels get no such keys.
    EXPECT_EQ(folder.Read("userparam.cfg"),
              "; own notes\n[MA1]\nFullName=G\nParamSet=N1[8],\"N 2[13]\"\nLabels=Mine\nColour=red\nCoorAttr=M\n\n"
              "[ASI]\nFullName=\n\n[Boll]\nFullName=B\n\n[Extra]\nKey=1\n");
    EXPECT_NE(fs::status(folder.Path() / "userparam.cfg").permissions() & fs::perms::owner_write, fs::perms::none);
    // The name "N 2" holds a blank, so it was saved in quotes and must come back as one item.
    TTechParam restarted(folder.Path());
    TTechParamData data;
    restarted.GetParam("MA1", data);
    EXPECT_EQ(data.params, (std::vector<TTechParamItem>{{"N1", 8}, {"N 2", 13}}));
}

TEST(TechParamFile, UnknownSectionsAndUndo) {
    TestParams setup;
    TTechParam& params = setup.params;
    TTechParamData data;
    // Filled in advance to show what a failed lookup touches: name and params are emptied, while
    // fullName and coorAttr keep what the caller had.
    data.name = "x", data.fullName = "kept", data.params = {{"A", 1}}, data.coorAttr = "p";
    params.GetParam("NOPE", data);
    EXPECT_TRUE(data.name.empty());
    EXPECT_TRUE(data.params.empty());
    EXPECT_EQ(data.fullName, "kept");
    EXPECT_EQ(data.coorAttr, "p");

    // GetAll hands out a copy that the later change to 77 does not reach, so SetAll can bring back
    // the 3.
    TTechParamSet backup;
    params.GetAll(backup);
    params.GetParam("MACD", data);
    data.params[0].value = 77;
    params.SetParam("MACD", data);
    EXPECT_EQ(params.UserValue("MACD", 0, 1), 77);
    params.SetAll(backup);
    EXPECT_EQ(params.UserValue("MACD", 0, 1), 3);
}

TEST(TechParamFile, IndicatorNamesAndTheCycle) {
    TestParams setup;
    const TTechParam& params = setup.params;
    // The names begin with five moving-average groups, then VOLMA at place 5 and ACD at 6. The
    // menu drops the first five and opens with VOLMA, while the cycle wraps between the last name
    // and ACD, passing over VOLMA too. An unknown name leads to the very first section.
    const auto names = params.GetSectionNames();
    const auto menu = params.GetIndicatorNames();
    EXPECT_EQ(menu.front(), "VOLMA");
    EXPECT_EQ(menu.size(), names.size() - 5);
    EXPECT_EQ(names[6], "ACD");
    EXPECT_EQ(params.NextIndicator(names.back()), "ACD");
    EXPECT_EQ(params.PrevIndicator("ACD"), names.back());
    EXPECT_EQ(params.NextIndicator("ACD"), names[7]);
    EXPECT_EQ(params.PrevIndicator(names[7]), "ACD");
    EXPECT_EQ(params.NextIndicator("UNKNOWN"), names.front());

    // Fewer than seven sections: nothing reads outside the set.
    TempFolder folder;
    folder.Write("techparam.cfg", "[MA1]\n[B]\n[A]\n");
    // The set sorts to MA1, A, B. Place 6, where the cycle would wrap to, does not exist, so
    // stepping on from the last section stays on B. With no more than five sections the menu is
    // empty.
    TTechParam small(folder.Path());
    EXPECT_EQ(small.NextIndicator("B"), "B");
    EXPECT_EQ(small.PrevIndicator("MA1"), "B");
    EXPECT_EQ(small.PrevIndicator("nothing"), "MA1");
    EXPECT_TRUE(small.GetIndicatorNames().empty());
}

TEST(TechParamFile, ValuesAreClampedBeforeUse) {
    TempFolder folder;
    folder.Write("techparam.cfg", "[MA1]\nParamSet=N1[5],N2[10]\n[KDJ]\nParamSet=N[9],M1[3],M2[3]\n[BOLL]\nParamSet=N[20]\n");
    folder.Write("userparam.cfg", "[MA1]\nParamSet=N1[0],N2[-4]\n[KDJ]\nParamSet=N[-5],M1[0]\n[BOLL]\nParamSet=N[2000000000]\n");
    TTechParam params(folder.Path());
    struct Case {
        const char* name;
        std::size_t index;
        std::int32_t want;
    } cases[] = {
        {"KDJ", 0, 1},    {"KDJ", 1, 1},   {"KDJ", 2, 3} /* missing: the shipped value */,
        {"BOLL", 0, 999}, {"MA1", 0, 0},   {"MA1", 1, 0}, {"NONE", 0, 1},
    };
    // Indicators are held to 1 to 999, so KDJ's -5 becomes 1 and BOLL's 2000000000 becomes 999.
    // The moving averages may go down to 0: MA1's 0 stays and its -4 becomes 0.
    for (const auto& c : cases) EXPECT_EQ(params.UserValue(c.name, c.index, 1), c.want) << c.name << c.index;

    // The engine runs on the clamped values: KDJ as with N = 1, M1 = 1, M2 = 3; BOLL as with 999.
    TestParams reference("[KDJ]\nParamSet=N[1],M1[1],M2[3]\n");
    // One engine with one set of bars serves both runs, so only the parameters can make clamped
    // and expected differ.
    TStaticTechCalcEngine engine;
    engine.SetData(ShortFixture());
    TTechValue clamped, expected, boll;
    engine.SetTechParam(&params);
    engine.Calc("KDJ", clamped);
    engine.Calc("BOLL", boll);
    engine.SetTechParam(&reference.params);
    engine.Calc("KDJ", expected);
    EXPECT_EQ(clamped, expected);
    EXPECT_TRUE(boll.empty());  // 999 bars needed
}

TEST(TechParamFile, ShippedFileCoversEveryIndicator) {
    const TTechParamSet set = TTechParam::LoadFromFile(VELMORA_TECHPARAM_FILE);
    std::vector<std::string> names;
    for (const auto& s : set) names.push_back(s.name);
    ASSERT_GE(names.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{"MA1", "MA2", "MA3", "MA4", "MA5", "VOLMA"}));
    for (const auto& entry : IndicatorTable()) EXPECT_NE(TTechParam::IndexOf(entry.name, set), -1) << entry.name;
    // With the loop above, this rules out surplus sections: one for each table entry, plus the
    // five groups and VOLMA.
    EXPECT_EQ(names.size(), IndicatorTable().size() + 6);

    // What each algorithm reads, by parameter number.
    const std::pair<const char*, std::size_t> reads[] = {
        {"EXPMA", 2}, {"MACD", 3}, {"MTM", 2}, {"KDJ", 3}, {"RSI", 3}, {"ROC", 2}, {"OBV", 0}, {"CCI", 2},
        {"PSY", 1}, {"WR", 1}, {"BRAR", 1}, {"BIAS", 3}, {"CR", 5}, {"B3612", 0}, {"OSC", 2}, {"DMI", 1},
        {"EMV", 2}, {"TAPI", 1}, {"DMA", 3}, {"ASI", 0}, {"TRIX", 2}, {"WVAD", 2}, {"VR", 2}, {"TWR", 1},
        {"SAR", 3}, {"BOLL", 1}, {"TREND", 3}, {"CHAIKIN", 2}, {"SLOWKD", 4}, {"MASS", 2}, {"PMA1", 2},
        {"PMA2", 1}, {"ACD", 1}, {"AMV", 2}, {"BDZX", 3}, {"CYHT", 3}, {"DKX", 1}, {"MFI", 2}, {"QLCX", 4},
        {"VMA", 2}, {"MA1", 7}, {"MA2", 7}, {"MA3", 7}, {"MA4", 7}, {"MA5", 7}, {"VOLMA", 3},
    };
    for (const auto& [name, count] : reads) {
        const TTechParamData& s = set[TTechParam::IndexOf(name, set)];
        // The count must match exactly, neither short nor over. The values must already lie within
        // 1 to 999, so that clamping leaves the shipped ones as they are.
        EXPECT_EQ(s.params.size(), count) << name;
        for (const auto& p : s.params) {
            EXPECT_GE(p.value, 1) << name;
            EXPECT_LE(p.value, 999) << name;
        }
    }
    for (const auto& s : set) {
        EXPECT_FALSE(s.labels.empty()) << s.name;
        // EF BF BD is U+FFFD in UTF-8, the character decoders put in place of bytes they cannot
        // read.
        EXPECT_EQ(platform::GbToUtf8(s.fullName).find("\xEF\xBF\xBD"), std::string::npos) << s.name;
    }
    for (const char* group : {"MA1", "MA2", "MA3", "MA4", "MA5"}) {
        const std::string letter = set[TTechParam::IndexOf(group, set)].coorAttr;
        EXPECT_TRUE(letter == "D" || letter == "W" || letter == "M") << group;
    }
}

}  // namespace
