#include "KroZTiffExifIFD.h"

#include "KroZNoThrowAlloc.h"
#include "KroZStorage.h"
#include "KroZStorageMemory.h"
#include "KroZStorageTools.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using TD = KroZTiffExifTypeDefine;
using Entry = TD::_KROZTIFFEXIF_IFDENTRY;

constexpr int32_t kNoLimit = INT_MAX;
constexpr uint16_t kTagOrientation = 274;
constexpr uint16_t kTagSoftware = 305;
constexpr uint16_t kTagSubIFDs = 330;
constexpr uint16_t kTagStripOffsets = 273;
constexpr uint16_t kTagStripByteCounts = 279;
constexpr uint16_t kTagJpegOffset = 513;
constexpr uint16_t kTagJpegLength = 514;
constexpr uint16_t kTagTileOffsets = 324;
constexpr uint16_t kTagTileByteCounts = 325;
constexpr size_t kScratchBytes = 4096;
constexpr int kEntryBytes = 12;

// Padded length of a tag's out-of-line value, 0 when it fits in the entry (or has none).
int64_t OutOfLineBytes(KroZTiffExifTag const& tag)
{
    int length = 0;
    return tag.IsNeedMakeWriteImageMemory(&length) != 0 ? length : 0;
}

// The last value of a table tag widened to 32 bits; false when it cannot be read as one of the
// accepted types.
bool LastValue(KroZTiffExifTag const* pTag, std::initializer_list<int32_t> accepted, uint32_t* pValue)
{
    if (pTag == nullptr || !pTag->IsBound() || pTag->m_nCount == 0 ||
        std::find(accepted.begin(), accepted.end(), pTag->m_nType) == accepted.end()) {
        return false;
    }
    int value = 0;
    if (pTag->GetSingleValue(&value, pTag->m_nCount - 1) != 0) {
        return false;
    }
    *pValue = static_cast<uint32_t>(value);
    return true;
}

int16_t Seek(KroZStorage* pStorage, int64_t position, bool b64)
{
    if (position < 0 || (!b64 && position > INT32_MAX)) {
        return -1;
    }
    return b64 ? KroZStorageTools::SeekStorage64(pStorage, position, KroZStorage::EStorageFrom_Begin)
               : KroZStorageTools::SeekStorage(pStorage, static_cast<int32_t>(position), KroZStorage::EStorageFrom_Begin);
}

// Whether bytes of data start at the position of the storage, checked before memory is sized
// for them: from the length when the storage knows it, else by reading the last byte.
bool HoldsRange(KroZStorage* pStorage, int64_t position, int64_t bytes, bool b64)
{
    if (position < 0 || bytes <= 0) {
        return false;
    }
    int32_t const length = pStorage->GetLength();
    if (length >= 0) {
        return position + bytes <= length;
    }
    unsigned char last = 0;
    return Seek(pStorage, position + bytes - 1, b64) == 0 &&
           KroZStorageTools::ReadStorage(pStorage, &last, 1) == 0;
}

} // namespace

KroZTiffExifIFD::KroZTiffExifIFD()
    : m_nTagCount(0), m_nIFDOffset(0), m_nHeaderOffset(0), m_nMaxBindBytes(kNoLimit), m_nReadEntryCount(0xFFFFFFFFu)
{
}

KroZTiffExifIFD::KroZTiffExifIFD(KroZTiffExifIFD const& other) : KroZTiffExifIFD()
{
    CopyFrom(other);
}

