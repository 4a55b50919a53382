#pragma once
// The object kept in the drawable elements' preview cache. Its users lock it for modification
// through its own recursive lock, the one the cache tests when it trims or hands out entries, so
// a preview being drawn is never evicted under its user.

#include "KroZObjContainer.h"

class KroZBSPreviewBaseCache : public KroZObjContents {
public:
    // 1 once the caller holds the object's lock (one level more when it held it already). With
    // bNoWait the lock is tried once and 0 comes back when another thread holds it.
    virtual int Lock4Modify(unsigned char bNoWait);
    // Undoes one level of Lock4Modify: the levels still held, 0 once the lock is let go; 0 and
    // nothing done when the lock is not held.
    virtual int Unlock4Modify();
};
