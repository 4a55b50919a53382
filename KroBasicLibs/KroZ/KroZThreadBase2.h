#pragma once
// A thread base whose run takes a parameter: CreateThread_Prm hands prm to Run_Prm on the new
// task, so one object can be started with different work each time.

#include "KroZThreadBase.h"

class KroZThreadBase2 : public KroZThreadBase {
public:
    KroZThreadBase2() = default;
    ~KroZThreadBase2() override = default;

    virtual int16_t CreateThreadSelf_Prm(void* prm) = 0;
    // Does nothing unless a derived class gives it work.
    virtual void Run_Prm(void* prm);

    // As CreateThread, with the task created by CreateThreadSelf_Prm and running Run_Prm(prm).
    int16_t CreateThread_Prm(void* prm, int ms);

protected:
    void RunInternal_Prm(void* prm);
};
