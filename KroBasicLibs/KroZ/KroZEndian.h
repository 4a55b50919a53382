#pragma once
// Byte-order readers and writers for file formats. They work byte by byte, so pointers need no
// alignment.

#include <cstdint>

class KroZEndian {
public:
    // Non-zero: big-endian; 0: little-endian.
    explicit KroZEndian(unsigned char bBigEndian) : m_bBigEndian(bBigEndian) {}

    uint16_t GetWORD(const void* p) const;
    uint32_t GetDWORD(const void* p) const;
    void Set(void* p, unsigned int value) const;
    void Set(void* p, unsigned short value) const;

private:
    unsigned char m_bBigEndian;
};

class KroZEndianBig {
public:
    static uint16_t GetWORD(const void* p);
    static uint32_t GetDWORD(const void* p);
    static void Set(void* p, unsigned int value);
    static void Set(void* p, unsigned short value);
};
