#include "KroZTccbPixelsIO.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "KroZStorage.h"
#include "KroZTccbSection.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How each orientation lays the caller's runs into the access rectangle: the first run's start
// (left or right - 1, top or bottom - 1), whether runs are columns, the pixel step along a run
// and the run step from one run to the next.
struct OrientationWalk {
    uint8_t bStartRight;
    uint8_t bStartBottom;
    uint8_t bVertical;
    int8_t pixelStepX, pixelStepY;
    int8_t runStepX, runStepY;
};

constexpr OrientationWalk kWalk[9] = {
    {0, 0, 0, 0, 0, 0, 0},      // unused
    {0, 0, 0, +1, 0, 0, +1},    // 1
    {1, 0, 0, -1, 0, 0, +1},    // 2
    {1, 1, 0, -1, 0, 0, -1},    // 3
    {0, 1, 0, +1, 0, 0, -1},    // 4
    {0, 0, 1, 0, +1, +1, 0},    // 5
    {1, 0, 1, 0, +1, -1, 0},    // 6
    {1, 1, 1, 0, -1, -1, 0},    // 7
    {0, 1, 1, 0, -1, +1, 0},    // 8
};

bool ValidOrientation(int orientation) { return orientation >= 1 && orientation <= 8; }

int64_t FloorDiv(int64_t a, int64_t b) { return KroZTccb::FloorDiv(a, b); }

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Pixels stepping by stride on one side and packed on the other; fixed sizes compile to moves.
template <int P>
void CopyStrided(unsigned char* pBlock, unsigned char* pBuffer, int n, int stride, bool bToImage)
{
    for (int i = 0; i < n; ++i, pBlock += stride, pBuffer += P) {
        if (bToImage)
            std::memcpy(pBlock, pBuffer, P);
        else
            std::memcpy(pBuffer, pBlock, P);
    }
}

void CopyStridedAny(unsigned char* pBlock, unsigned char* pBuffer, int n, int stride, int p, bool bToImage)
{
    switch (p) {
    case 1: CopyStrided<1>(pBlock, pBuffer, n, stride, bToImage); break;
    case 2: CopyStrided<2>(pBlock, pBuffer, n, stride, bToImage); break;
    case 3: CopyStrided<3>(pBlock, pBuffer, n, stride, bToImage); break;
    case 4: CopyStrided<4>(pBlock, pBuffer, n, stride, bToImage); break;
    case 6: CopyStrided<6>(pBlock, pBuffer, n, stride, bToImage); break;
    case 8: CopyStrided<8>(pBlock, pBuffer, n, stride, bToImage); break;
    default:
        for (int i = 0; i < n; ++i, pBlock += stride, pBuffer += p) {
            if (bToImage)
                std::memcpy(pBlock, pBuffer, static_cast<size_t>(p));
            else
                std::memcpy(pBuffer, pBlock, static_cast<size_t>(p));
        }
        break;
    }
}

// Accesses larger than this write around the cache, as memcpy does for copies of this size: the
// bytes will not be read again soon, and a cached store first reads its line.
constexpr int64_t kStreamBytes = 16 << 20;

// A contiguous copy; with bStream the aligned middle is written with non-temporal stores.
void CopyContiguous(unsigned char* pDst, const unsigned char* pSrc, size_t bytes, bool bStream)
{
#if defined(__SSE2__)
    if (bStream && bytes >= 256) {
        const size_t head = (16 - (reinterpret_cast<uintptr_t>(pDst) & 15)) & 15;
        std::memcpy(pDst, pSrc, head);
        size_t i = head;
        for (; i + 64 <= bytes; i += 64) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i + 32));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i + 48));
            _mm_stream_si128(reinterpret_cast<__m128i*>(pDst + i), a);
            _mm_stream_si128(reinterpret_cast<__m128i*>(pDst + i + 16), b);
            _mm_stream_si128(reinterpret_cast<__m128i*>(pDst + i + 32), c);
            _mm_stream_si128(reinterpret_cast<__m128i*>(pDst + i + 48), d);
        }
        std::memcpy(pDst + i, pSrc + i, bytes - i);
        return;
    }
#else
    (void)bStream;
#endif
    std::memcpy(pDst, pSrc, bytes);
}

