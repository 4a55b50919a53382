#include "KroZFileReadAnalizer.h"

#include <algorithm>
#include <limits>
#include <climits>
#include <new>

#include "KroZListSorted.h"
#include "KroZSemaphoreX.h"
#include "KroZStatus.h"
#include "KroZStorage.h"

namespace {

constexpr char const* kSourcePath = "KroBasicLibs/KroZ/KroZFileReadAnalizer";
// Probability below which read-ahead and prefetch stop following the history.
constexpr double kOptimizeThreshold = 0.4;
// Continuation assumed for a block without history.
constexpr double kUnknownContinuation = 0.8;

using DataBaseElement = KroZFileReadAnalizerDataBase::Element;
using DataBaseList = KroZListSorted<KroZList, DataBaseElement, DataBaseElement::Key>;

// The database lives for the process; both objects are built on first use, never raced.
KroZSemaphoreX& DataBaseLock()
{
    static KroZSemaphoreX s_Lock;
    return s_Lock;
}

DataBaseList& DataBase()
{
    static DataBaseList* s_pList = [] {
        static DataBaseList s_List;
        s_List.SetDeleteElements(1);
        return &s_List;
    }();
    return *s_pList;
}

}  // namespace

KroZFileReadAnalizer::KroZFileReadAnalizer(int32_t blockSize)
    : m_nBlockSize(blockSize > 0 ? blockSize : 1), m_nLastBlock(-1), m_bStarted(false)
{
}

KroZFileReadAnalizer::~KroZFileReadAnalizer()
{
    m_Table.DeleteFunc();
    m_bStarted = false;
}

KroZFileReadAnalizer::_BLOCK const* KroZFileReadAnalizer::GetBlock(int32_t index) const
{
    if (index < 0 || index >= m_Table.m_BufferSize) {
        return nullptr;
    }
    return &m_Table.m_pBuffer[index];
}

// The forward walk multiplies its probability by 0.8 for every block it knows nothing about, and
// a product below the smallest normal double sticks at the smallest subnormal: only a threshold
// the product can fall below while it still shrinks ends the walk.
bool KroZFileReadAnalizer::IsUsableThreshold(double threshold)
{
    return threshold >= std::numeric_limits<double>::min();
}

bool KroZFileReadAnalizer::IsRead(long long index) const
{
    return index >= 0 && index < m_Table.m_BufferSize && m_Table.m_pBuffer[index].nFirst < m_nBlockSize;
}

int32_t KroZFileReadAnalizer::SumCounts(int32_t index) const
{
    int32_t sum = 0;
    for (_NEXT const& next : m_Table.m_pBuffer[index].next) {
        if (next.nBlock != kNextEmpty) {
            sum += next.nCount;
        }
    }
    return sum;
}

int32_t KroZFileReadAnalizer::SumCountsTo(int32_t index, long long target) const
{
    int32_t sum = 0;
    for (_NEXT const& next : m_Table.m_pBuffer[index].next) {
        if (next.nBlock != kNextEmpty && next.nBlock == target) {
            sum += next.nCount;
        }
    }
    return sum;
}

int16_t KroZFileReadAnalizer::Start(long long fileLength)
{
    if (m_bStarted) {
        return 1;
    }
    if (fileLength > 0) {
        long long lastIndex = (fileLength - 1) / m_nBlockSize;
        if (lastIndex >= INT32_MAX) {
            return KROZ_ERR_NO_MEMORY;
        }
        int16_t status = Grow(static_cast<int32_t>(lastIndex));
        if (status != KROZ_OK) {
            return status;
        }
    }
    m_bStarted = true;
    return KROZ_OK;
}

