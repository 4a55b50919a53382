#include "KroZMapping2.h"

#include "KroZBuffer.h"
#include "KroZFileFormat.h"
#include "KroZMath.h"
#include "KroZStatus.h"

#include <algorithm>
#include <cmath>

static_assert(sizeof(double) * 3 == KroZMapping2::kBlockBytes - KroZMapping2::kBlockHeaderBytes);

namespace {

constexpr double kFixedOne = 65536.0;

// Neither rectangle may be empty for a fit.
bool HasArea(const KroZRect& r)
{
    return r.right - r.left > 0 && r.bottom - r.top > 0;
}

double Clamp(double zoom, double minZoom, double maxZoom)
{
    if (zoom < minZoom)
        return minZoom;
    if (zoom > maxZoom)
        return maxZoom;
    return zoom;
}

double CentreTimes(int32_t a, int32_t b, double zoom)
{
    return (static_cast<double>(a) + b) * zoom / 2.0;
}

int32_t AddSaturated(int64_t a, int64_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// Source to destination with the given zoom and integer offsets; the fixed zoom decides between
// reducing (the last source pixel's destination pixel is included) and enlarging.
KroZRect ConvertWith(const _KROZRECT& r, double z, int32_t zoomFixed, int32_t ox, int32_t oy)
{
    const auto at = [z](int64_t v) { return KroZMapping2::Round01(static_cast<double>(v) * z); };
    KroZRect d;
    d.left = AddSaturated(ox, at(r.left));
    d.top = AddSaturated(oy, at(r.top));
    if (zoomFixed <= 0x10000) {
        d.right = AddSaturated(AddSaturated(ox, at(static_cast<int64_t>(r.right) - 1)), 1);
        d.bottom = AddSaturated(AddSaturated(oy, at(static_cast<int64_t>(r.bottom) - 1)), 1);
    } else {
        d.right = AddSaturated(ox, at(r.right));
        d.bottom = AddSaturated(oy, at(r.bottom));
    }
    return d;
}

} // namespace

bool KroZMapping2::IsValidZoom(double zoom)
{
    return zoom > 0 && std::isfinite(zoom);
}

int32_t KroZMapping2::Round01(double v)
{
    return KroZMath::SaturateINT32S(std::floor(v + 0.01 + KroZMath::m_allowance));
}

int16_t KroZMapping2::SetZoomAndOffset(double zoom, double ox, double oy)
{
    if (!IsValidZoom(zoom))
        return KROZ_ERR_OUT_OF_RANGE;
    m_ZoomX = m_ZoomY = zoom;
    m_OffsetX = ox;
    m_OffsetY = oy;
    Calc0x10000Fact();
    CalcOffsetINT();
    return 0;
}

int16_t KroZMapping2::SetMapping(double zoom, const _KROZPOINT& offset)
{
    return SetZoomAndOffset(zoom, offset.x, offset.y);
}

int16_t KroZMapping2::SetMapping(double zoom, const _KROZVECTOR2& offset)
{
    return SetZoomAndOffset(zoom, offset.x, offset.y);
}

void KroZMapping2::Calc0x10000Fact()
{
    m_nZoom0x10000 = KroZMath::CnvINT32S(kFixedOne * m_ZoomX);
    m_nRZoom0x10000 = KroZMath::CnvINT32S(kFixedOne / m_ZoomX);
}

void KroZMapping2::CalcOffsetINT()
{
    m_nOffsetX = KroZMath::CnvINT32S(m_OffsetX);
    m_nOffsetY = KroZMath::CnvINT32S(m_OffsetY);
}

int16_t KroZMapping2::Fit(const KroZRect& src, const KroZRect& dst, double minZoom, double maxZoom, bool outside)
{
    if (!HasArea(src) || !HasArea(dst))
        return KROZ_ERR_SINGULAR;
    const double rx = (static_cast<double>(dst.right) - dst.left) / (static_cast<double>(src.right) - src.left);
    const double ry = (static_cast<double>(dst.bottom) - dst.top) / (static_cast<double>(src.bottom) - src.top);
    const double zoom = Clamp(outside ? std::max(rx, ry) : std::min(rx, ry), minZoom, maxZoom);
    const _KROZVECTOR2 offset{CentreTimes(dst.left, dst.right, 1.0) - CentreTimes(src.left, src.right, zoom),
                              CentreTimes(dst.top, dst.bottom, 1.0) - CentreTimes(src.top, src.bottom, zoom)};
    return SetMapping(zoom, offset);
}

int16_t KroZMapping2::Fitting(const KroZRect& src, const KroZRect& dst, double minZoom, double maxZoom)
{
    return Fit(src, dst, minZoom, maxZoom, false);
}

int16_t KroZMapping2::FittingOutSide(const KroZRect& src, const KroZRect& dst, double minZoom, double maxZoom)
{
    return Fit(src, dst, minZoom, maxZoom, true);
}

int16_t KroZMapping2::FittingInSide(const KroZRect& src, const KroZRect& dst, double minZoom, double maxZoom)
{
    if (!HasArea(src) || !HasArea(dst))
        return KROZ_ERR_SINGULAR;
    const double sw = static_cast<double>(src.right) - src.left;
    const double sh = static_cast<double>(src.bottom) - src.top;
    const double o = Clamp(std::min((static_cast<double>(dst.right) - dst.left) / sw,
                                    (static_cast<double>(dst.bottom) - dst.top) / sh),
                           minZoom, maxZoom);
    if (!IsValidZoom(o))
        return KROZ_ERR_OUT_OF_RANGE;
    const int32_t ox = KroZMath::CnvINT32S(CentreTimes(dst.left, dst.right, 1.0) - CentreTimes(src.left, src.right, o));
    const int32_t oy = KroZMath::CnvINT32S(CentreTimes(dst.top, dst.bottom, 1.0) - CentreTimes(src.top, src.bottom, o));
    const KroZRect d = ConvertWith(src, o, KroZMath::CnvINT32S(kFixedOne * o), ox, oy);
    const double dw = static_cast<double>(d.right) - d.left;
    const double dh = static_cast<double>(d.bottom) - d.top;
    if (dw <= 0 || dh <= 0)
        return KROZ_ERR_SINGULAR;
    const double k = Clamp(std::max(dh / sh, dw / sw), minZoom, maxZoom);
    if (!IsValidZoom(k))
        return KROZ_ERR_OUT_OF_RANGE;
    return SetZoomAndOffset(k, CentreTimes(d.left, d.right, 1.0) - CentreTimes(src.left, src.right, k),
                            CentreTimes(d.top, d.bottom, 1.0) - CentreTimes(src.top, src.bottom, k));
}

KroZRect KroZMapping2::Convert(const _KROZRECT& r) const
{
    return ConvertWith(r, m_ZoomX, m_nZoom0x10000, m_nOffsetX, m_nOffsetY);
}

KroZRect KroZMapping2::Rconvert(const _KROZRECT& r) const
{
    const double z = m_ZoomX;
    const auto back = [z](int64_t v, int32_t offset) { return Round01(static_cast<double>(v - offset) / z); };
    KroZRect s;
    s.left = back(r.left, m_nOffsetX);
    s.top = back(r.top, m_nOffsetY);
    if (m_nRZoom0x10000 <= 0x10000) {
        s.right = AddSaturated(back(static_cast<int64_t>(r.right) - 1, m_nOffsetX), 1);
        s.bottom = AddSaturated(back(static_cast<int64_t>(r.bottom) - 1, m_nOffsetY), 1);
    } else {
        s.right = back(r.right, m_nOffsetX);
        s.bottom = back(r.bottom, m_nOffsetY);
    }
    return s;
}

template <class Entry>
int16_t KroZMapping2::MakeLUT(KroZBuffer<int>* table, int from, int to, Entry entry)
{
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(to) - from);
    if (to < from || span >= 0x7FFFFFFFu)
        return -1;
    table->m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load();
    int* p = table->NewFunc(static_cast<int32_t>(span) + 1, 1);
    if (!p)
        return -1;
    for (uint32_t k = 0; k <= span; ++k)
        p[k] = entry(static_cast<int64_t>(from) + k);
    return 0;
}

