// The text describing how an image is saved under the output settings.
#include "KroGEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KroGConstString.h"
#include "KroZGlobalFlags.h"

namespace {

using B = KroGEnvironmentBase;
using Env = KroGEnvironment;
using S = KroGStringTable;

std::string Text(KroZString const& s) { return static_cast<char const*>(s); }

// The English labels 0 to 15, as a caller would supply them.
std::vector<char const*> EnglishLabels()
{
    return {"File type:", "TIFF(Exif, ", "TIFF, ", "TIFF 16bit", "(w/Exif-IFD, ", "JPEG(Exif422, ",
            "JPEG(Exif420, ", "JPEG(YCC444,w/Exif-IFD, ", "JPEG quality=%d", "%ddpi), ", "Rotation:", "Valid",
            "Invalid", "ICC:", ", w/sRGB", ", w/AdobeRGB"};
}

void FillList(KroZStringList& list, std::vector<char const*> const& labels)
{
    for (char const* label : labels)
        list.InsBottom(label);
}

class KroGEnvironmentSaveInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        S::Init(0);
        m_Env.m_SaveColorSpace = B::COLOR_SPACE_SRGB;
    }

    Env m_Env;
};

TEST_F(KroGEnvironmentSaveInfo, EnglishExamplesInOneLineAndInTwo)
{
    EXPECT_EQ(Text(m_Env.GetSaveInfo(0, S::KROG_LANGUAGE_ENGLISH, B::FMT_INFO_DEVELOP)),
              "File type:JPEG(Exif422, JPEG quality=90, 300dpi), Rotation:Valid, ICC:Invalid, w/sRGB");
    EXPECT_EQ(Text(m_Env.GetSaveInfo(1, S::KROG_LANGUAGE_ENGLISH, B::FMT_INFO_DEVELOP)),
              "File type:JPEG(Exif422, JPEG quality=90, 300dpi)\r\nRotation:Valid, ICC:Invalid, w/sRGB");
}

