#include "KroZColorBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ByteReader.h"
#include "KroZDissolveRandom.h"
#include "KroZDiv.h"

namespace {

using Channels = uint8_t[4];

void Unpack(_KROZPIXEL32 p, Channels& c)
{
    std::memcpy(c, &p, 4);
}

_KROZPIXEL32 Pack(const Channels& c)
{
    _KROZPIXEL32 p;
    std::memcpy(&p, c, 4);
    return p;
}

int Clamp255(int v)
{
    return std::clamp(v, 0, 255);
}

// The two halves of overlay, chosen by the level given as pick: the destination's or the source's.
int Overlay(int pick, int d, int s)
{
    return pick < 128 ? std::min(255, s * d / 127) : Clamp255(s + (255 - s) * (d - 128) / 127);
}

// Blend function f(d, s) of the mode's low byte: d the destination level, s the source level.
int BlendFunction(uint32_t function, int d, int s)
{
    switch (function) {
    case 3:
        return d * s / 255;
    case 4:
        return 255 - (255 - s) * (255 - d) / 255;
    case 5:
        return Overlay(d, d, s);
    case 6: {
        const double e = s <= 128 ? std::exp2((128 - s) / 128.0) : std::exp2((128 - s) / 127.0);
        return static_cast<int>(255.0 * std::pow(d / 255.0, e));
    }
    case 7:
        return Overlay(s, d, s);
    case 8:
        if (s == 255)
            return d == 0 ? 0 : 255;
        return std::min(255, d * 255 / (255 - s));
    case 9:
        if (s == 0)
            return d == 255 ? 255 : 0;
        return std::max(0, (s + d - 255) * 255 / s);
    case 10:
        return std::min(d, s);
    case 11:
        return std::max(d, s);
    case 12:
        return std::abs(s - d);
    case 13:
        return Clamp255(d + s * (255 - 2 * d) / 255);
    case 14:
        return std::min(255, d + s);
    case 15:
        return s > d ? 0 : d - s;
    case 17:
        return s == 0 ? 255 : std::min(255, d * 255 / s);
    case 19:
        return d ^ s;
    default:
        return s;
    }
}

bool IsAll255(const uint8_t* p)
{
    return std::all_of(p, p + kKroZBlendRangeBytes, [](uint8_t v) { return v == 255; });
}

bool IsRange(const KroZLookUpTable* pRange)
{
    return pRange != nullptr && pRange->HasData() && pRange->GetLength() >= kKroZBlendRangeBytes;
}

}  // namespace

KroZColorBlend::KroZColorBlend() = default;

KroZColorBlend::KroZColorBlend(const KroZColorBlend& other)
{
    Copy(other);
}

KroZColorBlend::~KroZColorBlend() = default;

void KroZColorBlend::SetTable(KroZLookUpTable& table, uint32_t mode, const KroZLookUpTable*,
                              const KroZLookUpTable* pDstRange)
{
    if ((mode & KROZ_BLEND_NO_TABLES) != 0 || !table.HasData() || table.GetLength() < kKroZBlendChannelTableBytes)
        return;
    const uint32_t function = mode & KROZ_BLEND_FUNCTION_MASK;
    const uint8_t* dstRange = IsRange(pDstRange) ? pDstRange->GetData() : nullptr;
    uint8_t* out = table.GetData();
    for (int d = 0; d < 256; ++d) {
        const int e = dstRange != nullptr ? dstRange[d] : 255;
        for (int s = 0; s < 256; ++s)
            out[d * 256 + s] =
                static_cast<uint8_t>(std::min(255, (e * BlendFunction(function, d, s) + (255 - e) * d) / 255));
    }
}

bool KroZColorBlend::OwnAlphaTable()
{
    return m_LUT[3].Init(kKroZBlendAlphaTableBytes) != 0;
}

int KroZColorBlend::InitAlphaLUT(uint8_t level)
{
    return InitAlphaLUT(0, 0, level);
}

