#include "KroZColorConvShared.h"

#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

#include "KroZColorLAB.h"
#include "KroZColorUCS.h"
#include "KroZMem.h"

namespace {

KroZMatrix3 Saturation(double s)
{
    KroZMatrix3 m;
    EXPECT_EQ(m.MakeUpSaturation(s), 0);
    return m;
}

// Fails every allocation of one byte size: the size of one particular table.
class FailSize : public KroZMemAllocator {
public:
    explicit FailSize(size_t bytes) : m_Bytes(bytes) {}
    void* Alloc(size_t bytes, size_t alignment) noexcept override
    {
        return bytes == m_Bytes ? nullptr : KroZMemAllocator::Alloc(bytes, alignment);
    }

private:
    size_t m_Bytes;
};

struct UCS {
    using Conv = KroZColorUCS;
    static KROZSTATUS Get(KroZObjContainer<Conv>* out, const _KROZMATRIX3& m, int white)
    {
        return KroZColorUCSServer::GetUCSConv(out, m, white);
    }
    static KroZCacheMan<Conv>& Cache() { return KroZColorUCSServer::m_CacheMan; }
};

struct LAB {
    using Conv = KroZColorLAB;
    static KROZSTATUS Get(KroZObjContainer<Conv>* out, const _KROZMATRIX3& m, int white)
    {
        return KroZColorLABServer::GetLABConv(out, m, white);
    }
    static KroZCacheMan<Conv>& Cache() { return KroZColorLABServer::m_CacheMan; }
};

template <class Server>
void ExpectCacheBehaviour()
{
    using Conv = typename Server::Conv;
    KroZObjContainer<Conv> a, b, c;
    ASSERT_EQ(Server::Get(&a, KroZMatrix3::m_unit, 4095), 0);
    ASSERT_EQ(Server::Get(&b, KroZMatrix3::m_unit, 4095), 0);
    EXPECT_EQ(a.Get(), b.Get());
    ASSERT_EQ(Server::Get(&c, Saturation(1.2), 4095), 0);
    EXPECT_NE(a.Get(), c.Get());

    // Nine keys leave the eight most recently used.
    std::vector<KroZObjContainer<Conv>> held(9);
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(Server::Get(&held[static_cast<size_t>(i)], KroZMatrix3::m_unit, 1000 + i), 0);
    EXPECT_EQ(Server::Cache().GetNum(), 8);
    KroZObjContainer<Conv> again;
    ASSERT_EQ(Server::Get(&again, KroZMatrix3::m_unit, 1008), 0);
    EXPECT_EQ(again.Get(), held[8].Get());
    ASSERT_EQ(Server::Get(&again, KroZMatrix3::m_unit, 1000), 0);
    EXPECT_NE(again.Get(), held[0].Get());

    // Coinciding primaries and refused white levels: the status, out unchanged, nothing cached.
    _KROZMATRIX3 flat{};
    for (auto& column : flat.v)
        column = _KROZVECTOR3{{0.3, 0.5, 0.2}};
    const int before = Server::Cache().GetNum();
    KroZObjContainer<Conv> keep = a;
    EXPECT_EQ(Server::Get(&keep, flat, 4095), KROZ_ERR_SINGULAR);
    EXPECT_EQ(Server::Get(&keep, KroZMatrix3::m_unit, 0), -1);
    EXPECT_EQ(keep.Get(), a.Get());
    EXPECT_EQ(Server::Cache().GetNum(), before);
    EXPECT_EQ(Server::Get(nullptr, KroZMatrix3::m_unit, 4095), -1);
}

}  // namespace

TEST(KroZColorUCSServer, EqualKeysShareOneConverterAndEightStayCached) { ExpectCacheBehaviour<UCS>(); }

TEST(KroZColorLABServer, EqualKeysShareOneConverterAndEightStayCached) { ExpectCacheBehaviour<LAB>(); }

TEST(KroZColorUCSServer, IncompleteTemplateCopyIsRefused)
{
    KroZObjContainer<KroZColorUCS> first;
    ASSERT_EQ(KroZColorUCSServer::GetUCSConv(&first, KroZMatrix3::m_unit, 4095), 0);
    const int cached = KroZColorUCSServer::m_CacheMan.GetNum();
    {
        // The copy of the template cannot get its reverse table; Set would not rebuild it for
        // the same white level.
        FailSize failing(76800 * sizeof(unsigned short));
        KroZMemAllocator* pPrevious = KroZMem::SetAllocator(&failing);
        KroZObjContainer<KroZColorUCS> second;
        EXPECT_EQ(KroZColorUCSServer::GetUCSConv(&second, Saturation(0.9), 4095), -1);
        KroZMem::SetAllocator(pPrevious);
        EXPECT_EQ(second.Get(), nullptr);
    }
    EXPECT_EQ(KroZColorUCSServer::m_CacheMan.GetNum(), cached);
    KroZObjContainer<KroZColorUCS> second;
    ASSERT_EQ(KroZColorUCSServer::GetUCSConv(&second, Saturation(0.9), 4095), 0);
    EXPECT_TRUE(second.Get()->CopiedCompletely(*first.Get()));
}

