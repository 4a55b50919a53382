#include "KroZColorBlend.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "KroZDissolveRandom.h"
#include "KroZFileFormat.h"
#include "KroZFileSpecify.h"
#include "KroZStorageMemory.h"
#include "PlatformFileTempTree.h"

namespace {

// Pixels written as 0xAARRGGBB.
_KROZPIXEL32 P(uint32_t argb)
{
    return {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)};
}

uint32_t W(_KROZPIXEL32 p)
{
    return uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
}

uint8_t Entry(const KroZColorBlend& cb, int c, int d, int s)
{
    return cb.GetLUT(c)->GetData()[d * 256 + s];
}

uint32_t Weight(const KroZColorBlend& cb, int alpha)
{
    uint32_t k;
    std::memcpy(&k, cb.GetLUT(3)->GetData() + 4 * alpha, 4);
    return k;
}

std::array<uint8_t, 256> Filled(uint8_t v)
{
    std::array<uint8_t, 256> a;
    a.fill(v);
    return a;
}

TEST(KroZColorBlend, InitNoneBuildsNothing)
{
    KroZColorBlend cb;
    EXPECT_EQ(1, cb.Init(0x1000));
    EXPECT_EQ(0x1000u, cb.GetMode());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(cb.GetLUT(i)->HasData()) << i;
    EXPECT_EQ(nullptr, cb.GetLUT(4));
    EXPECT_EQ(nullptr, cb.GetSrcRange(3));
    EXPECT_EQ(0, cb.GetSkinWhiteness()) << "0x80000000 reads as 0";
    _KROZPIXEL32 out[1] = {P(0x80102030)};
    EXPECT_EQ(0, cb.Blend(out, out, 1, 0, 0)) << "no tables to blend with";
}

TEST(KroZColorBlend, InitSharesOneTableAndOneRange)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x1002));
    const KroZLookUpTable& t0 = *cb.GetLUT(0);
    ASSERT_EQ(65536u, t0.GetLength());
    EXPECT_TRUE(t0.IsOwner());
    EXPECT_TRUE(cb.GetLUT(1)->IsBorrower() && cb.GetLUT(1)->SharesWith(t0));
    EXPECT_TRUE(cb.GetLUT(2)->IsBorrower() && cb.GetLUT(2)->SharesWith(t0));
    for (int d = 0; d < 256; d += 51)
        for (int s = 0; s < 256; ++s)
            ASSERT_EQ(s, Entry(cb, 0, d, s));

    EXPECT_FALSE(cb.GetDstRange(0)->HasData());
    const KroZLookUpTable& r = *cb.GetSrcRange(0);
    EXPECT_EQ(std::vector<uint8_t>(256, 255), std::vector<uint8_t>(r.GetData(), r.GetData() + r.GetLength()));
    for (const KroZLookUpTable* other : {cb.GetSrcRange(1), cb.GetSrcRange(2), cb.GetDstRange(1), cb.GetDstRange(2)})
        EXPECT_TRUE(other->IsBorrower() && other->SharesWith(r));

    for (int a : {0, 1, 128, 255})
        EXPECT_EQ(uint32_t(a) * 32897, Weight(cb, a));
    EXPECT_EQ(0x80007Fu, Weight(cb, 255));
}

TEST(KroZColorBlend, BlendFunctionsFillTheTable)
{
    struct Case {
        uint32_t function;
        int d, s, expected;
    } const cases[] = {
        {2, 200, 100, 100},  {3, 200, 100, 78},   {4, 200, 100, 222},  {5, 100, 100, 78},
        {5, 200, 100, 187},  {6, 128, 0, 64},     {6, 100, 255, 159},  {6, 200, 64, 180},
        {7, 200, 100, 157},  {7, 100, 200, 188},  {8, 0, 255, 0},      {8, 1, 255, 255},
        {8, 100, 100, 164},  {9, 255, 0, 255},    {9, 254, 0, 0},      {9, 200, 100, 114},
        {9, 100, 100, 0},    {10, 200, 100, 100}, {11, 200, 100, 200}, {12, 100, 200, 100},
        {13, 200, 100, 144}, {14, 200, 100, 255}, {15, 200, 100, 100}, {15, 100, 200, 0},
        {16, 200, 100, 100}, {17, 0, 0, 255},     {17, 100, 200, 127}, {18, 1, 2, 2},
        {19, 200, 100, 172}, {20, 200, 100, 100},
    };
    for (const Case& c : cases) {
        KroZColorBlend cb;
        ASSERT_EQ(1, cb.Init(0x1000 | c.function));
        EXPECT_EQ(c.expected, Entry(cb, 0, c.d, c.s)) << "function " << c.function << " d " << c.d << " s " << c.s;
    }

    // The edge rows and columns of dodge and burn in full.
    KroZColorBlend dodge, burn, divide;
    ASSERT_EQ(1, dodge.Init(0x1008));
    ASSERT_EQ(1, burn.Init(0x1009));
    ASSERT_EQ(1, divide.Init(0x1011));
    for (int d = 0; d < 256; ++d) {
        EXPECT_EQ(d == 0 ? 0 : 255, Entry(dodge, 0, d, 255)) << d;
        EXPECT_EQ(d == 255 ? 255 : 0, Entry(burn, 0, d, 0)) << d;
        EXPECT_EQ(255, Entry(divide, 0, d, 0)) << d;
    }
}