KroZTiffExifIFD& KroZTiffExifIFD::operator=(KroZTiffExifIFD const& other)
{
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

KroZTiffExifIFD::~KroZTiffExifIFD() = default;

void KroZTiffExifIFD::CopyFrom(KroZTiffExifIFD const& other)
{
    DeleteTagAll();
    m_NoBindTagList.DelAll();
    for (int i = 0; i < other.m_TagList.GetNum(); ++i) {
        if (m_TagList.Ins(m_TagList.GetNum(), other.m_TagList.Get(i)->m_Value) != 0) {
            break;
        }
    }
    m_nTagCount = static_cast<uint16_t>(m_TagList.GetNum());
    for (int i = 0; i < other.m_NoBindTagList.GetNum(); ++i) {
        if (m_NoBindTagList.Ins(m_NoBindTagList.GetNum(), other.m_NoBindTagList.Get(i)->m_Value) != 0) {
            break;
        }
    }
    m_nIFDOffset = other.m_nIFDOffset;
    m_nHeaderOffset = other.m_nHeaderOffset;
    m_nMaxBindBytes = other.m_nMaxBindBytes;
    m_nReadEntryCount = other.m_nReadEntryCount;
}

KroZTiffExifTag const* KroZTiffExifIFD::FindTag(uint16_t number, int* pIndex) const
{
    for (int i = 0; i < m_TagList.GetNum(); ++i) {
        KroZTiffExifTag const& tag = m_TagList.Get(i)->m_Value;
        if (tag.m_nTag == number) {
            if (pIndex != nullptr) {
                *pIndex = i;
            }
            return &tag;
        }
    }
    return nullptr;
}

int16_t KroZTiffExifIFD::GetTag(KroZTiffExifTag* pTag, int index) const
{
    if (pTag == nullptr || index < 0 || index >= m_TagList.GetNum()) {
        return -1;
    }
    *pTag = m_TagList.Get(index)->m_Value;
    return 0;
}

int16_t KroZTiffExifIFD::SetTag(KroZTiffExifTag const& tag, int index)
{
    if (index < 0 || index >= m_TagList.GetNum()) {
        return -1;
    }
    KroZTiffExifTag& held = m_TagList.Get(index)->m_Value;
    held = tag;
    return tag.IsBound() && !held.IsBound() ? -1 : 0;
}

int16_t KroZTiffExifIFD::SearchTag(KroZTiffExifTag* pTag, uint16_t number, int* pIndex) const
{
    KroZTiffExifTag const* pFound = FindTag(number, pIndex);
    if (pFound == nullptr) {
        return -1;
    }
    if (pTag != nullptr) {
        *pTag = *pFound;
    }
    return 0;
}

int16_t KroZTiffExifIFD::InsertTag(KroZTiffExifTag const& tag, int position, int entryIndex)
{
    int const count = m_TagList.GetNum();
    if (count >= 0xFFFF) {
        return -1;
    }
    int at;
    if (position == -2) {
        // After every tag whose number is not greater; files are mostly in order, so the scan
        // runs from the end.
        at = count;
        while (at > 0 && m_TagList.Get(at - 1)->m_Value.m_nTag > tag.m_nTag) {
            --at;
        }
    } else if (position == -1) {
        at = count;
    } else if (position >= 0 && position <= count) {
        at = position;
    } else {
        return -1;
    }
    if (m_TagList.Ins(at, tag) != 0) {
        return -1;
    }
    KroZTiffExifTag& held = m_TagList.Get(at)->m_Value;
    if (tag.IsBound() && !held.IsBound()) {
        m_TagList.Del(at);
        return -1;
    }
    held.m_nEntryIndex = entryIndex;
    m_nTagCount = static_cast<uint16_t>(m_TagList.GetNum());
    return 0;
}

int16_t KroZTiffExifIFD::InsertIfNoneTag(KroZTiffExifTag const& tag)
{
    if (FindTag(tag.m_nTag, nullptr) != nullptr) {
        return 0;
    }
    return InsertTag(tag, -2, -1);
}

int16_t KroZTiffExifIFD::InsertOrReplaceTag(KroZTiffExifTag const& tag)
{
    int index = -1;
    if (FindTag(tag.m_nTag, &index) != nullptr) {
        return SetTag(tag, index);
    }
    return InsertTag(tag, -2, -1);
}

int16_t KroZTiffExifIFD::DeleteTag(int index)
{
    if (m_TagList.Del(index) != 0) {
        return -1;
    }
    m_nTagCount = static_cast<uint16_t>(m_TagList.GetNum());
    return 0;
}

int16_t KroZTiffExifIFD::SearchAndDeleteTag(uint16_t number)
{
    int index = -1;
    if (FindTag(number, &index) == nullptr) {
        return 1;
    }
    return DeleteTag(index);
}

int16_t KroZTiffExifIFD::DeleteTagAll()
{
    m_TagList.DelAll();
    m_nTagCount = 0;
    return 0;
}

int16_t KroZTiffExifIFD::SearchSingleValue(int* pOut, uint16_t number) const
{
    KroZTiffExifTag const* pTag = FindTag(number, nullptr);
    return pTag != nullptr ? pTag->GetSingleValue(pOut, 0) : -1;
}

int16_t KroZTiffExifIFD::SearchSingleValue(double* pOut, uint16_t number) const
{
    KroZTiffExifTag const* pTag = FindTag(number, nullptr);
    return pTag != nullptr ? pTag->GetSingleValue(pOut, 0) : -1;
}

uint32_t KroZTiffExifIFD::GetChildIFDCount() const
{
    KroZTiffExifTag const* pTag = FindTag(kTagSubIFDs, nullptr);
    return pTag != nullptr ? pTag->m_nCount : 0;
}

int16_t KroZTiffExifIFD::ReplaceOrientation(KroZTiffExifTypeDefine::_ORIENTATION orientation)
{
    int index = -1;
    if (FindTag(kTagOrientation, &index) == nullptr) {
        return 1;
    }
    KroZTiffExifTag& held = m_TagList.Get(index)->m_Value;
    return held.SetSHORT(kTagOrientation, static_cast<unsigned short>(orientation)) == 0 ? 0 : -1;
}

int16_t KroZTiffExifIFD::InsertOrReplaceSoftware(char const* text)
{
    KroZTiffExifTag tag;
    if (tag.SetASCII(kTagSoftware, text) != 0) {
        return -1;
    }
    return InsertOrReplaceTag(tag);
}

int16_t KroZTiffExifIFD::IsNeedBindMemory(KroZTiffExifTag const& tag) const
{
    for (int i = 0; i < m_NoBindTagList.GetNum(); ++i) {
        if (m_NoBindTagList.Get(i)->m_Value == tag.m_nTag) {
            return 0;
        }
    }
    if (m_nMaxBindBytes == kNoLimit || tag.IsBound()) {
        return 1;
    }
    return tag.m_nCount == 0 || tag.GetValueBytes() <= static_cast<uint64_t>(std::max(m_nMaxBindBytes, 0)) ? 1 : 0;
}

int16_t KroZTiffExifIFD::Read(KroZStorage* pStorage, uint8_t bBigEndian, int headerOffset, uint8_t bLenient,
                              int extraOffset, uint8_t bLoadValues, int entryLimit)
{
    return ReadEntries(pStorage, bBigEndian, headerOffset, bLenient, extraOffset, bLoadValues, entryLimit, false);
}

int16_t KroZTiffExifIFD::Read64(KroZStorage* pStorage, uint8_t bBigEndian, int64_t headerOffset, uint8_t bLenient,
                                int64_t extraOffset, uint8_t bLoadValues, int entryLimit)
{
    return ReadEntries(pStorage, bBigEndian, headerOffset, bLenient, extraOffset, bLoadValues, entryLimit, true);
}

int16_t KroZTiffExifIFD::ReadEntries(KroZStorage* pStorage, uint8_t bBigEndian, int64_t headerOffset,
                                     uint8_t bLenient, int64_t extraOffset, uint8_t bLoadValues, int entryLimit,
                                     bool b64)
{
    if (pStorage == nullptr) {
        return -1;
    }
    int64_t const marker = b64 ? KroZStorageTools::TellStorage64(pStorage) : KroZStorageTools::TellStorage(pStorage);
    if (b64 && (headerOffset >= (int64_t{1} << 32) || marker < 0 || marker > 0xFFFFFFFFLL)) {
        return -1;
    }
    int64_t const relative = marker - headerOffset;
    m_nHeaderOffset = static_cast<int32_t>(headerOffset);
    m_nIFDOffset = b64 ? static_cast<uint32_t>(std::clamp<int64_t>(relative, 0, 0xFFFFFFFFLL))
                       : static_cast<uint32_t>(relative);

    unsigned char countBytes[2];
    int16_t status = KroZStorageTools::ReadStorage(pStorage, countBytes, 2);
    if (status != 0) {
        return status;
    }
    uint16_t const entryCount = Cnv_ShortToINT16U(countBytes, bBigEndian);
    m_nReadEntryCount = entryCount;
    if (static_cast<int>(entryCount) > entryLimit) {
        return -1;
    }
    if (entryCount == 0) {
        return 0;
    }

    KroZBufferAligned<unsigned char, 1024> block;
    int32_t const blockBytes = kEntryBytes * entryCount;
    if (block.NewFunc(blockBytes, 1) == nullptr) {
        return -1;
    }
    status = KroZStorageTools::ReadStorage(pStorage, block.GetBuffer(), blockBytes);
    if (status != 0) {
        return status;
    }

    DeleteTagAll();
    // Tags are gathered first and put in tag-number order by a stable sort: the same order as
    // inserting each in turn, without a quadratic walk over files whose entries are unsorted.
    std::vector<KroZTiffExifTag> tags;
    if (!KroZTryAllocate([&] { tags.reserve(entryCount); })) {
        return -1;
    }
    status = 0;
    for (int j = 0; j < entryCount && status == 0; ++j) {
        Entry entry;
        std::memcpy(&entry, block.GetBuffer() + static_cast<size_t>(j) * kEntryBytes, sizeof entry);
        uint32_t const position = m_nIFDOffset + 2 + static_cast<uint32_t>(kEntryBytes * j);
        if (Cnv_ShortToINT16U(entry.Type, bBigEndian) > TD::FIELD_IFD) {
            status = -1;
            break;
        }
        tags.emplace_back();
        KroZTiffExifTag& tag = tags.back();
        tag.m_nTag = Cnv_ShortToINT16U(entry.Tag, bBigEndian);
        tag.m_nType = Cnv_ShortToINT16U(entry.Type, bBigEndian);
        tag.m_nCount = Cnv_LongToINT32U(entry.Count, bBigEndian);
        tag.m_nValueOffset = Cnv_LongToINT32U(entry.Value, bBigEndian);
        tag.m_nEntryIndex = j;
        if (tag.m_nCount == 0) {
            continue;
        }
        uint64_t const bytes = tag.GetValueBytes();
        bool bad = tag.m_nType == 0 || bytes > static_cast<uint64_t>(INT32_MAX);
        int16_t bindStatus = -1;
        if (!bad && bytes <= 4) {
            tag.m_nValueOffset = position + 8;
            bindStatus = tag.BindMemory(entry.Value, bBigEndian);
            bad = bindStatus != 0;
        }
        if (bad) {
            if (bLenient == 0) {
                status = bytes <= 4 && tag.m_nType != 0 ? bindStatus : int16_t{-1};
            }
            tags.pop_back();
        }
    }

    std::stable_sort(tags.begin(), tags.end(),
                     [](KroZTiffExifTag const& a, KroZTiffExifTag const& b) { return a.m_nTag < b.m_nTag; });
    for (KroZTiffExifTag const& tag : tags) {
        if (m_TagList.Ins(m_TagList.GetNum(), tag) != 0) {
            status = status != 0 ? status : int16_t{-1};
            break;
        }
    }
    m_nTagCount = static_cast<uint16_t>(m_TagList.GetNum());
    if (status != 0 || bLoadValues == 0) {
        return status;
    }
    return LoadValues(pStorage, bBigEndian, headerOffset + extraOffset, b64);
}

int16_t KroZTiffExifIFD::LoadValues(KroZStorage* pStorage, uint8_t bBigEndian, int64_t valueBase, bool b64)
{
    int64_t const back = b64 ? KroZStorageTools::TellStorage64(pStorage) : KroZStorageTools::TellStorage(pStorage);
    if (back < 0) {
        return -1;
    }
    KroZBuffer<unsigned char> scratch;
    if (scratch.NewFunc(static_cast<int32_t>(kScratchBytes), 1) == nullptr) {
        return -1;
    }
    int16_t status = 0;
    for (int i = 0; i < m_TagList.GetNum() && status == 0; ++i) {
        KroZTiffExifTag& tag = m_TagList.Get(i)->m_Value;
        if (IsNeedBindMemory(tag) == 0 || tag.IsBound() || tag.m_nCount == 0) {
            continue;
        }
        auto const bytes = static_cast<int32_t>(tag.GetValueBytes());
        int64_t const position = valueBase + tag.m_nValueOffset;
        if (!HoldsRange(pStorage, position, bytes, b64)) {
            status = -1;
            break;
        }
        if (scratch.GetCount() < bytes && scratch.NewFunc(bytes, 1) == nullptr) {
            status = -1;
            break;
        }
        status = Seek(pStorage, position, b64);
        if (status == 0) {
            status = KroZStorageTools::ReadStorage(pStorage, scratch.GetBuffer(), bytes);
        }
        if (status == 0) {
            status = tag.BindMemory(scratch.GetBuffer(), bBigEndian);
        }
    }
    Seek(pStorage, back, b64);
    return status;
}

int64_t KroZTiffExifIFD::CalcWriteBytes() const
{
    int64_t total = 6 + int64_t{kEntryBytes} * m_TagList.GetNum();
    for (int i = 0; i < m_TagList.GetNum(); ++i) {
        total += OutOfLineBytes(m_TagList.Get(i)->m_Value);
    }
    return total;
}

int16_t KroZTiffExifIFD::UpdateOffset(uint32_t position)
{
    m_nIFDOffset = position;
    int const count = m_TagList.GetNum();
    uint64_t next = uint64_t{position} + 6 + uint64_t{kEntryBytes} * count;
    for (int i = 0; i < count; ++i) {
        KroZTiffExifTag& tag = m_TagList.Get(i)->m_Value;
        int64_t const length = OutOfLineBytes(tag);
        if (length > 0) {
            tag.m_nValueOffset = static_cast<uint32_t>(next);
            next += static_cast<uint64_t>(length);
        } else {
            tag.m_nValueOffset = position + 2 + static_cast<uint32_t>(kEntryBytes * i) + 8;
        }
    }
    return 0;
}

int16_t KroZTiffExifIFD::Write(KroZStorage* pStorage, uint8_t bBigEndian, int headerOffset, uint8_t bLast,
                               uint32_t bytesAfter)
{
    int const count = m_TagList.GetNum();
    if (pStorage == nullptr || count == 0) {
        return -1;
    }
    unsigned char countBytes[2];
    Cnv_INT16UToShort(countBytes, static_cast<uint16_t>(count), bBigEndian);
    int16_t status = KroZStorageTools::WriteStorage(pStorage, countBytes, 2);
    if (status != 0) {
        return status;
    }
    int64_t const entriesAt = KroZStorageTools::TellStorage(pStorage);
    if (entriesAt < 0) {
        return -1;
    }
    int64_t value = entriesAt - headerOffset + int64_t{kEntryBytes} * count + 4;

    KroZBufferAligned<unsigned char, 1024> block;
    int32_t const blockBytes = kEntryBytes * count;
    if (block.NewFunc(blockBytes, 1) == nullptr) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        KroZTiffExifTag& tag = m_TagList.Get(i)->m_Value;
        int64_t const length = OutOfLineBytes(tag);
        // A count without value bytes is refused: its value cannot be written.
        if (value < 0 || value > 0xFFFFFFFFLL || (tag.m_nCount != 0 && !tag.IsBound())) {
            return -1;
        }
        Entry entry;
        if (tag.MakeWriteImageIFDEntry(&entry, static_cast<int>(static_cast<uint32_t>(value)), bBigEndian) != 0) {
            return -1;
        }
        std::memcpy(block.GetBuffer() + static_cast<size_t>(i) * kEntryBytes, &entry, sizeof entry);
        if (length > 0) {
            tag.m_nValueOffset = static_cast<uint32_t>(value + headerOffset);
            value += length;
        } else {
            tag.m_nValueOffset = static_cast<uint32_t>(entriesAt + int64_t{kEntryBytes} * i + 8);
        }
    }
    int64_t const next = bLast != 0 ? 0 : value + bytesAfter;
    if (next > 0xFFFFFFFFLL) {
        return -1;
    }
    status = KroZStorageTools::WriteStorage(pStorage, block.GetBuffer(), blockBytes);
    if (status != 0) {
        return status;
    }
    unsigned char nextBytes[4];
    Cnv_INT32UToLong(nextBytes, static_cast<uint32_t>(next), bBigEndian);
    status = KroZStorageTools::WriteStorage(pStorage, nextBytes, 4);
    if (status != 0) {
        return status;
    }

    KroZBuffer<unsigned char> scratch;
    for (int i = 0; i < count; ++i) {
        KroZTiffExifTag const& tag = m_TagList.Get(i)->m_Value;
        auto const length = static_cast<int32_t>(OutOfLineBytes(tag));
        if (length == 0) {
            continue;
        }
        if (scratch.GetCount() < std::max<int32_t>(length, kScratchBytes) &&
            scratch.NewFunc(std::max<int32_t>(length, kScratchBytes), 1) == nullptr) {
            return -1;
        }
        int written = 0;
        status = tag.MakeWriteImageMemory(scratch.GetBuffer(), &written, bBigEndian);
        if (status == 0) {
            status = KroZStorageTools::WriteStorage(pStorage, scratch.GetBuffer(), written);
        }
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

int16_t KroZTiffExifIFD::Write(KroZBuffer<unsigned char>* pOut, uint8_t bBigEndian, int headerOffset, uint8_t bLast,
                               uint32_t bytesAfter)
{
    if (pOut == nullptr) {
        return -1;
    }
    KroZStorageMemoryWrite memory;
    memory.SetEstimateSize(65536);
    int16_t const status = Write(&memory, bBigEndian, headerOffset, bLast, bytesAfter);
    if (status != 0) {
        return status;
    }
    int32_t const length = memory.GetLength();
    if (length <= 0 || pOut->NewFunc(length, 1) == nullptr) {
        return -1;
    }
    if (memory.SetMarker(0, KroZStorage::EStorageFrom_Begin) != 0 ||
        KroZStorageTools::ReadStorage(&memory, pOut->GetBuffer(), length) != 0) {
        pOut->DeleteFunc();
        return -1;
    }
    return 0;
}

int16_t KroZTiffExifIFD::GetValidDataLangth(int* pLength) const
{
    int const count = m_TagList.GetNum();
    int64_t furthest;
    if (count == 0) {
        if (m_nIFDOffset == 0) {
            return -2;
        }
        furthest = int64_t{m_nIFDOffset} + 6;
    } else {
        furthest = int64_t{m_nIFDOffset} + 2 + int64_t{kEntryBytes} * count + 4;
        for (int i = 0; i < count; ++i) {
            KroZTiffExifTag const& tag = m_TagList.Get(i)->m_Value;
            uint64_t const bytes = tag.GetValueBytes();
            if (bytes > 4) {
                furthest = std::max<int64_t>(furthest, int64_t{tag.m_nValueOffset} + static_cast<int64_t>(bytes));
            }
        }
        KroZTiffExifTag const* pStrips = FindTag(kTagStripOffsets, nullptr);
        if (pStrips != nullptr) {
            KroZTiffExifTag const* pCounts = FindTag(kTagStripByteCounts, nullptr);
            uint32_t lastOffset = 0;
            uint32_t lastCount = 0;
            if (pCounts == nullptr || pCounts->m_nCount != pStrips->m_nCount ||
                !LastValue(pStrips, {TD::FIELD_SHORT, TD::FIELD_LONG}, &lastOffset) ||
                !LastValue(pCounts, {TD::FIELD_SHORT, TD::FIELD_LONG}, &lastCount)) {
                return -1;
            }
            furthest = std::max<int64_t>(furthest, int64_t{lastOffset} + lastCount);
        }
        int jpegOffset = 0;
        int jpegLength = 0;
        if (SearchSingleValue(&jpegOffset, kTagJpegOffset) == 0 && SearchSingleValue(&jpegLength, kTagJpegLength) == 0 &&
            jpegOffset > 0 && jpegLength > 0) {
            furthest = std::max<int64_t>(furthest, int64_t{jpegOffset} + jpegLength);
        }
        KroZTiffExifTag const* pTiles = FindTag(kTagTileOffsets, nullptr);
        KroZTiffExifTag const* pTileCounts = FindTag(kTagTileByteCounts, nullptr);
        uint32_t lastTile = 0;
        uint32_t lastTileBytes = 0;
        if (LastValue(pTiles, {TD::FIELD_LONG, TD::FIELD_IFD}, &lastTile) &&
            LastValue(pTileCounts, {TD::FIELD_BYTE, TD::FIELD_SHORT, TD::FIELD_LONG, TD::FIELD_IFD}, &lastTileBytes)) {
            if (pTiles->m_nCount != pTileCounts->m_nCount) {
                return -1;
            }
            furthest = std::max<int64_t>(furthest, int64_t{lastTile} + lastTileBytes);
        }
    }
    if (furthest > INT_MAX) {
        return -1;
    }
    if (pLength != nullptr) {
        *pLength = static_cast<int>(furthest);
    }
    return 0;
}

namespace {

constexpr int kAbsentSize = INT_MIN;
constexpr int kAbsentCode = -1;
constexpr double kAbsentReal = -1e10;

// The tag's first value, or the absent value.
int IntOr(KroZTiffExifIFD const& ifd, uint16_t number, int absent)
{
    int value = 0;
    return ifd.SearchSingleValue(&value, number) == 0 ? value : absent;
}

double RealOr(KroZTiffExifIFD const& ifd, uint16_t number)
{
    double value = 0.0;
    return ifd.SearchSingleValue(&value, number) == 0 ? value : kAbsentReal;
}

// Fills *pOut through one of the tag's typed array getters.
template <class T>
int16_t ArrayOf(KroZTiffExifIFD const& ifd, uint16_t number, KroZBuffer<T>* pOut,
                int16_t (KroZTiffExifTag::*get)(KroZBuffer<T>*) const)
{
    KroZTiffExifTag tag;
    int16_t const status = ifd.SearchTag(&tag, number, nullptr);
    if (status != 0) {
        return status;
    }
    if (pOut == nullptr) {
        return -1;
    }
    KroZBuffer<T> values;
    if ((tag.*get)(&values) != 0) {
        return -1;
    }
    *pOut = values;
    return pOut->GetCount() == values.GetCount() ? 0 : -1;
}

// Rows of the top-left colour codes, in code order.
constexpr unsigned char kTopLeftPatterns[12][4] = {
    {0, 1, 1, 2}, {1, 0, 2, 1}, {1, 2, 0, 1}, {2, 1, 1, 0}, {3, 4, 5, 1}, {4, 3, 1, 5},
    {5, 1, 3, 4}, {1, 5, 4, 3}, {3, 5, 4, 1}, {5, 3, 1, 4}, {4, 1, 3, 5}, {1, 4, 5, 3},
};

}  // namespace

int KroZTiffExifIFD::TopLeftColorOf2x2(unsigned char const* pPattern, int codes)
{
    for (int code = 0; code < codes && code < 12; ++code) {
        if (std::equal(pPattern, pPattern + 4, kTopLeftPatterns[code])) {
            return code;
        }
    }
    return kAbsentCode;
}

unsigned char const* KroZTiffExifIFD::TopLeftColorPattern(int code)
{
    return code >= 0 && code < 12 ? kTopLeftPatterns[code] : nullptr;
}

int KroZTiffExifIFD::GetNewSubFileType() const
{
    int const value = IntOr(*this, 254, kAbsentCode);
    return value == kAbsentCode ? kAbsentCode : (value & 1);
}

int KroZTiffExifIFD::GetImageWidth() const { return IntOr(*this, 256, kAbsentSize); }
int KroZTiffExifIFD::GetImageLength() const { return IntOr(*this, 257, kAbsentSize); }
int KroZTiffExifIFD::GetBitsPerSample() const { return IntOr(*this, 258, kAbsentSize); }
int KroZTiffExifIFD::GetCompression() const { return IntOr(*this, 259, kAbsentCode); }
int KroZTiffExifIFD::GetPhotometricInterpretation() const { return IntOr(*this, 262, kAbsentCode); }
int KroZTiffExifIFD::GetOrientation() const { return IntOr(*this, 274, kAbsentCode); }
int KroZTiffExifIFD::GetSamplesPerPixel() const { return IntOr(*this, 277, kAbsentSize); }
int KroZTiffExifIFD::GetRowsPerStrip() const { return IntOr(*this, 278, kAbsentSize); }
double KroZTiffExifIFD::GetXResolution() const { return RealOr(*this, 282); }
double KroZTiffExifIFD::GetYResolution() const { return RealOr(*this, 283); }
int KroZTiffExifIFD::GetResolutionUnit() const { return IntOr(*this, 296, kAbsentCode); }
int KroZTiffExifIFD::GetTileWidth() const { return IntOr(*this, 322, kAbsentSize); }
int KroZTiffExifIFD::GetTileLength() const { return IntOr(*this, 323, kAbsentSize); }
int KroZTiffExifIFD::GetJpegInterchangeFormat() const { return IntOr(*this, 513, kAbsentSize); }
int KroZTiffExifIFD::GetJpegInterchangeFormatLength() const { return IntOr(*this, 514, kAbsentSize); }

int16_t KroZTiffExifIFD::GetStripOffsets(KroZBuffer<unsigned int>* pOut) const
{
    return ArrayOf(*this, 273, pOut, &KroZTiffExifTag::GetLONG);
}

int16_t KroZTiffExifIFD::GetStripByteCounts(KroZBuffer<unsigned int>* pOut) const
{
    return ArrayOf(*this, 279, pOut, &KroZTiffExifTag::GetINT32U);
}

int16_t KroZTiffExifIFD::GetTileOffsets(KroZBuffer<unsigned int>* pOut) const
{
    return ArrayOf(*this, 324, pOut, &KroZTiffExifTag::GetLONG);
}

int16_t KroZTiffExifIFD::GetTileByteCounts(KroZBuffer<unsigned int>* pOut) const
{
    return ArrayOf(*this, 325, pOut, &KroZTiffExifTag::GetINT32U);
}

int16_t KroZTiffExifIFD::GetReferenceBlackWhite(KroZBuffer<unsigned int>* pOut) const
{
    return ArrayOf(*this, 532, pOut, &KroZTiffExifTag::GetLONG);
}

int16_t KroZTiffExifIFD::GetMinSampleValue(KroZBuffer<unsigned short>* pOut) const
{
    return ArrayOf(*this, 280, pOut, &KroZTiffExifTag::GetSHORT);
}

int16_t KroZTiffExifIFD::GetMaxSampleValue(KroZBuffer<unsigned short>* pOut) const
{
    return ArrayOf(*this, 281, pOut, &KroZTiffExifTag::GetSHORT);
}

int16_t KroZTiffExifIFD::GetCFAPattern(KroZBuffer<unsigned char>* pOut) const
{
    return ArrayOf(*this, 33422, pOut, &KroZTiffExifTag::GetBYTE);
}

int16_t KroZTiffExifIFD::GetASCIITag(KroZString* pOut, uint16_t number) const
{
    KroZTiffExifTag tag;
    int16_t const status = SearchTag(&tag, number, nullptr);
    if (status != 0) {
        return status;
    }
    return tag.GetASCII(pOut);
}

int16_t KroZTiffExifIFD::GetMake(KroZString* pOut) const { return GetASCIITag(pOut, 271); }
int16_t KroZTiffExifIFD::GetModel(KroZString* pOut) const { return GetASCIITag(pOut, 272); }

KroZString KroZTiffExifIFD::GetSoftware() const
{
    KroZString text;
    GetASCIITag(&text, 305);
    return text;
}

KroZString KroZTiffExifIFD::GetDateTime() const
{
    KroZString text;
    GetASCIITag(&text, 306);
    return text;
}

int16_t KroZTiffExifIFD::GetCFARepeatPatternDim(int* pColumns, int* pRows) const
{
    KroZTiffExifTag tag;
    int16_t const status = SearchTag(&tag, 33421, nullptr);
    if (status != 0) {
        return status;
    }
    KroZBuffer<unsigned short> dims;
    if (tag.m_nType != TD::FIELD_SHORT || tag.m_nCount != 2 || tag.GetSHORT(&dims) != 0) {
        return -1;
    }
    if (pRows != nullptr) {
        *pRows = dims.GetBuffer()[0];
    }
    if (pColumns != nullptr) {
        *pColumns = dims.GetBuffer()[1];
    }
    return 0;
}

int KroZTiffExifIFD::GetCFATopLeftColor() const
{
    int columns = 0;
    int rows = 0;
    KroZBuffer<unsigned char> pattern;
    if (GetCFARepeatPatternDim(&columns, &rows) != 0 || GetCFAPattern(&pattern) != 0 || columns != 2 || rows != 2 ||
        pattern.GetCount() < 4) {
        return kAbsentCode;
    }
    return TopLeftColorOf2x2(pattern.GetBuffer(), 12);
}

bool KroZTiffExifIFD::IsCompleteCopyOf(KroZTiffExifIFD const& source) const
{
    int const count = m_TagList.GetNum();
    if (count != source.m_TagList.GetNum()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (m_TagList.Get(i)->m_Value.m_Value.GetCount() != source.m_TagList.Get(i)->m_Value.m_Value.GetCount()) {
            return false;
        }
    }
    return true;
}
