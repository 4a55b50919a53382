// The small elements: viewing conditions, date, under-colour removal, CRD names, signature,
// measurement, XYZ, screening and named colours.
#include "IccTagBytes.h"
#include "KroZcmsElementCrdInfo.h"
#include "KroZcmsElementDateTime.h"
#include "KroZcmsElementMeasurement.h"
#include "KroZcmsElementNamedColor2.h"
#include "KroZcmsElementScreening.h"
#include "KroZcmsElementSignature.h"
#include "KroZcmsElementUcrBg.h"
#include "KroZcmsElementView.h"
#include "KroZcmsElementXYZ.h"
#include "KroZcmsValueS15Fixed16.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KroZcmsElementView, SettersOnABlankBody)
{
    IccAttached wide(IccTagBytes(icSigViewingConditionsType, 40));
    auto* view = wide.As<KroZcmsProfile::KroZcmsElementView>();
    ASSERT_NE(nullptr, view);
    EXPECT_FALSE(wide.taken);
    EXPECT_EQ(icSigViewingConditionsType, view->TagType());
    view->SetIluminant(KroZcmsXYZNumber(0x10000, 0x8000, 0));
    KroZcmsXYZNumber surround;
    surround.SetZ(0.25);
    view->SetSurround(surround);
    view->SetStdIluminant(icIlluminantD65);
    EXPECT_EQ(0.5, view->Iluminant()->GetY());
    EXPECT_EQ(0.25, view->Surround()->GetZ());
    EXPECT_EQ(icIlluminantD65, view->StdIluminant());
    uint8_t out[36];
    ASSERT_TRUE(view->WriteNativeData(out, 36));
    EXPECT_EQ(2, out[35]);
}

TEST(KroZcmsElementDateTime, FieldsAndCopies)
{
    IccAttached odd(IccTagBytes(icSigDateTimeType, 24));
    auto* blank = odd.As<KroZcmsProfile::KroZcmsElementDateTime>();
    ASSERT_NE(nullptr, blank);
    EXPECT_EQ(0u, static_cast<uint32_t>(blank->TagType()));
    EXPECT_EQ(0, blank->Year());
    EXPECT_EQ(20u, blank->GetSize());

    IccTagBytes tag(icSigDateTimeType, 20);
    tag.U16(8, 2025).U16(10, 3).U16(12, 9).U16(14, 14).U16(16, 5).U16(18, 7);
    IccAttached attached(tag);
    auto* date = attached.As<KroZcmsProfile::KroZcmsElementDateTime>();
    EXPECT_EQ(2025, date->Year());
    EXPECT_EQ(7, date->Seconds());
    EXPECT_EQ(14, date->data()->Hours());
    KroZcmsProfile::KroZcmsElementDateTime copy(*date);
    EXPECT_EQ(2025, copy.Year());
    EXPECT_EQ(0u, static_cast<uint32_t>(copy.TagType()));
    copy.Month(12);
    *date = copy;
    EXPECT_EQ(12, date->Month());
    KroZcmsValueDateTime value;
    value.Year(1999);
    copy.SetDateTime(value);
    EXPECT_EQ(1999, copy.Year());
    EXPECT_EQ(0, copy.Day());
}

TEST(KroZcmsElementUcrBg, CurvesAndDescription)
{
    IccTagBytes tag(icSigUcrBgType, 16 + 4 + 6 + 5);
    tag.U32(8, 2).U16(12, 11).U16(14, 12).U32(16, 3).U16(20, 21).U16(22, 22).U16(24, 23).Text(26, "ucr!");
    IccAttached attached(tag);
    auto* ucrbg = attached.As<KroZcmsProfile::KroZcmsElementUcrBg>();
    ASSERT_NE(nullptr, ucrbg);
    EXPECT_EQ(2u, ucrbg->GetUcrNum());
    EXPECT_EQ(3u, ucrbg->GetBgNum());
    EXPECT_EQ(12, ucrbg->GetUcr(1));
    EXPECT_EQ(0, ucrbg->GetUcr(2));
    EXPECT_EQ(23, ucrbg->GetBg(2));
    EXPECT_EQ(0, ucrbg->GetBg(3));
    EXPECT_EQ(reinterpret_cast<char const*>(attached.block) + 26, ucrbg->GetDescription());
    EXPECT_STREQ("ucr!", ucrbg->GetDescription());

    // Counts past the tag: entries read 0 and the description is not there.
    IccTagBytes lying = tag;
    lying.U32(8, 0x7FFFFFFFu);
    IccAttached past(lying);
    auto* broken = past.As<KroZcmsProfile::KroZcmsElementUcrBg>();
    EXPECT_EQ(0, broken->GetUcr(100));
    EXPECT_EQ(0u, broken->GetBgNum());
    EXPECT_EQ(nullptr, broken->GetDescription());
    IccTagBytes unterminated = tag;
    unterminated.U8(30, 'x');
    IccAttached open(unterminated);
    EXPECT_EQ(nullptr, open.As<KroZcmsProfile::KroZcmsElementUcrBg>()->GetDescription());
}