TEST_F(KroGEnvironmentSaveInfo, FileTypesFlagsAndColourSpaces)
{
    struct Case {
        char const* what;
        std::function<void(Env&)> set;
        unsigned char lineBreak;
        B::FMT_INFO_TYPE type;
        std::string expected;
    };
    constexpr char tail[] = "Rotation:Valid, ICC:Invalid, w/sRGB";
    const std::vector<Case> cases = {
        {"8-bit TIFF with a break", [](Env& e) { e.m_FileType = B::TIFF8; }, 1, B::FMT_INFO_DEVELOP,
         std::string("File type:TIFF\r\n") + tail},
        {"EXIF TIFF", [](Env& e) { e.m_FileType = B::EXIF_TIFF; }, 0, B::FMT_INFO_DEVELOP,
         std::string("File type:TIFF(Exif, 300dpi), ") + tail},
        {"16-bit TIFF without IFD", [](Env& e) { e.m_FileType = B::TIFF16; }, 0, B::FMT_INFO_DEVELOP,
         std::string("File type:TIFF 16bit, ") + tail},
        {"16-bit TIFF with IFD",
         [](Env& e) {
             e.m_FileType = B::TIFF16;
             e.m_bEXIFIFD4TIFF = 1;
             e.m_nExifDpi = 72;
         },
         0, B::FMT_INFO_DEVELOP, std::string("File type:TIFF 16bit(w/Exif-IFD, 72dpi), ") + tail},
        {"JPEG 4:2:0 as the JPEG output", [](Env& e) { e.m_JpegFileType = B::EXIF_JPEG420; }, 0, B::FMT_INFO_JPEG,
         std::string("File type:JPEG(Exif420, JPEG quality=90, 300dpi), ") + tail},
        {"JFIF without IFD",
         [](Env& e) {
             e.m_FileType = B::JFIF444;
             e.m_nJpegQuality = 80;
         },
         0, B::FMT_INFO_DEVELOP, std::string("File type:JPEG(YCC444, JPEG quality=80), ") + tail},
        {"JFIF with IFD",
         [](Env& e) {
             e.m_FileType = B::JFIF444;
             e.m_bEXIFIFD4JFIF = 1;
         },
         0, B::FMT_INFO_DEVELOP, std::string("File type:JPEG(YCC444,w/Exif-IFD, JPEG quality=90, 300dpi), ") + tail},
        {"LZW TIFF adds nothing", [](Env& e) { e.m_TiffFileType = B::TIFF16LZW; }, 0, B::FMT_INFO_TIFF,
         std::string("File type:") + tail},
        {"kind type with a break", [](Env& e) { e.m_FileType = B::TYPE_JPEG; }, 1, B::FMT_INFO_DEVELOP,
         std::string("File type:\r\n") + tail},
        {"output type outside 0-3", [](Env&) {}, 0, static_cast<B::FMT_INFO_TYPE>(4),
         std::string("File type:") + tail},
        {"rotation off, ICC on, Adobe RGB",
         [](Env& e) {
             e.m_bRotateOnDevelop = 0;
             e.m_bEnbeddingICC = 1;
             e.m_SaveColorSpace = B::COLOR_SPACE_ADOBE_RGB;
         },
         0, B::FMT_INFO_DEVELOP,
         "File type:JPEG(Exif422, JPEG quality=90, 300dpi), Rotation:Invalid, ICC:Valid, w/AdobeRGB"},
        {"ICC profile colour space", [](Env& e) { e.m_SaveColorSpace = B::COLOR_SPACE_ICC_PROFILE; }, 0,
         B::FMT_INFO_DEVELOP, "File type:JPEG(Exif422, JPEG quality=90, 300dpi), Rotation:Valid, ICC:Invalid, w/ICC"},
        {"parameter colour space adds nothing", [](Env& e) { e.m_SaveColorSpace = B::COLOR_SPACE_PARAM; }, 0,
         B::FMT_INFO_DEVELOP, "File type:JPEG(Exif422, JPEG quality=90, 300dpi), Rotation:Valid, ICC:Invalid"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        env.m_SaveColorSpace = B::COLOR_SPACE_SRGB;
        c.set(env);
        EXPECT_EQ(Text(env.GetSaveInfo(c.lineBreak, S::KROG_LANGUAGE_ENGLISH, c.type)), c.expected);
        // The caller's English labels give the same text, except that they name no ICC profile.
        KroZStringList labels;
        FillList(labels, EnglishLabels());
        std::string listed = c.expected;
        if (env.m_SaveColorSpace == B::COLOR_SPACE_ICC_PROFILE)
            listed.resize(listed.size() - std::string(", w/ICC").size());
        EXPECT_EQ(Text(env.GetSaveInfo(labels, c.lineBreak, c.type)), listed);
    }
}

TEST_F(KroGEnvironmentSaveInfo, OtherLanguages)
{
    EXPECT_EQ(Text(m_Env.GetSaveInfo(0, S::KROG_LANGUAGE_JAPANESE, B::FMT_INFO_DEVELOP)),
              "ファイル種別：JPEG(Exif422, 品質係数=90, 300dpi), 画像回転：○, ICC：×, sRGBで現像");
    m_Env.m_SaveColorSpace = B::COLOR_SPACE_ICC_PROFILE;
    EXPECT_EQ(Text(m_Env.GetSaveInfo(1, S::KROG_LANGUAGE_JAPANESE, B::FMT_INFO_DEVELOP)),
              "ファイル種別：JPEG(Exif422, 品質係数=90, 300dpi)\r\n画像回転：○, ICC：×, 指定ICCで現像");
    m_Env.m_FileType = B::JFIF444;
    EXPECT_EQ(Text(m_Env.GetSaveInfo(0, S::KROG_LANGUAGE_GERMAN, B::FMT_INFO_DEVELOP)),
              "Dateiformat:JPEG(YCC444, JPEG quality=90), Rotation:Valid, ICC:Invalid, w/ICC");
    EXPECT_EQ(Text(m_Env.GetSaveInfo(0, S::KROG_LANGUAGE_ENGLISH_ALT, B::FMT_INFO_DEVELOP)),
              "File type:JPEG(YCC444, JPEG quality=90), Rotation:Valid, ICC:Invalid, w/ICC");
}

TEST_F(KroGEnvironmentSaveInfo, CallerLabelsAreFormatsOnlyWithOneNumber)
{
    struct Case {
        char const* quality;
        char const* resolution;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"%s%n", "%ddpi), ", "File type:JPEG(Exif422, %s%n, 300dpi), "},
        {"q=%d%%", "%d%d), ", "File type:JPEG(Exif422, q=90%, %d%d), "},
        {"%5d", "dpi %x), ", "File type:JPEG(Exif422, %5d, dpi %x), "},
        {"no number", "%", "File type:JPEG(Exif422, no number, %"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.quality);
        std::vector<char const*> texts = EnglishLabels();
        texts[8] = c.quality;
        texts[9] = c.resolution;
        KroZStringList labels;
        FillList(labels, texts);
        EXPECT_EQ(Text(m_Env.GetSaveInfo(labels, 0, B::FMT_INFO_DEVELOP)),
                  c.expected + "Rotation:Valid, ICC:Invalid, w/sRGB");
    }

    // Labels the caller did not supply are empty.
    KroZStringList few;
    FillList(few, {"Type:", "", "", "", "", "JPEG(", "", "", "%d"});
    EXPECT_EQ(Text(m_Env.GetSaveInfo(few, 0, B::FMT_INFO_DEVELOP)), "Type:JPEG(90, , ");
}

TEST_F(KroGEnvironmentSaveInfo, MultiLanguageModeConvertsOnlyOnceTheConverterIsReady)
{
    struct Restore {
        ~Restore()
        {
            KroZGlobalFlags::m_bMultiLanguage = false;
            KroGConstString::s_bInit = false;
        }
    } restore;
    std::vector<char const*> texts = EnglishLabels();
    texts[0] = "<<:TYPE>> ";
    KroZStringList labels;
    FillList(labels, texts);
    KroZGlobalFlags::m_bMultiLanguage = true;
    EXPECT_EQ(Text(m_Env.GetSaveInfo(labels, 1, B::FMT_INFO_TIFF)).rfind("<<:TYPE>> TIFF(Exif, 300dpi)\r\n", 0), 0u);
    KroGConstString::s_bInit = true;
    EXPECT_EQ(Text(m_Env.GetSaveInfo(labels, 1, B::FMT_INFO_TIFF)).rfind("TYPE TIFF(Exif, 300dpi)\r\n", 0), 0u);
}

}  // namespace
