#pragma once
// The platform's paging file object: the platform section makes and owns one for its virtual
// memory. It behaves exactly as its base.

#include "KroZMemVirtualFileIO.h"

class KroYTccbFileIO : public KroZMemVirtualFileIO {
public:
    KroYTccbFileIO();
    ~KroYTccbFileIO() override;
};