std::atomic<KroZTccbPixelsIO::LayerTestFunc> g_LayerTestFunc{nullptr};

} // namespace

KroZTccbPixelsIO::KroZTccbPixelsIO() = default;

KroZTccbPixelsIO::~KroZTccbPixelsIO() { EndAccess(nullptr); }

void KroZTccbPixelsIO::ResetIdle()
{
    m_pTccb = nullptr;
    m_nX = m_nY = 0;
    m_nBlockWidth = m_nBlockHeight = 0;
    m_nRunLength = 0;
    m_nBlockCount = 0;
    m_nPixelStepX = m_nPixelStepY = 0;
    m_nPixelBytes = 0;
    m_nInBlockStride = 0;
    m_nFirstCount = m_nMiddleCount = m_nLastCount = 0;
    m_nRunStepX = m_nRunStepY = 0;
    m_AccessRect = {0, 0, 0, 0};
    m_bWrite = 0;
    m_bWholeBlock = 1;
    m_TouchedRect = KroZRect();
    m_nInnerLeft = m_nInnerTop = m_nInnerRight = m_nInnerBottom = 0;
    m_nHeldNum = 0;
    m_bStream = false;
}

KROZSTATUS KroZTccbPixelsIO::BeginAccess(KroZTccb* pTccb, int x, int y, int nLength, _ORIENTATION orientation,
                                         unsigned char bWrite, unsigned char bWholeBlock)
{
    // Whatever image it was open on: its blocks would otherwise stay locked.
    if (m_pTccb != nullptr)
        EndAccess(nullptr);
    if (pTccb == nullptr || nLength < 1 || !ValidOrientation(orientation))
        return KROZ_ERR_FAILED;
    return Open(pTccb, x, y, nLength, orientation, bWrite, bWholeBlock);
}

KROZSTATUS KroZTccbPixelsIO::BeginAccess(KroZTccb* pTccb, _ORIENTATION orientation, unsigned char bWrite,
                                         const _KROZRECT* pRect, unsigned char bWholeBlock)
{
    if (m_pTccb != nullptr)
        EndAccess(nullptr);
    if (pTccb == nullptr || !ValidOrientation(orientation))
        return KROZ_ERR_FAILED;
    const _KROZRECT r = pRect != nullptr ? *pRect : pTccb->GetValidRect();
    const int64_t width = static_cast<int64_t>(r.right) - r.left;
    const int64_t height = static_cast<int64_t>(r.bottom) - r.top;
    if (width < 1 || height < 1)
        return KROZ_ERR_FAILED;
    const OrientationWalk& walk = kWalk[orientation];
    const int x = walk.bStartRight ? r.right - 1 : r.left;
    const int y = walk.bStartBottom ? r.bottom - 1 : r.top;
    const KROZSTATUS status = Open(pTccb, x, y, walk.bVertical ? height : width, orientation, bWrite, bWholeBlock);
    if (status != KROZ_OK)
        return status;
    m_AccessRect = r;
    m_bStream = width * height * pTccb->GetPixelBytes() >= kStreamBytes;
    const _KROZRECT inner = pTccb->CalcBlockAddressInsideRect(r);
    m_nInnerLeft = inner.left;
    m_nInnerTop = inner.top;
    m_nInnerRight = inner.right;
    m_nInnerBottom = inner.bottom;
    return KROZ_OK;
}

