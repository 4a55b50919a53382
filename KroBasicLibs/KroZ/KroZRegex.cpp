#include "KroZRegex.h"

std::atomic<KroZRegex::CreatorFunc> KroZRegex::ms_creatorFunc{nullptr};

void KroZRegex::SetCreatorFunction(CreatorFunc creator)
{
    ms_creatorFunc.store(creator, std::memory_order_release);
}

KroZRegex* KroZRegex::CreateNewInstance()
{
    const CreatorFunc creator = ms_creatorFunc.load(std::memory_order_acquire);
    return creator == nullptr ? nullptr : creator();
}
