// The elements over the tags of real ICC profiles, extracted from the sample files by exiftool and
// read in parallel by Little CMS; and the same tags cut short and with their counts scrambled.
#include "../../../fuzz/support/KroZcmsElementExercise.h"
#include "CodecsTestData.h"
#include "IccTagBytes.h"
#include "TestData.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cwchar>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Element = KroZcmsProfile::KroZcmsElement;

struct IccTag {
    uint32_t signature;
    std::vector<uint8_t> bytes;
};

struct IccSample {
    std::string name;
    std::vector<uint8_t> profile;
    std::vector<IccTag> tags;
    std::string exiftoolDescription;
};

uint32_t BigEndian32(std::vector<uint8_t> const& bytes, std::size_t at)
{
    return static_cast<uint32_t>(bytes.at(at)) << 24 | static_cast<uint32_t>(bytes.at(at + 1)) << 16 |
           static_cast<uint32_t>(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
}

// The tag table of a profile: count at 128, then signature, offset and size per tag.
std::vector<IccTag> TagsOf(std::vector<uint8_t> const& profile)
{
    std::vector<IccTag> tags;
    uint32_t const count = BigEndian32(profile, 128);
    for (uint32_t i = 0; i < count; ++i) {
        std::size_t const entry = 132 + 12 * std::size_t{i};
        uint32_t const offset = BigEndian32(profile, entry + 4);
        uint32_t const size = BigEndian32(profile, entry + 8);
        if (std::size_t{offset} + size > profile.size())
            continue;
        tags.push_back({BigEndian32(profile, entry),
                        std::vector<uint8_t>(profile.begin() + offset, profile.begin() + offset + size)});
    }
    return tags;
}

std::string Quoted(std::string const& path)
{
    return "'" + path + "'";
}

class KroZcmsRealProfile : public ::testing::Test {
protected:
    static std::vector<IccSample> const& Samples()
    {
        static std::vector<IccSample> const samples = [] {
            std::vector<IccSample> all;
            for (char const* name : {"Reagan.jpg", "Photoshop.psd", "rgb16-raw-affinityphoto-1.8.5.psd", "test.tiff",
                                     "16bit-rle.psd", "ReaganLargeJpg.jpg"}) {
                int exit = 0;
                std::string const path = TestDataPath(name);
                std::string const icc = CodecsRunCommand("exiftool -icc_profile -b " + Quoted(path), &exit);
                IccSample sample{name, std::vector<uint8_t>(icc.begin(), icc.end()), {}, {}};
                sample.tags = TagsOf(sample.profile);
                sample.exiftoolDescription =
                    CodecsRunCommand("exiftool -s3 -ProfileDescription " + Quoted(path), &exit);
                while (!sample.exiftoolDescription.empty() && sample.exiftoolDescription.back() == '\n')
                    sample.exiftoolDescription.pop_back();
                all.push_back(std::move(sample));
            }
            return all;
        }();
        return samples;
    }

    void SetUp() override
    {
        if (!TestDataPresent({"Reagan.jpg", "Photoshop.psd", "rgb16-raw-affinityphoto-1.8.5.psd", "test.tiff",
                              "16bit-rle.psd", "ReaganLargeJpg.jpg"}))
            GTEST_SKIP() << "sample files missing";
        if (!CodecsToolAvailable("exiftool"))
            GTEST_SKIP() << "exiftool missing";
    }
};

std::set<uint32_t> const kTypedByTheFactory = {
    icSigXYZType, icSigUcrBgType, icSigCrdInfoType, icSigCurveType, icSigTextDescriptionType, icSigDateTimeType,
    icSigMeasurementType, icSigLut8Type, icSigLut16Type, icSigMultiLocalizedUnicodeType, icSigNamedColor2Type,
    icSigProfileSequenceDescType, icSigScreeningType, icSigS15Fixed16ArrayType, icSigSignatureType, icSigTextType,
    icSigU16Fixed16ArrayType, icSigUInt8ArrayType, icSigUInt16ArrayType, icSigUInt32ArrayType,
    icSigViewingConditionsType};

std::string Utf8Of(uint16_t const* units)
{
    std::string out;
    for (; units != nullptr && *units != 0; ++units) {
        if (*units < 0x80)
            out += static_cast<char>(*units);
        else
            out += '?';
    }
    return out;
}

TEST_F(KroZcmsRealProfile, EveryTagAttachesAsItsTypeSaysAndWritesBackExactly)
{
    std::map<uint32_t, int> seen;
    for (IccSample const& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        ASSERT_GT(sample.profile.size(), 132u);
        ASSERT_FALSE(sample.tags.empty());
        for (IccTag const& tag : sample.tags) {
            uint32_t const type = BigEndian32(tag.bytes, 0);
            SCOPED_TRACE(std::string(reinterpret_cast<char const*>(tag.bytes.data()), 4));
            IccAttached attached{IccTagBytes(tag.bytes)};
            bool const typed = kTypedByTheFactory.count(type) != 0;
            ASSERT_EQ(typed, attached.element != nullptr);
            EXPECT_EQ(typed, attached.taken);
            if (!typed)
                continue;
            ++seen[type];
            Element& element = *attached.element;
            EXPECT_EQ(type, static_cast<uint32_t>(element.TagType()));
            ASSERT_EQ(tag.bytes.size(), element.GetSize());
            std::vector<uint8_t> out(element.GetSize());
            ASSERT_TRUE(element.WriteNativeData(out.data(), element.GetSize()));
            EXPECT_EQ(tag.bytes, out);
            KroZString dump;
            EXPECT_TRUE(element.DumpTo(dump));
            EXPECT_EQ(0u, IccDumpOf(dump).find(std::string("[") +
                                              std::string(reinterpret_cast<char const*>(tag.bytes.data()), 4) +
                                              "] total:" + std::to_string(tag.bytes.size()) + " bytes\r\n"));
        }
    }
    // The samples hold these types; the comparisons below rely on them.
    for (uint32_t type : {icSigXYZType, icSigCurveType, icSigTextDescriptionType, icSigTextType, icSigLut16Type,
                          icSigMultiLocalizedUnicodeType, icSigS15Fixed16ArrayType, icSigViewingConditionsType,
                          icSigMeasurementType, icSigSignatureType})
        EXPECT_GT(seen[type], 0) << std::hex << type;
}

// Little CMS reading the same profile: each tag type's values against ours.
void CompareWithLittleCms(cmsHPROFILE profile, IccTag const& tag, Element& element, IccSample const& sample)
{
    auto const signature = static_cast<cmsTagSignature>(tag.signature);
    void* const theirs = cmsReadTag(profile, signature);
    switch (static_cast<uint32_t>(element.TagType())) {
    case icSigXYZType: {
        auto* xyz = dynamic_cast<KroZcmsProfile::KroZcmsElementXYZ*>(&element);
        auto* expected = static_cast<cmsCIEXYZ*>(theirs);
        ASSERT_NE(nullptr, expected);
        EXPECT_DOUBLE_EQ(expected->X, xyz->X());
        EXPECT_DOUBLE_EQ(expected->Y, xyz->Y());
        EXPECT_DOUBLE_EQ(expected->Z, xyz->Z());
        break;
    }
    case icSigCurveType: {
        auto* curve = dynamic_cast<KroZcmsProfile::KroZcmsElementCurve*>(&element);
        auto* expected = static_cast<cmsToneCurve*>(theirs);
        ASSERT_NE(nullptr, expected);
        if (curve->m_nCount == 1) {
            EXPECT_EQ(1, cmsGetToneCurveParametricType(expected));
            EXPECT_DOUBLE_EQ(cmsGetToneCurveParams(expected)[0], curve->GetGammaValue());
        } else {
            ASSERT_EQ(curve->m_nCount, cmsGetToneCurveEstimatedTableEntries(expected));
            cmsUInt16Number const* table = cmsGetToneCurveEstimatedTable(expected);
            for (uint32_t i = 0; i < curve->m_nCount; ++i)
                ASSERT_EQ(table[i], curve->Get(i)) << i;
        }
        break;
    }
    case icSigTextDescriptionType:
    case icSigTextType: {
        auto* mlu = static_cast<cmsMLU*>(theirs);
        ASSERT_NE(nullptr, mlu);
        char ascii[1024] = {};
        cmsMLUgetASCII(mlu, cmsNoLanguage, cmsNoCountry, ascii, sizeof ascii);
        char const* ours = nullptr;
        if (auto* desc = dynamic_cast<KroZcmsProfile::KroZcmsElementTxtDesc*>(&element))
            ours = desc->ReferDesc();
        else
            ours = dynamic_cast<KroZcmsProfile::KroZcmsElementText*>(&element)->GetText();
        ASSERT_NE(nullptr, ours);
        EXPECT_EQ(std::string(ours).substr(0, sizeof ascii - 1), std::string(ascii));
        if (tag.signature == cmsSigProfileDescriptionTag) {
            EXPECT_EQ(sample.exiftoolDescription, std::string(ours));
        }
        break;
    }
    case icSigMultiLocalizedUnicodeType: {
        auto* mluc = dynamic_cast<KroZcmsProfile::KroZcmsElementMultiUnicode*>(&element);
        auto* mlu = static_cast<cmsMLU*>(theirs);
        ASSERT_NE(nullptr, mlu);
        ASSERT_GT(mluc->GetCount(), 0u);
        uint16_t const language = mluc->LanguageCodeOf(0);
        uint16_t const country = mluc->CountryCodeOf(0);
        char const lang[3] = {static_cast<char>(language >> 8), static_cast<char>(language), 0};
        char const ctry[3] = {static_cast<char>(country >> 8), static_cast<char>(country), 0};
        wchar_t wide[1024] = {};
        cmsMLUgetWide(mlu, lang, ctry, wide, sizeof wide);
        std::unique_ptr<uint16_t[]> ours(mluc->StringOf(0));
        ASSERT_NE(nullptr, ours);
        std::size_t i = 0;
        for (; ours[i] != 0; ++i)
            ASSERT_EQ(static_cast<wchar_t>(ours[i]), wide[i]) << i;
        EXPECT_EQ(L'\0', wide[i]);
        if (tag.signature == cmsSigProfileDescriptionTag) {
            EXPECT_EQ(sample.exiftoolDescription, Utf8Of(ours.get()));
        }
        break;
    }
    case icSigS15Fixed16ArrayType: {
        auto* array = dynamic_cast<KroZcmsProfile::KroZcmsElementS15Fixed16Array*>(&element);
        auto* expected = static_cast<cmsFloat64Number*>(theirs);
        ASSERT_NE(nullptr, expected);
        ASSERT_EQ(9u, array->GetNum());
        for (uint32_t i = 0; i < 9; ++i)
            EXPECT_DOUBLE_EQ(expected[i], array->Get(i)) << i;
        break;
    }
    case icSigViewingConditionsType: {
        auto* view = dynamic_cast<KroZcmsProfile::KroZcmsElementView*>(&element);
        auto* expected = static_cast<cmsICCViewingConditions*>(theirs);
        ASSERT_NE(nullptr, expected);
        EXPECT_DOUBLE_EQ(expected->IlluminantXYZ.X, view->Iluminant()->GetX());
        EXPECT_DOUBLE_EQ(expected->IlluminantXYZ.Z, view->Iluminant()->GetZ());
        EXPECT_DOUBLE_EQ(expected->SurroundXYZ.Y, view->Surround()->GetY());
        EXPECT_EQ(expected->IlluminantType, static_cast<cmsUInt32Number>(view->StdIluminant()));
        break;
    }
    case icSigMeasurementType: {
        auto* meas = dynamic_cast<KroZcmsProfile::KroZcmsElementMeasurement*>(&element);
        auto* expected = static_cast<cmsICCMeasurementConditions*>(theirs);
        ASSERT_NE(nullptr, expected);
        EXPECT_EQ(expected->Observer, static_cast<cmsUInt32Number>(meas->StdObserver()));
        EXPECT_DOUBLE_EQ(expected->Backing.Y, meas->Backing()->GetY());
        EXPECT_EQ(expected->Geometry, static_cast<cmsUInt32Number>(meas->Geometry()));
        EXPECT_DOUBLE_EQ(expected->Flare, static_cast<double>(meas->Flare()) / 65536.0);
        EXPECT_EQ(expected->IlluminantType, static_cast<cmsUInt32Number>(meas->Illuminant()));
        break;
    }
    case icSigSignatureType: {
        auto* expected = static_cast<cmsSignature*>(theirs);
        ASSERT_NE(nullptr, expected);
        EXPECT_EQ(*expected, dynamic_cast<KroZcmsProfile::KroZcmsElementSignature*>(&element)->GetSignature());
        break;
    }
    case icSigLut16Type: {
        auto* lut = dynamic_cast<KroZcmsProfile::KroZcmsElementLut16*>(&element);
        auto* pipeline = static_cast<cmsPipeline*>(theirs);
        ASSERT_NE(nullptr, pipeline);
        EXPECT_EQ(cmsPipelineInputChannels(pipeline), lut->InputChannel());
        EXPECT_EQ(cmsPipelineOutputChannels(pipeline), lut->OutputChannel());
        // A CLUT value read from the raw bytes at the position the layout gives.
        uint64_t const g = lut->ClutNum();
        uint64_t const o = lut->OutputChannel();
        ASSERT_GE(g, 2u);
        uint64_t const index = uint64_t{lut->InputEntry()} * lut->InputChannel() + (o - 1) + o * (1 + g * (1 + g * 1));
        uint16_t const raw = static_cast<uint16_t>(tag.bytes.at(52 + 2 * index) << 8 | tag.bytes.at(53 + 2 * index));
        EXPECT_EQ(raw, lut->CLUTof(1, 1, 1, static_cast<uint32_t>(o - 1)));
        uint64_t const last = lut->_InputElemCount() + lut->_ClutElemCount() +
                              uint64_t{lut->OutputEntry()} * lut->OutputChannel() - 1;
        // The tables end the tag, bar the padding to a 4-byte boundary.
        ASSERT_LE(52 + 2 * (last + 1), tag.bytes.size());
        ASSERT_LT(tag.bytes.size() - (52 + 2 * (last + 1)), 4u);
        EXPECT_EQ(static_cast<uint16_t>(tag.bytes.at(52 + 2 * last) << 8 | tag.bytes.at(53 + 2 * last)),
                  lut->OutputTableOf(lut->OutputChannel() - 1, lut->OutputEntry() - 1));
        KroZString detail;
        EXPECT_TRUE(lut->DumpDetail(detail));
        EXPECT_EQ(0u, IccDumpOf(detail).find("--- Input Table ---"));
        break;
    }
    default:
        break;
    }
}

TEST_F(KroZcmsRealProfile, ValuesMatchLittleCms)
{
    for (IccSample const& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        cmsHPROFILE profile = cmsOpenProfileFromMem(sample.profile.data(), static_cast<cmsUInt32Number>(sample.profile.size()));
        ASSERT_NE(nullptr, profile);
        for (IccTag const& tag : sample.tags) {
            SCOPED_TRACE(std::string(reinterpret_cast<char const*>(tag.bytes.data()), 4));
            IccAttached attached{IccTagBytes(tag.bytes)};
            if (attached.element != nullptr)
                CompareWithLittleCms(profile, tag, *attached.element, sample);
        }
        cmsCloseProfile(profile);
    }
}

// Every tag cut at every length (the big LUTs at a spread of lengths) and with the counts in its
// body scrambled: nothing reads outside the block (the sanitizers watch), and what is refused
// stays the caller's.
TEST_F(KroZcmsRealProfile, CorruptTagsStayInsideTheirBlocks)
{
    std::mt19937 random(45);
    for (IccSample const& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        for (IccTag const& tag : sample.tags) {
            std::size_t const size = tag.bytes.size();
            std::size_t const step = size > 4096 ? size / 512 : 1;
            for (std::size_t cut = 0; cut < size; cut += (cut < 128 ? 1 : step)) {
                IccAttached attached(IccTagBytes(tag.bytes), cut);
                if (attached.element != nullptr)
                    KroZcmsExerciseElement(*attached.element);
            }
            if (size > 65536)
                continue;
            for (int round = 0; round < 64; ++round) {
                IccTagBytes scrambled(tag.bytes);
                std::size_t const at = 8 + random() % (size > 12 ? size - 11 : 1);
                uint32_t const values[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, static_cast<uint32_t>(random()),
                                           static_cast<uint32_t>(size), static_cast<uint32_t>(random() % 512)};
                if (at + 4 <= size)
                    scrambled.U32(at, values[round % 6]);
                if (round % 3 == 0 && size > 11)
                    scrambled.U8(8 + random() % 4, static_cast<uint8_t>(random()));
                IccAttached attached(scrambled);
                if (attached.element != nullptr)
                    KroZcmsExerciseElement(*attached.element);
            }
        }
    }
}

} // namespace
