// Tests of DES and triple DES against known vectors.
#include "common/Des.h"

#include <gtest/gtest.h>

using common::DesMode;

namespace {

// Two digits make one byte; a single digit left over at the end is ignored.
std::string Hex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

// For calls that must succeed: a refusal is recorded as a test failure. Calls expected to be
// refused go to DesCrypt directly.
std::string Crypt(std::string_view key, std::string_view data, bool encrypt, DesMode mode, std::string_view iv = {}) {
    std::string out;
    EXPECT_TRUE(common::DesCrypt(key, data, encrypt, out, iv, mode));
    return out;
}

// Published answers; encrypting always appends a block of spaces when the data fills whole
// blocks, so each answer ends with the cipher of that block.
TEST(Des, KnownAnswers) {
    struct Case {
        const char* what;
        std::string key, plain, iv;
        DesMode mode;
        std::string cipher;
    };
    const Case cases[] = {
        {"classic worked example", Hex("133457799BBCDFF1"), Hex("0123456789ABCDEF"), "", DesMode::Ecb,
         Hex("85E813540F0AB405" "0BEA2A71C2F64EC5")},
        {"variable plaintext", Hex("0101010101010101"), Hex("8000000000000000"), "", DesMode::Ecb,
         Hex("95F8A5E5DD31D900" "CF95BE9C3789B5E3")},
        {"variable key", Hex("8001010101010101"), Hex("0000000000000000"), "", DesMode::Ecb,
         Hex("95A8D72813DAA94D" "4B02BD2AA6C1A942")},
        {"ECB sentence", Hex("0123456789ABCDEF"), "Now is the time for all ", "", DesMode::Ecb,
         Hex("3FA40E8A984D4815" "6A271787AB8883F9" "893D51EC4B563B53" "E22EED5B69A21A5C")},
        {"CBC sentence", Hex("0123456789ABCDEF"), "Now is the time for all ", Hex("1234567890ABCDEF"), DesMode::Cbc,
         Hex("E5C7CDDE872BF27C" "43E934008C389C0F" "683788499A7C05F6" "1173BF21AFBD5E3E")},
        {"triple DES ECB", Hex("0123456789ABCDEF" "23456789ABCDEF01" "456789ABCDEF0123"), "The qufck brown fox jump", "",
         DesMode::Ecb, Hex("A826FD8CE53B855F" "CCE21C8112256FE6" "68D5C05DD9B6B900" "425A64FB6B76FDE3")},
        {"triple DES CBC", Hex("0123456789ABCDEF" "23456789ABCDEF01" "456789ABCDEF0123"), "The qufck brown fox jump",
         Hex("1234567890ABCDEF"), DesMode::Cbc,
         Hex("38413D4BA2325CF1" "141F707471AC2CED" "57DB530F0123B5AC" "FA362B1EB26BBE17")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Crypt(c.key, c.plain, true, c.mode, c.iv), c.cipher);
        // Decrypting does not strip the padding, so the plaintext comes back with the eight added
        // spaces.
        EXPECT_EQ(Crypt(c.key, c.cipher, false, c.mode, c.iv), c.plain + "        ");
    }
}

TEST(Des, PaddingWithSpaces) {
    const std::string key = "Tq3Wm8Zc";
    struct Case {
        std::size_t in, out;
    };
    // The length grows to the next multiple of 8 above it, so 5 gains 3 spaces and 8 gains a full
    // 8. Empty input still gives one block.
    for (const auto& c : {Case{0, 8}, Case{5, 8}, Case{8, 16}, Case{13, 16}, Case{16, 24}}) {
        const std::string data(c.in, 'x');
        for (const DesMode mode : {DesMode::Ecb, DesMode::Cbc}) {
            const std::string cipher = Crypt(key, data, true, mode, key);
            EXPECT_EQ(cipher.size(), c.out) << c.in;
            const std::string plain = Crypt(key, cipher, false, mode, key);
            EXPECT_EQ(plain, data + std::string(c.out - c.in, ' ')) << c.in;
        }
    }
    // Ciphertext with a ragged tail is padded, not refused.
    EXPECT_EQ(Crypt(key, "12345", false, DesMode::Ecb).size(), 8u);
}

TEST(Des, ModesAndKeyForms) {
    const std::string key = Hex("0123456789ABCDEF");
    const std::string data = "a web token of some length";
    const std::string ecb = Crypt(key, data, true, DesMode::Ecb);
    // CBC combines the iv with the first block by exclusive or. Eight zero bytes change nothing,
    // so that block equals the ECB one; later blocks take in the cipher before them, hence only 8
    // bytes are compared.
    EXPECT_EQ(Crypt(key, data, true, DesMode::Cbc, std::string(8, '\0')).substr(0, 8), ecb.substr(0, 8));
    // Triple DES encrypts, decrypts and encrypts again. With three equal keys the first two steps
    // cancel out and single DES remains.
    for (const DesMode mode : {DesMode::Ecb, DesMode::Cbc})
        EXPECT_EQ(Crypt(key + key + key, data, true, mode, "initvect"), Crypt(key, data, true, mode, "initvect"));

    // Starts filled to show that a refused call empties it. A 5-byte key is refused, and so is a
    // 5-byte iv under CBC, while ECB accepts an iv of any length here because it does not use it.
    std::string out = "stale";
    EXPECT_FALSE(common::DesCrypt("short", data, true, out, {}, DesMode::Ecb));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(common::DesCrypt(key, data, true, out, "short", DesMode::Cbc));
    EXPECT_TRUE(common::DesCrypt(key, data, true, out, "ignored", DesMode::Ecb));
}

TEST(Des, KeyScheduleHoldsTheStandardSubkeys) {
    // Each of the 16 rounds takes two words, and each word packs four 6-bit groups: 000110 110000
    // 001011 101111 read in fours is 1B02EF. Round 16 is therefore at 30 and 31.
    const auto schedule = common::DesCreateKeys(Hex("133457799BBCDFF1"));
    ASSERT_EQ(schedule.size(), 32u);
    // K1 = 000110 110000 001011 101111 | 111111 000111 000001 110010
    EXPECT_EQ(schedule[0], 0x1B02EFu);
    EXPECT_EQ(schedule[1], 0xFC7072u);
    // K16 = 110010 110011 110110 001011 | 000011 100001 011111 110101
    EXPECT_EQ(schedule[30], 0xCB3D8Bu);
    EXPECT_EQ(schedule[31], 0x0E17F5u);

    // Three keys give three runs of 32 words. The third key equals the first, so the words from 64
    // on repeat the single schedule. A 16-byte key yields an empty schedule.
    const auto triple = common::DesCreateKeys(Hex("133457799BBCDFF1" "0123456789ABCDEF" "133457799BBCDFF1"));
    ASSERT_EQ(triple.size(), 96u);
    EXPECT_TRUE(std::equal(schedule.begin(), schedule.end(), triple.begin() + 64));
    EXPECT_TRUE(common::DesCreateKeys("sixteen bytes!!!").empty());
}

}  // namespace
