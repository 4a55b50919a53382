#include "KroZDecolor.h"

#include "KroZTccb.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
constexpr uint32_t kStopMoving = 0xE000;  // above this weight a merged colour no longer moves
// Carried diffusion errors are held within this bound, far beyond any colour the palette can
// show, so an image the palette cannot follow never overflows them.
constexpr int64_t kErrorBound = int64_t{1} << 24;

uint32_t SaturatingAdd(uint32_t a, uint64_t b)
{
    const uint64_t sum = a + b;
    return sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
}

int ClampChannel(int v) { return std::clamp(v, 0, 255); }

// The tiled image's palette-reduction operations, its pixels bound for one call.
KROZSTATUS RunOnTiledImage(KroZDecolor* pDecolor, KroZTccb::DecolorOperation operation,
                           const KroZTccbDecolorAccess& access)
{
    if (pDecolor == nullptr)
        return KROZ_ERR_INVALID_ARG;
    const KroZDecolor::ReadFunc read = [&access](int x, int y, int* c0, int* c1, int* c2) {
        return access.Read(access, x, y, c0, c1, c2);
    };
    switch (operation) {
    case KroZTccb::DECOLOR_SCAN_HIST:
        return pDecolor->ScanHistWith(read, access.nWidth, access.nHeight);
    case KroZTccb::DECOLOR_SCAN:
        return pDecolor->ScanWith(read, access.nWidth, access.nHeight);
    case KroZTccb::DECOLOR_MAP:
        return pDecolor->DecolorWith(
            read, [&access](int x, int y, int index) { return static_cast<int>(access.Write(access, x, y, index)); },
            access.nWidth, access.nHeight);
    }
    return KROZ_ERR_INVALID_ARG;
}
}

KroZDecolor::KroZDecolor()
{
    // A reducer exists before any tiled image can be asked to reduce with it.
    KroZTccb::SetDecolorFunc(RunOnTiledImage);
    SetGamma(1.5, 1.5, 1.5, kMaxRange, kMaxRange, kMaxRange);
    for (_PAL_BODY& entry : m_Palette)
        entry = {KIND_FREE, {0, 0, 0}, 0, -1};
    PreScan();
}

int16_t KroZDecolor::SetParam(int strength, int threshold, int format, int kernel)
{
    m_nStrength = std::clamp(strength, 0, 100);
    m_nThreshold = std::clamp(threshold, 0, 50);
    m_nFormat = format >= 0 && format <= 3 ? format : 0;
    m_nKernel = kernel >= 0 && kernel <= 2 ? kernel : 2;
    return KROZ_OK;
}

void KroZDecolor::GetParam(int* strength, int* threshold, int* format, int* kernel) const
{
    *strength = m_nStrength;
    *threshold = m_nThreshold;
    *format = m_nFormat;
    *kernel = m_nKernel;
}

int16_t KroZDecolor::SetFunc(ReadFunc read, WriteFunc write, ProgressFunc progress)
{
    m_Read = std::move(read);
    m_Write = std::move(write);
    m_Progress = std::move(progress);
    return KROZ_OK;
}

int16_t KroZDecolor::SetFunc2(ReadFunc read, WriteFunc write, ProgressFunc2 progress)
{
    m_Read = std::move(read);
    m_Write = std::move(write);
    m_Progress2 = std::move(progress);
    return KROZ_OK;
}

void KroZDecolor::make_gamma_tbl(int32_t* table, double gamma, int n)
{
    for (int i = 0; i < 256; ++i) {
        const auto mapped = static_cast<int32_t>(std::pow(i / 255.0, gamma) * n + 0.5);
        table[i] = std::min(std::max(i, mapped), n);
    }
}

void KroZDecolor::make_Rgamma_tbl(int32_t* table, double gamma, int n)
{
    for (int j = 0; j <= n; ++j) {
        const auto mapped = static_cast<int32_t>(std::pow(static_cast<double>(j) / n, 1.0 / gamma) * 255.0 + 0.5);
        table[j] = std::min(j, mapped);
    }
}

