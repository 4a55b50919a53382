#pragma once
// A section manager over a private folder with one section, and small helpers that read and
// write single pixels through the block protocol and check the block reference counts.

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "KroZFileSpecify.h"
#include "KroZMemVirtual.h"
#include "KroZTccb.h"
#include "KroZTccbManager.h"
#include "KroZTccbSection.h"
#include "PlatformFileTempTree.h"

namespace tccbtest {

class Store {
public:
    // poolBytes of real memory, 64 KiB blocks unless told otherwise.
    explicit Store(int poolBytes = 8 << 20, int blockBytes = 65536, uint64_t maxBytes = 256ull << 20)
    {
        EXPECT_EQ(m_Manager.Init(poolBytes, nullptr, 0, blockBytes), 0);
        const KroZFileSpecify folder(m_Tree.Root().c_str());
        m_pSection = m_Manager.Create(0, "TestSection0000", &folder, nullptr, maxBytes);
        EXPECT_NE(m_pSection, nullptr);
    }

    KroZTccb* New(int pixelBytes, const void* pattern = nullptr, int patternBytes = 0)
    {
        return m_pSection->CreateTccb(pixelBytes, pattern, patternBytes, -1, 1, nullptr);
    }

    KroZMemVirtual& VM() const { return *m_pSection->GetMemVirtual(); }
    int ShareCount(int k) const { return VM().GetHandle(k)->m_nShareCount; }

    PlatformFileTempTree m_Tree;
    KroZTccbManager m_Manager;
    KroZTccbSection* m_pSection = nullptr;
};

inline int32_t FloorDiv(int64_t a, int64_t b) { return static_cast<int32_t>(KroZTccb::FloorDiv(a, b)); }

inline size_t OffsetOf(const KroZTccb& t, int x, int y)
{
    const int64_t bx = x - static_cast<int64_t>(FloorDiv(x, t.GetBlockWidth())) * t.GetBlockWidth();
    const int64_t by = y - static_cast<int64_t>(FloorDiv(y, t.GetBlockHeight())) * t.GetBlockHeight();
    return static_cast<size_t>((by * t.GetBlockWidth() + bx) * t.GetPixelBytes());
}

inline std::vector<uint8_t> ReadPixel(KroZTccb& t, int x, int y)
{
    KroZTccbPixelBlock b;
    EXPECT_EQ(t.LockPixelBlockForReference(&b, FloorDiv(x, t.GetBlockWidth()), FloorDiv(y, t.GetBlockHeight())), 0);
    std::vector<uint8_t> out(static_cast<size_t>(t.GetPixelBytes()));
    if (b.m_pBytes != nullptr)
        std::memcpy(out.data(), static_cast<uint8_t*>(b.m_pBytes) + OffsetOf(t, x, y), out.size());
    t.UnlockPixelBlock(&b, 0);
    return out;
}

inline void WritePixel(KroZTccb& t, int x, int y, const std::vector<uint8_t>& value)
{
    KroZTccbPixelBlock b;
    ASSERT_EQ(t.LockPixelBlockForModify(&b, FloorDiv(x, t.GetBlockWidth()), FloorDiv(y, t.GetBlockHeight()), 0), 0);
    std::memcpy(static_cast<uint8_t*>(b.m_pBytes) + OffsetOf(t, x, y), value.data(), value.size());
    ASSERT_EQ(t.UnlockPixelBlock(&b, 1), 0);
}

// Every block's share count equals the references that name it: table entries and default-colour
// blocks of all images of the section.
inline void ExpectCountsExact(const Store& store)
{
    std::map<int, int> refs;
    KroZTccbSection& s = *store.m_pSection;
    for (int i = 0; i < s.GetTccbNum(); ++i) {
        KroZTccb& t = *s.GetTccb(i);
        ++refs[t.GetDefaultBlock()];
        for (int r = 0; r < t.GetRowNum(); ++r) {
            const KroZTccbBlockLine* line = t.GetLine(t.GetFirstRow() + r);
            for (int c = 0; c < line->m_nColumnNum; ++c) {
                if (line->m_pBlock[c] >= 0)
                    ++refs[line->m_pBlock[c]];
            }
        }
    }
    int allocated = 0;
    for (int k = 0; k < store.VM().GetBlockNum(); ++k) {
        const int count = store.ShareCount(k);
        allocated += count > 0 ? 1 : 0;
        EXPECT_EQ(count, refs.count(k) ? refs[k] : 0) << "block " << k;
    }
    EXPECT_EQ(allocated, static_cast<int>(refs.size()));
}

} // namespace tccbtest
