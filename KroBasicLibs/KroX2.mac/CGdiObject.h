#pragma once
// Base of the Windows-style drawing objects. On this platform a handle and its object are one and
// the same pointer: each derived constructor sets the handle to the object itself.

#include "CObject.h"

class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() override = default;

    void* m_hSelf = nullptr;
};
