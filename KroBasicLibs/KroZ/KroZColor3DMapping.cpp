#include "KroZColor3DMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "KroZColorCIE.h"
#include "KroZMath.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"
#include "KroZStorage.h"

std::atomic<unsigned char> KroZColor3DMapping::m_b3DMappingNormalDistribution{0};
std::mutex KroZColor3DMapping::m_sem4NormalDistributionTable;
std::shared_ptr<const KroZColor3DMapping::NormalDistributionTables> KroZColor3DMapping::ms_LastTables;

namespace {

constexpr int32_t kPoints = KroZColor3DLut::kIntervals + 2;

uint16_t ClampPixel(int64_t v)
{
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535));
}

uint16_t Channel(const _KROZPIXEL48& p, int ch)
{
    return ch == 0 ? p.b : ch == 1 ? p.g : p.r;
}

// Cell index and 8-bit fraction of a channel value on a table of n intervals.
void Locate(uint32_t value, uint32_t scale, int32_t n, int32_t* cell, int32_t* fraction)
{
    const uint64_t p = uint64_t(n) * std::min(value, scale) * 256u / scale;
    *cell = static_cast<int32_t>(p / 256u);
    *fraction = static_cast<int32_t>(p % 256u);
}

bool ToList(KroZListTemplate<KroZVector3>& list, std::vector<KroZVector3>& out, int n)
{
    try {
        out.reserve(static_cast<size_t>(n));
    } catch (...) {
        return false;
    }
    for (int i = 0; i < n; ++i)
        out.push_back(list.Get(i)->m_Value);
    return true;
}

}  // namespace

KroZColor3DMapping::KroZColor3DMapping(uint16_t maxValue) : m_nMaxValue(maxValue)
{
    KroZColor3DLut* lut = KroZNewNoThrow<KroZColor3DLut>();
    if (lut != nullptr && !lut->HasEntries()) {
        delete lut;
        lut = nullptr;
    }
    m_spLut.Set(lut);
}

KroZColor3DMapping::KroZColor3DMapping(const KroZColor3DMapping& other)
    : KroZColor3DTypeDefine(), KroZObjContents(), m_spLut(other.m_spLut), m_nMaxValue(other.m_nMaxValue)
{
}

KroZColor3DMapping::~KroZColor3DMapping() = default;

_KROZPIXEL48 KroZColor3DMapping::EntryFrom(const KroZVector3& v)
{
    auto entry = [](double x) {
        const double t = std::trunc(kFullScaleEntry * x / 255.0);
        return static_cast<uint16_t>(std::clamp(t, 0.0, 32767.0));
    };
    return {entry(v.v[2]), entry(v.v[1]), entry(v.v[0])};
}

int16_t KroZColor3DMapping::SetMapping(const KroZListTemplate<KroZVector3>& src,
                                       const KroZListTemplate<KroZVector3>& obj, unsigned char bCalc,
                                       unsigned char bFill)
{
    int16_t status = m_TransForm.SetTransForm(src, obj);
    if (status == KROZ_OK)
        status = m_TransForm.CalcTransForm(bCalc);
    if (status == KROZ_OK && bFill != 0)
        status = CalcMapping();
    return status;
}

int16_t KroZColor3DMapping::CalcMapping()
{
    KroZColor3DLut* lut = m_spLut.Get();
    if (lut == nullptr)
        return KROZ_ERR_FAILED;
    const double step = 255.0 / lut->GetN();
    for (int32_t a = 0; a < kPoints; ++a)
        for (int32_t b = 0; b < kPoints; ++b)
            for (int32_t c = 0; c < kPoints; ++c) {
                KroZVector3 out;
                // 1 reports an extrapolation beyond the hull, which is a result too.
                const int16_t status = m_TransForm.TransForm(KroZVector3(a * step, b * step, c * step), &out);
                if (status < 0)
                    return status;
                lut->SetLutPt(a, b, c, EntryFrom(out));
            }
    return KROZ_OK;
}

int16_t KroZColor3DMapping::Read3DTransFormData(const char* path, unsigned char bFill)
{
    const int16_t status = m_TransForm.Read3DTransFormData(path);
    if (status != KROZ_OK || bFill == 0)
        return status;
    return CalcMapping();
}

