#include "KroZTiffExifTag.h"

#include "KroZString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TD = KroZTiffExifTypeDefine;
using Entry = TD::_KROZTIFFEXIF_IFDENTRY;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kBig = 1;
constexpr uint8_t kLittle = 0;

// A tag read from file bytes: number, type and count as given, bound from the bytes.
KroZTiffExifTag Bound(uint16_t number, int32_t type, uint32_t count, Bytes const& fileBytes, uint8_t bBigEndian)
{
    KroZTiffExifTag tag;
    tag.m_nTag = number;
    tag.m_nType = type;
    tag.m_nCount = count;
    EXPECT_EQ(0, tag.BindMemory(fileBytes.data(), bBigEndian));
    return tag;
}

Bytes Written(KroZTiffExifTag const& tag, uint8_t bBigEndian)
{
    int length = 0;
    EXPECT_EQ(0, tag.MakeWriteImageMemory(nullptr, &length, bBigEndian));
    Bytes out(static_cast<size_t>(length), 0xEE);
    EXPECT_EQ(0, tag.MakeWriteImageMemory(out.data(), &length, bBigEndian));
    return out;
}

std::string Dump(KroZTiffExifTag const& tag, KroZTiffExifTag::_TAG_STRING_TBL const* pTable = nullptr)
{
    KroZString text;
    EXPECT_EQ(0, tag.FormatStr(&text, pTable));
    return std::string(static_cast<char const*>(text));
}