int16_t KroZDecolor::SetGamma(double g0, double g1, double g2, int n0, int n1, int n2)
{
    const double gammas[3] = {g0, g1, g2};
    for (double g : gammas)
        if (!(std::isfinite(g) && g > 0.0))
            return KROZ_ERR_FAILED;
    const int ranges[3] = {n0, n1, n2};
    for (int c = 0; c < 3; ++c) {
        m_Range[c] = std::clamp(ranges[c], 256, kMaxRange);
        make_gamma_tbl(m_Forward[c], gammas[c], m_Range[c] - 1);
        make_Rgamma_tbl(m_Reverse[c], gammas[c], m_Range[c] - 1);
    }
    return KROZ_OK;
}

void KroZDecolor::ToGamma(const int rgb[3], int out[3]) const
{
    for (int c = 0; c < 3; ++c)
        out[c] = m_Forward[c][ClampChannel(rgb[c])];
}

int16_t KroZDecolor::SetPalette(int index, _KROZPIXEL32 colour, int kind)
{
    if (index < 0 || index >= kPaletteSize)
        return KROZ_ERR_DECOLOR_INDEX;
    if (kind != KIND_FREE && kind != KIND_FIXED && kind != KIND_RESERVED && kind != KIND_TRANSPARENT)
        return KROZ_ERR_DECOLOR_KIND;
    const int rgb[3] = {colour.r, colour.g, colour.b};
    _PAL_BODY& entry = m_Palette[index];
    entry.kind = static_cast<uint8_t>(kind);
    ToGamma(rgb, entry.c);
    entry.weight = 0;
    entry.next = -1;
    return KROZ_OK;
}

int KroZDecolor::GetPalette(_KROZPIXEL32* palette) const
{
    for (int e = 0; e < kPaletteSize; ++e) {
        const _PAL_BODY& entry = m_Palette[e];
        if (entry.kind == KIND_FREE) {
            palette[e] = {0, 0, 0, 0};
            continue;
        }
        uint8_t rgb[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = static_cast<uint8_t>(m_Reverse[c][std::clamp(entry.c[c], 0, m_Range[c] - 1)]);
        palette[e] = {rgb[2], rgb[1], rgb[0], 0};
    }
    return kPaletteSize;
}

void KroZDecolor::PreScan()
{
    m_nTransparent = -1;
    for (int e = 0; e < kPaletteSize; ++e)
        if (m_Palette[e].kind == KIND_TRANSPARENT) {
            m_nTransparent = e;
            break;
        }
    for (_PAL_HIST& cell : m_Grid)
        cell = {0, 0, 0, m_nThreshold, -1};
}

int KroZDecolor::CellOf(const int32_t c[3]) const
{
    int at = 0;
    for (int k = 0; k < 3; ++k)
        at = at * kGrid + std::clamp(kGrid * c[k] / m_Range[k], 0, kGrid - 1);
    return at;
}

int KroZDecolor::color_len(const int32_t a[3], const int32_t b[3])
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

int KroZDecolor::Progress(int phase, int percent) const
{
    if (m_Progress) {
        m_Progress(phase, percent);
        return 0;
    }
    if (m_Progress2) {
        const int result = m_Progress2(phase, percent);
        return result < 0 ? std::max(result, static_cast<int>(INT16_MIN)) : 0;
    }
    return 0;
}

// ---- histogram ----

int16_t KroZDecolor::ScanHist(int width, int height) { return ScanHistWith(m_Read, width, height); }

template <class PerPixel, class EndRow>
int16_t KroZDecolor::Walk(const ReadFunc& read, int width, int height, int phase, PerPixel perPixel, EndRow endRow)
{
    if (const int stop = Progress(phase, 0))
        return static_cast<int16_t>(stop);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int rgb[3];
            const int w = read(x, y, &rgb[0], &rgb[1], &rgb[2]);
            if (w < 0)
                return KROZ_ERR_DECOLOR_READ;
            int32_t v[3];
            ToGamma(rgb, v);
            if (const int16_t status = perPixel(x, y, w, v))
                return status;
        }
        if (const int16_t status = endRow(y))
            return status;
        if (const int stop = Progress(phase, static_cast<int>(100LL * y / height)))
            return static_cast<int16_t>(stop);
    }
    return static_cast<int16_t>(Progress(phase, 100));
}