int16_t KroZFileReadAnalizer::Log(long long offset, long long size)
{
    if (!m_bStarted) {
        return 1;
    }
    long long lastByte = 0;
    if (offset < 0 || __builtin_add_overflow(offset, size - 1, &lastByte)) {
        return KROZ_ERR_INVALID_ARG;
    }
    if (size <= 0) {
        return KROZ_OK;
    }
    long long firstBlock = offset / m_nBlockSize;
    long long finalBlock = lastByte / m_nBlockSize;
    if (finalBlock >= INT32_MAX) {
        return KROZ_ERR_INVALID_ARG;
    }
    // The whole reach is had before anything changes, so a failure leaves the table as it was.
    int16_t status = Grow(static_cast<int32_t>(finalBlock));
    if (status != KROZ_OK) {
        return status;
    }
    for (int32_t i = static_cast<int32_t>(firstBlock); i <= finalBlock; ++i) {
        _BLOCK& block = m_Table.m_pBuffer[i];
        long long blockStart = static_cast<long long>(i) * m_nBlockSize;
        long long d = offset - blockStart;
        if (d <= 0) {
            block.nFirst = 0;
        } else if (d < block.nFirst) {
            block.nFirst = static_cast<int32_t>(d);
        }
        long long e = lastByte - blockStart;
        if (e >= m_nBlockSize - 1) {
            block.nLast = m_nBlockSize - 1;
        } else if (e > block.nLast) {
            block.nLast = static_cast<int32_t>(e);
        }
        if (m_nLastBlock >= 0 && m_nLastBlock != i) {
            UpdateBlock4Next(m_nLastBlock, i, 1);
        }
        m_nLastBlock = i;
    }
    return KROZ_OK;
}

int16_t KroZFileReadAnalizer::UpdateBlock4Next(int32_t block, int32_t next, int32_t count)
{
    if (block < 0 || block >= m_Table.m_BufferSize) {
        return KROZ_ERR_INVALID_ARG;
    }
    _NEXT* pairs = m_Table.m_pBuffer[block].next;
    for (int32_t i = 0; i < kNextNum; ++i) {
        if (pairs[i].nBlock == next) {
            pairs[i].nCount += count;
            return KROZ_OK;
        }
    }
    int32_t target = 0;
    for (int32_t i = 0; i < kNextNum; ++i) {
        if (pairs[i].nBlock == kNextEmpty) {
            target = i;
            break;
        }
        if (pairs[i].nCount < pairs[target].nCount) {
            target = i;
        }
    }
    pairs[target] = _NEXT{next, count};
    return KROZ_OK;
}

int16_t KroZFileReadAnalizer::End(unsigned char recordEnd)
{
    if (!m_bStarted) {
        return 1;
    }
    m_bStarted = false;
    if (recordEnd && m_nLastBlock >= 0) {
        UpdateBlock4Next(m_nLastBlock, kNextEnd, 1);
        m_nLastBlock = -1;
    }
    return KROZ_OK;
}

int16_t KroZFileReadAnalizer::ReallocBuffer(KroZBufferRealloc<_BLOCK>* table, int32_t lastIndex) const
{
    if (table == nullptr || lastIndex < 0 || lastIndex == INT32_MAX) {
        return table == nullptr || lastIndex == INT32_MAX ? KROZ_ERR_INVALID_ARG : KROZ_OK;
    }
    int32_t oldCount = table->m_BufferSize;
    if (oldCount > lastIndex) {
        return KROZ_OK;
    }
    _BLOCK* p = table->ReallocFunc(lastIndex + 1);
    if (p == nullptr) {
        return KROZ_ERR_NO_MEMORY;
    }
    _BLOCK const unread{m_nBlockSize, 0, 0, {{kNextEmpty, 0}, {kNextEmpty, 0}, {kNextEmpty, 0}, {kNextEmpty, 0}}};
    std::fill(p + oldCount, p + lastIndex + 1, unread);
    return KROZ_OK;
}

