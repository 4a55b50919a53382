#include "Gestalt.h"

#include <gtest/gtest.h>

TEST(Gestalt, TheNativeProcessorTypeIsUnknownAndTheResponseUntouched)
{
    SInt32 response = 1234;
    EXPECT_EQ(Gestalt(gestaltNativeCPUtype, &response), gestaltUndefSelectorErr);
    EXPECT_EQ(response, 1234);
}
