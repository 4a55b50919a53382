#pragma once
// The code page of a path object's texts, latched on first use, and the reference-counted base of
// every path object.
#include <atomic>
#include "KroYPathSpecBasicFunctions.h"
#include "KroZObjContainer.h"
#include "KroZString.h"

class KroYPathSpecUnicode : public KroZStringTypeDefine {
public:
    // -1 at program start; engine start sets 65001 before any path object is used.
    static std::atomic<int> ms_DefaultCodePage;

    KroYPathSpecUnicode();
    KroYPathSpecUnicode(KroYPathSpecUnicode const& other);
    virtual ~KroYPathSpecUnicode() = default;
    virtual KroYPathSpecUnicode& operator=(KroYPathSpecUnicode const& other);

    // The code page, latched from the default in force at the first call.
    int GetCodePage() const;
    _CODEPAGE GetCodePageLabel() const { return static_cast<_CODEPAGE>(GetCodePage()); }

protected:
    mutable int m_CodePage;
    mutable unsigned char m_bInitCodePage;
};

class KroYPathSpecBase : public KroYPathSpecBasicFunctions, public KroZObjContents, public KroYPathSpecUnicode {
public:
    KroYPathSpecBase() = default;
    // A fresh reference-counted object with the other's code page.
    KroYPathSpecBase(KroYPathSpecBase const& other);
    ~KroYPathSpecBase() override = default;
    using KroYPathSpecUnicode::operator=;
    // The code page and its latch only.
    virtual KroYPathSpecBase& operator=(KroYPathSpecBase const& other);
};
