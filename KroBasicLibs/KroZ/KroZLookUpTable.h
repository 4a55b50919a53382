#pragma once
// A handle on a byte table. It is empty, an owner (it allocated the bytes and frees them) or a
// borrower (it points at bytes that another handle or the caller owns). Only an owner frees; a
// borrower must not outlive what it borrows, and writing through it changes the lender's bytes.
// No lock: a handle is used by one thread at a time, or only read.

#include <cstdint>
#include <memory>

class KroZLookUpTable {
public:
    KroZLookUpTable() = default;
    // A copy owns its bytes, whatever the other handle does.
    KroZLookUpTable(const KroZLookUpTable& other);
    virtual ~KroZLookUpTable();

    // Keeps the table when the handle owns exactly n bytes already; otherwise frees what it owns
    // and allocates n bytes (contents unset). 0 for n = 0 or a failed allocation (then empty).
    int Init(uint32_t n);
    // Like Init, but always frees and allocates anew.
    int CreateTable(uint32_t n);
    // Makes this handle own a copy of the other's bytes (the other may be this handle or borrow
    // from it); empties this handle when the other has no data. 0 when allocation fails (empty).
    int Copy(const KroZLookUpTable& other);
    KroZLookUpTable& operator=(const KroZLookUpTable& other);

    // Borrows the other's bytes and length after freeing its own storage; 0 without change when
    // the other has no data, or when its bytes are this handle's own storage.
    int Handle(const KroZLookUpTable& other);
    // Borrows external bytes; 0 without change for a null pointer, length 0, or bytes inside this
    // handle's own storage.
    int Handle(void* pData, uint32_t length);

    void DeleteTable();
    int End();

    // 1 when both have data, equal lengths and equal bytes.
    int Equal(const KroZLookUpTable& other) const;
    bool operator==(const KroZLookUpTable& other) const { return Equal(other) != 0; }
    bool operator!=(const KroZLookUpTable& other) const { return Equal(other) == 0; }

    operator uint8_t*() const { return m_Data; }
    operator const uint8_t*() const { return m_Data; }
    operator void*() const { return m_Data; }

    uint8_t* GetData() const { return m_Data; }
    uint32_t GetLength() const { return m_Length; }
    bool HasData() const { return m_Data != nullptr; }
    bool IsOwner() const { return m_Storage != nullptr; }
    bool IsBorrower() const { return m_Data != nullptr && m_Storage == nullptr; }
    // True when this handle holds exactly the bytes of the other (owner and borrower alike).
    bool SharesWith(const KroZLookUpTable& other) const
    {
        return m_Data != nullptr && m_Data == other.m_Data && m_Length == other.m_Length;
    }

private:
    bool OwnsBytes(const void* p) const;

    std::unique_ptr<uint8_t[]> m_Storage;
    uint8_t* m_Data = nullptr;
    uint32_t m_Length = 0;
};
