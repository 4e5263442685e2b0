#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "tests/support/test_support.h"

// Every test executable starts the way the program does, so tests see the same process set-up.
int main(int argc, char** argv) {
    TieStartedProgramsToThisOne();
    RuntimeInit();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
