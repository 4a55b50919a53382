#pragma once
// What the UCS and Lab pixel converters share: the white level rule, the lightness tables of
// quarter-step Y and their reverse, the RGB-to-XYZ matrix step of Set, and the process-wide
// cache that hands converters out by matrix and white level.

#include <cstdint>
#include <new>

#include "KroZBuffer.h"
#include "KroZCacheMan.h"
#include "KroZColorCIE.h"
#include "KroZMatrix3.h"
#include "KroZObjContainer.h"
#include "KroZStatus.h"

class KroZColorConvShared {
public:
    // Converters hold tables for white levels 1..65535; others are refused so that no converter
    // ever reports success without tables to convert with.
    static bool ValidWhiteLevel(int whiteLevel) { return whiteLevel >= 1 && whiteLevel <= 65535; }
    // ceil(8 W - allowance): the forward tables cover Y = 0 .. 2 W in quarter steps.
    static int32_t ForwardTableSize(double whiteY);
    static constexpr int32_t kReverseTableSize = 76800;  // L* = index / 256

    // The sRGB white chromaticity with Y 0: a converter without tables.
    static _KROZVECTOR3 InitialWhitePoint();
    // The sRGB white with Y = whiteY.
    static _KROZVECTOR3 WhiteXYZ(double whiteY);
    // L* x 256 of Y = i / 4 against the white's Y.
    static uint16_t LightnessEntry(int32_t i, double whiteY);
    // Y of L* = i / 256.
    static uint16_t ReverseYEntry(int32_t i, double whiteY);

    // count entries under the buffers' current retry rule; null when the allocation failed.
    template <class T>
    static T* AllocateTable(KroZBuffer<T>& table, int32_t count)
    {
        table.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load();
        return table.NewFunc(count, 1);
    }

    // The plain RGB-to-XYZ matrix of the primaries against the sRGB white. *pbChanged is false
    // (0 returned) when it equals current within the allowance column by column; otherwise it
    // and its inverse are written. KROZ_ERR_SINGULAR (nothing written) for a matrix that cannot
    // be formed or is singular within the allowance.
    static KROZSTATUS FormMatrix(const _KROZVECTOR2* primaries, const _KROZMATRIX3& current, _KROZMATRIX3* pM,
                                 _KROZMATRIX3* pInverse, bool* pbChanged);

    // Set of both converters: tables rebuilt (MakeUpLUT) when the white level changes, matrices
    // (m, inverse, then MakeUpIntegerMatrix) when the primaries do. whitePoint holds x, y and
    // the white level of the tables.
    template <class T>
    static KROZSTATUS SetConverter(T& conv, _KROZMATRIX3& m, _KROZMATRIX3& inverse, _KROZVECTOR3& whitePoint,
                                   const _KROZVECTOR2* primaries, int whiteLevel)
    {
        if (primaries == nullptr || !ValidWhiteLevel(whiteLevel))
            return KROZ_ERR_FAILED;
        if (!SameWhiteLevel(whitePoint.v[2], whiteLevel)) {
            whitePoint.v[2] = whiteLevel;
            const KROZSTATUS status = conv.MakeUpLUT();
            if (status != KROZ_OK)
                return status;
        }
        bool bChanged = false;
        const KROZSTATUS status = FormMatrix(primaries, m, &m, &inverse, &bChanged);
        if (status != KROZ_OK || !bChanged)
            return status;
        return conv.MakeUpIntegerMatrix();
    }
    // Through the primaries of a matrix relative to sRGB (KroZColorCIE::sRGB2vRGB).
    template <class T>
    static KROZSTATUS SetConverter(T& conv, const _KROZMATRIX3& matrix, int whiteLevel)
    {
        _KROZVECTOR2 primaries[3];
        const KROZSTATUS status = KroZColorCIE::sRGB2vRGB(primaries, matrix);
        if (status != KROZ_OK)
            return status;
        return conv.Set(primaries, whiteLevel);
    }

    // One converter per (matrix relative to sRGB, white level), built on a miss from a copy of
    // the most recently used one so that only the tables or matrices that differ are rebuilt.
    // Calls run one at a time under the cache's make-up lock. On failure out keeps what it held
    // and nothing is cached. T offers a copy constructor, Set(primaries, white level) and
    // CopiedCompletely(source); prepare(T&) runs on each fresh copy.
    template <class T, class Prepare>
    static KROZSTATUS GetConv(KroZCacheMan<T>& cache, KroZObjContainer<T>* out, const _KROZMATRIX3& matrix,
                              int whiteLevel, Prepare prepare)
    {
        if (out == nullptr)
            return KROZ_ERR_FAILED;
        KroZCacheManKey key;
        for (const _KROZVECTOR3& column : matrix.v)
            for (double element : column.v)
                key.SetFLT64(element);
        key.Append(static_cast<unsigned int>(whiteLevel));

        KroZStBlock<KroZBlockSemaphoreX> guard(&cache.m_MakeUpLock, __LINE__, "KroBasicLibs/KroZ/KroZColorConvShared");
        KroZObjContainer<T> local;
        if (cache.Get(key, &local, 1, nullptr) == KROZ_OK) {
            out->ReleaseAndSet(local);
            return KROZ_OK;
        }
        KroZObjContainer<T> pattern;
        cache.Get(&pattern, 0, nullptr, nullptr);
        const T* pPattern = pattern.Get();
        T* pNew = pPattern != nullptr ? new (std::nothrow) T(*pPattern) : new (std::nothrow) T();
        if (pNew == nullptr)
            return KROZ_ERR_FAILED;
        local.Set(pNew);
        // A copy made while memory is short may lack a table that Set would not rebuild.
        if (pPattern != nullptr && !pNew->CopiedCompletely(*pPattern))
            return KROZ_ERR_FAILED;
        prepare(*pNew);
        _KROZVECTOR2 primaries[3];
        KROZSTATUS status = KroZColorCIE::sRGB2vRGB(primaries, matrix);
        if (status == KROZ_OK)
            status = pNew->Set(primaries, whiteLevel);
        if (status == KROZ_OK)
            status = cache.Set(key, local);
        if (status != KROZ_OK)
            return status;
        cache.SetCacheMax(kCacheMax);
        cache.DelAutomatic(0);
        out->ReleaseAndSet(local);
        return KROZ_OK;
    }

    static constexpr int kCacheMax = 8;

private:
    static bool SameWhiteLevel(double stored, int whiteLevel);
};