int16_t KroZFileReadAnalizer::Append(KroZFileReadAnalizer const* other)
{
    if (other == nullptr || other == this || other->m_nBlockSize != m_nBlockSize ||
        other->m_Table.m_pBuffer == nullptr) {
        return KROZ_ERR_FAILED;
    }
    int16_t status = Grow(other->m_Table.m_BufferSize - 1);
    if (status != KROZ_OK) {
        return status;
    }
    for (int32_t j = 0; j < other->m_Table.m_BufferSize; ++j) {
        if (!other->IsRead(j)) {
            continue;
        }
        _BLOCK const& theirs = other->m_Table.m_pBuffer[j];
        _BLOCK& mine = m_Table.m_pBuffer[j];
        mine.nFirst = std::min(mine.nFirst, theirs.nFirst);
        mine.nLast = std::max(mine.nLast, theirs.nLast);
        mine.nMax = std::max(mine.nMax, theirs.nLast - theirs.nFirst + 1);
        for (_NEXT const& next : theirs.next) {
            if (next.nBlock != kNextEmpty) {
                UpdateBlock4Next(j, next.nBlock, next.nCount);
            }
        }
    }
    return KROZ_OK;
}

long long KroZFileReadAnalizer::CalcReadOptimizeEndPos(long long position, double threshold) const
{
    if (!IsUsableThreshold(threshold)) {
        return position;
    }
    long long k = position / m_nBlockSize;
    long long const n = m_Table.m_BufferSize;
    double f = 1.0;
    for (;;) {
        if (IsRead(k)) {
            int32_t total = SumCounts(static_cast<int32_t>(k));
            int32_t forward = SumCountsTo(static_cast<int32_t>(k), k + 1);
            if (total <= 0 || forward <= 0) {
                break;
            }
            f = f * forward / total;
        } else {
            f *= kUnknownContinuation;
        }
        if (f < threshold) {
            break;
        }
        ++k;
    }
    long long end = (k < n - 1 && IsRead(k)) ? k * m_nBlockSize + m_Table.m_pBuffer[k].nLast
                                             : (k + 1) * m_nBlockSize - 1;
    return std::max(end, position);
}

long long KroZFileReadAnalizer::CalcReadOptimizeStartPos(long long position, double threshold) const
{
    if (!IsUsableThreshold(threshold)) {
        return position;
    }
    long long k = position / m_nBlockSize;
    long long const n = m_Table.m_BufferSize;
    if (k >= n || (k > 0 && !IsRead(k))) {
        return std::min(k * m_nBlockSize, position);
    }
    double f = 1.0;
    while (k > 0) {
        int32_t total = SumCounts(static_cast<int32_t>(k));
        int32_t backward = SumCountsTo(static_cast<int32_t>(k), k - 1);
        if (backward <= 0) {
            break;
        }
        f = f * backward / total;
        if (f < threshold) {
            break;
        }
        --k;
        if (k > 0 && !IsRead(k)) {
            return std::min(k * m_nBlockSize, position);
        }
    }
    long long start = k * m_nBlockSize + (IsRead(k) ? m_Table.m_pBuffer[k].nFirst : 0);
    return std::min(start, position);
}

void KroZFileReadAnalizer::Recommend(long long position, long long length, long long* pStart,
                                     long long* pEnd) const
{
    long long last = position + length - 1;
    long long start = CalcReadOptimizeStartPos(position, kOptimizeThreshold);
    long long end = CalcReadOptimizeEndPos(last, kOptimizeThreshold);
    long long b = start / m_nBlockSize;
    if (b == end / m_nBlockSize && b < m_Table.m_BufferSize - 1 && b >= 0) {
        long long w = m_Table.m_pBuffer[b].nMax;
        if (w > 0 && w >= length) {
            start = std::max(start, position - w);
            end = std::min(end, position + w - 1);
        }
    }
    *pStart = start;
    *pEnd = end;
}

