// The editors' groups: limits and messages of both kinds, whole-number members, remove-then-add,
// names cut on a character boundary, and files that cannot be read.
#include "quote/lists/boards/GroupEdit.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lists/boards/BoardsTestSupport.h"
#include "platform/Paths.h"

namespace {

using namespace velmora;
using boardstest::BoardsTest;

TEST(CutGbName, KeepsAtMostFiftyBytesAndNeverHalfACharacter) {
    const std::string fortyNine(49, 'a');
    const std::string han = platform::Utf8ToGb("银");  // two bytes
    ASSERT_EQ(han.size(), 2u);
    struct Case {
        std::string in;
        std::size_t expected;
    };
    const Case cases[] = {
        {std::string(50, 'a'), 50},
        {std::string(60, 'a'), 50},
        {fortyNine + han, 49},        // the character would end at byte 51: left out
        {std::string(48, 'a') + han, 50},
        {han + std::string(1, '\xB0'), 2},  // a lead byte without its trail byte at the end
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CutGbName(c.in).size(), c.expected) << c.in.size();
}

TEST(GroupEdit, LimitsAndMessagesOfBothEditors) {
    const std::int64_t a = 1, b = 2, c = 3;
    std::vector<std::int64_t> many(140);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<std::int64_t>(100 + i);
    std::vector<std::int64_t> eleven(many.begin(), many.begin() + 5);  // five already members
    for (int i = 0; i < 6; ++i) eleven.push_back(900 + i);

    TGroupEdit boards(TGroupKind::CustomBoards);
    EXPECT_EQ(boards.AddMembers(-1, {a}), QString());  // no board at all: nothing happens
    EXPECT_EQ(boards.AddGroup(QStringLiteral("   ")), QStringLiteral("板块名称不能为空"));
    for (int i = 0; i < TGroupEdit::kMaxBoards; ++i) EXPECT_EQ(boards.AddGroup(QStringLiteral(" 板块%1 ").arg(i)), QString());
    EXPECT_EQ(boards.Groups()[0].name, QStringLiteral("板块0"));
    EXPECT_EQ(boards.AddGroup(QStringLiteral("第十一")), QStringLiteral("抱歉，自定义板块不能超过10个"));
    EXPECT_EQ(boards.AddMembers(-1, {a}), QStringLiteral("您没有选择板块"));
    EXPECT_EQ(boards.RenameGroup(0, QString()), QStringLiteral("板块名称不能为空"));
    EXPECT_EQ(boards.AddMembers(0, many), QString());
    // 140 members and 11 chosen, five of them members already: refused all the same.
    EXPECT_EQ(boards.AddMembers(0, eleven), QStringLiteral("自定义板块不能超过150支股票"));
    EXPECT_EQ(boards.Groups()[0].members.size(), 140u);

    TGroupEdit own(TGroupKind::OwnStocks);
    EXPECT_EQ(own.AddMembers(-1, {a, b}), QString());  // no group: the first, made as "自选股"
    ASSERT_EQ(own.Groups().size(), 1u);
    EXPECT_EQ(own.Groups()[0].name, QStringLiteral("自选股"));
    EXPECT_EQ(own.RenameGroup(0, QStringLiteral(" ")), QStringLiteral("自选股描述不能为空"));
    EXPECT_EQ(own.AddMembers(0, many), QString());
    EXPECT_EQ(own.AddMembers(0, std::vector<std::int64_t>(9, c)), QStringLiteral("自选股不能超过150支股票"));

    // Whole numbers: 1 is not a member because 11 or 21 is.
    TGroupEdit numbers(TGroupKind::CustomBoards);
    numbers.AddGroup(QStringLiteral("x"));
    numbers.AddMembers(0, {11, 21, 11});
    numbers.AddMembers(0, {1});
    EXPECT_EQ(numbers.Groups()[0].members, (std::vector<std::int64_t>{11, 21, 1}));
}

TEST_F(BoardsTest, RemoveThenAddKeepsTheCodeOnceAndNamesAreCutWhenSaved) {
    const std::filesystem::path file = GroupFolder() / "CustomBoard.dat";
    const std::string longName = platform::Utf8ToGb(std::string(24, 'x') + "银行银行银行银行银行银行银行");  // 52 bytes
    ASSERT_TRUE(TCustomStockFile::SaveToFile(file, Groups({{longName, 0, {5, 6, 7}}, {"", 0, {}}})));
    TGroupEdit edit(TGroupKind::CustomBoards);
    EXPECT_EQ(edit.Load(file), GroupFileStatus::Loaded);
    edit.RemoveMembers(0, {6});
    EXPECT_EQ(edit.AddMembers(0, {6}), QString());
    EXPECT_TRUE(edit.Groups()[1].members.empty());
    const TCustomStockData saved = edit.ToData();
    EXPECT_EQ(saved.groups[0].keys, (std::vector<std::int64_t>{5, 7, 6}));
    EXPECT_EQ(saved.groups[0].count, 3);
    EXPECT_EQ(saved.groups[0].name.size(), 50u);
    EXPECT_EQ(saved.groups[0].name, longName.substr(0, 50));
    EXPECT_EQ(saved.count, 2);

    // The own stocks without a file: the one group "自选股".
    TGroupEdit own(TGroupKind::OwnStocks);
    EXPECT_EQ(own.Load(GroupFolder() / "ZXG.dat"), GroupFileStatus::Missing);
    ASSERT_EQ(own.ToData().groups.size(), 1u);
    EXPECT_EQ(own.ToData().groups[0].name, platform::Utf8ToGb("自选股"));

    // A file that does not decode: no groups, and it may not be written over.
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << "garbage"; }
    EXPECT_NE(edit.Load(file), GroupFileStatus::Loaded);
    EXPECT_FALSE(edit.Writable());
    EXPECT_TRUE(edit.Groups().empty());
}

}  // namespace
