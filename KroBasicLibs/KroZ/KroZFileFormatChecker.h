#pragma once
// How a class recognises files of its own format: its extension, a quick test on the first bytes
// of a file, a full test on a storage positioned at the candidate start (which also gives the
// length of the file's valid data), and a fresh instance of itself. Each public operation
// forwards to the virtual operation of the same name with the suffix Self; the base answers
// "not mine" throughout.

#include <cstdint>

#include "KroZString.h"

class KroZStorage;

class KroZFileFormatChecker {
public:
    KroZFileFormatChecker() = default;
    virtual ~KroZFileFormatChecker() = default;

    KroZFileFormatChecker* VidovaroNewInstance() { return VidovaroNewInstanceSelf(); }
    // Upper case, without the dot.
    KroZString VidovaroGetFileExt() const { return VidovaroGetFileExtSelf(); }
    int32_t VidovaroGetPreCheckBytes() const { return VidovaroGetPreCheckBytesSelf(); }
    // Reads only the buffer, as many bytes as VidovaroGetPreCheckBytes asks for.
    bool VidovaroPreCheck(unsigned char const* pHead) { return VidovaroPreCheckSelf(pHead); }
    // Reads the storage from its current position and may move it. On success the valid data
    // length is kept in m_ValidDataLength; a failure leaves it as it was.
    bool VidovaroCheck(KroZStorage& storage);

    uint64_t m_ValidDataLength = 0;

protected:
    virtual KroZFileFormatChecker* VidovaroNewInstanceSelf();
    virtual KroZString VidovaroGetFileExtSelf() const;
    virtual int32_t VidovaroGetPreCheckBytesSelf() const;
    virtual bool VidovaroPreCheckSelf(unsigned char const* pHead);
    virtual bool VidovaroCheckSelf(KroZStorage& storage, unsigned long long& validLength);
};
