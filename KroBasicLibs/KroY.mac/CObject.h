#pragma once
// Base of the MFC-style objects: nothing but a virtual destructor.

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;
};