int16_t KroZDecolor::ScanHistWith(const ReadFunc& read, int width, int height)
{
    if (!read)
        return KROZ_ERR_DECOLOR_NO_FUNC;
    return Walk(read, width, height, 0, [this](int, int, int w, const int32_t v[3]) -> int16_t {
        if (w != kTransparent) {
            _PAL_HIST& cell = m_Grid[CellOf(v)];
            cell.count = SaturatingAdd(cell.count, static_cast<uint32_t>(w));
        }
        return KROZ_OK;
    }, NoRowEnd);
}

// ---- palette scan ----

void KroZDecolor::MapToCells(int e)
{
    _PAL_HIST& cell = m_Grid[CellOf(m_Palette[e].c)];
    m_Palette[e].next = cell.head;
    cell.head = e;
    ++cell.quota;
    ++cell.entries;
}

void KroZDecolor::AllocateQuotas()
{
    uint64_t total = 0;
    for (_PAL_HIST& cell : m_Grid) {
        if (cell.count != 0)
            cell.count = static_cast<uint32_t>(std::pow(static_cast<double>(cell.count), 0.7));
        total += cell.count;
    }
    uint32_t budget = 0;
    for (_PAL_BODY& entry : m_Palette) {
        budget += entry.kind == KIND_FREE;
        entry.weight = 0;
    }
    uint32_t sum = 0;
    for (_PAL_HIST& cell : m_Grid) {
        cell.quota = total == 0 ? 0 : static_cast<uint32_t>(uint64_t{budget} * cell.count / total);
        sum += cell.quota;
    }
    for (int e = 0; e < kPaletteSize; ++e) {
        _PAL_BODY& entry = m_Palette[e];
        if (entry.kind == KIND_FIXED)
            MapToCells(e);
        else if (entry.kind == KIND_SCANNED || entry.kind == KIND_MERGED)
            entry.kind = KIND_RESERVED;
    }
    if (sum < budget) {
        // Occupied cells by decreasing count, sorted by exchange from grid order.
        std::vector<int> order;
        for (int c = 0; c < kGrid * kGrid * kGrid; ++c)
            if (m_Grid[c].count != 0)
                order.push_back(c);
        for (size_t i = 0; i < order.size(); ++i)
            for (size_t j = i + 1; j < order.size(); ++j)
                if (m_Grid[order[j]].count > m_Grid[order[i]].count)
                    std::swap(order[i], order[j]);
        for (int c : order) {
            if (sum >= budget)
                break;
            if (m_Grid[c].quota == 0) {
                m_Grid[c].quota = 1;
                ++sum;
            }
        }
        while (sum < budget && !order.empty())
            for (int c : order) {
                if (sum >= budget)
                    break;
                ++m_Grid[c].quota;
                ++sum;
            }
    }
    m_nTotal = total;
    m_nBudget = static_cast<int32_t>(budget);
    m_bQuotaDone = true;
}

void KroZDecolor::add_weight(int e, const int32_t c[3], uint32_t w)
{
    _PAL_BODY& entry = m_Palette[e];
    const uint64_t W = entry.weight;
    const uint64_t total = W + w;
    if (total <= kStopMoving && total != 0)
        for (int k = 0; k < 3; ++k)
            entry.c[k] = static_cast<int32_t>((int64_t{c[k]} * w + int64_t{entry.c[k]} * static_cast<int64_t>(W) +
                                               static_cast<int64_t>(total / 2)) /
                                              static_cast<int64_t>(total));
    entry.weight = SaturatingAdd(entry.weight, w);
}

