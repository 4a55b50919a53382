#pragma once
// Scoped deleter: holds a pointer and, when it owns it, deletes it on destruction.

#include <cstddef>

// Base of every KroZStDeleter instance; AssertM is kept for the few users that call it.
class KroZDebug4StDleter {
public:
    virtual ~KroZDebug4StDleter() = default;
    void AssertM(unsigned char /*condition*/, const char* /*message*/) const {}
};

template <class T>
class KroZStDeleter : public KroZDebug4StDleter {
public:
    KroZStDeleter() = default;
    explicit KroZStDeleter(T* p, unsigned char isOwner = 1) : m_ptr(p), m_isOwner(p != nullptr ? isOwner : 0) {}
    ~KroZStDeleter() override { Dispose(); }

    KroZStDeleter(const KroZStDeleter&) = delete;
    KroZStDeleter& operator=(const KroZStDeleter&) = delete;

    // Disposes of an owned object first, then owns the new one.
    void Set(T* p)
    {
        Dispose();
        m_ptr = p;
        m_isOwner = 1;
    }
    KroZStDeleter& operator=(T* p)
    {
        Set(p);
        return *this;
    }

    // Gives up ownership; the object stays reachable through Get until the next Set.
    T* Release()
    {
        m_isOwner = 0;
        return m_ptr;
    }

    T* Get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    unsigned char IsOwner() const { return m_isOwner; }

private:
    void Dispose()
    {
        if (m_isOwner != 0 && m_ptr != nullptr)
            delete m_ptr;
        m_ptr = nullptr;
        m_isOwner = 0;
    }

    T* m_ptr = nullptr;
    unsigned char m_isOwner = 0;
};
