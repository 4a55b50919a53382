#include "StHandleBlock.h"

#include "BlockMoveData2.h"
#include "LException.h"
#include "StHandleLocker.h"
#include "StHandleState.h"
#include "StPointerBlock.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

bool IsLiveHandle(Handle h)
{
    HGetState(h);
    return MemError() == noErr;
}

bool IsLivePointer(Ptr p)
{
    GetPtrSize(p);
    return MemError() == noErr;
}

Handle HandleWith(const char* text)
{
    Handle h = nullptr;
    PtrToHand(text, &h, Size(std::strlen(text)));
    return h;
}

Ptr PointerWith(const char* text)
{
    Ptr p = NewPtr(Size(std::strlen(text)));
    std::memcpy(p, text, std::strlen(text));
    return p;
}

} // namespace

TEST(StHandleBlock, NullBlocksOwnNothing)
{
    {
        StHandleBlock none;
        EXPECT_EQ(none.GetCopy(), nullptr);
        StHandleBlock nullOwned(nullptr, true);
        EXPECT_EQ(nullOwned.Release(), nullptr);
    }
    Handle h = NewHandle(4);
    {
        StHandleBlock borrowed(h, false);
        EXPECT_EQ(borrowed.GetCopy(), h);
    }
    EXPECT_TRUE(IsLiveHandle(h));  // not owned: still there
    {
        StHandleBlock owned(h);
        EXPECT_FALSE(owned.IsAResource());  // no handle is a resource here
    }
    EXPECT_FALSE(IsLiveHandle(h));
}

TEST(StHandleBlock, ReleasesWhenAnExceptionUnwinds)
{
    Handle h = NewHandle(4);
    Handle locked = NewHandle(4);
    try {
        StHandleBlock owner(h);
        StHandleLocker lock(locked);
        LException::Throw(-108);
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), -108);
    }
    EXPECT_FALSE(IsLiveHandle(h));
    EXPECT_EQ(HGetState(locked) & kHandleLockedMask, 0);
    DisposeHandle(locked);
}

TEST(StHandleBlock, AdoptAndRelease)
{
    Handle h = NewHandle(4);
    {
        StHandleBlock block(h);
        block.Adopt(h);  // the held handle: nothing disposed of, still owned
        EXPECT_TRUE(IsLiveHandle(h));
        EXPECT_EQ(block.Release(), h);
        block.Adopt(h);  // after Release, adopting it again owns it again
    }
    EXPECT_FALSE(IsLiveHandle(h));

    Handle kept = NewHandle(4);
    Handle other = NewHandle(4);
    {
        StHandleBlock block(kept);
        EXPECT_EQ(block.Release(), kept);
        block.Adopt(other);  // a released handle is not disposed of when another is adopted
        EXPECT_TRUE(IsLiveHandle(kept));
    }
    EXPECT_FALSE(IsLiveHandle(other));
    EXPECT_TRUE(IsLiveHandle(kept));
    DisposeHandle(kept);
}

TEST(StHandleBlock, CopiesAreIndependent)
{
    StHandleBlock original(HandleWith("bytes"));
    StHandleBlock copy(original);
    ASSERT_NE(copy.GetCopy(), nullptr);
    EXPECT_NE(copy.GetCopy(), original.GetCopy());
    EXPECT_EQ(std::string(*copy.GetCopy(), 5), "bytes");
    (*original.GetCopy())[0] = 'B';
    EXPECT_EQ(**copy.GetCopy(), 'b');

    StHandleBlock assigned(NewHandle(1));
    Handle before = assigned.GetCopy();
    assigned = original;
    EXPECT_FALSE(IsLiveHandle(before));
    EXPECT_EQ(std::string(*assigned.GetCopy(), 5), "Bytes");
    assigned = assigned;  // itself: unchanged
    EXPECT_EQ(std::string(*assigned.GetCopy(), 5), "Bytes");
    assigned.CopyAndAdopt(assigned.GetCopy());  // a copy of its own handle, taken before disposal
    EXPECT_EQ(std::string(*assigned.GetCopy(), 5), "Bytes");

    StHandleBlock empty(nullptr);
    assigned = empty;
    EXPECT_EQ(assigned.GetCopy(), nullptr);
}

