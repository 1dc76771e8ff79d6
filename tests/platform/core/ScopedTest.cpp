/*
 * Checks THook and TScopedHook: a scoped installation makes its value current while it lives, and
 * its end restores the value before it. A scope that ends out of order takes back only its own
 * value. Also checks that QuietCleanUp runs its step and swallows what that step throws.
 */
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <stdexcept>

#include "Scoped.h"

TEST(ScopedHook, TheLastLiveInstallationIsCurrentAndEndingPutsThePreviousBack) {
    THook<QString> hook;
    EXPECT_EQ(hook.Current(), QString());
    {
        TScopedHook<QString> outer(hook, "outer");
        {
            TScopedHook<QString> inner(hook, "inner");
            EXPECT_EQ(hook.Current(), "inner");
        }
        EXPECT_EQ(hook.Current(), "outer");
    }
    EXPECT_EQ(hook.Current(), QString());
}

TEST(ScopedHook, AScopeEndingOutOfOrderTakesBackOnlyItsOwnValue) {
    THook<QString> hook;
    auto first = std::make_unique<TScopedHook<QString>>(hook, "first");
    auto second = std::make_unique<TScopedHook<QString>>(hook, "second");
    first.reset();  // not the current one: the current one stays
    EXPECT_EQ(hook.Current(), "second");
    second.reset();  // nothing of the first comes back
    EXPECT_EQ(hook.Current(), QString());
}

TEST(QuietCleanUp, RunsTheStepAndDropsItsFailure) {
    int runs = 0;
    QuietCleanUp([&] { ++runs; });
    EXPECT_NO_THROW(QuietCleanUp([&] {
        ++runs;
        // The exception does not leave QuietCleanUp, and runs reaching 2 shows that both steps
        // ran.
        throw std::runtime_error("falhou");
    }));
    EXPECT_EQ(runs, 2);
}