int16_t KroZColor3DMapping::Save3DTransFormData(const char* path) const
{
    return m_TransForm.Save3DTransFormData(path);
}

int16_t KroZColor3DMapping::ReadMappingData(KroZStorage* storage)
{
    KroZColor3DLut* lut = m_spLut.Get();
    if (lut == nullptr)
        return KROZ_ERR_NO_MEMORY;
    return lut->ReadMappingData(storage);
}

int16_t KroZColor3DMapping::SaveMappingData(KroZStorage* storage, _COMPRESSION_3DLUT compression) const
{
    const KroZColor3DLut* lut = m_spLut.Get();
    if (lut == nullptr)
        return KROZ_ERR_FAILED;
    return lut->SaveMappingData(storage, compression);
}

KroZColor3DTypeDefine::_ID_3DLUT KroZColor3DMapping::Get3DLutID() const
{
    const KroZColor3DLut* lut = m_spLut.Get();
    return lut == nullptr ? _ID_3DLUT_NONE : lut->GetID();
}

int16_t KroZColor3DMapping::SetIdentity()
{
    KroZColor3DLut* lut = m_spLut.Get();
    if (lut == nullptr)
        return KROZ_ERR_FAILED;
    // Exact integers: grid point k holds k * 20000 / N on every channel.
    auto entry = [lut](int32_t k) { return static_cast<uint16_t>(std::min(k * kFullScaleEntry / lut->GetN(), 32767)); };
    for (int32_t a = 0; a < kPoints; ++a)
        for (int32_t b = 0; b < kPoints; ++b)
            for (int32_t c = 0; c < kPoints; ++c)
                lut->SetLutPt(a, b, c, {entry(c), entry(b), entry(a)});
    return KROZ_OK;
}

