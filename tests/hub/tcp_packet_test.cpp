// The market-server wire format against hand-written packets, and the reply parser against
// malformed and random input.

#include <gtest/gtest.h>

#include <random>

#include "common/PackedStream.h"
#include "quote/hub/channel/TcpPacket.h"
#include "quote/hub/channel/TcpTaskQueue.h"

namespace velmora {
namespace {

using platform::Bytes;

const Bytes kKey = {0x5A, 0xA5, 0x0F};

TEST(TcpPacket, RequestPacketIsFramedCutToDeclaredLengthsAndScrambled) {
    // 10101 declares 12 bytes; the two bytes after them are not part of the request.
    common::TDataReq quote;
    const std::uint8_t quoteBody[] = {0x75, 0x27, 0, 0, 0x0C, 0, 0, 0, 1, 2, 3, 4, 0xEE, 0xEE};
    quote.Body.assign(reinterpret_cast<const char*>(quoteBody), sizeof quoteBody);
    common::TDataReq bare;
    const std::uint8_t bareBody[] = {0x14, 0x27, 0, 0, 0x08, 0, 0, 0};
    bare.Body.assign(reinterpret_cast<const char*>(bareBody), sizeof bareBody);

    // The spans own no bytes, so quote and bare have to outlive the packet build. The first span
    // stops at 12 bytes although the body holds 14.
    const std::span<const std::uint8_t> parts[] = {RequestWireBytes(quote), RequestWireBytes(bare)};
    Bytes packet;
    // The length counts the header too: 6 + 12 + 8 = 26. Key positions count from the first byte
    // after the header, so the second request, at offset 12, a multiple of 3, has its 0x14 meet
    // 0x5A and become 0x4E.
    ASSERT_TRUE(BuildRequestPacket(parts, kKey, packet));
    const Bytes expected = {
        0x1A, 0x00, 0x00, 0x00, 0x00, 0x01,  // 26 bytes, not compressed, scrambled
        // 75 27 00 00 0C 00 00 00 01 02 03 04 | 14 27 00 00 08 00 00 00, XOR 5A A5 0F repeated
        0x2F, 0x82, 0x0F, 0x5A, 0xA9, 0x0F, 0x5A, 0xA5, 0x0E, 0x58, 0xA6, 0x0B,
        0x4E, 0x82, 0x0F, 0x5A, 0xAD, 0x0F, 0x5A, 0xA5};
    EXPECT_EQ(packet, expected);

    EXPECT_FALSE(BuildRequestPacket(parts, {}, packet)) << "no key, no packet";
}

TEST(TcpPacket, ScrambleRepeatsTheKeyFromTheFirstByteAtAnyLength) {
    // Key lengths around the word-at-a-time path's limits, bodies around whole turns of eight keys.
    for (std::size_t keySize : {1u, 3u, 8u, 13u, 64u, 65u}) {
        Bytes key(keySize);
        // 29 is odd, so key values do not repeat within 256 positions and a wrong key index shows
        // up as a wrong byte.
        for (std::size_t k = 0; k < keySize; ++k) key[k] = static_cast<std::uint8_t>(0x3C + 29 * k);
        // For a key of 3 the sizes are 0, 7, 23, 24, 25, 53 and 1000.
        for (std::size_t size : {std::size_t{0}, std::size_t{7}, 8 * keySize - 1, 8 * keySize, 8 * keySize + 1,
                                 16 * keySize + 5, std::size_t{1000}}) {
            Bytes body(size);
            for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<std::uint8_t>(i * 7);
            ASSERT_TRUE(Scramble(body, key));
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_EQ(body[i], static_cast<std::uint8_t>((i * 7) ^ key[i % keySize]))
                    << "key of " << keySize << ", body of " << size << ", byte " << i;
        }
    }
}

TEST(TcpPacket, MultiCodeRequestGoesOnTheWireWhole) {
    common::TDataReq multi;
    multi.MultiCode = true;
    Bytes body;
    // Two records of 24 bytes: 8 for the header and 16 zeros. A new writer over the same body
    // appends, which makes 48.
    for (int i = 0; i < 2; ++i) {
        platform::ByteWriter w(body);
        w.I32(10004);
        w.I32(24);
        w.Zeros(16);
    }
    multi.Body.assign(body.begin(), body.end());
    EXPECT_EQ(RequestWireBytes(multi).size(), 48u);
    multi.MultiCode = false;
    multi.Context = "multicode";  // the context text decides nothing
    // Without the flag the first record's declared length decides, and the second record is cut
    // off.
    EXPECT_EQ(RequestWireBytes(multi).size(), 24u);
}

TEST(TcpPacket, ScrambledReplyDecodesIntoSubRecords) {
    const Bytes packet = {
        0x20, 0x00, 0x00, 0x00, 0x00, 0x01,  // 32 bytes, not compressed, scrambled
        // 75 27 00 00 0D 00 00 00 01 AA BB CC DD | 14 27 00 00 0D 00 00 00 00 EE 03 00 00
        0x2F, 0x82, 0x0F, 0x5A, 0xA8, 0x0F, 0x5A, 0xA5, 0x0E, 0xF0, 0x1E, 0xC3, 0x87,
        0xB1, 0x28, 0x5A, 0xA5, 0x02, 0x5A, 0xA5, 0x0F, 0x5A, 0x4B, 0x0C, 0x5A, 0xA5};
    auto header = ParsePacketHeader(std::span(packet).first(kPacketHeaderSize));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Length, 32u);
    EXPECT_FALSE(header->Compressed);
    EXPECT_TRUE(header->Scrambled);