int KroZColorBlend::InitAlphaLUT(uint32_t kind, uint8_t threshold, uint8_t level)
{
    if (kind >= 2) {
        if (m_LUT[3].HasData())
            return 1;
        if (!OwnAlphaTable())
            return 0;
        std::memset(m_LUT[3].GetData(), 0, kKroZBlendAlphaTableBytes);
        return 1;
    }
    if (!OwnAlphaTable())
        return 0;
    uint32_t weights[256];
    for (uint32_t i = 0; i < 256; ++i) {
        if (kind == 0)
            weights[i] = i * level / 255 * 32897;
        else
            weights[i] = i > threshold ? level * 32897u : 0;
    }
    std::memcpy(m_LUT[3].GetData(), weights, sizeof weights);
    return 1;
}

int KroZColorBlend::InitAlphaLUT(const uint32_t* pTable)
{
    if (pTable == nullptr)
        return 0;
    // Taken out first: the weights may lie in the table about to be replaced.
    uint32_t weights[256];
    std::memcpy(weights, pTable, sizeof weights);
    if (!OwnAlphaTable())
        return 0;
    std::memcpy(m_LUT[3].GetData(), weights, sizeof weights);
    return 1;
}

int KroZColorBlend::Init(uint32_t mode)
{
    m_Mode = mode;
    if (mode == KROZ_BLEND_NONE)
        return 1;
    // Tables 1 and 2 borrow table 0 again below; none may point at storage table 0 gives up.
    for (int c = 1; c < 3; ++c)
        if (m_LUT[c].IsBorrower())
            m_LUT[c].End();
    int ok = m_LUT[0].Init(kKroZBlendChannelTableBytes);
    if (ok) {
        m_LUT[1].Handle(m_LUT[0]);
        m_LUT[2].Handle(m_LUT[0]);
    }

    // The destination range of channel 0 is kept, so it must not borrow what is rebuilt here.
    if (m_DstRange[0].IsBorrower() && !m_DstRange[0].Copy(m_DstRange[0]))
        ok = 0;
    if (m_SrcRange[0].Init(kKroZBlendRangeBytes)) {
        std::memset(m_SrcRange[0].GetData(), 255, kKroZBlendRangeBytes);
        for (KroZLookUpTable* r : {&m_SrcRange[1], &m_DstRange[1], &m_SrcRange[2], &m_DstRange[2]})
            r->Handle(m_SrcRange[0]);
    } else {
        for (KroZLookUpTable* r : {&m_SrcRange[1], &m_DstRange[1], &m_SrcRange[2], &m_DstRange[2]})
            r->End();
        ok = 0;
    }

    SetTable(m_LUT[0], mode, nullptr, nullptr);
    if (!m_LUT[3].HasData() && !InitAlphaLUT(255))
        ok = 0;
    if (m_SkinWhiteness != 0) {
        m_SkinWhiteness = 0;
        MakeUpTblS();
        MakeUpTblV();
    }
    return ok;
}

int KroZColorBlend::InitIndividualRange(uint32_t mode, const uint8_t* pSrcRange0, const uint8_t* pSrcRange1,
                                        const uint8_t* pSrcRange2, const uint8_t* pDstRange0,
                                        const uint8_t* pDstRange1, const uint8_t* pDstRange2)
{
    m_Mode = mode;
    if ((mode & KROZ_BLEND_NO_TABLES) != 0)
        return 0;

    // Sharing order: a range only ever borrows an earlier one, so replacing a later range never
    // pulls storage from under a borrower.
    KroZLookUpTable* const ranges[6] = {&m_SrcRange[0], &m_SrcRange[1], &m_SrcRange[2],
                                        &m_DstRange[0], &m_DstRange[1], &m_DstRange[2]};
    const uint8_t* const given[6] = {pSrcRange0, pSrcRange1, pSrcRange2, pDstRange0, pDstRange1, pDstRange2};
    // Taken out first: the callers' tables may be this record's own ranges.
    uint8_t copies[6][kKroZBlendRangeBytes];
    bool present[6];
    for (int k = 0; k < 6; ++k) {
        present[k] = given[k] != nullptr && !IsAll255(given[k]);
        if (present[k])
            std::memcpy(copies[k], given[k], kKroZBlendRangeBytes);
    }
    for (KroZLookUpTable* r : ranges)
        if (r->IsBorrower())
            r->End();

    int ok = 1;
    for (int k = 0; k < 6; ++k) {
        if (!present[k]) {
            ranges[k]->End();
        } else if (ranges[k]->Init(kKroZBlendRangeBytes)) {
            std::memcpy(ranges[k]->GetData(), copies[k], kKroZBlendRangeBytes);
        } else {
            ok = 0;
        }
    }
    for (int k = 1; k < 6; ++k) {
        if (!ranges[k]->IsOwner())
            continue;
        for (int m = 0; m < k; ++m) {
            if (ranges[m]->IsOwner() && ranges[k]->Equal(*ranges[m])) {
                ranges[k]->Handle(*ranges[m]);
                break;
            }
        }
    }

    for (KroZLookUpTable& t : m_LUT)
        if (&t != &m_LUT[3] && t.IsBorrower())
            t.End();
    for (int c = 0; c < 3; ++c) {
        if (m_LUT[c].Init(kKroZBlendChannelTableBytes))
            SetTable(m_LUT[c], mode, &m_SrcRange[c], &m_DstRange[c]);
        else
            ok = 0;
    }
    TableOptimize();
    if (!m_LUT[3].HasData() && !InitAlphaLUT(255))
        ok = 0;
    return ok;
}

