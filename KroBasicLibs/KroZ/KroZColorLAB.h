#pragma once
// The twin of KroZColorUCS for CIE L*a*b*: converts lines of 48-bit RGB pixels of a working RGB
// space into Lab pixels and back, with a table for every non-linear step and 16.16 integer
// matrices for the linear ones. Same white point, white level rule, table sizes, Set and cache
// as the UCS converter; no colour limit, so a handed-out converter never changes and any number
// of threads may convert through it. Lines may be converted in place.

#include <cstdint>

#include "KroZBuffer.h"
#include "KroZCacheMan.h"
#include "KroZMatrix3.h"
#include "KroZMatrix3INT32S.h"
#include "KroZObjContainer.h"
#include "KroZPixel.h"
#include "KroZStatus.h"

class KroZColorLAB : public KroZObjContents {
public:
    KroZColorLAB();
    // Matrices, white and all eight tables; a table that cannot be allocated is missing from the
    // copy (see CopiedCompletely).
    KroZColorLAB(const KroZColorLAB& other);
    KroZColorLAB& operator=(const KroZColorLAB&) = delete;
    ~KroZColorLAB() override;

    // As KroZColorUCS::Set.
    KROZSTATUS Set(const _KROZVECTOR2* primaries, int whiteLevel);
    KROZSTATUS Set(const _KROZMATRIX3& matrix, int whiteLevel);

    KROZSTATUS Convert(const _KROZPIXEL48* src, _KROZPIXEL48LAB* dst, int count) const;
    KROZSTATUS Rconvert(const _KROZPIXEL48LAB* src, _KROZPIXEL48* dst, int count) const;

    KROZSTATUS MakeUpLUT();
    KROZSTATUS MakeUpRLUT();
    KROZSTATUS MakeUpIntegerMatrix();

    bool CopiedCompletely(const KroZColorLAB& source) const;

    int GetForwardTop() const { return m_nForwardTop; }
    const _KROZVECTOR3& GetWhiteXYZ() const { return m_WhiteXYZ; }

private:
    template <class T>
    static T Entry(const KroZBuffer<T>& table, int64_t index, int32_t top)
    {
        return table.GetBuffer()[index < 0 ? 0 : (index > top ? top : index)];
    }

    _KROZMATRIX3 m_M;
    _KROZVECTOR3 m_WhitePoint;  // x, y of sRGB white; Y = white level of the tables
    _KROZMATRIX3 m_RevM;
    _KROZVECTOR3 m_WhiteXYZ;
    int32_t m_nForwardTop = -1;
    KroZBuffer<unsigned short> m_Lightness;  // index 4Y: L* x 256
    KroZBuffer<int> m_fX;                    // index 4X: f(X / Xw) x 64000
    KroZBuffer<int> m_fY;
    KroZBuffer<int> m_fZ;
    int32_t m_nReverseTop = -1;
    KroZBuffer<unsigned int> m_LightnessTofY;  // index L* x 256: f(Y / Yw) x 64000
    // X and Z exceed 16 bits for white levels above 60175 (Zw = 1.089 W): 32-bit entries.
    KroZBuffer<unsigned int> m_X;              // index f(X / Xw) x 64000: X
    KroZBuffer<unsigned short> m_Y;            // index L* x 256: Y
    KroZBuffer<unsigned int> m_Z;              // index f(Z / Zw) x 25600: Z
    KroZMatrix3INT32S m_IntM;
    KroZMatrix3INT32S m_IntRevM;
};

class KroZColorLABServer {
public:
    // As KroZColorUCSServer::GetUCSConv, with its own cache.
    static KROZSTATUS GetLABConv(KroZObjContainer<KroZColorLAB>* out, const _KROZMATRIX3& matrix, int whiteLevel);

    static KroZCacheMan<KroZColorLAB>& m_CacheMan;
};
