#include "ByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kBytes[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
constexpr size_t kHuge = std::numeric_limits<size_t>::max();

TEST(ByteReader, TypedGettersReadBothByteOrders)
{
    ByteReader in(kBytes, sizeof kBytes);
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    ASSERT_EQ(KROZ_OK, in.GetU16LE(&u16));
    EXPECT_EQ(0x0201, u16);
    ASSERT_EQ(KROZ_OK, in.GetU16BE(&u16));
    EXPECT_EQ(0x0304, u16);
    ASSERT_EQ(KROZ_OK, in.GetU32LE(&u32));
    EXPECT_EQ(0x08070605u, u32);
    EXPECT_TRUE(in.AtEnd());

    ASSERT_EQ(KROZ_OK, in.Seek(0));
    ASSERT_EQ(KROZ_OK, in.GetU64BE(&u64));
    EXPECT_EQ(0x0102030405060708ull, u64);
    ASSERT_EQ(KROZ_OK, in.Seek(0));
    ASSERT_EQ(KROZ_OK, in.GetU64LE(&u64));
    EXPECT_EQ(0x0807060504030201ull, u64);
    ASSERT_EQ(KROZ_OK, in.Seek(2));
    ASSERT_EQ(KROZ_OK, in.GetU32(ByteReader::ByteOrder::Big, &u32));
    EXPECT_EQ(0x03040506u, u32);
    ASSERT_EQ(KROZ_OK, in.GetU16(ByteReader::ByteOrder::Little, &u16));
    EXPECT_EQ(0x0807, u16);
    ASSERT_EQ(KROZ_OK, in.Seek(0));
    ASSERT_EQ(KROZ_OK, in.GetU64(ByteReader::ByteOrder::Big, &u64));
    EXPECT_EQ(0x0102030405060708ull, u64);
}