    // DecodeReplyBody works in place and counts key positions from the body's first byte. The
    // second record starts at offset 13, and 13 % 3 is 1, so its 0x14 was scrambled with 0xA5 into
    // 0xB1: the key runs on across records.
    Bytes body(packet.begin() + kPacketHeaderSize, packet.end());
    ASSERT_TRUE(DecodeReplyBody(*header, body, kKey));
    auto records = SplitSubRecords(body);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);

    // Records are views into body, which must stay unchanged while they are in use. A length of 13
    // is the 9-byte header, ending in the status, plus four data bytes.
    const auto& quote = (*records)[0];
    EXPECT_EQ(quote.Type, 10101);
    EXPECT_EQ(quote.Status, 1);
    EXPECT_EQ(Bytes(quote.Data().begin(), quote.Data().end()), (Bytes{0xAA, 0xBB, 0xCC, 0xDD}));
    EXPECT_EQ(quote.FromStatus().size(), 5u);

    const auto& refused = (*records)[1];
    EXPECT_EQ(refused.Type, 10004);
    EXPECT_EQ(refused.Status, 0);
    // With status 0 the data holds a little-endian error code: EE 03 00 00 is 0x03EE, or 1006.
    EXPECT_EQ(refused.ErrorCode(), 1006);
}

TEST(TcpPacket, CompressedReplyInflatesFromTheContainer) {
    const Bytes packet = {
        0x1F, 0x00, 0x00, 0x00, 0x01, 0x00,  // 31 bytes, compressed, not scrambled
        0x0D, 0x00, 0x00, 0x00,              // 13 plain bytes, then their zlib stream
        0x78, 0x9C, 0x2B, 0x55, 0x67, 0x60, 0xE0, 0x65, 0x60, 0x60, 0x60, 0x5C, 0xB5, 0xFB, 0xCC, 0x5D,
        0x00, 0x0F, 0x9A, 0x03, 0xB9};
    auto header = ParsePacketHeader(packet);
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->Compressed);
    Bytes body(packet.begin() + kPacketHeaderSize, packet.end());
    // The empty key is accepted because the header does not say scrambled. The 4-byte size and
    // 21-byte stream in body are replaced by the inflated bytes.
    ASSERT_TRUE(DecodeReplyBody(*header, body, {}));
    EXPECT_EQ(body, (Bytes{0x75, 0x27, 0, 0, 0x0D, 0, 0, 0, 0x01, 0xAA, 0xBB, 0xCC, 0xDD}));
}

// Returns the plain size in four bytes followed by the zlib stream, so a test can patch the size
// without touching the stream.
Bytes PackedContainer(std::size_t plainSize) {
    platform::MemoryStream plain(Bytes(plainSize, 0x41)), packed;
    common::PackStreamTo(plain, packed, common::PackLevel::Default);
    return packed.TakeData();
}

