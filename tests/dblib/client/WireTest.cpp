/*
 * Checks conversions between client values and the server's wire forms: integers stored in and
 * loaded from a column type's bytes, scaled integers and doubles rescaled by truncation or
 * rounding, and dates moved between the server's day-and-ticks form and TDateTime. Each conversion
 * reports false instead of overflowing, and the tests compare the whole outcome, failure included.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include "PxoWire.h"

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Turns a conversion's bool and out-parameter into one optional, so a refused conversion compares
// equal to std::nullopt in a single expectation.
template <typename F>
std::optional<qint64> Result(F convert) {
    qint64 value = 0;
    return convert(value) ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

struct IntegerCase {
    int type;
    qint64 value;
    bool fits;
};

TEST(Wire, IntegersInTheirTypesBytes) {
    const IntegerCase cases[] = {
        {SQL_SHORT, -32768, true},        {SQL_SHORT, 32768, false}, {SQL_LONG, 2147483647, true},
        {SQL_LONG, -2147483649LL, false}, {SQL_INT64, kMin, true},   {SQL_INT128, kMin, true},
        {SQL_DOUBLE, 1, false},
    };
    for (const IntegerCase& c : cases) {
        // Sixteen zeroed bytes hold the widest type, SQL_INT128; SQL_DOUBLE is refused as an
        // integer target.
        char bytes[16] = {};
        ASSERT_EQ(StoreServerInteger(c.type, c.value, bytes), c.fits) << c.type << " " << c.value;
        if (!c.fits) continue;
        qint64 read = 0;
        EXPECT_TRUE(LoadServerInteger(c.type, bytes, read));
        EXPECT_EQ(read, c.value) << c.type;
    }
    // -(2^64) is a valid 128-bit value outside qint64, so loading it must report failure.
    const __int128 wide = -(__int128(1) << 64);
    qint64 read = 0;
    EXPECT_FALSE(LoadServerInteger(SQL_INT128, reinterpret_cast<const char*>(&wide), read));
}

struct ScaleCase {
    qint64 raw;
    int scale;
    int decimals;  // -1: truncated to a whole number
    std::optional<qint64> result;
};

TEST(Wire, ScaledIntegersOverflowTheSameWayEverywhere) {
    // Truncation cuts toward zero, so 1.99 and -1.99 give 1 and -1. 5e18 fits but 1e19 exceeds
    // qint64. Rounding is half away from zero, so 1234.5 gives 1235. Scaling down past every digit
    // gives zero instead of failing.
    const ScaleCase cases[] = {
        {199, -2, -1, 1},
        {-199, -2, -1, -1},
        {5, 18, -1, 5000000000000000000},
        {10, 18, -1, std::nullopt},
        {kMax, -19, -1, 0},
        {12345, -2, 1, 1235},  // 123.45 to one decimal, half away from zero
        {-12345, -2, 1, -1235},
        {kMax, -4, 4, kMax},
        {kMax, 0, 4, std::nullopt},
        {9000000000000000000, -23, 4, 1},  // nine tenths of a ten-thousandth: rounds up
        {4000000000000000000, -23, 4, 0},
        {kMin, -40, 4, 0},
    };
    for (const ScaleCase& c : cases) {
        const auto result = c.decimals < 0
                                ? Result([&](qint64& r) { return ScaleTruncated(c.raw, c.scale, r); })
                                : Result([&](qint64& r) { return ScaleRounded(c.raw, c.scale, c.decimals, r); });
        EXPECT_EQ(result, c.result) << c.raw << "e" << c.scale << " to " << c.decimals;
    }
    // Doubles also round half away from zero, so -2.5 becomes -3.
    EXPECT_EQ(Result([](qint64& r) { return DoubleToScaled(-2.5, 0, r); }), -3);
    EXPECT_EQ(Result([](qint64& r) { return DoubleToScaled(1.005, 2, r); }), 100);  // 1.005 is below it as a double
    EXPECT_EQ(Result([](qint64& r) { return DoubleToScaled(std::nan(""), 0, r); }), std::nullopt);
    // 1e15 with four decimals is 1e19, past the qint64 maximum.
    EXPECT_EQ(Result([](qint64& r) { return DoubleToScaled(1e15, 4, r); }), std::nullopt);
    float f = 0;
    EXPECT_TRUE(DoubleToFloat(FLT_MAX, f));
    // -1e39 is beyond the float range, while FLT_MAX itself converts.
    EXPECT_FALSE(DoubleToFloat(-1e39, f));
}

TEST(Wire, DatesWithinTheServersCalendar) {
    TDateTime value;
    ASSERT_TRUE(ServerToDateTime(0, 0, value));
    // Server day 0 is 17 November 1858. Day -678575 is 1 January of year 1, the earliest accepted,
    // and the time of day must stay below TicksPerDay.
    EXPECT_EQ(value.Date(), QDate(1858, 11, 17));
    ASSERT_TRUE(ServerToDateTime(-678575, TDateTime::TicksPerDay - 1, value));
    EXPECT_EQ(value.Date(), QDate(1, 1, 1));
    EXPECT_FALSE(ServerToDateTime(-678576, 0, value));
    EXPECT_FALSE(ServerToDateTime(0, TDateTime::TicksPerDay, value));
    ASSERT_TRUE(ServerToTime(1234, value));
    EXPECT_EQ(value, TDateTime(DayZero(), 1234));
    ISC_DATE date = 0;
    ISC_TIME time = 0;
    ASSERT_TRUE(DateTimeToServer(TDateTime(QDate(9999, 12, 31), 5), date, time));
    // 31 December 9999 is server day 2973483 and still converts; the next day is refused.
    EXPECT_EQ(date, 2973483);
    EXPECT_EQ(time, 5u);
    EXPECT_FALSE(DateTimeToServer(TDateTime(QDate(10000, 1, 1)), date, time));
}