int16_t KroZColor3DMapping::TransForm(const _KROZPIXEL48* src, _KROZPIXEL48* dst, int32_t count,
                                      unsigned char bTableDomain) const
{
    const KroZColor3DLut* lut = m_spLut.Get();
    if (lut == nullptr || src == nullptr || dst == nullptr || (bTableDomain == 0 && m_nMaxValue == 0))
        return KROZ_ERR_FAILED;
    if (bTableDomain == 0 && m_b3DMappingNormalDistribution.load(std::memory_order_relaxed) != 0)
        return TransFormByNormalDistribution(src, dst, count, kDefaultSigma);
    const uint32_t scale = bTableDomain != 0 ? kFullScaleEntry : m_nMaxValue;
    const uint32_t n = static_cast<uint32_t>(lut->GetN());
    // Dividends stay below 2^30; with 2^l >= scale, m = ceil(2^(30+l) / scale) errs by less than
    // 2^l / 2^(30+l) per unit of dividend, so (x * m) >> (30 + l) is the exact quotient.
    int shift = 0;
    while ((1u << shift) < scale)
        ++shift;
    const uint64_t magic = ((uint64_t(1) << (30 + shift)) + scale - 1) / scale;
    const int32_t points = lut->GetN() + 2;
    const _KROZPIXEL48* e = lut->GetEntries();
    // N * 65535 * 256 stays below 2^32, and so does every sum below: an entry (at most 65535)
    // weighed by two 8-bit fractions is at most 65535 * 65536.
    auto locate = [&](uint32_t v, uint32_t* cell, uint32_t* f) {
        const uint32_t p = static_cast<uint32_t>((uint64_t(n * std::min(v, scale) * 256u) * magic) >> (30 + shift));
        *cell = p >> 8;
        *f = p & 255u;
    };
    // Pixels go in blocks: the cells of a block are found first and their table rows fetched
    // ahead, so that the interpolation of one pixel does not wait for the memory of the next.
    constexpr int32_t kBlock = 32;
    const int32_t plane = points * points;
    for (int32_t first = 0; first < count; first += kBlock) {
        const int32_t length = std::min(kBlock, count - first);
        uint32_t offset[kBlock];
        uint32_t fraction[kBlock][3];
        for (int32_t k = 0; k < length; ++k) {
            const _KROZPIXEL48& p = src[first + k];
            uint32_t c1, c2, c3;
            locate(p.b, &c1, &fraction[k][0]);
            locate(p.g, &c2, &fraction[k][1]);
            locate(p.r, &c3, &fraction[k][2]);
            offset[k] = (c3 * points + c2) * points + c1;
            const _KROZPIXEL48* base = e + offset[k];
            __builtin_prefetch(base);
            __builtin_prefetch(base + points);
            __builtin_prefetch(base + plane);
            __builtin_prefetch(base + plane + points);
        }
        for (int32_t k = 0; k < length; ++k) {
            const _KROZPIXEL48* base = e + offset[k];
            const uint64_t f1 = fraction[k][0], f2 = fraction[k][1], f3 = fraction[k][2];
            // Blue and green travel together in the two 32-bit halves of one word: no lane ever
            // exceeds 65535 * 65536, so nothing carries into the other half.
            const uint64_t g1 = 256u - f1, g2 = 256u - f2, g3 = 256u - f3;
            auto bg = [](const _KROZPIXEL48& p) { return uint64_t(p.b) | uint64_t(p.g) << 32; };
            uint64_t planeBG[2];
            uint32_t planeR[2];
            for (int da = 0; da < 2; ++da) {
                const _KROZPIXEL48* lo = base + da * plane;
                const _KROZPIXEL48* hi = lo + points;
                const uint64_t loBG = bg(lo[0]) * g1 + bg(lo[1]) * f1;
                const uint64_t hiBG = bg(hi[0]) * g1 + bg(hi[1]) * f1;
                const uint32_t loR = lo[0].r * uint32_t(g1) + lo[1].r * uint32_t(f1);
                const uint32_t hiR = hi[0].r * uint32_t(g1) + hi[1].r * uint32_t(f1);
                planeBG[da] = ((loBG * g2 + hiBG * f2) >> 16) & 0x0000FFFF0000FFFFull;
                planeR[da] = (loR * uint32_t(g2) + hiR * uint32_t(f2)) >> 16;
            }
            const uint64_t vBG = (planeBG[0] * g3 + planeBG[1] * f3) >> 8;
            const uint32_t v[3] = {uint32_t(vBG & 0xFFFFFFu), uint32_t(vBG >> 32 & 0xFFFFFFu),
                                   (planeR[0] * uint32_t(g3) + planeR[1] * uint32_t(f3)) >> 8};
            uint16_t out[3];
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = static_cast<uint16_t>(std::min<uint64_t>(uint64_t(v[ch]) * scale / kFullScaleEntry, 65535u));
            // The block's pixels were all read before, so src and dst may be the same line.
            dst[first + k] = {out[0], out[1], out[2]};
        }
    }
    return KROZ_OK;
}

std::shared_ptr<const KroZColor3DMapping::NormalDistributionTables> KroZColor3DMapping::TablesFor(double sigma)
{
    // Called under m_sem4NormalDistributionTable.
    if (ms_LastTables != nullptr &&
        std::fabs(sigma - ms_LastTables->sigma) <= std::fabs(ms_LastTables->sigma * KroZMath::m_allowance))
        return ms_LastTables;
    std::shared_ptr<NormalDistributionTables> t;
    try {
        t = std::make_shared<NormalDistributionTables>();
    } catch (...) {
        return nullptr;
    }
    t->sigma = sigma;
    for (int i = 0; i < 1536; ++i) {
        const double w = std::floor(1024.0 * std::exp(-(i / 256.0) / (2.0 * sigma * sigma)) + 0.5);
        t->weight[i] = KroZMath::SaturateINT32S(w);
    }
    for (int f = 0; f < 256; ++f) {
        t->distance[f][0] = (f + 256) * (f + 256);
        t->distance[f][1] = f * f;
        t->distance[f][2] = (256 - f) * (256 - f);
        t->distance[f][3] = (512 - f) * (512 - f);
    }
    ms_LastTables = t;
    return ms_LastTables;
}

