#pragma once
#include <gtest/gtest.h>
#include <cstdlib>

// For a case that watches what the process holds from its start (a value kept for its life, a
// counter never reset): the body runs in a child started afresh, the death test's, whatever other
// cases of the program ran before. Its failures fail the case.
template <typename Body> void ExpectInFreshProcess(Body body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
