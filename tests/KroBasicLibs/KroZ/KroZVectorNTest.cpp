#include "KroZVectorN.h"

#include "KroZMath.h"

#include <gtest/gtest.h>

#include <random>

namespace {

KroZMatrixN FromRows(std::initializer_list<std::initializer_list<double>> rows)
{
    KroZMatrixN m;
    const int r = static_cast<int>(rows.size());
    const int c = static_cast<int>(rows.begin()->size());
    m.SetDimension(c, r);
    int i = 0;
    for (const auto& row : rows) {
        int j = 0;
        for (double v : row)
            m.At(i, j++) = v;
        ++i;
    }
    return m;
}

void ExpectMatrixNear(const KroZMatrixN& a, const KroZMatrixN& b, double tol)
{
    ASSERT_EQ(a.GetColumnCount(), b.GetColumnCount());
    ASSERT_EQ(a.GetRowCount(), b.GetRowCount());
    for (int c = 0; c < a.GetColumnCount(); ++c)
        for (int r = 0; r < a.GetRowCount(); ++r)
            EXPECT_NEAR(a.At(r, c), b.At(r, c), tol) << r << "," << c;
}

KroZMatrixN Random(std::mt19937& rng, int rows, int columns)
{
    std::uniform_real_distribution<double> u(-5, 5);
    KroZMatrixN m;
    m.SetDimension(columns, rows);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            m.At(r, c) = u(rng);
    return m;
}

TEST(KroZMatrixN, SetDimension)
{
    KroZMatrixN m;
    m.SetDimension(3, -1);
    EXPECT_EQ(m.GetColumnCount(), 3);
    EXPECT_EQ(m.GetRowCount(), 3);
    EXPECT_EQ(m.At(2, 2), 0.0);
    m.SetDimension(0, 5);
    EXPECT_EQ(m.GetColumnCount(), 0);
    EXPECT_EQ(m.GetRowCount(), 0);
}

TEST(KroZMatrixN, RevInvertsAndRefuses)
{
    KroZMatrixN out;
    const KroZMatrixN swap = FromRows({{0, 1}, {1, 0}});
    ASSERT_EQ(swap.Rev(&out), 0);
    ExpectMatrixNear(out, swap, 0);

    EXPECT_EQ(FromRows({{1, 2}, {2, 4}}).Rev(&out), KROZ_ERR_SINGULAR);

    KroZMatrixN untouched = FromRows({{7}});
    EXPECT_EQ(FromRows({{1, 2, 3}, {4, 5, 6}}).Rev(&untouched), -1);
    ExpectMatrixNear(untouched, FromRows({{7}}), 0);

    EXPECT_EQ(FromRows({{1e-101, 0}, {0, 1e-101}}).Rev(&out), KROZ_ERR_SINGULAR);
    ASSERT_EQ(FromRows({{1e-99, 0}, {0, 1e-99}}).Rev(&out), 0);
    EXPECT_DOUBLE_EQ(out.At(0, 0), 1e99);

    KroZMatrixN empty;
    EXPECT_EQ(empty.Rev(&out), 0);
    EXPECT_EQ(out.GetColumnCount(), 0);

    std::mt19937 rng(7);
    for (int n = 1; n <= 8; ++n) {
        const KroZMatrixN a = Random(rng, n, n);
        ASSERT_EQ(a.Rev(&out), 0);
        KroZMatrixN unit;
        unit.SetDimension(n, n);
        for (int i = 0; i < n; ++i)
            unit.At(i, i) = 1;
        ExpectMatrixNear(a.Mul(out), unit, 1e-9);
    }
}

TEST(KroZMatrixN, PseudoInverseReproducesTheMatrix)
{
    std::mt19937 rng(99);
    const int shapes[][2] = {{3, 3}, {2, 5}, {5, 2}, {4, 7}, {7, 4}, {1, 6}};
    for (const auto& s : shapes) {
        const KroZMatrixN a = Random(rng, s[0], s[1]);
        KroZMatrixN p;
        ASSERT_EQ(a.CalcPseudoInverse(&p), 0);
        EXPECT_EQ(p.GetRowCount(), s[1]);
        EXPECT_EQ(p.GetColumnCount(), s[0]);
        ExpectMatrixNear(a.Mul(p).Mul(a), a, 1e-9);
    }
    const KroZMatrixN wide = Random(rng, 3, 6);
    KroZMatrixN right, pseudo;
    ASSERT_EQ(wide.CalcRightPseudoInverse(&right), 0);
    ASSERT_EQ(wide.CalcPseudoInverse(&pseudo), 0);
    ExpectMatrixNear(right, pseudo, 0);
}

TEST(KroZMatrixN, RankDeficientMatricesGetTheMoorePenroseInverse)
{
    std::mt19937 rng(4242);
    // Products of thin factors: rank below both dimensions, with rounding noise in the normal
    // equations that makes them invert to garbage rather than fail.
    const int shapes[][3] = {{5, 5, 2}, {6, 3, 2}, {3, 7, 1}, {8, 8, 5}, {4, 6, 3}};
    for (const auto& s : shapes) {
        const KroZMatrixN a = Random(rng, s[0], s[2]).Mul(Random(rng, s[2], s[1]));
        KroZMatrixN p;
        ASSERT_EQ(a.CalcPseudoInverse(&p), 0) << s[0] << "x" << s[1];
        ExpectMatrixNear(a.Mul(p).Mul(a), a, 1e-9);
        // The other Penrose conditions: p a p = p, and a p, p a symmetric.
        ExpectMatrixNear(p.Mul(a).Mul(p), p, 1e-9);
        const KroZMatrixN ap = a.Mul(p), pa = p.Mul(a);
        ExpectMatrixNear(ap, ap.Transpose(), 1e-9);
        ExpectMatrixNear(pa, pa.Transpose(), 1e-9);
    }
    KroZMatrixN p;
    const KroZMatrixN repeated = FromRows({{1, 2, 3, 4}, {2, 4, 6, 8}});
    ASSERT_EQ(repeated.CalcPseudoInverse(&p), 0);
    ExpectMatrixNear(repeated.Mul(p).Mul(repeated), repeated, 1e-12);
    // 1 / 150 of the repeated row pattern: the known minimum-norm inverse.
    EXPECT_NEAR(p.At(0, 0), 1.0 / 150, 1e-15);
    ASSERT_EQ(repeated.CalcRightPseudoInverse(&p), 0);
    EXPECT_NEAR(p.At(3, 1), 8.0 / 150, 1e-15);

    // Square singular matrices keep their status from Rev but gain a pseudo-inverse.
    const KroZMatrixN singular = FromRows({{1, 2}, {2, 4}});
    KroZMatrixN inverse;
    EXPECT_EQ(singular.Rev(&inverse), KROZ_ERR_SINGULAR);
    ASSERT_EQ(singular.CalcPseudoInverse(&p), 0);
    ExpectMatrixNear(singular.Mul(p).Mul(singular), singular, 1e-12);

    KroZMatrixN zero;
    zero.SetDimension(3, 2);
    ASSERT_EQ(zero.CalcPseudoInverse(&p), 0);
    EXPECT_EQ(p.GetColumnCount(), 2);
    EXPECT_EQ(p.At(2, 1), 0.0);
}

TEST(KroZMatrixN, VectorProducts)
{
    const KroZMatrixN m = FromRows({{1, 2, 3}, {4, 5, 6}});
    KroZVectorN v(2);
    v[0] = 1;
    v[1] = 10;
    const KroZVectorN row = v * m;
    ASSERT_EQ(row.GetLength(), 3);
    EXPECT_EQ(row[0], 41);
    EXPECT_EQ(row[2], 63);
    EXPECT_EQ(m.Mul(v).GetLength(), 2);
    EXPECT_EQ(m.Mul(v)[0], 0.0);
    KroZVectorN w(3);
    w[0] = 1;
    w[1] = 1;
    w[2] = 1;
    EXPECT_EQ(m.Mul(w)[0], 6);
    EXPECT_EQ(m.Mul(w)[1], 15);
}

TEST(KroZMatrixN, TextForms)
{
    KroZVectorN v(2);
    v[0] = 1;
    v[1] = 2.5;
    char buffer[64];
    v.FormatStr(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "(   1.000,    2.500)");
    EXPECT_EQ(KroZVectorN().FormatString(), "()");
    EXPECT_EQ(v.FormatStringTabSeparated(), "1\t2.5\n");
    EXPECT_EQ(v.FormatString("%.1f"), "(1.0, 2.5)");
    EXPECT_EQ(v.FormatString("%s"), "");

    const KroZMatrixN m = FromRows({{1, 2}, {3, 4}});
    m.FormatStr(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "|   1.000,    2.000|\n|   3.000,    4.000|\n");
    EXPECT_EQ(m.FormatStringTabSeparated(), "1\t2\n3\t4\n");
    EXPECT_EQ(m.FormatString("%.0f"), "|1, 2|\n|3, 4|\n");
    m.FormatStr(buffer, 6);
    EXPECT_STREQ(buffer, "|   1");
    EXPECT_EQ(KroZMatrixN().FormatString(), "");
}

} // namespace