TEST(KroZcmsElementCrdInfo, LocatesTheNames)
{
    IccTagBytes tag(icSigCrdInfoType, 8 + 4 + 3 + 4 * 4 + 2 + 1);
    tag.U32(8, 3).Text(12, "PS").U32(15, 2).Text(19, "r0").U32(21, 1).Text(25, "x").U32(26, 0).U32(30, 0);
    IccAttached attached(tag);
    auto* crdi = attached.As<KroZcmsProfile::KroZcmsElementCrdInfo>();
    ASSERT_NE(nullptr, crdi);
    EXPECT_STREQ("PS", crdi->ProductName());
    EXPECT_EQ(attached.block + 15, crdi->Name(0));
    EXPECT_EQ(attached.block + 21, crdi->Name(1));
    EXPECT_EQ(attached.block + 26, crdi->Name(2));
    EXPECT_EQ(attached.block + 30, crdi->Name(3));
    EXPECT_EQ(nullptr, crdi->Name(4));

    IccTagBytes lying = tag;
    lying.U32(21, 1000);
    IccAttached past(lying);
    auto* broken = past.As<KroZcmsProfile::KroZcmsElementCrdInfo>();
    EXPECT_NE(nullptr, broken->Name(0));
    EXPECT_EQ(nullptr, broken->Name(1));
    EXPECT_EQ(nullptr, broken->Name(3));

    IccAttached small(IccTagBytes(icSigCrdInfoType, 27));
    EXPECT_EQ(nullptr, small.As<KroZcmsProfile::KroZcmsElementCrdInfo>()->ProductName());
    EXPECT_EQ(nullptr, small.As<KroZcmsProfile::KroZcmsElementCrdInfo>()->Name(0));
}

TEST(KroZcmsElementSmall, SignatureMeasurementAndXYZ)
{
    IccTagBytes sig(icSigSignatureType, 12);
    sig.U32(8, icSigDigitalCamera);
    IccAttached signature(sig);
    KroZString text;
    EXPECT_TRUE(signature.element->DumpTo(text));
    EXPECT_EQ("[sig ] total:12 bytes\r\nSignature=[dcam]", IccDumpOf(text));
    IccAttached odd(IccTagBytes(icSigSignatureType, 16));
    EXPECT_EQ(0u, odd.As<KroZcmsProfile::KroZcmsElementSignature>()->GetSignature());

    IccTagBytes meas(icSigMeasurementType, 36);
    meas.U32(8, 1).U32(12, 0x8000).U32(24, 2).U32(28, 0x10000).U32(32, 1);
    IccAttached measurement(meas);
    auto* m = measurement.As<KroZcmsProfile::KroZcmsElementMeasurement>();
    EXPECT_EQ(icStdObs1931TwoDegrees, m->StdObserver());
    EXPECT_EQ(0.5, m->Backing()->GetX());
    EXPECT_EQ(icGeometry0dord0, m->Geometry());
    EXPECT_EQ(0x10000u, m->Flare());
    EXPECT_EQ(icIlluminantD50, m->Illuminant());
    EXPECT_TRUE(m->DumpTo(text));
    EXPECT_EQ("[meas] total:36 bytes\r\nStdObserver=1\r\nBacking :  X=0.500000 Y=0.000000 Z=0.000000\r\n"
              "Geometry=2\r\nFlare=65536\r\nIlluminant=1",
              IccDumpOf(text));
    IccAttached wide(IccTagBytes(icSigMeasurementType, 40));
    auto* blank = wide.As<KroZcmsProfile::KroZcmsElementMeasurement>();
    EXPECT_EQ(icSigMeasurementType, blank->TagType());
    EXPECT_EQ(0u, blank->Flare());
    blank->SetFlare(7);
    blank->SetBacking(KroZcmsXYZNumber(1, 2, 3));
    EXPECT_EQ(7u, blank->Flare());
    EXPECT_EQ(3u, blank->Backing()->GetZDirect());

    IccAttached xyzTag(IccTagBytes(icSigXYZLegacyType, 20));
    auto* xyz = xyzTag.As<KroZcmsProfile::KroZcmsElementXYZ>();
    ASSERT_NE(nullptr, xyz);
    EXPECT_EQ(icSigXYZType, xyz->TagType());
    xyz->SetXYZ(KroZVector3(0.9642, 1.0, 0.8249));
    xyz->SetXdirect(0x0000F6D6);
    EXPECT_EQ(0x0000F6D6u, xyz->Xdirect());
    EXPECT_EQ(1.0, xyz->Y());
    EXPECT_EQ(KroZcmsValueS15Fixed16::ToFLT64(KroZcmsValueS15Fixed16::FromFLT64(0.8249)), xyz->Z());
    *xyz = KroZcmsXYZNumber(0x10000, 0, 0x8000);
    EXPECT_TRUE(xyz->DumpTo(text));
    EXPECT_EQ("[XYZ ] total:20 bytes\r\nX=1.000000\r\nY=0.000000\r\nZ=0.500000", IccDumpOf(text));
}