void KroZColorBlend::TableOptimize()
{
    for (int i = 0; i < 2; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            if (!m_LUT[i].IsOwner() || !m_LUT[j].IsOwner() || !m_LUT[i].Equal(m_LUT[j]))
                continue;
            // Whatever still borrowed j's storage follows it to i before it is freed.
            for (int k = 0; k < 3; ++k)
                if (k != j && m_LUT[k].IsBorrower() && m_LUT[k].SharesWith(m_LUT[j]))
                    m_LUT[k].Handle(m_LUT[i]);
            m_LUT[j].Handle(m_LUT[i]);
        }
    }
}

int KroZColorBlend::SetLUT(const void* pTable, int index)
{
    if (pTable == nullptr || index < 0 || index > 3)
        return 0;
    const uint32_t length = index == 3 ? kKroZBlendAlphaTableBytes : kKroZBlendChannelTableBytes;
    KroZLookUpTable given;
    given.Handle(const_cast<void*>(pTable), length);
    // Channel tables that shared the replaced bytes keep their own levels.
    if (index < 3)
        for (int c = 0; c < 3; ++c)
            if (c != index && m_LUT[c].IsBorrower() && m_LUT[c].SharesWith(m_LUT[index]))
                m_LUT[c].Copy(m_LUT[c]);
    const int ok = m_LUT[index].Copy(given);
    TableOptimize();
    return ok;
}

void KroZColorBlend::SetTrimmingLUT(const KroZLookUpTable& table)
{
    m_TrimmingLUT.Copy(table);
}

const KroZLookUpTable* KroZColorBlend::GetLUT(int index) const
{
    return index >= 0 && index < 4 ? &m_LUT[index] : nullptr;
}

KroZLookUpTable* KroZColorBlend::GetLUTForModify(int index)
{
    return index >= 0 && index < 4 ? &m_LUT[index] : nullptr;
}

const KroZLookUpTable* KroZColorBlend::GetSrcRange(int index) const
{
    return index >= 0 && index < 3 ? &m_SrcRange[index] : nullptr;
}

const KroZLookUpTable* KroZColorBlend::GetDstRange(int index) const
{
    return index >= 0 && index < 3 ? &m_DstRange[index] : nullptr;
}

// Only the whiteness 0 reaches the curve builders, and for it both curves are the identity.
void KroZColorBlend::MakeUpTblS()
{
    for (int i = 0; i < 256; ++i)
        m_SkinTblS[i] = i;
}

void KroZColorBlend::MakeUpTblV()
{
    for (int i = 0; i < 256; ++i)
        m_SkinTblV[i] = i;
}

int KroZColorBlend::SetSkinWhiteness(int32_t whiteness)
{
    if (whiteness == m_SkinWhiteness)
        return 0;
    if (whiteness != 0)
        return KROZ_ERR_COLORBLEND_NOT_SUPPORTED;
    m_SkinWhiteness = whiteness;
    MakeUpTblS();
    MakeUpTblV();
    return 0;
}

int32_t KroZColorBlend::GetSkinWhiteness() const
{
    return m_SkinWhiteness == INT32_MIN ? 0 : m_SkinWhiteness;
}