int KroZDecolor::get_min_length(int cell) const
{
    int best = INT_MAX;
    for (int a = m_Grid[cell].head; a != -1; a = m_Palette[a].next)
        for (int b = m_Palette[a].next; b != -1; b = m_Palette[b].next)
            if (m_Palette[a].kind == KIND_SCANNED || m_Palette[b].kind == KIND_SCANNED)
                best = std::min(best, color_len(m_Palette[a].c, m_Palette[b].c));
    // Without such a pair the merge distance stays.
    return best == INT_MAX ? m_Grid[cell].mergeDistance : best;
}

int KroZDecolor::compress(int cell)
{
    const int distance = m_Grid[cell].mergeDistance;
    int last = -1;
    for (int a = m_Grid[cell].head; a != -1; a = m_Palette[a].next)
        for (int b = m_Palette[a].next; b != -1; b = m_Palette[b].next) {
            _PAL_BODY& merged = m_Palette[b];
            if (merged.kind != KIND_SCANNED || color_len(m_Palette[a].c, merged.c) > distance)
                continue;
            add_weight(a, merged.c, merged.weight);
            merged.kind = KIND_MERGED;
            last = b;
        }
    return last;
}

void KroZDecolor::ScanPixel(const int32_t v[3], uint32_t w)
{
    const int at = CellOf(v);
    _PAL_HIST& cell = m_Grid[at];
    if (cell.quota == 0)
        return;
    int best = -1;
    int bestLength = INT_MAX;
    int spare = -1;
    for (int e = cell.head; e != -1; e = m_Palette[e].next) {
        const _PAL_BODY& entry = m_Palette[e];
        if (entry.kind == KIND_MERGED) {
            spare = e;
        } else if (entry.kind == KIND_FIXED || entry.kind == KIND_SCANNED) {
            const int length = color_len(entry.c, v);
            if (length <= cell.mergeDistance && length < bestLength) {
                best = e;
                bestLength = length;
            }
        }
    }
    auto take = [&](int e) { m_Palette[e] = {KIND_SCANNED, {v[0], v[1], v[2]}, w, m_Palette[e].next}; };
    if (best >= 0) {
        add_weight(best, v, w);
    } else if (static_cast<uint32_t>(cell.entries) < cell.quota) {
        const _PAL_BODY* free = std::find_if(m_Palette, m_Palette + kPaletteSize,
                                             [](const _PAL_BODY& entry) { return entry.kind == KIND_FREE; });
        if (free == m_Palette + kPaletteSize) {
            cell.quota = static_cast<uint32_t>(cell.entries);
            return;
        }
        const int e = static_cast<int>(free - m_Palette);
        m_Palette[e].next = cell.head;
        take(e);
        cell.head = e;
        ++cell.entries;
    } else if (spare >= 0) {
        take(spare);
    } else if (cell.quota == 1) {
        if (cell.head != -1)
            add_weight(cell.head, v, w);
    } else {
        cell.mergeDistance = get_min_length(at);
        const int last = compress(at);
        if (last >= 0)
            take(last);
    }
}

int16_t KroZDecolor::Scan(int width, int height) { return ScanWith(m_Read, width, height); }

int16_t KroZDecolor::ScanWith(const ReadFunc& read, int width, int height)
{
    if (!read)
        return KROZ_ERR_DECOLOR_NO_FUNC;
    if (!m_bQuotaDone)
        AllocateQuotas();
    return Walk(read, width, height, 1, [this](int, int, int w, const int32_t v[3]) -> int16_t {
        if (w != 0 && w != kTransparent)
            ScanPixel(v, static_cast<uint32_t>(w));
        return KROZ_OK;
    }, NoRowEnd);
}

