// HSV and HSL members of KroZColor.

#include "KroZColor.h"

#include "KroZStatus.h"

#include <algorithm>
#include <cmath>

namespace {
// a * b for bytes, from the product table.
int Mul(int a, int b) { return KroZSpeed::m_MulTbl[static_cast<size_t>(a)][static_cast<size_t>(b)]; }

// Which of the six hue segments (or grey, 0) an ordered triple lies in: 2 [R < G] + [B < R] + 4 [G < B].
template <class T>
int HueCase(T b, T g, T r)
{
    return 2 * (r < g) + (b < r) + 4 * (g < b);
}

template <class Convert>
int16_t ConvertRun(const uint8_t* src, uint8_t* dst, int count, int pixelSize, Convert convert)
{
    if (pixelSize != 3 && pixelSize != 4)
        return KROZ_ERR_OUT_OF_RANGE;
    for (int i = 0; i < count; ++i, src += pixelSize, dst += pixelSize) {
        const uint8_t in[3] = {src[0], src[1], src[2]};
        convert(in, dst);
        if (pixelSize == 4)
            dst[3] = src[3];
    }
    return KROZ_OK;
}

template <class Convert>
int16_t ConvertInPlace(uint8_t* pixels, int count, int step, Convert convert)
{
    for (int i = 0; i < count; ++i, pixels += step) {
        const uint8_t in[3] = {pixels[0], pixels[1], pixels[2]};
        convert(in, pixels);
    }
    return KROZ_OK;
}

void ToHSV(const uint8_t* bgr, uint8_t* hsv) { KroZColor::BGR2HSV(bgr[0], bgr[1], bgr[2], &hsv[0], &hsv[1], &hsv[2]); }
void ToBGR(const uint8_t* hsv, uint8_t* bgr) { KroZColor::HSV2BGR(hsv[0], hsv[1], hsv[2], &bgr[0], &bgr[1], &bgr[2]); }

void Lookup(uint8_t* p, const uint8_t* t0, const uint8_t* t1, const uint8_t* t2)
{
    p[0] = t0[p[0]];
    p[1] = t1[p[1]];
    p[2] = t2[p[2]];
}

// HSL: factor of one channel on the mid-lightness plane, brought to lightness l.
double ToLightness(double factor, double l) { return l < 0.5 ? 2.0 * l * factor : factor + (1.0 - factor) * 2.0 * (l - 0.5); }
}

// ---- floating point HSV ----

void KroZColor::BGR2HSV_FLT64(double b, double g, double r, double* h, double* s, double* v)
{
    switch (2 * (g > r) + (b < r) + 4 * (b > g)) {
    case 1: *h = (g - b) / (r - b) / 6; *s = (r - b) / r; *v = r; break;
    case 2: *h = 1.0 / 3 + (b - r) / (g - r) / 6; *s = (g - r) / g; *v = g; break;
    case 3: *h = 1.0 / 3 - (r - b) / (g - b) / 6; *s = (g - b) / g; *v = g; break;
    case 4: *h = 2.0 / 3 + (r - g) / (b - g) / 6; *s = (b - g) / b; *v = b; break;
    case 5: *h = 1 - (b - g) / (r - g) / 6; *s = (r - g) / r; *v = r; break;
    case 6: *h = 2.0 / 3 - (g - r) / (b - r) / 6; *s = (b - r) / b; *v = b; break;
    default: *h = 0; *s = 0; *v = r; break;
    }
}

void KroZColor::HSV2BGR_FLT64(double h, double s, double v, double* b, double* g, double* r)
{
    if (s == 0.0) {
        *b = *g = *r = v;
        return;
    }
    const double c = s * v;
    const double m = v - c;
    if (h <= 1.0 / 6) {
        *r = v; *g = m + 6 * h * c; *b = m;
    } else if (h < 1.0 / 3) {
        *r = m + 6 * (1.0 / 3 - h) * c; *g = v; *b = m;
    } else if (h <= 0.5) {
        *r = m; *g = v; *b = m + 6 * (h - 1.0 / 3) * c;
    } else if (h < 2.0 / 3) {
        *r = m; *g = m + 6 * (2.0 / 3 - h) * c; *b = v;
    } else if (h <= 5.0 / 6) {
        *r = m + 6 * (h - 2.0 / 3) * c; *g = m; *b = v;
    } else {
        *r = v; *g = m; *b = m + 6 * (1 - h) * c;
    }
}

// ---- 16-bit HSV ----

