#pragma once
// An open container-file session kept in memory, with the four calls the geometry records make
// of the container file: Read, Write, GetFilePointer and SetFilePointer.

#include <cstdint>
#include <cstring>
#include <vector>

struct NumericsMemorySession {
    static constexpr int16_t kEndOfData = -10707;

    std::vector<unsigned char> bytes;
    size_t pos = 0;

    int16_t Write(const void* data, unsigned int n)
    {
        if (bytes.size() < pos + n)
            bytes.resize(pos + n);
        std::memcpy(bytes.data() + pos, data, n);
        pos += n;
        return 0;
    }
    int16_t Read(void* data, unsigned int n)
    {
        if (pos + n > bytes.size())
            return kEndOfData;
        std::memcpy(data, bytes.data() + pos, n);
        pos += n;
        return 0;
    }
    int16_t GetFilePointer(unsigned int* p) const
    {
        *p = static_cast<unsigned int>(pos);
        return 0;
    }
    int16_t SetFilePointer(unsigned int p)
    {
        pos = p;
        return 0;
    }
    template <class T> void Put(const T& v) { Write(&v, sizeof v); }
};
