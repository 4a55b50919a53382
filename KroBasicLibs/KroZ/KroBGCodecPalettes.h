#pragma once
// Colour tables of the older image codecs: one entry (blue, green, red, reserved) and an owned
// table of entries. Valid indices are 0 to count - 1; anything else reads as 0 and writes nothing.

#include <cstdint>

class KroBGPalette {
public:
    KroBGPalette() : m_Blue(0), m_Green(0), m_Red(0), m_Reserved(0) {}
    KroBGPalette(uint8_t blue, uint8_t green, uint8_t red, uint8_t reserved)
        : m_Blue(blue), m_Green(green), m_Red(red), m_Reserved(reserved)
    {
    }
    explicit KroBGPalette(const void* pBytes) { Set(pBytes); }

    void Set(const void* pBytes);
    void Get(void* pBytes) const;
    static int GetBytes() { return 4; }

    uint8_t m_Blue;
    uint8_t m_Green;
    uint8_t m_Red;
    uint8_t m_Reserved;
};
static_assert(sizeof(KroBGPalette) == 4, "a palette entry is 4 bytes");

class KroBGCodecPalettes {
public:
    KroBGCodecPalettes() : m_pEntries(nullptr), m_nCount(0) {}
    KroBGCodecPalettes(const void* pBytes, int nBytes) : KroBGCodecPalettes() { Init(pBytes, nBytes); }
    KroBGCodecPalettes(const KroBGCodecPalettes& other);
    KroBGCodecPalettes& operator=(const KroBGCodecPalettes& other);
    ~KroBGCodecPalettes();

    // count zeroed entries, then the given ones copied in; a count of 0 or less, or a failed
    // allocation, leaves the table empty.
    void InitByCount(const KroBGPalette* pEntries, int nCount);
    void CreateByCount(int nCount) { InitByCount(nullptr, nCount); }
    // byte count / 4 entries (fewer than 4 bytes: empty), zeroed, then the bytes copied in.
    void Init(const void* pBytes, int nBytes);
    void CreateByBytes(int nBytes) { Init(nullptr, nBytes); }

    int GetCount() const { return m_nCount; }
    int GetBytes() const { return m_nCount * 4; }
    void Set(const KroBGPalette& entry, int nIndex);
    // Component 0 blue, 1 green, 2 red, 3 reserved.
    uint8_t Get(int nIndex, int nComponent) const;
    // Blue in the low byte.
    uint32_t Get(int nIndex) const;
    void Get(void* pDest) const;
    uint8_t GetByte(int nByteIndex) const;

private:
    void Free();

    KroBGPalette* m_pEntries;
    int32_t m_nCount;
};
