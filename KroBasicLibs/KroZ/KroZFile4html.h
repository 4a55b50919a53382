#pragma once
// The engine file of the storage stack: a KroZFile that counts, class-wide, how many of its
// objects are open at the moment, and offers 64-bit lengths.

#include <cstdint>

#include "KroZFile.h"
#include "KroZInterlockedCounter.h"

class KroZFile4html : public KroZFile {
public:
    explicit KroZFile4html(KroZFileSpecify4html const* pSpec);
    ~KroZFile4html() override;

    // Count only files that really became open (an open with permission 0 opens nothing). A
    // create opens through Open, so a created file is counted too.
    int16_t Open(EOpenPerm perm) override;
    int16_t Close() override;
    // A refresh whose second open fails leaves the file closed, and uncounted.
    int16_t Refresh() override;

    virtual int16_t SetLengthINT64U(uint64_t length);
    // All ones when the length cannot be had.
    virtual int16_t GetLengthINT64U(uint64_t* pLength) const;

    // Open objects of this class and its derived classes (value) and the most ever open (peak).
    static KroZInterlockedCounter<long long> m_sFileOpenCount;
};
