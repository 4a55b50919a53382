// The engine's ICC profile cache and its KRORGB profile: files written once per distinct bytes
// into the engine's temporary folder, trusted only while they hold those bytes, and deleted at
// engine end; and the same from sixteen threads.
#include "CodecsTestData.h"
#include "IccProfileSamples.h"
#include "PlatformFileTempTree.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ColorSync.h"
#include "KroE.h"
#include "KroEICCProfile.h"
#include "KroXcmsProfile.h"
#include "KroZCacheManKey.h"
#include "KroZcmsElementCurve.h"
#include "KroZcmsElementXYZ.h"
#include "KroZcmsProfileHead.h"

namespace {

std::vector<uint8_t> Block(int size, uint8_t seed)
{
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(seed + 7 * i);
    return bytes;
}

std::string Text(KroYPathSpecA const& path) { return static_cast<char const*>(path.GetFullpathString()); }

ino_t InodeOf(std::string const& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class KroEICCProfileCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        KroEICCProfile::FlushICCProfileCache();
        ASSERT_EQ(KroE::m_TempDirectory.Set(m_Tree.Root().c_str()), 0);
    }
    void TearDown() override
    {
        KroEICCProfile::FlushICCProfileCache();
        KroE::m_TempDirectory.Reset();
    }

    std::string Request(std::vector<uint8_t> const& bytes, int16_t expected = 0)
    {
        KroYPathSpecA path;
        EXPECT_EQ(KroEICCProfile::GetICCProfilePathA(bytes.data(), static_cast<int>(bytes.size()), &path), expected);
        return expected == 0 ? Text(path) : std::string();
    }
    static int Entries() { return KroEICCProfile::CacheList().GetNum(); }

    PlatformFileTempTree m_Tree;
};

TEST_F(KroEICCProfileCache, OneFilePerDistinctBytesNamedByTheirKey)
{
    std::vector<uint8_t> const a = Block(1001, 3);
    std::string const path = Request(a);
    // Whole little-endian words in two halves, then the three bytes left one by one.
    KroZCacheManKey key;
    for (std::size_t i = 0; i + 4 <= a.size(); i += 4) {
        key.Append16(static_cast<unsigned short>(a[i] | a[i + 1] << 8));
        key.Append16(static_cast<unsigned short>(a[i + 2] | a[i + 3] << 8));
    }
    for (std::size_t i = 1000; i < 1001; ++i)
        key.Append16(a[i]);
    EXPECT_EQ(path, m_Tree.Path(std::string(static_cast<char const*>(key.GetKeyNoString())) + "@KRO.icc"));
    EXPECT_EQ(CodecsReadFile(path), a);

    ino_t const written = InodeOf(path);
    EXPECT_EQ(Request(a), path);
    EXPECT_EQ(InodeOf(path), written) << "the second request writes nothing";
    std::vector<uint8_t> const b = Block(1000, 4);
    std::string const other = Request(b);
    EXPECT_NE(other, path);
    ASSERT_EQ(Entries(), 2);
    EXPECT_EQ(Text(KroEICCProfile::CacheList().Get(0)->m_Value), path);
    EXPECT_EQ(Text(KroEICCProfile::CacheList().Get(1)->m_Value), other);

    KroYPathSpecA untouched;
    EXPECT_EQ(KroEICCProfile::GetICCProfilePathA(nullptr, 10, &untouched), -1);
    EXPECT_EQ(KroEICCProfile::GetICCProfilePathA(a.data(), 0, &untouched), -1);
    EXPECT_EQ(KroEICCProfile::GetICCProfilePathA(a.data(), static_cast<int>(a.size()), nullptr), -1);
    EXPECT_EQ(Entries(), 2);
}

TEST_F(KroEICCProfileCache, DeletedFileIsWrittenAgainWithOneEntry)
{
    std::vector<uint8_t> const a = Block(400, 9);
    std::string const path = Request(a);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    KroYPathSpecA spec;
    ASSERT_EQ(spec.Set(path.c_str()), 0);
    EXPECT_FALSE(KroEICCProfile::IsCachedICCProfile(spec, 0));
    EXPECT_EQ(Entries(), 0) << "the stale entry is dropped";
    EXPECT_EQ(Request(a), path);
    EXPECT_EQ(CodecsReadFile(path), a);
    EXPECT_EQ(Entries(), 1);
}

TEST_F(KroEICCProfileCache, FileHoldingOtherBytesIsNeverServed)
{
    std::vector<uint8_t> const a = Block(512, 1);
    std::vector<uint8_t> const b = Block(512, 2);
    std::string const path = Request(a);
    // What a colliding key leaves behind: the file of a's name holds other bytes.
    CodecsWriteFile(path, b);
    std::string const second = Request(a);
    EXPECT_NE(second, path);
    EXPECT_EQ(CodecsReadFile(second), a);
    EXPECT_EQ(CodecsReadFile(path), b);
    EXPECT_EQ(Request(a), second) << "and the distinct name is found again";
}

TEST_F(KroEICCProfileCache, FlushAndEngineEnd)
{
    std::string const first = Request(Block(100, 1));
    std::string const second = Request(Block(100, 2));
    EXPECT_EQ(KroEICCProfile::FlushICCProfileCache(), 0);
    EXPECT_EQ(Entries(), 0);
    EXPECT_FALSE(m_Tree.Exists(first.substr(m_Tree.Root().size() + 1)));

    std::string const third = Request(Block(100, 3));
    std::string const fourth = Request(Block(100, 4));
    ASSERT_EQ(std::remove(third.c_str()), 0);
    EXPECT_EQ(KroEICCProfile::FlushICCProfileCache(), -1);
    EXPECT_EQ(Entries(), 0);
    EXPECT_FALSE(m_Tree.Exists(fourth.substr(m_Tree.Root().size() + 1)));

    std::string const fifth = Request(Block(100, 5));
    EXPECT_EQ(KroE::End(), 0);
    EXPECT_FALSE(m_Tree.Exists(fifth.substr(m_Tree.Root().size() + 1)));
    EXPECT_EQ(Entries(), 0);
}