int32_t KroZFileReadAnalizer::FindJumpTarget(long long start, long long end) const
{
    long long B = end / m_nBlockSize;
    long long s = start / m_nBlockSize;
    if (B < 0 || B >= m_Table.m_BufferSize) {
        return -1;
    }
    auto outside = [s, B](int32_t block) { return block < s || block > B; };
    _BLOCK const& block = m_Table.m_pBuffer[B];
    int32_t J = 0;
    for (_NEXT const& next : block.next) {
        if (next.nBlock != kNextEmpty && outside(next.nBlock)) {
            J += next.nCount;
        }
    }
    if (J <= 0) {
        return -1;
    }
    int32_t candidate = -1;
    double best = 0.0;
    for (_NEXT const& next : block.next) {
        if (next.nBlock == kNextEmpty || next.nBlock == kNextEnd || !outside(next.nBlock) ||
            !IsRead(next.nBlock)) {
            continue;
        }
        double share = static_cast<double>(next.nCount) / J;
        if (share >= kOptimizeThreshold && share > best) {
            best = share;
            candidate = next.nBlock;
        }
    }
    return candidate;
}

int16_t KroZFileReadAnalizer::CalcReadOptimize(long long position, long long length, long long* startRec,
                                               long long* bytesRec, long long* startPre,
                                               long long* bytesPre, int32_t minBytes,
                                               int32_t maxBytes) const
{
    long long unused = 0;
    if (position < 0 || length < 0 || __builtin_add_overflow(position, length, &unused)) {
        return KROZ_ERR_INVALID_ARG;
    }
    long long const last = position + length - 1;
    long long start = 0;
    long long end = 0;
    Recommend(position, length, &start, &end);

    long long preStart = -1;
    long long preBytes = 0;
    bool seekJump = true;
    long long const width = end + 1 - start;
    if (width < minBytes) {
        end = start + minBytes - 1;
    } else if (width > maxBytes) {
        start = std::min(end + 1 - maxBytes, position);
        if (end + 1 - start > maxBytes) {
            long long recEnd = std::max(start + maxBytes - 1, last);
            if (end > recEnd) {
                preStart = recEnd + 1;
                preBytes = end - recEnd;
            }
            end = recEnd;
            seekJump = false;
        }
    }
    if (seekJump && startPre != nullptr) {
        int32_t c = FindJumpTarget(start, end);
        if (c >= 0) {
            _BLOCK const& target = m_Table.m_pBuffer[c];
            CalcReadOptimize(static_cast<long long>(c) * m_nBlockSize + target.nFirst,
                             target.nLast - target.nFirst + 1, &preStart, &preBytes, nullptr, nullptr,
                             minBytes, maxBytes);
        }
    }
    if (preStart >= 0) {
        preBytes = std::clamp<long long>(preBytes, minBytes, std::max(minBytes, maxBytes));
    }

    if (startRec != nullptr) {
        *startRec = start;
    }
    if (bytesRec != nullptr) {
        *bytesRec = end + 1 - start;
    }
    if (startPre != nullptr) {
        *startPre = preStart;
    }
    if (bytesPre != nullptr) {
        *bytesPre = startPre != nullptr ? preBytes : 0;
    }
    return KROZ_OK;
}

int16_t KroZFileReadAnalizer::DumpText(KroZStringEx2* text) const
{
    if (text == nullptr) {
        return KROZ_ERR_FAILED;
    }
    *text = "";
    int32_t const n = m_Table.m_BufferSize;
    if (n <= 0) {
        return 1;
    }
    text->AppendFormat("BlockSize=%d\n", m_nBlockSize);
    *text += "Idx: StartPos- EndPos|  Start-  End| Bytes    Max NXT Reading Block(s).\n";
    *text += "   :    absolute     |   relative  |\n";
    bool anyRead = false;
    for (int32_t j = 0; j < n; ++j) {
        if (!IsRead(j)) {
            if (j == 0) {
                text->AppendFormat("%3d:         -       |       -     |              NXT=   [   ]    [   ]    [   ]    [   ] \n", j);
                continue;
            }
            *text += "...\n";
            while (j + 1 < n && !IsRead(j + 1)) {
                ++j;
            }
            continue;
        }
        anyRead = true;
        _BLOCK const& block = m_Table.m_pBuffer[j];
        long long base = static_cast<long long>(j) * m_nBlockSize;
        text->AppendFormat("%3d:0x%07llx-%07llx|0x%05x-%05x|%6d %6d NXT=", j, base + block.nFirst,
                           base + block.nLast, static_cast<unsigned>(block.nFirst),
                           static_cast<unsigned>(block.nLast), block.nLast - block.nFirst + 1, block.nMax);
        for (_NEXT const& next : block.next) {
            if (next.nBlock == kNextEmpty) {
                *text += "   [   ] ";
            } else if (next.nBlock == kNextEnd) {
                text->AppendFormat("CLS[%3d] ", next.nCount);
            } else if (next.nBlock == j + 1) {
                text->AppendFormat("%3d(%3d) ", next.nBlock, next.nCount);
            } else {
                text->AppendFormat("%3d[%3d] ", next.nBlock, next.nCount);
            }
        }
        *text += "\n";
    }
    return anyRead ? KROZ_OK : 1;
}

