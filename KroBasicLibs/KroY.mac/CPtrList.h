#pragma once
// A list of untyped pointers with 1-based integer positions: position p names the element at
// index p - 1, and 0 means no position. It does not own the pointers it holds, and adds no
// locking: its user guards it.

#include "CObject.h"
#include "KroZPtrArray.h"

class CPtrList : public CObject {
public:
    // The block size is not used.
    explicit CPtrList(int blockSize = 10);
    ~CPtrList() override;
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    // Returns the new element count, which is also the new element's position.
    int AddTail(void* p);
    int GetHeadPosition() const;
    // The pointer at the position, moving the position on; null and position 0 when the
    // position names no element.
    void* GetNext(int& position) const;
    // The position of the first element after startAfter (0 = from the head) holding p; 0 if none.
    int Find(void* p, int startAfter = 0) const;
    void RemoveAt(int position);
    int GetCount() const;

private:
    KroZPtrArray m_Array;
};
