#include "KroZColorChart.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"
#include "KroZMath.h"
#include "KroZPixel.h"
#include "KroZStatus.h"
#include "KroZStorage.h"
#include "KroZTccb.h"
#include "KroZTccbSequential.h"

namespace {

// Numbers joined by commas, each "%.15g".
std::string JoinNumbers(const double* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        char number[40];
        std::snprintf(number, sizeof number, "%.15g", values[i]);
        if (i > 0)
            text += ',';
        text += number;
    }
    return text;
}

int32_t RoundCount(double v)
{
    return KroZMath::CnvINT32S(v);
}

template <class T>
int16_t CopyIn(std::vector<T>& to, const T* from, int32_t count)
{
    if (from == nullptr || count < 1)
        return KROZ_ERR_FAILED;
    try {
        to.assign(from, from + count);
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    return KROZ_OK;
}

}  // namespace

KroZVector3 KroZColorPatchScan::Measured() const
{
    if (m_nValid == 0)
        return KroZVector3();
    return KroZVector3(m_Sum.v[0] / m_nValid, m_Sum.v[1] / m_nValid, m_Sum.v[2] / m_nValid);
}

int16_t KroZColorPatchScan::Write(KroZIniFileIOSection* section, const char* key) const
{
    if (section == nullptr || key == nullptr)
        return KROZ_ERR_FAILED;
    const double values[5] = {double(m_nValid), double(m_nSaturated), m_Sum.v[0], m_Sum.v[1], m_Sum.v[2]};
    return section->SetItem(key, JoinNumbers(values, 5).c_str(), -1, 1, KroZStringTypeDefine::_CODEPAGE(-3));
}

int16_t KroZColorPatchScan::Read(const KroZIniFileIOSection* section, const char* key, unsigned char bAsTargets)
{
    double v[6];
    if (section == nullptr || key == nullptr || section->SearchFLT64(key, v, 6) != 5)
        return KROZ_ERR_FAILED;
    if (bAsTargets == 0) {
        m_nValid = RoundCount(v[0]);
        m_nSaturated = RoundCount(v[1]);
        m_Sum = KroZVector3(v[2], v[3], v[4]);
        return KROZ_OK;
    }
    const double n = std::min(std::floor(v[0] + 0.5), 2147483647.0);
    if (!(n > 0.0))
        return KROZ_ERR_FAILED;
    m_Target = KroZVector3(v[2] / n, v[3] / n, v[4] / n);
    return KROZ_OK;
}

KroZColorChart& KroZColorChart::operator=(const KroZColorChart& other)
{
    if (this != &other) {
        m_Name = other.m_Name;
        m_ChartRect = other.m_ChartRect;
        m_Patches = other.m_Patches;
        m_bColorimetric = other.m_bColorimetric;
        m_WhitePoint = other.m_WhitePoint;
        m_Matrix = other.m_Matrix;
        m_Scans = other.m_Scans;
        m_nScanPixelBits = other.m_nScanPixelBits;
        m_ScanProfile = other.m_ScanProfile;
        m_nCurrentLine = other.m_nCurrentLine;
        m_ScanRect = other.m_ScanRect;
        std::copy_n(other.m_Corner, 4, m_Corner);
    }
    return *this;
}

int16_t KroZColorChart::GetColorPatch(KroZColorPatch* out, int32_t index) const
{
    if (out == nullptr || index < 0 || index >= GetColorPatchCount())
        return KROZ_ERR_FAILED;
    *out = m_Patches[size_t(index)];
    return KROZ_OK;
}

int16_t KroZColorChart::SetColorPatch(const KroZColorPatch& patch, int32_t index)
{
    if (index < 0 || index >= GetColorPatchCount())
        return KROZ_ERR_FAILED;
    m_Patches[size_t(index)] = patch;
    return KROZ_OK;
}

int16_t KroZColorChart::SetColorPatchs(const KroZColorPatch* patches, int32_t count)
{
    return CopyIn(m_Patches, patches, count);
}

int16_t KroZColorChart::GetColorPatchScan(KroZColorPatchScan* out, int32_t index) const
{
    if (out == nullptr || index < 0 || index >= GetColorPatchScanCount())
        return KROZ_ERR_FAILED;
    *out = m_Scans[size_t(index)];
    return KROZ_OK;
}

int16_t KroZColorChart::SetColorPatchScan(const KroZColorPatchScan& scan, int32_t index)
{
    if (index < 0 || index >= GetColorPatchScanCount())
        return KROZ_ERR_FAILED;
    m_Scans[size_t(index)] = scan;
    return KROZ_OK;
}

int16_t KroZColorChart::SetColorPatchsScan(const KroZColorPatchScan* scans, int32_t count)
{
    return CopyIn(m_Scans, scans, count);
}

