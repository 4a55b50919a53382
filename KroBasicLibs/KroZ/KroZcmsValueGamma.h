#pragma once
// A 16-bit tone table (0 black, 65535 full scale) with linear interpolation and its inverse.

#include <cstdint>

class KroZcmsValueGamma {
public:
    KroZcmsValueGamma() = default;
    KroZcmsValueGamma(KroZcmsValueGamma const& other);
    KroZcmsValueGamma& operator=(KroZcmsValueGamma const& other);
    virtual ~KroZcmsValueGamma();

    // count zeroed entries; false (and an empty table) for 0 or when memory is short.
    bool AllocGammaTbl(uint32_t count);
    bool SetValue(uint32_t index, uint16_t value);
    void ClearGammaTbl();
    void PurgeGammaTbl();
    // Entry j = floor((j / (count - 1)) ^ power x 65535); a power of exactly 0 leaves zeros.
    bool BuildGamma(uint32_t count, double power);
    // The identity: 0 and 65535.
    bool BuildSimpleGamma();

    // The table at x (0 .. 65535 over the whole table); 0 for an empty table.
    uint16_t LinearInterpLUT16(uint16_t x) const;
    // The input whose interpolated value is y, found by binary search.
    uint16_t ReverseLinearInterpLUT16(uint16_t y) const;
    // 256 entries mapping through the first table and back through the inverse of the second.
    bool Join(KroZcmsValueGamma const& first, KroZcmsValueGamma const& second);

    uint32_t GetCount() const { return m_nCount; }
    uint16_t const* GetTable() const { return m_pTable; }

private:
    uint32_t m_nCount = 0;
    uint16_t* m_pTable = nullptr;
};
