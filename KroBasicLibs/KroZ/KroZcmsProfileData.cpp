#include "KroZcmsProfileData.h"

#include <algorithm>
#include <array>

#include "KroZEndian.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStorage.h"
#include "KroZStorageMemory.h"

namespace {
constexpr int32_t kCopyChunk = 16384;

// Copies count bytes from the source into the destination at its marker; false on an error or a
// short transfer.
bool CopyBytes(KroZStorage& source, KroZStorage& dest, int64_t count)
{
    std::array<uint8_t, kCopyChunk> chunk;
    while (count > 0) {
        int32_t n = static_cast<int32_t>(std::min<int64_t>(count, kCopyChunk));
        int32_t const want = n;
        if (source.Read(chunk.data(), n) != 0 || n != want)
            return false;
        if (dest.Write(chunk.data(), n) != 0 || n != want)
            return false;
        count -= want;
    }
    return true;
}
} // namespace

KroZcmsProfileData::KroZcmsProfileData() = default;

KroZcmsProfileData::KroZcmsProfileData(void const* pBytes, int size)
{
    if (pBytes != nullptr && size > 0) {
        KroZStorageMemBrowse view(pBytes, static_cast<uint32_t>(size));
        loadStorage(view);
    }
}

KroZcmsProfileData::KroZcmsProfileData(KroZcmsProfileData const& other)
{
    if (other.HasStorage())
        loadStorage(*other.m_pStorage);
}

KroZcmsProfileData& KroZcmsProfileData::operator=(KroZcmsProfileData const& other)
{
    if (this == &other)
        return *this;
    if (other.HasStorage())
        loadStorage(*other.m_pStorage);
    else
        ReleaseStorage();
    return *this;
}

KroZcmsProfileData::~KroZcmsProfileData() = default;

CMProfileLocation* KroZcmsProfileData::GetProfileLocation() { return nullptr; }
void* KroZcmsProfileData::MakeStandardProfile() { return nullptr; }
char const* KroZcmsProfileData::FileLocation() const { return nullptr; }

KroZcmsProfileData* KroZcmsProfileData::Dup() const
{
    KroZcmsProfileData* pCopy = KroZNewNoThrow<KroZcmsProfileData>();
    if (pCopy != nullptr && HasStorage())
        pCopy->loadStorage(*m_pStorage);
    return pCopy;
}

bool KroZcmsProfileData::loadStorage(KroZStorage& source)
{
    m_pStorage.reset(KroZNewNoThrow<KroZStorageMemory>(nullptr, 0));
    if (m_pStorage == nullptr)
        return false;

    int32_t const start = source.GetMarker();
    int64_t const remaining = int64_t{source.GetLength()} - start;
    if (remaining <= 4)
        return false;
    uint8_t head[4];
    int32_t got = 4;
    if (source.Read(head, got) != 0 || got != 4)
        return false;

    uint32_t const size = KroZEndianBig::GetDWORD(head);
    bool const ok = size > 0 && size < 0x80000000u && size <= remaining &&
                    m_pStorage->SetLength(static_cast<int32_t>(size)) == 0 &&
                    m_pStorage->SetMarker(0, KroZStorage::EStorageFrom_Begin) == 0 &&
                    [&] {
                        int32_t n = 4;
                        return m_pStorage->Write(head, n) == 0 && n == 4;
                    }() &&
                    CopyBytes(source, *m_pStorage, int64_t{size} - 4);
    source.SetMarker(start, KroZStorage::EStorageFrom_Begin);
    if (!ok)
        m_pStorage->purgeBuffer();
    // Copies of this data read the held storage from its start.
    m_pStorage->SetMarker(0, KroZStorage::EStorageFrom_Begin);
    return ok;
}

uint8_t const* KroZcmsProfileData::Bytes() const
{
    return m_pStorage != nullptr ? m_pStorage->GetBuffer() : nullptr;
}

uint32_t KroZcmsProfileData::Length() const
{
    return m_pStorage != nullptr ? static_cast<uint32_t>(std::max(m_pStorage->GetLength(), 0)) : 0;
}

void KroZcmsProfileData::ReleaseStorage() { m_pStorage.reset(); }
