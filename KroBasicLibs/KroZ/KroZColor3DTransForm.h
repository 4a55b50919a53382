#pragma once
// A tetrahedral 3D colour transform. Source point i must go to object point i; the convex hull of
// the source points is filled with tetrahedra whose corners are source points, a colour inside is
// interpolated in its tetrahedron, a colour outside is extrapolated through the hull face that
// the ray from the inner weight point leaves by.
//
// Life: empty -> points set and prepared (SetTransForm: grid, near-intersections, hull, inner
// weight point) -> meshed (CalcTransForm: tetrahedra, outer weight point); only a meshed
// transform maps colours. Read3DTransFormData restores a meshed transform from its text file.
//
// Sources: KroZColor3DTransForm.cpp (points, preparation, hull), KroZColor3DTransFormMesh.cpp
// (mesh search), KroZColor3DTransFormMapping.cpp (mapping, data file).
//
// No lock of its own: building, preparing, saving and reading run alone; TransForm only reads,
// and each list serialises its own accesses, so mapping calls may overlap.

#include <cstdint>
#include <random>
#include <vector>

#include "KroZ3DPlaneEquation.h"
#include "KroZ3DTetrahedronInfo.h"
#include "KroZList.h"

class KroZIniFileIO;

class KroZColor3DTransForm {
public:
    enum : int16_t {
        ERR_NO_SOURCE = -11001,
        ERR_COUNT_MISMATCH = -11002,
        ERR_WEIGHT_NOT_MAPPED = -11003,
        ERR_TOO_FEW_SECTIONS = -11004,
        ERR_SECTION_MISSING = -11005,
        ERR_SECTION_NAME = -11006,
        ERR_ITEM = -11007,
        ERR_NO_HULL = -11008,
        ERR_NO_MESH = -11009,
        ERR_NOT_MAPPED = -11010,
    };
    // Passes of the near-intersection search before the points count as unpreparable.
    static constexpr int kMaxDangerPasses = 64;
    static constexpr uint32_t kDefaultJitterSeed = 5489u;

    KroZColor3DTransForm();
    KroZColor3DTransForm(const KroZColor3DTransForm&) = delete;
    KroZColor3DTransForm& operator=(const KroZColor3DTransForm&) = delete;
    ~KroZColor3DTransForm();

    // Points, preparation and hull. A failed SetTransForm also clears hull, mesh and weight
    // points, so nothing is mapped through an earlier preparation.
    int16_t SetTransForm(const KroZListTemplate<KroZVector3>& src, const KroZListTemplate<KroZVector3>& obj);
    int16_t PreCalc();
    void Cut();
    static KroZVector3 CutPt(KroZVector3 p);
    // Half a unit up or down per coordinate, odd or even draws of this transform's generator.
    KroZVector3 IdouPt(KroZVector3 p);
    // Restarts the jitter sequence, so a preparation can be repeated exactly.
    void SetJitterSeed(uint32_t seed) { m_Jitter.seed(seed); }
    int SortPt(int nFixed);
    // SortPt(0) until a pass finds nothing; ERR_NO_HULL after kMaxDangerPasses passes.
    int16_t ElimDangerPt();
    bool CalcBorderArea();
    void CalcBorderAreaSeek(int i, int j);
    bool CalcBorderAreaCheck() const;
    void CalcWeightPtIn();

    // Mesh search.
    int16_t CalcTransForm(unsigned char bExhaustive);
    void MakeFastTriV(unsigned char bSeekAll);
    int SeekTriV(const KroZ3DPlaneEquation& face, int side, int a, int b, int c, int startK, int pick);
    int TotalSeekPriority(int* pos, int minPos, int maxAlt);
    int TotalSeek(int* pos, unsigned char bSeekAll);
    void MakeTriV();
    bool CalcVol() const;
    bool CalcPair() const;
    double CalcNumScore() const;

    // Mapping and the data file.
    int16_t TransForm(const KroZVector3& x, KroZVector3* out) const;
    void CalcWeightPtOut();
    int16_t Save3DTransFormData(const char* path) const;
    // Counts may not exceed the items present, source and object counts must match and every
    // index must name a source point (ERR_ITEM otherwise). A failed read leaves the points read
    // so far but no mesh, hull or weight points.
    int16_t Read3DTransFormData(const char* path);

    bool m_bSeekAll = false;
    KroZListTemplate<KroZVector3> m_listSrc;
    KroZListTemplate<KroZVector3> m_listObj;
    KroZVector3 m_vecWeightIn;
    KroZVector3 m_vecWeightOut;
    KroZListTemplate<KroZ3DTetrahedronInfo> m_listTetrahedron;
    KroZListTemplate<KroZ3DPlaneEquation> m_listBorder;

private:
    struct GrowStep {
        KroZ3DPlaneEquation face;
        int side;
        int a, b, c;
    };

    // Stable references to the source points (list elements never move while the list lives).
    std::vector<KroZVector3*> SourcePoints() const;
    bool IsOneSided(const KroZ3DPlaneEquation& plane, const std::vector<KroZVector3*>& p, int a, int b,
                    int c) const;
    // The first non-degenerate one-sided triangle a < b < c; false when there is none.
    bool FindSeedFace(const std::vector<KroZVector3*>& p, KroZ3DPlaneEquation* face, int* a, int* b, int* c) const;
    void GrowBorder(std::vector<std::pair<int, int>>& pending);
    bool AcceptApex(const std::vector<KroZVector3*>& p, int a, int b, int c, int k, KroZ3DTetrahedronInfo* t) const;
    // One placement of SeekTriV without the growth that follows; the placed tetrahedron in *placed.
    int PlaceOne(const std::vector<KroZVector3*>& p, const KroZ3DPlaneEquation& face, int side, int a, int b,
                 int c, int startK, int pick, KroZ3DTetrahedronInfo* placed);
    void GrowFrom(const std::vector<KroZVector3*>& p, const KroZ3DTetrahedronInfo& placed);
    void RegrowBelow(int pos);
    void ReplaceMesh(const KroZListTemplate<KroZ3DTetrahedronInfo>& from);
    void ClearPrepared();
    int16_t CalcTransFormSearch(unsigned char bExhaustive);
    int16_t ReadSections(KroZIniFileIO& ini);

    std::mt19937 m_Jitter{kDefaultJitterSeed};
};
