#include "KroGEnvLensInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "EnvIniTestSupport.h"
#include "KroGEnvironment.h"
#include "KroZBinaryTextCodec.h"

namespace {

std::string Pairs(KroGEnvLensSetInfoList const& list)
{
    std::string out;
    for (int i = 0; i < list.GetLensSetInfoNum(); ++i) {
        KroZString id;
        KroZString name;
        EXPECT_EQ(list.GetLensSetInfo(i, id, name), 0);
        out += std::string(static_cast<char const*>(id)) + "=" + static_cast<char const*>(name) + " ";
    }
    return out;
}

TEST(KroGEnvLensSetInfoListTest, SettingMovesAnEntryToTheEndAndAnEmptyNameDeletesIt)
{
    KroGEnvLensSetInfoList list;
    EXPECT_EQ(list.SetLensSetInfo(KroZString("A"), KroZString("one")), 0);
    EXPECT_EQ(list.SetLensSetInfo(KroZString("B"), KroZString("two")), 0);
    EXPECT_EQ(list.SetLensSetInfo(KroZString("A"), KroZString("uno")), 0);
    EXPECT_EQ(Pairs(list), "B=two A=uno ");
    EXPECT_EQ(list.SetLensSetInfo(KroZString("B"), KroZString("")), -1);
    EXPECT_EQ(list.SetLensSetInfo(KroZString(""), KroZString("x")), -1);
    EXPECT_EQ(Pairs(list), "A=uno ");

    KroZString name("kept");
    EXPECT_EQ(list.GetLensSetInfo(KroZString("a"), name), -1);
    EXPECT_STREQ(static_cast<char const*>(name), "kept");
    KroZString id;
    EXPECT_EQ(list.GetLensSetInfo(1, id, name), -1);
    EXPECT_EQ(list.GetLensSetInfo(-1, id, name), -1);
    EXPECT_EQ(list.DelLensSetInfo(KroZString("B")), -1);
}

TEST(KroGEnvLensSetInfoListTest, ADuplicatedIdentifierIsFoundAndDeletedFirstOnly)
{
    KroGEnvironment env;
    KroGEnvLensSetInfoList list;
    list.Ins(0, KroGEnvLensSetInfo{KroZString("X"), KroZString("first")});
    list.Ins(1, KroGEnvLensSetInfo{KroZString("X"), KroZString("second")});
    env.SetLensSetInfoList(list);
    KroZString name;
    EXPECT_EQ(env.GetLensSetInfo(KroZString("X"), name), 0);
    EXPECT_STREQ(static_cast<char const*>(name), "first");
    EXPECT_EQ(env.DelLensSetInfo(KroZString("X")), 0);
    EXPECT_EQ(env.GetLensSetInfo(KroZString("X"), name), 0);
    EXPECT_STREQ(static_cast<char const*>(name), "second");
    EXPECT_EQ(env.GetLensSetInfoNum(), 1);
    // The copies are separate.
    EXPECT_EQ(list.GetLensSetInfoNum(), 2);
    KroGEnvLensSetInfoList out;
    out.Ins(0, KroGEnvLensSetInfo{KroZString("old"), KroZString("old")});
    EXPECT_EQ(env.GetLensSetInfoList(out), 0);
    EXPECT_EQ(Pairs(out), "X=second ");
}

KroZString Encoded(char const* bytes)
{
    KroZString text;
    EXPECT_EQ(KroZBinaryTextCodec::EncodeBinaryData(&text, bytes, static_cast<unsigned short>(std::strlen(bytes))), 0);
    return text;
}

TEST(KroGEnvironmentLensTest, BothListsRoundTripThroughASectionWithArbitraryIdentifierBytes)
{
    const std::string odd = "\x01\xff=\r\n\\ [x]";
    KroGEnvironment env;
    KroGEnvLensSetInfoList sets;
    sets.Ins(0, KroGEnvLensSetInfo{KroZString(odd.c_str()), KroZString("mine")});
    env.SetLensSetInfoList(sets);
    KroZListTemplate<KroGEnvLensInfo> infos;
    infos.Ins(0, KroGEnvLensInfo{KroZString("Lens A"), 0, 1, KroZString(odd.c_str())});
    infos.Ins(1, KroGEnvLensInfo{KroZString("Lens B"), 1, 0, KroZString("")});
    env.SetLensInfoList(infos);

    KroZIniFileIOSection section;
    ASSERT_EQ(env.WriteSectionLensInfo(section), 0);
    KroZIniFileIO ini;
    section.SetSectionName("ENVIRONMENT");
    ini.SetSection(&section, -1, 1);
    // The section holds only printable codec text and survives the file form.
    KroZIniFileIO reread;
    ReadIniText(reread, IniText(ini));
    EXPECT_EQ(IniValue(reread, "ENVIRONMENT", "LensSetInfoListNum"), "1");
    EXPECT_EQ(IniValue(reread, "ENVIRONMENT", "LensInfoEnable000"), "FALSE");
    EXPECT_EQ(IniValue(reread, "ENVIRONMENT", "LensInfoListNum"), "2");

    KroGEnvironment back;
    back.ReadSectionLensInfo(reread.SearchSection("ENVIRONMENT", nullptr, 0, 1));
    KroZString name;
    ASSERT_EQ(back.GetLensSetInfo(KroZString(odd.c_str()), name), 0);
    EXPECT_STREQ(static_cast<char const*>(name), "mine");
    KroZListTemplate<KroGEnvLensInfo> read;
    back.GetLensInfoList(read);
    ASSERT_EQ(read.GetNum(), 2);
    EXPECT_EQ(std::string(static_cast<char const*>(read.Get(0)->m_Value.m_strID)), odd);
    EXPECT_EQ(read.Get(0)->m_Value.m_bEnable, 0);
    EXPECT_EQ(read.Get(0)->m_Value.m_bAuto, 1);
    EXPECT_TRUE(read.Get(1)->m_Value.m_strID.IsEmpty());
}

TEST(KroGEnvironmentLensTest, KeysCarryThePositionWithThreeDigitsAtLeast)
{
    KroGEnvironment env;
    KroGEnvLensSetInfoList sets;
    for (int i = 0; i <= 1000; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "id%d", i);
        sets.Ins(i, KroGEnvLensSetInfo{KroZString(id), KroZString("n")});
    }
    env.SetLensSetInfoList(sets);
    KroZIniFileIOSection section;
    ASSERT_EQ(env.WriteSectionLensInfo(section), 0);
    KroZString value;
    EXPECT_EQ(section.SearchItem("LensSetInfoID007", &value, nullptr), 0);
    EXPECT_EQ(section.SearchItem("LensSetInfoID1000", &value, nullptr), 0);
    EXPECT_TRUE(value == Encoded("id1000"));
    EXPECT_EQ(section.SearchItem("LensSetInfoName1000", &value, nullptr), 0);