int16_t KroZFileReadAnalizer::Write(KroZStringEx2* text) const
{
    return DumpText(text);
}

int16_t KroZFileReadAnalizer::AttachAnalizer4RAWFile(KroZStorage* storage, char const* name, int32_t blockSize)
{
    if (storage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    KroZObjContainer<KroZFileReadAnalizer> shared;
    {
        KroZStBlock<KroZSemaphoreX> guard(&DataBaseLock(), __LINE__, kSourcePath);
        KroZStringEx2 key(name != nullptr ? name : "Default");
        DataBaseElement* pElement = DataBase().Find(DataBaseElement::Key{&key});
        if (pElement == nullptr) {
            pElement = new (std::nothrow) DataBaseElement(key);
            if (pElement == nullptr) {
                return KROZ_ERR_FAILED;
            }
            DataBase().Ins(pElement);
        }
        KroZObjContainer<KroZFileReadAnalizer>& container = pElement->GetAnalizer();
        // Elements gain their analyser only here, under the database lock.
        if (container.Get() == nullptr) {
            auto* pAnalizer = new (std::nothrow) KroZFileReadAnalizer(blockSize);
            if (pAnalizer == nullptr) {
                return KROZ_ERR_FAILED;
            }
            container.Set(pAnalizer);
        }
        shared.ReleaseAndSet(container);
    }
    if (shared.Get() == nullptr) {
        return KROZ_ERR_FAILED;
    }
    storage->SetFileReadAnalize(1);
    storage->SetFileReadAnalizer(shared);
    return KROZ_OK;
}

int32_t KroZFileReadAnalizer::WriteAnalizer4RAWFile(KroZStringEx2* text)
{
    if (text == nullptr) {
        return -1;
    }
    *text = "";
    int32_t written = 0;
    KroZStBlock<KroZSemaphoreX> guard(&DataBaseLock(), __LINE__, kSourcePath);
    DataBaseList& list = DataBase();
    for (int32_t i = 0; i < list.GetNum(); ++i) {
        DataBaseElement* pElement = list.Get(i);
        auto reference = pElement->GetAnalizer().LockForReference(0, 1, 1);
        if (reference.Get() == nullptr) {
            continue;
        }
        KroZStringEx2 dump;
        if (reference->DumpText(&dump) != KROZ_OK) {
            continue;
        }
        text->AppendFormat("CameraName=%s\n", static_cast<char const*>(pElement->GetName()));
        *text += dump;
        ++written;
    }
    return written;
}

KroZFileReadAnalizerDataBase::Element::Element(char const* name) : m_Name(name) {}

KroZFileReadAnalizerDataBase::Element::Element(Element const& other)
    : KroZListElement(), m_Name(other.m_Name), m_Analizer(other.m_Analizer)
{
}

bool KroZFileReadAnalizerDataBase::Element::Key::operator<(Key const& other) const
{
    return pName->Compare(*other.pName) < 0;
}
