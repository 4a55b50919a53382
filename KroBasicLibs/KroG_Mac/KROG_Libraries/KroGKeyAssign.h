#pragma once
// The keyboard assignment: the keys of each user-interface function, beside the default
// assignment the user interface supplies. Only the differences from the default are stored:
// keys assigned anew, and default keys removed. Used by one thread at a time.

#include <cstdint>

#include "KroGEnvironmentBase.h"
#include "KroZBuffer.h"
#include "KroZList.h"
#include "KroZStDeleter.h"
#include "KroZString.h"

class KroGKeyAssign : public KroGEnvironmentBase {
public:
    // The keys of one function, in the order added.
    class KroGKeyAssignItem : public KroZListTemplate<FUNCTION_KEY> {
    public:
        KroGKeyAssignItem() = default;
        ~KroGKeyAssignItem() override;
        virtual bool operator==(KroGKeyAssignItem const& other) const;
        virtual bool operator!=(KroGKeyAssignItem const& other) const { return !(*this == other); }
        bool Holds(FUNCTION_KEY key) const;
    };

    KroGKeyAssign();
    // Takes the source's lists, count and deleted keys; the default is not copied.
    KroGKeyAssign(KroGKeyAssign const& other);
    virtual ~KroGKeyAssign();
    // Keeps this object's own default.
    virtual KroGKeyAssign& operator=(KroGKeyAssign const& other);
    // Equal counts and equal lists; deleted keys and defaults do not count.
    virtual bool operator==(KroGKeyAssign const& other) const;

    void SetDefault(KroGKeyAssign const& assign);
    KroGKeyAssign const* GetDefault() const { return m_Default.Get(); }
    bool IsDefault() const;
    bool IsDefaultKey(FUNCTION function, FUNCTION_KEY key) const;

    // Codes outside 0-999 are ignored by setters and answered with -1 by getters.
    void AppendKey(FUNCTION function, FUNCTION_KEY key);
    void DeleteKeyList(FUNCTION function);
    void DeleteAll();
    int GetAssignedKeyCount(FUNCTION function) const;
    FUNCTION_KEY GetAssignedKey(FUNCTION function, int position) const;
    FUNCTION GetDelKeys(FUNCTION_KEY key) const;
    int GetKeyCount() const { return m_nKeyCount; }

    // The differences from the default as "function,key,..." texts: keys assigned anew or moved,
    // and default keys no longer assigned. Without a default every assigned key is new. Always 0.
    int16_t Write(KroZString& assigned, KroZString& deleted) const;
    // Replaces the whole assignment; a text with an odd number of values is not applied and
    // makes the result -1.
    int16_t Read(KroZString& assigned, KroZString& deleted);

private:
    KroGKeyAssignItem* List(int function) const;
    // Entry k: the highest function whose list holds key k, or -1.
    void BuildKeyMap(FUNCTION* map) const;
    void Reset();

    KroZBuffer<KroGKeyAssignItem> m_KeyList;
    KroZStDeleter<KroGKeyAssign> m_Default;
    int32_t m_nKeyCount;
    KroZBuffer<FUNCTION> m_DelKeys;
};