    KroGEnvironment empty;
    KroZIniFileIOSection only;
    ASSERT_EQ(empty.WriteSectionLensInfo(only), 0);
    EXPECT_EQ(only.GetItemNum(), 2);
    KroZString count;
    EXPECT_EQ(only.SearchItem("LensSetInfoListNum", &count, nullptr), 0);
    EXPECT_STREQ(static_cast<char const*>(count), "0");
    env.ReadSectionLensInfo(&only);
    EXPECT_EQ(env.GetLensSetInfoNum(), 0);
}

TEST(KroGEnvironmentLensTest, ReadingSkipsWhatIsNotWholeAndStopsAtTheCount)
{
    const std::string a = static_cast<char const*>(Encoded("A"));
    const std::string b = static_cast<char const*>(Encoded("B"));
    struct Case {
        char const* label;
        std::string text;
        char const* sets;
        int infos;
    } const cases[] = {
        {"count below the items",
         "LensSetInfoListNum=1\nLensSetInfoID000=" + a + "\nLensSetInfoName000=a\nLensSetInfoID001=" + b +
             "\nLensSetInfoName001=b\n",
         "A=a ", 0},
        {"a position missing", "LensSetInfoListNum=2\nLensSetInfoID000=" + a + "\nLensSetInfoName000=a\n", "A=a ", 0},
        {"identifier not an encoding",
         "LensSetInfoListNum=1\nLensSetInfoID000=NOTCODE\nLensSetInfoName000=a\n"
         "LensInfoListNum=1\nLensInfoLensName000=L\nLensInfoID000=NOTCODE\n",
         "", 1},
        {"huge counts", "LensSetInfoListNum=2147483647\nLensInfoListNum=2147483647\nLensInfoLensName000=L\n", "", 1},
        {"lens name missing", "LensInfoListNum=2\nLensInfoLensName001=L\n", "", 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        KroZIniFileIO ini;
        ReadIniText(ini, "[ENVIRONMENT]\n" + c.text);
        KroGEnvironment env;
        env.SetLensSetInfo(KroZString("old"), KroZString("old"));
        env.ReadSectionLensInfo(ini.SearchSection("ENVIRONMENT", nullptr, 0, 1));
        KroGEnvLensSetInfoList sets;
        env.GetLensSetInfoList(sets);
        EXPECT_EQ(Pairs(sets), c.sets);
        KroZListTemplate<KroGEnvLensInfo> infos;
        env.GetLensInfoList(infos);
        ASSERT_EQ(infos.GetNum(), c.infos);
        if (c.infos > 0) {
            EXPECT_EQ(infos.Get(0)->m_Value.m_bEnable, 1);
            EXPECT_EQ(infos.Get(0)->m_Value.m_bAuto, 0);
            EXPECT_TRUE(infos.Get(0)->m_Value.m_strID.IsEmpty());
        }
    }
}

TEST(KroGEnvironmentLensTest, AnIdentifierTextLongerThanAnyEncodingIsDroppedUnread)
{
    const std::string huge(KroZBinaryTextCodec::kMaxTextLength + 1, '0');
    KroZIniFileIO ini;
    ReadIniText(ini, "[ENVIRONMENT]\nLensSetInfoListNum=1\nLensSetInfoID000=" + huge + "\nLensSetInfoName000=a\n");
    KroGEnvironment env;
    env.ReadSectionLensInfo(ini.SearchSection("ENVIRONMENT", nullptr, 0, 1));
    EXPECT_EQ(env.GetLensSetInfoNum(), 0);
}

}  // namespace
