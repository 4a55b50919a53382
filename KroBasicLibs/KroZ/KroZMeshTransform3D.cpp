#include "KroZMeshTransform3D.h"

#include <vector>

#include "KroZMath.h"
#include "KroZStatus.h"
#include "KroZVectorN.h"

template <class VECTOR, int DIM>
double KroZMeshTransformBase<VECTOR, DIM>::CalcWeight(const VECTOR& d, const VECTOR& p) const
{
    double sq = 0.0;
    for (int i = 0; i < DIM; ++i) {
        const double e = d.v[i] - p.v[i];
        sq += e * e;
    }
    if (sq <= KroZMath::m_allowance)
        return kExactWeight;
    return 1.0 / sq;
}

template <class VECTOR, int DIM>
int16_t KroZMeshTransformBase<VECTOR, DIM>::Convert(const VECTOR& in, VECTOR* out) const
{
    if (out == nullptr)
        return KROZ_ERR_FAILED;
    const int n = m_SrcPoints.GetBuffer() == nullptr ? 0 : m_SrcPoints.GetCount();
    if (n < 3) {
        *out = in;
        return KROZ_OK;
    }
    const VECTOR* src = m_SrcPoints.GetBuffer();
    const VECTOR* obj = m_ObjPoints.GetBuffer();
    if (obj == nullptr || m_ObjPoints.GetCount() < n)
        return KROZ_ERR_FAILED;

    std::vector<double> weight;
    try {
        weight.resize(static_cast<size_t>(n));
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    VECTOR d;
    for (int i = 0; i < DIM; ++i)
        d.v[i] = in.v[i] - m_Center.v[i];
    for (int k = 0; k < n; ++k) {
        weight[k] = CalcWeight(d, src[k]);
        if (weight[k] >= kExactWeight) {
            for (int i = 0; i < DIM; ++i)
                out->v[i] = m_Center.v[i] + obj[k].v[i];
            return KROZ_OK;
        }
    }

    // C = A^T A with row k of A = w_k p_k.
    KroZMatrixN c;
    if (c.SetDimension(DIM, DIM) != KROZ_OK)
        return KROZ_ERR_FAILED;
    for (int k = 0; k < n; ++k) {
        const double w2 = weight[k] * weight[k];
        for (int r = 0; r < DIM; ++r)
            for (int s = 0; s < DIM; ++s)
                c.At(r, s) += w2 * src[k].v[r] * src[k].v[s];
    }
    KroZMatrixN inverse;
    const int16_t status = c.Rev(&inverse);
    if (status != KROZ_OK)
        return status;

    // t_k = d C^-1 (w_k p_k); output = centre + sum of w_k t_k q_k.
    double dc[DIM] = {};
    for (int s = 0; s < DIM; ++s)
        for (int r = 0; r < DIM; ++r)
            dc[s] += d.v[r] * inverse.At(r, s);
    double sum[DIM] = {};
    for (int k = 0; k < n; ++k) {
        double t = 0.0;
        for (int s = 0; s < DIM; ++s)
            t += dc[s] * weight[k] * src[k].v[s];
        for (int i = 0; i < DIM; ++i)
            sum[i] += weight[k] * t * obj[k].v[i];
    }
    for (int i = 0; i < DIM; ++i)
        out->v[i] = m_Center.v[i] + sum[i];
    return KROZ_OK;
}

template class KroZMeshTransformBase<KroZVector3, 3>;
