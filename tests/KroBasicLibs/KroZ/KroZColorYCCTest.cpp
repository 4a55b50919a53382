#include "KroZColorYCC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(KroZColorYCC, IntegerMatrices)
{
    ASSERT_EQ(KroZColorYCC::Init(), 0);
    const int32_t rgb2ycc[3][3] = {{306, 601, 117}, {-173, -339, 512}, {512, -429, -83}};
    const int32_t ycc2rgb[3][3] = {{1024, 0, 1436}, {1024, -352, -731}, {1024, 1815, 0}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(KroZColorYCC::m_rgb2ycc[i][j], rgb2ycc[i][j]) << i << "," << j;
            EXPECT_EQ(KroZColorYCC::m_ycc2rgb[i][j], ycc2rgb[i][j]) << i << "," << j;
        }
    }
    const int32_t(&m)[3][3] = KroZColorYCC::m_rgb2ycc;
    EXPECT_EQ(m[0][0] + m[0][1] + m[0][2], 1024);
    EXPECT_EQ(m[1][0] + m[1][1] + m[1][2], 0);
    EXPECT_EQ(m[2][0] + m[2][1] + m[2][2], 0);
    // Grey stays grey through the integer matrix.
    for (int y : {0, 1, 100, 255}) {
        for (int row = 0; row < 3; ++row) {
            const int32_t* r = KroZColorYCC::m_ycc2rgb[row];
            EXPECT_EQ((r[0] * y + r[1] * 0 + r[2] * 0 + 512) / KroZColorYCC::m_normalize, y);
        }
    }
    // The floating matrices are each other's inverse to their printed precision.
    const KroZMatrix3 product = KroZColorYCC::m_matrix_ycc2rgb * KroZColorYCC::m_matrix_rgb2ycc;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.At(i, j), i == j ? 1.0 : 0.0, 1e-5);
}

TEST(KroZColorYCC, InitTwiceKeepsTheMatrices)
{
    ASSERT_EQ(KroZColorYCC::Init(), 0);
    const KroZMatrix3 before = KroZColorYCC::m_matrix_rgb2ycc;
    EXPECT_EQ(KroZColorYCC::Init(), 0);
    EXPECT_TRUE(KroZColorYCC::m_is_init.load());
    EXPECT_EQ(0, std::memcmp(&before, &KroZColorYCC::m_matrix_rgb2ycc, sizeof before));
}

TEST(KroZColorYCC, HueRotationMatrix)
{
    const KroZMatrix3 unit = KroZColorYCC::CalcHueRotationMatrix(0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(unit.At(i, j), i == j ? 1.0 : 0.0);
    const KroZVector3 turned = KroZColorYCC::CalcHueRotationMatrix(M_PI / 2) * KroZVector3(0.5, 0.2, 0.3);
    EXPECT_NEAR(turned.v[0], 0.5, 1e-15);
    EXPECT_NEAR(turned.v[1], -0.3, 1e-15);
    EXPECT_NEAR(turned.v[2], 0.2, 1e-15);
}

TEST(KroZColorYCC, RotateHueRoundsAndClamps)
{
    struct Case {
        _KROZPIXEL24YCC in;
        double angle;
        _KROZPIXEL24YCC out;
    };
    const Case cases[] = {
        {{100, 127, 0}, M_PI / 2, {100, 0, 127}},
        {{100, 127, 0}, M_PI, {100, -127, 0}},
        {{100, -128, -128}, M_PI, {100, 127, 127}},
        {{255, 10, -20}, 0.0, {255, 10, -20}},
        {{0, 100, 100}, M_PI / 4, {0, 0, 127}},
    };
    for (const Case& c : cases) {
        _KROZPIXEL24YCC out{1, 1, 1};
        ASSERT_EQ(KroZColorYCC::RotateHue(c.in, c.angle, &out), 0);
        EXPECT_EQ(out.y, c.out.y);
        EXPECT_EQ(out.cb, c.out.cb) << c.angle;
        EXPECT_EQ(out.cr, c.out.cr) << c.angle;
    }
    EXPECT_EQ(KroZColorYCC::RotateHue(cases[0].in, 0.0, nullptr), -1);
}
