#pragma once
// Reads a text storage line by line through a read cache; used for the engine's text data files.

#include <cstdint>

#include "KroZStorageCache.h"

class KroZString;

class KroZStorageStrIO : public KroZStorageCache {
public:
    static constexpr int32_t ms_nBufAllocLength = 32;  // growth step of the line buffer

    // sizeKiB -1: the cache's default (the whole storage). With bAutoDelete the wrapped storage
    // is destroyed with the reader; otherwise it is left just behind the last line read.
    KroZStorageStrIO(KroZStorage* pStorage, int32_t sizeKiB, unsigned char bAutoDelete);

    // The next non-empty line without its end (bytes 0, LF and CR end lines and are skipped).
    // 1 when a line was delivered; 0 when none is left or memory is short.
    int32_t GetString(KroZString& text);
};