namespace {

struct ActiveWarnings {
    bool highlight, shadow, extra;
};

ActiveWarnings Warnings(const KroZColorBlend& cb)
{
    return {cb.m_HilightLevel[0] != 255 || cb.m_HilightLevel[1] != 255 || cb.m_HilightLevel[2] != 255,
            cb.m_ShadowLevel != 0, cb.m_ExtraEnable != 0};
}

const _KROZCOLORBLEND_MARK* ActiveMark(const KroZColorBlend& cb)
{
    const ActiveWarnings w = Warnings(cb);
    if (w.highlight)
        return &cb.m_HilightMark;
    if (w.shadow)
        return &cb.m_ShadowMark;
    if (w.extra)
        return &cb.m_ExtraMark;
    return nullptr;
}

}  // namespace

void KroZColorBlend::GetDisplayColor(_KROZPIXEL24& color, uint8_t& flag) const
{
    const _KROZCOLORBLEND_MARK* mark = ActiveMark(*this);
    if (mark == nullptr) {
        flag = 0;
        return;
    }
    color = mark->color;
    flag = mark->flag;
}

int KroZColorBlend::End()
{
    for (KroZLookUpTable& t : m_LUT)
        t.End();
    return 1;
}

KroZColorBlend& KroZColorBlend::Copy(const KroZColorBlend& other)
{
    if (&other == this)
        return *this;
    Init(other.m_Mode);
    for (int c = 1; c < 3; ++c)
        if (m_LUT[c].IsBorrower())
            m_LUT[c].End();
    m_LUT[0].Copy(other.m_LUT[0]);
    m_LUT[3].Copy(other.m_LUT[3]);
    for (int c = 1; c < 3; ++c) {
        if (other.m_LUT[c].IsBorrower() && other.m_LUT[c].SharesWith(other.m_LUT[0]))
            m_LUT[c].Handle(m_LUT[0]);
        else
            m_LUT[c].Copy(other.m_LUT[c]);
    }

    m_SkinWhiteness = other.m_SkinWhiteness;
    std::memcpy(m_SkinTblS, other.m_SkinTblS, sizeof m_SkinTblS);
    std::memcpy(m_SkinTblV, other.m_SkinTblV, sizeof m_SkinTblV);
    std::memcpy(m_HilightLevel, other.m_HilightLevel, sizeof m_HilightLevel);
    m_OverPixel = other.m_OverPixel;
    m_UnderPixel = other.m_UnderPixel;
    m_ShadowLevel = other.m_ShadowLevel;
    m_ExtraEnable = other.m_ExtraEnable;
    m_OverEnable = other.m_OverEnable;
    m_UnderEnable = other.m_UnderEnable;
    m_OverAnyChannel = other.m_OverAnyChannel;
    m_UnderAnyChannel = other.m_UnderAnyChannel;
    m_BandEnable = other.m_BandEnable;
    std::memcpy(m_BandLow, other.m_BandLow, sizeof m_BandLow);
    std::memcpy(m_BandHigh, other.m_BandHigh, sizeof m_BandHigh);
    m_BandPixel = other.m_BandPixel;
    m_TrimmingRect = other.m_TrimmingRect;
    m_TrimmingLUT.Copy(other.m_TrimmingLUT);
    m_HilightMark = other.m_HilightMark;
    m_ShadowMark = other.m_ShadowMark;
    m_ExtraMark = other.m_ExtraMark;
    return *this;
}

int16_t KroZColorBlend::WriteTo(KroZFileFormat& file) const
{
    uint8_t record[kKroZBlendRecordBytes];
    std::memcpy(record, &m_Mode, 4);
    uint8_t* out = record + 4;
    for (int c = 0; c < 3; ++c) {
        for (const KroZLookUpTable* r : {&m_SrcRange[c], &m_DstRange[c]}) {
            if (IsRange(r))
                std::memcpy(out, r->GetData(), kKroZBlendRangeBytes);
            else
                std::memset(out, 255, kKroZBlendRangeBytes);
            out += kKroZBlendRangeBytes;
        }
    }
    return file.Write(record, kKroZBlendRecordBytes);
}

