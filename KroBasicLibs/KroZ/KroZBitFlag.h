#pragma once
// A fixed-size set of bits, least significant bit of word 0 first.

#include <cstdint>
#include <memory>

#include "KroZStatus.h"

class KroZBitFlag {
public:
    // KROZ_ERR_BLOCK_INIT for bits <= 0 or when the words cannot be had (the set is then empty).
    KROZSTATUS Init(int bits);
    // Sets (value non-zero) or clears a bit; bits outside the set are ignored.
    void Set(int bit, unsigned char value);
    // First bit from start upward that is set (value non-zero) or clear (value 0), searching up to
    // bit `last` inclusive when 0 <= last < bit count; -1 when there is none.
    int ScanForward(int start, unsigned char value, int last) const;

    int GetBitNum() const { return m_nBitNum; }

private:
    int m_nBitNum = 0;
    int m_nWordNum = 0;
    std::unique_ptr<uint32_t[]> m_pWords;
};
