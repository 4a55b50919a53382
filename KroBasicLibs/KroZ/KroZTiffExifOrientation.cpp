#include "KroZIniFileIOSection.h"
#include "KroZTiffExif.h"

namespace {

struct OrientationRow {
    int angle;
    uint8_t mirror;
    int inverse;
};

// Indexed by orientation - 1. The angle turns clockwise, after a left-right mirror when set.
constexpr OrientationRow kOrientations[8] = {
    {0, 0, 1}, {0, 1, 2}, {180, 0, 3}, {180, 1, 4}, {-90, 1, 5}, {90, 0, 8}, {90, 1, 7}, {-90, 0, 6},
};

// Row: first orientation, column: second; the entry applies the first, then the second.
constexpr int kAddTbl[8][8] = {
    {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 4, 3, 8, 7, 6, 5}, {3, 4, 1, 2, 7, 8, 5, 6}, {4, 3, 2, 1, 6, 5, 8, 7},
    {5, 6, 7, 8, 1, 2, 3, 4}, {6, 5, 8, 7, 4, 3, 2, 1}, {7, 8, 5, 6, 3, 4, 1, 2}, {8, 7, 6, 5, 2, 1, 4, 3},
};

}  // namespace

KroZIniFileIOSection::_ENUM_TABLE const KroZTiffExif::s_OrientationEnumTable[9] = {
    {"TOPLEFT_TO_TOPRIGHT", 1},       {"TOPRIGHT_TO_TOPLEFT", 2},     {"BOTTOMRIGHT_TO_BOTTOMLEFT", 3},
    {"BOTTOMLEFT_TO_BOTTOMRIGHT", 4}, {"TOPLEFT_TO_BOTTOMLEFT", 5},   {"TOPRIGHT_TO_BOTTOMRIGHT", 6},
    {"BOTTOMRIGHT_TO_TOPRIGHT", 7},   {"BOTTOMLEFT_TO_TOPLEFT", 8},   {nullptr, 0},
};

bool KroZTiffExif::IsValidOrientation(int orientation) { return orientation >= 1 && orientation <= 8; }

int KroZTiffExif::ConvOrientation(int value, uint8_t bDefault)
{
    if (IsValidOrientation(value)) {
        return value;
    }
    return bDefault != 0 ? 1 : -1;
}

int KroZTiffExif::ReverseOrientation(int orientation)
{
    return IsValidOrientation(orientation) ? kOrientations[orientation - 1].inverse : -1;
}

int KroZTiffExif::AddOrientation(int first, int second)
{
    if (!IsValidOrientation(first) || !IsValidOrientation(second)) {
        return -1;
    }
    return kAddTbl[first - 1][second - 1];
}

int KroZTiffExif::DiffOrientation(int from, int to)
{
    if (!IsValidOrientation(from) || !IsValidOrientation(to)) {
        return -1;
    }
    return kAddTbl[ReverseOrientation(from) - 1][to - 1];
}

int16_t KroZTiffExif::CalcOrientation(int orientation, int* pAngle, uint8_t* pMirror)
{
    if (!IsValidOrientation(orientation)) {
        return -1;
    }
    if (pAngle != nullptr) {
        *pAngle = kOrientations[orientation - 1].angle;
    }
    if (pMirror != nullptr) {
        *pMirror = kOrientations[orientation - 1].mirror;
    }
    return 0;
}

int KroZTiffExif::CalcOrientation(int angle, uint8_t bMirror)
{
    bool const mirror = bMirror != 0;
    switch (angle) {
    case 0:
    case 360:
    case -360:
        return mirror ? 2 : 1;
    case 90:
    case 450:
    case -270:
    case -630:
        return mirror ? 7 : 6;
    case 180:
    case 540:
    case -180:
    case -540:
        return mirror ? 4 : 3;
    case 270:
    case 630:
    case -90:
    case -450:
        return mirror ? 5 : 8;
    default:
        return -1;
    }
}

_KROZPOINT KroZTiffExif::ConvPoint(_KROZRECT const& rect, _KROZPOINT const& point, int orientation,
                                   _KROZPOINT const& origin)
{
    int const u = point.x - rect.left;
    int const v = point.y - rect.top;
    int const w = rect.right - rect.left;
    int const h = rect.bottom - rect.top;
    int x = u;
    int y = v;
    switch (orientation) {
    case 2:
        x = w - 1 - u;
        break;
    case 3:
        x = w - 1 - u;
        y = h - 1 - v;
        break;
    case 4:
        y = h - 1 - v;
        break;
    case 5:
        x = v;
        y = u;
        break;
    case 6:
        x = h - 1 - v;
        y = u;
        break;
    case 7:
        x = h - 1 - v;
        y = w - 1 - u;
        break;
    case 8:
        x = v;
        y = w - 1 - u;
        break;
    default:
        break;
    }
    return {origin.x + x, origin.y + y};
}

_KROZRECT KroZTiffExif::CalcRectOnOrientationConvert(_KROZRECT const& r, _KROZRECT const& frame, int orientation)
{
    int const L = frame.left;
    int const T = frame.top;
    int const R = frame.right;
    int const B = frame.bottom;
    int const dl = r.left - L;
    int const dr = r.right - L;
    int const dt = r.top - T;
    int const db = r.bottom - T;
    switch (orientation) {
    case 2:
        return {R - dr, r.top, R - dl, r.bottom};
    case 3:
        return {R - dr, B - db, R - dl, B - dt};
    case 4:
        return {r.left, B - db, r.right, B - dt};
    case 5:
        return {L + dt, T + dl, L + db, T + dr};
    case 6:
        return {B - db, T + dl, B - dt, T + dr};
    case 7:
        return {B - db, R - dr, B - dt, R - dl};
    case 8:
        return {L + dt, R - dr, L + db, R - dl};
    default:
        return r;
    }
}

int KroZTiffExif::ReadOrientation(KroZIniFileIOSection const* pSection, char const* key, int defaultValue)
{
    if (pSection == nullptr) {
        return defaultValue;
    }
    int value = 0;
    return pSection->SearchEnum(key, &value, s_OrientationEnumTable, 1) == 1 ? value : defaultValue;
}

int16_t KroZTiffExif::WriteOrientation(KroZIniFileIOSection* pSection, char const* key, int orientation)
{
    if (pSection == nullptr) {
        return -1;
    }
    for (auto const* row = s_OrientationEnumTable; row->m_pName != nullptr; ++row) {
        if (row->m_nValue == orientation) {
            return pSection->SetItem(key, row->m_pName, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
        }
    }
    return -1;
}

int KroZTiffExif::GetOrientation(int n) const
{
    int value = 0;
    return SearchSingleValue(&value, n, 274) == 0 ? value : -1;
}

int16_t KroZTiffExif::GetOrientation(int* pAngle, uint8_t* pMirror, int n) const
{
    return CalcOrientation(GetOrientation(n), pAngle, pMirror);
}

int16_t KroZTiffExif::InsertOrReplaceOrientation(_ORIENTATION orientation, int n)
{
    KroZTiffExifTag tag;
    if (tag.SetSHORT(274, static_cast<unsigned short>(orientation)) != 0) {
        return -1;
    }
    return InsertOrReplaceTag(tag, n);
}

int16_t KroZTiffExif::ReplaceOrientation(_ORIENTATION orientation, int n)
{
    int position = -1;
    if (SearchTag(nullptr, n, 274, &position) != 0) {
        return 1;
    }
    KroZTiffExifTag tag;
    if (tag.SetSHORT(274, static_cast<unsigned short>(orientation)) != 0) {
        return -1;
    }
    return SetTag(tag, n, position);
}