int16_t KroZMapping2::MakeLUTConvertX(KroZBuffer<int>* table, int from, int to) const
{
    return MakeLUT(table, from, to, [this](int64_t v) { return AddSaturated(m_nOffsetX, Round01(v * m_ZoomX)); });
}

int16_t KroZMapping2::MakeLUTConvertY(KroZBuffer<int>* table, int from, int to) const
{
    return MakeLUT(table, from, to, [this](int64_t v) { return AddSaturated(m_nOffsetY, Round01(v * m_ZoomX)); });
}

int16_t KroZMapping2::MakeLUTRconvertX(KroZBuffer<int>* table, int from, int to) const
{
    return MakeLUT(table, from, to, [this](int64_t v) { return Round01(static_cast<double>(v - m_nOffsetX) / m_ZoomX); });
}

int16_t KroZMapping2::MakeLUTRconvertY(KroZBuffer<int>* table, int from, int to) const
{
    return MakeLUT(table, from, to, [this](int64_t v) { return Round01(static_cast<double>(v - m_nOffsetY) / m_ZoomX); });
}

int16_t KroZBeginLengthRecord(KroZFileFormat* file, uint32_t firstWord, uint32_t* start)
{
    int16_t status = file->GetFilePointer(start);
    const uint32_t header[2] = {firstWord, 8};
    if (status == 0)
        status = file->Write(header, sizeof header);
    return status;
}

