/*
 * Checks the client's value types under Brazilian format settings: decimal text parsed and printed
 * exactly, decimal equality and conversion to double, how variants show currency, decimals and
 * date-times, and the tick-based TDateTime. Each test starts by resetting the process-wide format
 * settings, so the comma is the decimal separator and dates print day first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "FormatSettings.h"
#include "PxoValues.h"
#include "QtPrinters.h"

class Values : public ::testing::Test {
protected:
    // FormatSettings() is assigned through its returned reference, so every test starts from the
    // same settings whatever ran before.
    void SetUp() override { FormatSettings() = TFormatSettings::Brazilian(); }
};

struct DecimalCase {
    QString text;
    bool ok;
    qint64 mantissa;
    int scale;
    QString shown;  // ToString of the parsed value
};

TEST_F(Values, DecimalTextIsExactBothWays) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // Decimals keep the scale they were written with, so 1,50 stays scale 2 but prints 1,5. An
    // exponent folds into the scale, so 12e-3 is mantissa 12 with scale 3. The scale tops out at
    // 18: a non-zero 19th place is refused, while zeros past 18 are dropped. A point is refused
    // because the settings use a comma.
    const DecimalCase cases[] = {
        {"123,45", true, 12345, 2, "123,45"},
        {" -0,05 ", true, -5, 2, "-0,05"},
        {"+7", true, 7, 0, "7"},
        {"1,50", true, 150, 2, "1,5"},
        {",5", true, 5, 1, "0,5"},
        {"1,5E3", true, 1500, 0, "1500"},
        {"12e-3", true, 12, 3, "0,012"},
        {"922337203685477,5807", true, kMax, 4, "922337203685477,5807"},
        {"-922337203685477,5808", true, kMin, 4, "-922337203685477,5808"},
        {"9223372036854775808", false, 0, 0, ""},
        {"0,000000000000000001", true, 1, 18, "0,000000000000000001"},
        {"0,0000000000000000001", false, 0, 0, ""},
        {"1,0000000000000000000000", true, 1000000000000000000, 18, "1"},  // zeros give way to fit
        {"1.5", false, 0, 0, ""},
        {"1,2,3", false, 0, 0, ""},
        {"", false, 0, 0, ""},
        {"-", false, 0, 0, ""},
        {"1E", false, 0, 0, ""},
        {"abc", false, 0, 0, ""},
    };
    for (const DecimalCase& c : cases) {
        // Starting from a non-zero value means a successful parse must overwrite both mantissa and
        // scale to match the table.
        Decimal d{99, 9};
        EXPECT_EQ(Decimal::TryParse(c.text, d), c.ok) << c.text.toStdString();
        if (!c.ok) continue;
        EXPECT_EQ(d.Mantissa, c.mantissa) << c.text.toStdString();
        EXPECT_EQ(d.Scale, c.scale) << c.text.toStdString();
        EXPECT_EQ(d.ToString(), c.shown) << c.text.toStdString();
    }
}

TEST_F(Values, DecimalEqualityAndDoubles) {
    EXPECT_EQ((Decimal{150, 2}), (Decimal{15, 1}));
    EXPECT_FALSE((Decimal{150, 2}) == (Decimal{15, 2}));
    EXPECT_EQ((Decimal{12345, 2}).ToDouble(), 123.45);
    // Exact equality: the conversion must land on the same double the literal gives, even for a
    // mantissa with more digits than a double holds.
    EXPECT_EQ((Decimal{1234567890123456789, 2}).ToDouble(), 12345678901234567.89);
    EXPECT_EQ((Decimal{-1, 18}).ToDouble(), -1e-18);
}

TEST_F(Values, VariantsConvertToTextNumbersAndDateTimes) {
    EXPECT_EQ(QVariant::fromValue(Currency::FromRaw(1234500)).toString(), "123,45");
    EXPECT_EQ(QVariant::fromValue(Currency::FromRaw(-500)).toDouble(), -0.05);
    EXPECT_EQ(QVariant::fromValue(Decimal{1234567, 6}).toString(), "1,234567");
    // Ticks are ten-thousandths of a second, so this is 10:20:30.1234. It prints without the
    // fraction and converts to Qt with 123 milliseconds.
    const TDateTime stamp(QDate(2024, 2, 29), (10 * 3600 + 20 * 60 + 30) * 10000 + 1234);
    EXPECT_EQ(QVariant::fromValue(stamp).toString(), "29/02/2024 10:20:30");
    EXPECT_EQ(QVariant::fromValue(stamp).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(10, 20, 30, 123), Qt::UTC));
}

TEST_F(Values, DateTimesKeepTenThousandthsAndStartAtDayZero) {
    EXPECT_EQ(TDateTime().Date(), QDate(1899, 12, 30));
    EXPECT_EQ(TDateTime().Ticks(), 0u);
    const TDateTime fromQt = TDateTime::FromDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678)));
    EXPECT_EQ(fromQt.Ticks(), (3u * 3600 + 4 * 60 + 5) * 10000 + 6780);
    // 123456789 ticks are 12345.6789 seconds, that is 3:25:45.6789, and the part below a
    // millisecond is dropped.
    EXPECT_EQ(TDateTime(QDate(2024, 1, 2), 123456789u).Time(), QTime(3, 25, 45, 678));  // cut, not rounded
    EXPECT_EQ(TDateTime::FromTime(QTime(1, 2, 3)).Date(), DayZero());
}
