#include "KroGKeyAssign.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "KroGEnvTextScan.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"

namespace {
bool IsCode(int code) { return code >= 0 && code < KroGEnvironmentBase::FUNCTION_NUM; }

// The values of a "function,key,..." text in pairs; false for an odd number of values, and
// then nothing is handed on.
template <class Apply>
bool ForEachPair(char const* text, Apply apply)
{
    const int pieces = KroGEnvTextScan::CountPieces(text);
    if (pieces % 2 != 0)
        return false;
    char const* p = text;
    for (int i = 0; i < pieces; i += 2) {
        int pair[2] = {0, 0};
        for (int& value : pair) {
            char const* q = p;
            if (!KroGEnvTextScan::ParseInt(q, value))
                value = 0;
            p = std::strchr(p, ',');
            p = p != nullptr ? p + 1 : "";
        }
        apply(pair[0], pair[1]);
    }
    return true;
}

void AppendPair(std::string& text, int function, int key)
{
    char pair[32];
    std::snprintf(pair, sizeof pair, text.empty() ? "%d,%d" : ",%d,%d", function, key);
    text += pair;
}
}

KroGKeyAssign::KroGKeyAssignItem::~KroGKeyAssignItem() = default;

bool KroGKeyAssign::KroGKeyAssignItem::operator==(KroGKeyAssignItem const& other) const
{
    return KroZListTemplate<FUNCTION_KEY>::operator==(other);
}

bool KroGKeyAssign::KroGKeyAssignItem::Holds(FUNCTION_KEY key) const
{
    for (int i = 0; i < GetNum(); ++i) {
        if (Get(i)->m_Value == key)
            return true;
    }
    return false;
}

KroGKeyAssign::KroGKeyAssign() : m_nKeyCount(0)
{
    m_KeyList.NewFunc(FUNCTION_NUM, 1);
    if (m_DelKeys.NewFunc(FUNCTION_KEY_NUM, 1) != nullptr) {
        for (int k = 0; k < m_DelKeys.GetCount(); ++k)
            m_DelKeys.m_pBuffer[k] = FUNCTION_NONE;
    }
}

KroGKeyAssign::KroGKeyAssign(KroGKeyAssign const& other) : KroGEnvironmentBase(other), m_nKeyCount(0)
{
    *this = other;
}

KroGKeyAssign::~KroGKeyAssign() = default;

KroGKeyAssign& KroGKeyAssign::operator=(KroGKeyAssign const& other)
{
    if (this == &other)
        return *this;
    m_KeyList.NewFunc(other.m_KeyList.GetCount(), 1);
    for (int f = 0; f < m_KeyList.GetCount(); ++f) {
        KroGKeyAssignItem const& source = other.m_KeyList.m_pBuffer[f];
        for (int i = 0; i < source.GetNum(); ++i) {
            if (m_KeyList.m_pBuffer[f].Ins(m_KeyList.m_pBuffer[f].GetNum(), source.Get(i)->m_Value) != KROZ_OK)
                break;
        }
    }
    m_nKeyCount = other.m_nKeyCount;
    m_DelKeys = other.m_DelKeys;
    return *this;
}

bool KroGKeyAssign::operator==(KroGKeyAssign const& other) const
{
    if (m_nKeyCount != other.m_nKeyCount || m_KeyList.GetCount() != other.m_KeyList.GetCount())
        return false;
    for (int f = 0; f < m_KeyList.GetCount(); ++f) {
        if (m_KeyList.m_pBuffer[f] != other.m_KeyList.m_pBuffer[f])
            return false;
    }
    return true;
}

void KroGKeyAssign::SetDefault(KroGKeyAssign const& assign)
{
    // Copied before the former default goes: the given one may be that default itself.
    KroGKeyAssign* copy = KroZNewNoThrow<KroGKeyAssign>(assign);
    if (copy != nullptr)
        m_Default.Set(copy);
}

bool KroGKeyAssign::IsDefault() const { return m_Default.Get() != nullptr && *m_Default.Get() == *this; }

KroGKeyAssign::KroGKeyAssignItem* KroGKeyAssign::List(int function) const
{
    return IsCode(function) && function < m_KeyList.GetCount() ? m_KeyList.m_pBuffer + function : nullptr;
}

bool KroGKeyAssign::IsDefaultKey(FUNCTION function, FUNCTION_KEY key) const
{
    KroGKeyAssignItem const* list = m_Default.Get() != nullptr ? m_Default->List(function) : nullptr;
    return list != nullptr && list->Holds(key);
}