TEST(KroZTiffExifTag, ByteOrderConversionsFollowTheFlag)
{
    uint8_t const two[] = {0x01, 0x02};
    EXPECT_EQ(258, KroZTiffExifTag::Cnv_ShortToINT16U(two, kBig));
    EXPECT_EQ(513, KroZTiffExifTag::Cnv_ShortToINT16U(two, kLittle));
    uint8_t const four[] = {0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(0x01020304u, KroZTiffExifTag::Cnv_LongToINT32U(four, kBig));
    EXPECT_EQ(0x04030201u, KroZTiffExifTag::Cnv_LongToINT32U(four, kLittle));

    uint8_t const oneBig[] = {0x3F, 0x80, 0x00, 0x00};
    uint8_t const oneLittle[] = {0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(1.0f, KroZTiffExifTag::Cnv_FloatToFLT32(oneBig, kBig));
    EXPECT_EQ(1.0f, KroZTiffExifTag::Cnv_FloatToFLT32(oneLittle, kLittle));
    uint8_t const minusTwoBig[] = {0xC0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(-2.0, KroZTiffExifTag::Cnv_DoubleToFLT64(minusTwoBig, kBig));

    for (uint8_t order : {kBig, kLittle}) {
        uint8_t buffer[8] = {};
        KroZTiffExifTag::Cnv_INT16UToShort(buffer, 0xABCD, order);
        EXPECT_EQ(0xABCD, KroZTiffExifTag::Cnv_ShortToINT16U(buffer, order));
        EXPECT_EQ(order ? 0xAB : 0xCD, buffer[0]);
        KroZTiffExifTag::Cnv_INT32UToLong(buffer, 0xDEADBEEF, order);
        EXPECT_EQ(0xDEADBEEFu, KroZTiffExifTag::Cnv_LongToINT32U(buffer, order));
        KroZTiffExifTag::Cnv_FLT32ToFloat(buffer, 1.0f, order);
        EXPECT_EQ(0, std::memcmp(buffer, order ? oneBig : oneLittle, 4));
        KroZTiffExifTag::Cnv_FLT64ToDouble(buffer, -2.0, order);
        EXPECT_EQ(-2.0, KroZTiffExifTag::Cnv_DoubleToFLT64(buffer, order));
        EXPECT_EQ(order ? 0xC0 : 0x00, buffer[0]);
    }
}

TEST(KroZTiffExifTag, FieldSizesAndBinding)
{
    struct Row {
        int32_t type;
        int32_t bytes;
    } const rows[] = {{0, -1}, {1, 1}, {2, 1}, {3, 2}, {4, 4}, {5, 8}, {6, 1}, {7, 1},
                      {8, 2}, {9, 4}, {10, 8}, {11, 4}, {12, 8}, {13, 4}, {14, -1}};
    for (Row const& row : rows) {
        EXPECT_EQ(row.bytes, KroZTiffExifTag::GetFieldBytes(row.type)) << row.type;
    }

    // SHORT 01 02 in both orders; RATIONAL converts numerator and denominator apart.
    KroZTiffExifTag big = Bound(1, TD::FIELD_SHORT, 1, {0x01, 0x02}, kBig);
    KroZTiffExifTag little = Bound(1, TD::FIELD_SHORT, 1, {0x01, 0x02}, kLittle);
    int value = 0;
    ASSERT_EQ(0, big.GetSingleValue(&value, 0));
    EXPECT_EQ(258, value);
    ASSERT_EQ(0, little.GetSingleValue(&value, 0));
    EXPECT_EQ(513, value);
    KroZTiffExifTag rational = Bound(282, TD::FIELD_RATIONAL, 1, {0, 0, 0, 72, 0, 0, 0, 1}, kBig);
    KroZBuffer<KroZTiffExifRational> pairs;
    ASSERT_EQ(0, rational.GetRATIONAL(&pairs));
    EXPECT_EQ(KroZTiffExifRational(72, 1), pairs.GetBuffer()[0]);
    EXPECT_EQ((Bytes{72, 0, 0, 0, 1, 0, 0, 0}), Written(rational, kLittle));

    // Binding happens once; count 0 and invalid types never bind.
    uint8_t const bytes[] = {1, 2};
    EXPECT_EQ(-1, big.BindMemory(bytes, kBig));
    KroZTiffExifTag empty;
    empty.m_nType = TD::FIELD_SHORT;
    EXPECT_EQ(-1, empty.BindMemory(bytes, kBig));
    KroZTiffExifTag invalid;
    invalid.m_nType = 14;
    invalid.m_nCount = 1;
    EXPECT_EQ(-1, invalid.BindMemory(bytes, kBig));
    EXPECT_FALSE(invalid.IsBound());
}

TEST(KroZTiffExifTag, IptcBytesStayInFileOrder)
{
    Bytes const file = {0x1C, 0x02, 0x00, 0x00, 0x02, 0x00, 0x04, 0x00};
    for (uint8_t order : {kBig, kLittle}) {
        KroZTiffExifTag iptc = Bound(33723, TD::FIELD_LONG, 2, file, order);
        EXPECT_EQ(0, std::memcmp(iptc.m_Value.GetBuffer(), file.data(), file.size()));
        EXPECT_EQ(file, Written(iptc, order == kBig ? kLittle : kBig));
    }
}

TEST(KroZTiffExifTag, WriteLengthsPadAndInlineEntries)
{
    KroZTiffExifTag tag;
    int length = 0;
    ASSERT_EQ(0, tag.SetASCII(270, "ab"));
    EXPECT_EQ(3u, tag.m_nCount);
    EXPECT_EQ(0, tag.IsNeedMakeWriteImageMemory(&length));
    EXPECT_EQ(4, length);
    ASSERT_EQ(0, tag.SetASCII(270, "abc"));
    EXPECT_EQ(4u, tag.m_nCount);
    EXPECT_EQ(0, tag.IsNeedMakeWriteImageMemory(&length));
    EXPECT_EQ(4, length);
    ASSERT_EQ(0, tag.SetASCII(270, "abcd"));
    EXPECT_EQ(1, tag.IsNeedMakeWriteImageMemory(&length));
    EXPECT_EQ(6, length);
    EXPECT_EQ((Bytes{'a', 'b', 'c', 'd', 0, 0}), Written(tag, kBig));

    unsigned char const three[] = {7, 8, 9};
    ASSERT_EQ(0, tag.SetBYTE(700, three, 3));
    Entry entry;
    std::memset(&entry, 0xEE, sizeof entry);
    ASSERT_EQ(0, tag.MakeWriteImageIFDEntry(&entry, 0x1234, kBig));
    EXPECT_EQ((Bytes{0x02, 0xBC, 0x00, 0x01, 0, 0, 0, 3, 7, 8, 9, 0}),
              Bytes(reinterpret_cast<uint8_t*>(&entry), reinterpret_cast<uint8_t*>(&entry) + 12));

    unsigned short const shorts[] = {1, 2, 3};
    ASSERT_EQ(0, tag.SetSHORT(258, shorts, 3));
    ASSERT_EQ(0, tag.MakeWriteImageIFDEntry(&entry, 0x1234, kLittle));
    EXPECT_EQ((Bytes{0x02, 0x01, 0x03, 0x00, 3, 0, 0, 0, 0x34, 0x12, 0, 0}),
              Bytes(reinterpret_cast<uint8_t*>(&entry), reinterpret_cast<uint8_t*>(&entry) + 12));

    // A count without value bytes is never written through.
    KroZTiffExifTag unbound;
    unbound.m_nTag = 271;
    unbound.m_nType = TD::FIELD_ASCII;
    unbound.m_nCount = 3;
    uint8_t out[4] = {};
    EXPECT_EQ(-1, unbound.MakeWriteImageMemory(out, &length, kBig));
    EXPECT_EQ(-1, unbound.MakeWriteImageIFDEntry(&entry, 0, kBig));
    unbound.m_nCount = 0;
    EXPECT_EQ(-1, unbound.MakeWriteImageIFDEntry(&entry, 0, kBig));
}

TEST(KroZTiffExifTag, BindIFDEntryInlineAndOutOfLine)
{
    // ASCII "ab" (3 bytes) inline; the value position becomes the entry's value field.
    Entry inlineEntry = {{0x01, 0x0F}, {0x00, 0x02}, {0, 0, 0, 3}, {'a', 'b', 0, 0}};
    KroZTiffExifTag tag;
    ASSERT_EQ(0, tag.BindIFDEntry(&inlineEntry, 10, kBig));
    EXPECT_EQ(271, tag.m_nTag);
    EXPECT_EQ(18u, tag.m_nValueOffset);
    KroZString text;
    ASSERT_EQ(0, tag.GetASCII(&text));
    EXPECT_STREQ("ab", text);

    Entry outOfLine = {{0x01, 0x0F}, {0x00, 0x02}, {0, 0, 0, 9}, {0, 0, 0x01, 0x00}};
    ASSERT_EQ(0, tag.BindIFDEntry(&outOfLine, 10, kBig));
    EXPECT_FALSE(tag.IsBound());
    EXPECT_EQ(256u, tag.m_nValueOffset);
    uint32_t position = 0;
    uint32_t bytes = 0;
    EXPECT_EQ(1, tag.IsNeedBindMemory(&position, &bytes));
    EXPECT_EQ(256u, position);
    EXPECT_EQ(9u, bytes);

    Entry badType = {{0x01, 0x0F}, {0x00, 0x0E}, {0, 0, 0, 1}, {0, 0, 0, 0}};
    EXPECT_EQ(-1, tag.BindIFDEntry(&badType, 10, kBig));
    Entry countZero = {{0x01, 0x0F}, {0x00, 0x0E}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(0, tag.BindIFDEntry(&countZero, 10, kBig));
    EXPECT_EQ(0, tag.IsNeedBindMemory(&position, &bytes));
    EXPECT_EQ(0u, bytes);
}

TEST(KroZTiffExifTag, GettersAcceptTheirTypesOnly)
{
    KroZTiffExifTag ifd = Bound(34665, TD::FIELD_IFD, 1, {0, 0, 0, 8}, kBig);
    KroZTiffExifTag longTag = Bound(256, TD::FIELD_LONG, 1, {0, 0, 1, 0}, kBig);
    KroZTiffExifTag dbl = Bound(1, TD::FIELD_DOUBLE, 1, {0x3F, 0xF8, 0, 0, 0, 0, 0, 0}, kBig);
    KroZTiffExifTag byteTag = Bound(1, TD::FIELD_BYTE, 2, {5, 250}, kBig);
    KroZBuffer<unsigned int> longs;
    KroZBuffer<unsigned short> shorts;
    KroZBuffer<double> doubles;
    EXPECT_EQ(0, ifd.GetLONG(&longs));
    EXPECT_EQ(8u, longs.GetBuffer()[0]);
    EXPECT_EQ(-1, longTag.GetSHORT(&shorts));
    EXPECT_EQ(-1, dbl.GetFLT64(&doubles));
    ASSERT_EQ(0, dbl.GetDOUBLE(&doubles));
    EXPECT_EQ(1.5, doubles.GetBuffer()[0]);
    ASSERT_EQ(0, byteTag.GetINT32U(&longs));
    EXPECT_EQ(2, longs.GetCount());
    EXPECT_EQ(250u, longs.GetBuffer()[1]);
    ASSERT_EQ(0, byteTag.GetFLT64(&doubles));
    EXPECT_EQ(5.0, doubles.GetBuffer()[0]);

    KroZTiffExifTag unbound;
    unbound.m_nType = TD::FIELD_LONG;
    unbound.m_nCount = 1;
    EXPECT_EQ(-1, unbound.GetLONG(&longs));
}

TEST(KroZTiffExifTag, SingleValuesOfRationalsAndEdgeCases)
{
    struct Row {
        int32_t type;
        int32_t numerator;
        int32_t denominator;
        double expected;
    } const rows[] = {
        {TD::FIELD_RATIONAL, 1, 0, -1e10},
        {TD::FIELD_RATIONAL, 2000000000, 1, 1e9},
        {TD::FIELD_RATIONAL, 5, 2, 2.5},
        {TD::FIELD_SRATIONAL, -2000000000, 1, -1e9},
        {TD::FIELD_SRATIONAL, -5, 2, -2.5},
    };
    for (Row const& row : rows) {
        KroZTiffExifTag tag;
        if (row.type == TD::FIELD_RATIONAL) {
            tag.SetRATIONAL(1, static_cast<uint32_t>(row.numerator), static_cast<uint32_t>(row.denominator));
        } else {
            tag.SetSRATIONAL(1, row.numerator, row.denominator);
        }
        double value = 0;
        ASSERT_EQ(0, tag.GetSingleValue(&value, 0));
        EXPECT_EQ(row.expected, value) << row.numerator << "/" << row.denominator;
    }

    KroZTiffExifTag tag;
    tag.SetRATIONAL(1, 7, 2);
    int value = 99;
    ASSERT_EQ(0, tag.GetSingleValue(&value, 0));
    EXPECT_EQ(3, value);
    EXPECT_EQ(-1, tag.GetSingleValue(&value, 1));  // index equal to the count

    // Integer forms that have no int answer leave the output alone.
    value = 99;
    tag.SetRATIONAL(1, 7, 0);
    EXPECT_EQ(-1, tag.GetSingleValue(&value, 0));
    tag.SetSRATIONAL(1, INT32_MIN, -1);
    EXPECT_EQ(-1, tag.GetSingleValue(&value, 0));
    KroZTiffExifTag huge = Bound(1, TD::FIELD_DOUBLE, 1, {0x7F, 0xF0, 0, 0, 0, 0, 0, 0}, kBig);
    EXPECT_EQ(-1, huge.GetSingleValue(&value, 0));
    EXPECT_EQ(99, value);

    KroZTiffExifTag ifd = Bound(34665, TD::FIELD_IFD, 1, {0, 0, 0, 8}, kBig);
    EXPECT_EQ(-1, ifd.GetSingleValue(&value, 0));
    KroZTiffExifTag slong = Bound(1, TD::FIELD_SBYTE, 1, {0x80}, kBig);
    ASSERT_EQ(0, slong.GetSingleValue(&value, 0));
    EXPECT_EQ(-128, value);
}

TEST(KroZTiffExifTag, SettersRefuseEmptySources)
{
    KroZTiffExifTag tag;
    ASSERT_EQ(0, tag.SetSHORT(274, static_cast<unsigned short>(6)));
    tag.m_nValueOffset = 42;
    tag.m_nEntryIndex = 3;

    // A pointer form with n = 0 leaves the tag unbound with count 0, number and type kept.
    unsigned char const none[1] = {};
    EXPECT_EQ(-1, tag.SetBYTE(700, none, 0));
    EXPECT_EQ(274, tag.m_nTag);
    EXPECT_EQ(TD::FIELD_SHORT, tag.m_nType);
    EXPECT_EQ(0u, tag.m_nCount);
    EXPECT_FALSE(tag.IsBound());

    // A buffer form with an empty buffer changes nothing.
    ASSERT_EQ(0, tag.SetSHORT(274, static_cast<unsigned short>(6)));
    KroZBuffer<unsigned short> empty;
    EXPECT_EQ(-1, tag.SetSHORT(275, empty));
    EXPECT_EQ(274, tag.m_nTag);
    EXPECT_EQ(1u, tag.m_nCount);
    EXPECT_TRUE(tag.IsBound());
    EXPECT_EQ(42u, tag.m_nValueOffset);
    EXPECT_EQ(3, tag.m_nEntryIndex);

    // Copies are deep.
    KroZTiffExifTag copy(tag);
    ASSERT_EQ(0, copy.SetSHORT(274, static_cast<unsigned short>(8)));
    int value = 0;
    tag.GetSingleValue(&value, 0);
    EXPECT_EQ(6, value);
    copy = copy;
    copy.GetSingleValue(&value, 0);
    EXPECT_EQ(8, value);

    ASSERT_EQ(0, tag.SetASCII_NowDateTime(306));
    EXPECT_EQ(20u, tag.m_nCount);
    KroZString now;
    ASSERT_EQ(0, tag.GetASCII(&now));
    EXPECT_EQ(19, now.GetLength());
    EXPECT_EQ(':', static_cast<char const*>(now)[4]);
}

TEST(KroZTiffExifTag, DumpLinesAreExact)
{
    KroZTiffExifTag orientation;
    orientation.SetSHORT(274, static_cast<unsigned short>(1));
    orientation.m_nValueOffset = 0x12;
    EXPECT_EQ("(  274)[0x00000012] Orientation:SHORT[1] =  0x0001(    1)\n", Dump(orientation));

    KroZTiffExifTag unbound;
    unbound.m_nTag = 274;
    unbound.m_nType = TD::FIELD_SHORT;
    unbound.m_nCount = 1;
    unbound.m_nValueOffset = 0x12;
    EXPECT_EQ("(  274)[0x00000012] Orientation:SHORT[1] = No Data\n", Dump(unbound));

    KroZTiffExifTag unknown;
    unknown.SetBYTE(9999, static_cast<unsigned char>(7));
    EXPECT_EQ("( 9999)[0x00000000] UNKNOWN:BYTE[1] =  0x07(  7)\n", Dump(unknown));
    unknown.m_nType = 14;
    EXPECT_EQ("( 9999)[0x00000000] UNKNOWN:UNKNOWN\n", Dump(unknown));

    // A caller's table first, then the built-in one.
    KroZTiffExifTag::_TAG_STRING_TBL const table[] = {{9999, "Private"}, {0, nullptr}};
    unknown.SetBYTE(9999, static_cast<unsigned char>(7));
    EXPECT_EQ("( 9999)[0x00000000] Private:BYTE[1] =  0x07(  7)\n", Dump(unknown, table));
    EXPECT_EQ("(  274)[0x00000012] Orientation:SHORT[1] =  0x0001(    1)\n", Dump(orientation, table));

    unsigned char twelve[12];
    for (int i = 0; i < 12; ++i) {
        twelve[i] = static_cast<unsigned char>(i);
    }
    KroZTiffExifTag bytes;
    bytes.SetBYTE(700, twelve, 12);
    EXPECT_EQ("(  700)[0x00000000] XML MetaData:BYTE[12] =  00 01 02 03 04 05 06 07 08 09 0a 0b\n", Dump(bytes));

    KroZBuffer<KroZTiffExifRational> rationals;
    rationals.NewFunc(12, 1);
    for (int i = 0; i < 12; ++i) {
        rationals.GetBuffer()[i] = KroZTiffExifRational(static_cast<uint32_t>(i), i == 0 ? 0 : 2);
    }
    KroZTiffExifTag many;
    many.SetRATIONAL(282, rationals);
    std::string const dump = Dump(many);
    EXPECT_EQ(0u, dump.find("(  282)[0x00000000] XResolution:RATIONAL[12] = 0/0(    0.0000) 1/2(    0.5000)"));
    EXPECT_NE(std::string::npos, dump.find(" 9/2(    4.5000)\n"));
    EXPECT_EQ(std::string::npos, dump.find("10/2"));

    KroZTiffExifTag sbyte = Bound(1, TD::FIELD_SBYTE, 1, {0x80}, kBig);
    EXPECT_EQ("(    1)[0x00000000] InteroperabilityIndex:SBYTE[1] =  0xffffff80(-128)\n", Dump(sbyte));

    KroZTiffExifTag text;
    text.SetASCII(271, "Vorlan");
    EXPECT_EQ("(  271)[0x00000000] Make:ASCII[7] = \"Vorlan\"\n", Dump(text));

    unsigned char const undefined[] = {'A', 0x01};
    KroZTiffExifTag undef;
    undef.SetUNDEFINED(37500, undefined, 2);
    EXPECT_EQ(std::string("(37500)[0x00000000] MakerNote:UNDEFINED[2] =  0x41'A' 0x01'\xA5'\n"), Dump(undef));
}

TEST(KroZTiffExifTag, BuiltInTableHasEveryRow)
{
    int rows = 0;
    while (KroZTiffExifTag::s_TagStringTbl[rows].nTag != 0) {
        ++rows;
    }
    EXPECT_EQ(170, rows);
    EXPECT_STREQ("NewSubFileType", KroZTiffExifTag::s_TagStringTbl[0].pString);
    EXPECT_STREQ("RelatedImageLength", KroZTiffExifTag::s_TagStringTbl[169].pString);
}

} // namespace