TEST(KroZColorBlend, DestinationRangeZeroShowsTheDestination)
{
    std::array<uint8_t, 256> dst = Filled(255);
    dst[40] = 0;
    dst[200] = 0;
    dst[100] = 128;
    for (uint32_t function : {3u, 8u, 9u, 14u, 19u}) {
        KroZColorBlend cb;
        ASSERT_EQ(1, cb.InitIndividualRange(0x1000 | function, nullptr, nullptr, nullptr, dst.data(), nullptr,
                                            nullptr));
        KroZColorBlend plain;
        ASSERT_EQ(1, plain.Init(0x1000 | function));
        for (int s = 0; s < 256; ++s) {
            ASSERT_EQ(40, Entry(cb, 0, 40, s)) << function;
            ASSERT_EQ(200, Entry(cb, 0, 200, s)) << function;
            ASSERT_EQ((128 * Entry(plain, 0, 100, s) + 127 * 100) / 255, Entry(cb, 0, 100, s)) << function;
            ASSERT_EQ(Entry(plain, 0, 100, s), Entry(cb, 1, 100, s)) << "other channels unranged";
        }
        EXPECT_TRUE(cb.GetLUT(2)->SharesWith(*cb.GetLUT(1)));
        EXPECT_FALSE(cb.GetLUT(1)->SharesWith(*cb.GetLUT(0)));
    }
}

TEST(KroZColorBlend, IndividualRangesOfAll255AreNoRanges)
{
    const std::array<uint8_t, 256> full = Filled(255);
    for (bool missing : {true, false}) {
        const uint8_t* r = missing ? nullptr : full.data();
        KroZColorBlend cb, plain;
        ASSERT_EQ(1, cb.InitIndividualRange(0x1003, r, r, r, r, r, r));
        ASSERT_EQ(1, plain.Init(0x1003));
        EXPECT_TRUE(*cb.GetLUT(0) == *plain.GetLUT(0));
        EXPECT_TRUE(cb.GetLUT(1)->SharesWith(*cb.GetLUT(0)));
        EXPECT_TRUE(cb.GetLUT(2)->SharesWith(*cb.GetLUT(0)));
        for (int c = 0; c < 3; ++c)
            EXPECT_FALSE(cb.GetSrcRange(c)->HasData() || cb.GetDstRange(c)->HasData());
    }

    KroZColorBlend refused;
    EXPECT_EQ(0, refused.InitIndividualRange(0x1803, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0x1803u, refused.GetMode());
    EXPECT_FALSE(refused.GetLUT(0)->HasData());
}

TEST(KroZColorBlend, EqualRangesShareAndSurviveRebuilding)
{
    const std::array<uint8_t, 256> a = Filled(10), b = Filled(20);
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.InitIndividualRange(0x1003, a.data(), b.data(), a.data(), b.data(), b.data(), nullptr));
    EXPECT_TRUE(cb.GetSrcRange(2)->SharesWith(*cb.GetSrcRange(0)));
    EXPECT_TRUE(cb.GetDstRange(0)->SharesWith(*cb.GetSrcRange(1)));
    EXPECT_TRUE(cb.GetDstRange(1)->SharesWith(*cb.GetSrcRange(1)));
    EXPECT_FALSE(cb.GetDstRange(2)->HasData());

    // Init keeps the first destination range, which must not borrow the ranges it rebuilds.
    ASSERT_EQ(1, cb.Init(0x1002));
    ASSERT_TRUE(cb.GetDstRange(0)->HasData());
    EXPECT_EQ(20, cb.GetDstRange(0)->GetData()[255]);
    EXPECT_EQ(255, cb.GetSrcRange(1)->GetData()[0]);

    // Passing the record's own ranges back in rebuilds from the same levels.
    const KroZLookUpTable keep(*cb.GetDstRange(0));
    ASSERT_EQ(1, cb.InitIndividualRange(0x1003, nullptr, nullptr, nullptr, cb.GetDstRange(0)->GetData(), nullptr,
                                        cb.GetDstRange(0)->GetData()));
    EXPECT_TRUE(*cb.GetDstRange(0) == keep);
    EXPECT_TRUE(cb.GetDstRange(2)->SharesWith(*cb.GetDstRange(0)));
}

TEST(KroZColorBlend, AlphaTableKinds)
{
    struct Case {
        uint32_t kind;
        uint8_t threshold, level;
        int alpha;
        uint32_t weight;
    } const cases[] = {
        {0, 0, 255, 255, 0x80007F}, {0, 0, 255, 0, 0},         {0, 0, 128, 255, 128 * 32897},
        {0, 0, 128, 100, 50 * 32897}, {1, 100, 255, 100, 0},  {1, 100, 255, 101, 0x80007F},
        {1, 100, 255, 0, 0},        {1, 0, 64, 1, 64 * 32897},
    };
    for (const Case& c : cases) {
        KroZColorBlend cb;
        ASSERT_EQ(1, cb.InitAlphaLUT(c.kind, c.threshold, c.level));
        EXPECT_EQ(c.weight, Weight(cb, c.alpha)) << c.kind << " " << int(c.threshold) << " " << int(c.level);
    }
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.InitAlphaLUT(uint8_t(128)));
    EXPECT_EQ(50u * 32897, Weight(cb, 100));
    ASSERT_EQ(1, cb.InitAlphaLUT(7, 0, 0));
    EXPECT_EQ(50u * 32897, Weight(cb, 100)) << "other kinds keep the contents";
    KroZColorBlend fresh;
    ASSERT_EQ(1, fresh.InitAlphaLUT(7, 0, 0));
    EXPECT_EQ(1024u, fresh.GetLUT(3)->GetLength());
    EXPECT_EQ(0, fresh.InitAlphaLUT(static_cast<const uint32_t*>(nullptr)));

    // Init never resets a present alpha table.
    ASSERT_EQ(1, cb.Init(0x1002));
    EXPECT_EQ(50u * 32897, Weight(cb, 100));
}

