// The text elements: text description and its value, profile sequence description, text and
// multi-localised Unicode.
#include "IccTagBytes.h"
#include "KroZcmsElementMultiUnicode.h"
#include "KroZcmsElementProfileSequenceDesc.h"
#include "KroZcmsElementText.h"
#include "KroZcmsElementTxtDesc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TxtDesc = KroZcmsProfile::KroZcmsElementTxtDesc;

// A text description body at `at`: ASCII text, Unicode text, ScriptCode text.
void PutDescription(IccTagBytes& tag, std::size_t at, std::string const& ascii, std::u16string const& unicode,
                    std::string const& script)
{
    uint32_t const n = ascii.empty() ? 0 : static_cast<uint32_t>(ascii.size() + 1);
    tag.U32(at, n).Text(at + 4, ascii);
    tag.U32(at + n + 4, 0x656E5553).U32(at + n + 8, static_cast<uint32_t>(unicode.size()));
    for (std::size_t i = 0; i < unicode.size(); ++i)
        tag.U16(at + n + 12 + 2 * i, unicode[i]);
    std::size_t const sc = at + n + 2 * unicode.size() + 12;
    tag.U16(sc, 7).U8(sc + 2, static_cast<uint8_t>(script.empty() ? 0 : script.size() + 1)).Text(sc + 3, script);
}

std::size_t BodyBytes(std::string const& ascii, std::u16string const& unicode)
{
    return (ascii.empty() ? 0 : ascii.size() + 1) + 2 * unicode.size() + 82;
}

IccTagBytes DescTag(std::string const& ascii, std::u16string const& unicode, std::string const& script,
                    std::size_t extra = 0)
{
    IccTagBytes tag(icSigTextDescriptionType, 8 + BodyBytes(ascii, unicode) + extra);
    PutDescription(tag, 8, ascii, unicode, script);
    return tag;
}

TEST(KroZcmsElementTxtDesc, ReadsTheThreeTexts)
{
    IccAttached attached(DescTag("sRGB", u"sRGB\u00e9", "mac"));
    auto* desc = attached.As<TxtDesc>();
    ASSERT_NE(nullptr, desc);
    EXPECT_STREQ("sRGB", desc->ReferDesc());
    EXPECT_EQ(5u, desc->GetCount());
    EXPECT_EQ(0x656E5553u, desc->GetUCLangCode());
    EXPECT_EQ(5u, desc->GetUCCount());
    std::unique_ptr<uint16_t[]> unicode(desc->GetUniCode());
    ASSERT_NE(nullptr, unicode);
    EXPECT_EQ(0xE9, unicode[4]);
    EXPECT_EQ(0, unicode[5]);
    EXPECT_EQ(7, desc->GetScCode());
    EXPECT_EQ(4, desc->GetScCount());
    EXPECT_STREQ("mac", desc->ReferScript());
    EXPECT_EQ(5u + 10 + 82, desc->TotalBytes());
    EXPECT_EQ(8 + 97u, desc->GetSize());
    KroZString text;
    EXPECT_TRUE(desc->DumpTo(text));
    EXPECT_EQ("[desc] total:105 bytes\r\n97 bytes\r\nsRGB\r\nUnicode LangCode=656E5553 length=5\r\n"
              "Script code=00000007 length=4\r\n",
              IccDumpOf(text));
}

TEST(KroZcmsElementTxtDesc, BodyMustLieInsideTheTag)
{
    // Counts describing a 100-byte body: 108 bytes of tag hold it, 107 do not.
    std::string const ascii(17, 'a');
    IccTagBytes const tag = DescTag(ascii, std::u16string(), "");
    ASSERT_EQ(108u, tag.Size());
    IccAttached whole(tag);
    EXPECT_NE(nullptr, whole.element);
    EXPECT_TRUE(whole.taken);
    IccAttached cut(tag, 107);
    EXPECT_EQ(nullptr, cut.element);
    EXPECT_FALSE(cut.taken);

    // Counts whose 32-bit sum wraps to a small body are refused, not read past the tag.
    for (auto counts : {std::pair<uint32_t, uint32_t>{0xFFFFFFF0u, 1}, {4, 0x7FFFFFF8u}, {0xFFFFFFFFu, 0xFFFFFFFFu}}) {
        IccTagBytes wraps(icSigTextDescriptionType, 120);
        wraps.U32(8, counts.first);
        if (counts.first < 100)
            wraps.U32(8 + counts.first + 8, counts.second);
        IccAttached refused(wraps);
        EXPECT_EQ(nullptr, refused.element) << counts.first << " " << counts.second;
    }
}

