#include "KroZVectorN.h"

#include "KroZMath.h"
#include "KroZNoThrowAlloc.h"
#include "KroZNumberText.h"
#include "KroZStatus.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kPivotFloor = 1e-100;
// columns x rows zeros for the operations' own results; out of memory stays an exception here
// and becomes a status where a status-returning operation catches it.
KroZMatrixN Zeros(int columns, int rows)
{
    KroZMatrixN m;
    if (m.SetDimension(columns, rows) != 0)
        throw std::bad_alloc();
    return m;
}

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
    return KroZTryAllocateStatus([&] {
        if (columns > 0)
            m_Columns.assign(static_cast<size_t>(columns), KroZVectorN(rows));
        return int16_t{0};
    }, KROZ_ERR_NO_MEMORY);
}

int16_t KroZMatrixN::Rev(KroZMatrixN* out) const
{
    return KroZTryAllocateStatus([&] { return RevInternal(out); }, KROZ_ERR_NO_MEMORY);
}

int16_t KroZMatrixN::RevInternal(KroZMatrixN* out) const
{
    const int n = GetColumnCount();
    if (n != GetRowCount())
        return -1;
    KroZMatrixN w(*this);
    *out = Zeros(n, n);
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
    result = Zeros(b.GetColumnCount(), rows);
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
    KroZMatrixN t = Zeros(GetRowCount(), GetColumnCount());
    for (int c = 0; c < GetColumnCount(); ++c)
        for (int r = 0; r < GetRowCount(); ++r)
            t.At(c, r) = At(r, c);
    return t;
}

namespace {

// Tolerances of the pseudo-inverse check and of the singular values kept, relative to the largest
// element and the largest singular value.
constexpr double kReproduceTolerance = 1e-9;
constexpr double kSingularCutoff = 1e-12;
constexpr int kJacobiSweeps = 100;

double MaxAbs(const KroZMatrixN& m)
{
    double v = 0.0;
    for (int c = 0; c < m.GetColumnCount(); ++c)
        for (int r = 0; r < m.GetRowCount(); ++r)
            v = std::max(v, std::fabs(m.At(r, c)));
    return v;
}

// Whether p acts as a pseudo-inverse of a: a p a gives a back.
bool Reproduces(const KroZMatrixN& a, const KroZMatrixN& p)
{
    const KroZMatrixN apa = a.Mul(p).Mul(a);
    if (apa.GetColumnCount() != a.GetColumnCount() || apa.GetRowCount() != a.GetRowCount())
        return false;
    const double limit = kReproduceTolerance * MaxAbs(a);
    for (int c = 0; c < a.GetColumnCount(); ++c)
        for (int r = 0; r < a.GetRowCount(); ++r)
            if (!(std::fabs(apa.At(r, c) - a.At(r, c)) <= limit))
                return false;
    return true;
}

// Moore-Penrose inverse of a matrix with at least as many rows as columns, by one-sided Jacobi
// rotations: the columns of W = A V become orthogonal, so A = U S V^T with W = U S, and
// A+ = V S+ U^T, singular values below the cut-off taken as zero.
KroZMatrixN TallPseudoInverse(const KroZMatrixN& a)
{
    const int m = a.GetRowCount();
    const int n = a.GetColumnCount();
    KroZMatrixN w(a);
    KroZMatrixN v = Zeros(n, n);
    for (int i = 0; i < n; ++i)
        v.At(i, i) = 1.0;
    const auto rotate = [](KroZVectorN& x, KroZVectorN& y, double c, double s) {
        for (int k = 0; k < x.GetLength(); ++k) {
            const double xk = x[k], yk = y[k];
            x[k] = c * xk - s * yk;
            y[k] = s * xk + c * yk;
        }
    };
    for (int sweep = 0; sweep < kJacobiSweeps; ++sweep) {
        bool rotated = false;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                double alpha = 0, beta = 0, gamma = 0;
                for (int k = 0; k < m; ++k) {
                    alpha += w.At(k, p) * w.At(k, p);
                    beta += w.At(k, q) * w.At(k, q);
                    gamma += w.At(k, p) * w.At(k, q);
                }
                if (!(std::fabs(gamma) > 1e-15 * std::sqrt(alpha * beta)))
                    continue;
                rotated = true;
                const double zeta = (beta - alpha) / (2 * gamma);
                const double t = (zeta >= 0 ? 1.0 : -1.0) / (std::fabs(zeta) + std::sqrt(1 + zeta * zeta));
                const double c = 1 / std::sqrt(1 + t * t);
                rotate(w[p], w[q], c, c * t);
                rotate(v[p], v[q], c, c * t);
            }
        if (!rotated)
            break;
    }
    std::vector<double> sigma2(static_cast<size_t>(n));
    double largest = 0.0;
    for (int j = 0; j < n; ++j) {
        double s2 = 0;
        for (int k = 0; k < m; ++k)
            s2 += w.At(k, j) * w.At(k, j);
        sigma2[static_cast<size_t>(j)] = s2;
        largest = std::max(largest, s2);
    }
    const double cutoff = kSingularCutoff * kSingularCutoff * largest;
    KroZMatrixN out = Zeros(m, n);
    for (int j = 0; j < n; ++j) {
        const double s2 = sigma2[static_cast<size_t>(j)];
        if (!(s2 > cutoff))
            continue;
        // Column j of U over its singular value is w_j / sigma_j^2.
        for (int k = 0; k < m; ++k)
            for (int i = 0; i < n; ++i)
                out.At(i, k) += v.At(i, j) * w.At(k, j) / s2;
    }
    return out;
}

