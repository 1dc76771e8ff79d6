// tests/support/FreshProcess.h — checks that only hold in a process where nothing ran before them
// (a library not yet loaded, a channel not yet opened), whatever cases ran earlier in this one.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

// Runs the checks in a fresh copy of this test program; their failures are printed there and fail
// the calling case here.
inline void ExpectPassesInFreshProcess(const std::function<void()>& checks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            checks();
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "")
        << "the checks failed in the fresh process (its output is above)";
}
