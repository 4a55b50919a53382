#include "Debugger.h"

#include <gtest/gtest.h>

TEST(DebuggerTest, ReturnsWithoutADebugger)
{
    if (IsDebuggerAttached())
        GTEST_SKIP() << "running under a debugger";
    Debugger();
    SUCCEED();
}