TEST(StHandleBlock, AllocatingConstructors)
{
    struct Case {
        const char* name;
        long size;
        bool made;
    };
    for (const Case& c : {Case{"size", 16, true}, Case{"empty", 0, true}, Case{"negative", -1, false}}) {
        SCOPED_TRACE(c.name);
        StHandleBlock plain(c.size, false, true);
        StTempHandle temporary(c.size, 0);
        StClearHandleBlock clear(c.size, 0);
        for (const StHandleBlock* block : {&plain, static_cast<StHandleBlock*>(&temporary),
                                           static_cast<StHandleBlock*>(&clear)}) {
            EXPECT_EQ(block->GetCopy() != nullptr, c.made);
            if (c.made) {
                EXPECT_EQ(GetHandleSize(block->GetCopy()), c.size);
            }
        }
        StPointerBlock pointer(c.size, false, false);
        StClearPointerBlock clearPointer(c.size, 0);
        EXPECT_EQ(pointer.GetCopy() != nullptr, c.made);
        EXPECT_EQ(clearPointer.GetCopy() != nullptr, c.made);
        if (c.made && c.size > 0) {
            EXPECT_EQ(std::string(clearPointer.GetCopy(), size_t(c.size)), std::string(size_t(c.size), '\0'));
        }
    }
}

TEST(StPointerBlock, OwnershipAndCopies)
{
    Ptr p = PointerWith("abc");
    {
        StPointerBlock borrowed(p, false);
        StPointerBlock none(nullptr);
        EXPECT_EQ(none.Release(), nullptr);
    }
    EXPECT_TRUE(IsLivePointer(p));
    {
        StPointerBlock block(p);
        block.Adopt(p);
        EXPECT_TRUE(IsLivePointer(p));
        StPointerBlock copy(block);
        EXPECT_NE(copy.GetCopy(), p);
        EXPECT_EQ(GetPtrSize(copy.GetCopy()), 3);
        EXPECT_EQ(std::string(copy.GetCopy(), 3), "abc");
        copy = copy;
        EXPECT_EQ(std::string(copy.GetCopy(), 3), "abc");
        EXPECT_EQ(block.Release(), p);
    }
    EXPECT_TRUE(IsLivePointer(p));  // released, so not disposed of
    char foreign[4] = "xyz";
    EXPECT_EQ(StPointerBlock::CopyPointerBlock(foreign), nullptr);  // not a pointer block
    EXPECT_EQ(StPointerBlock::CopyPointerBlock(nullptr), nullptr);
    StPointerBlock owner(p);
    owner.Dispose();
    EXPECT_FALSE(IsLivePointer(p));
    EXPECT_EQ(owner.GetCopy(), nullptr);
}

TEST(StHandleLocker, UnlocksOnlyWhatItLocked)
{
    Handle h = NewHandle(4);
    {
        StHandleLocker lock(h);
        EXPECT_NE(HGetState(h) & kHandleLockedMask, 0);
    }
    EXPECT_EQ(HGetState(h) & kHandleLockedMask, 0);

    HLock(h);
    {
        StHandleLocker lock(h);
        lock.RestoreLockState();
        EXPECT_NE(HGetState(h) & kHandleLockedMask, 0);
    }
    EXPECT_NE(HGetState(h) & kHandleLockedMask, 0);  // was locked before, stays locked
    HUnlock(h);

    Handle other = NewHandle(4);
    {
        StHandleLocker lock(h);
        lock.Adopt(other);
        EXPECT_EQ(HGetState(h) & kHandleLockedMask, 0);
        EXPECT_NE(HGetState(other) & kHandleLockedMask, 0);
        EXPECT_EQ(lock.Release(), other);
        EXPECT_EQ(HGetState(other) & kHandleLockedMask, 0);
        StHandleLocker none(nullptr);
    }
    DisposeHandle(other);
    DisposeHandle(h);
}

TEST(StHandleState, PutsTheStateBack)
{
    Handle h = NewHandle(4);
    {
        StHandleState saved(h);
        HLock(h);
    }
    EXPECT_EQ(HGetState(h) & kHandleLockedMask, 0);
    DisposeHandle(h);
}

TEST(BlockMoveData2, CopiesOverlappingRanges)
{
    char bytes[] = "abcdef";
    BlockMoveData2(bytes, bytes + 2, 4);
    EXPECT_STREQ(bytes, "ababcd");
    BlockMoveData2(bytes + 2, bytes, 4);
    EXPECT_STREQ(bytes, "abcdcd");
    BlockMoveData2(bytes, bytes + 1, -1);
    EXPECT_STREQ(bytes, "abcdcd");
}