TEST(KroZcmsElementTxtDesc, SettersBuildABodyOfTheirOwn)
{
    TxtDesc blank(nullptr, 0);
    EXPECT_EQ(0u, blank.GetSize());
    EXPECT_TRUE(blank.IsValidData());
    ASSERT_TRUE(blank.SetDesc("abc"));
    EXPECT_EQ(4u, blank.GetCount());
    EXPECT_EQ(86u, blank.TotalBytes());
    EXPECT_EQ(94u, blank.GetSize());
    EXPECT_EQ(0u, static_cast<uint32_t>(blank.TagType()));
    std::vector<uint8_t> out(94);
    EXPECT_FALSE(blank.WriteNativeData(out.data(), 93));
    ASSERT_TRUE(blank.WriteNativeData(out.data(), 94));
    uint8_t const head[12] = {'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 4};
    EXPECT_EQ(0, std::memcmp(head, out.data(), 12));
    EXPECT_STREQ("abc", reinterpret_cast<char const*>(out.data() + 12));
    // What it wrote reads back through the factory.
    IccAttached back{IccTagBytes(out)};
    ASSERT_NE(nullptr, back.element);
    EXPECT_STREQ("abc", back.As<TxtDesc>()->ReferDesc());

    EXPECT_TRUE(blank.SetDesc(nullptr));
    EXPECT_EQ(0u, blank.GetCount());
    EXPECT_EQ(nullptr, blank.ReferDesc());
    EXPECT_TRUE(blank.SetDesc(""));
    EXPECT_EQ(nullptr, blank.ReferDesc());

    std::string const seventy(70, 'x');
    ASSERT_TRUE(blank.SetScript(seventy.c_str()));
    EXPECT_EQ(67, blank.GetScCount());
    EXPECT_EQ(std::string(66, 'x'), blank.ReferScript());
    ASSERT_TRUE(blank.SetScript("0123456789"));
    EXPECT_EQ(11, blank.GetScCount());
    EXPECT_STREQ("0123456789", blank.ReferScript());

    uint16_t const five[] = {'H', 'e', 'l', 'l', 0x263A, 0};
    ASSERT_TRUE(blank.SetUniCode(five, 0));
    EXPECT_EQ(5u, blank.GetUCCount());
    std::unique_ptr<uint16_t[]> unicode(blank.GetUniCode());
    EXPECT_EQ(0, std::memcmp(five, unicode.get(), sizeof five));
    EXPECT_STREQ("0123456789", blank.ReferScript());  // kept across the Unicode rebuild
    EXPECT_TRUE(blank.SetUniCode(nullptr, 0));
    EXPECT_EQ(0u, blank.GetUCCount());
    EXPECT_EQ(nullptr, blank.GetUniCode());
}

TEST(KroZcmsElementTxtDesc, SetDescOnATagKeepsTheOtherTexts)
{
    IccTagBytes tag = DescTag("old text", u"uni", "script");
    tag.U32(4, 0xA1B2C3D4u);  // reserved bytes travel with the rebuilt body
    IccAttached attached(tag);
    auto* desc = attached.As<TxtDesc>();
    ASSERT_NE(nullptr, desc);
    ASSERT_TRUE(desc->SetDesc("a new and longer text"));
    EXPECT_EQ(icSigTextDescriptionType, desc->TagType());
    EXPECT_STREQ("a new and longer text", desc->ReferDesc());
    std::unique_ptr<uint16_t[]> unicode(desc->GetUniCode());
    EXPECT_EQ(std::u16string(u"uni"), std::u16string(reinterpret_cast<char16_t*>(unicode.get())));
    EXPECT_STREQ("script", desc->ReferScript());
    EXPECT_EQ(0x656E5553u, desc->GetUCLangCode());
    EXPECT_EQ(7, desc->GetScCode());
    std::vector<uint8_t> out(desc->GetSize());
    ASSERT_TRUE(desc->WriteNativeData(out.data(), desc->GetSize()));
    EXPECT_EQ(0, std::memcmp(out.data(), tag.bytes.data(), 8));
    EXPECT_EQ(IccTagBytes(DescTag("a new and longer text", u"uni", "script")).bytes.size(), out.size());
}

// A profile sequence description of structures built from the texts given.
IccTagBytes SequenceTag(std::vector<std::pair<std::string, std::string>> const& structures, std::size_t cut = 0)
{
    std::size_t size = 12;
    for (auto const& s : structures)
        size += 20 + BodyBytes(s.first, u"") + BodyBytes(s.second, u"");
    IccTagBytes tag(icSigProfileSequenceDescType, size - cut);
    tag.U32(8, static_cast<uint32_t>(structures.size()));
    std::size_t at = 12;
    for (std::size_t i = 0; i < structures.size(); ++i) {
        IccTagBytes one(0, size);
        one.U32(at, 0x4D414E00u + static_cast<uint32_t>(i)).U32(at + 16, 0x7363616E);
        PutDescription(one, at + 20, structures[i].first, u"", "");
        PutDescription(one, at + 20 + BodyBytes(structures[i].first, u""), structures[i].second, u"", "");
        for (std::size_t b = at; b < size - cut; ++b)
            tag.bytes[b] = one.bytes[b];
        at += 20 + BodyBytes(structures[i].first, u"") + BodyBytes(structures[i].second, u"");
    }
    return tag;
}

TEST(KroZcmsElementProfileSequenceDesc, WalksTheStructuresInsideTheTag)
{
    // Bodies of 90 and 95 bytes put the second structure 205 bytes after the first.
    std::string const mfg(7, 'm');
    std::string const model(12, 'n');
    IccTagBytes const tag = SequenceTag({{mfg, model}, {"B", "C"}});
    IccAttached attached(tag);
    auto* sequence = attached.As<KroZcmsProfile::KroZcmsElementProfileSequenceDesc>();
    ASSERT_NE(nullptr, sequence);
    ASSERT_EQ(2u, sequence->GetCount());
    KroZcmsValueDescStruct const* first = sequence->GetDesc(0);
    EXPECT_EQ(205u, first->TotalBytes());
    EXPECT_EQ(0x4D414E00u, first->MfgSig());
    EXPECT_EQ(0x7363616Eu, first->TechSig());
    EXPECT_STREQ(model.c_str(), first->ModelDesc()->ReferDesc());
    KroZcmsValueDescStruct const* second = sequence->GetDesc(1);
    EXPECT_EQ(0x4D414E01u, second->MfgSig());
    EXPECT_STREQ("C", second->ModelDesc()->ReferDesc());
    EXPECT_EQ(nullptr, sequence->GetDesc(2));

    // Cut into the second structure: only the first is listed.
    IccAttached cut(SequenceTag({{mfg, model}, {"B", "C"}}, 1));
    auto* shorter = cut.As<KroZcmsProfile::KroZcmsElementProfileSequenceDesc>();
    EXPECT_EQ(2u, shorter->getCount());
    EXPECT_EQ(1u, shorter->GetCount());
    EXPECT_EQ(nullptr, shorter->GetDesc(1));

    // A count far beyond what the tag holds lists nothing more than is there.
    IccTagBytes lying = tag;
    lying.U32(8, 0xFFFFFFFFu);
    IccAttached many(lying);
    EXPECT_EQ(2u, many.As<KroZcmsProfile::KroZcmsElementProfileSequenceDesc>()->GetCount());

    KroZcmsValueDescStruct const none(nullptr, 0);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(0xFFFFFFFFu, none.TechSig());
    EXPECT_EQ(0u, none.MfgSig());
    EXPECT_EQ(0u, none.TotalBytes());
}

TEST(KroZcmsElementText, TextAndItsSetter)
{
    IccTagBytes tag(icSigTextType, 20);
    tag.Text(8, "Public");
    IccAttached attached(tag);
    auto* text = attached.As<KroZcmsProfile::KroZcmsElementText>();
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("Public", text->GetText());
    KroZString dump;
    EXPECT_TRUE(text->DumpTo(dump));
    EXPECT_EQ("[text] total:20 bytes\r\nPublic", IccDumpOf(dump));
    ASSERT_TRUE(text->SetText("abc"));
    EXPECT_EQ(12u, text->GetSize());
    EXPECT_STREQ("abc", text->GetText());
    ASSERT_TRUE(text->SetText("abcd"));
    EXPECT_EQ(16u, text->GetSize());
    EXPECT_EQ(icSigTextType, text->TagType());
}

IccTagBytes MlucTag()
{
    // Records de, en (length 5), en: the strings follow the records.
    IccTagBytes tag(icSigMultiLocalizedUnicodeType, 16 + 36 + 4 + 5 + 1 + 4);
    uint16_t const languages[] = {0x6465, 0x656E, 0x656E};
    uint32_t const lengths[] = {4, 5, 4};
    uint32_t const offsets[] = {52, 56, 62};
    tag.U32(8, 3).U32(12, 12);
    for (int i = 0; i < 3; ++i)
        tag.U16(16 + 12 * i, languages[i]).U16(18 + 12 * i, 0x5553).U32(20 + 12 * i, lengths[i]).U32(24 + 12 * i, offsets[i]);
    tag.U16(52, 'D').U16(54, 'e').U16(56, 'E').U16(58, 'n').U8(60, 'x').U16(62, 'U').U16(64, 'k');
    return tag;
}

TEST(KroZcmsElementMultiUnicode, FindsStringsByLanguage)
{
    IccAttached attached(MlucTag());
    auto* mluc = attached.As<KroZcmsProfile::KroZcmsElementMultiUnicode>();
    ASSERT_NE(nullptr, mluc);
    EXPECT_EQ(3u, mluc->GetCount());
    EXPECT_EQ(12u, mluc->GetItemSize());
    unsigned length = 0;
    std::unique_ptr<uint16_t[]> english(mluc->GetStringFor(0x656E, &length));
    ASSERT_NE(nullptr, english);
    EXPECT_EQ(5u, length);
    // A length of 5 bytes holds two whole characters.
    EXPECT_EQ(std::u16string(u"En"), std::u16string(reinterpret_cast<char16_t*>(english.get())));
    std::unique_ptr<uint16_t[]> us(mluc->GetStringForCountry(0x5553));
    EXPECT_EQ(std::u16string(u"De"), std::u16string(reinterpret_cast<char16_t*>(us.get())));
    EXPECT_EQ(nullptr, mluc->GetStringFor(0x6672));
    EXPECT_EQ(nullptr, mluc->StringOf(3));
    EXPECT_EQ(0u, mluc->LengthOf(3));
    KroZString dump;
    EXPECT_TRUE(mluc->DumpTo(dump));
    EXPECT_EQ("[mluc] total:66 bytes\r\ntotal 3 Language\r\n1: de / US (4 bytes)\r\nDe\r\n"
              "2: en / US (5 bytes)\r\nEn\r\n3: en / US (4 bytes)\r\nUk\r\n",
              IccDumpOf(dump));

    KroZcmsProfile::KroZcmsElementMultiUnicode blank(nullptr, 0);
    EXPECT_EQ(16u, blank.GetSize());
    EXPECT_TRUE(blank.IsValidData());
}

} // namespace
