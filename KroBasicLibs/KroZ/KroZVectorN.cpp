#include "KroZVectorN.h"

#include "KroZMath.h"
#include "KroZNumberText.h"

#include <cmath>
#include <algorithm>
#include <utility>

namespace {

constexpr double kPivotFloor = 1e-100;
constexpr const char* kFramedFormat = "%8.3f";
constexpr const char* kTabFormat = "%.10g";

const char* CheckedFormat(const void* format, const char* fallback)
{
    const char* fmt = format ? static_cast<const char*>(format) : fallback;
    return KroZNumberText::IsDoubleFormat(fmt, 1) ? fmt : nullptr;
}

void AppendValue(std::string& text, const char* format, double v)
{
    std::string piece;
    KroZNumberText::Format(&piece, format, &v, 1);
    text += piece;
}

// Elements i = 0 .. count-1 given by value(i), each with format, joined by separator.
template <class Value>
void AppendJoined(std::string& text, const char* format, const char* separator, int count, Value value)
{
    for (int i = 0; i < count; ++i) {
        AppendValue(text, format, value(i));
        if (i + 1 < count)
            text += separator;
    }
}

} // namespace

KroZVectorN KroZVectorN::operator*(const KroZMatrixN& m) const
{
    KroZVectorN result(m.GetColumnCount());
    for (int i = 0; i < m.GetColumnCount(); ++i) {
        const int n = std::min(GetLength(), m[i].GetLength());
        double s = 0.0;
        for (int j = 0; j < n; ++j)
            s += (*this)[j] * m[i][j];
        result[i] = s;
    }
    return result;
}

void KroZVectorN::FormatStr(void* buffer, size_t size) const
{
    KroZNumberText::CopyOut(FormatText(nullptr), buffer, size);
}

std::string KroZVectorN::FormatText(const void* format) const
{
    const char* fmt = CheckedFormat(format, kFramedFormat);
    if (!fmt)
        return {};
    std::string text = "(";
    AppendJoined(text, fmt, ", ", GetLength(), [this](int i) { return (*this)[i]; });
    return text + ")";
}

std::string KroZVectorN::FormatTextTabSeparated(const void* format) const
{
    const char* fmt = CheckedFormat(format, kTabFormat);
    if (!fmt)
        return {};
    std::string text;
    AppendJoined(text, fmt, "\t", GetLength(), [this](int i) { return (*this)[i]; });
    return text + "\n";
}

int16_t KroZMatrixN::SetDimension(int columns, int rows)
{
    if (rows < 0)
        rows = columns;
    m_Columns.clear();
    if (columns > 0)
        m_Columns.assign(static_cast<size_t>(columns), KroZVectorN(rows));
    return 0;
}

int16_t KroZMatrixN::Rev(KroZMatrixN* out) const
{
    const int n = GetColumnCount();
    if (n != GetRowCount())
        return -1;
    KroZMatrixN w(*this);
    out->SetDimension(n, n);
    for (int i = 0; i < n; ++i)
        out->At(i, i) = 1.0;

    for (int i = 0; i < n; ++i) {
        int p = i;
        for (int c = i + 1; c < n; ++c)
            if (std::fabs(w.At(i, c)) > std::fabs(w.At(i, p)))
                p = c;
        std::swap(w[i], w[p]);
        std::swap((*out)[i], (*out)[p]);
        const double t = w.At(i, i);
        if (std::fabs(t) <= kPivotFloor)
            return KROZ_ERR_SINGULAR;
        const double r = 1.0 / t;
        w.At(i, i) = 1.0;
        for (int l = i + 1; l < n; ++l)
            w.At(l, i) *= r;
        for (int k = 0; k < n; ++k)
            out->At(k, i) *= r;
        for (int l = i + 1; l < n; ++l) {
            const double v = w.At(i, l);
            w.At(i, l) = 0.0;
            for (int k = i + 1; k < n; ++k)
                w.At(k, l) -= v * w.At(k, i);
            for (int k = 0; k < n; ++k)
                out->At(k, l) -= v * out->At(k, i);
        }
    }
    for (int j = n - 1; j >= 1; --j) {
        for (int l = j - 1; l >= 0; --l) {
            const double v = w.At(j, l);
            w.At(j, l) = 0.0;
            for (int k = j + 1; k < n; ++k)
                w.At(k, l) -= v * w.At(k, j);
            for (int k = 0; k < n; ++k)
                out->At(k, l) -= v * out->At(k, j);
        }
    }
    return 0;
}

