#pragma once
// A 3D colour mapping: a look-up table shared by reference count, the tetrahedral transform that
// can fill it, and the pixel value that stands for full scale.
//
// Pixels convert by trilinear interpolation in the table (integer arithmetic, 8-bit fractions),
// or, when m_b3DMappingNormalDistribution asks for it, by a Gaussian-weighted
// mean of 32 neighbouring grid points. The 3D transform and the mesh transform work on vectors
// (x, y, z) on a 0..255 scale: x is the pixel's third channel (red), z its first (blue); grid
// point (a, b, c) stands for (a, b, c) * 255 / N.
//
// Threads: conversions read the table without locking; filling or reading into a table must not
// overlap with conversions through it. The Gaussian weight tables are immutable, one per sigma,
// and are looked up, together with this mapping's black offsets, under
// m_sem4NormalDistributionTable; the per-pixel work runs outside the lock on the tables it took.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "KroZCacheManKey.h"
#include "KroZColor3DLut.h"
#include "KroZColor3DTransForm.h"
#include "KroZList.h"
#include "KroZMatrix3.h"
#include "KroZMeshTransform3D.h"
#include "KroZObjContainer.h"
#include "KroZPixel.h"

class KroZStorage;

class KroZColor3DMapping : public KroZColor3DTypeDefine, public KroZObjContents {
public:
    // Sigma the engine's stages use on the Gaussian path.
    static constexpr double kDefaultSigma = 0.5055;
    // Entry value that stands for full scale.
    static constexpr int32_t kFullScaleEntry = 20000;

    // An empty mapping whose full-scale pixel value is maxValue, holding a new table (contents
    // undefined; none when memory runs out, and then every operation fails).
    explicit KroZColor3DMapping(uint16_t maxValue);
    // Shares the other's table and takes its maximum value; transform and key start empty.
    KroZColor3DMapping(const KroZColor3DMapping& other);
    KroZColor3DMapping& operator=(const KroZColor3DMapping&) = delete;
    ~KroZColor3DMapping() override;

    int16_t SetMapping(const KroZListTemplate<KroZVector3>& src, const KroZListTemplate<KroZVector3>& obj,
                       unsigned char bCalc, unsigned char bFill);
    // Fills the table from the 3D transform; ERR_NOT_MAPPED stops it with the table partly filled.
    int16_t CalcMapping();
    int16_t Read3DTransFormData(const char* path, unsigned char bFill);
    int16_t Save3DTransFormData(const char* path) const;

    // Reads mapping data into the table, which takes the identifier the data carries.
    int16_t ReadMappingData(KroZStorage* storage);
    int16_t SaveMappingData(KroZStorage* storage, _COMPRESSION_3DLUT compression) const;

    // count pixels; bTableDomain: the pixels are table entries (20000 full scale). -1, pixels
    // untouched, without a table or with a maximum value of 0.
    int16_t TransForm(const _KROZPIXEL48* src, _KROZPIXEL48* dst, int32_t count, unsigned char bTableDomain) const;
    // The Gaussian path; -1 as TransForm, and for a sigma that is not a positive number.
    int16_t TransFormByNormalDistribution(const _KROZPIXEL48* src, _KROZPIXEL48* dst, int32_t count,
                                          double sigma) const;

    // This mapping becomes first followed by second. When this table is shared with either
    // operand the result goes into a new table, installed here once complete.
    int16_t Mul(const KroZColor3DMapping& first, const KroZColor3DMapping& second);
    // A new mapping (null when memory runs out) holding this mapping followed by other.
    KroZColor3DMapping* operator*(const KroZColor3DMapping& other) const;

    // Fills the table from a mesh transform of the pairs (see the source for the steps); the mesh
    // transform goes to the holder when one is given.
    int16_t SetMapping2(const KroZVector3& center, const KroZListTemplate<KroZVector3>& src,
                        const KroZListTemplate<KroZVector3>& obj, const KroZMatrix3& matrix,
                        const KroZVector3& white, unsigned char bLab,
                        KroZObjContainer<KroZMeshTransform3D>* meshHolder, unsigned char bExtraPoints);

    // A text scene of the mapping for a 3D viewer; -1 without storage.
    int16_t WriteDebugFileFor3DCAD(KroZStorage* storage) const;
    // Deviations of the Gaussian path from an identity table for 20 sigmas from 0.504, one line
    // per sigma; -1 without storage.
    static int16_t TestCode4OptimizeNormalDistributionSigma(KroZStorage* storage);

    // Fills the table with the identity (entry = grid value * 20000 / 255).
    int16_t SetIdentity();

    _ID_3DLUT Get3DLutID() const;
    uint16_t GetMaxValue() const { return m_nMaxValue; }
    void SetMaxValue(uint16_t maxValue) { m_nMaxValue = maxValue; }
    const KroZCacheManKey& GetCacheKey() const { return m_CacheKey; }
    KroZColor3DLut* GetLut() const { return m_spLut.Get(); }

    // Weights and squared distances for one sigma; never changed once built.
    struct NormalDistributionTables {
        double sigma;
        int32_t weight[1536];
        int32_t distance[256][4];
    };

    // Sends TransForm (outside the table domain) down the Gaussian path; clear by default.
    static std::atomic<unsigned char> m_b3DMappingNormalDistribution;

    // Guards the tables of the last sigma and every mapping's black offsets.
    static std::mutex m_sem4NormalDistributionTable;

private:
    static std::shared_ptr<const NormalDistributionTables> TablesFor(double sigma);
    // One pixel by the Gaussian path with the given tables and black offsets.
    void NormalDistributionPixel(const NormalDistributionTables& t, const int32_t* offsets, const _KROZPIXEL48& in,
                                 _KROZPIXEL48* out) const;
    // The table entry for a transform result on the 0..255 scale.
    static _KROZPIXEL48 EntryFrom(const KroZVector3& v);

    KroZObjContainer<KroZColor3DLut> m_spLut;
    KroZColor3DTransForm m_TransForm;
    KroZCacheManKey m_CacheKey;
    uint16_t m_nMaxValue;
    // Guarded by m_sem4NormalDistributionTable: what black converts to on the Gaussian path with
    // the tables and maximum value they were computed for.
    mutable int32_t m_BlackOffset[3] = {0, 0, 0};
    mutable std::shared_ptr<const NormalDistributionTables> m_OffsetTables;
    mutable uint16_t m_nOffsetMaxValue = 0;

    static std::shared_ptr<const NormalDistributionTables> ms_LastTables;
};
