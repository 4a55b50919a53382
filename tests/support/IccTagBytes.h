#pragma once
// ICC tag bytes for the element tests: built big-endian field by field, and handed out as blocks
// made with new[] the way the profile reader hands them to the element factory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KroZcmsElement.h"

struct IccTagBytes {
    std::vector<uint8_t> bytes;

    IccTagBytes(uint32_t type, std::size_t size) : bytes(size, 0)
    {
        if (size >= 4)
            U32(0, type);
    }
    explicit IccTagBytes(std::vector<uint8_t> all) : bytes(std::move(all)) {}

    IccTagBytes& U8(std::size_t offset, uint8_t value)
    {
        bytes.at(offset) = value;
        return *this;
    }
    IccTagBytes& U16(std::size_t offset, uint16_t value)
    {
        U8(offset, static_cast<uint8_t>(value >> 8));
        return U8(offset + 1, static_cast<uint8_t>(value));
    }
    IccTagBytes& U32(std::size_t offset, uint32_t value)
    {
        U16(offset, static_cast<uint16_t>(value >> 16));
        return U16(offset + 2, static_cast<uint16_t>(value));
    }
    IccTagBytes& Text(std::size_t offset, std::string const& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            U8(offset + i, static_cast<uint8_t>(text[i]));
        return *this;
    }
    uint32_t Size() const { return static_cast<uint32_t>(bytes.size()); }

    // A copy of the first `size` bytes (all by default) in a block made with new[].
    uint8_t* NewBlock(std::size_t size = SIZE_MAX) const
    {
        std::size_t const n = size < bytes.size() ? size : bytes.size();
        auto* block = new uint8_t[n == 0 ? 1 : n];
        if (n != 0)
            std::memcpy(block, bytes.data(), n);
        return block;
    }
};

// The result of handing a block to Attach: the element (owned here) and, when the element did not
// take the block, the block itself (freed here).
struct IccAttached {
    std::unique_ptr<KroZcmsProfile::KroZcmsElement> element;
    std::unique_ptr<uint8_t[]> leftOver;
    bool taken = false;
    uint8_t const* block = nullptr;  // the block handed over, for identity checks only

    explicit IccAttached(IccTagBytes const& tag, std::size_t size = SIZE_MAX)
    {
        uint8_t* const block = tag.NewBlock(size);
        this->block = block;
        std::size_t const n = size < tag.bytes.size() ? size : tag.bytes.size();
        element.reset(KroZcmsProfile::KroZcmsElement::Attach(block, static_cast<uint32_t>(n), &taken));
        if (!taken)
            leftOver.reset(block);
    }
    template <class T>
    T* As() const
    {
        return dynamic_cast<T*>(element.get());
    }
};

// The text of a KroZString, for comparisons.
inline std::string IccDumpOf(KroZString const& text)
{
    return std::string(static_cast<char const*>(text));
}