// ---- mapping ----

bool KroZDecolor::SearchCell(int cell, const int32_t v[3], int& best, int& bestLength, bool& seen) const
{
    for (int e = m_Grid[cell].head; e != -1; e = m_Palette[e].next) {
        seen = true;
        const int length = color_len(m_Palette[e].c, v);
        if (length < bestLength) {
            best = e;
            bestLength = length;
            if (length <= m_nThreshold)
                return true;
        }
    }
    return false;
}

int KroZDecolor::GetNearest(int c0, int c1, int c2) const
{
    const int32_t v[3] = {std::clamp(c0, 0, m_Range[0] - 1), std::clamp(c1, 0, m_Range[1] - 1),
                          std::clamp(c2, 0, m_Range[2] - 1)};
    const int own = CellOf(v);
    int best = -1;
    int bestLength = INT_MAX;
    bool seen = false;
    for (int e = m_Grid[own].head; e != -1; e = m_Palette[e].next) {
        seen = true;
        const int length = color_len(m_Palette[e].c, v);
        if (length == 0)
            return e;
        if (length < bestLength) {
            best = e;
            bestLength = length;
        }
    }
    if (best >= 0 && bestLength <= m_nThreshold)
        return best;

    int start[3];
    for (int k = 0; k < 3; ++k)
        start[k] = std::max(kGrid * v[k] / m_Range[k] - 1, 0);
    for (int a0 = start[0]; a0 <= std::min(start[0] + 2, kGrid - 1); ++a0)
        for (int a1 = start[1]; a1 <= std::min(start[1] + 2, kGrid - 1); ++a1)
            for (int a2 = start[2]; a2 <= std::min(start[2] + 2, kGrid - 1); ++a2) {
                const int cell = (a0 * kGrid + a1) * kGrid + a2;
                if (cell != own && SearchCell(cell, v, best, bestLength, seen))
                    return best;
            }
    if (!seen)
        for (int e = 0; e < kPaletteSize; ++e) {
            const _PAL_BODY& entry = m_Palette[e];
            if (entry.kind != KIND_FIXED && entry.kind != KIND_SCANNED)
                continue;
            const int length = color_len(entry.c, v);
            if (length < bestLength) {
                best = e;
                bestLength = length;
                if (length <= m_nThreshold)
                    return best;
            }
        }
    return best >= 0 ? best : 0;
}

