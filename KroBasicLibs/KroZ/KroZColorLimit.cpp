#include "KroZColorLimit.h"

#include <algorithm>

namespace {

using i64 = int64_t;
using i128 = __int128;

int Narrow(i128 v)
{
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int>(v));
}

i64 Abs(i64 v) { return v < 0 ? -v : v; }

// Moves x and y so that wx*x + wy*y stays and (ref - x) : (ref - y) becomes dx : dy, at a
// strength in 1/256; then clamps them (to 0..max when bUpper, else to at least 0) and hands what
// one clamp removed to the other channel.
void HueStep(bool bUpper, i64 ref, i64& x, i64& y, i64 wx, i64 wy, i64 dx, i64 dy, i64 max, i64 strength)
{
    // Distances and levels of 32-bit inputs make products beyond 64 bits.
    const i128 den = static_cast<i128>(dy) * wy + static_cast<i128>(dx) * wx;
    if (den == 0 || wx == 0 || wy == 0)
        return;
    const i128 num = static_cast<i128>(dy) * wy * (ref - x) - static_cast<i128>(dx) * wy * (ref - y);
    i64 t = Narrow(num / den);
    t = t * strength / 256;
    const i64 x1 = x + t;
    const i64 y1 = y + (-t * wx) / wy;
    auto clamp = [&](i64 v) { return bUpper ? std::clamp<i64>(v, 0, max) : std::max<i64>(v, 0); };
    const i64 ex = x1 - clamp(x1);
    const i64 ey = y1 - clamp(y1);
    x = clamp(x1);
    y = clamp(y1);
    if (ex == 0 && ey == 0)
        return;
    if (Abs(ex) < Abs(ey))
        x = clamp(x1 + ey * wy / wx);
    else
        y = clamp(y1 + ex * wx / wy);
}

void ConvFixH4ClipMax(i64 ref, i64& x, i64& y, i64 wx, i64 wy, i64 dx, i64 dy, i64 max, i64 strength)
{
    HueStep(true, ref, x, y, wx, wy, dx, dy, max, strength);
}

void ConvFixH4ClipGammut(i64& x, i64& y, i64 wx, i64 wy, i64 dx, i64 dy, i64 strength)
{
    HueStep(false, 0, x, y, wx, wy, dx, dy, 0, strength);
}

// After a pair was clipped: the one that was farther out (b when bRefIsB) is the reference, the
// other one and c take the hue step.
void HueAfterPair(bool bUpper, bool bRefIsB, i64& a, i64& b, i64& c, i64 a0, i64 b0, i64 c0, i64 wa, i64 wb, i64 wc,
                  i64 max, i64 strength)
{
    const i64 ref0 = bRefIsB ? b0 : a0;
    i64& other = bRefIsB ? a : b;
    const i64 other0 = bRefIsB ? a0 : b0;
    const i64 wOther = bRefIsB ? wa : wb;
    if (bUpper)
        ConvFixH4ClipMax(max, other, c, wOther, wc, ref0 - other0, ref0 - c0, max, strength);
    else
        ConvFixH4ClipGammut(other, c, wOther, wc, ref0 - other0, ref0 - c0, strength);
}

// a and b are below 0; c is the third channel.
void ClipGammut2(i64& a, i64& b, i64& c, i64 wa, i64 wb, i64 wc, i64 lumStrength, i64 hueStrength)
{
    const i64 a0 = a, b0 = b, c0 = c;
    const bool bRefIsB = b0 < a0;
    a = 0;
    b = 0;
    if (lumStrength >= 1) {
        c += ((wa * a0 + wb * b0) * lumStrength / 256) / wc;
        if (c < 0) {
            c = 0;
            return;
        }
    }
    if (hueStrength >= 1)
        HueAfterPair(false, bRefIsB, a, b, c, a0, b0, c0, wa, wb, wc, 0, hueStrength);
}

i64 RaiseAll(i64 max, i64 excess, i64 highestFact, i64 divisor)
{
    return std::min<i64>(0xFFFF, max + excess * highestFact / divisor);
}