// Each operation starts at a cursor and asks for some bytes; those that do not fit must answer
// out of range and leave cursor and value as they were.
TEST(ByteReader, ReadsNeverPassTheEnd)
{
    using Op = std::function<int16_t(ByteReader&, uint64_t*)>;
    struct Case {
        char const* name;
        size_t start;
        Op op;
        bool fits;
        size_t after;
    };
    auto u8 = [](ByteReader& r, uint64_t* v) { uint8_t x = 0xEE; int16_t s = r.GetU8(&x); *v = s == KROZ_OK ? x : *v; return s; };
    auto u16 = [](ByteReader& r, uint64_t* v) { uint16_t x = 0; int16_t s = r.GetU16BE(&x); *v = s == KROZ_OK ? x : *v; return s; };
    auto u32 = [](ByteReader& r, uint64_t* v) { uint32_t x = 0; int16_t s = r.GetU32LE(&x); *v = s == KROZ_OK ? x : *v; return s; };
    auto u64 = [](ByteReader& r, uint64_t* v) { return r.GetU64BE(v); };
    auto skip = [](size_t n) { return Op([n](ByteReader& r, uint64_t*) { return r.Skip(n); }); };
    auto seek = [](size_t n) { return Op([n](ByteReader& r, uint64_t*) { return r.Seek(n); }); };
    auto take = [](size_t n) {
        return Op([n](ByteReader& r, uint64_t*) {
            uint8_t const* p = nullptr;
            return r.Take(n, &p);
        });
    };
    auto copy = [](size_t n) {
        return Op([n](ByteReader& r, uint64_t*) {
            uint8_t out[16] = {};
            return r.GetBytes(out, n);
        });
    };
    Case const cases[] = {
        {"u8 last byte", 7, u8, true, 8},
        {"u8 at end", 8, u8, false, 8},
        {"u16 exact end", 6, u16, true, 8},
        {"u16 one past", 7, u16, false, 7},
        {"u32 exact end", 4, u32, true, 8},
        {"u32 one past", 5, u32, false, 5},
        {"u64 whole span", 0, u64, true, 8},
        {"u64 one past", 1, u64, false, 1},
        {"skip to end", 3, skip(5), true, 8},
        {"skip one past", 3, skip(6), false, 3},
        {"skip nothing at end", 8, skip(0), true, 8},
        {"skip wrapping count", 1, skip(kHuge), false, 1},
        {"seek end", 0, seek(8), true, 8},
        {"seek one past", 0, seek(9), false, 0},
        {"seek far", 4, seek(kHuge), false, 4},
        {"take exact", 2, take(6), true, 8},
        {"take one past", 2, take(7), false, 2},
        {"take wrapping", 2, take(kHuge - 1), false, 2},
        {"copy exact", 0, copy(8), true, 8},
        {"copy one past", 1, copy(8), false, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader in(kBytes, sizeof kBytes);
        ASSERT_EQ(KROZ_OK, in.Seek(c.start));
        uint64_t value = 0xA5A5A5A5A5A5A5A5ull;
        int16_t const status = c.op(in, &value);
        EXPECT_EQ(c.fits ? KROZ_OK : KROZ_ERR_OUT_OF_RANGE, status);
        EXPECT_EQ(c.after, in.Position());
        EXPECT_EQ(sizeof kBytes - c.after, in.Remaining());
        if (!c.fits) {
            EXPECT_EQ(0xA5A5A5A5A5A5A5A5ull, value);
        }
    }
}

TEST(ByteReader, SubBlocksStayInsideTheirParent)
{
    ByteReader in(kBytes, sizeof kBytes);
    ASSERT_EQ(KROZ_OK, in.Skip(2));
    ByteReader block;
    ASSERT_EQ(KROZ_OK, in.Sub(4, &block));
    EXPECT_EQ(6u, in.Position());
    EXPECT_EQ(4u, block.Size());
    EXPECT_EQ(0u, block.Position());

    // The nested block ends where it was cut, although the parent's bytes go on.
    uint32_t v = 0;
    ASSERT_EQ(KROZ_OK, block.GetU32BE(&v));
    EXPECT_EQ(0x03040506u, v);
    uint8_t b = 0;
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, block.GetU8(&b));
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, block.Seek(5));

    // A nested block beyond its parent, also one of a wrapping size, is refused untouched.
    ByteReader again(kBytes, 4);
    ByteReader untouched(kBytes, 1);
    ASSERT_EQ(KROZ_OK, block.Seek(1));
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, block.Sub(4, &untouched));
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, block.Sub(kHuge, &untouched));
    EXPECT_EQ(1u, block.Position());
    EXPECT_EQ(1u, untouched.Size());
    ASSERT_EQ(KROZ_OK, block.Sub(3, &untouched));
    EXPECT_TRUE(block.AtEnd());

    // A nested block of nothing at the end is empty and valid.
    ByteReader empty;
    ASSERT_EQ(KROZ_OK, block.Sub(0, &empty));
    EXPECT_EQ(0u, empty.Size());
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, empty.GetU8(&b));
}

TEST(ByteReader, EmptyAndNullSpansHoldNothing)
{
    for (ByteReader in : {ByteReader(), ByteReader(nullptr, 100), ByteReader(kBytes, 0)}) {
        EXPECT_EQ(0u, in.Size());
        EXPECT_TRUE(in.AtEnd());
        uint8_t b = 0;
        EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, in.PeekU8(&b));
        EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, in.GetU8(&b));
        EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, in.Skip(1));
        EXPECT_EQ(KROZ_OK, in.Skip(0));
        EXPECT_EQ(KROZ_OK, in.Seek(0));
    }
}

TEST(ByteReader, PeekLeavesTheCursorAndCopiesAreReaders)
{
    ByteReader in(kBytes, sizeof kBytes);
    uint8_t b = 0;
    ASSERT_EQ(KROZ_OK, in.PeekU8(&b));
    EXPECT_EQ(0x01, b);
    EXPECT_EQ(0u, in.Position());

    // A trial parse on a copy leaves the original where it was.
    ByteReader trial = in;
    ASSERT_EQ(KROZ_OK, trial.Skip(5));
    EXPECT_EQ(0u, in.Position());
    uint8_t out[3] = {};
    ASSERT_EQ(KROZ_OK, trial.GetBytes(out, 3));
    EXPECT_EQ(std::vector<uint8_t>({6, 7, 8}), std::vector<uint8_t>(out, out + 3));
}

}  // namespace
