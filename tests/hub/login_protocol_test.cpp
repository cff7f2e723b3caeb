// Tests of the login request and reply against byte fixtures.
#include "quote/hub/channel/LoginProtocol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hub/HubTestSupport.h"
#include "outside/TempRoot.h"
#include "quote/hub/channel/MachineId.h"

using hubtest::Join;
using hubtest::Zeros;
using platform::Bytes;
using namespace velmora;

namespace {

// Pads with zeros up to the field width, and cuts a text longer than that, because resize works
// both ways. Text("1234", 11) is four characters and seven zeros.
Bytes Text(std::string_view text, std::size_t field) {
    Bytes b(text.begin(), text.end());
    b.resize(field, 0);
    return b;
}

TEST(LoginBody, FieldsAtTheirOffsets) {
    // The fields lie side by side without padding: 4 + 4 + 33 + 33 + 33 + 4 + 11 = 122 bytes, the
    // same number the body carries at offset 4. Numbers are little-endian, so 76 43 0F 00 reads as
    // 0x000F4376 = 1000310.
    const Bytes expected = Join({
        {0x01, 0x00, 0x00, 0x00},                      // 0: request type 1
        {0x7A, 0x00, 0x00, 0x00},                      // 4: 122 bytes
        Text("tolam8361", 33),                         // 8: user name
        Text("583716", 33),                            // 41: password
        Text("0123456789abcdef0123456789abcdef", 33),  // 74: machine id
        {0x76, 0x43, 0x0F, 0x00},                      // 107: 1000310
        Text("1234", 11),                              // 111: version text
    });
    EXPECT_EQ(EncodeLoginBody("tolam8361", "583716", "0123456789abcdef0123456789abcdef", 1234), expected);
}

TEST(LoginBody, LongTextsAreCutAndStayTerminated) {
    const std::string name40(40, 'n');
    // The version is the largest 32-bit value: its ten digits and a terminating zero just fill the
    // 11-byte field.
    const Bytes body = EncodeLoginBody(name40, std::string(40, 'p'), std::string(40, 'm'), 2147483647);
    ASSERT_EQ(body.size(), 122u);
    // Of the 40 characters 32 survive. Byte 33 of the field stays zero, so an overlong name can't
    // run into the password behind it.
    EXPECT_EQ(Bytes(body.begin() + 8, body.begin() + 41), Text(std::string(32, 'n'), 33));
    EXPECT_EQ(Bytes(body.begin() + 41, body.begin() + 74), Text(std::string(32, 'p'), 33));
    EXPECT_EQ(Bytes(body.begin() + 74, body.begin() + 107), Text(std::string(32, 'm'), 33));
    EXPECT_EQ(Bytes(body.begin() + 111, body.end()), Text("2147483647", 11));
}

TEST(ServerList, ChoosesAndParsesTheEntry) {
    struct Case {
        std::vector<std::string> lines;
        int index;
        std::optional<TServerAddress> expected;
    };
    // The index counts from zero. A bad port still gives a server, on port 80; 70000 counts as bad
    // because it exceeds 65535. An entry without a colon gives none.
    const Case cases[] = {
        {{"a=127.0.0.1:9000", "b=10.0.0.2:9001"}, 1, TServerAddress{"10.0.0.2", 9001}},
        {{"a=127.0.0.1:9000", "b="}, 1, TServerAddress{"127.0.0.1", 9000}},        // empty value: first line
        {{"a=127.0.0.1:9000"}, 5, TServerAddress{"127.0.0.1", 9000}},              // no such line: first line
        {{"a=127.0.0.1:http"}, 0, TServerAddress{"127.0.0.1", 80}},               // port not a number
        {{"a=127.0.0.1:"}, 0, TServerAddress{"127.0.0.1", 80}},
        {{"a=127.0.0.1:70000"}, 0, TServerAddress{"127.0.0.1", 80}},
        {{"a=localhost"}, 0, std::nullopt},                                       // no colon
        {{}, 0, std::nullopt},
        {{"a=", "b="}, 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseServer(c.lines, c.index), c.expected) << testing::PrintToString(c.lines);
}

TEST(LoginReply, DecodesAcceptedAndRefusedReplies) {
    // An accepted reply is the flag 1, the account class, 32 bytes of user id, 11 bytes of version
    // and the zero-terminated parameters: 2 + 32 + 11 + 15 = 60 bytes.
    const Bytes accepted = Join({{0x01, 'A'},
                                 Text("12345", 32),
                                 Text("20270101", 11),
                                 Text("a=1&x=77&xx=88", 15)});
    auto reply = DecodeLoginReply(accepted);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->Accepted);
    EXPECT_EQ(reply->AccountClass, 'A');
    EXPECT_EQ(reply->UserIdText, "12345");
    EXPECT_EQ(reply->UserNumber, 12345);
    EXPECT_EQ(reply->NewestVersion, 20270101);
    EXPECT_EQ(reply->Params, "a=1&x=77&xx=88");
    EXPECT_EQ(ParseLoginParams(reply->Params), (TLoginWebAccount{"77", "88"}));

    // A refusal is the flag 0 and a little-endian code: EA 03 00 00 is 0x03EA = 1002.
    auto refused = DecodeLoginReply(Bytes{0x00, 0xEA, 0x03, 0x00, 0x00});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->Accepted);
    EXPECT_EQ(refused->ErrorCode, 1002);