int16_t KroZEndLengthRecord(KroZFileFormat* file, uint32_t firstWord, uint32_t start)
{
    uint32_t end = 0;
    int16_t status = file->GetFilePointer(&end);
    if (status == 0)
        status = file->SetFilePointer(start);
    const uint32_t header[2] = {firstWord, end - start};
    if (status == 0)
        status = file->Write(header, sizeof header);
    if (status == 0)
        status = file->SetFilePointer(end);
    return status;
}

bool KroZRecordEnd(uint32_t start, uint32_t length, uint32_t consumed, uint32_t* end)
{
    if (length < consumed || length > UINT32_MAX - start)
        return false;
    *end = start + length;
    return true;
}

int16_t KroZMapping2::WriteTo(KroZFileFormat* file) const
{
    if (!file)
        return KROZ_ERR_INVALID_ARG;
    uint32_t start = 0;
    int16_t status = KroZBeginLengthRecord(file, kBlockVersion, &start);
    const BlockBody body{m_ZoomX, m_OffsetX, m_OffsetY};
    if (status == 0)
        status = file->Write(&body, sizeof body);
    if (status == 0)
        status = KroZEndLengthRecord(file, kBlockVersion, start);
    return status;
}

int16_t KroZMapping2::ReadFrom(KroZFileFormat* file)
{
    if (!file)
        return KROZ_ERR_INVALID_ARG;
    uint32_t start = 0, end = 0;
    int16_t status = file->GetFilePointer(&start);
    uint32_t header[2] = {0, 0};
    if (status == 0)
        status = file->Read(header, sizeof header);
    if (status != 0)
        return status;
    const bool known = header[0] == kBlockVersion;
    if (!KroZRecordEnd(start, header[1], known ? kBlockBytes : kBlockHeaderBytes, &end))
        return KROZ_ERR_FORMAT_VERSION;
    if (known) {
        BlockBody body{};
        status = file->Read(&body, sizeof body);
        if (status != 0) {
            file->SetFilePointer(end);
            return status;
        }
        SetZoomAndOffset(body.zoom, body.offsetX, body.offsetY);
    }
    return file->SetFilePointer(end);
}
