#pragma once
// The record that travels with one layer of a layered image file: where the layer sits, the
// image size at each stored size, up to 20 numbered blocks of further information, and the layer
// records of PSD and TRP files. Layer elements keep one per element (block 2 holds a 32-bit value
// of theirs).
//
// A plain value without a lock: one thread uses a record at a time.

#include <cstdint>
#include <memory>

#include "CPsdLayerInfo.h"

// The layer record of a TRP file, copied as raw values.
struct CTrpLayerInfo2 {
    int64_t m_Value[7];
    int32_t m_nValue;

    bool operator==(CTrpLayerInfo2 const&) const = default;
};

class KroZImageFileIOLayerInfo {
public:
    enum : int16_t {
        kErrSize = -10001,     // no such size index, or no memory
        kErrBlock = -10002,    // no such block, or an absent one
        kErrNoRecord = -10005, // the PSD or TRP record was never set
    };
    static constexpr int32_t kBlockCount = 20;

    KroZImageFileIOLayerInfo();
    // Deep copy of everything.
    KroZImageFileIOLayerInfo(KroZImageFileIOLayerInfo const& other);
    virtual ~KroZImageFileIOLayerInfo();

    // Null out-pointers are skipped.
    virtual int16_t SetLayerOffset(int32_t x, int32_t y);
    virtual int16_t GetLayerOffset(int32_t* pX, int32_t* pY) const;
    // n zeroed sizes in place of the old ones; a negative count is refused.
    virtual int16_t SetImageSizeCount(int32_t count);
    virtual int32_t GetImageSizeCount() const;
    // Index -1 addresses the default size, 0 .. count - 1 the stored sizes.
    virtual int16_t SetImageSize(int32_t width, int32_t height, int32_t index);
    virtual int16_t GetImageSize(int32_t* pWidth, int32_t* pHeight, int32_t index) const;
    virtual int32_t GetMiscInfoBufSize(int32_t index) const;  // 0 for an index outside 0 .. 19
    // Copies the block's recorded size of bytes; -10001 for a null destination.
    virtual int16_t GetMiscInfo(int32_t index, void* pDst) const;
    // Replaces the block; without bytes the block is removed but the length is still recorded.
    virtual int16_t SetMiscInfo(int32_t index, void const* pBytes, int32_t length);
    // Copies the offset, the sizes and the blocks that hold bytes; the default size, both
    // records, the rotation and this record's other blocks stay as they are.
    virtual KroZImageFileIOLayerInfo& operator=(KroZImageFileIOLayerInfo const& other);
    virtual int16_t SetTrpInfo(CTrpLayerInfo2 const& info);
    virtual int16_t GetTrpInfo(CTrpLayerInfo2* pInfo) const;
    virtual int16_t SetPCDRotate90(int32_t rotation);
    virtual int32_t GetPCDRotate90() const;
    virtual int16_t SetPsdInfo(CPsdLayerInfo const& info);
    virtual int16_t GetPsdInfo(CPsdLayerInfo* pInfo) const;
    virtual void Init();
    // A deep copy the caller deletes; null when memory is short.
    virtual KroZImageFileIOLayerInfo* Dup() const;

private:
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        int32_t size = 0;
    };

    void CopyFrom(KroZImageFileIOLayerInfo const& other);

    int32_t m_nOffsetX;
    int32_t m_nOffsetY;
    int32_t m_nSizeCount;
    std::unique_ptr<int32_t[]> m_pWidths;
    std::unique_ptr<int32_t[]> m_pHeights;
    int32_t m_nDefaultWidth;
    int32_t m_nDefaultHeight;
    Block m_Blocks[kBlockCount];
    CTrpLayerInfo2 m_TrpInfo;
    bool m_bTrpInfo;
    CPsdLayerInfo m_PsdInfo;
    bool m_bPsdInfo;
    int32_t m_nPCDRotate90;
};