void KroZColor::BGR2HSV16(uint16_t b16, uint16_t g16, uint16_t r16, uint16_t* h, uint16_t* s, uint16_t* v)
{
    const uint32_t b = b16;
    const uint32_t g = g16;
    const uint32_t r = r16;
    uint32_t hue = 0;
    uint32_t top = r;
    uint32_t bottom = r;
    switch (HueCase(b, g, r)) {
    case 1: hue = 10923 * (g - b) / (r - b); top = r; bottom = b; break;
    case 2: hue = 21845 + 10923 * (b - r) / (g - r); top = g; bottom = r; break;
    case 3: hue = 21845 - 10922 * (r - b) / (g - b); top = g; bottom = b; break;
    case 4: hue = 43690 + 10923 * (r - g) / (b - g); top = b; bottom = g; break;
    case 5: hue = 65535 - 10922 * (b - g) / (r - g); top = r; bottom = g; break;
    case 6: hue = 43690 - 10922 * (g - r) / (b - r); top = b; bottom = r; break;
    default: break;
    }
    *h = static_cast<uint16_t>(hue);
    *s = static_cast<uint16_t>(top == bottom ? 0 : 65535 * (top - bottom) / top);
    *v = static_cast<uint16_t>(top);
}

void KroZColor::HSV2BGR16(uint16_t h16, uint16_t s16, uint16_t v16, uint16_t* b, uint16_t* g, uint16_t* r)
{
    const uint32_t h = h16;
    const uint32_t v = v16;
    if (s16 == 0) {
        *b = *g = *r = v16;
        return;
    }
    const uint32_t c = (v * s16 + 65534) / 65535;
    const uint32_t m = v - c;
    uint32_t R, G, B;
    if (h <= 10923) {
        R = v; G = m + (c * h + 10922) / 10923; B = m;
    } else if (h <= 21844) {
        R = m + (c * (21845 - h) + 10921) / 10922; G = v; B = m;
    } else if (h <= 32768) {
        R = m; G = v; B = m + (c * (h - 21845) + 10922) / 10923;
    } else if (h <= 43689) {
        R = m; G = m + (c * (43690 - h) + 10921) / 10922; B = v;
    } else if (h <= 54613) {
        R = m + (c * (h - 43690) + 10922) / 10923; G = m; B = v;
    } else {
        R = v; G = m; B = m + (c * (65535 - h) + 10921) / 10922;
    }
    *b = static_cast<uint16_t>(B);
    *g = static_cast<uint16_t>(G);
    *r = static_cast<uint16_t>(R);
}

// ---- 8-bit HSV ----

void KroZColor::BGR2HSV(uint8_t b, uint8_t g, uint8_t r, uint8_t* h, uint8_t* s, uint8_t* v)
{
    int hue = 0;
    int top = r;
    int bottom = r;
    switch (HueCase(b, g, r)) {
    case 1: hue = Mul(43, g - b) / (r - b); top = r; bottom = b; break;
    case 2: hue = 85 + Mul(43, b - r) / (g - r); top = g; bottom = r; break;
    case 3: hue = 85 - Mul(42, r - b) / (g - b); top = g; bottom = b; break;
    case 4: hue = 170 + Mul(43, r - g) / (b - g); top = b; bottom = g; break;
    case 5: hue = 255 - Mul(42, b - g) / (r - g); top = r; bottom = g; break;
    case 6: hue = 170 - Mul(42, g - r) / (b - r); top = b; bottom = r; break;
    default: break;
    }
    *h = static_cast<uint8_t>(hue);
    *s = static_cast<uint8_t>(top == bottom ? 0 : Mul(255, top - bottom) / top);
    *v = static_cast<uint8_t>(top);
}

void KroZColor::HSV2BGR(uint8_t hue, uint8_t sat, uint8_t val, uint8_t* b, uint8_t* g, uint8_t* r)
{
    if (sat == 0) {
        *b = *g = *r = val;
        return;
    }
    const int h = hue;
    const int v = val;
    // Floor of S V / 255; KroZSpeed's divide table rounds up and would shift every hue.
    const int c = Mul(sat, val) / 255;
    const int m = v - c;
    int R, G, B;
    if (h <= 43) {
        R = v; G = m + (Mul(h, c) + 42) / 43; B = m;
    } else if (h <= 84) {
        R = m + (Mul(85 - h, c) + 41) / 42; G = v; B = m;
    } else if (h <= 128) {
        R = m; G = v; B = m + (Mul(h - 85, c) + 42) / 43;
    } else if (h <= 169) {
        R = m; G = m + (Mul(170 - h, c) + 41) / 42; B = v;
    } else if (h <= 213) {
        R = m + (Mul(h - 170, c) + 42) / 43; G = m; B = v;
    } else {
        R = v; G = m; B = m + (Mul(255 - h, c) + 41) / 42;
    }
    *b = static_cast<uint8_t>(B);
    *g = static_cast<uint8_t>(G);
    *r = static_cast<uint8_t>(R);
}