KROZSTATUS KroZTccbPixelsIO::Open(KroZTccb* pTccb, int x, int y, int64_t nLength, _ORIENTATION orientation,
                                  unsigned char bWrite, unsigned char bWholeBlock)
{
    const OrientationWalk& walk = kWalk[orientation];
    const int64_t w = pTccb->GetBlockWidth();
    const int64_t h = pTccb->GetBlockHeight();
    const int64_t p = pTccb->GetPixelBytes();
    if (nLength > INT32_MAX || w < 1 || h < 1 || p < 1)
        return KROZ_ERR_FAILED;
    const int64_t a = walk.bVertical ? y : x;
    const int64_t size = walk.bVertical ? h : w;
    const int64_t step = walk.bVertical ? walk.pixelStepY : walk.pixelStepX;
    const int64_t end = a + step * (nLength - 1);
    if (end < INT32_MIN || end > INT32_MAX)
        return KROZ_ERR_FAILED;
    const int64_t startBlock = FloorDiv(a, size);
    const int64_t endBlock = FloorDiv(end, size);
    const int64_t in = a - startBlock * size;
    int64_t first, last;
    if (step > 0) {
        first = size - in;
        last = end + 1 - endBlock * size;
    } else {
        first = in + 1;
        last = endBlock * size + size - end;
    }
    const int64_t count = (endBlock - startBlock) * step + 1;

    m_pTccb = pTccb;
    m_nX = x;
    m_nY = y;
    m_nBlockWidth = static_cast<int32_t>(w);
    m_nBlockHeight = static_cast<int32_t>(h);
    m_nRunLength = static_cast<int32_t>(nLength);
    m_nPixelStepX = walk.pixelStepX;
    m_nPixelStepY = walk.pixelStepY;
    m_nPixelBytes = static_cast<int32_t>(p);
    m_nInBlockStride = static_cast<int32_t>((w * walk.pixelStepY + walk.pixelStepX) * p);
    m_nRunStepX = walk.runStepX;
    m_nRunStepY = walk.runStepY;
    m_bWrite = bWrite ? 1 : 0;
    m_bWholeBlock = bWholeBlock ? 1 : 0;
    m_TouchedRect = KroZRect();
    if (nLength <= first) {
        m_nBlockCount = 1;
        m_nFirstCount = static_cast<int32_t>(nLength);
        m_nMiddleCount = m_nLastCount = 0;
    } else {
        m_nBlockCount = static_cast<int32_t>(count);
        m_nFirstCount = static_cast<int32_t>(first);
        m_nMiddleCount = static_cast<int32_t>(size);
        m_nLastCount = static_cast<int32_t>(last);
    }
    return KROZ_OK;
}

bool KroZTccbPixelsIO::InnerBlock(int32_t nColumn, int32_t nRow) const
{
    return nColumn >= m_nInnerLeft && nColumn < m_nInnerRight && nRow >= m_nInnerTop && nRow < m_nInnerBottom;
}

KROZSTATUS KroZTccbPixelsIO::LockPixelBlocks(int* pFirstOffset, int* pEntryOffset)
{
    if (m_pTccb == nullptr || m_nBlockCount == 0)
        return KROZ_ERR_FAILED;
    const int64_t w = m_nBlockWidth, h = m_nBlockHeight, p = m_nPixelBytes;
    const int64_t column = FloorDiv(m_nX, w);
    const int64_t row = FloorDiv(m_nY, h);
    const int64_t xin = m_nX - column * w;
    const int64_t yin = m_nY - row * h;
    *pFirstOffset = static_cast<int>((xin + yin * w) * p);
    if (m_nPixelStepX > 0)
        *pEntryOffset = static_cast<int>(yin * w * p);
    else if (m_nPixelStepX < 0)
        *pEntryOffset = static_cast<int>(((yin + 1) * w - 1) * p);
    else if (m_nPixelStepY > 0)
        *pEntryOffset = static_cast<int>(xin * p);
    else
        *pEntryOffset = static_cast<int>((xin + (h - 1) * w) * p);

    KroZTccbPixelBlock* pList = m_BlockList.GetBuffer();
    if (m_nHeldNum > 0 && pList[0].m_nBlockColumn == column && pList[0].m_nBlockRow == row)
        return KROZ_OK;
    ReleaseHeld();
    if (pList == nullptr) {
        const int lines = CrossLines();
        pList = m_BlockList.NewFunc(m_nBlockCount, 1);
        const bool bOk = pList != nullptr && m_BlockWrite.NewFunc(m_nBlockCount, 1) != nullptr &&
                         (static_cast<int64_t>(m_nBlockCount) * lines > INT32_MAX
                              ? false
                              : m_LineWritten.NewFunc(m_nBlockCount * lines, 1) != nullptr);
        if (!bOk) {
            m_BlockList.DeleteFunc();
            m_BlockWrite.DeleteFunc();
            m_LineWritten.DeleteFunc();
            return KROZ_ERR_FAILED;
        }
    }
    const int lines = CrossLines();
    for (int i = 0; i < m_nBlockCount; ++i) {
        const int32_t c = static_cast<int32_t>(column + static_cast<int64_t>(i) * m_nPixelStepX);
        const int32_t r = static_cast<int32_t>(row + static_cast<int64_t>(i) * m_nPixelStepY);
        const uint8_t bNoCopy = m_bWrite && m_bWholeBlock && InnerBlock(c, r) ? 1 : 0;
        const KROZSTATUS status = m_bWrite ? m_pTccb->LockPixelBlockForModify(&pList[i], c, r, bNoCopy)
                                           : m_pTccb->LockPixelBlockForReference(&pList[i], c, r);
        if (status != KROZ_OK) {
            for (int j = i - 1; j >= 0; --j)
                m_pTccb->UnlockPixelBlock(&pList[j], 0);
            m_BlockList.DeleteFunc();
            m_BlockWrite.DeleteFunc();
            m_LineWritten.DeleteFunc();
            m_nBlockCount = 0;
            return status;
        }
        m_BlockWrite.GetBuffer()[i] = {bNoCopy, 0};
        std::memset(m_LineWritten.GetBuffer() + static_cast<size_t>(i) * lines, 0, static_cast<size_t>(lines));
    }
    m_nHeldNum = m_nBlockCount;
    return KROZ_OK;
}