void KroZColor3DMapping::NormalDistributionPixel(const NormalDistributionTables& t, const int32_t* offsets,
                                                 const _KROZPIXEL48& in, _KROZPIXEL48* out) const
{
    const KroZColor3DLut* lut = m_spLut.Get();
    const int32_t n = lut->GetN();
    const _KROZPIXEL48* e = lut->GetEntries();
    int32_t cell[3], f[3];
    Locate(in.b, m_nMaxValue, n, &cell[0], &f[0]);
    Locate(in.g, m_nMaxValue, n, &cell[1], &f[1]);
    Locate(in.r, m_nMaxValue, n, &cell[2], &f[2]);
    // Grid index of a nominal offset (-1..+2) on an axis, kept inside the table.
    auto indexOf = [&](int axis, int offset) {
        if (offset == -1 && cell[axis] == 0)
            offset = 0;
        if (offset == 2 && cell[axis] >= n - 1)
            offset = 1;
        return cell[axis] + offset;
    };
    int64_t w = 0;
    int64_t s[3] = {0, 0, 0};
    auto visit = [&](const int (&o)[3]) {
        const int64_t d2 = int64_t(t.distance[f[0]][o[0] + 1]) + t.distance[f[1]][o[1] + 1] + t.distance[f[2]][o[2] + 1];
        if (d2 >= 0x60000)
            return;
        const int64_t weight = t.weight[d2 / 256];
        const _KROZPIXEL48& p = e[lut->SeekLUT(indexOf(2, o[2]), indexOf(1, o[1]), indexOf(0, o[0]))];
        w += weight;
        s[0] += weight * p.b;
        s[1] += weight * p.g;
        s[2] += weight * p.r;
    };
    for (int corner = 0; corner < 8; ++corner)
        visit({corner & 1, corner >> 1 & 1, corner >> 2 & 1});
    for (int axis = 0; axis < 3; ++axis)
        for (int outer : {-1, 2})
            for (int k = 0; k < 4; ++k) {
                int o[3];
                o[axis] = outer;
                o[(axis + 1) % 3] = k & 1;
                o[(axis + 2) % 3] = k >> 1 & 1;
                visit(o);
            }
    uint16_t* dst[3] = {&out->b, &out->g, &out->r};
    for (int ch = 0; ch < 3; ++ch) {
        const int64_t mean = w > 0 ? (s[ch] + (w + 1) / 2) / w : 0;
        *dst[ch] = ClampPixel((int64_t(m_nMaxValue) * mean + 10000) / kFullScaleEntry - offsets[ch]);
    }
}

int16_t KroZColor3DMapping::TransFormByNormalDistribution(const _KROZPIXEL48* src, _KROZPIXEL48* dst,
                                                          int32_t count, double sigma) const
{
    if (m_spLut.Get() == nullptr || src == nullptr || dst == nullptr || m_nMaxValue == 0 || !(sigma > 0.0))
        return KROZ_ERR_FAILED;
    std::shared_ptr<const NormalDistributionTables> tables;
    int32_t offsets[3];
    {
        std::lock_guard<std::mutex> lock(m_sem4NormalDistributionTable);
        tables = TablesFor(sigma);
        if (tables == nullptr)
            return KROZ_ERR_FAILED;
        if (m_OffsetTables != tables || m_nOffsetMaxValue != m_nMaxValue) {
            const int32_t zero[3] = {0, 0, 0};
            _KROZPIXEL48 black{0, 0, 0};
            NormalDistributionPixel(*tables, zero, black, &black);
            m_BlackOffset[0] = black.b;
            m_BlackOffset[1] = black.g;
            m_BlackOffset[2] = black.r;
            m_OffsetTables = tables;
            m_nOffsetMaxValue = m_nMaxValue;
        }
        std::copy_n(m_BlackOffset, 3, offsets);
    }
    for (int32_t i = 0; i < count; ++i) {
        _KROZPIXEL48 out;
        NormalDistributionPixel(*tables, offsets, src[i], &out);
        dst[i] = out;
    }
    return KROZ_OK;
}