TEST(KroEICCProfileUnset, NoTemporaryFolderNoPath)
{
    KroE::m_TempDirectory.Reset();
    std::vector<uint8_t> const a = Block(100, 1);
    KroYPathSpecA path;
    EXPECT_EQ(KroEICCProfile::GetICCProfilePathA(a.data(), static_cast<int>(a.size()), &path), -1);
}

TEST(KroEICCProfileKRORGB, OneDisplayProfileOfGammaOneInD50)
{
    KroXcmsProfile* profile = KroEICCProfile::GetKRORGBProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(KroEICCProfile::GetKRORGBProfile(), profile);
    ASSERT_EQ(profile->Open(KroZcmsProfile::kModeRead), 0);
    EXPECT_EQ(profile->GetHeader()->DeviceClass(), icSigDisplayClass);
    EXPECT_EQ(std::string(static_cast<char const*>(profile->GetProfileDescription())), "GROVENIK Internal Use");
    double sum[3] = {};
    KroZcmsProfile::ElementHolder holder;
    for (icTagSignature tag : {icSigRedColorantTag, icSigGreenColorantTag, icSigBlueColorantTag}) {
        ASSERT_EQ(profile->GetElement(tag, holder), 0);
        auto const& xyz = dynamic_cast<KroZcmsProfile::KroZcmsElementXYZ const&>(*holder.Get());
        sum[0] += xyz.X();
        sum[1] += xyz.Y();
        sum[2] += xyz.Z();
    }
    // Little CMS reads the same colorant from the bytes behind the reference.
    cmsHPROFILE lcms = CMGetLcmsProfile(static_cast<CMProfileRef>(profile->GetHandle()));
    ASSERT_NE(lcms, nullptr);
    auto const& blue = dynamic_cast<KroZcmsProfile::KroZcmsElementXYZ const&>(*holder.Get());
    EXPECT_NEAR(static_cast<cmsCIEXYZ const*>(cmsReadTag(lcms, cmsSigBlueColorantTag))->Z, blue.Z(), 1e-6);
    // Primaries adapted to D50 add up to the D50 white.
    EXPECT_NEAR(sum[0], 0.9642, 0.002);
    EXPECT_NEAR(sum[1], 1.0, 0.002);
    EXPECT_NEAR(sum[2], 0.8249, 0.002);
    for (icTagSignature tag : {icSigRedTRCTag, icSigGreenTRCTag, icSigBlueTRCTag}) {
        ASSERT_EQ(profile->GetElement(tag, holder), 0);
        EXPECT_DOUBLE_EQ(dynamic_cast<KroZcmsProfile::KroZcmsElementCurve const&>(*holder.Get()).GetGammaValue(), 1.0);
    }
    profile->Close();
}

TEST(KroEICCProfileThreads, SixteenThreadsFourProfilesFourExactFiles)
{
    PlatformFileTempTree tree;
    KroEICCProfile::FlushICCProfileCache();
    ASSERT_EQ(KroE::m_TempDirectory.Set(tree.Root().c_str()), 0);
    std::vector<std::vector<uint8_t>> profiles;
    for (int i = 0; i < 4; ++i)
        profiles.push_back(Block(3000 + i, static_cast<uint8_t>(i)));

    constexpr int kThreads = 16;
    std::vector<std::map<int, std::string>> seen(kThreads);
    std::vector<KroXcmsProfile*> krorgb(kThreads);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            krorgb[static_cast<std::size_t>(t)] = KroEICCProfile::GetKRORGBProfile();
            for (int round = 0; round < 20; ++round) {
                int const which = (t + round) % 4;
                KroYPathSpecA path;
                std::vector<uint8_t> const& bytes = profiles[static_cast<std::size_t>(which)];
                if (KroEICCProfile::GetICCProfilePathA(bytes.data(), static_cast<int>(bytes.size()), &path) != 0) {
                    ++failures;
                    continue;
                }
                std::string const text = Text(path);
                auto& mine = seen[static_cast<std::size_t>(t)];
                if (mine.count(which) != 0 && mine[which] != text)
                    ++failures;
                mine[which] = text;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(failures.load(), 0);
    std::map<int, std::set<std::string>> paths;
    for (auto const& mine : seen)
        for (auto const& [which, path] : mine)
            paths[which].insert(path);
    ASSERT_EQ(paths.size(), 4u);
    for (auto const& [which, set] : paths) {
        ASSERT_EQ(set.size(), 1u) << which;
        EXPECT_EQ(CodecsReadFile(*set.begin()), profiles[static_cast<std::size_t>(which)]);
    }
    EXPECT_EQ(KroEICCProfile::CacheList().GetNum(), 4);
    auto const files = std::distance(std::filesystem::directory_iterator(tree.Root()), {});
    EXPECT_EQ(files, 4) << "nothing but the four profiles";
    for (KroXcmsProfile* p : krorgb)
        EXPECT_EQ(p, krorgb[0]);
    EXPECT_EQ(KroEICCProfile::FlushICCProfileCache(), 0);
    KroE::m_TempDirectory.Reset();
}

} // namespace