int16_t KroZColorBlend::ReadFrom(KroZFileFormat& file)
{
    uint8_t record[kKroZBlendRecordBytes];
    if (file.Read(record, kKroZBlendRecordBytes) != KROZ_OK)
        return KROZ_ERR_FAILED;
    constexpr bool kBigEndianHost = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
    const bool bigEndianFile = kBigEndianHost != file.IsNeedLBConv();
    ByteReader reader(record, sizeof record);
    uint32_t mode = 0;
    const uint8_t* ranges[6] = {};  // source 0, destination 0, source 1, ...
    if (reader.GetU32(bigEndianFile ? ByteReader::ByteOrder::Big : ByteReader::ByteOrder::Little, &mode) != KROZ_OK)
        return KROZ_ERR_FAILED;
    for (const uint8_t*& r : ranges)
        if (reader.Take(kKroZBlendRangeBytes, &r) != KROZ_OK)
            return KROZ_ERR_FAILED;
    const int built = InitIndividualRange(mode, ranges[0], ranges[2], ranges[4], ranges[1], ranges[3], ranges[5]);
    return built == 1 ? KROZ_OK : KROZ_ERR_FAILED;
}

int KroZColorBlend::CanBlendZoom() const
{
    const uint32_t kind = m_Mode & KROZ_BLEND_KIND_MASK;
    return (m_Mode & KROZ_BLEND_NO_TABLES) == 0 && (kind == KROZ_BLEND_KIND_WARNING || kind == KROZ_BLEND_KIND_COPY)
               ? 1
               : 0;
}

int KroZColorBlend::CanBlendWithAlpha() const
{
    return m_Mode == 0x1001 || m_Mode == 0x1002 ? 1 : 0;
}

uint32_t KroZColorBlend::Weight(uint8_t alpha) const
{
    uint32_t k;
    std::memcpy(&k, m_LUT[3].GetData() + alpha * sizeof k, sizeof k);
    // A foreign table may hold more than full weight; capped, no index below can leave its table.
    return std::min(k, kKroZBlendFullWeight);
}

bool KroZColorBlend::TablesFitKind(uint32_t kind) const
{
    if (kind == KROZ_BLEND_KIND_WARNING || kind == KROZ_BLEND_KIND_COPY)
        return !TrimmingActive() || m_TrimmingLUT.GetLength() >= kKroZBlendRangeBytes;
    for (int c = 0; c < 3; ++c)
        if (m_LUT[c].GetLength() < kKroZBlendChannelTableBytes)
            return false;
    return m_LUT[3].GetLength() >= kKroZBlendAlphaTableBytes;
}

bool KroZColorBlend::TrimmingActive() const
{
    const uint32_t kind = m_Mode & KROZ_BLEND_KIND_MASK;
    return (m_Mode & KROZ_BLEND_TRIMMING) != 0 && !KroZRectIsEmpty(m_TrimmingRect) &&
           (kind == KROZ_BLEND_KIND_WARNING || kind == KROZ_BLEND_KIND_COPY);
}

_KROZPIXEL32 KroZColorBlend::WarningPixel(_KROZPIXEL32 src, bool inversionOnly) const
{
    const ActiveWarnings w = Warnings(*this);
    const _KROZCOLORBLEND_MARK* mark = ActiveMark(*this);
    const _KROZCOLORBLEND_MARK none = {};
    if (mark == nullptr)
        mark = &none;
    const uint8_t markColor[3] = {mark->color.b, mark->color.g, mark->color.r};
    const bool paint = !inversionOnly && mark->flag != 0;

    Channels s, p;
    Unpack(src, s);
    Unpack(src, p);
    const uint8_t flags = s[3];
    for (int c = 0; c < 3; ++c) {
        const unsigned mask = (w.shadow ? 0x80u : 0u) | (w.highlight ? 0x40u >> c : 0u) | (w.extra ? 0x08u >> c : 0u);
        if ((flags & mask) != 0)
            p[c] = paint ? markColor[c] : static_cast<uint8_t>(255 - s[c]);
    }
    if (inversionOnly)
        return Pack(p);
    const Channels display = {p[2], p[2], p[1], p[0]};
    return Pack(display);
}

