#pragma once
// What the Nikon and Canon decompressors share: trees built from a row of code-length counts and
// leaf bytes, the 65,536-entry lookup table filled from such a tree, the sign rule of the
// difference bits, and the byte input that reads the storage in 64 KiB blocks.
//

#include <cstddef>
#include <cstdint>
#include <span>

#include "ByteReader.h"
#include "KroZBuffer.h"
#include "KroZStatus.h"
#include "KroZStorage.h"

namespace RawHuffmanCode {

constexpr int32_t kLookupEntries = 65536;
constexpr int32_t kInputBlockBytes = 65536;

// One node of a code tree.
struct TreeNode {
    TreeNode* branch[2];  // both null in a leaf
    int32_t value;        // the leaf; 0 in a fresh node
};

// One entry of a lookup table indexed by the next 16 bits.
struct LookupEntry {
    int32_t value;   // the leaf
    int16_t length;  // the code length; 0 unfilled, -1 where the code is longer than 16 bits
};

// The pool a tree is built in: the leaf counter, the next free node and the end of the pool.
struct TreePool {
    int32_t& leafCount;
    TreeNode*& pFree;
    TreeNode* pEnd;
};

// Builds the subtree at node, which must be the pool's free node, at the given level. Leaves
// take the row's bytes from 16 on in order; once the counted leaves are used up every remaining
// place grows to depth 16, and places past the row's end become leaves of value 0. For a
// complete code this yields the canonical code with branch 0 as bit 0. False when the pool runs
// out (the tree is then unusable).
inline bool MakeSubtree(TreePool pool, std::span<uint8_t const> row, TreeNode* node, int32_t level)
{
    if (level == 0) {
        pool.leafCount = 0;
    }
    if (node != pool.pFree || pool.pFree >= pool.pEnd || row.size() < 16) {
        return false;
    }
    ++pool.pFree;
    int32_t summed = 0;
    int32_t sum = 0;
    while (summed < 16) {
        sum += row[static_cast<size_t>(summed)];
        ++summed;
        if (sum > pool.leafCount) {
            break;
        }
    }
    if (level < summed) {
        for (TreeNode*& branch : node->branch) {
            branch = pool.pFree;
            if (!MakeSubtree(pool, row, branch, level + 1)) {
                return false;
            }
        }
        return true;
    }
    size_t const index = 16 + static_cast<size_t>(pool.leafCount);
    node->value = index < row.size() ? row[index] : 0;
    ++pool.leafCount;
    return true;
}

inline bool IsLeaf(TreeNode const* node) { return node->branch[0] == nullptr && node->branch[1] == nullptr; }

// Fills the entries of the subtree at node, whose code is code of length bits (1 to 16).
inline void FillEntries(LookupEntry* table, TreeNode const* node, uint32_t code, uint32_t length)
{
    if (IsLeaf(node)) {
        uint32_t const span = 1u << (16 - length);
        for (uint32_t i = code * span; i < (code + 1) * span; ++i) {
            table[i].value = node->value;
            table[i].length = static_cast<int16_t>(length);
        }
        return;
    }
    if (length >= 16) {
        table[code].length = -1;
        return;
    }
    for (uint32_t bit = 0; bit < 2; ++bit) {
        if (node->branch[bit] != nullptr) {
            FillEntries(table, node->branch[bit], 2 * code + bit, length + 1);
        }
    }
}

// (Re)makes a cleared 65,536-entry table and fills it from the tree at root: 1 when filled, 0
// when the root has no branch 0 (the table stays cleared), -10003 when it cannot be allocated.
inline int32_t FillLookupTable(KroZBuffer<LookupEntry>& table, TreeNode const* root)
{
    if (table.GetCount() != kLookupEntries || table.GetBuffer() == nullptr) {
        table.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load();
        if (table.NewFunc(kLookupEntries, 1) == nullptr) {
            return KROZ_ERR_NO_MEMORY;
        }
    }
    LookupEntry* entries = table.GetBuffer();
    for (int32_t i = 0; i < kLookupEntries; ++i) {
        entries[i].value = 0;
        entries[i].length = 0;
    }
    if (root == nullptr || root->branch[0] == nullptr) {
        return 0;
    }
    for (uint32_t bit = 0; bit < 2; ++bit) {
        if (root->branch[bit] != nullptr) {
            FillEntries(entries, root->branch[bit], bit, 1);
        }
    }
    return 1;
}

// An n-bit difference (n from 1 to 16): taken as it is when its top bit is set, else 2^n - 1
// below it, so n bits cover -(2^n - 1) .. -2^(n-1) and 2^(n-1) .. 2^n - 1.
inline int32_t ExtendDifference(uint32_t bits, int32_t n)
{
    if (n <= 0) {
        return 0;
    }
    int32_t const value = static_cast<int32_t>(bits);
    return (bits >> (n - 1)) & 1u ? value : value - ((1 << n) - 1);
}

// Sums that a crafted stream can drive past 2^31 wrap around; only their low 16 bits are stored.
inline int32_t WrappingAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The next input byte from a 64 KiB block buffer over the storage. When the block is used up the
// next block is requested; a status of 0 or -10605 with at least one byte starts the new block,
// anything else ends the input: position and size become -1 and every later byte is 0, without
// asking the storage again.
inline uint8_t FetchBlockByte(KroZStorage* pStorage, KroZBuffer<uint8_t>& buffer, int32_t& readPos, int32_t& readSize)
{
    if (readPos < 0) {
        return 0;
    }
    if (readPos == readSize) {
        int32_t count = kInputBlockBytes;
        int16_t const status = buffer.GetCount() >= kInputBlockBytes && pStorage != nullptr
                                   ? pStorage->Read(buffer.GetBuffer(), count)
                                   : static_cast<int16_t>(KROZ_ERR_FAILED);
        if ((status != KROZ_OK && status != KROZ_ERR_STORAGE_END) || count <= 0 || count > kInputBlockBytes) {
            readPos = readSize = -1;
            return 0;
        }
        readSize = count;
        readPos = 0;
    }
    ByteReader input(buffer.GetBuffer(), static_cast<size_t>(readSize));
    uint8_t byte = 0;
    if (input.Seek(static_cast<size_t>(readPos)) != KROZ_OK || input.GetU8(&byte) != KROZ_OK) {
        readPos = readSize = -1;
        return 0;
    }
    ++readPos;
    return byte;
}

}  // namespace RawHuffmanCode
