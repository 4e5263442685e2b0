#include "tests/support/runtime_product_keys.h"

#include <gtest/gtest.h>

// Run only by the test below, in a process of its own: what a test program does outside Wine.
TEST(RuntimeProductKeys, DISABLED_RefusesOutsideWine) {
    RuntimeProductKeys keys(/*underWine=*/false);
    ADD_FAILURE() << "the keys were taken over outside Wine";
}

TEST(RuntimeProductKeys, OutsideWineTheProgramEndsWithOneLineAndTouchesNoRegistration) {
    RuntimeProductKeys keys;
    ASSERT_TRUE(keys.Removed());
    // The machine's own registration, as a test program would find it on Windows.
    ASSERT_TRUE(RuntimeProductKeys::Register(RuntimeProductKeys::kFirst));

    const RunAlone run = RunTestAlone("RuntimeProductKeys.DISABLED_RefusesOutsideWine", 30000);
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.exitCode, RuntimeProductKeys::kRefusedExitCode) << run.output;
    EXPECT_NE(run.output.find("refused: these tests remove the C runtime's product registration"), Text::npos)
        << run.output;
    EXPECT_EQ(run.output.find("taken over"), Text::npos) << run.output;
    EXPECT_TRUE(RuntimeProductKeys::KeyExists(RuntimeProductKeys::kFirst)) << "the registration was removed";
}