_KROZPIXEL32 KroZColorBlend::BlendPixel(_KROZPIXEL32 src, _KROZPIXEL32 dst, bool run) const
{
    const uint32_t kind = m_Mode & KROZ_BLEND_KIND_MASK;
    if (kind == KROZ_BLEND_KIND_WARNING)
        return WarningPixel(src, false);
    if (kind == KROZ_BLEND_KIND_COPY) {
        if (!run && src.a == 0)
            return dst;
        return {src.b, src.g, src.r, dst.a};
    }

    Channels s, d, out;
    Unpack(src, s);
    Unpack(dst, d);
    Unpack(dst, out);
    const uint32_t k = Weight(src.a);
    const uint32_t kInv = kKroZBlendFullWeight - k;
    auto table = [this](int c, uint32_t dstLevel, uint32_t srcLevel) {
        return uint32_t{m_LUT[c].GetData()[dstLevel * 256 + srcLevel]};
    };
    auto alphaBlend = [&](int c, uint32_t srcLevel) {
        return static_cast<uint8_t>((k * table(c, d[c], srcLevel) + d[c] * kInv) >> 23);
    };

    switch (kind) {
    case KROZ_BLEND_KIND_ALPHA:
        for (int c = 0; c < 3; ++c)
            out[c] = alphaBlend(c, s[c]);
        break;
    case KROZ_BLEND_KIND_SCALED_SOURCE:
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<uint8_t>(table(c, d[c], (s[c] * k) >> 23));
        break;
    case KROZ_BLEND_KIND_SCALED_INVERSE:
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<uint8_t>(table(c, d[c], ((255u - s[c]) * k) >> 23));
        break;
    case KROZ_BLEND_KIND_LIFTED_SOURCE:
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<uint8_t>(table(c, d[c], s[c] + (((255u - s[c]) * kInv) >> 23)));
        break;
    case KROZ_BLEND_KIND_DISSOLVE: {
        const uint32_t w = (k * 255) >> 23;
        const uint32_t r = static_cast<uint32_t>(uint64_t{255} * KroZDissolveRandom::Next() / 2147483647u);
        if (w > r)
            for (int c = 0; c < 3; ++c)
                out[c] = run ? static_cast<uint8_t>(table(c, 0, s[c])) : s[c];
        break;
    }
    case KROZ_BLEND_KIND_INVERT_OVER:
        if (s[0] < m_ShadowLevel && s[1] < m_ShadowLevel && s[2] < m_ShadowLevel) {
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(255 - s[c]);
        } else {
            for (int c = 0; c < 3; ++c)
                out[c] = alphaBlend(c, s[c] > m_HilightLevel[c] ? 255u - s[c] : s[c]);
        }
        break;
    case KROZ_BLEND_KIND_THRESHOLD:
        if (const _KROZPIXEL32* replaced = ThresholdPixel(s))
            return *replaced;
        for (int c = 0; c < 3; ++c)
            out[c] = alphaBlend(c, s[c]);
        break;
    default:
        return dst;
    }
    return Pack(out);
}

const _KROZPIXEL32* KroZColorBlend::ThresholdPixel(const uint8_t* s) const
{
    auto all = [s](auto test) { return test(0) && test(1) && test(2); };
    auto some = [s](auto test) { return test(0) || test(1) || test(2); };
    if (m_OverEnable != 0) {
        if (m_OverAnyChannel == 0) {
            if (all([&](int c) { return s[c] >= m_HilightLevel[c]; }))
                return &m_OverPixel;
            if (m_BandEnable != 0 && some([&](int c) { return s[c] >= m_BandLow[c]; }) &&
                some([&](int c) { return s[c] < m_BandHigh[c]; }))
                return &m_BandPixel;
        } else if (some([&](int c) { return s[c] > m_HilightLevel[c]; })) {
            return &m_OverPixel;
        }
    }
    if (m_UnderEnable != 0) {
        if (m_UnderAnyChannel == 0 ? all([&](int c) { return s[c] <= m_ShadowLevel; })
                                   : some([&](int c) { return s[c] < m_ShadowLevel; }))
            return &m_UnderPixel;
    }
    return nullptr;
}

_KROZPIXEL32 KroZColorBlend::TrimmedPixel(_KROZPIXEL32 src, _KROZPIXEL32 dst, int64_t x, int64_t y) const
{
    const _KROZRECT& r = m_TrimmingRect;
    const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    if (!inside) {
        const uint8_t* level = m_TrimmingLUT.GetData();
        return {level[src.b], level[src.g], level[src.r], dst.a};
    }
    if ((m_Mode & KROZ_BLEND_KIND_MASK) == KROZ_BLEND_KIND_COPY)
        return {src.b, src.g, src.r, dst.a};
    const _KROZPIXEL32 marked = WarningPixel(src, true);
    return std::memcmp(&marked, &src, sizeof src) != 0 ? marked : dst;
}