int16_t KroZColor::BGR2HSV(const uint8_t* src, uint8_t* dst, int count, int pixelSize)
{
    return ConvertRun(src, dst, count, pixelSize, ToHSV);
}

int16_t KroZColor::BGR2HSV(uint8_t* pixels, int count, int step) { return ConvertInPlace(pixels, count, step, ToHSV); }

int16_t KroZColor::HSV2BGR(const uint8_t* src, uint8_t* dst, int count, int pixelSize)
{
    return ConvertRun(src, dst, count, pixelSize, ToBGR);
}

int16_t KroZColor::HSV2BGR(uint8_t* pixels, int count, int step) { return ConvertInPlace(pixels, count, step, ToBGR); }

int16_t KroZColor::HSV2RGB(uint8_t* pixels, int count, int step)
{
    return ConvertInPlace(pixels, count, step,
                          [](const uint8_t* hsv, uint8_t* rgb) { HSV2BGR(hsv[0], hsv[1], hsv[2], &rgb[2], &rgb[1], &rgb[0]); });
}

int16_t KroZColor::BGR2HSVwithHSVTbl(uint8_t* pixels, const uint8_t* tblH, const uint8_t* tblS, const uint8_t* tblV,
                                     int count, int step)
{
    return ConvertInPlace(pixels, count, step, [&](const uint8_t* bgr, uint8_t* out) {
        ToHSV(bgr, out);
        Lookup(out, tblH, tblS, tblV);
    });
}

int16_t KroZColor::HSV2BGRwithHSVTbl(uint8_t* pixels, const uint8_t* tblH, const uint8_t* tblS, const uint8_t* tblV,
                                     int count, int step)
{
    return ConvertInPlace(pixels, count, step, [&](const uint8_t* hsv, uint8_t* out) {
        uint8_t mapped[3] = {hsv[0], hsv[1], hsv[2]};
        Lookup(mapped, tblH, tblS, tblV);
        ToBGR(mapped, out);
    });
}

int16_t KroZColor::BGR2BGRwithHSVTbl(uint8_t* pixels, const uint8_t* tblH, const uint8_t* tblS, const uint8_t* tblV,
                                     int count, int step)
{
    return ConvertInPlace(pixels, count, step, [&](const uint8_t* bgr, uint8_t* out) {
        uint8_t hsv[3];
        ToHSV(bgr, hsv);
        Lookup(hsv, tblH, tblS, tblV);
        ToBGR(hsv, out);
    });
}

// ---- floating point HSL ----

void KroZColor::BGRtoHSL(double b, double g, double r, double* h, double* s, double* l)
{
    const double mx = std::max({b, g, r});
    const double mn = std::min({b, g, r});
    const double L = (mx + mn) / 2;
    *l = L;
    *h = 1.0;
    *s = 0.0;
    if (mx == mn)
        return;
    auto toMid = [L](double x) { return L < 0.5 ? x / (2 * L) : (x + 1 - 2 * L) / (2 * (1 - L)); };
    const double bm = toMid(b);
    const double gm = toMid(g);
    const double rm = toMid(r);
    const double mxm = std::max({bm, gm, rm});
    const double mnm = std::min({bm, gm, rm});
    if (mxm == mnm || mxm == 0.5 || mnm == 0.5)
        return;
    const double S = ((2 * mxm - 1) + (1 - 2 * mnm)) / 2;
    const double B = (bm - 0.5) / S + 0.5;
    const double G = (gm - 0.5) / S + 0.5;
    const double R = (rm - 0.5) / S + 0.5;
    double degrees;
    if (R >= G && R >= B)
        degrees = G > B ? 60 * G : 360 - 60 * B;
    else if (G >= R && G >= B)
        degrees = R > B ? 120 - 60 * R : 120 + 60 * B;
    else
        degrees = G > R ? 240 - 60 * G : 240 + 60 * R;
    *h = degrees / 360;
    *s = S;
}

