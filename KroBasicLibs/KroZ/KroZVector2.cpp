#include "KroZVector2.h"

#include "KroZMath.h"
#include "KroZNumberText.h"

#include <cmath>
#include <numbers>
#include <string>

static_assert(sizeof(_KROZVECTOR2) == 16, "the stored record is two doubles");

namespace {

constexpr const char* kDefaultFormat = "(%8.3f, %8.3f)";

double FoldHalfTurn(double a)
{
    if (a > std::numbers::pi / 2)
        return a - std::numbers::pi;
    if (a < -std::numbers::pi / 2)
        return a + std::numbers::pi;
    return a;
}

} // namespace

double KroZVector2::Length() const
{
    return std::sqrt(x * x + y * y);
}

double KroZVector2::Xang() const
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    return std::atan2(y, x);
}

double KroZVector2::XangMin() const
{
    if (Length() == 0.0)
        return 0.0;
    return FoldHalfTurn(std::atan2(y, x));
}

double KroZVector2::YangMin() const
{
    if (Length() == 0.0)
        return 0.0;
    return FoldHalfTurn(std::atan2(-x, y));
}

double KroZVector2::XYangMin() const
{
    const double ax = XangMin();
    const double ay = YangMin();
    return std::fabs(ay) < std::fabs(ax) ? ay : ax;
}

KroZVector2 KroZVector2::ConvRectangular2Polar(const _KROZVECTOR2& v)
{
    const KroZVector2 w(v);
    return {w.Length(), w.Xang()};
}

bool KroZVector2::IsExistOnLine(const _KROZVECTOR2& a, const _KROZVECTOR2& p, const _KROZVECTOR2& b)
{
    KroZVector2 d = KroZVector2(b) - a;
    const double len = d.Length();
    if (len != 0.0)
        d = d * (1.0 / len);
    const KroZVector2 ap = KroZVector2(p) - a;
    const KroZVector2 e = ap - d * ap.Dot(d);
    return e.Length() <= KroZMath::m_allowance;
}

bool KroZVector2::IsSameAllowance(const _KROZVECTOR2& b) const
{
    return (*this - b).Length() <= Length() * KroZMath::m_allowance;
}

int KroZVector2::FormatStr(void* buffer, size_t size, const void* format) const
{
    const double values[2] = {x, y};
    std::string text;
    if (!KroZNumberText::Format(&text, format ? static_cast<const char*>(format) : kDefaultFormat, values, 2)) {
        KroZNumberText::CopyOut(text, buffer, size);
        return -1;
    }
    return KroZNumberText::CopyOut(text, buffer, size);
}

KroZString KroZVector2::FormatString(const void* format) const
{
    const double values[2] = {x, y};
    std::string text;
    KroZNumberText::Format(&text, format ? static_cast<const char*>(format) : kDefaultFormat, values, 2);
    return KroZString(text.c_str());
}
