#pragma once
// Helpers shared by the colour-profile tests: (blue, green, red) vectors and the row-vector
// product that the profile's matrices use.

#include "KroZMatrix3.h"

inline _KROZVECTOR3 Vec(double b, double g, double r)
{
    return {{b, g, r}};
}

// Output j = sum over i of v_i * m[i][j], m[i][j] stored as m.v[i].v[j].
inline _KROZVECTOR3 RowTimes(const _KROZVECTOR3& v, const _KROZMATRIX3& m)
{
    _KROZVECTOR3 out;
    for (int j = 0; j < 3; ++j)
        out.v[j] = v.v[0] * m.v[0].v[j] + v.v[1] * m.v[1].v[j] + v.v[2] * m.v[2].v[j];
    return out;
}