// a and b are above max; c is the third channel.
void ClipMax2(i64& a, i64& b, i64& c, i64 wa, i64 wb, i64 wc, i64 max, i64 lumStrength, i64 hueStrength,
              i64 highestFact)
{
    const i64 a0 = a, b0 = b, c0 = c;
    const bool bRefIsB = a0 < b0;
    a = max;
    b = max;
    if (lumStrength >= 1) {
        c += (((a0 - max) * wa + (b0 - max) * wb) * lumStrength / 256) / wc;
        if (c > max) {
            if (highestFact > 0)
                a = b = c = RaiseAll(max, highestFact * wc * (c - max), 1, (wa + wb + wc) * 16);
            else
                c = max;
            return;
        }
    }
    if (hueStrength >= 1)
        HueAfterPair(true, bRefIsB, a, b, c, a0, b0, c0, wa, wb, wc, max, hueStrength);
}

constexpr i64 kLumWeight[3] = {2, 5, 3};

// Negative channels are lifted at full strength with the luminance weights.
void LiftNegative(i64 v[3])
{
    const bool neg[3] = {v[0] < 0, v[1] < 0, v[2] < 0};
    const int count = neg[0] + neg[1] + neg[2];
    if (count == 0)
        return;
    if (count == 3) {
        v[0] = v[1] = v[2] = 0;
        return;
    }
    if (count == 2) {
        if (neg[0] && neg[1])
            ClipGammut2(v[1], v[0], v[2], 5, 2, 3, 256, 256);
        else if (neg[0] && neg[2])
            ClipGammut2(v[0], v[2], v[1], 2, 3, 5, 256, 256);
        else
            ClipGammut2(v[2], v[1], v[0], 3, 5, 2, 256, 256);
        return;
    }
    const int k = neg[0] ? 0 : (neg[1] ? 1 : 2);
    const int ii = (k + 1) % 3;
    const int jj = (k + 2) % 3;
    const i64 wk = kLumWeight[k], wi = kLumWeight[ii], wj = kLumWeight[jj];
    const i64 k0 = v[k], i0 = v[ii], j0 = v[jj];
    i64& i = v[ii];
    i64& j = v[jj];
    const i64 d = wk * k0;
    v[k] = 0;
    const i64 di = d * wi / (wi * wi + wj * wj);
    i = i0 + di;
    if (i < 0) {
        i = 0;
        j = j0 + (d + wi * i0) / wj;
        if (j < 0) {
            j = 0;
            return;
        }
    } else {
        const i64 rem = d - wi * di;
        j = j0 + rem / wj;
        if (j < 0) {
            j = 0;
            i += (rem + wj * j0) / wi;
            if (i < 0) {
                i = 0;
                return;
            }
        }
    }
    ConvFixH4ClipGammut(i, j, wi, wj, k0 - i0, k0 - j0, 256);
}

void LimitAboveMax(i64 v[3], i64 max, i64 lumFact, i64 hueFact, i64 highestFact)
{
    const bool over[3] = {v[0] > max, v[1] > max, v[2] > max};
    const int count = over[0] + over[1] + over[2];
    if (count == 0)
        return;
    if (lumFact < 1 && hueFact < 1) {
        for (int c = 0; c < 3; ++c)
            v[c] = std::min(v[c], max);
        return;
    }
    if (count == 3) {
        if (lumFact < 1 || highestFact < 1) {
            v[0] = v[1] = v[2] = max;
            return;
        }
        const i64 e = (v[0] + v[1] + v[2] - 3 * max) * lumFact / 256;
        v[0] = v[1] = v[2] = RaiseAll(max, e, highestFact, 48);
        return;
    }
    if (count == 2) {
        if (over[0] && over[1])
            ClipMax2(v[0], v[1], v[2], 1, 1, 1, max, lumFact, hueFact, highestFact);
        else if (over[0] && over[2])
            ClipMax2(v[0], v[2], v[1], 1, 1, 1, max, lumFact, hueFact, highestFact);
        else
            ClipMax2(v[2], v[1], v[0], 1, 1, 1, max, lumFact, hueFact, highestFact);
        return;
    }
    const int k = over[0] ? 0 : (over[1] ? 1 : 2);
    i64& i = v[(k + 1) % 3];
    i64& j = v[(k + 2) % 3];
    const i64 k0 = v[k], i0 = i, j0 = j;
    v[k] = max;
    if (lumFact >= 1) {
        const i64 e = (k0 - max) * lumFact / 256;
        const i64 h = e / 2;
        i64* pSaturated = nullptr;
        i += h;
        if (i > max) {
            j += (e - h) + (i - max);
            i = max;
            if (j > max)
                pSaturated = &j;
        } else {
            j += e - h;
            if (j > max) {
                i += j - max;
                j = max;
                if (i > max)
                    pSaturated = &i;
            }
        }
        if (pSaturated != nullptr) {
            if (highestFact > 0)
                v[0] = v[1] = v[2] = RaiseAll(max, *pSaturated - max, highestFact, 48);
            else
                *pSaturated = max;
            return;
        }
    }
    if (hueFact >= 1)
        ConvFixH4ClipMax(max, i, j, 1, 1, k0 - i0, k0 - j0, max, hueFact);
}