TEST(TcpPacket, MalformedRepliesAreRefused) {
    // Headers outside [6, 64 MiB].
    EXPECT_FALSE(ParsePacketHeader(Bytes{0x05, 0, 0, 0, 0, 0}));
    // 0x04000001 is one byte over the limit; 0x04000000, the limit itself, is accepted below.
    EXPECT_FALSE(ParsePacketHeader(Bytes{0x01, 0, 0, 0x04, 0, 0}));
    EXPECT_FALSE(ParsePacketHeader(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    // The length is valid here, but the header has five of its six bytes.
    EXPECT_FALSE(ParsePacketHeader(Bytes{0x06, 0, 0, 0, 0}));
    EXPECT_TRUE(ParsePacketHeader(Bytes{0x00, 0, 0, 0x04, 0, 0}));

    struct Case {
        const char* name;
        Bytes body;
    } subRecordCases[] = {
        {"length below the header", {0x75, 0x27, 0, 0, 0x08, 0, 0, 0, 1}},
        {"negative length", {0x75, 0x27, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1}},
        {"length past the body", {0x75, 0x27, 0, 0, 0x0A, 0, 0, 0, 1}},
        {"truncated header", {0x75, 0x27, 0, 0, 0x09}},
        {"good record then a stray byte", {0x75, 0x27, 0, 0, 0x09, 0, 0, 0, 1, 0x00}},
    };
    // A single bad record refuses the whole body: in the last case the good first record is not
    // returned either.
    for (const auto& c : subRecordCases) EXPECT_FALSE(SplitSubRecords(c.body)) << c.name;
    EXPECT_EQ(SplitSubRecords(Bytes{})->size(), 0u);

    // Takes the body by value because decoding changes it, and declares a matching length so that
    // a refusal comes from the container.
    auto compressed = [](Bytes body) {
        TcpPacketHeader header{static_cast<std::uint32_t>(kPacketHeaderSize + body.size()), true, false};
        return DecodeReplyBody(header, body, {});
    };
    Bytes shortByOne = PackedContainer(999);
    platform::ByteWriter(shortByOne).PatchU32(0, 1000);
    EXPECT_FALSE(compressed(shortByOne)) << "inflates to fewer bytes than announced";
    Bytes huge = PackedContainer(16);
    // 60 MiB is still below the 64 MiB packet limit, so the refusal has to come from comparing the
    // size with the few bytes that follow.
    platform::ByteWriter(huge).PatchU32(0, 60u << 20);
    EXPECT_FALSE(compressed(huge)) << "announces more than its bytes can hold";
    EXPECT_FALSE(compressed({0x10, 0, 0})) << "no room for the length";
    Bytes damaged = PackedContainer(100);
    // Byte 8 lies past the four size bytes and the two-byte zlib header, inside the compressed
    // data.
    damaged[8] ^= 0xFF;
    EXPECT_FALSE(compressed(damaged));
    EXPECT_TRUE(compressed(PackedContainer(100)));

    TcpPacketHeader scrambled{10, false, true};
    Bytes body = {1, 2, 3, 4};
    EXPECT_FALSE(DecodeReplyBody(scrambled, body, {})) << "scrambled without a key";
}

// Random and mutated packets through the whole reply path: it must never crash or over-read
// (the sanitizers watch), and what it accepts must be sub-records that fill the body exactly.
TEST(TcpPacket, RandomAndMutatedPacketsNeverBreakTheParser) {
    // The fixed seed gives the same packets on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    auto byte = [&] { return static_cast<std::uint8_t>(random()); };

    // Seeds: a valid plain reply and a valid compressed one.
    Bytes plain;
    // Data sizes are 0, 7, 14, 21 and 28 with alternating status, so the first record is a status
    // 0 without data for an error code.
    for (int i = 0; i < 5; ++i) {
        Bytes data(static_cast<std::size_t>(i * 7), static_cast<std::uint8_t>(i));
        AppendSubRecord(plain, 10101 + i, static_cast<std::uint8_t>(i % 2), data);
    }
    platform::MemoryStream source(plain), packed;
    common::PackStreamTo(source, packed, common::PackLevel::Default);
    const Bytes seeds[] = {plain, packed.Data()};

    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        Bytes body;
        TcpPacketHeader header;
        if (round % 4 == 0) {
            body.resize(random() % 64);
            for (auto& b : body) b = byte();
            header = {static_cast<std::uint32_t>(kPacketHeaderSize + body.size()), (random() & 1) != 0,
                      (random() & 1) != 0};
        } else {
            const bool compressedSeed = round % 2 != 0;
            body = seeds[compressedSeed ? 1 : 0];
            // Overwrites one to four bytes. A hit in a plain seed's data or status leaves the
            // lengths intact, so such a packet can still be accepted.
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                body[random() % body.size()] = byte();
            if (random() % 8 == 0) body.resize(random() % body.size());
            // Computed after the possible cut, so the header agrees with the body and the body's
            // own contents are put to the test.
            header = {static_cast<std::uint32_t>(kPacketHeaderSize + body.size()), compressedSeed, false};
        }
        if (!DecodeReplyBody(header, body, kKey)) continue;
        auto records = SplitSubRecords(body);
        if (!records) continue;
        ++accepted;
        std::size_t covered = 0;
        for (const auto& rec : *records) {
            ASSERT_GE(rec.Whole.size(), kSubRecordHeaderSize);
            // Each record must begin where the one before it ended, inside body itself; gaps,
            // overlaps and copies all fail here.
            ASSERT_EQ(rec.Whole.data(), body.data() + covered);
            covered += rec.Whole.size();
            (void)rec.ErrorCode();
        }
        ASSERT_EQ(covered, body.size());
    }
    // Guards against a loop that refuses all its input and so checks nothing.
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace velmora