TEST(KroZcmsElementSmall, ScreeningAndNamedColours)
{
    IccTagBytes scrn(icSigScreeningType, 16 + 12 * 2);
    scrn.U32(8, 1).U32(12, 3).U32(16, 0x11).U32(28, 0x22);
    IccAttached screening(scrn);
    auto* s = screening.As<KroZcmsProfile::KroZcmsElementScreening>();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(1u, s->ScreeningFlag());
    EXPECT_EQ(3u, s->Channels());
    EXPECT_EQ(screening.block + 28, s->ScreeningData(1));
    EXPECT_EQ(nullptr, s->ScreeningData(2));  // counted, but past the tag

    // Two colours with m = 4 device coordinates: records of 46 bytes.
    IccTagBytes ncl2(icSigNamedColor2Type, 84 + 2 * 46);
    ncl2.U32(12, 2).U32(16, 4).Text(20, "pre").Text(52, "suf");
    ncl2.Text(84, "first").U16(84 + 32, 100).U16(84 + 36, 300).U16(84 + 38 + 6, 46);
    ncl2.Text(130, "second").U16(130 + 32, 200).U16(130 + 38, 9);
    IccAttached named(ncl2);
    auto* n = named.As<KroZcmsProfile::KroZcmsElementNamedColor2>();
    ASSERT_NE(nullptr, n);
    EXPECT_EQ(2u, n->GetCount());
    EXPECT_EQ(4u, n->GetDeviceCoordinates());
    EXPECT_STREQ("pre", n->Prefix());
    EXPECT_STREQ("suf", n->Suffix());
    EXPECT_EQ(named.block + 130, n->topOf(1));
    EXPECT_STREQ("second", n->ColorName(1));
    EXPECT_EQ(100, n->PCSCoords(0, 0));
    EXPECT_EQ(300, n->PCSCoords(0, 2));
    EXPECT_EQ(0, n->PCSCoords(0, 3));
    EXPECT_EQ(46, n->DeviceCoords(0, 3));
    EXPECT_EQ(0, n->DeviceCoords(0, 4));
    EXPECT_EQ(9, n->DeviceCoords(1, 0));
    EXPECT_STREQ("", n->ColorName(2));

    IccTagBytes lying = ncl2;
    lying.U32(12, 3).U32(16, 0xFFFFFFFFu);
    IccAttached past(lying);
    auto* broken = past.As<KroZcmsProfile::KroZcmsElementNamedColor2>();
    EXPECT_EQ(nullptr, broken->topOf(0));
    EXPECT_EQ(0, broken->DeviceCoords(0, 1000));
    EXPECT_STREQ("", broken->ColorName(0));
}

} // namespace
