// Section sorting of the ini file object: sections ordered, found and placed by their compare
// elements, and texts read as sorted sections.

#include <algorithm>
#include <utility>

#include "KroZBuffer.h"
#include "KroZIniFileIO.h"
#include "KroZIniFileIOSectionSorted.h"
#include "KroZNoThrowAlloc.h"

namespace {

// A bottom-up merge sort: every index it touches lies inside the two arrays whatever compare
// answers, so a caller's inconsistent ordering gives some order, never a stray read.
void MergeSort(_SORTELM4QSORT* records, _SORTELM4QSORT* work, int count, int (*compare)(void const*, void const*))
{
    _SORTELM4QSORT* from = records;
    _SORTELM4QSORT* to = work;
    for (int width = 1; width < count; width *= 2) {
        for (int low = 0; low < count; low += 2 * width) {
            const int middle = std::min(low + width, count);
            const int high = std::min(low + 2 * width, count);
            int a = low;
            int b = middle;
            int out = low;
            while (a < middle && b < high)
                to[out++] = compare(&from[b], &from[a]) < 0 ? from[b++] : from[a++];
            while (a < middle)
                to[out++] = from[a++];
            while (b < high)
                to[out++] = from[b++];
        }
        std::swap(from, to);
    }
    if (from != records) {
        for (int i = 0; i < count; ++i)
            records[i] = from[i];
    }
}

}  // namespace

int KroZIniFileIO::SortSection4Qsort(void const* first, void const* second)
{
    auto const* a = static_cast<_SORTELM4QSORT const*>(first);
    auto const* b = static_cast<_SORTELM4QSORT const*>(second);
    return a->m_pSection->Compare(*b->m_pSection);
}

int16_t KroZIniFileIO::SortSection(KroZIniFileIOSortParam const*)
{
    const int count = GetSectionNum();
    if (count > 1) {
        KroZBuffer<_SORTELM4QSORT> records;
        KroZBuffer<_SORTELM4QSORT> work;
        _SORTELM4QSORT* r = records.NewFunc(count, 1);
        _SORTELM4QSORT* w = work.NewFunc(count, 1);
        if (r == nullptr || w == nullptr)
            return KROZ_ERR_FAILED;
        for (int i = 0; i < count; ++i)
            r[i] = {i, GetSection(i)};
        MergeSort(r, w, count, SortSection4Qsort);
        KroZIniFileIOSection** sections = m_Sections.Data();
        for (int i = 0; i < count; ++i)
            sections[i] = r[i].m_pSection;
    }
    m_bSorted = 1;
    return KROZ_OK;
}

int16_t KroZIniFileIO::CheckSectionSorted() const
{
    for (int i = 0; i + 1 < GetSectionNum(); ++i) {
        KroZIniFileIOCompareElm const* earlier = GetSection(i)->GetCompareElmPointer();
        KroZIniFileIOCompareElm const* later = GetSection(i + 1)->GetCompareElmPointer();
        if (earlier != nullptr && later != nullptr && earlier->Compare(*later) >= 0)
            return 0;
    }
    return 1;
}

int KroZIniFileIO::FindSortedSection(KroZIniFileIOCompareElm const& element, unsigned char* found)
{
    if (found != nullptr)
        *found = 0;
    if (m_bSorted == 0)
        return -2;
    const KroZIniFileIOCompareElm empty;
    auto elementAt = [&](int i) -> KroZIniFileIOCompareElm const& {
        KroZIniFileIOCompareElm const* e = GetSection(i)->GetCompareElmPointer();
        return e != nullptr ? *e : empty;
    };
    int low = 0;
    int high = GetSectionNum();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (element.Compare(elementAt(middle)) > 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (found != nullptr && low < GetSectionNum() && element.Compare(elementAt(low)) == 0)
        *found = 1;
    return low;
}

int KroZIniFileIO::FindSortedSection(KroZIniFileIOSection const& section, unsigned char* found)
{
    KroZIniFileIOCompareElm const* element = section.GetCompareElmPointer();
    return element != nullptr ? FindSortedSection(*element, found) : -1;
}

int16_t KroZIniFileIO::SetSortedSection(KroZIniFileIOSection const& section, unsigned char add)
{
    if (m_bSorted == 0)
        return KROZ_ERR_FAILED;
    unsigned char found = 0;
    const int position = FindSortedSection(section, &found);
    if (found == 0 && add == 0)
        return KROZ_ERR_FAILED;
    if (position < 0 || position > GetSectionNum())
        return KROZ_ERR_LIST_NO_POSITION;
    KroZIniFileIOSection* copy = section.Dup();
    if (copy == nullptr)
        return KROZ_ERR_FAILED;
    if (found != 0) {
        m_Sections.Replace(position, copy);
        return KROZ_OK;
    }
    return m_Sections.Insert(copy, position);
}

int16_t KroZIniFileIO::PrepareCompareElm(KroZIniFileIOSection*)
{
    return KROZ_OK;
}

int16_t KroZIniFileIO::ReadSortedSection(KroZStorage* storage)
{
    DeleteSectionAll();
    KroZIniFileIOSectionSorted* prototype = KroZNewNoThrow<KroZIniFileIOSectionSorted>();
    if (prototype == nullptr)
        return KROZ_ERR_FAILED;
    prototype->SetSortedFlag(1);
    m_pPrototype.Set(prototype);
    if (storage == nullptr)
        return KROZ_ERR_FAILED;
    KroZStorageReader reader(storage);
    int16_t status = KROZ_ERR_FAILED;
    for (;;) {
        KroZIniFileIOSection* section = m_pPrototype->Dup();
        if (section == nullptr)
            return KROZ_ERR_FAILED;
        if (section->Read(&reader, m_FileCodePage) != KROZ_OK) {
            delete section;
            return status;
        }
        const int16_t prepared = PrepareCompareElm(section);
        if (prepared != KROZ_OK) {
            delete section;
            return prepared;
        }
        const int16_t added = m_Sections.Insert(section, -1);
        if (added != KROZ_OK)
            return added;
        status = KROZ_OK;
    }
}