int16_t KroZColor3DMapping::Mul(const KroZColor3DMapping& first, const KroZColor3DMapping& second)
{
    KroZColor3DLut* target = m_spLut.Get();
    const KroZColor3DLut* in = first.m_spLut.Get();
    if (target == nullptr || in == nullptr || second.m_spLut.Get() == nullptr)
        return KROZ_ERR_FAILED;
    // Writing in place would change an operand while it is being read.
    KroZObjContainer<KroZColor3DLut> fresh;
    if (target == in || target == second.m_spLut.Get()) {
        target = KroZNewNoThrow<KroZColor3DLut>();
        if (target == nullptr || !target->HasEntries()) {
            delete target;
            return KROZ_ERR_NO_MEMORY;
        }
        fresh.Set(target);
    }
    const int16_t status = second.TransForm(in->GetEntries(), target->GetEntries(), in->GetLutSize(), 1);
    if (status != KROZ_OK)
        return status;
    if (fresh.Get() != nullptr)
        m_spLut = fresh;

    auto keyOf = [](const KroZColor3DMapping& m) {
        if (!m.m_CacheKey.IsEmpty())
            return m.m_CacheKey;
        KroZCacheManKey key;
        key.Append(static_cast<unsigned int>(m.Get3DLutID()));
        return key;
    };
    KroZCacheManKey key = keyOf(first);
    key += keyOf(second);
    m_CacheKey = key;
    return KROZ_OK;
}

KroZColor3DMapping* KroZColor3DMapping::operator*(const KroZColor3DMapping& other) const
{
    KroZColor3DMapping* result = KroZNewNoThrow<KroZColor3DMapping>(m_nMaxValue);
    if (result != nullptr && result->Mul(*this, other) != KROZ_OK) {
        delete result;
        result = nullptr;
    }
    return result;
}

