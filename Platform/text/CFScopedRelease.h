#pragma once
// A scope holder for counted platform values (Core Foundation objects, colour spaces, GObjects).

// Hands a value to its release function on every way out of a scope; a null value is left alone.
template <class T, auto Release>
class CFScopedRelease {
public:
    explicit CFScopedRelease(T value) : m_value(value) {}
    ~CFScopedRelease()
    {
        if (m_value)
            Release(m_value);
    }
    CFScopedRelease(const CFScopedRelease&) = delete;
    CFScopedRelease& operator=(const CFScopedRelease&) = delete;

    T Get() const { return m_value; }

private:
    T m_value;
};
