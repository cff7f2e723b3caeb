// Tests of the byte reader and writer.
#include "platform/Bytes.h"

#include <gtest/gtest.h>

using platform::ByteReader;
using platform::ByteWriter;
using platform::Bytes;

// The fields use up all 15 input bytes: 1 + 2 + 4 + 4 + 4. The float's bytes form 0x3F800000,
// which is 1.0f. The string field takes its four bytes but ends at the zero, so 'z' is consumed
// and dropped.
TEST(ByteReader, ReadsLittleEndianFields) {
    const Bytes in{0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 'a', 'b', 0, 'z'};
    ByteReader r(in);
    EXPECT_EQ(r.U8(), 1);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.I32(), 0x12345678);
    EXPECT_EQ(r.F32(), 1.0f);
    EXPECT_EQ(r.FixedString(4), "ab");
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReader, ShortInputFailsWithoutReadingAndStaysFailed) {
    const Bytes in{0xFF, 0xFF, 0xFF};
    ByteReader r(in);
    EXPECT_EQ(r.I32(), 0);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.U8(), 0);  // sticky: nothing more is read after a failure
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReader, HostileCountsAreRefusedBeforeAllocation) {
    const Bytes in(100, 0);
    ByteReader r(in);
    // Ten items of ten bytes fit the 100 bytes exactly; eleven would need 110.
    EXPECT_TRUE(r.CanHold(10, 10));
    EXPECT_FALSE(r.CanHold(11, 10));
    EXPECT_FALSE(r.CanHold(0xFFFFFFFFFFFFFFFFull, 28));  // no overflow in the check
    EXPECT_TRUE(r.View(1000).empty());
    EXPECT_FALSE(r.Ok());
}

TEST(ByteReader, ShortStringLengthIsCappedByItsField) {
    const Bytes in{9, '6', '0', '0'};  // claims 9 characters in a 3-byte field
    ByteReader r(in);
    // The cap is not an error: the reader takes the whole field and stays usable.
    EXPECT_EQ(r.ShortString(3), "600");
    EXPECT_TRUE(r.Ok());
}

TEST(ByteWriter, WritesTheBytesAReaderExpects) {
    Bytes out;
    ByteWriter w(out);
    w.I32(-2);
    w.FixedString("abcdef", 4);
    w.ShortString("60", 3);
    // Patching overwrites the four bytes of -2 in place, so the output stays at 4 + 4 + 4 bytes.
    w.PatchU32(0, 0x01020304);
    EXPECT_EQ(out, (Bytes{0x04, 0x03, 0x02, 0x01, 'a', 'b', 'c', 0, 2, '6', '0', 0}));
}

TEST(MemoryStream, WritesAtPositionOverwritingAndExtending) {
    platform::MemoryStream s(Bytes{1, 2, 3, 4});
    s.Seek(2);
    const std::uint8_t add[] = {9, 9, 9};
    // Two of the three bytes replace 3 and 4; the last one extends the data to five.
    s.Write(add, 3);
    EXPECT_EQ(s.Data(), (Bytes{1, 2, 9, 9, 9}));
    EXPECT_EQ(s.Position(), 5u);
}
