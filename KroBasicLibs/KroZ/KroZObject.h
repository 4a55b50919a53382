#pragma once
// Root of the engine objects that can be re-created from a four-character kind code. One
// process-wide creator object turns a kind into a new object; while none is registered nothing
// can be re-created and readers skip what they cannot make.
//
// The creator is registered at start-up, before objects are created from kinds on other threads.

#include <atomic>
#include <cstdint>

class KroZObject {
public:
    static constexpr uint32_t kKindBase = 0x5A4F424A;  // "ZOBJ"

    KroZObject() = default;
    virtual ~KroZObject() = default;

    virtual uint32_t ClassID() const = 0;
    virtual uint32_t Kind() const { return kKindBase; }
    // A new object of the kind, owned by the caller; null in the base.
    virtual KroZObject* CreateFromData(unsigned int kind);

    // Registers the creator (not owned) and returns the previous one.
    static KroZObject* SetCreator(KroZObject* pCreator);
    // The registered creator's object for the kind; null without a creator.
    static KroZObject* CreateObject(unsigned int kind);

private:
    static std::atomic<KroZObject*> m_pCreator;
};