int16_t KroZColor3DMapping::SetMapping2(const KroZVector3& center, const KroZListTemplate<KroZVector3>& src,
                                        const KroZListTemplate<KroZVector3>& obj, const KroZMatrix3& matrix,
                                        const KroZVector3& white, unsigned char bLab,
                                        KroZObjContainer<KroZMeshTransform3D>* meshHolder, unsigned char bExtraPoints)
{
    KroZColor3DLut* lut = m_spLut.Get();
    if (lut == nullptr)
        return KROZ_ERR_FAILED;
    const int n = std::min(src.GetNum(), obj.GetNum());
    if (n < 2)
        return KROZ_ERR_FAILED;
    // M[r][c] is v[r].v[c]: row r, component c.
    KroZMatrix3 inverse;
    if (std::fabs(matrix.Det()) <= KroZMath::m_allowance || matrix.Rev(&inverse) != KROZ_OK)
        return KROZ_ERR_FAILED;
    const _KROZMATRIX3& m = inverse;
    const double denominator = white.v[0] * m.v[0].v[1] + white.v[1] * m.v[1].v[1] + white.v[2] * m.v[2].v[1];
    if (denominator == 0.0)
        return KROZ_ERR_FAILED;
    const double scale = 255.0 / denominator;
    auto toWork = [&](const KroZVector3& p) {
        KroZVector3 out;
        for (int c = 0; c < 3; ++c)
            out.v[c] = scale * (p.v[0] * m.v[0].v[c] + p.v[1] * m.v[1].v[c] + p.v[2] * m.v[2].v[c]);
        return out;
    };
    // The inverse of toWork: (p / scale) times the matrix.
    auto fromWork = [&](const KroZVector3& p) {
        KroZVector3 out;
        for (int c = 0; c < 3; ++c)
            out.v[c] = (p.v[0] * matrix.v[0].v[c] + p.v[1] * matrix.v[1].v[c] + p.v[2] * matrix.v[2].v[c]) / scale;
        return out;
    };

    std::vector<KroZVector3> s, o;
    if (!ToList(const_cast<KroZListTemplate<KroZVector3>&>(src), s, n) ||
        !ToList(const_cast<KroZListTemplate<KroZVector3>&>(obj), o, n))
        return KROZ_ERR_FAILED;
    KroZVector3 c = center;
    if (bLab == 0) {
        for (int i = 0; i < n; ++i) {
            s[i] = toWork(s[i]);
            o[i] = toWork(o[i]);
        }
    } else {
        auto lab = [&](KroZVector3& p) { return KroZColorCIE::XYZ2LAB(&p, KroZVector3(p), white) == KROZ_OK; };
        if (!lab(c))
            return KROZ_ERR_FAILED;
        for (int i = 0; i < n; ++i)
            if (!lab(s[i]) || !lab(o[i]))
                return KROZ_ERR_FAILED;
        if (bExtraPoints != 0) {
            const double eps = KroZMath::m_allowance;
            for (int i = 0; i < n; ++i) {
                const KroZVector3 ps = s[i], po = o[i];
                if (std::fabs(ps.v[0]) <= eps || (std::fabs(ps.v[1]) <= eps && std::fabs(ps.v[2]) <= eps))
                    continue;
                try {
                    for (double k : {0.5, 1.5}) {
                        s.push_back({ps.v[0] * k, ps.v[1], ps.v[2]});
                        o.push_back({po.v[0] * k, po.v[1], po.v[2]});
                    }
                    s.push_back({ps.v[0], ps.v[1] * 0.5, ps.v[2] * 0.5});
                    o.push_back({po.v[0], po.v[1] * 0.5, po.v[2] * 0.5});
                } catch (...) {
                    return KROZ_ERR_FAILED;
                }
            }
        }
    }
    if (s.size() < 3)
        return KROZ_ERR_FAILED;

    KroZMeshTransform3D* mesh = KroZNewNoThrow<KroZMeshTransform3D>();
    if (mesh == nullptr)
        return KROZ_ERR_FAILED;
    KroZObjContainer<KroZMeshTransform3D> holder;
    holder.Set(mesh);
    const int32_t pairs = static_cast<int32_t>(s.size());
    if (mesh->m_SrcPoints.NewFunc(pairs, 1) == nullptr || mesh->m_ObjPoints.NewFunc(pairs, 1) == nullptr)
        return KROZ_ERR_FAILED;
    mesh->m_Center = c;
    for (int32_t i = 0; i < pairs; ++i) {
        mesh->m_SrcPoints.GetBuffer()[i] = s[i] - c;
        mesh->m_ObjPoints.GetBuffer()[i] = o[i] - c;
    }

    const double step = 255.0 / lut->GetN();
    for (int32_t a = 0; a < kPoints; ++a)
        for (int32_t b = 0; b < kPoints; ++b)
            for (int32_t cc = 0; cc < kPoints; ++cc) {
                KroZVector3 g(a * step, b * step, cc * step);
                KroZVector3 out;
                int16_t status;
                if (bLab == 0) {
                    status = mesh->Convert(g, &out);
                } else {
                    KroZVector3 lab;
                    status = KroZColorCIE::XYZ2LAB(&lab, fromWork(g), white);
                    if (status == KROZ_OK)
                        status = mesh->Convert(lab, &out);
                    if (status == KROZ_OK) {
                        KroZVector3 xyz;
                        status = KroZColorCIE::LAB2XYZ(&xyz, out, white);
                        out = toWork(xyz);
                    }
                }
                if (status != KROZ_OK)
                    return status;
                lut->SetLutPt(a, b, cc, EntryFrom(out));
            }
    if (meshHolder != nullptr)
        *meshHolder = holder;
    return KROZ_OK;
}

namespace {

int16_t WriteLine(KroZStorage* storage, const char* format, ...) __attribute__((format(printf, 2, 3)));

int16_t WriteLine(KroZStorage* storage, const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length < 0)
        return KROZ_ERR_FAILED;
    int32_t count = std::min<int32_t>(length, sizeof line - 1);
    const int32_t wanted = count;
    const int16_t status = storage->Write(line, count);
    if (status != KROZ_OK)
        return status;
    return count == wanted ? int16_t(KROZ_OK) : int16_t(KROZ_ERR_FAILED);
}

int Gamma8(uint16_t v)
{
    return static_cast<int>(std::floor(255.0 * std::pow(std::min(v, uint16_t(4095)) / 4095.0, 1.0 / 2.2) + 0.5));
}

}  // namespace