    // Without even the flag byte there is no reply at all, which callers can tell from a refusal.
    EXPECT_FALSE(DecodeLoginReply(Bytes{}));
}

TEST(LoginReply, TextsThatAreNotNumbers) {
    struct Case {
        const char* userNumber;
        const char* version;
        std::optional<std::int64_t> number;
        std::optional<std::int32_t> newest;
    };
    // The two numbers are judged separately: a bad version leaves the user number usable, and the
    // other way round. "12a45" gives nothing rather than 12.
    const Case cases[] = {
        {"12345", "x1", 12345, std::nullopt},
        {"12a45", "7", std::nullopt, 7},
        {"0", "7", std::nullopt, 7},  // a user number must be positive
        {"-5", "7", std::nullopt, 7},
        {"", "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto reply = DecodeLoginReply(Join({{0x01, 'A'}, Text(c.userNumber, 32), Text(c.version, 11), {0}}));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->UserNumber, c.number) << c.userNumber;
        EXPECT_EQ(reply->NewestVersion, c.newest) << c.version;
    }
    // Accepted but cut short: no user number.
    auto cut = DecodeLoginReply(Join({{0x01, 'A'}, Text("12345", 20)}));
    // The reply still decodes as accepted, but the id field has 20 of its 32 bytes, so its digits
    // aren't taken as a number.
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->UserNumber);
}

TEST(LoginParams, KeepsXAndXX) {
    EXPECT_EQ(ParseLoginParams("xx=2&x=1"), (TLoginWebAccount{"1", "2"}));
    // Empty items and an "x" without an equals sign are passed over, and "xxx" is not mistaken for
    // "xx", since names must match whole.
    EXPECT_EQ(ParseLoginParams("a=1&&x&xxx=3&x="), (TLoginWebAccount{"", ""}));
    EXPECT_EQ(ParseLoginParams(""), (TLoginWebAccount{}));
}

class MachineIdTest : public TempRootTest {};

TEST_F(MachineIdTest, SystemIdOrAStoredOne) {
    auto systemFile = root_ / "machine-id";
    // The line break at the end of the file must not become part of the id.
    std::ofstream(systemFile) << "4f1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e\n";
    EXPECT_EQ(GetMachineId(systemFile), "4f1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e");

    // Without a usable system id: one generated id, kept under the root folder.
    std::ofstream(systemFile, std::ios::trunc) << "not an id!\n";
    const std::string id = GetMachineId(systemFile);
    EXPECT_EQ(id.size(), 32u);
    // Equality with the first id shows that the stored one is read back; a newly generated id
    // would differ.
    EXPECT_EQ(GetMachineId(root_ / "missing"), id);
    EXPECT_TRUE(std::filesystem::exists(root_ / "System" / "MachineId"));
}

}  // namespace