KroZMatrixN MoorePenroseInverse(const KroZMatrixN& a)
{
    if (a.GetRowCount() >= a.GetColumnCount())
        return TallPseudoInverse(a);
    return TallPseudoInverse(a.Transpose()).Transpose();
}

// The normal-equation result when it is one; otherwise, for a rank-deficient matrix whose
// normal equations are singular or so ill-conditioned that the result is no pseudo-inverse, the
// Moore-Penrose inverse.
int16_t FinishPseudoInverse(const KroZMatrixN& a, int16_t status, const KroZMatrixN& candidate, KroZMatrixN* out)
{
    if (status == 0 && Reproduces(a, candidate)) {
        *out = candidate;
        return 0;
    }
    if (a.GetColumnCount() == 0 || a.GetRowCount() == 0)
        return status;
    KroZMatrixN fallback = MoorePenroseInverse(a);
    if (!Reproduces(a, fallback))
        return status != 0 ? status : static_cast<int16_t>(KROZ_ERR_SINGULAR);
    *out = std::move(fallback);
    return 0;
}

} // namespace

int16_t KroZMatrixN::CalcPseudoInverse(KroZMatrixN* out) const
{
    return KroZTryAllocateStatus([&] { return PseudoInverseInternal(out); }, KROZ_ERR_NO_MEMORY);
}

int16_t KroZMatrixN::PseudoInverseInternal(KroZMatrixN* out) const
{
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    if (rows < columns)
        return RightPseudoInverseInternal(out);
    KroZMatrixN candidate;
    int16_t status;
    if (rows == columns) {
        status = RevInternal(&candidate);
    } else {
        const KroZMatrixN t = Transpose();
        KroZMatrixN pInv;
        status = t.Mul(*this).RevInternal(&pInv);
        if (status == 0)
            candidate = pInv.Mul(t);
    }
    return FinishPseudoInverse(*this, status, candidate, out);
}

int16_t KroZMatrixN::CalcRightPseudoInverse(KroZMatrixN* out) const
{
    return KroZTryAllocateStatus([&] { return RightPseudoInverseInternal(out); }, KROZ_ERR_NO_MEMORY);
}

int16_t KroZMatrixN::RightPseudoInverseInternal(KroZMatrixN* out) const
{
    const KroZMatrixN t = Transpose();
    KroZMatrixN pInv, candidate;
    const int16_t status = Mul(t).RevInternal(&pInv);
    if (status == 0)
        candidate = t.Mul(pInv);
    return FinishPseudoInverse(*this, status, candidate, out);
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