TEST(KroZColorBlend, AlphaFormsWriteTheirOwnTable)
{
    // Another record's table, and external bytes shorter than a table.
    KroZColorBlend lender;
    ASSERT_EQ(1, lender.Init(0x1002));
    std::vector<uint8_t> shortBytes(16, 0xAB);
    for (int form = 0; form < 2; ++form) {
        KroZColorBlend cb;
        if (form == 0)
            ASSERT_EQ(1, cb.GetLUTForModify(3)->Handle(*lender.GetLUT(3)));
        else
            ASSERT_EQ(1, cb.GetLUTForModify(3)->Handle(shortBytes.data(), 16));
        ASSERT_EQ(1, cb.InitAlphaLUT(1, 10, 255));
        EXPECT_TRUE(cb.GetLUT(3)->IsOwner());
        EXPECT_EQ(1024u, cb.GetLUT(3)->GetLength());
        EXPECT_EQ(0u, Weight(cb, 10));
        EXPECT_EQ(10u * 32897, Weight(lender, 10)) << form;
        EXPECT_EQ(std::vector<uint8_t>(16, 0xAB), shortBytes);
    }

    uint32_t weights[256];
    for (int i = 0; i < 256; ++i)
        weights[i] = uint32_t(255 - i) * 32897;
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.InitAlphaLUT(weights));
    EXPECT_EQ(0x80007Fu, Weight(cb, 0));
    // From the record's own table.
    ASSERT_EQ(1, cb.InitAlphaLUT(reinterpret_cast<const uint32_t*>(cb.GetLUT(3)->GetData())));
    EXPECT_EQ(0u, Weight(cb, 255));
}

TEST(KroZColorBlend, SetLUTKeepsTheTablesThatSharedTheOldBytes)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x1002));
    std::vector<uint8_t> inverse(65536);
    for (int i = 0; i < 65536; ++i)
        inverse[size_t(i)] = uint8_t(255 - (i & 255));
    ASSERT_EQ(1, cb.SetLUT(inverse.data(), 0));
    EXPECT_EQ(255, Entry(cb, 0, 3, 0));
    EXPECT_EQ(0, Entry(cb, 1, 3, 0)) << "channel 1 keeps the identity";
    EXPECT_TRUE(cb.GetLUT(2)->SharesWith(*cb.GetLUT(1)));

    ASSERT_EQ(1, cb.SetLUT(inverse.data(), 1));
    EXPECT_TRUE(cb.GetLUT(1)->SharesWith(*cb.GetLUT(0))) << "equal tables are shared again";
    EXPECT_EQ(0, Entry(cb, 2, 3, 0));

    EXPECT_EQ(0, cb.SetLUT(inverse.data(), 4));
    EXPECT_EQ(0, cb.SetLUT(nullptr, 0));
}

TEST(KroZColorBlend, CopyKeepsTheSharingOfTheOriginal)
{
    KroZColorBlend shared;
    ASSERT_EQ(1, shared.Init(0x1003));
    shared.m_HilightLevel[1] = 200;
    shared.m_ShadowMark = {{1, 2, 3}, 1};
    shared.m_TrimmingRect = {1, 2, 3, 4};
    KroZColorBlend copy;
    copy = shared;
    EXPECT_EQ(0x1003u, copy.GetMode());
    EXPECT_TRUE(*copy.GetLUT(0) == *shared.GetLUT(0));
    EXPECT_NE(copy.GetLUT(0)->GetData(), shared.GetLUT(0)->GetData());
    EXPECT_TRUE(copy.GetLUT(1)->SharesWith(*copy.GetLUT(0)));
    EXPECT_TRUE(copy.GetLUT(2)->SharesWith(*copy.GetLUT(0)));
    EXPECT_EQ(200, copy.m_HilightLevel[1]);
    EXPECT_EQ(3, copy.m_ShadowMark.color.r);
    EXPECT_EQ(4, copy.m_TrimmingRect.bottom);

    const std::array<uint8_t, 256> half = Filled(128);
    KroZColorBlend separate;
    ASSERT_EQ(1, separate.InitIndividualRange(0x1003, nullptr, nullptr, nullptr, half.data(), nullptr, nullptr));
    KroZColorBlend copy2(separate);
    EXPECT_TRUE(copy2.GetLUT(0)->IsOwner() && copy2.GetLUT(1)->IsOwner());
    EXPECT_TRUE(*copy2.GetLUT(0) == *separate.GetLUT(0));
    EXPECT_TRUE(*copy2.GetLUT(1) == *separate.GetLUT(1));
    EXPECT_TRUE(copy2.GetLUT(2)->SharesWith(*copy2.GetLUT(1)) || copy2.GetLUT(2)->IsOwner());
    EXPECT_FALSE(copy2.GetDstRange(0)->HasData()) << "ranges are not copied";

    // Copying a record into itself, and copying a record without tables over one with them.
    copy2 = copy2;
    EXPECT_TRUE(*copy2.GetLUT(0) == *separate.GetLUT(0));
    KroZColorBlend none;
    ASSERT_EQ(1, none.Init(0x1000));
    copy2 = none;
    EXPECT_FALSE(copy2.GetLUT(0)->HasData());
    EXPECT_FALSE(copy2.GetLUT(1)->HasData());
    EXPECT_FALSE(copy2.GetLUT(3)->HasData());
}