void LimitEx(int* p0, int* p1, int* p2, int maxValue, int lumFact, int hueFactor)
{
    // A negative compression would pull a channel below the limit and the shares below 0.
    const i64 hueFact = std::max(hueFactor, 0);
    const i64 max = maxValue;
    i64 v[3] = {std::max(*p0, 0), std::max(*p1, 0), std::max(*p2, 0)};
    const int over = (v[0] > max) + (v[1] > max) + (v[2] > max);
    if (over == 3) {
        v[0] = v[1] = v[2] = max;
    } else if (over > 0) {
        i64 total = 0;
        for (i64& c : v) {
            if (c > max) {
                total += lumFact > 0 ? max + (c - max) * lumFact / 256 : max;
                if (hueFact != 256)
                    c = max + (c - max) * hueFact / 256;
            } else {
                total += c;
            }
        }
        const i64 s = total - 2 * max;
        const int k = (v[2] >= v[0] && v[2] >= v[1]) ? 2 : (v[0] > v[1] ? 0 : 1);
        const int ii = (k + 1) % 3;
        const int jj = (k + 2) % 3;
        const i64 kv = v[k], iv = v[ii], jv = v[jj];
        const i64 d = 2 * kv - iv - jv;
        if (d != 0) {
            const i128 shareI = (static_cast<i128>(kv - iv) * s + static_cast<i128>(kv - jv) * max) / d;
            const i128 shareJ = (static_cast<i128>(kv - jv) * s + static_cast<i128>(kv - iv) * max) / d;
            v[ii] = static_cast<i64>(std::min<i128>(max, shareI));
            v[jj] = static_cast<i64>(std::min<i128>(max, shareJ));
            v[k] = max;
        }
    }
    *p0 = Narrow(v[0]);
    *p1 = Narrow(v[1]);
    *p2 = Narrow(v[2]);
}

}  // namespace

void KroZColorLimit::LimitForHueSaveEx4(int& c0, int& c1, int& c2, int max, int luminanceFact, int hueFact,
                                        int highestFact)
{
    i64 v[3] = {c0, c1, c2};
    LiftNegative(v);
    LimitAboveMax(v, max, luminanceFact, hueFact, highestFact);
    c0 = Narrow(v[0]);
    c1 = Narrow(v[1]);
    c2 = Narrow(v[2]);
}

void KroZColorLimit::LimitForHueSaveEx(int* c0, int* c1, int* c2, int max, int luminanceFact, int hueFact)
{
    LimitEx(c0, c1, c2, max, luminanceFact, hueFact);
}

void KroZColorLimit::LimitForHueSaveEx_HS(int* c0, int* c1, int* c2, int max, int luminanceFact, int hueFact)
{
    const auto inRange = [max](int v) { return v >= 0 && v <= max; };
    if (inRange(*c0) && inRange(*c1) && inRange(*c2))
        return;
    LimitEx(c0, c1, c2, max, luminanceFact, hueFact);
}
