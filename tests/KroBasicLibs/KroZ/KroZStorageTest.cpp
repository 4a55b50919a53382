#include "KroZStorage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "KroZDebug.h"
#include "KroZStorageCache.h"
#include "KroZStorageFilter.h"
#include "KroZStorageMemory.h"
#include "KroZStorageStrIO.h"
#include "KroZString.h"
#include "KroZStringEx2.h"
#include "StorageTestSupport.h"

namespace {

// The base keeps marker and length but moves no bytes.
class BareStorage : public KroZStorage {
public:
    explicit BareStorage(int32_t length) { SetLength(length); }
};

struct SeekCase {
    int32_t start;
    int32_t offset;
    int32_t from;
    int32_t expected;
};

TEST(KroZStorageTest, BaseSeekCountsBackFromTheEndAndClamps)
{
    const SeekCase cases[] = {
        {0, 5, KroZStorage::EStorageFrom_End, 95},   {0, -5, KroZStorage::EStorageFrom_End, 100},
        {50, -5, KroZStorage::EStorageFrom_Begin, 0}, {50, 200, KroZStorage::EStorageFrom_Begin, 100},
        {50, 7, KroZStorage::EStorageFrom_Current, 57}, {50, -70, KroZStorage::EStorageFrom_Current, 0},
        {50, 10, 0, 50},                               {50, 10, 9, 50},
    };
    for (SeekCase const& c : cases) {
        BareStorage s(100);
        ASSERT_EQ(s.SetMarker(c.start, KroZStorage::EStorageFrom_Begin), 0);
        EXPECT_EQ(s.SetMarker(c.offset, static_cast<KroZStorage::EStorageFrom>(c.from)), 0);
        EXPECT_EQ(s.GetMarker(), c.expected) << c.start << " " << c.offset << " " << c.from;
    }
}

TEST(KroZStorageTest, ShrinkingPullsTheMarkerBack)
{
    BareStorage s(100);
    s.SetMarker(80, KroZStorage::EStorageFrom_Begin);
    EXPECT_EQ(s.SetLength(30), 0);
    EXPECT_EQ(s.GetMarker(), 30);
    EXPECT_EQ(s.SetLength(60), 0);
    EXPECT_EQ(s.GetMarker(), 30);
}

TEST(KroZStorageTest, BaseAnswersOfTheVirtualOperations)
{
    BareStorage s(10);
    uint8_t bytes[4] = {};
    int32_t count = 4;
    EXPECT_EQ(s.Write(bytes, count), -10006);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(s.Read(bytes, count), -10006);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(s.GetType(), 0);
    EXPECT_EQ(s.GetAttribute(), 0xE3);
    EXPECT_EQ(s.SetMarker64(1, KroZStorage::EStorageFrom_Begin), -1);
    EXPECT_EQ(s.GetMarker64(), -1);
    int32_t remain = 7;
    EXPECT_EQ(s.GetDataPtr(&remain), nullptr);
    EXPECT_EQ(remain, 0);
    EXPECT_EQ(s.GetItsFileLocation(nullptr), -1);
    EXPECT_EQ(s.GetCacheManKey(nullptr), -1);
    KroZStringEx2 traces;
    KroZDebug::GetTraceLog(&traces);
    EXPECT_NE(std::string(static_cast<char const*>(traces)).find("KroZStorage::GetCacheManKey() "), std::string::npos);
    EXPECT_EQ(s.SetFileReadPattern(0, 0, 0), -1);
    EXPECT_EQ(s.ResetAnalizeReadLocation(), -1);
    EXPECT_EQ(s.GetAnalizeReadLocation(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(s.SetFileReadAnalize(1), -1);
    EXPECT_EQ(s.Flush(), 0);
    EXPECT_EQ(s.AutoClose(), 0);
}

using Bytes = std::vector<uint8_t>;

struct EncodingCase {
    char const* name;
    std::function<int16_t(KroZStorage&)> write;
    Bytes expected;
};

TEST(KroZStorageTest, TypedValuesAreWrittenLittleEndianByteExact)
{
    const EncodingCase cases[] = {
        {"INT8S -1", [](KroZStorage& s) { return s.Write_INT8S(-1); }, {0xFF}},
        {"INT8U 0x80", [](KroZStorage& s) { return s.Write_INT8U(0x80); }, {0x80}},
        {"INT16S -2", [](KroZStorage& s) { return s.Write_INT16S(-2); }, {0xFE, 0xFF}},
        {"INT16U 0x1234", [](KroZStorage& s) { return s.Write_INT16U(0x1234); }, {0x34, 0x12}},
        {"INT32S -2", [](KroZStorage& s) { return s.Write_INT32S(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"INT32U", [](KroZStorage& s) { return s.Write_INT32U(0x12345678u); }, {0x78, 0x56, 0x34, 0x12}},
        {"Boolean 7 as given", [](KroZStorage& s) { return s.Write_Boolean(7); }, {0x07}},
        {"FLT64 0.0", [](KroZStorage& s) { return s.Write_FLT64(0.0); }, Bytes(8, 0)},
        {"FLT64 -1.0", [](KroZStorage& s) { return s.Write_FLT64(-1.0); },
         {0x01, 0x00, 0x00, 0x20, 0x3D, 0x88, 0x79, 0xAD}},
        {"FLT64 0.1", [](KroZStorage& s) { return s.Write_FLT64(0.1); },
         {0xFD, 0xFF, 0x00, 0x00, 0x95, 0x73, 0xC2, 0x48}},
        {"FLT64 mantissa rounding up to 10^14",
         [](KroZStorage& s) { return s.Write_FLT64(1.0 - std::ldexp(1.0, -53)); },
         {0x00, 0x00, 0xFF, 0x3F, 0x7A, 0x10, 0xF3, 0x5A}},
        {"FLT64 NaN has no mantissa", [](KroZStorage& s) {
             int16_t st = s.Write_FLT64(std::numeric_limits<double>::quiet_NaN());
             s.SetMarker(0, KroZStorage::EStorageFrom_Begin);
             s.Write_INT16U(0);  // the exponent of a NaN is the platform's
             return st;
         },
         Bytes(8, 0)},
        {"CString empty", [](KroZStorage& s) { return s.Write_CString(""); }, {0, 0, 0, 0}},
        {"CString ab", [](KroZStorage& s) { return s.Write_CString("ab"); }, {2, 0, 0, 0, 'a', 'b'}},
        {"Point (1, -2)", [](KroZStorage& s) { return s.Write_Point(KroZPoint(1, -2)); },
         {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (EncodingCase const& c : cases) {
        KroZStorageMemoryWrite s;
        EXPECT_EQ(c.write(s), 0) << c.name;
        EXPECT_EQ(StorageBytes(s), c.expected) << c.name;
    }
}

TEST(KroZStorageTest, TypedValuesReadBack)
{
    KroZStorageMemoryWrite s;
    s.Write_INT8S(-3);
    s.Write_INT16S(-300);
    s.Write_INT32S(-70000);
    s.Write_INT32U(0xFEDCBA98u);
    s.Write_Boolean(2);
    s.Write_FLT64(0.0);
    s.Write_FLT64(-1.0);
    s.Write_FLT64(0.1);
    s.Write_FLT64(-123456.789e-300);
    s.Write_CString("");
    s.Write_CString("text");
    s.Write_Point(KroZPoint(-5, 6));
    s.SetMarker(0, KroZStorage::EStorageFrom_Begin);

    int8_t i8 = 0;
    int16_t i16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    unsigned char b = 0;
    double d[4] = {};
    KroZString empty("x");
    KroZString text;
    KroZPoint p;
    EXPECT_EQ(s.Read_INT8S(i8), 0);
    EXPECT_EQ(s.Read_INT16S(i16), 0);
    EXPECT_EQ(s.Read_INT32S(i32), 0);
    EXPECT_EQ(s.Read_INT32U(u32), 0);
    EXPECT_EQ(s.Read_Boolean(b), 0);
    for (double& v : d) {
        EXPECT_EQ(s.Read_FLT64(v), 0);
    }
    EXPECT_EQ(s.Read_CString(empty), 0);
    EXPECT_EQ(s.Read_CString(text), 0);
    EXPECT_EQ(s.Read_Point(p), 0);
    EXPECT_EQ(i8, -3);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(i32, -70000);
    EXPECT_EQ(u32, 0xFEDCBA98u);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], -1.0);
    EXPECT_EQ(d[2], 0.1);
    EXPECT_NEAR(d[3] / -123456.789e-300, 1.0, 1e-13);
    EXPECT_STREQ(static_cast<char const*>(empty), "");
    EXPECT_STREQ(static_cast<char const*>(text), "text");
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 6);
}

TEST(KroZStorageTest, ShortTypedReadsFailAndLeaveTheTarget)
{
    const uint8_t three[3] = {1, 2, 3};
    KroZStorageMemBrowse s(three, 3);
    int32_t i32 = 42;
    EXPECT_EQ(s.Read_INT32S(i32), -1);
    EXPECT_EQ(i32, 42);

    const uint8_t five[5] = {};
    KroZStorageMemBrowse f(five, 5);
    double d = 4.0;
    EXPECT_EQ(f.Read_FLT64(d), -1);
    EXPECT_EQ(d, 4.0);

    KroZStorageMemBrowse none(three, 0);
    uint8_t u8 = 9;
    EXPECT_EQ(none.Read_INT8U(u8), -10605);
    EXPECT_EQ(u8, 9);

    // The second coordinate is missing: the first is taken, the second kept.
    const uint8_t six[6] = {7, 0, 0, 0, 1, 0};
    KroZStorageMemBrowse half(six, 6);
    KroZPoint p(0, 99);
    EXPECT_EQ(half.Read_Point(p), -1);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 99);
}

TEST(KroZStorageTest, StoredStringLengthsAreCheckedAgainstTheData)
{
    const Bytes cases[] = {
        {0xFF, 0xFF, 0xFF, 0xFF},          // negative
        {0x05, 0x00, 0x00, 0x00, 'a'},     // more than is there
        {0xFF, 0xFF, 0xFF, 0x7F, 'a'},     // absurd
    };
    for (Bytes const& bytes : cases) {
        KroZStorageMemBrowse s(bytes.data(), static_cast<uint32_t>(bytes.size()));
        KroZString text("kept");
        EXPECT_EQ(s.Read_CString(text), -1);
        EXPECT_STREQ(static_cast<char const*>(text), "kept");
    }
}

// A growable storage whose attribute bits and read limit a test chooses.
class GatedStorage : public KroZStorageMemoryWrite {
public:
    GatedStorage(int32_t attributes, Bytes const& content) : m_Attributes(attributes)
    {
        int32_t n = static_cast<int32_t>(content.size());
        if (n > 0) {
            Write(content.data(), n);
        }
    }
    int32_t GetAttribute() const override { return m_Attributes; }
    int16_t Read(void* pDst, int32_t& count) override
    {
        if (m_ReadLimit >= 0) {
            int32_t left = m_ReadLimit - GetMarker();
            count = std::max(0, std::min(count, left));
        }
        return KroZStorageMemoryWrite::Read(pDst, count);
    }
    int32_t m_Attributes;
    int32_t m_ReadLimit = -1;  // delivers nothing past this position, without failing
};

TEST(KroZStorageTest, CopyFromIsGatedByAttributeBits)
{
    struct Case {
        int32_t source;
        int32_t destination;
        int16_t expected;
    };
    const Case cases[] = {
        {0xA1, 0xE3, 0}, {0xE3, 0xE3, 0},
        {0xA0, 0xE3, 1}, {0x81, 0xE3, 1}, {0x21, 0xE3, 1},  // source lacks 0x01, 0x20, 0x80
        {0xA1, 0xE1, 1}, {0xA1, 0xC3, 1}, {0xA1, 0xA3, 1},  // destination lacks 0x02, 0x20, 0x40
        {0xA1, 0x1A3, 1},                                   // a file is no whole-copy destination
    };
    for (Case const& c : cases) {
        GatedStorage src(c.source, {1, 2, 3});
        GatedStorage dst(c.destination, {9});
        EXPECT_EQ(dst.CopyFrom(src, 0), c.expected) << std::hex << c.source << " " << c.destination;
        EXPECT_EQ(StorageBytes(dst), c.expected == 0 ? Bytes({1, 2, 3}) : Bytes({9}));
        EXPECT_EQ(dst.canCopy(src), (c.source & 0xA1) == 0xA1 ? 1 : 0);
    }
}

TEST(KroZStorageTest, CopyFromCopiesInChunksAndPutsBothMarkersBack)
{
    const uint8_t block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int32_t chunk : {0, 3, 10, 64}) {
        KroZStorageMemBrowse src(block, 10);
        src.SetMarker(4, KroZStorage::EStorageFrom_Begin);
        KroZStorageMemoryWrite dst;
        dst.Write_INT32U(0xFFFFFFFFu);
        dst.Write_INT32U(0xFFFFFFFFu);
        dst.Write_INT32U(0xFFFFFFFFu);  // longer than the source: cut to its length
        dst.SetMarker(2, KroZStorage::EStorageFrom_Begin);
        EXPECT_EQ(dst.CopyFrom(src, chunk), 0) << chunk;
        EXPECT_EQ(StorageBytes(dst), Bytes(block, block + 10)) << chunk;
        EXPECT_EQ(src.GetMarker(), 4);
        EXPECT_EQ(dst.GetMarker(), 2);
    }

    KroZStorageMemBrowse empty(block, 0);
    KroZStorageMemoryWrite kept;
    kept.Write_INT16U(1);
    EXPECT_EQ(kept.CopyFrom(empty, 0), 0);
    EXPECT_EQ(kept.GetLength(), 2);

    // Without memory: the length cannot grow (its status), or there is no transfer buffer (1).
    KroZStorageMemoryWrite fresh;
    KroZStorageMemoryWrite sized;
    sized.SetLength(10);
    KroZStorageMemBrowse view(block, 10);
    StorageNoMemory noMemory;
    EXPECT_EQ(fresh.CopyFrom(view, 0), -10003);
    EXPECT_EQ(sized.CopyFrom(view, 0), 1);
    EXPECT_EQ(StorageBytes(sized), Bytes(10, 0));
}

TEST(KroZStorageTest, CopyFromASourceThatEndsEarlyFails)
{
    GatedStorage src(0xE3, Bytes(10, 7));
    src.m_ReadLimit = 6;
    src.SetMarker(1, KroZStorage::EStorageFrom_Begin);
    KroZStorageMemoryWrite dst;
    EXPECT_EQ(dst.CopyFrom(src, 4), -1);
    EXPECT_EQ(src.GetMarker(), 1);

    StorageProbe unknown(Bytes(10, 7));
    unknown.m_nFailedLength = -2;
    EXPECT_EQ(dst.CopyFrom(unknown, 4), -1);
    EXPECT_EQ(dst.WriteFrom(unknown, 0, 4), -1);
}

TEST(KroZStorageTest, WriteFromMovesCountBytesAndAdvancesBothMarkers)
{
    const uint8_t block[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    KroZStorageMemBrowse src(block, 12);
    src.SetMarker(3, KroZStorage::EStorageFrom_Begin);
    KroZStorageMemoryWrite dst;
    EXPECT_EQ(dst.WriteFrom(src, 10, 0), -1);  // only 9 left
    EXPECT_EQ(src.GetMarker(), 3);
    EXPECT_EQ(dst.GetLength(), 0);

    EXPECT_EQ(dst.WriteFrom(src, 5, 2), 0);
    EXPECT_EQ(src.GetMarker(), 8);
    EXPECT_EQ(dst.GetMarker(), 5);
    EXPECT_EQ(dst.WriteFrom(src, 0, 3), 0);  // the rest
    EXPECT_EQ(StorageBytes(dst), Bytes(block + 3, block + 12));

    GatedStorage dry(0xE3, Bytes(8, 1));
    dry.m_ReadLimit = 3;
    KroZStorageMemoryWrite out;
    EXPECT_EQ(out.WriteFrom(dry, 8, 2), -1);
}

// Seeking from the end counts back from it for some kinds and adds to it for others; out of
// range is clamped silently or with -10001. One table for every kind.
TEST(KroZStorageTest, SeekAndClampPerKind)
{
    enum Rule { kCountsBack, kAddsToEnd };
    struct Kind {
        char const* name;
        Rule rule;
        std::function<void(std::function<void(KroZStorage&)>)> with100Bytes;
    };
    static uint8_t block[100];
    auto withWrite = [](std::function<void(KroZStorage&)> const& f) {
        KroZStorageMemoryWrite s;
        s.SetLength(100);
        f(s);
    };
    auto withBrowse = [](std::function<void(KroZStorage&)> const& f) {
        KroZStorageMemBrowse s(block, 100);
        f(s);
    };
    const Kind kinds[] = {
        {"base", kCountsBack, [](auto f) { BareStorage s(100); f(s); }},
        {"KroZMemoryStorage", kCountsBack, [](auto f) { KroZMemoryStorage s(block, 100); f(s); }},
        {"KroZStorageMemBrowse", kCountsBack, withBrowse},
        {"KroZStorageMemory", kCountsBack, [](auto f) { KroZStorageMemory s(block, 100); f(s); }},
        {"KroZStorageMemoryWrite", kAddsToEnd, withWrite},
        {"KroZStorageCache", kCountsBack, [](auto f) {
             KroZStorageMemBrowse wrapped(block, 100);
             KroZStorageCache s(&wrapped, 1, false);
             f(s);
         }},
        {"KroZStorageStrIO", kCountsBack, [](auto f) {
             KroZStorageMemBrowse wrapped(block, 100);
             KroZStorageStrIO s(&wrapped, 1, 0);
             f(s);
         }},
        {"KroZStorageFilter over a view", kCountsBack, [withBrowse](auto f) {
             withBrowse([&](KroZStorage& wrapped) { KroZStorageFilter s(&wrapped); f(s); });
         }},
        {"KroZStorageFilter over a growable block", kAddsToEnd, [withWrite](auto f) {
             withWrite([&](KroZStorage& wrapped) { KroZStorageFilter s(&wrapped); f(s); });
         }},
    };
    struct Case {
        int32_t from;
        int32_t offset;
        int32_t back;  // marker and status when the end counts back
        int16_t backStatus;
        int32_t add;  // marker and status when the offset is added to the end
        int16_t addStatus;
    };
    const Case cases[] = {
        {1, 5, 5, 0, 5, 0},        {1, -5, 0, 0, 0, -10001},   {1, 200, 100, 0, 100, -10001},
        {2, 5, 95, 0, 100, -10001}, {2, -5, 100, 0, 95, 0},     {2, 0, 100, 0, 100, 0},
        {3, 7, 57, 0, 57, 0},       {3, -70, 0, 0, 0, -10001},  {3, 60, 100, 0, 100, -10001},
        {0, 10, 50, 0, 50, 0},      {9, 10, 50, 0, 50, 0},
    };
    for (Kind const& kind : kinds) {
        for (Case const& c : cases) {
            kind.with100Bytes([&](KroZStorage& s) {
                ASSERT_EQ(s.GetLength(), 100) << kind.name;
                ASSERT_EQ(s.SetMarker(50, KroZStorage::EStorageFrom_Begin), 0) << kind.name;
                int16_t status = s.SetMarker(c.offset, static_cast<KroZStorage::EStorageFrom>(c.from));
                bool back = kind.rule == kCountsBack;
                EXPECT_EQ(status, back ? c.backStatus : c.addStatus)
                    << kind.name << " from " << c.from << " offset " << c.offset;
                EXPECT_EQ(s.GetMarker(), back ? c.back : c.add)
                    << kind.name << " from " << c.from << " offset " << c.offset;
            });
        }
    }
}

}  // namespace