void KroZDecolor::Shown(int e, int32_t out[3]) const
{
    const _PAL_BODY& entry = m_Palette[e];
    if (m_nFormat == 0) {
        std::copy(entry.c, entry.c + 3, out);
        return;
    }
    static constexpr int kMasks[4][3] = {{0xFF, 0xFF, 0xFF}, {0xF8, 0xFC, 0xF8}, {0xF8, 0xF8, 0xF8}, {0xF0, 0xF0, 0xF0}};
    int rgb[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = m_Reverse[c][std::clamp(entry.c[c], 0, m_Range[c] - 1)] & kMasks[m_nFormat][c];
    ToGamma(rgb, out);
}

int16_t KroZDecolor::Decolor(int width, int height) { return DecolorWith(m_Read, m_Write, width, height); }

int16_t KroZDecolor::DecolorWith(const ReadFunc& read, const WriteFunc& write, int width, int height)
{
    if (!read || !write)
        return KROZ_ERR_DECOLOR_NO_FUNC;
    return m_nStrength == 0 ? MapNearest(read, write, width, height) : MapDiffused(read, write, width, height);
}

int16_t KroZDecolor::MapNearest(const ReadFunc& read, const WriteFunc& write, int width, int height)
{
    return Walk(read, width, height, 2, [&](int x, int y, int w, const int32_t v[3]) -> int16_t {
        const int index = w == kTransparent && m_nTransparent >= 0 ? m_nTransparent : GetNearest(v[0], v[1], v[2]);
        return write(x, y, index) == 0 ? int16_t{KROZ_OK} : int16_t{KROZ_ERR_DECOLOR_WRITE};
    }, NoRowEnd);
}

int16_t KroZDecolor::MapDiffused(const ReadFunc& read, const WriteFunc& write, int width, int height)
{
    struct Column {
        int64_t e[3];
        int status;
    };
    std::vector<Column> row;
    try {
        row.assign(static_cast<size_t>(std::max(width, 0)), Column{{0, 0, 0}, 0});
    } catch (const std::bad_alloc&) {
        return KROZ_ERR_NO_MEMORY;
    }
    auto add = [](int64_t* to, const int64_t* e, int64_t num, int64_t den) {
        for (int k = 0; k < 3; ++k)
            to[k] = std::clamp(to[k] + e[k] * num / den, -kErrorBound, kErrorBound);
    };
    // A row is read whole, each colour joining the error its column carries, then mapped left to right.
    auto gather = [&](int x, int, int w, const int32_t v[3]) -> int16_t {
        Column& column = row[static_cast<size_t>(x)];
        column.status = w;
        if (w != kTransparent || m_nTransparent < 0) {
            const int64_t colour[3] = {v[0], v[1], v[2]};
            add(column.e, colour, 1, 1);
        }
        return KROZ_OK;
    };
    auto diffuse = [&](int y) -> int16_t {
        int64_t carry[3] = {0, 0, 0};
        for (int x = 0; x < width; ++x) {
            Column& column = row[static_cast<size_t>(x)];
            const bool transparent = column.status == kTransparent && m_nTransparent >= 0;
            const int index = transparent ? m_nTransparent
                                          : GetNearest(static_cast<int>(column.e[0]), static_cast<int>(column.e[1]),
                                                       static_cast<int>(column.e[2]));
            if (write(x, y, index) != 0)
                return KROZ_ERR_DECOLOR_WRITE;
            if (transparent) {
                std::fill(column.e, column.e + 3, 0);
                std::fill(carry, carry + 3, 0);
                continue;
            }
            int32_t shown[3];
            Shown(index, shown);
            int64_t e[3];
            bool quiet = true;
            for (int k = 0; k < 3; ++k) {
                e[k] = column.e[k] - shown[k];
                if (std::abs(e[k]) <= m_nThreshold)
                    e[k] = 0;
                e[k] = e[k] * m_nStrength / 100;
                quiet = quiet && e[k] == 0 && carry[k] == 0;
            }
            if (quiet) {
                std::fill(column.e, column.e + 3, 0);
                continue;
            }
            Column* right = x + 1 < width ? &row[static_cast<size_t>(x) + 1] : nullptr;
            switch (m_nKernel) {
            case 0:
                if (right != nullptr)
                    add(right->e, e, 1, 2);
                for (int k = 0; k < 3; ++k)
                    column.e[k] = e[k] - e[k] / 2;
                break;
            case 1:
                if (right != nullptr)
                    add(right->e, e, 10, 27);
                std::fill(column.e, column.e + 3, 0);
                add(column.e, e, 10, 27);
                add(column.e, carry, 1, 1);
                for (int k = 0; k < 3; ++k)
                    carry[k] = e[k] - 2 * (e[k] * 10 / 27);
                break;
            default:
                if (right != nullptr)
                    add(right->e, e, 10, 34);
                std::fill(column.e, column.e + 3, 0);
                add(column.e, e, 10, 34);
                add(column.e, carry, 1, 1);
                if (x > 0)
                    add(row[static_cast<size_t>(x) - 1].e, e, 7, 34);
                for (int k = 0; k < 3; ++k)
                    carry[k] = e[k] - e[k] * 27 / 34;
                break;
            }
        }
        return KROZ_OK;
    };
    return Walk(read, width, height, 2, gather, diffuse);
}
