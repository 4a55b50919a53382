#pragma once
// The reader interface of layered image files. A concrete reader opens a file, makes and reads
// layer records; GetImageSize reads a file's image size through those operations alone.

#include <cstdint>

#include "KroZImageFileIOLayerInfo.h"
#include "KroZPathSpecA.h"

class KroZImageFileIO {
public:
    virtual ~KroZImageFileIO() = default;
};

class KroZImageFileIORead : public KroZImageFileIO {
public:
    // A new record, or null.
    virtual KroZImageFileIOLayerInfo* CreateLayerInfo() = 0;
    virtual void DeleteLayerInfo(KroZImageFileIOLayerInfo* pInfo) = 0;
    virtual int16_t OpenFile(KroZPathSpecA const& path, int32_t* pWidth, int32_t* pHeight) = 0;
    virtual void CloseFile() = 0;
    virtual int16_t ReadLayerInfo(KroZImageFileIOLayerInfo* pInfo, int32_t index) = 0;
    // The size stored first in layer 0's record; the open's size when that record stores none.
    // The file is closed again in every case. -1 when no record can be made.
    virtual int16_t GetImageSize(KroZPathSpecA const& path, int32_t* pWidth, int32_t* pHeight);
};
