#include "KroZThreadBase2.h"

void KroZThreadBase2::Run_Prm(void*) {}

int16_t KroZThreadBase2::CreateThread_Prm(void* prm, int ms)
{
    return StartRun(
        ms, [](KroZThreadBase* pSelf, void* p) { return static_cast<KroZThreadBase2*>(pSelf)->CreateThreadSelf_Prm(p); },
        prm);
}

void KroZThreadBase2::RunInternal_Prm(void* prm)
{
    RunInternalWith([](KroZThreadBase* pSelf, void* p) { static_cast<KroZThreadBase2*>(pSelf)->Run_Prm(p); }, prm);
}