TEST(KroZColorBlend, SkinWhitenessAndDisplayColour)
{
    KroZColorBlend cb;
    EXPECT_EQ(0, cb.SetSkinWhiteness(0));
    EXPECT_EQ(0, cb.GetSkinWhiteness());
    EXPECT_EQ(5, cb.m_SkinTblS[5]);
    EXPECT_EQ(KROZ_ERR_COLORBLEND_NOT_SUPPORTED, cb.SetSkinWhiteness(3));
    EXPECT_EQ(0, cb.GetSkinWhiteness());

    _KROZPIXEL24 colour = {9, 9, 9};
    uint8_t flag = 7;
    cb.GetDisplayColor(colour, flag);
    EXPECT_EQ(0, flag);
    EXPECT_EQ(9, colour.b);
    cb.m_ExtraMark = {{1, 1, 1}, 1};
    cb.m_ShadowMark = {{2, 2, 2}, 0};
    cb.m_ExtraEnable = 1;
    cb.GetDisplayColor(colour, flag);
    EXPECT_EQ(1, colour.b);
    cb.m_ShadowLevel = 5;
    cb.GetDisplayColor(colour, flag);
    EXPECT_EQ(2, colour.b);
    EXPECT_EQ(0, flag);
}

// ---- File form

std::string Word(uint32_t v, bool big)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(big ? 3 - i : i)] = char(v >> (8 * i));
    return s;
}

// A container holding one session with the given payload, in either byte order.
std::string Container(const std::string& payload, bool big)
{
    const std::string header = std::string("KRO Multi purpose file format.\x1A\0", 32) + std::string(32, '\0') +
                               Word(big ? 0xFFFFFFFF : 0, big) + Word(1, big) + Word(76, big);
    return header + Word(uint32_t(20 + payload.size()), big) + Word(1, big) + Word(0x434F4C42, big) + Word(0, big) +
           Word(20, big) + payload;
}

std::string Record(uint32_t mode, bool big, const std::array<std::array<uint8_t, 256>, 6>& tables)
{
    std::string s = Word(mode, big);
    for (const auto& t : tables)
        s.append(reinterpret_cast<const char*>(t.data()), t.size());
    return s;
}

int16_t ReadRecord(KroZColorBlend& cb, const std::string& container)
{
    KroZStorageMemBrowse memory(container.data(), uint32_t(container.size()));
    KroZFileFormat_Storage format(memory);
    if (format.ReadSessionHeader(nullptr, nullptr, nullptr) != 0)
        return -100;
    return cb.ReadFrom(format);
}

TEST(KroZColorBlend, RecordRoundTripThroughAContainerFile)
{
    PlatformFileTempTree tree;
    KroZFileSpecify spec(tree.Path("blend").c_str());
    std::array<uint8_t, 256> ramp;
    for (int i = 0; i < 256; ++i)
        ramp[size_t(i)] = uint8_t(i);
    KroZColorBlend ranged, plain;
    ASSERT_EQ(1, ranged.InitIndividualRange(0x2005, nullptr, nullptr, nullptr, nullptr, ramp.data(), nullptr));
    ASSERT_EQ(1, plain.Init(0x200D));
    {
        KroZFileFormat file;
        ASSERT_EQ(0, file.Create(&spec));
        ASSERT_EQ(0, file.BeginSession(1, 0));
        EXPECT_EQ(0, ranged.WriteTo(file));
        EXPECT_EQ(0, plain.WriteTo(file));
        ASSERT_EQ(0, file.EndSession());
        ASSERT_EQ(0, file.Close());
    }
    const std::string bytes = tree.ReadFile("blend");
    ASSERT_EQ(76u + 20 + 2 * 1540, bytes.size());
    EXPECT_EQ(Word(0x2005, false), bytes.substr(96, 4));
    EXPECT_EQ(std::string(256, char(255)), bytes.substr(100, 256)) << "an empty range is written as 255s";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ramp.data()), 256), bytes.substr(100 + 3 * 256, 256));

    KroZFileFormat file;
    ASSERT_EQ(0, file.OpenForRead(&spec));
    ASSERT_EQ(0, file.ReadSessionHeader(nullptr, nullptr, nullptr));
    for (const KroZColorBlend* original : {&ranged, &plain}) {
        KroZColorBlend back;
        ASSERT_EQ(0, back.ReadFrom(file));
        EXPECT_EQ(original->GetMode(), back.GetMode());
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(*back.GetLUT(c) == *original->GetLUT(c)) << c;
        if (original == &ranged) {
            ASSERT_TRUE(back.GetDstRange(1)->HasData());
            EXPECT_EQ(0, std::memcmp(ramp.data(), back.GetDstRange(1)->GetData(), 256));
            EXPECT_FALSE(back.GetDstRange(0)->HasData());
        }
    }
    EXPECT_EQ(-1, KroZColorBlend().ReadFrom(file)) << "nothing left to read";
}

TEST(KroZColorBlend, BigEndianRecordAndShortRecord)
{
    std::array<std::array<uint8_t, 256>, 6> tables;
    for (auto& t : tables)
        t.fill(255);
    tables[1].fill(128);  // destination range of channel 0
    const std::string record = Record(0x1003, true, tables);

    KroZColorBlend cb;
    ASSERT_EQ(0, ReadRecord(cb, Container(record, true)));
    EXPECT_EQ(0x1003u, cb.GetMode());
    ASSERT_TRUE(cb.GetDstRange(0)->HasData());
    EXPECT_FALSE(cb.GetSrcRange(0)->HasData());
    EXPECT_EQ((128 * (200 * 100 / 255) + 127 * 200) / 255, Entry(cb, 0, 200, 100));
    EXPECT_EQ(200 * 100 / 255, Entry(cb, 1, 200, 100));

    // A record cut short leaves the record as it was.
    const KroZLookUpTable before(*cb.GetLUT(0));
    EXPECT_EQ(-1, ReadRecord(cb, Container(Record(0x1002, false, tables).substr(0, 1000), false)));
    EXPECT_EQ(0x1003u, cb.GetMode());
    EXPECT_TRUE(*cb.GetLUT(0) == before);
    EXPECT_TRUE(cb.GetDstRange(0)->HasData());

    // A mode without tables cannot be applied.
    EXPECT_EQ(-1, ReadRecord(cb, Container(Record(0x1802, false, tables), false)));
}

