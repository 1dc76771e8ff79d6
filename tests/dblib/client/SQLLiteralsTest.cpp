// Values as SQL literals: exact digits, the forms the server reads back as the same value, and
// no literal for what the server cannot store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FbFixture.h"
#include "PxoSQLLiterals.h"
#include "QtPrinters.h"

namespace {

struct NumberCase {
    qint64 value;
    int scale;
    const char* text;
};

struct FloatingCase {
    double value;
    QString text;
};

}  // namespace

TEST(SQLLiterals, ExactNumbers) {
    const NumberCase cases[] = {
        {12345, -2, "123.45"}, {-5, -2, "-0.05"}, {0, -3, "0.000"},
        {7, 2, "700"},         {42, 0, "42"},     {std::numeric_limits<qint64>::min(), -4, "-922337203685477.5808"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(ExactNumberLiteral(c.value, c.scale), c.text) << c.text;
    EXPECT_EQ(TimeLiteral(86399 * 10000 + 9999), "'23:59:59.9999'");
    EXPECT_EQ(DateLiteral(0), "'1858-11-17'");
}

TEST(SQLLiterals, FloatingPointNumbers) {
    const FloatingCase doubles[] = {
        {0.1, "0.1"},
        {-0.05, "-0.05"},
        {123456789012345.0, "123456789012345"},
        {1e-7, "1E-7"},
        {1e300, "1E300"},
        {12345678901234567168.0, "1.2345678901234567E19"},  // as plain digits, more than a BIGINT holds
        {0.1 + 0.2, "3.0000000000000004E-1"},
        {-2.1847813819188178e-135, "-2.1847813819188180E-135"},  // the shortest text reads a step off
        {0.0, "0"},
        {-0.0, "-0E0"},
        {std::numeric_limits<double>::denorm_min(),
         "1E0" + QString(" / 4611686018427387904").repeated(17) + " / 1048576"},
    };
    for (const FloatingCase& c : doubles) EXPECT_EQ(DoubleLiteral(c.value), c.text) << c.value;
    EXPECT_EQ(FloatLiteral(0.1f), "0.1");
    EXPECT_EQ(FloatLiteral(std::numeric_limits<float>::max()), "3.4028234E38");  // the server refuses 3.4028235E38
    EXPECT_EQ(fbtest::ClientFailureOf([] { DoubleLiteral(std::nan("")); }).code, 38);
    EXPECT_EQ(fbtest::ClientFailureOf([] { FloatLiteral(-HUGE_VALF); }).code, 38);
}
