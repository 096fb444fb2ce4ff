#include "swf/bitreader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/swfwriter/swfwriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Bits 1011 0011 | 0101 1100 | 1111 0000, read in fields that cross the byte ends.
TEST(BitReader, FieldsRunAcrossByteEndsMostSignificantBitFirst) {
    const Bytes b{0xB3, 0x5C, 0xF0};
    swf::BitReader r(b);
    EXPECT_EQ(r.ub(3), 0b101u);
    EXPECT_EQ(r.ub(7), 0b1001101u);  // last five bits of the first byte, two of the second
    EXPECT_EQ(r.ub(10), 0b0111001111u);
    EXPECT_EQ(r.ub(4), 0u);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());

    // A 32-bit field starting mid-byte takes five bytes.
    const Bytes wide{0x0A, 0xBC, 0xDE, 0xF0, 0x12};
    swf::BitReader w(wide);
    EXPECT_EQ(w.ub(4), 0u);
    EXPECT_EQ(w.ub(32), 0xABCDEF01u);
    EXPECT_EQ(w.ub(4), 2u);
    EXPECT_TRUE(w.ok());
}

TEST(BitReader, ByteReadsStartAtTheNextWholeByte) {
    const Bytes b{0xFF, 0x34, 0x12, 0x80};
    swf::BitReader r(b);
    EXPECT_EQ(r.ub(1), 1u);
    EXPECT_EQ(r.u16(), 0x1234u) << "the rest of the first byte is dropped";
    EXPECT_EQ(r.ub(1), 1u);
    r.align();
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(r.ok());
}

// Signed fields of every width hold their extremes, -1 and small values, written by the
// test writer and read back.
TEST(BitReader, SignedFieldsKeepTheirSignAtEveryWidth) {
    for (unsigned n : {1u, 2u, 5u, 8u, 15u, 16u, 17u, 31u, 32u}) {
        const int64_t lo = -(int64_t{1} << (n - 1)), hi = (int64_t{1} << (n - 1)) - 1;
        std::vector<int32_t> values{static_cast<int32_t>(lo), static_cast<int32_t>(hi), -1, 0};
        if (n > 2) values.insert(values.end(), {1, -2});
        swftest::BitWriter w;
        w.ub(1, 3);  // the fields start off the byte boundary
        for (int32_t v : values) w.sb(v, n);
        const Bytes bytes = w.take();
        swf::BitReader r(bytes);
        r.ub(3);
        for (int32_t v : values) EXPECT_EQ(r.sb(n), v) << n << " bits";
        EXPECT_TRUE(r.ok());
    }
    swf::BitReader none;
    EXPECT_EQ(none.sb(0), 0) << "a field of no bits reads nothing";
    EXPECT_TRUE(none.ok());

    const Bytes fixed{0xFF, 0xFE, 0x00, 0x00};  // -2.0 in 16.16, 32 bits
    swf::BitReader f(fixed);
    EXPECT_DOUBLE_EQ(f.fb(32), -2.0);
    const Bytes s16{0xFE, 0xFF};
    swf::BitReader s(s16);
    EXPECT_EQ(s.s16(), -2);
}

// A read past the end (or of an impossible width) fails, and the failure stays.
TEST(BitReader, ReadsPastTheEndFailAndTheFailureSticks) {
    struct Case {
        const char* what;
        Bytes bytes;
        void (*read)(swf::BitReader&);
    };
    const Case cases[] = {
        {"u8 of nothing", {}, [](swf::BitReader& r) { EXPECT_EQ(r.u8(), 0); }},
        {"u16 of one byte", {0x12}, [](swf::BitReader& r) { r.u16(); }},
        {"u32 of three bytes", {1, 2, 3}, [](swf::BitReader& r) { r.u32(); }},
        {"bits past the last byte", {0xFF}, [](swf::BitReader& r) { EXPECT_EQ(r.ub(9), 0u); }},
        {"a field wider than 32 bits", {1, 2, 3, 4, 5}, [](swf::BitReader& r) { r.ub(33); }},
        {"bytes beyond the end",
         {1, 2},
         [](swf::BitReader& r) {
             EXPECT_TRUE(r.bytes(3).empty());
             EXPECT_TRUE(r.atEnd());
         }},
        {"a string without its zero",
         {'a', 'b'},
         [](swf::BitReader& r) { EXPECT_EQ(r.cstring(), "ab"); }},
        {"an encoded number cut short", {0x80, 0x80}, [](swf::BitReader& r) { r.encodedU32(); }},
        {"a rectangle cut short", {0xF8, 0x00}, [](swf::BitReader& r) { r.rect(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        swf::BitReader r(c.bytes);
        c.read(r);
        EXPECT_FALSE(r.ok());
        r.u8();
        EXPECT_FALSE(r.ok()) << "the failure is sticky";
    }
}

TEST(BitReader, EncodedNumbersTakeOneToFiveBytes) {
    const Bytes b{0x7F, 0x80, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x05};
    swf::BitReader r(b);
    EXPECT_EQ(r.encodedU32(), 127u);
    EXPECT_EQ(r.encodedU32(), 128u);
    EXPECT_EQ(r.encodedU32(), 0xFFFFFFFFu);
    EXPECT_EQ(r.u8(), 5u) << "a fifth byte ends the number whatever its top bit";
    EXPECT_TRUE(r.ok());
}

}  // namespace
