#pragma once
// A local linear fit of a 3-D point set: around each input point the 3x3 map through the centre
// that best carries the source points onto their targets, by least squares with weights that fall
// with the fourth power of the distance to the input, applied to that input. A source point hit
// exactly returns its target.
//
// Owners fill the centre and both point buffers directly (points relative to the centre; the
// target buffer holds at least as many points as the source buffer). Convert only reads the
// object, so several threads may convert at once; filling must not overlap with conversions.

#include <cstdint>

#include "KroZBuffer.h"
#include "KroZMatrix3.h"
#include "KroZObjContainer.h"

template <class VECTOR, int DIM>
class KroZMeshTransformBase : public KroZObjContents {
public:
    // Weight that stands for an exact hit.
    static constexpr double kExactWeight = 1e10;

    KroZMeshTransformBase() = default;
    ~KroZMeshTransformBase() override = default;

    // 1 / |d - p|^2, or kExactWeight when that square lies within the allowance.
    virtual double CalcWeight(const VECTOR& d, const VECTOR& p) const;

    // 0 with out written; fewer than 3 pairs copy the input. -1 for a missing or short buffer
    // and KROZ_ERR_SINGULAR when the source points span no volume around the centre; out is then
    // left alone.
    int16_t Convert(const VECTOR& in, VECTOR* out) const;

    VECTOR m_Center;
    KroZBuffer<VECTOR> m_SrcPoints;
    KroZBuffer<VECTOR> m_ObjPoints;
};

class KroZMeshTransform3D : public KroZMeshTransformBase<KroZVector3, 3> {
};

extern template class KroZMeshTransformBase<KroZVector3, 3>;