TEST(KroZColorUCSServer, ConverterBuiltFromATemplateStartsWithTheLimitOff)
{
    KroZObjContainer<KroZColorUCS> first, second;
    ASSERT_EQ(KroZColorUCSServer::GetUCSConv(&first, KroZMatrix3::m_unit, 4095), 0);
    ASSERT_EQ(first.Get()->SetColorLimit(128, 256), 0);
    ASSERT_EQ(KroZColorUCSServer::GetUCSConv(&second, KroZMatrix3::m_unit, 2047), 0);
    EXPECT_TRUE(first.Get()->IsColorLimitOn());
    EXPECT_FALSE(second.Get()->IsColorLimitOn());
    // The template's tables were rebuilt for the new level, its matrices kept.
    EXPECT_EQ(second.Get()->GetForwardTop() + 1, 8 * 2047);
    const KroZColorUCS copy(*first.Get());
    EXPECT_TRUE(copy.IsColorLimitOn());
}

// Eight threads look converters up (more keys than the cache keeps, so entries are dropped and
// rebuilt while others convert through them) and convert lines; one shared converter has its
// limit switched while others convert through it.
TEST(KroZColorUCSServer, EightThreadsBuildAndConvert)
{
    constexpr int kKeys = 10;
    constexpr int kLine = 256;
    std::vector<_KROZPIXEL48> line(kLine);
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> d(0, 4095);
    for (auto& p : line)
        p = {static_cast<uint16_t>(d(rng)), static_cast<uint16_t>(d(rng)), static_cast<uint16_t>(d(rng))};
    // Expected results from private converters.
    std::vector<std::vector<_KROZPIXEL48UCS>> ucsRef(kKeys, std::vector<_KROZPIXEL48UCS>(kLine));
    std::vector<std::vector<_KROZPIXEL48LAB>> labRef(kKeys, std::vector<_KROZPIXEL48LAB>(kLine));
    for (int k = 0; k < kKeys; ++k) {
        KroZColorUCS ucs;
        KroZColorLAB lab;
        ASSERT_EQ(ucs.Set(Saturation(0.8 + 0.05 * k), 4095 - k), 0);
        ASSERT_EQ(lab.Set(Saturation(0.8 + 0.05 * k), 4095 - k), 0);
        ucs.ConvertHS(line.data(), ucsRef[static_cast<size_t>(k)].data(), kLine);
        lab.Convert(line.data(), labRef[static_cast<size_t>(k)].data(), kLine);
    }
    KroZObjContainer<KroZColorUCS> shared;
    ASSERT_EQ(KroZColorUCSServer::GetUCSConv(&shared, KroZMatrix3::m_unit, 65535), 0);
    std::vector<_KROZPIXEL48UCS> sharedIn(kLine);
    shared.Get()->ConvertHS(line.data(), sharedIn.data(), kLine);
    std::vector<_KROZPIXEL48UCS> wide(sharedIn);
    for (auto& p : wide)
        p.u = static_cast<int16_t>(p.u * 4);  // outside the gamut, so the limit matters
    std::vector<_KROZPIXEL48> plain(kLine), limited(kLine);
    shared.Get()->RconvertHS_SSE2(wide.data(), plain.data(), kLine);
    KroZColorUCS limiter(*shared.Get());
    limiter.SetColorLimit(256, 256);
    limiter.RconvertHS_SSE2(wide.data(), limited.data(), kLine);

    std::atomic<int> mismatches{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            std::vector<_KROZPIXEL48UCS> ucsOut(kLine);
            std::vector<_KROZPIXEL48LAB> labOut(kLine);
            std::vector<_KROZPIXEL48> rgb(kLine);
            for (int i = 0; i < 40; ++i) {
                const int k = (t * 3 + i) % kKeys;
                KroZObjContainer<KroZColorUCS> ucs;
                KroZObjContainer<KroZColorLAB> lab;
                if (KroZColorUCSServer::GetUCSConv(&ucs, Saturation(0.8 + 0.05 * k), 4095 - k) != 0 ||
                    KroZColorLABServer::GetLABConv(&lab, Saturation(0.8 + 0.05 * k), 4095 - k) != 0) {
                    ++mismatches;
                    continue;
                }
                ucs.Get()->ConvertHS_ASM(line.data(), ucsOut.data(), kLine);
                lab.Get()->Convert(line.data(), labOut.data(), kLine);
                shared.Get()->RconvertHS_SSE2(wide.data(), rgb.data(), kLine);
                for (int x = 0; x < kLine; ++x) {
                    const auto& u = ucsRef[static_cast<size_t>(k)][static_cast<size_t>(x)];
                    const auto& l = labRef[static_cast<size_t>(k)][static_cast<size_t>(x)];
                    const bool bUCS = ucsOut[static_cast<size_t>(x)].l == u.l && ucsOut[static_cast<size_t>(x)].u == u.u &&
                                      ucsOut[static_cast<size_t>(x)].v == u.v;
                    const bool bLAB = labOut[static_cast<size_t>(x)].l == l.l && labOut[static_cast<size_t>(x)].a == l.a &&
                                      labOut[static_cast<size_t>(x)].b == l.b;
                    auto same = [&](const _KROZPIXEL48& a, const _KROZPIXEL48& b) {
                        return a.b == b.b && a.g == b.g && a.r == b.r;
                    };
                    const _KROZPIXEL48& r = rgb[static_cast<size_t>(x)];
                    if (!bUCS || !bLAB || !(same(r, plain[static_cast<size_t>(x)]) || same(r, limited[static_cast<size_t>(x)])))
                        ++mismatches;
                }
            }
        });
    }
    std::thread toggler([&] {
        for (int i = 0; !stop.load(); ++i)
            shared.Get()->SetColorLimit(i % 2 == 0 ? 256 : -1, 256);
    });
    for (auto& t : threads)
        t.join();
    stop = true;
    toggler.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_LE(KroZColorUCSServer::m_CacheMan.GetNum(), 8);
    EXPECT_LE(KroZColorLABServer::m_CacheMan.GetNum(), 8);
}