void KroGKeyAssign::AppendKey(FUNCTION function, FUNCTION_KEY key)
{
    KroGKeyAssignItem* list = List(function);
    if (list == nullptr || !IsCode(key) || list->Holds(key))
        return;
    if (list->Ins(list->GetNum(), key) == KROZ_OK)
        ++m_nKeyCount;
}

void KroGKeyAssign::DeleteKeyList(FUNCTION function)
{
    KroGKeyAssignItem* list = List(function);
    if (list == nullptr)
        return;
    m_nKeyCount -= list->GetNum();
    list->DelAll();
}

void KroGKeyAssign::Reset()
{
    for (int f = 0; f < m_KeyList.GetCount(); ++f)
        m_KeyList.m_pBuffer[f].DelAll();
    m_nKeyCount = 0;
    for (int k = 0; k < m_DelKeys.GetCount(); ++k)
        m_DelKeys.m_pBuffer[k] = FUNCTION_NONE;
}

void KroGKeyAssign::DeleteAll() { Reset(); }

int KroGKeyAssign::GetAssignedKeyCount(FUNCTION function) const
{
    KroGKeyAssignItem const* list = List(function);
    return list != nullptr ? list->GetNum() : -1;
}

KroGEnvironmentBase::FUNCTION_KEY KroGKeyAssign::GetAssignedKey(FUNCTION function, int position) const
{
    KroGKeyAssignItem const* list = List(function);
    if (list == nullptr || position < 0 || position >= list->GetNum())
        return FUNCTION_KEY_NONE;
    return list->Get(position)->m_Value;
}

KroGEnvironmentBase::FUNCTION KroGKeyAssign::GetDelKeys(FUNCTION_KEY key) const
{
    return IsCode(key) && key < m_DelKeys.GetCount() ? m_DelKeys.m_pBuffer[key] : FUNCTION_NONE;
}

void KroGKeyAssign::BuildKeyMap(FUNCTION* map) const
{
    for (int k = 0; k < FUNCTION_KEY_NUM; ++k)
        map[k] = FUNCTION_NONE;
    for (int f = 0; f < m_KeyList.GetCount(); ++f) {
        KroGKeyAssignItem const& list = m_KeyList.m_pBuffer[f];
        for (int i = 0; i < list.GetNum(); ++i) {
            const int key = list.Get(i)->m_Value;
            if (IsCode(key))
                map[key] = static_cast<FUNCTION>(f);
        }
    }
}

int16_t KroGKeyAssign::Write(KroZString& assigned, KroZString& deleted) const
{
    assigned.Empty();
    deleted.Empty();
    FUNCTION current[FUNCTION_KEY_NUM];
    FUNCTION initial[FUNCTION_KEY_NUM];
    BuildKeyMap(current);
    // Without a default every assigned key is new, so an assignment read from a file survives
    // the next save.
    if (m_Default.Get() != nullptr)
        m_Default->BuildKeyMap(initial);
    else
        std::fill(initial, initial + FUNCTION_KEY_NUM, FUNCTION_NONE);

    std::string assignedText;
    std::string deletedText;
    const bool built = KroZTryAllocate([&] {
        for (int k = 0; k < FUNCTION_KEY_NUM; ++k) {
            if (current[k] == initial[k])
                continue;
            if (current[k] == FUNCTION_NONE)
                AppendPair(deletedText, initial[k], k);
            else
                AppendPair(assignedText, current[k], k);
        }
    });
    if (!built)
        return KROZ_ERR_NO_MEMORY;
    assigned = assignedText.c_str();
    deleted = deletedText.c_str();
    return KROZ_OK;
}

int16_t KroGKeyAssign::Read(KroZString& assigned, KroZString& deleted)
{
    Reset();
    bool ok = ForEachPair(assigned, [this](int function, int key) {
        if (IsCode(function) && IsCode(key))
            AppendKey(static_cast<FUNCTION>(function), static_cast<FUNCTION_KEY>(key));
    });
    ok = ForEachPair(deleted, [this](int function, int key) {
        if (IsCode(function) && IsCode(key) && key < m_DelKeys.GetCount())
            m_DelKeys.m_pBuffer[key] = static_cast<FUNCTION>(function);
    }) && ok;
    return ok ? KROZ_OK : KROZ_ERR_FAILED;
}