KroZVectorN KroZMatrixN::Mul(const KroZVectorN& v) const
{
    const int rows = GetRowCount();
    KroZVectorN result(rows);
    if (v.GetLength() != GetColumnCount())
        return result;
    for (int i = 0; i < rows; ++i) {
        double s = 0.0;
        for (int j = 0; j < GetColumnCount(); ++j)
            s += At(i, j) * v[j];
        result[i] = s;
    }
    return result;
}

KroZMatrixN KroZMatrixN::Mul(const KroZMatrixN& b) const
{
    KroZMatrixN result;
    const int inner = GetColumnCount();
    if (inner != b.GetRowCount() || inner == 0)
        return result;
    const int rows = GetRowCount();
    result.SetDimension(b.GetColumnCount(), rows);
    for (int c = 0; c < b.GetColumnCount(); ++c)
        for (int r = 0; r < rows; ++r) {
            double s = 0.0;
            for (int k = 0; k < inner; ++k)
                s += At(r, k) * b.At(k, c);
            result.At(r, c) = s;
        }
    return result;
}

KroZMatrixN KroZMatrixN::Transpose() const
{
    KroZMatrixN t;
    t.SetDimension(GetRowCount(), GetColumnCount());
    for (int c = 0; c < GetColumnCount(); ++c)
        for (int r = 0; r < GetRowCount(); ++r)
            t.At(c, r) = At(r, c);
    return t;
}

int16_t KroZMatrixN::CalcPseudoInverse(KroZMatrixN* out) const
{
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    if (rows == columns)
        return Rev(out);
    if (rows < columns)
        return CalcRightPseudoInverse(out);
    const KroZMatrixN t = Transpose();
    KroZMatrixN pInv;
    const int16_t status = t.Mul(*this).Rev(&pInv);
    if (status != 0)
        return status;
    *out = pInv.Mul(t);
    return 0;
}

int16_t KroZMatrixN::CalcRightPseudoInverse(KroZMatrixN* out) const
{
    const KroZMatrixN t = Transpose();
    KroZMatrixN pInv;
    const int16_t status = Mul(t).Rev(&pInv);
    if (status != 0)
        return status;
    *out = t.Mul(pInv);
    return 0;
}

void KroZMatrixN::FormatStr(void* buffer, size_t size) const
{
    KroZNumberText::CopyOut(FormatText(nullptr), buffer, size);
}

std::string KroZMatrixN::FormatText(const void* format) const
{
    const char* fmt = CheckedFormat(format, kFramedFormat);
    std::string text;
    if (!fmt || GetColumnCount() == 0)
        return text;
    for (int r = 0; r < GetRowCount(); ++r) {
        text += "|";
        AppendJoined(text, fmt, ", ", GetColumnCount(), [&](int c) { return At(r, c); });
        text += "|\n";
    }
    return text;
}

std::string KroZMatrixN::FormatTextTabSeparated(const void* format) const
{
    const char* fmt = CheckedFormat(format, kTabFormat);
    std::string text;
    if (!fmt || GetColumnCount() == 0)
        return text;
    for (int r = 0; r < GetRowCount(); ++r) {
        AppendJoined(text, fmt, "\t", GetColumnCount(), [&](int c) { return At(r, c); });
        text += "\n";
    }
    return text;
}