_KROZPIXEL32 KroZColorBlend::Blend(_KROZPIXEL32 src, _KROZPIXEL32 dst) const
{
    const uint32_t kind = m_Mode & KROZ_BLEND_KIND_MASK;
    if ((m_Mode & KROZ_BLEND_NO_TABLES) != 0 || kind < KROZ_BLEND_KIND_ALPHA || kind > KROZ_BLEND_KIND_COPY ||
        !TablesFitKind(kind))
        return dst;
    return BlendPixel(src, dst, false);
}

int KroZColorBlend::Blend(const _KROZPIXEL32* pSrc, _KROZPIXEL32* pDst, int count, int x, int y) const
{
    return BlendRun(pSrc, pDst, count, x, y, [](int i) { return int64_t{i}; });
}

int KroZColorBlend::BlendZoom(const _KROZPIXEL32* pSrc, _KROZPIXEL32* pDst, int count, int num, int den, int start,
                              int x, int y) const
{
    if (!CanBlendZoom() || den <= 0 || count < 0)
        return 0;
    auto sourceIndex = [num, den, start](int i) {
        const int64_t n = int64_t{num} * (int64_t{start} + i);
        return n >= 0 ? n / den : -((-n + den - 1) / den);
    };
    // The index moves one way along the run, so its ends bound it.
    if (count > 0 && std::min(sourceIndex(0), sourceIndex(count - 1)) < 0)
        return 0;
    return BlendRun(pSrc, pDst, count, x, y, sourceIndex);
}

template <typename SourceIndex>
int KroZColorBlend::BlendRun(const _KROZPIXEL32* pSrc, _KROZPIXEL32* pDst, int count, int x, int y,
                             SourceIndex sourceIndex) const
{
    if (pSrc == nullptr || pDst == nullptr || count < 0)
        return 0;
    if ((m_Mode & KROZ_BLEND_NO_TABLES) != 0)
        return 1;
    const uint32_t kind = m_Mode & KROZ_BLEND_KIND_MASK;
    if (kind < KROZ_BLEND_KIND_ALPHA || kind > KROZ_BLEND_KIND_COPY || !TablesFitKind(kind))
        return 0;
    const bool trimming = TrimmingActive();
    for (int i = 0; i < count; ++i) {
        const _KROZPIXEL32 src = pSrc[sourceIndex(i)];
        pDst[i] = trimming ? TrimmedPixel(src, pDst[i], int64_t{x} + i, y) : BlendPixel(src, pDst[i], true);
    }
    return 1;
}

uint8_t KroZColorBlend::BlendWithAlpha(const _KROZPIXEL32* pSrc, _KROZPIXEL32* pDst, int count) const
{
    if (pSrc == nullptr || pDst == nullptr || count < 0)
        return 0;
    if (!CanBlendWithAlpha())
        return static_cast<uint8_t>(Blend(pSrc, pDst, count, 0, 0));
    if (m_LUT[3].GetLength() < kKroZBlendAlphaTableBytes)
        return 0;
    KroZDiv divider;
    for (int i = 0; i < count; ++i) {
        const uint32_t a = (Weight(pSrc[i].a) * 255) >> 23;
        const uint32_t d = pDst[i].a;
        const uint32_t s = 255 * a;
        const uint32_t w = (255 - a) * d;
        const uint32_t t = s + 255 * d - a * d;
        if (t == 0)
            continue;
        if (a > 0) {
            divider.SetDiv(static_cast<int>(t));
            Channels sc, dc;
            Unpack(pSrc[i], sc);
            Unpack(pDst[i], dc);
            for (int c = 0; c < 3; ++c)
                dc[c] = static_cast<uint8_t>(divider.Div(int64_t{dc[c]} * w + int64_t{sc[c]} * s));
            pDst[i] = Pack(dc);
        }
        pDst[i].a = static_cast<uint8_t>((t + 254) / 255);
    }
    return 1;
}
