#include "KroZVectorN.h"

#include "KroZMath.h"
#include "KroZNumberText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr double kPivotFloor = 1e-100;
// How a line of values is framed, and the format used when the caller gives none.
struct Frame {
    const char* open;
    const char* separator;
    const char* close;
    const char* defaultFormat;
};
constexpr Frame kVectorFrame{"(", ", ", ")", "%8.3f"};
constexpr Frame kMatrixFrame{"|", ", ", "|\n", "%8.3f"};
constexpr Frame kTabFrame{"", "\t", "\n", "%.10g"};

// rows lines of columns values, value(r, c) each printed with the format; empty when the format
// does not print exactly one double.
template <class Value>
std::string FramedText(const Frame& frame, const void* format, int rows, int columns, Value value)
{
    const char* fmt = format ? static_cast<const char*>(format) : frame.defaultFormat;
    std::string text;
    if (!KroZNumberText::IsDoubleFormat(fmt, 1))
        return text;
    std::string piece;
    for (int r = 0; r < rows; ++r) {
        text += frame.open;
        for (int c = 0; c < columns; ++c) {
            const double v = value(r, c);
            KroZNumberText::Format(&piece, fmt, &v, 1);
            text += piece;
            if (c + 1 < columns)
                text += frame.separator;
        }
        text += frame.close;
    }
    return text;
}

std::string VectorText(const KroZVectorN& v, const Frame& frame, const void* format)
{
    return FramedText(frame, format, 1, v.GetLength(), [&v](int, int c) { return v[c]; });
}

// A matrix without columns prints as the empty text.
std::string MatrixText(const KroZMatrixN& m, const Frame& frame, const void* format)
{
    const int rows = m.GetColumnCount() > 0 ? m.GetRowCount() : 0;
    return FramedText(frame, format, rows, m.GetColumnCount(), [&m](int r, int c) { return m.At(r, c); });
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
    KroZNumberText::CopyOut(VectorText(*this, kVectorFrame, nullptr), buffer, size);
}

KroZString KroZVectorN::FormatString(const void* format) const
{
    return KroZString(VectorText(*this, kVectorFrame, format).c_str());
}

KroZString KroZVectorN::FormatStringTabSeparated(const void* format) const
{
    return KroZString(VectorText(*this, kTabFrame, format).c_str());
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
    KroZNumberText::CopyOut(MatrixText(*this, kMatrixFrame, nullptr), buffer, size);
}

KroZString KroZMatrixN::FormatString(const void* format) const
{
    return KroZString(MatrixText(*this, kMatrixFrame, format).c_str());
}

KroZString KroZMatrixN::FormatStringTabSeparated(const void* format) const
{
    return KroZString(MatrixText(*this, kTabFrame, format).c_str());
}