void KroZTccbPixelsIO::CompleteFromOld(int i)
{
    KroZTccbPixelBlock& block = m_BlockList.GetBuffer()[i];
    KroZTccbPixelBlock old;
    if (m_pTccb->LockPixelBlockForReference(&old, block.m_nBlockColumn, block.m_nBlockRow) != KROZ_OK)
        return;
    if (old.m_pBytes != block.m_pBytes) {
        auto* pDst = static_cast<unsigned char*>(block.m_pBytes);
        const auto* pSrc = static_cast<const unsigned char*>(old.m_pBytes);
        const size_t p = static_cast<size_t>(m_nPixelBytes);
        const size_t rowBytes = static_cast<size_t>(m_nBlockWidth) * p;
        const size_t used = rowBytes * static_cast<size_t>(m_nBlockHeight);
        const size_t blockBytes = static_cast<size_t>(m_pTccb->GetSection()->GetBlockSize());
        const uint8_t* pLines = m_LineWritten.GetBuffer() + static_cast<size_t>(i) * CrossLines();
        for (int c = 0; c < CrossLines(); ++c) {
            if (pLines[c])
                continue;
            if (m_nPixelStepY == 0) {
                std::memcpy(pDst + c * rowBytes, pSrc + c * rowBytes, rowBytes);
            } else {
                for (int y = 0; y < m_nBlockHeight; ++y)
                    std::memcpy(pDst + y * rowBytes + c * p, pSrc + y * rowBytes + c * p, p);
            }
        }
        // The unused tail too, so that equal images keep equal blocks.
        if (blockBytes > used)
            std::memcpy(pDst + used, pSrc + used, blockBytes - used);
    }
    m_pTccb->UnlockPixelBlock(&old, 0);
}

void KroZTccbPixelsIO::ReleaseHeld()
{
    KroZTccbPixelBlock* pList = m_BlockList.GetBuffer();
    for (int i = 0; i < m_nHeldNum; ++i) {
        const BlockWrite& state = m_BlockWrite.GetBuffer()[i];
        // A block the caller promised to fill gets no old content; what the access did not
        // write comes from the old block before it is entered.
        if (state.bWritten && state.bNoCopy)
            CompleteFromOld(i);
        m_pTccb->UnlockPixelBlock(&pList[i], state.bWritten);
    }
    m_nHeldNum = 0;
}

KROZSTATUS KroZTccbPixelsIO::UnlockPixelBlocks()
{
    if (m_pTccb == nullptr || m_nHeldNum == 0)
        return KROZ_ERR_FAILED;
    ReleaseHeld();
    return KROZ_OK;
}