int16_t KroZColorChart::BeginLineScan(const _KROZRECT& scanRect, const KroZVector2* corners, int32_t pixelBits,
                                      const KroZColorProfile* profile)
{
    if ((pixelBits != 32 && pixelBits != 64) || m_Patches.empty() || corners == nullptr)
        return KROZ_ERR_FAILED;
    // Scanned colours are the input of colour correction: no linear or nonlinear stage.
    if (profile != nullptr) {
        m_ScanProfile = *profile;
        m_ScanProfile.ResetLinear();
        m_ScanProfile.SetNonLinear(nullptr);
    } else {
        m_ScanProfile.Init();
    }
    m_nScanPixelBits = pixelBits;
    m_nCurrentLine = scanRect.top;
    m_ScanRect = scanRect;
    try {
        m_Scans.assign(m_Patches.size(), KroZColorPatchScan());
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    const KroZVector2 chart[4] = {{double(m_ChartRect.left), double(m_ChartRect.top)},
                                  {double(m_ChartRect.right), double(m_ChartRect.top)},
                                  {double(m_ChartRect.right), double(m_ChartRect.bottom)},
                                  {double(m_ChartRect.left), double(m_ChartRect.bottom)}};
    std::copy_n(corners, 4, m_Corner);
    KroZAffin mapping;
    const int16_t status = mapping.SetMapping(chart, m_Corner);
    if (status != KROZ_OK)
        return status;
    for (size_t i = 0; i < m_Patches.size(); ++i) {
        const KroZColorPatch& p = m_Patches[i];
        KroZColorPatchScan& s = m_Scans[i];
        static_cast<KroZColorPatch&>(s) = p;
        const KroZVector2 tl(p.m_Rect.left, p.m_Rect.top), br(p.m_Rect.right, p.m_Rect.bottom);
        const KroZVector2 centre((tl.x + br.x) / 2.0, (tl.y + br.y) / 2.0);
        const double plain = (br - tl).Length();
        const double mapped = (KroZVector2(mapping.Convert(br)) - mapping.Convert(tl)).Length();
        const double scale = plain > 0.0 ? mapped / plain : 0.0;
        auto side = [scale](int32_t length) {
            const double v = std::floor(double(length) * scale + 0.5);
            return std::max<int64_t>(3, std::isfinite(v) ? int64_t(std::min(v, 1e9)) : 3);
        };
        const int64_t w = side(p.m_Rect.right - p.m_Rect.left), h = side(p.m_Rect.bottom - p.m_Rect.top);
        const _KROZVECTOR2 c = mapping.Convert(centre);
        const double cx = std::floor(c.x + 0.5), cy = std::floor(c.y + 0.5);
        if (!(std::fabs(cx) < 1e9 && std::fabs(cy) < 1e9))
            return KROZ_ERR_FAILED;
        const int64_t left = int64_t(cx) - w / 2, top = int64_t(cy) - h / 2;
        s.m_Rect = {int32_t(left), int32_t(top), int32_t(left + w), int32_t(top + h)};
    }
    return KROZ_OK;
}

template <class PIXEL>
void KroZColorChart::AddLine(const PIXEL* pixels)
{
    const double level = std::floor(m_ScanProfile.m_PointxMax + KroZMath::m_allowance);
    const int32_t width = m_ScanRect.right - m_ScanRect.left;
    std::vector<PIXEL> converted;
    for (KroZColorPatchScan& s : m_Scans) {
        if (m_nCurrentLine < s.m_Rect.top || m_nCurrentLine >= s.m_Rect.bottom)
            continue;
        const int32_t from = std::max(s.m_Rect.left, m_ScanRect.left);
        const int32_t to = std::min(s.m_Rect.right, m_ScanRect.right);
        if (from >= to)
            continue;
        if (converted.empty()) {
            converted.assign(pixels, pixels + width);
            using CH = decltype(converted[0].b);
            m_ScanProfile.ConvertFront(converted.data(), width, CH());
        }
        for (int32_t x = from; x < to; ++x) {
            const PIXEL& p = converted[size_t(x - m_ScanRect.left)];
            if (p.b >= level || p.g >= level || p.r >= level) {
                ++s.m_nSaturated;
            } else {
                s.m_Sum.v[0] += p.b;
                s.m_Sum.v[1] += p.g;
                s.m_Sum.v[2] += p.r;
                ++s.m_nValid;
            }
        }
    }
}

int16_t KroZColorChart::ScanLine(const void* line)
{
    if (m_Scans.empty() || line == nullptr)
        return KROZ_ERR_FAILED;
    try {
        if (m_nScanPixelBits == 32)
            AddLine(static_cast<const _KROZPIXEL32*>(line));
        else
            AddLine(static_cast<const _KROZPIXEL64*>(line));
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    ++m_nCurrentLine;
    return KROZ_OK;
}

void KroZColorChart::DropSparseScans()
{
    for (KroZColorPatchScan& s : m_Scans) {
        const int64_t area = int64_t(s.m_Rect.right - s.m_Rect.left) * int64_t(s.m_Rect.bottom - s.m_Rect.top);
        if (int64_t(s.m_nValid) < area * 9 / 10)
            s.m_nValid = 0;
    }
}

int16_t KroZColorChart::EndLineScan()
{
    DropSparseScans();
    return KROZ_OK;
}

int16_t KroZColorChart::ScanFromTccb(KroZTccb* tccb, const KroZVector2* corners, const KroZColorProfile* profile)
{
    if (tccb == nullptr)
        return KROZ_ERR_FAILED;
    const _KROZRECT rect = tccb->GetValidRect();
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return KROZ_ERR_FAILED;
    KroZTccbSequential* access = tccb->BeginSequentialAccess(rect, 0, 0, 0, 0, nullptr, nullptr);
    if (access == nullptr)
        return KROZ_ERR_FAILED;
    int16_t status = BeginLineScan(rect, corners, tccb->GetPixelBytes() * 8, profile);
    for (int32_t y = rect.top; y < rect.bottom && status == KROZ_OK; ++y) {
        const void* line = access->GetLine();
        status = line != nullptr ? ScanLine(line) : int16_t(KROZ_ERR_FAILED);
    }
    if (status == KROZ_OK)
        DropSparseScans();
    const int16_t end = tccb->EndSequentialAccess(access);
    return status != KROZ_OK ? status : end;
}

int16_t KroZColorChart::WriteScanResult(KroZStorage* storage) const
{
    if (storage == nullptr)
        return KROZ_ERR_FAILED;
    KroZIniFileIO ini;
    double area[8];
    for (int i = 0; i < 4; ++i) {
        area[2 * i] = m_Corner[i].x;
        area[2 * i + 1] = m_Corner[i].y;
    }
    int16_t status = ini.SetItem(kScanSection, "SCANAREA", JoinNumbers(area, 8).c_str());
    if (status == KROZ_OK)
        status = ini.SetItem(kScanSection, "SCANCNT", std::to_string(m_Scans.size()).c_str());
    KroZIniFileIOSection* section = ini.SearchSection(kScanSection, nullptr, 0, 1);
    if (status == KROZ_OK && section == nullptr)
        status = KROZ_ERR_FAILED;
    for (size_t i = 0; i < m_Scans.size() && status == KROZ_OK; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "PATCHSSCAN%03d", int(i));
        status = m_Scans[i].Write(section, key);
    }
    return status != KROZ_OK ? status : ini.Write(storage, 0);
}

int16_t KroZColorChart::ReadScanResult(KroZStorage* storage, unsigned char bAsTargets)
{
    if (storage == nullptr)
        return KROZ_ERR_FAILED;
    KroZIniFileIO ini;
    int16_t status = ini.Read(storage);
    if (status != KROZ_OK)
        return status;
    const KroZIniFileIOSection* section = ini.SearchSection(kScanSection, nullptr, 0, 1);
    if (section == nullptr)
        section = ini.SearchSection(kScanSectionUtf8, nullptr, 0, 1);
    if (section == nullptr)
        return KROZ_OK;
    int32_t count = kDefaultScanCount;
    int values[2];
    if (section->SearchINT32S("SCANCNT", values, 2) >= 1)
        count = values[0];
    // Every record needs an entry of its own: refuse a count the section cannot hold.
    if (count < 1 || count > section->GetItemNum())
        return KROZ_ERR_FAILED;
    std::vector<KroZColorPatchScan> scans;
    try {
        scans.assign(size_t(count), KroZColorPatchScan());
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    for (int32_t i = 0; i < std::min(count, GetColorPatchCount()); ++i)
        static_cast<KroZColorPatch&>(scans[size_t(i)]) = m_Patches[size_t(i)];
    double area[9];
    const bool hasArea = section->SearchFLT64("SCANAREA", area, 9) == 8;
    for (int i = 0; i < 4; ++i)
        m_Corner[i] = hasArea ? KroZVector2(area[2 * i], area[2 * i + 1]) : KroZVector2();
    for (int32_t i = 0; i < count; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "PATCHSSCAN%03d", int(i));
        status = scans[size_t(i)].Read(section, key, bAsTargets);
        if (status != KROZ_OK)
            return status;
        if (bAsTargets != 0 && i < GetColorPatchCount())
            m_Patches[size_t(i)] = scans[size_t(i)];
    }
    m_Scans.swap(scans);
    if (bAsTargets != 0) {
        m_bColorimetric = 0;
        m_WhitePoint = KroZVector3();
        m_Matrix = KroZMatrix3();
    }
    return KROZ_OK;
}
