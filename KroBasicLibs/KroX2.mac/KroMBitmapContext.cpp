#include "KroMBitmapContext.h"

#include <cstring>
#include <limits>

namespace {

constexpr int32_t kMaxSide = 32767;

// width x 4 x height, when it is positive and a buffer can count it.
bool PixelByteCount(int32_t width, int32_t height, int32_t* bytes)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    const uint64_t count = uint64_t(width) * 4u * uint64_t(height);
    if (count > uint64_t(std::numeric_limits<int32_t>::max()))
        return false;
    *bytes = int32_t(count);
    return true;
}

} // namespace

KroMBitmapContext::KroMBitmapContext()
{
    m_PixelBuffer.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
}

KroMBitmapContext::KroMBitmapContext(const KroMBitmapContext& other) : KroMBitmapContext()
{
    CopyPixelsFrom(other);
}

KroMBitmapContext& KroMBitmapContext::operator=(const KroMBitmapContext& other)
{
    if (this == &other) {
        ReleaseContext();
        return *this;
    }
    ReleaseContext();
    CopyPixelsFrom(other);
    return *this;
}

KroMBitmapContext::~KroMBitmapContext()
{
    ReleaseContext();
}

void KroMBitmapContext::ReleaseContext()
{
    if (m_pCGContext)
        CGContextRelease(m_pCGContext);
    m_pCGContext = nullptr;
}

void KroMBitmapContext::CopyPixelsFrom(const KroMBitmapContext& other)
{
    int32_t bytes = 0;
    if (other.m_PixelBuffer.m_pBuffer == nullptr || !PixelByteCount(other.m_nWidth, other.m_nHeight, &bytes) ||
        other.m_PixelBuffer.m_BufferSize < bytes) {
        m_PixelBuffer.DeleteFunc();
        m_nWidth = m_nHeight = 0;
        return;
    }
    m_PixelBuffer.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    unsigned char* pixels = m_PixelBuffer.NewFunc(bytes, 1);
    if (!pixels) {
        m_nWidth = m_nHeight = 0;
        return;
    }
    std::memcpy(pixels, other.m_PixelBuffer.m_pBuffer, size_t(bytes));
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
}

int16_t KroMBitmapContext::Init(int32_t width, int32_t height, CGColorSpaceRef space)
{
    ReleaseContext();
    m_PixelBuffer.DeleteFunc();
    m_nWidth = width;
    m_nHeight = height;
    int32_t bytes = 0;
    if (!PixelByteCount(width, height, &bytes))
        return -1;
    m_PixelBuffer.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    if (!m_PixelBuffer.NewFunc(bytes, 1))
        return -1;
    CGColorSpaceRef made = space ? nullptr : CGColorSpaceCreateDeviceRGB();
    m_pCGContext = CGBitmapContextCreate(m_PixelBuffer.m_pBuffer, size_t(width), size_t(height), 8,
                                         size_t(width) * 4, space ? space : made, kCGBitmapNativeARGB32);
    if (made)
        CGColorSpaceRelease(made);
    if (!m_pCGContext) {
        m_PixelBuffer.DeleteFunc();
        return -1;
    }
    return 0;
}

KroMBitmapContext* KroMBitmapContext::CreateBitmapContext(int32_t width, int32_t height, const _KROZPIXEL32* fill,
                                                          CGColorSpaceRef space)
{
    auto* made = new (std::nothrow) KroMBitmapContext;
    if (!made)
        return nullptr;
    if (made->Init(width, height, space) != 0) {
        delete made;
        return nullptr;
    }
    if (fill) {
        unsigned char* p = made->m_PixelBuffer.m_pBuffer;
        const size_t pixels = size_t(width) * size_t(height);
        for (size_t i = 0; i < pixels; ++i, p += 4)
            std::memcpy(p, fill, 4);
    }
    return made;
}
