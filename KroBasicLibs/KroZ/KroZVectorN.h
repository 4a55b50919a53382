#pragma once
// A vector of doubles of any length, and a matrix of any size made of such vectors.
// A matrix is a sequence of column vectors: element (r, c) is element r of column c, and a matrix
// multiplies a column vector from the left. Neither class locks: a vector or matrix is changed by
// one thread at a time.

#include "KroZString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class KroZMatrixN;

class KroZVectorN {
public:
    KroZVectorN() = default;
    explicit KroZVectorN(int length) { SetLength(length); }
    KroZVectorN(const KroZVectorN&) = default;
    KroZVectorN& operator=(const KroZVectorN&) = default;
    KroZVectorN(KroZVectorN&&) noexcept = default;
    KroZVectorN& operator=(KroZVectorN&&) noexcept = default;
    ~KroZVectorN() = default;

    void DeleteV() { m_Elements.clear(); m_Elements.shrink_to_fit(); }
    // Replaces the vector by length zeros; a length below 1 empties it.
    void SetLength(int length) { m_Elements.assign(length > 0 ? static_cast<size_t>(length) : 0, 0.0); }
    int GetLength() const { return static_cast<int>(m_Elements.size()); }
    double& operator[](int i) { return m_Elements[static_cast<size_t>(i)]; }
    const double& operator[](int i) const { return m_Elements[static_cast<size_t>(i)]; }

    // The row vector times the matrix: one element per column of m.
    KroZVectorN operator*(const KroZMatrixN& m) const;

    // "(" and the elements as "%8.3f, ", the last ", " replaced by ")"; "()" when empty. The text
    // is cut to fit size bytes.
    void FormatStr(void* buffer, size_t size) const;
    // "(" + elements formatted with format, separated by ", ", + ")"; default "%8.3f". Empty
    // when the format does not print exactly one double, and likewise for the other text forms.
    KroZString FormatString(const void* format = nullptr) const;
    // Elements formatted with format, separated by tabs, then "\n"; default "%.10g".
    KroZString FormatStringTabSeparated(const void* format = nullptr) const;

private:
    std::vector<double> m_Elements;
};

class KroZMatrixN {
public:
    KroZMatrixN() = default;
    KroZMatrixN(const KroZMatrixN&) = default;
    KroZMatrixN& operator=(const KroZMatrixN&) = default;
    KroZMatrixN(KroZMatrixN&&) noexcept = default;
    KroZMatrixN& operator=(KroZMatrixN&&) noexcept = default;
    ~KroZMatrixN() = default;

    void DeleteV() { m_Columns.clear(); m_Columns.shrink_to_fit(); }
    // columns x rows zeros; rows < 0 means square; columns <= 0 leaves the matrix empty.
    // KROZ_ERR_NO_MEMORY (matrix empty) when memory runs out, as for the inversions below.
    int16_t SetDimension(int columns, int rows);

    int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
    int GetRowCount() const { return m_Columns.empty() ? 0 : m_Columns[0].GetLength(); }
    KroZVectorN& operator[](int column) { return m_Columns[static_cast<size_t>(column)]; }
    const KroZVectorN& operator[](int column) const { return m_Columns[static_cast<size_t>(column)]; }
    double& At(int row, int column) { return m_Columns[static_cast<size_t>(column)][row]; }
    double At(int row, int column) const { return m_Columns[static_cast<size_t>(column)][row]; }

    // Inverse by Gauss-Jordan elimination on columns with partial pivoting. -1 when not square
    // (out untouched), KROZ_ERR_SINGULAR for a pivot of magnitude at most 1e-100.
    int16_t Rev(KroZMatrixN* out) const;
    // this * v; all zeros (row count long) when v's length differs from the column count.
    KroZVectorN Mul(const KroZVectorN& v) const;
    // this * b; an empty matrix when the inner dimensions differ.
    KroZMatrixN Mul(const KroZMatrixN& b) const;
    KroZMatrixN Transpose() const;
    // Square: Rev. Fewer rows than columns: M^T (M M^T)^-1. More rows: (M^T M)^-1 M^T. When that
    // fails or gives no pseudo-inverse (M out M differs from M), as for a rank-deficient matrix,
    // out is the Moore-Penrose inverse; KROZ_ERR_SINGULAR only when neither reproduces M.
    int16_t CalcPseudoInverse(KroZMatrixN* out) const;
    // M^T (M M^T)^-1, with the same fallback.
    int16_t CalcRightPseudoInverse(KroZMatrixN* out) const;

    // One line per row: "|", the elements as "%8.3f, ", the last ", " replaced by "|\n". The
    // text is cut to fit size bytes; a matrix without columns gives the empty text.
    void FormatStr(void* buffer, size_t size) const;
    // Rows framed by "|", elements separated by ", "; default format "%8.3f".
    KroZString FormatString(const void* format = nullptr) const;
    // Rows of tab-separated elements; default format "%.10g".
    KroZString FormatStringTabSeparated(const void* format = nullptr) const;

private:
    int16_t RevInternal(KroZMatrixN* out) const;
    int16_t PseudoInverseInternal(KroZMatrixN* out) const;
    int16_t RightPseudoInverseInternal(KroZMatrixN* out) const;

    std::vector<KroZVectorN> m_Columns;
};
