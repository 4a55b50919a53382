#include "KroZColorChart.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "KroZColorCIE.h"
#include "KroZMath.h"
#include "KroZStatus.h"
#include "KroZStorage.h"
#include "KroZStorageTools.h"

namespace {

// The shortest line that can place a patch: "TargetColor=" and a few numbers.
constexpr int64_t kShortestPatchLine = 12;

bool StartsWithNoCase(std::string_view line, std::string_view key)
{
    if (line.size() < key.size())
        return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(key[i])))
            return false;
    return true;
}

// Tokens separated by runs of blanks, tabs and commas.
std::vector<std::string> Tokens(std::string_view text)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ','))
            ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != ',')
            ++i;
        if (i > start)
            out.emplace_back(text.substr(start, i - start));
    }
    return out;
}

bool ToInt(const std::string& token, int64_t* out)
{
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(token.c_str(), &end, 10);
    if (errno != 0 || end == token.c_str() || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = v;
    return true;
}

bool ToDouble(const std::string& token, double* out)
{
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0' || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// count integers from the value; false when any is missing or malformed.
bool Ints(std::string_view value, int64_t* out, size_t count)
{
    const std::vector<std::string> t = Tokens(value);
    if (t.size() < count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!ToInt(t[i], &out[i]))
            return false;
    return true;
}

struct Header {
    std::string name;
    int64_t rect[4] = {0, 0, 0, 0};
    int64_t count[2] = {0, 0};
    int64_t topLeft[2] = {0, 0};
    int64_t bottomRight[2] = {-1, -1};
    int64_t size[2] = {0, 0};
    bool valid() const
    {
        return rect[2] - rect[0] >= 1 && rect[3] - rect[1] >= 1 && count[0] >= 2 && count[1] >= 2 &&
               topLeft[0] >= 0 && topLeft[1] >= 0 && bottomRight[0] >= 0 && bottomRight[1] >= 0 && size[0] >= 1 &&
               size[1] >= 1;
    }
};

// One "TargetColor=" value: false when it does not parse or names a position off the grid.
bool ParseTarget(std::string_view value, const Header& h, std::vector<KroZColorPatch>& patches)
{
    const std::vector<std::string> t = Tokens(value);
    const bool gray = !t.empty() && t[0].size() == 4 && StartsWithNoCase(t[0], "GRAY");
    int64_t column = 0, row = 0;
    double c[3] = {0, 0, 0}, weight = 1.0;
    if (gray) {
        if ((t.size() != 4 && t.size() != 6) || !ToInt(t[1], &column) || !ToInt(t[2], &row))
            return false;
        for (size_t i = 3; i < t.size(); ++i)
            if (!ToDouble(t[i], &c[i - 3]))
                return false;
        if (t.size() == 4)
            c[1] = c[2] = c[0];
    } else {
        if (t.size() != 6 || !ToDouble(t[0], &weight) || !ToInt(t[1], &column) || !ToInt(t[2], &row))
            return false;
        for (size_t i = 3; i < 6; ++i)
            if (!ToDouble(t[i], &c[i - 3]))
                return false;
    }
    if (column < 0 || column >= h.count[0] || row < 0 || row >= h.count[1])
        return false;
    // Centres in 64 bits: the product of a coordinate span and an index overflows 32 bits.
    const int64_t cx = h.topLeft[0] + (h.bottomRight[0] - h.topLeft[0]) * column / (h.count[0] - 1);
    const int64_t cy = h.topLeft[1] + (h.bottomRight[1] - h.topLeft[1]) * row / (h.count[1] - 1);
    const int64_t left = cx - h.size[0] / 2, top = cy - h.size[1] / 2;
    const int64_t right = left + h.size[0], bottom = top + h.size[1];
    if (left < INT32_MIN || top < INT32_MIN || right > INT32_MAX || bottom > INT32_MAX)
        return false;
    KroZColorPatch& p = patches[size_t(column + h.count[0] * row)];
    p.m_Target = KroZVector3(c[2], c[1], c[0]);
    p.m_Weight = weight;
    p.m_bGray = gray ? 1 : 0;
    p.m_Rect = {int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
    return true;
}

}  // namespace

int16_t KroZColorChart::ReadFromTextFile(KroZStorage* storage)
{
    if (storage == nullptr)
        return KROZ_ERR_FAILED;
    m_bColorimetric = 0;
    const int64_t bytes = int64_t(storage->GetLength()) - storage->GetMarker();
    Header h;
    bool targets = false, reading = true;
    std::vector<KroZColorPatch> patches;
    KroZStorageReader reader(storage);
    std::string text;
    while (reader.ReadString(&text) == KROZ_OK) {
        // A zero byte ends a line too.
        size_t from = 0;
        while (from <= text.size()) {
            size_t to = text.find('\0', from);
            if (to == std::string::npos)
                to = text.size();
            const std::string_view line(text.data() + from, to - from);
            from = to + 1;
            if (line.empty())
                continue;
            if (StartsWithNoCase(line, "ColorSpace=") && StartsWithNoCase(line.substr(11), "CIExyY"))
                m_bColorimetric = 1;
            if (StartsWithNoCase(line, "TargetColor=")) {
                std::string_view value = line.substr(12);
                while (!value.empty() && (value[0] == ' ' || value[0] == '\t'))
                    value.remove_prefix(1);
                if (!targets) {
                    targets = true;
                    if (!h.valid())
                        return KROZ_ERR_FAILED;
                    // Every grid position needs a line of its own, so a grid larger than the
                    // text can hold is refused before anything is allocated.
                    const int64_t cells = h.count[0] * h.count[1];
                    if (cells > bytes / kShortestPatchLine)
                        return KROZ_ERR_FAILED;
                    try {
                        patches.assign(size_t(cells), KroZColorPatch());
                    } catch (...) {
                        return KROZ_ERR_FAILED;
                    }
                }
                if (reading && !ParseTarget(value, h, patches))
                    reading = false;
                continue;
            }
            if (targets)
                continue;
            bool ok = true;
            if (StartsWithNoCase(line, "ChartName="))
                h.name = std::string(line.substr(10));
            else if (StartsWithNoCase(line, "ChartRect="))
                ok = Ints(line.substr(10), h.rect, 4);
            else if (StartsWithNoCase(line, "PatchCount="))
                ok = Ints(line.substr(11), h.count, 2);
            else if (StartsWithNoCase(line, "PatchCenterTopLeft="))
                ok = Ints(line.substr(19), h.topLeft, 2);
            else if (StartsWithNoCase(line, "PatchCenterBottomRight="))
                ok = Ints(line.substr(23), h.bottomRight, 2);
            else if (StartsWithNoCase(line, "PatchWidthHeight="))
                ok = Ints(line.substr(17), h.size, 2);
            if (!ok)
                return KROZ_ERR_FAILED;
        }
    }
    if (!targets || h.rect[2] - h.rect[0] < 1 || h.rect[3] - h.rect[1] < 1)
        return KROZ_ERR_FAILED;
    for (const KroZColorPatch& p : patches)
        if (p.m_Rect.right == p.m_Rect.left || p.m_Rect.bottom == p.m_Rect.top)
            return KROZ_ERR_FAILED;
    m_Patches.swap(patches);
    m_Name = KroZString(h.name.c_str());
    m_ChartRect = {int32_t(h.rect[0]), int32_t(h.rect[1]), int32_t(h.rect[2]), int32_t(h.rect[3])};
    if (m_bColorimetric == 0)
        return KROZ_OK;

    // Values are x, y, Y in slots 2, 1, 0. The reference white is the second-brightest neutral.
    int brightest = -1;
    for (size_t i = 0; i < m_Patches.size(); ++i)
        if (m_Patches[i].m_bGray != 0 && (brightest < 0 || m_Patches[i].m_Target.v[0] > m_Patches[brightest].m_Target.v[0]))
            brightest = int(i);
    if (brightest < 0)
        return KROZ_ERR_FAILED;
    int reference = -1;
    for (size_t i = 0; i < m_Patches.size(); ++i) {
        const KroZColorPatch& p = m_Patches[i];
        if (int(i) == brightest || p.m_bGray == 0 || !(p.m_Target.v[0] > KroZMath::m_allowance))
            continue;
        if (reference < 0 || p.m_Target.v[0] > m_Patches[reference].m_Target.v[0])
            reference = int(i);
    }
    if (reference < 0)
        reference = brightest;
    auto toXYZ = [](const _KROZVECTOR3& stored, _KROZVECTOR3* xyz) {
        return KroZColorCIE::xyY2XYZ(xyz, KroZVector3(stored.v[2], stored.v[1], stored.v[0]));
    };
    _KROZVECTOR3 white;
    int16_t status = toXYZ(m_Patches[reference].m_Target, &white);
    if (status != KROZ_OK)
        return status;
    KroZMatrix3 n;
    status = SetReferenceWhite(white, &n);
    if (status != KROZ_OK)
        return status;
    for (KroZColorPatch& p : m_Patches) {
        _KROZVECTOR3 xyz;
        status = toXYZ(p.m_Target, &xyz);
        if (status != KROZ_OK)
            return status;
        for (int j = 0; j < 3; ++j)
            p.m_Target.v[j] = xyz.v[0] * n.v[0].v[j] + xyz.v[1] * n.v[1].v[j] + xyz.v[2] * n.v[2].v[j];
    }
    return KROZ_OK;
}

int16_t KroZColorChart::SetReferenceWhite(const _KROZVECTOR3& w, KroZMatrix3* n)
{
    if (!(std::fabs(w.v[0]) > KroZMath::m_allowance) || !(std::fabs(w.v[1]) > KroZMath::m_allowance) ||
        !(std::fabs(w.v[2]) > KroZMath::m_allowance))
        return KROZ_ERR_FAILED;
    KroZMatrix3 normalise;
    normalise.v[0].v[2] = 2.55 * w.v[1] / w.v[0];
    normalise.v[1].v[1] = 2.55;
    normalise.v[2].v[0] = 2.55 * w.v[1] / w.v[2];
    KroZMatrix3 inverse;
    const int16_t status = normalise.Rev(&inverse);
    if (status != KROZ_OK)
        return status;
    m_Matrix = inverse;
    m_WhitePoint = KroZVector3(100.0 * w.v[0] / w.v[1], 100.0, 100.0 * w.v[2] / w.v[1]);
    *n = normalise;
    return KROZ_OK;
}
