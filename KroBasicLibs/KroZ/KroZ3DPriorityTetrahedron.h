#pragma once
// The priority that the 3D colour transform's mesh search maximises.

#include "KroZ3DTetrahedronInfo.h"
#include "KroZList.h"

class KroZ3DPriorityTetrahedron {
public:
    // 10 for each vertex on the neutral axis (its three coordinates equal within the relative
    // allowance): 0 to 40.
    static int CalcPriority(const KroZ3DTetrahedronInfo& t);
    // A shape score of the triangle from its edge lengths, -3 to 3.
    static int CalcPriority(const KroZ3DPlaneEquation& tri);
    // The sum of m_nPriority over the list; 0 for an empty list.
    static double CalcPrioritySum(const KroZListTemplate<KroZ3DTetrahedronInfo>& list);
};
