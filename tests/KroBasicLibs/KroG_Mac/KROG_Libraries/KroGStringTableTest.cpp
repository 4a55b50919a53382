#include "KroGStringTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using T = KroGStringTable;

std::string Text(int index, int language)
{
    return static_cast<char const*>(
        T::GetKroGString(static_cast<T::STR_INDEX>(index), static_cast<T::KROG_LANGUAGE>(language)));
}

// Must run before anything fills the table in this process.
TEST(KroGStringTableTest, BeforeInitEveryLookupIsEmpty)
{
    EXPECT_EQ(Text(0, 1), "");
    EXPECT_EQ(Text(17, 0), "");
}

TEST(KroGStringTableTest, BuiltInTextsByLanguage)
{
    T::Init(0);
    struct Case {
        int index;
        int language;
        const char* text;
    } const cases[] = {
        {0, 0, "ファイル種別："},
        {0, 1, "File type:"},
        {0, 2, "Dateiformat:"},
        {1, 2, "TIFF(Exif, "},
        {0, 3, "LMV1203#File type:"},
        {15, 3, "LMV1218#, w/AdobeRGB"},
        {16, 3, "File information"},
        {17, 0, "    ファイル名"},
        {17, 1, "    File name"},
        {11, 0, "○"},
        {12, 0, "×"},
        {121, 0, "項目名"},
        {151, 0, "不明"},
        {180, 0, "非発光"},
        {181, 0, "発光"},
        {122, 0, "ID"},
        {347, 1, "LZW+Prediction Compressed"},
        {350, 1, ""},
        {355, 1, ""},
        {-1, 1, ""},
        {0, 5, ""},
        {0, -1, ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Text(c.index, c.language), c.text) << c.index << "/" << c.language;
    for (int i = 0; i < T::STR_BUILTIN_NUM; ++i) {
        EXPECT_EQ(Text(i, 4), Text(i, 1)) << i;
        EXPECT_FALSE(Text(i, 0).empty()) << i;
    }
}

TEST(KroGStringTableTest, JapaneseTextsAreTaggedUtf8)
{
    T::Init(0);
    EXPECT_EQ(T::GetKroGString(T::STR_INDEX_FILE_TYPE, T::KROG_LANGUAGE_JAPANESE).GetCodePage(),
              KroZStringTypeDefine::CODEPAGE_UTF8);
}

TEST(KroGStringTableTest, RecordListIsTakenOnceAndRefusesIndicesPastTheTable)
{
    T::Init(0);
    KroZListTemplate<T::KroGStringElm> bad;
    bad.InsBottom(T::KroGStringElm(static_cast<T::STR_INDEX>(20), "five"));
    bad.InsBottom(T::KroGStringElm(static_cast<T::STR_INDEX>(400), "far"));
    EXPECT_EQ(T::SetStringList(bad, T::KROG_LANGUAGE_KEYED), -1);
    EXPECT_EQ(Text(20, 3), "    Update time");

    KroZListTemplate<T::KroGStringElm> good;
    good.InsBottom(T::KroGStringElm(static_cast<T::STR_INDEX>(20), "first"));
    good.InsBottom(T::KroGStringElm(static_cast<T::STR_INDEX>(350), "extra"));
    good.InsBottom(T::KroGStringElm(static_cast<T::STR_INDEX>(20), "later wins"));
    EXPECT_EQ(T::SetStringList(good, T::KROG_LANGUAGE_KEYED), 0);
    EXPECT_EQ(Text(20, 3), "later wins");
    EXPECT_EQ(Text(350, 3), "extra");
    EXPECT_EQ(T::SetStringList(good, T::KROG_LANGUAGE_KEYED), -1);
    EXPECT_EQ(T::SetStringList(good, static_cast<T::KROG_LANGUAGE>(5)), -1);

    // A forced fill restores the built-in texts.
    T::Init(1);
    EXPECT_EQ(Text(20, 3), "    Update time");
    EXPECT_EQ(Text(350, 3), "");
}

TEST(KroGStringTableTest, StringListSetsLeadingSlotsAndResetsThoseOfAShorterSuccessor)
{
    T::Init(0);
    KroZStringList big;
    for (int i = 0; i < 356; ++i)
        big.InsBottom("x");
    EXPECT_FALSE(T::SetStringList(big, T::KROG_LANGUAGE_ENGLISH_ALT));

    KroZStringList five;
    for (char const* s : {"a", "b", "c", "d", "e"})
        five.InsBottom(s);
    ASSERT_TRUE(T::SetStringList(five, T::KROG_LANGUAGE_ENGLISH_ALT));
    EXPECT_EQ(Text(4, 4), "e");

    KroZStringList three;
    for (char const* s : {"A", "B", "C"})
        three.InsBottom(s);
    ASSERT_TRUE(T::SetStringList(three, T::KROG_LANGUAGE_ENGLISH_ALT));
    EXPECT_EQ(Text(0, 4), "A");
    EXPECT_EQ(Text(2, 4), "C");
    // Slots the released list supplied fall back to the built-in text.
    EXPECT_EQ(Text(3, 4), "TIFF 16bit");
    EXPECT_EQ(Text(4, 4), "(w/Exif-IFD, ");
    EXPECT_EQ(Text(5, 4), "JPEG(Exif422, ");
}

TEST(KroGStringTableTest, NamedTexts)
{
    EXPECT_STREQ(T::c_pTN_ENV_nJpegQuality, "JpegQuality");
    EXPECT_STREQ(T::c_pET_ENV_RotationType_SAVE2EXIF, "SAVE2TAG");
    EXPECT_STREQ(T::c_pET_ENV_FileType_TIFF8LZW, "TIFF8LZWNOPREDICTION");
    EXPECT_STREQ(T::c_pAPP_ENV_Template_PixComment, "Template_PixComment");
    EXPECT_STREQ(T::c_pAPP_DlgRectFmt, "DialogRect%d");
    EXPECT_STREQ(T::c_pSN_ENV_USMForBatchDeveloping, "USM_FOR_BATCH_DEVELOPING");
    EXPECT_STREQ(T::m_pAPP_ENV_LensInfoID, "LensInfoID%03d");
    EXPECT_STREQ(T::c_pFN_Ini, "QMD15.ini");
}

}  // namespace

namespace {

// Start-up fills the table once however many threads ask; lookups meanwhile read whole texts.
TEST(KroGStringTableThreadTest, ConcurrentFillsAndLookups)
{
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &mismatches] {
            for (int round = 0; round < 20; ++round) {
                T::Init(t == 0 ? 1 : 0);
                for (int i = 0; i < T::STR_BUILTIN_NUM; ++i) {
                    if (Text(i, 1) != T::TableElmList[i].m_pEnglish)
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
