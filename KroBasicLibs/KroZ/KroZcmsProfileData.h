#pragma once
// The bytes of one ICC profile, from the first byte of the header to the end its size field
// gives, held in an owned memory storage. The platform subclass adds the file the bytes came
// from and the colour-management location of the bytes.

#include <cstdint>
#include <memory>

class KroZStorage;
class KroZStorageMemory;
struct CMProfileLocation;

class KroZcmsProfileData {
public:
    KroZcmsProfileData();
    // Loads the profile at the start of the block; no storage for null bytes or size <= 0.
    KroZcmsProfileData(void const* pBytes, int size);
    KroZcmsProfileData(KroZcmsProfileData const& other);
    KroZcmsProfileData& operator=(KroZcmsProfileData const& other);
    virtual ~KroZcmsProfileData();

    // Hooks of the platform subclass; null here.
    virtual CMProfileLocation* GetProfileLocation();
    virtual void* MakeStandardProfile();
    virtual char const* FileLocation() const;
    // A new data object with the same bytes (empty when this one has none); the caller owns it.
    virtual KroZcmsProfileData* Dup() const;

    // Replaces the held bytes by the profile at the source's marker: its big-endian size field
    // (0 < size < 2^31, no more than the source holds behind the marker) and that many bytes.
    // The old storage is released first, so a failure leaves an empty one. The source's marker
    // is put back where it was once the size field has been read.
    bool loadStorage(KroZStorage& source);

    bool HasStorage() const { return m_pStorage != nullptr; }
    // The profile bytes and their number; null and 0 without a storage.
    uint8_t const* Bytes() const;
    uint32_t Length() const;

protected:
    // Drops the storage.
    void ReleaseStorage();

private:
    std::unique_ptr<KroZStorageMemory> m_pStorage;
};