int16_t KroZColor3DMapping::WriteDebugFileFor3DCAD(KroZStorage* storage) const
{
    if (storage == nullptr)
        return KROZ_ERR_FAILED;
    const char* header[] = {
        "setup 10 0.7 1;\n",
        "eye 0,0,0 4096,0,0 0,0,1;\n",
        "eye 0,0,0 0,4096,0 0,0,1;\n",
        "eye 0,0,0 0,0,4096 0,1,0;\n",
        "eye 0,0,0 4096,4096,4096 0,0,1;\n",
        "light 118,118,118 180,180,180  75,75,75   -100,100,30   0,0,0  250  1;\n",
        "line 0,0,0 4096,0,0 255,0,0;\n",
        "line 0,0,0 0,4096,0 0,255,0;\n",
        "line 0,0,0 0,0,4096 0,0,255;\n",
    };
    for (const char* text : header) {
        const int16_t status = WriteLine(storage, "%s", text);
        if (status != KROZ_OK)
            return status;
    }
    for (int r = 0; r <= 4096; r += 512)
        for (int g = 0; g <= 4096; g += 512)
            for (int b = 0; b <= 4096; b += 512) {
                const _KROZPIXEL48 in{ClampPixel(b), ClampPixel(g), ClampPixel(r)};
                _KROZPIXEL48 out;
                int16_t status = TransForm(&in, &out, 1, 0);
                if (status == KROZ_OK)
                    status = WriteLine(storage, "line %d,%d,%d %d,%d,%d %d,%d,%d;\n", r, g, b, out.r, out.g, out.b,
                                       Gamma8(out.r), Gamma8(out.g), Gamma8(out.b));
                if (status != KROZ_OK)
                    return status;
            }
    _KROZPIXEL48 previous{0, 0, 0};
    int16_t status = TransForm(&previous, &previous, 1, 0);
    for (int v = 51; v <= 4096 && status == KROZ_OK; v += 51) {
        const _KROZPIXEL48 in{ClampPixel(v), ClampPixel(v), ClampPixel(v)};
        _KROZPIXEL48 out;
        status = TransForm(&in, &out, 1, 0);
        if (status == KROZ_OK)
            status = WriteLine(storage, "gray %d,%d,%d %d,%d,%d;\n", previous.r, previous.g, previous.b, out.r, out.g,
                               out.b);
        previous = out;
    }
    return status;
}

int16_t KroZColor3DMapping::TestCode4OptimizeNormalDistributionSigma(KroZStorage* storage)
{
    if (storage == nullptr)
        return KROZ_ERR_FAILED;
    KroZColor3DMapping mapping(4095);
    int16_t status = mapping.SetIdentity();
    constexpr int kRamp = 205;
    std::vector<_KROZPIXEL48> ramp(kRamp), out(kRamp);
    for (int i = 0; i < kRamp; ++i) {
        const uint16_t v = ClampPixel(std::min(i * 20, 4095));
        ramp[i] = {v, v, v};
    }
    for (int step = 0; step < 20 && status == KROZ_OK; ++step) {
        const double sigma = 0.504 + 0.0005 * step;
        status = mapping.TransFormByNormalDistribution(ramp.data(), out.data(), kRamp, sigma);
        double maxDiff[3] = {-1e300, -1e300, -1e300}, minDiff[3] = {1e300, 1e300, 1e300}, sq[3] = {0, 0, 0};
        int over[3] = {0, 0, 0}, under[3] = {0, 0, 0};
        for (int i = 0; i < kRamp; ++i)
            for (int ch = 0; ch < 3; ++ch) {
                const double d = double(Channel(out[i], ch)) - Channel(ramp[i], ch);
                maxDiff[ch] = std::max(maxDiff[ch], d);
                minDiff[ch] = std::min(minDiff[ch], d);
                sq[ch] += d * d;
                over[ch] += d >= 5.0;
                under[ch] += d <= -5.0;
            }
        if (status == KROZ_OK)
            status = WriteLine(storage,
                               "fSigma=%7.4f DiffMax(B,G,R)=%7.4f,%7.4f,%7.4f DiffMin=%7.4f,%7.4f,%7.4f "
                               "RMS=%7.3f,%7.3f,%7.3f Over=%7d,%7d,%7d Under=%7d,%7d,%7d\n",
                               sigma, maxDiff[0], maxDiff[1], maxDiff[2], minDiff[0], minDiff[1], minDiff[2],
                               std::sqrt(sq[0] / kRamp), std::sqrt(sq[1] / kRamp), std::sqrt(sq[2] / kRamp), over[0],
                               over[1], over[2], under[0], under[1], under[2]);
    }
    return status;
}