// ---- Blending

TEST(KroZColorBlend, WhiteStaysWhiteAndBlackStaysBlackAtEveryAlphaPair)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x1002));
    for (uint32_t level : {0u, 255u}) {
        const uint32_t rgb = level * 0x010101;
        std::vector<_KROZPIXEL32> src, dst, run, withAlpha;
        for (uint32_t sa = 0; sa < 256; ++sa) {
            for (uint32_t da = 0; da < 256; ++da) {
                src.push_back(P(sa << 24 | rgb));
                dst.push_back(P(da << 24 | rgb));
            }
        }
        run = dst;
        withAlpha = dst;
        ASSERT_EQ(1, cb.Blend(src.data(), run.data(), int(run.size()), 0, 0));
        ASSERT_EQ(1, cb.BlendWithAlpha(src.data(), withAlpha.data(), int(withAlpha.size())));
        for (size_t i = 0; i < src.size(); ++i) {
            ASSERT_EQ(W(dst[i]), W(cb.Blend(src[i], dst[i]))) << level << " " << i;
            ASSERT_EQ(W(dst[i]), W(run[i])) << level << " " << i;
            ASSERT_EQ(rgb, W(withAlpha[i]) & 0xFFFFFF) << level << " " << i;
        }
    }
}

TEST(KroZColorBlend, AlphaKindWeighsTheTableEntry)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x1003));
    for (uint32_t s = 0; s < 256; ++s) {
        for (uint32_t d = 0; d < 256; ++d) {
            const _KROZPIXEL32 dst = P(0x40000000 | d << 16 | d << 8 | d);
            ASSERT_EQ(W(dst), W(cb.Blend(P(s * 0x010101), dst))) << "alpha 0 keeps the destination";
            const uint32_t e = Entry(cb, 0, int(d), int(s));
            ASSERT_EQ(0x40000000 | e * 0x010101, W(cb.Blend(P(0xFF000000 | s * 0x010101), dst)));
        }
    }
}

TEST(KroZColorBlend, WeightedSourceKinds)
{
    struct Case {
        uint32_t mode;
        uint32_t src, dst, expected;
    } const cases[] = {
        {0x1002, 0x80C80000, 0x11000064, 0x11640031},  // (K * s + d * K') >> 23 per channel
        {0x2002, 0xFFC80000, 0x22000000, 0x22C80000},  // source scaled by its weight
        {0x2002, 0x80C80000, 0x22000000, 0x22640000},
        {0x3002, 0xFFC80000, 0x22000000, 0x2237FFFF},  // inverse source scaled
        {0x4002, 0x00C80000, 0x22000000, 0x22FFFFFF},  // source lifted by the missing weight
        {0x4002, 0xFFC80000, 0x22000000, 0x22C80000},
        {0x2003, 0xFFC86432, 0x33808080, 0x33643219},  // multiplied with the destination
    };
    for (const Case& c : cases) {
        KroZColorBlend cb;
        ASSERT_EQ(1, cb.Init(c.mode));
        EXPECT_EQ(c.expected, W(cb.Blend(P(c.src), P(c.dst)))) << std::hex << c.mode << " " << c.src;
        _KROZPIXEL32 run[1] = {P(c.dst)};
        const _KROZPIXEL32 src[1] = {P(c.src)};
        ASSERT_EQ(1, cb.Blend(src, run, 1, 0, 0));
        EXPECT_EQ(c.expected, W(run[0]));
    }
}

TEST(KroZColorBlend, DissolveDrawsFromTheSeededSource)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x5003));
    std::vector<_KROZPIXEL32> src(4000, P(0x00C86432)), dst(4000, P(0x11101010));
    const std::vector<_KROZPIXEL32> original = dst;
    ASSERT_EQ(1, cb.Blend(src.data(), dst.data(), int(dst.size()), 0, 0));
    EXPECT_EQ(0, std::memcmp(original.data(), dst.data(), dst.size() * 4)) << "weight 0 never wins";

    auto dissolve = [&](uint8_t alpha) {
        std::vector<_KROZPIXEL32> s(4000, P(uint32_t(alpha) << 24 | 0xC86432)), d = original;
        KroZDissolveRandom::Seed(0);
        EXPECT_EQ(1, cb.Blend(s.data(), d.data(), int(d.size()), 0, 0));
        return d;
    };
    const std::vector<_KROZPIXEL32> first = dissolve(128), again = dissolve(128);
    EXPECT_EQ(0, std::memcmp(first.data(), again.data(), first.size() * 4)) << "the seed fixes the pattern";
    int won = 0;
    for (const _KROZPIXEL32& p : first) {
        ASSERT_TRUE(W(p) == 0x11101010 || W(p) == 0x11000000) << std::hex << W(p);  // row 0 of multiply
        won += W(p) == 0x11000000;
    }
    EXPECT_GT(won, 1700);
    EXPECT_LT(won, 2300);
    // The pixel form shows the source itself.
    for (int i = 0; i < 200; ++i) {
        const uint32_t p = W(cb.Blend(P(0xFFC86432), P(0x11101010)));
        ASSERT_TRUE(p == 0x11C86432 || p == 0x11101010);
    }
}

TEST(KroZColorBlend, InversionOverThresholds)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x6002));
    cb.m_HilightLevel[0] = 200;
    cb.m_HilightLevel[1] = 200;
    cb.m_HilightLevel[2] = 200;
    struct Case {
        uint8_t shadow;
        uint32_t src, expected;
    } const cases[] = {
        {0, 0xFF000000, 0x11000000},   // shadow 0: never the full inversion
        {0, 0xFFC8C9FF, 0x11C83600},   // 200 stays, 201 and 255 invert
        {10, 0xFF090909, 0x11F6F6F6},  // all three under the shadow level
        {10, 0xFF09090A, 0x1109090A},
    };
    for (const Case& c : cases) {
        cb.m_ShadowLevel = c.shadow;
        EXPECT_EQ(c.expected, W(cb.Blend(P(c.src), P(0x11000000)))) << std::hex << c.src;
    }
}

