#pragma once
// Owned, copyable blocks of bytes and an owning list of them: the base of metadata items kept as
// raw bytes (IPTC data sets, Photoshop image-resource blocks) and of their collections. Derived
// classes add the interpretation; these only keep bytes and pointers.

#include <cstdint>
#include <new>

// A block of bytes with a length. The block always has one byte more than the length, and that
// byte is 0, so a container holding text reads as a C text.
class KroZContainer {
public:
    KroZContainer();
    KroZContainer(KroZContainer const& other);
    KroZContainer& operator=(KroZContainer const& other);

    // A new container of the same class with a copy of the bytes; null when memory is short.
    virtual KroZContainer* Dup() const;
    virtual ~KroZContainer();
    virtual int32_t TotalLength() const;

    // Replaces the block with n + 1 zero bytes. -10001 for a negative n and -10003 when memory is
    // short; the container is then empty.
    int16_t allocBuf(int32_t n);
    // allocBuf(n), then the n bytes of pSrc.
    int16_t SetData(void const* pSrc, int32_t n);
    // Releases the block; the length is left as it is.
    void purgeBuf();

    // Filled directly by derived classes.
    int32_t m_nLength;
    uint8_t* m_pData;  // null when there is no block
    bool m_bOwned;     // m_pData is this container's to release

protected:
    // The Dup of a derived class: a copy of the source in its own class; null when memory is short
    // for the copy or, when the source has a length, for its bytes.
    template <class Derived>
    static KroZContainer* DupOf(Derived const& source)
    {
        auto* pCopy = new (std::nothrow) Derived(source);
        if (pCopy != nullptr && source.m_nLength > 0 && pCopy->m_pData == nullptr) {
            delete pCopy;
            return nullptr;
        }
        return pCopy;
    }

private:
    void CopyFrom(KroZContainer const& other);
};

// An owning, growable list of containers; grows ten entries at a time.
class KroZContainerHolder {
public:
    KroZContainerHolder();
    // Holds a Dup of every container of the other holder, so derived containers keep their class.
    KroZContainerHolder(KroZContainerHolder const& other);
    KroZContainerHolder& operator=(KroZContainerHolder const& other);
    virtual ~KroZContainerHolder();

    int32_t GetSize() const;
    // Null for an index out of range.
    KroZContainer* GetAt(int32_t index);
    KroZContainer const* GetAt(int32_t index) const;
    // Takes ownership and returns the index; -1 when the list cannot grow (the container is then
    // destroyed, since the caller has handed it over).
    int32_t Add(KroZContainer* pContainer);
    // Destroys the container at the index and moves the following ones down; out of range does
    // nothing.
    void RemoveAt(int32_t index);
    void RemoveAll();

private:
    void AppendCopiesOf(KroZContainerHolder const& other);

    int32_t m_nCount;
    KroZContainer** m_ppEntries;
    int32_t m_nCapacity;
};
