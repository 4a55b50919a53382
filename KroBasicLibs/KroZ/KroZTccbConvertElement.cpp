#include "KroZTccbConvertElement.h"

#include <new>

#include "KroZTccbConvertBase.h"

KroZTccbConvertElement::KroZTccbConvertElement(const KroZTccbConvertBase* pConvert)
    : m_pConvert(pConvert != nullptr ? pConvert->Dup() : nullptr)
{
}

KroZTccbConvertElement::~KroZTccbConvertElement() { delete m_pConvert; }

void KroZTccbConvertElement::Init(const KroZTccbConvertBase* pConvert)
{
    KroZTccbConvertBase* copy = pConvert != nullptr ? pConvert->Dup() : nullptr;
    delete m_pConvert;
    m_pConvert = copy;
    m_nCount.store(1);
}

KroZTccbConvertElement* KroZTccbConvertElement::Dup()
{
    m_nCount.fetch_add(1);
    return this;
}

KroZTccbConvertBase* KroZTccbConvertElement::GetConvertForModify(KroZTccbConvertElement** ppElement)
{
    if (ppElement == nullptr || *ppElement == nullptr)
        return nullptr;
    KroZTccbConvertElement* element = *ppElement;
    if (element->m_pConvert == nullptr)
        return nullptr;
    int32_t count = element->m_nCount.load();
    while (count > 1) {
        // Only give up the shared reference once the private copy exists.
        auto* own = new (std::nothrow) KroZTccbConvertElement(element->m_pConvert);
        if (own == nullptr || own->m_pConvert == nullptr) {
            delete own;
            return nullptr;
        }
        if (element->m_nCount.compare_exchange_strong(count, count - 1)) {
            *ppElement = own;
            return own->m_pConvert;
        }
        delete own;
    }
    return count == 1 ? element->m_pConvert : nullptr;
}

KROZSTATUS KroZTccbConvertElement::Delete(KroZTccbConvertElement* pElement)
{
    if (pElement == nullptr)
        return KROZ_ERR_FAILED;
    int32_t count = pElement->m_nCount.load();
    do {
        if (count < 1)
            return KROZ_ERR_FAILED;
    } while (!pElement->m_nCount.compare_exchange_weak(count, count - 1));
    if (count == 1)
        delete pElement;
    return KROZ_OK;
}