TEST(KroZColorBlend, ThresholdColouring)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x7002));
    // New-record fields: every pixel blends as the alpha kind.
    KroZColorBlend alpha;
    ASSERT_EQ(1, alpha.Init(0x1002));
    for (uint32_t src : {0x80FFFFFFu, 0xFF000000u, 0x80FF0080u, 0x40010203u})
        EXPECT_EQ(W(alpha.Blend(P(src), P(0x22446688))), W(cb.Blend(P(src), P(0x22446688)))) << std::hex << src;
    cb.m_OverAnyChannel = 0;
    EXPECT_EQ(0xFFFFFFFFu, W(cb.Blend(P(0x80FFFFFF), P(0x22446688))));

    cb.m_OverPixel = P(0x01010101);
    cb.m_UnderPixel = P(0x02020202);
    cb.m_BandPixel = P(0x03030303);
    struct Case {
        uint8_t overAny, underAny, band, hilight, shadow;
        uint32_t src, expected;
    } const cases[] = {
        {0, 1, 0, 200, 0, 0xFFC8C8C8, 0x01010101},   // all at the threshold
        {0, 1, 0, 200, 0, 0xFFC8C8C7, 0xFFC8C8C7},   // one short: blended
        {1, 1, 0, 200, 0, 0xFFC8C8C8, 0xFFC8C8C8},   // any channel needs more than the threshold
        {1, 1, 0, 200, 0, 0xFF0000C9, 0x01010101},
        {0, 1, 1, 200, 0, 0xFF7F7F7F, 0x03030303},   // inside the band 100..150
        {0, 1, 1, 200, 0, 0xFF505050, 0xFF505050},   // under the band: blended
        {1, 1, 1, 200, 0, 0xFF7F7F7F, 0xFF7F7F7F},   // any-channel over tests no band
        {1, 0, 0, 255, 10, 0xFF0A0A0A, 0x02020202},  // all at or under the shadow level
        {1, 0, 0, 255, 10, 0xFF0A0A0B, 0xFF0A0A0B},
        {1, 1, 0, 255, 10, 0xFF0A0A09, 0x02020202},  // one channel under it
    };
    for (const Case& c : cases) {
        cb.m_OverAnyChannel = c.overAny;
        cb.m_UnderAnyChannel = c.underAny;
        cb.m_BandEnable = c.band;
        std::memset(cb.m_BandLow, 100, 3);
        std::memset(cb.m_BandHigh, 150, 3);
        std::memset(cb.m_HilightLevel, c.hilight, 3);
        cb.m_ShadowLevel = c.shadow;
        // Opaque sources that blend come out as themselves under the destination's alpha.
        const uint32_t expected = c.expected >> 24 == 0xFF ? 0x22000000 | (c.expected & 0xFFFFFF) : c.expected;
        EXPECT_EQ(expected, W(cb.Blend(P(c.src), P(0x22446688)))) << std::hex << c.src;
    }
}

TEST(KroZColorBlend, WarningOverlay)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x8000));
    // Without flags or active kinds the pixel still turns into display order.
    EXPECT_EQ(0x10203030u, W(cb.Blend(P(0x00302010), P(0x55555555))));

    cb.m_HilightLevel[0] = 250;
    cb.m_HilightMark = {{0xA0, 0xB0, 0xC0}, 1};
    struct Case {
        uint8_t markFlag;
        uint32_t flags, expected;  // source 0x??302010; result in display order
    } const cases[] = {
        {1, 0x40, 0xA0203030},  // channel 0 painted
        {1, 0x20, 0x10B03030},  // channel 1
        {1, 0x10, 0x1020C0C0},  // channel 2
        {1, 0x08, 0x10203030},  // extra bit, extra kind inactive
        {0, 0x40, 0xEF203030},  // flag clear: inverted
        {0, 0x70, 0xEFDFCFCF},
    };
    for (const Case& c : cases) {
        cb.m_HilightMark.flag = c.markFlag;
        const _KROZPIXEL32 src = P(c.flags << 24 | 0x302010);
        EXPECT_EQ(c.expected, W(cb.Blend(src, P(0)))) << std::hex << c.flags;
        _KROZPIXEL32 run[1] = {P(0)};
        ASSERT_EQ(1, cb.Blend(&src, run, 1, 0, 0));
        EXPECT_EQ(c.expected, W(run[0]));
    }
    // Shadow marks every channel through bit 0x80.
    cb.m_HilightLevel[0] = 255;
    cb.m_ShadowLevel = 1;
    cb.m_ShadowMark = {{1, 2, 3}, 1};
    EXPECT_EQ(0x01020303u, W(cb.Blend(P(0x80302010), P(0))));
}

TEST(KroZColorBlend, CopyKindAndNoTablesBit)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x9000));
    EXPECT_EQ(0x11223344u, W(cb.Blend(P(0x00AABBCC), P(0x11223344)))) << "pixel form ignores alpha 0";
    EXPECT_EQ(0x11AABBCCu, W(cb.Blend(P(0x01AABBCC), P(0x11223344))));
    const _KROZPIXEL32 src[2] = {P(0x00AABBCC), P(0xFF010203)};
    _KROZPIXEL32 dst[2] = {P(0x11223344), P(0x22223344)};
    ASSERT_EQ(1, cb.Blend(src, dst, 2, 0, 0));
    EXPECT_EQ(0x11AABBCCu, W(dst[0]));
    EXPECT_EQ(0x22010203u, W(dst[1]));

    KroZColorBlend off;
    ASSERT_EQ(1, off.Init(0x9800));
    dst[0] = P(0x11223344);
    EXPECT_EQ(0x11223344u, W(off.Blend(src[1], dst[0])));
    EXPECT_EQ(1, off.Blend(src, dst, 1, 0, 0));
    EXPECT_EQ(0x11223344u, W(dst[0]));
    EXPECT_EQ(0, off.CanBlendZoom());
    EXPECT_EQ(0, off.BlendZoom(src, dst, 1, 1, 1, 0, 0, 0));
}

