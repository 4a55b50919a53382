#include "KroZImageFileIOLayerInfo.h"

#include <cstring>
#include <new>

namespace {

std::unique_ptr<int32_t[]> NewSizes(int32_t count)
{
    return std::unique_ptr<int32_t[]>(new (std::nothrow) int32_t[size_t(count)]());
}

std::unique_ptr<uint8_t[]> NewCopy(void const* pBytes, int32_t length)
{
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size_t(length)]);
    if (copy && length > 0)
        std::memcpy(copy.get(), pBytes, size_t(length));
    return copy;
}

bool IsBlockIndex(int32_t index)
{
    return index >= 0 && index < KroZImageFileIOLayerInfo::kBlockCount;
}

}  // namespace

KroZImageFileIOLayerInfo::KroZImageFileIOLayerInfo()
{
    Init();
}

KroZImageFileIOLayerInfo::KroZImageFileIOLayerInfo(KroZImageFileIOLayerInfo const& other)
{
    Init();
    CopyFrom(other);
}

KroZImageFileIOLayerInfo::~KroZImageFileIOLayerInfo() = default;

void KroZImageFileIOLayerInfo::Init()
{
    m_nOffsetX = m_nOffsetY = 0;
    m_nSizeCount = 0;
    m_pWidths.reset();
    m_pHeights.reset();
    m_nDefaultWidth = m_nDefaultHeight = 0;
    for (Block& block : m_Blocks) {
        block.bytes.reset();
        block.size = 0;
    }
    m_TrpInfo = CTrpLayerInfo2{};
    m_bTrpInfo = false;
    m_PsdInfo = CPsdLayerInfo{};
    m_bPsdInfo = false;
    m_nPCDRotate90 = 0;
}

// A copy that runs short of memory keeps what it could copy and leaves the rest empty.
void KroZImageFileIOLayerInfo::CopyFrom(KroZImageFileIOLayerInfo const& other)
{
    m_nOffsetX = other.m_nOffsetX;
    m_nOffsetY = other.m_nOffsetY;
    if (other.m_nSizeCount > 0 && SetImageSizeCount(other.m_nSizeCount) == 0) {
        std::memcpy(m_pWidths.get(), other.m_pWidths.get(), sizeof(int32_t) * size_t(m_nSizeCount));
        std::memcpy(m_pHeights.get(), other.m_pHeights.get(), sizeof(int32_t) * size_t(m_nSizeCount));
    }
    m_nDefaultWidth = other.m_nDefaultWidth;
    m_nDefaultHeight = other.m_nDefaultHeight;
    for (int32_t i = 0; i < kBlockCount; ++i) {
        Block const& theirs = other.m_Blocks[i];
        m_Blocks[i].size = theirs.size;
        m_Blocks[i].bytes = theirs.bytes ? NewCopy(theirs.bytes.get(), theirs.size) : nullptr;
    }
    m_TrpInfo = other.m_TrpInfo;
    m_bTrpInfo = other.m_bTrpInfo;
    m_PsdInfo = other.m_PsdInfo;
    m_bPsdInfo = other.m_bPsdInfo;
    m_nPCDRotate90 = other.m_nPCDRotate90;
}

KroZImageFileIOLayerInfo* KroZImageFileIOLayerInfo::Dup() const
{
    return new (std::nothrow) KroZImageFileIOLayerInfo(*this);
}

KroZImageFileIOLayerInfo& KroZImageFileIOLayerInfo::operator=(KroZImageFileIOLayerInfo const& other)
{
    if (&other == this)
        return *this;
    int32_t x = 0;
    int32_t y = 0;
    other.GetLayerOffset(&x, &y);
    SetLayerOffset(x, y);
    const int32_t count = other.GetImageSizeCount();
    SetImageSizeCount(count);
    for (int32_t i = 0; i < count; ++i) {
        int32_t width = 0;
        int32_t height = 0;
        other.GetImageSize(&width, &height, i);
        SetImageSize(width, height, i);
    }
    for (int32_t i = 0; i < kBlockCount; ++i) {
        const int32_t size = other.GetMiscInfoBufSize(i);
        if (size <= 0)
            continue;
        std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size_t(size)]);
        const bool bCopied = copy && other.GetMiscInfo(i, copy.get()) == 0;
        SetMiscInfo(i, bCopied ? copy.get() : nullptr, size);
    }
    return *this;
}

