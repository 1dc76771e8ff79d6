/*
 * Checks the number, currency, date and time conversions that read the shared FormatSettings()
 * object, each case against its exact text. The fixture resets that shared object to
 * TFormatSettings::Brazilian() before every test, so no case depends on what an earlier one
 * changed. Under these settings the comma is the decimal mark and the point the thousands mark,
 * and parsing rejects the other mark: "1,5" reads as one and a half while "1.5" fails. A test that
 * needs other settings copies the shared object and passes the copy, as the point-separator case
 * does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FormatSettings.h"
#include "QtPrinters.h"

// Every case runs under the Brazilian settings, whatever an earlier test left behind.
class FormatSettingsTest : public ::testing::Test {
protected:
    // FormatSettings() hands back the shared settings by reference, so this assignment replaces
    // them for every conversion called without explicit settings.
    void SetUp() override { FormatSettings() = TFormatSettings::Brazilian(); }
};

TEST_F(FormatSettingsTest, BrazilianFromTheStart) {
    const TFormatSettings& fs = FormatSettings();
    EXPECT_EQ(fs.DecimalSeparator, QChar(','));
    EXPECT_EQ(fs.ThousandSeparator, QChar('.'));
    // Formats use mm for the month and nn for minutes, the same tokens FormatDateTime reads below.
    EXPECT_EQ(fs.ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss");
    // The name lists count from zero, so index 2 holds the third month and index 6 the seventh day
    // of the week.
    EXPECT_EQ(fs.LongMonthNames[2], QString::fromUtf8("março"));
    EXPECT_EQ(fs.ShortDayNames[6], QString::fromUtf8("sáb"));
}

TEST_F(FormatSettingsTest, FloatToStrGeneral) {
    struct Case {
        double value;
        QString text;
    };
    // Plain notation holds up to 15 integer digits and up to three zeros after the comma; past
    // that it turns to E notation with no plus sign or padded exponent. So 123456789012345 stays
    // plain, while 1e15, with 16 digits, gives 1E15. Fifteen significant digits also hide the
    // binary error of 0.1 + 0.2.
    const Case cases[] = {
        {1234.5, "1234,5"},
        {0, "0"},
        {-0.0, "0"},
        {-2.5, "-2,5"},
        {0.1 + 0.2, "0,3"},  // no binary noise
        {1.0 / 3, "0,333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {-1.25e-7, "-1,25E-7"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

TEST_F(FormatSettingsTest, FloatToStrFFixedAndNumber) {
    struct Case {
        double value;
        TFloatFormat format;
        int digits;
        QString text;
    };
    // Rounding comes before the thousands groups are placed, so 999.995 first becomes 1000,00 and
    // only then gains its point.
    const Case cases[] = {
        {1234.5, ffFixed, 2, "1234,50"},
        {1234567.891, ffNumber, 2, "1.234.567,89"},
        {-1234.5, ffNumber, 1, "-1.234,5"},
        {999.995, ffNumber, 2, "1.000,00"},  // the carry reaches a new thousands group
        {2.675, ffFixed, 2, "2,68"},         // halves away from zero, as typed
        {0.5, ffFixed, 0, "1"},
        {-0.004, ffFixed, 2, "0,00"},  // no sign on a zero
        {0.006, ffFixed, 2, "0,01"},
        {123, ffNumber, 0, "123"},
        {1e20, ffFixed, 2, "1E20"},  // more integer digits than the precision
    };
    // The third argument, 15, is the precision in significant digits and the fourth the number of
    // decimals; 1e20 needs 21 integer digits, more than 15, so even ffFixed falls back to E
    // notation.
    for (const auto& c : cases) EXPECT_EQ(FloatToStrF(c.value, c.format, 15, c.digits), c.text) << c.value;
}

TEST_F(FormatSettingsTest, FormatFloatMasks) {
    struct Case {
        // A mask may hold up to three sections split by semicolons, for positive, negative and
        // zero values. The negative section shows the value without its minus, so -5 gives (5),
        // and quoted text is printed as it stands.
        QString mask;
        double value;
        QString text;
    };
    // The percent sign is plain text and does not scale the value: 22.5 rounds to 23%, and -0.4
    // rounds to zero, which shows without its sign. A # prints nothing for a leading zero, hence
    // ,5, and 0.## drops the comma when no decimals remain.
    const Case cases[] = {
        {"0%", 22.5, "23%"},
        {"0%", 0, "0%"},
        {"0%", -0.4, "0%"},
        {"#,##0.00", 1234567.5, "1.234.567,50"},
        {"#,##0.00", -1234.567, "-1.234,57"},
        {"0.00", -0.001, "0,00"},
        {"#.##", 0.5, ",5"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2, "2"},
        {"000", 7, "007"},
        {"0", 12345, "12345"},
        {"'R$ '#,##0.00", 10, "R$ 10,00"},
        {"0;(0);'zero'", -5, "(5)"},
        {"0;(0);'zero'", 0, "zero"},
        {"0;(0);'zero'", 5, "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.mask, c.value), c.text) << c.mask.toStdString() << " " << c.value;
}

TEST_F(FormatSettingsTest, RoundsHalvesToEven) {
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(2.4), 2);
    EXPECT_EQ(Round(-2.6), -3);
    // The lowest qint64 is exactly a double and converts. 9223372036854775808.0 is 2^63, one past
    // the largest qint64, so it throws like NaN and infinity.
    EXPECT_EQ(Round(-9223372036854775808.0), std::numeric_limits<qint64>::min());
    for (const double value : {std::nan(""), HUGE_VAL, 9223372036854775808.0})
        EXPECT_THROW(Round(value), EConvertError) << value;
}

TEST_F(FormatSettingsTest, StrToFloatUsesTheDecimalSeparator) {
    struct Case {
        QString text;
        bool ok;
        double value;
    };
    // Blanks around the number are dropped, and a sign or an empty side of the comma is allowed.
    // Blanks inside, the point, an exponent with no digits and an exponent past the double range
    // all make the read fail.
    const Case cases[] = {
        {" 1234,5 ", true, 1234.5}, {"-1,5E3", true, -1500}, {",5", true, 0.5}, {"5,", true, 5},   {"+7", true, 7},
        {"1.234,5", false, 0},      {"1.5", false, 0},       {"", false, 0},    {"abc", false, 0}, {"1,5E", false, 0},
        {"1 5", false, 0},          {"1e999", false, 0},
    };
    for (const auto& c : cases) {
        // A failed read must leave this -99 untouched, as the next check requires.
        double value = -99;
        EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << c.text.toStdString();
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text.toStdString();
    }
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    try {
        StrToFloat("x");
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' não é um valor de ponto flutuante válido");
    }
    // The copy carries the point separator into this one call and leaves the shared settings
    // unchanged.
    TFormatSettings point = FormatSettings();
    point.DecimalSeparator = '.';
    EXPECT_EQ(StrToFloat("1.5", point), 1.5);
}

TEST_F(FormatSettingsTest, StrToInt) {
    struct Case {
        QString text;
        bool ok;
        int value;
    };
    // Hex reads after either $ or 0x, and 2147483648, one past INT_MAX, fails rather than
    // wrapping.
    const Case cases[] = {
        {"42", true, 42},
        {" -7 ", true, -7},
        {"$1F", true, 31},
        {"0x1f", true, 31},
        {"2147483647", true, INT_MAX},
        {"2147483648", false, 0},
        {"1,5", false, 0},
        {"", false, 0},
        {"12a", false, 0},
    };
    for (const auto& c : cases) {
        int value = -99;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text.toStdString();
        // Only successful reads have their value checked; what a failure leaves in the variable is
        // not pinned here.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text.toStdString();
        }
    }
    EXPECT_EQ(StrToIntDef("x", 5), 5);
    EXPECT_THROW(StrToInt("x"), EConvertError);

    struct WideCase {
        QString text;
        bool ok;
        qint64 value;
    };
    // In 64 bits a sign may stand before the hex prefix, but the value must fit the signed range.
    // So -$8000000000000000 is the lowest qint64, while 0xFFFFFFFFFFFFFFFF fails instead of
    // reading as -1. A bare prefix, or a blank after the sign, fails.
    const WideCase wide[] = {
        {"-9223372036854775808", true, std::numeric_limits<qint64>::min()},
        {"9223372036854775808", false, 0},
        {"-$8000000000000000", true, std::numeric_limits<qint64>::min()},
        {"0xFFFFFFFFFFFFFFFF", false, 0},
        {"+$7fffffffffffffff", true, std::numeric_limits<qint64>::max()},
        {"$", false, 0},
        {"0x", false, 0},
        {"- 1", false, 0},
    };
    for (const auto& c : wide) {
        qint64 value = -99;
        EXPECT_EQ(TryStrToInt64(c.text, value), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text.toStdString();
        }
    }
}

TEST_F(FormatSettingsTest, CurrencyIsExact) {
    struct Case {
        qint64 value;
        QString text;
    };
    // A currency value is a qint64 counting ten-thousandths: 12345000 prints as 1234,5 and 1 as
    // 0,0001, with trailing zeros of the four decimals dropped. The full qint64 range prints
    // exactly.
    const Case toText[] = {{12345000, "1234,5"},
                           {-1, "-0,0001"},
                           {0, "0"},
                           {10000, "1"},
                           {std::numeric_limits<qint64>::max(), "922337203685477,5807"},
                           {std::numeric_limits<qint64>::min(), "-922337203685477,5808"}};
    for (const auto& c : toText) EXPECT_EQ(CurrToStr(c.value), c.text) << c.value;

    struct Parse {
        QString text;
        bool ok;
        qint64 value;
    };
    // Parsing keeps four decimals and rounds the fifth, and applies the exponent, so 1,5E2 is 150,
    // or 1500000 units. One unit past the qint64 maximum fails.
    const Parse parses[] = {
        {"1234,5", true, 12345000},
        {"0,00005", true, 1},  // the fifth decimal rounds, halves away from zero
        {"-0,00005", true, -1},
        {"0,00004", true, 0},
        {"1,5E2", true, 1500000},
        {"922337203685477,5807", true, std::numeric_limits<qint64>::max()},
        {"-922337203685477,5808", true, std::numeric_limits<qint64>::min()},
        {"922337203685477,5808", false, 0},
        {"12.5", false, 0},
    };
    for (const auto& c : parses) {
        qint64 value = -99;
        EXPECT_EQ(TryStrToCurr(c.text, value), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text.toStdString();
        }
    }
    EXPECT_THROW(StrToCurr("abc"), EConvertError);
}

TEST_F(FormatSettingsTest, DatesAndTimesToText) {
    EXPECT_EQ(DateToStr(QDate(2023, 12, 31)), "31/12/2023");
    EXPECT_EQ(TimeToStr(QTime(9, 5, 3)), "09:05:03");
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2023, 12, 31), QTime(0, 0))), "31/12/2023");  // no time at midnight
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2023, 12, 31), QTime(10, 5, 3))), "31/12/2023 10:05:03");
}

TEST_F(FormatSettingsTest, StrToDateFollowsTheShortDateOrder) {
    // The year is read from the clock so that the short-year and two-digit-year cases follow the
    // current date.
    const int year = QDate::currentDate().year();
    const auto twoDigits = [](int y) { return QString::number(y % 100).rightJustified(2, '0'); };
    struct Case {
        QString text;
        QDate date;
    };
    // Blanks around the parts and one trailing separator are allowed. A different separator, an
    // impossible day such as 31 February, or a time after the date makes the read fail.
    const Case cases[] = {
        {"31/12/2023", QDate(2023, 12, 31)},
        {"5/1/2024", QDate(2024, 1, 5)},
        {" 31 / 12 / 2023 ", QDate(2023, 12, 31)},
        {"31/12/2023/", QDate(2023, 12, 31)},
        {"10/12", QDate(year, 12, 10)},  // the current year
        {"01/02/" + twoDigits(year), QDate(year, 2, 1)},
        // two-digit years fall in the hundred years from fifty years ago
        {"01/02/" + twoDigits(year - 50), QDate(year - 50, 2, 1)},
        {"01/02/" + twoDigits(year - 51), QDate(year + 49, 2, 1)},
        {"31/02/2023", QDate()},
        {"xx", QDate()},
        {"31-12-2023", QDate()},
        {"31/12/2023 10:00", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        QDate date;
        EXPECT_EQ(TryStrToDate(c.text, date), c.date.isValid()) << c.text.toStdString();
        if (c.date.isValid()) {
            EXPECT_EQ(date, c.date) << c.text.toStdString();
        }
    }
    EXPECT_THROW(StrToDate("31/02/2023"), EConvertError);
}

TEST_F(FormatSettingsTest, StrToTime) {
    struct Case {
        QString text;
        QTime time;
    };
    // The fraction of a second may follow a comma or a point, and AM or PM may stand before or
    // after the time. 12 AM is midnight and 12 PM noon; an hour above 12 with PM fails, as do hour
    // 24, minute 60 and a separator with nothing after it.
    const Case cases[] = {
        {"10:05", QTime(10, 5)},
        {"10:05:03", QTime(10, 5, 3)},
        {"10:05:03,250", QTime(10, 5, 3, 250)},
        {"10:05:03.250", QTime(10, 5, 3, 250)},
        {"10", QTime(10, 0)},
        {"1:05 PM", QTime(13, 5)},
        {"pm 1:05", QTime(13, 5)},
        {"12:00 AM", QTime(0, 0)},
        {"12:30 PM", QTime(12, 30)},
        {"13:00 PM", QTime()},
        {"24:00", QTime()},
        {"10:60", QTime()},
        {"10:", QTime()},
        {"abc", QTime()},
    };
    for (const auto& c : cases) {
        QTime time;
        EXPECT_EQ(TryStrToTime(c.text, time), c.time.isValid()) << c.text.toStdString();
        if (c.time.isValid()) {
            EXPECT_EQ(time, c.time) << c.text.toStdString();
        }
    }
}

TEST_F(FormatSettingsTest, StrToDateTimeKeepsTheWallClock) {
    const QDateTime dt = StrToDateTime("31/12/2023 10:05:03");
    EXPECT_EQ(dt.date(), QDate(2023, 12, 31));
    EXPECT_EQ(dt.time(), QTime(10, 5, 3));
    // The result is marked UTC, so the typed clock value is kept as written rather than shifted by
    // a local zone.
    EXPECT_EQ(dt.timeSpec(), Qt::UTC);
    EXPECT_EQ(StrToDateTime("31/12/2023").time(), QTime(0, 0));
    EXPECT_EQ(StrToDateTime("10:05").date(), QDate(1899, 12, 30));  // a time alone
    EXPECT_EQ(StrToDateTime("10:05").time(), QTime(10, 5));
    EXPECT_THROW(StrToDateTime("31/12/2023 25:00"), EConvertError);
}

TEST_F(FormatSettingsTest, FormatDateTimeTokens) {
    const QDateTime dt(QDate(2026, 12, 10), QTime(14, 5, 9, 7));  // a Thursday
    struct Case {
        QString format;
        QString text;
    };
    // After an hour token, m means minutes, otherwise the month; d, m and y print numbers in
    // either case. The am/pm marker prints in the case it is written, while ampm prints upper
    // case. Text in single or double quotes is copied without reading tokens, so "mm" stays mm.
    const Case cases[] = {
        {"dd/mm/yyyy", "10/12/2026"},
        {"d/m/yy", "10/12/26"},
        {"DD/MM/YYYY", "10/12/2026"},
        {"ddd dddd", "qui quinta-feira"},
        {"mmm mmmm", "dez dezembro"},
        {"hh:mm:ss", "14:05:09"},  // mm after an hour is minutes
        {"hh:MM", "14:05"},
        {"h:n:s", "14:5:9"},
        {"z zzz", "7 007"},
        {"hh:nn am/pm", "02:05 pm"},
        {"h AM/PM", "2 PM"},
        {"h a/p", "2 p"},
        {"hh ampm", "02 PM"},
        {"dd.mm.yyyy hh:nn:ss:zzz", "10.12.2026 14:05:09:007"},
        {"'dia' d \"de\" mmmm", "dia 10 de dezembro"},
        {"ddddd", "10/12/2026"},
        {"dddddd", "10/12/2026 14:05:09"},
        {"c", "10/12/2026 14:05:09"},
        {"t", "14:05"},
        {"tt", "14:05:09"},
        {"yyyy-mm-dd", "2026-12-10"},
        {"\"mm\" mm", "mm 12"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, dt), c.text) << c.format.toStdString();
    // Half past midnight shows hour 12 in the twelve-hour form.
    EXPECT_EQ(FormatDateTime("hh:nn am/pm", QDateTime(QDate(2026, 1, 1), QTime(0, 30))), "12:30 am");
    EXPECT_EQ(FormatDateTime("dd/mmm/yyyy hh:nn", QDateTime()), "30/dez/1899 00:00");  // no value: day zero
}

TEST_F(FormatSettingsTest, UpperCaseKeepsAccents) {
    // Accented letters change case too, Ó and Ç included.
    EXPECT_EQ(AnsiUpperCase(QString::fromUtf8("Obrigatório ção")), QString::fromUtf8("OBRIGATÓRIO ÇÃO"));
    EXPECT_EQ(AnsiLowerCase(QString::fromUtf8("ÁGUA")), QString::fromUtf8("água"));
}

TEST_F(FormatSettingsTest, TrimTakesControlsAndBlanksOffBothEnds) {
    // TrimBlanks cuts every character up to the blank, code 32, from both ends only. The
    // non-breaking space, code 160, lies above it and stays.
    const struct {
        QString text, trimmed;
    } cases[] = {
        {"  a b  ", "a b"},
        {"\t\r\n\x01x\x1F y\x7F", "x\x1F y\x7F"},  // inner controls stay; DEL is not below the blank
        {QString(u'\xA0') + "x", QString(u'\xA0') + "x"},
        {" \x02 ", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << c.text.toStdString();
}

// Extended values read and write up to 18 significant digits without a detour through a double.
TEST_F(FormatSettingsTest, ExtendedPrecisionTexts) {
    struct Case {
        QString text;
        bool ok;
        QString general;  // the value written back at precision 20
    };
    // 9999999800000001 is odd and above 2^53, where a double cannot hold every integer, so getting
    // it back exactly shows the text goes straight into a long double. The general form at
    // precision 20 pads the exponent to two digits, as in 1,5E-07.
    const Case cases[] = {
        {"9999999800000001", true, "9999999800000001"},        // beyond a double's 53 bits
        {"-123456789012345678", true, "-123456789012345678"},  // 18 digits
        {" 0,1 ", true, "0,1"},
        {"1,5E-7", true, "1,5E-07"},
        {"+7", true, "7"},
        {"1.5", false, ""},
        {"1e99999", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        long double value = -99;
        EXPECT_EQ(TryStrToExtended(c.text, value), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(ExtendedToStrF(value, ffGeneral, 20, 2), c.general) << c.text.toStdString();
        }
    }
    EXPECT_THROW(StrToExtended("x"), EConvertError);
    // The extended form groups thousands with ffNumber just as FloatToStrF does.
    EXPECT_EQ(ExtendedToStrF(1234.5L, ffNumber, 18, 2), "1.234,50");
}