TEST(KroZColorBlend, RunFormsRefuseWhatTheyCannotBlend)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x1002));
    const _KROZPIXEL32 src[1] = {P(0xFFFFFFFF)};
    _KROZPIXEL32 dst[1] = {P(0x11223344)};
    EXPECT_EQ(0, cb.Blend(nullptr, dst, 1, 0, 0));
    EXPECT_EQ(0, cb.Blend(src, nullptr, 1, 0, 0));
    EXPECT_EQ(0, cb.BlendWithAlpha(nullptr, dst, 1));

    // Tables shorter than their kind needs.
    std::vector<uint8_t> shortTable(1000, 0xFF);
    KroZColorBlend shortChannel;
    ASSERT_EQ(1, shortChannel.Init(0x1002));
    ASSERT_EQ(1, shortChannel.GetLUTForModify(2)->Handle(shortTable.data(), 1000));
    EXPECT_EQ(0, shortChannel.Blend(src, dst, 1, 0, 0));
    EXPECT_EQ(0x11223344u, W(shortChannel.Blend(src[0], dst[0])));
    KroZColorBlend shortAlpha;
    ASSERT_EQ(1, shortAlpha.Init(0x1002));
    ASSERT_EQ(1, shortAlpha.GetLUTForModify(3)->Handle(shortTable.data(), 1000));
    EXPECT_EQ(0, shortAlpha.Blend(src, dst, 1, 0, 0));
    EXPECT_EQ(0, shortAlpha.BlendWithAlpha(src, dst, 1));
    EXPECT_EQ(0x11223344u, W(dst[0]));

    // Kinds outside the table.
    for (uint32_t mode : {0x0002u, 0xA002u, 0xF002u}) {
        KroZColorBlend other;
        ASSERT_EQ(1, other.Init(mode));
        EXPECT_EQ(0, other.Blend(src, dst, 1, 0, 0));
        EXPECT_EQ(0x11223344u, W(other.Blend(src[0], dst[0])));
    }
    // A foreign weight above full weight cannot lead a look-up out of its table.
    uint32_t heavy[256];
    std::fill(std::begin(heavy), std::end(heavy), 0xFFFFFFFFu);
    KroZColorBlend scaled;
    ASSERT_EQ(1, scaled.Init(0x2002));
    ASSERT_EQ(1, scaled.InitAlphaLUT(heavy));
    EXPECT_EQ(0x11FFFFFFu, W(scaled.Blend(P(0xFFFFFFFF), P(0x11000000))));
}

TEST(KroZColorBlend, ZoomSamplesTheSourceAndTrimmingDimsOutside)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x9000));
    EXPECT_EQ(1, cb.CanBlendZoom());
    std::vector<_KROZPIXEL32> src;
    for (uint32_t i = 0; i < 8; ++i)
        src.push_back(P(i * 0x010101));
    std::vector<_KROZPIXEL32> dst(6, P(0xFF000000));
    // Output i takes source floor(3 * (1 + i) / 2): 1, 3, 4, 6, 7, 9 -> the run is five long.
    ASSERT_EQ(1, cb.BlendZoom(src.data(), dst.data(), 5, 3, 2, 1, 0, 0));
    const uint32_t picked[5] = {1, 3, 4, 6, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0xFF000000 | picked[i] * 0x010101, W(dst[size_t(i)])) << i;
    EXPECT_EQ(0, cb.BlendZoom(src.data(), dst.data(), 5, 3, 0, 1, 0, 0));
    EXPECT_EQ(0, cb.BlendZoom(src.data(), dst.data(), 2, 1, 1, -1, 0, 0));

    // Trimming: outside the rectangle the source goes through the trimming table.
    KroZLookUpTable halve;
    ASSERT_EQ(1, halve.CreateTable(256));
    for (int i = 0; i < 256; ++i)
        halve.GetData()[i] = uint8_t(i / 2);
    KroZColorBlend trim;
    ASSERT_EQ(1, trim.Init(0x19000));
    trim.SetTrimmingLUT(halve);
    const std::vector<_KROZPIXEL32> bright(4, P(0x00646464));
    std::vector<_KROZPIXEL32> out(4, P(0x77000000));
    ASSERT_EQ(1, trim.Blend(bright.data(), out.data(), 4, 0, 0)) << "empty rectangle: no effect";
    EXPECT_EQ(0x77646464u, W(out[0]));
    trim.m_TrimmingRect = {11, 5, 13, 6};
    const struct {
        int y;
        uint32_t expected[4];  // x = 10..13
    } rows[] = {
        {4, {0x77323232, 0x77323232, 0x77323232, 0x77323232}},
        {5, {0x77323232, 0x77646464, 0x77646464, 0x77323232}},
        {6, {0x77323232, 0x77323232, 0x77323232, 0x77323232}},
    };
    for (const auto& row : rows) {
        std::fill(out.begin(), out.end(), P(0x77000000));
        ASSERT_EQ(1, trim.Blend(bright.data(), out.data(), 4, 10, row.y));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(row.expected[i], W(out[size_t(i)])) << row.y << " " << i;
        std::fill(out.begin(), out.end(), P(0x77000000));
        ASSERT_EQ(1, trim.BlendZoom(bright.data(), out.data(), 4, 1, 1, 0, 10, row.y));
        EXPECT_EQ(row.expected[1], W(out[1]));
    }

    // The warning kind inside the rectangle inverts flagged channels only, in pixel order.
    KroZColorBlend warn;
    ASSERT_EQ(1, warn.Init(0x18000));
    warn.SetTrimmingLUT(halve);
    warn.m_TrimmingRect = {0, 0, 1, 1};
    warn.m_HilightLevel[0] = 200;
    warn.m_HilightMark = {{1, 2, 3}, 1};
    const _KROZPIXEL32 flagged[2] = {P(0x40302010), P(0x00302010)};
    _KROZPIXEL32 shown[2] = {P(0x99999999), P(0x99999999)};
    ASSERT_EQ(1, warn.Blend(flagged, shown, 2, 0, 0));
    EXPECT_EQ(0x403020EFu, W(shown[0]));
    EXPECT_EQ(0x99181008u, W(shown[1])) << "outside: halved";
    const _KROZPIXEL32 plain[1] = {P(0x00302010)};
    ASSERT_EQ(1, warn.Blend(plain, shown, 1, 0, 0));
    EXPECT_EQ(0x403020EFu, W(shown[0])) << "no flags: untouched";

    KroZColorBlend noTable;
    ASSERT_EQ(1, noTable.Init(0x19000));
    noTable.m_TrimmingRect = {0, 0, 1, 1};
    EXPECT_EQ(0, noTable.Blend(bright.data(), out.data(), 1, 0, 0));
}

