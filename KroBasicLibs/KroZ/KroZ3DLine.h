#pragma once
// A segment between two indexed points of a 3D colour transform's source list.

#include <cstdint>

#include "KroZMatrix3.h"

class KroZ3DLine {
public:
    void CalcEquation(const KroZVector3& start, const KroZVector3& end, int i, int j);

    KroZVector3 m_vecStart;
    KroZVector3 m_vecEnd;
    KroZVector3 m_vecDir;  // end minus start
    int32_t m_nIndex[2] = {0, 0};
};

// det[a; b; c], the scalar triple product a . (b x c).
inline double KroZ3DDet(const KroZVector3& a, const KroZVector3& b, const KroZVector3& c)
{
    return a.Dot(b.Cross(c));
}
