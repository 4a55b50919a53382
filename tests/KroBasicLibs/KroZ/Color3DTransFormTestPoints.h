#pragma once
// Point sets and checks shared by the 3D colour transform tests.

#include <initializer_list>
#include <random>
#include <set>
#include <vector>

#include "KroZColor3DTransForm.h"

inline void FillPoints(KroZListTemplate<KroZVector3>& list, std::initializer_list<KroZVector3> points)
{
    list.DelAll();
    for (const KroZVector3& p : points)
        list.InsBottom(p);
}

inline void FillPoints(KroZListTemplate<KroZVector3>& list, const std::vector<KroZVector3>& points)
{
    list.DelAll();
    for (const KroZVector3& p : points)
        list.InsBottom(p);
}

inline std::vector<KroZVector3> ListPoints(const KroZListTemplate<KroZVector3>& list)
{
    std::vector<KroZVector3> points;
    for (int i = 0; i < list.GetNum(); ++i)
        points.push_back(list.Get(i)->m_Value);
    return points;
}

// A transform whose object points are the source points moved by `shift`.
inline int16_t SetShifted(KroZColor3DTransForm& t, std::initializer_list<KroZVector3> points, KroZVector3 shift)
{
    KroZListTemplate<KroZVector3> src, obj;
    FillPoints(src, points);
    for (const KroZVector3& p : points)
        obj.InsBottom(p + shift);
    return t.SetTransForm(src, obj);
}

inline std::vector<std::vector<int>> MeshIndices(const KroZColor3DTransForm& t)
{
    std::vector<std::vector<int>> mesh;
    for (int i = 0; i < t.m_listTetrahedron.GetNum(); ++i) {
        const int* index = t.m_listTetrahedron.Get(i)->m_Value.m_nIndex;
        mesh.push_back({index[0], index[1], index[2], index[3]});
    }
    return mesh;
}

inline std::vector<std::vector<int>> BorderIndices(const KroZColor3DTransForm& t)
{
    std::vector<std::vector<int>> faces;
    for (int i = 0; i < t.m_listBorder.GetNum(); ++i) {
        const int* index = t.m_listBorder.Get(i)->m_Value.m_nIndex;
        faces.push_back({index[0], index[1], index[2]});
    }
    return faces;
}

inline const KroZVector3 kCube[8] = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0},
                                     {0, 0, 8}, {8, 0, 8}, {0, 8, 8}, {8, 8, 8}};