TEST(KroZColorBlend, BlendWithDestinationAlpha)
{
    KroZColorBlend cb;
    ASSERT_EQ(1, cb.Init(0x1002));
    EXPECT_EQ(1, cb.CanBlendWithAlpha());
    struct Case {
        uint32_t src, dst, expected;
    } const cases[] = {
        {0xFFC80164, 0x00000000, 0xFFC80164},  // opaque over transparent: the source exactly
        {0x00C80164, 0x00123456, 0x00123456},  // both transparent
        {0x00C80164, 0x80123456, 0x80123456},  // transparent source keeps the destination
        {0x80646464, 0xFFC8C8C8, 0xFF959595},  // (200 * 32385 + 100 * 32640) / 65025
        {0x80FF0000, 0x80000000, 0xC0AA0000},  // 255 * 32640 / 48896; alpha (48896 + 254) / 255
    };
    for (const Case& c : cases) {
        _KROZPIXEL32 dst[1] = {P(c.dst)};
        const _KROZPIXEL32 src[1] = {P(c.src)};
        ASSERT_EQ(1, cb.BlendWithAlpha(src, dst, 1));
        EXPECT_EQ(c.expected, W(dst[0])) << std::hex << c.src << " over " << c.dst;
    }
    // Every source level over a transparent destination comes out exactly.
    for (uint32_t s = 0; s < 256; ++s) {
        _KROZPIXEL32 dst[1] = {P(0)};
        const _KROZPIXEL32 src[1] = {P(0xFF000000 | s * 0x010101)};
        ASSERT_EQ(1, cb.BlendWithAlpha(src, dst, 1));
        ASSERT_EQ(0xFF000000 | s * 0x010101, W(dst[0]));
    }

    // Other modes are the run form.
    KroZColorBlend other;
    ASSERT_EQ(1, other.Init(0x1003));
    EXPECT_EQ(0, other.CanBlendWithAlpha());
    _KROZPIXEL32 a[1] = {P(0x80808080)}, b[1] = {P(0x80808080)};
    const _KROZPIXEL32 src[1] = {P(0xFF404040)};
    EXPECT_EQ(1, other.BlendWithAlpha(src, a, 1));
    EXPECT_EQ(1, other.Blend(src, b, 1, 0, 0));
    EXPECT_EQ(W(b[0]), W(a[0]));
    KroZColorBlend unknown;
    ASSERT_EQ(1, unknown.Init(0xB002));
    EXPECT_EQ(0, unknown.BlendWithAlpha(src, a, 1));
}

// One record serves several drawing threads at once.
TEST(KroZColorBlendConcurrency, OneRecordBlendsOnManyThreads)
{
    KroZColorBlend alpha, dissolve;
    ASSERT_EQ(1, alpha.Init(0x1004));
    ASSERT_EQ(1, dissolve.Init(0x5002));
    std::vector<_KROZPIXEL32> src(4096);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = {uint8_t(i), uint8_t(i >> 4), uint8_t(i * 7), uint8_t(i >> 2)};
    std::vector<_KROZPIXEL32> reference(src.size(), _KROZPIXEL32{10, 20, 30, 40});
    ASSERT_EQ(1, alpha.Blend(src.data(), reference.data(), int(src.size()), 0, 0));

    constexpr int kThreads = 4;
    std::vector<std::vector<_KROZPIXEL32>> out(kThreads, std::vector<_KROZPIXEL32>(src.size(), {10, 20, 30, 40}));
    std::vector<int> results(kThreads * 2, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            results[size_t(2 * t)] = alpha.Blend(src.data(), out[size_t(t)].data(), int(src.size()), 0, 0);
            std::vector<_KROZPIXEL32> scratch(src.size(), _KROZPIXEL32{});
            results[size_t(2 * t + 1)] = dissolve.Blend(src.data(), scratch.data(), int(src.size()), 0, 0);
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(1, results[size_t(2 * t)]);
        EXPECT_EQ(1, results[size_t(2 * t + 1)]);
        EXPECT_EQ(0, std::memcmp(reference.data(), out[size_t(t)].data(), src.size() * 4)) << t;
    }
}

}  // namespace
