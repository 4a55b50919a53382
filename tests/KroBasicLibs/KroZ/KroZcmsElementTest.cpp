// The tag-element base and its factory; the array, curve and LUT elements.
#include "IccTagBytes.h"
#include "KroZcmsElementCurve.h"
#include "KroZcmsElementFixed16Array.h"
#include "KroZcmsElementLut.h"
#include "KroZcmsElementMeasurement.h"
#include "KroZcmsElementText.h"
#include "KroZcmsElementUIArray.h"
#include "KroZcmsElementView.h"
#include "KroZcmsElementXYZ.h"
#include "KroZcmsValueGamma.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Element = KroZcmsProfile::KroZcmsElement;

IccTagBytes Curve(uint32_t count, std::size_t size)
{
    IccTagBytes tag(icSigCurveType, size);
    if (size >= 12)
        tag.U32(8, count);
    for (uint32_t i = 0; i < count && 12 + 2 * i + 1 < size; ++i)
        tag.U16(12 + 2 * i, static_cast<uint16_t>(1000 * i));
    return tag;
}

TEST(KroZcmsElementFactory, RefusesWhatItCannotType)
{
    bool taken = true;
    EXPECT_EQ(nullptr, Element::Attach(nullptr, 14, &taken));
    EXPECT_FALSE(taken);
    uint8_t bytes[16] = {'c', 'u', 'r', 'v'};
    taken = true;
    EXPECT_EQ(nullptr, Element::Attach(bytes, 0, &taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ(nullptr, Element::Attach(bytes, 3, &taken));
    for (uint32_t type : {uint32_t{icSigParametricCurveType}, 0x63687270u /* 'chrm' */, 0u}) {
        IccAttached attached(IccTagBytes(type, 32));
        EXPECT_EQ(nullptr, attached.element) << std::hex << type;
        EXPECT_FALSE(attached.taken);
    }
}

// Whether each kind of element takes the caller's block, keeps a body of its own, or stays
// without data: the block is taken exactly when the element holds it.
TEST(KroZcmsElementFactory, SizeRulesAndOwnership)
{
    auto mluc = [](std::size_t size, uint32_t offset, uint32_t length) {
        IccTagBytes tag(icSigMultiLocalizedUnicodeType, size);
        tag.U32(8, 1).U32(12, 12).U16(16, 0x656E).U16(18, 0x5553).U32(20, length).U32(24, offset);
        return tag;
    };
    auto text = [](std::size_t size, bool terminated) {
        IccTagBytes tag(icSigTextType, size);
        for (std::size_t i = 8; i < size; ++i)
            tag.U8(i, 'a');
        if (terminated)
            tag.U8(size - 1, 0);
        return tag;
    };
    struct Row {
        char const* what;
        IccTagBytes tag;
        bool element;        // Attach answers an element
        bool taken;          // it holds the caller's block
        uint32_t size;       // its GetSize()
    } const rows[] = {
        {"sf32 7", IccTagBytes(icSigS15Fixed16ArrayType, 7), true, false, 0},
        {"sf32 12", IccTagBytes(icSigS15Fixed16ArrayType, 12), true, true, 12},
        {"sf32 15", IccTagBytes(icSigS15Fixed16ArrayType, 15), true, true, 15},
        {"uf32 8", IccTagBytes(icSigU16Fixed16ArrayType, 8), true, true, 8},
        {"ui08 8", IccTagBytes(icSigUInt8ArrayType, 8), true, true, 8},
        {"ui16 9", IccTagBytes(icSigUInt16ArrayType, 9), true, true, 9},
        {"ui32 11", IccTagBytes(icSigUInt32ArrayType, 11), true, false, 0},
        {"ui32 12", IccTagBytes(icSigUInt32ArrayType, 12), true, true, 12},
        {"curv 14", Curve(1, 14), true, true, 14},
        {"curv 16 count 1", Curve(1, 16), true, false, 0},
        {"curv 524", Curve(256, 524), true, true, 524},
        {"curv 526 count 256", Curve(256, 526), true, false, 0},
        {"curv 11", Curve(0, 11), true, false, 0},
        {"curv wrapping count", Curve(0x80000000u, 12), true, false, 0},
        {"view 36", IccTagBytes(icSigViewingConditionsType, 36), true, true, 36},
        {"view 40", IccTagBytes(icSigViewingConditionsType, 40), true, false, 36},
        {"dtim 20", IccTagBytes(icSigDateTimeType, 20), true, true, 20},
        {"dtim 24", IccTagBytes(icSigDateTimeType, 24), true, false, 20},
        {"crdi 27", IccTagBytes(icSigCrdInfoType, 27), true, false, 0},
        {"crdi 28", IccTagBytes(icSigCrdInfoType, 28), true, true, 28},
        {"meas 36", IccTagBytes(icSigMeasurementType, 36), true, true, 36},
        {"meas 40", IccTagBytes(icSigMeasurementType, 40), true, false, 36},
        {"sig 12", IccTagBytes(icSigSignatureType, 12), true, true, 12},
        {"sig 16", IccTagBytes(icSigSignatureType, 16), true, false, 12},
        {"XYZ 20", IccTagBytes(icSigXYZType, 20), true, true, 20},
        {"XYZ 32", IccTagBytes(icSigXYZType, 32), true, false, 0},
        {"legacy XYZ word", IccTagBytes(icSigXYZLegacyType, 20), true, true, 20},
        {"text 12", text(12, true), true, true, 12},
        {"text 8", IccTagBytes(icSigTextType, 8), false, false, 0},
        {"text unterminated", text(40, false), false, false, 0},
        {"mluc inside", mluc(40, 28, 12), true, true, 40},
        {"mluc one byte past", mluc(40, 28, 13), false, false, 0},
        {"mluc string before the records", mluc(40, 20, 4), false, false, 0},
        {"mluc 15", IccTagBytes(icSigMultiLocalizedUnicodeType, 15), false, false, 0},
        {"bfd 16", IccTagBytes(icSigUcrBgType, 16), true, false, 0},
        {"bfd 17", IccTagBytes(icSigUcrBgType, 17), true, true, 17},
        {"scrn 28", IccTagBytes(icSigScreeningType, 28), true, false, 0},
        {"scrn 29", IccTagBytes(icSigScreeningType, 29), true, true, 29},
        {"ncl2 88", IccTagBytes(icSigNamedColor2Type, 88), true, false, 0},
        {"ncl2 89", IccTagBytes(icSigNamedColor2Type, 89), true, true, 89},
        {"mft1 50", IccTagBytes(icSigLut8Type, 50), true, false, 0},
        {"mft1 51", IccTagBytes(icSigLut8Type, 51), true, true, 51},
        {"mft2 53", IccTagBytes(icSigLut16Type, 53), true, false, 0},
        {"mft2 54", IccTagBytes(icSigLut16Type, 54), true, true, 54},
        {"pseq 16", IccTagBytes(icSigProfileSequenceDescType, 16), true, false, 0},
        {"pseq 17", IccTagBytes(icSigProfileSequenceDescType, 17), true, true, 17},
        {"desc 15", IccTagBytes(icSigTextDescriptionType, 15), true, false, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        IccAttached attached(row.tag);
        ASSERT_EQ(row.element, attached.element != nullptr);
        EXPECT_EQ(row.taken, attached.taken);
        if (attached.element != nullptr) {
            EXPECT_EQ(row.taken, attached.element->Holds(attached.block));
            EXPECT_EQ(row.size, attached.element->GetSize());
        }
    }
}

TEST(KroZcmsElementFactory, CurveOwnershipAndDetach)
{
    IccTagBytes const tag = Curve(1, 14);
    uint8_t* const block = tag.NewBlock();
    bool taken = false;
    std::unique_ptr<Element> element(Element::Attach(block, 14, &taken));
    ASSERT_NE(nullptr, element);
    EXPECT_TRUE(taken);
    EXPECT_TRUE(element->Holds(block));
    EXPECT_EQ(icSigCurveType, element->TagType());
    EXPECT_EQ(14u, element->GetSize());

    uint8_t out[14];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_FALSE(element->WriteNativeData(out, 13));
    EXPECT_EQ(0xEE, out[0]);
    EXPECT_TRUE(element->WriteNativeData(out, 14));
    EXPECT_EQ(0, std::memcmp(out, tag.bytes.data(), 14));

    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> detached(element->Detach(&size));
    EXPECT_EQ(block, detached.get());
    EXPECT_EQ(14u, size);
    EXPECT_EQ(0u, static_cast<uint32_t>(element->TagType()));
    EXPECT_EQ(0u, element->GetSize());
    element.reset();  // must leave the handed-out block alone
    EXPECT_EQ(icSigCurveType, Element::TagTypeOf(detached.get()));

    // Refused: the block stays the caller's and the element holds nothing.
    IccTagBytes const padded = Curve(1, 16);
    uint8_t* const refused = padded.NewBlock();
    std::unique_ptr<Element> without(Element::Attach(refused, 16, &taken));
    ASSERT_NE(nullptr, without);
    EXPECT_FALSE(taken);
    EXPECT_EQ(0u, without->GetSize());
    delete[] refused;
}

TEST(KroZcmsElementFactory, CreateInstanceMakesBlankBodies)
{
    struct Row {
        uint32_t type;
        uint32_t size;
    } const rows[] = {{icSigCurveType, 12}, {icSigTextType, 12}, {icSigXYZType, 20}};
    for (Row const& row : rows) {
        std::unique_ptr<Element> element(Element::CreateInstance(static_cast<icTagTypeSignature>(row.type)));
        ASSERT_NE(nullptr, element);
        EXPECT_EQ(row.type, static_cast<uint32_t>(element->TagType()));
        EXPECT_EQ(row.size, element->GetSize());
    }
    EXPECT_EQ(nullptr, Element::CreateInstance(icSigViewingConditionsType));
    std::unique_ptr<Element> curve(Element::CreateInstance(icSigCurveType));
    EXPECT_EQ(0u, static_cast<KroZcmsProfile::KroZcmsElementCurve*>(curve.get())->m_nCount);
}

TEST(KroZcmsElementDump, HeaderLineInFront)
{
    IccTagBytes tag(icSigViewingConditionsType, 36);
    tag.U32(8, 0x10000).U32(12, 0x10000).U32(16, 0x10000).U32(32, 1);
    IccAttached attached(tag);
    ASSERT_NE(nullptr, attached.element);
    KroZString text("old");
    EXPECT_TRUE(attached.element->DumpTo(text));
    EXPECT_EQ("[view] total:36 bytes\r\n"
              "Iluminant : X=1.000000 Y=1.000000 Z=1.000000\r\n"
              "Surround :  X=0.000000 Y=0.000000 Z=0.000000\r\n"
              "StdIluminant =1",
              IccDumpOf(text));

    // A class without a dump of its own puts the header in front of what the text held.
    IccAttached date(IccTagBytes(icSigDateTimeType, 20));
    KroZString held("held");
    EXPECT_FALSE(date.element->DumpTo(held));
    EXPECT_EQ("[dtim] total:20 bytes\r\nheld", IccDumpOf(held));
    EXPECT_FALSE(date.element->DumpDetail(held));
    EXPECT_EQ("", IccDumpOf(held));
}

TEST(KroZcmsElementArrays, ReadsEntriesInsideTheTag)
{
    IccTagBytes sf32(icSigS15Fixed16ArrayType, 19);
    sf32.U32(8, 0xFFFF0000u).U32(12, 0x00018000u);
    IccAttached s15(sf32);
    auto* array = s15.As<KroZcmsProfile::KroZcmsElementS15Fixed16Array>();
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(2u, array->GetNum());
    EXPECT_EQ(-1.0, array->Get(0));
    EXPECT_EQ(1.5, array->Get(1));
    EXPECT_EQ(0.0, array->Get(2));
    EXPECT_EQ(nullptr, array->ptr(2));
    KroZString text;
    EXPECT_TRUE(array->DumpTo(text));
    EXPECT_EQ("[sf32] total:19 bytes\r\ncount:2\r\n  0:-1.000000\r\n  1:1.500000", IccDumpOf(text));

    IccTagBytes uf32(icSigU16Fixed16ArrayType, 12);
    uf32.U32(8, 0xFFFF8000u);
    IccAttached u16(uf32);
    EXPECT_EQ(65535.5, u16.As<KroZcmsProfile::KroZcmsElementU16Fixed16Array>()->Get(0));

    IccTagBytes ui8(icSigUInt8ArrayType, 8 + 17);
    for (uint8_t i = 0; i < 17; ++i)
        ui8.U8(8 + i, static_cast<uint8_t>(0xF0 + i));
    IccAttached bytes(ui8);
    auto* u8 = bytes.As<KroZcmsProfile::KroZcmsElementUI8Array>();
    EXPECT_EQ(17u, u8->GetNum());
    EXPECT_EQ(0xF0, (*u8)[0]);
    EXPECT_EQ(0, (*u8)[17]);
    EXPECT_TRUE(u8->DumpTo(text));
    EXPECT_EQ("[ui08] total:25 bytes\r\n17 elems\r\n00000000 : F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF"
              "\r\n00000010 : 00",
              IccDumpOf(text));

    IccTagBytes ui32(icSigUInt32ArrayType, 16);
    ui32.U32(8, 0xDEADBEEFu).U32(12, 7);
    IccAttached words(ui32);
    auto* u32 = words.As<KroZcmsProfile::KroZcmsElementUI32Array>();
    EXPECT_EQ(0xDEADBEEFu, u32->Get(0));
    EXPECT_EQ(0u, u32->Get(2));
    EXPECT_TRUE(u32->DumpTo(text));
    EXPECT_EQ("[ui32] total:16 bytes\r\n2 elems\r\n  0:DEADBEEF   1:00000007 ", IccDumpOf(text));
}

TEST(KroZcmsElementArrays, UI16SetNumKeepsWhatFits)
{
    IccTagBytes tag(icSigUInt16ArrayType, 8 + 2 * 4);
    tag.U32(4, 0x01020304u);
    for (uint16_t i = 0; i < 4; ++i)
        tag.U16(8 + 2 * i, static_cast<uint16_t>(i + 1));
    IccAttached attached(tag);
    auto* array = attached.As<KroZcmsProfile::KroZcmsElementUI16Array>();
    ASSERT_NE(nullptr, array);
    EXPECT_FALSE(array->Set(4, 9));
    EXPECT_EQ(4u, array->SetNum(4));
    EXPECT_EQ(16u, array->GetSize());
    EXPECT_EQ(2u, array->SetNum(2));
    EXPECT_EQ(12u, array->GetSize());
    EXPECT_EQ(2, array->Get(1));
    EXPECT_EQ(0, array->Get(2));
    EXPECT_EQ(6u, array->SetNum(6));
    EXPECT_EQ(20u, array->GetSize());
    EXPECT_EQ(icSigUInt16ArrayType, array->TagType());
    uint8_t out[20];
    ASSERT_TRUE(array->WriteNativeData(out, sizeof out));
    EXPECT_EQ(0x01, out[4]);  // the header travels with the entries
    EXPECT_EQ(2, array->Get(1));
    EXPECT_EQ(0, array->Get(5));
    EXPECT_TRUE(array->Set(4, 5));
    array->Set(2, 3);
    array->Set(3, 4);
    EXPECT_EQ(5u, array->SetNum(5));
    KroZString text;
    EXPECT_TRUE(array->DumpTo(text));
    EXPECT_EQ("[ui16] total:18 bytes\r\n5 elems\r\n  0:0001   1:0002   2:0003   3:0004 \r\n  4:0005 ",
              IccDumpOf(text));

    KroZcmsProfile::KroZcmsElementUI16Array blank;
    EXPECT_EQ(3u, blank.SetNum(3));
    EXPECT_EQ(icSigUInt16ArrayType, blank.TagType());
    EXPECT_EQ(14u, blank.GetSize());
}

TEST(KroZcmsElementCurve, GammaEntriesAndEquality)
{
    IccAttached three(Curve(3, 18));
    auto* curve = three.As<KroZcmsProfile::KroZcmsElementCurve>();
    ASSERT_NE(nullptr, curve);
    EXPECT_EQ(2000, (*curve)[2]);
    EXPECT_EQ(0, curve->Get(3));
    KroZString text;
    EXPECT_TRUE(curve->DumpTo(text));
    EXPECT_EQ("[curv] total:18 bytes\r\ntotal:3\r\n[    0]:     0  1000  2000", IccDumpOf(text));

    IccAttached two(Curve(2, 16));
    EXPECT_FALSE(*curve == *two.As<KroZcmsProfile::KroZcmsElementCurve>());
    IccAttached again(Curve(3, 18));
    EXPECT_TRUE(*curve == *again.As<KroZcmsProfile::KroZcmsElementCurve>());

    std::unique_ptr<KroZcmsValueGamma> table(curve->GetGammaTbl(99));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(3u, table->GetCount());
    EXPECT_EQ(1000, table->GetTable()[1]);

    curve->SetGammaValue(2.2);
    EXPECT_EQ(14u, curve->GetSize());
    EXPECT_EQ(1u, curve->m_nCount);
    EXPECT_EQ(0x0233, curve->Get(0));
    EXPECT_EQ(2.19921875, curve->GetGammaValue());
    EXPECT_EQ(icSigCurveType, curve->TagType());
    EXPECT_TRUE(curve->DumpTo(text));
    EXPECT_EQ("[curv] total:14 bytes\r\ntotal:1\r\nGamma=2.19922\r\n", IccDumpOf(text));
    table.reset(curve->GetGammaTbl(256));
    ASSERT_NE(nullptr, table);
    KroZcmsValueGamma expected;
    expected.BuildGamma(256, 2.19921875);
    EXPECT_EQ(0, std::memcmp(expected.GetTable(), table->GetTable(), 512));
    EXPECT_EQ(nullptr, curve->GetGammaTbl(0));

    KroZcmsProfile::KroZcmsElementCurve identity(nullptr, 0);
    table.reset(identity.GetGammaTbl(256));
    ASSERT_EQ(2u, table->GetCount());
    EXPECT_EQ(65535, table->GetTable()[1]);
    EXPECT_TRUE(identity == KroZcmsProfile::KroZcmsElementCurve(nullptr, 0));
    identity.SetNum(6);
    for (uint16_t i = 0; i < 6; ++i)
        identity.Set(i, static_cast<uint16_t>(i));
    identity.Set(6, 1);
    EXPECT_EQ(24u, identity.GetSize());
    EXPECT_TRUE(identity.DumpTo(text));
    EXPECT_EQ("[curv] total:24 bytes\r\ntotal:6\r\n[    0]:     0     1     2     3     4\r\n[    5]:     5",
              IccDumpOf(text));
}

// lut8 with 3 inputs, 3 outputs and a 2-point grid, each table value distinct where it matters.
IccTagBytes Lut8Tag()
{
    IccTagBytes tag(icSigLut8Type, 48 + 3 * 256 + 8 * 3 + 3 * 256);
    tag.U8(8, 3).U8(9, 3).U8(10, 2);
    tag.U32(12 + 4 * 4, 0x10000);  // e11
    tag.U8(48 + 256 + 7, 0xFF);    // input table 1, entry 7
    tag.U8(48 + 768 + 3 * 5 + 2, 0xFF);  // CLUT point (1, 0, 1), output 2
    tag.U8(48 + 768 + 24 + 2 * 256 + 9, 0x42);  // output table 2, entry 9
    return tag;
}

TEST(KroZcmsElementLut, Lut8TablesAndMatrix)
{
    IccAttached attached(Lut8Tag());
    auto* lut = attached.As<KroZcmsProfile::KroZcmsElementLut8>();
    ASSERT_NE(nullptr, lut);
    EXPECT_EQ(768u, lut->_InputElemCount());
    EXPECT_EQ(24u, lut->_ClutElemCount());
    EXPECT_EQ(255, lut->InputTableOf(1, 7));
    EXPECT_EQ(65280, lut->CLUTof(1, 0, 1, 2));
    EXPECT_EQ(0x42, lut->OutputTableOf(2, 9));
    EXPECT_EQ(0, lut->InputTableOf(3, 0));
    EXPECT_EQ(0, lut->InputTableOf(0, 256));
    EXPECT_EQ(0, lut->CLUTof(2, 0, 0, 0));  // grid index past the grid
    EXPECT_EQ(0, lut->CLUTof(0, 0, 0, 3));
    EXPECT_EQ(1.0, lut->e(1, 1));
    EXPECT_EQ(0.0, lut->e(3, 0));
    double matrix[9];
    lut->e_matrix(matrix);
    EXPECT_EQ(1.0, matrix[4]);
    KroZString text;
    EXPECT_TRUE(lut->DumpTo(text));
    EXPECT_EQ("[mft1] total:1608 bytes\r\nchannels:i=3 o=3\r\nentries :i=256 o=256 c=2\r\n--- matrix ---\r\n"
              "0.000000 0.000000 0.000000\r\n0.000000 1.000000 0.000000\r\n0.000000 0.000000 0.000000\r\n",
              IccDumpOf(text));
    EXPECT_TRUE(lut->DumpDetail(text));
    std::string const detail = IccDumpOf(text);
    EXPECT_EQ(0u, detail.find("--- Input Table ---\r\n    0 :     0     0     0"));
    EXPECT_NE(std::string::npos, detail.find("\r\n    7 :     0   255     0"));
    EXPECT_NE(std::string::npos,
              detail.find("\r\n[    1,    0]\r\n    0 :     0[0000]     0[0000]     0[0000]"
                          "\r\n    1 :     0[0000]     0[0000] 65280[FF00]"));
    EXPECT_NE(std::string::npos, detail.find("\r\n--- Output Table ---\r\n    0 :     0     0     0"));
    EXPECT_NE(std::string::npos, detail.find("\r\n    9 :     0     0    66"));
}

TEST(KroZcmsElementLut, Lut16TablesStayInsideTheTag)
{
    // 3 inputs, 2 outputs, grid 2, 2 input and 3 output entries: 6 + 16 + 6 values from 52.
    IccTagBytes tag(icSigLut16Type, 52 + 2 * (6 + 16 + 6));
    tag.U8(8, 3).U8(9, 2).U8(10, 2).U16(48, 2).U16(50, 3);
    for (uint16_t v = 0; v < 28; ++v)
        tag.U16(52 + 2 * v, static_cast<uint16_t>(100 + v));
    IccAttached attached(tag);
    auto* lut = attached.As<KroZcmsProfile::KroZcmsElementLut16>();
    ASSERT_NE(nullptr, lut);
    EXPECT_EQ(100 + 1 + 2 * 2, lut->InputTableOf(2, 1));
    EXPECT_EQ(100 + 6 + 1 + 2 * (1 + 2 * (0 + 2 * 1)), lut->CLUTof(1, 0, 1, 1));
    EXPECT_EQ(100 + 22 + 2 + 3 * 1, lut->OutputTableOf(1, 2));
    EXPECT_EQ(0, lut->OutputTableOf(1, 3));
    EXPECT_TRUE(lut->DumpDetail(*std::make_unique<KroZString>()));

    // The same header over a block cut short: what lies past it reads as 0, and the tables are
    // not dumped.
    IccAttached cut(tag, tag.Size() - 2);
    auto* shortLut = cut.As<KroZcmsProfile::KroZcmsElementLut16>();
    ASSERT_NE(nullptr, shortLut);
    EXPECT_EQ(0, shortLut->OutputTableOf(1, 2));
    EXPECT_EQ(100 + 22 + 1 + 3 * 1, shortLut->OutputTableOf(1, 1));
    KroZString text("x");
    EXPECT_FALSE(shortLut->DumpDetail(text));
    EXPECT_EQ("", IccDumpOf(text));

    // Counts whose product wraps in 32 bits: the CLUT is taken as not there at all.
    IccTagBytes huge(icSigLut16Type, 64);
    huge.U8(8, 255).U8(9, 255).U8(10, 255).U16(48, 65535).U16(50, 65535);
    IccAttached big(huge);
    auto* bigLut = big.As<KroZcmsProfile::KroZcmsElementLut16>();
    EXPECT_EQ(UINT64_MAX, bigLut->_ClutElemCount());
    EXPECT_EQ(0, bigLut->CLUTof(254, 254, 254, 254));
    EXPECT_EQ(0, bigLut->OutputTableOf(0, 0));
    EXPECT_FALSE(bigLut->DumpDetail(text));
}

TEST(KroZcmsElementBlank, ElementsWithoutDataAnswerZero)
{
    KroZcmsProfile::KroZcmsElementXYZ xyz(nullptr, 1);
    EXPECT_EQ(20u, xyz.GetSize());
    IccAttached wide(IccTagBytes(icSigXYZType, 32));
    auto* none = wide.As<KroZcmsProfile::KroZcmsElementXYZ>();
    EXPECT_EQ(icSigXYZType, none->TagType());
    EXPECT_EQ(0.0, none->X());
    EXPECT_EQ(nullptr, none->data());
    none->SetX(1.0);
    KroZcmsProfile::KroZcmsElementLut16 lut(nullptr, 0);
    EXPECT_EQ(0u, lut.InputChannel());
    EXPECT_EQ(0, lut.CLUTof(0, 0, 0, 0));
    KroZcmsProfile::KroZcmsElementUI8Array bytes(nullptr, 100);
    EXPECT_EQ(0u, bytes.GetNum());
}

} // namespace
