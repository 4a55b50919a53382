#pragma once
// How code that knows nothing of the platform asks a path for a storage of its file.
class KroZStorageFile;

class KroZPathSpecA {
public:
    KroZPathSpecA() = default;
    KroZPathSpecA(KroZPathSpecA const&) = default;
    KroZPathSpecA& operator=(KroZPathSpecA const&) = default;
    virtual ~KroZPathSpecA() = default;
    // A new storage for the file, not opened, owned by the caller; null when there is none.
    virtual KroZStorageFile* CreateStorageFile() const { return nullptr; }
};
