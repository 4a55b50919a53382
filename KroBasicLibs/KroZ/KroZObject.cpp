#include "KroZObject.h"

constinit std::atomic<KroZObject*> KroZObject::m_pCreator{nullptr};

KroZObject* KroZObject::CreateFromData(unsigned int)
{
    return nullptr;
}

KroZObject* KroZObject::SetCreator(KroZObject* pCreator)
{
    return m_pCreator.exchange(pCreator);
}

KroZObject* KroZObject::CreateObject(unsigned int kind)
{
    KroZObject* pCreator = m_pCreator.load();
    return pCreator ? pCreator->CreateFromData(kind) : nullptr;
}