int16_t KroZImageFileIOLayerInfo::SetLayerOffset(int32_t x, int32_t y)
{
    m_nOffsetX = x;
    m_nOffsetY = y;
    return 0;
}

int16_t KroZImageFileIOLayerInfo::GetLayerOffset(int32_t* pX, int32_t* pY) const
{
    if (pX)
        *pX = m_nOffsetX;
    if (pY)
        *pY = m_nOffsetY;
    return 0;
}

int16_t KroZImageFileIOLayerInfo::SetImageSizeCount(int32_t count)
{
    if (count < 0)
        return kErrSize;
    m_pWidths.reset();
    m_pHeights.reset();
    m_nSizeCount = 0;
    if (count == 0)
        return 0;
    std::unique_ptr<int32_t[]> widths = NewSizes(count);
    std::unique_ptr<int32_t[]> heights = NewSizes(count);
    if (!widths || !heights)
        return kErrSize;
    m_pWidths = std::move(widths);
    m_pHeights = std::move(heights);
    m_nSizeCount = count;
    return 0;
}

int32_t KroZImageFileIOLayerInfo::GetImageSizeCount() const
{
    return m_nSizeCount;
}

int16_t KroZImageFileIOLayerInfo::SetImageSize(int32_t width, int32_t height, int32_t index)
{
    if (index == -1) {
        m_nDefaultWidth = width;
        m_nDefaultHeight = height;
        return 0;
    }
    if (index < 0 || index >= m_nSizeCount)
        return kErrSize;
    m_pWidths[size_t(index)] = width;
    m_pHeights[size_t(index)] = height;
    return 0;
}

int16_t KroZImageFileIOLayerInfo::GetImageSize(int32_t* pWidth, int32_t* pHeight, int32_t index) const
{
    int32_t width = m_nDefaultWidth;
    int32_t height = m_nDefaultHeight;
    if (index != -1) {
        if (index < 0 || index >= m_nSizeCount)
            return kErrSize;
        width = m_pWidths[size_t(index)];
        height = m_pHeights[size_t(index)];
    }
    if (pWidth)
        *pWidth = width;
    if (pHeight)
        *pHeight = height;
    return 0;
}

int32_t KroZImageFileIOLayerInfo::GetMiscInfoBufSize(int32_t index) const
{
    return IsBlockIndex(index) ? m_Blocks[index].size : 0;
}

int16_t KroZImageFileIOLayerInfo::GetMiscInfo(int32_t index, void* pDst) const
{
    if (!IsBlockIndex(index) || !m_Blocks[index].bytes)
        return kErrBlock;
    if (!pDst)
        return kErrSize;
    if (m_Blocks[index].size > 0)
        std::memcpy(pDst, m_Blocks[index].bytes.get(), size_t(m_Blocks[index].size));
    return 0;
}

int16_t KroZImageFileIOLayerInfo::SetMiscInfo(int32_t index, void const* pBytes, int32_t length)
{
    if (!IsBlockIndex(index))
        return kErrBlock;
    if (length < 0)
        return kErrSize;
    Block& block = m_Blocks[index];
    block.bytes.reset();
    block.size = length;
    if (!pBytes)
        return 0;
    block.bytes = NewCopy(pBytes, length);
    return block.bytes ? int16_t(0) : int16_t(kErrSize);
}

int16_t KroZImageFileIOLayerInfo::SetTrpInfo(CTrpLayerInfo2 const& info)
{
    m_TrpInfo = info;
    m_bTrpInfo = true;
    return 0;
}

int16_t KroZImageFileIOLayerInfo::GetTrpInfo(CTrpLayerInfo2* pInfo) const
{
    if (!m_bTrpInfo)
        return kErrNoRecord;
    if (pInfo)
        *pInfo = m_TrpInfo;
    return 0;
}

int16_t KroZImageFileIOLayerInfo::SetPCDRotate90(int32_t rotation)
{
    m_nPCDRotate90 = rotation;
    return 0;
}

int32_t KroZImageFileIOLayerInfo::GetPCDRotate90() const
{
    return m_nPCDRotate90;
}

int16_t KroZImageFileIOLayerInfo::SetPsdInfo(CPsdLayerInfo const& info)
{
    m_PsdInfo = info;
    m_bPsdInfo = true;
    return 0;
}

int16_t KroZImageFileIOLayerInfo::GetPsdInfo(CPsdLayerInfo* pInfo) const
{
    if (!m_bPsdInfo)
        return kErrNoRecord;
    if (pInfo)
        *pInfo = m_PsdInfo;
    return 0;
}
