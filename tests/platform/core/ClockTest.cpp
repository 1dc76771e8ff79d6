/*
 * ScopedClock fixes Now and Today while it lives; the innermost one wins, each restores the one
 * before it, and the real clock returns when none is left.
 */
#include <gtest/gtest.h>

#include "Clock.h"

TEST(Clock, ScopedClocksStandStillNestAndRestore) {
    const QDateTime christmas(QDate(2024, 12, 25), QTime(10, 30));
    const QDateTime newYear(QDate(2025, 1, 1), QTime(0, 0));
    {
        ScopedClock outer(christmas);
        EXPECT_EQ(Now(), christmas);
        EXPECT_EQ(Today(), QDate(2024, 12, 25));
        {
            ScopedClock inner(newYear);
            EXPECT_EQ(Today(), QDate(2025, 1, 1));
        }
        EXPECT_EQ(Now(), christmas);
    }
    // Reading the real clock on both sides proves Now is live again.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Now();
    EXPECT_GE(now, before);  // the real clock again
    EXPECT_LE(now, QDateTime::currentDateTime());
}