void KroZTccbPixelsIO::CopyRun(unsigned char* pBuffer, bool bToImage, int nFirstOffset, int nEntryOffset)
{
    KroZTccbPixelBlock* pList = m_BlockList.GetBuffer();
    const int p = m_nPixelBytes;
    const int lines = CrossLines();
    const int cross = m_nPixelStepY == 0 ? static_cast<int>(m_nY - FloorDiv(m_nY, m_nBlockHeight) * m_nBlockHeight)
                                         : static_cast<int>(m_nX - FloorDiv(m_nX, m_nBlockWidth) * m_nBlockWidth);
    for (int i = 0; i < m_nHeldNum; ++i) {
        const int n = i == 0 ? m_nFirstCount : (i == m_nHeldNum - 1 ? m_nLastCount : m_nMiddleCount);
        unsigned char* pBlock = static_cast<unsigned char*>(pList[i].m_pBytes) + (i == 0 ? nFirstOffset : nEntryOffset);
        const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(p);
        if (m_nInBlockStride == p) {
            if (bToImage)
                CopyContiguous(pBlock, pBuffer, bytes, m_bStream);
            else
                CopyContiguous(pBuffer, pBlock, bytes, m_bStream);
            // A run reads a row of every block it crosses, more streams than the hardware
            // prefetcher follows: the next row of this block is asked for now.
            if (!bToImage && m_bStream) {
                const unsigned char* pNext = pBlock + static_cast<size_t>(m_nBlockWidth) * static_cast<size_t>(p);
                for (size_t line = 0; line < bytes; line += 64)
                    __builtin_prefetch(pNext + line);
            }
        } else {
            CopyStridedAny(pBlock, pBuffer, n, m_nInBlockStride, p, bToImage);
        }
        pBuffer += bytes;
        if (bToImage) {
            m_BlockWrite.GetBuffer()[i].bWritten = 1;
            m_LineWritten.GetBuffer()[static_cast<size_t>(i) * lines + static_cast<size_t>(cross)] = 1;
        }
    }
#if defined(__SSE2__)
    // Streamed bytes are visible to other threads once the run is fenced.
    if (m_bStream)
        _mm_sfence();
#endif
}

KROZSTATUS KroZTccbPixelsIO::SetPixels(const void* pSrc)
{
    if (m_pTccb == nullptr || !m_bWrite || m_nBlockCount == 0)
        return KROZ_ERR_FAILED;
    int first = 0, entry = 0;
    const KROZSTATUS status = LockPixelBlocks(&first, &entry);
    if (status != KROZ_OK)
        return status;
    const int64_t endX = static_cast<int64_t>(m_nX) + static_cast<int64_t>(m_nPixelStepX) * (m_nRunLength - 1);
    const int64_t endY = static_cast<int64_t>(m_nY) + static_cast<int64_t>(m_nPixelStepY) * (m_nRunLength - 1);
    const KroZRect box(std::min<int32_t>(m_nX, static_cast<int32_t>(endX)), std::min<int32_t>(m_nY, static_cast<int32_t>(endY)),
                       Clamp32(std::max<int64_t>(m_nX, endX) + 1), Clamp32(std::max<int64_t>(m_nY, endY) + 1));
    if (m_TouchedRect.IsEmpty()) {
        m_TouchedRect = box;
    } else {
        m_TouchedRect.left = std::min(m_TouchedRect.left, box.left);
        m_TouchedRect.top = std::min(m_TouchedRect.top, box.top);
        m_TouchedRect.right = std::max(m_TouchedRect.right, box.right);
        m_TouchedRect.bottom = std::max(m_TouchedRect.bottom, box.bottom);
    }
    if (pSrc != nullptr)
        CopyRun(static_cast<unsigned char*>(const_cast<void*>(pSrc)), true, first, entry);
    m_nX = static_cast<int32_t>(static_cast<int64_t>(m_nX) + m_nRunStepX);
    m_nY = static_cast<int32_t>(static_cast<int64_t>(m_nY) + m_nRunStepY);
    return KROZ_OK;
}

KROZSTATUS KroZTccbPixelsIO::GetPixels(void* pDst)
{
    if (m_pTccb == nullptr || m_bWrite || m_nBlockCount == 0)
        return KROZ_ERR_FAILED;
    if (pDst != nullptr) {
        int first = 0, entry = 0;
        const KROZSTATUS status = LockPixelBlocks(&first, &entry);
        if (status != KROZ_OK)
            return status;
        CopyRun(static_cast<unsigned char*>(pDst), false, first, entry);
    }
    m_nX = static_cast<int32_t>(static_cast<int64_t>(m_nX) + m_nRunStepX);
    m_nY = static_cast<int32_t>(static_cast<int64_t>(m_nY) + m_nRunStepY);
    return KROZ_OK;
}

