#pragma once
// Names one file for the engine: its full path as engine text beside the platform file
// specification through which every file operation goes.
//
// A plain value with no lock of its own: a specification that one thread reassigns must not be
// used by another at the same time.

#include "KroZString.h"
#include "tOSXFileSpec.h"

class KroZFileSpecify {
public:
    KroZFileSpecify();
    explicit KroZFileSpecify(char const* path);
    explicit KroZFileSpecify(tOSXFileSpec const& spec);
    // A copy of the pointed-to specification; empty for a null pointer.
    explicit KroZFileSpecify(KroZFileSpecify const* pOther);
    KroZFileSpecify(KroZFileSpecify const& other);
    KroZFileSpecify& operator=(KroZFileSpecify const& other);
    virtual ~KroZFileSpecify();

    // The text is kept verbatim whether the path resolves or not; a null path gives empty text.
    void SetFullPathName(char const* path);
    void SetMacFileSpec(tOSXFileSpec const& spec);

    KroZString m_FullPathName;
    tOSXFileSpec m_MacFileSpec;
};

// The specification the engine's storage files take.
class KroZFileSpecify4html : public KroZFileSpecify {
public:
    using KroZFileSpecify::KroZFileSpecify;
    KroZFileSpecify4html() = default;
    explicit KroZFileSpecify4html(KroZFileSpecify const& other) : KroZFileSpecify(other) {}
};
