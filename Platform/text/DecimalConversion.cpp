#include "DecimalConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxFloatDigits = 17;   // enough to round-trip any double
constexpr int kMaxFixedDigits = 34;

void SetSig(decimal* d, const std::string& digits)
{
    const size_t n = std::min<size_t>(digits.size(), SIGDIGLEN);
    std::memcpy(d->sig.text, digits.data(), n);
    d->sig.length = static_cast<unsigned char>(n);
}

// Significand digits and exponent of |x| with the given number of significant digits.
void ToFloating(double ax, int nDigits, decimal* d)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", nDigits - 1, ax);
    std::string digits;
    const char* p = buf;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p != '.')
            digits.push_back(*p);
    }
    const int e10 = *p == 'e' ? std::atoi(p + 1) : 0;
    SetSig(d, digits);
    d->exp = static_cast<short>(e10 - (static_cast<int>(digits.size()) - 1));
}

}  // namespace

void num2dec(const decform* f, double x, decimal* d)
{
    *d = decimal{};
    d->sgn = std::signbit(x) ? 1 : 0;
    if (std::isnan(x)) {
        SetSig(d, "N");
        return;
    }
    if (std::isinf(x)) {
        SetSig(d, "I");
        return;
    }
    const double ax = std::fabs(x);
    if (f->style != FIXEDDECIMAL) {
        ToFloating(ax, std::clamp<int>(f->digits, 1, kMaxFloatDigits), d);
        return;
    }

    const int nFraction = std::clamp<int>(f->digits, 0, kMaxFixedDigits);
    char buf[DECSTROUTLEN * 8];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", nFraction, ax);
    std::string digits;
    if (n > 0 && static_cast<size_t>(n) < sizeof buf) {
        for (const char* p = buf; *p != '\0'; ++p) {
            if (*p != '.')
                digits.push_back(*p);
        }
    }
    const size_t firstNonZero = digits.find_first_not_of('0');
    if (digits.empty() || digits.size() - std::min(firstNonZero, digits.size()) > SIGDIGLEN) {
        ToFloating(ax, SIGDIGLEN, d);
        return;
    }
    SetSig(d, firstNonZero == std::string::npos ? std::string("0") : digits.substr(firstNonZero));
    d->exp = static_cast<short>(-nFraction);
}

void dec2str(const decform* f, const decimal* d, char* s)
{
    std::string out = d->sgn ? "-" : "";
    const std::string sig(reinterpret_cast<const char*>(d->sig.text),
                          std::min<size_t>(d->sig.length, SIGDIGLEN));
    const int len = static_cast<int>(sig.size());

    if (sig == "N" || sig == "I" || sig.empty()) {
        out += sig == "I" ? "INF" : "NAN";
    } else {
        std::string fixed;
        if (f->style == FIXEDDECIMAL) {
            const int pointAt = len + d->exp;   // digits before the point
            if (d->exp >= 0) {
                fixed = sig + std::string(static_cast<size_t>(d->exp), '0');
            } else if (pointAt > 0) {
                fixed = sig.substr(0, static_cast<size_t>(pointAt)) + "." + sig.substr(static_cast<size_t>(pointAt));
            } else {
                fixed = "0." + std::string(static_cast<size_t>(-pointAt), '0') + sig;
            }
        }
        if (!fixed.empty() && out.size() + fixed.size() < DECSTROUTLEN) {
            out += fixed;
        } else {
            out += sig.substr(0, 1);
            if (len > 1)
                out += "." + sig.substr(1);
            const int e10 = d->exp + len - 1;
            out += (e10 < 0 ? "e-" : "e+") + std::to_string(std::abs(e10));
        }
    }
    const size_t n = std::min<size_t>(out.size(), DECSTROUTLEN - 1);
    std::memcpy(s, out.data(), n);
    s[n] = '\0';
}