KROZSTATUS KroZTccbPixelsIO::EndAccess(_KROZRECT* pTouched)
{
    _KROZRECT out{0, 0, 0, 0};
    if (m_pTccb != nullptr) {
        ReleaseHeld();
        if (m_bWrite && !m_TouchedRect.IsEmpty()) {
            m_pTccb->UpdateValidRect(m_TouchedRect);
            out = m_TouchedRect;
        }
    }
    m_BlockList.DeleteFunc();
    m_BlockWrite.DeleteFunc();
    m_LineWritten.DeleteFunc();
    ResetIdle();
    if (pTouched != nullptr)
        *pTouched = out;
    return KROZ_OK;
}

_KROZRECT KroZTccbPixelsIO::ConvertRect(const _KROZRECT& rect, _ORIENTATION orientation, _CONVERT_METHOD method)
{
    int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    if (method == CONVERT_METHOD_TO_ORIGIN) {
        right -= left;
        bottom -= top;
        left = top = 0;
    }
    if (orientation >= 5 && orientation <= 8) {
        const int64_t width = right - left;
        const int64_t height = bottom - top;
        right = left + height;
        bottom = top + width;
    }
    return {Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
}

KROZSTATUS KroZTccbPixelsIO::TransferImage(KroZTccb* pDst, KroZTccb* pSrc, _ORIENTATION orientation,
                                           const _KROZRECT* pSrcRect, _CONVERT_METHOD method,
                                           unsigned char bOrientOnRead)
{
    if (pDst == nullptr || pSrc == nullptr || pDst->GetPixelBytes() != pSrc->GetPixelBytes() ||
        !ValidOrientation(orientation))
        return KROZ_ERR_FAILED;
    const _KROZRECT srcRect = pSrcRect != nullptr ? *pSrcRect : pSrc->GetValidRect();
    const _KROZRECT dstRect = ConvertRect(srcRect, orientation, method);
    const _ORIENTATION upright = KroZTiffExifTypeDefine::ORIENTATION_TOPLEFT_TO_TOPRIGHT;
    KroZTccbPixelsIO reader, writer;
    KROZSTATUS status = reader.BeginAccess(pSrc, bOrientOnRead ? orientation : upright, 0, &srcRect, 1);
    if (status != KROZ_OK)
        return status;
    status = writer.BeginAccess(pDst, bOrientOnRead ? upright : orientation, 1, &dstRect, 1);
    if (status != KROZ_OK)
        return status;
    KroZBuffer<unsigned char> run;
    const int64_t runBytes = static_cast<int64_t>(reader.GetRunLength()) * pSrc->GetPixelBytes();
    if (runBytes > INT32_MAX || run.NewFunc(static_cast<int32_t>(runBytes), 1) == nullptr)
        return KROZ_ERR_FAILED;
    const _KROZRECT& rows = bOrientOnRead ? dstRect : srcRect;
    const int64_t runs = static_cast<int64_t>(rows.bottom) - rows.top;
    for (int64_t i = 0; i < runs && status == KROZ_OK; ++i) {
        status = reader.GetPixels(run.GetBuffer());
        if (status == KROZ_OK)
            status = writer.SetPixels(run.GetBuffer());
    }
    reader.EndAccess(nullptr);
    writer.EndAccess(nullptr);
    return status;
}

void KroZTccbPixelsIO::SetLayerTestFunc(LayerTestFunc pFunc) { g_LayerTestFunc.store(pFunc); }

KROZSTATUS KroZTccbPixelsIO::TestFuncForSet(void* pLayer)
{
    const LayerTestFunc pFunc = g_LayerTestFunc.load();
    return pFunc != nullptr ? pFunc(pLayer, 1) : static_cast<KROZSTATUS>(KROZ_ERR_NOT_OFFERED);
}

KROZSTATUS KroZTccbPixelsIO::TestFuncForGet(void* pLayer)
{
    const LayerTestFunc pFunc = g_LayerTestFunc.load();
    return pFunc != nullptr ? pFunc(pLayer, 0) : static_cast<KROZSTATUS>(KROZ_ERR_NOT_OFFERED);
}