void KroZColor::HSLtoBGR(double h, double s, double l, double* b, double* g, double* r)
{
    const double t = 1 - s;
    const double grey = 0.5 * t;
    const double full = 1 - 0.5 * t;
    double a = 360 * h;
    // Hues wrap onto (0, 360] so that a full turn stays on the last sextant's edge; a hue below
    // 0 or not finite has no sextant.
    int n = -1;
    if (std::isfinite(a) && a >= 0) {
        if (a > 360) {
            a = std::fmod(a, 360.0);
            if (a == 0)
                a = 360;
        }
        n = static_cast<int>(a / 60);
    }
    auto mid = [t](double base) { return base + (0.5 - base) * t; };
    double R = grey, G = grey, B = grey;
    switch (n) {
    case 0: R = full; G = mid(a / 60); B = grey; break;
    case 1: R = mid((120 - a) / 60); G = full; B = grey; break;
    case 2: R = grey; G = full; B = mid((a - 120) / 60); break;
    case 3: R = grey; G = mid((240 - a) / 60); B = full; break;
    case 4: R = mid((a - 240) / 60); G = grey; B = full; break;
    case 5:
    case 6: R = full; G = grey; B = mid((360 - a) / 60); break;
    default: break;
    }
    *b = ToLightness(B, l);
    *g = ToLightness(G, l);
    *r = ToLightness(R, l);
}

// ---- 8-bit HSL ----

void KroZColor::BGRtoHSL8U(uint8_t b8, uint8_t g8, uint8_t r8, uint8_t* h, uint8_t* s, uint8_t* l)
{
    const int mx = std::max({b8, g8, r8});
    const int mn = std::min({b8, g8, r8});
    const int sum = mx + mn;
    *h = 0;
    *s = 0;
    if (sum == 0 || sum == 510) {
        *l = static_cast<uint8_t>(sum / 2);
        return;
    }
    *l = static_cast<uint8_t>((sum + 1) / 2);
    auto toMid = [sum](int x) { return sum <= 254 ? 255 * x / sum : (255 * (x - sum) + 65025) / (510 - sum); };
    const int bm = toMid(b8);
    const int gm = toMid(g8);
    const int rm = toMid(r8);
    const int mxm = std::max({bm, gm, rm});
    const int mnm = std::min({bm, gm, rm});
    if (mxm == mnm || mxm == 128 || mnm == 128)
        return;
    const int d = 2 * (mxm - mnm);
    const int B = (1020 * bm - 130560) / d + 256;
    const int G = (1020 * gm - 130560) / d + 256;
    const int R = (1020 * rm - 130560) / d + 256;
    int hue;
    if (R >= G && R >= B)
        hue = G > B ? (1 + 43 * G / 255) / 2 : (513 - 43 * B / 255) / 2;
    else if (G >= B)
        hue = R > B ? (171 - 42 * R / 255) / 2 : (171 + 43 * B / 255) / 2;
    else
        hue = G > R ? (343 - 43 * G / 255) / 2 : (343 + 42 * R / 255) / 2;
    while (hue > 255)
        hue -= 256;
    *h = static_cast<uint8_t>(std::max(hue, 0));
    *s = static_cast<uint8_t>(std::clamp(mxm - mnm, 0, 255));
}

void KroZColor::HSLtoBGR8U(uint8_t hue, uint8_t sat, uint8_t light, uint8_t* b, uint8_t* g, uint8_t* r)
{
    const int H = hue;
    int f;
    if (H < 43)
        f = 255 * H / 43;
    else if (H < 85)
        f = 255 * (85 - H) / 42;
    else if (H < 128)
        f = 255 * (H - 85) / 43;
    else if (H < 171)
        f = 255 * (171 - H) / 43;
    else if (H < 213)
        f = 255 * (H - 171) / 42;
    else
        f = 255 * (256 - H) / 43;
    const int t = 255 - sat;
    const int p = 510 * f;
    const int largest = 130050 - 255 * t;
    const int smallest = 255 * t;
    const int middle = (255 - p / 255) * t + p;
    int R, G, B;
    if (H < 43) {
        R = largest; G = middle; B = smallest;
    } else if (H < 85) {
        G = largest; R = middle; B = smallest;
    } else if (H < 128) {
        G = largest; B = middle; R = smallest;
    } else if (H < 171) {
        B = largest; G = middle; R = smallest;
    } else if (H < 213) {
        B = largest; R = middle; G = smallest;
    } else {
        R = largest; B = middle; G = smallest;
    }
    const int twoL = 2 * light;
    auto toLevel = [twoL](int X) {
        const int level = twoL <= 255 ? (X * twoL / 255 + 255) / 510 : (X + (130050 - X) * (twoL - 256) / 255 + 255) / 510;
        return static_cast<uint8_t>(std::clamp(level, 0, 255));
    };
    *b = toLevel(B);
    *g = toLevel(G);
    *r = toLevel(R);
}
